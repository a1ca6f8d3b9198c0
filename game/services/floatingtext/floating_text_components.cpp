/*
 * Fills the labels of floating texts and registers the floating-text component types with the
 * engine's registry. Both Init methods go through Fill, so the plain and the rich component set
 * text, size and colour in the same way, and the rich one also switches markup on.
 */
#include "engine/core/component_registry.h"
#include "engine/render/world_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/services/floatingtext/floating_text_script.h"
#include "game/services/floatingtext/register_floating_text_components.h"
#include "game/services/floatingtext/rich_text_floating_text.h"
#include "game/services/floatingtext/text_floating_text.h"

namespace {
void Fill(engine::Text* text, const std::string& txt, std::int32_t fontSize, engine::Vec4 color) {
  // A component whose text reference was never set is left alone, so Init may be called on it.
  if (!text) return;
  text->text = txt;
  text->fontSize = static_cast<float>(fontSize);
  text->color = color;
}
}  // namespace

void TextFloatingText::Init(const std::string& txt, std::int32_t fontSize, engine::Vec4 color) {
  Fill(text, txt, fontSize, color);
}

void RichTextFloatingText::Init(const std::string& txt, std::int32_t fontSize, engine::Vec4 color) {
  // Set on each Init, so markup works whatever the label's own setting was.
  if (text) text->richText = true;
  Fill(text, txt, fontSize, color);
}

void RegisterFloatingTextComponents() {
  engine::RegisterUiComponents();
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<TextFloatingText>("TextFloatingText").Ref("text", &TextFloatingText::text);
  registry.Register<RichTextFloatingText>("RichTextFloatingText")
      .Ref("text", &RichTextFloatingText::text);
  // defaultPos and defaultScale are not registered: OnEnable overwrites them, so a stored value
  // would have no effect.
  registry.Register<FloatingTextScript>("FloatingTextScript")
      .Ref("text", &FloatingTextScript::text)
      .Field("floatHeight", &FloatingTextScript::floatHeight)
      .Field("duration", &FloatingTextScript::duration)
      .Field("startY", &FloatingTextScript::startY);
}
