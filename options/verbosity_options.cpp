/*
 * Defines the verbosity options as one table of a hundred rules, each tying an option name to a
 * word of the block, a default and the values it takes. The list of names is derived from that
 * table, and the group at the end joins names, rules and the contents of a new set file for the
 * dispatcher. An option number is a position in the table, so moving a row renumbers options. The
 * header has to come in before the definitions: its extern declarations give these constexpr
 * constants external linkage, which they would otherwise lack.
 */
#include "options/verbosity_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::verbosity;

// Each list: position is the stored number.
constexpr std::string_view kShortcutWords[] = {"Off", "Before_Option", "After_Option"};
// The second entry begins with the whole of the third, so a value has to be compared as a complete
// word: Include_Listview_Headers must give 2 and not stop at 1. The apostrophe in the first entry
// belongs to the keyword.
constexpr std::string_view kListviewHeaderWords[] = {
    "Don't_Include_Listview_Headers", "Include_Listview_Headers_Excluding_First_Column",
    "Include_Listview_Headers"};
// The keyword "Include_Type" has nothing to do with the option of that name.
constexpr std::string_view kAcronymWords[] = {"Do_Not_Indicate", "Include_Type", "Expand",
                                              "Replace"};
// Suspend_Off is stored as 0, Suspend_All as 1 and Suspend_Flash as 2. A bare Off is no entry
// here, so Suspend_Page_Refresh refuses it. A new word belongs at the end: put in front, it would
// shift the numbers after it and change what existing set files mean.
constexpr std::string_view kSuspendRefreshWords[] = {"Suspend_Off", "Suspend_All", "Suspend_Flash"};
// Read_When_Page_is_Loaded = Entire_Page stores 1, the position of that word. The order therefore
// fixes the file contents, not just the wording of the error message.
constexpr std::string_view kPageLoadedWords[] = {"First_24_Lines", "Entire_Page",
                                                 "Don't_Auto_Read"};
// Do_Not_Indicate is 0 here as in the acronym list, but the lists part after that: 2 means Expand
// there and the smart message here. A default taken from one list cannot be reused for the other
// without checking its position.
constexpr std::string_view kTableWords[] = {"Do_Not_Indicate", "Insert_Beginning_End_Message",
                                            "Insert_Beginning_End_Message_Smart"};
// Seven words, stored as 0 to 6; Rx_Cy is the last and gives 6. The two combined entries start
// with Column, the single word at 2, so here too a value must match an entry in full.
constexpr std::string_view kHeaderModeWords[] = {"Off",           "Attribute_Only", "Column", "Row",
                                                 "Column_Or_Row", "Column_And_Row", "Rx_Cy"};

// The constants from here to kAttributeOnly serve as defaults in the rules. For an Off/On option
// the stored number is 0 for Off.
constexpr int kOff = 0;
// Stored for On. Many options default to this, so a block filled with zeros is not the same as a
// block of defaults.
constexpr int kOn = 1;
// Position of Before_Option in kShortcutWords, the default of both Menu_Shortcuts and Shortcuts.
// It has to follow the word if that list is reordered, since nothing ties the number to the text.
constexpr int kBeforeOption = 1;
// Position in kListviewHeaderWords; the middle entry is the default, not the first.
constexpr int kIncludeListviewHeadersExcludingFirstColumn = 1;
// Position in kAcronymWords, where it serves as the default of Acronyms_Abbreviations.
// Identify_Tables has the same word at 0 but takes another default.
constexpr int kDoNotIndicate = 0;
// Last position in kSuspendRefreshWords, so a new set file starts with Suspend_Flash and not with
// suspension off.
constexpr int kSuspendFlash = 2;
// Position in kPageLoadedWords. The number is 0, yet it selects a reading mode and does not mean
// off.
constexpr int kFirst24Lines = 0;
// Position in kTableWords; a default of 2 picks the third entry.
constexpr int kInsertBeginningEndMessageSmart = 2;
// Position in kHeaderModeWords, one past Off.
constexpr int kAttributeOnly = 1;

// The two counts of the next text search.
constexpr int kLeastCount = 1;
// Upper end of the range, itself allowed: 255 is stored, while 256 is reported as out of range.
// The limit comes from the rule, as a two-byte word could hold more.
constexpr int kMostCount = 255;
// Length passed with the range to number_rule. Three characters suffice for 255 and leave room for
// leading zeros: 007 is accepted and stored as 7, while 1000, with four, gets the range error.
constexpr std::size_t kCountLength = 3;

}  // namespace

// Position is the option number; the fields lie in another order in the block, and the word at
// field::kNoOptionWord belongs to no option.
constexpr std::array<OptionRule, 100> kVerbosityRules = {{
    // 0 to 9
    off_on_rule("Menu_Opened", field::kMenuOpened, kOff),
    off_on_rule("Menu_Closed", field::kMenuClosed, kOn),
    off_on_rule("Menu_Option", field::kMenuOption, kOn),
    keyword_list_rule("Menu_Shortcuts", field::kMenuShortcuts, kBeforeOption, kShortcutWords,
                      kShouldBeList),
    off_on_rule("Accelerators", field::kAccelerators, kOn),
    off_on_rule("Descriptions", field::kDescriptions, kOn),
    off_on_rule("Read_New_Pulldown", field::kReadNewPulldown, kOff),
    off_on_rule("Mouse_In", field::kMouseIn, kOff),
    off_on_rule("Mouse_Out", field::kMouseOut, kOff),
    off_on_rule("Mouse_Line_Change", field::kMouseLineChange, kOff),
    // 10 to 19
    off_on_rule("Mouse_Clip_Change", field::kMouseClipChange, kOff),
    off_on_rule("Mouse_Window_Change", field::kMouseWindowChange, kOff),
    off_on_rule("Activated", field::kActivated, kOff),
    off_on_rule("Activated_Window_Type", field::kActivatedWindowType, kOn),
    off_on_rule("Window_Title", field::kWindowTitle, kOn),
    off_on_rule("Entire_Window_If_Message_Box", field::kEntireWindowIfMessageBox, kOn),
    off_on_rule("Entire_Window_If_Dialog", field::kEntireWindowIfDialog, kOn),
    off_on_rule("Focused", field::kFocused, kOff),
    off_on_rule("Focus_Window_Type", field::kFocusWindowType, kOn),
    off_on_rule("Focus_Window_Type_First", field::kFocusWindowTypeFirst, kOn),
    // 20 to 29
    off_on_rule("Focus_Field_Name", field::kFocusFieldName, kOn),
    off_on_rule("Focus_Field_Data", field::kFocusFieldData, kOn),
    off_on_rule("Focus_Custom_Control", field::kFocusCustomControl, kOn),
    keyword_list_rule("Shortcuts", field::kShortcuts, kBeforeOption, kShortcutWords, kShouldBeList),
    off_on_rule("Top/Bottom_Index", field::kTopBottomIndex, kOff),
    off_on_rule("Current_Index", field::kCurrentIndex, kOn),
    off_on_rule("Silence_Password_Edit_Boxes", field::kSilencePasswordEditBoxes, kOn),
    off_on_rule("Color_Changes", field::kColorChanges, kOff),
    off_on_rule("Font_Changes", field::kFontChanges, kOn),
    off_on_rule("Size_Changes", field::kSizeChanges, kOn),
    // 30 to 39
    off_on_rule("Style_Changes", field::kStyleChanges, kOn),
    off_on_rule("Access_Keys", field::kAccessKeys, kOff),
    off_on_rule("Access_Keys_Read_to_End", field::kAccessKeysReadToEnd, kOff),
    keyword_list_rule("Acronyms_Abbreviations", field::kAcronymsAbbreviations, kDoNotIndicate,
                      kAcronymWords, kShouldBeList),
    off_on_rule("Acronyms_Abbreviations_Read_to_End", field::kAcronymsAbbreviationsReadToEnd, kOff),
    off_on_rule("Identify_Flash", field::kIdentifyFlash, kOff),
    off_on_rule("Identify_Flash_Read_to_End", field::kIdentifyFlashReadToEnd, kOff),
    off_on_rule("Identify_Forms", field::kIdentifyForms, kOff),
    off_on_rule("Identify_Forms_Read_to_End", field::kIdentifyFormsReadToEnd, kOff),
    off_on_rule("Indicate_Heading_Level", field::kIndicateHeadingLevel, kOn),
    // 40 to 49
    off_on_rule("Indicate_Heading_Level_Read_to_End", field::kIndicateHeadingLevelReadToEnd, kOff),
    off_on_rule("Identify_Language", field::kIdentifyLanguage, kOff),
    off_on_rule("Identify_Language_Read_to_End", field::kIdentifyLanguageReadToEnd, kOff),
    off_on_rule("Identify_Same_Page_Links", field::kIdentifySamePageLinks, kOff),
    off_on_rule("Identify_Visitted_Links", field::kIdentifyVisittedLinks, kOn),
    off_on_rule("Identify_Links_During_Read_to_End", field::kIdentifyLinksDuringReadToEnd, kOn),
    off_on_rule("Identify_Lists", field::kIdentifyLists, kOn),
    off_on_rule("Identify_Lists_Read_to_End", field::kIdentifyListsReadToEnd, kOff),
    off_on_rule("Identify_Bullets", field::kIdentifyBullets, kOn),
    off_on_rule("Identify_Bullets_Read_to_End", field::kIdentifyBulletsReadToEnd, kOn),
    // 50 to 59
    off_on_rule("Identify_LongDesc", field::kIdentifyLongDesc, kOff),
    off_on_rule("Identify_LongDesc_Read_to_End", field::kIdentifyLongDescReadToEnd, kOff),
    off_on_rule("Indicate_New_Popups", field::kIndicateNewPopups, kOn),
    off_on_rule("Identify_Field_Sets", field::kIdentifyFieldSets, kOff),
    off_on_rule("Include_Graphic_with_no_Alt", field::kIncludeGraphicWithNoAlt, kOff),
    off_on_rule("Verbosity_Hotkey_to_Specific_Element", field::kVerbosityHotkeyToSpecificElement,
                kOn),
    off_on_rule("Auto_Load", field::kAutoLoad, kOn),
    keyword_list_rule("Suspend_Page_Refresh", field::kSuspendPageRefresh, kSuspendFlash,
                      kSuspendRefreshWords, kShouldBeList),
    off_on_rule("Identify_MSAA_Controls", field::kIdentifyMSAAControls, kOff),
    number_rule("Next_Text_Minimum_Length", field::kNextTextMinimumLength, 1, kLeastCount,
                kMostCount, kCountLength),
    // 60 to 69
    number_rule("Next_Text_Consecutive", field::kNextTextConsecutive, 1, kLeastCount, kMostCount,
                kCountLength),
    off_on_rule("Status_Messages", field::kStatusMessages, kOn),
    off_on_rule("Number_of_Lines", field::kNumberOfLines, kOff),
    off_on_rule("Number_of_Links", field::kNumberOfLinks, kOn),
    off_on_rule("Number_of_Frames", field::kNumberOfFrames, kOn),
    off_on_rule("Number_of_Tables", field::kNumberOfTables, kOn),
    off_on_rule("Number_of_Lists", field::kNumberOfLists, kOff),
    off_on_rule("Number_of_Paragraphs", field::kNumberOfParagraphs, kOff),
    off_on_rule("Number_of_Headings", field::kNumberOfHeadings, kOn),
    off_on_rule("Number_of_Forms", field::kNumberOfForms, kOff),
    // 70 to 79
    off_on_rule("Number_of_Acronyms", field::kNumberOfAcronyms, kOff),
    off_on_rule("Number_of_Block_Quotes", field::kNumberOfBlockQuotes, kOff),
    off_on_rule("Number_of_Languages", field::kNumberOfLanguages, kOff),
    off_on_rule("Number_of_LongDesc", field::kNumberOfLongDesc, kOff),
    off_on_rule("Number_of_Anchors", field::kNumberOfAnchors, kOff),
    off_on_rule("Number_of_Access_Keys", field::kNumberOfAccessKeys, kOff),
    off_on_rule("Number_of_Flash_Objects", field::kNumberOfFlashObjects, kOn),
    off_on_rule("Number_of_Objects_Applets", field::kNumberOfObjectsApplets, kOff),
    off_on_rule("Refresh_Rate", field::kRefreshRate, kOff),
    keyword_list_rule("Read_When_Page_is_Loaded", field::kReadWhenPageIsLoaded, kFirst24Lines,
                      kPageLoadedWords, kShouldBeList),
    // 80 to 89
    off_on_rule("Include_Type", field::kIncludeType, kOff),
    off_on_rule("Expose_Alternative_Text", field::kExposeAlternativeText, kOff),
    off_on_rule("Objects_Applets_Read_to_End", field::kObjectsAppletsReadToEnd, kOff),
    off_on_rule("Smart_Paragraph_Mode", field::kSmartParagraphMode, kOn),
    off_on_rule("Identify_Paragraphs", field::kIdentifyParagraphs, kOff),
    off_on_rule("Identify_Paragraphs_Read_to_End", field::kIdentifyParagraphsReadToEnd, kOff),
    off_on_rule("Show_Blank_Lines", field::kShowBlankLines, kOff),
    off_on_rule("Identify_Field_Sets_Read_to_End", field::kIdentifyFieldSetsReadToEnd, kOff),
    off_on_rule("Identify_Block_Quotes", field::kIdentifyBlockQuotes, kOff),
    off_on_rule("Identify_Block_Quotes_Read_to_End", field::kIdentifyBlockQuotesReadToEnd, kOff),
    // 90 to 99
    keyword_list_rule("Identify_Tables", field::kIdentifyTables, kInsertBeginningEndMessageSmart,
                      kTableWords, kShouldBeList),
    off_on_rule("Include_Table_Summary", field::kIncludeTableSummary, kOn),
    off_on_rule("Include_Table_Size", field::kIncludeTableSize, kOn),
    off_on_rule("Indicate_Row_Grouping", field::kIndicateRowGrouping, kOn),
    off_on_rule("Indicate_Merged_Cells", field::kIndicateMergedCells, kOff),
    off_on_rule("Header_Attrib_Override", field::kHeaderAttribOverride, kOn),
    keyword_list_rule("Header_Mode", field::kHeaderMode, kAttributeOnly, kHeaderModeWords,
                      kShouldBeList),
    off_on_rule("Identify_Tables_Read_to_End", field::kIdentifyTablesReadToEnd, kOn),
    keyword_list_rule("Listview_Headers", field::kListviewHeaders,
                      kIncludeListviewHeadersExcludingFirstColumn, kListviewHeaderWords,
                      kShouldBeList),
    off_on_rule("Switch_Synthesizer_Language_Automatically",
                field::kSwitchSynthesizerLanguageAutomatically, kOn),
}};

// Position is the option number passed by the dispatcher.
constexpr std::array<std::string_view, 100> kVerbosityOptionNames = rule_names(kVerbosityRules);

// The entry pairs an offset inside the block with the number a new set file holds there, here 2.
// It closes the gap the rules leave: file offsets 7536 to 7737 are 202 bytes, or 101 two-byte
// words, and the hundred options account for 100 of them. Compiling into an existing set file
// leaves this word as it was. The outer two pairs of braces belong to std::array and its inner
// array, the innermost to the FixedWord.
constexpr std::array<FixedWord, 1> kVerbosityFixedWords = {{{field::kNoOptionWord, 2}}};

// The group's block of a new set file.
constexpr BlockDefaults kVerbosityBlocks[] = {
    {.rules = kVerbosityRules,
     .offset = layout::kVerbosityBlock,
     .size = layout::kVerbosityBlockSize,
     .fixed_words = kVerbosityFixedWords,
     .piece = "verbosity block"},
};

// The offsets in the rules count from the start of the block, so the group also takes the block's
// own offset; the place of a word in the file is the sum of the two. Names and rules share one
// numbering because the names are derived from the rules. The description is plain text: its count
// of options and its offsets 7536 to 7737 have to be changed by hand if the table or the layout
// changes.
constexpr OptionGroup kVerbosityGroup = rule_group(
    "Verbosity options",
    "Sets one hundred words whose names say what each governs in Orvanex: what is announced for "
    "menus, mouse movement, window activation and focus, changes of colour, font, size and style, "
    "and the elements of web pages. Each option sets one word of the verbosity block, file offsets "
    "7536 to 7737; the compiler gives a word no meaning beyond the number it stores.",
    kVerbosityOptionNames, kVerbosityRules, layout::kVerbosityBlock, kVerbosityBlocks);

}  // namespace tolvane
