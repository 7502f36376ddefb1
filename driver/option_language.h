// The settings language of the reader: the seven option groups in the order the dispatcher
// searches them, the window options and the cursor keys, and the default values of a new set
// file, which the groups' tables hold.
#pragma once

#include "language/dispatcher.h"
#include "setfile/defaults.h"

namespace tolvane {

const OptionLanguage& orvanex_language();

// The rule tables whose defaults fill the option blocks of a new set file.
const OptionBlockRules& orvanex_block_rules();

// The defaults of a new set file, built once from the groups' tables.
const DefaultsArea& orvanex_defaults();

}  // namespace tolvane
