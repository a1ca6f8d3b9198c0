#pragma once
#include <functional>
#include <vector>

namespace engine {

class GameObject;

// Listeners told of a finished cut, with the two new bodies (front: the side the plane's
// normal points to).
struct SliceEvent {
  using Listener = std::function<void(GameObject& front, GameObject& back)>;
  std::vector<Listener> listeners;

  void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
  void Invoke(GameObject& front, GameObject& back) const {
    const auto copy = listeners;  // a listener may add another
    for (const auto& l : copy) l(front, back);
  }
};

}  // namespace engine
