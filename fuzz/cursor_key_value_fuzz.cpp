// The cursor key value split into its key and its two commands, over any value: each piece lies
// inside the value (or is the word of a command not written), holds at most 49 characters, and
// the key and the first command hold no space. Each command is then read as the line check
// reads it: either a command without a message, or refused with its one line error.
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/text_store.h"
#include "fuzz/fuzz_check.h"
#include "keys/cursor_keys.h"

namespace {

bool inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void check_piece(std::string_view piece, std::string_view value, bool may_hold_spaces) {
  FUZZ_CHECK(inside(piece, value) || piece == "Undefined", std::string(value));
  FUZZ_CHECK(piece.size() <= 49, std::string(value));
  if (!may_hold_spaces) FUZZ_CHECK(piece.find(' ') == std::string_view::npos, std::string(value));
}

void check_command(std::string_view text, int record) {
  tolvane::Log log;
  tolvane::TextStore store;
  const std::string text_path = "/sets/app.t00";
  tolvane::LineCheck check{log, store, text_path, 3, false};
  const auto command = tolvane::parse_cursor_key_command(check, record, text);
  const std::string written = tolvane::log_console_text(log);
  FUZZ_CHECK(written.empty() || written.back() == '\n', written);
  if (!command) {
    FUZZ_CHECK(check.errors == 1 && !written.empty(), "refused without its error: " + written);
    return;
  }
  FUZZ_CHECK(check.errors == 0 && written.empty(), "read with an error: " + written);
  FUZZ_CHECK(command->number >= 0 && command->number < 30, std::string(text));
  FUZZ_CHECK(command->set_name.size() <= 15, std::string(text));
  FUZZ_CHECK(tolvane::find_cursor_key_command(text) == command->number, std::string(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  const tolvane::CursorKeyValue pieces = tolvane::split_cursor_key_value(value);
  check_piece(pieces.key, value, false);
  check_piece(pieces.first_command, value, false);
  check_piece(pieces.second_command, value, true);
  const int record = size == 0 ? 0 : data[0] % 48 - 1;
  check_command(pieces.first_command, record);
  check_command(pieces.second_command, record);
  return 0;
}
