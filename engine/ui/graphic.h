#pragma once
#include <cstddef>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/render_types.h"

namespace engine {

class Canvas;
class RectTransform;

// Receives a graphic's triangles, in the graphic's rectangle space, for drawing.
class UiMeshSink {
 public:
  virtual ~UiMeshSink() = default;
  // `count` vertices, three per triangle; positions in the object's local space.
  virtual void Add(TextureHandle texture, const Vertex2D* triangles, std::size_t count) = 0;
};

// Something drawn on a canvas: an image or a text. It draws in the rectangle of the object's
// RectTransform (added when missing) and, with `raycastTarget`, catches presses there.
class Graphic : public Component {
 public:
  Vec4 color{1.0f};
  bool raycastTarget = true;

  RectTransform* rectTransform();
  // The root canvas above (or on) the object, or nullptr.
  Canvas* canvas();

  // Multiplier a transition (a button's tint) applies on top of the colour.
  Vec4 transitionTint() const { return tint_; }
  void setTransitionTint(Vec4 tint) { tint_ = tint; }

  // Fades an extra alpha multiplier (1 when untouched) to `alpha` over `duration` seconds of
  // game time, or of real time with `ignoreTimeScale`; 0 seconds sets it at once.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  float crossFadeAlpha() const { return fadeAlpha_; }

  // Appends the graphic's triangles. Colours carry the graphic's own colour; the caller
  // applies the tint, the fade and the canvas groups.
  virtual void PopulateMesh(UiMeshSink& sink) = 0;
  // Whether a point in the object's local space catches a press (the rectangle by default).
  virtual bool HitTestLocal(Vec2 localPoint);

  void Awake() override;
  void Update() override;

 private:
  Vec4 tint_{1.0f};
  float fadeAlpha_ = 1.0f;
  float fadeFrom_ = 1.0f, fadeTo_ = 1.0f, fadeDuration_ = 0.0f, fadeElapsed_ = 0.0f;
  bool fading_ = false, fadeUnscaled_ = false;
};

}  // namespace engine
