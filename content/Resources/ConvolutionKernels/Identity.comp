// Two passes that copy the image: the skeleton every separable filter of this folder follows.
// Each kernel is the code under its KERNEL_<Name> switch; one thread per pixel, 32 x 32 tiles.
layout(local_size_x = 32, local_size_y = 32) in;
layout(rgba8) uniform readonly image2D read;
layout(rgba8) uniform writeonly image2D write;
uniform int radius;
uniform int width;
uniform int height;

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (p.x >= width || p.y >= height) return;
#if defined(KERNEL_FirstPass) || defined(KERNEL_SecondPass)
  imageStore(write, p, imageLoad(read, p));
#endif
}
