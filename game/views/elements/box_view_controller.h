#pragma once
#include "game/leveleditor/level_data_enums.h"
#include "game/views/view_controller.h"

namespace engine {
class Material;
}

// A box that explodes when a ball or a player touches it and can be highlighted. Show does not
// clear the flags: a box drawn again from the pool keeps them.
class BoxViewController : public ViewController {
 public:
  static constexpr const char* kEmissionKeyword = "_EMISSION";

  BoxType boxType = BoxType::Normal;  // editor-set
  bool isHighlighted = false;
  bool isExploded = false;
  engine::Material* mat = nullptr;  // this box's own material instance

  void Show() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  virtual void OnExplosion();
  virtual void SetHighlighted(bool highlighted);
  bool IsExploded() const { return isExploded; }

  const char* typeName() const override { return "BoxViewController"; }
};
