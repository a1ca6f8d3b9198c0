#include "engine/render/world_text.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;
using engine::Vec4;

class WorldTextTest : public SceneTest {
 protected:
  engine::WorldText* Label(const std::string& text) {
    auto* t = scene().CreateObject("Label")->AddComponent<engine::WorldText>();
    t->text = text;
    return t;
  }
};

TEST_F(WorldTextTest, BuildsOneQuadPerVisibleCharacterCentredOnTheAnchor) {
  ASSERT_NE(engine::Font::Default(), nullptr) << "the default font ships in content/fonts";
  auto* t = Label("+10");
  EXPECT_EQ(t->characterCount(), 3);
  EXPECT_EQ(t->vertices().size(), 12u);
  float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const auto& v : t->vertices()) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
    bottom = std::min(bottom, v.position.y);
    top = std::max(top, v.position.y);
  }
  EXPECT_NEAR(lo + hi, 0.0f, 0.15f);  // centred across
  EXPECT_LT(top - bottom, 1.01f);     // within one line of characterSize 1
  EXPECT_GT(hi - lo, 0.5f);

  // Spaces take room but no quad; a new line drops the next characters below.
  t->text = "+ 5\n99";
  const auto& info = t->characterInfo();
  ASSERT_EQ(info.size(), 6u);
  EXPECT_FALSE(info[1].isVisible);
  EXPECT_FALSE(info[3].isVisible);
  EXPECT_EQ(t->vertices().size(), 4u * 4u);
  EXPECT_LT(t->vertices()[static_cast<std::size_t>(info[4].vertexIndex)].position.y,
            t->vertices()[static_cast<std::size_t>(info[0].vertexIndex)].position.y);

  // Bigger characters, bigger quads; the anchor moves the block.
  t->text = "8";
  const float h1 = t->vertices()[2].position.y - t->vertices()[0].position.y;
  t->characterSize = 2;
  EXPECT_NEAR(t->vertices()[2].position.y - t->vertices()[0].position.y, 2 * h1, 1e-4f);
  t->anchor = engine::TextAnchor::LowerLeft;
  EXPECT_GE(t->vertices()[0].position.x, -1e-3f);
  EXPECT_GE(t->vertices()[0].position.y, -1e-3f);
}

TEST_F(WorldTextTest, VertexEditsStayUntilTheTextChanges) {
  auto* t = Label("AB");
  t->vertices()[0].color = Vec4(1, 0, 0, 1);
  t->vertices()[0].position.y += 0.5f;
  EXPECT_EQ(t->vertices()[0].color, Vec4(1, 0, 0, 1));  // no rebuild while nothing changed
  t->text = "AC";
  EXPECT_EQ(t->vertices()[0].color, t->color);
  t->vertices()[4].color = Vec4(0, 1, 0, 1);
  t->ForceMeshUpdate();
  EXPECT_EQ(t->vertices()[4].color, t->color);
  // Text outside the font's range shows the fallback glyph instead of failing.
  t->text = "\xE2\x82\xAC\xFF";
  EXPECT_EQ(t->characterCount(), 2);
}

class TextImageTest : public GlSceneTest {};

TEST_F(TextImageTest, LabelsFaceTheCameraAndShowTheirColour) {
  engine::RenderSettings::Get().fog = false;
  engine::Camera* cam = MakeCamera({0, 0, -6}, engine::FromEuler({0, 30, 0}));
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  auto* t = scene().CreateObject("Label")->AddComponent<engine::WorldText>();
  t->text = "III+10";
  t->color = Vec4(1, 0.9f, 0.1f, 1);
  t->characterSize = 3;
  t->transform().setPosition(cam->transform().position() + cam->transform().forward() * 6.0f);
  RenderAndRead();
  // Somewhere near the middle of the screen the glyph colour shows.
  int hits = 0;
  for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y) {
    for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
      if (ColorNear(Pixel(x, y), Vec3(1, 0.9f, 0.1f), 0.08f)) ++hits;
    }
  }
  EXPECT_GT(hits, 100);
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 1);
}

}  // namespace
}  // namespace rt
