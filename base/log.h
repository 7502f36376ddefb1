// The log of a job: every message the compiler writes goes here. Kept as text it has CR LF line
// ends and never holds more than 44999 bytes, what the windowed shell's view takes: once a
// message does not fit, it and every later message of the job are dropped whole, so that no
// fragment of a later message follows. Given a sink (the console), each message goes to it as
// it is written instead, with LF line ends and no cap.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

struct ApplyState;

// Where a log's messages go as they are written, one whole message at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(std::string_view message) = 0;
  // Pushes out what the sink holds back: at the end of each set file and before the summary.
  virtual void flush() {}
};

// A sink that drops every message: for lines applied to a scratch image, whose messages no one
// reads.
class DiscardedMessages : public LogSink {
 public:
  void write(std::string_view) override {}
};

struct Log {
  static constexpr std::size_t kCapacity = 45000;

  std::string text;       // what was kept so far; its size is the used length
  std::string formatted;  // one message while it is formatted
  std::string converted;  // the same message with its LFs turned into CR LF
  std::string listing;    // one search listing line while it is written
  bool full = false;      // a message did not fit: nothing more of this job is kept
  LogSink* sink = nullptr;
  // A quiet log says nothing of a set file that succeeded: its messages are held back until its
  // result is known, then dropped or let out.
  bool quiet = false;
  bool holding = false;
  std::string held;
  std::vector<std::size_t> held_ends;  // where each held message ends in `held`
  // While a set file is held, a sink's messages wait here, so that a slow reader of the log
  // never keeps another job waiting for the set file.
  bool holding_back = false;
  std::string held_back;
  std::vector<std::size_t> held_back_ends;  // where each message held back ends
};

// Starts the log of a new job; a sink and the quiet flag stay.
void log_clear(Log& log);

// In a quiet log, holds back every message from here on, those of one set file; anything still
// held from before goes out first. A log that is not quiet is not changed.
void log_hold(Log& log);
// Ends the hold: the held messages are dropped when the set file succeeded, and go out as
// written when it did not.
void log_settle(Log& log, bool succeeded);
// From now on a sink's messages wait in the log, until log_send_held_back hands them on.
void log_hold_back(Log& log);
// Hands the messages held back to the sink, and hands the next ones on as they come.
void log_send_held_back(Log& log);

// Formats printf-style and hands the message to the sink, or turns every LF into CR LF and
// keeps the result, unless the log is full or would then reach its capacity.
void log_printf(Log& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
void log_vprintf(Log& log, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

// Hands one message, already formatted, to the log as log_printf hands what it formats.
void log_write_held_or_kept(Log& log, std::string_view message);
inline void log_write(Log& log, std::string_view message) {
  // The console's way, taken for every line of a long listing, goes straight to the sink.
  if (log.sink != nullptr && !log.full && !log.holding && !log.holding_back) {
    log.sink->write(message);
    return;
  }
  log_write_held_or_kept(log, message);
}

// A message put together from its pieces in the log's own room, then handed on as one append,
// as log_printf hands what it formats, with no printf: the texts, the numbers and the names of
// a set file's messages, which go out again for every set file.
class LogPieces {
 public:
  explicit LogPieces(Log& log) : log_(log), out_(log.formatted) { out_.clear(); }
  LogPieces& text(std::string_view piece) {
    out_.append(piece);
    return *this;
  }
  // A text as "%s" and "%.*s" give it: up to its first NUL, if it has one.
  LogPieces& c_text(std::string_view piece) { return text(piece.substr(0, piece.find('\0'))); }
  // A number as "%d" gives it.
  LogPieces& number(int value);
  // A number as "%02d" gives it: at least two digits.
  LogPieces& two_digits(int value);
  // Hands the message on.
  void write() { log_write(log_, out_); }

 private:
  Log& log_;
  std::string& out_;
};

// Lets the sink push out what it holds back; a log kept as text has nothing to push.
void log_flush(Log& log);

// The file-level messages of the catalogue; position is the message number.
enum Message : int {
  kMessageNoInputName = 0,           // "Error: Input file name must be specified."
  kMessageNotFound = 1,              // "Error: File %s could not be found." (path)
  kMessageCannotOpen = 2,            // "Error: Cannot open file %s" (path)
  kMessageCreatingFromDefaults = 3,  // "Warning: File %s does not exist. ..." (path)
  kMessageNotFullyRead = 4,          // "Error: File %s could not be fully read into memory."
  kMessageWrongFormat = 5,           // "Error: File %s does not match Orvanex version 4.5 format."
  kMessageNotClosedProperly = 6,     // "Error: File %s was not closed properly."
  kMessageCompiled = 7,              // "%s compiled to %s with %d errors and %d warnings."
  kMessageNotCompiled = 8,           // "%s was not compiled to %s due to ..."
  kMessageNotAllItems = 9,           // "%s does not contain all of the items searched for."
  kMessageAllItems = 10,             // "%s contains all of the items searched for."
  kMessageCompiledSummary = 11,      // "%d out of %d file(s) were compiled."
  kMessageSearchedSummary = 12,      // "%d out of %d file(s) were searched."
  kMessageDoesNotExist = 13,         // "Error: The file %s does not exist." (path)
  kMessageNotAnOption = 14,          // "Error: %s is not a orvanex option." (the line)
  kMessageNotATextFile = 15,         // "Error: %s is not a text file." (path)
};

// Writes message `number` of the file-level catalogue (any other number writes "An unknown
// error has occurred."); each message takes the arguments it names and ignores the others.
void log_message(Log& log, int number, const std::string& path, const std::string& text, int a,
                 int b);

// The messages that name one file only.
void log_file_message(Log& log, Message number, const std::string& path);

// The search listing for one matched line: the file's heading before its first match, then
// "name = value".
void list_match(ApplyState& state, std::string_view name, std::string_view value);

// The same with the line "name = value\n" already written out by `listing_line`.
void list_match_line(ApplyState& state, std::string_view line);

// The listing line of a name and a value, "name = value\n", written into `out`, which must hold
// listing_line_size(name, value) bytes; gives the line.
std::size_t listing_line_size(std::string_view name, std::string_view value);
std::string_view listing_line(char* out, std::string_view name, std::string_view value);

// The log text as a console shows it: CR LF written as LF.
std::string log_console_text(const Log& log);

}  // namespace tolvane
