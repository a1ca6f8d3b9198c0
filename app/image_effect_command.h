#pragma once
#include <string>
#include <vector>

namespace app {

// `--image-effect NAME --image IN --out OUT [--effect-arg key=value ...]`.
struct ImageEffectRequest {
  std::string effect;
  std::string imagePath;
  std::string outPath;
  std::vector<std::string> args;  // key=value
};

// Runs one screen image effect on one PNG on the offscreen renderer and writes the result.
// 0 on success; 2 with one line on standard error for a bad request (missing or unreadable
// image, unknown effect or field, a value out of range); 1 when no offscreen renderer works or
// the result cannot be written.
int RunImageEffect(const ImageEffectRequest& request);

}  // namespace app
