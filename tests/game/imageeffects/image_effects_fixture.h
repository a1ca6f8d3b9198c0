#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "game/imageeffects/image_effect_runner.h"

namespace ie {

// RGBA pictures, bottom row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Picture() = default;
  Picture(int w, int h, std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
  std::uint8_t* at(int x, int y) {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
  const std::uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

// A clean scene with the effects registered and the null renderer installed.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
};

// As EffectsTest on the offscreen GL renderer (one per test run); skipped without GL.
class GlEffectsTest : public EffectsTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the effect on the picture past its start-up frames.
  Picture Apply(const std::string& effect, const Picture& in,
                const nlohmann::json& fields = nlohmann::json::object(),
                int frames = ImageEffectRunner::kFrames);
  ImageEffectRunner runner_;

 private:
  bool installed_ = false;
};

}  // namespace ie
