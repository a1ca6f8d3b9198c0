/*
 * Keeps a stack of idle copies of one template. Construction loads the template and fills the
 * stack, GetObjectInstance pops the newest live copy or makes another when the stack runs dry, and
 * ReturnObjectInstance resets a copy's transform and pushes it back. The optional objectList_
 * stays disengaged when the template fails to load, so both entry points test it before touching
 * the stack.
 */
#include "game/services/pool/pooled_object.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/pool/pooled_object_mono_extension.h"

std::mutex PooledObject::_lock;

PooledObject::PooledObject(std::string key, std::string templatePath, bool extendWhenExhaust,
                           std::int32_t poolSize, engine::Transform* parent)
    : key_(std::move(key)),
      templatePath_(std::move(templatePath)),
      extendWhenExhaust_(extendWhenExhaust),
      poolSize_(poolSize),
      parent_(parent ? &parent->gameObject() : nullptr) {
  Init();
}

PooledObject::PooledObject(std::string key, std::string templatePath, bool extendWhenExhaust,
                           engine::Transform* parent)
    : PooledObject(std::move(key), std::move(templatePath), extendWhenExhaust,
                   OBJECT_POOL__DEFAUL_INITIAL_POOL_SIZE, parent) {}

void PooledObject::Init() {
  templateObject_ =
      templatePath_.empty() ? nullptr : engine::Resources::LoadTemplate(templatePath_);
  if (!templateObject_) {
    Dbg::Log(this, "Prefab file can not found: " + templatePath_, LogColor::RED);
    return;
  }
  // Engaged before the empty-key check, so a pool without a key starts with no copies but can
  // still grow on demand.
  objectList_.emplace();
  if (key_.empty() || templatePath_.empty()) return;
  for (std::int32_t i = 0; i < poolSize_; ++i) CreateCopy();
}

void PooledObject::CreateCopy() {
  // Reached without a template when ReturnObjectInstance created the list of a pool whose load
  // failed; such a pool can hand out only what was returned to it.
  if (!templateObject_) return;
  engine::GameObject* parent = parent_.get();
  engine::GameObject* copy = engine::Resources::CloneTemplateInactive(
      *templateObject_, parent ? &parent->transform() : nullptr);
  if (!copy) {
    // Resources has logged the cause as an error already; the pool just stays one short.
    engine::Log::Info("PooledObject: no copy of \"" + templatePath_ + "\" was made");
    return;
  }
  copy->transform().SetPositionAndRotation(engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  copy->SetActive(false);
  copy->AddComponent<PooledObjectMonoExtension>()->SetKey(key_);
  // Needs an engaged list: Init creates it before its loop, and GetObjectInstance returns early
  // without one.
  objectList_->push_back(copy);
  ++copiesMade_;
}

// Copies destroyed behind the pool's back (by a scene reset, say) are dropped, never handed
// out.
engine::GameObject* PooledObject::PopLive() {
  std::lock_guard<std::mutex> guard(_lock);
  while (!objectList_->empty()) {
    // Read before pop_back, which destroys the reference held in the list.
    engine::GameObject* go = objectList_->back().get();
    objectList_->pop_back();
    if (go) return go;
  }
  return nullptr;
}

engine::GameObject* PooledObject::GetObjectInstance() {
  if (!objectList_) return nullptr;
  if (engine::GameObject* go = PopLive()) return go;
  // If the clone fails, the stack is still empty and the second PopLive gives null.
  for (std::int32_t i = 0; i < OBJECT_POOL__DEFAUL_EXTEND_SIZE; ++i) CreateCopy();
  return PopLive();
}

void PooledObject::ReturnObjectInstance(engine::GameObject* go) {
  if (!go || go->destroyed()) return;
  if (!objectList_) objectList_.emplace();
  // Listed twice, one copy would be handed out to two users.
  for (const auto& idle : *objectList_) {
    if (idle.get() == go) {
      Dbg::LogWarning(this, "ReturnObjectInstance: \"" + go->name() + "\" is already idle");
      return;
    }
  }
  engine::Transform& t = go->transform();
  t.setPosition(engine::Vec3(0.0f));
  t.setLocalScale(engine::Vec3(1.0f));
  t.setEulerAngles(engine::Vec3(0.0f));
  objectList_->push_back(go);
}
