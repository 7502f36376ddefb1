// Cursor key records written into a set image by hand, as the tests of the cursor keys expect
// them: the key words, and each command with its whole argument block.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/set_image.h"

namespace tolvane::testing {

// Flags in the order Control, Alt, Shift.
using CursorFlags = std::array<int, layout::cursor_key::kFlagWords>;

// A command as a record holds it: its number and its argument block.
struct CursorCommand {
  int number = 0;
  int window = 0;
  int hot_key = 0;
  std::string_view set_name = {};
};

inline std::size_t cursor_record(int index) {
  return layout::cursor_key_record(static_cast<std::size_t>(index));
}

inline void put_cursor_key(SetImage& image, int index, const CursorFlags& flags, int key) {
  for (std::size_t flag = 0; flag < layout::cursor_key::kFlagWords; ++flag)
    write_word(image, cursor_record(index) + layout::cursor_key::kFlags[flag], flags[flag]);
  write_word(image, cursor_record(index) + layout::cursor_key::kKey, key);
}

// The set name is written as a text: its NUL and nothing behind it.
inline void put_cursor_command(SetImage& image, int index, std::size_t slot,
                               const CursorCommand& command) {
  const layout::cursor_key::CommandFields& fields = layout::cursor_key::kCommands[slot];
  const std::size_t record = cursor_record(index);
  write_word(image, record + fields.command, command.number);
  write_word(image, record + fields.window, command.window);
  write_word(image, record + fields.hot_key, command.hot_key);
  write_text(image, record + fields.set_name, layout::cursor_key::kSetNameWidth, command.set_name);
}

inline void put_cursor_definition(SetImage& image, int index, const CursorFlags& flags, int key,
                                  const CursorCommand& first, const CursorCommand& second = {}) {
  put_cursor_key(image, index, flags, key);
  put_cursor_command(image, index, 0, first);
  put_cursor_command(image, index, 1, second);
}

}  // namespace tolvane::testing
