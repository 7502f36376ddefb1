#include "readback/explain.h"

#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "driver/option_language.h"
#include "readback/text_check.h"

namespace tolvane {
namespace {

// One row's explanation, its title first, with the titles it answers to.
struct ExplainedGroup {
  const OptionGroup* row;
  std::string text;
};

// The whole text, cut into its groups: each row's lines, its title first.
std::vector<ExplainedGroup> explained_groups() {
  std::vector<ExplainedGroup> groups;
  for (const OptionGroup* row : orvanex_language().rows) {
    if (row->explain == nullptr) continue;
    ExplainedGroup& group = groups.emplace_back(ExplainedGroup{row, {}});
    group.text.append(row->title).push_back('\n');
    row->explain(*row, new_set_image(), group.text);
  }
  return groups;
}

// The words a group answers to: its title with "_" or " ", and its first word.
bool names_group(std::string_view title, std::string_view topic) {
  std::string underscored(title);
  for (char& c : underscored)
    if (c == ' ') c = '_';
  const std::string_view first_word = title.substr(0, title.find(' '));
  return equal_ignoring_case(title, topic) || equal_ignoring_case(underscored, topic) ||
         equal_ignoring_case(first_word, topic);
}

// The option's line: the text between "  " and ":" names it; a window option also by its name
// after "Window#W_" or "Window#_", the cursor keys by "Key#".
bool names_option(std::string_view line, std::string_view topic) {
  if (!line.starts_with("  ")) return false;
  const std::string_view name = line.substr(2, line.find(": ") - 2);
  if (equal_ignoring_case(name, topic)) return true;
  if (name.starts_with("Window#W_")) {
    const std::string_view option = name.substr(9);
    return equal_ignoring_case(option, topic) ||
           (topic.size() > 8 && equal_ignoring_case(topic.substr(0, 8), "Window#_") &&
            equal_ignoring_case(option, topic.substr(8)));
  }
  return equal_ignoring_case(topic, "Key#") && name.starts_with("Key#") &&
         !name.ends_with("_delay");
}

// Whether the topic names the row: by its title or a title its reading begins.
bool names_row(const OptionGroup& row, std::string_view topic) {
  if (names_group(row.title, topic)) return true;
  for (std::string_view title : row.reading_titles)
    if (names_group(title, topic)) return true;
  return false;
}

}  // namespace

CommandOutput run_options(const std::string& topic) {
  CommandOutput output;
  const std::vector<ExplainedGroup> explained = explained_groups();
  if (topic.empty()) {
    for (const ExplainedGroup& group : explained) output.out += group.text;
    return output;
  }
  for (const ExplainedGroup& group : explained) {
    if (names_row(*group.row, topic)) {
      output.out += group.text;
      return output;
    }
  }
  for (const ExplainedGroup& entry : explained) {
    const std::string& group = entry.text;
    const std::string_view title = std::string_view(group).substr(0, group.find('\n'));
    std::string lines;
    std::size_t start = title.size() + 1;
    while (start < group.size()) {
      const std::size_t end = group.find('\n', start);
      const std::string_view line = std::string_view(group).substr(start, end - start);
      if (names_option(line, topic)) lines += std::string(line) + "\n";
      start = end + 1;
    }
    if (!lines.empty()) output.out += std::string(title) + "\n" + lines;
  }
  if (!output.out.empty()) return output;
  output.err = "tolvane: " + topic + " is no group or option of the settings language\n";
  const std::vector<std::string_view> nearest = nearest_option_names(orvanex_language(), topic);
  if (!nearest.empty()) {
    output.err += "did you mean ";
    for (std::size_t i = 0; i < nearest.size(); ++i) {
      if (i > 0) output.err += i + 1 == nearest.size() ? " or " : ", ";
      output.err.push_back('\'');
      output.err.append(nearest[i]);
      output.err.push_back('\'');
    }
    output.err += "?\n";
  }
  output.status = 2;
  return output;
}

}  // namespace tolvane
