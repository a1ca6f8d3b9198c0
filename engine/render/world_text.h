#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/font.h"
#include "engine/render/live_list.h"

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

struct TextVertex {
  Vec3 position;  // label space: world units before the object's transform
  Vec2 uv;
  Vec4 color;
};

struct TextCharacterInfo {
  char32_t character = 0;
  bool isVisible = false;
  int vertexIndex =
      -1;  // first of its four vertices (bottom-left, bottom-right, top-right, top-left)
};

// A world-space text label (e.g. a ring's "+10"). The glyph quads are rebuilt when the text
// or a layout field changes; between rebuilds callers may edit the vertices (positions,
// colours) to animate single characters.
class WorldText : public Component {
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

  // Rebuilds the quads now if anything changed since the last build (forced: always).
  void ForceMeshUpdate(bool force = true);
  std::vector<TextVertex>& vertices();
  const std::vector<TextCharacterInfo>& characterInfo();
  int characterCount() { return static_cast<int>(characterInfo().size()); }
  const Font* activeFont() const;

  static const std::vector<WorldText*>& live() { return LiveList<WorldText>::items(); }

  const char* typeName() const override { return "WorldText"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<WorldText>;
  void Build();
  bool Stale() const;
  std::vector<TextVertex> vertices_;
  std::vector<TextCharacterInfo> chars_;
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
