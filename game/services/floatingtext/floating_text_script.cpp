/*
 * Animates a world-space label. Awake makes sure there is a text to draw, OnEnable records the
 * resting place and size, and ShowFloatingText restarts the animation from those recorded values,
 * so repeated shows do not drift.
 */
#include "game/services/floatingtext/floating_text_script.h"

#include "engine/core/game_object.h"
#include "engine/render/world_text.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

void FloatingTextScript::Awake() {
  if (!text) text = gameObject().GetComponent<engine::WorldText>();
  if (!text) text = gameObject().AddComponent<engine::WorldText>();
}

void FloatingTextScript::OnEnable() {
  if (text) text->color.a = 0.0f;
  defaultPos = transform().localPosition();
  defaultScale = transform().localScale();
}

void FloatingTextScript::ShowFloatingText(const std::string& textValue, engine::Vec4 color) {
  // Killed before the label is reset, or a sequence still running could write over the values set
  // below. It also comes before the null check, so a label without a text still stops the one that
  // was animating.
  engine::Tween::Kill(kSequenceId);
  if (!text) return;
  text->text = textValue;
  transform().setLocalPosition(defaultPos);
  transform().setLocalScale(engine::Vec3(0.0f));
  text->color = color;

  engine::Ref<engine::WorldText> label(text);
  auto getColor = [label] { return label ? label->color : engine::Vec4(0.0f); };
  auto setColor = [label](engine::Vec4 c) {
    if (label) label->color = c;
  };
  // The start times overlap. With duration 2 the fade-in covers 0 to 0.5 seconds, growth and rise
  // cover 0 to 2, and the fade-out covers 0.5 to 2.5, so the label outlasts its movement by half a
  // second.
  engine::Tween::NewSequence()
      .Insert(0.0f, engine::Tween::Fade(getColor, setColor, 1.0f, 0.5f))
      .Insert(
          0.0f,
          engine::Tween::Scale(transform(), defaultScale, duration).SetEase(engine::Ease::OutBack))
      .Insert(0.0f, engine::Tween::LocalMoveY(transform(), defaultPos.y + floatHeight, duration)
                        .SetEase(engine::Ease::InOutSine))
      .Insert(0.5f, engine::Tween::Fade(getColor, setColor, 0.0f, duration))
      .SetId(kSequenceId)
      .SetOwner(*this);
}
