/*
 * Exposes the properties of AudioSource as named fields that read and write JSON, and registers
 * them with the component registry. Each builder returns a FieldInfo whose setter checks the JSON
 * value first and returns false before changing the source when the value does not fit. The
 * getters turn the current state back into JSON, with null for an absent clip or group. The
 * lambdas cast Component to AudioSource without a check, so these fields may be attached to that
 * type alone.
 */
#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {
namespace {
FieldInfo ClipField() {
  FieldInfo f;
  f.name = "clip";
  f.kind = "text";
  f.set = [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    auto& source = static_cast<AudioSource&>(c);
    if (j.is_null()) {
      // Null takes the clip away; the getter writes null for a source without one, so that state
      // survives a round trip.
      source.setClip(nullptr);
      return true;
    }
    if (!j.is_string()) {
      error = "expected the resource path of a clip";
      return false;
    }
    // A missing clip is logged by the loader; the voice stays silent, like one without a clip.
    source.setClip(AudioClip::Load(j.get<std::string>()));
    return true;
  };
  f.get = [](const Component& c) {
    const auto& clip = static_cast<const AudioSource&>(c).clip();
    return clip ? nlohmann::json(clip->name()) : nlohmann::json();
  };
  return f;
}

// Builds a field from a getter and setter pair of AudioSource; the lambdas keep the member
// pointers by value, since they outlive this call. Range limits are left to the setter: a JSON
// volume of 2 is read as 2, and setVolume keeps 1.
template <class V>
FieldInfo ValueField(std::string name, V (AudioSource::*get)() const, void (AudioSource::*set)(V)) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = json_values::KindOf<V>();
  f.set = [set](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    V value{};
    // Read into a local first, so that a value of the wrong kind leaves the source as it was.
    if (!json_values::Read(j, value, error)) return false;
    (static_cast<AudioSource&>(c).*set)(value);
    return true;
  };
  f.get = [get](const Component& c) {
    return json_values::Write((static_cast<const AudioSource&>(c).*get)());
  };
  return f;
}

FieldInfo OutputField() {
  FieldInfo f;
  f.name = "output";
  f.kind = "text";
  f.set = [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    auto& source = static_cast<AudioSource&>(c);
    if (j.is_null()) {
      source.setOutputAudioMixerGroup({});
      return true;
    }
    if (!j.is_string()) {
      error = "expected the name of a mixer group";
      return false;
    }
    // Searched in the source's own mixer, because setOutputAudioMixerGroup refuses a group of
    // another one. When several groups match, the first is taken.
    const auto groups = source.mixer().FindMatchingGroups(j.get<std::string>());
    if (groups.empty()) {
      error = "no mixer group matches \"" + j.get<std::string>() + "\"";
      return false;
    }
    source.setOutputAudioMixerGroup(groups.front());
    return true;
  };
  f.get = [](const Component& c) {
    const auto group = static_cast<const AudioSource&>(c).outputAudioMixerGroup();
    return group ? nlohmann::json(group.path()) : nlohmann::json();
  };
  return f;
}
}  // namespace

void RegisterAudioComponents() {
  ComponentRegistry::Get()
      .Register<AudioSource>("AudioSource")
      .Custom(ClipField())
      .Custom(ValueField<float>("volume", &AudioSource::volume, &AudioSource::setVolume))
      .Custom(ValueField<float>("pitch", &AudioSource::pitch, &AudioSource::setPitch))
      .Custom(ValueField<bool>("loop", &AudioSource::loop, &AudioSource::setLoop))
      .Custom(ValueField<bool>("mute", &AudioSource::mute, &AudioSource::setMute))
      .Custom(
          ValueField<bool>("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake))
      .Custom(OutputField());
}

}  // namespace engine
