// Each screen image effect on a 1080 x 1920 frame: the GPU passes on the offscreen renderer
// (on Mesa's llvmpipe the "GPU" is the CPU, so this shows what our pass structure costs)
// beside a straightforward CPU version of the same filter. Compare BM_Gpu/<Name> with
// BM_Cpu/<Name>.
#include <benchmark/benchmark.h>

#include <memory>

#include "cpu_filters.h"
#include "engine/core/runtime.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image_device.h"
#include "engine/render/renderer.h"
#include "game/imageeffects/image_effect_runner.h"
#include "game/imageeffects/register_image_effect_components.h"

namespace {
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// A busy picture: gradients with a checkerboard of hard edges.
const cpu::Image& Frame() {
  // Built once, on the first call, and then shared read-only, so both sides filter the same
  // picture.
  static const cpu::Image frame = [] {
    cpu::Image im(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t* p =
            &im.rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        // Squares of 40 pixels, in the blue channel only: at y = 0, x = 39 still gives 220 and x =
        // 40 gives 30. Red and green carry the smooth gradients.
        const bool check = ((x / 40) + (y / 40)) % 2 == 0;
        p[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
        p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
        p[2] = check ? 220 : 30;
        p[3] = 255;
      }
    }
    return im;
  }();
  return frame;
}

// Tries to create the renderer at most once per process and remembers the outcome, so after a
// failure each later GPU benchmark is skipped without another attempt.
bool InstallGl() {
  static bool tried = false, ok = false;
  if (tried) return ok;
  tried = true;
  engine::GLRendererOptions o;
  o.offscreen = true;
  // This is only the renderer's own size; the size of the filtered frame goes to runner.Setup.
  o.width = 64;
  o.height = 64;
  auto r = engine::GLRenderer::Create(o);
  if (!r) return false;
  engine::Renderer::Install(std::move(r));
  RegisterImageEffectComponents();
  ok = true;
  return ok;
}

void Gpu(benchmark::State& state, const char* effect, nlohmann::json fields) {
  if (!InstallGl()) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  ImageEffectRunner runner;
  std::string error;
  if (!runner.Setup(effect, fields, kWidth, kHeight, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::uint8_t> out;
  runner.Run(Frame().rgba, out);  // past the start-up frames
  engine::ImageDevice& device = engine::ImageDevice::Current();
  for (auto _ : state) {
    runner.RunFrame();
    // OpenGL may return before the drawing is done, so the wait belongs inside the timed loop;
    // without it mostly the submission would be measured.
    device.Finish();
  }
  // Items are pixels, 2,073,600 an iteration, counted the same way in Cpu so that the two rates
  // can be compared.
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// Times fn(source, a, b) with a as scratch; the result has to end up in b, the one picture kept
// from being optimised away. Both are allocated before the loop and keep their storage between
// iterations, except that Pixelate puts a new small picture into a each time.
template <class Fn>
void Cpu(benchmark::State& state, Fn fn) {
  cpu::Image a(kWidth, kHeight), b(kWidth, kHeight);
  for (auto _ : state) {
    fn(Frame(), a, b);
    benchmark::DoNotOptimize(b.rgba.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// Registers the effects in pairs. A pair is comparable only while both sides use the same
// settings, so a value changed in the json must be changed in the CPU call too.
void Register() {
  using nlohmann::json;
  benchmark::RegisterBenchmark("BM_Gpu/ConvolutionKernel", Gpu, "ConvolutionKernel",
                               json{{"radius", 5}});
  benchmark::RegisterBenchmark("BM_Cpu/ConvolutionKernel", [](benchmark::State& s) {
    Cpu(s, [](const cpu::Image& in, cpu::Image& a, cpu::Image& b) { cpu::Identity(in, a, b); });
  });
  benchmark::RegisterBenchmark("BM_Gpu/GaussianBlur", Gpu, "GaussianBlur", json{{"radius", 5}});
  benchmark::RegisterBenchmark("BM_Cpu/GaussianBlur", [](benchmark::State& s) {
    Cpu(s,
        [](const cpu::Image& in, cpu::Image& a, cpu::Image& b) { cpu::GaussianBlur(in, 5, a, b); });
  });
  benchmark::RegisterBenchmark("BM_Gpu/BilateralBlur", Gpu, "BilateralBlur", json{{"radius", 5}});
  benchmark::RegisterBenchmark("BM_Cpu/BilateralBlur", [](benchmark::State& s) {
    Cpu(s, [](const cpu::Image& in, cpu::Image& a, cpu::Image& b) {
      // The GPU side sets only the radius and leaves the rest to the effect's defaults; the
      // weights and the per-channel flag spelled out here have to agree with those.
      cpu::BilateralBlur(in, 5, 1.0f, 1.0f, true, a, b);
    });
  });
  benchmark::RegisterBenchmark("BM_Gpu/EdgeDetection", Gpu, "EdgeDetection",
                               json{{"radius", 5}, {"overlayAgainstOriginalImage", true}});
  benchmark::RegisterBenchmark("BM_Cpu/EdgeDetection", [](benchmark::State& s) {
    Cpu(s, [](const cpu::Image& in, cpu::Image& a, cpu::Image& b) {
      cpu::EdgeDetection(in, 5, 1.0f, true, true, a, b);
    });
  });
  benchmark::RegisterBenchmark("BM_Gpu/Pixelate", Gpu, "Pixelate", json{{"height", 144}});
  benchmark::RegisterBenchmark("BM_Cpu/Pixelate", [](benchmark::State& s) {
    Cpu(s,
        [](const cpu::Image& in, cpu::Image& a, cpu::Image& b) { cpu::Pixelate(in, 144, a, b); });
  });
  benchmark::RegisterBenchmark("BM_Gpu/Posterize", Gpu, "Posterize", json{{"numberOfBins", 10}});
  benchmark::RegisterBenchmark("BM_Cpu/Posterize", [](benchmark::State& s) {
    // A single pass needs no scratch picture, so the first one is left unused.
    Cpu(s, [](const cpu::Image& in, cpu::Image&, cpu::Image& b) { cpu::Posterize(in, 10, b); });
  });
  benchmark::RegisterBenchmark("BM_Gpu/BlackAndWhite", Gpu, "BlackAndWhite",
                               json{{"conversionMode", "PerceivedBrightness"}});
  benchmark::RegisterBenchmark("BM_Cpu/BlackAndWhite", [](benchmark::State& s) {
    Cpu(s,
        [](const cpu::Image& in, cpu::Image&, cpu::Image& b) { cpu::BlackAndWhite(in, true, b); });
  });
}
}  // namespace

// Written out instead of BENCHMARK_MAIN because the benchmarks are registered at run time, which
// must come before they are run, and because the engine is torn down afterwards.
int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  engine::Runtime::Get().Reset();
  // The GPU benchmarks share one renderer and InstallGl never makes a second, so it can be removed
  // only after the last of them has run.
  engine::Renderer::Install(nullptr);
  benchmark::Shutdown();
  return 0;
}
