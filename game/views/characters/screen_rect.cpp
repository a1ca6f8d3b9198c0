/*
 * Measures where a label appears on the screen by projecting each vertex of its shown mesh and
 * keeping the running minimum and maximum, so that two labels can be tested for overlap. An
 * inactive text, a mesh without vertices or one that reaches behind the camera gives an empty
 * rectangle, which overlaps nothing.
 */
#include "game/views/characters/screen_rect.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"

bool ScreenRect::Overlaps(const ScreenRect& other, float margin) const {
  if (empty || other.empty) return false;
  // Both rectangles grow, so gaps of up to twice the margin count: with margin 2, the spans 0..10
  // and 14..20 still meet (14 - 2 <= 10 + 2).
  return min.x - margin <= other.max.x + margin && other.min.x - margin <= max.x + margin &&
         min.y - margin <= other.max.y + margin && other.min.y - margin <= max.y + margin;
}

ScreenRect ProjectedRect(engine::WorldText& text, const engine::Camera& camera) {
  ScreenRect rect;
  if (!text.isActiveAndEnabled()) return rect;
  const engine::TextMeshInfo& mesh = text.shownMesh();
  const engine::Transform& t = text.transform();
  const engine::Transform& eye = camera.transform();
  const engine::Vec3 origin = t.position();
  const engine::Vec3 s = t.lossyScale();
  const engine::Vec3 right = eye.right() * s.x, up = eye.up() * s.y, fwd = eye.forward() * s.z;
  const engine::Mat4& m = t.localToWorldMatrix();
  for (const engine::Vec3& v : mesh.vertices) {
    const engine::Vec3 world = text.faceCamera ? origin + right * v.x + up * v.y + fwd * v.z
                                               : engine::Vec3(m * engine::Vec4(v, 1.0f));
    const engine::Vec3 p = camera.WorldToScreenPoint(world);
    if (p.z <= 0.0f) return ScreenRect{};  // partly behind the camera: not drawn as a label
    const engine::Vec2 q(p.x, p.y);
    // The first vertex sets both corners; growing from the default zeros would stretch the
    // rectangle to the screen's origin.
    if (rect.empty) {
      rect.min = rect.max = q;
      rect.empty = false;
    } else {
      rect.min = glm::min(rect.min, q);
      rect.max = glm::max(rect.max, q);
    }
  }
  return rect;
}
