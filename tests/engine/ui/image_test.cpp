/*
 * Checks how UI images become triangles, batches and submitted vertices, and how sprites are made
 * and loaded. The geometry tests call the triangle builder directly and measure the result by
 * signed area, winding and sample points. The UiTest cases build canvases and inspect the shared
 * draw list, which has to be rebuilt after a change before its contents are read. The sprite file
 * test works in a temporary content folder and swaps the engine's content path for its duration.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <stb_image_write.h>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/sprite.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::FillMethod;
using engine::Vertex2D;

// Half the cross product of two edges: positive for counter-clockwise corners with y up. For
// example (0,0), (1,0), (0,1) gives 0.5.
float SignedArea(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  return 0.5f *
         ((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
}

// The areas keep their sign, so triangles wound the other way subtract and overlapping ones count
// twice. A wrong total therefore reveals either. Writing the bound as i + 2 avoids unsigned
// underflow on an empty list.
float Area(const std::vector<Vertex2D>& t) {
  float sum = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) sum += SignedArea(t[i], t[i + 1], t[i + 2]);
  return sum;
}

// The small negative allowance lets through slivers turned over by rounding. An empty list passes.
bool AllCounterClockwise(const std::vector<Vertex2D>& t) {
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    if (SignedArea(t[i], t[i + 1], t[i + 2]) < -1e-3f) return false;
  }
  return true;
}

// The point is inside a triangle when its signed areas against the three edges agree in sign.
// Either winding is accepted, and points on an edge count as covered.
bool Covers(const std::vector<Vertex2D>& t, Vec2 p) {
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vertex2D q{p, {}, {}};
    const float a = SignedArea(t[i], t[i + 1], q), b = SignedArea(t[i + 1], t[i + 2], q),
                c = SignedArea(t[i + 2], t[i], q);
    if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
  }
  return false;
}

// The default rectangle is 100 by 100, so areas read as hundredths of a percent: a quarter fill
// covers 2500 of 10000.
std::vector<Vertex2D> Fill(FillMethod method, int origin, bool clockwise, float amount,
                           engine::Rect rect = {0, 0, 100, 100}) {
  engine::ImageShape s;
  s.rect = rect;
  s.type = engine::ImageType::Filled;
  s.fillMethod = method;
  s.fillOrigin = origin;
  s.fillClockwise = clockwise;
  s.fillAmount = amount;
  std::vector<Vertex2D> out;
  engine::BuildImageTriangles(s, out);
  return out;
}

TEST(ImageGeometryTest, FillFractionsCoverTheRightPart) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    Vec2 inside, outside;
  };
  // The origin number depends on the method. For Horizontal 0 is left and 1 right; for Radial360 0
  // is six o'clock, 1 three and 2 twelve. The tenth turn sweeps 36 degrees from the middle of the
  // bottom edge, a triangle of 50 * 50 * tan(36°) / 2, about 908, where a tenth of the area would
  // be 1000.
  const Case cases[] = {
      {"left quarter", FillMethod::Horizontal, 0, true, 0.25f, 2500, {10, 50}, {30, 50}},
      {"right quarter", FillMethod::Horizontal, 1, true, 0.25f, 2500, {90, 50}, {70, 50}},
      {"bottom half", FillMethod::Vertical, 0, true, 0.5f, 5000, {50, 20}, {50, 70}},
      {"top half", FillMethod::Vertical, 1, true, 0.5f, 5000, {50, 80}, {50, 20}},
      {"clock from six, a quarter",
       FillMethod::Radial360,
       0,
       true,
       0.25f,
       2500,
       {20, 20},
       {80, 20}},
      {"anticlockwise from six", FillMethod::Radial360, 0, false, 0.25f, 2500, {80, 20}, {20, 20}},
      {"clock from twelve, half", FillMethod::Radial360, 2, true, 0.5f, 5000, {80, 60}, {20, 60}},
      {"clock from three, three quarters",
       FillMethod::Radial360,
       1,
       true,
       0.75f,
       7500,
       {20, 80},
       {80, 80}},
      {"a tenth turn sweeps an angle, not an area",
       FillMethod::Radial360,
       0,
       true,
       0.1f,
       908.1f,
       {45, 5},
       {5, 45}},
      {"corner, clockwise", FillMethod::Radial90, 0, true, 0.5f, 5000, {10, 90}, {90, 10}},
      {"corner, anticlockwise", FillMethod::Radial90, 0, false, 0.5f, 5000, {90, 10}, {10, 90}},
      {"top-right corner", FillMethod::Radial90, 2, true, 0.5f, 5000, {90, 10}, {10, 90}},
      {"bottom edge, clockwise", FillMethod::Radial180, 0, true, 0.5f, 5000, {20, 50}, {80, 50}},
      {"left edge, anticlockwise", FillMethod::Radial180, 1, false, 0.5f, 5000, {50, 20}, {50, 80}},
      {"overfull clamps", FillMethod::Radial360, 3, true, 1.5f, 10000, {99, 99}, {101, 50}},
  };
  // Area says how much is filled, the two points say which part, and the winding check rules out
  // flipped triangles cancelling others in the sum.
  for (const Case& c : cases) {
    const auto t = Fill(c.method, c.origin, c.clockwise, c.amount);
    EXPECT_NEAR(Area(t), c.area, 0.5f) << c.name;
    EXPECT_TRUE(AllCounterClockwise(t)) << c.name;
    EXPECT_TRUE(Covers(t, c.inside)) << c.name;
    EXPECT_FALSE(Covers(t, c.outside)) << c.name;
  }
  // Nothing to fill, or a negative amount, yields no triangles at all.
  EXPECT_TRUE(Fill(FillMethod::Radial360, 0, true, 0.0f).empty());
  EXPECT_TRUE(Fill(FillMethod::Horizontal, 0, true, -1.0f).empty());
}

TEST(ImageGeometryTest, TextureFollowsTheFilledPartAndAspectFits) {
  const auto bar = Fill(FillMethod::Horizontal, 0, true, 0.25f, {10, 10, 400, 40});
  float maxU = 0, maxX = 0;
  for (const Vertex2D& v : bar) {
    maxU = std::max(maxU, v.uv.x);
    maxX = std::max(maxX, v.pos.x);
  }
  // A quarter of the 400-wide bar is 100, so it ends at 10 + 100. Its u stops at 0.25 as well: the
  // texture is cropped by the fill, not squeezed into it.
  EXPECT_FLOAT_EQ(maxU, 0.25f);
  EXPECT_FLOAT_EQ(maxX, 110.0f);

  struct Case {
    engine::Rect rect;
    Vec2 picture, pivot;
    engine::Rect expected;
  };
  // The picture is scaled by the smaller of the two ratios, and the pivot shares out the spare
  // room. A 50 by 50 picture in 200 by 100 doubles to 100 by 100, leaving 100 units of width, half
  // of them on the left. A picture with no width leaves the rectangle unchanged.
  const Case cases[] = {
      {{0, 0, 200, 100}, {50, 50}, {0.5f, 0.5f}, {50, 0, 100, 100}},
      {{0, 0, 200, 100}, {50, 50}, {0, 0}, {0, 0, 100, 100}},
      {{0, 0, 200, 100}, {100, 25}, {0.5f, 0.5f}, {0, 25, 200, 50}},
      {{0, 0, 200, 100}, {0, 25}, {0.5f, 0.5f}, {0, 0, 200, 100}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(RectNear(engine::FitAspect(c.rect, c.picture, c.pivot), c.expected));
}

// 2 by 2 pixels of 4 bytes each, all opaque white.
std::shared_ptr<engine::Sprite> Square() {
  return engine::Sprite::Create("square", 2, 2, std::vector<std::uint8_t>(16, 255));
}

TEST_F(UiTest, ImagesDrawInOrderBatchedByTexture) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* a = MakeImage("A", &canvas->transform(), {100, 100}, {100, 100});
  engine::Image* b = MakeImage("B", &canvas->transform(), {300, 100}, {100, 100});
  engine::Image* c = MakeImage("C", &canvas->transform(), {500, 100}, {100, 100});
  a->color = {1, 0, 0, 1};
  c->sprite = Square();
  // A reference to the list that later BuildDrawList calls refill, so the checks further down see
  // the new contents without fetching it again.
  const engine::UiDrawList& list = engine::UiSystem::BuildDrawList();
  ASSERT_EQ(list.batches.size(), 2u) << "two plain images share the white texture";
  EXPECT_EQ(list.batches[0].texture.id, 0u);
  EXPECT_EQ(list.batches[0].count, 12u);
  EXPECT_NE(list.batches[1].texture.id, 0u);
  EXPECT_EQ(list.vertices[0].color, Vec4(1, 0, 0, 1));
  // Centre (100, 100) less half the size of 100.
  EXPECT_EQ(list.vertices[0].pos, Vec2(50, 50));

  // Parents draw before children; a group's opacity and a cross-fade multiply the alpha.
  b->transform().SetParent(&c->transform(), true);
  auto* group = c->gameObject().AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  engine::UiSystem::BuildDrawList();
  // The order is now A, C, B. A and B share a texture, but C's comes between them, so they can't
  // be merged. At 6 vertices per image, B starts at index 12, and the group on C halves its alpha
  // too.
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.vertices[12].pos, Vec2(250, 50)) << "B drawn last, still at its place";
  EXPECT_FLOAT_EQ(list.vertices[12].color.a, 0.5f);
  b->CrossFadeAlpha(0.0f, 1.0f, true);
  engine::Time::setTimeScale(0.0f);
  Step(30);
  EXPECT_NEAR(b->crossFadeAlpha(), 0.5f, 0.02f) << "real time, whatever the time scale";
  Step(40);
  EXPECT_EQ(b->crossFadeAlpha(), 0.0f);
  engine::UiSystem::BuildDrawList();
  EXPECT_EQ(list.vertices.size(), 12u) << "an invisible graphic adds nothing";
  engine::Time::setTimeScale(1.0f);

  // The render hook submits the batches to the renderer.
  auto& renderer = static_cast<engine::NullRenderer&>(engine::Renderer::Get());
  // The renderer's counter keeps growing, so only the difference belongs to this step: 6 vertices
  // each for A and C, with B faded out.
  const auto before = renderer.overlayVerticesSubmitted();
  Step();
  EXPECT_EQ(renderer.overlayVerticesSubmitted() - before, 12);
}

// A 4 by 2 picture in a 400 by 100 rectangle is limited by the height and becomes 200 by 100,
// centred on (500, 500). Vertices 0 and 2 are the quad's lower-left and upper-right corners.
TEST_F(UiTest, PreserveAspectAndNativeSize) {
  engine::Canvas* canvas = MakeCanvas();
  engine::Image* icon = MakeImage("Icon", &canvas->transform(), {500, 500}, {400, 100});
  icon->sprite = engine::Sprite::Create("wide", 4, 2, std::vector<std::uint8_t>(32, 255));
  icon->preserveAspect = true;
  const engine::UiDrawList& list = engine::UiSystem::BuildDrawList();
  ASSERT_EQ(list.vertices.size(), 6u);
  EXPECT_EQ(list.vertices[0].pos, Vec2(400, 450));
  EXPECT_EQ(list.vertices[2].pos, Vec2(600, 550));
  icon->SetNativeSize();
  EXPECT_EQ(icon->rectTransform()->rect().size(), Vec2(4, 2));
}

// The content path and the sprite cache belong to the engine, not to a test, so this fixture saves
// the path, restores it, and empties the cache on both sides. Sprites from one content folder are
// thus never served for another.
class SpriteFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::Application::contentPath();
    // The process id keeps test runs going on at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("ui_sprites_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Resources" / "Sprites");
    engine::Application::setContentPath(root_.string());
    engine::Sprite::ClearCache();
  }
  void TearDown() override {
    engine::Application::setContentPath(previous_);
    engine::Sprite::ClearCache();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  std::string previous_;
};

TEST_F(SpriteFiles, LoadsPngsByResourcePathOnce) {
  // Two rows: red on top, blue below.
  const std::uint8_t png[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_TRUE(
      stbi_write_png((root_ / "Resources/Sprites/Flag.png").string().c_str(), 2, 2, 4, png, 8));
  // The temporary stream closes at the end of this statement, so the bytes are on disk before Load
  // reads them.
  std::ofstream(root_ / "Resources/Sprites/Broken.png") << "not a picture";

  auto flag = engine::Sprite::Load("Sprites/Flag");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->size(), Vec2(2, 2));
  // PNG rows run from the top, while the sprite stores the bottom row first. A row is 2 * 4 = 8
  // bytes, so index 2 is the blue channel of the lower row and index 8 the red channel of the
  // upper one.
  EXPECT_EQ(flag->pixels()[2], 255) << "bottom row first: blue";
  EXPECT_EQ(flag->pixels()[8], 255) << "top row last: red";
  // Compares pointers: the second load must return the cached sprite, not an equal copy.
  EXPECT_EQ(engine::Sprite::Load("Sprites/Flag"), flag);

  // Has to exist before the failing loads so that their messages are captured.
  engine::LogCapture log;
  for (const char* bad :
       {"Sprites/Missing", "../Sprites/Flag", "/etc/passwd", "Sprites/Broken", ""}) {
    EXPECT_EQ(engine::Sprite::Load(bad), nullptr) << bad;
  }
  EXPECT_TRUE(log.Contains("Sprites/Missing"));
  EXPECT_TRUE(log.Contains("not a readable image"));
  // 2 by 2 pixels need 16 bytes; a buffer of any other size, here 3, must be refused rather than
  // read past its end.
  EXPECT_EQ(engine::Sprite::Create("odd", 2, 2, std::vector<std::uint8_t>(3)), nullptr);
}

}  // namespace
}  // namespace uitest
