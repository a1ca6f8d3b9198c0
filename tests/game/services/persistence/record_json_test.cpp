/*
 * Checks the conversion between records and JSON text in both directions, using the player record
 * and two local types that describe their members through RecordTraits. Writing is compared with
 * exact text, since member order and number format are fixed. Reading fills an existing object
 * member by member and returns a result that tells a record from null and from invalid text, and
 * lists the members that did not fit. The last cases use values nested 100000 deep, where messages
 * must stay short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/services/core/mini_bus.h"
#include "game/services/persistence/player_data_record.h"
#include "game/services/persistence/record_json.h"
#include "game/session/data/game_enums.h"

namespace {

struct Inner {
  int id = 0;
  std::optional<std::string> label;
};
// The value 7 differs from the enumerator's position, so the text shows that the number is
// written, not an index or a name.
enum class Shade : std::int32_t { Light = 0, Dark = 7 };
// Holds one member of each kind the conversion has to handle: vector, enum, list of records, bool,
// double and list of floats.
struct Outer {
  engine::Vec3 at{0.0f};
  Shade shade = Shade::Light;
  std::vector<Inner> items;
  bool flag = false;
  double weight = 2.0;
  std::vector<float> samples;
};

}  // namespace

template <>
struct RecordTraits<Inner> {
  // Field returns the schema, so calls can be chained, and the order of the calls is the order of
  // the members in the written text.
  static void Describe(RecordSchema<Inner>& s) {
    s.Field("id", &Inner::id).Field("label", &Inner::label);
  }
};
template <>
struct RecordTraits<Outer> {
  static void Describe(RecordSchema<Outer>& s) {
    s.Field("at", &Outer::at)
        .Field("shade", &Outer::shade)
        .Field("items", &Outer::items)
        .Field("flag", &Outer::flag)
        .Field("weight", &Outer::weight)
        .Field("samples", &Outer::samples);
  }
};

namespace {

TEST(RecordJsonTest, NewPlayerRecordText) {
  EXPECT_EQ(
      RecordJson::ToJson(PlayerData()),
      R"({"Level":1,"hardCurrency":0,"highScore":0,"name":"Player","softCurrency":0,"levelProgress":0.0,"level":1})");
}

TEST(RecordJsonTest, FloatsAreShortestRoundTripWithPointZeroOnWholeNumbers) {
  // 16777216 is 2 to the power 24, the end of the range in which a float holds every whole number,
  // and 1.17549435e-38 is the smallest normal float. One third needs eight digits to read back as
  // the same float.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},     {0.5f, "0.5"},
      {3.0f, "3.0"},     {0.1f, "0.1"},
      {-0.0f, "-0.0"},   {16777216.0f, "16777216.0"},
      {1e20f, "1e+20"},  {1.17549435e-38f, "1.1754944e-38"},
      {-2.75f, "-2.75"}, {1.0f / 3.0f, "0.33333334"},
  };
  for (const auto& c : cases) {
    const std::string text = RecordJson::ToJson(c.value);
    EXPECT_EQ(text, c.text);
    float back = 0.0f;
    std::string error;
    ASSERT_TRUE(RecordJson::ValueFromJson(text, back, error)) << error;
    // Negative zero compares equal to zero, so its sign is checked by the text comparison above
    // and not by this one.
    EXPECT_EQ(back, c.value) << text;
  }
  // JSON has no number for NaN or the infinities, so they travel as strings, and reading a float
  // has to accept those strings.
  EXPECT_EQ(RecordJson::ToJson(std::numeric_limits<float>::quiet_NaN()), "\"NaN\"");
  float inf = 0.0f;
  std::string error;
  ASSERT_TRUE(RecordJson::ValueFromJson("\"-Infinity\"", inf, error));
  EXPECT_TRUE(std::isinf(inf) && inf < 0);
}

TEST(RecordJsonTest, NestedValuesVectorsEnumsListsAndNulls) {
  Outer o;
  o.at = {1.0f, -2.5f, 0.0f};
  o.shade = Shade::Dark;
  o.items = {Inner{4, "a\"b"}, Inner{5, std::nullopt}};
  o.flag = true;
  o.samples = {1.0f, 0.25f};
  const std::string text = RecordJson::ToJson(o);
  // The quote inside the label is escaped, the missing label is written as null rather than left
  // out, and the enum appears as 7.
  EXPECT_EQ(
      text,
      R"({"at":{"x":1.0,"y":-2.5,"z":0.0},"shade":7,"items":[{"id":4,"label":"a\"b"},{"id":5,"label":null}],)"
      R"("flag":true,"weight":2.0,"samples":[1.0,0.25]})");
  Outer back;
  ASSERT_TRUE(RecordJson::FromJson(text, back).clean());
  EXPECT_EQ(RecordJson::ToJson(back), text);
  EXPECT_EQ(RecordJson::ToJson(o, true).find('\n') != std::string::npos, true);
  Outer pretty;
  // The indented form must read back to the same values, so both forms give the same compact text.
  ASSERT_TRUE(RecordJson::FromJson(RecordJson::ToJson(o, true), pretty).clean());
  EXPECT_EQ(RecordJson::ToJson(pretty), text);
}

// Members apply in text order, exact names before case-insensitive ones, unknown members are
// skipped and absent members keep their defaults.
TEST(RecordJsonTest, ReadingRules) {
  struct Case {
    const char* text;
    int level;
    const char* name;  // nullptr: no name (null)
    int soft;
    float progress;
  } cases[] = {
      {R"({"Level":4,"level":4})", 4, "Player", 0, 0.0f},
      {R"({"Level":3,"level":5})", 5, "Player", 0, 0.0f},
      {R"({"level":5,"Level":3})", 3, "Player", 0, 0.0f},
      {R"({"Level":2,"colour":"red","extra":{"deep":[1,2]}})", 2, "Player", 0, 0.0f},
      {R"({"LEVEL":6,"NAME":"Ann","SoftCurrency":9,"LevelProgress":0.5})", 6, "Ann", 9, 0.5f},
      {R"({"name":null,"Level":3.0})", 3, nullptr, 0, 0.0f},
      {R"({})", 1, "Player", 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerData p;
    const RecordReadResult r = RecordJson::FromJson(c.text, p);
    // Unknown members and a null name do not count as mismatches.
    EXPECT_TRUE(r.clean());
    EXPECT_EQ(p.level(), c.level);
    EXPECT_EQ(p.name, c.name ? std::optional<std::string>(c.name) : std::nullopt);
    EXPECT_EQ(p.softCurrency(), c.soft);
    EXPECT_EQ(p.levelProgress(), c.progress);
  }
}

TEST(RecordJsonTest, PropertiesAreAssignedThroughTheirSetters) {
  MiniBus::Clear();
  std::vector<std::int32_t> levels;
  std::vector<float> progress;
  // The handlers only record what they receive, through pointers to the two lists above, so the
  // test can compare the events after reading.
  struct Listener {
    std::vector<std::int32_t>* levels;
    std::vector<float>* progress;
    void OnLevel(const EventPayload* d) { levels->push_back(d->Get<std::int32_t>("level")); }
    void OnProgress(const EventPayload* d) { progress->push_back(d->Get<float>("progress")); }
  } listener{&levels, &progress};
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_LEVEL,
                            GameEventHandler(&listener, &Listener::OnLevel));
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_PROGRESS,
                            GameEventHandler(&listener, &Listener::OnProgress));
  PlayerData p;
  // The field "Level" is plain: only "level" and "levelProgress" go through setters.
  RecordJson::FromJson(R"({"Level":3,"levelProgress":0.25,"level":5})", p);
  // Reading "Level":3 raises no event, so the only level event is the 5 from "level".
  EXPECT_EQ(levels, std::vector<std::int32_t>{5});
  EXPECT_EQ(progress, std::vector<float>{0.25f});
  // The handlers point at the local listener, so they must be gone from the bus before it goes out
  // of scope.
  MiniBus::Clear();
}

// An explicit null clears the default name "Player", whereas an absent member would leave it. The
// null is written out again, and a later read into the same object can replace it.
TEST(RecordJsonTest, PlayerNameNullStaysNull) {
  PlayerData p;
  ASSERT_TRUE(RecordJson::FromJson(R"({"name":null})", p).clean());
  EXPECT_FALSE(p.name.has_value());
  EXPECT_NE(RecordJson::ToJson(p).find(R"("name":null)"), std::string::npos);
  ASSERT_TRUE(RecordJson::FromJson(R"({"name":"Ann"})", p).clean());
  EXPECT_EQ(p.name, "Ann");
}

TEST(RecordJsonTest, ValuesThatDoNotFitAreSkippedAndReported) {
  PlayerData p;
  const RecordReadResult r = RecordJson::FromJson(
      R"({"Level":"seven","hardCurrency":1.5,"highScore":99999999999,"softCurrency":4})", p);
  EXPECT_TRUE(r.isRecord());
  EXPECT_FALSE(r.clean());
  EXPECT_EQ(r.mismatched.size(), 3u);
  EXPECT_EQ(p.level(), 1);
  EXPECT_EQ(p.hardCurrency, 0);
  EXPECT_EQ(p.highScore, 0);
  EXPECT_EQ(p.softCurrency(), 4);
}

TEST(RecordJsonTest, TextsThatAreNotRecords) {
  const struct {
    const char* text;
    RecordReadResult::Kind kind;
  } cases[] = {
      {"null", RecordReadResult::Kind::Null}, {"{\"Level\":", RecordReadResult::Kind::Invalid},
      {"", RecordReadResult::Kind::Invalid},  {"[1,2]", RecordReadResult::Kind::Invalid},
      {"7", RecordReadResult::Kind::Invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerData p;
    // A value that is not the default shows that a text which is no record leaves the object as it
    // was, instead of resetting it.
    p.Level = 42;
    const RecordReadResult r = RecordJson::FromJson(c.text, p);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(p.Level, 42);
    if (c.kind == RecordReadResult::Kind::Invalid) {
      EXPECT_FALSE(r.error.empty());
    }
  }
}

// Builds nested empty arrays as text, for example "[[[]]]" for a depth of 3.
std::string Deep(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(RecordJsonTest, BadValuesAreDescribedByTypeAndABoundedExcerpt) {
  // The excerpt stops after 40 characters of JSON text, with dots added if more follows. For the
  // long string that is the opening quote and 39 letters. In the last row the bracket, the quoted
  // 30 letters and the comma take 34 characters, which leaves room for six digits.
  const struct {
    std::string json;
    std::string text;
  } cases[] = {
      {"7", "number 7"},
      {"[1,{\"a\":null}]", "array [1,{\"a\":null}]"},
      {"\"" + std::string(100, 'x') + "\"", "string \"" + std::string(39, 'x') + "..."},
      {Deep(100000), "array " + std::string(40, '[') + "..."},
      {"{\"k\":" + Deep(3) + "}", "object {\"k\":[[[]]]}"},
      {"[\"" + std::string(30, 'y') + "\",12345678901234]",
       "array [\"" + std::string(30, 'y') + "\",123456..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 60));
    EXPECT_EQ(record_json::Describe(OrderedJson::parse(c.json)), c.text);
  }
}

// A value nested far deeper than any stack holds is reported, not serialized whole.
TEST(RecordJsonTest, DeeplyNestedValuesAreReportedWithoutRecursion) {
  const std::string deep = Deep(100000);
  PlayerData p;
  RecordReadResult r = RecordJson::FromJson(deep, p);
  EXPECT_EQ(r.kind, RecordReadResult::Kind::Invalid);
  // The text is 200000 characters long, so a limit of 100 shows that the message holds an excerpt
  // and not the value.
  EXPECT_LT(r.error.size(), 100u);

  // The nested value sits in one member only, so the record is still read, level 3 is applied and
  // just "name" is reported.
  r = RecordJson::FromJson(R"({"level":3,"name":)" + deep + "}", p);
  ASSERT_TRUE(r.isRecord());
  EXPECT_EQ(p.level(), 3);
  ASSERT_EQ(r.mismatched.size(), 1u);
  EXPECT_LT(r.mismatched.front().size(), 100u);

  int n = 0;
  std::string error;
  EXPECT_FALSE(RecordJson::ValueFromJson(deep, n, error));
  EXPECT_LT(error.size(), 100u);
  // A bad element inside a list makes the whole read fail, even though the first element is a good
  // number.
  std::vector<int> list;
  EXPECT_FALSE(RecordJson::ValueFromJson("[1," + deep + "]", list, error));
  EXPECT_LT(error.size(), 100u);
}

}  // namespace
