/*
 * Registers the leaders, the clone, the ragdoll switch and the crowd label with the component
 * registry. Two templates layer the shared bindings: element fields go to leaders and clones
 * alike, and character fields, which include the element ones, go to the three leader classes.
 * Each builder is held in a variable, because the templates take it by reference and may be
 * followed by bindings of the class's own.
 */
#include "game/views/characters/register_character_view_components.h"

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_text.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/crowd_count_label.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/characters/ragdoller.h"
#include "game/views/register_view_components.h"

namespace {

// The editor-set fields every game element shares, then those of a character leader.
// Inherited members are named through T so the builder sees T's own member pointers.
template <class T>
void AddElementFields(engine::ComponentRegistry::Builder<T>& b) {
  // The cast is needed because a pointer to an inherited member has the type of the class that
  // declares it: for PlayerViewController, &T::canMove is not a bool T::* until converted.
  b.Custom(GameElementTypeField<T>()).Field("canMove", static_cast<bool T::*>(&T::canMove));
}

template <class T>
void AddCharacterFields(engine::ComponentRegistry::Builder<T>& b) {
  // Brings in the element fields, so callers must not add them a second time.
  AddElementFields(b);
  b.Ref("animator", static_cast<engine::Animator * T::*>(&T::animator))
      .Ref("cloneCountText", static_cast<engine::WorldText * T::*>(&T::cloneCountText))
      .Ref("canvas", static_cast<engine::GameObject * T::*>(&T::canvas))
      .Field("speed", static_cast<float T::*>(&T::speed));
}

}  // namespace

void RegisterCharacterViewComponents() {
  auto& registry = engine::ComponentRegistry::Get();

  auto character = registry.Register<CharacterViewController>("CharacterViewController");
  AddCharacterFields(character);

  auto player = registry.Register<PlayerViewController>("PlayerViewController");
  AddCharacterFields(player);
  // No cast here, as PlayerViewController declares windFX itself.
  player.Ref("windFX", &PlayerViewController::windFX);

  auto enemy = registry.Register<EnemyViewController>("EnemyViewController");
  // The enemy has no bindings beyond those of a leader.
  AddCharacterFields(enemy);

  auto clone = registry.Register<CloneViewController>("CloneViewController");
  // A clone is an element but not a leader, so it takes only the element fields and binds its own
  // animator below. Its offset, velocity and parentCharacter are running state and stay unbound.
  AddElementFields(clone);
  clone.Ref("animator", &CloneViewController::animator)
      .Ref("lineRenderer", &CloneViewController::lineRenderer)
      .Ref("rightHand", &CloneViewController::rightHand)
      .Field("halfExtents", &CloneViewController::halfExtents);

  // The body and pose lists are left out because Initialize rebuilds them from root.
  registry.Register<Ragdoller>("Ragdoller")
      .Ref("animator", &Ragdoller::animator)
      .Ref("root", &Ragdoller::root);

  // Covers the label's editor-set members; its colours are read from the two texts in Start.
  engine::ComponentRegistry::Get()
      .Register<CrowdCountLabel>("CrowdCountLabel")
      .Ref("label", &CrowdCountLabel::label)
      .Ref("shadow", &CrowdCountLabel::shadow)
      .Field("headHeight", &CrowdCountLabel::headHeight)
      .Field("clearance", &CrowdCountLabel::clearance)
      .Field("maxSpread", &CrowdCountLabel::maxSpread)
      .Field("margin", &CrowdCountLabel::margin)
      .Field("fadedAlpha", &CrowdCountLabel::fadedAlpha)
      .Field("fadeSeconds", &CrowdCountLabel::fadeSeconds)
      .Field("shadowOffset", &CrowdCountLabel::shadowOffset);
}
