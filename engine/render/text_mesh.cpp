/*
 * Shared parts of editable text meshes: reordering quads, the list of text-changed listeners, and
 * copying chosen channels from edited to shown meshes. Each quad is four consecutive entries in
 * three parallel channels, so a reorder must move all three alike. The listener list is one for
 * the whole program, not one per label.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

std::vector<MeshText::TextChangedListener>& Listeners() {
  static std::vector<MeshText::TextChangedListener> listeners;
  return listeners;
}

}  // namespace

bool TextMeshInfo::SortGeometry(const std::vector<int>& order) {
  const int quads = quadCount();
  std::vector<bool> seen(static_cast<std::size_t>(quads), false);
  // The channels must be equally long, since the copies below index all three by the same quad
  // numbers.
  bool ok = static_cast<int>(order.size()) == quads &&
            static_cast<int>(uvs0.size()) == vertexCount() &&
            static_cast<int>(colors32.size()) == vertexCount();
  for (std::size_t i = 0; ok && i < order.size(); ++i) {
    const int q = order[i];
    // With the right count, no repeats and every value in range, each quad is used exactly once.
    // For 3 quads, {0, 2, 2} fails at its last entry.
    ok = q >= 0 && q < quads && !seen[static_cast<std::size_t>(q)];
    if (ok) seen[static_cast<std::size_t>(q)] = true;
  }
  if (!ok) {
    Log::Error("Text mesh: quad order is not a permutation of its " + std::to_string(quads) +
               " quads");
    return false;
  }
  auto permute = [&](auto& channel) {
    // Reads come from a copy because the writes overwrite quads that are still needed. With order
    // {2, 0, 1}, entries 8 to 11 land in 0 to 3, and the old 0 to 3 land in 4 to 7.
    auto copy = channel;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const auto from = static_cast<std::size_t>(order[i]) * 4;
      std::copy_n(copy.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  channel.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
  };
  permute(vertices);
  permute(uvs0);
  permute(colors32);
  return true;
}

void MeshText::AddTextChangedListener(const TextChangedListener& listener) {
  auto& list = Listeners();
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void MeshText::RemoveTextChangedListener(const TextChangedListener& listener) {
  auto& list = Listeners();
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void MeshText::NotifyTextChanged(Object* text) {
  // A copy: a listener may (un)subscribe while it is told.
  const auto listeners = Listeners();
  for (const auto& listener : listeners) {
    if (listener) listener(text);
  }
}

void MeshText::CopyChannels(const std::vector<TextMeshInfo>& from, std::vector<TextMeshInfo>& to,
                            int channels) {
  // Meshes beyond the source count are dropped, and added ones start empty. Channels not asked for
  // keep their shown values: a mask of 5 copies positions and colours but leaves the uvs.
  to.resize(from.size());
  for (std::size_t k = 0; k < from.size(); ++k) {
    if (channels & kTextVertexPositions) to[k].vertices = from[k].vertices;
    if (channels & kTextVertexUv0) to[k].uvs0 = from[k].uvs0;
    if (channels & kTextVertexColors32) to[k].colors32 = from[k].colors32;
  }
}

}  // namespace engine
