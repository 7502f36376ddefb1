/*
 * Builds, at compile time, the table that turns a global setting's text into a number in the set
 * file. Each rule joins an option name to a field of the global block, a default and the values it
 * accepts. The name list is derived from the rules, so one index picks the same option in both,
 * and the group hands both to the dispatcher with the block's offset and new-file defaults. The
 * header's extern declarations must precede these constexpr definitions, which would otherwise
 * have internal linkage.
 */
#include "options/global_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::global;

// Each list: position is the stored number.
constexpr std::string_view kGlobalSettingsWords[] = {"Voice_and_Verbosity", "Off", "Voice",
                                                     "Verbosity"};
// Auto is stored as 0 and Light_Bar as 1. A word inserted before another would renumber it and
// change what existing set files mean.
constexpr std::string_view kMarkedTextWords[] = {"Auto", "Light_Bar"};
// "On" is 2 here, not the 1 of the plain off/on options, because Dictionary_Only takes position 1.
constexpr std::string_view kGraphicDictionaryWords[] = {"Off", "Dictionary_Only", "On",
                                                        "Graphic_Only"};
constexpr std::string_view kColorDictionaryWords[] = {"Off", "Exact_Only", "Exact_Or_Closest"};
// "On" is again 2, with Auto at 1 between the two switches.
constexpr std::string_view kTooltipWords[] = {"Off", "Auto", "On"};

// The two words are spelled out here and not taken from kMarkedTextWords, so a change to that list
// needs the same change in this text.
constexpr NameMessage kMarkedTextMessage = "Value for %s should be Auto or Light_Bar.\n\n";

// The constants down to kTooltipsAuto are the defaults handed to the rules; those for keyword
// lists must equal the word's position in its list.
constexpr int kOff = 0;
constexpr int kOn = 1;
// Zero is not "Off" in this list: Off is position 1 of kGlobalSettingsWords.
constexpr int kVoiceAndVerbosity = 0;
// Lies outside the accepted window numbers 0 to 49, so it cannot be mistaken for a window.
constexpr int kNoWindow = -1;  // "None"
constexpr int kMarkedAuto = 0;
constexpr int kDictionaryOnly = 1;
constexpr int kExactOrClosest = 2;
constexpr int kTooltipsAuto = 1;

}  // namespace

// Position is the option index. The lists say "should be", but for Auto_Speak_Tooltips, which
// says "must be".
constexpr std::array<OptionRule, 18> kGlobalRules = {{
    explained(keyword_list_rule("Global_Settings", field::kGlobalSettings, kVoiceAndVerbosity,
                                kGlobalSettingsWords, kShouldBeList),
              "Sets how much Orvanex speaks in the application."),
    off_on_rule("Voice", field::kVoice, kOn),
    explained(off_on_rule("Hot_Keys", field::kHotKeys, kOn),
              "Sets whether Orvanex's hot keys are active in the application."),
    explained(off_on_rule("Cursor_Keys", field::kCursorKeys, kOn),
              "Sets whether Orvanex's cursor keys are active in the application."),
    off_on_rule("Include_Box_In_Light_Bar", field::kIncludeBoxInLightBar, kOff),
    none_or_number_rule("Include_Window_With_Box", field::kIncludeWindowWithBox, kNoWindow, 0, 49,
                        2),
    fixed_message_list_rule("Marked_Text", field::kMarkedText, kMarkedAuto, kMarkedTextWords,
                            kMarkedTextMessage),
    explained(off_on_rule("Character_Dictionary", field::kCharacterDictionary, kOn),
              "Sets whether Orvanex uses its character dictionary."),
    explained(off_on_rule("Key_Label_Dictionary", field::kKeyLabelDictionary, kOn),
              "Sets whether Orvanex uses its key label dictionary."),
    explained(off_on_rule("Exception_Dictionary", field::kExceptionDictionary, kOn),
              "Sets whether Orvanex uses its exception dictionary."),
    explained(keyword_list_rule("Graphic_Dictionary", field::kGraphicDictionary, kDictionaryOnly,
                                kGraphicDictionaryWords, kShouldBeList),
              "Sets how Orvanex uses its graphic dictionary."),
    explained(keyword_list_rule("Color_Dictionary", field::kColorDictionary, kExactOrClosest,
                                kColorDictionaryWords, kShouldBeList),
              "Sets how Orvanex uses its color dictionary."),
    off_on_rule("Allow_Speak_Windows_In_Edit_Boxes", field::kAllowSpeakWindowsInEditBoxes, kOff),
    explained(number_rule("Cursor_Delay", field::kCursorDelay, 1, 1, 99, 2),
              "Sets the cursor delay."),
    explained(number_rule("Trigger_Delay", field::kTriggerDelay, 2, 1, 99, 2),
              "Sets the trigger delay."),
    number_rule("Space_Threshold", field::kSpaceThreshold, 4, 1, 9, 1),
    keyword_list_rule("Auto_Speak_Tooltips", field::kAutoSpeakTooltips, kTooltipsAuto,
                      kTooltipWords),
    off_on_rule("MSAA_Application_Mode", field::kMSAAApplicationMode, kOff),
}};

// Position is the option index passed by the dispatcher.
constexpr std::array<std::string_view, 18> kGlobalOptionNames = rule_names(kGlobalRules);

// The group's block of a new set file.
constexpr BlockDefaults kGlobalBlocks[] = {
    {.rules = kGlobalRules,
     .offset = layout::kGlobalBlock,
     .size = layout::kGlobalBlockSize,
     .piece = "global block"},
};

// Offsets 7500 to 7535 are 36 bytes, two for each of the 18 options. The range is plain text, so a
// new option needs it updated by hand along with the array sizes.
constexpr OptionGroup kGlobalGroup =
    rule_group("Global settings",
               "Sets switches and numbers that apply to the whole application for which the set "
               "file is made: how much Orvanex speaks, whether its hot keys and cursor keys are "
               "active, which of its dictionaries it uses, and some delays. Each option sets one "
               "word of the global block, file offsets 7500 to 7535.",
               kGlobalOptionNames, kGlobalRules, layout::kGlobalBlock, kGlobalBlocks);

}  // namespace tolvane
