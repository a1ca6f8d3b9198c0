#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class MeshInstanceSet;
class Random;
}  // namespace engine

// The land beside a level's course, built once when the level is first shown and kept with
// it in the pool: a floor far below the course, rows of buildings placed as the level tools
// place them (a random template every 70 to 150 units along the row, at scale 10), and props
// such as trees and rocks scattered on the floor clear of the course. Every part of every copy
// goes into an instance set per mesh and stretch of the course, so thousands of props cost a
// draw call per mesh and only the stretches in view are walked; nothing collides. Placement
// draws from its own seeded source: the game's random numbers are untouched.
class LevelScenery : public engine::Component {
 public:
  // Editor-set.
  std::int32_t seed = 1;
  std::string material;  // resource path of the material every part is drawn with
  float startZ = -100.0f;
  float endZ = 1000.0f;
  float floorY = -30.0f;
  engine::Vec4 floorColor{0.5f, 0.7f, 0.4f, 1.0f};
  std::vector<std::string> buildingTemplates;  // resource paths
  std::vector<float> buildingRows;             // x of each row
  std::int32_t buildingCount = 10;             // per row
  std::vector<std::string> propTemplates;
  std::int32_t propCount = 0;
  float propInner = 16.0f;   // props keep at least this far from the centre line...
  float propOuter = 140.0f;  // ...and within this
  float propScaleMin = 6.0f;
  float propScaleMax = 12.0f;
  std::vector<engine::Vec4> tints;  // each copy's colours are multiplied by one of these

  static constexpr float kStretch = 100.0f;  // length of course one instance set covers
  static constexpr float kNearBand = 70.0f;  // sets apart for copies nearer the course
  static constexpr float kBuildingScale = 10.0f;
  static constexpr int kBuildingGapMin = 70;   // inclusive
  static constexpr int kBuildingGapMax = 150;  // exclusive

  void OnEnable() override;
  // Builds the scenery unless it was built.
  void Build();
  bool built() const { return built_; }
  // Copies over every set, and the sets.
  std::size_t copyCount() const;
  std::size_t setCount() const { return sets_.size(); }

  const char* typeName() const override { return "LevelScenery"; }

 private:
  struct Part {
    std::string mesh;
    engine::Mat4 local;  // relative to the template's root
    engine::Vec4 color;
  };
  // Every mesh renderer of a template, flattened; empty (logged) when it does not load.
  static std::vector<Part> PartsOf(const std::string& path);
  void Place(const std::vector<Part>& parts, const engine::Mat4& placement, engine::Vec4 tint);
  engine::MeshInstanceSet* SetFor(const std::string& mesh, engine::Vec3 at);
  engine::Vec4 PickTint(engine::Random& random) const;

  std::map<std::pair<std::string, int>, engine::MeshInstanceSet*> sets_;
  bool built_ = false;
};
