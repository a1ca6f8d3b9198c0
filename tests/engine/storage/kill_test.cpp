// A writer process is killed at random moments; every time, the store must open clean and
// hold the last write the writer finished or the one it was in the middle of.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "engine/storage/device_store.h"
#include "storage_fixture.h"

namespace rs_test {
namespace {
using engine::DeviceStore;

// Long enough to span several database pages, so a torn write could not pass for a whole one.
std::string CounterText(long long n) {
  std::string text = std::to_string(n) + ":";
  while (text.size() < 6000) text += std::to_string(n) + ",";
  return text;
}

// Runs in the child: counts on from the stored value and reports each finished pair of
// writes through the pipe (4-byte writes to a pipe are atomic). Never returns.
[[noreturn]] void WriterLoop(const std::string& path, int reportFd) {
  if (!DeviceStore::Open(path)) _exit(2);
  for (int n = DeviceStore::GetInt("counter", 0) + 1;; ++n) {
    if (!DeviceStore::SetInt("counter", n) ||
        !DeviceStore::SetString("counter_text", CounterText(n))) {
      const int failed = -1;
      (void)!write(reportFd, &failed, sizeof failed);
      _exit(3);
    }
    (void)!write(reportFd, &n, sizeof n);
  }
}

struct Stored {
  std::string integrity;
  std::optional<long long> counter;
  std::optional<std::string> text;
};

// Reads the file with SQLite directly, independent of the code under test.
Stored Inspect(const std::string& path) {
  Stored out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    out.integrity = "cannot open";
    return out;
  }
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW)
    out.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr);
  while (s && sqlite3_step(s) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (key == "counter") out.counter = sqlite3_column_int64(s, 1);
    if (key == "counter_text") {
      out.text = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                             static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

TEST_F(StorageTest, KilledWriterLeavesACompleteRecentValue) {
  constexpr int kRounds = 30;
  const std::string path = StorePath().string();
  DeviceStore::Close();  // a connection must not cross fork()

  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> waitMs(0, 40);
  long long previous = 0;                 // the counter the store held before the round
  std::optional<long long> previousText;  // and its text
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriterLoop(path, fds[1]);
    }
    close(fds[1]);
    long long finished = previous;
    int reported = 0;
    // Most rounds kill mid-stream, after the first finished write; every fifth one at any
    // moment, opening and recovery included.
    if (round % 5 != 0) {
      ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
      ASSERT_GT(reported, 0) << "the writer saw a failed write";
      finished = reported;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped early";
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
      ASSERT_GT(reported, 0) << "the writer saw a failed write";
      finished = reported;
    }
    close(fds[0]);

    const Stored stored = Inspect(path);
    ASSERT_EQ(stored.integrity, "ok");
    const long long counter = stored.counter.value_or(0);
    // The pair in flight may have landed in part: the number first, then its text.
    EXPECT_TRUE(counter == finished || counter == finished + 1) << counter << " vs " << finished;
    // The text is the last one written whole: this round's latest or the one before, or, when
    // the round wrote no whole pair, what the store held before it (an earlier round may have
    // ended between a number and its text as well).
    std::optional<long long> textValue;
    if (stored.text) {
      textValue = std::stoll(*stored.text);
      EXPECT_EQ(*stored.text, CounterText(*textValue));
    }
    const bool noPairThisRound = counter <= previous + 1;
    EXPECT_TRUE((textValue && (*textValue == counter || *textValue == counter - 1)) ||
                (noPairThisRound && textValue == previousText))
        << "text " << (textValue ? std::to_string(*textValue) : "none") << ", counter " << counter
        << ", before the round " << previous;

    // The store opens through the engine as well, without taking the file for damaged.
    ASSERT_TRUE(DeviceStore::Open(path));
    EXPECT_EQ(DeviceStore::GetInt("counter", 0), counter);
    DeviceStore::Close();
    previous = counter;
    previousText = textValue;
  }
  RecordProperty("finished_writes", std::to_string(previous));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_EQ(ErrorCount(), 0u);
}

}  // namespace
}  // namespace rs_test
