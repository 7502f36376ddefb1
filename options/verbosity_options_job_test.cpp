// Verbosity options through whole jobs on real files: compiled into a set file, then searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::verbosity;

// Counted from the start of the file, unlike Setting::field, which counts from the start of the
// block and has the block offset added where it is used.
constexpr std::size_t kNoOptionWord = layout::kVerbosityBlock + field::kNoOptionWord;

// One option line with its two expected results: the number a compile stores and the text a search
// prints. Keeping them in one row lets a single loop build the source, the expected image and the
// expected listing in the same order.
struct Setting {
  // The source line as typed, without a line end; the test adds that. The rows mix On, on and ON,
  // so they also show that the case of a value does not change the stored number.
  const char* line;
  std::size_t field;  // the word it sets inside the verbosity block
  // The number expected in the word, such as 2 for After_Option or 7 for 007. It has to differ
  // from the option's default, or a compile that skipped the option would go unnoticed.
  int stored;
  // The option name comes out in lower case while the value keeps its typed form: 007 is listed as
  // 007 and not as 7, and rx_cy stays rx_cy.
  const char* listed;  // the search listing line
};

// Every verbosity option with a value other than its default, in the order of their words in
// the block. The option Include_Type is Off/On; "Include_Type" is also a word of the list of
// Acronyms_Abbreviations.
const Setting kSettings[] = {
    {"Menu_Opened = On", field::kMenuOpened, 1, "menu_opened = On"},
    {"Menu_Closed = off", field::kMenuClosed, 0, "menu_closed = off"},
    {"Menu_Option = OFF", field::kMenuOption, 0, "menu_option = OFF"},
    {"Menu_Shortcuts = After_Option", field::kMenuShortcuts, 2, "menu_shortcuts = After_Option"},
    {"Accelerators = Off", field::kAccelerators, 0, "accelerators = Off"},
    {"Descriptions = off", field::kDescriptions, 0, "descriptions = off"},
    {"Read_New_Pulldown = ON", field::kReadNewPulldown, 1, "read_new_pulldown = ON"},
    {"Mouse_In = On", field::kMouseIn, 1, "mouse_in = On"},
    {"Mouse_Out = on", field::kMouseOut, 1, "mouse_out = on"},
    {"Mouse_Clip_Change = ON", field::kMouseClipChange, 1, "mouse_clip_change = ON"},
    {"Mouse_Line_Change = On", field::kMouseLineChange, 1, "mouse_line_change = On"},
    {"Mouse_Window_Change = on", field::kMouseWindowChange, 1, "mouse_window_change = on"},
    {"Activated = ON", field::kActivated, 1, "activated = ON"},
    {"Activated_Window_Type = Off", field::kActivatedWindowType, 0, "activated_window_type = Off"},
    {"Window_Title = off", field::kWindowTitle, 0, "window_title = off"},
    {"Entire_Window_If_Message_Box = OFF", field::kEntireWindowIfMessageBox, 0,
     "entire_window_if_message_box = OFF"},
    {"Entire_Window_If_Dialog = Off", field::kEntireWindowIfDialog, 0,
     "entire_window_if_dialog = Off"},
    {"Focused = on", field::kFocused, 1, "focused = on"},
    {"Focus_Window_Type = OFF", field::kFocusWindowType, 0, "focus_window_type = OFF"},
    {"Focus_Window_Type_First = Off", field::kFocusWindowTypeFirst, 0,
     "focus_window_type_first = Off"},
    {"Focus_Field_Name = off", field::kFocusFieldName, 0, "focus_field_name = off"},
    {"Focus_Field_Data = OFF", field::kFocusFieldData, 0, "focus_field_data = OFF"},
    {"Focus_Custom_Control = Off", field::kFocusCustomControl, 0, "focus_custom_control = Off"},
    {"Shortcuts = After_Option", field::kShortcuts, 2, "shortcuts = After_Option"},
    {"Top/Bottom_Index = on", field::kTopBottomIndex, 1, "top/bottom_index = on"},
    {"Current_Index = OFF", field::kCurrentIndex, 0, "current_index = OFF"},
    {"Silence_Password_Edit_Boxes = Off", field::kSilencePasswordEditBoxes, 0,
     "silence_password_edit_boxes = Off"},
    {"Listview_Headers = Include_Listview_Headers", field::kListviewHeaders, 2,
     "listview_headers = Include_Listview_Headers"},
    {"Color_Changes = on", field::kColorChanges, 1, "color_changes = on"},
    {"Font_Changes = OFF", field::kFontChanges, 0, "font_changes = OFF"},
    {"Size_Changes = Off", field::kSizeChanges, 0, "size_changes = Off"},
    {"Style_Changes = off", field::kStyleChanges, 0, "style_changes = off"},
    {"Identify_MSAA_Controls = ON", field::kIdentifyMSAAControls, 1, "identify_msaa_controls = ON"},
    {"Status_Messages = Off", field::kStatusMessages, 0, "status_messages = Off"},
    {"Identify_Visitted_Links = off", field::kIdentifyVisittedLinks, 0,
     "identify_visitted_links = off"},
    {"Identify_Links_During_Read_to_End = OFF", field::kIdentifyLinksDuringReadToEnd, 0,
     "identify_links_during_read_to_end = OFF"},
    {"Read_When_Page_is_Loaded = Entire_Page", field::kReadWhenPageIsLoaded, 1,
     "read_when_page_is_loaded = Entire_Page"},
    {"Auto_Load = Off", field::kAutoLoad, 0, "auto_load = Off"},
    {"Next_Text_Minimum_Length = 255", field::kNextTextMinimumLength, 255,
     "next_text_minimum_length = 255"},
    {"Next_Text_Consecutive = 007", field::kNextTextConsecutive, 7, "next_text_consecutive = 007"},
    {"Access_Keys = on", field::kAccessKeys, 1, "access_keys = on"},
    {"Access_Keys_Read_to_End = ON", field::kAccessKeysReadToEnd, 1,
     "access_keys_read_to_end = ON"},
    {"Acronyms_Abbreviations = Include_Type", field::kAcronymsAbbreviations, 1,
     "acronyms_abbreviations = Include_Type"},
    {"Acronyms_Abbreviations_Read_to_End = On", field::kAcronymsAbbreviationsReadToEnd, 1,
     "acronyms_abbreviations_read_to_end = On"},
    {"Identify_Flash = on", field::kIdentifyFlash, 1, "identify_flash = on"},
    {"Identify_Flash_Read_to_End = ON", field::kIdentifyFlashReadToEnd, 1,
     "identify_flash_read_to_end = ON"},
    {"Identify_Forms = On", field::kIdentifyForms, 1, "identify_forms = On"},
    {"Identify_Forms_Read_to_End = on", field::kIdentifyFormsReadToEnd, 1,
     "identify_forms_read_to_end = on"},
    {"Indicate_Heading_Level = OFF", field::kIndicateHeadingLevel, 0,
     "indicate_heading_level = OFF"},
    {"Indicate_Heading_Level_Read_to_End = On", field::kIndicateHeadingLevelReadToEnd, 1,
     "indicate_heading_level_read_to_end = On"},
    {"Identify_Language = on", field::kIdentifyLanguage, 1, "identify_language = on"},
    {"Identify_Language_Read_to_End = ON", field::kIdentifyLanguageReadToEnd, 1,
     "identify_language_read_to_end = ON"},
    {"Identify_Same_Page_Links = On", field::kIdentifySamePageLinks, 1,
     "identify_same_page_links = On"},
    {"Identify_Lists = off", field::kIdentifyLists, 0, "identify_lists = off"},
    {"Identify_Lists_Read_to_End = ON", field::kIdentifyListsReadToEnd, 1,
     "identify_lists_read_to_end = ON"},
    {"Identify_LongDesc = On", field::kIdentifyLongDesc, 1, "identify_longdesc = On"},
    {"Identify_LongDesc_Read_to_End = on", field::kIdentifyLongDescReadToEnd, 1,
     "identify_longdesc_read_to_end = on"},
    {"Indicate_New_Popups = OFF", field::kIndicateNewPopups, 0, "indicate_new_popups = OFF"},
    {"Identify_Field_Sets = On", field::kIdentifyFieldSets, 1, "identify_field_sets = On"},
    {"Suspend_Page_Refresh = Suspend_Off", field::kSuspendPageRefresh, 0,
     "suspend_page_refresh = Suspend_Off"},
    {"Number_of_Lines = on", field::kNumberOfLines, 1, "number_of_lines = on"},
    {"Number_of_Links = OFF", field::kNumberOfLinks, 0, "number_of_links = OFF"},
    {"Number_of_Frames = Off", field::kNumberOfFrames, 0, "number_of_frames = Off"},
    {"Number_of_Tables = off", field::kNumberOfTables, 0, "number_of_tables = off"},
    {"Number_of_Lists = ON", field::kNumberOfLists, 1, "number_of_lists = ON"},
    {"Number_of_Paragraphs = On", field::kNumberOfParagraphs, 1, "number_of_paragraphs = On"},
    {"Number_of_Headings = off", field::kNumberOfHeadings, 0, "number_of_headings = off"},
    {"Number_of_Forms = ON", field::kNumberOfForms, 1, "number_of_forms = ON"},
    {"Number_of_Acronyms = On", field::kNumberOfAcronyms, 1, "number_of_acronyms = On"},
    {"Number_of_Block_Quotes = on", field::kNumberOfBlockQuotes, 1, "number_of_block_quotes = on"},
    {"Number_of_Languages = ON", field::kNumberOfLanguages, 1, "number_of_languages = ON"},
    {"Number_of_LongDesc = On", field::kNumberOfLongDesc, 1, "number_of_longdesc = On"},
    {"Number_of_Anchors = on", field::kNumberOfAnchors, 1, "number_of_anchors = on"},
    {"Number_of_Access_Keys = ON", field::kNumberOfAccessKeys, 1, "number_of_access_keys = ON"},
    {"Number_of_Flash_Objects = Off", field::kNumberOfFlashObjects, 0,
     "number_of_flash_objects = Off"},
    {"Number_of_Objects_Applets = on", field::kNumberOfObjectsApplets, 1,
     "number_of_objects_applets = on"},
    {"Refresh_Rate = ON", field::kRefreshRate, 1, "refresh_rate = ON"},
    {"Include_Type = On", field::kIncludeType, 1, "include_type = On"},
    {"Expose_Alternative_Text = on", field::kExposeAlternativeText, 1,
     "expose_alternative_text = on"},
    {"Objects_Applets_Read_to_End = ON", field::kObjectsAppletsReadToEnd, 1,
     "objects_applets_read_to_end = ON"},
    {"Smart_Paragraph_Mode = Off", field::kSmartParagraphMode, 0, "smart_paragraph_mode = Off"},
    {"Identify_Paragraphs = on", field::kIdentifyParagraphs, 1, "identify_paragraphs = on"},
    {"Identify_Paragraphs_Read_to_End = ON", field::kIdentifyParagraphsReadToEnd, 1,
     "identify_paragraphs_read_to_end = ON"},
    {"Identify_Block_Quotes = On", field::kIdentifyBlockQuotes, 1, "identify_block_quotes = On"},
    {"Identify_Block_Quotes_Read_to_End = on", field::kIdentifyBlockQuotesReadToEnd, 1,
     "identify_block_quotes_read_to_end = on"},
    {"Identify_Tables = Do_Not_Indicate", field::kIdentifyTables, 0,
     "identify_tables = Do_Not_Indicate"},
    {"Include_Table_Summary = OFF", field::kIncludeTableSummary, 0, "include_table_summary = OFF"},
    {"Include_Table_Size = Off", field::kIncludeTableSize, 0, "include_table_size = Off"},
    {"Header_Attrib_Override = off", field::kHeaderAttribOverride, 0,
     "header_attrib_override = off"},
    {"Indicate_Row_Grouping = OFF", field::kIndicateRowGrouping, 0, "indicate_row_grouping = OFF"},
    {"Indicate_Merged_Cells = On", field::kIndicateMergedCells, 1, "indicate_merged_cells = On"},
    {"Identify_Tables_Read_to_End = off", field::kIdentifyTablesReadToEnd, 0,
     "identify_tables_read_to_end = off"},
    {"Verbosity_Hotkey_to_Specific_Element = OFF", field::kVerbosityHotkeyToSpecificElement, 0,
     "verbosity_hotkey_to_specific_element = OFF"},
    {"Header_Mode = rx_cy", field::kHeaderMode, 6, "header_mode = rx_cy"},
    {"Include_Graphic_with_no_Alt = On", field::kIncludeGraphicWithNoAlt, 1,
     "include_graphic_with_no_alt = On"},
    {"Identify_Bullets = off", field::kIdentifyBullets, 0, "identify_bullets = off"},
    {"Identify_Bullets_Read_to_End = OFF", field::kIdentifyBulletsReadToEnd, 0,
     "identify_bullets_read_to_end = OFF"},
    {"Show_Blank_Lines = On", field::kShowBlankLines, 1, "show_blank_lines = On"},
    {"Identify_Field_Sets_Read_to_End = on", field::kIdentifyFieldSetsReadToEnd, 1,
     "identify_field_sets_read_to_end = on"},
    {"Switch_Synthesizer_Language_Automatically = OFF",
     field::kSwitchSynthesizerLanguageAutomatically, 0,
     "switch_synthesizer_language_automatically = OFF"},
};

using VerbosityOptionsJobTest = testing::GroupJobTest;

// The word that no option sets keeps what the set file held.
TEST_F(VerbosityOptionsJobTest, EveryOptionCompilesIntoASetFileAndIsFoundAgain) {
  // Serves twice: first as the starting contents of the set file, then, with the settings applied,
  // as the result the compile must reach.
  SetImage expected = default_image();
  // A number unlike the 2 of a new set file, so a compile that put the default back would be
  // caught. It has to go in before the file is written, so that the file and the expected image
  // both hold it.
  write_word(expected, kNoOptionWord, 0x1234);
  // Written while the image still has the option defaults. Moved below the loop, the file would
  // already contain the answers and the comparison after the compile would prove nothing.
  testing::write_set_file(p("app.000"), expected);
  std::string text;
  std::vector<std::string> listed;
  // Each pass adds one source line, its listing line and its stored word, so the three stay in
  // step.
  for (const Setting& s : kSettings) {
    // These lines end in a carriage return and a line feed, while the other tests use a bare line
    // feed; both forms have to be read.
    text += std::string(s.line) + "\r\n";
    listed.push_back(s.listed);
    // Changes the expected image in memory only; the file on disk keeps the defaults until the job
    // runs. For Menu_Shortcuts = After_Option this puts 2 at the block offset plus kMenuShortcuts.
    write_word(expected, layout::kVerbosityBlock + s.field, s.stored);
  }
  testing::write_file(p("app.t00"), text);
  // No set file is named here: in derived mode the job works it out from the source name, so
  // app.t00 leads to app.000.
  const testing::JobRun compile = run_test_job(fs, RunMode::derived, p("app.t00"));
  // The log is compared in full, so one refused line or one warning among the settings fails here,
  // before the stored words are looked at.
  EXPECT_EQ(compile.log, p("app.t00") + " compiled to " + p("app.000") +
                             " with 0 errors and 0 warnings.\n"
                             "1 out of 1 file(s) were compiled.\n");
  // Compares whole images and not just the words set. A value written to a neighbouring word, or a
  // change to the word without an option, shows up here as well.
  EXPECT_EQ(testing::read_set_file(p("app.000")), expected);
  // Searches with the same text that was compiled, so it has to follow the compile: before it, the
  // set file still held the defaults, and these values differ from them.
  expect_search_finds_all(text, listed);
}

// Covers both ends of the allowed range, which count as inside it. The values just outside, 0 and
// 256, are refused in the error test below.
TEST_F(VerbosityOptionsJobTest, TheCountsTakeOneTo255) {
  // The values are kept as text because they go into the source line and the listing line as they
  // are; a number is needed only for the expected word.
  for (const char* value : {"1", "255"}) {
    // Adds the current value to a failure message, since both passes share the same assertions.
    SCOPED_TRACE(value);
    const std::string text = std::string("Next_Text_Consecutive = ") + value + "\n";
    // Starts each pass from a default set file, so the second pass does not depend on what the
    // first one stored.
    testing::write_file(p("app.000"), testing::default_set_file_bytes());
    testing::write_file(p("app.t00"), text);
    const testing::JobRun compile = run_test_job(fs, RunMode::derived, p("app.t00"));
    // A refused value would leave the default in place. For 1, which is also the default of this
    // option, the image alone could not tell that apart from success, so the error count is
    // checked as well.
    EXPECT_EQ(compile.job->file.error_count, 0);
    SetImage expected = default_image();
    // With 1 this leaves the option at its default, and the image must come out unchanged; with
    // 255 exactly this word differs.
    write_word(expected, layout::kVerbosityBlock + field::kNextTextConsecutive, std::stoi(value));
    EXPECT_EQ(testing::read_set_file(p("app.000")), expected);
    // The text has a single line, so the expected listing has a single entry, again with the name
    // in lower case.
    expect_search_finds_all(
        text, std::vector<std::string>{std::string("next_text_consecutive = ") + value});
  }
}

// Feeds nine refused lines through compiling and searching and expects the same messages from
// both. They cover a blank in place of an underscore, numbers below and above the range, a number
// of four digits, and words that belong to another list or are cut short.
TEST_F(VerbosityOptionsJobTest, ErrorsAreReportedAlikeWhenCompilingAndSearching) {
  // The number in each entry is the position of the faulty line in the source below, counted from
  // 1. The texts are exact: a keyword list has two spaces before its final or, an Off/On option
  // names On first, and each message ends with an empty line.
  const LineError errors[] = {
      {1, "Value for Shortcuts should be Off, Before_Option,  or After_Option.\n\n"},
      {2, "Value for Next_Text_Consecutive must be between 1 and 255.\n\n"},
      {3, "Value for Next_Text_Consecutive must be between 1 and 255.\n\n"},
      {4, "Value for Next_Text_Minimum_Length must be between 1 and 255.\n\n"},
      {5, "Value for Menu_Opened should be On or Off.\n\n"},
      {6, "Value for Include_Type should be On or Off.\n\n"},
      {7,
       "Value for Acronyms_Abbreviations should be Do_Not_Indicate, Include_Type, Expand,  or "
       "Replace.\n\n"},
      {8,
       "Value for Header_Mode should be Off, Attribute_Only, Column, Row, Column_Or_Row, "
       "Column_And_Row,  or Rx_Cy.\n\n"},
      {9,
       "Value for Suspend_Page_Refresh should be Suspend_Off, Suspend_All,  or "
       "Suspend_Flash.\n\n"},
  };
  // Line order has to match the numbers above, so a line added in the middle shifts the ones after
  // it. Include_Type = Include_Type fails because the option takes On or Off, though the acronym
  // list has that word. Acronyms_Abbreviations = On fails the other way round, and Rx and Off are
  // merely parts of Rx_Cy and Suspend_Off.
  expect_errors_in_both_modes(
      "Shortcuts = Before Option\nNext_Text_Consecutive = 0\nNext_Text_Consecutive = 256\n"
      "Next_Text_Minimum_Length = 1000\nMenu_Opened = Yes\nInclude_Type = Include_Type\n"
      "Acronyms_Abbreviations = On\nHeader_Mode = Rx\nSuspend_Page_Refresh = Off\n",
      errors);
}

// A search compares and counts, never listing a line that does not match.
TEST_F(VerbosityOptionsJobTest, ASearchListsTheMatchingLinesOnly) {
  // Leaves Shortcuts at its default of 1, Before_Option, which the second searched line relies on.
  SetImage image = default_image();
  // Makes the first searched line fail to match: the file now says On where the search asks for
  // Off.
  write_word(image, layout::kVerbosityBlock + field::kMenuOpened, 1);
  testing::write_set_file(p("app.000"), image);
  // One line that does not match and one that does. The second is typed in lower case and must
  // still match the stored 1.
  testing::write_file(p("app.t00"), "Menu_Opened = Off\nShortcuts = before_option\n");
  // Search mode is handed the set file as a further argument, where the derived compiles above
  // pass just the source.
  const testing::JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  // Menu_Opened is missing from the listing without an error of its own; the sentence about not
  // containing all items is the sole sign of it. The file still counts as searched, hence 1 out of
  // 1.
  EXPECT_EQ(run.log, p("app.000") + " contains the following options:\n" +
                         "shortcuts = before_option\n" + p("app.000") +
                         " does not contain all of the items searched for.\n"
                         "1 out of 1 file(s) were searched.\n");
  // A search must leave the set file as it was. Had it stored the Off it was looking for,
  // Menu_Opened would read 0 here instead of 1.
  EXPECT_EQ(testing::read_set_file(p("app.000")), image);
}

}  // namespace
}  // namespace tolvane
