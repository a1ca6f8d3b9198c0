#pragma once
#include "game/imageeffects/convolution_kernel.h"

// An edge-preserving blur: neighbours weigh by distance and by how close their colour is.
class BilateralBlur : public ConvolutionKernel {
 public:
  float spatialWeight = 1.0f;  // editor-set, at least 0
  float tonalWeight = 1.0f;    // editor-set, at least 0
  bool perChannelTonalWeight = true;

  // Keeps the weights at least 0; the radius is left as entered.
  void OnValidate() override;

  const char* typeName() const override { return "BilateralBlur"; }

 protected:
  std::shared_ptr<engine::ComputeShader> GetComputeShader() override;
  void SetAdditionalProperties(engine::ComputeShader& program) override;
};
