#pragma once
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

// Copies of a list taken before a pass over it, so that the list may change during the pass
// (the change counts from the next pass). The copies live in storage kept from pass to pass,
// one per nesting level (a handler may start another pass over the same kind of list), so
// a pass allocates nothing once the list has been this long before.
//
//   static ListSnapshots<Action> snapshots;
//   const auto copy = snapshots.Take(listeners_);
//   for (const Action& a : copy.items()) a();
template <class T>
class ListSnapshots {
 public:
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      owner_.slots_[slot_].clear();
      --owner_.depth_;
    }
    const std::vector<T>& items() const { return owner_.slots_[slot_]; }

   private:
    friend class ListSnapshots;
    Lease(ListSnapshots& owner, std::size_t slot) : owner_(owner), slot_(slot) {}
    ListSnapshots& owner_;
    std::size_t slot_;
  };

  // Leases are released in the reverse order of taking (scoped), which the depth relies on.
  [[nodiscard]] Lease Take(const std::vector<T>& source) {
    // A deque keeps the outer levels' copies in place while a deeper level is added.
    if (depth_ == slots_.size()) slots_.emplace_back();
    std::vector<T>& slot = slots_[depth_];
    slot.assign(source.begin(), source.end());
    return Lease(*this, depth_++);
  }

 private:
  std::deque<std::vector<T>> slots_;
  std::size_t depth_ = 0;
};

}  // namespace engine
