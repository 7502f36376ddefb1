/*
 * Checks the key options one line at a time. Two tables drive most of it: accepted values with the
 * number each must leave in its word, and refused values with the exact error text, each handed
 * with kGroup to a shared check. The last two tests call apply_line directly on a job of their
 * own, one to see how a tone letter is shown and kept, the other to see that an index beyond the
 * table does nothing.
 */
#include "options/keyboard_echo_options.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "testing/checked_lines.h"
#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::key;
using testing::AcceptedWord;
using testing::RejectedValue;

// Field offsets in the table below count from the start of the key block, which is why the block's
// offset travels with the names and the group.
const testing::GroupUnderTest kGroup = {kKeyOptionNames, kKeyGroup, layout::kKeyBlock};

// At least one accepted value for every option, every word of every list among them.
const AcceptedWord kAccepted[] = {
    {"Key_Voice", field::kVoice, "off", 0},
    {"Key_Voice", field::kVoice, "ON", 1},
    {"Key_Rate", field::kRate, "030", 30},
    {"Key_Rate", field::kRate, "1", 1},
    {"Key_Rate", field::kRate, "100", 100},
    {"Key_Pitch", field::kPitch, "0", 0},
    {"Key_Pitch", field::kPitch, "9", 9},
    {"Key_Tone", field::kTone, "z", 90},
    {"Key_Tone", field::kTone, "A", 65},
    {"Key_Volume", field::kVolume, "7", 7},
    {"Key_Textual", field::kTextual, "Off", 0},
    {"Key_Textual", field::kTextual, "dictionary", 1},
    {"Key_Math", field::kMath, "On", 2},
    {"Key_Miscellaneous", field::kMiscellaneous, "DICTIONARY", 1},
    {"Key_Space", field::kSpace, "off", 0},
    {"Key_Control", field::kControl, "Off", 0},
    {"Key_Control", field::kControl, "dictionary_only", 1},
    {"Key_Control", field::kControl, "ascii", 2},
    {"Key_Control", field::kControl, "Say_Control", 3},
    {"Key_Enhanced", field::kEnhanced, "Dictionary_Only", 1},
    {"Key_Enhanced", field::kEnhanced, "ASCII", 2},
    {"Key_Enhanced", field::kEnhanced, "describe", 3},
    {"Function_Keys", field::kFunctionKeys, "On", 1},
    {"Toggle_Keys", field::kToggleKeys, "off", 0},
    {"Cursor_Movement", field::kCursorMovement, "on", 1},
    {"Key_Enhancements", field::kKeyEnhancements, "On", 1},
    {"Escape_Key", field::kEscapeKey, "oN", 1},
    {"Enter_Key", field::kEnterKey, "On", 1},
    {"Enable_Both_Inserts_As_Modifier", field::kEnableBothInsertsAsModifier, "on", 1},
    {"Capitals", field::kCapitals, "undefined", 0},
    {"Capitals", field::kCapitals, "say_cap", 1},
    {"Capitals", field::kCapitals, "Pitch", 2},
    {"Interruptability", field::kInterruptability, "All_Keys", 0},
    {"Interruptability", field::kInterruptability, "cursor_keys_off", 1},
    {"Interruptability", field::kInterruptability, "Cursor_Keys_Only", 2},
    {"Interruptability", field::kInterruptability, "Control_Or_Alt", 3},
    {"Interruptability", field::kInterruptability, "off", 4},
    {"Word_Mode", field::kWordMode, "Off", 0},
    {"Word_Mode", field::kWordMode, "On", 1},
    {"Word_Mode", field::kWordMode, "ON_WITH_NUMBERS", 2},
};

// Letter case must not matter, so oN stores 1 just as On does. Leading zeros are taken, 030 giving
// 30, and both ends of a range count as inside it, such as 1 and 100 for Key_Rate.
TEST(KeyboardEchoOptions, AcceptedValuesAreStoredInTheirOwnWordAndFound) {
  testing::expect_words_stored_and_found(kGroup, kAccepted);
}

// Each row gives the option, the refused value and the complete error text, down to the line
// breaks at its end. The values sit close to good ones: 0 and 1000 lie outside 1 to 100, +5 fails
// for its sign although 5 is in range, Say_Caps is one letter longer than Say_Cap, and Say_Control
// belongs to Key_Control, not Key_Enhanced.
const RejectedValue kRejected[] = {
    {"Key_Voice", "Yes", "Error: /t/app.t00 7: Value for Key_Voice should be On or Off.\n\n"},
    {"Key_Rate", "1000", "Error: /t/app.t00 7: Value for Key_Rate must be between 1 and 100.\n\n"},
    {"Key_Rate", "0", "Error: /t/app.t00 7: Value for Key_Rate must be between 1 and 100.\n\n"},
    {"Key_Pitch", "10", "Error: /t/app.t00 7: Value for Key_Pitch must be between 0 and 9.\n\n"},
    {"Key_Tone", "Zz", "Error: /t/app.t00 7: Value for Key_Tone must be between A and Z.\n"},
    {"Key_Tone", "5", "Error: /t/app.t00 7: Value for Key_Tone must be between A and Z.\n"},
    {"Key_Tone", "", "Error: /t/app.t00 7: Value for Key_Tone must be between A and Z.\n"},
    {"Key_Volume", "+5", "Error: /t/app.t00 7: Value for Key_Volume must be between 0 and 9.\n\n"},
    {"Key_Textual", "Dictionary_Only",
     "Error: /t/app.t00 7: Value for Key_Textual should be On,Dictionary, or Off.\n\n"},
    {"Key_Space", "",
     "Error: /t/app.t00 7: Value for Key_Space should be On,Dictionary, or Off.\n\n"},
    {"Key_Control", "On",
     "Error: /t/app.t00 7: Value for Key_Control must be Off, Dictionary_Only, ASCII,  or "
     "Say_Control.\n\n"},
    {"Key_Enhanced", "Say_Control",
     "Error: /t/app.t00 7: Value for Key_Enhanced must be Off, Dictionary_Only, ASCII,  or "
     "Describe.\n\n"},
    {"Enter_Key", "1", "Error: /t/app.t00 7: Value for Enter_Key should be On or Off.\n\n"},
    {"Capitals", "Off",
     "Error: /t/app.t00 7: Value for Capitals must be Undefined, Say_Cap, or Pitch.\n\n"},
    {"Capitals", "Say_Caps",
     "Error: /t/app.t00 7: Value for Capitals must be Undefined, Say_Cap, or Pitch.\n\n"},
    {"Interruptability", "None",
     "Error: /t/app.t00 7: Value for Interruptability must be All_Keys, Cursor_Keys_Off, "
     "Cursor_Keys_Only, Control_Or_Alt,  or Off,\n\n"},
    {"Word_Mode", "On_With_Acronyms",
     "Error: /t/app.t00 7: Value for Word_Mode must be Off, On,  or On_with_Numbers.\n\n"},
};

TEST(KeyboardEchoOptions, RefusedValuesAreReportedAlikeInBothModes) {
  testing::expect_rejected_alike_in_both_modes(kGroup, kRejected);
}

// Applies a good letter and then a bad value to the same job, so the second line also shows what a
// refusal leaves behind.
TEST(KeyboardEchoOptions, ToneIsListedWithItsLetterRaised) {
  Job job = testing::group_job(false);
  std::string value = "z";
  CheckedValue checked;
  // The last argument receives the outcome of the check, including the text to show for the value.
  testing::apply_line(job, kKeyGroup, testing::option_index(kGroup, "Key_Tone"), value, &checked);
  EXPECT_EQ(checked.shown, "Z");
  std::string longer = "zz";
  testing::apply_line(job, kKeyGroup, testing::option_index(kGroup, "Key_Tone"), longer);
  // The word still holds 90 from the first line. Taking only the first letter of zz would give the
  // same number, so it is the error count below that proves the refusal.
  EXPECT_EQ(read_word(job.image, layout::kKeyBlock + field::kTone), 'Z');
  // One error for two lines: z was accepted and zz was not.
  EXPECT_EQ(job.file.error_count, 1);
}

TEST(KeyboardEchoOptions, AnIndexOutsideTheTableChangesNothing) {
  // The nearest indexes on either side of the table, whose 21 options run from 0 to 20.
  for (int index : {-1, 21}) {
    Job job = testing::group_job(false);
    const SetImage before = job.image;
    // On is a good value for many of the key options, so nothing about the value itself accounts
    // for the line having no effect.
    std::string value = "On";
    testing::apply_line(job, kKeyGroup, index, value);
    EXPECT_EQ(job.image, before);
    // An index outside the table is passed over silently: it counts as no error and prints
    // nothing.
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_EQ(log_console_text(job.log), "");
  }
}

}  // namespace
}  // namespace tolvane
