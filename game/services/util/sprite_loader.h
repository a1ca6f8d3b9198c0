#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/persistence/string_sprite_dictionary.h"

namespace engine {
class Sprite;
}

// A catalogue of sprites by name, loaded from the text resource "SpriteLoaders/<id>":
//   {"id": "ui", "path": "Sprites/ui",
//    "stringSprite": {"keys": ["star.png"], "values": ["Sprites/ui/star"]}}
// where each value is the resource path of a PNG. GetSprite("ui@star") asks the loader "ui"
// for the key "star.png".
class SpriteLoader {
 public:
  SpriteLoader();

  std::string id;
  std::string path;
  std::unique_ptr<StringSpriteDictionary> stringSprite;

  // The cached loader, loaded on first use; a missing or malformed one is cached as null.
  static SpriteLoader* Instance(const std::string& id);
  // "<loader id>@<sprite name>"; null (logged) without an '@' or without the loader.
  static std::shared_ptr<engine::Sprite> GetSprite(std::string_view path);
  // Forgets the cached loaders (tests, content reloads).
  static void ClearInstances();

  std::shared_ptr<engine::Sprite> GetSpriteWithPath(std::string_view path) const {
    return Get(path);
  }
  std::shared_ptr<engine::Sprite> Get(std::string_view path) const;
  // False (logged) when the key is present already; the first sprite stays.
  bool Add(const std::string& path, std::shared_ptr<engine::Sprite> sprite);
  std::size_t GetCount() const;
  void Clear();

 private:
  static std::unique_ptr<SpriteLoader> Load(const std::string& id);
  static std::map<std::string, std::unique_ptr<SpriteLoader>, std::less<>>& instances();
};
