#pragma once
#include "game/imageeffects/convolution_kernel.h"

// A separable Gaussian blur of half-width `radius`.
class GaussianBlur : public ConvolutionKernel {
 public:
  const char* typeName() const override { return "GaussianBlur"; }

 protected:
  std::shared_ptr<engine::ComputeShader> GetComputeShader() override;
};
