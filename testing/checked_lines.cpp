/*
 * Takes single option lines through check and apply against a job, with no text file read. The
 * apply helpers build a target or a group and end in the first apply_line overload; dispatch_line
 * goes by option name through the dispatcher instead. The check holds its own counts, so they are
 * added to the job's set file counts before anything is applied.
 */
#include "testing/checked_lines.h"

#include "keys/cursor_keys.h"
#include "windows/window_options.h"

namespace tolvane::testing {
namespace {

void count(Job& job, const LineCheck& check) {
  job.file.error_count += check.errors;
  job.file.warning_count += check.warnings;
}

// The state that applies one line to the job's image, as the line loop makes it for the line:
// the match count before it saved, and no hot key index (each lookup reads the table afresh).
ApplyState line_state(Job& job) {
  ApplyState state = apply_state(job, nullptr);
  state.saved_match_count = job.file.match_count;
  return state;
}

}  // namespace

LineCheck line_check(Job& job, TextStore& store) {
  return LineCheck{job.log, store, job.text_path, job.file.line_number, job.search_mode};
}

// The counts reach the job only here, so code that reads error_count while this object lives sees
// the old figures.
CheckOfJob::~CheckOfJob() {
  job_.file.error_count += check_.errors;
  job_.file.warning_count += check_.warnings;
}

LineResult apply_line(Job& job, const OptionGroup& group, const OptionTarget& target,
                      std::string_view value, CheckedValue* checked) {
  TextStore store;
  LineCheck check = line_check(job, store);
  CheckedValue local;
  // A caller that passes checked can look at the value even when it is invalid and nothing is
  // applied.
  CheckedValue& out = checked != nullptr ? *checked : local;
  group.check(group, check, target, value, out);
  // Counted before the early return, so that the errors of a rejected value are counted too.
  count(job, check);
  if (!out.valid) return {};
  ApplyState state = line_state(job);
  return group.apply(group, state, target, out);
}

LineResult apply_line(Job& job, const OptionGroup& group, int index, std::string_view value,
                      CheckedValue* checked) {
  OptionTarget target;
  target.index = index;
  return apply_line(job, group, target, value, checked);
}

LineResult apply_rule_line(Job& job, const OptionRule& rule, std::size_t base,
                           std::string_view value, CheckedValue* checked) {
  // A span of one rule makes a group with the single index 0, hence the 0 passed on below.
  const OptionGroup group = rule_group({}, {}, {}, std::span(&rule, 1), base, {});
  return apply_line(job, group, 0, value, checked);
}

LineResult apply_window_line(Job& job, int option, const WindowRange& range, std::string_view value,
                             CheckedValue* checked) {
  OptionTarget target;
  target.index = option;
  target.range = range;
  return apply_line(job, kWindowGroup, target, value, checked);
}

LineResult apply_delay_line(Job& job, std::string_view text, std::string_view value) {
  OptionTarget target;
  target.text = text;
  return apply_line(job, kCursorKeyDelayGroup, target, value);
}

LineResult dispatch_line(Job& job, const OptionLanguage& language, std::string_view name,
                         std::string_view value) {
  TextStore store;
  LineCheck check = line_check(job, store);
  CheckedOption checked;
  check_option(check, language, name, value, checked);
  count(job, check);
  // Unlike apply_line, this tests no validity first: apply_option is handed the result whatever
  // the check found.
  ApplyState state = line_state(job);
  return apply_option(state, checked);
}

}  // namespace tolvane::testing
