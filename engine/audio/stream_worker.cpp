/*
 * Keeps the registered streams filled from one background thread. Add and Remove edit the shared
 * list under the mutex; the thread copies that list each round and decodes with the mutex
 * released, so callers don't wait for decoding. The first Add starts the thread, and an exit
 * handler stops and joins it.
 */
#include "engine/audio/stream_worker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {
namespace {

// A stream's ring holds 1.4 s: a few milliseconds between rounds keep it far from empty.
constexpr auto kIdleWait = std::chrono::milliseconds(4);

struct Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<std::shared_ptr<AudioStream>> streams;
  std::vector<std::shared_ptr<AudioStream>> round;  // the worker's copy, kept between rounds
  std::thread thread;
  bool stop = false;

  void Run() {
    std::unique_lock lock(mutex);
    while (!stop) {
      // The copied pointers keep a stream alive through the round even if Remove drops it
      // meanwhile.
      round.assign(streams.begin(), streams.end());
      lock.unlock();
      bool busy = false;
      // Fill() stands first in the `||` so that it runs for each stream; the other way round, one
      // busy stream would starve those after it.
      for (const auto& s : round) busy = s->Fill() || busy;
      // Releases the streams before the sleep, so removed ones aren't held through it.
      round.clear();
      lock.lock();
      if (!busy && !stop) wake.wait_for(lock, kIdleWait);
    }
  }
};

// Never destroyed: voices of static or persistent objects may hold streams until the end.
Worker& W() {
  static Worker* worker = [] {
    auto* w = new Worker();
    w->streams.reserve(8);
    w->round.reserve(8);
    std::atexit([] {
      Worker& me = W();
      {
        // The lock must end before the join, because the worker needs the mutex to see `stop` and
        // leave.
        std::lock_guard lock(me.mutex);
        me.stop = true;
      }
      me.wake.notify_all();
      if (me.thread.joinable()) me.thread.join();
    });
    return w;
  }();
  return *worker;
}

}  // namespace

void StreamWorker::Add(std::shared_ptr<AudioStream> stream) {
  if (!stream) return;
  Worker& w = W();
  {
    std::lock_guard lock(w.mutex);
    w.streams.push_back(std::move(stream));
    if (!w.thread.joinable() && !w.stop) w.thread = std::thread([&w] { w.Run(); });
  }
  w.wake.notify_all();
}

void StreamWorker::Remove(const AudioStream* stream) {
  Worker& w = W();
  std::lock_guard lock(w.mutex);
  std::erase_if(w.streams, [stream](const auto& s) { return s.get() == stream; });
}

bool StreamWorker::Settle(double seconds) {
  Worker& w = W();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    {
      std::lock_guard lock(w.mutex);
      // An empty list counts as settled.
      if (std::all_of(w.streams.begin(), w.streams.end(),
                      [](const auto& s) { return s->settled(); }))
        return true;
    }
    w.wake.notify_all();
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace engine
