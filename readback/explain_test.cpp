// The language explained from its tables: one group, one option, or all of them.
#include "readback/explain.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/option_language.h"

namespace tolvane {
namespace {

// Each topic gives the group's title first, then, for an option, the notation its group's
// values share and the option's entry.
TEST(Options, AGroupOrAnOptionByEveryFormATextWritesIt) {
  struct Case {
    std::string topic;
    std::string title;
    std::string entry;  // the start of the entry found, or of the group's first entry
  };
  const Case cases[] = {
      {"Screen_Rate", "Screen options",
       "  Screen_Rate: a number from 1 to 100; new set file: 30\n"},
      {"screen_rate", "Screen options",
       "  Screen_Rate: a number from 1 to 100; new set file: 30\n"},
      {"Underline", "Mouse options", "  Underline: Off or On; new set file: Off\n"},
      {"Capitalization_Alert", "Screen options",
       "  Capitalization_Alert: one of Off, Say_Caps or Pitch; new set file: Off\n"},
      {"Chain_Read", "Windows (user and hyperactive)",
       "  Window#W_Chain_Read: user windows: None or a number from 0 to 49; new set\n"
       "    file: None\n"},
      {"Window#_Status", "Windows (user and hyperactive)", "  Window#W_Status: user windows: "},
      {"Window#3_Left", "Windows (user and hyperactive)", "  Window#W_Left: "},
      {"window#a-c_trigger_on", "Windows (user and hyperactive)", "  Window#W_Trigger_On: "},
      {"Window#*s_Bar_Track", "Windows (user and hyperactive)", "  Window#W_Bar_Track: "},
      {"Prior_Word", "Hot keys", "  Prior_Word: a key combination; new set file: Undefined\n"},
      {"Key#15", "Cursor keys", "  Key#15: a key combination and two commands; new set file:"},
      {"Key#05_delay", "Cursor keys", "  Key#05_delay: a number from 0 to 99; new set file: 0\n"},
      {"screen", "Screen options", "  Screen_Voice: "},
      {"Dictionary_file_options", "Dictionary file options", "  Exception_Dictionary_File: "},
      {"hyperactive", "Windows (user and hyperactive)", "  Notation: "},
      {"hyper", "Windows (user and hyperactive)", "  Notation: "},
      {"key", "Keyboard echo options", "  Key_Voice: "},
      {"rate", "Screen options", "  Screen_Rate: "},
  };
  for (const Case& c : cases) {
    const CommandOutput output = run_options(c.topic);
    EXPECT_EQ(output.status, 0) << c.topic;
    EXPECT_EQ(output.err, "");
    EXPECT_TRUE(output.out.starts_with(c.title + "\n")) << c.topic << "\n" << output.out;
    EXPECT_NE(output.out.find("\n" + c.entry), std::string::npos) << c.topic << "\n" << output.out;
  }
  // An option's entry comes with its group's notation.
  EXPECT_TRUE(run_options("Key#15").out.starts_with("Cursor keys\n  Notation: Key#NN = "));
  EXPECT_EQ(run_options("Key#").out.find("_delay"), std::string::npos);
  EXPECT_NE(run_options("Key#").out.find("  Key#46: "), std::string::npos);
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

}  // namespace
}  // namespace tolvane
