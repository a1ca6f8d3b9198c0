/*
 * Polls the source caption and assigns only on a difference; without a source it does nothing.
 */
#include "game/menus/screens/text_shadow.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

void TextShadow::LateUpdate() {
  auto* own = gameObject().GetComponent<engine::Text>();
  if (!own || !source || own == source) return;
  if (own->text != source->text) own->text = source->text;
}
