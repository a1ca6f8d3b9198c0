#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/resources/template.h"

// The pool of one key: a stack of idle, inactive copies of one template object, all children
// of the pool root. The last copy returned is the first handed out again.
class PooledObject {
 public:
  static constexpr std::int32_t OBJECT_POOL__DEFAUL_INITIAL_POOL_SIZE = 5;
  static constexpr std::int32_t OBJECT_POOL__DEFAUL_EXTEND_SIZE = 1;

  PooledObject(std::string key, std::string templatePath, bool extendWhenExhaust,
               std::int32_t poolSize, engine::Transform* parent);
  PooledObject(std::string key, std::string templatePath, bool extendWhenExhaust,
               engine::Transform* parent);
  PooledObject(const PooledObject&) = delete;
  PooledObject& operator=(const PooledObject&) = delete;

  // An idle copy (inactive, under the pool root), made on the spot when none is idle; null
  // when the template could not be loaded.
  engine::GameObject* GetObjectInstance();
  // Pushes `go` on the stack with its world position and rotation zeroed and unit scale.
  // The caller has already re-parented and deactivated it (ObjectPool::ReturnObject).
  void ReturnObjectInstance(engine::GameObject* go);

  const std::string& key() const { return key_; }
  const std::string& templatePath() const { return templatePath_; }
  bool extendWhenExhaust() const { return extendWhenExhaust_; }
  std::int32_t poolSize() const { return poolSize_; }
  // False when the template was not found: the pool then never hands anything out.
  bool hasObjectList() const { return objectList_.has_value(); }
  std::size_t idleCount() const { return objectList_ ? objectList_->size() : 0; }
  // Copies made over the pool's life: flat once play has warmed the pool up.
  std::size_t copiesMade() const { return copiesMade_; }

 private:
  void Init();
  void CreateCopy();
  engine::GameObject* PopLive();

  std::optional<std::vector<engine::Ref<engine::GameObject>>> objectList_;
  std::string key_;
  std::string templatePath_;
  bool extendWhenExhaust_;  // kept for callers; the pool always grows when empty
  std::int32_t poolSize_;
  std::size_t copiesMade_ = 0;
  engine::Ref<engine::GameObject> parent_;
  std::shared_ptr<const engine::Template> templateObject_;

  static std::mutex _lock;
};
