/*
 * Defines the mouse options as one table of rules and builds the rest of the group from it. Each
 * rule ties an option name to its place in the mouse block, its default and the values it accepts;
 * the name list and the defaults of a new set file are both derived from those rules, so a change
 * to a row reaches all three. Row order matters, because a row's position is the option's index. A
 * new row also needs the array size of 20 raised here and in the header.
 */
#include "options/mouse_options.h"

#include <cstddef>

namespace tolvane {
namespace {

namespace field = layout::mouse;

// Each list: position is the stored number.
constexpr std::string_view kBoundaryWords[] = {"Full_Screen", "Active_Window", "Focus_Window",
                                               "User_Window"};
// Full_Screen and Active_Window are stored as 3 and 4 here but as 0 and 1 in the boundary list, so
// the numbers of one list must not be used with the other.
constexpr std::string_view kPointerWords[] = {"Off", "On", "Delayed", "Full_Screen",
                                              "Active_Window"};
// Off comes last and is stored as 3, unlike the pointer list, where it is 0. Reordering the words
// would change the meaning of numbers already stored in set files.
constexpr std::string_view kInterruptWords[] = {"Move", "Click_Buttons", "Move_Or_Click_Buttons",
                                                "Off"};
constexpr std::string_view kUpDownWords[] = {"Character", "Word", "Line"};

// The constants from here on are the defaults used in the rules. Those named after a list word
// must equal its position in that list.
constexpr int kOff = 0;
constexpr int kOn = 1;
// A tone is stored as the code of its capital letter, so this default is the number 73.
constexpr int kToneI = 'I';
// Position in kBoundaryWords only; the same word is 4 in kPointerWords.
constexpr int kActiveWindow = 1;
constexpr int kDelayed = 2;
// Position in kInterruptWords, where Move is 0 and Click_Buttons is 1.
constexpr int kMoveOrClickButtons = 2;
constexpr int kLine = 2;
// Shared by the four pointer step options, so changing it moves the default of all four.
constexpr int kDelta = 5;

}  // namespace

// Position is the option index. Mouse_Tone reports a letter followed by more characters, and
// the flags report a value that is neither On nor Off, as the other options of their kinds do.
constexpr std::array<OptionRule, 20> kMouseRules = {{
    explained(off_on_rule("Mouse_Voice", field::kVoice, kOn),
              "Turns the voice that speaks what lies under the mouse pointer off or on."),
    explained(number_rule("Mouse_Rate", field::kRate, 30, 1, 100, 3),
              "Sets the rate of the mouse voice."),
    explained(number_rule("Mouse_Pitch", field::kPitch, 3, 0, 9, 1),
              "Sets the pitch of the mouse voice."),
    explained(letter_rule("Mouse_Tone", field::kTone, kToneI, kLetterLineMessage),
              "Sets the tone of the mouse voice, by a letter."),
    explained(number_rule("Mouse_Volume", field::kVolume, 9, 0, 9, 1),
              "Sets the volume of the mouse voice."),
    explained(keyword_list_rule("Mouse_Boundary", field::kBoundary, kActiveWindow, kBoundaryWords),
              "Sets the boundary within which the pointer is tracked."),
    off_on_rule("Mouse_Buttons", field::kButtons, kOn),
    explained(number_rule("Pointer_Up_Delta", field::kPointerUpDelta, kDelta, 0, 99, 2),
              "Sets the step size of pointer movement up."),
    explained(number_rule("Pointer_Down_Delta", field::kPointerDownDelta, kDelta, 0, 99, 2),
              "Sets the step size of pointer movement down."),
    explained(number_rule("Pointer_Left_Delta", field::kPointerLeftDelta, kDelta, 0, 99, 2),
              "Sets the step size of pointer movement left."),
    explained(number_rule("Pointer_Right_Delta", field::kPointerRightDelta, kDelta, 0, 99, 2),
              "Sets the step size of pointer movement right."),
    explained(keyword_list_rule("Pointer_Identification", field::kPointerIdentification, kDelayed,
                                kPointerWords),
              "Sets how the pointer is identified."),
    explained(keyword_list_rule("Mouse_Interruptability", field::kInterruptability,
                                kMoveOrClickButtons, kInterruptWords),
              "Sets what interrupts speech."),
    explained(off_on_rule("Track_Mouse_With_Focus", field::kTrackMouseWithFocus, kOff),
              "Sets whether the mouse follows the focus."),
    explained(keyword_list_rule("Up_Down_Speak", field::kUpDownSpeak, kLine, kUpDownWords),
              "Sets what is read when the pointer moves up or down."),
    flag_rule("Underline", field::kAttributeFlags, field::kUnderlineBit, kOff, kOffOnMessage),
    flag_rule("Bold", field::kAttributeFlags, field::kBoldBit, kOff, kOffOnMessage),
    flag_rule("Highlight", field::kAttributeFlags, field::kHighlightBit, kOff, kOffOnMessage),
    flag_rule("Italic", field::kAttributeFlags, field::kItalicBit, kOff, kOffOnMessage),
    flag_rule("Strikeout", field::kAttributeFlags, field::kStrikeoutBit, kOff, kOffOnMessage),
}};

// Position is the option index passed by the dispatcher.
constexpr std::array<std::string_view, 20> kMouseOptionNames = rule_names(kMouseRules);

// The group's block of a new set file.
constexpr BlockDefaults kMouseBlocks[] = {
    {.rules = kMouseRules,
     .offset = layout::kMouseBlock,
     .size = layout::kMouseBlockSize,
     .piece = "mouse block"},
};

// The offsets in the text cover 32 bytes, enough for fifteen two-byte words and two single bytes.
// The text is written by hand, so its counts and offsets must be changed along with the rules or
// the block.
constexpr OptionGroup kMouseGroup =
    rule_group("Mouse options",
               "Sets how Orvanex speaks what lies under the mouse pointer. Fifteen options set one "
               "word each of the mouse block, file offsets 7468 to 7499; the five named after text "
               "attributes set one bit each of a single byte.",
               kMouseOptionNames, kMouseRules, layout::kMouseBlock, kMouseBlocks);

}  // namespace tolvane
