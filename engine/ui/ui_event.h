#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/callback.h"

namespace engine {

// Listeners of a UI event (a button's click). Adding an equal callback twice keeps one;
// removal matches by (target, method). The list is copied before a pass, so listeners added
// or removed while it runs take part from the next one.
template <class... Args>
class UiEvent {
 public:
  using Listener = Callback<void(Args...)>;

  void AddListener(const Listener& listener) {
    if (!listener) return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
      listeners_.push_back(listener);
    }
  }
  void RemoveListener(const Listener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const auto pass = listeners_;
    for (const auto& listener : pass) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
