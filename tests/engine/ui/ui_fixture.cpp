/*
 * Puts the process-wide engine state into a known condition for a UI test, builds small UI trees
 * in the active scene and feeds in scripted touches. The runtime, input module and renderer are
 * reached through static accessors, so the methods here share state through them and not through
 * members. The builders stack up: a button is made on an image, which is made on a rect. A touch
 * is only handed to the input module, so a test has to call Step before it checks the result.
 */
#include "ui_fixture.h"

#include <cmath>
#include <memory>

#include "engine/core/callback.h"
#include "engine/input/input_script.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"

namespace uitest {

void UiTest::SetUp() {
  // Both resets come before the UI system is installed, because resetting the input module drops
  // its listeners and would unhook a UI installed earlier.
  engine::Runtime::Get().Reset();
  engine::Input::Reset();
  engine::Renderer::Install(std::make_unique<engine::NullRenderer>(1080, 1920));
  engine::Input::SetScreenSize(1080, 1920);
  engine::UiSystem::Install();
}

void UiTest::TearDown() {
  engine::Runtime::Get().Reset();
  engine::Input::Reset();
}

void UiTest::Step(int frames) {
  // The fixed time step makes results independent of the machine's speed: 30 frames are always
  // half a second of engine time. A count of zero or less steps nothing.
  for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
}

void UiTest::Resize(int width, int height) {
  // Renderer and input module each hold their own screen size, so both must change together, or
  // touches would be measured against another screen than the one laid out.
  engine::Renderer::Get().Resize(width, height);
  engine::Input::SetScreenSize(width, height);
}

engine::Canvas* UiTest::MakeCanvas(const std::string& name, int sortOrder) {
  engine::GameObject* go = scene().CreateObject(name);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortOrder = sortOrder;
  return canvas;
}

engine::RectTransform* UiTest::MakeRect(const std::string& name, engine::Transform* parent,
                                        Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                        Vec2 anchoredPosition, Vec2 sizeDelta) {
  engine::GameObject* go = scene().CreateObject(name, parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->setAnchors(anchorMin, anchorMax);
  rt->setPivot(pivot);
  rt->setSizeDelta(sizeDelta);
  rt->setAnchoredPosition(anchoredPosition);
  return rt;
}

engine::Image* UiTest::MakeImage(const std::string& name, engine::Transform* parent, Vec2 centre,
                                 Vec2 size) {
  // With both anchors on one point the size delta is the whole size, and the middle pivot makes
  // the position the centre: centre (100, 50) with size (40, 20) covers x 80 to 120 and y 40 to
  // 60.
  engine::RectTransform* rt =
      MakeRect(name, parent, Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), centre, size);
  return rt->gameObject().AddComponent<engine::Image>();
}

engine::Button* UiTest::MakeButton(const std::string& name, engine::Transform* parent, Vec2 centre,
                                   Vec2 size, int* clicks) {
  engine::Image* image = MakeImage(name, parent, centre, size);
  auto* button = image->gameObject().AddComponent<engine::Button>();
  // The listener keeps the raw pointer, so the counter must live as long as the button can be
  // clicked. Null means no counting.
  if (clicks) button->onClick.AddListener(engine::Action::Lambda([clicks] { ++*clicks; }));
  return button;
}

namespace {
void Inject(engine::InputScriptEntry::Type type, Vec2 p) {
  engine::InputScriptEntry e;
  e.type = type;
  e.position = p;
  engine::Input::Inject(e);
}
}  // namespace

void UiTest::FingerDown(Vec2 p) {
  Inject(engine::InputScriptEntry::Type::Down, p);
}
void UiTest::FingerMove(Vec2 p) {
  Inject(engine::InputScriptEntry::Type::Move, p);
}
void UiTest::FingerUp(Vec2 p) {
  Inject(engine::InputScriptEntry::Type::Up, p);
}

::testing::AssertionResult RectNear(const engine::Rect& a, const engine::Rect& e, float tolerance) {
  // The tolerance applies to each of the four values by itself, and a difference equal to it still
  // passes. With 0.01, a width of 100.02 against 100 fails however well the rest matches.
  if (std::abs(a.x - e.x) > tolerance || std::abs(a.y - e.y) > tolerance ||
      std::abs(a.width - e.width) > tolerance || std::abs(a.height - e.height) > tolerance) {
    return ::testing::AssertionFailure()
           << "rect (" << a.x << ", " << a.y << ", " << a.width << " x " << a.height
           << ") expected (" << e.x << ", " << e.y << ", " << e.width << " x " << e.height << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace uitest
