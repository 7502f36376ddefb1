// Set files read back: a dump compiled into a new set file gives the same bytes; values no line
// gives are named, never dropped; two set files, or a text and a set file, compared.
#include "readback/set_file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/job.h"
#include "driver/option_language.h"
#include "driver/text_lines.h"
#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "keys/key_combination.h"
#include "setfile/recovery.h"
#include "testing/memory_file_system.h"
#include "testing/test_support.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

using testing::MemoryFileSystem;
using testing::native_path;

// The text compiled into a new set file; its error count in `errors`.
SetImage compiled(const std::string& text, int* errors = nullptr) {
  int counted = 0;
  const SetImage image = compile_into_new_image(text, counted);
  if (errors != nullptr) *errors = counted;
  return image;
}

std::string set_file_bytes(const SetImage& image) {
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

// Random valid lines over every group of the language.
class TextMaker {
 public:
  explicit TextMaker(unsigned seed) : random_(seed) {}

  std::string text(int lines) {
    std::string out;
    for (int i = 0; i < lines; ++i) out += line() + "\r\n";
    return out;
  }

 private:
  std::mt19937 random_;

  int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  bool chance(int n) { return below(n) == 0; }

  std::string word_text(std::size_t most, bool lower) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGH0123456789._-";
    const std::size_t length = static_cast<std::size_t>(below(static_cast<int>(most) + 1));
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      char c = kLetters[static_cast<std::size_t>(below(static_cast<int>(kLetters.size())))];
      if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      // A blank inside the text, never at its ends.
      if (i > 0 && i + 1 < length && chance(8)) c = ' ';
      text.push_back(c);
    }
    return text;
  }

  std::string rule_value(const OptionRule& rule) {
    switch (rule.kind) {
      case RuleKind::kOffOn:
      case RuleKind::kFlag:
        return chance(2) ? "On" : "Off";
      case RuleKind::kOffDictionaryOn:
        return std::array<std::string, 3>{"Off", "Dictionary", "On"}[below(3)];
      case RuleKind::kTrueFalse:
        return std::array<std::string, 4>{"True", "False", "On", "Off"}[below(4)];
      case RuleKind::kNumber:
        return std::to_string(rule.minimum + below(rule.maximum - rule.minimum + 1));
      case RuleKind::kNoneOrNumber:
        return chance(3) ? "None"
                         : std::to_string(rule.minimum + below(rule.maximum - rule.minimum + 1));
      case RuleKind::kLetter:
        return std::string(1, static_cast<char>((chance(2) ? 'A' : 'a') + below(26)));
      case RuleKind::kKeywordList:
        return std::string(
            rule.keywords[static_cast<std::size_t>(below(static_cast<int>(rule.keywords.size())))]);
      case RuleKind::kLowerCaseString:
      case RuleKind::kString:
      case RuleKind::kText: {
        std::string text = word_text(rule.max_length - 1, false);
        return text.empty() && rule.kind != RuleKind::kText ? "x" : text;
      }
      case RuleKind::kNoField:
        return {};
    }
    return {};
  }

  std::string combination(std::size_t modifiers) {
    if (chance(12)) return "Undefined";
    std::string text;
    for (std::size_t i = 0; i < modifiers; ++i)
      if (chance(3)) text += std::string(kModifierWords[i]) + "-";
    if (chance(2))
      text += kKeyNames[static_cast<std::size_t>(below(static_cast<int>(kKeyNames.size())))];
    else
      text += std::string(1, "abcdefghijklmnopqrstuvwxyz0123456789+*/"[below(39)]);
    return text;
  }

  std::string cursor_command() {
    const CursorKeyCommandWord& command = kCursorKeyCommands[static_cast<std::size_t>(
        below(static_cast<int>(kCursorKeyCommands.size())))];
    std::string text(command.word);
    switch (command.argument) {
      case CommandArgument::none:
        return text;
      case CommandArgument::window:
        return text + "_" +
               (chance(2) ? std::to_string(below(50))
                          : std::string(1, static_cast<char>('A' + below(26))));
      case CommandArgument::user_window:
        return text + "_" + std::to_string(below(50));
      case CommandArgument::set_name: {
        std::string name = word_text(15, false);
        for (char& c : name)
          if (c == ' ') c = '_';
        return text + "_" + name;
      }
      case CommandArgument::hot_key:
        return text + "_" +
               std::string(kHotKeyActionNames[static_cast<std::size_t>(below(kHotKeyActions))]);
    }
    return text;
  }

  std::string window_command() {
    switch (below(9)) {
      case 0:
        return "Undefined";
      case 1:
        return "Speak_Window " + (chance(2) ? std::to_string(below(50))
                                            : std::string(1, static_cast<char>('a' + below(26))));
      case 2:
        return "Speak_String " + word_text(32, false);
      case 3:
        return "Speak_Light_Bar";
      case 4:
        return "Activate_Window " + std::to_string(below(50));
      case 5:
        return "Load_Disk_Set " + word_text(14, false);
      case 6:
        return chance(2) ? "Execute_Hot_Key Word" : "Execute_Hot_Key Next_Link";
      case 7:
        return "Beep";
      default:
        return "Route_Mouse_To_Window " + std::to_string(below(50));
    }
  }

  std::string window_line() {
    const bool user = chance(2);
    int option;
    do {
      option = 1 + below(static_cast<int>(kWindowOptionCount) - 1);
    } while (window_option_rule(user, option).kind == RuleKind::kNoField);
    const int count = user ? 50 : 26;
    const int first = below(count);
    const int last = chance(3) ? first + below(count - first) : first;
    const auto name = [&](int w) {
      return user ? std::to_string(w) : std::string(1, static_cast<char>('A' + w));
    };
    std::string selector = name(first);
    if (last != first) selector += "-" + name(last);
    const std::string value =
        !user && option >= 46 ? window_command() : rule_value(window_option_rule(user, option));
    return "Window#" + selector + "_" +
           std::string(kWindowOptionNames[static_cast<std::size_t>(option)]) + " = " + value;
  }

  std::string line() {
    const OptionLanguage& language = orvanex_language();
    switch (below(6)) {
      case 0:
      case 1: {
        const OptionGroup* group =
            language
                .groups[static_cast<std::size_t>(below(static_cast<int>(language.groups.size())))];
        if (group->rules.empty()) return line();
        const std::size_t index =
            static_cast<std::size_t>(below(static_cast<int>(group->rules.size())));
        if (group->rules[index].kind == RuleKind::kNoField) return line();
        return std::string(group->names[index]) + " = " + rule_value(group->rules[index]);
      }
      case 2:
        return std::string(kHotKeyActionNames[static_cast<std::size_t>(below(kHotKeyActions))]) +
               " = " + combination(kModifierCount);
      case 3: {
        char key[16];
        std::snprintf(key, sizeof key, "Key#%02d", 1 + below(kCursorKeys));
        if (chance(4)) return std::string(key) + "_delay = " + std::to_string(below(100));
        const std::string combo = combination(3);
        if (combo == "Undefined") return std::string(key) + " = Undefined";
        return (chance(5) ? std::string("Cursor_Key") : std::string(key)) + " = " + combo + " " +
               cursor_command() + " " + cursor_command();
      }
      default:
        return window_line();
    }
  }
};

// The dump of every image, with and without --all, compiles into a new set file as the image.
void expect_round_trip(const SetImage& image, const std::string& what) {
  for (bool all : {false, true}) {
    int unexpressed = -1;
    const std::string dump = dump_set_image(image, all, unexpressed);
    EXPECT_EQ(unexpressed, 0) << what << (all ? " --all" : "") << "\n" << dump;
    int errors = -1;
    const SetImage again = compiled(dump, &errors);
    EXPECT_EQ(errors, 0) << what << "\n" << dump;
    EXPECT_TRUE(again == image) << what << (all ? " --all" : "") << "\n" << dump;
    if (again != image) return;
  }
}

TEST(Dump, RandomTextsOverEveryGroupCompileBackToTheSameBytes) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    TextMaker maker(seed);
    const std::string text = maker.text(20 + static_cast<int>(seed % 40));
    int errors = -1;
    const SetImage image = compiled(text, &errors);
    ASSERT_EQ(errors, 0) << "seed " << seed << "\n" << text;
    expect_round_trip(image, "seed " + std::to_string(seed) + "\n" + text);
    if (::testing::Test::HasFailure()) return;
  }
}

void expect_same_reading(const OptionReading& spared, const OptionReading& read,
                         const std::string& what) {
  EXPECT_EQ(spared.name, read.name) << what;
  EXPECT_EQ(spared.held.values, read.held.values) << what << " " << read.name;
  EXPECT_EQ(spared.held.names, read.held.names) << what << " " << read.name;
  ASSERT_EQ(spared.held.unexpressed.size(), read.held.unexpressed.size()) << what << read.name;
  for (std::size_t i = 0; i < read.held.unexpressed.size(); ++i) {
    EXPECT_EQ(spared.held.unexpressed[i].offset, read.held.unexpressed[i].offset) << what;
    EXPECT_EQ(spared.held.unexpressed[i].size, read.held.unexpressed[i].size) << what;
    EXPECT_EQ(spared.held.unexpressed[i].value, read.held.unexpressed[i].value) << what;
  }
  ASSERT_EQ(spared.as_new.size(), read.as_new.size()) << what << " " << read.name;
  for (std::size_t i = 0; i < read.as_new.size(); ++i)
    EXPECT_EQ(spared.as_new[i].value, read.as_new[i].value) << what << " " << read.name;
  EXPECT_EQ(spared.differs, read.differs) << what << " " << read.name;
  EXPECT_EQ(spared.window_option, read.window_option) << what << " " << read.name;
  EXPECT_EQ(spared.window, read.window) << what << " " << read.name;
  EXPECT_EQ(spared.user_window, read.user_window) << what << " " << read.name;
}

// Reading only the options whose bytes differ from a new set file's, the others taken from the
// new set file's reading, gives every option as reading each of them does. A byte changed in
// one place reads again only the options whose lines may depend on it.
TEST(Dump, OptionsWithTheBytesOfANewSetFileReadAsInANewSetFile) {
  std::vector<std::pair<SetImage, std::string>> images;
  for (unsigned seed = 1; seed <= 40; ++seed)
    images.emplace_back(compiled(TextMaker(seed).text(30)), "text " + std::to_string(seed));
  std::mt19937 random(7);
  for (const layout::Piece& piece : layout::kPieces) {
    if (piece.offset == 0) continue;  // the header: no option
    for (int changes : {1, 3, 40}) {
      SetImage image = new_set_image();
      for (int i = 0; i < changes; ++i)
        image[piece.offset + random() % piece.size] = static_cast<std::uint8_t>(random());
      images.emplace_back(image, "piece at " + std::to_string(piece.offset) + " " +
                                     std::to_string(changes) + " bytes");
    }
  }
  // A few bytes of one record at a time, where options share a record.
  const layout::Piece records[] = {
      {layout::cursor_key_record(3), layout::kCursorKeyRecordSize},
      {layout::user_window_record(9), layout::kUserWindowRecordSize},
      {layout::hyperactive_window_record(2), layout::kHyperactiveWindowRecordSize},
  };
  for (const layout::Piece& record : records) {
    for (int round = 0; round < 60; ++round) {
      SetImage image = new_set_image();
      for (int i = 0; i <= round % 3; ++i)
        image[record.offset + random() % record.size] = static_cast<std::uint8_t>(random());
      images.emplace_back(
          image, "record at " + std::to_string(record.offset) + " round " + std::to_string(round));
    }
  }
  for (const auto& [image, what] : images) {
    const std::vector<GroupReading> full = read_set_image(image);
    SetImageReading spared;
    read_changed_options(image, spared);
    ASSERT_EQ(spared.groups.size(), full.size()) << what;
    for (std::size_t group = 0; group < full.size(); ++group) {
      ASSERT_EQ(spared.groups[group].size(), full[group].options.size()) << what;
      for (std::size_t i = 0; i < full[group].options.size(); ++i)
        expect_same_reading(*spared.groups[group][i], full[group].options[i], what);
    }
    if (::testing::Test::HasFailure()) return;
  }

  // One byte of one user window: the options of that window alone are read.
  SetImage image = new_set_image();
  image[layout::user_window_record(7) + 30] ^= 0x55;
  SetImageReading spared;
  read_changed_options(image, spared);
  ASSERT_FALSE(spared.read.empty());
  for (const OptionReading& reading : spared.read) {
    EXPECT_TRUE(reading.user_window) << reading.name;
    EXPECT_EQ(reading.window, 7) << reading.name;
  }

  // One byte of one cursor key: that key and its delay alone.
  image = new_set_image();
  image[layout::cursor_key_record(5) + 2] ^= 0x01;
  read_changed_options(image, spared);
  ASSERT_FALSE(spared.read.empty());
  for (const OptionReading& reading : spared.read)
    EXPECT_TRUE(reading.name == "Key#06" || reading.name == "Key#06_delay") << reading.name;

  // A new set file: nothing to read.
  read_changed_options(new_set_image(), spared);
  EXPECT_TRUE(spared.read.empty());
}

// Texts stored one after the other into the same field leave later bytes behind the last NUL.
TEST(Dump, TextFieldsWithBytesLeftBehindTheirNulComeBackWithLongerLinesFirst) {
  const std::string text =
      "Window#3_Comment_Line = a long comment line here\r\n"
      "Window#3_Comment_Line = short\r\n"
      "Window#4_Comment_Line = a long comment line here\r\n"
      "Window#4_Comment_Line = mid length text\r\n"
      "Window#4_Comment_Line = x\r\n"
      "Window#B_Second_Command = Speak_String a long text to be spoken\r\n"
      "Window#B_Second_Command = Load_Disk_Set other.000\r\n"
      "Window#B_Second_Command = Beep\r\n"
      "Key#20 = F5 Load_Set_accounting.000 Line\r\n"
      "Key#20 = F5 Word Line\r\n"
      "Exception_Dictionary_File = browser.dic\r\n"
      "Exception_Dictionary_File = a.b\r\n";
  const SetImage image = compiled(text);
  int unexpressed = -1;
  const std::string dump = dump_set_image(image, false, unexpressed);
  EXPECT_NE(dump.find("Window#4_Comment_Line = xxd length textxine here\n"
                      "Window#4_Comment_Line = xxd length text\n"
                      "Window#4_Comment_Line = x\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("Window#B_Second_Command = Beep\n"), std::string::npos) << dump;
  expect_round_trip(image, text);
}

TEST(Dump, BundledExamplesCompileBackToTheSameBytes) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TOLVANE_EXAMPLES)) {
    if (entry.path().extension() != ".t00") continue;
    ++examples;
    int errors = -1;
    const SetImage image = compiled(testing::read_file(entry.path().string()), &errors);
    EXPECT_EQ(errors, 0) << entry.path();
    expect_round_trip(image, entry.path().string());
  }
  EXPECT_GE(examples, 2);
}

TEST(Dump, ANewSetFileDumpsNothingButEveryOptionWithAll) {
  int unexpressed = -1;
  EXPECT_EQ(dump_set_image(new_set_image(), false, unexpressed), "");
  EXPECT_EQ(unexpressed, 0);
  const std::string all = dump_set_image(new_set_image(), true, unexpressed);
  EXPECT_EQ(unexpressed, 0);
  for (std::string_view line : {"; Screen options\nScreen_Voice = ", "\nScreen_Rate = 30\n",
                                "\nCharacter = Control-Numpad-Left_Arrow\n",
                                "\nKey#01 = Left_Arrow Character_After Undefined\n",
                                "\nKey#46_delay = 0\n", "\nWindow#0-49_Left = 0\n",
                                "\nWindow#A-Z_Status = Off\n", "\nActive_Standard_Window_ID = 0\n"})
    EXPECT_NE(all.find(line), std::string::npos) << line;
}

// A set file made by hand with values that no line gives.
SetImage foreign_image() {
  SetImage image = new_set_image();
  write_word(image, layout::kScreenBlock + layout::screen::kRate, 500);  // out of range
  write_word(image, layout::kKeyBlock + layout::key::kWordMode, 77);     // no keyword
  for (std::size_t i = 0; i < layout::kDictionaryNameField; ++i)         // no NUL
    image[layout::kDictionaryNames + i] = 'z';
  write_word(image, layout::hot_key_record(4) + layout::hot_key::kKey, 999);  // no key name
  write_word(image, layout::kVerbosityBlock + layout::verbosity::kNoOptionWord, 1234);
  return image;
}

TEST(Dump, ValuesNoLineGivesAreCommentsCountedAndTheRestCompilesBack) {
  const SetImage image = foreign_image();
  int unexpressed = -1;
  const std::string dump = dump_set_image(image, false, unexpressed);
  EXPECT_EQ(unexpressed, 5) << dump;
  for (std::string_view line : {
           "; cannot be expressed: Screen_Rate (offset 28): 500\n",
           "; cannot be expressed: Word_Mode (offset 122): 77\n",
           "; cannot be expressed: Exception_Dictionary_File (offset 20780): \"zzzzzzzzzzzzzzz\" "
           "without its NUL\n",
           "; cannot be expressed: Word (offset 198): flags 1,0,0,0,1,0,0 key 999\n",
           "; cannot be expressed: verbosity block (offset 7612): \"\\xD2\\x04\"\n",
       })
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;

  MemoryFileSystem fs;
  fs.write(native_path("/work/odd.000"), set_file_bytes(image));
  const CommandOutput output = run_dump(fs, native_path("/work/odd.000"), {}, false);
  EXPECT_EQ(output.status, 1);
  EXPECT_EQ(output.out, dump);
  EXPECT_EQ(output.err, "tolvane: warning: 5 values of " + native_path("/work/odd.000") +
                            " cannot be expressed by any line; the dump names them in comments\n");
}

TEST(Dump, AFileThatIsNoSetFileGetsTheFormatMessageAndStatus2) {
  const std::string bytes = set_file_bytes(new_set_image());
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string wrong_version = bytes;
  wrong_version[layout::kVersion] = 35;
  const Case cases[] = {
      {"truncated", bytes.substr(0, kSetFileSize - 1)},
      {"longer", bytes + "x"},
      {"foreign", std::string(kSetFileSize, 'a')},
      {"wrong version", wrong_version},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    const std::string path = native_path("/work/app.000");
    fs.write(path, c.bytes);
    const CommandOutput output = run_dump(fs, path, {}, true);
    EXPECT_EQ(output.status, 2) << c.name;
    EXPECT_EQ(output.out, "") << c.name;
    EXPECT_EQ(output.err, "Error: File " + path + " does not match Orvanex version 4.5 format.\n")
        << c.name;
  }
  MemoryFileSystem fs;
  const CommandOutput missing = run_dump(fs, native_path("/work/none.000"), {}, false);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Error: File " + native_path("/work/none.000") + " could not be found.\n");
}

TEST(Dump, IntoATextFileThatCompilesBack) {
  MemoryFileSystem fs;
  const SetImage image = compiled("Screen_Rate = 61\r\nWindow#2-4_Left = 7\r\n");
  fs.write(native_path("/work/app.000"), set_file_bytes(image));
  const CommandOutput output =
      run_dump(fs, native_path("/work/app.000"), native_path("/work/app.t00"), false);
  EXPECT_EQ(output.status, 0) << output.err;
  EXPECT_EQ(output.out, "");
  const std::string text = fs.read(native_path("/work/app.t00"));
  EXPECT_EQ(text, "; Screen options\nScreen_Rate = 61\n\n; User windows\nWindow#2-4_Left = 7\n");
  EXPECT_TRUE(compiled(text) == image);
  // Never over a set file, as a slip of the keys would have it.
  const CommandOutput over =
      run_dump(fs, native_path("/work/app.000"), native_path("/work/app.000"), false);
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.err, "tolvane: " + native_path("/work/app.000") +
                          " is a set file; the dump is not written over it\n");
  EXPECT_EQ(fs.read(native_path("/work/app.000")), set_file_bytes(image));
}

// A TEXTFILE that is no text is never written over: one that holds a NUL byte (a set file whose
// header is damaged still holds many), or one that begins as a set file does. A failure to write
// one names its reason, and temporary files that killed dumps left beside it go first.
TEST(Dump, IntoANameThatIsNoTextOrCannotBeWrittenSaysWhy) {
  MemoryFileSystem fs;
  const SetImage image = compiled("Screen_Rate = 61\r\n");
  const std::string set_file = native_path("/work/app.000");
  const std::string text = native_path("/work/app.t00");
  fs.write(set_file, set_file_bytes(image));
  std::string damaged = set_file_bytes(image);
  damaged[22] = 35;  // version 35
  std::string no_signature = damaged;
  no_signature[0] = 'X';
  for (const std::string& bytes :
       {damaged, no_signature, std::string("Screen_Rate = 1\n\0x", 19)}) {
    fs.write(text, bytes);
    const CommandOutput output = run_dump(fs, set_file, text, false);
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(output.err, "tolvane: " + text +
                              (bytes == damaged ? " is a set file" : " is not a text file") +
                              "; the dump is not written over it\n");
    EXPECT_EQ(fs.read(text), bytes);
  }

  fs.write(text, "; an older dump\n");
  fs.write(native_path("/work/.tolvane-abcdefghij"), "left by a killed dump");
  fs.refuse_temporary = true;
  CommandOutput output = run_dump(fs, set_file, text, false);
  EXPECT_EQ(output.status, 2);
  EXPECT_EQ(output.err, "tolvane: " + text +
                            " could not be written: its directory does not let the user make a "
                            "new file there\n");
  EXPECT_EQ(fs.read(text), "; an older dump\n");
  EXPECT_FALSE(fs.exists(native_path("/work/.tolvane-abcdefghij")));
  fs.refuse_temporary = false;
  fs.temporary_write_limit = 10;
  output = run_dump(fs, set_file, text, false);
  EXPECT_EQ(output.err, "tolvane: " + text +
                            " could not be written: it could not be written whole (a full disk, "
                            "or an error of the disk)\n");
  fs.temporary_write_limit = -1;
  fs.refuse_rename = true;
  output = run_dump(fs, set_file, text, false);
  EXPECT_EQ(output.err, "tolvane: " + text +
                            " could not be written: its directory does not let the user replace "
                            "it\n");
  EXPECT_EQ(fs.read(text), "; an older dump\n");
  EXPECT_EQ(fs.listing(native_path("/work/")), (std::vector<std::string>{"app.000", "app.t00"}));
}

// A host that asks to close after it was asked a number of times.
class ClosingHost : public QuietHost {
 public:
  explicit ClosingHost(int answers) : answers_(answers) {}
  bool closing() override { return answers_-- <= 0; }

 private:
  int answers_;
};

// The readers take a shared hold on each set file while they read it, and settle a recovery
// file first: a torn file that the reader may write gets its old bytes back; one it may not
// write is said to be torn, with exit status 2, and never read as valid. A host that closes stops
// the command with nothing more to say, and a dump's text file stays as it was.
TEST(Dump, ReadersHoldTheSetFileMendATornOneAndStopWhenTheHostCloses) {
  MemoryFileSystem fs;
  const std::string a = native_path("/work/a.000");
  const std::string b = native_path("/work/b.000");
  const std::string text = native_path("/work/a.t00");
  const std::string old_bytes =
      set_file_bytes(compiled("Screen_Rate = 61\r\nWindow#A_Left = 3\r\n"));
  const std::string new_bytes = set_file_bytes(compiled("Screen_Rate = 62\r\n"));
  const std::string torn = new_bytes.substr(0, 100) + old_bytes.substr(100);
  fs.write(b, new_bytes);
  const auto tear = [&] {
    fs.write(a, torn);
    std::unique_ptr<OpenFile> file = fs.open(a, OpenMode::read);
    fs.write(fs.recovery + "set-file-" + file->identity(), a + '\0' + old_bytes + new_bytes);
  };
  // Torn, and read-only to this reader.
  tear();
  fs.read_only_path = a;
  testing::NoticeHost host;
  CommandOutput output = run_dump(fs, host, a, {}, false);
  EXPECT_EQ(output.status, 2);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(host.notices + output.err, torn_set_file_notice(a) + torn_set_file_notice(a));
  output = run_diff(fs, a, b);
  EXPECT_EQ(output.status, 2);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(fs.read(a), torn);
  // Torn, and writable: mended first, then read.
  fs.read_only_path.clear();
  host.notices.clear();
  output = run_dump(fs, host, a, {}, false);
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(host.notices, "tolvane: a job that ended while it wrote " + a +
                              " left its old contents in a recovery file; they were put back\n");
  EXPECT_EQ(fs.read(a), old_bytes);
  EXPECT_EQ(output.out, run_dump(fs, a, {}, false).out);
  EXPECT_EQ(fs.locks_held, 0);
  tear();
  EXPECT_EQ(run_diff(fs, b, a).out, "Screen_Rate: 62 -> 61\nWindow#A_Left: 0 -> 3\n");

  // Stopped before the first set file, between them, between the lines of a text, and before a
  // dump's text file is put in place.
  fs.write(text, "Screen_Rate = 1\r\nScreen_Rate = 2\r\n");
  for (int answers = 0; answers < 12; ++answers) {
    SCOPED_TRACE(answers);
    for (const bool dump : {true, false}) {
      fs.write(native_path("/work/out.t00"), "; before\n");
      ClosingHost closing(answers);
      const CommandOutput stopped =
          dump ? run_dump(fs, closing, a, native_path("/work/out.t00"), false)
               : run_diff(fs, closing, text, a);
      if (!stopped.stopped) continue;
      EXPECT_EQ(stopped.out, "");
      const std::string out = fs.read(native_path("/work/out.t00"));
      EXPECT_TRUE(out == "; before\n" || out == run_dump(fs, a, {}, false).out) << out;
      EXPECT_EQ(fs.listing(native_path("/work/")),
                (std::vector<std::string>{"a.000", "a.t00", "b.000", "out.t00"}));
    }
  }
  ClosingHost never(1000);
  EXPECT_FALSE(run_diff(fs, never, text, a).stopped);
  EXPECT_FALSE(run_dump(fs, never, a, native_path("/work/out.t00"), false).stopped);
}

TEST(Diff, ASetFileAgainstItselfPrintsNothing) {
  MemoryFileSystem fs;
  fs.write(
      native_path("/work/a.000"),
      set_file_bytes(compiled(testing::read_file(std::string(TOLVANE_EXAMPLES) + "/browser.t00"))));
  const CommandOutput output = run_diff(fs, native_path("/work/a.000"), native_path("/work/a.000"));
  EXPECT_EQ(output.status, 0);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err, "");
}

TEST(Diff, AfterOneCompiledLineExactlyThatOption) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {"Screen_Rate = 77", "Screen_Rate: 50 -> 77\n"},
      {"Prior_Word = Alt-F1", "Prior_Word: Undefined -> Alt-F1\n"},
      {"Key#15_delay = 9", "Key#15_delay: 5 -> 9\n"},
      {"Window#C_Comment_Line = hello", "Window#C_Comment_Line: \"\" -> hello\n"},
      {"Exception_Dictionary_File = other.dic",
       "Exception_Dictionary_File: browser.dic -> other.dic\n"},
  };
  const std::string base_text = testing::read_file(std::string(TOLVANE_EXAMPLES) + "/browser.t00");
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.write(native_path("/work/a.000"), set_file_bytes(compiled(base_text)));
    fs.write(native_path("/work/b.000"), set_file_bytes(compiled(base_text + c.line + "\r\n")));
    const CommandOutput output =
        run_diff(fs, native_path("/work/a.000"), native_path("/work/b.000"));
    EXPECT_EQ(output.status, 1) << c.line;
    EXPECT_EQ(output.out, c.expected) << c.line;
  }
}

TEST(Diff, ATextAgainstASetFileNamesTheLinesASearchWouldNotFind) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/a.000"),
           set_file_bytes(compiled("Screen_Rate = 61\r\nWindow#2-4_Left = 7\r\nWord = Alt-w\r\n")));
  fs.write(native_path("/work/want.t00"),
           "; what the set file should hold\r\n"
           "Screen_Rate = 61\r\n"
           "Screen_Pitch = 9\r\n"
           "Window#2-4_Left = 7\r\n"
           "Window#3-5_Left = 7\r\n"
           "Word = Alt-w\r\n"
           "Key#03 = Control-Left_Arrow Line\r\n");
  const CommandOutput output =
      run_diff(fs, native_path("/work/want.t00"), native_path("/work/a.000"));
  const std::string text = native_path("/work/want.t00");
  EXPECT_EQ(output.out, text + ":3: Screen_Pitch = 9 (set file holds: 3)\n" + text +
                            ":5: Window#3-5_Left = 7 (set file holds: Window#3_Left = 7, "
                            "Window#4_Left = 7, Window#5_Left = 0)\n" +
                            text +
                            ":7: Key#03 = Control-Left_Arrow Line (set file holds: "
                            "Control-Left_Arrow Word Undefined)\n");
  EXPECT_EQ(output.status, 1);
  // Either order; a text that agrees gives nothing.
  EXPECT_EQ(run_diff(fs, native_path("/work/a.000"), text).out, output.out);
  fs.write(native_path("/work/same.t00"), "Screen_Rate = 61\r\n");
  const CommandOutput same =
      run_diff(fs, native_path("/work/same.t00"), native_path("/work/a.000"));
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
}

TEST(Diff, ErrorsEndWithStatus2) {
  MemoryFileSystem fs;
  fs.write(native_path("/work/a.000"), set_file_bytes(new_set_image()));
  fs.write(native_path("/work/bad.t00"), "Screen_Rate = 500\r\n");
  const CommandOutput bad = run_diff(fs, native_path("/work/bad.t00"), native_path("/work/a.000"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, native_path("/work/bad.t00") +
                         ":1: error: Value for Screen_Rate must be between 1 and 100.\n");
  fs.write(native_path("/work/short.000"), "Orvanex Set File");
  const CommandOutput truncated =
      run_diff(fs, native_path("/work/a.000"), native_path("/work/short.000"));
  EXPECT_EQ(truncated.status, 2);
  EXPECT_EQ(truncated.err, "Error: File " + native_path("/work/short.000") +
                               " does not match Orvanex version 4.5 format.\n");
}

}  // namespace
}  // namespace tolvane
