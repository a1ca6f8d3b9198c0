/*
 * Names the program to load; the passes and radius come from ConvolutionKernel.
 */
#include "game/imageeffects/gaussian_blur.h"

std::shared_ptr<engine::ComputeShader> GaussianBlur::GetComputeShader() {
  return engine::ComputeShader::Load("ConvolutionKernels/GaussianBlur");
}
