#include "behaviours_fixture.h"
#include "game/debug/behaviours/oscillator_script.h"

namespace behaviours_test {
namespace {

using engine::Vec3;

class OscillatorTest : public BehavioursTest {
 protected:
  OscillatorScript* Make(OscillationType type, float duration, float maxDisplacement = 2.0f) {
    engine::GameObject* g = BehavioursTest::Make("Osc");
    g->transform().setPosition(Vec3(1, 2, 3));
    g->transform().setEulerAngles(Vec3(0, 90, 0));  // local +z is world +x
    auto* o = g->AddComponent<OscillatorScript>();
    o->oscillationType = type;
    o->duration = duration;
    o->maxDisplacement = maxDisplacement;
    o->direction = Vec3(0, 0, 1);
    o->shouldMove = true;
    return o;
  }
  // Displacement along world +x from the start.
  static float Offset(const OscillatorScript* o) { return o->transform().position().x - 1.0f; }
};

TEST_F(OscillatorTest, WaitsForItsStartOffsetAndDoesNothingWhenNotMoving) {
  OscillatorScript* o = Make(OscillationType::PendulumEdge, 1.0f);
  o->startOffset = 1.0f;
  Step(kFps - 1);
  ExpectNear(o->transform().position(), Vec3(1, 2, 3));
  Step(2);
  EXPECT_NEAR(Offset(o), 2.0f, 0.05f);  // PendulumEdge starts at +maxDisplacement

  OscillatorScript* idle = Make(OscillationType::PendulumEdge, 1.0f);
  idle->shouldMove = false;
  Step(kFps);
  ExpectNear(idle->transform().position(), Vec3(1, 2, 3));
}

TEST_F(OscillatorTest, SinBouncesOutAndBackFasterThenRests) {
  OscillatorScript* o = Make(OscillationType::Sin, 1.0f);
  o->downK = 2.0f;
  o->restDuration = 0.5f;
  // theta runs 0..pi/2 in 0.5 s and pi/2..pi in 0.25 s; then 0.5 s of rest.
  float peak = 0.0f;
  int peakFrame = 0, backFrame = -1;
  for (int f = 1; f <= 60; ++f) {
    Step();
    const float x = Offset(o);
    EXPECT_GE(x, -1e-4f);
    EXPECT_LE(x, 2.0f + 1e-4f);
    if (x > peak) peak = x, peakFrame = f;
    if (backFrame < 0 && f > peakFrame && f > 10 && x < 0.05f) backFrame = f;
  }
  EXPECT_NEAR(peak, 2.0f, 0.01f);
  EXPECT_NEAR(peakFrame, 31, 1);  // 0.5 s
  EXPECT_NEAR(backFrame, 46, 2);  // 0.25 s later
  // At 1 s it rests near the start; by 1.5 s the rest (from 0.75 s) is over and it rises.
  const float restX = Offset(o);
  EXPECT_LT(restX, 0.1f);
  Step(10);
  EXPECT_NEAR(Offset(o), restX, 0.05f);
  Step(20);
  EXPECT_GT(Offset(o), restX + 0.5f);
}

TEST_F(OscillatorTest, PendulumsSwingAboutTheStartWithAPeriodOfTwoDurations) {
  OscillatorScript* center = Make(OscillationType::PendulumCenter, 1.0f);
  OscillatorScript* edge = Make(OscillationType::PendulumEdge, 1.0f);
  float cMin = 0, cMax = 0, eMin = 0, eMax = 0;
  for (int f = 0; f < 2 * kFps; ++f) {
    Step();
    cMin = std::min(cMin, Offset(center)), cMax = std::max(cMax, Offset(center));
    eMin = std::min(eMin, Offset(edge)), eMax = std::max(eMax, Offset(edge));
  }
  EXPECT_NEAR(cMin, -2.0f, 0.01f);
  EXPECT_NEAR(cMax, 2.0f, 0.01f);
  EXPECT_NEAR(eMin, -2.0f, 0.01f);
  EXPECT_NEAR(eMax, 2.0f, 0.01f);
  // After one full period both are back where they began.
  EXPECT_NEAR(Offset(center), 0.0f, 0.12f);
  EXPECT_NEAR(Offset(edge), 2.0f, 0.02f);
  // The direction follows the object's current rotation.
  center->transform().setEulerAngles(Vec3(0, 0, 0));
  Step(15);
  EXPECT_NEAR(center->transform().position().x, 1.0f, 1e-4f);
  EXPECT_GT(std::abs(center->transform().position().z - 3.0f), 0.5f);
}

}  // namespace
}  // namespace behaviours_test
