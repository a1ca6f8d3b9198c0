/*
 * While the field is active, stops the tagged bodies each frame and pushes them toward a point
 * yOffset above this object. ActivateField(true) restarts the timer; once it passes a positive
 * fieldTime the pull ends, though fieldActive stays true.
 */
#include "game/views/effects/attraction_field.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

void AttractionField::ActivateField(bool activate) {
  fieldActive = activate;
  if (activate) _timeSinceFieldActivated = 0.0f;
}

void AttractionField::Update() {
  if (!fieldActive) return;
  _timeSinceFieldActivated += engine::Time::deltaTime();
  if (_timeSinceFieldActivated > fieldTime && fieldTime > 0.0f) return;
  const engine::Vec3 a = transform().position() + engine::Vec3(0.0f, yOffset, 0.0f);
  for (const std::string& tag : effectedTags) {
    for (engine::GameObject* g : gameObject().scene().FindAllWithTag(tag)) {
      auto* body = g->GetComponent<engine::RigidBody>();
      if (!body) continue;
      const engine::Vec3 d = a - g->transform().position();
      const float d2 = glm::dot(d, d);
      body->setVelocity(engine::Vec3(0.0f));
      // At the point itself the pull has no direction: nothing is added that frame.
      if (!(d2 > 1e-12f) || !std::isfinite(d2)) continue;
      // Unit direction over squared distance: with forceValue 1, a body 2 units away gets a force
      // of 0.25.
      body->AddForce(forceValue * (d / std::sqrt(d2)) / d2);
    }
  }
}
