/*
 * Keeps the list of enabled canvases, walks their object trees in drawing order, and uses that one
 * walk both to build the frame's triangles and to find what lies under a screen point. Install
 * connects the render hook, which builds the draw list and submits its batches to the renderer.
 * All of it shares the single State, whose buffers are reused between calls, so the walk copies
 * its lists before running callbacks that could change them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/list_snapshots.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct State {
  std::vector<Canvas*> canvases;  // enabled canvases, any order
  std::weak_ptr<int> hookToken;   // alive while our render hook is registered
  UiDrawList drawList;
  // The walk's copies of each level's graphics and children, and of the root canvases, kept
  // from frame to frame so that a walk allocates nothing.
  ListSnapshots<Graphic*> graphics;
  ListSnapshots<Transform*> children;
  ListSnapshots<Canvas*> roots;
  // Scratch lists, refilled by each Visit and each SortRoots; their contents must be copied before
  // anything that may walk again.
  std::vector<Graphic*> found;
  std::vector<Canvas*> sorted;
};

State& S() {
  static State state;
  return state;
}

// Transforms a graphic's local triangles to screen pixels and batches them by texture.
class DrawSink : public UiMeshSink {
 public:
  explicit DrawSink(UiDrawList& list) : list_(list) {}
  Mat4 matrix{1.0f};
  Vec4 multiplier{1.0f};

  void Add(TextureHandle texture, const Vertex2D* triangles, std::size_t count) override {
    // Drops a trailing incomplete triangle: 8 vertices become 6.
    count -= count % 3;
    if (!triangles || count == 0) return;
    // Only the latest batch can grow, because joining an earlier one would change what is drawn on
    // top. Textures A, A, B, A give three batches.
    if (list_.batches.empty() || list_.batches.back().texture.id != texture.id) {
      list_.batches.push_back({texture, list_.vertices.size(), 0});
    }
    list_.batches.back().count += count;
    for (std::size_t i = 0; i < count; ++i) {
      const Vertex2D& v = triangles[i];
      const Vec4 p = matrix * Vec4(v.pos, 0.0f, 1.0f);
      list_.vertices.push_back({Vec2(p.x, p.y), v.uv, v.color * multiplier});
    }
  }

 private:
  UiDrawList& list_;
};

using GraphicFn = std::function<void(Graphic&, const GroupState&)>;

// Draws an object's own graphics before its children, so children appear on top. The rectangle is
// refreshed first, so callbacks and children see the current layout. The group passed in must
// already include this object's own canvas group; the recursion applies each child's before
// descending.
void Visit(GameObject& object, const GroupState& group, const GraphicFn& fn) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  if (RectTransform* rt = object.GetComponent<RectTransform>()) rt->Refresh();
  // Handlers may add components or children while we walk: walk copies.
  State& s = S();
  s.found.clear();
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
      s.found.push_back(g);
  }
  if (!s.found.empty()) {
    const auto graphics = s.graphics.Take(s.found);
    for (Graphic* g : graphics.items()) {
      // Checked again because a callback for an earlier graphic may have destroyed or disabled
      // this one.
      if (!g->destroyed() && g->isActiveAndEnabled()) fn(*g, group);
    }
  }
  const auto children = s.children.Take(object.transform().children());
  for (Transform* child : children.items()) {
    GameObject& c = child->gameObject();
    if (c.destroyed() || !c.activeInHierarchy()) continue;
    Visit(c, GroupState::Apply(group, c), fn);
  }
}

void VisitCanvas(Canvas& canvas, const GraphicFn& fn) {
  GameObject& root = canvas.gameObject();
  Visit(root, GroupState::For(root), fn);
}

void RenderHook() {
  const UiDrawList& list = UiSystem::BuildDrawList();
  Renderer& renderer = Renderer::Get();
  for (const UiBatch& b : list.batches) {
    renderer.SubmitOverlay(b.texture, list.vertices.data() + b.first, b.count);
  }
}

}  // namespace

void UiSystem::Install() {
  State& s = S();
  if (s.hookToken.expired()) {
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    // The hook holds the token: Runtime::Reset() drops both, and the next Install re-hooks.
    Runtime::Get().AddHook(
        Phase::Render, [token] { RenderHook(); }, kRenderHookOrder);
    CancelPointers();
  }
  // Set on every call, not only with a new hook, since the input module can lose its handlers
  // while the render hook stays registered.
  Input::SetPointerInterceptor(&UiSystem::HandlePointer);
  Input::SetButtonTapHandler(&UiSystem::TapObject);
}

void UiSystem::AddCanvas(Canvas* canvas, int& slot) {
  Install();
  // A slot of 0 or more means the canvas is already listed; otherwise it receives its index, which
  // lets RemoveCanvas work without a search.
  if (slot >= 0) return;
  auto& list = S().canvases;
  slot = static_cast<int>(list.size());
  list.push_back(canvas);
}

void UiSystem::RemoveCanvas(int& slot) {
  if (slot < 0) return;
  auto& list = S().canvases;
  const auto i = static_cast<std::size_t>(slot);
  // Fills the gap with the last canvas and tells it its new slot. Removing slot 0 from A, B, C
  // leaves C, B, with C at slot 0.
  list[i] = list.back();
  list[i]->liveSlot_ = slot;
  list.pop_back();
  // Must come last: when the removed canvas is itself the last one, the step above has just
  // written its old slot back.
  slot = -1;
}

namespace {
// Returns the shared scratch list, which the next call overwrites, so callers take a copy before
// running callbacks.
const std::vector<Canvas*>& SortRoots() {
  std::vector<Canvas*>& roots = S().sorted;
  roots.clear();
  for (Canvas* c : S().canvases) {
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  }
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    // Breaks ties by id, as std::sort does not keep equal elements in order.
    return a->instanceId() < b->instanceId();
  });
  return roots;
}
}  // namespace

std::vector<Canvas*> UiSystem::RootCanvasesInDrawOrder() {
  return SortRoots();
}

void UiSystem::ForEachGraphic(const GraphicFn& fn) {
  const auto roots = S().roots.Take(SortRoots());
  for (Canvas* canvas : roots.items()) VisitCanvas(*canvas, fn);
}

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 p) {
  std::vector<Graphic*> hits;
  const std::vector<Canvas*> roots = RootCanvasesInDrawOrder();
  std::vector<std::pair<Graphic*, GroupState>> drawn;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    drawn.clear();
    // Hits are wanted top-most first but the walk goes bottom to top, so each canvas is collected
    // whole and then read backwards.
    VisitCanvas(**it, [&](Graphic& g, const GroupState& group) { drawn.emplace_back(&g, group); });
    for (auto d = drawn.rbegin(); d != drawn.rend(); ++d) {
      Graphic& g = *d->first;
      const GroupState& group = d->second;
      // Only the group's alpha counts here; a graphic's own tint and cross-fade do not stop it
      // from catching presses.
      if (!g.raycastTarget || !group.blocksRaycasts || group.alpha <= 0.0f) continue;
      if (g.HitTestLocal(g.rectTransform()->ScreenToLocal(p))) hits.push_back(&g);
    }
  }
  return hits;
}

Graphic* UiSystem::Raycast(Vec2 p) {
  const std::vector<Graphic*> hits = RaycastAll(p);
  return hits.empty() ? nullptr : hits.front();
}

// The returned list is shared and stays valid until the next build clears it.
const UiDrawList& UiSystem::BuildDrawList() {
  UiDrawList& list = S().drawList;
  list.vertices.clear();
  list.batches.clear();
  DrawSink sink(list);
  ForEachGraphic([&](Graphic& g, const GroupState& group) {
    // The alphas multiply: a tint of 0.8, a group of 0.5 and a cross-fade of 0.5 give 0.2. At zero
    // the mesh is not even built.
    const Vec4 multiplier =
        g.transitionTint() * Vec4(1.0f, 1.0f, 1.0f, group.alpha * g.crossFadeAlpha());
    if (multiplier.a <= 0.0f) return;
    sink.matrix = g.transform().localToWorldMatrix();
    sink.multiplier = multiplier;
    g.PopulateMesh(sink);
  });
  return list;
}

}  // namespace engine
