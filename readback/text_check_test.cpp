// A text checked as a compile into a new set file would check it: each line error and warning
// once, in the form editors jump to, made from the log's own texts.
#include "readback/text_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/option_language.h"
#include "testing/memory_file_system.h"

namespace tolvane {
namespace {

using testing::MemoryFileSystem;
using testing::native_path;

TEST(Check, ErrorsOfEveryFormOnceEachInTheGnuFormWithTheirLines) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/app.t00"),
           "; a comment\r\n"
           "Screen_Voise = 3\r\n"
           "Screen_Rate = 500\r\n"
           "no equals sign here\r\n"
           "Key#99 = F1 Word\r\n"
           "Window#3_Lft = 4\r\n"
           "\r\n"
           "Screen_Tone = 1\r\n"
           "Key#05_delay = 100\r\n"
           "Window#A_First_Command = Execute_Hot_Key Menu\r\n"
           "Prior_Word = Alt-1\r\n"
           "Window#2-4_Red_Foreground = 300\r\n"
           "Screen_Rate = 40\r\n"
           "Capitalization_Alert = Loud\r\n"
           "Window#C_Second_Command = Load_Disk_Set a_name_far_too_long.000\r\n"
           "Window#77_Left = 1\r\n");
  const CommandOutput output = run_check(fs, "app", false);
  const std::string f = native_path("/work/app.t00");
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err,
            f + ":2: error: 'screen_voise' is not a legal Orvanex option.\n" + f +
                ":2: note: did you mean 'Screen_Voice'?\n" + f +
                ":3: error: Value for Screen_Rate must be between 1 and 100.\n" + f +
                ":4: error: no equals sign here is not a orvanex option.\n" + f +
                ":5: error: key#99 is not a legal cursoring key.\n" + f +
                ":6: error: lft is not a user window option.\n" + f +
                ":8: error: Value for Screen_Tone must be between A and Z.\n" + f +
                ":9: error: key#05_delay must be between 0 and 99.\n" + f +
                ":10: error: Menu is not a valid hot key that can be executed by a hyperactive "
                "window.\n" +
                f +
                ":11: warning: hot_key_21 Window_1 is being replaced by hot_key_4 Prior_Word.\n" +
                // One message for each window of the range, as the log has them.
                f + ":12: error: Value for Red_Foreground must be between 0 and 255.\n" + f +
                ":12: error: Value for Red_Foreground must be between 0 and 255.\n" + f +
                ":12: error: Value for Red_Foreground must be between 0 and 255.\n" + f +
                ":14: error: Value for Capitalization_Alert must be Off,Say_Caps, or Pitch.\n" + f +
                ":15: error: a_name_far_too_long.000 is not a proper file name.\n" + f +
                ":16: error: Window is out of range.\n");
  EXPECT_EQ(output.status, 1);
}

TEST(Check, WarningsPassUnlessWerror) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/app.t00"),
           "Prior_Word = Alt-1\r\nScreen_Rate = 40\r\nException_Dictionary_File = a.dic" +
               std::string(80, ' ') + "cut off\r\n");
  const CommandOutput plain = run_check(fs, native_path("/work/app.t00"), false);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.err.find(":1: warning: hot_key_21 Window_1 is being replaced"),
            std::string::npos);
  EXPECT_NE(
      plain.err.find(":3: warning: Line is longer than 99 characters; the rest of it is ignored."),
      std::string::npos);
  EXPECT_EQ(run_check(fs, native_path("/work/app.t00"), true).status, 1);
  EXPECT_EQ(run_check(fs, native_path("/work/app.t00"), true).err, plain.err);
}

TEST(Check, ATextThatCannotBeHadEndsWithStatus2AndNoTextIsNoError) {
  MemoryFileSystem fs;
  const CommandOutput missing = run_check(fs, "none", false);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Error: File " + native_path("/work/none.t00") + " could not be found.\n");
  fs.write(native_path("/work/bin.t00"), std::string("Screen_Rate = 4\r\n\0zz", 20));
  const CommandOutput binary = run_check(fs, "bin", false);
  EXPECT_EQ(binary.err, native_path("/work/bin.t00") + ":2: error: " +
                            native_path("/work/bin.t00") + " is not a text file.\n");
  EXPECT_EQ(binary.status, 1);
}

TEST(Check, EachBundledExamplePasses) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TOLVANE_EXAMPLES)) {
    if (entry.path().extension() != ".t00") continue;
    ++examples;
    testing::MemoryFileSystem fs;
    std::string text;
    {
      FILE* file = std::fopen(entry.path().string().c_str(), "rb");
      ASSERT_NE(file, nullptr);
      char buffer[4096];
      std::size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
      std::fclose(file);
    }
    fs.write(native_path("/work/example.t00"), text);
    const CommandOutput output = run_check(fs, "example", true);
    EXPECT_EQ(output.status, 0) << entry.path() << "\n" << output.err;
    EXPECT_EQ(output.err, "") << entry.path();
  }
  EXPECT_GE(examples, 2);
}

TEST(Check, NearestNamesAreSlipsOnly) {
  const OptionLanguage& language = orvanex_language();
  EXPECT_EQ(nearest_option_names(language, "screen_rat"),
            std::vector<std::string_view>{"Screen_Rate"});
  EXPECT_EQ(nearest_option_names(language, "mouse_tone"),
            std::vector<std::string_view>{"Mouse_Tone"});
  EXPECT_TRUE(nearest_option_names(language, "completely_unknown_words").empty());
}

}  // namespace
}  // namespace tolvane
