#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/tween/easing.h"

namespace engine {

class Object;
class Transform;
class Sequence;

namespace tween_detail {
class Node;
}

enum class LoopType { Restart, Yoyo };

// A running animation of a value over time, stepped once per frame after Update and the
// routines (Phase::AfterUpdate). A tween made during a frame takes its first step on the next
// one, so it completes `delay + duration` seconds after it was made. Start values of the
// Transform and getter tweens are read when the tween begins (after its delay), not when it is
// made. Tweens on a Transform belong to its scene object: destroying the object kills them
// without callbacks. Settings are chainable and meant to be given right after creation.
class Tween {
 public:
  Tween() = default;  // an empty handle; every call on it does nothing

  // Values handed to a callback.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  static Tween Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onValue);
  static Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue);
  static Tween Value(Vec4 from, Vec4 to, float duration, std::function<void(Vec4)> onValue);
  // Any property through a getter (read when the tween begins) and a setter.
  static Tween To(std::function<float()> get, std::function<void(float)> set, float to,
                  float duration);
  static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                  float duration);
  static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                  float duration);
  static Tween To(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                  float duration);
  // The alpha channel of a colour property; the other channels are left as the setter finds them.
  static Tween Fade(std::function<Vec4()> get, std::function<void(Vec4)> set, float alpha,
                    float duration);

  static Tween Move(Transform& t, Vec3 to, float duration);  // world position
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  static Tween LocalMove(Transform& t, Vec3 to, float duration);
  static Tween LocalMoveX(Transform& t, float to, float duration);
  static Tween LocalMoveY(Transform& t, float to, float duration);
  static Tween LocalMoveZ(Transform& t, float to, float duration);
  // World position along the cubic Bezier curve from the start position through the control
  // points c1 (next to the start) and c2 (next to the end).
  static Tween MoveCubic(Transform& t, Vec3 c1, Vec3 c2, Vec3 end, float duration);
  // To a world / local rotation given as Euler degrees, the short way round.
  static Tween Rotate(Transform& t, Vec3 eulerDegrees, float duration);
  static Tween LocalRotate(Transform& t, Vec3 eulerDegrees, float duration);
  // Turns by Euler degrees (any amount, 360 included) about the world axes or the object's own.
  static Tween RotateBy(Transform& t, Vec3 eulerDegrees, float duration, bool worldAxes = true);
  static Tween Scale(Transform& t, Vec3 to, float duration);  // local scale
  static Tween Scale(Transform& t, float to, float duration);

  static Sequence NewSequence();

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count < 0 loops without end; 0 is taken as 1. Yoyo plays every other loop backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Unscaled time runs whatever Time::timeScale() is.
  Tween& SetUnscaled(bool unscaled = true);
  Tween& SetId(std::string id);
  // Killed, without callbacks, once the owner is destroyed.
  Tween& SetOwner(const Object& owner);
  Tween& OnStart(std::function<void()> fn);     // when it begins, after the delay
  Tween& OnUpdate(std::function<void()> fn);    // after every step that moved it
  Tween& OnComplete(std::function<void()> fn);  // once, when it reaches its end
  Tween& OnKill(
      std::function<void()> fn);  // once, when it stops for any reason but its owner's end

  // Stops it where it is; with `complete`, jumps to the end first (OnComplete runs).
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  bool active() const;  // waiting or running
  bool completed() const;
  bool valid() const { return node_ != nullptr; }
  float duration() const;  // one loop, without the delay
  float elapsed() const;   // since it was first stepped, delay included
  const std::string& id() const;

  // Stop every top-level tween or sequence with the id / the owner / all of them; returns how
  // many were stopped.
  static int Kill(std::string_view id, bool complete = false);
  // Without it a string literal would pick the member Kill(bool).
  static int Kill(const char* id, bool complete = false) {
    return Kill(std::string_view(id), complete);
  }
  static int KillOwner(const Object& owner, bool complete = false);
  static int KillAll(bool complete = false);
  static int ActiveCount();
  static bool IsActive(std::string_view id);

 protected:
  explicit Tween(std::shared_ptr<tween_detail::Node> node) : node_(std::move(node)) {}
  std::shared_ptr<tween_detail::Node> node_;
  friend class Sequence;
};

// Tweens and callbacks placed on one timeline. A sequence runs linearly (it has no easing of
// its own); its children take their timing from it, so their unscaled flags do not matter.
// Build it in the frame it is made: once it has begun it takes no more children.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start of the last appended or inserted tween.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  float length() const;  // one loop

  Sequence& SetDelay(float seconds);
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
  Sequence& SetUnscaled(bool unscaled = true);
  Sequence& SetId(std::string id);
  Sequence& SetOwner(const Object& owner);
  Sequence& OnStart(std::function<void()> fn);
  Sequence& OnUpdate(std::function<void()> fn);
  Sequence& OnComplete(std::function<void()> fn);
  Sequence& OnKill(std::function<void()> fn);

 private:
  friend class Tween;
  explicit Sequence(std::shared_ptr<tween_detail::Node> node) : Tween(std::move(node)) {}
};

}  // namespace engine
