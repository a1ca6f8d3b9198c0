/*
 * Grows crowds of clones over several frames and turns rings into more clones. The constructor
 * starts a spawning routine for each character in the session; after that Execute, stepped once a
 * frame, tests the rings against the player layer and starts another routine for the player when
 * one is passed. These requests all end in SpawnClonesRoutine, which runs on Mono, appends to the
 * character's clones and finally raises updatesClonesArray on the session. Several routines can
 * fill the same character at once, so a crowd has its full size only when they have all finished.
 */
#include "game/session/rings/multiplier_controller.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/services/core/mono.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "engine/math/random.h"
#include "game/session/data/game_data.h"
#include "game/session/level/object_utils.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"

MultiplierController::MultiplierController(GameData& data)
    : gameData(&data),
      playerLayerMask(engine::Layers::GetMask({"Player"})),
      monoService(&ServiceLocator::GetService<Mono>()),
      batchSize(8) {
  // Needs monoService and batchSize, which the initializers above have set, and the session's
  // characters: one added after this call gets no starting crowd from it.
  SpawnClones();
}

void MultiplierController::SpawnClones() {
  SessionData* session = gameData->sessionData();
  if (!session) return;
  engine::Random& random = engine::Random::Global();
  // A copy of the list, so a change to the session's own list during the walk does not disturb the
  // loop.
  const auto characters = session->characters;
  for (CharacterViewController* character : characters) {
    if (!character) continue;
    // The player starts with exactly 5 clones, the others with a random multiple of 5: a draw of 3
    // gives 15.
    const int k = character->gameElementType == GameElementType::PLAYER ? 5 : 5 * random.Range(1, 10);
    monoService->AttachRoutine(MultiplyPlayer(character, k));
  }
}

engine::Routine MultiplierController::MultiplyPlayer(CharacterViewController* character, int k) {
  return SpawnClonesRoutine(gameData, batchSize, character, k);
}

// The routine outlives its session (and the controller that started it), so it holds only
// what lives for the whole run: the game record and the character it fills.
engine::Routine MultiplierController::SpawnClonesRoutine(GameData* data, int batch, CharacterViewController* character,
                                                         int k) {
  const float r = 0.15f;
  const float theta = 2.0f * engine::kPi / static_cast<float>(k);
  int clonesSpawned = 0;
  const engine::Ref<CharacterViewController> owner(character);
  // Each pass makes at most one batch and then waits a frame: with k = 20 and a batch of 8 the
  // passes make 8, 8 and 4. With k at 0 or below nothing is made, but the session flag after the
  // loop is still raised.
  while (clonesSpawned < k) {
    // Tested again after each wait, because the character may have gone in the meantime; the raw
    // pointer is used only after this test.
    if (!owner) co_return;
    for (int i = 0; i < batch && clonesSpawned <= k - 1; ++i) {
      const engine::Vec3 offset(r * std::cos(theta * static_cast<float>(i)), 0.0f,
                                r * std::sin(theta * static_cast<float>(i)));
      const bool isPlayer = character->gameElementType == GameElementType::PLAYER;
      engine::GameObject* made = ObjectUtils::CreateClones(character->transform().position(),
                                                           data->configData()->playerScale,
                                                           character->transform().eulerAngles(), offset, isPlayer);
      if (made) {
        if (auto* clone = made->GetComponent<CloneViewController>()) {
          character->clones.push_back(clone);
          clone->parentCharacter = character;
        }
      }
      // Counted even when no clone came back, so a failed creation leaves a smaller crowd instead
      // of a loop that never ends.
      ++clonesSpawned;
      ServiceLocator::GetService<HapticService>().DoHaptic(HapticKind::SoftImpact);
    }
    co_await engine::NextFrame{};
  }
  // The session is looked up now rather than kept from the start, since it may have been dropped
  // or replaced during the waits.
  if (SessionData* session = data->sessionData()) session->updatesClonesArray = true;
  co_await engine::NextFrame{};
}

// Only the number of passers matters: each one starts its own routine of mulVal clones for the
// player, one frame apart, so 3 passers at 10 ask for 30 clones.
engine::Routine MultiplierController::SendPassersToMultiplier(std::vector<CloneViewController*> passers, int mulVal) {
  // Members are read into locals before the first wait, so the later steps do not reach through a
  // controller that may be gone.
  GameData* const data = gameData;
  Mono* const mono = monoService;
  const int batch = batchSize;
  for (std::size_t i = 0; i < passers.size(); ++i) {
    SessionData* session = data->sessionData();
    if (session && session->player) mono->AttachRoutine(SpawnClonesRoutine(data, batch, session->player, mulVal));
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

void MultiplierController::SetupRings() {
  engine::Random& random = engine::Random::Global();
  float z = 20.0f;
  for (int i = 0; i < 20; ++i) {
    // The distance accumulates, so each ring lies beyond the one before: draws of 60 and 80 put
    // the first two at 80 and 160.
    z += static_cast<float>(random.Range(50, 100));
    const float x = random.Range(-10.0f, 10.0f);
    const float y = random.Range(-10.0f, 10.0f);
    ObjectUtils::CreateMultiplierRings(engine::Vec3(x, y, z), engine::Vec3(1.0f), random.Range(20, 50));
  }
}

void MultiplierController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session) return;
  // A development aid: space adds five clones in any state.
  if (engine::Input::GetKeyDown("space") && session->player) {
    monoService->AttachRoutine(MultiplyPlayer(session->player, 5));
  }
  if (session->state() != SessionState::PLAY) return;
  const auto rings = ringPasses_.Take(session->multipliers);
  for (MultiplierViewController* ring : rings.items()) {
    if (!ring || ring->hasMultiplied) continue;
    const auto* collider = ring->GetComponent<engine::Collider>();
    if (!collider) continue;
    // OverlapBox takes half extents measured from the centre: bounds 4 units wide reach 2 to each
    // side of the ring's position.
    const engine::Vec3 half = collider->bounds().size() * 0.5f;
    const auto hits = engine::Physics::OverlapBox(ring->transform().position(), half, engine::Identity(), playerLayerMask);
    if (hits.empty()) continue;
    if (!hits.front()->gameObject().GetComponentInParent<CloneViewController>(true)) continue;
    if (session->player) monoService->AttachRoutine(MultiplyPlayer(session->player, ring->multiplierValue));
    // Set in the same step as the request, because the crowd can overlap the ring for many frames
    // and would otherwise be multiplied in each of them.
    ring->hasMultiplied = true;
  }
}
