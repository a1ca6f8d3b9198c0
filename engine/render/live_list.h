#pragma once
#include <vector>

namespace engine {

// The live (enabled, in an active object) instances of one renderer type, so the frame walk
// visits only those instead of searching the scene. Each item remembers its slot, which makes
// removal O(1); the order is not stable.
template <class T>
class LiveList {
 public:
  static std::vector<T*>& items() {
    // Never destroyed: components may leave the list from static destructors at exit.
    static auto* list = new std::vector<T*>();
    return *list;
  }
  static void Add(T* item, int& slot) {
    if (slot >= 0) return;
    auto& list = items();
    slot = static_cast<int>(list.size());
    list.push_back(item);
  }
  static void Remove(int& slot) {
    if (slot < 0) return;
    auto& list = items();
    const auto i = static_cast<std::size_t>(slot);
    list[i] = list.back();
    list[i]->liveSlot_ = slot;
    list.pop_back();
    slot = -1;
  }
};

}  // namespace engine
