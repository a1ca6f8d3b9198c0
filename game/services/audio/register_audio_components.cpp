#include "game/services/audio/register_audio_components.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/services/audio/sound_manager_script.h"

namespace {
// Tracks are named by resource path and streamed (decoded as they play). A track that does not load
// is left out with an error line: the game plays on with the others (a broken file on a device must
// not stop it). A list that is not a list of paths is a content fault and refuses the template.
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
      auto clip = engine::AudioClip::Stream(item.get<std::string>());
      if (!clip) {
        engine::Log::Error("SoundManagerScript: the music track \"" + item.get<std::string>() +
                           "\" did not load; the game plays without it");
        continue;
      }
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
