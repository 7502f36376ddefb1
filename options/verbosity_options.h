// The verbosity options: what the reader announces for menus, mouse movement, windows, focus,
// text changes and the elements of web pages. Each sets one word of the verbosity block.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/job.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option number passed by the dispatcher.
extern const std::array<OptionRule, 100> kVerbosityRules;
// Position is the option number passed by the dispatcher.
extern const std::array<std::string_view, 100> kVerbosityOptionNames;

void handle_verbosity_option(Job& job, int index, std::string& value);

}  // namespace tolvane
