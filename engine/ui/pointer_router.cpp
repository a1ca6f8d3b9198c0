// Finger presses on the UI: which object takes a press, and the events it gets after.
#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

namespace pe = pointer_events;

// One finger's state from touch to release. The objects are held by Ref because handlers may
// destroy them between events.
struct Press {
  PointerEventData data;
  std::vector<Ref<GameObject>> hovered;  // the object under the finger and its ancestors
};

// Keyed by finger. An entry is made only when a touch lands on a graphic, which is how later moves
// and releases of other fingers are told apart and ignored.
std::map<int, Press>& Presses() {
  static std::map<int, Press> presses;
  return presses;
}

GameObject* HitObject(Vec2 p) {
  Graphic* g = UiSystem::Raycast(p);
  return g ? &g->gameObject() : nullptr;
}

std::vector<Ref<GameObject>> ChainOf(GameObject* object) {
  std::vector<Ref<GameObject>> chain;
  // The order is object first, root last; UpdateHover relies on it.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    chain.emplace_back(&t->gameObject());
  }
  return chain;
}

bool InChain(const std::vector<Ref<GameObject>>& chain, const GameObject* object) {
  return std::any_of(chain.begin(), chain.end(),
                     [&](const Ref<GameObject>& r) { return r.get() == object; });
}

// Sends exits to objects the finger left and enters to those it came over.
void UpdateHover(Press& press, GameObject* now) {
  std::vector<Ref<GameObject>> next = ChainOf(now);
  // Ancestors are part of both chains, so sliding from one child to its sibling sends nothing to
  // their shared parent. Exits go from the inside out.
  for (const Ref<GameObject>& old : press.hovered) {
    GameObject* o = old.get();
    if (o && !InChain(next, o)) {
      pe::Send<IPointerExitHandler>(o,
                                    [&](IPointerExitHandler& h) { h.OnPointerExit(press.data); });
    }
  }
  // Walking backwards sends enters from the root down to the object.
  for (auto it = next.rbegin(); it != next.rend(); ++it) {
    GameObject* o = it->get();
    if (o && !InChain(press.hovered, o)) {
      pe::Send<IPointerEnterHandler>(
          o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(press.data); });
    }
  }
  // Replaced only now, because both loops compare against the old chain.
  press.hovered = std::move(next);
}

bool Down(int finger, Vec2 position) {
  GameObject* hit = HitObject(position);
  if (!hit) return false;
  Press& press = Presses()[finger];
  // A second touch down with the same finger starts afresh, without an up or exit for the earlier
  // press.
  press = Press{};
  PointerEventData& d = press.data;
  d.pointerId = finger;
  d.position = d.pressPosition = position;
  d.pointerCurrentRaycast = hit;
  d.eligibleForClick = true;
  UpdateHover(press, hit);
  GameObject* pressed =
      pe::SendUp<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Nothing handled the down event, but an object that handles only clicks must still be recorded
  // here for Up to match it.
  if (!pressed) pressed = pe::FindHandler<IPointerClickHandler>(hit);
  d.pointerPress = pressed;
  // Searched separately from the press, so a pressable object inside a draggable one can take the
  // press while the outer one gets the drags.
  d.pointerDrag = pe::FindHandler<IDragHandler>(hit);
  return true;
}

void Move(Press& press, Vec2 position) {
  PointerEventData& d = press.data;
  d.delta = position - d.position;
  d.position = position;
  GameObject* hit = HitObject(position);
  d.pointerCurrentRaycast = hit;
  UpdateHover(press, hit);
  // A report without movement sends no drag, though the hover above is still refreshed, as objects
  // may have moved under the finger.
  if (d.delta != Vec2(0.0f) && d.pointerDrag) {
    d.dragging = true;
    pe::Send<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void Up(Press& press, Vec2 position) {
  PointerEventData& d = press.data;
  d.delta = position - d.position;
  d.position = position;
  GameObject* hit = HitObject(position);
  d.pointerCurrentRaycast = hit;
  GameObject* pressed = d.pointerPress.get();
  pe::Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // The graphics may differ as long as both lead to the same object: pressing a button's label and
  // releasing on its background still clicks. Handlers get the event by reference, so an earlier
  // one can clear eligibleForClick to call the click off.
  if (pressed && d.eligibleForClick && pe::FindHandler<IPointerClickHandler>(hit) == pressed) {
    pe::Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  // An empty chain sends exits to whatever is still hovered, after the up and the click.
  UpdateHover(press, nullptr);
}

// The top-most active UI object of that name that takes presses: a (possibly
// non-interactable) Button, or any object with a pointer handler.
struct TapTarget {
  GameObject* object = nullptr;
  bool interactable = false;
};

bool TakesPresses(GameObject& o) {
  for (const auto& c : o.components()) {
    Component* comp = c.get();
    if (!comp->isActiveAndEnabled()) continue;
    if (dynamic_cast<IPointerDownHandler*>(comp) || dynamic_cast<IPointerUpHandler*>(comp) ||
        dynamic_cast<IPointerClickHandler*>(comp)) {
      return true;
    }
  }
  return false;
}

void CollectNamed(GameObject& o, const std::string& name, std::vector<GameObject*>& out) {
  // An inactive object hides its whole subtree, so the search stops here.
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (o.name() == name && TakesPresses(o)) out.push_back(&o);
  for (Transform* child : o.transform().children()) CollectNamed(child->gameObject(), name, out);
}

TapTarget FindTapTarget(const std::string& name) {
  std::vector<GameObject*> found;
  // Canvases come in draw order and parents before children, so later entries are drawn over
  // earlier ones.
  for (Canvas* canvas : UiSystem::RootCanvasesInDrawOrder())
    CollectNamed(canvas->gameObject(), name, found);
  TapTarget target;
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    Button* button = (*it)->GetComponent<Button>();
    const bool interactable = !button || button->IsInteractable();
    // The top-most match is kept unless an interactable one lies further down. If none is
    // interactable, the top one is still returned, so TapObject can tell that case from a missing
    // name.
    if (!target.object || (interactable && !target.interactable)) target = {*it, interactable};
    if (interactable) break;
  }
  return target;
}

}  // namespace

bool UiSystem::HandlePointer(FingerPhase phase, int finger, Vec2 position) {
  if (phase == FingerPhase::Down) return Down(finger, position);
  auto& presses = Presses();
  auto it = presses.find(finger);
  if (it == presses.end()) return false;
  if (phase == FingerPhase::Update) {
    Move(it->second, position);
  } else {
    // Taken out of the map before any event is sent, so a handler that calls CancelPointers does
    // not destroy the press being finished.
    Press press = std::move(it->second);
    presses.erase(it);
    Up(press, position);
  }
  return true;
}

// True means the tap was delivered; a click does not have to follow, for example when the target
// handles only the down event.
bool UiSystem::TapObject(const std::string& name) {
  const TapTarget target = FindTapTarget(name);
  if (!target.object) {
    Log::Error("UI tap: no active UI object named \"" + name + "\" takes presses");
    return false;
  }
  if (!target.interactable) {
    Log::Error("UI tap: the button \"" + name + "\" is not interactable");
    return false;
  }
  // Kept local rather than in Presses(), so a scripted tap leaves the state of real fingers alone.
  Press press;
  PointerEventData& d = press.data;
  d.pointerId = -1;
  if (RectTransform* rt = target.object->GetComponent<RectTransform>()) {
    d.position = d.pressPosition = rt->worldRect().center();
  }
  d.pointerCurrentRaycast = target.object;
  d.eligibleForClick = true;
  UpdateHover(press, target.object);
  GameObject* pressed = pe::SendUp<IPointerDownHandler>(
      target.object, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  if (!pressed) pressed = pe::FindHandler<IPointerClickHandler>(target.object);
  d.pointerPress = pressed;
  // Released where it was pressed, whatever lies over it: a script names what it taps.
  pe::Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A handler may have destroyed the target by now; a null start makes FindHandler return nullptr.
  GameObject* over = target.object->destroyed() ? nullptr : target.object;
  if (pressed && pe::FindHandler<IPointerClickHandler>(over) == pressed) {
    pe::Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  UpdateHover(press, nullptr);
  return true;
}

void UiSystem::CancelPointers() {
  // Presses are dropped without up or exit events, and later reports for those fingers return
  // false until they touch down again.
  Presses().clear();
}

}  // namespace engine
