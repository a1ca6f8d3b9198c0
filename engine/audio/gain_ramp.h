#pragma once

namespace engine::audio_detail {

// A level over one block of frames: linear from `start` by `step` per frame, then held at
// `target`.
struct Glide {
  float start = 1.f;
  float step = 0.f;
  float target = 1.f;
  float At(int frame) const {
    const float g = start + step * static_cast<float>(frame);
    if (step > 0.f) return g < target ? g : target;
    if (step < 0.f) return g > target ? g : target;
    return start;
  }
  bool Silent() const { return start == 0.f && target == 0.f; }
};

// A level that glides linearly to each new target over `frames` frames instead of jumping
// (a jump clicks). Advanced frame-exactly however the mix is cut into blocks.
template <int Frames>
struct GainRamp {
  float current = 1.f;
  float target = 1.f;
  float step = 0.f;

  void Retarget(float t) {
    if (t == target) return;
    target = t;
    step = (target - current) / static_cast<float>(Frames);
  }
  void Snap(float t) {
    current = target = t;
    step = 0.f;
  }
  // The glide over the next `frames` frames; moves past them.
  Glide Take(int frames) {
    if (current == target) return Glide{current, 0.f, target};
    const Glide g{current, step, target};
    const float moved = current + step * static_cast<float>(frames);
    current = (step > 0.f ? moved >= target : moved <= target) ? target : moved;
    return g;
  }
};

}  // namespace engine::audio_detail
