/*
 * Swaps the global render settings for the level's palette on enable and puts the previous ones
 * back on disable. The saved copy has to be taken before the first write, and applied_ pairs each
 * restore with an earlier save.
 */
#include "game/views/level_look.h"

#include "engine/render/render_settings.h"

void LevelLook::OnEnable() {
  engine::RenderSettings& rs = engine::RenderSettings::Get();
  // The list fills Saved by position, so its order must follow the struct's fields, not the writes
  // below.
  saved_ = {rs.skyTopColor, rs.skyHorizonColor, rs.skyBottomColor,     rs.fogColor,
            rs.lightColor,  rs.ambientSkyColor, rs.ambientGroundColor, rs.fogStart,
            rs.fogEnd,      rs.lightIntensity};
  applied_ = true;
  rs.skyTopColor = engine::Vec3(skyTopColor);
  rs.skyHorizonColor = engine::Vec3(skyHorizonColor);
  rs.skyBottomColor = engine::Vec3(skyBottomColor);
  rs.fogColor = engine::Vec3(fogColor);
  rs.fogStart = fogStart;
  rs.fogEnd = fogEnd;
  rs.lightColor = engine::Vec3(lightColor);
  rs.lightIntensity = lightIntensity;
  rs.ambientSkyColor = engine::Vec3(ambientSkyColor);
  rs.ambientGroundColor = engine::Vec3(ambientGroundColor);
}

void LevelLook::OnDisable() {
  // Without a save, saved_ still holds zeros, which would turn the scene's look black.
  if (!applied_) return;
  applied_ = false;
  engine::RenderSettings& rs = engine::RenderSettings::Get();
  rs.skyTopColor = saved_.skyTop;
  rs.skyHorizonColor = saved_.skyHorizon;
  rs.skyBottomColor = saved_.skyBottom;
  rs.fogColor = saved_.fog;
  rs.lightColor = saved_.light;
  rs.ambientSkyColor = saved_.ambientSky;
  rs.ambientGroundColor = saved_.ambientGround;
  rs.fogStart = saved_.fogStart;
  rs.fogEnd = saved_.fogEnd;
  rs.lightIntensity = saved_.lightIntensity;
}
