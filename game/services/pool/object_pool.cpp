/*
 * Hands out and takes back game objects through one pool per key, all parented to a root object
 * that outlives scene changes. Registering, getting and returning first make sure the root exists.
 * GetObject creates a missing pool on demand, and ReturnObject parks the object under the root
 * before its pool takes it back.
 */
#include "game/services/pool/object_pool.h"

#include "engine/core/scene.h"
#include "game/services/core/dbg.h"
#include "game/services/pool/pooled_object_mono_extension.h"

ObjectPool& ObjectPool::GetInstance() {
  static ObjectPool instance;
  return instance;
}

void ObjectPool::Init() {
  engine::GameObject* root = engine::Scene::Active().CreateObject("ObjectPool");
  engine::GameObject::KeepAcrossScenes(root);
  // Pools are given the root's transform when built, so those made for an earlier root are dropped
  // with it.
  objectMap.clear();
  root_ = root;
}

void ObjectPool::EnsureRoot() {
  if (!root_) Init();
}

engine::Transform* ObjectPool::parent() const {
  engine::GameObject* root = root_.get();
  return root ? &root->transform() : nullptr;
}

const PooledObject* ObjectPool::Find(std::string_view key) const {
  const auto it = objectMap.find(key);
  return it == objectMap.end() ? nullptr : it->second.get();
}

void ObjectPool::RegisterObject(const std::string& templatePath, const std::string& key,
                                std::int32_t numberOfInstances) {
  EnsureRoot();
  // A second registration changes nothing: the first pool keeps its template and size.
  if (objectMap.count(key)) return;
  // Only zero selects the default size; a negative count goes through unchanged.
  const std::int32_t size = numberOfInstances == 0
                                ? PooledObject::OBJECT_POOL__DEFAUL_INITIAL_POOL_SIZE
                                : numberOfInstances;
  objectMap.emplace(key, std::make_unique<PooledObject>(key, templatePath, true, size, parent()));
}

void ObjectPool::UnregisterObject(const std::string& key) {
  const auto it = objectMap.find(key);
  if (it != objectMap.end()) objectMap.erase(it);
}

engine::GameObject* ObjectPool::GetObject(const std::string& key) {
  EnsureRoot();
  // An unregistered key doubles as the template path, and its pool starts with size 1.
  if (!objectMap.count(key)) RegisterObject(key, key, 1);
  return objectMap.at(key)->GetObjectInstance();
}

void ObjectPool::ReturnObject(engine::GameObject* go) {
  if (!go || go->destroyed()) return;
  auto* marker = go->GetComponent<PooledObjectMonoExtension>();
  // Without a marker there is no key to return to, so the object stays as it is, still active.
  if (!marker) return;
  ReturnObject(go, marker->GetKey());
}

void ObjectPool::ReturnObject(engine::GameObject* go, const std::string& key) {
  if (!go || go->destroyed()) return;
  // If this has to build a new root, the map is emptied, so the lookup below finds no pool and the
  // object is only parked.
  EnsureRoot();
  go->transform().SetParent(parent());
  go->SetActive(false);
  const auto it = objectMap.find(key);
  if (it == objectMap.end()) {
    // Parked under the root rather than lost; it is just not handed out again.
    Dbg::LogError(this, "ReturnObject: no pool for the key \"" + key + "\"");
    return;
  }
  it->second->ReturnObjectInstance(go);
}

// Sums the pools now in the map; unregistering a key takes its copies out of the total.
std::size_t ObjectPool::CopiesMade() const {
  std::size_t total = 0;
  for (const auto& [key, pool] : objectMap) total += pool->copiesMade();
  return total;
}

std::size_t ObjectPool::IdleCopies() const {
  std::size_t total = 0;
  for (const auto& [key, pool] : objectMap) total += pool->idleCount();
  return total;
}
