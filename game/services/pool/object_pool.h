#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/services/pool/pooled_object.h"

// The one pool of every object placed during play, keyed by the template's resource path.
// Idle copies are inactive children of the "ObjectPool" root, which survives scene changes.
//   engine::GameObject* ring = ObjectPool::GetInstance().GetObject("Prefabs/Ring");
//   ...  // position, re-parent, activate
//   ObjectPool::GetInstance().ReturnObject(ring);
class ObjectPool {
 public:
  static ObjectPool& GetInstance();

  // Creates the root object and an empty key map (forgetting any earlier pools).
  void Init();

  // A pool for `key` with `numberOfInstances` copies made now (5 when 0); nothing when the
  // key has a pool already.
  void RegisterObject(const std::string& templatePath, const std::string& key,
                      std::int32_t numberOfInstances);
  // Drops the key's pool; its idle copies stay under the root.
  void UnregisterObject(const std::string& key);

  // An idle copy for `key`, which is also the template path of a pool made here with one
  // copy. Inactive and under the root; the caller places and activates it. Null when the
  // template does not exist (logged once, when the pool is made).
  engine::GameObject* GetObject(const std::string& key);

  // Hands a copy back under the key stored on it. Objects that did not come from the pool
  // are left alone.
  void ReturnObject(engine::GameObject* go);
  // Re-parents `go` under the root, deactivates it and pushes it on the key's stack.
  void ReturnObject(engine::GameObject* go, const std::string& key);

  engine::Transform* parent() const;
  const PooledObject* Find(std::string_view key) const;
  // Totals over every pool, for run statistics: copies made so far and copies idle now.
  std::size_t CopiesMade() const;
  std::size_t IdleCopies() const;

 private:
  ObjectPool() = default;
  // The root and the pools of its copies go together: a pool whose root is gone (a scene
  // reset destroyed it) starts over.
  void EnsureRoot();

  std::map<std::string, std::unique_ptr<PooledObject>, std::less<>> objectMap;
  engine::Ref<engine::GameObject> root_;
};
