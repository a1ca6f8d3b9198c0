/*
 * Turns JSON catalogues into dictionaries of sprites and answers lookups written as loader@sprite.
 * A lookup runs from GetSprite through Instance, which loads the catalogue on the first request
 * for its id, to Get on that loader's dictionary. The cache shared by these static calls owns the
 * loaders, so a pointer from Instance is good only until ClearInstances.
 */
#include "game/services/util/sprite_loader.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/sprite.h"
#include "game/services/persistence/record_json.h"

namespace {

// The stored form: sprites by resource path.
struct SpriteLoaderFile {
  std::string id;
  std::string path;
  struct Pairs {
    std::vector<std::string> keys;
    std::vector<std::string> values;
  } stringSprite;
};

}  // namespace

// The strings given to Field are the JSON names, so renaming one changes the file format.
template <>
struct RecordTraits<SpriteLoaderFile::Pairs> {
  static void Describe(RecordSchema<SpriteLoaderFile::Pairs>& s) {
    s.Field("keys", &SpriteLoaderFile::Pairs::keys)
        .Field("values", &SpriteLoaderFile::Pairs::values);
  }
};
template <>
struct RecordTraits<SpriteLoaderFile> {
  static void Describe(RecordSchema<SpriteLoaderFile>& s) {
    s.Field("id", &SpriteLoaderFile::id)
        .Field("path", &SpriteLoaderFile::path)
        .Field("stringSprite", &SpriteLoaderFile::stringSprite);
  }
};

// The dictionary object is created here because Load, Get, Add, GetCount and Clear dereference it
// without a null check.
SpriteLoader::SpriteLoader()
    : stringSprite(StringSpriteDictionary::New<StringSpriteDictionary>()) {}

std::map<std::string, std::unique_ptr<SpriteLoader>, std::less<>>& SpriteLoader::instances() {
  static std::map<std::string, std::unique_ptr<SpriteLoader>, std::less<>> loaders;
  return loaders;
}

std::unique_ptr<SpriteLoader> SpriteLoader::Load(const std::string& id) {
  const std::string resource = "SpriteLoaders/" + id;
  const auto text = engine::Resources::LoadText(resource);
  if (!text) return nullptr;
  SpriteLoaderFile file;
  const RecordReadResult read = RecordJson::FromJson(*text, file);
  if (!read.clean()) {
    // The reader's own error is reported when there is one, otherwise the first mismatched entry.
    engine::Log::Error(
        "SpriteLoader: \"" + resource + "\" is not a sprite catalogue: " +
        (read.error.empty() && !read.mismatched.empty() ? read.mismatched.front() : read.error));
    return nullptr;
  }
  auto loader = std::make_unique<SpriteLoader>();
  loader->id = file.id;
  loader->path = file.path;
  loader->stringSprite->keys = file.stringSprite.keys;
  // Each value adds one element whatever the sprite load returns, so values[i] stays paired with
  // keys[i].
  for (const std::string& spritePath : file.stringSprite.values) {
    loader->stringSprite->values.push_back(engine::Sprite::Load(spritePath));
  }
  // Comes last because the loop above fills only the two lists, while Get searches `dictionary`.
  loader->stringSprite->OnAfterDeserialize();
  return loader;
}

SpriteLoader* SpriteLoader::Instance(const std::string& id) {
  auto& loaders = instances();
  auto it = loaders.find(id);
  // A null result is stored too, so a failed catalogue is not read again until ClearInstances.
  if (it == loaders.end()) it = loaders.emplace(id, Load(id)).first;
  return it->second.get();
}

std::shared_ptr<engine::Sprite> SpriteLoader::GetSprite(std::string_view path) {
  const std::string full = std::string(path) + ".png";
  const auto at = full.find('@');
  if (at == std::string::npos) {
    engine::Log::Error("SpriteLoader: \"" + std::string(path) + "\" is not <loader>@<sprite>");
    return nullptr;
  }
  SpriteLoader* loader = Instance(full.substr(0, at));
  if (!loader) {
    engine::Log::Error("SpriteLoader: no loader \"" + full.substr(0, at) + "\"");
    return nullptr;
  }
  // A second '@' ends the key: "ui@star@x" has its marks at 2 and 7, so four characters from 3 are
  // taken, "star", without the extension.
  const auto rest = full.find('@', at + 1);
  return loader->Get(
      full.substr(at + 1, rest == std::string::npos ? std::string::npos : rest - at - 1));
}

// Destroys the loaders, but sprites already handed out live on through their shared pointers.
void SpriteLoader::ClearInstances() {
  instances().clear();
}

// An unknown key gives null without a log line.
std::shared_ptr<engine::Sprite> SpriteLoader::Get(std::string_view path) const {
  const auto it = stringSprite->dictionary.find(std::string(path));
  return it == stringSprite->dictionary.end() ? nullptr : it->second;
}

bool SpriteLoader::Add(const std::string& path, std::shared_ptr<engine::Sprite> sprite) {
  if (!stringSprite->dictionary.emplace(path, std::move(sprite)).second) {
    engine::Log::Error("SpriteLoader: \"" + path + "\" is in \"" + id + "\" already");
    return false;
  }
  return true;
}

std::size_t SpriteLoader::GetCount() const {
  return stringSprite->dictionary.size();
}

// Like Add, this changes only the dictionary; the keys and values lists keep what Load put there.
void SpriteLoader::Clear() {
  stringSprite->dictionary.clear();
}
