#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

// Renders the main camera at fixed sizes into an offscreen target and writes one PNG per size
// to "<data folder>/ScreenshotCapture/". Key "k", TakeHiResShot() or the debug option
// "TakeHiResShot" (a button, category "Screenshot") asks for a capture, served after the
// frame's updates. A name already taken (two captures in one second) gets "_2",
// "_3", ... before ".png" rather than replacing the earlier file.
class HiResScreenShot : public engine::Component {
 public:
  std::vector<std::int32_t> resWidth;   // editor-set; entry i of both is one capture size
  std::vector<std::int32_t> resHeight;  // editor-set; at least as many entries as resWidth
  bool takeHiResShot = false;

  void TakeHiResShot() { takeHiResShot = true; }
  // Captures every size, then clears the request. Returns the files written.
  std::vector<std::string> TakeShot();
  // "<data>/ScreenshotCapture/screen_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png", local time now.
  static std::string ScreenShotName(int width, int height);

  static constexpr const char* kOption = "TakeHiResShot";

  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;
  const char* typeName() const override { return "HiResScreenShot"; }
};
