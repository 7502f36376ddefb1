/*
 * Finds the option that a line's name stands for and hands the value to that option's group.
 * check_option splits the name at the first "#", sends the Key and Window forms to their own
 * functions and looks everything else up as a plain name. The outcome is kept in a CheckedOption,
 * whose group pointer is also the sign that there is something to apply. apply_option reads only
 * that result, so it can follow once for each set file without a second check.
 */
#include "language/dispatcher.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/ascii.h"
#include "base/line_errors.h"

namespace tolvane {
namespace {

// The longest name the line loop delivers; a name is taken apart only this far.
constexpr std::size_t kNameLimit = 99;

// Has the group check the value, when there is a group.
void check_in_group(LineCheck& check, const OptionGroup* group, const OptionTarget& target,
                    std::string_view value, CheckedOption& checked) {
  // The name counts as legal even so: nothing is reported, and the group in the result stays null.
  if (group == nullptr) return;
  checked.group = group;
  checked.target = target;
  group->check(*group, check, target, value, checked.value);
  // apply_option tests only the group, so clearing it is what keeps a refused value out of the set
  // image.
  if (!checked.value.valid) checked.group = nullptr;
}

// The record number is not held to a range here: Key#07 gives record 6, and Key#0 goes to the
// group as -1.
void check_key_name(LineCheck& check, const OptionLanguage& language, std::string_view rest,
                    std::string_view value, CheckedOption& checked) {
  const KeyName key = take_apart_key_name(rest);
  OptionTarget target;
  blame(check, value);
  if (key.delay) {
    target.text = key.delay_text;
    check_in_group(check, language.cursor_key_delay, target, value, checked);
  } else {
    target.index = key.record;
    target.text = rest;
    check_in_group(check, language.cursor_key, target, value, checked);
  }
}

// Each error blames a different part of the name and returns before a group is set, so nothing is
// applied. For Window#50_Left the blamed part is 50, for Window#3_Sizes it is Sizes.
void check_window_name(LineCheck& check, const OptionLanguage& language, std::string_view rest,
                       std::string_view value, CheckedOption& checked) {
  const WindowName window = take_apart_window_name(language.window_options, rest);
  switch (window.error) {
    case WindowNameError::kNoUnderscore:
      blame(check, rest);
      check.fault.note = FaultNote::window_name;
      report_line_error(check, "Invalid window option entered\n");
      return;
    case WindowNameError::kOutOfRange:
      blame(check, rest.substr(0, rest.find('_')));
      check.fault.note = FaultNote::window_selector;
      report_line_error(check, "Window is out of range.\n");
      return;
    case WindowNameError::kNotAWindowOption:
      blame(check, window.option_text, MeantWord::window_option);
      // The option text is a view without a closing null, so its length goes along as the
      // precision, which printf formats take as an int. For Window#3_ the text is empty and the
      // message starts with the blank.
      report_line_error(check, "%.*s is not a user window option.\n",
                        static_cast<int>(window.option_text.size()), window.option_text.data());
      return;
    case WindowNameError::kNone:
      OptionTarget target;
      target.index = window.option;
      target.range = window.range;
      blame(check, value);
      check_in_group(check, language.window, target, value, checked);
      return;
  }
}

}  // namespace

// An entry keeps its group as a position in the span given here. find_plain_option uses that
// position on the language's groups, so both must list the same groups in the same order.
OptionNameIndex::OptionNameIndex(std::span<const OptionGroup* const> groups) {
  for (std::size_t group = 0; group < groups.size(); ++group) {
    const std::span<const std::string_view> names = groups[group]->names;
    for (std::size_t index = 0; index < names.size(); ++index) {
      entries_.push_back({lower_cased(names[index]), group, index});
      longest_ = std::max(longest_, names[index].size());
    }
  }
  // Equal names are ordered by group and then by index, because find takes the first of them.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.lowered != b.lowered) return a.lowered < b.lowered;
    return a.group != b.group ? a.group < b.group : a.index < b.index;
  });
}

// The result points into the index's own entries and is good only as long as the index lives.
const OptionNameIndex::Entry* OptionNameIndex::find(std::string_view name) const {
  if (name.size() > longest_) return nullptr;
  std::array<char, 128> buffer;
  // Keeps the lowering loop inside the buffer; a name of more than 128 characters is not found.
  if (name.size() > buffer.size()) return nullptr;
  for (std::size_t i = 0; i < name.size(); ++i) buffer[i] = to_lower_ascii(name[i]);
  const std::string_view lowered(buffer.data(), name.size());
  auto it = std::lower_bound(entries_.begin(), entries_.end(), lowered,
                             [](const Entry& entry, std::string_view key) {
                               return std::string_view(entry.lowered) < key;
                             });
  // The search stops at the first entry not less than the name: "alph" would land on "alpha", so
  // equality has to be tested.
  return it != entries_.end() && it->lowered == lowered ? &*it : nullptr;
}

KeyName take_apart_key_name(std::string_view rest) {
  KeyName key;
  if (rest.find('_') != std::string_view::npos) {
    key.delay = true;
    key.delay_text = rest;
    return key;
  }
  key.record = read_leading_number(rest) - 1;
  return key;
}

// index is written only when a name is found; on null it keeps the caller's value.
const OptionGroup* find_plain_option(const OptionLanguage& language, std::string_view name,
                                     int& index) {
  if (language.name_index != nullptr) {
    const OptionNameIndex::Entry* entry = language.name_index->find(name);
    if (entry == nullptr) return nullptr;
    index = static_cast<int>(entry->index);
    return language.groups[entry->group];
  }
  for (const OptionGroup* group : language.groups) {
    for (std::size_t i = 0; i < group->names.size(); ++i) {
      if (equal_ignoring_case(group->names[i], name)) {
        index = static_cast<int>(i);
        return group;
      }
    }
  }
  return nullptr;
}

void check_option(LineCheck& check, const OptionLanguage& language, std::string_view name,
                  std::string_view value, CheckedOption& checked) {
  // Callers may reuse the result for many lines, and a failed name or a missing group writes
  // nothing to it, so the previous line's group must go first.
  checked = CheckedOption{};
  const std::string_view copy = name.substr(0, kNameLimit);
  const std::size_t hash = copy.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view prefix = copy.substr(0, hash);
    const std::string_view rest = copy.substr(hash + 1);
    if (equal_ignoring_case(prefix, "Key"))
      return check_key_name(check, language, rest, value, checked);
    if (equal_ignoring_case(prefix, "Window"))
      return check_window_name(check, language, rest, value, checked);
  }

  OptionTarget target;
  // The lookup takes the full name with any "#" in it, so Alpha#1 does not pass for Alpha. On a
  // hit it also fills target.index.
  if (const OptionGroup* group = find_plain_option(language, name, target.index)) {
    blame(check, value);
    return check_in_group(check, group, target, value, checked);
  }
  // A name with a "#" that is neither Key# nor Window# most likely misspells one of them.
  if (hash != std::string_view::npos)
    blame(check, copy.substr(0, hash), MeantWord::name_form);
  else
    blame(check, name, MeantWord::option_name);
  report_not_legal_option(check, name);
}

// The order kept here decides which group wins a plain name, and the positions are those a name
// index refers to.
std::vector<const OptionGroup*> plain_rows(std::span<const OptionGroup* const> rows) {
  std::vector<const OptionGroup*> plain;
  for (const OptionGroup* row : rows)
    if (row->form == NameForm::plain) plain.push_back(row);
  return plain;
}

// The language holds views, so the rows and the plain list must outlive it, as must the name
// index. If two rows had the same special form, the later one would stand.
OptionLanguage language_of_rows(std::span<const OptionGroup* const> rows,
                                std::span<const OptionGroup* const> plain,
                                const OptionNameIndex* name_index) {
  OptionLanguage language;
  language.rows = rows;
  language.groups = plain;
  language.name_index = name_index;
  for (const OptionGroup* row : rows) {
    switch (row->form) {
      case NameForm::plain:
        break;
      case NameForm::window:
        language.window = row;
        language.window_options = row->names;
        break;
      case NameForm::cursor_key:
        language.cursor_key = row;
        break;
      case NameForm::cursor_key_delay:
        language.cursor_key_delay = row;
        break;
    }
  }
  return language;
}

LineResult apply_option(ApplyState& state, const CheckedOption& checked) {
  if (checked.group == nullptr) return {};
  return checked.group->apply(*checked.group, state, checked.target, checked.value);
}

}  // namespace tolvane
