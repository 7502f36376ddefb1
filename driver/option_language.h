// The settings language of the reader: the option groups in the order the dispatcher searches
// them, the name forms Key# and Window#, and what a new set file holds, which the groups' tables
// give.
#pragma once

#include "base/set_image.h"
#include "language/dispatcher.h"
#include "values/block_defaults.h"

namespace tolvane {

const OptionLanguage& orvanex_language();

// The blocks and records of a new set file with their defaults.
const NewSetFile& orvanex_new_set_file();

// The image of a new set file, built once.
const SetImage& new_set_image();

}  // namespace tolvane
