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
  void Write(const TraceFrame& frame);
  void Close();
  bool isOpen() const { return out_.is_open(); }

  // The line for a frame, without its newline.
  static std::string Format(const TraceFrame& frame);

 private:
  std::ofstream out_;
  std::string line_;
};

}  // namespace app
