/*
 * Checks where UI rectangles end up for given anchors, pivots, offsets, parents and screen sizes.
 * Rectangles are written as x, y, width, height, with the origin at the lower left and y up.
 * Layout is worked out in canvas units and multiplied by the canvas scale to give screen pixels,
 * so at 540 by 960 the 1080 by 1920 reference layout appears at half size. The UiTest cases
 * compare world rectangles before and after a change, while the scale formula is tested without a
 * canvas.
 */
#include <vector>

#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::Rect;

// Anchors and pivot are fractions, of the parent and of the rectangle itself; anchoredPosition and
// sizeDelta are in canvas units.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect at540x960;    // screen pixels, scale 0.5
  Rect at1080x2400;  // screen pixels, scale 1, a taller screen
};

// Size is the anchor span times the parent size, plus sizeDelta; the lower-left corner is the
// anchor point plus anchoredPosition, less pivot times size. Take the top bar at 540 by 960: width
// 1080 - 200 = 880, top 1920 - 100 = 1820, bottom 1740. Halved, that is y 870, width 440 and
// height 40.
const std::vector<LayoutCase> kCases = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {220, 455, 100, 50},
     {440, 1150, 200, 100}},
    {"lower-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {5, 10, 50, 25},
     {10, 20, 100, 50}},
    {"upper-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -20},
     {100, 50},
     {485, 925, 50, 25},
     {970, 2330, 100, 50}},
    {"stretched with a margin",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {10, 10, 520, 940},
     {20, 20, 1040, 2360}},
    {"top bar",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -100},
     {-200, 80},
     {50, 870, 440, 40},
     {100, 2220, 880, 80}},
    {"off-centre pivot",
     {0.5f, 0},
     {0.5f, 0},
     {0.25f, 0.75f},
     {100, 300},
     {400, 200},
     {270, 75, 200, 100},
     {540, 150, 400, 200}},
};

TEST_F(UiTest, RectanglesFollowAnchorsAndPivotsAcrossScreenSizes) {
  engine::Canvas* canvas = MakeCanvas();
  std::vector<engine::RectTransform*> rects;
  for (const LayoutCase& c : kCases) {
    rects.push_back(MakeRect(c.name, &canvas->transform(), c.anchorMin, c.anchorMax, c.pivot,
                             c.anchoredPosition, c.sizeDelta));
  }
  // The same objects at both sizes: a resize keeps the anchored positions.
  Resize(540, 960);
  Step();
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    EXPECT_TRUE(RectNear(rects[i]->worldRect(), kCases[i].at540x960)) << kCases[i].name;
  }
  Resize(1080, 2400);
  Step();
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    EXPECT_TRUE(RectNear(rects[i]->worldRect(), kCases[i].at1080x2400)) << kCases[i].name;
    EXPECT_EQ(rects[i]->anchoredPosition(), kCases[i].anchoredPosition) << kCases[i].name;
  }
}

TEST_F(UiTest, NestedRectanglesAndOffsets) {
  engine::Canvas* canvas = MakeCanvas();
  // A panel inset by 100 units on every side, and a child filling its lower half.
  engine::RectTransform* panel =
      MakeRect("Panel", &canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->setOffsetMin({100, 100});
  panel->setOffsetMax({-100, -100});
  engine::RectTransform* half =
      MakeRect("Half", &panel->transform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Opposite offsets of 100 leave 1080 - 200 by 1920 - 200. The child's anchors span half of that
  // height, 860. No Step is needed between a change and reading the new rectangle.
  EXPECT_TRUE(RectNear(panel->worldRect(), {100, 100, 880, 1720}));
  EXPECT_TRUE(RectNear(half->worldRect(), {100, 100, 880, 860}));
  EXPECT_EQ(panel->offsetMin(), Vec2(100, 100));
  EXPECT_EQ(panel->offsetMax(), Vec2(-100, -100));

  // Changing anchors keeps the anchored position; changing the parent resizes the child.
  panel->setSizeDelta({-400, -400});
  // The panel shrinks about its central pivot to 680 by 1520, so its corner moves to (200, 200),
  // and the child takes half of the height, 760.
  EXPECT_TRUE(RectNear(half->worldRect(), {200, 200, 680, 760}));
  // Axis 1 is vertical. The anchors stay put and the height shrinks about the child's central
  // pivot: centre 200 + 380 = 580, so the lower edge is at 530.
  half->SetSizeWithCurrentAnchors(1, 100);
  EXPECT_TRUE(RectNear(half->worldRect(), {200, 530, 680, 100}));
}

TEST_F(UiTest, LocalPositionWritesMoveTheRectangle) {
  engine::Canvas* canvas = MakeCanvas();
  // A 400-unit track at the top centre and a marker on it, moved by its local x as a
  // progress bar does: x = p * w - 0.5 * w.
  engine::RectTransform* track = MakeRect("Track", &canvas->transform(), {0.5f, 1}, {0.5f, 1},
                                          {0.5f, 0.5f}, {0, -200}, {400, 40});
  engine::RectTransform* marker = MakeRect("Marker", &track->transform(), {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  const float w = track->rect().width;
  Vec3 p = marker->transform().localPosition();
  // 0.25 * 400 - 200 is -100. The marker's anchor and the track's pivot are both at the track's
  // centre, so local x and anchored x agree.
  marker->transform().setLocalPosition({0.25f * w - 0.5f * w, p.y, p.z});
  Step();
  EXPECT_TRUE(RectNear(marker->worldRect(), {540 - 100 - 10, 1720 - 10, 20, 20}));
  EXPECT_EQ(marker->anchoredPosition(), Vec2(-100, 0));

  // A screen change keeps that placement relative to the track.
  Resize(540, 960);
  Step();
  EXPECT_TRUE(RectNear(marker->worldRect(), {270 - 50 - 5, 860 - 5, 10, 10}));
  EXPECT_EQ(marker->transform().localPosition().x, -100.0f);

  // Re-parenting without keeping the world position keeps the anchored position.
  engine::RectTransform* other =
      MakeRect("Other", &canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  marker->transform().SetParent(&other->transform(), false);
  EXPECT_EQ(marker->anchoredPosition(), Vec2(-100, 0));
  // The marker's anchor is now the centre of the 100 by 100 parent, (50, 50). The screen is still
  // at half scale, hence the factor 0.5.
  EXPECT_TRUE(RectNear(marker->worldRect(), {(50 - 100 - 10) * 0.5f, (50 - 10) * 0.5f, 10, 10}));
}

TEST(CanvasScaleTest, MatchesWidthHeightOrABlend) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  };
  const Vec2 ref(1080, 1920);
  // The blend is geometric, not a plain average. At 1080 by 2400 the width ratio is 1 and the
  // height ratio 1.25, so a match of 0.5 gives sqrt(1.25), about 1.118, instead of 1.125.
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},      {{540, 960}, 0.0f, 0.5f},    {{540, 960}, 1.0f, 0.5f},
      {{1080, 2400}, 0.0f, 1.0f},      {{1080, 2400}, 1.0f, 1.25f}, {{1080, 2400}, 0.5f, 1.118034f},
      {{2160, 1920}, 0.5f, 1.414214f}, {{1080, 1920}, 7.0f, 1.0f},  // match is clamped
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::Canvas::ComputeScaleFactor(c.screen, ref, c.match), c.expected, 1e-5f)
        << c.screen.x << " x " << c.screen.y << " match " << c.match;
  }
  // A screen without width falls back to 1, since a scale of 0 would make dividing by it
  // impossible.
  EXPECT_EQ(engine::Canvas::ComputeScaleFactor({0, 100}, ref, 0.0f), 1.0f);
}

TEST_F(UiTest, CanvasCoversTheScreenInReferenceUnits) {
  engine::Canvas* canvas = MakeCanvas();
  Resize(720, 1600);
  canvas->matchWidthOrHeight = 0.0f;
  EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, 1e-6f);
  // Matching the width gives a scale of 2/3, so 1600 pixels are 2400 units. The local rectangle is
  // measured from the central pivot, hence the negative corner. The looser tolerance absorbs the
  // rounding of 2/3.
  EXPECT_TRUE(RectNear(canvas->rectTransform()->rect(), {-540, -1200, 1080, 2400}, 0.05f));
  EXPECT_TRUE(RectNear(canvas->rectTransform()->worldRect(), {0, 0, 720, 1600}, 0.05f));
  canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
  canvas->constantScaleFactor = 2.0f;
  // A fixed scale of 2 makes the canvas 360 by 800 units, yet in pixels it still covers the whole
  // screen.
  EXPECT_TRUE(RectNear(canvas->rectTransform()->rect(), {-180, -400, 360, 800}));
  EXPECT_TRUE(RectNear(canvas->rectTransform()->worldRect(), {0, 0, 720, 1600}));
}

}  // namespace
}  // namespace uitest
