in vec2 vLocal;
in vec4 vColor;
in vec3 vWorldPos;

uniform vec3 uCameraPos;

out vec4 fragColor;

void main() {
  float r = length(vLocal);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  a *= 1.0 - FogAmount(distance(uCameraPos, vWorldPos));
  fragColor = vec4(vColor.rgb, a);
}
