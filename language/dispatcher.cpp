#include "language/dispatcher.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/ascii.h"
#include "base/line_errors.h"
#include "values/value_parsers.h"

namespace tolvane {
namespace {

// The longest name the line loop delivers; a name is taken apart only this far.
constexpr std::size_t kNameLimit = 99;

constexpr int kLowestWindowId = 0;
constexpr int kHighestWindowId = 49;

bool dispatch_to_group(Job& job, const OptionLanguage& language, std::string_view name,
                       std::string& value) {
  if (language.name_index != nullptr) {
    const OptionNameIndex::Entry* entry = language.name_index->find(name);
    if (entry == nullptr) return false;
    language.groups[entry->group].handler(job, static_cast<int>(entry->index), value);
    return true;
  }
  for (const OptionGroup& group : language.groups) {
    for (std::size_t index = 0; index < group.names.size(); ++index) {
      if (equal_ignoring_case(group.names[index], name)) {
        group.handler(job, static_cast<int>(index), value);
        return true;
      }
    }
  }
  return false;
}

void set_active_standard_window(Job& job, std::string& value) {
  const int window = parse_number(value, kLowestWindowId, kHighestWindowId, 2);
  if (window < kLowestWindowId) {
    report_line_error(job, "Value for Active_Standard_Window_ID must be between %d and %d.\n\n",
                      kLowestWindowId, kHighestWindowId);
    return;
  }
  store_or_compare(job, WordField{layout::kActiveStandardWindowId}, window);
}

void dispatch_key_name(Job& job, const OptionLanguage& language, std::string_view rest,
                       std::string& value) {
  const KeyName key = take_apart_key_name(rest);
  if (key.delay) {
    if (language.cursor_key_delay != nullptr) language.cursor_key_delay(job, key.delay_text, value);
  } else if (language.cursor_key != nullptr) {
    language.cursor_key(job, key.record, value);
  }
}

void dispatch_window_name(Job& job, const OptionLanguage& language, std::string_view rest,
                          std::string& value) {
  const WindowName window = take_apart_window_name(language.window_options, rest);
  switch (window.error) {
    case WindowNameError::kNoUnderscore:
      report_line_error(job, "Invalid window option entered\n");
      return;
    case WindowNameError::kOutOfRange:
      report_line_error(job, "Window is out of range.\n");
      return;
    case WindowNameError::kNotAWindowOption:
      report_line_error(job, "%s is not a user window option.\n",
                        std::string(window.option_text).c_str());
      return;
    case WindowNameError::kNone:
      if (language.window_option != nullptr)
        language.window_option(job, window.option, window.range, value);
      return;
  }
}

}  // namespace

OptionNameIndex::OptionNameIndex(std::span<const OptionGroup> groups) {
  for (std::size_t group = 0; group < groups.size(); ++group) {
    for (std::size_t index = 0; index < groups[group].names.size(); ++index) {
      entries_.push_back({lower_cased(groups[group].names[index]), group, index});
      longest_ = std::max(longest_, groups[group].names[index].size());
    }
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.lowered != b.lowered) return a.lowered < b.lowered;
    return a.group != b.group ? a.group < b.group : a.index < b.index;
  });
}

const OptionNameIndex::Entry* OptionNameIndex::find(std::string_view name) const {
  if (name.size() > longest_) return nullptr;
  std::array<char, 128> buffer;
  if (name.size() > buffer.size()) return nullptr;
  for (std::size_t i = 0; i < name.size(); ++i) buffer[i] = to_lower_ascii(name[i]);
  const std::string_view lowered(buffer.data(), name.size());
  auto it = std::lower_bound(entries_.begin(), entries_.end(), lowered,
                             [](const Entry& entry, std::string_view key) {
                               return std::string_view(entry.lowered) < key;
                             });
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

void dispatch_option(Job& job, const OptionLanguage& language, std::string_view name,
                     std::string& value) {
  const std::string_view copy = name.substr(0, kNameLimit);
  const std::size_t hash = copy.find('#');
  if (hash != std::string_view::npos) {
    const std::string_view prefix = copy.substr(0, hash);
    const std::string_view rest = copy.substr(hash + 1);
    if (equal_ignoring_case(prefix, "Key")) return dispatch_key_name(job, language, rest, value);
    if (equal_ignoring_case(prefix, "Window"))
      return dispatch_window_name(job, language, rest, value);
  }

  if (dispatch_to_group(job, language, name, value)) return;
  if (!language.window_options.empty() && equal_ignoring_case(name, language.window_options[0]))
    return set_active_standard_window(job, value);
  if (equal_ignoring_case(name, "Cursor_Key")) {
    if (language.cursor_key != nullptr) language.cursor_key(job, -1, value);
    return;
  }
  report_not_legal_option(job, name);
}

}  // namespace tolvane
