// The key options: how the reader echoes what the user types. Each sets one word of the key
// block.
#pragma once

#include <array>
#include <string_view>

#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 21> kKeyRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 21> kKeyOptionNames;

// The group as the dispatcher routes to it: the names and rules above, over the block.
extern const OptionGroup kKeyGroup;

}  // namespace tolvane
