/*
 * Filters RGBA8 pictures on the CPU, one pixel at a time. Each pass goes through EachPixel, which
 * sizes the output and hands a callback the pixel's byte offset; the callback reads channels as
 * 0..1 floats and writes them back rounded to bytes. The blurs run a horizontal pass into a
 * scratch picture and a vertical one from there into the result, while edge detection takes both
 * directions from the source and merges them. Passes that read neighbours need an output separate
 * from their input, or they would read pixels already changed.
 */
#include "cpu_filters.h"

#include <algorithm>
#include <cmath>

namespace cpu {
namespace {
constexpr float kLuma[3] = {0.299f, 0.587f, 0.114f};

// Byte offset of a pixel's red channel. Coordinates outside the picture are clamped to the border,
// so a kernel hanging over the edge repeats the edge pixel: x = -3 reads column 0.
std::size_t At(const Image& im, int x, int y) {
  x = std::clamp(x, 0, im.width - 1);
  y = std::clamp(y, 0, im.height - 1);
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(im.width) +
          static_cast<std::size_t>(x)) *
         4;
}

std::uint8_t Byte(float v01) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v01, 0.0f, 1.0f) * 255.0f));
}

float Val(const Image& im, std::size_t i) {
  return static_cast<float>(im.rgba[i]) / 255.0f;
}

// Sizes out like in before the first call, so the one offset fits both pictures. Nothing is
// copied: fn has to write all four channels itself.
template <class Fn>
void EachPixel(const Image& in, Image& out, Fn fn) {
  out.width = in.width;
  out.height = in.height;
  out.rgba.resize(in.rgba.size());
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) fn(x, y, At(in, x, y));
  }
}

void GaussianPass(const Image& in, int radius, int dx, int dy, Image& out) {
  // Radius 5 gives sigma 2.5 and 11 weights, the outermost exp(-2), about 0.14. The floor of 0.5
  // keeps radius 0 from dividing zero by zero.
  const float sigma = std::max(static_cast<float>(radius) * 0.5f, 0.5f);
  std::vector<float> w(static_cast<std::size_t>(2 * radius + 1));
  float total = 0;
  for (int k = -radius; k <= radius; ++k) {
    w[static_cast<std::size_t>(k + radius)] =
        std::exp(-static_cast<float>(k * k) / (2 * sigma * sigma));
    total += w[static_cast<std::size_t>(k + radius)];
  }
  EachPixel(in, out, [&](int x, int y, std::size_t o) {
    float sum[4] = {0, 0, 0, 0};
    for (int k = -radius; k <= radius; ++k) {
      const std::size_t i = At(in, x + dx * k, y + dy * k);
      const float wk = w[static_cast<std::size_t>(k + radius)];
      for (int c = 0; c < 4; ++c) sum[c] += Val(in, i + static_cast<std::size_t>(c)) * wk;
    }
    // Dividing by the weight sum keeps flat areas at their brightness. Alpha is blurred along with
    // the colours.
    for (int c = 0; c < 4; ++c) out.rgba[o + static_cast<std::size_t>(c)] = Byte(sum[c] / total);
  });
}

void BilateralPass(const Image& in, int radius, float sw, float tw, bool perChannel, int dx, int dy,
                   Image& out) {
  const float sigma = std::max(static_cast<float>(radius) * 0.5f, 0.5f);
  const float ts = 0.1f;
  EachPixel(in, out, [&](int x, int y, std::size_t o) {
    float centre[4];
    for (int c = 0; c < 4; ++c) centre[c] = Val(in, o + static_cast<std::size_t>(c));
    float sum[4] = {0, 0, 0, 0}, total[4] = {0, 0, 0, 0};
    for (int k = -radius; k <= radius; ++k) {
      const std::size_t i = At(in, x + dx * k, y + dy * k);
      float v[4];
      for (int c = 0; c < 4; ++c) v[c] = Val(in, i + static_cast<std::size_t>(c));
      const float spatial = std::exp(-sw * static_cast<float>(k * k) / (2 * sigma * sigma));
      const float lumaDiff = (v[0] - centre[0]) * kLuma[0] + (v[1] - centre[1]) * kLuma[1] +
                             (v[2] - centre[2]) * kLuma[2];
      for (int c = 0; c < 4; ++c) {
        const float d = perChannel ? v[c] - centre[c] : lumaDiff;
        // With tw = 1 a difference of 0.1 keeps about 0.61 of the spatial weight and one of 0.5
        // almost nothing, so hard edges survive. In luma mode all channels share one difference,
        // so colours of equal luma blend as if they were the same.
        const float wt = spatial * std::exp(-tw * d * d / (2 * ts * ts));
        sum[c] += v[c] * wt;
        total[c] += wt;
      }
    }
    for (int c = 0; c < 3; ++c)
      out.rgba[o + static_cast<std::size_t>(c)] = Byte(sum[c] / std::max(total[c], 1e-6f));
    out.rgba[o + 3] = in.rgba[o + 3];
  });
}

void Gradient(const Image& in, int radius, bool perChannel, int dx, int dy, Image& out) {
  const int r = std::max(radius, 1);
  EachPixel(in, out, [&](int x, int y, std::size_t o) {
    float ahead[3] = {0, 0, 0}, behind[3] = {0, 0, 0};
    for (int k = 1; k <= r; ++k) {
      const std::size_t a = At(in, x + dx * k, y + dy * k), b = At(in, x - dx * k, y - dy * k);
      for (int c = 0; c < 3; ++c) {
        if (perChannel) {
          ahead[c] += Val(in, a + static_cast<std::size_t>(c));
          behind[c] += Val(in, b + static_cast<std::size_t>(c));
        } else {
          ahead[c] += Val(in, a) * kLuma[0] + Val(in, a + 1) * kLuma[1] + Val(in, a + 2) * kLuma[2];
          behind[c] +=
              Val(in, b) * kLuma[0] + Val(in, b + 1) * kLuma[1] + Val(in, b + 2) * kLuma[2];
        }
      }
    }
    // The mean of the r pixels ahead minus the mean of the r behind. Beside a step from 0.2 to 0.8
    // that is 0.6; with r = 5 and the step starting three pixels ahead, 0.36. The sign is dropped
    // because a byte cannot hold it.
    for (int c = 0; c < 3; ++c)
      out.rgba[o + static_cast<std::size_t>(c)] =
          Byte(std::abs(ahead[c] - behind[c]) / static_cast<float>(r));
    out.rgba[o + 3] = 255;
  });
}
}  // namespace

void Identity(const Image& in, Image& tmp, Image& out) {
  EachPixel(in, tmp, [&](int, int, std::size_t o) {
    std::copy_n(in.rgba.begin() + static_cast<std::ptrdiff_t>(o), 4,
                tmp.rgba.begin() + static_cast<std::ptrdiff_t>(o));
  });
  EachPixel(tmp, out, [&](int, int, std::size_t o) {
    std::copy_n(tmp.rgba.begin() + static_cast<std::ptrdiff_t>(o), 4,
                out.rgba.begin() + static_cast<std::ptrdiff_t>(o));
  });
}

void GaussianBlur(const Image& in, int radius, Image& tmp, Image& out) {
  GaussianPass(in, radius, 1, 0, tmp);
  GaussianPass(tmp, radius, 0, 1, out);
}

void BilateralBlur(const Image& in, int radius, float sw, float tw, bool perChannel, Image& tmp,
                   Image& out) {
  BilateralPass(in, radius, sw, tw, perChannel, 1, 0, tmp);
  // The tonal weights here come from the already smoothed tmp, so the result is not that of a full
  // two-dimensional bilateral filter.
  BilateralPass(tmp, radius, sw, tw, perChannel, 0, 1, out);
}

void EdgeDetection(const Image& in, int radius, float multiplier, bool perChannel, bool overlay,
                   Image& alpha, Image& beta) {
  Gradient(in, radius, perChannel, 1, 0, alpha);
  Gradient(in, radius, perChannel, 0, 1, beta);
  // beta holds the vertical gradient and is overwritten by the edge strength; each byte is read
  // before it is replaced, so no third picture is needed.
  for (std::size_t i = 0; i < beta.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      const float gx = Val(alpha, i + c), gy = Val(beta, i + c);
      beta.rgba[i + c] = Byte(std::sqrt(gx * gx + gy * gy) * multiplier);
    }
  }
  if (!overlay) return;
  for (std::size_t i = 0; i < beta.rgba.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c)
      beta.rgba[i + c] = Byte(Val(in, i + c) * (1 - Val(beta, i + c)));
    beta.rgba[i + 3] = in.rgba[i + 3];
  }
}

void Pixelate(const Image& in, int rows, Image& small, Image& out) {
  const float aspect = static_cast<float>(in.width) / static_cast<float>(in.height);
  // The width follows the aspect ratio: 1080 x 1920 at 144 rows gives 81 x 144. At least one
  // column is kept for very narrow pictures.
  small = Image(std::max(1, static_cast<int>(aspect * static_cast<float>(rows))), rows);
  // Down: the source at each small pixel's centre (the nearest source pixel).
  EachPixel(small, small, [&](int x, int y, std::size_t o) {
    const int sx = static_cast<int>((static_cast<float>(x) + 0.5f) * static_cast<float>(in.width) /
                                    static_cast<float>(small.width));
    const int sy = static_cast<int>((static_cast<float>(y) + 0.5f) * static_cast<float>(in.height) /
                                    static_cast<float>(small.height));
    std::copy_n(in.rgba.begin() + static_cast<std::ptrdiff_t>(At(in, sx, sy)), 4,
                small.rgba.begin() + static_cast<std::ptrdiff_t>(o));
  });
  // Up: nearest.
  EachPixel(in, out, [&](int x, int y, std::size_t o) {
    // Integer division stays below the small size. With 1080 columns onto 81, x = 13 still gives 0
    // and x = 14 gives 1.
    const int sx = x * small.width / in.width, sy = y * small.height / in.height;
    std::copy_n(small.rgba.begin() + static_cast<std::ptrdiff_t>(At(small, sx, sy)), 4,
                out.rgba.begin() + static_cast<std::ptrdiff_t>(o));
  });
}

void Posterize(const Image& in, int bins, Image& out) {
  const float n = static_cast<float>(std::max(bins, 1));
  EachPixel(in, out, [&](int, int, std::size_t o) {
    for (std::size_t c = 0; c < 3; ++c) {
      // With 10 bins, byte 100 (0.39) falls into bin 3 and comes out as 3/9, byte 85. Full white
      // would land in bin 10, so it is held at 9. A single bin has no range to spread over and
      // gives mid grey.
      const float bin = std::min(std::floor(Val(in, o + c) * n), n - 1);
      out.rgba[o + c] = Byte(n > 1 ? bin / (n - 1) : 0.5f);
    }
    out.rgba[o + 3] = in.rgba[o + 3];
  });
}

void BlackAndWhite(const Image& in, bool luminance, Image& out) {
  EachPixel(in, out, [&](int, int, std::size_t o) {
    const float r = Val(in, o), g = Val(in, o + 1), b = Val(in, o + 2);
    // Pure green shows the difference: 150 by luma, 85 by the plain average.
    const std::uint8_t grey =
        Byte(luminance ? r * kLuma[0] + g * kLuma[1] + b * kLuma[2] : (r + g + b) / 3);
    out.rgba[o] = out.rgba[o + 1] = out.rgba[o + 2] = grey;
    out.rgba[o + 3] = in.rgba[o + 3];
  });
}

}  // namespace cpu
