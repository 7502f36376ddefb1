// The screen options: how the reader speaks text it reads from the screen. Each sets one field
// of the screen block.
#pragma once

#include <array>
#include <string_view>

#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 26> kScreenRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 26> kScreenOptionNames;

// The group as the dispatcher routes to it: the names and rules above, over the block.
extern const OptionGroup kScreenGroup;

}  // namespace tolvane
