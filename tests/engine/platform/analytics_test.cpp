/*
 * Checks the analytics log, a file with one JSON object per line, by comparing its exact text.
 * Analytics and Runtime are both reached through global state, so the fixture resets the runtime
 * before and after each test and shuts Analytics down at the end. Session produces a fixed series
 * of four reports with six frames in between, which the tests for content and for repeatability
 * share. The other tests cover bad fields, folders that cannot be written and the number format.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "temp_dir.h"

namespace rs_test {
namespace {

using engine::platform::Analytics;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override {
    Analytics::Shutdown();
    engine::Runtime::Get().Reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // A short session's reports: a start, an end and a second start with extra fields.
  static void Session() {
    Analytics::LevelStart("3");
    Frames(6);
    Analytics::LevelEnd("3", 12, true);
    Analytics::LevelStart("4", {{"mode", "ring"}, {"attempt", 2}});
    Analytics::LevelEnd("4", 0, false);
  }
};

TEST_F(AnalyticsTest, ReportsAreOneOrderedJsonObjectPerLine) {
  TempDir dir("analytics");
  ASSERT_TRUE(Analytics::Initialize(dir.str()));
  EXPECT_EQ(Analytics::filePath(), (dir.path() / "analytics.jsonl").string());
  Session();
  // Read while the file is still open: every line is already on disk.
  const auto lines = ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  // Key order is part of the expected text. The six frames of 1/60 s that follow must read
  // 0.10000001, the shortest text for that float.
  EXPECT_EQ(lines[0], R"({"event":"level_start","level":"3","frame":0,"time":0.0})");
  EXPECT_EQ(
      lines[1],
      R"({"event":"level_end","level":"3","success":true,"score":12,"frame":6,"time":0.10000001})");
  // Session passes mode before attempt, but nlohmann::json sorts object keys, so attempt is
  // written first.
  EXPECT_EQ(
      lines[2],
      R"({"event":"level_start","level":"4","fields":{"attempt":2,"mode":"ring"},"frame":6,"time":0.10000001})");
  EXPECT_EQ(
      lines[3],
      R"({"event":"level_end","level":"4","success":false,"score":0,"frame":6,"time":0.10000001})");
}

TEST_F(AnalyticsTest, SameRunWritesTheSameFileAndRunsAppend) {
  TempDir a("run_a"), b("run_b");
  for (const TempDir* dir : {&a, &b}) {
    // Without this the second run would start at frame 6 and its file would differ.
    engine::Runtime::Get().Reset();
    ASSERT_TRUE(Analytics::Initialize(dir->str()));
    Session();
    Analytics::Shutdown();
  }
  EXPECT_EQ(ReadFile(a.path() / "analytics.jsonl"), ReadFile(b.path() / "analytics.jsonl"));

  // The four lines from Session are still there, so one more report makes five.
  ASSERT_TRUE(Analytics::Initialize(a.str()));
  Analytics::LevelStart("5");
  EXPECT_EQ(ReadLines(a.path() / "analytics.jsonl").size(), 5u)
      << "a new run adds to the old lines";
}

TEST_F(AnalyticsTest, FieldsThatAreNotAnObjectAreLeftOut) {
  TempDir dir("fields");
  ASSERT_TRUE(Analytics::Initialize(dir.str()));
  engine::LogCapture logs;
  // Only the extra fields are dropped; the event itself is still written.
  Analytics::LevelStart("1", nlohmann::json::array({1, 2}));
  EXPECT_TRUE(logs.Contains("fields must be an object"));
  const auto lines = ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("fields"), std::string::npos);
}

TEST_F(AnalyticsTest, UnwritablePlacesAreReportedOnceAndPlayGoesOn) {
  TempDir dir("unwritable");
  std::ofstream(dir.path() / "plain_file") << "x";
  std::filesystem::create_directories(dir.path() / "taken" /
                                      "analytics.jsonl");  // a folder in the way
  // The first target cannot be created because its parent is a plain file. The second exists, but
  // a folder holds the log's name.
  for (const auto& target : {dir.path() / "plain_file" / "sub", dir.path() / "taken"}) {
    SCOPED_TRACE(target.string());
    engine::LogCapture logs;
    EXPECT_FALSE(Analytics::Initialize(target.string()));
    Analytics::LevelStart("1");
    Analytics::LevelEnd("1", 3, true);
    // One error in total for the failed Initialize and both reports after it, so a long session
    // does not flood the log.
    int errors = 0;
    for (const auto& l : logs.lines()) errors += l.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(logs.Contains("reports are dropped"));
  }
}

TEST(FloatJson, PrintsTheShortestFloatText) {
  // Widened to double, 0.1f would print as 0.10000000149011612.
  EXPECT_EQ(engine::platform::FloatJson(0.1f).dump(), "0.1");
  EXPECT_EQ(engine::platform::FloatJson(1.0f / 3.0f).dump(), "0.33333334");
  EXPECT_EQ(engine::platform::FloatJson(2.0f).dump(), "2.0");
  // JSON has no infinity, so null takes its place.
  EXPECT_TRUE(engine::platform::FloatJson(std::numeric_limits<float>::infinity()).is_null());
}

}  // namespace
}  // namespace rs_test
