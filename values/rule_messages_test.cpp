#include "values/rule_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

// A message fits its shape with the shape's conversions in order, or the first of them; any
// other conversion, or one too many, does not fit, and such a table does not build. The checks
// are made by the compiler.
TEST(RuleMessages, AFormatFitsOnlyItsShape) {
  static_assert(format_fits_shape("Value for %s should be On or Off.\n\n", MessageShape::kName));
  static_assert(format_fits_shape("Title is too long.\n", MessageShape::kWidth));
  static_assert(
      format_fits_shape("%s must be between %d and %d, 100%% sure", MessageShape::kNameRange));
  static_assert(!format_fits_shape("%d", MessageShape::kName));
  static_assert(!format_fits_shape("%s %s", MessageShape::kName));
  static_assert(!format_fits_shape("%s %d %d %d", MessageShape::kNameRange));
  static_assert(!format_fits_shape("%.*s", MessageShape::kName));
  static_assert(!format_fits_shape("%x", MessageShape::kWidth));
}

// The formatter fills the conversions as printf would.
TEST(RuleMessages, TheFormatterFillsTheNameAndTheNumbersInTurn) {
  std::string out;
  EXPECT_EQ(format_rule_message(out, RangeMessage("Value for %s must be between %d and %d.\n\n"),
                                "Screen_Rate", 1, 100),
            "Value for Screen_Rate must be between 1 and 100.\n\n");
  EXPECT_EQ(
      format_rule_message(out, WidthMessage("String must be less than %d characters.\n"), "", 33),
      "String must be less than 33 characters.\n");
  EXPECT_EQ(format_rule_message(out, NameMessage("%s, "), "Say_Repeats"), "Say_Repeats, ");
  EXPECT_EQ(format_rule_message(out, RangeMessage("%s: -%d..%d, 5%%"), "x", -1, 49),
            "x: --1..49, 5%");
}

}  // namespace
}  // namespace tolvane
