/*
 * Keeps each image as an RGBA byte array in images_, keyed by the id CreateImage returns, and does
 * copies between them on the CPU. WriteImage and ReadImage move whole images in and out, while
 * Copy resamples one image to the size of another. An id that is not in the map changes nothing;
 * the read and write calls report it by returning false.
 */
#include "engine/render/cpu_image_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::uint32_t CpuImageDevice::CreateImage(const RenderTextureDescriptor& descriptor) {
  // The counter starts at 1 and does not go back when an image is destroyed, so a stale id does
  // not soon name a new image.
  const std::uint32_t id = next_++;
  Image& img = images_[id];
  img.descriptor = descriptor;
  img.rgba.assign(
      static_cast<std::size_t>(descriptor.width) * static_cast<std::size_t>(descriptor.height) * 4,
      0);
  return id;
}

void CpuImageDevice::DestroyImage(std::uint32_t image) {
  images_.erase(image);
}

bool CpuImageDevice::WriteImage(std::uint32_t image, const std::vector<std::uint8_t>& rgba) {
  auto it = images_.find(image);
  if (it == images_.end()) return false;
  // The image's own size sets the length: rgba must hold at least width * height * 4 bytes, and
  // any beyond that are ignored.
  std::copy_n(rgba.begin(), static_cast<std::ptrdiff_t>(it->second.rgba.size()),
              it->second.rgba.begin());
  return true;
}

bool CpuImageDevice::ReadImage(std::uint32_t image, std::vector<std::uint8_t>& rgba) {
  auto it = images_.find(image);
  if (it == images_.end()) return false;
  rgba = it->second.rgba;
  return true;
}

void CpuImageDevice::Copy(std::uint32_t source, std::uint32_t target,
                          const Material* /*material*/) {
  auto s = images_.find(source), t = images_.find(target);
  if (s == images_.end() || t == images_.end()) return;
  ++passes_;
  const Image& src = s->second;
  Image& dst = t->second;
  const int sw = src.descriptor.width, sh = src.descriptor.height;
  const int dw = dst.descriptor.width, dh = dst.descriptor.height;
  // Coordinates outside the source repeat its edge pixels, which the bilinear branch relies on at
  // the borders.
  const auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, sw - 1);
    y = std::clamp(y, 0, sh - 1);
    return static_cast<float>(src.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(sw) +
                                        static_cast<std::size_t>(x)) *
                                           4 +
                                       static_cast<std::size_t>(c)]);
  };
  // Results go to a separate buffer and are swapped in at the end, so copying an image onto itself
  // still reads unchanged pixels.
  std::vector<std::uint8_t> out(dst.rgba.size());
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      // Sample at the target pixel's centre, as a full-screen draw does.
      const float u =
          (static_cast<float>(x) + 0.5f) * static_cast<float>(sw) / static_cast<float>(dw);
      const float v =
          (static_cast<float>(y) + 0.5f) * static_cast<float>(sh) / static_cast<float>(dh);
      for (int c = 0; c < 4; ++c) {
        float value = 0.0f;
        if (src.descriptor.pointFilter) {
          value = at(static_cast<int>(u), static_cast<int>(v), c);
        } else {
          const float fx = u - 0.5f, fy = v - 0.5f;
          // floor, not a plain cast: enlarging 2 pixels to 4 gives u = 0.25 and fx = -0.25 at x =
          // 0, so x0 = -1 and ax = 0.75. A cast would give x0 = 0 and a negative weight.
          const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
          const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
          value = (at(x0, y0, c) * (1 - ax) + at(x0 + 1, y0, c) * ax) * (1 - ay) +
                  (at(x0, y0 + 1, c) * (1 - ax) + at(x0 + 1, y0 + 1, c) * ax) * ay;
        }
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) +
             static_cast<std::size_t>(x)) *
                4 +
            static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(value));
      }
    }
  }
  dst.rgba.swap(out);
}

std::uint32_t CpuImageDevice::CompileKernel(const std::string& /*source*/,
                                            const std::string& /*kernel*/,
                                            const std::string& /*label*/, std::string& error) {
  error = "this device has no compute programs";
  return 0;
}

}  // namespace engine
