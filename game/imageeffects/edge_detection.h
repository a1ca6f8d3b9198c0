/*
 * Declares a convolution filter with four kernels of its own; the temporaries and the per-frame
 * driver stay in the base.
 */
#pragma once
#include "game/imageeffects/convolution_kernel.h"

// Edges from horizontal and vertical gradients, optionally laid over the original frame.
class EdgeDetection : public ConvolutionKernel {
 public:
  // Kernel indices, -1 until FindKernels fills them during Start.
  std::int32_t horizontalGradient = -1;
  std::int32_t verticalGradient = -1;
  std::int32_t combined = -1;
  std::int32_t overlay = -1;
  bool perChannelEdgeDetection = true;
  bool overlayAgainstOriginalImage = false;
  // The inherited OnValidate limits only the radius, so zero and negative multipliers are kept.
  float edgeMultiplier = 1.0f;

  const char* typeName() const override { return "EdgeDetection"; }

 protected:
  std::shared_ptr<engine::ComputeShader> GetComputeShader() override;
  void FindKernels(engine::ComputeShader& program) override;
  void SetAdditionalProperties(engine::ComputeShader& program) override;
  void Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                engine::RenderTexture& beta) override;
};
