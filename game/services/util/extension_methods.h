#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/math/random.h"

namespace engine {
class ParticleSystem;
}

// List helpers that report misuse on the platform log and leave the list unchanged.
class ExtensionMethods {
 public:
  ExtensionMethods() = delete;

  template <class T>
  static void Swap(std::vector<T>* list, int first, int second) {
    if (!list) {
      engine::Log::Error("Can't swap indexes, the list is null");
      return;
    }
    const int count = static_cast<int>(list->size());
    if (!InRange(first, count) || !InRange(second, count)) {
      engine::Log::Error("Can't swap indexes, the list is out of range : " +
                         std::to_string(std::max(first, second)) + " > " + std::to_string(count));
      return;
    }
    std::swap((*list)[static_cast<std::size_t>(first)], (*list)[static_cast<std::size_t>(second)]);
  }

  // Every position in order is swapped with a uniformly random one (itself included).
  template <class T>
  static void Shuffle(std::vector<T>* list) {
    if (!list) {
      engine::Log::Error("Can't shuffle, the list is null");
      return;
    }
    const int count = static_cast<int>(list->size());
    for (int i = 0; i < count; ++i) {
      const int j = engine::Random::Global().Range(0, count);
      std::swap((*list)[static_cast<std::size_t>(i)], (*list)[static_cast<std::size_t>(j)]);
    }
  }

  // Exchanges the inclusive ranges [baseFirst, baseSecond] and [destFirst, destSecond],
  // which may differ in length; what lies between them keeps its order. Reversed or
  // overlapping ranges are reported and change nothing.
  template <class T>
  static void SwapRange(std::vector<T>* list, int baseFirstIndex, int baseSecondIndex,
                        int destFirstIndex, int destSecondIndex) {
    if (!list) {
      engine::Log::Error("Can't swap index range, the list is null");
      return;
    }
    const int count = static_cast<int>(list->size());
    const int indices[] = {baseFirstIndex, baseSecondIndex, destFirstIndex, destSecondIndex};
    for (const int i : indices) {
      if (!InRange(i, count)) {
        engine::Log::Error(
            "Can't swap index range, the list is out of range : " +
            std::to_string(*std::max_element(std::begin(indices), std::end(indices))) + " > " +
            std::to_string(count));
        return;
      }
    }
    int a0 = baseFirstIndex, a1 = baseSecondIndex, b0 = destFirstIndex, b1 = destSecondIndex;
    if (a0 > a1 || b0 > b1) {
      engine::Log::Error("Can't swap index range, a range ends before it starts");
      return;
    }
    if (b0 < a0) {
      std::swap(a0, b0);
      std::swap(a1, b1);
    }
    if (a1 >= b0) {
      engine::Log::Error("Can't swap index range, the ranges overlap");
      return;
    }
    // A M B -> B A M (B to the front) -> B M A (A behind the middle).
    auto begin = list->begin();
    std::rotate(begin + a0, begin + b0, begin + b1 + 1);
    const int lengthA = a1 - a0 + 1;
    const int lengthB = b1 - b0 + 1;
    std::rotate(begin + a0 + lengthB, begin + a0 + lengthB + lengthA, begin + b1 + 1);
  }

  // The particle system's start colour becomes the single constant `color`.
  static void SetColor(engine::ParticleSystem& system, engine::Vec4 color);

 private:
  static bool InRange(int index, int count) { return index >= 0 && index < count; }
};
