/*
 * Holds a ring's value, its label and whether it has fired. Show prepares the ring for a pass, and
 * the trigger and collision callbacks both feed NoteEntree, which records the players that touched
 * it. Adding the clones is left to MultiplierController, which reads multiplierValue and sets
 * hasMultiplied.
 */
#include "game/session/rings/multiplier_view_controller.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/render/world_text.h"
#include "game/views/characters/player_view_controller.h"

void MultiplierViewController::Show() {
  GameElementViewController::Show();
  // The label is built from the value at this moment, so a later change to multiplierValue is not
  // seen until the next Show.
  if (text) text->SetText("+" + std::to_string(multiplierValue));
  entrees.clear();
  hasMultiplied = false;
}

// Adds one entry per contact without looking for duplicates, so the same player can be listed more
// than once until Show clears the list.
void MultiplierViewController::NoteEntree(engine::GameObject& other) {
  if (auto* player = other.GetComponentInParent<PlayerViewController>(true)) entrees.push_back(player);
}

void MultiplierViewController::OnTriggerEnter(engine::Collider& other) { NoteEntree(other.gameObject()); }

void MultiplierViewController::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) NoteEntree(*collision.gameObject);
}

void RegisterRingComponents() {
  engine::ComponentRegistry::Get()
      .Register<MultiplierViewController>("MultiplierViewController")
      .Field("gameElementType", static_cast<GameElementType MultiplierViewController::*>(
                                    &MultiplierViewController::gameElementType))
      .Field("canMove", static_cast<bool MultiplierViewController::*>(&MultiplierViewController::canMove))
      .Field("multiplierValue", &MultiplierViewController::multiplierValue)
      .Ref("text", &MultiplierViewController::text);
}
