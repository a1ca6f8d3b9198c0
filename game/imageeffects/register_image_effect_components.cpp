/*
 * Enters the image effect components in the engine's registry by name, with their editable fields.
 * Plain fields are bound as member pointers, while the enum of BlackAndWhite gets a hand-written
 * setter and getter. ImageEffectRunner finds types and setters through these entries, so
 * registration has to come before its Setup.
 */
#include "game/imageeffects/register_image_effect_components.h"

#include <cstdint>
#include <string>

#include "engine/core/component_registry.h"
#include "game/imageeffects/bilateral_blur.h"
#include "game/imageeffects/black_and_white.h"
#include "game/imageeffects/convolution_kernel.h"
#include "game/imageeffects/dynamic_water.h"
#include "game/imageeffects/edge_detection.h"
#include "game/imageeffects/enable_depth.h"
#include "game/imageeffects/gaussian_blur.h"
#include "game/imageeffects/pixelate.h"
#include "game/imageeffects/posterize.h"

namespace {
using nlohmann::json;

// The mode by its name or its number.
engine::FieldInfo ConversionModeField() {
  engine::FieldInfo f;
  f.name = "conversionMode";
  f.kind = "enum";
  // Accepts 1 or "AverageValue" for the second mode; 2, 1.0 or another string returns false with
  // the message and leaves the mode as it was. The cast relies on this field being registered for
  // BlackAndWhite alone.
  f.set = [](engine::Component& c, const json& j, const engine::FieldContext&, std::string& error) {
    auto& effect = static_cast<BlackAndWhite&>(c);
    if ((j.is_number_integer() && j.get<long long>() == 0) || j == "PerceivedBrightness") {
      effect.conversionMode = BlackAndWhite::Mode::PerceivedBrightness;
      return true;
    }
    if ((j.is_number_integer() && j.get<long long>() == 1) || j == "AverageValue") {
      effect.conversionMode = BlackAndWhite::Mode::AverageValue;
      return true;
    }
    error = "expected PerceivedBrightness (0) or AverageValue (1), got " + j.dump();
    return false;
  };
  // Gives the name, which the setter takes back, so a value read here can be set again.
  f.get = [](const engine::Component& c) {
    return json(static_cast<const BlackAndWhite&>(c).conversionMode ==
                        BlackAndWhite::Mode::PerceivedBrightness
                    ? "PerceivedBrightness"
                    : "AverageValue");
  };
  return f;
}

// The radius lives in the base; the builder wants a member of the registered type.
template <class T>
std::int32_t T::*Radius() {
  // Naming the member through a derived class still yields a pointer to a member of
  // ConvolutionKernel, which would not match T. The language allows the conversion from base to
  // derived, and the cast asks for it.
  return static_cast<std::int32_t T::*>(&ConvolutionKernel::radius);
}

template <class T>
void RegisterConvolution(const char* name) {
  // Serves the filters whose one field is the radius; those with more chain their own fields
  // below.
  engine::ComponentRegistry::Get().Register<T>(name).Field("radius", Radius<T>());
}
}  // namespace

void RegisterImageEffectComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  RegisterConvolution<ConvolutionKernel>("ConvolutionKernel");
  RegisterConvolution<GaussianBlur>("GaussianBlur");
  // The runner's table spells these field names out again, and the two must match for a field to
  // be settable there.
  registry.Register<BilateralBlur>("BilateralBlur")
      .Field("radius", Radius<BilateralBlur>())
      .Field("spatialWeight", &BilateralBlur::spatialWeight)
      .Field("tonalWeight", &BilateralBlur::tonalWeight)
      .Field("perChannelTonalWeight", &BilateralBlur::perChannelTonalWeight);
  registry.Register<EdgeDetection>("EdgeDetection")
      .Field("radius", Radius<EdgeDetection>())
      .Field("perChannelEdgeDetection", &EdgeDetection::perChannelEdgeDetection)
      .Field("overlayAgainstOriginalImage", &EdgeDetection::overlayAgainstOriginalImage)
      .Field("edgeMultiplier", &EdgeDetection::edgeMultiplier);
  registry.Register<Pixelate>("Pixelate").Field("height", &Pixelate::height);
  registry.Register<Posterize>("Posterize").Field("numberOfBins", &Posterize::numberOfBins);
  registry.Register<BlackAndWhite>("BlackAndWhite").Custom(ConversionModeField());
  // These two have no editable fields and are not PostEffects, so they stay out of the runner's
  // table.
  registry.Register<EnableDepth>("EnableDepth");
  registry.Register<DynamicWater>("DynamicWater");
}
