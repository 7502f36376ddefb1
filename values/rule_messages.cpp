/*
 * Expands a table message into the caller's string, replacing what it held; the returned view is
 * good only while that string stays unchanged.
 */
#include "values/rule_messages.h"

namespace tolvane {

std::string_view format_rule_message(std::string& out, RuleMessage message, std::string_view name,
                                     int first, int second) {
  out.clear();
  const int numbers[] = {first, second};
  std::size_t next_number = 0;
  for (const char* c = message.format; *c != '\0'; ++c) {
    if (*c != '%') {
      out.push_back(*c);
      continue;
    }
    ++c;
    if (*c == 's') {
      out.append(name);
    } else if (*c == 'd') {
      // A third %d would repeat the second number rather than read past the array.
      out.append(std::to_string(numbers[next_number < 2 ? next_number : 1]));
      ++next_number;
    } else {
      out.push_back(*c);  // "%%"; the shapes admit no other conversion
    }
  }
  return out;
}

}  // namespace tolvane
