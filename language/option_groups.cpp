#include "language/dispatcher.h"
#include "options/screen_options.h"

namespace tolvane {
namespace {

// The groups in the order the dispatcher searches them. The groups still to come take their
// places after the screen options in this order: key options, hot key actions, mouse options,
// global settings, verbosity options, dictionary file options.
constexpr OptionGroup kOptionGroups[] = {
    {kScreenOptionNames, handle_screen_option},
};

}  // namespace

std::span<const OptionGroup> option_groups() {
  return kOptionGroups;
}

}  // namespace tolvane
