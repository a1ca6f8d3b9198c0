#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/post_effect.h"

// Runs one screen image effect on one picture, as a camera would run it on its frames: the
// effect sits on a scene object beside a main camera of the picture's size, starts, and then
// processes the picture frame after frame so that its start-up frames (pass-through ones
// included) are behind it. Uses the installed renderer's image device.
class ImageEffectRunner {
 public:
  // Frames run per picture: Pixelate passes its first two through, Posterize its first.
  static constexpr int kFrames = 3;

  ImageEffectRunner() = default;
  ~ImageEffectRunner();
  ImageEffectRunner(const ImageEffectRunner&) = delete;
  ImageEffectRunner& operator=(const ImageEffectRunner&) = delete;

  // The effects this runner knows, by component name.
  static const std::vector<std::string>& EffectNames();
  // The fields `key=value` may set for an effect (empty for an unknown effect).
  static std::vector<std::string> FieldNames(const std::string& effect);

  // Makes the camera and the effect with the given editor fields ({"radius": 3, ...}): an
  // unknown effect or field, a value of the wrong kind or out of the field's range is refused
  // with `error` set (one line) and nothing is kept.
  bool Setup(const std::string& effect, const nlohmann::json& fields, int width, int height,
             std::string& error);
  // Processes the picture (RGBA, bottom row first, width x height of Setup) `frames` times,
  // each time from the original, and hands back the last result.
  bool Run(const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& out,
           int frames = kFrames);
  // One more frame on the picture already loaded by Run (for timing).
  void RunFrame();

  engine::PostEffect* effect() const { return effect_.get(); }

 private:
  void Clear();
  engine::Ref<engine::PostEffect> effect_;
  engine::Ref<engine::GameObject> cameraObject_;
  engine::Ref<engine::GameObject> effectObject_;
  std::unique_ptr<engine::RenderTexture> source_;
  std::unique_ptr<engine::RenderTexture> destination_;
};
