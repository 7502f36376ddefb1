// The messages of the rule tables. Each has a shape, the arguments it takes; the compiler checks
// every table's message against its shape when the table is built, so that no message can ask
// for an argument it is not given. They are written by one small formatter of their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

enum class MessageShape : std::uint8_t {
  kName,       // a name (the option's, or a keyword): one %s
  kNameRange,  // the option name, the minimum and the maximum: %s, %d, %d
  kWidth,      // the width of a text field: one %d
};

// Whether the conversions of the format are those of the shape, in order, or the first of them
// (a message may leave out what it does not say); "%%" is a percent sign and any other
// conversion does not fit.
consteval bool format_fits_shape(const char* format, MessageShape shape) {
  const char* wanted = shape == MessageShape::kName        ? "s"
                       : shape == MessageShape::kNameRange ? "sdd"
                                                           : "d";
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c != '%') continue;
    ++c;
    if (*c == '%') continue;
    if (*wanted == '\0' || *c != *wanted) return false;
    ++wanted;
  }
  return true;
}

// A message of a table, with its shape; format null: none.
struct RuleMessage {
  const char* format = nullptr;
  MessageShape shape = MessageShape::kName;
};

template <MessageShape Shape>
struct ShapedMessage {
  const char* format;
  // Only a format that fits the shape makes a message: any other stops the build.
  consteval ShapedMessage(const char* text) : format(text) {
    if (!format_fits_shape(text, Shape)) throw "the message does not take what its shape gives";
  }
  constexpr operator RuleMessage() const { return {format, Shape}; }
};

using NameMessage = ShapedMessage<MessageShape::kName>;
using RangeMessage = ShapedMessage<MessageShape::kNameRange>;
using WidthMessage = ShapedMessage<MessageShape::kWidth>;

// The message with its conversions filled in: %s by the name, the %d in turn by `first` and
// `second`. Gives `out`.
std::string_view format_rule_message(std::string& out, RuleMessage message, std::string_view name,
                                     int first = 0, int second = 0);

}  // namespace tolvane
