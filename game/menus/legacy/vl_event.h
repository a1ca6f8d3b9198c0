#pragma once
#include <vector>

#include "engine/core/callback.h"

// A class-wide multicast list of the older event hub. It starts with one do-nothing handler,
// so raising it never meets an empty list. Handlers are copied before a raise, so one added
// during a raise is first called by the next one; one removed during a raise (its component
// disabled or destroyed by an earlier handler) is not called again, not even by that raise.
template <class... Args>
class VLEvent {
 public:
  using Handler = engine::Callback<void(Args...)>;

  VLEvent() { handlers_.push_back(Handler(&Nothing)); }
  // A list without the do-nothing handler, for events that are raised only when someone
  // listens.
  static VLEvent Empty() {
    VLEvent e;
    e.handlers_.clear();
    return e;
  }

  void Add(const Handler& h) { handlers_.push_back(h); }
  // Removes the last handler equal to `h`, if any.
  void Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        ++removals_;
        return;
      }
    }
  }
  void Invoke(Args... args) const {
    const std::vector<Handler> pass = handlers_;
    std::size_t removals = removals_;
    for (const Handler& h : pass) {
      if (removals != removals_ && !Contains(h)) continue;  // gone since the pass began
      h(args...);
    }
  }
  std::size_t count() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }
  // Back to the single do-nothing handler (tests, runtime resets).
  void Clear() {
    handlers_.clear();
    handlers_.push_back(Handler(&Nothing));
  }
  // No handler at all, as an Empty() list starts.
  void RemoveAll() { handlers_.clear(); }

 private:
  static void Nothing(Args...) {}
  bool Contains(const Handler& h) const {
    for (const Handler& live : handlers_) {
      if (live == h) return true;
    }
    return false;
  }
  std::vector<Handler> handlers_;
  std::size_t removals_ = 0;
};
