/*
 * Replaces the base's two passes with gradient kernels: both gradients are taken from the source,
 * each into its own temporary, then merged into beta, the texture the base driver shows.
 */
#include "game/imageeffects/edge_detection.h"

std::shared_ptr<engine::ComputeShader> EdgeDetection::GetComputeShader() {
  return engine::ComputeShader::Load("ConvolutionKernels/EdgeDetection");
}

// The base's firstPass and secondPass stay at -1, as the Convolve below does not use them.
void EdgeDetection::FindKernels(engine::ComputeShader& program) {
  horizontalGradient = program.FindKernel("HorizontalGradient");
  verticalGradient = program.FindKernel("VerticalGradient");
  combined = program.FindKernel("Combined");
  overlay = program.FindKernel("Overlay");
}

void EdgeDetection::SetAdditionalProperties(engine::ComputeShader& program) {
  program.SetBool("perChannelEdgeDetection", perChannelEdgeDetection);
  program.SetFloat("edgeMultiplier", edgeMultiplier);
}

void EdgeDetection::Convolve(engine::RenderTexture& source, engine::RenderTexture& alpha,
                             engine::RenderTexture& beta) {
  ExecutePass(horizontalGradient, source, alpha);
  ExecutePass(verticalGradient, source, beta);
  // "read" holds the horizontal gradient, "write" already the vertical one.
  ExecutePass(combined, alpha, beta);
  // Beta already holds the merged edges, so this pass reads the original frame and works on them
  // in place.
  if (overlayAgainstOriginalImage) ExecutePass(overlay, source, beta);
}
