/*
 * Follows text from markup to drawn vertices. Markup is decoded and parsed into styled characters,
 * the layout places those as quads in a rectangle, and the Text component sorts the quads into one
 * mesh per font face for the draw list. The early tests call the parser and the layout directly,
 * the layout ones with the shipped fonts; the last ones go through the component, where the mesh
 * is rebuilt on demand and hand edits to it are drawn only once they are sent. Character indices
 * in the checks count shown characters, after the tags are gone.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using engine::RichChar;

// Decodes first, so the parser works on whole characters and not on bytes. With markup off, tags
// stay in the result as plain text.
std::vector<RichChar> Parse(const std::string& s, bool markup = true) {
  return engine::ParseRichText(engine::Font::DecodeUtf8(s), markup);
}

// Cuts each character down to one byte, so use it only with ASCII input.
std::string Shown(const std::vector<RichChar>& chars) {
  std::string out;
  for (const RichChar& c : chars) out.push_back(static_cast<char>(c.ch));
  return out;
}

TEST(RichTextTest, TagsStyleWhatTheyEncloseAndVanish) {
  const auto chars = Parse("<color=#FF0000>ab</color>c<b>d</b><size=30>e</size><i>f</i>");
  ASSERT_EQ(Shown(chars), "abcdef");
  EXPECT_TRUE(chars[0].hasColor);
  EXPECT_EQ(chars[1].color, Vec4(1, 0, 0, 1));
  // Six digits carry no alpha. The flag lets the layout keep the text's own alpha in that case.
  EXPECT_FALSE(chars[1].colorHasAlpha);
  EXPECT_FALSE(chars[2].hasColor);
  EXPECT_TRUE(chars[3].bold);
  EXPECT_FALSE(chars[4].bold);
  EXPECT_EQ(chars[4].size, 30.0f);
  // A size of 0 means that no size tag applies, and the layout then uses its own font size.
  EXPECT_EQ(chars[5].size, 0.0f);
  EXPECT_TRUE(chars[5].italic);

  // Nesting restores the outer style; alpha and quoted values; short and named colours.
  const auto nested =
      Parse("<color=\"#00FF0080\">g<color=blue>h</color>i</color><color=#fff>j</color>");
  ASSERT_EQ(Shown(nested), "ghij");
  EXPECT_TRUE(nested[0].colorHasAlpha);
  // The last two digits are the alpha: hex 80 is 128.
  EXPECT_NEAR(nested[0].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(nested[1].color, Vec4(0, 0, 1, 1));
  // The inner close tag brings back the outer colour, its alpha included.
  EXPECT_EQ(nested[2].color, nested[0].color);
  EXPECT_EQ(nested[3].color, Vec4(1, 1, 1, 1));
}

TEST(RichTextTest, WhatIsNotATagIsShown) {
  struct Case {
    const char* input;
    const char* shown;
  };
  // Only a complete, known tag with a valid value disappears. A known close tag with nothing open
  // is dropped, as in the bad colour case, while an unknown one is shown.
  const Case cases[] = {
      {"a < b > c", "a < b > c"},
      {"<3 you", "<3 you"},
      {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x"},  // bad value: shown; stray close: dropped
      {"<size=-4>x", "<size=-4>x"},
      {"<size=12px>x", "<size=12px>x"},
      {"</b>x</i>", "x"},
      {"<<b>x", "<x"},
      {"<b", "<b"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(Parse(c.input)), c.shown) << c.input;
  EXPECT_EQ(Shown(Parse("<b>x</b>", false)), "<b>x</b>");
}

TEST(ColorTest, HtmlColours) {
  Vec4 c;
  bool alpha = false;
  EXPECT_TRUE(engine::ParseHtmlColor("#336699", c, &alpha));
  EXPECT_NEAR(c.g, 0x66 / 255.0f, 1e-6f);
  EXPECT_FALSE(alpha);
  // Short forms double each digit, so the final a becomes aa, 170 of 255.
  EXPECT_TRUE(engine::ParseHtmlColor("#f00a", c, &alpha));
  EXPECT_TRUE(alpha);
  EXPECT_NEAR(c.a, 0xaa / 255.0f, 1e-6f);
  // Colour names ignore case, and the alpha pointer may be left out.
  EXPECT_TRUE(engine::ParseHtmlColor("Orange", c));
  // Five or seven digits, a digit that is not hex, an unknown name and a missing # are all
  // refused.
  for (const char* bad : {"", "#", "#12345", "#1234567", "#gg0000", "chartreuse", "336699"}) {
    EXPECT_FALSE(engine::ParseHtmlColor(bad, c)) << bad;
  }
  // 0.5 times 255 is 127.5, which rounds up to 128, and 2 is clamped to 255.
  EXPECT_EQ(engine::Color32::FromVec4({1, 0.5f, 0, 2}), (engine::Color32{255, 128, 0, 255}));
}

// Layout with the shipped font.
class TextLayoutTest : public ::testing::Test {
 protected:
  // Both faces are baked at 48 pixels, so layouts at size 48 use the font's measures unscaled.
  void SetUp() override {
    regular = engine::UiFonts::Get("Comfortaa-Regular", 48);
    bold = engine::UiFonts::Get("Comfortaa-Bold", 48);
    ASSERT_TRUE(regular && bold) << "fonts missing from content/fonts";
  }
  engine::TextLayout Layout(const std::string& text, engine::TextLayoutSettings s) {
    // The bold face is passed as a plain pointer; the fixture keeps the fonts alive while the
    // layout runs.
    return engine::LayoutText(Parse(text), *regular, bold.get(), s);
  }
  // Width of one unwrapped line.
  float Width(const std::string& text, float size = 48) {
    engine::TextLayoutSettings s;
    s.fontSize = size;
    // Without this the default rectangle could wrap the text, and the extent would no longer be
    // that of a single line.
    s.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return Layout(text, s).extent.x;
  }
  // Gathers the characters the layout put on one line. Newlines are skipped but trailing spaces
  // are kept, so tests can see where a space went.
  static std::string Line(const engine::TextLayout& l, int line) {
    std::string out;
    for (const auto& c : l.chars) {
      if (c.line == line && c.ch != U'\n') out.push_back(static_cast<char>(c.ch));
    }
    return out;
  }
  std::shared_ptr<engine::Font> regular, bold;
};

TEST_F(TextLayoutTest, WrapsAtSpacesInsideWordsAndAtNewlines) {
  engine::TextLayoutSettings s;
  s.fontSize = 48;
  // Just wide enough for two words; the extra unit keeps rounding from forcing an earlier break.
  s.rect = {0, 0, Width("aaa bbb") + 1, 1000};
  auto l = Layout("aaa bbb ccc", s);
  ASSERT_EQ(l.lineCount, 2);
  // The space at the break stays on the upper line, even though it sticks out of the rectangle.
  EXPECT_EQ(Line(l, 0), "aaa bbb ");
  EXPECT_EQ(Line(l, 1), "ccc");
  EXPECT_NEAR(l.extent.x, Width("aaa bbb"), 0.01f) << "trailing spaces do not count";

  // A word longer than the rectangle breaks inside; a newline always breaks.
  s.rect.width = Width("abc") + 1;
  l = Layout("abcdefg", s);
  // Room for three letters gives abc, def and g.
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_EQ(Line(l, 0), "abc");
  EXPECT_EQ(Line(l, 2), "g");
  s.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  l = Layout("xbcdefg\nxy\n\nx", s);
  // Overflow turns off wrapping but not newlines, and the empty line between the two newlines
  // counts as well.
  EXPECT_EQ(l.lineCount, 4);
  EXPECT_EQ(Line(l, 0), "xbcdefg");
  EXPECT_EQ(Line(l, 3), "x");
  EXPECT_GT(l.extent.x, s.rect.width);
  // Every line is one line height lower than the one before.
  const float lineHeight = regular->lineHeight();  // at 48 px, the bake size
  // The text begins and ends with x so that the glyph's own offset cancels out, leaving three line
  // steps. Y grows upwards, so the first line has the larger value.
  EXPECT_NEAR(l.chars[0].corners[0].y - l.chars[l.chars.size() - 1].corners[0].y, 3 * lineHeight,
              0.5f);
}

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlock) {
  engine::TextLayoutSettings s;
  s.fontSize = 48;
  s.rect = {100, 200, 600, 400};
  s.alignment = engine::TextAnchor::UpperLeft;
  const auto reference = Layout("Hi there", s);
  const float spareX = s.rect.width - reference.extent.x;
  const float spareY = s.rect.height - reference.extent.y;
  // Relies on the enum running row by row from the top, left to right: a % 3 is the column and a /
  // 3 the row. For a = 5, the middle right, the block moves by all of spareX and down by half of
  // spareY.
  for (int a = 0; a < 9; ++a) {
    s.alignment = static_cast<engine::TextAnchor>(a);
    const auto l = Layout("Hi there", s);
    const Vec2 shift = l.chars[0].corners[0] - reference.chars[0].corners[0];
    EXPECT_NEAR(shift.x, spareX * 0.5f * static_cast<float>(a % 3), 0.01f) << "alignment " << a;
    EXPECT_NEAR(shift.y, -spareY * 0.5f * static_cast<float>(a / 3), 0.01f) << "alignment " << a;
  }
  // Upper-left: the first line's top sits at the rectangle's top.
  EXPECT_NEAR(reference.extent.y, regular->lineHeight(), 0.01f);
  // Corner 0 is the bottom left of a quad and corner 1 the top left.
  EXPECT_LT(reference.chars[0].corners[1].y, s.rect.y + s.rect.height + 0.01f);
  EXPECT_GT(reference.chars[0].corners[0].x, s.rect.x - 0.01f);
}

TEST_F(TextLayoutTest, TruncationHidesLinesThatDoNotFit) {
  engine::TextLayoutSettings s;
  s.fontSize = 48;
  // Two lines fit into two and a half; the third would need a full 3.
  s.rect = {0, 0, 1000, regular->lineHeight() * 2.5f};
  s.verticalOverflow = engine::VerticalWrapMode::Truncate;
  const auto l = Layout("one\ntwo\nthree", s);
  EXPECT_EQ(l.lineCount, 2);
  EXPECT_TRUE(l.chars[4].visible);   // t of two
  // Cut characters stay in the list, only hidden, so indices still match the text: "one" and "two"
  // take four places each with their newlines, which puts this t at 8.
  EXPECT_FALSE(l.chars[8].visible);  // t of three
  s.verticalOverflow = engine::VerticalWrapMode::Overflow;
  EXPECT_EQ(Layout("one\ntwo\nthree", s).lineCount, 3);
}

TEST_F(TextLayoutTest, MarkupColoursSizesAndFaces) {
  engine::TextLayoutSettings s;
  s.fontSize = 48;
  s.rect = {0, 0, 2000, 500};
  s.color = {0, 0, 1, 0.5f};
  const auto l = Layout(
      "<color=#FF0000>a</color>b <b>c</b><size=96>d</size><i>e</i><color=#00FF00FF>f</color>", s);
  // The six letters and the space after b.
  ASSERT_EQ(l.chars.size(), 7u);
  // The tag sets only the colour; the alpha is the text's 0.5, which rounds to 128.
  EXPECT_EQ(l.chars[0].color, (engine::Color32{255, 0, 0, 128})) << "the text's alpha stays";
  EXPECT_EQ(l.chars[1].color, (engine::Color32{0, 0, 255, 128}));
  EXPECT_FALSE(l.chars[2].visible) << "a space has no quad";
  EXPECT_EQ(l.chars[3].face, 1);
  EXPECT_EQ(l.chars[1].face, 0);
  EXPECT_EQ(l.chars[4].size, 96.0f);
  const float plainHeight = l.chars[1].corners[1].y - l.chars[1].corners[0].y;
  // Size 96 is twice 48. The factor 1.5 leaves room for the different shapes of d and b.
  EXPECT_GT(l.chars[4].corners[1].y - l.chars[4].corners[0].y, 1.5f * plainHeight);
  // Italic leans: the top edge sits right of the bottom edge.
  EXPECT_GT(l.chars[5].corners[1].x, l.chars[5].corners[0].x + 1.0f);
  EXPECT_EQ(l.chars[1].corners[1].x, l.chars[1].corners[0].x);
  EXPECT_EQ(l.chars[6].color, (engine::Color32{0, 255, 0, 255})) << "a tag alpha wins";
}

TEST_F(UiTest, TextComponentExposesCharactersAndMeshes) {
  engine::Canvas* canvas = MakeCanvas();
  engine::RectTransform* rt = MakeRect("Label", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0, 0}, {800, 200});
  auto* label = rt->gameObject().AddComponent<engine::Text>();
  label->font = "Comfortaa-Regular";
  label->text = "Hi <b>you</b> !";
  label->color = {1, 1, 0, 1};
  int changes = 0;
  // Text change listeners are shared by all Text components, so the watcher counts only calls for
  // this label.
  struct Watcher {
    int* count;
    engine::Object* watched;
    void OnChanged(engine::Object* o) {
      if (o == watched) ++*count;
    }
  } watcher{&changes, label};
  const auto listener = engine::Text::TextChangedListener(&watcher, &Watcher::OnChanged);
  engine::Text::AddTextChangedListener(listener);

  // Asking for the info builds the mesh and notifies. The reference stays in use below, so edits
  // through it change the label's own data.
  engine::TextInfo& info = label->textInfo();
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(info.characterCount, 8);  // "Hi you !"
  ASSERT_EQ(info.meshInfo.size(), 2u) << "regular and bold faces";
  EXPECT_EQ(info.meshInfo[0].quadCount(), 3);  // H i !
  EXPECT_EQ(info.meshInfo[1].quadCount(), 3);  // y o u
  const engine::TextCharacterInfo& y = info.characterInfo[3];
  EXPECT_EQ(y.character, U'y');
  EXPECT_EQ(y.materialReferenceIndex, 1);
  // Vertex indices count within the character's own mesh, so y starts the bold one at 0.
  EXPECT_EQ(y.vertexIndex, 0);
  EXPECT_FALSE(info.characterInfo[2].isVisible);
  // The ! is the third quad of the regular mesh, after H and i, and with four vertices a quad it
  // starts at 8.
  EXPECT_EQ(info.characterInfo[7].vertexIndex, 8);
  EXPECT_EQ(info.meshInfo[0].colors32[0], (engine::Color32{255, 255, 0, 255}));
  label->textInfo();
  EXPECT_EQ(changes, 1) << "nothing changed, nothing rebuilt";

  // Edits show once they are sent, and only the channels sent.
  auto& colours = info.meshInfo[0].colors32;
  std::fill(colours.begin(), colours.end(), engine::Color32{0, 255, 0, 255});
  info.meshInfo[0].vertices[0].x += 1000;
  auto drawnColour = [&] { return engine::UiSystem::BuildDrawList().vertices.front().color; };
  // Still the old yellow: the draw list uses what was last sent, not the edited arrays.
  EXPECT_EQ(drawnColour(), Vec4(1, 1, 0, 1));
  // Sends only the colours. The vertex moved above is held back until UpdateGeometry, which is why
  // drawnX still gives the old place.
  label->UpdateVertexData(engine::kTextVertexColors32);
  EXPECT_EQ(drawnColour(), Vec4(0, 1, 0, 1));
  const float drawnX = engine::UiSystem::BuildDrawList().vertices.front().pos.x;
  label->UpdateGeometry(0);
  EXPECT_NEAR(engine::UiSystem::BuildDrawList().vertices.front().pos.x, drawnX + 1000, 0.01f);

  // Quads re-sort as whole quads; a bad order is refused.
  auto mesh = info.meshInfo[0];
  // Vertex 8 opens the third quad, so these are the first corners of the outer two.
  const Vec3 first = mesh.vertices[0], last = mesh.vertices[8];
  engine::LogCapture log;
  // Quad 0 is named twice and quad 2 not at all.
  EXPECT_FALSE(mesh.SortGeometry({0, 0, 1}));
  EXPECT_TRUE(log.Contains("not a permutation"));
  EXPECT_TRUE(mesh.SortGeometry({2, 1, 0}));
  // The order inside a quad is kept, so its first corner is still first after the swap.
  EXPECT_EQ(mesh.vertices[0], last);
  EXPECT_EQ(mesh.vertices[8], first);

  // A text change rebuilds and notifies; the copy made before stays as it was.
  const auto copy = info.CopyMeshInfoVertexData();
  label->text = "";
  EXPECT_EQ(label->textInfo().characterCount, 0);
  // Empty text still counts as a rebuild and notifies.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(copy[0].quadCount(), 3);
  // Rebuilds and notifies even though nothing changed since the last build.
  label->ForceMeshUpdate();
  EXPECT_EQ(changes, 3);
  label->text = "abc";
  label->fontSize = 0;
  EXPECT_EQ(label->textInfo().characterCount, 0) << "nothing to show at size 0";
  // Two changes, one notification: setting text or size only marks the label, and the next
  // textInfo call rebuilds once.
  EXPECT_EQ(changes, 4);
  // A newly made listener removes the old one, because the two compare equal by object and method.
  engine::Text::RemoveTextChangedListener(
      engine::Text::TextChangedListener(&watcher, &Watcher::OnChanged));
  label->text = "x";
  label->textInfo();
  EXPECT_EQ(changes, 4);
}

TEST_F(UiTest, TextWithABadFontDrawsNothingAndSaysWhy) {
  engine::Canvas* canvas = MakeCanvas();
  engine::LogCapture log;
  // A path leading upwards, an unknown name and a real font with a folder in front: the font field
  // takes bare names only.
  for (const char* name : {"../../etc/passwd", "NoSuchFont", "fonts/Comfortaa-Bold"}) {
    auto* label = scene().CreateObject(name, &canvas->transform())->AddComponent<engine::Text>();
    label->font = name;
    label->text = "hello";
    EXPECT_EQ(label->textInfo().characterCount, 0) << name;
  }
  EXPECT_TRUE(log.Contains("NoSuchFont\" not found"));
  EXPECT_TRUE(log.Contains("\"../../etc/passwd\" refused"));
  // These labels are the only content of the canvas, so a single leftover quad would show here.
  EXPECT_TRUE(engine::UiSystem::BuildDrawList().vertices.empty());
}

}  // namespace
}  // namespace uitest
