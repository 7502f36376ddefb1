/*
 * Builds the constant table that defines the screen options: each row joins a name, a field offset
 * within the screen block, a default and the limits or words of its value. The name array is
 * derived from the rules, so an option's index picks the same row in both, and the block defaults
 * and the group refer to the same table. Moving a row therefore changes the option's index, and
 * moving a word in a list changes the number stored for it.
 */
#include "options/screen_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::screen;

// Each list: position is the stored number.
constexpr std::string_view kControlWords[] = {"Off", "Dictionary_Only", "ASCII", "Say_Control"};
// Differs from the control words only at position 3, so Say_Control is no valid value for
// Screen_Enhanced.
constexpr std::string_view kEnhancedWords[] = {"Off", "Dictionary_Only", "ASCII", "Describe"};
constexpr std::string_view kCapitalsWords[] = {"Off", "Say_Caps", "Pitch"};
// On is 1 here, the same number as in a plain off/on option, and On_With_Acronyms adds 2.
constexpr std::string_view kMixedCaseWords[] = {"Off", "On", "On_With_Acronyms"};
constexpr std::string_view kLineFilterWords[] = {"Off", "On", "Read_To_End"};
constexpr std::string_view kRepeatsWords[] = {"Off", "Say_Repeats", "Ignore"};
// Read_To_End_Off is one word with the number 2, not a spelling of Off.
constexpr std::string_view kBlankLinesWords[] = {"Off", "Say_Blank", "Read_To_End_Off"};
// Auto lies between the other two, so On is 2 here and not 1; an off/on rule can't serve this
// option.
constexpr std::string_view kParagraphWords[] = {"Off", "Auto", "On"};

// Three of the lists are written after the line number alone and without blanks between words.
constexpr KeywordListForm kLineOnlyList = {true, "Value for %s must be ", "%s,", " or %s.\n\n"};

// Defaults are given as stored numbers, and this one serves word lists too, so Off has to stay
// first in each list that uses it.
constexpr int kOff = 0;
// Fits the off/on rules only: in an Off, Dictionary, On option the number 1 means Dictionary.
constexpr int kOn = 1;
constexpr int kToneI = 'I';
// Position of Auto in kParagraphWords; the two must change together.
constexpr int kParagraphAuto = 1;

}  // namespace

// Position is the option index.
constexpr std::array<OptionRule, 26> kScreenRules = {{
    explained(off_on_rule("Screen_Voice", field::kVoice, kOn),
              "Turns the voice that speaks text from the screen off or on."),
    explained(number_rule("Screen_Rate", field::kRate, 30, 1, 100, 3),
              "Sets the rate of the screen voice."),
    explained(number_rule("Screen_Pitch", field::kPitch, 3, 0, 9, 1),
              "Sets the pitch of the screen voice."),
    explained(letter_rule("Screen_Tone", field::kTone, kToneI),
              "Sets the tone of the screen voice, by a letter."),
    explained(number_rule("Screen_Volume", field::kVolume, 9, 0, 9, 1),
              "Sets the volume of the screen voice."),
    explained(off_dictionary_on_rule("Screen_Textual", field::kTextual, kOff),
              "Sets how Orvanex treats textual characters on the screen."),
    explained(off_dictionary_on_rule("Screen_Math", field::kMath, kOff),
              "Sets how Orvanex treats mathematical characters on the screen."),
    explained(off_dictionary_on_rule("Screen_Miscellaneous", field::kMiscellaneous, kOff),
              "Sets how Orvanex treats miscellaneous characters on the screen."),
    explained(off_dictionary_on_rule("Screen_Space", field::kSpace, kOff),
              "Sets how Orvanex treats space characters on the screen."),
    explained(keyword_list_rule("Screen_Control", field::kControl, kOff, kControlWords),
              "Sets how Orvanex treats control characters on the screen."),
    keyword_list_rule("Screen_Enhanced", field::kEnhanced, kOff, kEnhancedWords),
    explained(off_on_rule("Screen_Numbers", field::kNumbers, kOn),
              "Sets how Orvanex treats numbers on the screen."),
    explained(keyword_list_rule("Capitalization_Alert", field::kCapitalizationAlert, kOff,
                                kCapitalsWords, kLineOnlyList),
              "Sets how Orvanex signals capitals on the screen."),
    explained(off_on_rule("Format_Alert", field::kFormatAlert, kOff),
              "Turns the alert of format changes on the screen off or on."),
    number_rule("Format_Alert_Offset", field::kFormatAlertOffset, 10, 0, 9999, 4),
    off_on_rule("Spell_Alpha_Numeric", field::kSpellAlphaNumeric, kOff),
    explained(keyword_list_rule("Split_Mixed_Case", field::kSplitMixedCase, kOff, kMixedCaseWords,
                                kLineOnlyList),
              "Sets how Orvanex treats mixed-case words on the screen."),
    explained(keyword_list_rule("Line_Filter_Status", field::kLineFilterStatus, kOff,
                                kLineFilterWords, kLineOnlyList),
              "Sets the state of the line filter."),
    explained(number_rule("Line_Filter_Position", field::kLineFilterPosition, 0, 0, 4, 1),
              "Sets the position of the line filter."),
    explained(lower_case_string_rule("Line_Filter_Characters", field::kLineFilterCharacters,
                                     field::kLineFilterCharactersWidth),
              "Sets the characters of the line filter."),
    explained(keyword_list_rule("Repeat_Filter", field::kRepeatFilter, kOff, kRepeatsWords),
              "Sets how Orvanex treats repeated characters on the screen."),
    number_rule("Repeat_Value", field::kRepeatValue, 3, 1, 9999, 4),
    explained(keyword_list_rule("Blank_Lines", field::kBlankLines, kOff, kBlankLinesWords),
              "Sets how Orvanex treats blank lines on the screen."),
    off_on_rule("Signal_Caret_Position", field::kSignalCaretPosition, kOff),
    off_on_rule("Attribute_Changes", field::kAttributeChanges, kOff),
    explained(keyword_list_rule("Read_Paragraph_Style", field::kReadParagraphStyle, kParagraphAuto,
                                kParagraphWords),
              "Sets how Orvanex treats paragraphs on the screen."),
}};

// Position is the option index passed by the dispatcher.
constexpr std::array<std::string_view, 26> kScreenOptionNames = rule_names(kScreenRules);

// The group's block of a new set file.
constexpr BlockDefaults kScreenBlocks[] = {
    {.rules = kScreenRules,
     .offset = layout::kScreenBlock,
     .size = layout::kScreenBlockSize,
     .piece = "screen block"},
};

// The rules' offsets count from the start of the block, so the group carries kScreenBlock as their
// base. The definition is visible to other files because the header declares it extern first; a
// constexpr variable at namespace scope would otherwise have internal linkage.
constexpr OptionGroup kScreenGroup =
    rule_group("Screen options",
               "Sets how Orvanex speaks text that it reads from the screen. Each option sets one "
               "field of the screen block, file offsets 26 to 81.",
               kScreenOptionNames, kScreenRules, layout::kScreenBlock, kScreenBlocks);

}  // namespace tolvane
