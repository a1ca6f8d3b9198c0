/*
 * Finds a piece's slab and label by their fixed child positions, then lets its owner colour,
 * letter and place it. Show must come before Initialize, which skips a part that was not found.
 */
#include "game/views/elements/endboard_piece_view_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"

namespace {

// The index is checked against the child count, so a piece with fewer children gets null.
template <class T>
T* ChildComponent(engine::Transform& t, int index) {
  return index < t.childCount() ? t.GetChild(index)->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void EndboardPieceViewController::Show() {
  GameElementViewController::Show();
  alive = true;
  rend = ChildComponent<engine::MeshRenderer>(transform(), 1);
  label = ChildComponent<engine::WorldText>(transform(), 2);
}

void EndboardPieceViewController::Initialize(engine::Vec4 color, const std::string& text,
                                             engine::Vec3 pos) {
  if (rend) rend->SetColor(color);
  if (label) label->SetText(text);
  transform().setLocalPosition(pos);
}
