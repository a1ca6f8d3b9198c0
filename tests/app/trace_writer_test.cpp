/*
 * Pins down the exact text of a trace line, since runs are compared byte for byte: field order,
 * nulls for unset values, number format and the place of optional and extra fields. Formatting is
 * tested on its own as a pure step from frame to string. The tests that write files then cover
 * opening, truncating, and reporting failure when the file is closed.
 */
#include <nlohmann/json.hpp>

#include "app/support/trace_writer.h"
#include "app_fixture.h"

using app::TraceFrame;
using app::TraceWriter;

TEST(TraceWriter, DefaultsAreNullsAndAnEmptyCrowdList) {
  TraceFrame f;
  f.frame = 7;
  f.time = 0.1f;
  // Unset standard fields are written as null, while the time scale and the outcome are left out
  // until they are set.
  EXPECT_EQ(
      TraceWriter::Format(f),
      R"({"frame":7,"time":0.1,"state":null,"level":null,"player":{"state":null,"pos":null,"vel":null},)"
      R"("crowds":[],"progress":null,"menu":null})");
}

TEST(TraceWriter, FilledFrameUsesShortestFloatsAndOutcomeOnlyWhenSet) {
  TraceFrame f;
  f.frame = 300;
  f.time = 5.0f;
  f.state = "PLAY";
  f.level = 3;
  f.player.state = "Swinging";
  // Floats take the shortest form that reads back the same: 0.1 and not 0.100000001. Negative zero
  // in the velocity below is written as plain 0.
  f.player.pos = engine::Vec3(0.1f, -2.5f, 1e-8f);
  f.player.vel = engine::Vec3(0.0f, -0.0f, 12.3f);
  f.crowds = {12, 40, 0};
  f.progress = 0.33333334f;
  f.menu = "InGameMenu";
  const std::string plain = TraceWriter::Format(f);
  EXPECT_EQ(plain,
            R"({"frame":300,"time":5,"state":"PLAY","level":3,"player":{"state":"Swinging",)"
            R"("pos":[0.1,-2.5,1e-08],"vel":[0,0,12.3]},"crowds":[12,40,0],"progress":0.33333334,)"
            R"("menu":"InGameMenu"})");
  f.outcome = "win";
  // The outcome goes last: the expected text is the earlier line without its closing brace, plus
  // the new field.
  EXPECT_EQ(TraceWriter::Format(f), plain.substr(0, plain.size() - 1) + R"(,"outcome":"win"})");
  // Every float reads back as the same float.
  const auto parsed = nlohmann::json::parse(TraceWriter::Format(f));
  EXPECT_EQ(parsed["progress"].get<float>(), 0.33333334f);
  EXPECT_EQ(parsed["player"]["pos"][0].get<float>(), 0.1f);
}

TEST(TraceWriter, ExtraFieldsFollowInKeyOrderWithoutOverridingStandardOnes) {
  TraceFrame f;
  // JSON values hold this as a double, about 0.10000000149, but it equals a float exactly and so
  // is written as 0.1.
  f.extra["zeta"] = 0.1f;
  f.extra["alpha"] = {{"b", true}, {"a", nullptr}};
  f.extra["frame"] = 99;  // would duplicate a key
  f.extra["quote"] = "say \"hi\"\n";
  f.extra["precise"] = 0.1;  // a double that is not a float keeps its digits
  // JSON has no NaN, so the value is written as null and the line stays parseable.
  f.extra["nan"] = std::nan("");
  const std::string line = TraceWriter::Format(f);
  EXPECT_NE(line.find(R"("menu":null,"alpha":{"a":null,"b":true},"nan":null,"precise":0.1,)"
                      R"("quote":"say \"hi\"\n","zeta":0.1})"),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find("99"), std::string::npos);
  EXPECT_TRUE(nlohmann::json::accept(line));
}

TEST_F(AppTest, WriterTruncatesAndWritesOneLinePerFrame) {
  // Old text is put in the file first, so a writer that appended would leave more than three
  // lines.
  const std::string path = Write("trace.jsonl", "old contents\n");
  TraceWriter w;
  ASSERT_TRUE(w.Open(path));
  for (int i = 1; i <= 3; ++i) {
    TraceFrame f;
    f.frame = i;
    w.Write(f);
  }
  w.Close();
  const auto lines = Lines(Read(path));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["frame"], 3);
  // Opening does not create missing folders; it reports failure.
  EXPECT_FALSE(w.Open(Path("no/such/folder/trace.jsonl")));
}

TEST(TraceWriter, GameSpeedFollowsTheTimeInGameAndSceneLines) {
  TraceFrame f;
  f.frame = 2;
  f.time = 0.5f;
  f.timeScale = 0.25f;
  // rfind with position 0 can match only at the start, so a result of 0 means the line begins with
  // this text.
  EXPECT_EQ(
      TraceWriter::Format(f).rfind(R"({"frame":2,"time":0.5,"timeScale":0.25,"state":null,)", 0),
      0u);
  f.scene = "Effects";
  f.extra["timeScale"] = 9;  // the standard slot wins
  // With a scene set, the state, level, player, crowd, progress and menu fields give way to the
  // scene and its watch object, which is empty here and not null.
  EXPECT_EQ(TraceWriter::Format(f),
            R"({"frame":2,"time":0.5,"timeScale":0.25,"scene":"Effects","watch":{}})");
}

// A full disk: the buffered writes fail at the latest when the file is closed.
TEST(TraceWriter, FailedWritesAreReportedAtClose) {
  TraceWriter writer;
  ASSERT_TRUE(writer.Open("/dev/full"));
  TraceFrame f;
  for (int i = 0; i < 3; ++i) {
    f.frame = i;
    writer.Write(f);
  }
  EXPECT_FALSE(writer.Close());
  // The failure stays readable after the file has been closed.
  EXPECT_TRUE(writer.failed());

  TraceWriter good;
  ASSERT_TRUE(good.Open(testing::TempDir() + "rs_trace_ok.jsonl"));
  good.Write(f);
  EXPECT_TRUE(good.Close());
  EXPECT_FALSE(good.failed());
}
