// The Key# and Window# name forms: the first byte chooses the form, the rest is the text after
// "#". What a name is taken apart into lies inside the name, and a window name without an error
// names a window option of the table over a range of windows of one kind.
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "language/dispatcher.h"
#include "language/window_names.h"
#include "values/window_numbers.h"
#include "windows/window_options.h"

namespace {

bool inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void check_key_name(std::string_view rest) {
  const tolvane::KeyName name = tolvane::take_apart_key_name(rest);
  const bool has_underscore = rest.find('_') != std::string_view::npos;
  FUZZ_CHECK(name.delay == has_underscore, std::string(rest));
  if (name.delay) FUZZ_CHECK(name.delay_text == rest, std::string(rest));
}

void check_window_name(std::string_view rest) {
  using namespace tolvane;
  const WindowName name = take_apart_window_name(kWindowOptionNames, rest);
  FUZZ_CHECK(inside(name.option_text, rest), std::string(rest));
  if (name.error != WindowNameError::kNone) return;
  const WindowRange& range = name.range;
  FUZZ_CHECK(range.valid && range.user != range.hyperactive, std::string(rest));
  FUZZ_CHECK(name.option >= 1 && name.option < static_cast<int>(kWindowOptionNames.size()),
             std::string(rest));
  FUZZ_CHECK(lookup_window_option(kWindowOptionNames, name.option_text) == name.option,
             std::string(rest));
  const std::size_t underscore = rest.size() - name.option_text.size() - 1;
  FUZZ_CHECK(name.option_text.size() < rest.size() && rest[underscore] == '_' &&
                 name.option_text.data() == rest.data() + underscore + 1,
             std::string(rest));
  // Both ends are windows of the range's kind.
  const int lowest = range.user ? 0 : kFirstHyperactiveWindow;
  const int end = range.user ? kUserWindowCount : kEndHyperactiveWindow;
  FUZZ_CHECK(range.first >= lowest && range.first < end && range.end > lowest && range.end <= end,
             std::string(rest));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0)
    check_window_name(rest);
  else
    check_key_name(rest);
  return 0;
}
