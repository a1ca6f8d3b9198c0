// A process killed at random moments while it saves, again and again, what a level end saves
// (the attempts counter and the player record) or what the level editor saves (the level data
// file). After every kill the store and the file hold the last finished save or the one under
// way, whole: never a torn record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/storage/device_store.h"
#include "game/leveleditor/level_data_file.h"
#include "game/services/persistence/file_service.h"
#include "game/services/persistence/game_data_service.h"
#include "game/services/persistence/persistence.h"
#include "game/services/persistence/player_data_record.h"

namespace {
namespace fs = std::filesystem;

// Save number n of a writer; long enough to span several pages or disk blocks.
LevelData LevelOfSave(int n) {
  LevelData data;
  for (int i = 0; i < 40 + n % 7; ++i) {
    ObstacleData o;
    o.pathDistance = static_cast<float>(n);
    o.position = engine::Vec3(static_cast<float>(i % 5), 1.0f, static_cast<float>(n));
    data.obstacles.push_back(o);
  }
  return data;
}

// Saves n = first, first + 1, ... until killed, reporting each finished save through the pipe
// (4-byte writes to a pipe are atomic). Never returns.
[[noreturn]] void SaveForever(const std::function<bool(int)>& save, int first, int reportFd) {
  for (int n = first;; ++n) {
    const int report = save(n) ? n : -1;
    (void)!write(reportFd, &report, sizeof report);
    if (report < 0) _exit(3);
  }
}

class KillDuringSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rs_kill_save_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Application::setPersistentDataPath(dir_.string());
    engine::Log::SetConsoleEnabled(false);
  }
  void TearDown() override {
    engine::Log::SetConsoleEnabled(true);
    engine::DeviceStore::Close();
    fs::remove_all(dir_);
  }

  // Runs `rounds` writer processes, each killed after a random wait; `check(finished)` then
  // inspects what is on disk, given the last save the writer reported done, and answers the
  // number of the save it found.
  void KillRounds(int rounds, const std::function<bool(int)>& save,
                  const std::function<int(int finished)>& check) {
    std::mt19937 random(20261225u);
    std::uniform_int_distribution<int> waitMs(0, 30);
    int finished = 0;
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(fds[0]);
        SaveForever(save, finished + 1, fds[1]);
      }
      close(fds[1]);
      int reported = 0;
      if (round % 4 != 0) {  // most rounds kill mid-stream; some at any moment
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        ASSERT_GT(reported, 0) << "a save failed in the writer";
        finished = reported;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
      kill(child, SIGKILL);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped";
      while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
        ASSERT_GT(reported, 0) << "a save failed in the writer";
        finished = reported;
      }
      close(fds[0]);
      const int found = check(finished);
      EXPECT_TRUE(found == finished || found == finished + 1) << found << " vs " << finished;
      finished = std::max(finished, found);
    }
  }

  fs::path dir_;
};

TEST_F(KillDuringSaveTest, TheLevelEndSaveIsWholeAfterAKill) {
  const std::string store = (dir_ / engine::DeviceStore::kFileName).string();
  engine::DeviceStore::Close();  // a connection must not cross fork()
  auto save = [&](int n) {
    if (engine::DeviceStore::path() != store) engine::DeviceStore::Open(store);
    // What a level end writes: the attempts counter, then the record with the next level.
    Persistence().Set("levelAttempts1", n, true);
    GameData data;
    auto player = std::make_unique<PlayerData>();
    player->setLevel(n);
    player->setSoftCurrency(n * 3);
    data.setPlayerData(std::move(player));
    GameDataService().SaveGame(data);
    return !engine::DeviceStore::savingFails();
  };
  auto check = [&](int finished) {
    engine::LogCapture log;
    EXPECT_TRUE(engine::DeviceStore::Open(store));
    PlayerData player;
    const RecordReadResult read = RecordJson::FromJson(
        engine::DeviceStore::GetString(GameDataService::SAVE_GAME_KEY), player);
    const int attempts = Persistence().Get("levelAttempts1", 0);
    engine::DeviceStore::Close();
    EXPECT_TRUE(read.clean() || (finished == 0 && read.kind != RecordReadResult::Kind::Record))
        << read.error;
    if (!read.clean()) return finished;
    EXPECT_EQ(player.softCurrency(), player.level() * 3);
    // The counter comes first: it is the record's number or one ahead.
    EXPECT_TRUE(attempts == player.level() || attempts == player.level() + 1) << attempts;
    for (const auto& line : log.lines())
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    return player.level();
  };
  KillRounds(24, save, check);
}

TEST_F(KillDuringSaveTest, TheLevelEditorsFileIsWholeAfterAKill) {
  FileService files;
  files.OnInit();
  const std::string key = LevelDataFile::Key(1);
  auto save = [&](int n) { return files.SaveDataToFile(LevelOfSave(n), key); };
  auto check = [&](int finished) {
    const auto file = FileService::FindLevelFile(key);
    if (!file || file->string().find(dir_.string()) != 0) {
      EXPECT_EQ(finished, 0) << "a finished save left no file of its own";
      return 0;
    }
    engine::LogCapture log;
    const auto read = files.LoadDataFromFile<LevelData>(key);
    EXPECT_TRUE(read.has_value()) << (log.lines().empty() ? "" : log.lines().back().text);
    if (!read) return -1;
    const int n = static_cast<int>(read->obstacles.front().pathDistance);
    EXPECT_EQ(RecordJson::ToJson(*read), RecordJson::ToJson(LevelOfSave(n)));
    return n;
  };
  KillRounds(24, save, check);
}

}  // namespace
