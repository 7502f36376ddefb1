// The cursor key table of a new set file, read back through the cursor key lines: the
// definitions listed here, written as a text file writes them, give exactly the table a new set
// file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/log.h"
#include "keys/cursor_keys.h"
#include "setfile/defaults.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

// Position is the record index, the key number minus 1; every later record is all zero.
const char* const kDefaultCursorKeys[] = {
    "Left_Arrow Character_After",             // 01
    "Right_Arrow Character_After",            // 02
    "Control-Left_Arrow Word",                // 03
    "Control-Right_Arrow Word",               // 04
    "Up_Arrow Line",                          // 05
    "Down_Arrow Line",                        // 06
    "Delete Character_After",                 // 07
    "Backspace Prior_Character_Before",       // 08
    "Shift-Left_Arrow Marked_Text",           // 09
    "Shift-Right_Arrow Marked_Text",          // 10
    "Control-Shift-Left_Arrow Marked_Text",   // 11
    "Control-Shift-Right_Arrow Marked_Text",  // 12
    "Shift-Up_Arrow Marked_Text",             // 13
    "Shift-Down_Arrow Marked_Text",           // 14
};

std::string cursor_key_table_of(const SetImage& image) {
  const auto start = image.begin() + layout::kCursorKeyTable;
  return std::string(start, start + layout::kCursorKeyTableSize);
}

TEST(DefaultCursorKeyTable, IsWhatTheListedDefinitionsCompileTo) {
  // Compiled one Key#NN line each into a table of zeros.
  Job job = testing::line_job(false, 1);
  job.image.fill(0);
  for (int index = 0; index < static_cast<int>(std::size(kDefaultCursorKeys)); ++index) {
    std::string value = kDefaultCursorKeys[index];
    testing::apply_line(job, kCursorKeyGroup, index, value);
  }
  EXPECT_EQ(log_console_text(job.log), "");

  const std::string new_set_file = testing::default_set_file_bytes();
  EXPECT_EQ(new_set_file.substr(layout::kCursorKeyTable, layout::kCursorKeyTableSize),
            cursor_key_table_of(job.image));
  std::array<std::uint8_t, layout::kCursorKeyTableSize> table{};
  write_default_cursor_key_table(table);
  EXPECT_EQ(std::string(table.begin(), table.end()), cursor_key_table_of(job.image));

  // Each definition compiled again into a new set file leaves the table as it was, and so does
  // each as a Cursor_Key line, which finds the record that has its combination.
  std::copy(new_set_file.begin(), new_set_file.end(), job.image.begin());
  const SetImage before = job.image;
  for (int index = 0; index < static_cast<int>(std::size(kDefaultCursorKeys)); ++index) {
    std::string value = kDefaultCursorKeys[index];
    testing::apply_line(job, kCursorKeyGroup, index, value);
    value = kDefaultCursorKeys[index];
    testing::apply_line(job, kCursorKeyGroup, kCursorKeyLine, value);
  }
  EXPECT_EQ(job.image, before);
  EXPECT_EQ(log_console_text(job.log), "");
}

}  // namespace
}  // namespace tolvane
