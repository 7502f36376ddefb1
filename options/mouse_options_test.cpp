/*
 * Checks the mouse options one line at a time, treating the fifteen word options and the five
 * flags differently. Word options run through tables of accepted and refused values given to
 * shared checks; the flags appear in the refused table too, but what they store is tested here bit
 * by bit, because they share one byte. Those tests place a known value in that byte, apply lines
 * through apply_line and then look at the image, the counters and the console text. A job made
 * with group_job(false) writes values into its image, while group_job(true) only looks for them.
 */
#include "options/mouse_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "base/log.h"
#include "testing/checked_lines.h"
#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::mouse;
using testing::AcceptedWord;
using testing::RejectedValue;

// The block offset is included because the word offsets in the accepted table count from the start
// of the mouse block.
const testing::GroupUnderTest kGroup = {kMouseOptionNames, kMouseGroup, layout::kMouseBlock};

constexpr std::size_t kFlags = layout::kMouseBlock + field::kAttributeFlags;
// The byte after the flags, which the flag tests watch for stray writes.
constexpr std::size_t kNoOptionByte = layout::kMouseBlock + field::kNoOptionByte;

// At least one accepted value for every word option, every word of every list among them.
const AcceptedWord kAccepted[] = {
    {"Mouse_Voice", field::kVoice, "Off", 0},
    {"Mouse_Rate", field::kRate, "100", 100},
    {"Mouse_Rate", field::kRate, "007", 7},
    {"Mouse_Pitch", field::kPitch, "9", 9},
    {"Mouse_Tone", field::kTone, "b", 66},
    {"Mouse_Tone", field::kTone, "Z", 90},
    {"Mouse_Volume", field::kVolume, "0", 0},
    {"Mouse_Boundary", field::kBoundary, "full_screen", 0},
    {"Mouse_Boundary", field::kBoundary, "Active_Window", 1},
    {"Mouse_Boundary", field::kBoundary, "focus_window", 2},
    {"Mouse_Boundary", field::kBoundary, "USER_WINDOW", 3},
    {"Mouse_Buttons", field::kButtons, "off", 0},
    {"Pointer_Up_Delta", field::kPointerUpDelta, "99", 99},
    {"Pointer_Up_Delta", field::kPointerUpDelta, "0", 0},
    {"Pointer_Down_Delta", field::kPointerDownDelta, "12", 12},
    {"Pointer_Left_Delta", field::kPointerLeftDelta, "07", 7},
    {"Pointer_Right_Delta", field::kPointerRightDelta, "1", 1},
    {"Pointer_Identification", field::kPointerIdentification, "Off", 0},
    {"Pointer_Identification", field::kPointerIdentification, "on", 1},
    {"Pointer_Identification", field::kPointerIdentification, "Delayed", 2},
    {"Pointer_Identification", field::kPointerIdentification, "full_screen", 3},
    {"Pointer_Identification", field::kPointerIdentification, "Active_Window", 4},
    {"Mouse_Interruptability", field::kInterruptability, "move", 0},
    {"Mouse_Interruptability", field::kInterruptability, "Click_Buttons", 1},
    {"Mouse_Interruptability", field::kInterruptability, "Move_Or_Click_Buttons", 2},
    {"Mouse_Interruptability", field::kInterruptability, "Off", 3},
    {"Track_Mouse_With_Focus", field::kTrackMouseWithFocus, "On", 1},
    {"Up_Down_Speak", field::kUpDownSpeak, "character", 0},
    {"Up_Down_Speak", field::kUpDownSpeak, "Word", 1},
    {"Up_Down_Speak", field::kUpDownSpeak, "LINE", 2},
};

// The flags are left out of this table because they own a bit and not a word. Numbers are stored
// by value, so 007 gives 7, and list words are matched without regard to case, so USER_WINDOW
// gives 3.
TEST(MouseOptions, AcceptedWordValuesAreStoredInTheirOwnWordAndFound) {
  testing::expect_words_stored_and_found(kGroup, kAccepted);
}

// Each row holds the complete error text, including the single line break that ends the Mouse_Tone
// message where the others have two. Numbers must be plain digits within range, so -1, 5a, 1.5 and
// an empty value all fail. A word must match in full: Click is not enough for Click_Buttons, and
// Onn is not On.
const RejectedValue kRejected[] = {
    {"Mouse_Voice", "True", "Error: /t/app.t00 7: Value for Mouse_Voice should be On or Off.\n\n"},
    {"Mouse_Rate", "101",
     "Error: /t/app.t00 7: Value for Mouse_Rate must be between 1 and 100.\n\n"},
    {"Mouse_Pitch", "", "Error: /t/app.t00 7: Value for Mouse_Pitch must be between 0 and 9.\n\n"},
    {"Mouse_Tone", "5", "Error: /t/app.t00 7: Value for Mouse_Tone must be between A and Z.\n"},
    {"Mouse_Tone", "Ab", "Error: /t/app.t00 7: Value for Mouse_Tone must be between A and Z.\n"},
    {"Mouse_Tone", "", "Error: /t/app.t00 7: Value for Mouse_Tone must be between A and Z.\n"},
    {"Mouse_Volume", "10",
     "Error: /t/app.t00 7: Value for Mouse_Volume must be between 0 and 9.\n\n"},
    {"Mouse_Boundary", "Screen",
     "Error: /t/app.t00 7: Value for Mouse_Boundary must be Full_Screen, Active_Window, "
     "Focus_Window,  or User_Window.\n\n"},
    {"Mouse_Buttons", "2", "Error: /t/app.t00 7: Value for Mouse_Buttons should be On or Off.\n\n"},
    {"Pointer_Up_Delta", "100",
     "Error: /t/app.t00 7: Value for Pointer_Up_Delta must be between 0 and 99.\n\n"},
    {"Pointer_Down_Delta", "-1",
     "Error: /t/app.t00 7: Value for Pointer_Down_Delta must be between 0 and 99.\n\n"},
    {"Pointer_Left_Delta", "5a",
     "Error: /t/app.t00 7: Value for Pointer_Left_Delta must be between 0 and 99.\n\n"},
    {"Pointer_Right_Delta", "1.5",
     "Error: /t/app.t00 7: Value for Pointer_Right_Delta must be between 0 and 99.\n\n"},
    {"Pointer_Identification", "Delay",
     "Error: /t/app.t00 7: Value for Pointer_Identification must be Off, On, Delayed, "
     "Full_Screen,  or Active_Window.\n\n"},
    {"Mouse_Interruptability", "Click",
     "Error: /t/app.t00 7: Value for Mouse_Interruptability must be Move, Click_Buttons, "
     "Move_Or_Click_Buttons,  or Off.\n\n"},
    {"Track_Mouse_With_Focus", "Yes",
     "Error: /t/app.t00 7: Value for Track_Mouse_With_Focus should be On or Off.\n\n"},
    {"Up_Down_Speak", "Sentence",
     "Error: /t/app.t00 7: Value for Up_Down_Speak must be Character, Word,  or Line.\n\n"},
    {"Underline", "Yes", "Error: /t/app.t00 7: Value for Underline should be On or Off.\n\n"},
    {"Bold", "1", "Error: /t/app.t00 7: Value for Bold should be On or Off.\n\n"},
    {"Highlight", "", "Error: /t/app.t00 7: Value for Highlight should be On or Off.\n\n"},
    {"Italic", "Onn", "Error: /t/app.t00 7: Value for Italic should be On or Off.\n\n"},
    {"Strikeout", "True", "Error: /t/app.t00 7: Value for Strikeout should be On or Off.\n\n"},
};

// Covers flags as well as word options, so both kinds must refuse a value with the same text
// whether the job compiles or searches.
TEST(MouseOptions, RefusedValuesAreReportedAlikeInBothModes) {
  testing::expect_rejected_alike_in_both_modes(kGroup, kRejected);
}

// Pairs a flag option with the mask of its bit in the shared byte.
struct FlagCase {
  std::string_view name;
  std::uint8_t bit;
};

// Together these masks make 0x8F; the bits 0x10, 0x20 and 0x40 belong to none of the five options.
const FlagCase kFlagBits[] = {
    {"Italic", 0x01}, {"Strikeout", 0x02}, {"Underline", 0x04}, {"Bold", 0x08}, {"Highlight", 0x80},
};

// Each flag is one bit of the flags byte: On sets it and Off clears it whatever the other bits
// hold, and the byte after it is never touched.
TEST(MouseOptionsFlags, OnSetsAndOffClearsOnlyTheOptionsBit) {
  for (const FlagCase& c : kFlagBits) {
    SCOPED_TRACE(std::string(c.name));
    // All bits clear, all bits set, and a mix: 0x5A has the bits of Bold and Strikeout set and
    // those of Italic, Underline and Highlight clear, so some flags start on and others off.
    for (std::uint8_t held : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
      Job job = testing::group_job(false);
      write_byte(job.image, kFlags, held);
      // Copied after the held byte is written, so that the image differs from this copy only by
      // what the option lines do.
      SetImage expected = job.image;
      std::string on = "oN";
      testing::apply_line(job, kMouseGroup, testing::option_index(kGroup, c.name), on);
      // For Underline, 0x04, a held 0x5A becomes 0x5E. For Bold, 0x08, it stays 0x5A because the
      // bit was already set.
      write_byte(expected, kFlags, held | c.bit);
      EXPECT_EQ(job.image, expected) << "held " << int(held);
      std::string off = "OFF";
      testing::apply_line(job, kMouseGroup, testing::option_index(kGroup, c.name), off);
      // Off runs on the image that On left behind, yet the result can be worked out from the held
      // byte, since On changed at most the same bit. For Bold, 0x5A becomes 0x52.
      write_byte(expected, kFlags, held & ~c.bit);
      EXPECT_EQ(job.image, expected) << "held " << int(held);
      // A flag line that wrote a two-byte word instead of one byte could spill over into this
      // neighbour.
      EXPECT_EQ(read_byte(job.image, kNoOptionByte), 0xAA);
      EXPECT_EQ(job.file.error_count, 0);
      EXPECT_EQ(log_console_text(job.log), "");
    }
  }
}

TEST(MouseOptionsFlags, BoldItalicThenBoldOffLeavesItalicAlone) {
  Job job = testing::group_job(false);
  // Starts from zero so that the final byte shows the effect of the three lines alone.
  write_byte(job.image, kFlags, 0);
  const std::pair<std::string_view, std::string> lines[] = {
      {"Bold", "On"}, {"Italic", "On"}, {"Bold", "Off"}};
  for (const auto& [name, value] : lines) {
    std::string text = value;
    testing::apply_line(job, kMouseGroup, testing::option_index(kGroup, name), text);
  }
  // The byte goes from 0x08 to 0x09 and ends at 0x01, Italic's bit.
  EXPECT_EQ(read_byte(job.image, kFlags), 0x01);
}

// A flag search compares one bit, so the rest of the byte must not influence the answer in either
// direction.
TEST(MouseOptionsFlags, SearchMatchesOnForASetBitAndOffForAClearOne) {
  struct Case {
    std::string_view name;
    std::string value;
    // The whole flag byte before the search. 0x7F has all bits but Highlight's, and 0xFE all but
    // Italic's, so a test of the wrong bit would give the opposite answer.
    std::uint8_t held;
    // One line can add one match at most, so this is 1 or 0.
    int matches;
  };
  const Case cases[] = {
      {"Underline", "Off", 0x80, 1}, {"Underline", "Off", 0x04, 0}, {"Underline", "on", 0x04, 1},
      {"Highlight", "On", 0x80, 1},  {"Highlight", "On", 0x7F, 0},  {"Italic", "off", 0xFE, 1},
      {"Strikeout", "On", 0x02, 1},  {"Bold", "Off", 0x08, 0},
  };
  for (const Case& c : cases) {
    // Passing true makes this a search job, which counts matches and leaves the image as it was.
    Job job = testing::group_job(true);
    write_byte(job.image, kFlags, c.held);
    const SetImage before = job.image;
    std::string value = c.value;
    testing::apply_line(job, kMouseGroup, testing::option_index(kGroup, c.name), value);
    EXPECT_EQ(job.file.match_count, c.matches) << c.name << " = " << c.value << " " << int(c.held);
    EXPECT_EQ(job.image, before);
    // A value that is not found is a normal outcome of a search and is not counted as an error.
    EXPECT_EQ(job.file.error_count, 0);
  }
}

// The first letter of ab would be a good tone by itself, so the check has to look at the whole
// value.
TEST(MouseOptions, ToneRefusesALetterWithMoreAfterIt) {
  Job job = testing::group_job(false);
  std::string value = "ab";
  CheckedValue checked;
  testing::apply_line(job, kMouseGroup, testing::option_index(kGroup, "Mouse_Tone"), value,
                      &checked);
  // The refusal shows up both in the result handed back to the caller and in the job's error
  // count.
  EXPECT_FALSE(checked.valid);
  EXPECT_EQ(job.file.error_count, 1);
}

}  // namespace
}  // namespace tolvane
