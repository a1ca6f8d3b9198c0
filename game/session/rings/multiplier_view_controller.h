#pragma once
#include <cstdint>
#include <vector>

#include "game/views/game_element_view_controller.h"

namespace engine {
class WorldText;
}
class PlayerViewController;

// A ring labelled "+N": the first time one of the player's clones passes through it, N
// clones join the player's crowd. Fires once per Show.
class MultiplierViewController : public GameElementViewController {
 public:
  std::int32_t multiplierValue = 0;
  engine::WorldText* text = nullptr;
  std::vector<PlayerViewController*> entrees;
  bool hasMultiplied = false;

  void Show() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  const char* typeName() const override { return "MultiplierViewController"; }

 private:
  void NoteEntree(engine::GameObject& other);
};

void RegisterRingComponents();
