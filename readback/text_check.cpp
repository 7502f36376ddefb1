#include "readback/text_check.h"

#include <algorithm>
#include <memory>

#include "base/ascii.h"
#include "base/job.h"
#include "base/log.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "keys/hot_key_index.h"

namespace tolvane {
namespace {

// The message without its prefix, every run of line breaks inside it one space, none at its end.
std::string cleaned_message(std::string_view text, std::size_t prefix_length) {
  text = text.substr(std::min(prefix_length, text.size()));
  std::string out;
  bool broken = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      broken = true;
      continue;
    }
    if (broken && !out.empty()) out.push_back(' ');
    broken = false;
    out.push_back(c);
  }
  while (!out.empty() && is_blank(out.back())) out.pop_back();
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

// The letters that differ between two names, letter case aside: the fewest letters put in, left
// out or changed that make one the other.
std::size_t letters_apart(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = to_lower_ascii(a[i - 1]) == to_lower_ascii(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<TextReport> text_reports(const Job& job, const CheckedText& text,
                                     const SetImage& image) {
  // What the set file's bytes give: the text applied to the image, its own messages not written
  // again.
  auto scratch = std::make_unique<ScratchApply>(job.search_mode, job.text_path);
  HotKeyIndex hot_keys;
  ApplyState& applied = scratch->state;
  applied.image = image;
  applied.hot_keys = &hot_keys;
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
  constexpr std::size_t kMostNames = 3;
  // A slip: at most a third of the name's letters, and never more than three.
  const std::size_t near_enough =
      std::min<std::size_t>(3, std::max<std::size_t>(1, name.size() / 3));
  std::size_t best = near_enough + 1;
  std::vector<std::string_view> nearest;
  for (const OptionGroup* group : language.groups) {
    for (std::string_view candidate : group->names) {
      const std::size_t apart = letters_apart(name, candidate);
      if (apart > best) continue;
      if (apart < best) nearest.clear();
      best = apart;
      if (nearest.size() < kMostNames) nearest.push_back(candidate);
    }
  }
  return nearest;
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

CommandOutput run_check(FileSystem& fs, const std::string& input, bool werror) {
  CommandOutput output;
  auto job = std::make_unique<Job>();
  if (!load_text(*job, fs, input)) {
    output.err = log_console_text(job->log);
    output.status = 2;
    return output;
  }
  CheckedText checked;
  check_text(*job, orvanex_language(), checked);
  int errors = 0;
  int warnings = 0;
  for (const TextReport& report : text_reports(*job, checked, new_set_image())) {
    write_gnu_report(output.err, job->text_path, report);
    (report.kind == ReportKind::warning ? warnings : errors) += 1;
  }
  output.status = errors > 0 || (werror && warnings > 0) ? 1 : 0;
  return output;
}

}  // namespace tolvane
