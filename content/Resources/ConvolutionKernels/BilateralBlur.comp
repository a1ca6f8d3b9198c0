// An edge-preserving blur of half-width `radius`, rows then columns. A neighbour's weight is a
// spatial term (a Gaussian of its distance, sharpened by spatialWeight) times a tonal term (a
// Gaussian of its colour difference from the centre, sharpened by tonalWeight): across a hard
// edge the tonal term all but vanishes. With perChannelTonalWeight each channel weighs its own
// difference; otherwise one weight from the difference in brightness serves all three.
layout(local_size_x = 32, local_size_y = 32) in;
layout(rgba8) uniform readonly image2D read;
layout(rgba8) uniform writeonly image2D write;
uniform int radius;
uniform int width;
uniform int height;
uniform float spatialWeight;
uniform float tonalWeight;
uniform bool perChannelTonalWeight;

const float kTonalSigma = 0.1;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec4 Filter(ivec2 p, ivec2 axis) {
  float sigma = max(float(radius) * 0.5, 0.5);
  vec4 centre = imageLoad(read, p);
  vec4 sum = vec4(0.0);
  vec4 total = vec4(0.0);
  for (int k = -radius; k <= radius; ++k) {
    ivec2 q = clamp(p + axis * k, ivec2(0), ivec2(width - 1, height - 1));
    vec4 c = imageLoad(read, q);
    float spatial = exp(-spatialWeight * float(k * k) / (2.0 * sigma * sigma));
    vec4 diff = perChannelTonalWeight ? c - centre : vec4(dot(c.rgb - centre.rgb, kLuma));
    vec4 tonal = exp(-tonalWeight * diff * diff / (2.0 * kTonalSigma * kTonalSigma));
    vec4 w = spatial * tonal;
    sum += c * w;
    total += w;
  }
  vec4 outColor = sum / max(total, vec4(1e-6));
  outColor.a = centre.a;
  return outColor;
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (p.x >= width || p.y >= height) return;
#ifdef KERNEL_FirstPass
  imageStore(write, p, Filter(p, ivec2(1, 0)));
#endif
#ifdef KERNEL_SecondPass
  imageStore(write, p, Filter(p, ivec2(0, 1)));
#endif
}
