in vec2 vNdc;

uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;

out vec4 fragColor;

void main() {
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - uCameraPos);
  vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.55, dir.y))
                            : mix(uHorizon, uBottom, smoothstep(0.0, 0.3, -dir.y));
  fragColor = vec4(color, 1.0);
}
