#pragma once
#include <vector>

#include "engine/core/callback.h"

// A class-wide multicast list of the older event hub. It starts with one do-nothing handler,
// so raising it never meets an empty list. Handlers are copied before a raise, so changes
// during a raise take effect on the next one.
template <class... Args>
class VLEvent {
 public:
  using Handler = engine::Callback<void(Args...)>;

  VLEvent() { handlers_.push_back(Handler(&Nothing)); }

  void Add(const Handler& h) { handlers_.push_back(h); }
  // Removes the last handler equal to `h`, if any.
  void Remove(const Handler& h) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == h) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Invoke(Args... args) const {
    const std::vector<Handler> pass = handlers_;
    for (const Handler& h : pass) h(args...);
  }
  std::size_t count() const { return handlers_.size(); }
  // Back to the single do-nothing handler (tests, runtime resets).
  void Clear() {
    handlers_.clear();
    handlers_.push_back(Handler(&Nothing));
  }

 private:
  static void Nothing(Args...) {}
  std::vector<Handler> handlers_;
};
