// The key lines of a text applied through the indexes of key codes, kept from line to line of a
// set file, against the same lines with no index, each lookup reading the table afresh: the same
// log, image and counts, for hot keys and cursor keys, in compiles and searches.
#include "keys/key_code_index.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "driver/option_language.h"
#include "driver/text_lines.h"
#include "setfile/defaults.h"
#include "testing/cursor_key_records.h"

namespace tolvane {
namespace {

namespace hot = layout::hot_key;

constexpr int kDelete = 261;

struct Applied {
  std::string log;
  SetImage image;
  SetFileCounts counts;
};

// A new set file whose tables also hold capital letters that a scan folds, and combinations that
// several records share.
SetImage image_with_shared_keys() {
  SetImage image = new_set_image();
  testing::put_cursor_key(image, 20, {1, 0, 0}, 'A');
  testing::put_cursor_key(image, 21, {0, 0, 0}, 'A');
  testing::put_cursor_key(image, 30, {0, 0, 0}, kDelete);
  testing::put_cursor_key(image, 35, {0, 0, 0}, kDelete);
  testing::put_cursor_key(image, 40, {0, 1, 0}, kDelete);
  // Prior_Character (0) and Next_Character (2) both on Alt-Q, the first as a capital.
  for (const int action : {0, 2}) {
    write_word(image, layout::hot_key_record(static_cast<std::size_t>(action)) + hot::kAlt, 1);
    write_word(image, layout::hot_key_record(static_cast<std::size_t>(action)) + hot::kKey,
               action == 0 ? 'Q' : 'q');
  }
  return image;
}

Applied apply_text(const std::string& text, bool search_mode, bool indexed) {
  Job job;
  job.search_mode = search_mode;
  job.text_path = "/t/app.t00";
  job.text_bytes = text;
  CheckedText checked;
  check_text(job, orvanex_language(), checked);
  job.image = image_with_shared_keys();
  HotKeyIndex hot_keys;
  CursorKeyIndex cursor_keys;
  ApplyState state =
      indexed ? apply_state(job, &hot_keys, &cursor_keys) : apply_state(job, nullptr, nullptr);
  apply_checked_text(state, checked);
  return {log_console_text(job.log), job.image, job.file};
}

void expect_same_through_index(const std::string& text, bool search_mode) {
  const Applied scanned = apply_text(text, search_mode, false);
  const Applied indexed = apply_text(text, search_mode, true);
  EXPECT_EQ(indexed.log, scanned.log) << text;
  EXPECT_TRUE(indexed.image == scanned.image) << text;
  EXPECT_EQ(indexed.counts.error_count, scanned.counts.error_count) << text;
  EXPECT_EQ(indexed.counts.warning_count, scanned.counts.warning_count) << text;
  EXPECT_EQ(indexed.counts.match_count, scanned.counts.match_count) << text;
  EXPECT_EQ(indexed.counts.found_line_count, scanned.counts.found_line_count) << text;
}

TEST(KeyCodeIndex, TakeOversInRecordOrderAsAScanFindsThem) {
  const std::string text =
      "Key#45 = Delete Word\n"      // takes Delete from records 6, 30 and 35, not Alt-Delete
      "Key#46 = Alt-Delete Line\n"  // and Alt-Delete from record 40
      "Key#03 = Control-a Word\n"   // Control-A of record 20, folded first
      "Key#04 = a\n";
  const Applied applied = apply_text(text, false, true);
  EXPECT_EQ(applied.log,
            "Warning: /t/app.t00 1: key#07 is being replaced by Delete at key#45\n"
            "Warning: /t/app.t00 1: key#31 is being replaced by Delete at key#45\n"
            "Warning: /t/app.t00 1: key#36 is being replaced by Delete at key#45\n"
            "Warning: /t/app.t00 2: key#41 is being replaced by Alt-Delete at key#46\n"
            "Warning: /t/app.t00 3: key#21 is being replaced by Control-a at key#03\n"
            "Warning: /t/app.t00 4: key#22 is being replaced by a at key#04\n");
  EXPECT_EQ(applied.counts.warning_count, 6);
  expect_same_through_index(text, false);
}

TEST(KeyCodeIndex, LinesThatMoveKeysFromRecordToRecordGiveWhatAScanGives) {
  struct Case {
    const char* name;
    std::string text;
    bool search_mode;
  };
  const Case cases[] = {
      {"keys taken back and forth, then defined by combination",
       "Key#01 = a Word\nKey#02 = a Line\nKey#01 = a Sentence\nCursor_Key = a Paragraph\n"
       "Key#22 = Delete\nCursor_Key = Delete Line\nKey#22 = Undefined\nCursor_Key = Delete Word\n",
       false},
      {"free records filled one after the other, Undefined reaching every keyless record",
       "Cursor_Key = F2 Line\nCursor_Key = F3 Word\nKey#16 = Undefined\nCursor_Key = F4 Line\n"
       "Cursor_Key = Undefined Undefined\nCursor_Key = Control- Word\nCursor_Key = F2 Sentence\n"
       "Key#15 = F3\nCursor_Key = F3 Paragraph\n",
       false},
      {"hot keys taken over within and across the two groups of actions",
       "Word = Alt-q\nNext_Link = Alt-q\nPrior_Link = Alt-q\nLine = Alt-Q\nWord = Undefined\n"
       "Sentence = Alt-q\nNext_Link = Control-Numpad-Delete\n",
       false},
      {"a search compares a record as it stands until a scan folds it",
       "Key#22 = a\nKey#21 = Control-a\nCursor_Key = a\nKey#22 = a\nKey#31 = Delete\n"
       "Cursor_Key = Delete\nCursor_Key = Alt-Delete\nPrior_Character = Alt-q\n"
       "Any_Hot_Key = Alt-q\nPrior_Character = Alt-q\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same_through_index(c.text, c.search_mode);
  }
}

}  // namespace
}  // namespace tolvane
