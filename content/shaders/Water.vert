// A water surface that up to ten ring ripples bend. Each ripple slot is a centre (x, y = world
// x, z), a strength (z) and a phase 0..1 (w; 0 is idle): the ring spreads to _RippleReach world
// units and fades as the phase nears 1; the slot's offset shifts the crest pattern.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec4 _CollisionVectors[10];
uniform float _CollisionWaveOffsets[10];
uniform float _RippleReach;
uniform float _RippleHeight;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out float vCrest;

float Ripples(vec2 p) {
  float reach = _RippleReach > 0.0 ? _RippleReach : 10.0;
  float height = _RippleHeight > 0.0 ? _RippleHeight : 5.0;
  float h = 0.0;
  for (int i = 0; i < 10; ++i) {
    vec4 c = _CollisionVectors[i];
    if (c.w <= 0.0) continue;
    float x = distance(p, c.xy) - c.w * reach;
    float envelope = exp(-x * x * 0.25) * (1.0 - c.w);
    h += c.z * height * envelope * cos(x * 2.0 + _CollisionWaveOffsets[i] * 6.2831853);
  }
  return h;
}

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  float h = Ripples(world.xz);
  const float e = 0.15;
  float dx = Ripples(world.xz + vec2(e, 0.0)) - Ripples(world.xz - vec2(e, 0.0));
  float dz = Ripples(world.xz + vec2(0.0, e)) - Ripples(world.xz - vec2(0.0, e));
  world.y += h;
  vNormal = normalize(vec3(-dx / (2.0 * e), 1.0, -dz / (2.0 * e)));
  vWorldPos = world.xyz;
  vColor = aColor;
  vCrest = h;
  gl_Position = uViewProj * world;
}
