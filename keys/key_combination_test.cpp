/*
 * Runs the parser over tables of accepted and refused texts in both forms of the notation, then
 * the letter folding over a filled set image. Each row gets a ParseRun with a job of its own, so
 * the log and the error count belong to that text alone. The two expect functions compare the
 * result and the whole log. Texts on which the forms agree share one table; the others stand in a
 * table per form. Expected codes of named keys are plain numbers, so a name that moves in the key
 * name list fails here.
 */
#include "keys/key_combination.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/log.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

// Flags in the order Control, Alt, Shift, Insert, Numpad, Windows, Application.
using Flags = std::array<int, kModifierCount>;
constexpr Flags kNone = {0, 0, 0, 0, 0, 0, 0};
constexpr Flags kControl = {1, 0, 0, 0, 0, 0, 0};
constexpr Flags kAlt = {0, 1, 0, 0, 0, 0, 0};
constexpr Flags kShift = {0, 0, 1, 0, 0, 0, 0};
constexpr Flags kInsert = {0, 0, 0, 1, 0, 0, 0};
constexpr Flags kNumpad = {0, 0, 0, 0, 1, 0, 0};
constexpr Flags kControlAlt = {1, 1, 0, 0, 0, 0, 0};
constexpr Flags kControlShift = {1, 0, 1, 0, 0, 0, 0};
constexpr Flags kControlNumpad = {1, 0, 0, 0, 1, 0, 0};
constexpr Flags kEverything = {1, 1, 1, 1, 1, 1, 1};

struct Accepted {
  std::string text;
  Flags flags;
  // A character literal converts to its code, 'x' to 120; named keys start at 256, so the two
  // cannot meet.
  int key;
};

struct Refused {
  std::string text;
  const char* message;  // after "Error: /t/app.t00 7: "
};

// Parses in a fresh job at line 7 and checks the result and the log against the expectation.
struct ParseRun {
  // Made before the constructor body parses into it, and kept so that the log and error count can
  // be read afterwards. The 7 is the line number in the expected message prefix.
  Job job = testing::line_job(false, 7);
  std::optional<KeyCombination> result;
  ParseRun(const std::string& text, KeyForm form) {
    result = parse_key_combination(testing::CheckOfJob(job), text, form);
  }
  std::string log() const { return log_console_text(job.log); }
};

// ASSERT_TRUE leaves this function when the parse gave nothing, because the lines after it read
// the result; the caller's loop still goes on to the next row. The text must come back as written,
// so "alt-control-x" keeps its own order and case.
void expect_accepted(const Accepted& c, KeyForm form) {
  ParseRun run(c.text, form);
  ASSERT_TRUE(run.result.has_value()) << c.text << ": " << run.log();
  EXPECT_EQ(run.result->flags, c.flags) << c.text;
  EXPECT_EQ(run.result->key, c.key) << c.text;
  EXPECT_EQ(run.result->text, c.text);
  EXPECT_EQ(run.log(), "") << c.text;
  EXPECT_EQ(run.job.file.error_count, 0) << c.text;
}

// The log is compared whole, so a second message or a missing blank line fails as well as a wrong
// one.
void expect_refused(const Refused& c, KeyForm form) {
  ParseRun run(c.text, form);
  EXPECT_FALSE(run.result.has_value()) << c.text;
  EXPECT_EQ(run.log(), std::string("Error: /t/app.t00 7: ") + c.message) << c.text;
  EXPECT_EQ(run.job.file.error_count, 1) << c.text;
}

// Codes of the named keys are 256 plus their place in the key name list.
constexpr int kCapsLock = 256;
// The word Control is both a modifier and a key; as a key it stands in place 2 of the name list,
// giving 256 + 2 = 258.
constexpr int kControlKey = 258;
constexpr int kAltKey = 259;
constexpr int kInsertKey = 260;
constexpr int kDelete = 261;
constexpr int kHome = 262;
constexpr int kLeftArrow = 266;
constexpr int kDownArrow = 269;
constexpr int kNumLock = 273;
// F1 has place 18, and the function keys follow one another, so Fn is 273 + n and F24 is 297.
constexpr int kF1 = 274;
constexpr int kF3 = 276;
constexpr int kF24 = 297;
constexpr int kCenter = 299;
constexpr int kSeperator = 303;
constexpr int kWindowsKey = 304;
constexpr int kApplicationKey = 305;

// What both forms read alike.
const Accepted kAcceptedInBothForms[] = {
    {"Control-Alt-X", kControlAlt, 'x'},
    {"alt-control-x", kControlAlt, 'x'},
    {"Control-Control-x", kControl, 'x'},  // a modifier written twice changes nothing
    {"Control--", kControl, '-'},
    {"-", kNone, '-'},
    {"Shift-Left_Arrow", kShift, kLeftArrow},
    {"CONTROL-shift-down_arrow", kControlShift, kDownArrow},
    {"Alt-Control", kAlt, kControlKey},  // the last word is the key
    {"Backspace", kNone, 8},
    {"tab", kNone, 9},
    {"ENTER", kNone, 13},
    {"Escape", kNone, 27},
    {"Control-Space", kControl, 32},
    {"Caps_Lock", kNone, kCapsLock},
    {"Num_Lock", kNone, kNumLock},
    {"Delete", kNone, kDelete},
    {"F1", kNone, kF1},
    {"f3", kNone, kF3},
    {"F24", kNone, kF24},
    {"Center", kNone, kCenter},
    {"Seperator", kNone, kSeperator},
    {"Application", kNone, kApplicationKey},
    {"a", kNone, 'a'},
    {"Z", kNone, 'z'},  // letters are stored in lower case
    {"7", kNone, '7'},
    {"Alt-/", kAlt, '/'},
    {"@", kNone, '@'},  // the neighbours of the letters stay as they are
    {"[", kNone, '['},
    {"\x80", kNone, -128},  // bytes of 128 or more as negative codes
    {"Shift-\xE9", kShift, -23},
    {"\xFF", kNone, -1},
};

// The forms agree here because no row uses a modifier past the third, an empty key part or
// Undefined. A byte such as \xE9 is 233 and is stored as 233 - 256 = -23.
TEST(KeyCombinationNotation, BothFormsReadTheseAlike) {
  for (const Accepted& c : kAcceptedInBothForms) {
    expect_accepted(c, KeyForm::hot_key);
    expect_accepted(c, KeyForm::cursor_key);
  }
}

// Words may come in any order: the row with seven modifiers sets every flag although they are
// shuffled. In "Numpad--" the first hyphen joins and the second is the key.
TEST(KeyCombinationNotation, HotKeyFormAccepts) {
  const Accepted cases[] = {
      {"Insert-t", kInsert, 't'},
      {"Numpad-/", kNumpad, '/'},
      {"Control-Numpad-+", kControlNumpad, '+'},
      {"Numpad--", kNumpad, '-'},
      {"Control-Numpad-Left_Arrow", kControlNumpad, kLeftArrow},
      {"Insert-Delete", kInsert, kDelete},       // Insert before a hyphen is a modifier
      {"Control-Insert", kControl, kInsertKey},  // and as the last word a key
      {"Shift-Alt", kShift, kAltKey},
      {"Windows-Application", {0, 0, 0, 0, 0, 1, 0}, kApplicationKey},
      {"Application-Windows", {0, 0, 0, 0, 0, 0, 1}, kWindowsKey},
      {"Numpad-Insert-Alt-Shift-Windows-Control-Application-Home", kEverything, kHome},
      {"Undefined", kNone, kNoKey},
      {"Control-Undefined", kControl, kNoKey},  // no key, the modifier stays
      {"numpad-shift-UNDEFINED", {0, 0, 1, 0, 1, 0, 0}, kNoKey},
  };
  for (const Accepted& c : cases) expect_accepted(c, KeyForm::hot_key);
}

// The message tells which part failed: "not a valid hot key" for a word before the key that is no
// modifier, "not a legal hot key action" for an empty key part, and "not a legal hot key" for a
// key part that names nothing.
TEST(KeyCombinationNotation, HotKeyFormRefusesWithItsThreeMessages) {
  const Refused cases[] = {
      {"Hyper-x", "Hyper-x is not a valid hot key.\n\n"},
      {"Control-Hyper-x", "Control-Hyper-x is not a valid hot key.\n\n"},
      {"Control--x", "Control--x is not a valid hot key.\n\n"},  // an empty word before "-x"
      {"--", "-- is not a valid hot key.\n\n"},
      {"-a", "-a is not a valid hot key.\n\n"},
      {"Left_Arrow-x", "Left_Arrow-x is not a valid hot key.\n\n"},
      {"Control-", "Control- is not a legal hot key action.\n\n"},
      {"Control-Shift-", "Control-Shift- is not a legal hot key action.\n\n"},
      {"", " is not a legal hot key action.\n\n"},
      {"F25", "F25 is not a legal hot key.\n\n"},
      {"Left", "Left is not a legal hot key.\n\n"},
      {"Control-F25", "Control-F25 is not a legal hot key.\n\n"},
      {"Control-ab", "Control-ab is not a legal hot key.\n\n"},
      {"Undefine", "Undefine is not a legal hot key.\n\n"},
  };
  for (const Refused& c : cases) expect_refused(c, KeyForm::hot_key);
}

// "Control-" passes here though the hot key form refuses it. Windows is no modifier in this form,
// yet as the last word it is still a key.
TEST(KeyCombinationNotation, CursorKeyFormAccepts) {
  const Accepted cases[] = {
      {"Control-Left_Arrow", kControl, kLeftArrow},
      {"Control-", kControl, kNoKey},  // an empty key part is no key
      {"Control-Shift-", kControlShift, kNoKey},
      {"Undefined", kNone, kNoKey},
      {"uNDEFINED", kNone, kNoKey},
      {"Control-Insert", kControl, kInsertKey},
      {"Shift-Windows", kShift, kWindowsKey},
  };
  for (const Accepted& c : cases) expect_accepted(c, KeyForm::cursor_key);
}

// A bad modifier word gives "cursor keys." and a bad key part gives "cursor key ." with a blank
// before the period; both are compared to the letter.
TEST(KeyCombinationNotation, CursorKeyFormRefusesWithItsTwoMessages) {
  const Refused cases[] = {
      {"Insert-Home", "Insert-Home is not a valid cursor keys.\n\n"},
      {"Numpad-Left_Arrow", "Numpad-Left_Arrow is not a valid cursor keys.\n\n"},
      {"Control-Windows-x", "Control-Windows-x is not a valid cursor keys.\n\n"},
      {"Hyper-x", "Hyper-x is not a valid cursor keys.\n\n"},
      {"Control--x", "Control--x is not a valid cursor key .\n\n"},  // the key part is -x
      {"--", "-- is not a valid cursor key .\n\n"},
      {"Control-Undefined", "Control-Undefined is not a valid cursor key .\n\n"},
      {"F25", "F25 is not a valid cursor key .\n\n"},
      {"Left", "Left is not a valid cursor key .\n\n"},
      {"Shift-Left", "Shift-Left is not a valid cursor key .\n\n"},
  };
  for (const Refused& c : cases) expect_refused(c, KeyForm::cursor_key);
}

// "Control-Control" is among the built texts: the first word sets the flag and the last gives key
// 258.
TEST(KeyCombinationNotation, KeyNameListGivesCodesFrom256On) {
  ASSERT_EQ(kKeyNames.size(), 50u);
  for (std::size_t place = 0; place < kKeyNames.size(); ++place) {
    const std::string name(kKeyNames[place]);
    const int code = kFirstNamedKey + static_cast<int>(place);
    expect_accepted({name, kNone, code}, KeyForm::hot_key);
    expect_accepted({"Control-" + name, kControl, code}, KeyForm::cursor_key);
  }
  for (int n = 1; n <= 24; ++n) {
    expect_accepted({"F" + std::to_string(n), kNone, kF1 + n - 1}, KeyForm::hot_key);
  }
}

// The comparison must use the whole word: 65 + 256 = 321 has the low byte of 'A' and still stays
// as it is.
TEST(KeyCombinationLetterFolding, OnlyUpperCaseLettersAreFoldedInTheImage) {
  struct Case {
    int stored;
    int folded;
  };
  const Case cases[] = {
      {'A', 'a'},
      {'R', 'r'},
      {'Z', 'z'},
      {'@', '@'},
      {'[', '['},
      {'r', 'r'},
      {0, 0},
      {-1, -1},
      {kLeftArrow, kLeftArrow},
      {65 + 256, 65 + 256},  // a named key whose low byte is a letter
  };
  for (const Case& c : cases) {
    SetImage image;
    // The filler makes a write beyond the two bytes of the word show up when the whole images are
    // compared.
    image.fill(0xAB);
    constexpr std::size_t kOffset = 140;
    write_word(image, kOffset, c.stored);
    SetImage expected = image;
    write_word(expected, kOffset, c.folded);
    EXPECT_EQ(fold_stored_key_code(image, kOffset), c.folded) << c.stored;
    EXPECT_EQ(image, expected) << c.stored;
  }
}

}  // namespace
}  // namespace tolvane
