/*
 * Checks how the verbosity options turn the text of a setting into a stored number, and what they
 * report when the text is refused. Two tables drive the first two tests: one pairs an option and a
 * word with the field and number expected, the other pairs an option and a bad word with the exact
 * message expected. Shared helpers walk the tables against one description of the group, so a new
 * case is a new row and needs no new code. The last test goes past the tables and applies a line
 * by index, comparing the whole settings image before and after.
 */
#include "options/verbosity_options.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "testing/checked_lines.h"
#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::verbosity;
using testing::AcceptedWord;
using testing::RejectedValue;

// Ties together the option names, the group and the layout block that the table tests work on. The
// field constants in the accepted rows come from the layout of this same group, so a row must not
// borrow a field of another group.
const testing::GroupUnderTest kGroup = {kVerbosityOptionNames, kVerbosityGroup,
                                        layout::kVerbosityBlock};

// Every word of every list, both counts at their bounds, and Off/On in any case; the option
// Include_Type is Off/On, while "Include_Type" is a word of the acronym list.
const AcceptedWord kAccepted[] = {
    {"Menu_Opened", field::kMenuOpened, "on", 1},
    {"Menu_Opened", field::kMenuOpened, "ON", 1},
    {"Menu_Opened", field::kMenuOpened, "oFF", 0},
    {"Top/Bottom_Index", field::kTopBottomIndex, "On", 1},
    {"Include_Type", field::kIncludeType, "On", 1},
    {"Mouse_Line_Change", field::kMouseLineChange, "On", 1},
    {"Mouse_Clip_Change", field::kMouseClipChange, "On", 1},
    {"Switch_Synthesizer_Language_Automatically", field::kSwitchSynthesizerLanguageAutomatically,
     "Off", 0},
    {"Menu_Shortcuts", field::kMenuShortcuts, "Off", 0},
    {"Menu_Shortcuts", field::kMenuShortcuts, "before_option", 1},
    {"Menu_Shortcuts", field::kMenuShortcuts, "After_Option", 2},
    {"Shortcuts", field::kShortcuts, "before_option", 1},
    {"Shortcuts", field::kShortcuts, "AFTER_OPTION", 2},
    {"Listview_Headers", field::kListviewHeaders, "don't_include_listview_headers", 0},
    {"Listview_Headers", field::kListviewHeaders, "Include_Listview_Headers_Excluding_First_Column",
     1},
    {"Listview_Headers", field::kListviewHeaders, "Include_Listview_Headers", 2},
    {"Acronyms_Abbreviations", field::kAcronymsAbbreviations, "Do_Not_Indicate", 0},
    {"Acronyms_Abbreviations", field::kAcronymsAbbreviations, "Include_Type", 1},
    {"Acronyms_Abbreviations", field::kAcronymsAbbreviations, "expand", 2},
    {"Acronyms_Abbreviations", field::kAcronymsAbbreviations, "Replace", 3},
    {"Suspend_Page_Refresh", field::kSuspendPageRefresh, "Suspend_Off", 0},
    {"Suspend_Page_Refresh", field::kSuspendPageRefresh, "suspend_all", 1},
    {"Suspend_Page_Refresh", field::kSuspendPageRefresh, "Suspend_Flash", 2},
    {"Read_When_Page_is_Loaded", field::kReadWhenPageIsLoaded, "First_24_Lines", 0},
    {"Read_When_Page_is_Loaded", field::kReadWhenPageIsLoaded, "entire_page", 1},
    {"Read_When_Page_is_Loaded", field::kReadWhenPageIsLoaded, "Don't_Auto_Read", 2},
    {"Identify_Tables", field::kIdentifyTables, "Do_Not_Indicate", 0},
    {"Identify_Tables", field::kIdentifyTables, "Insert_Beginning_End_Message", 1},
    {"Identify_Tables", field::kIdentifyTables, "insert_beginning_end_message_smart", 2},
    {"Header_Mode", field::kHeaderMode, "Off", 0},
    {"Header_Mode", field::kHeaderMode, "Attribute_Only", 1},
    {"Header_Mode", field::kHeaderMode, "Column", 2},
    {"Header_Mode", field::kHeaderMode, "row", 3},
    {"Header_Mode", field::kHeaderMode, "Column_Or_Row", 4},
    {"Header_Mode", field::kHeaderMode, "Column_And_Row", 5},
    {"Header_Mode", field::kHeaderMode, "RX_CY", 6},
    {"Next_Text_Minimum_Length", field::kNextTextMinimumLength, "1", 1},
    {"Next_Text_Minimum_Length", field::kNextTextMinimumLength, "255", 255},
    {"Next_Text_Consecutive", field::kNextTextConsecutive, "1", 1},
    {"Next_Text_Consecutive", field::kNextTextConsecutive, "255", 255},
    {"Next_Text_Consecutive", field::kNextTextConsecutive, "007", 7},
};

// The whole word decides, not its beginning: Insert_Beginning_End_Message must give 1 and the same
// word with _Smart must give 2. Counts are read as decimal with leading zeros allowed up to three
// characters, so 007 must be stored as 7. Several rows share a field, such as the seven of
// Header_Mode with 0 to 6.
TEST(VerbosityOptions, AcceptedValuesAreStoredInTheirOwnWordAndFound) {
  testing::expect_words_stored_and_found(kGroup, kAccepted);
}

// Messages are compared as exact text, so the two spaces before "or" in the word lists and the two
// line ends belong to the expectation. Each word list is given in the order of its stored numbers:
// Off, Before_Option, After_Option stand for 0, 1, 2. The near misses matter most: Before is only
// the start of a word, Before Option has a space for the underscore, and 0001 is refused although
// its value 1 is in range, because it has four characters.
const RejectedValue kRejected[] = {
    {"Menu_Opened", "Yes", "Error: /t/app.t00 7: Value for Menu_Opened should be On or Off.\n\n"},
    {"Menu_Opened", "1", "Error: /t/app.t00 7: Value for Menu_Opened should be On or Off.\n\n"},
    {"Include_Type", "True",
     "Error: /t/app.t00 7: Value for Include_Type should be On or Off.\n\n"},
    {"Top/Bottom_Index", "",
     "Error: /t/app.t00 7: Value for Top/Bottom_Index should be On or Off.\n\n"},
    {"Menu_Shortcuts", "Before",
     "Error: /t/app.t00 7: Value for Menu_Shortcuts should be Off, Before_Option,  or "
     "After_Option.\n\n"},
    {"Shortcuts", "Before Option",
     "Error: /t/app.t00 7: Value for Shortcuts should be Off, Before_Option,  or "
     "After_Option.\n\n"},
    {"Listview_Headers", "On",
     "Error: /t/app.t00 7: Value for Listview_Headers should be Don't_Include_Listview_Headers, "
     "Include_Listview_Headers_Excluding_First_Column,  or Include_Listview_Headers.\n\n"},
    {"Acronyms_Abbreviations", "Off",
     "Error: /t/app.t00 7: Value for Acronyms_Abbreviations should be Do_Not_Indicate, "
     "Include_Type, Expand,  or Replace.\n\n"},
    {"Suspend_Page_Refresh", "Off",
     "Error: /t/app.t00 7: Value for Suspend_Page_Refresh should be Suspend_Off, Suspend_All,  "
     "or Suspend_Flash.\n\n"},
    {"Read_When_Page_is_Loaded", "First_25_Lines",
     "Error: /t/app.t00 7: Value for Read_When_Page_is_Loaded should be First_24_Lines, "
     "Entire_Page,  or Don't_Auto_Read.\n\n"},
    {"Identify_Tables", "",
     "Error: /t/app.t00 7: Value for Identify_Tables should be Do_Not_Indicate, "
     "Insert_Beginning_End_Message,  or Insert_Beginning_End_Message_Smart.\n\n"},
    {"Header_Mode", "Both",
     "Error: /t/app.t00 7: Value for Header_Mode should be Off, Attribute_Only, Column, Row, "
     "Column_Or_Row, Column_And_Row,  or Rx_Cy.\n\n"},
    {"Next_Text_Minimum_Length", "0",
     "Error: /t/app.t00 7: Value for Next_Text_Minimum_Length must be between 1 and 255.\n\n"},
    {"Next_Text_Consecutive", "0",
     "Error: /t/app.t00 7: Value for Next_Text_Consecutive must be between 1 and 255.\n\n"},
    {"Next_Text_Consecutive", "256",
     "Error: /t/app.t00 7: Value for Next_Text_Consecutive must be between 1 and 255.\n\n"},
    {"Next_Text_Consecutive", "0001",
     "Error: /t/app.t00 7: Value for Next_Text_Consecutive must be between 1 and 255.\n\n"},
    {"Next_Text_Consecutive", "",
     "Error: /t/app.t00 7: Value for Next_Text_Consecutive must be between 1 and 255.\n\n"},
};

// A row holds one message and no mode, so wording that differed between the modes could not pass
// here.
TEST(VerbosityOptions, RefusedValuesAreReportedAlikeInBothModes) {
  testing::expect_rejected_alike_in_both_modes(kGroup, kRejected);
}

// The value On is one that an Off/On option accepts, so only the index can be the reason that
// nothing is stored. Each index gets a fresh job, and the image is copied before the line is
// applied, so the comparison covers every setting and not just this group. The log must stay
// empty, unlike for a refused value, which is reported. The index 100 has to stay beyond the end
// of the name table for this test to mean anything.
TEST(VerbosityOptions, AnIndexOutsideTheTableChangesNothing) {
  for (int index : {-1, 100}) {
    Job job = testing::group_job(false);
    const SetImage before = job.image;
    std::string value = "On";
    testing::apply_line(job, kVerbosityGroup, index, value);
    EXPECT_EQ(job.image, before);
    EXPECT_EQ(log_console_text(job.log), "");
  }
}

}  // namespace
}  // namespace tolvane
