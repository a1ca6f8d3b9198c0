/*
 * Describes the effect components to the component registry under string names, so that their
 * members can be set and read by name. Plain members go through Field and pointers to other
 * components through Ref. The two colour lists share PaletteField, which builds a custom field
 * that converts between JSON and Color32.
 */
#include "game/effects/register_effect_components.h"

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/effects/bezier_curve_3_point_line_renderer.h"
#include "game/effects/color_cycler.h"
#include "game/effects/launch_arc_renderer.h"
#include "game/effects/traveling_wave.h"

namespace {

// A palette: a list of colours, each as [r, g, b(, a)] in 0..1 or "#RRGGBB(AA)".
template <class T>
engine::FieldInfo PaletteField(std::vector<engine::Color32> T::*member) {
  // Both lambdas capture the member pointer by value, so the returned field stays usable after
  // this function ends.
  engine::FieldInfo f;
  f.name = "colorOptions";
  f.kind = "list";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    if (!j.is_array()) {
      error = "expected a list of colours, got " + j.dump();
      return false;
    }
    // Colours are gathered in a local list and moved in only after every entry has parsed, so a
    // bad entry returns false and leaves the component's palette unchanged. An empty array is
    // accepted and empties the palette.
    std::vector<engine::Color32> palette;
    for (const nlohmann::json& item : j) {
      engine::Vec4 colour;
      if (!engine::ReadColorJson(item, colour, error)) return false;
      palette.push_back(engine::Color32::FromVec4(colour));
    }
    // The cast is unchecked: it relies on the field being registered for the same T that owns the
    // member.
    static_cast<T&>(c).*member = std::move(palette);
    return true;
  };
  f.get = [member](const engine::Component& c) {
    nlohmann::json out = nlohmann::json::array();
    for (const engine::Color32& colour : static_cast<const T&>(c).*member) {
      // Dividing by 255 brings each byte back to 0..1, so 51 is written as 0.2. Alpha is written
      // too, even if the input had left it out.
      out.push_back({colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, colour.a / 255.0});
    }
    return out;
  };
  return f;
}

}  // namespace

void RegisterEffectComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<LaunchArcRenderer>("LaunchArcRenderer")
      .Field("velocity", &LaunchArcRenderer::velocity)
      .Field("angle", &LaunchArcRenderer::angle)
      .Field("resolution", &LaunchArcRenderer::resolution)
      .Field("minStep", &LaunchArcRenderer::minStep)
      .Field("Limit", &LaunchArcRenderer::Limit)
      .Field("layerMask", &LaunchArcRenderer::layerMask)
      .Field("axisRotation", &LaunchArcRenderer::axisRotation)
      .Field("groundProjectionTemplate", &LaunchArcRenderer::groundProjectionTemplate)
      .Field("maxDistance", &LaunchArcRenderer::maxDistance);
  registry.Register<BezierCurve3PointLineRenderer>("BezierCurve3PointLineRenderer")
      .Ref("lineRenderer", &BezierCurve3PointLineRenderer::lineRenderer)
      .Field("vertexCount", &BezierCurve3PointLineRenderer::vertexCount)
      .Ref("indicator", &BezierCurve3PointLineRenderer::indicator);
  registry.Register<ColorCycler>("ColorCycler")
      .Custom(PaletteField(&ColorCycler::colorOptions))
      .Field("colorInterval", &ColorCycler::colorInterval);
  registry.Register<TravelingWave>("TravelingWave")
      .Field("animationInterval", &TravelingWave::animationInterval)
      .Field("characterScale", &TravelingWave::characterScale)
      .Custom(PaletteField(&TravelingWave::colorOptions))
      .Field("colorChangeFrequency", &TravelingWave::colorChangeFrequency);
}
