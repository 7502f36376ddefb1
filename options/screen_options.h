// The screen options: how the reader speaks text it reads from the screen. Each sets one field
// of the screen block.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/job.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 26> kScreenRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 26> kScreenOptionNames;

void handle_screen_option(Job& job, int index, std::string& value);

}  // namespace tolvane
