#include "lsp/document.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

// Lines end at CR LF, CR or LF, as the check reads them; a place counts UTF-16 code units (a
// character beyond the first plane two of them) or bytes, and one past a line's end is its end.
TEST(EditedText, FindsPlacesInLinesByUtf16UnitsOrBytes) {
  const EditedText text("a\r\n\xC3\xA9\xF0\x9F\x98\x80x\rb\nlast");
  ASSERT_EQ(text.line_count(), 4u);
  EXPECT_EQ(text.line(0), "a");
  EXPECT_EQ(text.line(1), "\xC3\xA9\xF0\x9F\x98\x80x");
  EXPECT_EQ(text.line(2), "b");
  EXPECT_EQ(text.line(3), "last");
  EXPECT_EQ(text.offset_of({1, 1}, PositionUnits::utf16), 5u);
  EXPECT_EQ(text.offset_of({1, 3}, PositionUnits::utf16), 9u);
  EXPECT_EQ(text.offset_of({1, 2}, PositionUnits::utf16), 5u);  // inside the pair
  EXPECT_EQ(text.offset_of({1, 40}, PositionUnits::utf16), 10u);
  EXPECT_EQ(text.offset_of({1, 4}, PositionUnits::utf8), 5u);  // inside a character: its start
  EXPECT_EQ(text.offset_of({9, 0}, PositionUnits::utf16), text.text().size());
  EXPECT_EQ(text.position_of(1, 6, PositionUnits::utf16).character, 3u);
  EXPECT_EQ(text.position_of(1, 6, PositionUnits::utf8).character, 6u);
}

TEST(EditedText, ReplacesPiecesAndFindsItsLinesAgain) {
  EditedText text("one\ntwo\nthree");
  text.replace(text.offset_of({0, 3}, PositionUnits::utf8),
               text.offset_of({1, 0}, PositionUnits::utf8), " and ");
  EXPECT_EQ(text.text(), "one and two\nthree");
  EXPECT_EQ(text.line_count(), 2u);
  text.replace(100, 5, "\r\nfour");
  EXPECT_EQ(text.line(2), "four");
  text.replace("");
  EXPECT_EQ(text.line_count(), 1u);
}

}  // namespace
}  // namespace tolvane
