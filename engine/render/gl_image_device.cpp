/*
 * Runs images, full-screen passes and compute kernels on the GL context, and chains a camera's
 * image effects over the frame it has just drawn. Images and kernels live in maps under ids
 * counted up from 1, so 0 can mean failure. Copy and the final step of RunCameraEffects both go
 * through DrawFullScreen, which with Dispatch counts passes; RunCameraEffects turns the difference
 * into frame statistics. KeepDepth must have run once before depth is offered to shaders or to
 * ReadCameraDepth. Memory barriers sit wherever a kernel's writes may be read by a later step.
 */
#include "engine/render/gl_image_device.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/post_effect.h"
#include "engine/render/window.h"

namespace engine {
namespace {
constexpr int kSourceUnit = 0;
constexpr int kDepthUnit = 1;

// Acts on the texture bound to the active unit, and the setting stays with that texture until the
// next call.
void SetSampling(bool pointFilter) {
  const GLint filter = pointFilter ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}
}  // namespace

GlImageDevice::GlImageDevice(const std::string& shaderDir)
    : shaderDir_(shaderDir), shaders_(shaderDir) {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Kernels need 4.3 or later: 3.3 and 4.1 give false, 4.3 and 4.6 give true.
  compute_ = major > 4 || (major == 4 && minor >= 3);
  std::string error;
  if (!copy_.Load(shaderDir, "blit", "blit", error)) Log::Error("GlImageDevice: " + error);
  glGenVertexArrays(1, &vao_);
}

GlImageDevice::~GlImageDevice() {
  frameView_.reset();
  if (!Window::exists()) return;  // the context is gone with the window
  for (auto& [id, img] : images_) {
    if (img.fbo) glDeleteFramebuffers(1, &img.fbo);
    // A borrowed image's texture belongs to the frame, so only the framebuffer made for it here is
    // deleted.
    if (img.owned && img.tex) glDeleteTextures(1, &img.tex);
  }
  images_.clear();
  kernels_.clear();
  if (depthFbo_) glDeleteFramebuffers(1, &depthFbo_);
  if (depthTex_) glDeleteTextures(1, &depthTex_);
  glDeleteVertexArrays(1, &vao_);
}

// Returns 0 after logging when a side is zero, negative or above the driver's limit. Otherwise the
// image gets a fresh id; ids are not reused, so a stale one finds nothing.
std::uint32_t GlImageDevice::CreateImage(const RenderTextureDescriptor& d) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (d.width <= 0 || d.height <= 0 || d.width > maxSize || d.height > maxSize) {
    Log::Error("RenderTexture: cannot make " + std::to_string(d.width) + "x" +
               std::to_string(d.height) + " (limit " + std::to_string(maxSize) + ")");
    return 0;
  }
  Image img;
  img.descriptor = d;
  glGenTextures(1, &img.tex);
  glBindTexture(GL_TEXTURE_2D, img.tex);
  // Immutable storage, so compute kernels can bind it as an image.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, d.width, d.height);
  SetSampling(d.pointFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::uint32_t id = nextImage_++;
  images_.emplace(id, img);
  return id;
}

void GlImageDevice::DestroyImage(std::uint32_t image) {
  auto it = images_.find(image);
  if (it == images_.end()) return;
  if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
  if (it->second.owned && it->second.tex) glDeleteTextures(1, &it->second.tex);
  images_.erase(it);
}

// Makes the framebuffer on first use, so images that are only sampled never get one. That first
// call leaves it bound for both drawing and reading, so callers bind what they need afterwards.
// The image is taken by reference for the new name to be kept in images_.
std::uint32_t GlImageDevice::FboOf(Image& img) {
  if (img.fbo) return img.fbo;
  glGenFramebuffers(1, &img.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, img.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, img.tex, 0);
  return img.fbo;
}

bool GlImageDevice::WriteImage(std::uint32_t image, const std::vector<std::uint8_t>& rgba) {
  auto it = images_.find(image);
  if (it == images_.end()) return false;
  const Image& img = it->second;
  glBindTexture(GL_TEXTURE_2D, img.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The upload reads width * height * 4 bytes in tightly packed rows: 8192 bytes for a 64x32
  // image. GL takes the first row as the bottom one.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.descriptor.width, img.descriptor.height, GL_RGBA,
                  GL_UNSIGNED_BYTE, rgba.data());
  return true;
}

bool GlImageDevice::ReadImage(std::uint32_t image, std::vector<std::uint8_t>& rgba) {
  auto it = images_.find(image);
  if (it == images_.end()) return false;
  Image& img = it->second;
  rgba.resize(static_cast<std::size_t>(img.descriptor.width) *
              static_cast<std::size_t>(img.descriptor.height) * 4);
  // Kernel writes through image units are not ordered against glReadPixels without a barrier.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FboOf(img));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.descriptor.width, img.descriptor.height, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

void GlImageDevice::DrawFullScreen(std::uint32_t sourceTex, bool pointFilter, std::uint32_t fbo,
                                   int width, int height, const Material* material) {
  GlProgram* program = &copy_;
  if (material) {
    // A shader the library cannot find falls back to the plain copy, so the image still passes
    // through.
    if (GlProgram* p = shaders_.Find(material->shader)) program = p;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  program->Use();
  glActiveTexture(GL_TEXTURE0 + kSourceUnit);
  glBindTexture(GL_TEXTURE_2D, sourceTex);
  // Set on each draw because filtering is stored in the texture, where an earlier pass may have
  // left the other mode.
  SetSampling(pointFilter);
  program->Set("_MainTex", kSourceUnit);
  // Depth is bound only when some has been kept and the program really uses the uniform; other
  // passes leave the second unit alone.
  if (depthValid_ && program->Location("_CameraDepthTexture") >= 0) {
    glActiveTexture(GL_TEXTURE0 + kDepthUnit);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    program->Set("_CameraDepthTexture", kDepthUnit);
    // Later binds that don't choose a unit expect the first one.
    glActiveTexture(GL_TEXTURE0);
  }
  if (material && program != &copy_) GlShaderLibrary::ApplyMaterial(*program, *material);
  // The vertex array has no attributes, but a core profile refuses to draw without one bound. The
  // vertex shader therefore has to produce the three corners without vertex buffers.
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // A mask left off would also stop later depth clears. Depth test, blending and culling stay
  // disabled, so the next drawer sets what it needs.
  glDepthMask(GL_TRUE);
  ++passes_;
}

void GlImageDevice::Copy(std::uint32_t source, std::uint32_t target, const Material* material) {
  auto s = images_.find(source), t = images_.find(target);
  // Sampling a texture while drawing into it is undefined in GL, so copying an image onto itself
  // does nothing.
  if (s == images_.end() || t == images_.end() || source == target) return;
  // Kernels may have written the source just now.
  glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT | GL_FRAMEBUFFER_BARRIER_BIT);
  Image& dst = t->second;
  DrawFullScreen(s->second.tex, s->second.descriptor.pointFilter, FboOf(dst), dst.descriptor.width,
                 dst.descriptor.height, material);
}

std::uint32_t GlImageDevice::CompileKernel(const std::string& source, const std::string& kernel,
                                           const std::string& label, std::string& error) {
  if (!compute_) {
    error = "this OpenGL context has no compute programs (4.3 needed)";
    return 0;
  }
  auto program = std::make_unique<GlProgram>();
  const std::string full = "#version 430 core\n#define KERNEL_" + kernel + " 1\n#line 1\n" + source;
  if (!program->LoadCompute(full, label, error)) return 0;
  const std::uint32_t id = nextKernel_++;
  kernels_.emplace(id, std::move(program));
  return id;
}

// Erasing the entry destroys its GlProgram, which deletes the GL program; an unknown id is
// ignored.
void GlImageDevice::DestroyKernel(std::uint32_t kernel) {
  kernels_.erase(kernel);
}

void GlImageDevice::Dispatch(std::uint32_t kernel, const std::vector<KernelParam>& params,
                             const std::vector<KernelImage>& images, int groupsX, int groupsY,
                             int groupsZ) {
  auto it = kernels_.find(kernel);
  if (it == kernels_.end()) return;
  GlProgram& p = *it->second;
  p.Use();
  for (const KernelParam& param : params) {
    const int loc = p.Location(param.name);
    // Parameters the kernel doesn't declare, or that the compiler dropped as unused, are skipped.
    if (loc < 0) continue;
    if (param.kind == KernelParam::Kind::Float) {
      glUniform1f(loc, param.f);
    } else {
      glUniform1i(loc, param.i);
    }
  }
  GLuint unit = 0;
  for (const KernelImage& bound : images) {
    auto img = images_.find(bound.image);
    const int loc = p.Location(bound.name);
    // A skipped image uses up no unit: if the second of three is missing, the first and third get
    // units 0 and 1.
    if (img == images_.end() || loc < 0) continue;
    // The format matches the RGBA8 storage made by CreateImage.
    glBindImageTexture(unit, img->second.tex, 0, GL_FALSE, 0, GL_READ_WRITE, GL_RGBA8);
    glUniform1i(loc, static_cast<GLint>(unit));
    ++unit;
  }
  // Earlier passes (draws or kernels) must have landed before this one reads them.
  glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT |
                  GL_FRAMEBUFFER_BARRIER_BIT);
  // A negative count cast straight to unsigned would become huge (-1 gives 4294967295); clamped to
  // 0, the dispatch does no work.
  glDispatchCompute(static_cast<GLuint>(std::max(groupsX, 0)),
                    static_cast<GLuint>(std::max(groupsY, 0)),
                    static_cast<GLuint>(std::max(groupsZ, 0)));
  // Makes this kernel's writes visible to whatever samples, draws into or dispatches over the
  // images next.
  glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT |
                  GL_FRAMEBUFFER_BARRIER_BIT);
  ++passes_;
}

void GlImageDevice::Finish() {
  glFinish();
}

// Copies the frame's depth into a texture of its own, remade only when the frame size changes. The
// blit also resolves a multisampled frame, and GL requires both depth formats to match.
void GlImageDevice::KeepDepth(const GlFrameTarget& frame) {
  if (!depthTex_ || depthWidth_ != frame.width || depthHeight_ != frame.height) {
    if (depthFbo_) glDeleteFramebuffers(1, &depthFbo_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    glGenTextures(1, &depthTex_);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, frame.width, frame.height, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps, and without them this texture would be
    // incomplete and unreadable in shaders.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &depthFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, depthFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    depthWidth_ = frame.width;
    depthHeight_ = frame.height;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.drawFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthFbo_);
  // GL accepts only nearest filtering when depth is blitted.
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                    GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  depthValid_ = true;
}

bool GlImageDevice::ReadCameraDepth(std::vector<float>& depth, int& width, int& height) {
  // On false the caller's outputs are left untouched.
  if (!depthValid_) return false;
  width = depthWidth_;
  height = depthHeight_;
  depth.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, depthFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

void GlImageDevice::RunCameraEffects(Camera* camera, const GlFrameTarget& frame,
                                     FrameStats& stats) {
  if (!camera) return;
  // The list is fixed before any effect runs, so enabling or disabling one during the chain takes
  // effect next frame.
  std::vector<PostEffect*> effects;
  for (PostEffect* e : camera->gameObject().GetComponents<PostEffect>()) {
    if (e->isActiveAndEnabled()) effects.push_back(e);
  }
  if (effects.empty() && !camera->renderDepthTexture) return;
  const std::int64_t passesBefore = passes_;
  if (camera->renderDepthTexture) KeepDepth(frame);
  if (!effects.empty()) {
    // A separate draw framebuffer means the colour has not reached colorTex yet; this blit puts it
    // there for the first effect to sample.
    if (frame.drawFbo != frame.resolveFbo) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.drawFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.resolveFbo);
      glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The drawn frame is the first effect's source, as a borrowed image.
    RenderTextureDescriptor d;
    d.width = frame.width;
    d.height = frame.height;
    // The borrowed image is remade only when the frame's texture or size changes. Testing the id
    // first matters, since looking up 0 with [] would insert an empty entry.
    if (!frameImage_ || images_[frameImage_].tex != frame.colorTex ||
        images_[frameImage_].descriptor.width != d.width ||
        images_[frameImage_].descriptor.height != d.height) {
      if (frameImage_) DestroyImage(frameImage_);
      frameImage_ = nextImage_++;
      // Marked as not owned, so DestroyImage leaves the frame's texture alone.
      images_.emplace(frameImage_, Image{d, frame.colorTex, 0, false});
      frameView_ = RenderTexture::Borrow(id(), frameImage_, d);
    }
    for (auto& p : ping_) {
      if (!p || p->width() != d.width || p->height() != d.height || !p->IsCreated()) {
        p = RenderTexture::Make(d);
        if (!p) return;
      }
    }
    RenderTexture* source = frameView_.get();
    for (std::size_t i = 0; i < effects.size(); ++i) {
      // Each effect writes the image the previous one did not. With three effects the path is
      // frame to ping_[0], to ping_[1], to ping_[0], which is then drawn back.
      RenderTexture* destination = ping_[i % 2].get();
      effects[i]->OnRenderImage(*source, *destination);
      source = destination;
    }
    glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT | GL_FRAMEBUFFER_BARRIER_BIT);
    const Image& last = images_[source->handle()];
    // The source is one of the ping-pong pair here, not the frame's own texture, so drawing into
    // the frame cannot read what it writes.
    DrawFullScreen(last.tex, false, frame.drawFbo, frame.width, frame.height, nullptr);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame.drawFbo);
  glViewport(0, 0, frame.width, frame.height);
  // Dispatches count as well as draws, and so does the final draw back: one effect making a single
  // Copy adds 2 to both figures.
  stats.imagePasses += static_cast<int>(passes_ - passesBefore);
  stats.drawCalls += static_cast<int>(passes_ - passesBefore);
}

}  // namespace engine
