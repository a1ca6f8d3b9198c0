#pragma once
#include <functional>
#include <vector>

#include "engine/debug/debug_options.h"

namespace engine {

// A screen rectangle in the panel's coordinates (window points, origin top-left, y down).
struct PanelRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Lays out the debug options as Dear ImGui widgets in the current ImGui frame, in one window:
// a collapsing section per category, in the order the categories were first added. A number
// with both ends set is a slider (an integer one when its span is at most kMaxSliderSpan),
// otherwise an input field showing its range; a choice is a combo box of its labels; an
// action is a button. Needs an ImGui context only, no platform or renderer back end.
class DebugPanelLayout {
 public:
  static constexpr double kMaxSliderSpan = 1000.0;
  static constexpr float kItemWidth = 170.0f;  // a widget's width, its label beside it
  static constexpr const char* kWindowTitle = "Debug options";

  // What an edit does with its option and the widget's value (the panel queues it). It must
  // not add or remove options while the window is being laid out.
  using Edit = std::function<void(const DebugOptions::Option&, double)>;
  struct Item {
    const DebugOptions::Option* option;
    PanelRect rect;
  };

  // Returns the window's rectangle. `open` is cleared when the window's close button is
  // pressed. `items`, when given, receives where each option's widget went.
  static PanelRect Draw(bool* open, const Edit& edit, std::vector<Item>* items = nullptr);
};

}  // namespace engine
