/*
 * A ring buffer over an inline array. first_ is the slot of the oldest item and size_ the number
 * kept, so logical index i lives in slot (first_ + i) % Capacity, a mapping that indexing,
 * iteration and push_back share.
 */
#pragma once
#include <array>
#include <cstddef>
#include <iterator>

// The newest requests of a fixed number, oldest first. Storage is inline: crowds make many
// requests a frame, and keeping them allocates nothing.
template <typename T, std::size_t Capacity>
class HapticRequestQueue {
 public:
  // Holds a logical index, not a slot: after a push onto a full queue, the same iterator refers to
  // the next newer item.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const HapticRequestQueue* queue, std::size_t index)
        : queue_(queue), index_(index) {}
    reference operator*() const { return (*queue_)[index_]; }
    pointer operator->() const { return &(*queue_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    const HapticRequestQueue* queue_ = nullptr;
    std::size_t index_ = 0;
  };

  static constexpr std::size_t capacity() { return Capacity; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Index 0 is the oldest kept.
  const T& operator[](std::size_t i) const { return items_[(first_ + i) % Capacity]; }
  const T& front() const { return (*this)[0]; }
  // Needs a non-empty queue, since size_ - 1 wraps around at size 0.
  const T& back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  // A full queue drops its oldest.
  void push_back(const T& item) {
    if (size_ == Capacity) {
      // With Capacity 4 and first_ 1, the new item overwrites slot 1 and first_ moves to 2: slot 1
      // is now the newest, slot 2 the oldest.
      items_[first_] = item;
      first_ = (first_ + 1) % Capacity;
      return;
    }
    items_[(first_ + size_) % Capacity] = item;
    ++size_;
  }
  void clear() {
    // Only the indices are reset; old items stay in items_ until overwritten.
    first_ = 0;
    size_ = 0;
  }

 private:
  std::array<T, Capacity> items_{};
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};
