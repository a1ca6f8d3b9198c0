#include "engine/render/debug_lines.h"

#include "engine/render/frame_data.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::DebugLines;
using engine::Vec3;
using engine::Vec4;

class DebugLinesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    DebugLines::Clear();
  }
  engine::FrameData Build() {
    engine::FrameData f;
    builder_.Build(engine::Camera::main(), 180, 320, f);
    return f;
  }
  engine::FrameBuilder builder_;
};

TEST_F(DebugLinesTest, ALineIsOneThinQuadForTheFrameItWasAddedIn) {
  MakeCamera({0, 0, -10});
  DebugLines::DrawRay({0, 0, 0}, {0, 3, 0}, Vec4(1, 0, 0, 1));
  DebugLines::DrawLine({2, 2, 2}, {2, 2, 2}, Vec4(1));  // no length: nothing to draw
  ASSERT_EQ(DebugLines::lines().size(), 2u);
  EXPECT_EQ(DebugLines::lines()[0].to, Vec3(0, 3, 0));

  engine::FrameData f = Build();
  ASSERT_EQ(f.lineVertices.size(), 4u);
  ASSERT_EQ(f.lineIndices.size(), 6u);
  EXPECT_EQ(f.lineVertices[3].color, Vec4(1, 0, 0, 1));
  // Seen from -z a vertical line spreads along x, by about two pixels at its distance.
  const float width = std::abs(f.lineVertices[0].position.x - f.lineVertices[1].position.x);
  EXPECT_NEAR(width, 2.0f * f.view.pixelSpread * 10.0f, 1e-4f);
  EXPECT_NEAR(f.lineVertices[2].position.y, 3.0f, 1e-5f);

  // The render of the frame uses them up.
  Step();
  EXPECT_TRUE(DebugLines::lines().empty());
  EXPECT_TRUE(Build().lineIndices.empty());
}

}  // namespace
}  // namespace rt
