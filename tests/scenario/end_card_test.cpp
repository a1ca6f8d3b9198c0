#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/app_run.h"

using scenario::RunApp;

namespace {
// The trace line with the outcome, or null.
const nlohmann::json* OutcomeLine(const scenario::Run& run) {
  for (const auto& line : run.trace) {
    if (line.contains("outcome")) return &line;
  }
  return nullptr;
}
}  // namespace

// A fall loses level 1 with its reason; RETRY starts level 1 again at once, without the
// main menu.
TEST(ScenarioEndCard, RetryAfterAFallReplaysTheSameLevel) {
  const std::string dir = scenario::TempDir("retry_input");
  const std::string input = scenario::WriteFile(dir, "input.json", R"([
    {"frame": 30, "type": "button", "name": "StartButton"},
    {"frame": 980, "type": "button", "name": "RetryButton"}])");
  const auto run = RunApp("retry", "--frames 1060 --seed 1 --input '" + input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  const nlohmann::json* end = OutcomeLine(run);
  ASSERT_TRUE(end);
  EXPECT_EQ((*end)["outcome"], "lose");
  EXPECT_EQ((*end)["reason"], "fell");
  EXPECT_EQ((*end)["level"], 1);
  EXPECT_EQ((*end)["coinsEarned"], 0);
  ASSERT_LT((*end)["frame"].get<long>(), 980) << "the card is up before RETRY is tapped";
  const auto& last = run.trace.back();
  EXPECT_EQ(last["level"], 1);
  EXPECT_EQ(last["state"], "PLAY");
  EXPECT_EQ(last["menu"], "InGameMenu");
  for (const auto& line : run.trace) {
    // The next session comes a few frames after the tap, with the in-game menu.
    if (line["frame"].get<long>() > 990) {
      EXPECT_EQ(line["menu"], "InGameMenu") << line["frame"];
    }
  }
}

// A win pays coins by the crowd left and the end board piece reached; NEXT goes on to level 2; the
// coins are what the card showed, and a new run reads them back from the store.
TEST(ScenarioEndCard, NextAdvancesAndTheCoinsOfTheWinAreKept) {
  const auto run = RunApp("next_coins", "--autoplay --seed 1 --frames 1800");
  ASSERT_EQ(run.exitStatus, 0);
  const nlohmann::json* end = OutcomeLine(run);
  ASSERT_TRUE(end);
  EXPECT_EQ((*end)["outcome"], "win");
  EXPECT_EQ((*end)["reason"], "enemy");
  const int earned = (*end)["coinsEarned"].get<int>();
  EXPECT_GE(earned, 10);
  // The bot's last swing lands it on the end board: a piece's "+100" ... "+500" is paid too.
  const int prize = (*end)["boardPrize"].get<int>();
  EXPECT_TRUE(prize >= 100 && prize <= 500 && prize % 100 == 0) << prize;
  EXPECT_EQ(earned, std::max(10, 2 * (*end)["crowds"][0].get<int>()) + prize);
  EXPECT_EQ(run.trace.front()["coins"], 0);
  EXPECT_EQ((*end)["coins"], earned);
  EXPECT_EQ(run.trace.back()["level"], 2);
  EXPECT_EQ(run.trace.back()["state"], "PLAY");

  const auto again = RunApp("next_coins_again", "--frames 5 --seed 1", run.dataDir);
  ASSERT_EQ(again.exitStatus, 0);
  ASSERT_FALSE(again.trace.empty());
  EXPECT_EQ(again.trace.back()["coins"], earned);
  EXPECT_EQ(again.trace.back()["level"], 2);
}
