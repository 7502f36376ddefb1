#include "options/screen_options.h"

#include <cstddef>

#include "options/option_rules.h"

namespace tolvane {
namespace {

// The words of options 0 to 18 follow one another from the start of the screen block; the
// line filter characters come next, then the words of options 20 to 25.
constexpr std::size_t kLineFilterCharacters = layout::kScreenBlock + 38;
constexpr std::size_t kLineFilterCharactersWidth = 6;

constexpr std::size_t screen_word(std::size_t index) {
  return index < 19 ? layout::kScreenBlock + 2 * index : layout::kScreenBlock + 2 * index + 4;
}

// Each list: position is the stored number.
constexpr std::string_view kControlWords[] = {"Off", "Dictionary_Only", "ASCII", "Say_Control"};
constexpr std::string_view kEnhancedWords[] = {"Off", "Dictionary_Only", "ASCII", "Describe"};
constexpr std::string_view kCapitalsWords[] = {"Off", "Say_Caps", "Pitch"};
constexpr std::string_view kMixedCaseWords[] = {"Off", "On", "On_With_Acronyms"};
constexpr std::string_view kLineFilterWords[] = {"Off", "On", "Read_To_End"};
constexpr std::string_view kRepeatsWords[] = {"Off", "Say_Repeats", "Ignore"};
constexpr std::string_view kBlankLinesWords[] = {"Off", "Say_Blank", "Read_To_End_Off"};
constexpr std::string_view kParagraphWords[] = {"Off", "Auto", "On"};

// Three of the lists are written after the line number alone and without blanks between words.
constexpr KeywordListForm kLineOnlyList = {true, "Value for %s must be ", "%s,", " or %s.\n\n"};

// Position is the option index.
constexpr std::array<OptionRule, 26> kScreenRules = {{
    off_on_rule("Screen_Voice", screen_word(0)),
    number_rule("Screen_Rate", screen_word(1), 1, 100, 3),
    number_rule("Screen_Pitch", screen_word(2), 0, 9, 1),
    letter_rule("Screen_Tone", screen_word(3)),
    number_rule("Screen_Volume", screen_word(4), 0, 9, 1),
    off_dictionary_on_rule("Screen_Textual", screen_word(5)),
    off_dictionary_on_rule("Screen_Math", screen_word(6)),
    off_dictionary_on_rule("Screen_Miscellaneous", screen_word(7)),
    off_dictionary_on_rule("Screen_Space", screen_word(8)),
    keyword_list_rule("Screen_Control", screen_word(9), kControlWords),
    keyword_list_rule("Screen_Enhanced", screen_word(10), kEnhancedWords),
    off_on_rule("Screen_Numbers", screen_word(11)),
    keyword_list_rule("Capitalization_Alert", screen_word(12), kCapitalsWords, kLineOnlyList),
    off_on_rule("Format_Alert", screen_word(13)),
    number_rule("Format_Alert_Offset", screen_word(14), 0, 9999, 4),
    off_on_rule("Spell_Alpha_Numeric", screen_word(15)),
    keyword_list_rule("Split_Mixed_Case", screen_word(16), kMixedCaseWords, kLineOnlyList),
    keyword_list_rule("Line_Filter_Status", screen_word(17), kLineFilterWords, kLineOnlyList),
    number_rule("Line_Filter_Position", screen_word(18), 0, 4, 1),
    lower_case_string_rule("Line_Filter_Characters", kLineFilterCharacters,
                           kLineFilterCharactersWidth),
    keyword_list_rule("Repeat_Filter", screen_word(20), kRepeatsWords),
    number_rule("Repeat_Value", screen_word(21), 1, 9999, 4),
    keyword_list_rule("Blank_Lines", screen_word(22), kBlankLinesWords),
    off_on_rule("Signal_Caret_Position", screen_word(23)),
    off_on_rule("Attribute_Changes", screen_word(24)),
    keyword_list_rule("Read_Paragraph_Style", screen_word(25), kParagraphWords),
}};

constexpr std::array<std::string_view, 26> names_of(const std::array<OptionRule, 26>& rules) {
  std::array<std::string_view, 26> names{};
  for (std::size_t i = 0; i < rules.size(); ++i) names[i] = rules[i].name;
  return names;
}

}  // namespace

// Position is the option index passed by the dispatcher.
constexpr std::array<std::string_view, 26> kScreenOptionNames = names_of(kScreenRules);

void handle_screen_option(Job& job, int index, std::string& value) {
  if (index < 0 || static_cast<std::size_t>(index) >= kScreenRules.size()) return;
  apply_option_rule(job, kScreenRules[static_cast<std::size_t>(index)], value);
}

}  // namespace tolvane
