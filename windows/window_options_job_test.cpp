// User and hyperactive windows through whole jobs on real files: compiled into new and existing
// set files, and searched for. File offsets are written out as numbers here, so that the named
// fields of the layout are checked against the set file itself.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "driver/option_language.h"
#include "driver/run_job.h"
#include "setfile/defaults.h"
#include "testing/app_job.h"
#include "testing/expected_log.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::JobRun;
using testing::read_file;
using testing::read_set_file;
using testing::run_test_job;
using testing::TempDir;
using testing::TestFileSystem;
using testing::write_file;
using testing::write_set_file;
namespace expect = testing::expect;

// The file offset of a field of user window n, or of the hyperactive window of a letter.
constexpr std::size_t user(std::size_t n, std::size_t field) {
  // User records lie 122 bytes apart from offset 7740, so the left edge of window 5, at field 0,
  // is at 7740 + 610 = 8350. Fifty records end at 7740 + 6100 = 13840, just where the hyperactive
  // records begin.
  return 7740 + 122 * n + field;
}
// The letter must be a capital: 'a' minus 'A' is 32, which would point past the 26 records. For B
// the record starts at 13840 + 266 = 14106.
constexpr std::size_t hyperactive(char letter, std::size_t field) {
  return 13840 + 266 * static_cast<std::size_t>(letter - 'A') + field;
}

using WindowJobTest = testing::AppJobTest;

// Each expectation starts from the default image and changes just the fields that the lines name.
// Comparing the whole file then also catches a value stored in a neighbouring window or field.
TEST_F(WindowJobTest, EdgesStatusAndFloatsLandInTheirWindowsRecords) {
  JobRun run = compile_new(
      "Window#5_Left = 120\r\n"
      "Window#B_Left = 120\r\n"
      "WINDOW#49_right = 9999\r\n"
      "Window#z_Bottom = 0007\r\n"
      "Window#0_Offset_From_Top = on\r\n"
      "Window#1_Offset_From_Top = False\r\n"
      "Window#0_Float_Top_Position = yes\r\n"
      "Window#0_Status = Float\r\n"
      "Window#C_Status = Hyperactive\r\n"
      "Window#0_Float_Left_String = 0123456789\r\n"
      "Window#*h_Comment_Line = Every hyperactive window\r\n"
      "Window#10-11_Bar_Track = Off\r\n"
      "Window#3_Blue_Lightbar_Background = 128\r\n");
  // The log holds no error text, so the mixed spellings (WINDOW#49_right, a lower-case z, on
  // beside False) are all accepted.
  EXPECT_EQ(run.log, creating() + compiled(1));
  SetImage expected = default_image();
  // These two offsets are written as plain numbers, not through the helpers, so an error in the
  // helpers' arithmetic cannot hide: 8350 is window 5 and 14106 is window B, both at field 0.
  write_word(expected, 8350, 120);
  write_word(expected, 14106, 120);
  write_word(expected, user(49, 12), 9999);
  // The value 0007 is read as a decimal number, so its leading zeros are dropped and the word
  // holds 7.
  write_word(expected, hyperactive('Z', 18), 7);
  // Window 1 shows the change to False. Window 0 was given "on" but has no write here, so the
  // default must already hold that value.
  write_word(expected, user(1, 8), 0);
  // A word option stores the position of its word in the option's list, counted from 0. In the
  // list quoted by the Float_Left_Position error further down, Constant is 0 and Yes is 18.
  write_word(expected, user(0, 10), 18);
  write_word(expected, user(0, 68), 3);
  // The status list depends on the kind of window: Hyperactive is 1 here, after Off, while a user
  // window also takes Float, stored as 3 above.
  write_word(expected, hyperactive('C', 24), 1);
  // Ten characters are the longest text for this 11-byte field, because the last byte is needed
  // for the NUL.
  write_text(expected, user(0, 24), 11, "0123456789");
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    write_text(expected, hyperactive(letter, 26), 26, "Every hyperactive window");
  // Both ends of a written range belong to it: 10-11 changes windows 10 and 11.
  write_word(expected, user(10, 120), 0);
  write_word(expected, user(11, 120), 0);
  // Colour parts are single bytes. Writing a word here would also change the byte beside it.
  write_byte(expected, user(3, 117), 128);
  EXPECT_EQ(read_set_file(p("app.000")), expected);
}

// None, and a value beginning with the byte 0xFF, are -1 in every window of the range; a
// written -1 is an error.
TEST_F(WindowJobTest, ChainReadTakesNoneForEveryWindowOfTheRange) {
  SetImage image = default_image();
  // Windows 0 to 5 start at 5, whatever the default is, so a stored -1 shows as a change and an
  // untouched window can be recognised by its 5.
  for (std::size_t n = 0; n < 6; ++n) write_word(image, user(n, 108), 5);
  JobRun run = compile_into(image,
                            "Window#0-2_Chain_Read = None\r\n"
                            "Window#4_Chain_Read = \xFF\r\n"
                            "Window#5_Chain_Read = 49\r\n");
  EXPECT_EQ(run.log, compiled(0));
  SetImage expected = image;
  // Windows 0 to 2 come from the range with None and window 4 from the 0xFF value. Window 3 is
  // named by no line and keeps its 5, which the search below relies on.
  for (std::size_t n : {0, 1, 2, 4}) write_word(expected, user(n, 108), -1);
  write_word(expected, user(5, 108), 49);
  EXPECT_EQ(read_set_file(p("app.000")), expected);

  // No image is passed, so this search reads the set file that the compile above has just written.
  JobRun found = search(
      "Window#0-2_Chain_Read = none\r\n"
      "Window#3_Chain_Read = 5\r\n");
  // The listing repeats the value as the searching line spells it, here "none" in lower case, and
  // does not show the stored -1.
  EXPECT_EQ(found.log, heading() +
                           "Window#0_Chain_Read = none\n"
                           "Window#1_Chain_Read = none\n"
                           "Window#2_Chain_Read = none\n"
                           "Window#3_Chain_Read = 5\n" +
                           contains_all());

  // Passing the image again puts the file back to its state before the first compile, with 5 in
  // windows 0 to 5.
  JobRun minus_one = compile_into(image, "Window#0_Chain_Read = -1\r\n");
  EXPECT_EQ(minus_one.log, error(1) +
                               "Value for Chain_Read must either be None or between 0 and 49.\n\n" +
                               not_compiled(1));
  // The failed compile leaves the file as it was given, so the comparison is with the starting
  // image and not with the result of the first compile.
  EXPECT_EQ(read_set_file(p("app.000")), image);
}

// The same six lines are compiled and then searched for. Both modes report the errors in line
// order, and a range repeats its error for each of its windows: 2-4 gives three, A-B gives two.
TEST_F(WindowJobTest, ErrorsAreWrittenOncePerWindowAndChangeNothing) {
  const SetImage image = default_image();
  const std::string text =
      "Window#2-4_Red_Foreground = 300\r\n"
      "Window#0_Float_Left_String = 01234567890\r\n"
      "Window#0_Offset_From_Top = Yes\r\n"
      "Window#C_Status = Float\r\n"
      "Window#A-B_Interrupt = Maybe\r\n"
      "Window#1_Float_Left_Position = Float\r\n";
  const std::string red = "Value for Red_Foreground must be between 0 and 255.\n\n";
  const std::string errors =
      error(1) + red + error(1) + red + error(1) + red + error(3) +
      "Value for Offset_From_Top must be either True or False.\n\n" + error(4) +
      "Value for Status must be Off,  or Hyperactive.\n\n" + error(5) +
      "Value for Interrupt must be No,  or Yes.\n\n" + error(5) +
      "Value for Interrupt must be No,  or Yes.\n\n" + error(6) +
      "Value for Float_Left_Position must be Constant, Beginning_Of_Light_Bar, "
      "End_Of_Light_Bar, Cursor_Plus_Constant, Cursor_Minus_Constant, Cursor_Plus_Attribute, "
      "Cursor_Minus_Attribute, Constant_Plus_Attribute, Constant_Minus_Attribute, "
      "Beginning_Of_Focus_Window, End_OF_Focus_Window, Beginning_Of_Focus_Window_Plus_Constant, "
      "Beginning_Of_Focus_Window_Minus_Constant, End_Of_Focus_Window_Plus_Constant, "
      "End_Of_Focus_Window_Minus_Constant, Off, Hyperactive, No, Yes, Any_Change, "
      "Contains_Attribute, Does_Not_Contain_Attribute,  or Contains_String.\n\n";
  // The value has 11 characters, one more than fits beside the NUL. This message ends with one
  // line end, where the value errors end with two.
  const std::string string_error = error(2) + "String must be less than 11 characters.\n";

  JobRun compile = compile_into(image, text);
  EXPECT_EQ(compile.log, error(1) + red + error(1) + red + error(1) + red + string_error +
                             errors.substr((error(1) + red).size() * 3) + not_compiled(9));
  EXPECT_EQ(read_set_file(p("app.000")), image);

  // A search tests no string length: the too long float string simply does not match.
  JobRun searched = search(text);
  EXPECT_EQ(searched.log, errors + "No matches found.\n" + not_all(0));
  // One fewer than in the compile, since the string length is not an error here: 3 + 1 + 1 + 2 + 1
  // = 8.
  EXPECT_EQ(searched.job->file.error_count, 8);
  EXPECT_EQ(read_set_file(p("app.000")), image);
}

// An option given for the other kind of window changes nothing and says nothing; a search never
// finds it.
TEST_F(WindowJobTest, AnOptionOfTheOtherKindDoesNothing) {
  // The lines cover both directions: user window options given to hyperactive windows, and the
  // reverse, for single windows and for whole ranges.
  const std::string text =
      "Window#A_Red_Foreground = 10\r\n"
      "Window#0_Interrupt = Yes\r\n"
      "Window#0_First_Command = Beep\r\n"
      "Window#*h_Chain_Read = 5\r\n"
      "Window#0-49_Search_For_String = anything\r\n";
  JobRun compile = compile_into(default_image(), text);
  EXPECT_EQ(compile.log, compiled(0));
  EXPECT_EQ(read_set_file(p("app.000")), default_image());

  JobRun searched = search(text);
  // The lines hold valid values, so no error is logged, yet none of them is found. The search that
  // reported errors above ends with not_all(0) instead.
  EXPECT_EQ(searched.log, "No matches found.\n" + not_all(1));
}

// A line with a range counts as found when each of its windows matches, while matching windows are
// listed one by one even if the line as a whole fails.
TEST_F(WindowJobTest, SearchingEveryUserWindowListsEachOneAndFindsTheLine) {
  std::string listing = heading();
  for (int n = 0; n < 50; ++n) listing += "Window#" + std::to_string(n) + "_Left = 0\n";
  JobRun run = search(default_image(), "Window#*s_Left = 0\r\n");
  EXPECT_EQ(run.log, listing + contains_all());
  // Matches are counted per window, so this single line gives 50; the file still counts once among
  // those containing every line.
  EXPECT_EQ(run.job->file.match_count, 50);
  EXPECT_EQ(run.job->totals.files_containing_all, 1);

  // One window of the fifty holds another edge: the other 49 are listed, the line is not found.
  SetImage moved = default_image();
  // Window 17 lies in the middle of the range, so the listing also shows that the search goes on
  // after a window that does not match.
  write_word(moved, user(17, 0), 3);
  JobRun partly = search(moved, "Window#*s_Left = 0\r\n");
  std::string without_17 = heading();
  for (int n = 0; n < 50; ++n)
    if (n != 17) without_17 += "Window#" + std::to_string(n) + "_Left = 0\n";
  EXPECT_EQ(partly.log, without_17 + not_all(1));

  // Every hyperactive window is listed by its letter.
  std::string letters = heading();
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    letters += std::string("Window#") + letter + "_Offset_From_Right = True\n";
  JobRun hyperactive_run = search(default_image(), "Window#*H_Offset_From_Right = True\r\n");
  EXPECT_EQ(hyperactive_run.log, letters + contains_all());
}

// A range without windows has nothing to match: it is never found.
TEST_F(WindowJobTest, AnEmptyRangeIsNeverFound) {
  // The first line matches, so the failure of the whole search can come from the empty range 7-3
  // alone.
  JobRun run = search(default_image(),
                      "Window#0_Left = 0\r\n"
                      "Window#7-3_Left = 0\r\n");
  EXPECT_EQ(run.log, heading() + "Window#0_Left = 0\n" + not_all(1));

  // When compiling, an empty range is not an error: nothing is stored and the job succeeds.
  JobRun compile = compile_into(default_image(), "Window#7-3_Left = 5\r\n");
  EXPECT_EQ(compile.log, compiled(0));
  EXPECT_EQ(read_set_file(p("app.000")), default_image());
}

// The float strings and comment lines are stored as written and matched byte for byte; a value
// as long as its field never matches.
TEST_F(WindowJobTest, TextFieldsMatchOnlyTheSameBytes) {
  JobRun compile = compile_new(
      "Window#0_Float_Right_String = Ab Cd\r\n"
      "Window#A_Comment_Line = Save dialog\r\n");
  EXPECT_EQ(compile.log, creating() + compiled(1));
  SetImage expected = default_image();
  // The capitals are kept. Search_For_String behaves differently and is stored in lower case, as
  // the command test below shows.
  write_text(expected, user(0, 46), 11, "Ab Cd");
  write_text(expected, hyperactive('A', 26), 26, "Save dialog");
  EXPECT_EQ(read_set_file(p("app.000")), expected);

  JobRun run = search(
      "Window#0_Float_Right_String = Ab Cd\r\n"
      "Window#0_Float_Right_String = ab cd\r\n"
      "Window#0_Float_Right_String = Ab C\r\n"
      "Window#A_Comment_Line = SAVE DIALOG\r\n"
      "Window#A_Comment_Line = Save dialog\r\n"
      "Window#1_Float_Right_String = 01234567890\r\n");
  // A different case fails, and so does the shorter "Ab C", which is merely the beginning of the
  // stored text. The 11-character value fails without an error message.
  EXPECT_EQ(run.log, heading() + "Window#0_Float_Right_String = Ab Cd\n" +
                         "Window#A_Comment_Line = Save dialog\n" + not_all(1));

  // A set file written elsewhere may hold an 11-byte float string without its NUL: the field is
  // read no further than its width, so no value matches it.
  SetImage full = default_image();
  // Bytes 24 to 34 of the record are filled, which leaves no NUL in the field. Eleven x's are too
  // long to match, and ten fail because the eleventh byte is not a NUL.
  for (std::size_t i = 0; i < 11; ++i) write_byte(full, user(2, 24) + i, 'x');
  JobRun whole_field = search(full,
                              "Window#2_Float_Left_String = xxxxxxxxxxx\r\n"
                              "Window#2_Float_Left_String = xxxxxxxxxx\r\n");
  EXPECT_EQ(whole_field.log, "No matches found.\n" + not_all(1));
}

// A command is a kind word, at 96, 98 or 100 for the first, second or third command, plus an
// argument kept elsewhere in the record at a place that depends on the kind and on which command
// it is.
TEST_F(WindowJobTest, HyperactiveCommandsTriggersAndSearchStrings) {
  JobRun run = compile_new(
      "Window#A_First_Command = Speak_Window 5\r\n"
      "Window#B_First_Command = Speak_Window b\r\n"
      "Window#A-C_Second_Command = Speak_Window 7\r\n"
      "Window#B_Third_Command = Speak_String Good morning\r\n"
      "Window#D_First_Command = Execute_Hot_Key next_link\r\n"
      "Window#E-F_First_Command = Execute_Hot_Key Next_Link\r\n"
      "Window#G_First_Command = Speak_Window   3\r\n"
      "Window#H_First_Command = Speak_Window 9\r\n"
      "Window#H_First_Command = Beep\r\n"
      "Window#I_First_Command = Beep\r\n"
      "Window#I_First_Command = Undefined\r\n"
      "Window#H_Third_Command = Speak_Light_Bar\r\n"
      "Window#J_Search_For_String = Save As\r\n"
      "Window#A_Trigger_On = Contains_Caret\r\n"
      "Window#A_Interrupt = Yes\r\n"
      "Window#K_First_Command = Activate_Window 12\r\n"
      "Window#K_Second_Command = Route_Mouse_To_Window 3\r\n"
      "Window#L_Third_Command = Load_Disk_Set notepad.001\r\n"
      "Window#M_Search_Attribute_Green_Background = 64\r\n"
      "Window#0_First_Command = Beep\r\n");
  // The last line gives a command to user window 0. It is accepted without an error and has no
  // write in the expected image.
  EXPECT_EQ(run.log, creating() + compiled(1));

  SetImage expected = default_image();
  write_word(expected, hyperactive('A', 96), 1);
  // The window argument of a first command is at 108 and that of a second at 110, so window B can
  // hold a different one in each.
  write_word(expected, hyperactive('A', 108), 5);
  write_word(expected, hyperactive('B', 96), 1);
  // A letter is stored as the code of its capital: b becomes 66. Codes from 65 to 90 cannot be
  // confused with the user window numbers 0 to 49.
  write_word(expected, hyperactive('B', 108), 66);
  for (char letter : {'A', 'B', 'C'}) {
    write_word(expected, hyperactive(letter, 98), 1);
    write_word(expected, hyperactive(letter, 110), 7);
  }
  write_word(expected, hyperactive('B', 100), 2);
  write_text(expected, hyperactive('B', 180), 33, "Good morning");
  for (char letter : {'D', 'E', 'F'}) {
    write_word(expected, hyperactive(letter, 96), 6);
    // A hot key is stored as the index of its action, here 172. Its name is matched ignoring case,
    // so next_link and Next_Link give the same word.
    write_word(expected, hyperactive(letter, 102), 172);
  }
  write_word(expected, hyperactive('G', 96), 1);
  // Several blanks before the argument are skipped.
  write_word(expected, hyperactive('G', 108), 3);
  // Beep takes the kind word only: the window argument of Speak_Window stays.
  write_word(expected, hyperactive('H', 96), 7);
  write_word(expected, hyperactive('H', 108), 9);
  // The lines are applied in order and the later one wins: Beep is first stored as 7, then
  // Undefined sets the kind word to 0.
  write_word(expected, hyperactive('I', 96), 0);
  write_word(expected, hyperactive('H', 100), 3);
  // A search string is put into lower case when compiled, so "Save As" is stored as "save as".
  write_text(expected, hyperactive('J', 56), 33, "save as");
  write_word(expected, hyperactive('A', 54), 5);
  write_word(expected, hyperactive('A', 52), 1);
  write_word(expected, hyperactive('K', 96), 4);
  // Activate_Window keeps its window number at 214 and not at 108, where Speak_Window does; for
  // the second command, Route_Mouse_To_Window uses 216.
  write_word(expected, hyperactive('K', 214), 12);
  write_word(expected, hyperactive('K', 98), 8);
  write_word(expected, hyperactive('K', 216), 3);
  write_word(expected, hyperactive('L', 100), 5);
  write_text(expected, hyperactive('L', 250), 15, "notepad.001");
  write_byte(expected, hyperactive('M', 93), 64);
  EXPECT_EQ(read_set_file(p("app.000")), expected);

  // Search strings and text arguments match ignoring case; every listing shows the value as
  // written, the window letter as a capital.
  JobRun found = search(
      "Window#a-c_Second_Command = Speak_Window 7\r\n"
      "Window#B_First_Command = Speak_Window B\r\n"
      "Window#B_Third_Command = speak_string GOOD MORNING\r\n"
      "Window#D_First_Command = Execute_Hot_Key NEXT_LINK\r\n"
      "Window#J_Search_For_String = SAVE AS\r\n"
      "Window#A_Trigger_On = contains_caret\r\n"
      "Window#A_Interrupt = yes\r\n"
      "Window#I_First_Command = Undefined\r\n"
      "Window#K_Second_Command = Route_Mouse_To_Window\t03\r\n"
      "Window#L_Third_Command = Load_Disk_Set NOTEPAD.001\r\n");
  // The listing follows the order of the lines, and within a line the order of the windows. The
  // tab and the 03 are shown as written, although the value was compared as the number 3.
  EXPECT_EQ(found.log, heading() +
                           "Window#A_Second_Command = Speak_Window 7\n"
                           "Window#B_Second_Command = Speak_Window 7\n"
                           "Window#C_Second_Command = Speak_Window 7\n"
                           "Window#B_First_Command = Speak_Window B\n"
                           "Window#B_Third_Command = speak_string GOOD MORNING\n"
                           "Window#D_First_Command = Execute_Hot_Key NEXT_LINK\n"
                           "Window#J_Search_For_String = SAVE AS\n"
                           "Window#A_Trigger_On = contains_caret\n"
                           "Window#A_Interrupt = yes\n"
                           "Window#I_First_Command = Undefined\n"
                           "Window#K_Second_Command = Route_Mouse_To_Window\t03\n"
                           "Window#L_Third_Command = Load_Disk_Set NOTEPAD.001\n" +
                           contains_all());

  // The command is compared whole: kind and argument.
  JobRun missed = search(
      "Window#H_First_Command = Speak_Window 9\r\n"
      "Window#A_First_Command = Speak_Window 6\r\n"
      "Window#K_First_Command = Route_Mouse_To_Window 12\r\n");
  // Window H still holds the argument 9, but its kind is now Beep. Window A has the right kind
  // with 5 instead of 6, and window K has the argument 12 under Activate_Window.
  EXPECT_EQ(missed.log, "No matches found.\n" + not_all(1));
}

// The command errors of both modes, and those that only compiling reports. The file name error
// has no line end of its own: the next text of the log follows on its line.
TEST_F(WindowJobTest, CommandErrorsInBothModes) {
  const SetImage image = default_image();
  const std::string text =
      "Window#A_First_Command = Speak_Window 50\r\n"
      "Window#A_First_Command = Speak_Window 5x\r\n"
      "Window#A_First_Command = Activate_Window D\r\n"
      "Window#A-B_First_Command = Speek_Window 3\r\n"
      "Window#A_First_Command = Execute_Hot_Key Menu\r\n"
      "Window#A_First_Command = Execute_Hot_Key Any_Hot_Key\r\n"
      "Window#A_First_Command = Load_Disk_Set notepad.0000001\r\n"
      "Window#A_First_Command = Speak_String " +
      std::string(33, 's') + "\r\n";
  const std::string speak_window =
      "Value for Speak_Window must be between 0 and 49 or A and Z.\n\n";
  const std::string both_modes = error(1) + speak_window + error(2) + speak_window + error(3) +
                                 "Value for Activate_Window must be between 0 and 49.\n\n" +
                                 error(4) +
                                 "Speek_Window is not a hyperactive window command.\n\n" +
                                 error(4) + "Speek_Window is not a hyperactive window command.\n\n";

  JobRun compile = compile_into(image, text);
  // Both modes share five errors. Compiling adds two for the hot keys, one for the file name and
  // one for the string of 33 characters, which makes 9.
  EXPECT_EQ(compile.log,
            both_modes + "Error: " + p("app.t00") +
                " 5 Menu is not a valid hot key that can be executed by a hyperactive window.\n" +
                "Error: " + p("app.t00") +
                " 6 Any_Hot_Key is not a valid hot key that can be executed by a hyperactive "
                "window.\n" +
                error(7) + "notepad.0000001 is not a proper file name." + error(8) +
                "String must be less than 33 characters.\n" + not_compiled(9));
  EXPECT_EQ(read_set_file(p("app.000")), image);

  JobRun searched = search(text);
  EXPECT_EQ(searched.log, both_modes + "No matches found.\n" + not_all(0));
  EXPECT_EQ(searched.job->file.error_count, 5);
  EXPECT_EQ(read_set_file(p("app.000")), image);
}

}  // namespace
}  // namespace tolvane
