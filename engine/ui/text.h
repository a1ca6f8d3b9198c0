#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/render/world_text.h"
#include "engine/ui/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

// A displayed character of a UI text.
struct UiTextCharacterInfo {
  char32_t character = 0;
  int index = 0;                   // among the displayed characters (markup removed)
  bool isVisible = false;          // has a quad in a mesh
  int materialReferenceIndex = 0;  // which mesh of UiTextInfo::meshInfo holds the quad
  int vertexIndex = -1;            // its first vertex there; corners LL, UL, UR, LR
  int lineNumber = 0;
  Vec2 bottomLeft{0.0f}, topRight{0.0f};
  Color32 color;
  float pointSize = 0.0f;
};

// The quads of the characters drawn from one font texture (regular, then bold).
struct UiTextMeshInfo {
  std::vector<Vec3> vertices;  // the text's local space
  std::vector<Vec2> uvs0;
  std::vector<Color32> colors32;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int quadCount() const { return vertexCount() / 4; }
  // Reorders whole quads: quad i becomes what quad order[i] was. `order` must be a
  // permutation of the quads; anything else is logged and changes nothing.
  bool SortGeometry(const std::vector<int>& order);
};

struct UiTextInfo {
  int characterCount = 0;
  int lineCount = 0;
  std::vector<UiTextCharacterInfo> characterInfo;
  std::vector<UiTextMeshInfo> meshInfo;

  std::vector<UiTextMeshInfo> CopyMeshInfoVertexData() const { return meshInfo; }
};

// Which mesh channels UpdateVertexData sends to the screen.
enum TextVertexData : int {
  kTextVertexPositions = 1,
  kTextVertexUv0 = 2,
  kTextVertexColors32 = 4,
  kTextVertexAll = 7,
};

// A UI text label. The text may carry markup (see ParseRichText). Character quads are
// rebuilt when the text, a style field or the rectangle changes; between rebuilds an
// animator may edit textInfo().meshInfo and send the edits to the screen with
// UpdateVertexData / UpdateGeometry. Every rebuild notifies the text-changed listeners.
class Text : public Graphic {
 public:
  Text();

  std::string text;
  std::string font{"Comfortaa-Bold"};  // a file of <content>/fonts/ without ".ttf"
  std::string boldFont;                // the face for <b>; empty: UiFonts::BoldNameFor(font)
  float fontSize = 60.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  bool richText = true;
  float lineSpacing = 1.0f;

  void SetText(std::string value) { text = std::move(value); }

  // The character and mesh data, rebuilt first when something changed.
  UiTextInfo& textInfo();
  // Rebuilds the quads now, whether or not anything changed.
  void ForceMeshUpdate();
  // Shows the edited channels of every mesh of textInfo().
  void UpdateVertexData(int channels = kTextVertexAll);
  // Shows every channel of one mesh of textInfo().
  void UpdateGeometry(int meshIndex);
  // Size the text takes unwrapped (width of the widest line, height of all lines).
  Vec2 preferredSize();

  using TextChangedListener = Callback<void(Object*)>;
  static void AddTextChangedListener(const TextChangedListener& listener);
  static void RemoveTextChangedListener(const TextChangedListener& listener);

  void PopulateMesh(UiMeshSink& sink) override;
  const char* typeName() const override { return "Text"; }

 private:
  struct Key {
    std::string text, font, boldFont;
    float fontSize = 0, lineSpacing = 0;
    TextAnchor alignment{};
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    bool richText = false;
    Vec4 color{0.0f};
    Rect rect;
    float pixelScale = 0;
    bool operator==(const Key&) const = default;
  };
  Key CurrentKey();
  void Rebuild(const Key& key);
  bool LoadFaces(const Key& key, float largestSize);

  Key built_;
  bool everBuilt_ = false;
  UiTextInfo info_;
  std::vector<UiTextMeshInfo> shown_;  // what is drawn
  std::shared_ptr<Font> faces_[2];
  std::vector<Vertex2D> scratch_;
};

}  // namespace engine
