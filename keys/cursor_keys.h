// The cursor keys: 46 records, each binding a key combination to up to two commands (what the
// reader speaks or does for that key) and to a delay. Three kinds of line define them:
// Key#NN = combination [first command [second command]] for record NN - 1; Cursor_Key = the
// same value, for the record that already has the combination or else the first free one; and
// Key#NN_delay = 0 to 99.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/line_errors.h"
#include "base/set_image.h"
#include "values/option_group.h"
#include "values/read_back.h"

namespace tolvane {

inline constexpr int kCursorKeys = 46;
// The record index the dispatcher passes for a Cursor_Key line (and for a Key# name whose
// number reads as 0).
inline constexpr int kCursorKeyLine = -1;

// What a command takes after its word and an underscore.
enum class CommandArgument {
  none,
  window,       // a user window 0-49 or a hyperactive window letter, stored as 65-90
  user_window,  // a user window 0-49
  set_name,     // the rest of the word, stored cut to 15 characters
  hot_key,      // a hot key action name, stored as its action index
};

struct CursorKeyCommandWord {
  std::string_view word;
  CommandArgument argument;
};

// Position is the stored command number.
extern const std::array<CursorKeyCommandWord, 30> kCursorKeyCommands;

// The three texts of a cursor key value, each at most 49 characters: the key combination, the
// first command and the second command. A command not written is "Undefined".
struct CursorKeyValue {
  std::string_view key;
  std::string_view first_command;
  std::string_view second_command;
};

// Only the space separates: the key text runs to the first space, the first command to the
// next, and the second command is all the rest, trimmed of blanks.
CursorKeyValue split_cursor_key_value(std::string_view value);

// The command a text names: the command whose word it is, or else the first command, from 0
// upwards, whose word begins it (letter case aside); -1 for none.
int find_cursor_key_command(std::string_view text);

// Finds the command a text names and reads its argument. On a fault reports its line error
// (`record` is the record index the dispatcher passed, quoted by "Cursor key command %d is
// invalid.") and gives nothing.
std::optional<CursorKeyCommand> parse_cursor_key_command(LineCheck& check, int record,
                                                         std::string_view text);

// The name of a record's line, "Key#NN" with NN the record index plus one.
std::string cursor_key_name(int record);

// Key#NN lines (the record NN - 1 as the target's index). Compiling defines the record, taking
// the combination away from any other record that has it; searching compares the record.
extern const OptionGroup kCursorKeyGroup;
// Cursor_Key lines. Compiling defines every record that has the combination, or the first free
// one; searching lists every record that has the combination.
extern const OptionGroup kCursorKeyLineGroup;
// Key#NN_delay lines (the name after "Key#", such as 05_delay, as the target's text).
extern const OptionGroup kCursorKeyDelayGroup;

// The values of the Key#NN lines (record NN - 1) that, compiled into `fresh`, give the record's
// combination, its two commands and their arguments as `image` holds them: a set name whose
// later bytes differ from `fresh` takes earlier lines with longer set names. Every line is
// checked and applied to a copy of `fresh`; when they do not give the record's bytes, the record
// is unexpressed. The delay is not part of these lines.
void read_back_cursor_key(const SetImage& image, const SetImage& fresh, int record,
                          ReadBack& read_back);

// The value of the Key#NN_delay line that gives the record's delay.
void read_back_cursor_key_delay(const SetImage& image, int record, ReadBack& read_back);

// Writes the cursor key table of a new set file into `table` (laid out as in the set file).
void write_default_cursor_key_table(std::span<std::uint8_t> table);

}  // namespace tolvane
