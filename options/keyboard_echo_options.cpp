#include "options/keyboard_echo_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::key;

// Each list: position is the stored number.
constexpr std::string_view kControlWords[] = {"Off", "Dictionary_Only", "ASCII", "Say_Control"};
constexpr std::string_view kEnhancedWords[] = {"Off", "Dictionary_Only", "ASCII", "Describe"};
// The capitals of typed keys have no "Off".
constexpr std::string_view kCapitalsWords[] = {"Undefined", "Say_Cap", "Pitch"};
constexpr std::string_view kInterruptWords[] = {"All_Keys", "Cursor_Keys_Off", "Cursor_Keys_Only",
                                                "Control_Or_Alt", "Off"};
constexpr std::string_view kWordModeWords[] = {"Off", "On", "On_with_Numbers"};

// The capitals message has a single blank before "or"; the interrupt message ends in a comma.
constexpr KeywordListForm kCapitalsList = {false, "Value for %s must be ", "%s, ", "or %s.\n\n"};
constexpr KeywordListForm kInterruptList = {false, "Value for %s must be ", "%s, ", " or %s,\n\n"};

constexpr int kOff = 0;
constexpr int kOn = 1;
constexpr int kDictionaryOn = 2;  // "On" of the Off/Dictionary/On list
constexpr int kToneI = 'I';
constexpr int kCapitalsPitch = 2;
constexpr int kAllKeys = 0;

}  // namespace

// Position is the option index.
constexpr std::array<OptionRule, 21> kKeyRules = {{
    off_on_rule("Key_Voice", field::kVoice, kOn),
    number_rule("Key_Rate", field::kRate, 30, 1, 100, 3),
    number_rule("Key_Pitch", field::kPitch, 3, 0, 9, 1),
    letter_rule("Key_Tone", field::kTone, kToneI, kLetterLineMessage),
    number_rule("Key_Volume", field::kVolume, 9, 0, 9, 1),
    off_dictionary_on_rule("Key_Textual", field::kTextual, kDictionaryOn),
    off_dictionary_on_rule("Key_Math", field::kMath, kDictionaryOn),
    off_dictionary_on_rule("Key_Miscellaneous", field::kMiscellaneous, kDictionaryOn),
    off_dictionary_on_rule("Key_Space", field::kSpace, kDictionaryOn),
    keyword_list_rule("Key_Control", field::kControl, kOff, kControlWords),
    keyword_list_rule("Key_Enhanced", field::kEnhanced, kOff, kEnhancedWords),
    off_on_rule("Function_Keys", field::kFunctionKeys, kOff),
    off_on_rule("Toggle_Keys", field::kToggleKeys, kOn),
    off_on_rule("Cursor_Movement", field::kCursorMovement, kOff),
    off_on_rule("Key_Enhancements", field::kKeyEnhancements, kOff),
    off_on_rule("Escape_Key", field::kEscapeKey, kOff),
    off_on_rule("Enter_Key", field::kEnterKey, kOff),
    off_on_rule("Enable_Both_Inserts_As_Modifier", field::kEnableBothInsertsAsModifier, kOff),
    keyword_list_rule("Capitals", field::kCapitals, kCapitalsPitch, kCapitalsWords, kCapitalsList),
    keyword_list_rule("Interruptability", field::kInterruptability, kAllKeys, kInterruptWords,
                      kInterruptList),
    keyword_list_rule("Word_Mode", field::kWordMode, kOff, kWordModeWords),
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

constexpr OptionGroup kKeyGroup =
    rule_group("Keyboard echo options", kKeyOptionNames, kKeyRules, layout::kKeyBlock, kKeyBlocks);

}  // namespace tolvane
