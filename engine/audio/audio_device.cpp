#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/resources/resource_path.h"

namespace engine {
namespace {
struct DeviceState {
  Mixer* mixer = nullptr;
  SDL_AudioDeviceID device = 0;
  bool started = false;
  bool subsystem = false;
  bool warned = false;
  bool exitHook = false;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

void SDLCALL Fill(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(userdata);
  mixer->Render(reinterpret_cast<float*>(stream),
                length / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

void WarnOnce(const std::string& why) {
  auto& s = State();
  if (s.warned) return;
  s.warned = true;
  Log::Warning("Audio: no sound device (" + why + "); sound is off, voices keep time");
}

void CreateMixer() {
  auto& s = State();
  if (s.mixer) return;
  // Never destroyed: voices in static or persistent objects may outlive any owner.
  s.mixer = new Mixer();
  s.mixer->SetDrive(Mixer::Drive::Clock);
  // Content without a layout just has the "Master" group.
  if (ResolveResourceFile(AudioDevice::kLayoutPath, {".json"})) {
    s.mixer->LoadLayout(AudioDevice::kLayoutPath);
  }
}
}  // namespace

Mixer& AudioDevice::MainMixer() {
  auto& s = State();
  CreateMixer();
  if (!s.started) Start(Application::isHeadless());
  return *s.mixer;
}

void AudioDevice::Start(bool clockOnly) {
  auto& s = State();
  CreateMixer();
  Shutdown();
  s.started = true;
  if (clockOnly || Application::isHeadless()) return;

  if (!s.subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      WarnOnce(SDL_GetError());
      return;
    }
    s.subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = Mixer::kChannels;
  want.samples = 1024;
  want.callback = Fill;
  want.userdata = s.mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the card wants behind the callback.
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.device == 0) {
    WarnOnce(SDL_GetError());
    return;
  }
  // The callback becomes the mixer's consumer only after the game thread stops being one.
  s.mixer->SetDrive(Mixer::Drive::Device);
  SDL_PauseAudioDevice(s.device, 0);
  if (!s.exitHook) {
    s.exitHook = true;
    std::atexit([] { AudioDevice::Shutdown(); });
  }
}

void AudioDevice::Shutdown() {
  auto& s = State();
  if (s.device != 0) {
    SDL_CloseAudioDevice(s.device);  // returns once the callback has finished
    s.device = 0;
  }
  if (s.mixer && s.mixer->drive() == Mixer::Drive::Device) s.mixer->SetDrive(Mixer::Drive::Clock);
}

bool AudioDevice::hasDevice() {
  return State().device != 0;
}

}  // namespace engine
