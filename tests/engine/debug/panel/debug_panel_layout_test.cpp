#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/debug/debug_options.h"
#include "engine/debug/panel/debug_panel_layout.h"

namespace {
using engine::DebugOptions;
using engine::DebugPanelLayout;
using engine::PanelRect;

// A Dear ImGui context without any back end: the test is the platform, moving the mouse and
// pressing its button between frames.
class DebugPanelLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugOptions::Clear();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    DebugOptions::Add(DebugOptions::Number(
        "Count", "Numbers", DebugOptions::Kind::Int, 0.0, 10.0, [this] { return count; },
        [this](double v) {
          sets.push_back({"Count", v}), count = v;
        }));
    DebugOptions::Add(DebugOptions::Number(
        "Speed", "Numbers", DebugOptions::Kind::Float, 1.0, 2.0, [this] { return speed; },
        [this](double v) {
          sets.push_back({"Speed", v}), speed = v;
        }));
    DebugOptions::Add(DebugOptions::Number(
        "Level", "Editor", DebugOptions::Kind::Int, 1.0, 3000.0, [this] { return level; },
        [this](double v) {
          sets.push_back({"Level", v}), level = v;
        }));
    DebugOptions::Add(DebugOptions::Action("Save", "Editor", [this] {
      sets.push_back({"Save", 1});
    }));
    DebugOptions::Add(DebugOptions::Choice(
        "Shape", "Editor", {"Triangle", "Grid"}, [] { return 0; }, [](int) {}));
  }
  void TearDown() override {
    ImGui::DestroyContext();
    DebugOptions::Clear();
  }

  // One frame with the mouse at (x, y), its button held or not.
  PanelRect Frame(float x, float y, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    items.clear();
    const PanelRect rect = DebugPanelLayout::Draw(&open, edit, &items);
    ImGui::Render();
    return rect;
  }
  // Hover, press, release at one point.
  void Click(float x, float y) {
    Frame(x, y, false);
    Frame(x, y, true);
    Frame(x, y, false);
  }
  PanelRect Where(const std::string& name) const {
    for (const auto& item : items) {
      if (item.option->name == name) return item.rect;
    }
    ADD_FAILURE() << name << " was not laid out";
    return {};
  }
  // Lays the panel out until its window has its size (a new window measures itself first).
  void Settle() {
    for (int i = 0; i < 3; ++i) Frame(-100, -100, false);
  }

  double count = 4, speed = 1.5, level = 2999;
  std::vector<std::pair<std::string, double>> sets;
  bool open = true;
  std::vector<DebugPanelLayout::Item> items;
  // Edits go straight to the registry here; the panel queues them as input events.
  DebugPanelLayout::Edit edit = [](const DebugOptions::Option& o, double v) {
    DebugOptions::Set(o.name, v);
  };
};

TEST_F(DebugPanelLayoutTest, EveryOptionIsLaidOutOnceInItsCategoryOrder) {
  Settle();
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.option->name);
  // Categories in the order of their first option: Numbers, then Editor.
  EXPECT_EQ(names, (std::vector<std::string>{"Count", "Speed", "Level", "Save", "Shape"}));
  const PanelRect window = Frame(-100, -100, false);
  for (const auto& item : items) {
    EXPECT_TRUE(window.Contains(item.rect.x0 + 1, item.rect.y0 + 1)) << item.option->name;
  }
  EXPECT_TRUE(sets.empty());  // laying out sets nothing
}

TEST_F(DebugPanelLayoutTest, SlidersSetTheirEndsThroughTheSetters) {
  Settle();
  const float w = DebugPanelLayout::kItemWidth;
  const PanelRect c = Where("Count"), s = Where("Speed");
  const float cy = (c.y0 + c.y1) / 2, sy = (s.y0 + s.y1) / 2;
  Click(c.x0 + w - 1, cy);
  Click(c.x0 + 1, cy);
  Click(s.x0 + w - 1, sy);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0], (std::pair<std::string, double>{"Count", 10}));
  EXPECT_EQ(sets[1], (std::pair<std::string, double>{"Count", 0}));
  EXPECT_EQ(sets[2].first, "Speed");
  EXPECT_FLOAT_EQ(static_cast<float>(sets[2].second), 2.0f);
}

TEST_F(DebugPanelLayoutTest, AStepPastTheEndIsClampedAndAButtonRunsOnce) {
  Settle();
  // An integer whose span is too wide for a slider is a field with - and + buttons at its
  // right end: + from 2999 twice reaches the end, 3000, and stays there.
  const PanelRect l = Where("Level");
  const float buttonSide = ImGui::GetFrameHeight();
  const float plusX = l.x0 + DebugPanelLayout::kItemWidth - buttonSide / 2;
  Click(plusX, (l.y0 + l.y1) / 2);
  Click(plusX, (l.y0 + l.y1) / 2);
  const PanelRect b = Where("Save");
  Click((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0], (std::pair<std::string, double>{"Level", 3000}));
  EXPECT_EQ(sets[1], (std::pair<std::string, double>{"Level", 3000}));
  EXPECT_EQ(sets[2], (std::pair<std::string, double>{"Save", 1}));
}

TEST_F(DebugPanelLayoutTest, TheCloseButtonClearsOpen) {
  const PanelRect window = [&] {
    Settle();
    return Frame(-100, -100, false);
  }();
  // The close cross sits at the right end of the title bar.
  const float title = ImGui::GetFrameHeight();
  Click(window.x1 - title / 2 - 2, window.y0 + title / 2);
  EXPECT_FALSE(open);
  EXPECT_TRUE(sets.empty());
}

}  // namespace
