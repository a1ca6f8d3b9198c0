#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

// What the UI knows about one finger's press, handed to the pointer handlers.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0.0f};                    // screen pixels, origin bottom-left
  Vec2 pressPosition{0.0f};               // where the finger went down
  Vec2 delta{0.0f};                       // movement since the previous event
  Ref<GameObject> pointerCurrentRaycast;  // the object of the top-most graphic under the finger
  Ref<GameObject> pointerPress;           // the object that took the press
  Ref<GameObject> pointerDrag;            // the object that gets the drags
  bool dragging = false;
  bool eligibleForClick = false;
};

// Components on UI objects implement these to hear presses. A press goes to the top-most
// raycast target under the finger and, from there, to the nearest object up the hierarchy
// that has a handler of the kind (every such component on that object hears it).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};

// Sent to the object that took the press when the finger lifts, wherever it is.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};

// Sent when the finger lifts over the same object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};

// Sent every time a pressed finger moves, to the drag handler found where it went down.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};

// A pressed finger coming over / leaving an object (or one of its children).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};

// Delivery of pointer events to handler components.
namespace pointer_events {

// The first object from `start` up to the root with a live handler of kind H, or nullptr.
template <class H>
GameObject* FindHandler(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    }
  }
  return nullptr;
}

// Calls `fn(handler)` on every live handler of kind H on `target`; false when there is none.
template <class H, class F>
bool Send(GameObject* target, F&& fn) {
  if (!target) return false;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components()) {
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.get();  // an earlier handler may have destroyed or disabled it
    if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  }
  return !handlers.empty();
}

// Sends to the nearest handler object from `start` up; returns that object or nullptr.
template <class H, class F>
GameObject* SendUp(GameObject* start, F&& fn) {
  GameObject* target = FindHandler<H>(start);
  if (target) Send<H>(target, fn);
  return target;
}

}  // namespace pointer_events

}  // namespace engine
