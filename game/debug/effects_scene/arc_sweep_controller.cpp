/*
 * Turns held arrow keys into a heading and a launch speed and hands both to the launch arc each
 * frame; without an arc, Awake logs an error and Update does nothing.
 */
#include "game/debug/effects_scene/arc_sweep_controller.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "game/effects/launch_arc_renderer.h"
#include "game/services/core/dbg.h"

void ArcSweepController::Awake() {
  arc = GetComponent<LaunchArcRenderer>();
  if (!arc) Dbg::LogError(this, "no launch arc on '" + name() + "'");
}

void ArcSweepController::Update() {
  if (!arc) return;
  const float dt = engine::Time::deltaTime();
  using engine::Input;
  // Rates are scaled by the frame time, and opposite keys held together cancel out.
  if (Input::GetKey("left")) heading += turnRate * dt;
  if (Input::GetKey("right")) heading -= turnRate * dt;
  if (Input::GetKey("up")) launchSpeed += speedRate * dt;
  if (Input::GetKey("down")) launchSpeed -= speedRate * dt;
  // Clamped before drawing: 30 plus a step of 0.6 goes back to 30.
  launchSpeed = engine::Clamp(launchSpeed, minSpeed, maxSpeed);
  arc->UpdateRenderArc(launchSpeed, heading);
}
