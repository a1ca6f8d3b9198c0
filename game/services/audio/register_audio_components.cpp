#include "game/services/audio/register_audio_components.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "game/services/audio/sound_manager_script.h"

namespace {
// Tracks are named by resource path; one that does not load refuses the template, since a
// manager without its music is a content fault worth seeing at once.
engine::FieldInfo MusicFilesField() {
  engine::FieldInfo f;
  f.name = "bgMusicFiles";
  f.kind = "list";
  f.set = [](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
             std::string& error) {
    if (!j.is_array()) return error = "expected a list of clip paths", false;
    std::vector<engine::AudioClipPtr> clips;
    for (const auto& item : j) {
      if (!item.is_string()) return error = "expected a clip path, got " + item.dump(), false;
      auto clip = engine::AudioClip::Load(item.get<std::string>());
      if (!clip) return error = "no clip " + item.dump(), false;
      clips.push_back(std::move(clip));
    }
    static_cast<SoundManagerScript&>(c).bgMusicFiles = std::move(clips);
    return true;
  };
  f.get = [](const engine::Component& c) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& clip : static_cast<const SoundManagerScript&>(c).bgMusicFiles) {
      out.push_back(clip ? nlohmann::json(clip->name()) : nlohmann::json());
    }
    return out;
  };
  return f;
}
}  // namespace

void RegisterAudioServiceComponents() {
  engine::RegisterAudioComponents();
  engine::ComponentRegistry::Get()
      .Register<SoundManagerScript>("SoundManagerScript")
      .Ref("bgAudioSource", &SoundManagerScript::bgAudioSource)
      .Custom(MusicFilesField())
      .Field("fadeDuration", &SoundManagerScript::fadeDuration);
}
