/*
 * Checks the timing and bookkeeping of water ripples without drawing them: a null renderer is
 * enough, because the results can be read from GlobalReferences and from the arrays set on the
 * material. AddWave fills a slot in a ring of ten, and each stepped frame turns slot timers into
 * phases and uploads the arrays. SetUp steps once so that Start has run before a test adds waves;
 * Start clears the slots and would wipe earlier ones.
 */
#include "game/imageeffects/dynamic_water.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/session/level/global_references.h"
#include "image_effects_fixture.h"

namespace ie {
namespace {
using engine::Vec2;
using engine::Vec4;

class DynamicWaterTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    globals_ = scene().CreateObject("Globals")->AddComponent<GlobalReferences>();
    engine::GameObject* pool = scene().CreateObject("Water");
    auto* renderer = pool->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh("GridPlane");
    material_ = std::make_shared<engine::Material>("Water", "Water");
    // The test keeps a shared pointer to the same material, so it can read the arrays the
    // component uploads.
    renderer->SetSharedMaterial(material_);
    water_ = pool->AddComponent<DynamicWater>();
    Step();  // Start: slots cleared, globals and material found
  }
  GlobalReferences* globals_ = nullptr;
  DynamicWater* water_ = nullptr;
  std::shared_ptr<engine::Material> material_;
};

TEST_F(DynamicWaterTest, StartFindsTheGlobalsAndTheSharedMaterial) {
  EXPECT_EQ(water_->globals.get(), globals_);
  EXPECT_EQ(water_->waveMaterial, material_);
}

TEST_F(DynamicWaterTest, ElevenWavesWrapTheRingAndOverwriteTheFirstSlot) {
  // Waves 0 to 9 fill the ten slots and wave 10 lands in slot 0 again, leaving the counter at 1. A
  // slot vector holds the position, the second argument and the phase; the third argument goes to
  // the offsets array.
  for (int i = 0; i < 11; ++i) water_->AddWave(Vec2(static_cast<float>(i), -1.0f), 0.2f, 0.4f);
  EXPECT_EQ(globals_->waveCounter, 1);
  EXPECT_EQ(globals_->collisionVectors[0], Vec4(10.0f, -1.0f, 0.2f, 0.0f));
  EXPECT_EQ(globals_->collisionVectors[1], Vec4(1.0f, -1.0f, 0.2f, 0.0f));
  EXPECT_TRUE(globals_->wavesIsMoving[0]);
  EXPECT_EQ(globals_->waveTimers[0], 0.0f);
  EXPECT_EQ(globals_->collisionWaveOffsets[9], 0.4f);
}

TEST_F(DynamicWaterTest, PhaseIsTheTimerBeforeTheFramesAdvanceAndTheArraysGoUp) {
  water_->AddWave(Vec2(3.0f, 4.0f), 0.2f, 0.4f);
  // The phase is taken from the timer before it advances: the first frame stores 0 / 2.5 = 0 and
  // the second 0.5 / 2.5 = 0.2.
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(globals_->collisionVectors[0].w, 0.0f);
  EXPECT_FLOAT_EQ(globals_->waveTimers[0], 0.5f);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(globals_->collisionVectors[0].w, 0.2f);
  const auto* uploaded = material_->GetVectorArray("_CollisionVectors");
  ASSERT_NE(uploaded, nullptr);
  ASSERT_EQ(uploaded->size(), 10u);
  EXPECT_EQ((*uploaded)[0], globals_->collisionVectors[0]);
  ASSERT_NE(material_->GetFloatArray("_CollisionWaveOffsets"), nullptr);
  EXPECT_FLOAT_EQ((*material_->GetFloatArray("_CollisionWaveOffsets"))[0], 0.4f);
}

TEST_F(DynamicWaterTest, AFinishedRippleStopsTheFrameEarly) {
  water_->AddWave(Vec2(0.0f), 0.2f, 0.4f);
  water_->AddWave(Vec2(5.0f), 0.2f, 0.4f);
  globals_->waveTimers[0] = 2.6f;  // phase 1.04: done
  globals_->waveTimers[1] = 1.0f;
  // Held as a copy, so an upload during the next step couldn't change both sides of the
  // comparison. The arrays already exist because SetUp stepped a frame.
  const std::vector<Vec4> before = *material_->GetVectorArray("_CollisionVectors");
  Step(1, 0.1f);
  EXPECT_FALSE(globals_->wavesIsMoving[0]);
  EXPECT_EQ(globals_->collisionVectors[0].w, 0.0f);
  EXPECT_EQ(globals_->waveTimers[0], 0.0f);
  EXPECT_FLOAT_EQ(globals_->waveTimers[1], 1.0f) << "later slots wait this frame";
  EXPECT_EQ(globals_->collisionVectors[1].w, 0.0f);
  EXPECT_EQ(*material_->GetVectorArray("_CollisionVectors"), before) << "nothing uploaded";
  // Slot 0 no longer moves, so the frame gets to slot 1: phase 1.0 / 2.5 = 0.4, then the timer
  // goes to 1.1.
  Step(1, 0.1f);
  EXPECT_FLOAT_EQ(globals_->collisionVectors[1].w, 0.4f) << "caught up on the next frame";
  EXPECT_FLOAT_EQ(globals_->waveTimers[1], 1.1f);
  EXPECT_EQ((*material_->GetVectorArray("_CollisionVectors"))[1], globals_->collisionVectors[1]);
}

TEST_F(DynamicWaterTest, ARippleRunsTwoAndAHalfSeconds) {
  water_->AddWave(Vec2(0.0f), 0.2f, 0.4f);
  int frames = 0;
  // The frame limit ends the loop if the ripple never stops.
  while (globals_->wavesIsMoving[0] && frames < 1000) {
    // A step of 0.125 is exact in binary, so twenty of them add up to exactly 2.5.
    Step(1, 0.125f);
    ++frames;
  }
  // The 21st frame sees the timer at 2.5 s: phase 1, still running; the 22nd stops it.
  EXPECT_EQ(frames, 22);
}

}  // namespace
}  // namespace ie
