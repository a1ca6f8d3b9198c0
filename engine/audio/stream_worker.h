#pragma once
#include <memory>

namespace engine {

class AudioStream;

// The thread that decodes every open AudioStream ahead of its voice. Started with the first
// stream; it sleeps a few milliseconds whenever no stream needs frames, and is stopped and
// joined at exit.
class StreamWorker {
 public:
  static void Add(std::shared_ptr<AudioStream> stream);
  // The worker lets go of the stream (it may still finish a step it has begun).
  static void Remove(const AudioStream* stream);
  // Blocks until every stream has decoded as far as its reader needs for now, at most
  // `seconds`; false on the timeout. For tests and tools that drive the mix by hand.
  static bool Settle(double seconds = 5.0);
};

}  // namespace engine
