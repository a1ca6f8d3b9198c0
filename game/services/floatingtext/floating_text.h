#pragma once
#include <cstdint>
#include <string>

#include "engine/math/math.h"
#include "game/services/core/i_service.h"

namespace engine {
class GameObject;
}

// Short-lived on-screen texts on the menu canvas, drawn from the object pool:
//   ServiceLocator::GetService<FloatingText>().Create("+50", 2.0f, {540, 1200, 0},
//       {1.4f, 1.4f, 1.0f}, {0, 240, 0}, {1, 0.85f, 0.2f, 1}, 90);
// Everything runs on unscaled time, so texts keep moving while the game is frozen.
class FloatingText : public IService {
 public:
  // The pool key and template path of the copies.
  static constexpr const char* kPoolKey = "TextFloatingText";

  void OnInit() override;
  void OnDestroy() override {}

  // Places a copy at anchored position (pos.x, pos.y) under the menu manager, scales it to
  // `scale` and moves it to pos + translation (x, y anchored, z local) over `timeonScreen`
  // seconds, fading it out over the second half, then returns it to the pool. Returns the
  // copy, or null (logged) when there is no template or no menu manager.
  engine::GameObject* Create(const std::string& text, float timeonScreen, engine::Vec3 pos,
                             engine::Vec3 scale, engine::Vec3 translation, engine::Vec4 color,
                             std::int32_t fontSize);
};
