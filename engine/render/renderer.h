#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/render/render_types.h"

namespace engine {

// The installed renderer draws the active scene once per frame from a Phase::Render hook:
// it steps the camera brains, gathers the live renderers for the main camera into instanced
// batches, draws them, then the screen-space overlay submitted this frame.
class ImageDevice;

class Renderer {
 public:
  Renderer();
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The installed renderer; a NullRenderer until one is installed.
  static Renderer& Get();
  // Installs a renderer (the previous one is destroyed) and hooks it into the frame loop.
  static void Install(std::unique_ptr<Renderer> renderer);
  // Hands the installed renderer back and installs a NullRenderer in its place.
  static std::unique_ptr<Renderer> Release();
  // Destroys the installed renderer and the window (call before exit, while SDL still runs);
  // a NullRenderer takes over.
  static void Shutdown();
  // (Re)adds the Phase::Render hook, e.g. after Runtime::Reset cleared the hooks.
  static void HookIntoRuntime();
  // Render hooks of other modules that submit overlays must run before this order.
  static constexpr int kRenderHookOrder = 1000;

  virtual TextureHandle CreateTexture(int w, int h, const std::uint8_t* rgba,
                                      bool linearFilter = true) = 0;
  virtual void UpdateTexture(TextureHandle texture, const std::uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;
  // Screen-space triangles drawn over the 3D view after it, in submission order, this frame
  // (UI); tex.id 0 = plain white. `count` is a multiple of 3 (extra vertices are dropped).
  virtual void SubmitOverlay(TextureHandle tex, const Vertex2D* verts, std::size_t count);
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // Changes the drawing surface size (a window is resized, an offscreen surface rebuilt).
  virtual void Resize(int width, int height) = 0;
  virtual FrameStats lastFrameStats() const { return stats_; }
  // False for the null renderer.
  virtual bool isGpu() const = 0;

  // Writes the last drawn frame (drawing one first if none was) as a PNG. Parent folders
  // are created. False, logged, on failure.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // Draws the main camera's view at width x height (no overlay) and writes it as a PNG.
  virtual bool SaveScreenshot(const std::string& path, int width, int height) = 0;
  // Pixels of the last drawn frame, RGBA, bottom row first (so (x, y) screen points index
  // rgba[(y * width + x) * 4]).
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

  // One frame: camera brains, gather, draw, present. The Render hook calls it.
  void RenderFrame();
  std::int64_t framesRendered() const { return framesRendered_; }

  // Called after the overlay, with the frame's target bound (a debug panel draws here).
  int AddAfterOverlayCallback(std::function<void()> fn);
  void RemoveAfterOverlayCallback(int id);

  // Render textures, image copies and compute kernels (in memory when there is no GPU).
  virtual ImageDevice& imageDevice();

  // Unique per renderer object; textures made by one renderer mean nothing to another.
  std::uint64_t instanceId() const { return instanceId_; }

 protected:
  // Draws `frame` into the renderer's surface and fills `stats` with what it issued.
  virtual void Draw(const FrameData& frame, FrameStats& stats) = 0;
  // Shows the drawn frame (window swap); nothing offscreen.
  virtual void Present() {}
  void RunAfterOverlayCallbacks();
  // Gathers the scene for the main camera at the given size into frame_ (overlay included
  // when asked).
  void BuildFrame(int width, int height, bool withOverlay);

  FrameBuilder builder_;
  FrameData frame_;
  FrameStats stats_;

 private:
  std::vector<Vertex2D> pendingOverlay_;
  std::vector<OverlayCommand> pendingCommands_;
  std::vector<std::pair<int, std::function<void()>>> afterOverlay_;
  int nextCallback_ = 1;
  std::int64_t framesRendered_ = 0;
  std::uint64_t instanceId_;
  std::unique_ptr<ImageDevice> memoryImages_;
};

// Writes RGBA pixels (bottom row first) as a PNG, creating parent folders. Logs failures.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgbaBottomUp, int width,
              int height);

}  // namespace engine
