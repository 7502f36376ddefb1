// The settings language of the reader: one row for each option group, in the order the
// dispatcher searches the plain names, a set file is read back and the language is explained;
// the name forms Key# and Window# reach their rows; what a new set file holds is what the rows'
// blocks and records give.
#pragma once

#include <span>

#include "base/set_image.h"
#include "language/dispatcher.h"
#include "values/block_defaults.h"

namespace tolvane {

const OptionLanguage& orvanex_language();

// The blocks and records of a new set file with their defaults, gathered from the rows.
const NewSetFile& orvanex_new_set_file();

// The image of a new set file, built once.
const SetImage& new_set_image();

}  // namespace tolvane
