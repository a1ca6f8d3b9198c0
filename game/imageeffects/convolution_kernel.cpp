/*
 * Runs a compute program over each frame by way of two temporary textures. Start loads the program
 * and looks up its kernels, and only then raises `set`; until that happens OnRenderImage copies
 * frames unchanged. Each later frame makes sure the temporaries fit, sends the parameters, lets
 * Convolve do the passes and copies the second temporary to the destination.
 */
#include "game/imageeffects/convolution_kernel.h"

#include <algorithm>

#include "game/services/core/dbg.h"

void ConvolutionKernel::Start() {
  convolution = GetComputeShader();
  if (!convolution || !convolution->supported()) {
    // A device without compute (an OpenGL 3.3 context, the null renderer): frames pass
    // through. Said once per run, not per filter or frame.
    static bool told = false;
    if (!told) {
      told = true;
      Dbg::LogWarning(this,
                      "no compute programs on this graphics device: convolution filters pass "
                      "frames through unchanged");
    }
    return;
  }
  FindKernels(*convolution);
  set = true;
}

std::shared_ptr<engine::ComputeShader> ConvolutionKernel::GetComputeShader() {
  return engine::ComputeShader::Load("ConvolutionKernels/Identity");
}

void ConvolutionKernel::FindKernels(engine::ComputeShader& program) {
  firstPass = program.FindKernel("FirstPass");
  secondPass = program.FindKernel("SecondPass");
}

void ConvolutionKernel::SetAdditionalProperties(engine::ComputeShader& /*program*/) {}

// An override must leave the finished picture in the second temporary, because OnRenderImage shows
// that texture alone.
void ConvolutionKernel::Convolve(engine::RenderTexture& source, engine::RenderTexture& /*alpha*/,
                                 engine::RenderTexture& /*beta*/) {
  ExecutePass(firstPass, source, *tmp_alpha);
  ExecutePass(secondPass, *tmp_alpha, *tmp_beta);
}

void ConvolutionKernel::ExecutePass(int kernel, engine::RenderTexture& read,
                                    engine::RenderTexture& write) {
  convolution->SetTexture(kernel, "read", read);
  convolution->SetTexture(kernel, "write", write);
  // The added group covers the remainder of the division: a width of 100 gives 100 / 32 + 1 = 4
  // groups, or 128 pixels. An exact multiple gets a spare group, 64 giving 3, so kernels also run
  // for coordinates outside the picture.
  convolution->Dispatch(kernel, read.width() / THREAD_GROUPS + 1, read.height() / THREAD_GROUPS + 1,
                        1);
}

void ConvolutionKernel::EnsureTemporary(std::unique_ptr<engine::RenderTexture>& texture,
                                        const engine::RenderTextureDescriptor& descriptor) {
  // Made once from the first frame; a new frame size (a resized window) makes it again.
  if (texture && texture->IsCreated() && texture->width() == descriptor.width &&
      texture->height() == descriptor.height)
    return;
  texture = engine::RenderTexture::Make(descriptor);
}

void ConvolutionKernel::OnRenderImage(engine::RenderTexture& source,
                                      engine::RenderTexture& destination) {
  if (!set) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  engine::RenderTextureDescriptor descriptor = source.descriptor();
  // Compute kernels can write only to a texture created with random write; the other settings
  // follow the source.
  descriptor.enableRandomWrite = true;
  EnsureTemporary(tmp_alpha, descriptor);
  EnsureTemporary(tmp_beta, descriptor);
  // The frame passes through if either texture is missing, and the next frame tries to make it
  // again.
  if (!tmp_alpha || !tmp_beta) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  convolution->SetInt("radius", radius);
  convolution->SetInt("width", tmp_alpha->width());
  convolution->SetInt("height", tmp_alpha->height());
  SetAdditionalProperties(*convolution);
  Convolve(source, *tmp_alpha, *tmp_beta);
  engine::Graphics::Blit(*tmp_beta, destination);
}

void ConvolutionKernel::OnDestroy() {
  if (tmp_alpha) tmp_alpha->Release();
  if (tmp_beta) tmp_beta->Release();
}

void ConvolutionKernel::OnValidate() {
  radius = std::max(radius, 1);
}
