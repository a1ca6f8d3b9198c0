#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/input/finger.h"
#include "engine/math/math.h"
#include "engine/render/render_types.h"
#include "engine/ui/canvas_group.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

// A run of overlay triangles drawn with one texture.
struct UiBatch {
  TextureHandle texture;
  std::size_t first = 0;  // into UiDrawList::vertices
  std::size_t count = 0;
};

// One frame's UI triangles in screen pixels, in drawing order.
struct UiDrawList {
  std::vector<Vertex2D> vertices;
  std::vector<UiBatch> batches;
};

// The UI's frame work: lays out and draws the canvases over the 3D view (a Phase::Render
// hook that runs before the renderer's), and routes finger presses to the UI through the
// input module's pointer interceptor, so a press that lands on a UI raycast target never
// reaches the game's finger listeners.
class UiSystem {
 public:
  // Hooks into the frame loop and the input module. Enabling a canvas does it too; call it
  // again after Input::Reset(), which drops the interceptor and the tap handler.
  static void Install();

  // Enabled root canvases in drawing order (ascending sort order, then creation order).
  static std::vector<Canvas*> RootCanvasesInDrawOrder();

  // Visits the drawable graphics of every root canvas in drawing order, laying out each
  // object on the way. `group` is the combined canvas-group state that applies.
  static void ForEachGraphic(const std::function<void(Graphic&, const GroupState& group)>& fn);

  // The graphics that catch a press at a screen point, top-most first: raycast targets of
  // enabled graphics whose rectangle holds the point, below canvas groups that block
  // raycasts and are not fully transparent.
  static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
  static Graphic* Raycast(Vec2 screenPoint);

  // Builds this frame's triangles (also what the render hook submits).
  static const UiDrawList& BuildDrawList();

  // The pointer interceptor: a Down that lands on the UI claims the finger (true); its later
  // Update and Up events are routed to the UI's pointer handlers.
  static bool HandlePointer(FingerPhase phase, int finger, Vec2 position);
  // The scripted tap: presses and releases the active UI object `name` that takes presses
  // (a Button must be interactable). False, with a logged error, when there is none.
  static bool TapObject(const std::string& name);
  // Forgets presses in progress (fingers claimed by the UI).
  static void CancelPointers();

  // Canvas bookkeeping.
  static void AddCanvas(Canvas* canvas, int& slot);
  static void RemoveCanvas(int& slot);

  // Order of the UI's Phase::Render hook (before Renderer::kRenderHookOrder).
  static constexpr int kRenderHookOrder = 900;
};

}  // namespace engine
