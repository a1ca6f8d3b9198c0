#pragma once
#include <string>

namespace app {

// Points the engine at the game's content: `flagDir` when given (--content), else the folder
// an install puts next to the executable, else the source checkout's folder the build was
// configured with. Returns a one-line error, or an empty string.
std::string LocateContent(const std::string& flagDir);

}  // namespace app
