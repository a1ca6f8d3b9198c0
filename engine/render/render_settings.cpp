/*
 * Keeps the one shared RenderSettings, created on the first Get; SetSkybox and Reset change that
 * object in place, so references to it stay valid.
 */
#include "engine/render/render_settings.h"

#include "engine/render/material.h"

namespace engine {

RenderSettings& RenderSettings::Get() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::SetSkybox(const Material& sky) {
  RenderSettings& s = Get();
  if (sky.HasProperty("_TopColor")) s.skyTopColor = Vec3(sky.GetColor("_TopColor"));
  if (sky.HasProperty("_HorizonColor")) {
    s.skyHorizonColor = Vec3(sky.GetColor("_HorizonColor"));
    s.fogColor = s.skyHorizonColor;
  }
  if (sky.HasProperty("_BottomColor")) s.skyBottomColor = Vec3(sky.GetColor("_BottomColor"));
}

void RenderSettings::Reset() {
  // Also drops groundProbe and any colours taken by SetSkybox.
  Get() = RenderSettings{};
}

}  // namespace engine
