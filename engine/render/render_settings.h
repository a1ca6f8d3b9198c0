#pragma once
#include <functional>
#include <memory>

#include "engine/math/math.h"

namespace engine {

class Material;

// Scene-wide look: one sun, a sky/ground ambient, linear distance fog, the sky gradient
// drawn behind everything, and the blob shadows under flagged renderers. Defaults give a
// bright day with the far course fading into the horizon.
struct RenderSettings {
  Vec3 lightDirection = glm::normalize(Vec3(-0.35f, -1.0f, 0.45f));  // the way the light travels
  Vec3 lightColor{1.0f, 0.97f, 0.9f};
  float lightIntensity = 0.75f;
  Vec3 ambientSkyColor{0.62f, 0.7f, 0.82f};
  Vec3 ambientGroundColor{0.42f, 0.4f, 0.42f};

  Vec3 skyTopColor{0.29f, 0.6f, 0.98f};
  Vec3 skyHorizonColor{0.78f, 0.9f, 1.0f};
  Vec3 skyBottomColor{0.86f, 0.93f, 1.0f};

  bool fog = true;
  Vec3 fogColor{0.78f, 0.9f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 220.0f;

  bool blobShadows = true;
  Vec4 blobShadowColor{0.05f, 0.07f, 0.15f, 0.45f};
  float blobShadowGroundY = 0.0f;
  // Height above the ground at which a shadow has faded out.
  float blobShadowFadeHeight = 12.0f;
  // Optional: finds the ground under a point (e.g. a physics ray). Return false for none.
  std::function<bool(Vec3 position, float& groundY)> groundProbe;

  static RenderSettings& Get();
  // Takes the sky colours from a material's "_TopColor", "_HorizonColor" and "_BottomColor"
  // (and the fog colour from the horizon) where it has them.
  static void SetSkybox(const Material& sky);
  static void Reset();  // back to the defaults
};

}  // namespace engine
