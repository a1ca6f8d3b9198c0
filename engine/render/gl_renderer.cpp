/*
 * Draws a built frame through OpenGL into an own framebuffer, then copies that to the window or
 * reads it back as pixels. Create opens a context if needed and Init builds the programs, buffers,
 * vertex arrays and main target. For each frame, Draw matches the target to the screen size, waits
 * for a free frame slot, lets DrawInto issue the passes and leaves a fence. DrawInto packs
 * instances into shared buffers, so the batch helpers only move attribute pointers. Its passes
 * follow a fixed order, with depth-writing ones first, then blended ones, image effects and the
 * overlay. Captures use the same DrawInto with a temporary target and no overlay.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/gl_image_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
constexpr GLuint kInstanceFirstAttrib = 2;  // model matrix columns 2..5, colour 6

// With a buffer bound, GL reads the pointer argument of attribute and draw calls as a byte offset
// into that buffer; this makes the cast.
void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

// Looked up on the first call and then held by the static pointer, so the mesh stays alive and
// keeps its id between frames.
const Mesh& Disc() {
  static const std::shared_ptr<const Mesh> disc = MeshLibrary::Find("Disc");
  return *disc;
}
}  // namespace

std::unique_ptr<GLRenderer> GLRenderer::Create(const GLRendererOptions& options,
                                               std::string* error) {
  std::string why;
  // A window that is already open is reused as it is: Window::Create is not called for it.
  if (!Window::exists() && !Window::Create(options, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  std::unique_ptr<GLRenderer> r(new GLRenderer());
  // On failure r goes out of scope, so the destructor frees whatever Init had built up to that
  // point.
  if (!r->Init(options, why)) {
    Log::Error("GLRenderer: " + why);
    if (error) *error = why;
    return nullptr;
  }
  return r;
}

// Needs a current context. The order matters: stream buffers must exist before the vertex arrays
// that record their ids, and the size and sample count must be settled before the main target is
// made.
bool GLRenderer::Init(const GLRendererOptions& options, std::string& error) {
  offscreen_ = Window::offscreen();
  // glGetString returns null when no context is current, which makes it a cheap first test before
  // any object is created.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!renderer || !version) {
    error = "no current OpenGL context";
    return false;
  }
  deviceName_ = std::string(renderer) + " / " + version;
  width_ = offscreen_ ? std::max(1, options.width) : std::max(1, Window::drawableWidth());
  height_ = offscreen_ ? std::max(1, options.height) : std::max(1, Window::drawableHeight());
  // Zero is a real request for no multisampling; only a negative value picks the default.
  samples_ = options.msaaSamples >= 0 ? options.msaaSamples : (offscreen_ ? 0 : 4);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Capped to what the driver offers: a request for 16 where the limit is 8 gives 8.
  samples_ = std::min(samples_, static_cast<int>(maxSamples));

  const std::string dir =
      options.shaderDir.empty()
          ? (std::filesystem::path(Application::contentPath()) / "shaders").string()
          : options.shaderDir;
  struct Named {
    GlProgram* p;
    const char* name;
  };
  for (const Named& n :
       {Named{&lit_, "lit"}, Named{&sky_, "sky"}, Named{&shadow_, "shadow"}, Named{&line_, "line"},
        Named{&particle_, "particle"}, Named{&textured_, "textured"}}) {
    if (!n.p->Load(dir, n.name, error)) return false;
  }

  for (GlStreamBuffer* b :
       {&instanceVbo_, &lineVbo_, &lineIbo_, &particleVbo_, &textVbo_, &overlayVbo_}) {
    b->Create();
  }
  images_ = std::make_unique<GlImageDevice>(dir);
  // The core profile refuses to draw without a bound vertex array, even when no attributes are
  // read, as for the sky triangle.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &lineVao_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_.id());
  // The element buffer binding is stored in the bound vertex array, so lineVao_ has to be bound
  // first. Array buffers differ: their id is captured by each glVertexAttribPointer call.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        Offset(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        Offset(offsetof(LineVertex, color)));

  // Two triangles forming a unit square centred on the origin. All billboards share these six
  // corners.
  const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleCornerVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, Offset(0));
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.id());
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), Offset(0));
  // Divisor 1 advances the attribute once per billboard instead of once per corner; attribute 0
  // keeps stepping through the corners.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                        Offset(offsetof(BillboardInstance, color)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &quadIbo_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  // Enabling is stored in the vertex array and done once. The pointers set next are only a start:
  // they are moved for every text batch.
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  BindTextVertices(0);

  glGenVertexArrays(1, &overlayVao_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        Offset(offsetof(Vertex2D, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                        Offset(offsetof(Vertex2D, color)));
  // Unbound so that a later element buffer binding cannot change overlayVao_ by accident.
  glBindVertexArray(0);

  // One opaque white texel, bound for texts and overlay commands whose texture id is 0.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = CreateTexture(1, 1, white, false).id;

  if (!MakeTarget(main_, width_, height_, samples_, error)) return false;
  Screen::SetSize(width_, height_);
  // GL keeps an error flag until it is read, so one check here catches a failure in any of the
  // setup calls above.
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

GLRenderer::~GLRenderer() {
  // Goes first, while the context may still exist, because the early return below would otherwise
  // leave it to member destruction.
  images_.reset();
  if (!Window::exists()) return;  // the context is gone with the window
  // A slot is null until a frame has used it, and again after its fence has been waited for.
  for (GLsync& f : frameFences_) {
    if (f) glDeleteSync(f);
  }
  FreeTarget(main_);
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (GlStreamBuffer* b :
       {&instanceVbo_, &lineVbo_, &lineIbo_, &particleVbo_, &textVbo_, &overlayVbo_}) {
    b->Destroy();
  }
  const GLuint buffers[] = {particleCornerVbo_, quadIbo_};
  glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
  const GLuint vaos[] = {emptyVao_, lineVao_, particleVao_, textVao_, overlayVao_};
  glDeleteVertexArrays(static_cast<GLsizei>(std::size(vaos)), vaos);
  glDeleteTextures(1, &whiteTexture_);
}

// Builds a single-sample framebuffer with a colour texture, and with samples > 0 a multisampled
// one beside it. Drawing goes to the multisampled one when present and is resolved into the
// texture at the end. On failure t is left empty; on success framebuffer 0 is bound.
bool GLRenderer::MakeTarget(Target& t, int width, int height, int samples, std::string& error) {
  // Lets the same target be rebuilt at another size without leaking; its old image is lost.
  FreeTarget(t);
  t.width = std::max(1, width);
  t.height = std::max(1, height);
  t.samples = samples;
  glGenTextures(1, &t.colorTex);
  glBindTexture(GL_TEXTURE_2D, t.colorTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  // The default minification filter expects mipmaps. With only level 0 present the texture would
  // be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depthRb);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTex, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
  // Only this framebuffer is essential, so its failure fails the whole target, unlike the
  // multisampled one below.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "frame buffer of " + std::to_string(t.width) + "x" + std::to_string(t.height) +
            " is incomplete";
    FreeTarget(t);
    return false;
  }
  if (samples > 0) {
    glGenRenderbuffers(1, &t.msColorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, t.width, t.height);
    glGenRenderbuffers(1, &t.msDepthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, t.width,
                                     t.height);
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Drop multisampling rather than fail.
      Log::Warning("GLRenderer: multisampled frame buffer unavailable; drawing without it");
      glDeleteFramebuffers(1, &t.msFbo);
      glDeleteRenderbuffers(1, &t.msColorRb);
      glDeleteRenderbuffers(1, &t.msDepthRb);
      // A zero msFbo is what the drawing code tests to pick fbo instead and to skip the resolve.
      t.msFbo = t.msColorRb = t.msDepthRb = 0;
      t.samples = 0;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

// Zero ids mark parts that were never made. Resetting t at the end means a second call finds
// nothing to delete.
void GLRenderer::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.colorTex) glDeleteTextures(1, &t.colorTex);
  if (t.depthRb) glDeleteRenderbuffers(1, &t.depthRb);
  if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
  if (t.msColorRb) glDeleteRenderbuffers(1, &t.msColorRb);
  if (t.msDepthRb) glDeleteRenderbuffers(1, &t.msDepthRb);
  t = Target{};
}

// An empty size returns a handle with id 0, which UpdateTexture and DestroyTexture ignore and
// drawing replaces with white. A null rgba only reserves storage, with undefined contents.
TextureHandle GLRenderer::CreateTexture(int w, int h, const std::uint8_t* rgba, bool linearFilter) {
  if (w <= 0 || h <= 0) {
    Log::Error("GLRenderer: texture size " + std::to_string(w) + "x" + std::to_string(h) +
               " is empty");
    return {};
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are packed at w * 4 bytes. The setting is global, and a leftover value of 8 would make GL
  // skip 4 bytes after each row of odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return TextureHandle{id, w, h};
}

// Replaces the whole image at the size stored in the handle, so rgba must hold width * height * 4
// bytes. The storage is kept and cannot change size here.
void GLRenderer::UpdateTexture(TextureHandle texture, const std::uint8_t* rgba) {
  if (texture.id == 0 || !rgba) return;
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  rgba);
}

void GLRenderer::DestroyTexture(TextureHandle texture) {
  // The white texture is shared by everything drawn without a texture, so a caller cannot delete
  // it through a handle.
  if (texture.id == 0 || texture.id == whiteTexture_) return;
  const GLuint id = texture.id;
  glDeleteTextures(1, &id);
}

// Only records the new size. The target is rebuilt by the next Draw, which sees that main_ no
// longer matches, so main_ holds the old image until then.
void GLRenderer::Resize(int width, int height) {
  if (!offscreen_) {
    Window::Resize(width, height);
    // The window may have more pixels than the units it was sized in, as on high-density displays,
    // so the size is read back.
    width = Window::drawableWidth();
    height = Window::drawableHeight();
  }
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  Screen::SetSize(width_, height_);
}

// Returns the GPU copy of a mesh, sending the data again only when its version has changed. The
// entry is found by mesh id, and the vao test covers a new entry, whose version 0 might happen to
// match. References into the map stay valid when other meshes are added.
GLRenderer::GpuMesh& GLRenderer::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.id()];
  if (g.vao && g.version == mesh.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    // Attributes 2 to 6 advance once per instance. Their pointers are left unset because they
    // depend on the batch; BindInstances must set them before each draw.
    for (GLuint a = kInstanceFirstAttrib; a < kInstanceFirstAttrib + 5; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  // Also needed on a re-upload: with g.vao bound this touches only this mesh's element binding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(mesh.indices().size());
  g.version = mesh.version();
  return g;
}

// Deletes the GPU copies of meshes whose ids have been reported as released. An id may be missing
// from the map if that mesh was never drawn. released_ is a member so its memory is reused from
// frame to frame.
void GLRenderer::ReleaseMeshes() {
  released_.clear();
  Mesh::TakeReleasedIds(released_);
  for (std::uint64_t id : released_) {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) continue;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
  }
}

// Needs the mesh's vertex array bound, since the pointers are stored there. OpenGL 3.3 has no draw
// call with a base instance, so the start is moved instead: for firstInstance 3 and c = 2,
// attribute 4 begins at 3 * sizeof(InstanceData) plus the model offset plus two Vec4.
void GLRenderer::BindInstances(std::size_t firstInstance) {
  // The VAO holds the mesh; the instance columns point into this frame's shared buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id());
  const std::size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(kInstanceFirstAttrib + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
  }
  glVertexAttribPointer(kInstanceFirstAttrib + 4, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        Offset(base + offsetof(InstanceData, color)));
}

// Needs textVao_ bound, because the new pointers are stored in the current vertex array.
void GLRenderer::BindTextVertices(std::size_t firstVertex) {
  // The quad indices count from zero; each batch's vertices are found by moving the pointers.
  glBindBuffer(GL_ARRAY_BUFFER, textVbo_.id());
  const std::size_t base = firstVertex * sizeof(TexturedVertex);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex),
                        Offset(base + offsetof(TexturedVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex),
                        Offset(base + offsetof(TexturedVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TexturedVertex),
                        Offset(base + offsetof(TexturedVertex, color)));
}

ImageDevice& GLRenderer::imageDevice() {
  return *images_;
}

void GLRenderer::SetLightUniforms(GlProgram& p) {
  const RenderSettings& rs = RenderSettings::Get();
  p.Set("uLightDir", glm::normalize(rs.lightDirection));
  p.Set("uLightColor", rs.lightColor * rs.lightIntensity);
  p.Set("uAmbientSky", rs.ambientSkyColor);
  p.Set("uAmbientGround", rs.ambientGroundColor);
}

// A shader name that the library cannot find falls back to lit_, so the batch is still drawn.
// Callers compare the returned address with lit_ to tell the two cases apart.
GlProgram& GLRenderer::ProgramFor(const Material& m) {
  if (m.builtInShader()) return lit_;
  GlProgram* p = images_->shaders().Find(m.shader);
  return p ? *p : lit_;
}

// Uniform values belong to one program object, so every program that uses the scene needs its own
// call each frame.
void GLRenderer::SetSceneUniforms(GlProgram& p, const FrameData& frame) {
  const RenderSettings& rs = RenderSettings::Get();
  p.Set("uViewProj", frame.view.viewProjection);
  p.Set("uCameraPos", frame.view.position);
  p.Set("uFogColor", rs.fogColor);
  p.Set("uFogStart", rs.fogStart);
  p.Set("uFogEnd", rs.fogEnd);
  p.Set("uFogEnabled", rs.fog ? 1.0f : 0.0f);
}

// Expects lit_ in use with its scene and light uniforms set, drawing_ pointing at the frame, and
// the shared instance buffer uploaded. offsetBase is the place of the list's first batch in
// batchOffsets_.
void GLRenderer::DrawBatches(const std::vector<MeshBatch*>& batches, std::size_t offsetBase,
                             FrameStats& stats) {
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const MeshBatch& b = *batches[i];
    // Skipped batches still own an entry in batchOffsets_, so i stays in step with it.
    if (b.instances.empty() || b.mesh->indices().empty()) continue;
    const Material& m = *b.material;
    GlProgram& program = ProgramFor(m);
    if (&program != &lit_) {
      // A material with a program of its own: scene and light as for lit meshes, then its
      // properties; lit_ is back in use for the next batch.
      program.Use();
      SetSceneUniforms(program, *drawing_);
      SetLightUniforms(program);
      program.Set("uTime", Time::time());
      GlShaderLibrary::ApplyMaterial(program, m);
    }
    lit_.Set("uUnlit", m.unlit() ? 1.0f : 0.0f);
    lit_.Set("uEmission",
             m.IsKeywordEnabled("_EMISSION") ? Vec3(m.GetColor("_EmissionColor")) : Vec3(0.0f));
    lit_.Set("uGloss", Clamp01(m.GetFloat("_Glossiness", 0.15f)));
    GpuMesh& g = Upload(*b.mesh);
    glBindVertexArray(g.vao);
    // Opaque batches of 3 and 2 instances followed by a transparent one give offsets 0, 3 and 5.
    // The transparent list is drawn with offsetBase 2, so its first batch reads from instance 5.
    BindInstances(batchOffsets_[offsetBase + i]);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, Offset(0),
                            static_cast<GLsizei>(b.instances.size()));
    if (&program != &lit_) lit_.Use();
    stats.drawCalls += 1;
    stats.batches += 1;
    stats.instances += static_cast<int>(b.instances.size());
    // Ten instances of a mesh with 36 indices count as 120 triangles.
    stats.triangles += static_cast<int>(b.instances.size()) * (g.indexCount / 3);
  }
}

// Keeps an index buffer long enough for the largest text batch. It only grows, and at least
// doubles each time, so rebuilds become rare: with capacity 256, a need for 600 quads gives 1024.
void GLRenderer::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadIndexCapacity_) return;
  std::size_t cap = std::max<std::size_t>(quadIndexCapacity_ * 2, 256);
  while (cap < quads) cap *= 2;
  std::vector<std::uint32_t> idx(cap * 6);
  for (std::size_t q = 0; q < cap; ++q) {
    const auto v = static_cast<std::uint32_t>(q * 4);
    // Four vertices per quad become two triangles that share the first and third corner: quad 1
    // yields 4, 5, 6 and 4, 6, 7.
    const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(pattern, pattern + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  // Bound first so that the element buffer binding lands in textVao_ and not in whichever vertex
  // array was current.
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
               idx.data(), GL_STATIC_DRAW);
  quadIndexCapacity_ = cap;
}

void GLRenderer::Draw(const FrameData& frame, FrameStats& stats) {
  if (!offscreen_) {
    // Follow the window: the frame is drawn at its pixel size.
    const int w = Window::drawableWidth(), h = Window::drawableHeight();
    // A drawable size of zero, as a minimised window can report, is ignored and the last size is
    // kept.
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
      width_ = w;
      height_ = h;
      Screen::SetSize(w, h);
    }
  }
  if (main_.width != width_ || main_.height != height_) {
    std::string error;
    // The frame is dropped before a slot is taken, so the fences stay in order.
    if (!MakeTarget(main_, width_, height_, samples_, error)) {
      Log::Error("GLRenderer: " + error);
      return;
    }
  }
  WaitForFrameSlot();
  DrawInto(main_, frame, stats, true);
  EndFrameSlot();
}

void GLRenderer::WaitForFrameSlot() {
  // The driver queues frames without bound when nothing waits for them (offscreen there is no
  // swap; a window without vertical sync has none that blocks): every queued frame holds its
  // commands and data. Wait here until the oldest frame in flight has been drawn.
  GLsync& oldest = frameFences_[frameSlot_];
  if (!oldest) return;
  constexpr GLuint64 kSecond = 1000000000ull;
  // The flush bit sends the queued commands off first; a fence still sitting in the queue would
  // never signal. Any result but a timeout ends the wait.
  if (glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond) == GL_TIMEOUT_EXPIRED) {
    Log::Warning("GLRenderer: a frame took over a second to draw");
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
  }
  glDeleteSync(oldest);
  oldest = nullptr;
}

void GLRenderer::EndFrameSlot() {
  // Placed after the frame's last command, so it signals once everything before it has finished on
  // the GPU.
  frameFences_[frameSlot_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  // Moves on to the slot holding the older fence, which the next WaitForFrameSlot checks.
  frameSlot_ = (frameSlot_ + 1) % kFramesInFlight;
}

// Draws the frame into t and leaves the finished image in t.fbo, whether or not t is multisampled.
// Passes set the state they depend on, and their order decides what covers what, so moving one
// means checking the depth, blend and cull state around it.
void GLRenderer::DrawInto(Target& t, const FrameData& frame, FrameStats& stats, bool withOverlay) {
  ReleaseMeshes();
  // Lets DrawBatches reach the frame's view when a material brings its own program.
  drawing_ = &frame;
  const RenderSettings& rs = RenderSettings::Get();
  const FrameView& v = frame.view;
  glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo ? t.msFbo : t.fbo);
  glViewport(0, 0, t.width, t.height);
  const Vec3 clear =
      v.clearFlags == CameraClearFlags::Skybox ? rs.skyHorizonColor : Vec3(v.background);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  // glClear obeys the depth mask. With depth writes off, the old depth values would survive and
  // hide the new frame.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (v.hasCamera && v.clearFlags == CameraClearFlags::Skybox) {
    glDisable(GL_DEPTH_TEST);
    // The sky leaves the cleared depth untouched, so all later geometry can cover it.
    glDepthMask(GL_FALSE);
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(v.viewProjection));
    sky_.Set("uCameraPos", v.position);
    sky_.Set("uTop", rs.skyTopColor);
    sky_.Set("uHorizon", rs.skyHorizonColor);
    sky_.Set("uBottom", rs.skyBottomColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls += 1;
    stats.triangles += 1;
  }

  if (v.hasCamera) {
    // All instances of the frame go up in one buffer; batches point into it.
    instanceStaging_.clear();
    batchOffsets_.clear();
    for (const auto* list : {&frame.opaque, &frame.transparent}) {
      for (const MeshBatch* b : *list) {
        batchOffsets_.push_back(instanceStaging_.size());
        instanceStaging_.insert(instanceStaging_.end(), b->instances.begin(), b->instances.end());
      }
    }
    // Shadow instances sit behind those of all batches in the same buffer, so one start index is
    // enough for them.
    const std::size_t shadowOffset = instanceStaging_.size();
    instanceStaging_.insert(instanceStaging_.end(), frame.shadows.begin(), frame.shadows.end());
    if (!instanceStaging_.empty()) {
      instanceVbo_.Upload(GL_ARRAY_BUFFER, instanceStaging_.data(),
                          instanceStaging_.size() * sizeof(InstanceData));
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    lit_.Use();
    SetSceneUniforms(lit_, frame);
    SetLightUniforms(lit_);
    DrawBatches(frame.opaque, 0, stats);

    // Ropes are solid: drawn with the opaque geometry, writing depth (blended, so a line
    // given a translucent colour still shows it).
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of 1 so that an opaque target stays opaque: 0.5 drawn over
    // 1.0 gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!frame.lineIndices.empty()) {
      line_.Use();
      SetSceneUniforms(line_, frame);
      // Comes before the uploads because an element buffer binding goes to the current vertex
      // array.
      glBindVertexArray(lineVao_);
      lineVbo_.Upload(GL_ARRAY_BUFFER, frame.lineVertices.data(),
                      frame.lineVertices.size() * sizeof(LineVertex));
      lineIbo_.Upload(GL_ELEMENT_ARRAY_BUFFER, frame.lineIndices.data(),
                      frame.lineIndices.size() * sizeof(std::uint32_t));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frame.lineIndices.size()), GL_UNSIGNED_INT,
                     Offset(0));
      stats.drawCalls += 1;
      stats.triangles += static_cast<int>(frame.lineIndices.size() / 3);
    }

    // From here on geometry is tested against depth but does not write it, so blended surfaces
    // cannot cut holes in one another.
    glDepthMask(GL_FALSE);

    if (!frame.shadows.empty()) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Negative values pull the discs slightly towards the viewer, so one lying flat on a surface
      // does not flicker against it in the depth test.
      glPolygonOffset(-1.0f, -4.0f);
      glDisable(GL_CULL_FACE);
      shadow_.Use();
      SetSceneUniforms(shadow_, frame);
      GpuMesh& g = Upload(Disc());
      glBindVertexArray(g.vao);
      BindInstances(shadowOffset);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, Offset(0),
                              static_cast<GLsizei>(frame.shadows.size()));
      stats.drawCalls += 1;
      stats.triangles += static_cast<int>(frame.shadows.size()) * (g.indexCount / 3);
      glDisable(GL_POLYGON_OFFSET_FILL);
    }

    if (!frame.transparent.empty()) {
      glEnable(GL_CULL_FACE);
      // Another program may be in use by now. The scene and light uniforms set for the opaque pass
      // are still stored in lit_ and need not be sent again.
      lit_.Use();
      // Their instances follow the opaque ones in the shared buffer.
      DrawBatches(frame.transparent, frame.opaque.size(), stats);
      glDisable(GL_CULL_FACE);
    }

    if (!frame.billboards.empty()) {
      particle_.Use();
      SetSceneUniforms(particle_, frame);
      particle_.Set("uCameraRight", v.right);
      particle_.Set("uCameraUp", v.up);
      glBindVertexArray(particleVao_);
      particleVbo_.Upload(GL_ARRAY_BUFFER, frame.billboards.data(),
                          frame.billboards.size() * sizeof(BillboardInstance));
      glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.billboards.size()));
      stats.drawCalls += 1;
      stats.triangles += static_cast<int>(frame.billboards.size()) * 2;
    }

    if (!frame.texts.empty()) {
      textured_.Use();
      textured_.Set("uMatrix", v.viewProjection);
      // The uniform holds a texture unit number, not a texture id; it matches the unit made active
      // next.
      textured_.Set("uTexture", 0);
      glActiveTexture(GL_TEXTURE0);
      // One upload for every text of the frame: rewriting a buffer between draws would make
      // the driver wait for the draw before it.
      textStaging_.clear();
      std::size_t maxQuads = 0;
      for (const TextBatch* tb : frame.texts) {
        textStaging_.insert(textStaging_.end(), tb->vertices.begin(), tb->vertices.end());
        // The largest batch counts, not the sum, since every batch starts again at index 0:
        // batches of 40 and 12 vertices need 10 quads.
        maxQuads = std::max(maxQuads, tb->vertices.size() / 4);
      }
      EnsureQuadIndices(maxQuads);
      glBindVertexArray(textVao_);
      textVbo_.Upload(GL_ARRAY_BUFFER, textStaging_.data(),
                      textStaging_.size() * sizeof(TexturedVertex));
      std::size_t first = 0;
      for (const TextBatch* tb : frame.texts) {
        const std::size_t count = tb->vertices.size();
        if (count == 0) continue;
        BindTextVertices(first);
        first += count;
        glBindTexture(GL_TEXTURE_2D, tb->texture.id ? tb->texture.id : whiteTexture_);
        // Eight vertices are two quads, hence 12 indices. Dividing first drops an incomplete last
        // quad.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_INT,
                       Offset(0));
        stats.drawCalls += 1;
        stats.triangles += static_cast<int>(count / 2);
      }
    }
    // The camera's image effects work on the 3D view; the overlay goes over their result.
    images_->RunCameraEffects(
        Camera::main(),
        GlFrameTarget{t.msFbo ? t.msFbo : t.fbo, t.fbo, t.colorTex, t.width, t.height}, stats);
  }

  if (withOverlay && !frame.overlay.empty()) {
    // The overlay sets its whole state again: the 3D passes are skipped when there is no camera,
    // and image effects may have changed it when there is one.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    textured_.Use();
    // Maps overlay coordinates to pixels with the origin at the bottom left: (0, 0) is that corner
    // and (width, height) the top right.
    textured_.Set("uMatrix", glm::ortho(0.0f, static_cast<float>(t.width), 0.0f,
                                        static_cast<float>(t.height)));
    textured_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    // All commands share this one upload and each draws its own range of it, in list order, so
    // later ones cover earlier ones.
    overlayVbo_.Upload(GL_ARRAY_BUFFER, frame.overlayVertices.data(),
                       frame.overlayVertices.size() * sizeof(Vertex2D));
    for (const OverlayCommand& c : frame.overlay) {
      glBindTexture(GL_TEXTURE_2D, c.texture.id ? c.texture.id : whiteTexture_);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
      stats.drawCalls += 1;
      stats.triangles += static_cast<int>(c.count / 3);
      // Overlay triangles count in both totals; subtract this one to get those of the 3D view.
      stats.overlayTriangles += static_cast<int>(c.count / 3);
    }
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Runs before the resolve below, so whatever the callbacks add to the multisampled buffer still
  // reaches the final image.
  if (withOverlay) RunAfterOverlayCallbacks();

  if (t.msFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    // Averages the samples into the colour texture. GL requires equal rectangles for such a copy,
    // so any scaling has to wait until Present. Depth is not copied.
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::Present() {
  if (offscreen_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, main_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const int w = Window::drawableWidth(), h = Window::drawableHeight();
  // Scales if the window has changed size since the frame was drawn. That is allowed because
  // main_.fbo has one sample per pixel.
  glBlitFramebuffer(0, 0, main_.width, main_.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Window::SwapBuffers();
}

// Returns tightly packed RGBA rows, bottom row first: a 2x2 target gives 16 bytes. It reads the
// resolved framebuffer, so DrawInto must have finished with t. glReadPixels into memory makes the
// CPU wait for the GPU.
void GLRenderer::ReadTarget(const Target& t, std::vector<std::uint8_t>& rgba) {
  rgba.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

bool GLRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // After a Resize the recorded size differs from the target until the next Draw, so the old image
  // is not returned under a new size.
  if (framesRendered() == 0 || main_.width != width_ || main_.height != height_) {
    // Nothing on the surface yet (or it was resized): draw the scene as it stands.
    BuildFrame(width_, height_, true);
    // Counted into a local that is thrown away, so this extra draw does not show in the caller's
    // figures.
    FrameStats stats;
    Draw(frame_, stats);
  }
  ReadTarget(main_, rgba);
  width = main_.width;
  height = main_.height;
  return true;
}

bool GLRenderer::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  return WritePng(path, rgba, w, h);
}

bool GLRenderer::CaptureCamera(int width, int height, std::vector<std::uint8_t>& rgba) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // Checked up front so that an impossible size gives a clear message with the limit instead of a
  // GL error during allocation.
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    Log::Error("GLRenderer: cannot capture at " + std::to_string(width) + "x" +
               std::to_string(height) + " (limit " + std::to_string(maxSize) + ")");
    return false;
  }
  Target t;
  std::string error;
  // Zero samples, so captures have no multisampling whatever the main target uses.
  if (!MakeTarget(t, width, height, 0, error)) {
    Log::Error("GLRenderer: " + error);
    return false;
  }
  Camera* cam = Camera::main();
  // Set before BuildFrame so the camera's view is built for the capture's proportions, and put
  // back to 0 x 0 once the drawing is done.
  if (cam) cam->SetTargetSize(width, height);
  // Refills frame_, the same member ReadPixels draws from. Only the pixels in main_ survive a
  // capture, not the frame data behind them.
  BuildFrame(width, height, false);
  FrameStats stats;
  DrawInto(t, frame_, stats, false);
  if (cam) cam->SetTargetSize(0, 0);
  // Has to come before FreeTarget, which deletes the framebuffer being read. Target has no
  // destructor, so t must be freed by hand.
  ReadTarget(t, rgba);
  FreeTarget(t);
  return true;
}

bool GLRenderer::SaveScreenshot(const std::string& path, int width, int height) {
  std::vector<std::uint8_t> rgba;
  if (!CaptureCamera(width, height, rgba)) return false;
  return WritePng(path, rgba, width, height);
}

}  // namespace engine
