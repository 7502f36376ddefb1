#include "driver/text_lines.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <functional>
#include <new>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "base/log.h"
#include "keys/key_code_index.h"

namespace tolvane {
namespace {

// The line without its trailing blanks; a line of blanks only stays as it is.
std::string_view trim_trailing_blanks(std::string_view line) {
  std::string_view trimmed = trim_blanks(line);
  if (trimmed.size() == line.size()) return line;
  return line.substr(0, static_cast<std::size_t>(trimmed.data() - line.data()) + trimmed.size());
}

bool only_blanks(std::string_view text) {
  for (char c : text)
    if (!is_blank(c)) return false;
  return true;
}

// Notepad and other editors begin a text saved as UTF-8 with a byte order mark: it is no part of
// the first line.
void skip_utf8_byte_order_mark(std::string& text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
}

// A text saved as UTF-16, in either byte order, is no settings text: its characters would be
// taken apart byte by byte.
bool has_utf16_byte_order_mark(std::string_view text) {
  return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// Keeps every message that checking writes, one entry per append.
class MessageRecorder : public LogSink {
 public:
  explicit MessageRecorder(CheckedText& text) : text_(text) {}
  void write(std::string_view message) override {
    text_.messages.push_back(text_.store.keep(message));
  }

 private:
  CheckedText& text_;
};

// A line with nothing after its "=" is skipped, but for an option whose rule takes an empty
// value (a dictionary file name). A name that is no plain option goes on to the dispatcher, and
// is reported there, only when it holds the words those options end in, as a misspelt
// dictionary file name does.
bool takes_empty_value(const OptionLanguage& language, std::string_view name) {
  int index = 0;
  if (const OptionGroup* group = find_plain_option(language, name, index))
    return static_cast<std::size_t>(index) < group->rules.size() &&
           group->rules[static_cast<std::size_t>(index)].takes_empty_value;
  return name.find("dictionary_file") != std::string_view::npos;
}

struct TextChecker : LineReports {
  TextChecker(const Job& job, const OptionLanguage& language, CheckedText& text, Log& messages)
      : job(job), language(language), text(text), messages(messages) {}

  const Job& job;
  const OptionLanguage& language;
  CheckedText& text;
  Log& messages;
  // A check that shows each line as it comes: told of every line, which is forgotten then.
  CheckedLineVisitor* visitor = nullptr;

  // The line being checked, and what its check blames; the name lower-cased.
  LineText where;
  LineCheck* check = nullptr;
  std::array<char, kLineLimit + 1> name_copy;
  std::vector<BlamedReport> blamed;
  // What the message of the line that ends the text blames: the NUL byte, or the byte order mark.
  LineFault end_of_text;

  void begin_report(ReportKind kind, std::size_t prefix_length, std::string_view name) override {
    text.reports.push_back({static_cast<std::uint32_t>(text.messages.size()), kind,
                            static_cast<std::uint32_t>(prefix_length), text.store.keep(name)});
    if (visitor == nullptr) return;
    const LineFault fault = check != nullptr ? check->fault : end_of_text;
    blamed.push_back({kind, static_cast<std::uint32_t>(text.messages.size()),
                      static_cast<std::uint32_t>(prefix_length), fault, column_of(fault.at)});
  }

  // Where a piece of the line, or of its lower-cased name, begins in the line as read; a piece
  // that lies in neither (a text of the tables) stands for the value, or else the line.
  std::uint32_t column_of(std::string_view piece) const {
    const auto inside = [&](std::string_view whole) {
      const std::less_equal<const char*> before;
      return piece.data() != nullptr && before(whole.data(), piece.data()) &&
             before(piece.data(), whole.data() + whole.size());
    };
    std::size_t offset = 0;
    if (inside(where.line)) {
      offset = static_cast<std::size_t>(piece.data() - where.line.data());
    } else if (inside(std::string_view(name_copy.data(), where.name.size()))) {
      offset = static_cast<std::size_t>(where.name.data() - where.line.data()) +
               static_cast<std::size_t>(piece.data() - name_copy.data());
    } else {
      const std::string_view fallback = where.value.empty() ? where.name : where.value;
      if (!fallback.empty()) offset = static_cast<std::size_t>(fallback.data() - where.line.data());
    }
    return static_cast<std::uint32_t>(offset + 1);
  }

  // The file-level message that a line of binary data, or a text that is none, gives.
  void report_not_a_text_file() {
    begin_report(ReportKind::error, std::string_view("Error: ").size(), {});
    log_file_message(messages, kMessageNotATextFile, job.text_path);
  }

  // One line of the text, its line end already cut off. Gives false when nothing of the line
  // is kept: no message and no option.
  bool check_line(std::string_view line, CheckedLine& checked) {
    LineCheck line_check{messages, text.store, job.text_path, checked.line_number, job.search_mode};
    line_check.reports = this;
    where = LineText{line};
    check = &line_check;
    check_line_text(line_check, line, checked);
    check = nullptr;
    checked.errors = line_check.errors;
    checked.warnings = line_check.warnings;
    return checked.option_line || checked.errors != 0 || checked.warnings != 0;
  }

  void check_line_text(LineCheck& check, std::string_view line, CheckedLine& checked) {
    std::string_view copy = trim_trailing_blanks(line.substr(0, kLineLimit));
    if (copy.empty() || copy.front() == ';') return;

    // Only the first 99 characters are read; what a longer line holds beyond them is not lost
    // without a word.
    if (line.size() > kLineLimit && !only_blanks(line.substr(kLineLimit))) {
      blame(check, line.substr(kLineLimit));
      report_line_warning(check, "Line is longer than 99 characters; the rest of it is ignored.\n");
    }

    std::size_t equals = copy.find('=');
    if (equals == std::string_view::npos) {
      blame(check, trim_blanks(copy));
      tolvane::begin_report(check, ReportKind::error, std::string_view("Error: ").size());
      log_file_message(messages, kMessageNotAnOption, std::string(copy));
      ++check.errors;
      return;
    }

    std::string_view name_text = trim_blanks(copy.substr(0, equals));
    for (std::size_t i = 0; i < name_text.size(); ++i) name_copy[i] = to_lower_ascii(name_text[i]);
    std::string_view name(name_copy.data(), name_text.size());
    where.name = name_text;

    if (equals + 1 == copy.size() && !takes_empty_value(language, name)) return;
    const std::string_view value = trim_blanks(copy.substr(equals + 1));
    where.value = value;
    if (name.empty()) return;

    check_option(check, language, name, value, checked.option);
    checked.option_line = true;
    if (job.search_mode && checked.option.group != nullptr) {
      const std::string_view shown = checked.option.value.shown;
      char* room = text.listings.reserve(listing_line_size(name, shown));
      checked.listing = listing_line(room, name, shown);
    }
  }

  // The line that ends the text: binary data, or a text that is no settings text. Its one
  // message, one error for every set file, and nothing from here on is read.
  // `line`: as read up to the NUL byte that ends it, or the byte order mark of a text that is none.
  void end_text_at(int line_number, std::string_view line, std::string_view at) {
    where = LineText{line};
    end_of_text = LineFault{at};
    CheckedLine checked;
    checked.line_number = line_number;
    checked.first_message = static_cast<std::uint32_t>(text.messages.size());
    checked.first_report = static_cast<std::uint32_t>(text.reports.size());
    report_not_a_text_file();
    checked.errors = 1;
    checked.ends_text = true;
    keep_line(checked);
    text.end_line_number = line_number;
  }

  void keep_line(CheckedLine& checked) {
    checked.end_message = static_cast<std::uint32_t>(text.messages.size());
    checked.end_report = static_cast<std::uint32_t>(text.reports.size());
    if (visitor == nullptr) {
      text.lines.push_back(checked);
      return;
    }
    visitor->visit(text, checked, where, blamed);
    text.messages.clear();
    text.reports.clear();
    text.store.reuse();
    blamed.clear();
  }

  // Room for as many checked lines as the text has line ends, taken at once: the lines are not
  // moved while the text is checked.
  void make_room(std::string_view bytes) {
    std::size_t line_ends = 0;
    for (char c : bytes) line_ends += (c == '\r' || c == '\n') ? 1 : 0;
    text.lines.reserve(line_ends + 1);
  }

  void check_all() {
    const std::string_view bytes = job.text_bytes;
    if (has_utf16_byte_order_mark(bytes)) return end_text_at(1, bytes.substr(0, 2), bytes);
    if (visitor == nullptr) make_room(bytes);
    int line_number = 1;
    std::size_t position = 0;
    while (position < bytes.size()) {
      if (visitor != nullptr && visitor->stopped()) return;
      std::size_t end = position;
      while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\0')
        ++end;
      // Binary data is no settings text.
      if (end < bytes.size() && bytes[end] == '\0')
        return end_text_at(line_number, bytes.substr(position, end - position + 1),
                           bytes.substr(end));
      CheckedLine checked;
      checked.line_number = line_number;
      checked.first_message = static_cast<std::uint32_t>(text.messages.size());
      checked.first_report = static_cast<std::uint32_t>(text.reports.size());
      if (check_line(bytes.substr(position, end - position), checked)) keep_line(checked);
      if (end < bytes.size()) {
        bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        end += crlf ? 2 : 1;
      }
      position = end;
      ++line_number;
    }
    text.end_line_number = line_number;
  }
};

}  // namespace

bool load_text_file(Job& job, OpenFile& file, std::uint64_t size) {
  std::string& text = job.text_bytes;
  text.clear();
  // Read a piece at a time into the room taken at once, so that binary data ends the reading
  // at its first NUL byte: a settings text holds none, and the rest is never read.
  constexpr std::size_t kStep = 1 << 20;
  // The text is read whole; memory that cannot be had for it is a text that cannot be read,
  // reported as such rather than ending the program, and so is a text larger than the job can
  // hold, at once. One byte more than its size shows its end; a text that grew meanwhile takes
  // more room step by step.
  try {
    if (size > kTextSizeLimit) throw std::bad_alloc();
    text.reserve(static_cast<std::size_t>(size) + 1);
    for (;;) {
      std::size_t used = text.size();
      std::size_t step = std::min(text.capacity() > used ? text.capacity() - used : kStep, kStep);
      if (used + step > kTextSizeLimit + 1) throw std::bad_alloc();
      text.resize(used + step);
      std::ptrdiff_t got = read_fully(file, text.data() + used, step);
      if (got < 0) break;
      text.resize(used + static_cast<std::size_t>(got));
      const std::size_t nul = text.find('\0', used);
      if (nul != std::string::npos) text.resize(nul + 1);
      if (nul != std::string::npos || static_cast<std::size_t>(got) < step) {
        skip_utf8_byte_order_mark(text);
        return true;
      }
    }
  } catch (const std::bad_alloc&) {
  }
  text.clear();
  text.shrink_to_fit();
  return false;
}

namespace {

// The listing lines of matched fields that follow one another in the text store, held
// to go to the log as one write. Only a log that hands every message straight to its sink
// holds them: there, the messages are only appended, so one write gives the same bytes; a log
// kept as text, capped at whole messages, gets each line as its own message.
class PendingListings {
 public:
  explicit PendingListings(const Log& log)
      : hold_(log.sink != nullptr && !log.full && !log.holding && !log.holding_back) {}

  // A field that matched: counted and listed, with the heading before the first match.
  void list_match(ApplyState& state, std::string_view listing) {
    ++state.counts.match_count;
    if (!hold_ || state.counts.match_count == 1) {
      write_out(state);
      state.saved_match_count = state.counts.match_count - 1;
      list_match_line(state, listing);
      return;
    }
    if (listing.data() != end_) {
      write_out(state);
      begin_ = listing.data();
    }
    end_ = listing.data() + listing.size();
  }

  void write_out(ApplyState& state) {
    if (begin_ == end_) return;
    log_write(state.log, std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)));
    begin_ = end_ = nullptr;
  }

 private:
  bool hold_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
};

// A compile takes the stores that depend on the values alone once, as patches of the bytes
// their effects change.
void find_store_runs(CheckedText& checked) {
  StoreRunBuilder builder(checked.stores);
  std::array<FieldEffect, kMostFieldEffects> effects;
  for (std::size_t i = 0; i < checked.lines.size(); ++i) {
    const CheckedLine& line = checked.lines[i];
    const auto number = static_cast<std::uint32_t>(i);
    if (!line.ends_text && stores_alone(line.option)) {
      const std::size_t count = effects_of(line.option, effects);
      builder.add_line(number, line.first_message, line.end_message, line.errors, line.warnings,
                       line.option_line, std::span(effects).first(count));
      continue;
    }
    // The line that ends the text ends the stores; a line of a group that does not say which
    // bytes it touches may touch any.
    const OptionGroup* group = line.option.group;
    if (line.ends_text || group->touched_bytes == nullptr)
      builder.end_text(number);
    else
      builder.end_run(number, group->touched_bytes(*group, line.option.target, line.option.value));
  }
  builder.end_text(static_cast<std::uint32_t>(checked.lines.size()));
}

// The listing line of each match of a line, one after another: the line's own when it has one
// match and its group lists nothing itself.
std::string_view next_listing_line(std::string_view& listing) {
  const std::size_t end = listing.find('\n');
  const std::string_view line = listing.substr(0, end == std::string_view::npos ? end : end + 1);
  listing.remove_prefix(line.size());
  return line;
}

// A search takes each line whose effects it compares as a step for each effect, every other
// line as it is. The effects that count as one match share their listing line.
void find_search_steps(CheckedText& checked) {
  checked.search_steps.clear();
  checked.search_steps.reserve(checked.lines.size());
  std::array<FieldEffect, kMostFieldEffects> effects;
  for (std::size_t i = 0; i < checked.lines.size(); ++i) {
    const CheckedLine& line = checked.lines[i];
    SearchStep step;
    step.line = static_cast<std::uint32_t>(i);
    const std::size_t count =
        line.first_message == line.end_message ? effects_of(line.option, effects) : 0;
    if (count == 0) {
      checked.search_steps.push_back(step);
      continue;
    }
    std::size_t matches = 0;
    for (std::size_t effect = 0; effect < count; ++effect)
      if (!effects[effect].joins_next) ++matches;
    std::string_view listing =
        line.option.value.listing.empty() ? line.listing : line.option.value.listing;
    std::string_view shown;
    for (std::size_t effect = 0; effect < count; ++effect) {
      // A match begins: its listing line.
      if (effect == 0 || !effects[effect - 1].joins_next)
        shown = matches == 1 ? listing : next_listing_line(listing);
      step.field = effects[effect].field;
      step.joins_next = effects[effect].joins_next;
      step.listing = shown.data();
      step.listing_size = static_cast<std::uint32_t>(shown.size());
      step.line_fields = effect + 1 == count ? static_cast<std::uint16_t>(matches) : 0;
      checked.search_steps.push_back(step);
    }
  }
}

// The line as the line loop takes it for the current set file: its messages written and its
// option applied. False for the line that ends the text.
bool apply_line(ApplyState& state, const CheckedText& checked, const CheckedLine& line) {
  state.counts.line_number = line.line_number;
  for (std::uint32_t i = line.first_message; i < line.end_message; ++i)
    log_write(state.log, checked.messages[i]);
  state.counts.error_count += line.errors;
  state.counts.warning_count += line.warnings;
  if (line.ends_text) return false;
  if (!line.option_line) return true;

  if (state.search_mode) state.saved_match_count = state.counts.match_count;
  const LineResult result = apply_option(state, line.option);
  if (state.search_mode) {
    const int added = state.counts.match_count - state.saved_match_count;
    if (!result.listed && added != 0) list_match_line(state, line.listing);
    if (added >= result.matches_needed) ++state.counts.found_line_count;
  }
  ++state.counts.option_line_count;
  return true;
}

void compile_with_runs(ApplyState& state, const CheckedText& checked) {
  const StoreRun* run = checked.stores.runs.data();
  const StoreRun* const end_run = run + checked.stores.runs.size();
  std::size_t i = 0;
  for (;;) {
    if (run != end_run && run->first_line == i) {
      apply_store_run(state, checked.stores, *run, checked.messages);
      i = run->end_line;
      ++run;
      continue;
    }
    if (i == checked.lines.size() || !apply_line(state, checked, checked.lines[i])) break;
    ++i;
  }
}

// Plain options, window options and delays, the most common lines of a long search, are
// compared straight with their fields; the steps are small, so that those of a long text stay
// near at hand from set file to set file.
void search_with_steps(ApplyState& state, const CheckedText& checked) {
  PendingListings listings(state.log);
  int line_matches = 0;
  bool held = true;
  for (const SearchStep& step : checked.search_steps) {
    if (step.listing != nullptr) {
      held = held && field_holds(state.image, step.field);
      // A field that counts as one match with the next.
      if (step.joins_next) continue;
      if (held) {
        ++line_matches;
        listings.list_match(state, std::string_view(step.listing, step.listing_size));
      }
      held = true;
      // The line's last match: found when every match of it held.
      if (step.line_fields != 0) {
        if (line_matches >= step.line_fields) ++state.counts.found_line_count;
        line_matches = 0;
        ++state.counts.option_line_count;
      }
      continue;
    }
    listings.write_out(state);
    if (!apply_line(state, checked, checked.lines[step.line])) break;
  }
  listings.write_out(state);
}

}  // namespace

void check_text(const Job& job, const OptionLanguage& language, CheckedText& checked) {
  checked.lines.clear();
  checked.messages.clear();
  checked.reports.clear();
  checked.store.clear();
  checked.listings.clear();
  checked.stores = StoreRuns{};
  checked.search_steps.clear();
  MessageRecorder recorder(checked);
  Log messages;
  messages.sink = &recorder;
  TextChecker{job, language, checked, messages}.check_all();
#ifndef NDEBUG
  // A debug build holds every line, once per job, to what its group declares it changes.
  for (const CheckedLine& line : checked.lines)
    if (line.option_line && !line.ends_text)
      assert(stray_byte_of(line.option, job.image, job.search_mode) < 0);
#endif
  if (job.search_mode)
    find_search_steps(checked);
  else
    find_store_runs(checked);
}

void check_text_lines(const Job& job, const OptionLanguage& language, CheckedLineVisitor& visitor) {
  CheckedText checked;
  MessageRecorder recorder(checked);
  Log messages;
  messages.sink = &recorder;
  TextChecker checker{job, language, checked, messages};
  checker.visitor = &visitor;
  checker.check_all();
}

void apply_checked_text(ApplyState& state, const CheckedText& checked) {
  state.counts.match_count = 0;
  state.saved_match_count = 0;
  if (state.search_mode)
    search_with_steps(state, checked);
  else
    compile_with_runs(state, checked);
  state.counts.line_number = checked.end_line_number;

  if (state.search_mode && state.counts.match_count == 0)
    log_write(state.log, "No matches found.\n");
}

void apply_checked_text(Job& job, const CheckedText& checked) {
  HotKeyIndex hot_keys;
  CursorKeyIndex cursor_keys;
  ApplyState state = apply_state(job, &hot_keys, &cursor_keys);
  apply_checked_text(state, checked);
}

void take_every_line_whole(CheckedText& checked) {
  checked.stores = StoreRuns{};
  checked.search_steps.clear();
  for (std::size_t i = 0; i < checked.lines.size(); ++i) {
    SearchStep step;
    step.line = static_cast<std::uint32_t>(i);
    checked.search_steps.push_back(step);
  }
}

void process_lines(Job& job, const OptionLanguage& language) {
  CheckedText checked;
  check_text(job, language, checked);
  apply_checked_text(job, checked);
}

}  // namespace tolvane
