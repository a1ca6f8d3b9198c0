#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A compiler log with each message's source-string number replaced by the name of the file
// that string came from: a program built from several files ("#line 1 N" before file N)
// then names the file that holds the faulty line. Drivers write "N:LINE(COL)" (Mesa) or
// "N(LINE)"; numbers without a name and other lines are left as they are.
std::string NameShaderSources(std::string_view log, const std::vector<std::string>& names);

}  // namespace engine
