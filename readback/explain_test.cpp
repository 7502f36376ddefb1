// The language explained from its tables: one group, one option, or all of them.
#include "readback/explain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/option_language.h"
#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// The entry of an option: what it sets, the values it takes and what a new set file holds,
// as a line gives it, found by any form a text writes the option in. Where only the option's
// field is certain, the entry names the field and nothing more.
std::string entry_of(const std::string& topic) {
  const std::string out = run_options(topic).out;
  std::size_t last = std::string::npos;
  for (std::size_t at = out.find("\n  "); at != std::string::npos; at = out.find("\n  ", at + 1))
    if (out[at + 3] != ' ') last = at + 1;
  return last == std::string::npos ? out : out.substr(last);
}

TEST(Options, EachOptionSaysWhatItSets) {
  struct Case {
    std::string topic;
    std::string entry;
  };
  const Case cases[] = {
      {"Screen_Rate",
       "  Screen_Rate: Sets the rate of the screen voice. Values: a number from 1 to\n"
       "    100; new set file: 30\n"},
      {"screen_enhanced",
       "  Screen_Enhanced: Sets the word at file offset 46. Values: one of Off,\n"
       "    Dictionary_Only, ASCII or Describe; new set file: Off\n"},
      // Every list is phrased alike: "A or B" for two words, "one of A, B or C" for more.
      {"Screen_Textual",
       "  Screen_Textual: Sets how Orvanex treats textual characters on the screen.\n"
       "    Values: one of Off, Dictionary or On; new set file: Off\n"},
      {"Marked_Text",
       "  Marked_Text: Sets the word at file offset 7512. Values: Auto or Light_Bar;\n"
       "    new set file: Auto\n"},
      {"Key_Control",
       "  Key_Control: Sets how typed control characters are spoken. Values: one of\n"
       "    Off, Dictionary_Only, ASCII or Say_Control; new set file: Off\n"},
      {"Prior_Word",
       "  Prior_Word: Sets the key combination that starts the action. Values: a key\n"
       "    combination; new set file: Undefined\n"},
      {"Underline",
       "  Underline: Sets the bit 0x04 of the byte at file offset 7498. Values: Off or\n"
       "    On; new set file: Off\n"},
      {"Mouse_Boundary",
       "  Mouse_Boundary: Sets the boundary within which the pointer is tracked.\n"
       "    Values: one of Full_Screen, Active_Window, Focus_Window or User_Window; new\n"
       "    set file: Active_Window\n"},
      {"Hot_Keys",
       "  Hot_Keys: Sets whether Orvanex's hot keys are active in the application.\n"
       "    Values: Off or On; new set file: On\n"},
      {"Include_Window_With_Box",
       "  Include_Window_With_Box: Sets the word at file offset 7510. Values: None or a\n"
       "    number from 0 to 49; new set file: None\n"},
      {"Menu_Shortcuts",
       "  Menu_Shortcuts: Sets the word at file offset 7542. Values: one of Off,\n"
       "    Before_Option or After_Option; new set file: Before_Option\n"},
      {"Color_Dictionary_File",
       "  Color_Dictionary_File: Names the color dictionary file that Orvanex uses with\n"
       "    the set file. Values: any text, of which the first 14 characters are kept;\n"
       "    new set file: color.clr\n"},
      {"Active_Standard_Window_ID",
       "  Active_Standard_Window_ID: Sets the number of the active standard window.\n"
       "    Values: a number from 0 to 49; new set file: 0\n"},
      {"Key#05_delay",
       "  Key#05_delay: Sets the delay of the cursor key. Values: a number from 0 to\n"
       "    99; new set file: 0\n"},
      {"Window#3_Left",
       "  Window#W_Left: Sets the coordinate of the window's left edge. Values: user\n"
       "    and hyperactive windows: a number from 0 to 9999; new set file: 0\n"},
      {"Window#A_Interrupt",
       "  Window#W_Interrupt: Sets the word at offset 52 of each hyperactive window\n"
       "    record. Values: hyperactive windows: No or Yes; new set file: No\n"},
      {"Speak_And_Spell",
       "  Window#W_Speak_And_Spell: Sets the word at offset 110 of each user window\n"
       "    record. Values: user windows: True or False (On or Off); new set file:\n"
       "    False\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(entry_of(c.topic), c.entry) << c.topic;
  // The sentence alone, for a tool that shows one option at a time.
  EXPECT_EQ(option_sentence("window#a-c_trigger_on"),
            "Sets the condition that sets the hyperactive window off.");
  EXPECT_EQ(option_sentence("Key#46_delay"), "Sets the delay of the cursor key.");
  EXPECT_EQ(option_sentence("Bold"), "Sets the bit 0x08 of the byte at file offset 7498.");
  EXPECT_EQ(option_sentence("Screen_Rqte"), "");
}

// Every group and every option of every row says what it sets: an entry's text begins with a
// sentence, before its values.
TEST(Options, EveryGroupAndEveryOptionOfEveryRowHasASentence) {
  const std::string all = run_options("").out;
  std::size_t options = 0;
  std::size_t groups = 0;
  for (const OptionGroup* row : orvanex_language().rows) {
    if (row->explain == nullptr) continue;
    ++groups;
    EXPECT_FALSE(row->sets.empty()) << row->title;
    EXPECT_TRUE(row->sets.ends_with(".")) << row->title;
    // A group of plain options has an entry for each rule with a field.
    for (std::size_t i = 0; i < row->rules.size(); ++i)
      if (row->rules[i].kind != RuleKind::kNoField) ++options;
  }
  options += kHotKeyActions + 1 + 1 + 2 * kCursorKeys + (kWindowOptionCount - 1);
  // The entries, their wrapped lines joined back.
  std::vector<std::string> entries;
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\n', start);
    const std::string line = all.substr(start, end - start);
    if (line.starts_with("    "))
      entries.back() += " " + line.substr(4);
    else if (line.starts_with("  "))
      entries.push_back(line.substr(2));
    start = end + 1;
  }
  std::size_t abouts = 0;
  std::size_t explained = 0;
  for (const std::string& entry : entries) {
    if (entry.starts_with("Notation: ")) continue;
    if (entry.starts_with("About: ")) {
      ++abouts;
      continue;
    }
    ++explained;
    const std::size_t values = entry.find(" Values: ");
    ASSERT_NE(values, std::string::npos) << entry;
    const std::string sentence = entry.substr(entry.find(": ") + 2, values - entry.find(": ") - 2);
    EXPECT_TRUE(sentence.starts_with("Sets ") || sentence.starts_with("Turns ") ||
                sentence.starts_with("Names "))
        << entry;
    EXPECT_TRUE(sentence.ends_with(".")) << entry;
  }
  EXPECT_EQ(abouts, groups);
  EXPECT_EQ(explained, options);
}

// Each topic gives the group's title first, then, for an option, the notation its group's
// values share and the option's entry.
TEST(Options, AGroupOrAnOptionByEveryFormATextWritesIt) {
  struct Case {
    std::string topic;
    std::string title;
    std::string entry;  // the start of the entry found, or of the group's first entry
  };
  const Case cases[] = {
      {"Screen_Rate", "Screen options", "  Screen_Rate: Sets the rate of the screen voice. "},
      {"screen_rate", "Screen options", "  Screen_Rate: Sets the rate of the screen voice. "},
      {"Underline", "Mouse options", "  Underline: Sets the bit 0x04 "},
      {"Capitalization_Alert", "Screen options",
       "  Capitalization_Alert: Sets how Orvanex signals capitals on the screen.\n"
       "    Values: one of Off, Say_Caps or Pitch; new set file: Off\n"},
      {"Chain_Read", "Windows (user and hyperactive)", "  Window#W_Chain_Read: "},
      {"Window#_Status", "Windows (user and hyperactive)", "  Window#W_Status: "},
      {"Window#3_Left", "Windows (user and hyperactive)", "  Window#W_Left: "},
      {"window#a-c_trigger_on", "Windows (user and hyperactive)", "  Window#W_Trigger_On: "},
      {"Window#*s_Bar_Track", "Windows (user and hyperactive)", "  Window#W_Bar_Track: "},
      {"Prior_Word", "Hot keys", "  Prior_Word: "},
      {"Key#15", "Cursor keys", "  Key#15: Sets the key combination of the cursor key "},
      {"Key#05_delay", "Cursor keys", "  Key#05_delay: "},
      {"screen", "Screen options", "  About: Sets how Orvanex speaks text "},
      {"Dictionary_file_options", "Dictionary file options", "  About: "},
      {"hyperactive", "Windows (user and hyperactive)", "  About: "},
      {"hyper", "Windows (user and hyperactive)", "  About: "},
      {"key", "Keyboard echo options", "  About: "},
      {"rate", "Screen options", "  Screen_Rate: "},
      // An option's name before a title written with "_": the global option, not the group.
      {"Cursor_Keys", "Global settings", "  Cursor_Keys: "},
      // A value: every option whose keywords hold it.
      {"say_caps", "Screen options", "  Capitalization_Alert: "},
      {"Contains_Caret", "Windows (user and hyperactive)", "  Window#W_Trigger_On: "},
      // A key or a command: the notation of each group whose values take it.
      {"left_arrow", "Hot keys", "  Notation: "},
      {"Ignore_Speak_Windows", "Cursor keys", "  Notation: "},
  };
  for (const Case& c : cases) {
    const CommandOutput output = run_options(c.topic);
    EXPECT_EQ(output.status, 0) << c.topic;
    EXPECT_EQ(output.err, "");
    EXPECT_TRUE(output.out.starts_with(c.title + "\n")) << c.topic << "\n" << output.out;
    EXPECT_NE(output.out.find("\n" + c.entry), std::string::npos) << c.topic << "\n" << output.out;
  }
  // An option's entry comes with its group's notation, not with what the group sets.
  EXPECT_TRUE(run_options("Key#15").out.starts_with("Cursor keys\n  Notation: Key#NN = "));
  EXPECT_EQ(run_options("Key#15").out.find("About: "), std::string::npos);
  EXPECT_EQ(run_options("Key#").out.find("_delay"), std::string::npos);
  EXPECT_NE(run_options("Key#").out.find("  Key#46: "), std::string::npos);
  EXPECT_NE(run_options("Left_Arrow").out.find("\nCursor keys\n  Notation: "), std::string::npos);
  // A group word gives every group with a word of its title that begins with it; part of a name
  // every option whose name holds it, each under its group.
  const std::string keys = run_options("key").out;
  EXPECT_NE(keys.find("\nHot keys\n"), std::string::npos);
  EXPECT_NE(keys.find("\nCursor keys\n"), std::string::npos);
  const std::string rates = run_options("RATE").out;
  EXPECT_NE(rates.find("Keyboard echo options\n  Key_Rate: "), std::string::npos);
  EXPECT_EQ(rates.find("Screen_Voice"), std::string::npos);
  // The actions a hyperactive window may not execute are named.
  EXPECT_NE(run_options("First_Command").out.find("Execute_Hot_Key, any but"), std::string::npos);
}

// Every line fits a terminal or braille display of 80 cells; an entry that is wider goes on
// under itself with a hanging indent.
TEST(Options, EveryLineFits79Columns) {
  const std::string all = run_options("").out;
  std::size_t start = 0;
  int entries = 0;
  while (start < all.size()) {
    const std::size_t end = all.find('\n', start);
    const std::string_view line = std::string_view(all).substr(start, end - start);
    EXPECT_LE(line.size(), 79u) << line;
    if (line.starts_with("  ") && !line.starts_with("    ")) ++entries;
    start = end + 1;
  }
  EXPECT_GT(entries, 600);
  EXPECT_NE(run_options("First_Command").out.find("\n    "), std::string::npos);
}

TEST(Options, EveryGroupWithoutAWordAndANearNameForAWrongOne) {
  const CommandOutput all = run_options("");
  EXPECT_EQ(all.status, 0);
  for (const OptionGroup* group : orvanex_language().rows) {
    if (group->explain == nullptr) continue;
    EXPECT_NE(("\n" + all.out).find("\n" + std::string(group->title) + "\n"), std::string::npos)
        << group->title;
  }
  const CommandOutput wrong = run_options("Screen_Rqte");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "tolvane: Screen_Rqte is no group or option of the settings language\n"
            "did you mean 'Screen_Rate'?\n");
}

// Did-you-mean for every kind of word a lookup takes, each kind named but the options' own.
TEST(Options, ANearWordOfEveryKindForAWrongOne) {
  struct Case {
    std::string topic;
    std::string meant;  // the line after the refusal
  };
  const Case cases[] = {
      {"Screen_Rqte", "did you mean 'Screen_Rate'?\n"},       // an option
      {"Prior_Wrod", "did you mean 'Prior_Word'?\n"},         // a hot key action
      {"Lefft", "did you mean 'Left' (a window option)?\n"},  // a window option alone
      {"Window#3_Lefft", "did you mean 'Window#3_Left' (a window option)?\n"},
      {"window#a-c_trigger_of", "did you mean 'window#a-c_Trigger_On' (a window option)?\n"},
      {"Scren", "did you mean 'Screen' (a word of a group's title)?\n"},
      {"Hyparactive", "did you mean 'hyperactive' (a word of a group's title)?\n"},
      {"Left_Arow", "did you mean 'Left_Arrow' (a key) or 'Left_Caret'?\n"},
      {"Numpd", "did you mean 'Numpad' (a modifier)?\n"},
      {"Marked_Txt", "did you mean 'Marked_Text'?\n"},  // an option and a command alike
      {"Lightbr", "did you mean 'Lightbar' (a cursor key command) or 'Light_Bar' (a value)?\n"},
      {"Pich", "did you mean 'Pitch' (a value)?\n"},
      {"zzzzqqqq", ""},
  };
  for (const Case& c : cases) {
    const CommandOutput output = run_options(c.topic);
    EXPECT_EQ(output.status, 2) << c.topic;
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err,
              "tolvane: " + c.topic + " is no group or option of the settings language\n" + c.meant)
        << c.topic;
  }
  // Three at most, the nearest first, and wrapped to fit.
  const CommandOutput three = run_options("Window#*s_Red_Foregroun");
  EXPECT_EQ(three.err.substr(three.err.find('\n') + 1),
            "did you mean 'Window#*s_Red_Foreground' (a window option)?\n");
}

}  // namespace
}  // namespace tolvane
