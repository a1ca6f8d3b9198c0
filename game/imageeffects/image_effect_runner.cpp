/*
 * Hosts one image effect on scene objects and runs it over a picture held in two render textures.
 * Setup checks the request against the table in Rules() and the component registry before it
 * creates anything, then sets the fields, makes the textures and steps the engine once. Run loads
 * the picture and repeats RunFrame, which reads the source and overwrites the destination. Run
 * does nothing until Setup has succeeded, and Clear undoes Setup.
 */
#include "game/imageeffects/image_effect_runner.h"

#include <cmath>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"

namespace {
using nlohmann::json;

// The lowest value a numeric field takes (none: any finite number).
struct FieldRule {
  const char* name;
  bool hasMinimum;
  double minimum;
};

// Setup refuses an effect or field that is missing here even if the registry has it, so a new
// field needs an entry in both. EffectNames repeats these keys in its own order and has to be kept
// in step.
const std::map<std::string, std::vector<FieldRule>, std::less<>>& Rules() {
  static const std::map<std::string, std::vector<FieldRule>, std::less<>> rules = {
      {"ConvolutionKernel", {{"radius", true, 1}}},
      {"GaussianBlur", {{"radius", true, 1}}},
      {"BilateralBlur",
       {{"radius", true, 1},
        {"spatialWeight", true, 0},
        {"tonalWeight", true, 0},
        {"perChannelTonalWeight", false, 0}}},
      {"EdgeDetection",
       {{"radius", true, 1},
        {"perChannelEdgeDetection", false, 0},
        {"edgeMultiplier", false, 0},
        {"overlayAgainstOriginalImage", false, 0}}},
      {"Pixelate", {{"height", true, 1}}},
      {"Posterize", {{"numberOfBins", true, 1}}},
      {"BlackAndWhite", {{"conversionMode", false, 0}}},
  };
  return rules;
}
}  // namespace

ImageEffectRunner::~ImageEffectRunner() {
  Clear();
}

const std::vector<std::string>& ImageEffectRunner::EffectNames() {
  static const std::vector<std::string> names = {
      "ConvolutionKernel", "GaussianBlur", "BilateralBlur", "EdgeDetection",
      "Pixelate",          "Posterize",    "BlackAndWhite"};
  return names;
}

std::vector<std::string> ImageEffectRunner::FieldNames(const std::string& effect) {
  std::vector<std::string> out;
  if (auto it = Rules().find(effect); it != Rules().end()) {
    for (const FieldRule& r : it->second) out.emplace_back(r.name);
  }
  return out;
}

// Also called before the first setup and from a half-finished one, so it copes with objects and
// textures that were never made.
void ImageEffectRunner::Clear() {
  source_.reset();
  destination_.reset();
  if (effectObject_) engine::GameObject::Destroy(effectObject_.get());
  if (cameraObject_) engine::GameObject::Destroy(cameraObject_.get());
  effectObject_ = nullptr;
  cameraObject_ = nullptr;
  effect_ = nullptr;
}

bool ImageEffectRunner::Setup(const std::string& effect, const json& fields, int width, int height,
                              std::string& error) {
  // The previous effect goes before the checks, so a refused request leaves the runner empty
  // instead of still holding the old effect.
  Clear();
  auto rules = Rules().find(effect);
  const engine::ComponentTypeInfo* type = engine::ComponentRegistry::Get().Find(effect);
  if (rules == Rules().end() || !type) {
    error = "unknown image effect \"" + effect + "\"";
    return false;
  }
  if (width <= 0 || height <= 0) {
    error = "the picture is empty";
    return false;
  }
  // The fields are checked before the first object is created, so a refusal in this loop has
  // nothing to undo. Values that are not numbers pass the two range tests and are left to the
  // field's own setter.
  for (const auto& [key, value] : fields.items()) {
    const FieldRule* rule = nullptr;
    for (const FieldRule& r : rules->second) {
      if (key == r.name) rule = &r;
    }
    if (!rule || !type->FindField(key)) {
      error = effect + " has no field \"" + key + "\"";
      return false;
    }
    if (value.is_number() && !std::isfinite(value.get<double>())) {
      error = key + " must be a finite number";
      return false;
    }
    // The minimum itself is allowed: radius 1 passes, while radius 0 gives "radius must be at
    // least 1 (got 0)".
    if (rule->hasMinimum && value.is_number() && value.get<double>() < rule->minimum) {
      // The minimums are whole numbers.
      error = key + " must be at least " + std::to_string(static_cast<long long>(rule->minimum)) +
              " (got " + value.dump() + ")";
      return false;
    }
  }

  engine::Scene& scene = engine::Runtime::Get().scene();
  engine::GameObject* cameraObject = scene.CreateObject("Image Effect Camera");
  cameraObject_ = cameraObject;
  // Pixelate takes its width from the aspect of Camera::main(), so this has to be the main camera
  // and have the picture's size.
  cameraObject->setTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetTargetSize(width, height);
  engine::GameObject* effectObject = scene.CreateObject("Image Effect");
  effectObject_ = effectObject;
  // The cast is unchecked and holds because the effects in Rules() all derive from PostEffect;
  // another kind of component must not be listed there.
  auto* component = static_cast<engine::PostEffect*>(effectObject->AddComponent(type->create()));
  for (const auto& [key, value] : fields.items()) {
    std::string why;
    // FindField cannot return null here, as the loop above has refused unknown keys.
    if (!type->FindField(key)->set(*component, value, engine::FieldContext{}, why)) {
      error = key + ": " + why;
      Clear();
      return false;
    }
  }
  effect_ = component;
  engine::RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  source_ = engine::RenderTexture::Make(d);
  destination_ = engine::RenderTexture::Make(d);
  if (!source_ || !destination_) {
    error = "no render textures of " + std::to_string(width) + "x" + std::to_string(height);
    Clear();
    return false;
  }
  // Start runs before the first update.
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  return true;
}

// A failed write returns before any frame is run. With `frames` at 0 the effect is not run and the
// destination is read as it stands.
bool ImageEffectRunner::Run(const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& out,
                            int frames) {
  if (!effect_ || !source_ || !source_->Write(rgba)) return false;
  for (int i = 0; i < frames; ++i) RunFrame();
  return destination_->Read(out);
}

void ImageEffectRunner::RunFrame() {
  if (engine::PostEffect* e = effect_.get()) e->OnRenderImage(*source_, *destination_);
}
