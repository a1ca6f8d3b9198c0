/*
 * Builds UI screens from JSON templates and checks the components that come out. Text is parsed to
 * JSON and then to a template, and cloning the template creates the objects and fills their fields
 * through the component registry, so the UI components must be registered first. The first test
 * reads a small menu back through components, a tap and the registry's getters. The second shows
 * that a bad field value passes parsing and is refused only when the template is cloned.
 */
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/template_parser.h"
#include "engine/ui/ui_components.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The result may
// therefore be null, and callers must check it themselves.
std::shared_ptr<engine::Template> ParseTemplate(const std::string& text) {
  nlohmann::json j;
  std::string error;
  EXPECT_TRUE(engine::TemplateParser::ParseJson(text, j, error)) << error;
  // The callback is asked for templates nested in this one. Here it refuses them: the comma
  // expression sets the error and then returns null.
  auto tpl = engine::TemplateParser::Parse(
      "Test/Menu", j, [](const std::string&, std::string& e) { return e = "no nesting", nullptr; },
      error);
  EXPECT_TRUE(tpl) << error;
  return tpl;
}

// The tree is Menu, Panel, Start, Label. The button's targetGraphic is given as a path from the
// root, without the root's own name, plus a component type, since the image exists only once the
// template is cloned.
const char* kMenu = R"({
  "name": "Menu",
  "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}],
  "children": [{
    "name": "Panel",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true}}],
    "children": [{
      "name": "Start",
      "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                             "anchoredPosition": [0, 300], "sizeDelta": [400, 150]}},
        {"type": "Image", "fields": {"color": "#33CC66", "type": "Filled", "fillMethod": "Horizontal",
                                     "fillAmount": 0.5}},
        {"type": "Button", "fields": {"targetGraphic": {"ref": "Panel/Start", "component": "Image"},
                                      "pressedColor": [0.5, 0.5, 0.5]}}],
      "children": [{
        "name": "Label",
        "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "Play", "fontSize": 80, "alignment": "MiddleCenter",
                                      "color": [1, 1, 1, 1], "horizontalOverflow": "Overflow"}}]
      }]
    }]
  }]
})";

TEST_F(UiTest, ScreensComeFromTemplates) {
  engine::RegisterUiComponents();
  engine::RegisterUiComponents();  // harmless twice
  auto tpl = ParseTemplate(kMenu);
  ASSERT_TRUE(tpl);
  engine::GameObject* menu = engine::Resources::CloneTemplate(*tpl);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->GetComponent<engine::Canvas>()->sortOrder, 2);
  // The path starts below the menu, so it leaves out "Menu", just like the reference inside the
  // template.
  engine::Transform* start = menu->transform().Find("Panel/Start");
  ASSERT_TRUE(start);
  // The panel fills the 1080 wide canvas. The anchor at half its width gives x 540, and half of
  // the 400 width to the left is 340; upwards, 300 less half of 150 is 225.
  EXPECT_TRUE(RectNear(start->gameObject().GetComponent<engine::RectTransform>()->worldRect(),
                       {340, 225, 400, 150}));
  auto* image = start->gameObject().GetComponent<engine::Image>();
  EXPECT_EQ(image->type, engine::ImageType::Filled);
  EXPECT_EQ(image->fillAmount, 0.5f);
  // Hex CC is 204, and 204 / 255 is 0.8.
  EXPECT_NEAR(image->color.g, 0.8f, 1e-6f);
  auto* button = start->gameObject().GetComponent<engine::Button>();
  // The reference leads to the image of this very clone.
  EXPECT_EQ(button->targetGraphic, image);
  // The field sits directly on the button in JSON but lands in its colour block, and three numbers
  // give an alpha of 1.
  EXPECT_EQ(button->colors.pressedColor, Vec4(0.5f, 0.5f, 0.5f, 1));
  auto* label = start->Find("Label")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(label->textInfo().characterCount, 4);

  int clicks = 0;
  button->onClick.AddListener(engine::Action::Lambda([&] { ++clicks; }));
  // Tapping looks for the bare object name, not the path. It works only because the panel's group
  // is interactable.
  EXPECT_TRUE(engine::UiSystem::TapObject("Start"));
  EXPECT_EQ(clicks, 1);

  // Registered fields read back what they hold.
  const auto* info = engine::ComponentRegistry::Get().Find("RectTransform");
  ASSERT_TRUE(info);
  // Vectors come back as JSON arrays, the same form the template used.
  EXPECT_EQ(info->FindField("anchoredPosition")
                ->get(*start->gameObject().GetComponent<engine::RectTransform>()),
            nlohmann::json::array({0.0, 300.0}));
  // Enums read back as their names, not as numbers.
  EXPECT_EQ(engine::ComponentRegistry::Get().Find("Image")->FindField("fillMethod")->get(*image),
            "Horizontal");
}

TEST_F(UiTest, BadFieldValuesRefuseTheTemplate) {
  engine::RegisterUiComponents();
  struct Case {
    const char* component;
    const char* message;
  };
  // Each message is a part of the log line to expect. They cover an unknown enum name, a malformed
  // colour, a missing sprite, an enum number beyond the nine anchors and a vector with too few
  // numbers.
  const Case cases[] = {
      {R"({"type": "Image", "fields": {"type": "Sliced"}})",
       "expected one of \"Simple\" \"Filled\""},
      {R"({"type": "Image", "fields": {"color": "#12"}})", "color"},
      {R"({"type": "Image", "fields": {"sprite": "Sprites/NoSuchSprite"}})", "no sprite at"},
      {R"({"type": "Text", "fields": {"alignment": 12}})", "out of range"},
      {R"({"type": "RectTransform", "fields": {"pivot": [1]}})", "array of 2 numbers"},
  };
  for (const Case& c : cases) {
    auto tpl =
        ParseTemplate(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
    // Parsing does not look at field values, so even these templates must get this far.
    ASSERT_TRUE(tpl);
    // Made anew in each round, so a message logged for an earlier case cannot satisfy this one.
    engine::LogCapture log;
    // One bad field refuses the whole object; no half-filled one is handed out.
    EXPECT_EQ(engine::Resources::CloneTemplate(*tpl), nullptr) << c.component;
    EXPECT_TRUE(log.Contains(c.message)) << c.component;
  }
}

}  // namespace
}  // namespace uitest
