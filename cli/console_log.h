// The console's log: every message goes to standard output, with no cap. It is written in large
// pieces, and pushed out at the end of each set file and before the summary, so that a long job
// shows its progress file by file; a terminal gets every message as it is written. A write that
// fails is remembered, so that the program can say so and end with a failure instead of a
// success nobody saw. A reader that closed the pipe (`tolvane app | head -1`) has read all it
// wanted: the log stops there quietly, and the job goes on.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/host.h"
#include "base/log.h"

namespace tolvane {

class ConsoleLog : public LogSink {
 public:
  // `out` a terminal: every message is pushed out at once.
  explicit ConsoleLog(std::FILE* out);
  void write(std::string_view message) override;
  void flush() override;
  // Pushes out what is held back; false when any write of the log failed.
  bool finish();
  // The system's error number of the first failed write, or 0.
  int error() const { return error_; }

  // Asked whether the program is closing when a write is cut short by a signal: then the log
  // stops there, as for a reader that went away, and the job stops as the signal asks; otherwise
  // the write goes on. Null: it always goes on.
  Host* host = nullptr;

  // The most the log holds back before it writes.
  static constexpr std::size_t kPieceSize = 1 << 20;

 private:
  void note_failed_write();

  std::FILE* out_;
  bool each_message_ = false;
  std::string held_;
  int error_ = 0;
  bool reader_gone_ = false;  // the pipe's reader closed it: nothing more is written
};

}  // namespace tolvane
