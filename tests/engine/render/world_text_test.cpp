/*
 * Covers how label text turns into quads, from layout to pixels. A label has a working mesh, which
 * callers may edit, and a shown mesh, which takes those edits only when they are uploaded.
 * Changing the text or the size rebuilds the mesh by the time it is next read, so the tests assign
 * fields and read straight back. A rebuild discards edits and tells the listeners. The last test
 * draws a label with the GL renderer and counts pixels of its colour.
 */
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
  // Asks for the text info on every call, so each use sees the mesh as rebuilt after the latest
  // change.
  auto verts = [&]() -> const std::vector<Vec3>& { return t->textInfo().meshInfo[0].vertices; };
  EXPECT_EQ(t->characterCount(), 3);
  EXPECT_EQ(verts().size(), 12u);
  float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const Vec3& v : verts()) {
    lo = std::min(lo, v.x);
    hi = std::max(hi, v.x);
    bottom = std::min(bottom, v.y);
    top = std::max(top, v.y);
  }
  // The two extremes cancel out when they lie equally far left and right of the anchor.
  EXPECT_NEAR(lo + hi, 0.0f, 0.15f);  // centred across
  EXPECT_LT(top - bottom, 1.01f);     // within one line of characterSize 1
  EXPECT_GT(hi - lo, 0.5f);

  // Spaces take room but no quad; a new line drops the next characters below.
  t->text = "+ 5\n99";
  const auto& info = t->characterInfo();
  // The records are '+', blank, '5', line break, '9', '9'. Four of the six are visible, which
  // gives the 16 vertices below.
  ASSERT_EQ(info.size(), 6u);
  EXPECT_FALSE(info[1].isVisible);
  EXPECT_FALSE(info[3].isVisible);
  EXPECT_EQ(info[4].lineNumber, 1);
  EXPECT_EQ(t->textInfo().lineCount, 2);
  EXPECT_EQ(verts().size(), 4u * 4u);
  EXPECT_LT(verts()[static_cast<std::size_t>(info[4].vertexIndex)].y,
            verts()[static_cast<std::size_t>(info[0].vertexIndex)].y);

  // Bigger characters, bigger quads; the anchor moves the block.
  t->text = "8";
  // Vertex 0 is the bottom left corner and vertex 2 the top right, so this is the glyph's height.
  // It is kept as a number because the next size change rebuilds the vertices.
  const float h1 = verts()[2].y - verts()[0].y;
  t->characterSize = 2;
  EXPECT_NEAR(verts()[2].y - verts()[0].y, 2 * h1, 1e-4f);
  t->anchor = engine::TextAnchor::LowerLeft;
  // Anchored at its lower left, the block extends right and up from the origin, so its first
  // corner cannot be negative beyond rounding.
  EXPECT_GE(verts()[0].x, -1e-3f);
  EXPECT_GE(verts()[0].y, -1e-3f);
}

// What an animator relies on: every character's quad is found through its record, in one
// mesh with all three channels, and the records agree with the quads.
TEST_F(WorldTextTest, CharacterRecordsPointAtTheirQuads) {
  auto* t = Label("a b\n\xE2\x82\xAC!");  // a blank, a line break, a code point past Latin-1
  engine::TextInfo& info = t->textInfo();
  ASSERT_EQ(info.meshInfo.size(), 1u);
  const engine::TextMeshInfo& mesh = info.meshInfo[0];
  ASSERT_EQ(info.characterCount, 6);
  EXPECT_EQ(mesh.uvs0.size(), mesh.vertices.size());
  EXPECT_EQ(mesh.colors32.size(), mesh.vertices.size());
  int visible = 0;
  for (const engine::TextCharacterInfo& c : info.characterInfo) {
    // The loop variable has to be a reference: its address minus the start of the array is the
    // record's position.
    EXPECT_EQ(c.index, &c - info.characterInfo.data());
    EXPECT_EQ(c.materialReferenceIndex, 0);
    if (!c.isVisible) {
      EXPECT_EQ(c.vertexIndex, -1);
      continue;
    }
    EXPECT_EQ(c.vertexIndex, visible * 4);
    const Vec3 a = mesh.vertices[static_cast<std::size_t>(c.vertexIndex)];
    const Vec3 b = mesh.vertices[static_cast<std::size_t>(c.vertexIndex) + 2];
    EXPECT_NEAR(a.x, c.bottomLeft.x, 1e-5f);
    EXPECT_NEAR(b.y, c.topRight.y, 1e-5f);
    ++visible;
  }
  EXPECT_EQ(visible, 4) << "the blank and the line break take no quad; the euro sign shows '?'";
  EXPECT_FALSE(info.characterInfo[1].isVisible);
  EXPECT_FALSE(info.characterInfo[3].isVisible);
  EXPECT_TRUE(info.characterInfo[4].isVisible);
}

TEST_F(WorldTextTest, EditsShowWhenUploadedAndLastUntilTheTextChanges) {
  auto* t = Label("AB");
  // Done before the listener is added, so this build is not among those it counts.
  t->textInfo();  // the first build
  struct Watcher {
    std::vector<engine::Object*> seen;
    void OnChanged(engine::Object* o) { seen.push_back(o); }
  } watcher;
  // Holds a pointer to the local watcher, so it has to be removed before the test returns.
  const auto listener = engine::MeshText::TextChangedListener(&watcher, &Watcher::OnChanged);
  engine::MeshText::AddTextChangedListener(listener);

  engine::TextMeshInfo& mesh = t->textInfo().meshInfo[0];
  const engine::Color32 red{255, 0, 0, 255};
  mesh.colors32[0] = red;
  mesh.vertices[0].y += 0.5f;
  EXPECT_NE(t->shownMesh().colors32[0], red) << "not drawn before it is uploaded";
  // The flag limits the upload to colours; the moved vertex stays behind until UpdateGeometry
  // sends the whole mesh.
  t->UpdateVertexData(engine::kTextVertexColors32);
  EXPECT_EQ(t->shownMesh().colors32[0], red);
  EXPECT_NE(t->shownMesh().vertices[0], mesh.vertices[0]) << "only the colours went up";
  t->UpdateGeometry(0);
  EXPECT_EQ(t->shownMesh().vertices[0], mesh.vertices[0]);
  t->UpdateGeometry(1);  // no such mesh: nothing happens
  EXPECT_TRUE(watcher.seen.empty()) << "no rebuild while nothing changed";

  t->text = "AC";
  // Reading the shown mesh is enough to trigger the rebuild. The red corner is gone and the
  // listener has been called once.
  EXPECT_EQ(t->shownMesh().colors32[0], engine::Color32::FromVec4(t->color));
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0], t);
  // Vertex 4 is the first corner of the second character.
  t->textInfo().meshInfo[0].colors32[4] = red;
  // Rebuilds although the text is the same, so the edit is lost and the listener hears of it a
  // second time.
  t->ForceMeshUpdate();
  EXPECT_EQ(t->textInfo().meshInfo[0].colors32[4], engine::Color32::FromVec4(t->color));
  EXPECT_EQ(watcher.seen.size(), 2u);
  engine::MeshText::RemoveTextChangedListener(listener);
  // Text outside the font's range shows the fallback glyph instead of failing.
  t->text = "\xE2\x82\xAC\xFF";
  // The first three bytes form one character, and the stray last byte counts as another.
  EXPECT_EQ(t->characterCount(), 2);
  EXPECT_EQ(watcher.seen.size(), 2u);
}

class TextImageTest : public GlSceneTest {};

TEST_F(TextImageTest, LabelsFaceTheCameraAndShowTheirColour) {
  // Fog would blend into the glyph colour and spoil the comparison.
  engine::RenderSettings::Get().fog = false;
  engine::Camera* cam = MakeCamera({0, 0, -6}, engine::FromEuler({0, 30, 0}));
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = Vec4(0, 0, 0, 1);
  auto* t = scene().CreateObject("Label")->AddComponent<engine::WorldText>();
  t->text = "III+10";
  t->color = Vec4(1, 0.9f, 0.1f, 1);
  t->characterSize = 3;
  // Six units along the camera's own forward direction is the middle of the screen, whatever way
  // the camera is turned.
  t->transform().setPosition(cam->transform().position() + cam->transform().forward() * 6.0f);
  RenderAndRead();
  // Somewhere near the middle of the screen the glyph colour shows.
  int hits = 0;
  // The window is 80 by 60 pixels, 4800 in all, of which more than 100 must match. The background
  // is black, so matches come from the text.
  for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y) {
    for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
      if (ColorNear(Pixel(x, y), Vec3(1, 0.9f, 0.1f), 0.08f)) ++hits;
    }
  }
  EXPECT_GT(hits, 100);
  // The solid background adds no sky draw, which leaves the label's own.
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 1);
}

}  // namespace
}  // namespace rt
