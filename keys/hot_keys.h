// The hot key assignments: one line per hot key action, its value the key combination that
// starts the action (Prior_Word = Control-Numpad-Left_Arrow). Each action has one record of the
// hot key table. The action list is also how cursor keys and hyperactive windows name an action
// to execute: they store its action index.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/job.h"

namespace tolvane {

// Actions 0 to 269 have a record; Any_Hot_Key has none and asks a search which actions a
// combination starts.
inline constexpr int kHotKeyActions = 270;
inline constexpr int kAnyHotKey = 270;

// Actions 172 (Next_Link) to 219 (Refresh_Toggle) are the page navigation group, all others the
// main group. A combination may be held by one action of each group at the same time.
inline constexpr int kFirstPageNavigationAction = 172;
inline constexpr int kLastPageNavigationAction = 219;

// Position is the action index.
extern const std::array<std::string_view, 271> kHotKeyActionNames;

// Compiling stores the combination in the action's record, first taking it away from every other
// action of the same group that holds it; searching compares it with the action's record, or,
// for Any_Hot_Key, lists every action that holds it.
void handle_hot_key(Job& job, int action, std::string& value);

}  // namespace tolvane
