// The window options: what a Window# line sets in each user or hyperactive window of its range.
// One value applies to every window of the range: it is checked once, then stored into (or, in a
// search, compared with) each window's record, and each window that matches is listed under its
// own name.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "values/block_defaults.h"
#include "values/option_group.h"
#include "values/option_rules.h"
#include "values/read_back.h"
#include "values/window_numbers.h"

namespace tolvane {

inline constexpr std::size_t kWindowOptionCount = 49;

// Position is the option number; 0 is Active_Standard_Window_ID, an option of the window block
// that no Window# line names, 1 to 48 are the window options.
extern const std::array<std::string_view, kWindowOptionCount> kWindowOptionNames;

// What each option does in a user window record and in a hyperactive window record. Position is
// the option number; each rule's field is its offset inside the record, and an option without a
// field in that kind of record has a rule without a field. The three commands of a hyperactive
// window are rules over the command words at the command's kind word.
extern const std::array<OptionRule, kWindowOptionCount> kUserWindowRules;
extern const std::array<OptionRule, kWindowOptionCount> kHyperactiveWindowRules;

// Window# lines: the window option (1 to 48, the target's index) applied to every window of the
// target's range, in ascending order; a range whose first window is not below its end does
// nothing.
extern const OptionGroup kWindowGroup;

// The window option's rule for the kind of window.
const OptionRule& window_option_rule(bool user_windows, int option);

// The values of the Window# lines that, compiled into `fresh`, give the window option's field of
// one window (a user window by its number, a hyperactive window by the code of its letter) as
// `image` holds it. A hyperactive window's command takes a line for each of its argument places
// that differs from `fresh` and that its own kind does not use, its own line last; those lines
// are checked and applied to a copy of `fresh`, and the command is unexpressed when they do not
// give its bytes. An option without a field in the kind of window gives nothing.
void read_back_window_option(const SetImage& image, const SetImage& fresh, bool user_windows,
                             int window, int option, ReadBack& read_back);

// Whether a hyperactive window's Execute_Hot_Key may name the action (by its index): a few
// actions are not for a window to execute.
bool hyperactive_window_may_execute(int action);

// "Window#FIRST_OPTION", or "Window#FIRST-LAST_OPTION" for a range: a user window by its
// number, a hyperactive window by the code of its letter.
std::string window_option_name(bool user, int first, int last, int option);

// Active_Standard_Window_ID, the one option of the window block outside the records: a user
// window number.
extern const OptionGroup kWindowBlockGroup;

// The words of the window block's last 24 bytes, which no option sets, with what a new set file
// holds there.
extern const std::array<FixedWord, 4> kWindowTailWords;

}  // namespace tolvane
