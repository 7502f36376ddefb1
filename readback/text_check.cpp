#include "readback/text_check.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <memory>

#include "base/ascii.h"
#include "base/job.h"
#include "base/log.h"
#include "base/paths.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "keys/cursor_keys.h"
#include "keys/key_code_index.h"
#include "readback/suggestions.h"

namespace tolvane {
namespace {

// Appends the message without its prefix, every run of line breaks inside it one space, none at
// its end.
void append_cleaned(std::string& out, std::string_view text, std::size_t prefix_length) {
  text = text.substr(std::min(prefix_length, text.size()));
  const std::size_t start = out.size();
  bool broken = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      broken = true;
      continue;
    }
    if (broken && out.size() > start) out.push_back(' ');
    broken = false;
    out.push_back(c);
  }
  while (out.size() > start && is_blank(out.back())) out.pop_back();
}

std::string cleaned_message(std::string_view text, std::size_t prefix_length) {
  std::string out;
  append_cleaned(out, text, prefix_length);
  return out;
}

// Keeps the messages that applying the text to a set image writes, each under the line it blames.
class AppliedReports : public LogSink, public LineReports {
 public:
  explicit AppliedReports(const ApplyState& state) : state_(state) {}

  void begin_report(ReportKind kind, std::size_t prefix_length, std::string_view name) override {
    reports_.push_back({state_.counts.line_number, kind, {}, name});
    raw_.emplace_back();
    prefixes_.push_back(prefix_length);
  }
  void write(std::string_view message) override {
    if (!raw_.empty()) raw_.back().append(message);
  }
  std::vector<TextReport> take() {
    for (std::size_t i = 0; i < reports_.size(); ++i)
      reports_[i].message = cleaned_message(raw_[i], prefixes_[i]);
    return std::move(reports_);
  }

 private:
  const ApplyState& state_;
  std::vector<TextReport> reports_;
  std::vector<std::string> raw_;
  std::vector<std::size_t> prefixes_;
};

void append_number(std::string& out, std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// "'A', 'B' or 'C'"
void append_word_list(std::string& out, const Suggestions& words) {
  for (std::size_t i = 0; i < words.count; ++i) {
    if (i > 0) out += i + 1 == words.count ? " or " : ", ";
    out.push_back('\'');
    out.append(words.words[i]);
    out.push_back('\'');
  }
}

// The name a check shows for the text: as the user gave it, its directory as written (not made
// absolute), and the file's own name as the search found it, with the ".t00" a name without an
// extension is given. Standard input by the name the user gave it.
std::string shown_name(const CheckInput& input, const Job& job) {
  if (input.name == "-")
    return input.stdin_name.empty() ? std::string(kStandardInputName) : input.stdin_name;
  std::size_t piece = drive_length(input.name);
  const std::size_t separator = input.name.find_last_of("/\\");
  if (separator != std::string::npos && separator + 1 > piece) piece = separator + 1;
  return input.name.substr(0, piece) + job.text.name + job.text.extension;
}

// How many bytes of the line the piece at fault spans from its column: the piece itself where it
// lies in the line, else the rest of the name or the value that holds the column, else the rest
// of the line; at least one byte where the line has one there.
std::uint32_t fault_length(std::uint32_t column, const LineFault& fault, const LineText& where) {
  const std::size_t start = column - 1;
  if (start >= where.line.size()) return 0;
  const auto inside = [](std::string_view whole, const char* at) {
    const std::less_equal<const char*> before;
    return at != nullptr && before(whole.data(), at) && before(at, whole.data() + whole.size());
  };
  const auto end_of = [&](std::string_view piece) {
    return static_cast<std::size_t>(piece.data() - where.line.data()) + piece.size();
  };
  std::size_t end = where.line.size();
  if (inside(where.line, fault.at.data())) {
    end = std::min(end_of(fault.at), where.line.size());
  } else if (!where.name.empty() && inside(where.name, where.line.data() + start)) {
    end = end_of(where.name);
    if (!fault.at.empty()) end = std::min(end, start + fault.at.size());
  } else if (!where.value.empty() && inside(where.value, where.line.data() + start)) {
    end = end_of(where.value);
  }
  return static_cast<std::uint32_t>(std::max(end, start + 1) - start);
}

// Makes each line's errors and warnings as the text is checked, and applies the line to a
// scratch set image for those that the set file's bytes give; each goes to the visitor once,
// with its notes.
class ReportMaker : public CheckedLineVisitor {
 public:
  ReportMaker(const Job& job, ShownReportVisitor& visitor) : job_(job), visitor_(visitor) {
    applied_ = std::make_unique<ScratchApply>(false, job.text_path);
    applied_->image = new_set_image();
    applied_->log.sink = &applied_messages_;
    applied_->state.reports = &applied_messages_;
    applied_->state.hot_keys = &hot_keys_;
    applied_->state.cursor_keys = &cursor_keys_;
  }

  void visit(const CheckedText& text, const CheckedLine& line, const LineText& where,
             std::span<const BlamedReport> reports) override {
    shown_ = 0;
    for (std::size_t r = 0; r < reports.size(); ++r) {
      const BlamedReport& report = reports[r];
      const std::uint32_t end = r + 1 < reports.size() ? reports[r + 1].message : line.end_message;
      message_.clear();
      for (std::uint32_t m = report.message; m < end; ++m) message_.append(text.messages[m]);
      show(line.line_number, report.kind, report.column, report.prefix_length, report.fault, where);
    }
    if (line.option_line && !line.ends_text) apply(line, where);
    visitor_.line_checked(static_cast<std::size_t>(where.line.data() - job_.text_bytes.data()));
  }

  bool stopped() override { return visitor_.stopped(); }

 private:
  // What the set file's bytes give: the line applied to the scratch image; its messages blame
  // the value, the key combination that another holds.
  void apply(const CheckedLine& line, const LineText& where) {
    applied_->counts.line_number = line.line_number;
    applied_messages_.clear();
    apply_option(applied_->state, line.option);
    const std::uint32_t column =
        where.value.empty()
            ? 1
            : static_cast<std::uint32_t>(where.value.data() - where.line.data() + 1);
    for (const AppliedMessage& report : applied_messages_.reports()) {
      message_.assign(report.text);
      show(line.line_number, report.kind, column, report.prefix_length, LineFault{}, where);
    }
  }

  // One line error or warning, and its notes; the same message again on its line is left out, as
  // a window range gives it for each window.
  void show(int line_number, ReportKind kind, std::uint32_t column, std::size_t prefix_length,
            const LineFault& fault, const LineText& where) {
    report_.clear();
    append_cleaned(report_, message_, prefix_length);
    const bool warning = kind == ReportKind::warning;
    for (std::size_t i = 0; i < shown_; ++i)
      if (seen_[i].warning == warning && seen_[i].column == column && seen_[i].text == report_)
        return;
    if (shown_ == seen_.size()) seen_.emplace_back();
    seen_[shown_].warning = warning;
    seen_[shown_].column = column;
    seen_[shown_].text.assign(report_);
    ++shown_;

    ShownReport shown;
    shown.line_number = line_number;
    shown.column = column;
    shown.length = fault_length(column, fault, where);
    shown.warning = warning;
    shown.message = report_;
    shown.suggestions = suggestions_for(fault);
    make_notes(column, shown.suggestions, fault, where);
    shown.notes = {notes_.data(), note_count_};
    visitor_.report(shown);
  }

  std::string& add_note(std::uint32_t column) {
    if (note_count_ == notes_.size()) {
      notes_.emplace_back();
      note_texts_.emplace_back();
    }
    notes_[note_count_].column = column;
    note_texts_[note_count_].clear();
    return note_texts_[note_count_++];
  }

  void make_notes(std::uint32_t column, const Suggestions& nearest, const LineFault& fault,
                  const LineText& where) {
    note_count_ = 0;
    if (nearest.count > 0) {
      std::string& note = add_note(column);
      note += "did you mean ";
      append_word_list(note, nearest);
      note += "?";
    }
    switch (fault.note) {
      case FaultNote::text_width: {
        std::string& note = add_note(column);
        note += fault.option;
        note += " takes at most ";
        append_number(note, static_cast<std::uint64_t>(std::max(fault.most, 0)));
        note += fault.most == 1 ? " character" : " characters";
        break;
      }
      case FaultNote::window_selector:
        add_note(column) +=
            "Window# takes 0 to 49, A to Z, a range of one kind (3-7, A-C), *s or *h";
        break;
      case FaultNote::cursor_key_number: {
        std::string& note = add_note(column);
        note += "the cursor keys are Key#01 to Key#";
        append_number(note, kCursorKeys);
        break;
      }
      case FaultNote::window_name:
        add_note(column) +=
            "a window option is named Window#, the windows, _ and the option: Window#3_Left";
        break;
      case FaultNote::command_argument: {
        std::string& note = add_note(column);
        note += fault.option;
        note += " takes its argument after an underscore: ";
        note += fault.option;
        note += "_";
        note += static_cast<CommandArgument>(fault.most) == CommandArgument::set_name ? "APP"
                : static_cast<CommandArgument>(fault.most) == CommandArgument::hot_key
                    ? "Prior_Word"
                    : "5";
        break;
      }
      case FaultNote::none:
        break;
    }
    // A ";" after a value is no comment: only a line that begins with one is.
    const std::size_t value_column =
        where.value.empty() ? 0
                            : static_cast<std::size_t>(where.value.data() - where.line.data()) + 1;
    if (value_column != 0 && column >= value_column) {
      for (std::size_t i = 1; i < where.value.size(); ++i) {
        if (where.value[i] != ';' || !is_blank(where.value[i - 1])) continue;
        add_note(static_cast<std::uint32_t>(value_column + i)) +=
            "a comment cannot follow a value: ';' begins one only at the start of a line";
        break;
      }
    }
    for (std::size_t i = 0; i < note_count_; ++i) notes_[i].text = note_texts_[i];
  }

  // The messages of one line applied to the scratch image, each with its kind.
  struct AppliedMessage {
    ReportKind kind;
    std::size_t prefix_length;
    std::string text;
  };
  class AppliedMessages : public LogSink, public LineReports {
   public:
    void begin_report(ReportKind kind, std::size_t prefix_length, std::string_view) override {
      if (count_ == reports_.size()) reports_.emplace_back();
      reports_[count_].kind = kind;
      reports_[count_].prefix_length = prefix_length;
      reports_[count_].text.clear();
      ++count_;
    }
    void write(std::string_view message) override {
      if (count_ > 0) reports_[count_ - 1].text.append(message);
    }
    void clear() { count_ = 0; }
    std::span<const AppliedMessage> reports() const { return {reports_.data(), count_}; }

   private:
    std::vector<AppliedMessage> reports_;
    std::size_t count_ = 0;
  };

  struct Seen {
    bool warning = false;
    std::uint32_t column = 0;
    std::string text;
  };

  const Job& job_;
  ShownReportVisitor& visitor_;
  std::unique_ptr<ScratchApply> applied_;
  HotKeyIndex hot_keys_;
  CursorKeyIndex cursor_keys_;
  AppliedMessages applied_messages_;
  std::string message_;
  std::string report_;
  std::vector<Seen> seen_;
  std::size_t shown_ = 0;
  std::vector<CheckNote> notes_;
  std::vector<std::string> note_texts_;
  std::size_t note_count_ = 0;
};

// Shows each line's errors and warnings as the text is checked, in the form editors jump to.
// Whatever a line leaves is written out in pieces, so that what the check holds stays small.
class CheckPrinter : public ShownReportVisitor {
 public:
  CheckPrinter(const std::string& name, LogSink* err, std::string& kept)
      : name_(name), err_(err), out_(err != nullptr ? own_ : kept) {
    if (err_ != nullptr) own_.reserve(kPiece + 4096);
  }

  void report(const ShownReport& report) override {
    (report.warning ? warnings : errors) += 1;
    write_place(report.line_number, report.column);
    out_ += report.warning ? "warning: " : "error: ";
    out_ += report.message;
    out_ += '\n';
    for (const CheckNote& note : report.notes) {
      write_place(report.line_number, note.column);
      out_ += "note: ";
      out_ += note.text;
      out_ += '\n';
    }
  }

  // Hands what is held to the sink once there is a piece of it, and at least after every
  // stretch of the text, so that a long text with few messages shows them as they come.
  void line_checked(std::size_t position) override {
    if (err_ == nullptr || own_.empty()) return;
    if (own_.size() < kPiece && position - passed_at_ < kTextStretch) return;
    err_->write(own_);
    err_->flush();
    own_.clear();
    passed_at_ = position;
  }

  bool stopped() override { return host != nullptr && host->closing(); }

  // The rest of what is held goes out.
  void finish() {
    if (err_ != nullptr && !own_.empty()) {
      err_->write(own_);
      own_.clear();
    }
    if (err_ != nullptr) err_->flush();
  }

  int errors = 0;
  int warnings = 0;
  Host* host = nullptr;  // asked between lines whether to stop

 private:
  void write_place(int line_number, std::uint32_t column) {
    out_ += name_;
    out_ += ':';
    append_number(out_, static_cast<std::uint64_t>(line_number));
    out_ += ':';
    append_number(out_, column);
    out_ += ": ";
  }

  static constexpr std::size_t kPiece = 1 << 16;
  static constexpr std::size_t kTextStretch = 1 << 20;

  const std::string& name_;
  LogSink* err_;
  std::string own_;
  std::string& out_;
  std::size_t passed_at_ = 0;
};

}  // namespace

void check_shown_reports(const Job& job, ShownReportVisitor& visitor) {
  ReportMaker maker(job, visitor);
  check_text_lines(job, orvanex_language(), maker);
}

std::vector<TextReport> text_reports(const Job& job, const CheckedText& text,
                                     const SetImage& image) {
  // What the set file's bytes give: the text applied to the image, its own messages not written
  // again.
  auto scratch = std::make_unique<ScratchApply>(job.search_mode, job.text_path);
  HotKeyIndex hot_keys;
  CursorKeyIndex cursor_keys;
  ApplyState& applied = scratch->state;
  applied.image = image;
  applied.hot_keys = &hot_keys;
  applied.cursor_keys = &cursor_keys;
  AppliedReports recorder(applied);
  scratch->log.sink = &recorder;
  applied.reports = &recorder;
  for (const CheckedLine& line : text.lines) {
    applied.counts.line_number = line.line_number;
    if (line.ends_text) break;
    if (line.option_line) apply_option(applied, line.option);
  }
  const std::vector<TextReport> from_image = recorder.take();

  std::vector<TextReport> reports;
  std::size_t next = 0;
  for (const CheckedLine& line : text.lines) {
    for (std::uint32_t r = line.first_report; r < line.end_report; ++r) {
      const LineReport& report = text.reports[r];
      const std::uint32_t end =
          r + 1 < line.end_report ? text.reports[r + 1].message : line.end_message;
      std::string raw;
      for (std::uint32_t m = report.message; m < end; ++m) raw.append(text.messages[m]);
      reports.push_back(
          {line.line_number, report.kind, cleaned_message(raw, report.prefix_length), report.name});
    }
    while (next < from_image.size() && from_image[next].line_number <= line.line_number)
      reports.push_back(from_image[next++]);
  }
  while (next < from_image.size()) reports.push_back(from_image[next++]);
  return reports;
}

std::vector<std::string_view> nearest_option_names(const OptionLanguage& language,
                                                   std::string_view name) {
  Suggestions nearest;
  if (&language == &orvanex_language()) {
    nearest = nearest_words(MeantWord::option_name, name);
  } else {
    std::vector<std::string_view> names;
    for (const OptionGroup* group : language.groups)
      names.insert(names.end(), group->names.begin(), group->names.end());
    nearest = WordIndex(names).nearest(name);
  }
  return {nearest.words.begin(),
          nearest.words.begin() + static_cast<std::ptrdiff_t>(nearest.count)};
}

void write_gnu_report(std::string& out, const std::string& path, const TextReport& report) {
  const std::string place = path + ":" + std::to_string(report.line_number) + ": ";
  out += place;
  out += report.kind == ReportKind::warning ? "warning: " : "error: ";
  out += report.message;
  out += "\n";
  if (report.kind != ReportKind::unknown_option) return;
  const std::vector<std::string_view> nearest =
      nearest_option_names(orvanex_language(), report.name);
  if (nearest.empty()) return;
  out += place + "note: did you mean ";
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) out += i + 1 == nearest.size() ? " or " : ", ";
    out += "'";
    out += nearest[i];
    out += "'";
  }
  out += "?\n";
}

std::string check_count_line(int errors, int warnings) {
  std::string line;
  append_number(line, static_cast<std::uint64_t>(errors));
  line += errors == 1 ? " error and " : " errors and ";
  append_number(line, static_cast<std::uint64_t>(warnings));
  line += warnings == 1 ? " warning.\n" : " warnings.\n";
  return line;
}

namespace {

// Keeps every report as a record, with nothing written out.
class CheckCollector : public ShownReportVisitor {
 public:
  explicit CheckCollector(CheckRecords& records) : records_(records) {}

  void report(const ShownReport& report) override {
    (report.warning ? records_.warnings : records_.errors) += 1;
    CheckRecord& record = records_.reports.emplace_back();
    record.line_number = report.line_number;
    record.column = report.column;
    record.length = report.length;
    record.warning = report.warning;
    record.message = report.message;
    for (std::size_t i = 0; i < report.suggestions.count; ++i)
      record.suggestions.emplace_back(report.suggestions.words[i]);
    for (const CheckNote& note : report.notes)
      record.notes.push_back({note.column, std::string(note.text)});
  }
  bool stopped() override { return host != nullptr && host->closing(); }

  Host* host = nullptr;

 private:
  CheckRecords& records_;
};

// Loads the text that the check reads into the job, the messages then naming it as the user
// gave it; false, with the reason in the output, when it cannot be had.
bool load_checked_text(FileSystem& fs, const CheckInput& input, Job& job, CommandOutput& output) {
  if (input.name == "-") {
    job.text_path = input.stdin_name.empty() ? std::string(kStandardInputName) : input.stdin_name;
    if (input.standard_input == nullptr || !load_text_file(job, *input.standard_input, 0)) {
      log_file_message(job.log, kMessageNotFullyRead, job.text_path);
      output.err = log_console_text(job.log);
      output.status = 2;
      return false;
    }
    return true;
  }
  if (!load_text(job, fs, input.name)) {
    // Named as given here too, with the extension a name without one is given.
    std::string given = input.name;
    if (split_path(given).extension.empty()) given += ".t00";
    output.err = log_console_text(job.log);
    const std::string& path = job.text_path;
    for (std::size_t at = path.empty() ? std::string::npos : output.err.find(path);
         at != std::string::npos; at = output.err.find(path, at + given.size()))
      output.err.replace(at, path.size(), given);
    output.status = 2;
    return false;
  }
  // The messages that quote the text file's path quote it as the user gave it.
  job.text_path = shown_name(input, job);
  return true;
}

}  // namespace

CommandOutput run_check(FileSystem& fs, const CheckInput& input, LogSink* err) {
  CommandOutput output;
  auto job = std::make_unique<Job>();
  if (!load_checked_text(fs, input, *job, output)) return output;
  CheckPrinter printer(job->text_path, err, output.err);
  printer.host = input.host;
  check_shown_reports(*job, printer);
  printer.finish();
  // A check stopped between lines ends there, with no count of what it did not read.
  if (printer.stopped()) {
    output.stopped = true;
    return output;
  }
  const std::string count = check_count_line(printer.errors, printer.warnings);
  if (err != nullptr) {
    err->write(count);
    err->flush();
  } else {
    output.err += count;
  }
  output.status = printer.errors > 0 || (input.werror && printer.warnings > 0) ? 1 : 0;
  return output;
}

CommandOutput run_check(FileSystem& fs, const CheckInput& input, CheckRecords& records) {
  CommandOutput output;
  records = {};
  auto job = std::make_unique<Job>();
  if (!load_checked_text(fs, input, *job, output)) return output;
  records.file = job->text_path;
  CheckCollector collector(records);
  collector.host = input.host;
  check_shown_reports(*job, collector);
  if (collector.stopped()) {
    output.stopped = true;
    return output;
  }
  output.status = records.errors > 0 || (input.werror && records.warnings > 0) ? 1 : 0;
  return output;
}

}  // namespace tolvane
