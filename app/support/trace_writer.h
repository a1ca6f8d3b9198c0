#pragma once
#include <fstream>
#include <string>

#include "app/support/trace_frame.h"

namespace app {

// Writes the --trace file: one JSON object per frame, one per line. The same frames give
// the same bytes.
class TraceWriter {
 public:
  bool Open(const std::string& path);  // truncates; false when the file cannot be written
  // A write that fails (a full disk) marks the trace failed; later frames are not written.
  void Write(const TraceFrame& frame);
  // Flushes and closes; false when any write or the flush failed.
  bool Close();
  bool isOpen() const { return out_.is_open(); }
  bool failed() const { return failed_; }

  // The line for a frame, without its newline.
  static std::string Format(const TraceFrame& frame);

 private:
  std::ofstream out_;
  std::string line_;
  bool failed_ = false;
};

}  // namespace app
