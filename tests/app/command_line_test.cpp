// Runs the built executable the way a user or a script would.
#include <sys/wait.h>

#include <cstdlib>

#include "app_fixture.h"
#include "engine/input/input_script.h"

using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

// A status of -1 means there was no normal exit to take a code from.
struct Result {
  int status = -1;
  std::string out, err;
};

class ExecutableTest : public AppTest {
 protected:
  // Blocks until the process ends. The arguments are spliced into the shell command unquoted, so a
  // test can pass '' for an empty value, and the cd makes relative file names resolve inside the
  // scratch folder. Each call overwrites the captured output of the one before, which is why the
  // result holds copies.
  Result Run(const std::string& args) {
    const std::string out = Path("stdout.txt"), err = Path("stderr.txt");
    // No display and no sound card: the app must manage on its own.
    const std::string command = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                "SDL_AUDIODRIVER=dummy '" RS_BINARY_DIR "/app/ropeswarm' " + args +
                                " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }
};

}  // namespace

// Each case must be refused with status 2, one line on stderr that contains the expected fragment,
// and nothing on stdout.
TEST_F(ExecutableTest, BadFlagsAndInputsExitWithStatusTwoAndOneLine) {
  Write("broken.json", R"([{"frame": 1, "type": "down", "x": 1)");
  // Well-formed JSON whose only entry lifts a finger that was never put down, so the fault lies in
  // the meaning and not the syntax.
  Write("wrong.json", R"([{"frame": 3, "type": "up", "x": 1, "y": 1}])");
  Write("not_a_folder", "");
  // Sparse: the size is refused before anything is read.
  Write("huge.json", "[");
  // One byte over the limit, taken from the engine's constant so that the case follows it if the
  // limit changes.
  std::filesystem::resize_file(Path("huge.json"), engine::kMaxInputScriptBytes + 1);
  // The explicit length of 10 keeps the NUL and the seven letters after it; built from the bare
  // literal, the string would end at "[]" and be a valid empty script.
  Write("trailing.json", std::string("[]\0garbage", 10));
  std::filesystem::create_directories(Path("a_folder"));
  struct Case {
    std::string args;
    std::string fault;
  };
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--frames abc", "--frames: \"abc\" is not a whole number"},
      {"--frames -5", "--frames: must be at least 0"},
      {"--frames", "--frames"},
      {"--seconds soon", "--seconds"},
      {"--seed -3", "--seed: must not be negative"},
      {"--level 0", "--level"},
      {"--level 2147483647", "--level"},
      {"--level 1000001", "--level"},
      {"--width 0", "--width"},
      {"--width 8193", "--width"},
      {"--height 16384", "--height"},
      {"--input huge.json", "the limit is"},
      {"--workers many", "--workers"},
      {"extra", "extra"},
      {"--input missing.json", "cannot read input script \"missing.json\""},
      {"--input broken.json", "invalid JSON"},
      {"--input wrong.json", "entry at index 0: \"up\" without a finger down"},
      {"--data-dir not_a_folder", "--data-dir"},
      {"--trace a_folder", "--trace"},
      {"--scene Nope", "no scene \"Nope\""},
      {"--scene ../Scenes/Game", "(scenes: "},
      {"--watch ''", "--watch: an empty object name"},
      {"--dump a_folder", "--dump"},
      {"--data-dir ''", "--data-dir: must not be empty"},
      {"--input ''", "--input: must not be empty"},
      {"--trace ''", "--trace: must not be empty"},
      {"--screenshot ''", "--screenshot: must not be empty"},
      {"--input trailing.json", "a NUL byte at offset 2"},
      {"--trace same.png --screenshot ./same.png", "name the same file"},
      {"--screenshot not_a_folder/shot.png", "--screenshot: cannot write into the folder"},
  };
  for (const Case& c : cases) {
    // The common flags come first, so a case accepted by mistake stops after one frame. The
    // --frames cases give that flag a second time, and it is the later value that must be refused.
    const Result r = Run("--headless --frames 1 " + c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_THAT(Lines(r.err), SizeIs(1)) << c.args << ": " << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.fault)) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

// A trace that cannot be written is a failed run, not a silent success.
TEST_F(ExecutableTest, TraceThatCannotBeWrittenFailsTheRun) {
  // /dev/full can be opened but fails writes with "no space left", so the fault appears only once
  // trace data is written out.
  const Result r = Run("--headless --frames 200 --data-dir data --trace /dev/full");
  // Status 1 marks a run that started and failed, as opposed to 2 for refused arguments.
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("ropeswarm: --trace: could not write /dev/full"));
}

// Without --seed each launch draws its own seed and logs it; that seed replays the run.
TEST_F(ExecutableTest, UnseededRunsLogTheirSeedWhichReplaysThem) {
  // Returns the text between the marker and the next space in that run's log, or "" when no seed
  // was logged.
  auto seedOf = [this](const std::string& dataDir) -> std::string {
    const std::string log = Read(Path(dataDir + "/ropeswarm.log"));
    const std::string marker = "random seed ";
    const std::size_t at = log.find(marker);
    if (at == std::string::npos) return "";
    const std::size_t from = at + marker.size();
    // If no space follows, find gives npos; the count is then still larger than the rest of the
    // log, so substr takes everything to the end.
    return log.substr(from, log.find(' ', from) - from);
  };
  // Each run has its own data folder, because the seed is read from the log there and the runs
  // must not mix.
  const Result a = Run("--headless --autoplay --frames 300 --data-dir a --trace a.jsonl");
  const Result b = Run("--headless --frames 1 --data-dir b");
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  const std::string seed = seedOf("a");
  ASSERT_FALSE(seed.empty());
  EXPECT_NE(seed, seedOf("b"));
  const Result replay =
      Run("--headless --autoplay --frames 300 --data-dir c --trace c.jsonl --seed " + seed);
  ASSERT_EQ(replay.status, 0);
  EXPECT_EQ(seedOf("c"), "");  // a given seed is not announced
  // The two runs differ only in where the seed came from, so the traces must match byte for byte.
  EXPECT_EQ(Read(Path("a.jsonl")), Read(Path("c.jsonl")));
}

TEST_F(ExecutableTest, HelpListsTheFlags) {
  const Result r = Run("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* flag :
       {"--headless", "--frames", "--seconds", "--level", "--seed", "--data-dir", "--input",
        "--autoplay", "--trace", "--screenshot", "--width", "--height", "--workers", "--stats",
        "--scene", "--list-scenes", "--watch", "--dump"}) {
    EXPECT_THAT(r.out, HasSubstr(flag));
  }
}

TEST_F(ExecutableTest, ListScenesPrintsOneNameALine) {
  const Result r = Run("--list-scenes");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(Lines(r.out), ::testing::Contains("Game"));
  EXPECT_TRUE(r.err.empty()) << r.err;
}

// --headless is left out on purpose: Run strips the display variables, and the app has to detect
// that itself, say so on stderr and still finish with status 0.
TEST_F(ExecutableTest, WithoutADisplayItSaysSoAndRunsHeadless) {
  const Result r = Run("--frames 2 --trace t.jsonl");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("no display: running headless"));
  EXPECT_THAT(Lines(Read(Path("t.jsonl"))), SizeIs(2));
}

TEST_F(ExecutableTest, SameFlagsAndSeedWriteTheSameTrace) {
  Write("input.json", R"([
    {"frame": 5, "type": "down", "x": 270, "y": 400},
    {"frame": 20, "type": "move", "x": 300, "y": 400},
    {"frame": 40, "type": "up", "x": 300, "y": 400},
    {"frame": 50, "type": "key", "key": "space"},
    {"frame": 60, "type": "pause"},
    {"frame": 61, "type": "resume"}
  ])");
  // Both runs share the seed, the script and two workers, so the trace must not depend on how work
  // is spread over threads.
  const std::string flags =
      "--headless --frames 120 --seed 42 --input input.json --workers 2 --data-dir data";
  const Result a = Run(flags + " --trace a.jsonl");
  const Result b = Run(flags + " --trace b.jsonl");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string first = Read(Path("a.jsonl"));
  EXPECT_EQ(first, Read(Path("b.jsonl")));
  const auto lines = Lines(first);
  // The pause and resume entries at frames 60 and 61 cost no trace lines: 120 frames still give
  // 120 lines.
  ASSERT_THAT(lines, SizeIs(120));
  // Behind the main menu the presses do nothing, but the space key adds five clones to the
  // player's starting five.
  EXPECT_THAT(lines[59],
              HasSubstr(R"("frame":60,"time":1,"timeScale":1,"state":"START","level":1,)"));
  EXPECT_THAT(lines[59], HasSubstr(R"("crowds":[10,)"));
  EXPECT_THAT(lines[59], HasSubstr(R"("menu":"MainMenu")"));
  EXPECT_TRUE(std::filesystem::exists(Path("data/ropeswarm.log")));
}

TEST_F(ExecutableTest, SecondsStopAfterThatMuchGameTimeAndStatsArePrinted) {
  const Result r = Run("--headless --seconds 0.5 --trace t.jsonl --stats");
  EXPECT_EQ(r.status, 0) << r.err;
  // Half a second at 60 frames per second is 30 frames, one trace line each.
  EXPECT_THAT(Lines(Read(Path("t.jsonl"))), SizeIs(30));
  EXPECT_THAT(r.out, HasSubstr("frames: 30"));
  EXPECT_THAT(r.out, HasSubstr("frame time ms"));
  EXPECT_THAT(r.out, HasSubstr("simulation ms"));
  EXPECT_THAT(r.out, HasSubstr("render ms"));
  EXPECT_THAT(r.out, HasSubstr("draw calls per frame"));
  EXPECT_THAT(r.out, HasSubstr("instances per frame"));
}

TEST_F(ExecutableTest, HeadlessScreenshotIsAPng) {
  // The test does not create the shots folder, so the run has to make it before writing the image.
  const Result r = Run("--headless --frames 3 --screenshot shots/last.png");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = Read(Path("shots/last.png"));
  ASSERT_GE(png.size(), 8u);
  // A PNG file opens with an eight-byte signature whose second to fourth bytes are the letters
  // "PNG".
  EXPECT_EQ(png.substr(1, 3), "PNG");
}
