/*
 * Checks the global settings one line at a time, without running whole jobs. Two tables drive most
 * of it: accepted values with the word and number they must produce, and refused values with the
 * exact error text. Shared helpers run each table against the group described by kGroup. The last
 * test looks at the value text instead of the stored number, because Include_Window_With_Box
 * rewrites it.
 */
#include "options/global_options.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "testing/checked_lines.h"
#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::global;
using testing::AcceptedWord;
using testing::RejectedValue;

// Ties the option names to the group and to the block's offset, so table rows can give an option
// by name and a field relative to the block.
const testing::GroupUnderTest kGroup = {kGlobalOptionNames, kGlobalGroup, layout::kGlobalBlock};

// At least one accepted value for every option, every word of every list among them.
const AcceptedWord kAccepted[] = {
    {"Global_Settings", field::kGlobalSettings, "voice_and_verbosity", 0},
    {"Global_Settings", field::kGlobalSettings, "Off", 1},
    {"Global_Settings", field::kGlobalSettings, "VOICE", 2},
    {"Global_Settings", field::kGlobalSettings, "verbosity", 3},
    {"Voice", field::kVoice, "off", 0},
    {"Hot_Keys", field::kHotKeys, "On", 1},
    {"Cursor_Keys", field::kCursorKeys, "OFF", 0},
    {"Include_Box_In_Light_Bar", field::kIncludeBoxInLightBar, "on", 1},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox, "none", -1},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox, "None", -1},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox, "0", 0},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox, "07", 7},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox, "49", 49},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox, "\xFF", -1},
    {"Include_Window_With_Box", field::kIncludeWindowWithBox,
     "\xFF"
     "5",
     -1},
    {"Marked_Text", field::kMarkedText, "auto", 0},
    {"Marked_Text", field::kMarkedText, "light_bar", 1},
    {"Character_Dictionary", field::kCharacterDictionary, "Off", 0},
    {"Key_Label_Dictionary", field::kKeyLabelDictionary, "off", 0},
    {"Exception_Dictionary", field::kExceptionDictionary, "Off", 0},
    {"Graphic_Dictionary", field::kGraphicDictionary, "off", 0},
    {"Graphic_Dictionary", field::kGraphicDictionary, "Dictionary_Only", 1},
    {"Graphic_Dictionary", field::kGraphicDictionary, "on", 2},
    {"Graphic_Dictionary", field::kGraphicDictionary, "graphic_only", 3},
    {"Color_Dictionary", field::kColorDictionary, "Off", 0},
    {"Color_Dictionary", field::kColorDictionary, "exact_only", 1},
    {"Color_Dictionary", field::kColorDictionary, "Exact_Or_Closest", 2},
    {"Allow_Speak_Windows_In_Edit_Boxes", field::kAllowSpeakWindowsInEditBoxes, "On", 1},
    {"Cursor_Delay", field::kCursorDelay, "1", 1},
    {"Cursor_Delay", field::kCursorDelay, "99", 99},
    {"Trigger_Delay", field::kTriggerDelay, "03", 3},
    {"Space_Threshold", field::kSpaceThreshold, "9", 9},
    {"Space_Threshold", field::kSpaceThreshold, "1", 1},
    {"Auto_Speak_Tooltips", field::kAutoSpeakTooltips, "OFF", 0},
    {"Auto_Speak_Tooltips", field::kAutoSpeakTooltips, "Auto", 1},
    {"Auto_Speak_Tooltips", field::kAutoSpeakTooltips, "on", 2},
    {"MSAA_Application_Mode", field::kMSAAApplicationMode, "On", 1},
};

// The rows cover more than spelling: letter case is ignored (VOICE gives 2), a leading zero is
// allowed within the length limit (03 gives 3), and a window value that begins with 0xFF gives -1
// whatever follows it.
TEST(GlobalOptions, AcceptedValuesAreStoredInTheirOwnWordAndFound) {
  testing::expect_words_stored_and_found(kGroup, kAccepted);
}

// Must stay above kRejected, which uses it: objects in one source file are initialised in the
// order they are defined. The path and the 7 are the file name and line number at the head of each
// reported error.
const std::string kWindowBoxError =
    "Error: /t/app.t00 7: Value for Include_Window_With_Box must be None or between 0 and "
    "49.\n\n";

// Each row is an option, a refused value and the complete message. Near misses show that whole
// words are compared: "Of" is too short, "On_" too long, and "Graphic" is only the start of
// Graphic_Only. An empty value is refused too. Window value -1 is refused although None is stored
// as that number, and 007 is refused for its length although 7 is in range.
const RejectedValue kRejected[] = {
    {"Global_Settings", "Loud",
     "Error: /t/app.t00 7: Value for Global_Settings should be Voice_and_Verbosity, Off, Voice,  "
     "or Verbosity.\n\n"},
    {"Voice", "Yes", "Error: /t/app.t00 7: Value for Voice should be On or Off.\n\n"},
    {"Hot_Keys", "", "Error: /t/app.t00 7: Value for Hot_Keys should be On or Off.\n\n"},
    {"Cursor_Keys", "1", "Error: /t/app.t00 7: Value for Cursor_Keys should be On or Off.\n\n"},
    {"Include_Box_In_Light_Bar", "True",
     "Error: /t/app.t00 7: Value for Include_Box_In_Light_Bar should be On or Off.\n\n"},
    {"Include_Window_With_Box", "50", kWindowBoxError},
    {"Include_Window_With_Box", "-1", kWindowBoxError},
    {"Include_Window_With_Box", "007", kWindowBoxError},
    {"Include_Window_With_Box", "", kWindowBoxError},
    {"Include_Window_With_Box", "Nothing", kWindowBoxError},
    {"Include_Window_With_Box", "None_", kWindowBoxError},
    {"Marked_Text", "Box",
     "Error: /t/app.t00 7: Value for Marked_Text should be Auto or Light_Bar.\n\n"},
    {"Character_Dictionary", "Dictionary",
     "Error: /t/app.t00 7: Value for Character_Dictionary should be On or Off.\n\n"},
    {"Key_Label_Dictionary", "No",
     "Error: /t/app.t00 7: Value for Key_Label_Dictionary should be On or Off.\n\n"},
    {"Exception_Dictionary", "On_",
     "Error: /t/app.t00 7: Value for Exception_Dictionary should be On or Off.\n\n"},
    {"Graphic_Dictionary", "Graphic",
     "Error: /t/app.t00 7: Value for Graphic_Dictionary should be Off, Dictionary_Only, On,  or "
     "Graphic_Only.\n\n"},
    {"Color_Dictionary", "Closest",
     "Error: /t/app.t00 7: Value for Color_Dictionary should be Off, Exact_Only,  or "
     "Exact_Or_Closest.\n\n"},
    {"Allow_Speak_Windows_In_Edit_Boxes", "Of",
     "Error: /t/app.t00 7: Value for Allow_Speak_Windows_In_Edit_Boxes should be On or Off.\n\n"},
    {"Cursor_Delay", "0",
     "Error: /t/app.t00 7: Value for Cursor_Delay must be between 1 and 99.\n\n"},
    {"Cursor_Delay", "100",
     "Error: /t/app.t00 7: Value for Cursor_Delay must be between 1 and 99.\n\n"},
    {"Trigger_Delay", "x",
     "Error: /t/app.t00 7: Value for Trigger_Delay must be between 1 and 99.\n\n"},
    {"Space_Threshold", "10",
     "Error: /t/app.t00 7: Value for Space_Threshold must be between 1 and 9.\n\n"},
    {"Space_Threshold", "0",
     "Error: /t/app.t00 7: Value for Space_Threshold must be between 1 and 9.\n\n"},
    {"Auto_Speak_Tooltips", "Sometimes",
     "Error: /t/app.t00 7: Value for Auto_Speak_Tooltips must be Off, Auto,  or On.\n\n"},
    {"MSAA_Application_Mode", "Yes",
     "Error: /t/app.t00 7: Value for MSAA_Application_Mode should be On or Off.\n\n"},
};

// A bad value has to give the same message whether the line is being compiled or searched for, so
// one expected text per row serves both modes.
TEST(GlobalOptions, RefusedValuesAreReportedAlikeInBothModes) {
  testing::expect_rejected_alike_in_both_modes(kGroup, kRejected);
}

// None becomes the byte 0xFF and then "-1" in the value text, so that a search listing shows
// -1; a value that begins with 0xFF is rewritten the same way. Other values stay as written.
TEST(GlobalOptionsWindowBox, NoneIsRewrittenToMinusOneInTheValueText) {
  // The value as typed and the text it must have become once the line has been checked.
  struct Case {
    std::string value;
    std::string after;
  };
  // The 0xFF and the 7 are separate literals because a hex escape takes in every hex digit that
  // follows: "\xFF7" would be read as one escape too large for a char. The 7 is dropped by the
  // rewriting. The last row shows that a refused value, 50, keeps its text.
  const Case cases[] = {
      {"none", "-1"},
      {"NONE", "-1"},
      {"\xFF", "-1"},
      {"\xFF"
       "7",
       "-1"},
      {"07", "07"},
      {"50", "50"},
  };
  // The rewriting belongs to checking the value, so it must happen when compiling as well as when
  // searching.
  for (bool search_mode : {false, true}) {
    for (const Case& c : cases) {
      // A new job for each case keeps errors and matches of earlier cases from carrying over.
      Job job = testing::group_job(search_mode);
      // The table is const and is gone through once per mode, so each run works on its own copy of
      // the text.
      std::string value = c.value;
      CheckedValue checked;
      // The index is looked up by name, so reordering the rules does not break the test. The
      // checked text comes back through the last argument.
      testing::apply_line(job, kGlobalGroup,
                          testing::option_index(kGroup, "Include_Window_With_Box"), value,
                          &checked);
      // The failure note prints the expected text and not the typed one, which may hold the
      // unprintable byte 0xFF.
      EXPECT_EQ(checked.shown, c.after) << c.after;
    }
  }
}

}  // namespace
}  // namespace tolvane
