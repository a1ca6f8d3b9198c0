/*
 * Checks that JSON input scripts parse into entries, and that those entries drive fingers, keys,
 * pausing and button taps on the frames they name. The fixture tests hand entries to Input,
 * through SetScript or one at a time through Inject, then step frames and compare what the
 * journal, key queries, tap handler or log saw. A script has to be set before its first frame is
 * stepped. The InputScript tests call the parser directly and run no frames.
 */
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "input_fixture.h"

using engine::Input;
using engine::InputScriptEntry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// EXPECT is used because gtest's fatal ASSERT macros need a function returning void; after a
// failed parse the test goes on with whatever entries came back.
std::vector<InputScriptEntry> Parse(const std::string& json) {
  engine::InputScript script = engine::ParseInputScript(json);
  EXPECT_TRUE(script.ok()) << script.error;
  return script.entries;
}
}  // namespace

TEST_F(InputTest, ScriptedFingerFollowsItsFrames) {
  FingerJournal journal;
  journal.Listen();
  Input::SetScript(Parse(R"([
    {"frame": 2, "type": "down", "x": 100, "y": 50},
    {"frame": 4, "type": "move", "x": 130, "y": 50},
    {"frame": 6, "type": "up", "x": 140, "y": 60}
  ])"));
  // One frame beyond the last entry, so an event wrongly sent after the up would appear in the
  // journal.
  Step(7);
  // The first step is frame 1, where nothing happens. The down frame reports both down and update,
  // frames 3 and 5 have no entry yet repeat the held position, and frame 6 reports the up at its
  // own position without an update.
  EXPECT_THAT(journal.lines,
              ElementsAre("2 down 0 100,50", "2 update 0 100,50", "3 update 0 100,50",
                          "4 update 0 130,50", "5 update 0 130,50", "6 up 0 140,60"));
  EXPECT_TRUE(Input::scriptFinished());
}

TEST_F(InputTest, ScriptedKeyIsPressedForOneFrame) {
  Input::SetScript(Parse(R"([{"frame": 2, "type": "key", "key": "space"}])"));
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    Step();
    // The three digits are down, held and up, so "110" means pressed this frame and held.
    seen.push_back(std::to_string(Input::GetKeyDown("space")) +
                   std::to_string(Input::GetKey("space")) +
                   std::to_string(Input::GetKeyUp("space")));
  }
  // A single key entry covers two frames: pressed and held on frame 2, released on frame 3 without
  // a keyup entry.
  EXPECT_THAT(seen, ElementsAre("000", "110", "001"));
}

TEST_F(InputTest, ScriptedKeyHeldFromItsDownToItsUp) {
  Input::SetScript(Parse(R"([{"frame": 2, "type": "keydown", "key": "left"},
                             {"frame": 4, "type": "keyup", "key": "left"}])"));
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Step();
    seen.push_back(std::to_string(Input::GetKeyDown("left")) +
                   std::to_string(Input::GetKey("left")) + std::to_string(Input::GetKeyUp("left")));
  }
  // On frame 4 the key already counts as not held while its up is reported, and by frame 5 the up
  // is gone too.
  EXPECT_THAT(seen, ElementsAre("000", "110", "010", "001", "000"));
}

TEST_F(InputTest, InjectedKeyTapAndFingerApplyOnTheNextFrame) {
  FingerJournal journal;
  journal.Listen();
  // Runs frame 1 first, so the injections fall between frames and must show up on frame 2. Neither
  // entry sets a frame number.
  Step();
  InputScriptEntry key;
  key.type = InputScriptEntry::Type::Key;
  key.key = "k";
  Input::Inject(key);
  InputScriptEntry down;
  down.type = InputScriptEntry::Type::Down;
  down.position = {5, 6};
  Input::Inject(down);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("k"));
  Step();
  EXPECT_TRUE(Input::GetKeyUp("k"));
  EXPECT_FALSE(Input::GetKey("k"));
  // No up is injected, so the finger stays down and is still updated on frame 3, while the key tap
  // releases itself.
  EXPECT_THAT(journal.lines, ElementsAre("2 down 0 5,6", "2 update 0 5,6", "3 update 0 5,6"));
}

TEST_F(InputTest, ScriptedPauseResumeAndButtonTaps) {
  std::vector<std::string> taps;
  Input::SetScript(Parse(R"([
    {"frame": 1, "type": "pause"},
    {"frame": 2, "type": "resume"},
    {"frame": 3, "type": "button", "name": "StartButton"},
    {"frame": 3, "type": "button", "name": "Missing"}
  ])"));
  // Stepped one frame at a time, because the paused state has to be read between the pause on
  // frame 1 and the resume on frame 2.
  Step();
  EXPECT_TRUE(engine::Runtime::Get().applicationPaused());
  Step();
  EXPECT_FALSE(engine::Runtime::Get().applicationPaused());
  // Set before frame 3, when the taps come due. The returned bool tells whether the button was
  // found; false for "Missing" is what leads to the error checked below.
  Input::SetButtonTapHandler([&](const std::string& name) {
    taps.push_back(name);
    return name == "StartButton";
  });
  // Capturing starts just before the tap frame, so the count of one line covers that frame alone:
  // the handled tap logs nothing.
  engine::LogCapture log;
  Step();
  EXPECT_THAT(taps, ElementsAre("StartButton", "Missing"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_THAT(log.lines()[0].text, HasSubstr("\"Missing\""));
}

TEST_F(InputTest, ButtonTapWithoutAnyUiIsLogged) {
  Input::SetScript(Parse(R"([{"frame": 1, "type": "button", "name": "StartButton"}])"));
  // This test sets no tap handler, yet the tap must still leave a line naming the button.
  engine::LogCapture log;
  Step();
  EXPECT_TRUE(log.Contains("StartButton"));
}

TEST(InputScript, ParsesEveryEntryType) {
  const auto script = engine::ParseInputScript(R"([
    {"frame": 0, "type": "down", "x": 1.5, "y": -2},
    {"frame": 0, "type": "move", "x": 3, "y": 4},
    {"frame": 9, "type": "up", "x": 3, "y": 4},
    {"frame": 9, "type": "key", "key": "space"},
    {"frame": 10, "type": "pause"},
    {"frame": 11, "type": "resume"},
    {"frame": 12, "type": "button", "name": "PlayButton"}
  ])");
  ASSERT_TRUE(script.ok()) << script.error;
  // Fatal, because the checks below index up to entry 6.
  ASSERT_EQ(script.entries.size(), 7u);
  // Both numbers are exact in binary floating point, so plain equality works. A negative
  // coordinate is accepted.
  EXPECT_EQ(script.entries[0].position, engine::Vec2(1.5f, -2.0f));
  EXPECT_EQ(script.entries[2].type, InputScriptEntry::Type::Up);
  EXPECT_EQ(script.entries[3].key, "space");
  EXPECT_EQ(script.entries[4].type, InputScriptEntry::Type::Pause);
  EXPECT_EQ(script.entries[6].name, "PlayButton");
  EXPECT_EQ(script.entries[6].frame, 12);
}

TEST(InputScript, RejectsFaultyScriptsWithOneLineNamingTheEntry) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Each row pairs a script with a part of its expected error. Some faults depend on earlier
  // entries: a move needs a finger down, a second down needs an up between, and frames may not go
  // backwards, though equal frames are allowed, as the test above shows.
  const Case cases[] = {
      {R"({"frame": 1})", "expected a JSON array"},
      {R"([{"frame": 1, "type": "down", "x": 1, "y": 2}, ])", "invalid JSON"},
      {R"([3])", "entry at index 0: must be an object"},
      {R"([{"type": "pause"}])", "entry at index 0: missing \"frame\""},
      {R"([{"frame": -1, "type": "pause"}])", "\"frame\" must be a non-negative integer"},
      {R"([{"frame": 1.5, "type": "pause"}])", "\"frame\" must be a non-negative integer"},
      {R"([{"frame": "2", "type": "pause"}])", "\"frame\" must be a non-negative integer"},
      {R"([{"frame": 1}])", "missing \"type\""},
      {R"([{"frame": 1, "type": "tap"}])", "unknown type \"tap\""},
      {R"([{"frame": 1, "type": "down", "x": 1}])", "missing \"y\""},
      {R"([{"frame": 1, "type": "down", "x": "1", "y": 2}])", "\"x\" must be a number"},
      {R"([{"frame": 1, "type": "pause", "x": 1}])", "unknown field \"x\""},
      {R"([{"frame": 1, "type": "move", "x": 1, "y": 2}])", "\"move\" without a finger down"},
      {R"([{"frame": 1, "type": "down", "x": 1, "y": 2}, {"frame": 2, "type": "down", "x": 1, "y": 2}])",
       "entry at index 1: \"down\" while the scripted finger is already down"},
      {R"([{"frame": 5, "type": "pause"}, {"frame": 4, "type": "resume"}])",
       "entry at index 1: frame 4 comes after frame 5"},
      {R"([{"frame": 1, "type": "key", "key": "nokey"}])", "unknown key \"nokey\""},
      {R"([{"frame": 1, "type": "key"}])", "missing \"key\""},
      {R"([{"frame": 1, "type": "button", "name": ""}])", "\"name\" must be a non-empty string"},
  };
  for (const Case& c : cases) {
    const auto script = engine::ParseInputScript(c.json);
    EXPECT_FALSE(script.ok()) << c.json;
    EXPECT_THAT(script.error, HasSubstr(c.fault)) << c.json;
    // The error must fit on one log line.
    EXPECT_EQ(script.error.find('\n'), std::string::npos) << script.error;
    // A fault rejects the whole script: when the second of two entries is bad, the valid first one
    // is not returned either.
    EXPECT_TRUE(script.entries.empty());
  }
  // Nothing may follow the array, not even after a NUL byte.
  for (const std::string& text : {std::string("[]\0garbage", 10), std::string("[]\0", 3)}) {
    // The strings are built with explicit lengths, 10 and 3, since a plain literal would end at
    // the NUL. The brackets take offsets 0 and 1, which puts the NUL at 2.
    const auto script = engine::ParseInputScript(text);
    EXPECT_FALSE(script.ok());
    EXPECT_THAT(script.error, HasSubstr("a NUL byte at offset 2"));
  }
}

TEST(InputScript, ReadingNamesTheFileOnFailure) {
  const auto missing = engine::ReadInputScript("/nonexistent/script.json");
  EXPECT_THAT(missing.error, HasSubstr("cannot read input script \"/nonexistent/script.json\""));

  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path =
      testing::TempDir() + "bad_script_" + std::to_string(::getpid()) + ".json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(path) << R"([{"frame": 1, "type": "jump"}])";
  const auto bad = engine::ReadInputScript(path);
  // The error has to carry both the path and the parser's own message.
  EXPECT_THAT(bad.error, HasSubstr(path));
  EXPECT_THAT(bad.error, HasSubstr("unknown type \"jump\""));
  // Reached even when a check above fails, since EXPECT does not leave the test.
  std::remove(path.c_str());
}
