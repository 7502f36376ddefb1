// The mouse options: how the reader speaks what lies under the mouse pointer. Fifteen set one
// word each of the mouse block; the five attribute flags set one bit each of its flag byte.
#pragma once

#include <array>
#include <string_view>

#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 20> kMouseRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 20> kMouseOptionNames;

// The group as the dispatcher routes to it: the names and rules above, over the block.
extern const OptionGroup kMouseGroup;

}  // namespace tolvane
