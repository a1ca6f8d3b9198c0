/*
 * Owns the one installed renderer and runs the frame steps that concrete renderers share, leaving
 * the drawing itself to their Draw. Overlay triangles gather in pending buffers between frames;
 * RenderFrame moves the camera brains, builds the frame, which takes those buffers over, then
 * draws and presents it. A NullRenderer fills the slot whenever no other renderer is installed, so
 * Get has something to return. The file also holds the PNG writer for bottom-up RGBA pixels.
 */
#include "engine/render/renderer.h"

#include <chrono>

#include <atomic>
#include <filesystem>

#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/cpu_image_device.h"
#include "engine/render/debug_lines.h"
#include "engine/render/null_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> gNextRendererId{1};
// The slot is a function-local static, made on first use, so it works whatever the order of static
// initialisation elsewhere. It is returned by reference so that callers can replace the renderer.
std::unique_ptr<Renderer>& Installed() {
  static std::unique_ptr<Renderer> r;
  return r;
}
int gHookId = 0;
}  // namespace

Renderer::Renderer() : instanceId_(gNextRendererId++) {}
Renderer::~Renderer() = default;

ImageDevice& Renderer::imageDevice() {
  // Made on first request, so a renderer whose images are never asked for through here carries no
  // in-memory device.
  if (!memoryImages_) memoryImages_ = std::make_unique<CpuImageDevice>();
  return *memoryImages_;
}

Renderer& Renderer::Get() {
  auto& r = Installed();
  if (!r) {
    r = std::make_unique<NullRenderer>(Screen::width(), Screen::height());
  }
  return *r;
}

void Renderer::Install(std::unique_ptr<Renderer> renderer) {
  if (!renderer) renderer = std::make_unique<NullRenderer>(Screen::width(), Screen::height());
  Installed() = std::move(renderer);
  Screen::SetSize(Installed()->screenWidth(), Installed()->screenHeight());
  HookIntoRuntime();
}

std::unique_ptr<Renderer> Renderer::Release() {
  // The move leaves the slot null, so it is refilled before returning. The render hook can stay,
  // because it looks the renderer up each time it runs.
  auto out = std::move(Installed());
  Installed() = std::make_unique<NullRenderer>(Screen::width(), Screen::height());
  return out;
}

void Renderer::Shutdown() {
  // The assignment destroys the old renderer while the window and its GL context still exist; the
  // window must go second.
  Installed() = std::make_unique<NullRenderer>(Screen::width(), Screen::height());
  Window::Destroy();
}

void Renderer::HookIntoRuntime() {
  Runtime& rt = Runtime::Get();
  // Without removing the earlier hook, a second install would render each frame twice.
  if (gHookId) rt.RemoveHook(gHookId);
  gHookId = rt.AddHook(
      Phase::Render, [] { Renderer::Get().RenderFrame(); }, kRenderHookOrder);
}

void Renderer::SubmitOverlay(TextureHandle tex, const Vertex2D* verts, std::size_t count) {
  // Keeps whole triangles only: 7 vertices become 6, and 2 become none.
  count -= count % 3;
  if (!verts || count == 0) return;
  // Consecutive submissions with one texture share a draw.
  if (!pendingCommands_.empty() && pendingCommands_.back().texture.id == tex.id) {
    // Only the last command is compared, which preserves submission order: 6 vertices and then 3
    // with one texture make a single draw of 9, but A, B, A stays three draws.
    pendingCommands_.back().count += count;
  } else {
    // The start offset is the buffer size before the vertices are appended below, so the insert
    // must come after this.
    pendingCommands_.push_back({tex, pendingOverlay_.size(), count});
  }
  pendingOverlay_.insert(pendingOverlay_.end(), verts, verts + count);
}

void Renderer::BuildFrame(int width, int height, bool withOverlay) {
  Camera* cam = Camera::main();
  builder_.Build(cam, width, height, frame_);
  // Cleared before the swap, so the pending buffers get back empty vectors that can reuse their
  // capacity. Without the overlay, pending submissions stay queued for the next RenderFrame.
  frame_.overlayVertices.clear();
  frame_.overlay.clear();
  if (withOverlay) {
    frame_.overlayVertices.swap(pendingOverlay_);
    frame_.overlay.swap(pendingCommands_);
  }
}

void Renderer::RenderFrame() {
  const auto start = std::chrono::steady_clock::now();
  // Runs before the frame is built so that the view uses this frame's camera placement.
  CameraBrain::UpdateAll();
  BuildFrame(screenWidth(), screenHeight(), true);
  FrameStats stats;
  Draw(frame_, stats);
  stats_ = stats;
  ++framesRendered_;
  // The submitted overlay and debug lines belong to this frame only.
  pendingOverlay_.clear();
  // BuildFrame has already swapped the submissions out; this drops whatever was added while
  // drawing.
  pendingCommands_.clear();
  DebugLines::Clear();
  Present();
  // Taken after Present, so any waiting done there counts as render time.
  stats_.renderSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Renderer::AddAfterOverlayCallback(std::function<void()> fn) {
  const int id = nextCallback_++;
  afterOverlay_.emplace_back(id, std::move(fn));
  return id;
}

void Renderer::RemoveAfterOverlayCallback(int id) {
  std::erase_if(afterOverlay_, [id](const auto& c) { return c.first == id; });
}

void Renderer::RunAfterOverlayCallbacks() {
  // Iterating over a copy lets a callback add or remove callbacks. One removed during the round
  // still runs in it, and one added waits for the next.
  const auto callbacks = afterOverlay_;
  for (const auto& [id, fn] : callbacks) fn();
}

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("Screenshot " + path + ": no image to write");
    return false;
  }
  namespace fs = std::filesystem;
  const fs::path p(path);
  std::error_code ec;
  // A bare file name has no parent and skips this. The error_code overload reports failure through
  // ec instead of throwing, and a folder that already exists is no error.
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (ec) {
    Log::Error("Screenshot " + path + ": cannot create the folder: " + ec.message());
    return false;
  }
  // PNG rows run top-down; screenshots are opaque.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> topDown(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Flips the rows: with height 4, output row 0 reads source row 3 and output row 3 reads source
    // row 0.
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride;
    std::uint8_t* dst = topDown.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t i = 0; i < stride; i += 4) {
      dst[i] = src[i];
      dst[i + 1] = src[i + 1];
      dst[i + 2] = src[i + 2];
      dst[i + 3] = 255;
    }
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride))) {
    Log::Error("Screenshot " + path + ": writing the PNG failed");
    return false;
  }
  return true;
}

}  // namespace engine
