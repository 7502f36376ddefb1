#include "readback/group_names.h"

#include "base/ascii.h"
#include "driver/option_language.h"
#include "readback/suggestions.h"

namespace tolvane {
namespace {

std::string underscored(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

bool names_title(std::string_view title, std::string_view name) {
  return equal_ignoring_case(title, name) || equal_ignoring_case(underscored(title), name) ||
         equal_ignoring_case(title.substr(0, title.find(' ')), name);
}

// Each row that is read back, with the titles of the groups its reading begins.
template <typename Visit>
void for_each_read_row(Visit visit) {
  for (const OptionGroup* row : orvanex_language().rows) {
    if (row->read_back == nullptr) continue;
    const std::span<const std::string_view> titles =
        row->reading_titles.empty() ? std::span<const std::string_view>(&row->title, 1)
                                    : row->reading_titles;
    visit(*row, titles);
  }
}

// The name a group is listed by: its title with "_" for its spaces; a title with a remark in
// brackets by its first word.
std::string listed_name(std::string_view title) {
  return underscored(title.find('(') == std::string_view::npos ? title
                                                               : title.substr(0, title.find(' ')));
}

// Every group's listed name, a row read as more than one group before its groups.
const std::vector<std::string>& group_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for_each_read_row([&](const OptionGroup& row, std::span<const std::string_view> titles) {
      all.push_back(listed_name(row.title));
      if (!row.reading_titles.empty())
        for (std::string_view title : titles) all.push_back(listed_name(title));
    });
    return all;
  }();
  return names;
}

// The widest line an 80-cell terminal or braille display shows whole.
constexpr std::size_t kLineWidth = 79;

}  // namespace

bool reading_groups_named(std::string_view name, std::vector<bool>& groups) {
  groups.clear();
  bool named = false;
  for_each_read_row([&](const OptionGroup& row, std::span<const std::string_view> titles) {
    const bool whole = names_title(row.title, name);
    for (std::string_view title : titles) {
      const bool chosen = whole || names_title(title, name);
      groups.push_back(chosen);
      named = named || chosen;
    }
  });
  return named;
}

std::string group_suggestions(std::string_view name) {
  const std::vector<std::string>& names = group_names();
  static const std::vector<std::string_view> words(names.begin(), names.end());
  static const WordIndex index(words);
  const Suggestions nearest = index.nearest(name);
  std::string out;
  if (nearest.count == 0) {
    // One group after another, each line filled up to the width.
    std::string line = "the groups are";
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::string word(words[i]);
      word += i + 1 == words.size() ? "" : i + 2 == words.size() ? " and" : ",";
      if (line.size() + 1 + word.size() > kLineWidth) {
        out += line + "\n";
        line = "  " + word;
      } else {
        line += " " + word;
      }
    }
    return out + line + "\n";
  }
  out = "did you mean ";
  for (std::size_t i = 0; i < nearest.count; ++i) {
    if (i > 0) out += i + 1 == nearest.count ? " or " : ", ";
    out.append("'").append(nearest.words[i]).append("'");
  }
  return out + "?\n";
}

}  // namespace tolvane
