// The language explained from its tables: one group, one option, or all of them.
#include "readback/explain.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/option_language.h"

namespace tolvane {
namespace {

TEST(Options, AGroupOrAnOptionByItsNames) {
  struct Case {
    std::string topic;
    std::string first_lines;
  };
  const Case cases[] = {
      {"Screen_Rate", "Screen options\n  Screen_Rate: a number from 1 to 100; new set file: 30\n"},
      {"screen_rate", "Screen options\n  Screen_Rate: a number from 1 to 100; new set file: 30\n"},
      {"Underline", "Mouse options\n  Underline: Off or On; new set file: Off\n"},
      {"Capitalization_Alert",
       "Screen options\n  Capitalization_Alert: one of Off, Say_Caps or Pitch; new set file: "
       "Off\n"},
      {"Chain_Read",
       "Windows (user and hyperactive)\n  Window#W_Chain_Read: user windows: None or a number from "
       "0 to 49; new set file: None\n"},
      {"Window#_Status",
       "Windows (user and hyperactive)\n  Window#W_Status: user windows: one of Neutral, Silent, "
       "Speak or Float; hyperactive windows: one of Off or Hyperactive; new set file: Neutral "
       "(user windows), Off (hyperactive windows)\n"},
      {"Prior_Word", "Hot keys\n  Prior_Word: a key combination; new set file: Undefined\n"},
      {"Key#05_delay", "Cursor keys\n  Key#05_delay: a number from 0 to 99; new set file: 0\n"},
      {"screen", "Screen options\n  Screen_Voice: "},
      {"Dictionary_file_options", "Dictionary file options\n  Exception_Dictionary_File: "},
      {"hyperactive", "Windows (user and hyperactive)\n  Notation: "},
  };
  for (const Case& c : cases) {
    const CommandOutput output = run_options(c.topic);
    EXPECT_EQ(output.status, 0) << c.topic;
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(output.out.substr(0, c.first_lines.size()), c.first_lines) << c.topic;
  }
  EXPECT_EQ(run_options("Key#").out.find("_delay"), std::string::npos);
  EXPECT_NE(run_options("Key#").out.find("  Key#46: "), std::string::npos);
}

TEST(Options, EveryGroupWithoutAWordAndANearNameForAWrongOne) {
  const CommandOutput all = run_options("");
  EXPECT_EQ(all.status, 0);
  for (const OptionGroup* group : orvanex_language().rows) {
    if (group->explain == nullptr) continue;
    EXPECT_NE(("\n" + all.out).find("\n" + std::string(group->title) + "\n"), std::string::npos)
        << group->title;
  }
  const CommandOutput wrong = run_options("Screen_Rat");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "tolvane: Screen_Rat is no group or option of the settings language\n"
            "did you mean 'Screen_Rate'?\n");
}

}  // namespace
}  // namespace tolvane
