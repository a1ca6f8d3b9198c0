#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
class WorldText;
}  // namespace engine
class CharacterViewController;

// Keeps a character's crowd count readable: this object (the label's holder, a child of the
// character) sits over the middle of the crowd and, along the camera's up axis, above the
// crowd's far edge as the camera sees it, so the number stays clear of the crowd in any
// view (brought in front of a platform that would hide it); a dark copy behind the number
// gives it an outline; and the label fades out while its rectangle on the screen meets a
// ring's label. Behind the main menu it is hidden.
class CrowdCountLabel : public engine::Component {
 public:
  // Editor-set.
  engine::WorldText* label = nullptr;
  engine::WorldText* shadow = nullptr;
  float headHeight = 2.0f;    // the top of a clone over its feet
  float clearance = 1.6f;     // from that top to the label's middle, along the camera's up
  float maxSpread = 12.0f;    // stragglers farther out do not lift the label
  float margin = 24.0f;       // pixels (1920 high) kept between the label and a ring's label
  float fadedAlpha = 0.12f;   // the label's opacity while it meets a ring's label
  float fadeSeconds = 0.12f;  // to fade most of the way
  engine::Vec2 shadowOffset{0.09f, -0.09f};  // along the camera's right and up, in world units

  float alpha() const { return alpha_; }
  bool faded() const { return faded_; }

  // One frame of the rule, with the camera and the rings' labels given.
  void Place(const engine::Camera& camera);
  void Fade(const engine::Camera& camera, const std::vector<engine::WorldText*>& ringLabels,
            float dt);
  // Out of sight at once (behind the main menu); the next Fade brings it back.
  void Hide();

  void Start() override;
  void LateUpdate() override;
  const char* typeName() const override { return "CrowdCountLabel"; }

 private:
  void ApplyAlpha();
  CharacterViewController* character_ = nullptr;
  engine::Vec4 labelColor_{1.0f};
  engine::Vec4 shadowColor_{0.0f, 0.0f, 0.0f, 1.0f};
  float alpha_ = 1.0f;
  float shownAlpha_ = -1.0f;
  bool faded_ = false;
  std::vector<engine::WorldText*> rings_;
  std::vector<engine::Vec2> spots_;  // the clones' ground positions, kept between frames
  std::uint32_t groundMask_ = 0;
};
