/*
 * Defines how each keyboard echo option is checked and stored, as constant tables built at compile
 * time. A rule gives the option's name, its field in the key block, its default and its accepted
 * values, and most rules carry a help sentence. The names are taken from the rules in the same
 * order, so the dispatcher's index fits both. The group at the end joins them to the key block and
 * to the defaults for a new set file. The header is needed first, since its extern declarations
 * give these constexpr objects external linkage.
 */
#include "options/keyboard_echo_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::key;

// Each list: position is the stored number.
constexpr std::string_view kControlWords[] = {"Off", "Dictionary_Only", "ASCII", "Say_Control"};
// Differs from kControlWords only in the last word; Describe and Say_Control are both stored as 3.
constexpr std::string_view kEnhancedWords[] = {"Off", "Dictionary_Only", "ASCII", "Describe"};
// The capitals of typed keys have no "Off".
constexpr std::string_view kCapitalsWords[] = {"Undefined", "Say_Cap", "Pitch"};
// Off comes last and is stored as 4, while 0 means All_Keys, so a zero word here does not switch
// anything off.
constexpr std::string_view kInterruptWords[] = {"All_Keys", "Cursor_Keys_Off", "Cursor_Keys_Only",
                                                "Control_Or_Alt", "Off"};
// On is 1 here, as in the plain off/on options, and the added form with numbers is 2.
constexpr std::string_view kWordModeWords[] = {"Off", "On", "On_with_Numbers"};

// The capitals message has a single blank before "or"; the interrupt message ends in a comma.
constexpr KeywordListForm kCapitalsList = {false, "Value for %s must be ", "%s, ", "or %s.\n\n"};
// The pieces are the opening, each word before the last, and the last word. The blank ending one
// piece and the blank starting the next both stay, giving "Control_Or_Alt,  or Off," with two
// blanks.
constexpr KeywordListForm kInterruptList = {false, "Value for %s must be ", "%s, ", " or %s,\n\n"};

// Also serves as the default for Key_Control, Key_Enhanced and Word_Mode, whose lists have Off at
// position 0. It would be wrong for Interruptability, where 0 is another word.
constexpr int kOff = 0;
constexpr int kOn = 1;
// Using kOn, which is 1, for these options would choose the dictionary setting in the middle.
constexpr int kDictionaryOn = 2;  // "On" of the Off/Dictionary/On list
constexpr int kToneI = 'I';
// Position of Pitch in kCapitalsWords, after Undefined at 0 and Say_Cap at 1.
constexpr int kCapitalsPitch = 2;
constexpr int kAllKeys = 0;

}  // namespace

// Position is the option index.
constexpr std::array<OptionRule, 21> kKeyRules = {{
    explained(off_on_rule("Key_Voice", field::kVoice, kOn),
              "Turns the voice that echoes typed keys off or on."),
    explained(number_rule("Key_Rate", field::kRate, 30, 1, 100, 3),
              "Sets the rate of the voice that echoes typed keys."),
    explained(number_rule("Key_Pitch", field::kPitch, 3, 0, 9, 1),
              "Sets the pitch of the voice that echoes typed keys."),
    explained(letter_rule("Key_Tone", field::kTone, kToneI, kLetterLineMessage),
              "Sets the tone of the voice that echoes typed keys, by a letter."),
    explained(number_rule("Key_Volume", field::kVolume, 9, 0, 9, 1),
              "Sets the volume of the voice that echoes typed keys."),
    explained(off_dictionary_on_rule("Key_Textual", field::kTextual, kDictionaryOn),
              "Sets how typed textual characters are spoken."),
    explained(off_dictionary_on_rule("Key_Math", field::kMath, kDictionaryOn),
              "Sets how typed mathematical characters are spoken."),
    explained(off_dictionary_on_rule("Key_Miscellaneous", field::kMiscellaneous, kDictionaryOn),
              "Sets how typed miscellaneous characters are spoken."),
    explained(off_dictionary_on_rule("Key_Space", field::kSpace, kDictionaryOn),
              "Sets how typed space characters are spoken."),
    explained(keyword_list_rule("Key_Control", field::kControl, kOff, kControlWords),
              "Sets how typed control characters are spoken."),
    keyword_list_rule("Key_Enhanced", field::kEnhanced, kOff, kEnhancedWords),
    explained(off_on_rule("Function_Keys", field::kFunctionKeys, kOff),
              "Sets whether Orvanex announces function keys."),
    explained(off_on_rule("Toggle_Keys", field::kToggleKeys, kOn),
              "Sets whether Orvanex announces toggle keys."),
    explained(off_on_rule("Cursor_Movement", field::kCursorMovement, kOff),
              "Sets whether Orvanex announces cursor movement."),
    off_on_rule("Key_Enhancements", field::kKeyEnhancements, kOff),
    explained(off_on_rule("Escape_Key", field::kEscapeKey, kOff),
              "Sets whether Orvanex announces the Escape key."),
    explained(off_on_rule("Enter_Key", field::kEnterKey, kOff),
              "Sets whether Orvanex announces the Enter key."),
    off_on_rule("Enable_Both_Inserts_As_Modifier", field::kEnableBothInsertsAsModifier, kOff),
    explained(keyword_list_rule("Capitals", field::kCapitals, kCapitalsPitch, kCapitalsWords,
                                kCapitalsList),
              "Sets how Orvanex signals typed capitals."),
    explained(keyword_list_rule("Interruptability", field::kInterruptability, kAllKeys,
                                kInterruptWords, kInterruptList),
              "Sets what interrupts speech."),
    explained(keyword_list_rule("Word_Mode", field::kWordMode, kOff, kWordModeWords),
              "Sets how Orvanex echoes typed words."),
}};

// Position is the option index passed by the dispatcher.
constexpr std::array<std::string_view, 21> kKeyOptionNames = rule_names(kKeyRules);

// The group's block of a new set file.
constexpr BlockDefaults kKeyBlocks[] = {
    {.rules = kKeyRules,
     .offset = layout::kKeyBlock,
     .size = layout::kKeyBlockSize,
     .piece = "key block"},
};

// Offsets 82 to 123 are 42 bytes, two for each of the 21 options. A new option changes this text
// as well as the array sizes.
constexpr OptionGroup kKeyGroup =
    rule_group("Keyboard echo options",
               "Sets how Orvanex echoes what the user types. Each option sets one word of the key "
               "block, file offsets 82 to 123.",
               kKeyOptionNames, kKeyRules, layout::kKeyBlock, kKeyBlocks);

}  // namespace tolvane
