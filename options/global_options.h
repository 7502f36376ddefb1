// The global settings: switches and numbers that apply to the whole application of a set file.
// Each sets one word of the global block.
#pragma once

#include <array>
#include <string_view>

#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 18> kGlobalRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 18> kGlobalOptionNames;

// The group as the dispatcher routes to it: the names and rules above, over the block.
extern const OptionGroup kGlobalGroup;

}  // namespace tolvane
