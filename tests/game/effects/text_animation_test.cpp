#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/world_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/effects/color_cycler.h"
#include "game/effects/traveling_wave.h"
#include "tests/game/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::Color32;
using engine::TextMeshInfo;
using engine::Vec2;
using engine::Vec3;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

struct Quad {
  Vec2 centre;
  float width;
};
Quad QuadAt(const TextMeshInfo& mesh, int v) {
  const Vec3 a = mesh.vertices[static_cast<std::size_t>(v)];
  const Vec3 c = mesh.vertices[static_cast<std::size_t>(v) + 2];
  return {Vec2((a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f), std::abs(c.x - a.x)};
}

// What a mesh shows of each visible character of an unanimated layout: its scale (found by its
// quad's centre, which scaling keeps) and where in the mesh its quad now is. Characters
// without a quad get scale 0.
struct Shown {
  std::vector<float> scale;
  std::vector<int> slot;
};
Shown Match(const engine::TextInfo& layout, const std::vector<TextMeshInfo>& meshes) {
  Shown out;
  for (const engine::TextCharacterInfo& ch : layout.characterInfo) {
    out.scale.push_back(0.0f);
    out.slot.push_back(-1);
    if (!ch.isVisible) continue;
    const auto m = static_cast<std::size_t>(ch.materialReferenceIndex);
    const Quad source = QuadAt(layout.meshInfo[m], ch.vertexIndex);
    const TextMeshInfo& mesh = meshes[m];
    for (int q = 0; q < mesh.quadCount(); ++q) {
      const Quad shown = QuadAt(mesh, q * 4);
      if (glm::length(shown.centre - source.centre) < 1e-4f && source.width > 0.0f) {
        out.scale.back() = shown.width / source.width;
        out.slot.back() = q;
        break;
      }
    }
  }
  return out;
}

class TextAnimationTest : public EffectsTest {
 protected:
  engine::WorldText* WorldLabel(const std::string& text) {
    auto* label = scene().CreateObject("Label")->AddComponent<engine::WorldText>();
    label->text = text;
    return label;
  }
  // A wave that steps every frame.
  template <class T>
  static T* Animate(engine::Component* label, std::vector<Color32> palette) {
    engine::GameObject& go = label->gameObject();
    go.SetActive(false);
    T* animator = go.AddComponent<T>();
    animator->colorOptions = std::move(palette);
    if constexpr (std::is_same_v<T, TravelingWave>) {
      animator->animationInterval = 1e-4f;
    } else {
      animator->colorInterval = 1e-4f;
    }
    go.SetActive(true);
    return animator;
  }
  // The layout the label has before any animation, for comparison.
  static engine::TextInfo Layout(const std::string& text) {
    auto* fresh = scene().CreateObject("Fresh")->AddComponent<engine::WorldText>();
    fresh->text = text;
    engine::TextInfo layout = fresh->textInfo();
    engine::GameObject::Destroy(&fresh->gameObject());
    return layout;
  }
  static std::vector<TextMeshInfo> Drawn(engine::WorldText* label) { return {label->shownMesh()}; }
};

TEST_F(TextAnimationTest, WaveEnlargesEachPrefixInTurnThenNone) {
  const std::string text = "HI YOU";  // a blank: a character without a quad
  const engine::TextInfo layout = Layout(text);
  engine::WorldText* label = WorldLabel(text);
  TravelingWave* wave = Animate<TravelingWave>(label, {kRed});
  const int n = 6;
  // The first step runs as the wave starts: the prefix of length 1.
  for (int step = 0; step < 2 * (n + 1); ++step) {
    const int a = step % (n + 1);
    ASSERT_EQ(wave->activeCharacter(), a);
    const Shown shown = Match(layout, Drawn(label));
    std::vector<int> enlarged, normal;
    for (int i = 0; i < n; ++i) {
      if (!layout.characterInfo[static_cast<std::size_t>(i)].isVisible) {
        EXPECT_EQ(shown.slot[static_cast<std::size_t>(i)], -1);
        continue;
      }
      const float s = shown.scale[static_cast<std::size_t>(i)];
      const float expected = a < n && i <= a ? 1.5f : 1.0f;
      EXPECT_NEAR(s, expected, 1e-4f) << "step " << step << " character " << i;
      (expected > 1.0f ? enlarged : normal).push_back(shown.slot[static_cast<std::size_t>(i)]);
    }
    // Enlarged quads are drawn after every normal one.
    if (!enlarged.empty() && !normal.empty()) {
      EXPECT_GT(*std::min_element(enlarged.begin(), enlarged.end()),
                *std::max_element(normal.begin(), normal.end()))
          << "step " << step;
    }
    for (const Color32& c : label->shownMesh().colors32) EXPECT_EQ(c, kRed);
    // Texture coordinates travel with their quads.
    const TextMeshInfo& drawn = label->shownMesh();
    for (int i = 0; i < n; ++i) {
      const int slot = shown.slot[static_cast<std::size_t>(i)];
      if (slot < 0) continue;
      const int v = layout.characterInfo[static_cast<std::size_t>(i)].vertexIndex;
      EXPECT_EQ(drawn.uvs0[static_cast<std::size_t>(slot) * 4],
                layout.meshInfo[0].uvs0[static_cast<std::size_t>(v)]);
    }
    Step();
  }
}

// The text changing under a running wave: the next step works from the new quads, a shorter
// text and a longer one alike (the sanitizers watch every index).
TEST_F(TextAnimationTest, WaveFollowsATextThatChanges) {
  engine::WorldText* label = WorldLabel("HELLO WORLD");
  TravelingWave* wave = Animate<TravelingWave>(label, {kGreen});
  Step(4);
  bool wasEmpty = false;
  for (const std::string text : {"HI", "A MUCH LONGER LABEL\nON TWO LINES", "", "OK"}) {
    label->text = text;
    const engine::TextInfo layout = Layout(text);
    Step(wasEmpty ? 16 : 1);  // an empty label is checked again after a quarter second
    wasEmpty = text.empty();
    if (text.empty()) {
      EXPECT_TRUE(label->shownMesh().vertices.empty());
      continue;
    }
    EXPECT_EQ(label->shownMesh().quadCount(), layout.meshInfo[0].quadCount()) << text;
    const Shown shown = Match(layout, Drawn(label));
    const int a = wave->activeCharacter();
    const int n = layout.characterCount;
    ASSERT_LE(a, n);
    for (std::size_t i = 0; i < layout.characterInfo.size(); ++i) {
      if (!layout.characterInfo[i].isVisible) continue;
      ASSERT_GE(shown.slot[i], 0) << "every character grows from its new place: " << text;
      const bool enlarged = a < n && static_cast<int>(i) <= a;
      EXPECT_NEAR(shown.scale[i], enlarged ? 1.5f : 1.0f, 1e-4f) << text;
    }
  }
}

TEST_F(TextAnimationTest, CyclerPaintsEveryVisibleCharacterInOnePickedColour) {
  engine::WorldText* label = WorldLabel("AB C\nD");
  Animate<ColorCycler>(label, {kRed});
  Step();
  const TextMeshInfo& drawn = label->shownMesh();
  ASSERT_EQ(drawn.quadCount(), 4);
  for (const Color32& c : drawn.colors32) EXPECT_EQ(c, kRed);

  // Two colours: every step picks one for all; over some steps both turn up.
  label->color = engine::Vec4(0, 0, 1, 1);  // a rebuild, back to blue
  auto* two = scene().CreateObject("Two")->AddComponent<engine::WorldText>();
  two->text = "XYZ";
  Animate<ColorCycler>(two, {kRed, kGreen});
  bool sawRed = false, sawGreen = false;
  for (int i = 0; i < 40; ++i) {
    Step();
    const std::vector<Color32>& colours = two->shownMesh().colors32;
    for (const Color32& c : colours) EXPECT_EQ(c, colours.front());
    sawRed |= colours.front() == kRed;
    sawGreen |= colours.front() == kGreen;
  }
  EXPECT_TRUE(sawRed && sawGreen);
  for (const Color32& c : label->shownMesh().colors32) EXPECT_EQ(c, kRed) << "repainted";
}

TEST_F(TextAnimationTest, EmptyLabelsAreLeftAloneUntilTheyHaveText) {
  engine::WorldText* cycled = WorldLabel("");
  engine::WorldText* waved = WorldLabel("");
  Animate<ColorCycler>(cycled, {kRed});
  TravelingWave* wave = Animate<TravelingWave>(waved, {kRed});
  Step(10);
  EXPECT_EQ(wave->activeCharacter(), -1);
  cycled->text = "AB";
  waved->text = "AB";
  Step(2);
  // Both wait a quarter second between checks of an empty label.
  EXPECT_NE(cycled->shownMesh().colors32.front(), kRed);
  EXPECT_EQ(wave->activeCharacter(), -1);
  Step(15);
  EXPECT_EQ(cycled->shownMesh().colors32.front(), kRed);
  EXPECT_GE(wave->activeCharacter(), 0);
}

TEST_F(TextAnimationTest, WaveOverAUiTextWithMarkupSortsEachMeshOnItsOwn) {
  engine::GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = scene().CreateInactiveObject("Label", &canvas->transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->setSizeDelta(Vec2(900, 300));
  auto* label = go->AddComponent<engine::Text>();
  label->font = "Comfortaa-Regular";  // with a bold face beside it
  label->text = "<b>Big</b> wave <color=#00FF00>go</color>";
  go->SetActive(true);
  const engine::TextInfo layout = label->textInfo();
  ASSERT_EQ(layout.meshInfo.size(), 2u);
  TravelingWave* wave = Animate<TravelingWave>(label, {kRed});
  Step(4);  // steps a = 0 .. 4: "Big w" enlarged
  ASSERT_EQ(wave->activeCharacter(), 4);
  const engine::TextInfo& info = label->textInfo();
  const Shown shown = Match(layout, info.meshInfo);
  for (std::size_t m = 0; m < 2; ++m) {
    int lastNormal = -1, firstEnlarged = 1 << 30;
    for (std::size_t i = 0; i < layout.characterInfo.size(); ++i) {
      const engine::TextCharacterInfo& ch = layout.characterInfo[i];
      if (!ch.isVisible || static_cast<std::size_t>(ch.materialReferenceIndex) != m) continue;
      ASSERT_GE(shown.slot[i], 0);
      EXPECT_NEAR(shown.scale[i], i <= 4 ? 1.5f : 1.0f, 1e-4f) << i;
      if (i <= 4) firstEnlarged = std::min(firstEnlarged, shown.slot[i]);
      if (i > 4) lastNormal = std::max(lastNormal, shown.slot[i]);
    }
    if (m == 0) {
      EXPECT_GT(firstEnlarged, lastNormal) << "the regular mesh: \"w\" last";
    }
    EXPECT_EQ(info.meshInfo[m].quadCount(), layout.meshInfo[m].quadCount());
  }
  // Switched off and on: a fresh wave from the first character, and only one.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(wave->activeCharacter(), 0);
  wave->setEnabled(false);
  wave->setEnabled(true);
  Step();
  EXPECT_EQ(wave->activeCharacter(), 1) << "one step per frame: a single routine runs";
}

}  // namespace
}  // namespace effects_test
