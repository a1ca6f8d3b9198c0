/*
 * Prepares an obstacle for play: Link freezes the root and sets the children in their slots, and
 * Show marks the element as an obstacle. The slots go by child order, so reordering a template's
 * children changes which block stands where.
 */
#include "game/views/obstacles/obstacle_view_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

void ObstacleViewController::Link() {
  GameElementViewController::Link();
  rigidbody = GetComponent<engine::RigidBody>();
  physicsEnabled = false;
  if (rigidbody) rigidbody->setIsKinematic(true);
  Rearrange();
}

void ObstacleViewController::Rearrange() {
  engine::Transform& root = transform();
  const engine::Vec3 s = root.localScale();
  const int count = root.childCount();
  auto sleep = [](engine::Transform& child) {
    if (auto* rb = child.gameObject().GetComponent<engine::RigidBody>()) rb->Sleep();
  };
  if (obstacleData.obstacleType == ObstacleType::Square3x3) {
    for (int i = 0; i < count; ++i) {
      engine::Transform& child = *root.GetChild(i);
      child.setLocalEulerAngles(engine::Vec3(0.0f));
      // Three columns, filled row by row upwards. At scale 1, child 5 has column 5 % 3 - 1 = 1 and
      // row 1, so x is 1.01 and y is 1.01 - 0.5 = 0.51.
      child.setLocalPosition(engine::Vec3(static_cast<float>(i % 3 - 1) * kSpacing * s.x,
                                          static_cast<float>(i / 3) * kSpacing * s.y - 0.5f * s.y,
                                          0.0f));
      sleep(child);
    }
  }
  if (obstacleData.obstacleType == ObstacleType::Cube2x2x2) {
    int index = 0;
    for (int a = 0; a < 2; ++a) {
      for (int b = 0; b < 2; ++b) {
        for (int c = 0; c < 2; ++c, ++index) {
          // With fewer than eight children only the first slots are filled. The index is 4a + 2b +
          // c, so at scale 1 child 5 lands at x 0, y -0.5, z 1.01.
          if (index >= count) continue;
          engine::Transform& child = *root.GetChild(index);
          child.setLocalEulerAngles(engine::Vec3(0.0f));
          child.setLocalPosition(engine::Vec3(static_cast<float>(a - 1) * kSpacing * s.x,
                                              static_cast<float>(b) * kSpacing * s.y - 0.5f * s.y,
                                              static_cast<float>(c) * kSpacing * s.z));
          sleep(child);
        }
      }
    }
  }
  if (obstacleData.obstacleType == ObstacleType::Sphere2) {
    if (count > 0) root.GetChild(0)->setLocalPosition(engine::Vec3(0.0f));
    // This offset is fixed: unlike the block layouts, it is not multiplied by the root's scale.
    if (count > 1) root.GetChild(1)->setLocalPosition(engine::Vec3(0.0f, 4.0f, 4.0f));
  }
}

void ObstacleViewController::Show() {
  GameElementViewController::Show();
  // Replaces whatever type the template was given.
  gameElementType = GameElementType::OBSTACLE;
}

void ObstacleViewController::Reset() {
  GameElementViewController::Reset();
}

// The next Link makes the root kinematic again; the blocks return to it in
// ObstacleBlockCollider::OnEnable.
void ObstacleViewController::EnablePhysics() {
  physicsEnabled = true;
  if (rigidbody) rigidbody->setIsKinematic(false);
  engine::Transform& root = transform();
  for (int i = 0; i < root.childCount(); ++i) {
    if (auto* rb = root.GetChild(i)->gameObject().GetComponent<engine::RigidBody>())
      rb->setIsKinematic(false);
  }
}
