// A text checked as a compile into a new set file would check it: each line error and warning
// once, at the column of what it blames, in the form editors jump to, with the notes that the
// log's own texts leave out and a closing count.
#include "readback/text_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "driver/option_language.h"
#include "testing/memory_file_system.h"

namespace tolvane {
namespace {

using testing::MemoryFileSystem;
using testing::native_path;

// Standard input as the check reads it: the text in pieces of a few bytes.
class TextInput : public OpenFile {
 public:
  explicit TextInput(std::string text) : text_(std::move(text)) {}
  std::ptrdiff_t read(void* buffer, std::size_t size) override {
    const std::size_t piece = std::min({size, text_.size() - at_, std::size_t{7}});
    std::memcpy(buffer, text_.data() + at_, piece);
    at_ += piece;
    return static_cast<std::ptrdiff_t>(piece);
  }
  std::size_t write(const void*, std::size_t) override { return 0; }
  bool rewind() override { return false; }
  bool sync() override { return false; }
  bool close() override { return true; }
  std::string identity() override { return {}; }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Each line blames the name or value at fault, or the piece of it, by its column; a misspelt
// word of any kind gets the nearest words of its kind, and a message that leaves out a width, the
// windows or keys there are, or why a value with a comment fails, gets a note that says it.
TEST(Check, EachMessageOnceAtTheColumnOfWhatItBlamesWithItsNotes) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/app.t00"),
           "; a comment\r\n"
           "Screen_Voise = 3\r\n"
           "Screen_Rate = 500\r\n"
           "  no equals sign here\r\n"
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
           "Window#77_Left = 1\r\n"
           "Screen_Rate = 10 ; comment\r\n"
           "Key#03 = Control-Left Word\r\n"
           "Window#3-5_Lefft = 4\r\n"
           "Capitalization_Alert = Pich\r\n"
           "Prior_Word = Contrl-Left_Arrow\r\n"
           "Window#A_First_Command = Execute_Hot_Key Prior_Wrd\r\n"
           "Window#A-C_First_Command = Speek_Window 3\r\n"
           "Key#04 = Control-Right_Arrow Execute_Hot_Key_Prior_Wrd\r\n"
           "\tScreen_Rate = 0\r\n"
           "Key#06 = Down_Arrow Wurd\r\n"
           "Key#77_delay = 5\r\n"
           "Window#*h_Comment_Line = " +
               std::string(40, 'x') + "\r\n");
  const CommandOutput output = run_check(fs, {"app"});
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err,
            "app.t00:2:1: error: 'screen_voise' is not a legal Orvanex option.\n"
            "app.t00:2:1: note: did you mean 'Screen_Voice'?\n"
            "app.t00:3:15: error: Value for Screen_Rate must be between 1 and 100.\n"
            "app.t00:4:3: error:   no equals sign here is not a orvanex option.\n"
            "app.t00:5:5: error: key#99 is not a legal cursoring key.\n"
            "app.t00:5:5: note: the cursor keys are Key#01 to Key#46\n"
            "app.t00:6:10: error: lft is not a user window option.\n"
            "app.t00:6:10: note: did you mean 'Left'?\n"
            "app.t00:8:15: error: Value for Screen_Tone must be between A and Z.\n"
            "app.t00:9:16: error: key#05_delay must be between 0 and 99.\n"
            "app.t00:10:42: error: Menu is not a valid hot key that can be executed by a "
            "hyperactive window.\n"
            "app.t00:11:14: warning: hot_key_21 Window_1 is being replaced by hot_key_4 "
            "Prior_Word.\n"
            // Once for the line, where the log has it once for each window of the range.
            "app.t00:12:29: error: Value for Red_Foreground must be between 0 and 255.\n"
            "app.t00:14:24: error: Value for Capitalization_Alert must be Off,Say_Caps, or Pitch.\n"
            "app.t00:15:41: error: a_name_far_too_long.000 is not a proper file name.\n"
            "app.t00:15:41: note: Load_Disk_Set takes at most 14 characters\n"
            "app.t00:16:8: error: Window is out of range.\n"
            "app.t00:16:8: note: Window# takes 0 to 49, A to Z, a range of one kind (3-7, A-C), "
            "*s or *h\n"
            "app.t00:17:15: error: Value for Screen_Rate must be between 1 and 100.\n"
            "app.t00:17:18: note: a comment cannot follow a value: ';' begins one only at the "
            "start of a line\n"
            "app.t00:18:18: error: Control-Left is not a valid cursor key .\n"
            "app.t00:18:18: note: did you mean 'Left_Arrow'?\n"
            "app.t00:19:12: error: lefft is not a user window option.\n"
            "app.t00:19:12: note: did you mean 'Left'?\n"
            "app.t00:20:24: error: Value for Capitalization_Alert must be Off,Say_Caps, or Pitch.\n"
            "app.t00:20:24: note: did you mean 'Pitch'?\n"
            "app.t00:21:14: error: Contrl-Left_Arrow is not a valid hot key.\n"
            "app.t00:21:14: note: did you mean 'Control'?\n"
            "app.t00:22:42: error: Prior_Wrd is not a valid hot key that can be executed by a "
            "hyperactive window.\n"
            "app.t00:22:42: note: did you mean 'Prior_Word'?\n"
            "app.t00:23:28: error: Speek_Window is not a hyperactive window command.\n"
            "app.t00:23:28: note: did you mean 'Speak_Window'?\n"
            "app.t00:24:46: error: Value for Execute_Hot_Key must be a valid hot key.\n"
            "app.t00:24:46: note: did you mean 'Prior_Word'?\n"
            // A tab is one column, as every byte is.
            "app.t00:25:16: error: Value for Screen_Rate must be between 1 and 100.\n"
            "app.t00:26:21: error: Cursor key command 5 is invalid.\n"
            "app.t00:26:21: note: did you mean 'Word'?\n"
            "app.t00:27:5: error: key#77_delay is not a legal cursoring key.\n"
            "app.t00:27:5: note: the cursor keys are Key#01 to Key#46\n"
            "app.t00:28:26: error: String must be less than 26 characters.\n"
            "app.t00:28:26: note: Comment_Line takes at most 25 characters\n"
            "24 errors and 1 warning.\n");
  EXPECT_EQ(output.status, 1);
}

// A Key# or Window# name misspelt before its "#", a Window# name without its "_", and a cursor
// key command without its argument: each says what was meant.
TEST(Check, NameFormsAndCommandArgumentsSayHowTheyAreWritten) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/app.t00"),
           "Windw#3_Left = 4\r\n"
           "Kee#03 = Left_Arrow Word\r\n"
           "Window#3Left = 4\r\n"
           "Key#03 = Left_Arrow Speak_Window\r\n"
           "Key#03 = Left_Arrow Word Load_Set\r\n"
           "Key#04 = Right_Arrow Execute_Hot_Key\r\n");
  EXPECT_EQ(run_check(fs, {"app"}).err,
            "app.t00:1:1: error: 'windw#3_left' is not a legal Orvanex option.\n"
            "app.t00:1:1: note: did you mean 'Window'?\n"
            "app.t00:2:1: error: 'kee#03' is not a legal Orvanex option.\n"
            "app.t00:2:1: note: did you mean 'Key'?\n"
            "app.t00:3:8: error: Invalid window option entered\n"
            "app.t00:3:8: note: a window option is named Window#, the windows, _ and the option: "
            "Window#3_Left\n"
            "app.t00:4:21: error: Cursor key command 2 is invalid.\n"
            "app.t00:4:21: note: Speak_Window takes its argument after an underscore: "
            "Speak_Window_5\n"
            "app.t00:5:26: error: Cursor key command 2 is invalid.\n"
            "app.t00:5:26: note: Load_Set takes its argument after an underscore: Load_Set_APP\n"
            "app.t00:6:22: error: Cursor key command 3 is invalid.\n"
            "app.t00:6:22: note: Execute_Hot_Key takes its argument after an underscore: "
            "Execute_Hot_Key_Prior_Word\n"
            "6 errors and 0 warnings.\n");
}

TEST(Check, WarningsPassUnlessWerror) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/app.t00"),
           "Prior_Word = Alt-1\r\nScreen_Rate = 40\r\nException_Dictionary_File = a.dic" +
               std::string(80, ' ') + "cut off\r\n");
  const CommandOutput plain = run_check(fs, {"app.t00", false});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err,
            "app.t00:1:14: warning: hot_key_21 Window_1 is being replaced by hot_key_4 "
            "Prior_Word.\n"
            "app.t00:3:100: warning: Line is longer than 99 characters; the rest of it is "
            "ignored.\n"
            "0 errors and 2 warnings.\n");
  const CommandOutput strict = run_check(fs, {"app.t00", true});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err, plain.err);
}

// The name is the user's, never made absolute; the file's own name is the one found, with the
// extension a name without one is given.
TEST(Check, TheTextIsNamedAsTheUserGaveIt) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/App.t00"), "Screen_Rate = 0\r\n");
  const std::pair<std::string, std::string> cases[] = {
      {"app", "App.t00"},
      {"App.t00", "App.t00"},
      {native_path("/work/app"), native_path("/work/App.t00")},
  };
  for (const auto& [given, shown] : cases)
    EXPECT_EQ(run_check(fs, {given}).err,
              shown + ":1:15: error: Value for Screen_Rate must be between 1 and 100.\n" +
                  "1 error and 0 warnings.\n")
        << given;
}

TEST(Check, ATextThatCannotBeHadEndsWithStatus2AndBinaryDataIsAnError) {
  MemoryFileSystem fs;
  const CommandOutput missing = run_check(fs, {"none"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Error: File none.t00 could not be found.\n");
  const CommandOutput wildcard = run_check(fs, {"a*"});
  EXPECT_EQ(wildcard.status, 2);
  EXPECT_EQ(wildcard.err, "Error: Input file name must be specified.\n");
  fs.write(native_path("/work/bin.t00"), std::string("Screen_Rate = 4\r\nab\0zz", 21));
  const CommandOutput binary = run_check(fs, {"bin"});
  EXPECT_EQ(binary.err,
            "bin.t00:2:3: error: bin.t00 is not a text file.\n"
            "1 error and 0 warnings.\n");
  EXPECT_EQ(binary.status, 1);
}

// "-" reads standard input, named "<stdin>" or by --stdin-name in the messages.
TEST(Check, StandardInputIsReadAndNamedAsAsked) {
  MemoryFileSystem fs;
  const std::string text = "Screen_Rate = 7\r\nMouse_Tone = Q\r\nScreen_Rat = 5\r\n";
  TextInput unnamed(text);
  const CommandOutput plain = run_check(fs, {"-", false, &unnamed});
  EXPECT_EQ(plain.err,
            "<stdin>:3:1: error: 'screen_rat' is not a legal Orvanex option.\n"
            "<stdin>:3:1: note: did you mean 'Screen_Rate'?\n"
            "1 error and 0 warnings.\n");
  EXPECT_EQ(plain.status, 1);
  TextInput named(text);
  EXPECT_EQ(run_check(fs, {"-", false, &named, "mine.t00"}).err,
            "mine.t00:3:1: error: 'screen_rat' is not a legal Orvanex option.\n"
            "mine.t00:3:1: note: did you mean 'Screen_Rate'?\n"
            "1 error and 0 warnings.\n");
}

// Records each piece the check hands on, and how much of the text it had read by then.
class Pieces : public LogSink {
 public:
  void write(std::string_view piece) override {
    sizes.push_back(piece.size());
    text.append(piece);
  }
  std::vector<std::size_t> sizes;
  std::string text;
};

// The messages of a long text go out in pieces as the text is read, each of a bounded size,
// rather than all at the end.
TEST(Check, MessagesGoOutAsTheyComeInBoundedPieces) {
  MemoryFileSystem fs;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "Nosuch_Option = 1\r\nScreen_Rate = 5\r\n";
  fs.write(native_path("/work/long.t00"), text);
  Pieces pieces;
  const CommandOutput streamed = run_check(fs, {"long"}, &pieces);
  EXPECT_EQ(streamed.err, "");
  EXPECT_EQ(streamed.status, 1);
  const CommandOutput whole = run_check(fs, {"long"});
  EXPECT_EQ(pieces.text, whole.err);
  ASSERT_GT(pieces.sizes.size(), 10u);
  for (std::size_t size : pieces.sizes) EXPECT_LT(size, (1u << 16) + 200);
  EXPECT_TRUE(whole.err.ends_with("20000 errors and 0 warnings.\n"));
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
    const CommandOutput output = run_check(fs, {"example", true});
    EXPECT_EQ(output.status, 0) << entry.path() << "\n" << output.err;
    EXPECT_EQ(output.err, "0 errors and 0 warnings.\n") << entry.path();
  }
  EXPECT_GE(examples, 2);
}

TEST(Check, TheClosingCountSaysErrorAndWarningInTheRightNumber) {
  EXPECT_EQ(check_count_line(0, 0), "0 errors and 0 warnings.\n");
  EXPECT_EQ(check_count_line(1, 1), "1 error and 1 warning.\n");
  EXPECT_EQ(check_count_line(2, 12), "2 errors and 12 warnings.\n");
}

TEST(Check, NearestNamesAreSlipsOnly) {
  const OptionLanguage& language = orvanex_language();
  EXPECT_EQ(nearest_option_names(language, "screen_rat"),
            std::vector<std::string_view>{"Screen_Rate"});
  EXPECT_EQ(nearest_option_names(language, "mouse_tome"),
            std::vector<std::string_view>{"Mouse_Tone"});
  EXPECT_TRUE(nearest_option_names(language, "completely_unknown_words").empty());
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// A host that asks to close once the check has been asked a given number of times.
class ClosingAfter : public QuietHost {
 public:
  explicit ClosingAfter(int asks) : left_(asks) {}
  bool closing() override { return left_-- <= 0; }

 private:
  int left_;
};

// A check asked to stop between lines ends there: the messages of the lines it read are out,
// the rest of the text is not read and no count follows.
TEST(CheckText, AStopBetweenLinesEndsTheCheckWithNoCount) {
  testing::MemoryFileSystem fs;
  std::string text;
  for (int line = 0; line < 1000; ++line) text += "Nosuch_Option = 1\n";
  fs.write(testing::native_path("/work/app.t00"), text);
  ClosingAfter host(3);
  CheckInput input{"app.t00"};
  input.host = &host;
  const CommandOutput stopped = run_check(fs, input);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.err,
            "app.t00:1:1: error: 'nosuch_option' is not a legal Orvanex option.\n"
            "app.t00:2:1: error: 'nosuch_option' is not a legal Orvanex option.\n"
            "app.t00:3:1: error: 'nosuch_option' is not a legal Orvanex option.\n");
  const CommandOutput whole = run_check(fs, {"app.t00"});
  EXPECT_FALSE(whole.stopped);
  EXPECT_NE(whole.err.find("app.t00:1000:1: error:"), std::string::npos);
}

}  // namespace
}  // namespace tolvane
