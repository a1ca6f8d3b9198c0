#pragma once
#include <memory>
#include <string>

#include "engine/math/math.h"
#include "game/views/game_element_view_controller.h"

namespace engine {
class Material;
class MeshRenderer;
class WorldText;
}  // namespace engine

// One numbered, coloured piece of an end board: child 1 is its slab, child 2 its label.
class EndboardPieceViewController : public GameElementViewController {
 public:
  std::shared_ptr<engine::Material> material;  // editor-set; not read
  engine::MeshRenderer* rend = nullptr;
  engine::WorldText* label = nullptr;

  void Show() override;
  // Colours the slab (this renderer only, the shared material stays), writes the label and
  // moves the piece to the local position `pos`.
  void Initialize(engine::Vec4 color, const std::string& text, engine::Vec3 pos);

  const char* typeName() const override { return "EndboardPieceViewController"; }
};
