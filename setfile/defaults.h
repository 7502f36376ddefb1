// A new set file: its header, then everything the option groups say a new set file holds.
#pragma once

#include "base/set_image.h"
#include "values/block_defaults.h"

namespace tolvane {

// Builds the whole set image of a new set file: the header, zeros, and every block and record
// filled with its defaults, in the order given.
void build_new_image(SetImage& image, const NewSetFile& contents);

}  // namespace tolvane
