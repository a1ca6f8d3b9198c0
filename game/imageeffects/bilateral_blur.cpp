/*
 * Supplies the bilateral program and its weights to the two-pass driver in ConvolutionKernel; the
 * weights are sent again for each convolved frame, so an edit shows on the next one.
 */
#include "game/imageeffects/bilateral_blur.h"

#include <algorithm>

std::shared_ptr<engine::ComputeShader> BilateralBlur::GetComputeShader() {
  return engine::ComputeShader::Load("ConvolutionKernels/BilateralBlur");
}

void BilateralBlur::SetAdditionalProperties(engine::ComputeShader& program) {
  program.SetFloat("spatialWeight", spatialWeight);
  program.SetFloat("tonalWeight", tonalWeight);
  program.SetBool("perChannelTonalWeight", perChannelTonalWeight);
}

void BilateralBlur::OnValidate() {
  spatialWeight = std::max(spatialWeight, 0.0f);
  tonalWeight = std::max(tonalWeight, 0.0f);
}
