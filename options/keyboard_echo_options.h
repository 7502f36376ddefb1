// The key options: how the reader echoes what the user types. Each sets one word of the key
// block.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/job.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 21> kKeyRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 21> kKeyOptionNames;

void handle_keyboard_echo_option(Job& job, int index, std::string& value);

}  // namespace tolvane
