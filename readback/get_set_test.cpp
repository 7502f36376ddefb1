// One value in and out: --get reads the lines of the options named, in every form a text names
// them; --set compiles lines of the command line into one set file, as a compile of the same
// lines from a file does.
#include "readback/get_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/command_line.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "readback/set_file_reading.h"
#include "testing/memory_file_system.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::MemoryFileSystem;
using testing::native_path;

// The length is passed along with the pointer, so zero bytes inside the image stay in the string
// instead of ending it.
std::string set_file_bytes(const SetImage& image) {
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// Errors are checked with EXPECT, which does not stop the test: a text with a mistake in it still
// returns an image, and the failure message shows the text.
SetImage compiled(const std::string& text) {
  int errors = 0;
  const SetImage image = compile_into_new_image(text, errors);
  EXPECT_EQ(errors, 0) << text;
  return image;
}

// Each call gets a host of its own, so the file system is the only state that one call can pass on
// to the next.
CommandOutput get(FileSystem& fs, const std::string& set_file, std::vector<std::string> names) {
  QuietHost host;
  return run_get(fs, host, set_file, names);
}

// The test framework builds a new fixture for each test, so a test may overwrite the file at
// `path` without touching what another test reads.
class GetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screen_Rate is 61 here against 30 in a new set file, so a printed 61 can only have been read
    // from this file. Key_Rate is left out on purpose, to be read back at its new-file value.
    fs.write(path, set_file_bytes(compiled("Screen_Rate = 61\n"
                                           "Window#2-4_Left = 7\n"
                                           "Window#B_Trigger_On = Contains_Caret\n"
                                           "Key#15 = Control-Down_Arrow Line Word\n"
                                           "Key#15_delay = 5\n"
                                           "Read_To_End = Control-Shift-r\n"
                                           "Exception_Dictionary_File = app.dic\n")));
  }
  MemoryFileSystem fs;
  const std::string path = native_path("/work/app.000");
};

TEST_F(GetTest, EveryFormATextUsesGivesTheDumpsLines) {
  // A range is answered in runs of neighbouring windows that hold the same value. Window#1-5
  // prints three lines, because 2 to 4 hold 7 while 1 and 5 hold 0. Windows A and C hold the same
  // condition but stay on separate lines, because B between them differs.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"Screen_Rate"}, "Screen_Rate = 61\n"},
      {{"screen_rate"}, "Screen_Rate = 61\n"},
      {{" Screen_Rate "}, "Screen_Rate = 61\n"},
      // As a new set file has it: shown all the same.
      {{"Key_Rate"}, "Key_Rate = 30\n"},
      {{"Window#3_Left"}, "Window#3_Left = 7\n"},
      {{"window#1-5_left"}, "Window#1_Left = 0\nWindow#2-4_Left = 7\nWindow#5_Left = 0\n"},
      {{"Window#A-C_Trigger_On"},
       "Window#A_Trigger_On = Any_Change\nWindow#B_Trigger_On = Contains_Caret\n"
       "Window#C_Trigger_On = Any_Change\n"},
      {{"Window#*s_Left"}, "Window#0-1_Left = 0\nWindow#2-4_Left = 7\nWindow#5-49_Left = 0\n"},
      {{"Key#15"}, "Key#15 = Control-Down_Arrow Line Word\n"},
      {{"Key#15_delay"}, "Key#15_delay = 5\n"},
      {{"Key#01"}, "Key#01 = Left_Arrow Character_After\n"},
      {{"key#1"}, "Key#01 = Left_Arrow Character_After\n"},
      // As the language reads a Key# name: its leading number, a delay's word begun.
      {{"Key#015"}, "Key#15 = Control-Down_Arrow Line Word\n"},
      {{"Key#15x"}, "Key#15 = Control-Down_Arrow Line Word\n"},
      {{"Key#15_delays"}, "Key#15_delay = 5\n"},
      {{"Read_To_End"}, "Read_To_End = Control-Shift-r\n"},
      {{"Exception_Dictionary_File"}, "Exception_Dictionary_File = app.dic\n"},
      {{"Active_Standard_Window_ID"}, "Active_Standard_Window_ID = 0\n"},
      // In the order named.
      {{"Key#15_delay", "Screen_Rate", "Window#3_Left"},
       "Key#15_delay = 5\nScreen_Rate = 61\nWindow#3_Left = 7\n"},
  };
  // The first name labels a failure, so a case must name at least one option.
  for (const auto& [names, lines] : cases) {
    const CommandOutput output = get(fs, path, names);
    EXPECT_EQ(output.out, lines) << names.front();
    EXPECT_EQ(output.err, "") << names.front();
    EXPECT_EQ(output.status, 0) << names.front();
  }
}

TEST_F(GetTest, ANameThatIsNoOptionIsStatus2WithTheNearestNames) {
  const std::string kNoCursorKey =
      "names no cursor key\nwrite Key#NN or Key#NN_delay, NN from 01 to 46\n";
  // The Key# cases sit on the edges of the two ways a number is read. Key#015 alone is record 15
  // by its leading number, but a delay takes two digits at most, so Key#015_delay is refused.
  // Key#15_dela fails because the word after the underscore is shorter than "delay". The last
  // three names are taken apart without error and fail only when no reading in the set file
  // answers to them.
  const std::pair<std::string, std::string> cases[] = {
      {"Scren_Rate",
       "tolvane: Scren_Rate is no option of the settings language\n"
       "did you mean 'Screen_Rate'?\n"},
      {"Xyzzy_Plugh", "tolvane: Xyzzy_Plugh is no option of the settings language\n"},
      {"Windw#3_Left",
       "tolvane: Windw#3_Left is no option of the settings language\ndid you mean 'Window'?\n"},
      {"Window#3_Lefft",
       "tolvane: Window#3_Lefft names no window option\ndid you mean 'Window#3_Left'?\n"},
      {"Window#3Left",
       "tolvane: Window#3Left names no window option\nwrite Window#WINDOWS_OPTION, as "
       "Window#3_Left\n"},
      {"Window#77_Left",
       "tolvane: Window#77_Left names no window\n"
       "user windows are 0 to 49 or *s, hyperactive windows A to Z or *h\n"},
      {"Key#47", "tolvane: Key#47 " + kNoCursorKey},
      {"Key#00", "tolvane: Key#00 " + kNoCursorKey},
      {"Key#15_dela", "tolvane: Key#15_dela " + kNoCursorKey},
      {"Key#015_delay", "tolvane: Key#015_delay " + kNoCursorKey},
      {"Key#", "tolvane: Key# " + kNoCursorKey},
      {"Window#3_Trigger_On",
       "tolvane: Window#3_Trigger_On names an option of hyperactive windows alone\n"
       "a user window holds no value of it\n"},
      {"Window#A_Float_Left_String",
       "tolvane: Window#A_Float_Left_String names an option of user windows alone\n"
       "a hyperactive window holds no value of it\n"},
      {"Cursor_Key",
       "tolvane: Cursor_Key is stored in no value of its own\n"
       "(tolvane --options Cursor_Key says what it sets)\n"},
  };
  for (const auto& [name, error] : cases) {
    // Named after a good one: nothing is printed of that either.
    const CommandOutput output = get(fs, path, {"Screen_Rate", name});
    EXPECT_EQ(output.status, 2) << name;
    // For a name that fails only after the file is read, the lines of Screen_Rate are already in
    // the output by then, and run_get has to clear them.
    EXPECT_EQ(output.out, "") << name;
    EXPECT_EQ(output.err, error) << name;
  }
  // A bad name is found before the set file is read.
  const CommandOutput both = get(fs, native_path("/work/none.000"), {"Scren_Rate"});
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with these words.
  EXPECT_EQ(both.err.rfind("tolvane: Scren_Rate is no option", 0), 0u) << both.err;
  // The same absent file with a good name gives the file's own error, which shows that the bad
  // name above was reported ahead of it.
  const CommandOutput missing = get(fs, native_path("/work/none.000"), {"Screen_Rate"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Error: File " + native_path("/work/none.000") + " could not be found.\n");
}

TEST_F(GetTest, AValueNoLineGivesIsACommentAndStatus1) {
  SetImage image = new_set_image();
  // The word is written straight into the image because no line could put it there: Screen_Rate
  // takes 1 to 100, and 555 is outside that.
  write_word(image, layout::kScreenBlock + layout::screen::kRate, 555);
  // This replaces the file that SetUp wrote, so Key_Rate below comes from a new image.
  fs.write(path, set_file_bytes(image));
  const CommandOutput output = get(fs, path, {"Screen_Rate", "Key_Rate"});
  EXPECT_EQ(output.status, 1);
  // The offset is left out of the expected text: this line checks what comes before it and the
  // next what comes after, so a change of layout does not break the test.
  EXPECT_EQ(output.out.rfind("; cannot be expressed: Screen_Rate (offset ", 0), 0u) << output.out;
  // An option that cannot be expressed does not end the run; the one named after it still gets its
  // line.
  EXPECT_NE(output.out.find("): 555\nKey_Rate = 30\n"), std::string::npos) << output.out;
  EXPECT_EQ(output.err, "tolvane: warning: 1 value of " + path +
                            " cannot be expressed by any line; the lines name it in comments\n");
}

// A job over the lines of --set against a compile of the same lines from a text file: the same
// messages (the text named "--set"), the same exit status and the same set file, over every way
// a compile ends.
class SetTest : public ::testing::Test {
 protected:
  struct Ended {
    std::string log;
    int status = 0;
    std::string set_file;  // its bytes after the job; "none" when there is none
  };
  // The cast is unchecked and relies on both callers passing a MemoryFileSystem. The file is
  // looked up only after the job has run, so a job that leaves none is recorded as "none" and
  // still compares.
  Ended ended(FileSystem& fs, Job& job, const std::string& set_file) {
    MemoryFileSystem& memory = static_cast<MemoryFileSystem&>(fs);
    return {log_console_text(job.log), job_exit_status(job),
            memory.exists(set_file) ? memory.read(set_file) : "none"};
  }
  // The lines take the same route as on the command line: text_of_set_lines joins them, and the
  // job runs over that text with no text file in the file system.
  Ended by_set(MemoryFileSystem& fs, const std::vector<std::string>& lines,
               const std::string& set_file) {
    std::string refusal;
    const std::string text = text_of_set_lines(lines, refusal);
    EXPECT_EQ(refusal, "");
    auto job = std::make_unique<Job>();
    testing::NoticeHost host;
    run_job_over_text(*job, fs, host, std::string(kSetTextName), text, set_file);
    return ended(fs, *job, set_file);
  }
  // The lines are joined by hand here, not with text_of_set_lines, so a mistake in that function
  // shows up as a difference between the two ways.
  Ended by_compile(MemoryFileSystem& fs, const std::vector<std::string>& lines,
                   const std::string& set_file) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const std::string text_path = native_path("/texts/lines.t00");
    fs.write(text_path, text);
    auto job = std::make_unique<Job>();
    testing::NoticeHost host;
    run_job(*job, fs, host, RunMode::named, text_path, set_file);
    Ended compile = ended(fs, *job, set_file);
    // The log names the text by its path, where the other way says "--set", so each mention is
    // replaced before the logs are compared. The search resumes at the place just replaced and
    // comes to an end because "--set" does not contain the path.
    for (std::size_t at = compile.log.find(text_path); at != std::string::npos;
         at = compile.log.find(text_path, at))
      compile.log.replace(at, text_path.size(), kSetTextName);
    return compile;
  }
};

TEST_F(SetTest, TheLinesCompileAsTheSameLinesFromAFile) {
  const std::string set_file = native_path("/work/app.000");
  // A rate of 77 is neither the 30 of a new set file nor the 40 that the cases set, so the bytes
  // tell a file left alone from one rewritten or started afresh.
  SetImage other = new_set_image();
  write_word(other, layout::kScreenBlock + layout::screen::kRate, 77);
  std::string wrong_format = set_file_bytes(other);
  // Only this byte differs from a good set file, so the case depends on nothing else in the image.
  wrong_format[layout::kVersion] = 35;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string before;  // the set file's bytes; empty: none
    void (*faults)(MemoryFileSystem&) = nullptr;
  };
  // In the "errors" case 400 is above the limit of 100 and Foo is no option, while the third line
  // is good, so the logs must also agree on how a job goes on after an error.
  const Case cases[] = {
      {"good lines", {"Screen_Rate = 40", "Window#2-4_Left = 7"}, set_file_bytes(other)},
      {"errors", {"Screen_Rate = 400", "Foo = 1", "Key_Rate = 30"}, set_file_bytes(other)},
      {"a warning", {"Screen_Tone = kk"}, set_file_bytes(other)},
      {"a hot key replaced", {"Read_To_End = Control-Numpad-Left_Arrow"}, set_file_bytes(other)},
      {"a missing set file", {"Screen_Rate = 40"}, ""},
      {"no set file's format", {"Screen_Rate = 40"}, wrong_format},
      {"a rename that fails",
       {"Screen_Rate = 40"},
       set_file_bytes(other),
       [](MemoryFileSystem& fs) { fs.fail_rename = true; }},
      {"no temporary file",
       {"Screen_Rate = 40"},
       set_file_bytes(other),
       [](MemoryFileSystem& fs) { fs.refuse_temporary = true; }},
  };
  for (const Case& c : cases) {
    Ended runs[2];
    for (int way = 0; way < 2; ++way) {
      // Each way starts from its own file system; otherwise the second run would find the set file
      // that the first had written.
      MemoryFileSystem fs;
      // The earlier set file is stored before the fault is switched on, so the fault meets the job
      // and not this preparation.
      if (!c.before.empty()) fs.write(set_file, c.before);
      if (c.faults != nullptr) c.faults(fs);
      runs[way] = way == 0 ? by_set(fs, c.lines, set_file) : by_compile(fs, c.lines, set_file);
    }
    EXPECT_EQ(runs[0].log, runs[1].log) << c.what;
    EXPECT_EQ(runs[0].status, runs[1].status) << c.what;
    EXPECT_EQ(runs[0].set_file, runs[1].set_file) << c.what;
    // One side is made a std::string because comparing two character pointers would compare
    // addresses, not text. The literal log pins down one case outright, since the comparisons
    // above would also pass if both ways were wrong alike.
    if (c.what == std::string("good lines")) {
      EXPECT_EQ(runs[0].log, "--set compiled to " + set_file +
                                 " with 0 errors and 0 warnings.\n1 out of 1 file(s) were "
                                 "compiled.\n");
    }
  }
}

// The set file is the one it names as it stands: no pattern, no extension made up, so that
// APP names the file APP and not every APP.0*.
TEST_F(SetTest, TheSetFileNamedIsTheJobsOneFile) {
  MemoryFileSystem fs;
  const SetImage image = new_set_image();
  // These are two files that a pattern such as APP.0* would match, both unchanged from a new
  // image, so a write to either would show below.
  fs.write(native_path("/work/app.000"), set_file_bytes(image));
  fs.write(native_path("/work/app.001"), set_file_bytes(image));
  const Ended set = by_set(fs, {"Screen_Rate = 40"}, native_path("/work/app"));
  // A set file that has to be created is no error: the log mentions it and the exit status stays
  // 0.
  EXPECT_EQ(set.status, 0) << set.log;
  EXPECT_NE(set.log.find("does not exist.  Creating with default values."), std::string::npos)
      << set.log;
  EXPECT_EQ(fs.read(native_path("/work/app.000")), set_file_bytes(image));
  EXPECT_EQ(fs.read(native_path("/work/app.001")), set_file_bytes(image));
  // The file made from default values must differ from a new image, because the line has changed
  // its Screen_Rate from 30 to 40.
  EXPECT_NE(fs.read(native_path("/work/app")), set_file_bytes(image));
}

TEST(SetLines, OneLineToAWordAndNoLineBreakInOne) {
  std::string refusal;
  EXPECT_EQ(
      text_of_set_lines(std::vector<std::string>{"Screen_Rate = 1", "", "Key_Rate = 2"}, refusal),
      "Screen_Rate = 1\n\nKey_Rate = 2\n");
  EXPECT_EQ(refusal, "");
  // A carriage return alone is refused as well, even at the very end of a line where nothing
  // follows it.
  for (const char* line : {"Screen_Rate = 1\nKey_Rate = 2", "Screen_Rate = 1\r"}) {
    EXPECT_EQ(text_of_set_lines(std::vector<std::string>{line}, refusal), "");
    EXPECT_EQ(refusal, "tolvane: a --set line holds a line break; give each line its own word");
  }
}

}  // namespace
}  // namespace tolvane
