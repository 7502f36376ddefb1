// The dictionary file options: the names of the five dictionary files the reader uses with a
// set file. Each sets one name field of the dictionary file names.
#pragma once

#include <array>
#include <string_view>

#include "values/option_group.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 5> kDictionaryFileRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 5> kDictionaryFileOptionNames;

// The group as the dispatcher routes to it: the names and rules above, over the block.
extern const OptionGroup kDictionaryFileGroup;

}  // namespace tolvane
