/*
 * Keeps a set of level elements in motion for show. Start collects and shows the views directly
 * below this object, and Update counts down to each beat. Beat then goes through the collected
 * views and picks an action by each one's concrete type; a view of another type is just shown
 * once.
 */
#include "game/debug/showcase/element_showcase.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/views/elements/box_view_controller.h"
#include "game/views/elements/cube_view_controller.h"
#include "game/views/elements/particle_view_controller.h"
#include "game/views/elements/thunderbolt_view_controller.h"
#include "game/views/view_controller.h"

void ElementShowcase::Start() {
  // Only the views directly placed in the scene: an end board's pieces are shown by the board.
  for (ViewController* view : gameObject().GetComponentsInChildren<ViewController>(true)) {
    if (view->transform().parent() == &transform()) views_.emplace_back(view);
  }
  for (const auto& view : views_) view->Show();
  untilBeat_ = interval;
}

void ElementShowcase::Update() {
  untilBeat_ -= engine::Time::deltaTime();
  if (untilBeat_ > 0.0f) return;
  // Adding the interval instead of resetting it keeps the rhythm: at -0.02 with an interval of
  // 1.5, the next beat is 1.48 away.
  untilBeat_ += interval;
  Beat();
}

void ElementShowcase::Beat() {
  // Counted up before use, so with three targets the cubes go to index 1, then 2, then 0.
  ++beat_;
  for (const auto& ref : views_) {
    ViewController* view = ref.get();
    // The reference is empty once its view has been destroyed.
    if (!view) continue;
    if (auto* box = dynamic_cast<BoxViewController*>(view)) {
      box->SetHighlighted(!box->isHighlighted);
    } else if (auto* cube = dynamic_cast<CubeViewController*>(view); cube && !cubeTargets.empty()) {
      cube->Place(cubeTargets[static_cast<std::size_t>(beat_) % cubeTargets.size()], placed_);
    } else if (auto* fx = dynamic_cast<ParticleViewController*>(view)) {
      // An effect that is still playing is left to finish and gets its next chance a beat later.
      if (fx->isDestroyed) fx->Show();
    } else if (auto* bolt = dynamic_cast<ThunderboltViewController*>(view)) {
      bolt->Show();  // the last flight (1.4 s with the defaults) is over
    }
  }
}
