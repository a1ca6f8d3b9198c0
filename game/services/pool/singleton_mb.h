#pragma once
#include <mutex>
#include <string>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/services/core/type_name.h"

// Base of scene-wide manager components: finds the one T of the scene on demand and caches
// it. Nothing is created when the scene has none.
//   class Hud : public SingletonMB<Hud> { ... };   Hud* hud = Hud::Instance();
template <class T>
class SingletonMB : public engine::Component {
 public:
  // The cached T while it lives; otherwise the first active T of the scene (hierarchy
  // order), with a warning when the scene holds more than one.
  static T* Instance() {
    std::lock_guard<std::mutex> guard(_lock);
    if (T* cached = _instance.get()) return cached;
    engine::Scene& scene = engine::Scene::Active();
    _instance = scene.template FindObjectOfType<T>();
    if (scene.template FindObjectsOfType<T>(true).size() > 1) {
      engine::Log::Warning("Il y a plusieurs managers du meme type sur la scène : " +
                           SimpleTypeNameOf<T>());
    }
    return _instance.get();
  }

  static void SetActive(bool active) {
    if (T* instance = Instance()) instance->gameObject().SetActive(active);
  }

  static bool isQuitting() { return _isQuitting || engine::Application::quitRequested(); }
  static void MarkQuitting() { _isQuitting = true; }

  // The cached instance is not cleared: a destroyed one reads as absent at the next lookup.
  void OnDestroy() override { OnDestroySpecific(); }

 protected:
  virtual void OnDestroySpecific() {}

 private:
  static inline engine::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool _isQuitting = false;
};
