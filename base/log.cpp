/*
 * Builds messages, by printf format or piece by piece, and routes each to a sink or into capped
 * text. A message is put together in `log.formatted`, which every builder shares, so one must be
 * written before the next is begun. From there it goes straight to the sink, or waits in `held`
 * until `log_settle` drops it or passes it to `deliver`. `deliver` is the one place that converts
 * line ends and applies the cap, and with a sink it may park the message a second time in
 * `held_back`, until `log_send_held_back`.
 */
#include "base/log.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "base/apply_state.h"

namespace tolvane {

// Messages still waiting in `held` or `held_back` are discarded here, not sent. The scratch
// buffers `formatted`, `converted` and `listing` are left alone, since each is refilled before it
// is read.
void log_clear(Log& log) {
  log.text.clear();
  log.full = false;
  log.holding = false;
  log.held.clear();
  log.held_ends.clear();
  log.holding_back = false;
  log.held_back.clear();
  log.held_back_ends.clear();
}

void log_hold_back(Log& log) {
  // Without a sink this stays false, since kept text goes straight into `log.text`.
  log.holding_back = log.sink != nullptr;
}

void log_send_held_back(Log& log) {
  log.holding_back = false;
  std::size_t start = 0;
  // Each end is also the next start: ends 2 and 5 give the messages [0, 2) and [2, 5). The sink is
  // used unchecked because only `deliver` adds ends, and only with a sink set, so the sink must
  // stay set while messages wait.
  for (std::size_t end : log.held_back_ends) {
    log.sink->write(std::string_view(log.held_back).substr(start, end - start));
    start = end;
  }
  log.held_back.clear();
  log.held_back_ends.clear();
}

static void format_into(std::string& out, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));
static void format_into(std::string& out, const char* format, va_list args) {
  va_list copy;
  // The measuring pass uses up the list it is given, so it gets a copy and `args` stays fresh for
  // the second pass.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) {
    out.clear();
    return;
  }
  // `vsnprintf` also writes a closing NUL, so the buffer is one byte longer for the call and is
  // then cut back: "abc" needs 4 bytes and ends as 3.
  out.resize(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<std::size_t>(length));
}

void log_printf(Log& log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  log_vprintf(log, format, args);
  va_end(args);
}

// One message on its way out: to the sink, or kept as text.
static void deliver(Log& log, std::string_view message) {
  if (log.sink != nullptr) {
    if (log.holding_back) {
      log.held_back += message;
      log.held_back_ends.push_back(log.held_back.size());
    } else {
      log.sink->write(message);
    }
    return;
  }

  log.converted.clear();
  for (char c : message) {
    if (c == '\n') log.converted.push_back('\r');
    log.converted.push_back(c);
  }
  // The size is taken after conversion, so each LF counts as two bytes. With 44990 bytes kept,
  // "abc\n" becomes 5 bytes and fits at 44995; "defgh\n" would then reach 45002, so it is dropped
  // and `full` is set.
  if (log.converted.size() + log.text.size() < Log::kCapacity)
    log.text += log.converted;
  else
    log.full = true;
}

void log_vprintf(Log& log, const char* format, va_list args) {
  // A full log takes no more text: nothing need be formatted.
  if (log.full) return;
  format_into(log.formatted, format, args);
  log_write(log, log.formatted);
}

void log_write_held_or_kept(Log& log, std::string_view message) {
  if (log.full) return;
  // Held messages are not measured against the cap; that happens when `log_settle` delivers them.
  if (log.holding) {
    log.held += message;
    log.held_ends.push_back(log.held.size());
    return;
  }
  deliver(log, message);
}

void log_flush(Log& log) {
  if (log.sink != nullptr) log.sink->flush();
}

void log_hold(Log& log) {
  if (!log.quiet) return;
  // This must come before `holding` is set: it lets out what an earlier hold left, so those
  // messages are not dropped with the next set file's if that one succeeds.
  log_settle(log, false);
  log.holding = true;
}

void log_settle(Log& log, bool succeeded) {
  log.holding = false;
  const std::string_view held = log.held;
  if (!succeeded) {
    // A sink takes them all at once; kept text takes them one by one, each whole or not at all.
    if (log.sink != nullptr && !held.empty()) {
      deliver(log, held);
    } else {
      std::size_t start = 0;
      for (std::size_t end : log.held_ends) {
        // `deliver` does not test `full` itself, so without this a shorter message could still
        // slip in after one that was dropped.
        if (log.full) break;
        deliver(log, held.substr(start, end - start));
        start = end;
      }
    }
  }
  log.held.clear();
  log.held_ends.clear();
}

LogPieces& LogPieces::number(int value) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
  // and its error code is not checked. No NUL is written, hence the append by range.
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, end.ptr);
  return *this;
}

LogPieces& LogPieces::two_digits(int value) {
  // As with "%02d", a minus sign counts towards the width: 7 gives "07", but -1 stays "-1".
  if (value >= 0 && value < 10) out_.push_back('0');
  return number(value);
}

void log_message(Log& log, int number, const std::string& path, const std::string& text, int a,
                 int b) {
  LogPieces message(log);
  switch (number) {
    case kMessageNoInputName:
      message.text("Error: Input file name must be specified.\n");
      break;
    case kMessageNotFound:
      message.text("Error: File ").c_text(path).text(" could not be found.\n");
      break;
    case kMessageCannotOpen:
      message.text("Error: Cannot open file ").c_text(path).text("\n");
      break;
    case kMessageCreatingFromDefaults:
      message.text("Warning: File ")
          .c_text(path)
          .text(" does not exist.  Creating with default values.\n");
      break;
    case kMessageNotFullyRead:
      message.text("Error: File ").c_text(path).text(" could not be fully read into memory.\n");
      break;
    case kMessageWrongFormat:
      message.text("Error: File ")
          .c_text(path)
          .text(" does not match Orvanex version 4.5 format.\n");
      break;
    case kMessageNotClosedProperly:
      message.text("Error: File ").c_text(path).text(" was not closed properly.\n");
      break;
    case kMessageCompiled:
    case kMessageNotCompiled:
      // Three appends, as the result has always been written: the files and the errors, the
      // error piece and the warnings, the warning piece.
      message.c_text(path)
          .text(number == kMessageCompiled ? " compiled to " : " was not compiled to ")
          .c_text(text)
          .text(number == kMessageCompiled ? " with " : " due to ")
          .number(a)
          .text(" ")
          .write();
      // These temporaries clear and refill the buffer that `message` also refers to, which works
      // because its piece has already been written. With a = 1 and b = 2 this one is "error and 2
      // ".
      LogPieces(log).text(a == 1 ? "error and " : "errors and ").number(b).text(" ").write();
      LogPieces(log).text(b == 1 ? "warning.\n" : "warnings.\n").write();
      // Leaving by `break` would reach the final write and send the last piece again, since
      // `message` shares its buffer.
      return;
    case kMessageNotAllItems:
      message.c_text(path).text(" does not contain all of the items searched for.\n");
      break;
    case kMessageAllItems:
      message.c_text(path).text(" contains all of the items searched for.\n");
      break;
    case kMessageCompiledSummary:
    case kMessageSearchedSummary:
      message.number(a)
          .text(" out of ")
          .number(b)
          .text(number == kMessageCompiledSummary ? " file(s) were compiled.\n"
                                                  : " file(s) were searched.\n");
      break;
    case kMessageDoesNotExist:
      message.text("Error: The file ").c_text(path).text(" does not exist.\n");
      break;
    case kMessageNotAnOption:
      message.text("Error: ").c_text(path).text(" is not a orvanex option.\n");
      break;
    case kMessageNotATextFile:
      message.text("Error: ").c_text(path).text(" is not a text file.\n");
      break;
    default:
      message.text("An unknown error has occurred.\n");
      break;
  }
  message.write();
}

void log_file_message(Log& log, Message number, const std::string& path) {
  log_message(log, number, path, {}, 0, 0);
}

static constexpr std::string_view kListingEquals = " = ";

// The extra 1 is for the LF: "ab" and "30" need 2 + 3 + 2 + 1 = 8 bytes.
std::size_t listing_line_size(std::string_view name, std::string_view value) {
  return name.size() + kListingEquals.size() + value.size() + 1;
}

std::string_view listing_line(char* out, std::string_view name, std::string_view value) {
  char* end = std::copy(name.begin(), name.end(), out);
  end = std::copy(kListingEquals.begin(), kListingEquals.end(), end);
  end = std::copy(value.begin(), value.end(), end);
  *end++ = '\n';
  // The view points into `out`, so it holds only while that buffer is unchanged.
  return {out, static_cast<std::size_t>(end - out)};
}

void list_match_line(ApplyState& state, std::string_view line) {
  if (!state.search_mode) return;
  if (state.counts.match_count == 1)
    LogPieces(state.log)
        .c_text(state.target_path)
        .text(" contains the following options:\n")
        .write();
  // The line is listed only when the count has moved from the saved one: 2 against a saved 1
  // writes it, 2 against 2 does not.
  if (state.counts.match_count != state.saved_match_count) log_write(state.log, line);
}

void list_match(ApplyState& state, std::string_view name, std::string_view value) {
  if (!state.search_mode) return;
  // The line has a buffer of its own because the heading is built in `log.formatted` before the
  // line is written.
  std::string& line = state.log.listing;
  line.resize(listing_line_size(name, value));
  list_match_line(state, listing_line(line.data(), name, value));
}

std::string log_console_text(const Log& log) {
  std::string out;
  out.reserve(log.text.size());
  for (std::size_t i = 0; i < log.text.size(); ++i) {
    // A CR is skipped only when an LF follows it; a lone CR, or one that ends the text, is kept.
    if (log.text[i] == '\r' && i + 1 < log.text.size() && log.text[i + 1] == '\n') continue;
    out.push_back(log.text[i]);
  }
  return out;
}

}  // namespace tolvane
