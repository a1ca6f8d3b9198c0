/*
 * Keeps ripples in arrays held by GlobalReferences and copies them to the water's material. Start
 * looks up both and has to find the globals before AddWave is called; AddWave fills a slot, and
 * Update ages the moving slots and uploads the arrays.
 */
#include "game/imageeffects/dynamic_water.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/session/level/global_references.h"

void DynamicWater::Start() {
  if (engine::GameObject* g = engine::Runtime::Get().scene().Find("Globals"))
    globals = g->GetComponent<GlobalReferences>();
  if (auto* renderer = GetComponent<engine::MeshRenderer>())
    waveMaterial = renderer->sharedMaterial();
}

void DynamicWater::AddWave(engine::Vec2 pos, float strenght, float offset) {
  const auto i = static_cast<std::size_t>(globals->waveCounter);
  globals->wavesIsMoving[i] = true;
  globals->waveTimers[i] = 0.0f;
  globals->collisionVectors[i] = engine::Vec4(pos.x, pos.y, strenght, 0.0f);
  globals->collisionWaveOffsets[i] = offset;
  globals->waveCounter += 1;
  if (globals->waveCounter >= GlobalReferences::kWaveSlots) globals->waveCounter = 0;
}

void DynamicWater::Update() {
  if (!globals) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(GlobalReferences::kWaveSlots); ++i) {
    if (!globals->wavesIsMoving[i]) continue;
    engine::Vec4& wave = globals->collisionVectors[i];
    // The phase is taken before the timer advances, so a new ripple has phase 0 on its first
    // update. It ends once its timer passes 2.5 seconds, since 2.5 x 0.4 = 1, and a phase of
    // exactly 1 is still shown.
    wave.w = globals->waveTimers[i] * kPhasePerSecond;
    if (wave.w > 1.0f) {
      globals->wavesIsMoving[i] = false;
      wave.w = 0.0f;
      globals->waveTimers[i] = 0.0f;
      // The rest of the slots and the upload wait for the next frame.
      return;
    }
    globals->waveTimers[i] += engine::Time::deltaTime();
  }
  if (!waveMaterial) return;
  waveMaterial->SetVectorArray("_CollisionVectors", globals->collisionVectors);
  waveMaterial->SetFloatArray("_CollisionWaveOffsets", globals->collisionWaveOffsets);
}
