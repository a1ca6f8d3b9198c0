/*
 * Checks the level and exact text of the lines Dbg writes, and the markup helpers and colour
 * values they are built with. The caller prefix comes from the type of the object passed in, so
 * small local types act as callers while a LogCapture collects the output. The isLoggable flag
 * holds back information lines but not errors. One test turns it on and another expects it to be
 * off without setting it, so it has to be reset between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/string_logging_extensions.h"
#include "service_core_fixture.h"

namespace {
using engine::LogLevel;

// Text form with a visible cost, to show that suppressed lines are never formatted.
struct Costly {};
// Shared by the whole file, so a test that reads it sets it to zero first.
int g_formatted = 0;
// Declared after the Dbg header, so the templates there can find it only by looking in the
// namespace of Costly. The two must stay in the same namespace.
std::string ToString(const Costly&) {
  ++g_formatted;
  return "costly";
}

// The struct's name is part of the expected lines, so renaming it changes the output.
struct GameDataService {
  void Load(const char* message, const char* color) {
    // A null colour picks the overload without one, whose line has no markup.
    if (color) {
      Dbg::Log(this, message, color);
    } else {
      Dbg::Log(this, message);
    }
  }
  void Warn() const { Dbg::LogWarning(this, "low"); }
  void Fail() const { Dbg::LogError(this, "broken"); }
};

// A template caller, to show that its arguments are left out of the prefix.
template <class T>
struct Box {
  std::string Prefix() const { return Dbg::CurrentClass(this); }
};

namespace inner {
struct Nested {
  std::string Prefix() const { return Dbg::CurrentClass(this); }
};
}  // namespace inner
}  // namespace

using DbgTest = ServiceCoreTest;

TEST_F(DbgTest, LineFormatsPerOperation) {
  Dbg::isLoggable = true;
  engine::LogCapture log;
  GameDataService service;
  service.Load("Loaded", nullptr);
  service.Load("Loaded", LogColor::DEEP_PINK);
  service.Warn();
  service.Fail();

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line> expected = {
      {LogLevel::Info, "[GameDataService] : Loaded "},  // one trailing blank
      {LogLevel::Info, "<color=#FF1493>[GameDataService] : Loaded</color>"},
      {LogLevel::Warning, "[GameDataService] : low"},
      {LogLevel::Error, "[GameDataService] : broken"},
  };
  // Stops the test on a count mismatch, because the loop below indexes both lists together.
  ASSERT_EQ(log.lines().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log.lines()[i].level, expected[i].level) << i;
    EXPECT_EQ(log.lines()[i].text, expected[i].text) << i;
  }
}

TEST_F(DbgTest, InformationLinesNeedIsLoggableAndCostNothingWithoutIt) {
  engine::LogCapture log;
  g_formatted = 0;
  Dbg::Log(nullptr, Costly{});
  Dbg::Log(nullptr, Costly{}, LogColor::CYAN);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(g_formatted, 0);

  // Errors do not depend on isLoggable, so the same kind of message is now written and formatted
  // exactly once.
  Dbg::LogError(nullptr, Costly{});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "[NoClass] : costly");
  EXPECT_EQ(g_formatted, 1);
}

TEST_F(DbgTest, CallerPrefixIsTheSimpleClassName) {
  // Both the namespace and the template argument are dropped: Box<inner::Nested> becomes just Box.
  EXPECT_EQ(Box<inner::Nested>().Prefix(), "[Box]");
  EXPECT_EQ(inner::Nested().Prefix(), "[Nested]");
  EXPECT_EQ(Dbg::CurrentClass(nullptr), "[NoClass]");
  EXPECT_EQ(Dbg::CurrentClass(DbgCaller("Main")), "[Main]");
  // An empty caller name falls back to the same prefix as no caller at all.
  EXPECT_EQ(Dbg::CurrentClass(DbgCaller("")), "[NoClass]");
}

TEST_F(DbgTest, MessagesOfAnyTypeAreWrittenInTextForm) {
  engine::LogCapture log;
  // A null character pointer and a bare nullptr have different types, so each is tried; both must
  // give an empty message after the prefix.
  const char* none = nullptr;
  Dbg::LogWarning(nullptr, 42);
  Dbg::LogWarning(nullptr, 0.1f);
  Dbg::LogWarning(nullptr, std::string("text"));
  Dbg::LogWarning(nullptr, none);
  Dbg::LogWarning(nullptr, nullptr);
  Dbg::LogWarning(nullptr, true);
  Dbg::LogWarning(nullptr, engine::Vec3(1.0f, -2.5f, 0.0f));
  std::vector<std::string> texts;
  for (const auto& line : log.lines()) texts.push_back(line.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"[NoClass] : 42", "[NoClass] : 0.1",
                                             "[NoClass] : text", "[NoClass] : ", "[NoClass] : ",
                                             "[NoClass] : true", "[NoClass] : (1, -2.5, 0)"}));
}

TEST(StringLoggingExtensionsTest, Markup) {
  EXPECT_EQ(StringLoggingExtensions::Colored("[A] : b", LogColor::CYAN),
            "<color=#00FFFF>[A] : b</color>");
  EXPECT_EQ(StringLoggingExtensions::Sized("t", 14), "<size=14>t</size>");
  EXPECT_EQ(StringLoggingExtensions::Bold("t"), "<b>t</b>");
  // Empty text still gets its pair of tags.
  EXPECT_EQ(StringLoggingExtensions::Italics(""), "<i></i>");
}

TEST(LogColorTest, Values) {
  // The pairs hold std::string so that the comparison looks at the characters and not at pointer
  // addresses.
  const std::vector<std::pair<std::string, std::string>> colors = {
      {LogColor::WHITE, "FFFFFF"},         {LogColor::RED, "FF0000"},
      {LogColor::CRIMSON, "DC143C"},       {LogColor::MAROON, "800000"},
      {LogColor::DARK_ORANGE, "FF8C00"},   {LogColor::ORANGE, "FFA500"},
      {LogColor::YELLOW, "FFFF00"},        {LogColor::GOLD, "FFD700"},
      {LogColor::GREEN, "00CD00"},         {LogColor::LIME, "FFFF00"},
      {LogColor::CYAN, "00FFFF"},          {LogColor::TEAL, "008080"},
      {LogColor::DEEP_SKY_BLUE, "00BFFF"}, {LogColor::BLUE, "0000FF"},
      {LogColor::MAGENTA, "FF00FF"},       {LogColor::PINK, "FFC0CB"},
      {LogColor::PURPLE, "800080"},        {LogColor::DEEP_PINK, "FF1493"},
      {LogColor::SILVER, "C0C0C0"},        {LogColor::BLACK, "000000"},
  };
  for (const auto& [actual, expected] : colors) EXPECT_EQ(actual, expected);
}
