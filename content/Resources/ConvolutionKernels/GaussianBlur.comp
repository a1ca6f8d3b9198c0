// A separable Gaussian of half-width `radius` (sigma = radius / 2): rows, then columns. Pixels
// past the border repeat the edge, and the weights are normalised, so a flat image stays flat.
layout(local_size_x = 32, local_size_y = 32) in;
layout(rgba8) uniform readonly image2D read;
layout(rgba8) uniform writeonly image2D write;
uniform int radius;
uniform int width;
uniform int height;

vec4 Blur(ivec2 p, ivec2 axis) {
  float sigma = max(float(radius) * 0.5, 0.5);
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int k = -radius; k <= radius; ++k) {
    ivec2 q = clamp(p + axis * k, ivec2(0), ivec2(width - 1, height - 1));
    float w = exp(-float(k * k) / (2.0 * sigma * sigma));
    sum += imageLoad(read, q) * w;
    total += w;
  }
  return sum / total;
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (p.x >= width || p.y >= height) return;
#ifdef KERNEL_FirstPass
  imageStore(write, p, Blur(p, ivec2(1, 0)));
#endif
#ifdef KERNEL_SecondPass
  imageStore(write, p, Blur(p, ivec2(0, 1)));
#endif
}
