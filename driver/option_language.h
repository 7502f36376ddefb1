// The settings language of the reader: the option groups in the order the dispatcher searches
// them, the name forms Key# and Window#, and what a new set file holds, which the groups' tables
// give.
#pragma once

#include <string_view>

#include "base/set_image.h"
#include "language/dispatcher.h"
#include "values/block_defaults.h"

namespace tolvane {

const OptionLanguage& orvanex_language();

// What the comment line of a dump and the reference of the language call a group of plain
// names; empty for a group that is none of the language's.
std::string_view option_group_title(const OptionGroup* group);

// The titles of the groups reached by a name form.
inline constexpr std::string_view kCursorKeysTitle = "Cursor keys";
inline constexpr std::string_view kUserWindowsTitle = "User windows";
inline constexpr std::string_view kHyperactiveWindowsTitle = "Hyperactive windows";

// The blocks and records of a new set file with their defaults.
const NewSetFile& orvanex_new_set_file();

// The image of a new set file, built once.
const SetImage& new_set_image();

}  // namespace tolvane
