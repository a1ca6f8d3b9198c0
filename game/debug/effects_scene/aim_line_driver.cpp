/*
 * Each frame moves the target, redraws the curve to it and compares what the curve hits with what
 * it hit the frame before. Awake looks up the curve line and reports missing pieces, Start
 * prepares the line and the boxes and stores the target's resting place, and Update does the rest.
 * The two remembered lists carry the state between frames: whatever has dropped out of them is put
 * back to normal.
 */
#include "game/debug/effects_scene/aim_line_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/effects/bezier_curve_3_point_line_renderer.h"
#include "game/services/core/dbg.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/elements/box_view_controller.h"

namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The distinct, non-empty entries of a hit list.
template <class T>
std::vector<T*> Distinct(const std::vector<T*>& list) {
  std::vector<T*> out;
  // Keeps the order of first appearance: a, null, a, b becomes a, b.
  for (T* item : list) {
    if (item && !Contains(out, item)) out.push_back(item);
  }
  return out;
}

// A null `colour` means undo: the colour is cleared on the enemy's mesh renderers instead of set.
void Tint(EnemyViewController* enemy, const engine::Vec4* colour) {
  for (engine::MeshRenderer* r :
       enemy->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    if (colour) {
      r->SetColor(*colour);
    } else {
      r->ClearColor();
    }
  }
}

}  // namespace

void AimLineDriver::Awake() {
  line = GetComponent<BezierCurve3PointLineRenderer>();
  if (!line) Dbg::LogError(this, "no curve line on '" + name() + "'");
  if (!thrower || !target) Dbg::LogError(this, "'" + name() + "' needs a thrower and a target");
}

void AimLineDriver::Start() {
  if (line) line->Init();
  // The scene presents its boxes itself (there is no pool here): Show gives each its own
  // material, which the highlight lights up.
  for (BoxViewController* box :
       engine::Runtime::Get().scene().FindObjectsOfType<BoxViewController>()) {
    box->Show();
  }
  // The sway is added to this fixed point, so the offsets of successive frames don't pile up.
  if (target) targetHome_ = target->position();
}

void AimLineDriver::Update() {
  if (!line || !thrower || !target) return;
  // With the defaults this runs between -3 and 3, one full swing taking about 7.9 seconds (2 pi /
  // 0.8).
  const float sway = std::sin(engine::Time::time() * swaySpeed) * swayWidth;
  target->setPosition(targetHome_ + engine::Vec3(sway, 0.0f, 0.0f));
  const engine::Vec3 from = thrower->position();
  const engine::Vec3 to = target->position();
  // From (0,0,0) to (0,0,10) with an arcHeight of 4 the control point is (0,4,5).
  const engine::Vec3 control = (from + to) * 0.5f + engine::axis::kUp * arcHeight;
  line->DrawLine(from, control, to, engine::axis::kUp, true);

  const std::vector<BoxViewController*> boxes = Distinct(*line->GetHitBoxes());
  // Boxes are told only of changes: first those that left the list, then those new to it. Both
  // loops need the old list, so it is replaced after them.
  for (BoxViewController* box : highlighted_) {
    if (!Contains(boxes, box)) box->SetHighlighted(false);
  }
  for (BoxViewController* box : boxes) {
    if (!Contains(highlighted_, box)) box->SetHighlighted(true);
  }
  highlighted_ = boxes;

  const std::vector<EnemyViewController*> enemies = Distinct(*line->GetHitEnemies());
  for (EnemyViewController* enemy : tinted_) {
    if (!Contains(enemies, enemy)) Tint(enemy, nullptr);
  }
  // Unlike the boxes, listed enemies are tinted again every frame, not just when they enter the
  // list.
  for (EnemyViewController* enemy : enemies) Tint(enemy, &enemyTint);
  tinted_ = enemies;
}
