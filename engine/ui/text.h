#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/render/text_mesh.h"
#include "engine/render/world_text.h"
#include "engine/ui/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Font;

// A UI text label. The text may carry markup (see ParseRichText); regular characters are in
// mesh 0, bold ones in mesh 1. Character quads are rebuilt when the text, a style field or
// the rectangle changes; between rebuilds an animator may edit textInfo().meshInfo and send
// the edits to the screen (see MeshText).
class Text : public Graphic, public MeshText {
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

  TextInfo& textInfo() override;
  void ForceMeshUpdate() override;
  void UpdateVertexData(int channels = kTextVertexAll) override;
  void UpdateGeometry(int meshIndex) override;
  // Size the text takes unwrapped (width of the widest line, height of all lines).
  Vec2 preferredSize();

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
  bool BuiltIsCurrent();
  void Rebuild(const Key& key);
  bool LoadFaces(const Key& key, float largestSize);

  Key built_;
  bool everBuilt_ = false;
  TextInfo info_;
  std::vector<TextMeshInfo> shown_;  // what is drawn
  std::shared_ptr<Font> faces_[2];
  std::vector<Vertex2D> scratch_;
};

}  // namespace engine
