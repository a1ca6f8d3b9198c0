in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in float vCrest;

uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  vec3 toLight = -normalize(uLightDir);
  vec3 viewDir = normalize(uCameraPos - vWorldPos);
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float specular = pow(max(dot(n, normalize(toLight + viewDir)), 0.0), 48.0);
  vec3 color = vColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular * 0.6;
  // Crests catch light, troughs darken.
  color = mix(color, vec3(0.95, 0.98, 1.0), clamp(vCrest * 1.5, 0.0, 0.6));
  color *= 1.0 - clamp(-vCrest * 0.8, 0.0, 0.35);
  fragColor = vec4(ApplyFog(color, distance(uCameraPos, vWorldPos)), vColor.a);
}
