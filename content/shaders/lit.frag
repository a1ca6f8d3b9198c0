in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;

uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uUnlit;
uniform vec3 uEmission;
uniform float uGloss;

out vec4 fragColor;

void main() {
  vec3 base = vColor.rgb;
  vec3 color = base;
  if (uUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    vec3 toLight = -normalize(uLightDir);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 viewDir = normalize(uCameraPos - vWorldPos);
    float specular = pow(max(dot(n, normalize(toLight + viewDir)), 0.0), mix(8.0, 64.0, uGloss)) * uGloss;
    color = base * (ambient + uLightColor * diffuse) + uLightColor * specular * 0.5;
  }
  color += uEmission;
  fragColor = vec4(ApplyFog(color, distance(uCameraPos, vWorldPos)), vColor.a);
}
