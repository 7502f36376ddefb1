// The groups of a set file's reading by the names a user gives them, as --options takes them:
// a title with "_" for its spaces or with its spaces, or its first word, letter case aside. A
// row read back as more than one group (the windows: user windows and hyperactive windows) is
// named whole by its own title, and each of its groups by theirs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// Marks in `groups`, one place for each group of the reading in its order, those the name
// names; false when it names none.
bool reading_groups_named(std::string_view name, std::vector<bool>& groups);

// "did you mean 'A', 'B' or 'C'?\n" with the nearest group names; or the list of every group's
// name when none is near.
std::string group_suggestions(std::string_view name);

}  // namespace tolvane
