// Shared by the 3D programs: distance fog toward the horizon colour.
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogEnabled;

vec3 ApplyFog(vec3 color, float dist) {
  float f = clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0) * uFogEnabled;
  return mix(color, uFogColor, f);
}

float FogAmount(float dist) {
  return clamp((dist - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0) * uFogEnabled;
}
