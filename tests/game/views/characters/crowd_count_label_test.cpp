#include "game/views/characters/crowd_count_label.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/world_text.h"
#include "game/views/characters/screen_rect.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {

using engine::Vec2;
using engine::Vec3;

TEST(ScreenRectTest, OverlapCountsTheMarginOnBothRectangles) {
  const ScreenRect a{Vec2(0, 0), Vec2(10, 10), false};
  struct Case {
    ScreenRect b;
    float margin;
    bool overlaps;
  };
  const Case cases[] = {
      {ScreenRect{Vec2(5, 5), Vec2(20, 20), false}, 0, true},    // crossing
      {ScreenRect{Vec2(2, 2), Vec2(3, 3), false}, 0, true},      // inside
      {ScreenRect{Vec2(10, 0), Vec2(20, 10), false}, 0, true},   // touching edges
      {ScreenRect{Vec2(14, 0), Vec2(20, 10), false}, 0, false},  // 4 apart
      {ScreenRect{Vec2(14, 0), Vec2(20, 10), false}, 2, true},   // 4 apart, 2 + 2 margin
      {ScreenRect{Vec2(14, 0), Vec2(20, 10), false}, 1.9f, false},
      {ScreenRect{Vec2(0, 14), Vec2(10, 20), false}, 1.9f, false},  // above
      {ScreenRect{Vec2(2, 2), Vec2(3, 3), true}, 100, false},       // empty never overlaps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.Overlaps(c.b, c.margin), c.overlaps)
        << c.b.min.x << "," << c.b.min.y << " margin " << c.margin;
    EXPECT_EQ(c.b.Overlaps(a, c.margin), c.overlaps);
  }
}

// The game's follow view of a crowd at z 40 with a ring (its "+10" lying in the ring's
// plane) ahead of it on the course.
class CrowdCountLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(540, 960));
    auto* eye = scene().CreateObject("Main Camera");
    eye->setTag("MainCamera");
    const Vec3 at(0, 11, 19);
    eye->transform().SetPositionAndRotation(at, engine::LookRotation(Vec3(0, 1, 54) - at));
    camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 62;

    auto* ringLabel = scene().CreateObject("Label");
    ringLabel->transform().setPosition(Vec3(0, 3.2f, 59.7f));
    ring = ringLabel->AddComponent<engine::WorldText>();
    ring->text = "+10";
    ring->characterSize = 2.2f;
    ring->faceCamera = false;

    auto* leader = scene().CreateObject("Player");
    leader->transform().setPosition(Vec3(0, 0.05f, 40));
    player = leader->AddComponent<PlayerViewController>();
    auto* holder = scene().CreateObject("Canvas");
    holder->transform().SetParent(&leader->transform(), false);
    count = holder->AddComponent<CrowdCountLabel>();
    auto* text = scene().CreateObject("CloneCount");
    text->transform().SetParent(&holder->transform(), false);
    count->label = text->AddComponent<engine::WorldText>();
    count->label->text = "16";
    count->label->characterSize = 2.2f;
    count->Start();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static engine::Scene& scene() { return engine::Runtime::Get().scene(); }

  void AddClone(Vec3 at) {
    auto* g = scene().CreateObject("Clone");
    g->transform().setPosition(at);
    player->clones.push_back(g->AddComponent<CloneViewController>());
  }
  // Frames of the fade with the count label at `at`.
  void FadeAt(Vec3 at, int frames) {
    count->label->transform().setPosition(at);
    for (int i = 0; i < frames; ++i) count->Fade(*camera, {ring}, 1.0f / 60.0f);
  }

  engine::Camera* camera = nullptr;
  engine::WorldText* ring = nullptr;
  PlayerViewController* player = nullptr;
  CrowdCountLabel* count = nullptr;
};

TEST_F(CrowdCountLabelTest, FadesWhileItsRectangleMeetsARingLabelAndComesBackAfter) {
  const ScreenRect ringRect = ProjectedRect(*ring, *camera);
  ASSERT_FALSE(ringRect.empty);
  // Nearer the camera on the line of sight to the ring's label: in front of it on the screen.
  const Vec3 eye = camera->transform().position();
  const Vec3 inFront = eye + (ring->transform().position() - eye) * 0.7f;
  FadeAt(inFront, 1);
  ASSERT_TRUE(ProjectedRect(*count->label, *camera).Overlaps(ringRect, 0.0f));
  EXPECT_TRUE(count->faded());
  FadeAt(inFront, 30);
  EXPECT_NEAR(count->alpha(), count->fadedAlpha, 0.01f);
  EXPECT_NEAR(count->label->color.a, count->fadedAlpha, 0.01f);

  // Far to the side: clear of it by more than the margin; the label comes back.
  FadeAt(inFront + Vec3(9, 0, 0), 1);
  EXPECT_FALSE(ProjectedRect(*count->label, *camera).Overlaps(ringRect, 24.0f * 960 / 1920));
  EXPECT_FALSE(count->faded());
  FadeAt(inFront + Vec3(9, 0, 0), 30);
  EXPECT_NEAR(count->alpha(), 1.0f, 0.01f);
  EXPECT_NEAR(count->label->color.a, 1.0f, 0.01f);

  // A ring label that is switched off is not in the way.
  ring->gameObject().SetActive(false);
  FadeAt(inFront, 1);
  EXPECT_FALSE(count->faded());
}

TEST_F(CrowdCountLabelTest, SitsAboveTheCrowdOnTheScreenWhateverItsSpread) {
  for (const float spread : {0.0f, 3.0f, 8.0f}) {
    SCOPED_TRACE(spread);
    player->clones.clear();
    const Vec3 centre(0, 0.05f, 40);
    for (const Vec3 d : {Vec3(0, 0, 0), Vec3(spread, 0, 0), Vec3(-spread, 0, 0), Vec3(0, 0, spread),
                         Vec3(0, 0, -spread)}) {
      AddClone(centre + d);
    }
    // The crowd step's mean runs ahead on a frame when clones die (the sum of the frame's
    // snapshot over the survivors): the label keeps to the clones themselves.
    player->avgPosition = centre + Vec3(0, 0, 200);
    count->Place(*camera);
    const ScreenRect label = ProjectedRect(*count->label, *camera);
    ASSERT_FALSE(label.empty);
    // The head of the clone farthest up the screen (the farthest along the course).
    const float headTop =
        camera->WorldToScreenPoint(centre + Vec3(0, 0, spread) + Vec3(0, 2.0f, 0)).y;
    EXPECT_GT(label.min.y, headTop);
    // ... and not far above it: the label belongs to the crowd.
    EXPECT_LT(label.min.y, headTop + 80.0f);
    EXPECT_NEAR(count->transform().position().x, centre.x, 1e-3f);
  }
}

}  // namespace
