// The text file: loaded once per job and checked once per job. Checking cuts it into lines,
// separates name and value, and has the dispatcher check each option line; what it gives is
// applied to every set file of the job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/job.h"
#include "base/text_store.h"
#include "driver/store_runs.h"
#include "language/dispatcher.h"

namespace tolvane {

// The most characters of a line, a name or a value that the line loop reads.
inline constexpr std::size_t kLineLimit = 99;

// The largest text a job holds: every line number and every place in the text must fit the
// counters of a checked line.
inline constexpr std::uint64_t kTextSizeLimit = 0x7fffffff;

// Loads the whole text from the open text file into job.text_bytes, room for `size` bytes (the
// size the file search gave) taken at once, so that the text is held once. Reading stops at the
// first NUL byte, which stays as the text's last byte: binary data, no settings text. False when
// it cannot be read or held, and at once for a text larger than kTextSizeLimit.
bool load_text_file(Job& job, OpenFile& file, std::uint64_t size);

// Where one line error or warning begins among the messages of the text.
struct LineReport {
  std::uint32_t message = 0;  // its first message, in CheckedText::messages
  ReportKind kind = ReportKind::error;
  std::uint32_t prefix_length = 0;  // the characters of its text that name the file and the line
  std::string_view name;            // an unknown option: the name as the line gave it
};

// One line of the text that gives a message or an option, as every set file sees it.
struct CheckedLine {
  int line_number = 0;
  // The messages that the text alone gives, in CheckedText::messages, and what they count.
  std::uint32_t first_message = 0;
  std::uint32_t end_message = 0;
  // Where each of its errors and warnings begins, in CheckedText::reports.
  std::uint32_t first_report = 0;
  std::uint32_t end_report = 0;
  int errors = 0;
  int warnings = 0;
  bool option_line = false;  // the line reached the dispatcher and counts as an option line
  bool ends_text = false;    // binary data: nothing from here on is read
  CheckedOption option;      // its group null: nothing to apply
  // Search mode: "name = value\n" as the line loop lists a matched line whose group does not
  // list it itself.
  std::string_view listing;
};

// One step of a search as the loop over the set files takes it: a field effect of a line,
// compared straight with the field and listed when its match holds, or any other line, taken
// as it is.
struct SearchStep {
  FieldValue field;               // the field and its value
  const char* listing = nullptr;  // the match's listing line; null: a line taken as it is
  std::uint32_t listing_size = 0;
  std::uint32_t line = 0;  // its line's index in CheckedText::lines
  // On a line's last step, its number of matches: the line is found when they all held.
  std::uint16_t line_fields = 0;
  bool joins_next = false;  // the field and the next step's count as one match
};

// The whole text, checked.
struct CheckedText {
  std::vector<CheckedLine> lines;
  std::vector<std::string_view> messages;  // each one append to the log, kept in `store`
  std::vector<LineReport> reports;
  int end_line_number = 1;  // the line at which reading stopped: one past the last, or binary data
  TextStore store;
  // The listing lines of a search, one after another as the lines come, so that the listings of
  // lines that match one after another lie together.
  TextStore listings;
  // A search: a step for each line.
  std::vector<SearchStep> search_steps;
  // A compile: the runs of lines whose stores depend on their values alone.
  StoreRuns stores;
};

// Checks the loaded text once, in the job's mode, dispatching every option line in the language
// given.
void check_text(const Job& job, const OptionLanguage& language, CheckedText& checked);

// A line of the text as read, without its line end, and where its name and value lie in it
// (each trimmed; empty when the line has none).
struct LineText {
  std::string_view line = {};
  std::string_view name = {};
  std::string_view value = {};
};

// A line error or warning as a check of the text shows it: where its message begins, what it
// blames, and the column of that in the line, from 1, in bytes of the line as read.
struct BlamedReport {
  ReportKind kind = ReportKind::error;
  std::uint32_t message = 0;  // its first message, in CheckedText::messages
  std::uint32_t prefix_length = 0;
  LineFault fault;
  std::uint32_t column = 1;
};

// Told of each line of the text that gives a message or an option, as soon as it is checked.
class CheckedLineVisitor {
 public:
  virtual ~CheckedLineVisitor() = default;
  // The line's messages are text.messages[line.first_message, line.end_message), and `reports`
  // says where each of its errors and warnings begins. Everything the line holds is forgotten
  // when the call returns.
  virtual void visit(const CheckedText& text, const CheckedLine& line, const LineText& where,
                     std::span<const BlamedReport> reports) = 0;
  // Asked before each line: true ends the check there, the rest of the text not read.
  virtual bool stopped() { return false; }
};

// Checks the loaded text as check_text does, but hands each line to `visitor` and forgets it
// then: what the check holds stays that of one line, whatever the size of the text. No stores
// and no search steps are made.
void check_text_lines(const Job& job, const OptionLanguage& language, CheckedLineVisitor& visitor);

// The line loop for the current set file: each checked line's messages are written and its
// option applied to the set image, in the mode the text was checked in.
void apply_checked_text(ApplyState& state, const CheckedText& checked);
// The same for the job's set image, with a hot key index of its own.
void apply_checked_text(Job& job, const CheckedText& checked);

// Drops the fast ways of the checked text, so that applying it takes every line through its
// group: no runs of stores, and a search step for each line. What the fast ways give is held
// against this.
void take_every_line_whole(CheckedText& checked);

// Checks the loaded text and applies it to the current set file.
void process_lines(Job& job, const OptionLanguage& language);

}  // namespace tolvane
