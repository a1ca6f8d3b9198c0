#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace uitest {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// An empty scene, the null renderer at the reference resolution (1 pixel per unit) and the
// UI hooked into the loop and the input module.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine::Scene& scene() { return engine::Runtime::Get().scene(); }
  void Step(int frames = 1);
  void Resize(int width, int height);

  engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0);
  engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                  Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                                  Vec2 sizeDelta);
  // A plain image anchored at the parent's lower-left corner, centred on `centre`.
  engine::Image* MakeImage(const std::string& name, engine::Transform* parent, Vec2 centre,
                           Vec2 size);
  // An image with a button that counts its clicks.
  engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vec2 centre,
                             Vec2 size, int* clicks);

  // Scripted finger events, applied on the next frame.
  void FingerDown(Vec2 p);
  void FingerMove(Vec2 p);
  void FingerUp(Vec2 p);
};

::testing::AssertionResult RectNear(const engine::Rect& actual, const engine::Rect& expected,
                                    float tolerance = 0.01f);

}  // namespace uitest
