// The verbosity options: what the reader announces for menus, mouse movement, windows, focus,
// text changes and the elements of web pages. Each sets one word of the verbosity block.
#pragma once

#include <array>
#include <string_view>

#include "values/block_defaults.h"
#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option number passed by the dispatcher.
extern const std::array<OptionRule, 100> kVerbosityRules;
// Position is the option number passed by the dispatcher.
extern const std::array<std::string_view, 100> kVerbosityOptionNames;

// The group as the dispatcher routes to it: the names and rules above, over the block.
extern const OptionGroup kVerbosityGroup;

// The word of the block that no option sets, with what a new set file holds there.
extern const std::array<FixedWord, 1> kVerbosityFixedWords;

}  // namespace tolvane
