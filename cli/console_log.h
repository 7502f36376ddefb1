// The console's log: every message goes to standard output as the job writes it, so that a long
// job shows its progress line by line, with no cap. A write that fails is remembered, so that the
// program can say so and end with a failure instead of a success nobody saw. A reader that closed
// the pipe (`tolvane app | head -1`) has read all it wanted: the log stops there quietly, and the
// job goes on.
#pragma once

#include <cstdio>
#include <string_view>

#include "base/log.h"

namespace tolvane {

class ConsoleLog : public LogSink {
 public:
  explicit ConsoleLog(std::FILE* out) : out_(out) {}
  void write(std::string_view message) override;
  // Pushes out what is buffered; false when any write of the log failed.
  bool finish();
  // The system's error number of the first failed write, or 0.
  int error() const { return error_; }

 private:
  void note_failed_write();

  std::FILE* out_;
  int error_ = 0;
  bool reader_gone_ = false;  // the pipe's reader closed it: nothing more is written
};

}  // namespace tolvane
