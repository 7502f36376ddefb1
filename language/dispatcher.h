// The option dispatcher: decides which option a line's name stands for and hands the value to
// the handler of that option's group. Takes apart the names that carry an argument, Key#... and
// Window#..., and handles Active_Standard_Window_ID itself. It knows no group: the groups and
// handlers it routes to are given to it as one OptionLanguage.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/job.h"
#include "language/window_names.h"

namespace tolvane {

// One option group: its table of names (position is the option index) and its handler.
using GroupHandler = void (*)(Job& job, int index, std::string& value);
struct OptionGroup {
  std::span<const std::string_view> names;
  GroupHandler handler;
};

// A window option (1 to 48) for every window of a range.
using WindowHandler = void (*)(Job& job, int option, const WindowRange& range, std::string& value);
// One cursor key record (the number after "Key#" less one), or -1 for Cursor_Key.
using CursorKeyHandler = void (*)(Job& job, int record, std::string& value);
// The delay of the cursor keys that the text after "Key#" names.
using CursorKeyDelayHandler = void (*)(Job& job, std::string_view text, std::string& value);

// The names of all groups, lower-cased and sorted once, so that a line's name is found by a
// binary search instead of a walk through every table. Where two tables held the same name the
// earlier table would win, as a search of the tables in order finds it.
class OptionNameIndex {
 public:
  struct Entry {
    std::string lowered;
    std::size_t group;
    std::size_t index;
  };
  explicit OptionNameIndex(std::span<const OptionGroup> groups);
  // The entry of the name, compared without regard to case, or null.
  const Entry* find(std::string_view name) const;

 private:
  std::vector<Entry> entries_;
  std::size_t longest_ = 0;
};

// Everything the dispatcher routes to. A handler left null takes its lines apart and goes no
// further.
struct OptionLanguage {
  std::span<const OptionGroup> groups;  // in the order the dispatcher searches them
  WindowOptionNames window_options;     // position 0: Active_Standard_Window_ID
  WindowHandler window_option = nullptr;
  CursorKeyHandler cursor_key = nullptr;
  CursorKeyDelayHandler cursor_key_delay = nullptr;
  // The groups' names indexed; without it the tables are searched in order.
  const OptionNameIndex* name_index = nullptr;
};

// name: lower-cased and trimmed by the line loop; value: trimmed, changeable in place.
void dispatch_option(Job& job, const OptionLanguage& language, std::string_view name,
                     std::string& value);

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
