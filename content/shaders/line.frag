in vec4 vColor;
in vec3 vWorldPos;

uniform vec3 uCameraPos;

out vec4 fragColor;

void main() {
  fragColor = vec4(ApplyFog(vColor.rgb, distance(uCameraPos, vWorldPos)), vColor.a);
}
