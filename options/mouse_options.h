// The mouse options: how the reader speaks what lies under the mouse pointer. Fifteen set one
// word each of the mouse block; the five attribute flags set one bit each of its flag byte.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/job.h"
#include "values/option_rules.h"

namespace tolvane {

// Position is the option index passed by the dispatcher.
extern const std::array<OptionRule, 20> kMouseRules;
// Position is the option index passed by the dispatcher.
extern const std::array<std::string_view, 20> kMouseOptionNames;

void handle_mouse_option(Job& job, int index, std::string& value);

}  // namespace tolvane
