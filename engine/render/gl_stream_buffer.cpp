#include "engine/render/gl_stream_buffer.h"

#include <algorithm>

#include "engine/render/gl.h"

namespace engine {

void GlStreamBuffer::Create() {
  if (id_ == 0) glGenBuffers(1, &id_);
}

void GlStreamBuffer::Destroy() {
  if (id_ != 0) glDeleteBuffers(1, &id_);
  id_ = 0;
  capacity_ = 0;
}

void GlStreamBuffer::Upload(std::uint32_t target, const void* data, std::size_t bytes) {
  glBindBuffer(target, id_);
  if (bytes > capacity_) {
    // Half again as much room, so a slowly growing stream settles after a few frames.
    capacity_ = std::max<std::size_t>({bytes, capacity_ + capacity_ / 2, 4096});
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    ++allocations_;
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
