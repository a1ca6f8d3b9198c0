// The browser build's stream worker: the page has no threads, so the streams are filled on the
// page's thread from a short interval timer (the rings hold over a second, the timer fires
// every few milliseconds), as the desktop worker does between its rounds.
#include <emscripten/eventloop.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/audio/stream_worker.h"

namespace engine {
namespace {

constexpr double kIntervalMs = 8.0;
// Blocks one tick may decode per stream, so a tick stays a small part of a frame.
constexpr int kBlocksPerTick = 4;

struct Worker {
  std::vector<std::shared_ptr<AudioStream>> streams;
  std::vector<std::shared_ptr<AudioStream>> round;  // Fill() may add or drop streams
  bool started = false;
};

Worker& W() {
  static Worker* worker = new Worker();  // never destroyed, as on the desktop
  return *worker;
}

void Tick(void*) {
  Worker& w = W();
  w.round.assign(w.streams.begin(), w.streams.end());
  for (const auto& s : w.round) {
    for (int b = 0; b < kBlocksPerTick && s->Fill(); ++b) {
    }
  }
  w.round.clear();
}

}  // namespace

void StreamWorker::Add(std::shared_ptr<AudioStream> stream) {
  if (!stream) return;
  Worker& w = W();
  w.streams.push_back(std::move(stream));
  if (!w.started) {
    w.started = true;
    emscripten_set_interval(Tick, kIntervalMs, nullptr);
  }
}

void StreamWorker::Remove(const AudioStream* stream) {
  std::erase_if(W().streams, [stream](const auto& s) { return s.get() == stream; });
}

bool StreamWorker::Settle(double) {
  // Nothing else can fill them here: fill until every stream is as far as its reader needs.
  Worker& w = W();
  w.round.assign(w.streams.begin(), w.streams.end());
  for (const auto& s : w.round) {
    while (!s->settled() && s->Fill()) {
    }
  }
  w.round.clear();
  return std::all_of(w.streams.begin(), w.streams.end(),
                     [](const auto& s) { return s->settled(); });
}

}  // namespace engine
