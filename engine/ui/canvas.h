#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class RectTransform;

// A screen in code:
//   GameObject* root = scene.CreateObject("Menu");
//   root->AddComponent<Canvas>();                       // adds its RectTransform
//   GameObject* start = scene.CreateObject("Start", &root->transform());
//   auto* rt = start->AddComponent<RectTransform>();
//   rt->setAnchors({0.5f, 0}, {0.5f, 0});               // bottom centre of the screen
//   rt->setSizeDelta({400, 150});                       // layout units (1080 x 1920 screen)
//   rt->setAnchoredPosition({0, 300});
//   start->AddComponent<Image>()->color = {0.2f, 0.7f, 0.3f, 1};
//   start->AddComponent<Button>()->onClick.AddListener(Action(this, &Menu::OnStart));
// Templates describe the same with the registered types (see RegisterUiComponents).
//
// A screen-space UI root drawn over the 3D view. A root canvas (one without a canvas above
// it) lays itself over the whole screen: its rectangle is the screen measured in reference
// units and its transform scales reference units to pixels, so everything below it has world
// positions in screen pixels. A canvas below another one is only part of it.
class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  // Root canvases are drawn in ascending order (ties in creation order) and hit-tested from
  // the last drawn down.
  int sortOrder = 0;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  // Portrait phone layout units.
  Vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 scales with the width, 1 with the height, between them a logarithmic blend.
  float matchWidthOrHeight = 0.0f;
  // Pixels per unit under ConstantPixelSize.
  float constantScaleFactor = 1.0f;

  // Screen pixels per layout unit.
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is one).
  Canvas* rootCanvas();
  RectTransform* rectTransform();

  // Places the canvas over the screen (done whenever its rectangle is read).
  void ApplyScreenLayout();

  // Pixels per unit for a screen and reference size.
  static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);

  const char* typeName() const override { return "Canvas"; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int liveSlot_ = -1;
};

}  // namespace engine
