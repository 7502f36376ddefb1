// The option dispatcher: decides which option a line's name stands for and hands the value to
// the handler of that option's group. Takes apart the names that carry an argument, Key#... and
// Window#..., and handles Active_Standard_Window_ID itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/job.h"

namespace tolvane {

// name: lower-cased and trimmed by the line loop; value: trimmed, changeable in place.
void dispatch_option(Job& job, std::string_view name, std::string& value);

// One option group: its table of names (position is the option index) and its handler.
using GroupHandler = void (*)(Job& job, int index, std::string& value);
struct OptionGroup {
  std::span<const std::string_view> names;
  GroupHandler handler;
};

// The groups in the order the dispatcher searches them.
std::span<const OptionGroup> option_groups();

// What a Key# name asks for: one cursor key record, or the delay of the keys the text names.
struct KeyName {
  bool delay = false;
  int record = -1;              // not delay: the number after "#" less one
  std::string_view delay_text;  // delay: everything after "#"
};

// Takes apart the text after "Key#": with a "_" it names a delay, otherwise its leading number
// (blanks skipped, optional sign, digits up to the first other character, none reads as 0)
// less one is the record.
KeyName take_apart_key_name(std::string_view rest);

}  // namespace tolvane
