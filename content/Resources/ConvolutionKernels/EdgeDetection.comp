// Edges in four kernels. The gradients are the difference between the mean of the `radius`
// pixels on one side and on the other (so a step of height 1 reads 1 next to it), stored as
// magnitudes: HorizontalGradient along x, VerticalGradient along y. Combined reads the
// horizontal one from `read` and the vertical one already in `write` and writes
// edgeMultiplier x the length of the two. Overlay darkens the original frame (`read`) where the
// edges in `write` are. Without perChannelEdgeDetection the gradients are of brightness and
// every channel shows the same edge.
layout(local_size_x = 32, local_size_y = 32) in;
layout(rgba8) uniform readonly image2D read;
#ifdef KERNEL_HorizontalGradient
layout(rgba8) uniform writeonly image2D write;
#elif defined(KERNEL_VerticalGradient)
layout(rgba8) uniform writeonly image2D write;
#else
layout(rgba8) uniform image2D write;
#endif
uniform int radius;
uniform int width;
uniform int height;
uniform bool perChannelEdgeDetection;
uniform float edgeMultiplier;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec3 Sample(ivec2 q) {
  vec3 c = imageLoad(read, clamp(q, ivec2(0), ivec2(width - 1, height - 1))).rgb;
  return perChannelEdgeDetection ? c : vec3(dot(c, kLuma));
}

vec3 Gradient(ivec2 p, ivec2 axis) {
  int r = max(radius, 1);
  vec3 ahead = vec3(0.0), behind = vec3(0.0);
  for (int k = 1; k <= r; ++k) {
    ahead += Sample(p + axis * k);
    behind += Sample(p - axis * k);
  }
  return abs(ahead - behind) / float(r);
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (p.x >= width || p.y >= height) return;
#ifdef KERNEL_HorizontalGradient
  imageStore(write, p, vec4(Gradient(p, ivec2(1, 0)), 1.0));
#endif
#ifdef KERNEL_VerticalGradient
  imageStore(write, p, vec4(Gradient(p, ivec2(0, 1)), 1.0));
#endif
#ifdef KERNEL_Combined
  vec3 gx = imageLoad(read, p).rgb;
  vec3 gy = imageLoad(write, p).rgb;
  imageStore(write, p, vec4(clamp(sqrt(gx * gx + gy * gy) * edgeMultiplier, 0.0, 1.0), 1.0));
#endif
#ifdef KERNEL_Overlay
  vec4 original = imageLoad(read, p);
  vec3 edges = imageLoad(write, p).rgb;
  imageStore(write, p, vec4(original.rgb * (1.0 - edges), original.a));
#endif
}
