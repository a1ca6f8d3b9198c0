/*
 * Resets the wave counter and refills the four lists with kWaveSlots entries each, so one slot
 * index fits them all.
 */
#include "game/session/level/global_references.h"

void GlobalReferences::Start() {
  waveCounter = 0;
  wavesIsMoving.assign(kWaveSlots, false);
  waveTimers.assign(kWaveSlots, 0.0f);
  collisionVectors.assign(kWaveSlots, engine::Vec4(0.0f));
  collisionWaveOffsets.assign(kWaveSlots, 0.0f);
}
