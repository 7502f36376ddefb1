// The window options: what a Window# line sets in each user or hyperactive window of its range.
#pragma once

#include <array>
#include <string_view>

namespace tolvane {

// Position is the option number; 0 is Active_Standard_Window_ID, which the dispatcher handles
// itself, 1 to 48 are the window options.
extern const std::array<std::string_view, 49> kWindowOptionNames;

}  // namespace tolvane
