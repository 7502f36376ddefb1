// One line at a time, as the line loop takes it for one set file: the value is checked (its
// messages going straight into the job's log and counted for the set file), then a valid value
// is applied to the job's image.
#pragma once

#include <string_view>

#include "base/job.h"
#include "language/dispatcher.h"
#include "values/option_group.h"

namespace tolvane::testing {

// A check of the job's current line whose messages go straight into the job's log; its counts
// stay in it.
LineCheck line_check(Job& job, TextStore& store);

// The same, whose counts are added to the job's set file counts when it ends: pass
// CheckOfJob(job) where a check is asked for.
class CheckOfJob {
 public:
  explicit CheckOfJob(Job& job) : job_(job), check_(line_check(job, store_)) {}
  ~CheckOfJob();
  CheckOfJob(const CheckOfJob&) = delete;
  CheckOfJob& operator=(const CheckOfJob&) = delete;
  operator LineCheck&() { return check_; }

 private:
  Job& job_;
  TextStore store_;
  LineCheck check_;
};

LineResult apply_line(Job& job, const OptionGroup& group, const OptionTarget& target,
                      std::string_view value, CheckedValue* checked = nullptr);
// The option (or cursor key record) `index` of the group.
LineResult apply_line(Job& job, const OptionGroup& group, int index, std::string_view value,
                      CheckedValue* checked = nullptr);
// One rule over the block or record at `base`.
LineResult apply_rule_line(Job& job, const OptionRule& rule, std::size_t base,
                           std::string_view value, CheckedValue* checked = nullptr);
// A Window# line of the window option over the range.
LineResult apply_window_line(Job& job, int option, const WindowRange& range, std::string_view value,
                             CheckedValue* checked = nullptr);
// A Key#..._delay line; `text` is the name after "Key#".
LineResult apply_delay_line(Job& job, std::string_view text, std::string_view value);
// A line's name and value through the dispatcher.
LineResult dispatch_line(Job& job, const OptionLanguage& language, std::string_view name,
                         std::string_view value);

}  // namespace tolvane::testing
