#pragma once
// Straightforward CPU versions of the screen image effects, the yardstick for the GPU passes:
// the same formulas as the compute programs and shaders, one plain loop per pass over RGBA8
// pictures (bottom row first), with an 8-bit image between passes as on the GPU.
#include <cstdint>
#include <vector>

namespace cpu {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Image() = default;
  Image(int w, int h)
      : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}
};

void Identity(const Image& in, Image& tmp, Image& out);
void GaussianBlur(const Image& in, int radius, Image& tmp, Image& out);
void BilateralBlur(const Image& in, int radius, float spatialWeight, float tonalWeight,
                   bool perChannel, Image& tmp, Image& out);
void EdgeDetection(const Image& in, int radius, float multiplier, bool perChannel, bool overlay,
                   Image& alpha, Image& beta);
void Pixelate(const Image& in, int rows, Image& small, Image& out);
void Posterize(const Image& in, int bins, Image& out);
void BlackAndWhite(const Image& in, bool luminance, Image& out);

}  // namespace cpu
