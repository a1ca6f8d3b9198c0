// Each channel falls into one of _NumberOfBins equal bins; bin i of n shows as i / (n - 1), so
// black and white survive. One bin leaves a flat mid grey.
in vec2 vUv;
uniform sampler2D _MainTex;
uniform int _NumberOfBins;
out vec4 fragColor;

void main() {
  vec4 c = texture(_MainTex, vUv);
  float bins = float(max(_NumberOfBins, 1));
  vec3 bin = min(floor(c.rgb * bins), vec3(bins - 1.0));
  vec3 level = bins > 1.0 ? bin / (bins - 1.0) : vec3(0.5);
  fragColor = vec4(level, c.a);
}
