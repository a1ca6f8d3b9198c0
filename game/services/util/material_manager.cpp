/*
 * Hands out shared materials: the sky follows from the level number, while the inner and outer
 * ones are drawn at random on each call. An empty set is logged and gives null, which callers must
 * expect.
 */
#include "game/services/util/material_manager.h"

#include "engine/math/random.h"
#include "game/services/core/dbg.h"

MaterialManager* MaterialManager::instance = nullptr;

namespace {

std::shared_ptr<engine::Material> Pick(const MaterialManager* owner,
                                       const std::vector<std::shared_ptr<engine::Material>>& set,
                                       const char* what) {
  if (set.empty()) {
    Dbg::LogError(owner, std::string("no ") + what + " materials are set");
    return nullptr;
  }
  return set[static_cast<std::size_t>(
      engine::Random::Global().Range(0, static_cast<int>(set.size())))];
}

// The floor division the sky rotation is meant to have for any level the game passes (>= 1),
// kept non-negative for the rest.
int Wrap(long long value, int count) {
  const long long m = value % count;
  return static_cast<int>(m < 0 ? m + count : m);
}

}  // namespace

void MaterialManager::OnDestroy() {
  // Another manager may have become the instance; destroying this one must not clear that pointer.
  if (instance == this) instance = nullptr;
}

std::shared_ptr<engine::Material> MaterialManager::GetSkybox(std::int32_t level) const {
  if (skyboxMaterials.empty()) {
    Dbg::LogError(this, "no sky materials are set");
    return nullptr;
  }
  // A frequency of zero or less counts as 1, which also keeps the division below valid.
  const std::int32_t frequency = rotationFrequency > 0 ? rotationFrequency : 1;
  // With frequency 5 and 3 skies, levels 1 to 5 give block 0, 6 to 10 block 1, and level 16 block
  // 3, which wraps to sky 0. Widening first keeps level - 1 from overflowing.
  const long long block = (static_cast<long long>(level) - 1) / frequency;
  return skyboxMaterials[static_cast<std::size_t>(
      Wrap(block, static_cast<int>(skyboxMaterials.size())))];
}

std::shared_ptr<engine::Material> MaterialManager::GetInnerMaterial() const {
  return Pick(this, innerMaterials, "inner");
}

std::shared_ptr<engine::Material> MaterialManager::GetOuterMaterial() const {
  return Pick(this, outerMaterials, "outer");
}
