/*
 * Turns the list from DebugOptions::all() into one ImGui window and reports edits to a callback
 * instead of applying them. Draw walks the options section by section, Widget picks a control by
 * the option's kind, and the helpers convert values, supply combo labels and measure the control
 * just drawn. No state is kept here between frames: each control starts from the option's getter
 * every frame, so an edit stays visible once the callback's effect reaches that getter. Draw must
 * run inside an ImGui frame.
 */
#include "engine/debug/panel/debug_panel_layout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace engine {
namespace {

using Option = DebugOptions::Option;

// Clamping comes before the cast because converting an out-of-range double to int is undefined:
// 3e9 becomes 2147483647. Fractions are cut toward zero, so 2.9 gives 2.
int ToInt(double v) {
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// An option without a getter shows as 0.
double Value(const Option& o) {
  return o.get ? o.get() : 0.0;
}

// Combo callback: `data` is the option's own label vector, so the returned text stays valid while
// the option does.
bool ChoiceLabel(void* data, int index, const char** text) {
  const auto* labels = static_cast<const std::vector<std::string>*>(data);
  if (index < 0 || static_cast<std::size_t>(index) >= labels->size()) return false;
  *text = (*labels)[static_cast<std::size_t>(index)].c_str();
  return true;
}

// Typed numbers take effect on Enter (the step buttons at once): a half-typed level number
// must not jump the game to another level.
constexpr ImGuiInputTextFlags kTyped = ImGuiInputTextFlags_EnterReturnsTrue;

void RangeNote(const Option& o) {
  // This tests whether a bound is set, not its value, so a bound of 0 still gets a note.
  if (!o.min && !o.max) return;
  ImGui::SameLine();
  if (o.min && o.max) {
    ImGui::TextDisabled("%g to %g", *o.min, *o.max);
  } else if (o.min) {
    ImGui::TextDisabled("from %g", *o.min);
  } else {
    ImGui::TextDisabled("up to %g", *o.max);
  }
}

// Reads the most recently submitted item, so it must be called before anything else is drawn,
// RangeNote's text included.
PanelRect LastItem() {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  return {a.x, a.y, b.x, b.y};
}

// One option's widget, its rectangle in `rect`; true with `out` set when the person changed
// it this frame.
bool Widget(const Option& o, double& out, PanelRect& rect) {
  const char* label = o.name.c_str();
  const bool ranged = o.min && o.max;
  switch (o.kind) {
    case DebugOptions::Kind::Action: {
      // A button has no value of its own; 1.0 is what the callback receives on a press.
      out = 1.0;
      const bool pressed = ImGui::Button(label);
      rect = LastItem();
      return pressed;
    }
    case DebugOptions::Kind::Choice: {
      int index = ToInt(Value(o));
      // The combo's user data is a plain void pointer, hence the const_cast; ChoiceLabel casts it
      // back to const and never writes through it.
      auto* labels = const_cast<std::vector<std::string>*>(&o.choices);
      const bool changed =
          ImGui::Combo(label, &index, ChoiceLabel, labels, static_cast<int>(o.choices.size()));
      rect = LastItem();
      out = index;
      return changed;
    }
    case DebugOptions::Kind::Int: {
      int v = ToInt(Value(o));
      bool changed = false;
      // The span is computed in double, so wide limits cannot overflow an int. 0 to 1000 still
      // gets a slider, 0 to 1001 an input field.
      if (ranged && *o.max - *o.min <= DebugPanelLayout::kMaxSliderSpan) {
        // AlwaysClamp also holds numbers typed into the slider with Ctrl+click to its ends.
        changed = ImGui::SliderInt(label, &v, ToInt(*o.min), ToInt(*o.max), "%d",
                                   ImGuiSliderFlags_AlwaysClamp);
        rect = LastItem();
      } else {
        changed = ImGui::InputInt(label, &v, 1, 10, kTyped);
        rect = LastItem();
        RangeNote(o);
      }
      out = v;
      return changed;
    }
    case DebugOptions::Kind::Float: {
      auto v = static_cast<float>(Value(o));
      bool changed = false;
      if (ranged) {
        changed =
            ImGui::SliderFloat(label, &v, static_cast<float>(*o.min), static_cast<float>(*o.max),
                               "%.3f", ImGuiSliderFlags_AlwaysClamp);
        rect = LastItem();
      } else {
        changed = ImGui::InputFloat(label, &v, 0.1f, 1.0f, "%.3f", kTyped);
        rect = LastItem();
        RangeNote(o);
      }
      out = v;
      return changed;
    }
  }
  return false;
}

// A linear scan over the earlier options, which spares a set of categories.
bool SeenBefore(const std::vector<Option>& options, std::size_t i) {
  for (std::size_t j = 0; j < i; ++j) {
    if (options[j].category == options[i].category) return true;
  }
  return false;
}

}  // namespace

// For categories A, B, A the outer loop opens A at index 0 and draws options 0 and 2 there, opens
// B at index 1, and skips index 2.
PanelRect DebugPanelLayout::Draw(bool* open, const Edit& edit, std::vector<Item>* items) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
  // At least as wide as its title, which an auto-sized window does not measure.
  ImGui::SetNextWindowSizeConstraints(ImVec2(200.0f, 0.0f),
                                      ImVec2(FLT_MAX, std::max(64.0f, io.DisplaySize.y - 16.0f)));
  ImGui::SetNextWindowBgAlpha(0.88f);
  PanelRect rect;
  if (ImGui::Begin(kWindowTitle, open, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::PushItemWidth(kItemWidth);
    // Categories in the order of their first option; no list is built, so an open panel
    // allocates nothing per frame either.
    const std::vector<Option>& options = DebugOptions::all();
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (SeenBefore(options, i)) continue;
      const std::string& category = options[i].category;
      // The header's ID includes the index of the category's first option, so ImGui's remembered
      // open state is tied to that position in the list.
      ImGui::PushID(static_cast<int>(i));
      const bool shown = ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
      ImGui::PopID();
      if (!shown) continue;
      for (std::size_t k = i; k < options.size(); ++k) {
        const Option& o = options[k];
        if (o.category != category) continue;
        // The index in the ID keeps options with the same name apart.
        ImGui::PushID(static_cast<int>(k));
        double value = 0.0;
        PanelRect where;
        const bool changed = Widget(o, value, where);
        // Appended without clearing, so a reused vector must be emptied by the caller. Options in
        // collapsed sections get no entry, and each pointer refers to the list element, not a
        // copy.
        if (items) items->push_back({&o, where});
        ImGui::PopID();
        if (changed && edit) edit(o, value);
      }
    }
    ImGui::PopItemWidth();
  }
  // Position and size refer to the current window, so they are read before End, which ImGui
  // requires even when Begin returned false.
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  rect = {pos.x, pos.y, pos.x + size.x, pos.y + size.y};
  ImGui::End();
  return rect;
}

}  // namespace engine
