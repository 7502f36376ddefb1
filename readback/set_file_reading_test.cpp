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

// The bytes a dump's comments name: the fields of the values no line gives, and the runs of
// bytes under "Bytes that no line gives", each as long as its quoted bytes.
std::vector<bool> bytes_named(const SetImage& image, const std::string& dump) {
  std::vector<bool> named(kSetFileSize, false);
  const auto name = [&](std::size_t offset, std::size_t size) {
    for (std::size_t i = offset; i < offset + size && i < kSetFileSize; ++i) named[i] = true;
  };
  SetImageReading reading;
  read_changed_options(image, reading);
  for (const OptionReading& option : reading.read)
    for (const Unexpressed& value : option.held.unexpressed) {
      name(value.offset, value.size);
      for (const auto& [offset, size] : value.also) name(offset, size);
    }
  const std::size_t section = dump.find("; Bytes that no line gives\n");
  if (section == std::string::npos) return named;
  for (std::size_t at = dump.find("(offset ", section); at != std::string::npos;
       at = dump.find("(offset ", at + 1)) {
    const std::size_t offset = std::stoul(dump.substr(at + 8));
    std::size_t quote = dump.find('"', at) + 1;
    std::size_t size = 0;
    for (; dump[quote] != '"'; ++size) quote += dump[quote] == '\\' ? 4 : 1;
    name(offset, size);
  }
  return named;
}

// Random valid texts of every group compiled, then the same set files with random bytes
// changed after the header: every dump compiles without an error, the hot keys of a compiled
// text without a warning either, and every byte that comes out otherwise is named by a comment.
TEST(Dump, EveryDumpCompilesCleanlyAndNamesEveryByteItDoesNotGive) {
  std::mt19937 random(2025);
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string text = TextMaker(seed).text(10 + static_cast<int>(seed % 30));
    SetImage image = compiled(text);
    for (bool damaged : {false, true}) {
      if (damaged)
        for (unsigned flips = 1 + random() % 6; flips-- > 0;)
          image[layout::kHeaderSize + random() % (kSetFileSize - layout::kHeaderSize)] ^=
              static_cast<std::uint8_t>(1 + random() % 255);
      for (bool all : {false, true}) {
        int unexpressed = -1;
        const std::string dump = dump_set_image(image, all, unexpressed);
        int errors = -1;
        int warnings = -1;
        const SetImage again = compile_into_new_image(dump, errors, warnings);
        const std::string what = "seed " + std::to_string(seed) + (damaged ? " damaged" : "") +
                                 (all ? " --all" : "") + "\n" + dump;
        EXPECT_EQ(errors, 0) << what;
        // The hot keys in an order in which none takes another's combination. (A cursor key
        // left without its key by another, as the text's own compile warned, comes back only
        // through the same warning.)
        if (!damaged) {
          const std::size_t hot_keys = dump.find("; Hot keys\n");
          if (hot_keys != std::string::npos) {
            compile_into_new_image(dump.substr(hot_keys, dump.find("\n\n", hot_keys) - hot_keys),
                                   errors, warnings);
            EXPECT_EQ(warnings, 0) << what;
          }
        }
        const std::vector<bool> named = bytes_named(image, dump);
        for (std::size_t offset = 0; offset < kSetFileSize; ++offset)
          EXPECT_TRUE(again[offset] == image[offset] || named[offset])
              << "offset " << offset << " " << what;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// A text that compiles into a new set file without a warning dumps as lines that compile without
// one too, with and without --all: the dump of such a text passes --check --werror. (A text that
// warns may leave a cursor key with commands and no key, which only the same warning gives back.)
TEST(Dump, TheDumpOfATextWithoutWarningsCompilesWithoutWarnings) {
  int clean_texts = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::string text = TextMaker(seed).text(10 + static_cast<int>(seed % 30));
    int errors = -1;
    int warnings = -1;
    const SetImage image = compile_into_new_image(text, errors, warnings);
    if (errors != 0 || warnings != 0) continue;
    ++clean_texts;
    for (bool all : {false, true}) {
      int unexpressed = -1;
      const std::string dump = dump_set_image(image, all, unexpressed);
      compile_into_new_image(dump, errors, warnings);
      EXPECT_EQ(errors, 0) << "seed " << seed << (all ? " --all" : "") << "\n" << dump;
      EXPECT_EQ(warnings, 0) << "seed " << seed << (all ? " --all" : "") << "\n" << dump;
    }
    if (::testing::Test::HasFailure()) return;
  }
  // The texts hold hot keys and cursor keys at random: many take no combination of another.
  EXPECT_GT(clean_texts, 50);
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
  for (std::string_view line :
       {"; Screen options\nScreen_Voice = ", "\nScreen_Rate = 30\n",
        "\nCharacter = Control-Numpad-Left_Arrow\n", "\nKey#01 = Left_Arrow Character_After\n",
        "\nKey#46_delay = 0\n", "\nWindow#0-49_Left = 0\n", "\nWindow#A-Z_Status = Off\n",
        "\nActive_Standard_Window_ID = 0\n"})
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

// A text compiled into a new set file, then one byte of it put in place of another.
SetImage with_byte(const std::string& text, std::size_t offset, std::uint8_t byte) {
  SetImage image = compiled(text);
  image[offset] = byte;
  return image;
}

// A byte that the line reader cuts a line at, or trims off its value, is never written into a
// line: the value is a comment that shows the byte, and the dump compiles without an error.
TEST(Dump, BytesALineCannotKeepAreCommentsNeverRawLines) {
  const std::size_t window_b = layout::hyperactive_window_record(1);
  const std::size_t speak = window_b + layout::hyperactive_window::speak_string_argument(2);
  const std::size_t set_file = window_b + layout::hyperactive_window::set_file_argument(2);
  const std::size_t set_name =
      layout::cursor_key_record(19) + layout::cursor_key::kCommands[0].set_name;
  struct Case {
    const char* what;
    SetImage image;
    std::string comment;  // the start of the one comment
  };
  const Case cases[] = {
      {"CR in Speak_String",
       with_byte("Window#B_Second_Command = Speak_String abXcd\r\n", speak + 2, '\r'),
       "; cannot be expressed: Window#B_Second_Command (offset " +
           std::to_string(window_b + layout::hyperactive_window::command_kind(2)) +
           "): kind 2, Execute_Hot_Key 0, Speak_Window 0, Speak_String \"ab\\x0Dcd\", "
           "Activate_Window 0, Load_Disk_Set \"\"\n"},
      {"LF in Load_Disk_Set",
       with_byte("Window#B_Second_Command = Load_Disk_Set a.000\r\n", set_file + 1, '\n'),
       "; cannot be expressed: Window#B_Second_Command (offset "},
      {"LF behind the NUL of Speak_String",
       with_byte("Window#B_Second_Command = Speak_String a longer text\r\n"
                 "Window#B_Second_Command = Speak_String ab\r\n",
                 speak + 5, '\n'),
       "; cannot be expressed: Window#B_Second_Command (offset "},
      {"CR in a cursor key's set name",
       with_byte("Key#20 = F5 Load_Set_abXd\r\n", set_name + 2, '\r'),
       "; cannot be expressed: Key#20 (offset " + std::to_string(layout::cursor_key_record(19)) +
           "): flags 0,0,0 key "},
      {"CR behind the NUL of a set name",
       with_byte("Key#20 = F5 Load_Set_longer.000\r\nKey#20 = F5 Load_Set_ab\r\n", set_name + 4,
                 '\r'),
       "; cannot be expressed: Key#20 (offset "},
      {"LF in a comment line",
       with_byte("Window#3_Comment_Line = abXd\r\n",
                 layout::user_window_record(3) + layout::user_window::kCommentLine + 2, '\n'),
       "; cannot be expressed: Window#3_Comment_Line (offset "},
      {"a leading blank in a dictionary file name",
       with_byte("Exception_Dictionary_File = xabc\r\n", layout::kDictionaryNames, ' '),
       "; cannot be expressed: Exception_Dictionary_File (offset 20780): \" abc\"\n"},
      {"a trailing blank in a short dictionary file name",
       with_byte("Exception_Dictionary_File = abcx\r\n", layout::kDictionaryNames + 3, ' '),
       "; cannot be expressed: Exception_Dictionary_File (offset 20780): \"abc \"\n"},
  };
  for (const Case& c : cases) {
    for (bool all : {false, true}) {
      int unexpressed = -1;
      const std::string dump = dump_set_image(c.image, all, unexpressed);
      EXPECT_EQ(unexpressed, 1) << c.what << "\n" << dump;
      EXPECT_EQ(dump.find('\r'), std::string::npos) << c.what << "\n" << dump;
      EXPECT_NE(dump.find(c.comment), std::string::npos) << c.what << "\n" << dump;
      int errors = -1;
      compiled(dump, &errors);
      EXPECT_EQ(errors, 0) << c.what << "\n" << dump;
    }
  }
}

// What one line can give is written as that line, with no comment.
TEST(Dump, WhatOneLineGivesIsNoFalseAlarm) {
  for (const std::string text : {
           // Cut to 14 characters, the name ends in a blank.
           "Exception_Dictionary_File = abcdefghijklm nop\r\n",
           // Cut to 15 characters, the set name of the second command ends in a blank.
           "Key#20 = F5 Line Load_Set_abcdefghijklmn pq\r\n",
           // Two records left without a key, each with its command.
           "Key#01 = Up_Arrow\r\nKey#46 = Down_Arrow Word\r\n",
       })
    expect_round_trip(compiled(text), text);
}

// A cursor key line leaves out the commands at its end that say nothing; a record whose key
// another took comes back through the other's own line where that gives it, and through a
// made-up combination only where nothing else does.
TEST(Dump, CursorKeysAsFewPlainLinesAsGiveThem) {
  struct Case {
    std::string text;
    std::string dump;
  };
  const Case cases[] = {
      {"Key#02 = Left_Arrow\r\n", "; Cursor keys\nKey#02 = Left_Arrow\n"},
      {"Key#01 = Up_Arrow\r\nKey#46 = Down_Arrow Word\r\n",
       "; Cursor keys\nKey#01 = Up_Arrow\nKey#46 = Down_Arrow Word\n"},
      {"Key#20 = F7 Sentence\r\nKey#21 = F7 Line\r\n",
       "; Cursor keys\nKey#20 = F7 Sentence\nKey#21 = F7 Line\n"},
      {"Key#20 = F7 Undefined Line\r\n", "; Cursor keys\nKey#20 = F7 Undefined Line\n"},
      {"Key#45 = F7 Sentence\r\nKey#03 = F7 Line\r\n",
       "; Cursor keys\nKey#03 = F7 Line\nKey#45 = Control-Alt-Shift-Application Sentence\n"
       "Key#46 = Control-Alt-Shift-Application\nKey#46 = Undefined\n"},
  };
  for (const Case& c : cases) {
    const SetImage image = compiled(c.text);
    int unexpressed = -1;
    EXPECT_EQ(dump_set_image(image, false, unexpressed), c.dump) << c.text;
    // Every option: no line twice.
    const std::string all = dump_set_image(image, true, unexpressed);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < all.size(); at = end + 1) {
      end = all.find('\n', at);
      const std::string line = all.substr(at, end - at);
      if (line.empty() || line[0] == ';') continue;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 0) << line << "\n" << all;
      lines.push_back(line);
    }
    expect_round_trip(image, c.text);
  }
}

// Windows come window by window, a range line where neighbouring windows agree standing at its
// first window.
TEST(Dump, WindowsWindowByWindowWithRanges) {
  const std::string text =
      "Window#3_Left = 5\r\nWindow#3_Right = 9\r\nWindow#4_Left = 5\r\nWindow#2_Right = 1\r\n"
      "Window#*s_Top = 2\r\nWindow#B-C_Status = Hyperactive\r\n";
  const SetImage image = compiled(text);
  int unexpressed = -1;
  EXPECT_EQ(dump_set_image(image, false, unexpressed),
            "; User windows\nWindow#0-49_Top = 2\nWindow#2_Right = 1\nWindow#3-4_Left = 5\n"
            "Window#3_Right = 9\n\n; Hyperactive windows\nWindow#B-C_Status = Hyperactive\n");
  expect_round_trip(image, text);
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
      {"Window#C_Comment_Line = hello", "Window#C_Comment_Line: \"\" -> \"hello\"\n"},
      // A text is quoted, so that an arrow inside it reads as what it is.
      {"Window#C_Comment_Line = \"\" -> a", "Window#C_Comment_Line: \"\" -> \"\\x22\\x22 -> a\"\n"},
      // Neighbouring windows that differ alike come as one range.
      {"Window#*s_Top = 4",
       "Window#0-2_Top: 0 -> 4\nWindow#3_Top: 20 -> 4\nWindow#4-49_Top: 0 -> 4\n"},
      {"Window#2-4_Top = 4\r\nWindow#3_Top = 5",
       "Window#2_Top: 0 -> 4\nWindow#3_Top: 20 -> 5\n"
       "Window#4_Top: 0 -> 4\n"},
      {"Exception_Dictionary_File = other.dic",
       "Exception_Dictionary_File: \"browser.dic\" -> \"other.dic\"\n"},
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
           "Key#03 = Control-Left_Arrow Line\r\n"
           "Window#*s_Left = 7\r\n"
           "Window#3_Comment_Line = hi\r\n");
  const CommandOutput output =
      run_diff(fs, native_path("/work/want.t00"), native_path("/work/a.000"));
  const std::string text = native_path("/work/want.t00");
  EXPECT_EQ(output.out, text + ":3: Screen_Pitch = 9 (set file holds: 3)\n" + text +
                            ":5: Window#3-5_Left = 7 (set file holds: Window#5_Left = 0)\n" + text +
                            ":7: Key#03 = Control-Left_Arrow Line (set file holds: "
                            "Control-Left_Arrow Word)\n" +
                            text +
                            ":8: Window#0-49_Left = 7 (set file holds: Window#0-1_Left = 0, "
                            "Window#5-49_Left = 0)\n" +
                            text + ":9: Window#3_Comment_Line = hi (set file holds: \"\")\n");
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
}

// A file that holds no text is read as a set file, in either place: one that is none, or an
// empty or comment-only file, is an error that gives its size beside a set file's.
TEST(Diff, AFileThatIsNeitherASetFileNorATextIsAnErrorThatGivesItsSize) {
  const std::string bytes = set_file_bytes(new_set_image());
  std::string wrong_version = bytes;
  wrong_version[layout::kVersion] = 35;
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {"empty", "",
       "is neither a set file nor a text: it holds 0 bytes, where a set file holds 20855"},
      {"comment-only", "; nothing here\r\n\r\n",
       "is neither a set file nor a text: it holds 18 bytes, where a set file holds 20855"},
      {"truncated", bytes.substr(0, 20000),
       "is neither a set file nor a text: it holds 20000 bytes, where a set file holds 20855"},
      {"signature only", "Orvanex Set File",
       "is neither a set file nor a text: it holds 16 bytes, where a set file holds 20855"},
      {"longer", bytes + "x",
       "is neither a set file nor a text: it holds 20856 bytes, where a set file holds 20855"},
      {"wrong version", wrong_version,
       "holds 20855 bytes, as a set file does, but not a set file's signature and version"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    const std::string base = native_path("/work/base.000");
    const std::string app = native_path("/work/APP.000");
    fs.write(base, bytes);
    fs.write(app, c.bytes);
    for (const auto& [first, second] : {std::pair{base, app}, std::pair{app, base}}) {
      const CommandOutput output = run_diff(fs, first, second);
      EXPECT_EQ(output.status, 2) << c.what;
      EXPECT_EQ(output.out, "") << c.what;
      EXPECT_EQ(output.err, "Error: File " + app + " does not match Orvanex version 4.5 format.\n" +
                                "tolvane: " + app + " " + c.says + "\n")
          << c.what;
    }
  }
}

}  // namespace
}  // namespace tolvane
