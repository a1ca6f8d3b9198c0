#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/font.h"
#include "engine/render/live_list.h"
#include "engine/render/text_mesh.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class TextAlignment { Left, Center, Right };

// A world-space text label (e.g. a ring's "+10"), drawn from one font texture: all its quads
// are in mesh 0. The glyph quads are rebuilt when the text or a layout field changes; between
// rebuilds an animator may edit textInfo().meshInfo and send the edits to the screen (see
// MeshText). Blanks and line breaks are characters without a quad; a character the font
// lacks shows the font's fallback glyph.
class WorldText : public Component, public MeshText {
 public:
  WorldText() = default;
  ~WorldText() override;

  std::string text;
  Vec4 color{1.0f};
  float characterSize = 1.0f;  // world height of one line at scale 1
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  float lineSpacing = 1.0f;
  // Turn to face the camera (kept upright with it); otherwise the label lies in the object's
  // xy plane, read from behind along +z.
  bool faceCamera = true;
  std::shared_ptr<Font> font;  // the default font when empty

  void SetText(std::string value) { text = std::move(value); }

  TextInfo& textInfo() override;
  void ForceMeshUpdate() override;
  void UpdateVertexData(int channels = kTextVertexAll) override;
  void UpdateGeometry(int meshIndex) override;

  const std::vector<TextCharacterInfo>& characterInfo() { return textInfo().characterInfo; }
  int characterCount() { return textInfo().characterCount; }
  // The quads as drawn (the last uploaded edits), rebuilt first when something changed.
  const TextMeshInfo& shownMesh();
  const Font* activeFont() const;

  static const std::vector<WorldText*>& live() { return LiveList<WorldText>::items(); }

  const char* typeName() const override { return "WorldText"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<WorldText>;
  void Build();
  // A new colour alone: the built quads take it, with nothing laid out again (labels that
  // fade do this every frame).
  void Recolor();
  bool Stale() const;
  void RefreshIfStale();
  void BuildQuads(const Font* f);
  TextInfo info_;
  std::vector<TextMeshInfo> shown_;
  struct Built {
    std::string text;
    Vec4 color{-1.0f};
    float characterSize = -1.0f;
    TextAnchor anchor{};
    TextAlignment alignment{};
    float lineSpacing = -1.0f;
    const Font* font = nullptr;
  } built_;
  int liveSlot_ = -1;
};

}  // namespace engine
