/*
 * Checks the scores kept in leaderboard.json, through the return value, the callback, the log and
 * the file itself. The Leaderboard calls are static and share one current folder, so each test
 * must call Initialize with its own folder before reporting.
 */
#include "engine/platform/leaderboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "temp_dir.h"

namespace rs_test {
namespace {

using engine::platform::Leaderboard;

TEST(Leaderboard, KeepsBestAndLastScoreOfEachBoard) {
  TempDir dir("board");
  Leaderboard::Initialize(dir.str());
  std::vector<bool> answers;
  auto answer = [&](bool ok) { answers.push_back(ok); };
  engine::LogCapture logs;
  EXPECT_TRUE(Leaderboard::ReportScore("weekly", 40, answer));
  EXPECT_TRUE(Leaderboard::ReportScore("weekly", 90, answer));
  EXPECT_TRUE(Leaderboard::ReportScore("weekly", 55, answer));
  EXPECT_TRUE(Leaderboard::ReportScore("all time", -5, answer));
  // The callbacks must have run by the time ReportScore returns, as nothing here waits for them.
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
  EXPECT_TRUE(logs.Contains("score 55 on \"weekly\" recorded"));

  EXPECT_EQ(Leaderboard::BestScore("weekly"), 90);
  EXPECT_EQ(Leaderboard::BestScore("all time"), -5) << "a first score is the best, even below zero";
  // An empty optional keeps a board without scores apart from one whose best is 0.
  EXPECT_EQ(Leaderboard::BestScore("daily"), std::nullopt);
  const auto boards = nlohmann::json::parse(ReadFile(dir.path() / "leaderboard.json"));
  // From 40, 90 and 55 the best is 90, the last is 55 and the count is 3.
  EXPECT_EQ(boards["weekly"], (nlohmann::json{{"best", 90}, {"last", 55}, {"reports", 3}}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "leaderboard.json.tmp"));
}

TEST(Leaderboard, BrokenFileIsSetAsideNotOverwritten) {
  TempDir dir("broken");
  Leaderboard::Initialize(dir.str());
  // The JSON breaks off halfway. It is written after Initialize, so the damage has to be noticed
  // when the score is reported.
  std::ofstream(dir.path() / "leaderboard.json") << "{\"weekly\": {\"best\": 7";
  engine::LogCapture logs;
  EXPECT_TRUE(Leaderboard::ReportScore("weekly", 3));
  EXPECT_TRUE(logs.Contains("moved to"));
  EXPECT_EQ(ReadFile(dir.path() / "leaderboard.json.bad"), "{\"weekly\": {\"best\": 7");
  // The board starts afresh with 3; the 7 in the damaged text is not salvaged.
  EXPECT_EQ(Leaderboard::BestScore("weekly"), 3);
}

TEST(Leaderboard, RefusedReportsAnswerFalse) {
  TempDir dir("refused");
  std::ofstream(dir.path() / "plain_file") << "x";
  struct Case {
    std::string folder;
    std::string board;
  } cases[] = {{dir.str(), ""}, {(dir.path() / "plain_file" / "sub").string(), "weekly"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + " / " + c.board);
    Leaderboard::Initialize(c.folder);
    // Starts as true, so false proves that the callback ran.
    bool answered = true;
    engine::LogCapture logs;
    EXPECT_FALSE(Leaderboard::ReportScore(c.board, 10, [&](bool ok) { answered = ok; }));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(logs.lines().empty());
  }
}

}  // namespace
}  // namespace rs_test
