#pragma once
#include "engine/core/component.h"

namespace engine {
class Text;
}

// One row of a ranking list: three captions for whoever fills it.
class RankingObject : public engine::Component {
 public:
  // Editor-set. `name` hides Component::name() on purpose: rows are addressed by caption.
  engine::Text* name = nullptr;
  engine::Text* coin = nullptr;
  engine::Text* kill = nullptr;

  const char* typeName() const override { return "RankingObject"; }
};
