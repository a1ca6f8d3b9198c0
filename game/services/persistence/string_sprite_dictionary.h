#pragma once
#include <memory>
#include <string>

#include "game/services/persistence/serializable_dictionary.h"

namespace engine {
class Sprite;
}

// Sprite name (with its ".png") to sprite, for the sprite catalogues.
class StringSpriteDictionary
    : public SerializableDictionary<std::string, std::shared_ptr<engine::Sprite>> {
 public:
  StringSpriteDictionary() = default;
};
