/*
 * Fills instance sets with a floor, buildings and props, once per component. Build flattens each
 * template into parts and picks a template and a pose for each copy, then Place hands the parts to
 * the set that SetFor finds or creates for that mesh and region. The draws come from one seeded
 * sequence, so the same fields give the same layout, and adding, removing or reordering a draw
 * shifts what is placed after it.
 */
#include "game/views/level_scenery.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_set.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"

void LevelScenery::OnEnable() {
  Build();
}

// Counts parts, not whole templates: a tree of two meshes adds 2 and the floor adds 1.
std::size_t LevelScenery::copyCount() const {
  std::size_t n = 0;
  for (const auto& [key, set] : sets_) n += set->count();
  return n;
}

std::vector<LevelScenery::Part> LevelScenery::PartsOf(const std::string& path) {
  std::vector<Part> parts;
  engine::GameObject* copy = engine::Resources::CloneTemplate(path);
  if (!copy) {
    engine::Log::Error("LevelScenery: no template \"" + path + "\"");
    return parts;
  }
  // Multiplying by the root's inverse cancels the root's own position, rotation and scale, so only
  // the placement decides where a part lands.
  const engine::Mat4 toRoot = copy->transform().worldToLocalMatrix();
  for (const engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(false)) {
    if (!r->mesh()) continue;  // models and empty renderers have no place in a set
    parts.push_back({r->meshName(), toRoot * r->transform().localToWorldMatrix(), r->color()});
  }
  engine::GameObject::Destroy(copy);
  return parts;
}

engine::MeshInstanceSet* LevelScenery::SetFor(const std::string& mesh, engine::Vec3 at) {
  // Stretches along the course, split by side and by distance from it, keep each set's
  // bounds small enough for the sets out of view to be skipped whole.
  const int stretch = static_cast<int>(std::floor((at.z - startZ) / kStretch));
  // Bands 0 and 1 are near and far at negative x, 2 and 3 near and far on the other side. With
  // startZ -100, a copy at x -80, z 250 has stretch 3 and band 1, so key 13.
  const int band = (at.x < 0.0f ? 0 : 2) + (std::abs(at.x) < kNearBand ? 0 : 1);
  auto& slot = sets_[{mesh, stretch * 4 + band}];
  if (!slot) {
    engine::GameObject* go = engine::Scene::Active().CreateObject(
        "Scenery " + mesh + " " + std::to_string(stretch) + "." + std::to_string(band),
        &transform());
    slot = go->AddComponent<engine::MeshInstanceSet>();
    slot->SetMesh(mesh);
    slot->SetSharedMaterial(material.empty() ? nullptr : engine::Material::Load(material));
  }
  return slot;
}

void LevelScenery::Place(const std::vector<Part>& parts, const engine::Mat4& placement,
                         engine::Vec4 tint) {
  // Parts are filed under the copy's origin, not their own position, so a copy is never split
  // between regions.
  const engine::Vec3 at(placement[3]);
  for (const Part& part : parts) {
    // The tint scales the colour channels only: red 0.5 under a tint of 0.8 gives 0.4, while the
    // part keeps its own alpha.
    engine::Vec4 color = part.color * tint;
    color.a = part.color.a;
    SetFor(part.mesh, at)->Add(placement * part.local, color);
  }
}

engine::Vec4 LevelScenery::PickTint(engine::Random& random) const {
  // White leaves the colours unchanged. No number is drawn here, so giving a level its first tint
  // changes the later placements too.
  if (tints.empty()) return engine::Vec4(1.0f);
  return tints[static_cast<std::size_t>(random.Range(0, static_cast<int>(tints.size())))];
}

void LevelScenery::Build() {
  if (built_) return;
  built_ = true;
  engine::Random random(static_cast<std::uint64_t>(seed));
  // The copies are placed in the level's frame: the level sits at the origin unrotated.
  const float length = endZ - startZ;
  const float width = 2.0f * propOuter + 200.0f;
  engine::Mat4 floor =
      glm::translate(engine::Mat4(1.0f), engine::Vec3(0.0f, floorY, startZ + 0.5f * length));
  // With the default fields the scale is 48 across and 150 along, centred at z 450.
  floor = glm::scale(floor, engine::Vec3(width / 10.0f, 1.0f, (length + 400.0f) / 10.0f));
  SetFor("Plane", engine::Vec3(0.0f, floorY, startZ))->Add(floor, floorColor);

  std::vector<std::vector<Part>> buildings;
  // A template that fails to load keeps an empty entry: it can still be picked, uses up its draws
  // and places nothing.
  for (const std::string& path : buildingTemplates) buildings.push_back(PartsOf(path));
  std::vector<std::vector<Part>> props;
  for (const std::string& path : propTemplates) props.push_back(PartsOf(path));

  if (!buildings.empty()) {
    for (const float x : buildingRows) {
      float z = startZ + static_cast<float>(random.Range(0, kBuildingGapMin));
      for (int i = 0; i < buildingCount && z < endZ; ++i) {
        const auto& parts = buildings[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(buildings.size())))];
        engine::Mat4 m = glm::translate(engine::Mat4(1.0f), engine::Vec3(x, floorY, z));
        // The upper end is excluded, so the turn is 0, 90, 180 or 270 degrees.
        m = glm::rotate(m, glm::radians(90.0f * static_cast<float>(random.Range(0, 4))),
                        engine::Vec3(0.0f, 1.0f, 0.0f));
        m = glm::scale(m, engine::Vec3(kBuildingScale));
        Place(parts, m, PickTint(random));
        z += static_cast<float>(random.Range(kBuildingGapMin, kBuildingGapMax));
      }
    }
  }
  if (!props.empty()) {
    for (int i = 0; i < propCount; ++i) {
      const auto& parts =
          props[static_cast<std::size_t>(random.Range(0, static_cast<int>(props.size())))];
      const float side = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
      const float x = side * random.Range(propInner, propOuter);
      const float z = random.Range(startZ, endZ);
      const float scale = random.Range(propScaleMin, propScaleMax);
      engine::Mat4 m = glm::translate(engine::Mat4(1.0f), engine::Vec3(x, floorY, z));
      m = glm::rotate(m, glm::radians(random.Range(0.0f, 360.0f)), engine::Vec3(0.0f, 1.0f, 0.0f));
      m = glm::scale(m, engine::Vec3(scale));
      Place(parts, m, PickTint(random));
    }
  }
}
