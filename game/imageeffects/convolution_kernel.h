#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/compute_shader.h"
#include "engine/render/post_effect.h"
#include "engine/render/render_texture.h"

// A camera filter that runs a two-pass compute program over every frame; the base runs the
// identity program. Subclasses pick the program and kernels, add parameters and may change
// the pass sequence; the per-frame driver, the two temporaries and the dispatch arithmetic
// stay here.
class ConvolutionKernel : public engine::PostEffect {
 public:
  static constexpr int THREAD_GROUPS = 32;

  std::shared_ptr<engine::ComputeShader> convolution;
  std::int32_t firstPass = -1;
  std::int32_t secondPass = -1;
  std::unique_ptr<engine::RenderTexture> tmp_alpha;
  std::unique_ptr<engine::RenderTexture> tmp_beta;
  bool set = false;
  std::int32_t radius = 5;  // editor-set, at least 1

  void Start() override;
  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
  void OnDestroy() override;
  // Editor validation of edited values.
  virtual void OnValidate();

  // Binds `read` and `write` for the kernel and dispatches one 32 x 32 group per tile, plus one
  // in each direction.
  void ExecutePass(int kernel, engine::RenderTexture& read, engine::RenderTexture& write);

  const char* typeName() const override { return "ConvolutionKernel"; }

 protected:
  virtual std::shared_ptr<engine::ComputeShader> GetComputeShader();
  virtual void FindKernels(engine::ComputeShader& program);
  virtual void SetAdditionalProperties(engine::ComputeShader& program);
  virtual void Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                        engine::RenderTexture& beta);

 private:
  static void EnsureTemporary(std::unique_ptr<engine::RenderTexture>& texture,
                              const engine::RenderTextureDescriptor& descriptor);
};
