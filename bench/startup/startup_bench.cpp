// The app from launch to exit with one frame, headless: start-up as a player waits for it
// (loading content, building the game scene, the first frame), plus the exit. Run:
//   taskset -c 12,13 build/release/bench/startup/bench_startup
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the app once; false when it could not start or did not exit with status 0.
bool Launch(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LaunchToFirstFrameHeadless(benchmark::State& state) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("rs_bench_startup_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<std::string> args = {RS_APP,   "--headless", "--frames",   "1",
                                         "--seed", "1",          "--data-dir", dir.string()};
  if (!Launch(args)) {  // also the first run, which creates the store
    state.SkipWithError("the app did not run");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Launch(args);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      state.SkipWithError("the app failed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToFirstFrameHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
