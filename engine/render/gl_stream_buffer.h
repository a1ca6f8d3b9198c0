#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// A GL buffer that takes a fresh stream of data every frame. Its storage is specified once
// and only again when a frame needs more room: re-specifying it each frame (orphaning) leaves
// the old storage with the driver until the frame that used it retires, and software drivers
// without a swap to retire frames at kept every copy.
class GlStreamBuffer {
 public:
  GlStreamBuffer() = default;
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  void Create();
  void Destroy();
  // Binds the buffer to `target` (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER) and writes
  // `bytes` at its start.
  void Upload(std::uint32_t target, const void* data, std::size_t bytes);

  std::uint32_t id() const { return id_; }
  std::size_t capacity() const { return capacity_; }
  // Times the storage was specified; constant once the frames stop growing.
  std::uint64_t allocations() const { return allocations_; }

 private:
  std::uint32_t id_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t allocations_ = 0;
};

}  // namespace engine
