/*
 * Keeps a box's exploded and highlighted flags and switches its material's emission keyword. Show
 * has to run before a highlight can be seen, since it fetches the material; without one,
 * SetHighlighted changes only the flag.
 */
#include "game/views/elements/box_view_controller.h"

#include "engine/core/contact.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

void BoxViewController::Show() {
  ViewController::Show();
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) mat = &renderer->material();
}

void BoxViewController::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  const std::string& tag = collision.gameObject->tag();
  if (tag == "Ball" || tag == "Player") OnExplosion();
}

// Only records the hit, so repeated contacts change nothing more; subclasses can override it.
void BoxViewController::OnExplosion() {
  isExploded = true;
}

void BoxViewController::SetHighlighted(bool highlighted) {
  if (highlighted == isHighlighted) return;
  isHighlighted = highlighted;
  if (!mat) return;
  if (highlighted) {
    mat->EnableKeyword(kEmissionKeyword);
  } else {
    mat->DisableKeyword(kEmissionKeyword);
  }
}
