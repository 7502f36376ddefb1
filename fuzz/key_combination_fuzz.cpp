// Key combinations in both forms: the first byte chooses the form, the rest is the text. A text
// is either read, without a message, or refused with its one line error; what is read can be
// written out in the notation and reads back as the same flags and key.
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/text_store.h"
#include "fuzz/fuzz_check.h"
#include "keys/key_combination.h"

namespace {

struct Parsed {
  std::optional<tolvane::KeyCombination> combination;
  int errors = 0;
  int warnings = 0;
  std::string log;
};

Parsed parse(std::string_view text, tolvane::KeyForm form) {
  tolvane::Log log;
  tolvane::TextStore store;
  const std::string text_path = "/sets/app.t00";
  tolvane::LineCheck check{log, store, text_path, 7, false};
  Parsed parsed;
  parsed.combination = tolvane::parse_key_combination(check, text, form);
  parsed.errors = check.errors;
  parsed.warnings = check.warnings;
  parsed.log = tolvane::log_console_text(log);
  return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvane;
  if (size == 0) return 0;
  const KeyForm form = (data[0] & 1) != 0 ? KeyForm::cursor_key : KeyForm::hot_key;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Parsed parsed = parse(text, form);
  FUZZ_CHECK(parsed.log.empty() || parsed.log.back() == '\n', parsed.log);
  if (!parsed.combination) {
    FUZZ_CHECK(parsed.errors == 1 && parsed.warnings == 0 && !parsed.log.empty(),
               "refused without its one error: " + parsed.log);
    return 0;
  }
  FUZZ_CHECK(parsed.errors == 0 && parsed.log.empty(), "read with an error: " + parsed.log);
  const KeyCombination& combination = *parsed.combination;
  for (std::size_t i = 0; i < combination.flags.size(); ++i) {
    FUZZ_CHECK(combination.flags[i] == 0 || combination.flags[i] == 1, text);
    if (form == KeyForm::cursor_key && i >= 3) FUZZ_CHECK(combination.flags[i] == 0, text);
  }
  FUZZ_CHECK(combination.key >= -128 &&
                 combination.key < kFirstNamedKey + static_cast<int>(kKeyNames.size()),
             text);
  FUZZ_CHECK(combination.text.data() >= text.data() &&
                 combination.text.data() + combination.text.size() <= text.data() + text.size(),
             "the text as written lies outside the value");

  std::string written;
  if (!write_key_combination(combination, form, written)) return 0;
  const Parsed again = parse(written, form);
  FUZZ_CHECK(again.combination && again.combination->flags == combination.flags &&
                 again.combination->key == combination.key,
             "\"" + text + "\" written as \"" + written + "\" reads otherwise: " + again.log);
  return 0;
}
