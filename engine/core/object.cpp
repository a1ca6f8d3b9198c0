/*
 * Numbers objects from 1 upward and creates the token handles watch.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
std::int64_t NextId() {
  static std::int64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : id_(NextId()), life_(std::make_shared<int>(0)) {}

}  // namespace engine
