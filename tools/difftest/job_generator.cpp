/*
 * Makes one random job from a seed: a text of option lines, set files to compile it into or
 * search, and argument lists for the console program and the harness. Generator::run first reads
 * the key combinations of the new set file and mixes some with random ones into a small pool;
 * lines and changed set files both draw from that pool, which is what makes them collide. It then
 * draws the run mode, writes the text, makes the files and last the command lines, since each step
 * uses what earlier ones settled. All draws come from one engine, so adding, removing or
 * reordering a draw changes every job after that point for the same seed. In a clean job the
 * deliberately broken variants are left out.
 */
#include "tools/difftest/job_generator.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace difftest {
namespace {

// The places in a set file that the changed copies aim at, as the file format lays them out.
constexpr std::size_t kSetFileSize = 20855;
// Where the random changes to a set file start. The bytes before it are changed only by the "of
// another format" copies and by the one that fills bytes 17 to 21, so other changed copies keep
// the header of a new set file.
constexpr std::size_t kFirstBlock = 26;
// The offsets fit together: 270 records of 18 bytes from 124 end at 4984, where the cursor key
// table starts; 6521 words from 7738 end at 20780, where the dictionary names start; and five
// names of 15 bytes end at 20855, the file's size.
constexpr std::size_t kHotKeyTable = 124;
constexpr std::size_t kHotKeyRecordSize = 18;
constexpr std::size_t kHotKeyRecords = 270;
constexpr std::size_t kHotKeyFlags = 2;  // seven flag words, then the key code
// Seven flag words from offset 2 take up 14 bytes, so the key code follows at 16.
// read_combinations reads one flag for each of words_.modifiers, which therefore must not have
// more than seven entries.
constexpr std::size_t kHotKeyKey = 16;
constexpr std::size_t kCursorKeyTable = 4984;
constexpr std::size_t kCursorKeyRecordSize = 54;
constexpr std::size_t kCursorKeyRecords = 46;
constexpr std::size_t kCursorKeyFlags = 44;  // Control, Alt, Shift, then the key code
constexpr std::size_t kCursorKeyKey = 50;
constexpr std::size_t kCursorKeyCommandWords = 30;
constexpr std::size_t kWindowBlock = 7738;
constexpr std::size_t kWindowBlockWords = 6521;
constexpr std::size_t kDictionaryNames = 20780;
constexpr std::size_t kDictionaryNameField = 15;
// The first three entries of a combination's flags are the ones a cursor key record can hold; code
// below tests or clears the flags from this index on.
constexpr std::size_t kCursorFormModifiers = 3;

// The only source of chance in a job. The engine's sequence is fixed by the standard, but what the
// distributions and std::shuffle make of it is left to the library, so a seed can give another job
// with another standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // 0 to n - 1.
  std::size_t below(std::size_t n) {
    // For n of 0 the result is 0 and nothing is drawn, which avoids the range 0 to n - 1 wrapping
    // round. The pick functions below still index with that 0, so their lists must not be empty.
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }
  // Both ends are included, and low must not be above high.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
  // An engine of its own for std::shuffle, drawn from this one.
  std::mt19937 shuffler() { return std::mt19937(static_cast<std::uint32_t>(below(1u << 31))); }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    // Returns a reference into the list. When the list is a temporary, the element must be copied
    // within the same statement.
    return items[below(items.size())];
  }
  std::string_view pick(std::initializer_list<std::string_view> items) {
    return items.begin()[below(items.size())];
  }

 private:
  std::mt19937_64 engine_;
};

// Low byte first. The bytes go through unsigned char because a plain char of 0x80 or more may be
// negative and would spread ones over the high byte: F0 FF reads as 0xFFF0, which a caller that
// wants a signed key casts to -16.
std::uint16_t read_word(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}
void write_word(std::string& bytes, std::size_t offset, int value) {
  // A word that does not fit whole is dropped. The file size is odd, so an even offset of 20854
  // has only one byte left and nothing is written there.
  if (offset + 1 >= bytes.size()) return;
  // Works for negative values too, through their two's complement bits: -1 is stored as FF FF.
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// A key combination as a record holds it and as a line writes it.
struct Combination {
  // Indexed like words_.modifiers, with 0 for a modifier that is not held. Values read from a set
  // file are kept as they are, and any value but 0 counts as held.
  std::vector<int> flags;  // one per modifier of the hot key form
  // 0 for no key, a character's code, 256 + i for words_.key_names[i], or a negative number for a
  // byte of 128 or more: key_text turns -1 into the byte 0xFF and -128 into 0x80.
  int key = 0;
  bool cursor_form = true;  // only Control, Alt and Shift
};

// Good for one call of run(): that call adds to held_, pool_ and job_ and moves job_ out at the
// end.
class Generator {
 public:
  Generator(const Vocabulary& words, const std::string& new_set_file, std::uint64_t seed)
      : words_(words), new_set_file_(new_set_file), random_(seed) {}

  GeneratedJob run();

 private:
  // Texts.
  std::string vary_case(std::string_view text);
  std::string blanks(int most);
  std::string junk_text(std::size_t most);
  std::string file_name(std::size_t most);
  std::string value_for(const OptionWords& option);
  std::string number_text(int minimum, int maximum, std::size_t max_length, int default_value);
  std::string keyword_text(const std::vector<std::string_view>& keywords, int default_value);
  std::string hyperactive_command_text();
  std::string key_text(int key);
  std::string combination_text(const Combination& combination, bool cursor_form);
  std::string hot_key_value();
  std::string cursor_key_value();
  std::string cursor_command_text();
  std::string window_selector(bool& user, std::string_view& kind);
  std::string option_line(std::string_view name, std::string_view value);
  std::string random_line(std::string_view& kind);
  std::string take_over_line(std::string_view& kind);
  std::string text_file();

  // Set files.
  void read_combinations();
  Combination random_combination();
  void write_combination(std::string& bytes, const Combination& combination);
  std::string changed_set_file(std::string_view& kind);
  void make_files(const std::string& base);
  void make_command_lines(const std::string& base, const std::string& text_name);

  // Whether to draw something broken: never in a clean job, whose lines all hold, so that its
  // set files are written and searched without errors.
  bool junk(double p) { return !clean_ && random_.chance(p); }

  // This and the next member are references; both objects must outlive the generator, which
  // generate_job ensures by finishing within one statement.
  const Vocabulary& words_;
  const std::string& new_set_file_;
  Random random_;
  GeneratedJob job_;
  bool clean_ = false;
  bool prepared_ = false;          // a search of set files compiled from the text first
  std::vector<Combination> held_;  // combinations the new set file's key tables hold
  std::vector<Combination> pool_;  // the few combinations this job's lines and files share
};

std::string Generator::vary_case(std::string_view text) {
  std::string varied(text);
  // 0 to 5 leave the text alone, 6 makes it all lower case, 7 all upper case, and 8 and 9 flip
  // about half of the letters, so six in ten words keep their spelling.
  const std::size_t how = random_.below(10);
  for (char& c : varied) {
    // True for an upper-case letter, one that can still be lowered; `upper` is the reverse. Both
    // are worked out before c changes, so no letter is turned twice.
    const bool lower = c >= 'A' && c <= 'Z';
    const bool upper = c >= 'a' && c <= 'z';
    if (how == 6 && lower) c = static_cast<char>(c + 32);
    if (how == 7 && upper) c = static_cast<char>(c - 32);
    if (how >= 8 && random_.chance(0.5)) {
      if (lower) c = static_cast<char>(c + 32);
      if (upper) c = static_cast<char>(c - 32);
    }
  }
  return varied;
}

std::string Generator::blanks(int most) {
  std::string text;
  // Six times in ten at most one blank, otherwise up to `most`, so that most lines look ordinary
  // while wide gaps still turn up.
  const int count = random_.chance(0.6) ? random_.between(0, 1) : random_.between(0, most);
  for (int i = 0; i < count; ++i) {
    text += random_.chance(0.8) ? ' ' : random_.pick({"\t", "\v", "\f"})[0];
  }
  return text;
}

// Letters, digits, punctuation, blanks inside, and now and then a byte of 128 or more.
std::string Generator::junk_text(std::size_t most) {
  static const std::string kCharacters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+/.,;:#*?!=' ";
  std::string text;
  // 0 to `most` characters, so the text may be empty, and the trimming below can empty it as well.
  // The characters include "=" and ";", so junk used in a name can hold an "=" ahead of the line's
  // own.
  const std::size_t length = random_.below(most + 1);
  for (std::size_t i = 0; i < length; ++i) {
    if (random_.chance(0.05)) {
      text += static_cast<char>(random_.between(0x80, 0xFF));
    } else {
      text += kCharacters[random_.below(kCharacters.size())];
    }
  }
  // A value is trimmed of blanks at both ends, so blanks there tell nothing new.
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string Generator::file_name(std::size_t most) {
  static const std::string kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123456789_.";
  std::string name;
  // From 0 to `most` characters: a caller can get an empty name, or one made of dots alone.
  const std::size_t length = random_.below(most + 1);
  for (std::size_t i = 0; i < length; ++i) name += kCharacters[random_.below(kCharacters.size())];
  return name;
}

std::string Generator::number_text(int minimum, int maximum, std::size_t max_length,
                                   int default_value) {
  static const std::vector<std::size_t> kCleanChoices = {0, 1, 2, 3, 4, 5, 10};
  // Other jobs draw 0 to 11, where 10 and 11 both reach the default branch. A clean job draws from
  // the cases whose number lies within the range, leaving out the ones just outside it, the padded
  // ones, the 0xFF bytes and the junk.
  switch (clean_ ? random_.pick(kCleanChoices) : random_.below(12)) {
    case 0:
    case 1:
    case 2:
      return std::to_string(random_.between(minimum, maximum));
    case 3:
    case 4:
      // A default outside the range is "None", which a caller writes itself.
      return std::to_string(default_value >= minimum && default_value <= maximum ? default_value
                                                                                 : minimum);
    case 5:
      return std::to_string(random_.chance(0.5) ? minimum : maximum);
    case 6:
      // The two numbers just outside the range, to test the limits from the other side of case 5.
      return std::to_string(random_.chance(0.5) ? minimum - 1 : maximum + 1);
    case 7: {
      // Leading zeros, which may make the text longer than the option takes.
      std::string text = std::to_string(random_.between(minimum < 0 ? 0 : minimum, maximum));
      while (text.size() < max_length + random_.below(2)) text.insert(0, "0");
      return text;
    }
    case 8:
      // The byte 0xFF reads as -1 at the start of a number and ends it elsewhere.
      return std::string(random_.pick({"\xFF",
                                       "\xFF"
                                       "5",
                                       "5\xFF", "\xFF\xFF",
                                       "1\xFF"
                                       "2"}));
    case 9:
      ++job_.junk_values;
      return std::string(
          random_.pick({"", "+5", "-1", "5a", "1.5", "a", "1 2", "99999", "0x10", "-0"}));
    default:
      // A small number within the range, usually one digit. The minimum must not be above 9 nor
      // the maximum below 0, or the range given to between() would be upside down.
      return std::to_string(random_.between(std::max(minimum, 0), std::min(maximum, 9)));
  }
}

std::string Generator::keyword_text(const std::vector<std::string_view>& keywords,
                                    int default_value) {
  if (keywords.empty()) return junk_text(8);
  const std::size_t how = random_.below(10);
  // Three times in ten the default is written, so that a line can agree with what an unchanged set
  // file holds. A default that is no index into the list falls through to a random keyword.
  if (how < 3 && default_value >= 0 && static_cast<std::size_t>(default_value) < keywords.size()) {
    return vary_case(keywords[static_cast<std::size_t>(default_value)]);
  }
  if (how < 8 || clean_) return vary_case(random_.pick(keywords));
  // A near miss: one character more or less, or a blank for the underscore.
  ++job_.junk_values;
  std::string word(random_.pick(keywords));
  // 8 drops the last character; 9 puts a blank for the first underscore or adds a character. "On"
  // may thus become "O" or "Ons".
  if (how == 8 && !word.empty()) {
    word.pop_back();
  } else if (word.find('_') != std::string::npos && random_.chance(0.5)) {
    word[word.find('_')] = ' ';
  } else {
    word += random_.pick({"_", "s", "1"});
  }
  return word;
}

std::string Generator::value_for(const OptionWords& option) {
  // Tried before the kind is looked at, so any option can get a value that has nothing to do with
  // it. Now and then it is up to 40 characters long, to go past what short options take.
  if (junk(0.08)) {
    ++job_.junk_values;
    return junk_text(random_.chance(0.9) ? 12 : 40);
  }
  switch (option.kind) {
    case ValueKind::off_on:
    case ValueKind::flag:
      if (junk(0.05)) return std::string(random_.pick({"Yes", "1", "True", "On_"}));
      return keyword_text({"Off", "On"},
                          random_.chance(0.5) ? option.default_value : random_.between(0, 1));
    case ValueKind::off_dictionary_on:
      if (junk(0.05)) return std::string(random_.pick({"Dictionary_Only", "Dict", "1"}));
      return keyword_text({"Off", "Dictionary", "On"}, option.default_value);
    case ValueKind::true_false:
      return keyword_text({"False", "True", "Off", "On"}, option.default_value);
    case ValueKind::number:
      return number_text(option.minimum, option.maximum, option.max_length, option.default_value);
    case ValueKind::none_or_number:
      // "None" is written here and not in number_text, which puts the minimum in place of a
      // default outside the range.
      if (random_.chance(0.3)) return vary_case("None");
      if (junk(0.1)) return std::string(random_.pick({"\xFF", "-1", "Non", "None1"}));
      return number_text(option.minimum, option.maximum, option.max_length, option.default_value);
    case ValueKind::letter:
      if (random_.chance(0.3)) return std::string(1, static_cast<char>(option.default_value));
      if (!junk(0.3)) return std::string(1, static_cast<char>('a' + random_.below(26)));
      return std::string(random_.pick({"AB", "1", "", "\xE9", "z", "Z", "@", "["}));
    case ValueKind::keywords:
      return keyword_text(option.keywords, option.default_value);
    case ValueKind::text:
      if (!option.default_text.empty() && random_.chance(0.3)) {
        return vary_case(option.default_text);
      }
      // A clean text stays below max_length. Others may go up to two characters past it, so that
      // the cut or the refusal at the limit is reached.
      return junk_text(clean_ ? option.max_length - 1 : option.max_length + 2);
    case ValueKind::command:
      return hyperactive_command_text();
    case ValueKind::no_field:
      return junk_text(8);
  }
  return {};
}

std::string Generator::hyperactive_command_text() {
  const OptionWords* command = nullptr;
  // The command words are not a list of their own in the vocabulary; they are the keywords of the
  // window option whose hyperactive value is a command. Without such an option the function falls
  // back to junk.
  for (const WindowOption& option : words_.window_options) {
    if (option.hyperactive.kind == ValueKind::command) command = &option.hyperactive;
  }
  if (command == nullptr || junk(0.05)) return junk_text(12);
  const std::string_view word = random_.pick(command->keywords);
  std::string argument;
  if (word == "Speak_Window") {
    // Speak_Window takes a number from 0 to 49 or a letter, the two kinds of window that
    // window_selector writes. The commands in the next branch get a number only.
    argument = !junk(0.2) ? (random_.chance(0.5) ? std::to_string(random_.between(0, 49))
                                                 : std::string(random_.pick({"a", "B", "z"})))
                          : std::string(random_.pick({"50", "5x", "", "-1", "AB"}));
  } else if (word == "Activate_Window" || word == "Route_Mouse_To_Window") {
    argument = !junk(0.2) ? std::to_string(random_.between(0, 49))
                          : std::string(random_.pick({"50", "D", "", "007", "\xFF"}));
  } else if (word == "Speak_String") {
    argument = junk_text(!junk(0.2) ? 32 : 40);
  } else if (word == "Load_Disk_Set") {
    argument = file_name(!junk(0.2) ? 14 : 20);
  } else if (word == "Execute_Hot_Key") {
    // Some actions a hyperactive window may not execute: an error in a compile.
    argument = !junk(0.1) && !clean_ ? vary_case(random_.pick(words_.hot_key_actions))
                                     : vary_case(words_.hot_key_actions[random_.below(39)]);
  } else if (random_.chance(0.2)) {
    argument = junk_text(6);  // ignored after a command without an argument
  }
  std::string text = vary_case(word);
  if (junk(0.05)) text += "x";  // no command word
  // An empty argument still gets its trailing blanks one time in ten, which tests a command word
  // followed by nothing but spaces.
  if (!argument.empty() || random_.chance(0.1)) {
    text += std::string(static_cast<std::size_t>(random_.between(1, 3)), ' ');
    text += argument;
  }
  return text;
}

std::string Generator::key_text(int key) {
  // These keys are written by name because their character is a control code, a blank or, for 0,
  // no key at all.
  switch (key) {
    case 0:
      return "Undefined";
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "Escape";
    case 32:
      return "Space";
    default:
      break;
  }
  // Codes from 256 on are indexes into the key names. The size test keeps a code read from a set
  // file from reaching past the list; such a code is written as a single byte below.
  if (key >= 256 && static_cast<std::size_t>(key - 256) < words_.key_names.size()) {
    return std::string(words_.key_names[static_cast<std::size_t>(key - 256)]);
  }
  if (key >= 'a' && key <= 'z' && random_.chance(0.3))
    return std::string(1, static_cast<char>(key - 32));
  // A negative key becomes its byte here: -23 gives 0xE9.
  return std::string(1, static_cast<char>(key));
}

std::string Generator::combination_text(const Combination& combination, bool cursor_form) {
  std::vector<std::string> modifiers;
  for (std::size_t i = 0; i < combination.flags.size(); ++i) {
    if (combination.flags[i] != 0) modifiers.push_back(vary_case(words_.modifiers[i]));
  }
  // Modifiers come in the vocabulary's order unless shuffled, so that a combination is also read
  // when written in another order, "Shift-Control-a" for "Control-Shift-a".
  if (random_.chance(0.3)) std::shuffle(modifiers.begin(), modifiers.end(), random_.shuffler());
  std::string text;
  for (const std::string& modifier : modifiers) text += modifier + "-";
  if (combination.key == 0 && cursor_form) {
    // The cursor key form reads an empty key part as no key; "Undefined" only stands alone.
    if (modifiers.empty()) return vary_case("Undefined");
    // Ends in a hyphen, as in "Control-": modifiers with an empty key part. The hot key form goes
    // on to the last line instead and gives "Control-Undefined".
    return text;
  }
  return text + vary_case(key_text(combination.key));
}

Combination Generator::random_combination() {
  Combination combination;
  combination.flags.assign(words_.modifiers.size(), 0);
  const int modifiers = random_.between(0, 3);
  for (int i = 0; i < modifiers; ++i) {
    // Mostly one of the first three modifiers, so that many combinations also fit a cursor key.
    // The same one may come up twice, so three draws can leave fewer than three flags set.
    const std::size_t which = random_.chance(0.7) ? random_.below(kCursorFormModifiers)
                                                  : random_.below(words_.modifiers.size());
    combination.flags[which] = 1;
  }
  // Worked out from the flags once they are final. Code that changes the flags of a copy later
  // does not renew it.
  combination.cursor_form = std::all_of(combination.flags.begin() + kCursorFormModifiers,
                                        combination.flags.end(), [](int f) { return f == 0; });
  switch (random_.below(6)) {
    case 0:
    case 1:
      combination.key = 256 + static_cast<int>(random_.below(words_.key_names.size()));
      break;
    case 2:
      combination.key = 'a' + static_cast<int>(random_.below(26));
      break;
    case 3:
      // The list is a temporary that lives to the end of the statement, so the picked number is
      // copied in time.
      combination.key = random_.pick(std::vector<int>{'0', '7', '+', '/', ',', '-', '='});
      break;
    case 4:
      combination.key = random_.pick(std::vector<int>{8, 9, 13, 27, 32});
      break;
    default:
      // Half no key, half a byte from 0x80 to 0xFF in the negative form that a sign-extended
      // character has.
      combination.key = random_.chance(0.5) ? 0 : -random_.between(1, 128);
      break;
  }
  return combination;
}

std::string Generator::hot_key_value() {
  const std::size_t how = random_.below(10);
  // Half of the values come from the pool, so that several lines of one text name the same keys
  // and take them from each other.
  if (how < 5 && !pool_.empty()) return combination_text(random_.pick(pool_), false);
  if (how < 8 || clean_) return combination_text(random_combination(), false);
  ++job_.junk_values;
  return std::string(random_.pick({"Hyper-x", "F25", "Left", "Control-", "-", "-x", "Control--x",
                                   "Control--", "Ctrl-a", "Alt-Control", "Insert-Delete", "a b",
                                   "Control-Undefined", "Shift-Shift-a", "--", "Numpad-+"}));
}

std::string Generator::cursor_command_text() {
  if (junk(0.05)) {
    ++job_.junk_values;
    return junk_text(10);
  }
  const CursorCommand& command = random_.pick(words_.cursor_commands);
  std::string text = vary_case(command.word);
  if (junk(0.05)) text += random_.pick({"y", "x_3", "_"});  // read by its beginning
  std::string argument;
  switch (command.argument) {
    case CommandArgument::none:
      // A command without an argument ends here, so that no underscore follows it.
      return text;
    case CommandArgument::window:
      argument = !junk(0.15) ? (random_.chance(0.5)
                                    ? std::to_string(random_.between(0, 49))
                                    : std::string(1, static_cast<char>('a' + random_.below(26))))
                             : std::string(random_.pick({"50", "", "x5", "AB"}));
      break;
    case CommandArgument::user_window:
      argument = !junk(0.15) ? std::to_string(random_.between(0, 49))
                             : std::string(random_.pick({"50", "D", "", "07"}));
      break;
    case CommandArgument::set_name:
      argument = file_name(!junk(0.2) ? 15 : 22);
      break;
    case CommandArgument::hot_key:
      argument = !junk(0.1) ? vary_case(random_.pick(words_.hot_key_actions)) : file_name(8);
      break;
  }
  // The underscore joins a command to its argument, giving a word, "_" and then a number, a letter
  // or a name. It is now and then left out, so that the two run together.
  if (!junk(0.05)) text += "_";
  return text + argument;
}

std::string Generator::cursor_key_value() {
  std::string key;
  const std::size_t how = random_.below(10);
  const Combination* pooled = pool_.empty() ? nullptr : &random_.pick(pool_);
  // A pooled combination may hold modifiers that a cursor key cannot, which would be an error; a
  // clean job then makes one of its own below.
  if (how < 4 && pooled != nullptr && (!clean_ || pooled->cursor_form)) {
    key = combination_text(*pooled, true);
  } else if (how < 8 || clean_) {
    Combination combination = random_combination();
    if (clean_)
      std::fill(combination.flags.begin() + kCursorFormModifiers, combination.flags.end(), 0);
    key = combination_text(combination, true);
  } else {
    ++job_.junk_values;
    key = std::string(random_.pick({"Insert-Home", "F25", "Control--x", "Control-", "Undefined",
                                    "Shift-Undefined", "Hyper-a", "-", "Alt--"}));
  }
  // The key runs to the first space, the first command to the next, the second is the rest.
  // A third word runs into the second command, which then names none.
  const std::size_t commands = random_.below(clean_ ? 3 : 4);
  std::string text = key;
  for (std::size_t i = 0; i < commands; ++i) {
    text += !junk(0.1) ? " " : "  ";
    const bool no_key = key == "Undefined" || key == "undefined" || key == "UNDEFINED";
    // A key of "Undefined" is mostly given commands of "Undefined" too, though in a job that is
    // not clean real commands follow it four times in ten.
    text += no_key && !junk(0.4) ? std::string("Undefined") : cursor_command_text();
  }
  return text;
}

std::string Generator::window_selector(bool& user, std::string_view& kind) {
  // Both parameters are results: `user` tells the caller which set of option rules fits the
  // selector, and `kind` the label to count the line under. Numbers select user windows, letters
  // hyperactive ones.
  user = random_.chance(0.5);
  kind = "window (single)";
  const std::size_t how = random_.below(20);
  auto user_number = [&] {
    const int n = random_.between(0, 49);
    // A number below 10 is sometimes written with two digits, "07" for 7.
    return n < 10 && random_.chance(0.3) ? "0" + std::to_string(n) : std::to_string(n);
  };
  auto letter = [&] {
    return std::string(1, static_cast<char>((random_.chance(0.5) ? 'A' : 'a') + random_.below(26)));
  };
  // In a clean job the draws from 15 on, which would be bad selectors, give a single window
  // instead.
  if (how < 7 || (clean_ && how >= 15)) return user ? user_number() : letter();
  if (how < 12) {
    kind = "window (range)";
    // The ends are drawn apart from each other, so the first may be the higher one or both the
    // same.
    if (user) return user_number() + "-" + user_number();
    return letter() + "-" + letter();
  }
  if (how < 15) {
    kind = "window (all of a kind)";
    return user ? std::string(random_.pick({"*s", "*S"})) : std::string(random_.pick({"*h", "*H"}));
  }
  kind = "window (bad selector)";
  return std::string(random_.pick({"50", "123", "", "-3", "3-x9", "3-B", "B-3", "x1", "#", "AB",
                                   "3-", "*x", "1234567890", "*s-3", "A-", "007"}));
}

std::string Generator::option_line(std::string_view name, std::string_view value) {
  std::string line = blanks(3);
  line += name;
  line += blanks(3);
  line += '=';
  // Nothing follows the "=" when the value is empty, so such a line ends right there.
  if (!value.empty()) line += blanks(3);
  line += value;
  if (!value.empty()) line += blanks(2);
  return line;
}

std::string Generator::random_line(std::string_view& kind) {
  // The thresholds below are percentages added up: 36 in 100 lines set an option of a group, 10 a
  // hot key, 8 a cursor key by number, 20 a window, and so on. A new kind of line has to take its
  // share from a neighbour and keep the clean ranges just below in step.
  std::size_t how = random_.below(100);
  // A clean job has no line that is an error whatever the set file: unknown names, lines
  // without "=", empty names, lines cut at 99 characters.
  if (clean_ && ((how >= 82 && how < 87) || (how >= 89 && how < 94))) how = random_.below(82);
  if (how < 36) {
    const OptionGroup& group = words_.groups[random_.below(words_.groups.size())];
    kind = group.name;
    const OptionWords& option = random_.pick(group.options);
    std::string value = value_for(option);
    // Only groups marked as taking an empty value get one here, so this happens in clean jobs too.
    // The value was drawn already and is thrown away.
    if (group.takes_empty_value && random_.chance(0.2)) {
      kind = "empty value";
      value.clear();
    }
    return option_line(vary_case(option.name), value);
  }
  if (how < 46) {
    const bool any_allowed = job_.mode == 4 || !clean_;
    // The last action is Any_Hot_Key. Shortening the range by one keeps it out of a clean compile.
    const std::size_t action = random_.below(words_.hot_key_actions.size() - (any_allowed ? 0 : 1));
    // Any_Hot_Key asks a search; a compile refuses it.
    if (random_.chance(0.15) && any_allowed) {
      kind = "hot key, Any_Hot_Key";
      return option_line(vary_case(words_.hot_key_actions.back()), hot_key_value());
    }
    kind = "hot key";
    if (!held_.empty() && random_.chance(0.3)) {
      // A combination the set file gives another action already, or (from the pool) one that
      // another line of this text gives too.
      kind = "hot key, take-over";
      const Combination& held =
          random_.chance(0.5) || pool_.empty() ? random_.pick(held_) : random_.pick(pool_);
      // Written straight from the combination and not through hot_key_value, which would often
      // pick another one.
      return option_line(vary_case(words_.hot_key_actions[action]), combination_text(held, false));
    }
    return option_line(vary_case(words_.hot_key_actions[action]), hot_key_value());
  }
  if (how < 54) {
    kind = "cursor key, Key#NN";
    std::string number =
        !junk(0.15) ? std::to_string(random_.between(1, 46))
                    : std::string(random_.pick({"0", "47", "", "x", "007", "-1", "99", " 3"}));
    // Numbers below 10 are written both ways, "Key#7" and "Key#07".
    if (number.size() == 1 && random_.chance(0.5)) number.insert(0, "0");
    return option_line(vary_case("Key#") + number, cursor_key_value());
  }
  if (how < 57) {
    kind = "cursor key, Cursor_Key";
    return option_line(vary_case("Cursor_Key"), cursor_key_value());
  }
  if (how < 60) {
    kind = "cursor key, delay";
    std::string number = !junk(0.15) ? std::to_string(random_.between(1, 46))
                                     : std::string(random_.pick({"0", "47", "", "x", "007"}));
    if (number.size() == 1 && random_.chance(0.5)) number.insert(0, "0");
    const std::string suffix(!junk(0.1) ? random_.pick({"_delay", "_Delay", "_DELAY"})
                                        : random_.pick({"_", "_x", "_delays"}));
    return option_line("Key#" + number + suffix, number_text(0, 99, 2, 0));
  }
  if (how < 62) {
    kind = "Active_Standard_Window_ID";
    std::string value = !junk(0.2) ? number_text(0, 49, 2, 0)
                                   : std::string(random_.pick({"049", "-1", "50", "", "a"}));
    return option_line(vary_case(words_.active_window_option), value);
  }
  if (how < 82) {
    bool user = true;
    std::string selector = window_selector(user, kind);
    const WindowOption* option = &random_.pick(words_.window_options);
    // The commands of a hyperactive window, more often than their share of the options.
    if (!user && random_.chance(0.3))
      option = &words_.window_options[words_.window_options.size() - 1 - random_.below(3)];
    std::string option_name = vary_case(option->name);
    if (junk(0.04)) {
      kind = "window (bad option)";
      option_name = random_.pick({"Sizes", "", "Active_Standard_Window_ID", "Lef"});
    }
    // With the kind turned round, the value is made by the other kind's rules, for instance a
    // value for a user window on a line that names a hyperactive one.
    const bool as_user = junk(0.1) ? !user : user;  // no field there: nothing happens
    const OptionWords* rule = as_user ? &option->user : &option->hyperactive;
    // A value of the other kind when this kind has no field: the line does nothing either way.
    if (rule->kind == ValueKind::no_field) rule = as_user ? &option->hyperactive : &option->user;
    if (rule->kind == ValueKind::command && !user) kind = "window, hyperactive command";
    std::string name = vary_case("Window#") + selector;
    if (!junk(0.02)) name += "_" + option_name;
    return option_line(name, value_for(*rule));
  }
  if (how < 85) {
    kind = "unknown name";
    std::string name(
        random_.pick({"Screen_Voices", "Windows#1_Left", "Foo#1", "Key", "Window", "Screen Voice",
                      "#", "Key_Voice_", "Any_Hot_Keys", "Cursor_Keys#"}));
    if (random_.chance(0.3)) name = junk_text(20);
    return option_line(vary_case(name), value_for(words_.groups[0].options[0]));
  }
  if (how < 87) {
    kind = "unknown name with dictionary_file, empty value";
    return option_line(vary_case(random_.pick({"My_Dictionary_File", "dictionary_file",
                                               "X_dictionary_files", "Dictionary_File#3"})),
                       random_.chance(0.8) ? std::string() : junk_text(5));
  }
  if (how < 89) {
    kind = "option with empty value";
    return option_line(vary_case(random_.pick(random_.pick(words_.groups).options).name), "");
  }
  if (how < 91) {
    kind = "no \"=\"";
    return std::string(
               random_.pick({"Screen_Voice On", "   ", "\t", " ;not a comment", "x", "Key#01"})) +
           (random_.chance(0.5) ? junk_text(10) : std::string());
  }
  if (how < 92) {
    kind = "empty name";
    return blanks(2) + "=" + blanks(2) + junk_text(6);
  }
  if (how < 94) {
    kind = "over 99 characters";
    // An ordinary line, made longer below. The call may come back to this branch, and it
    // overwrites `kind`, which is therefore set again; the line is counted once, under the outer
    // label.
    std::string line = random_line(kind);
    kind = "over 99 characters";
    // 95 to 154 characters, so lines end on both sides of the limit of 99 and some of those
    // counted here are not over it.
    const std::size_t length = 95 + random_.below(60);
    if (random_.chance(0.3)) {
      line.append(length > line.size() ? length - line.size() : 1, ' ');  // only blanks beyond
    } else if (random_.chance(0.5)) {
      while (line.size() < length) line += junk_text(10);
    } else {
      line = std::string(length, 'x') + " = On";  // the "=" lies beyond what is read
    }
    return line;
  }
  if (how < 97) {
    kind = "comment";
    return ";" + junk_text(30);
  }
  kind = "blank";
  // A clean job writes a truly empty line; others sometimes one of blanks.
  return random_.chance(0.7) || clean_ ? std::string() : blanks(4);
}

// A hot key or a cursor key given a combination that the set file gives another already, or
// that another line of the text gives: each one takes a key from its holder, with a warning.
std::string Generator::take_over_line(std::string_view& kind) {
  const Combination& held = !held_.empty() && (pool_.empty() || random_.chance(0.5))
                                ? random_.pick(held_)
                            : !pool_.empty() ? random_.pick(pool_)
                                             : random_combination();
  // Only a combination of Control, Alt and Shift can go to a cursor key; the rest go to a hot key.
  if (held.cursor_form && random_.chance(0.4)) {
    kind = "cursor key, take-over";
    return option_line("Key#" + std::to_string(random_.between(1, 46)),
                       combination_text(held, true) + " " + cursor_command_text());
  }
  kind = "hot key, take-over";
  // Leaves out the last action, Any_Hot_Key, which takes no key.
  const std::size_t action = random_.below(words_.hot_key_actions.size() - 1);
  return option_line(vary_case(words_.hot_key_actions[action]), combination_text(held, false));
}

std::string Generator::text_file() {
  // Drawn first, because junk() and the functions that write lines all look at it. Long texts are
  // made only when it is false.
  clean_ = random_.chance(0.4);
  const bool long_text = !clean_ && random_.chance(0.05);
  // Now and then a text of many hot keys and cursor keys that take each other's keys, so that
  // every set file gets a warning for most of its lines.
  const bool take_overs = !long_text && random_.chance(0.06);
  job_.long_text = long_text;
  job_.take_overs = take_overs;
  job_.clean = clean_;
  // A search of set files compiled from a short clean text can find every item.
  const std::size_t most = prepared_ && clean_ ? 8 : 40;
  // Four sizes: 500 to 1999 lines for a long text, 30 to 329 for one of take-overs, none at all
  // for one in twenty of the rest, and otherwise 1 to `most`.
  const std::size_t lines = long_text              ? 500 + random_.below(1500)
                            : take_overs           ? 30 + random_.below(300)
                            : random_.chance(0.05) ? 0
                                                   : 1 + random_.below(most);
  // CR LF, LF alone (one line up to the first CR), CR alone, or a mix.
  const std::size_t ends = random_.below(20);
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    std::string_view kind;
    std::string line;
    if (long_text && random_.chance(0.7)) {
      kind = "unknown name, filling a long text";
      // The "x" keeps the name from being empty when the junk is.
      line = option_line(junk_text(20) + "x", junk_text(10));
    } else if (take_overs && random_.chance(0.8)) {
      line = take_over_line(kind);
    } else {
      line = random_line(kind);
    }
    ++job_.line_kinds[kind];
    text += line;
    const bool last = i + 1 == lines;
    if (last && random_.chance(0.2)) break;  // no line end after the last line
    std::string_view end = ends < 12   ? "\r\n"
                           : ends < 15 ? "\n"
                           : ends < 17 ? "\r"
                                       : random_.pick({"\r\n", "\n", "\r"});
    text += end;
  }
  if (!text.empty() && junk(0.03)) {
    ++job_.line_kinds["NUL in the text"];
    // Put over a byte that may belong to a name, a value or a line end, so the text keeps its
    // length.
    text[random_.below(text.size())] = '\0';
  }
  return text;
}

// The combinations that the new set file gives its hot keys and cursor keys.
void Generator::read_combinations() {
  // Without a whole new set file held_ stays empty, and the callers then use the pool or random
  // combinations.
  if (new_set_file_.size() < kSetFileSize) return;
  for (std::size_t record = 0; record < kHotKeyRecords; ++record) {
    const std::size_t at = kHotKeyTable + kHotKeyRecordSize * record;
    Combination combination;
    for (std::size_t i = 0; i < words_.modifiers.size(); ++i) {
      combination.flags.push_back(read_word(new_set_file_, at + kHotKeyFlags + 2 * i));
    }
    // Sign-extended, so that a byte of 128 or more stored as a negative word has the same form as
    // the keys random_combination draws.
    combination.key = static_cast<std::int16_t>(read_word(new_set_file_, at + kHotKeyKey));
    combination.cursor_form = std::all_of(combination.flags.begin() + kCursorFormModifiers,
                                          combination.flags.end(), [](int f) { return f == 0; });
    // Records without a key are left out: a line naming one would take nothing over.
    if (combination.key != 0) held_.push_back(combination);
  }
  for (std::size_t record = 0; record < kCursorKeyRecords; ++record) {
    const std::size_t at = kCursorKeyTable + kCursorKeyRecordSize * record;
    Combination combination;
    combination.flags.assign(words_.modifiers.size(), 0);
    // A cursor key record has flags for the first three modifiers only; the others stay 0, and
    // cursor_form keeps its default of true.
    for (std::size_t i = 0; i < kCursorFormModifiers; ++i) {
      combination.flags[i] = read_word(new_set_file_, at + kCursorKeyFlags + 2 * i);
    }
    combination.key = static_cast<std::int16_t>(read_word(new_set_file_, at + kCursorKeyKey));
    if (combination.key != 0) held_.push_back(combination);
  }
}

void Generator::write_combination(std::string& bytes, const Combination& combination) {
  // A combination with other modifiers can be stored only in a hot key record; one that fits both
  // goes to a cursor key four times in ten.
  if (random_.chance(0.6) || !combination.cursor_form) {
    const std::size_t at = kHotKeyTable + kHotKeyRecordSize * random_.below(kHotKeyRecords);
    for (std::size_t i = 0; i < combination.flags.size(); ++i) {
      write_word(bytes, at + kHotKeyFlags + 2 * i, combination.flags[i]);
    }
    // A stored upper-case letter is folded by the scans that reach it.
    const bool upper = combination.key >= 'a' && combination.key <= 'z' && random_.chance(0.3);
    write_word(bytes, at + kHotKeyKey, upper ? combination.key - 32 : combination.key);
    return;
  }
  const std::size_t at = kCursorKeyTable + kCursorKeyRecordSize * random_.below(kCursorKeyRecords);
  for (std::size_t i = 0; i < kCursorFormModifiers; ++i) {
    write_word(bytes, at + kCursorKeyFlags + 2 * i, combination.flags[i]);
  }
  write_word(bytes, at + kCursorKeyKey, combination.key);
  // The record's first word gets a value from 0 to 29 along with the key, so that the changed key
  // does not come with the old first word.
  write_word(bytes, at, static_cast<int>(random_.below(kCursorKeyCommandWords)));
}

std::string Generator::changed_set_file(std::string_view& kind) {
  std::string bytes = new_set_file_;
  // 0 to 2 give an unchanged copy, 3 to 5 one each of the damaged forms, 6 a changed header tail,
  // 7 and 8 kept key tables and the rest plain changes. So three copies in twenty differ in
  // nothing from a new set file.
  const std::size_t how = random_.below(20);
  if (how < 3) {
    kind = "new, unchanged";
    return bytes;
  }
  if (how == 3) {
    kind = "cut short";
    // Chosen around limits: empty, one byte before the first block, exactly up to it, a little
    // into it, one byte short of the whole, and any length below that.
    const std::size_t sizes[] = {0, 25, 26, 82, kSetFileSize - 1, random_.below(kSetFileSize)};
    bytes.resize(sizes[random_.below(6)]);
    return bytes;
  }
  if (how == 4) {
    kind = "too long";
    bytes += std::string(1 + random_.below(100), '\0');
    return bytes;
  }
  if (how == 5) {
    kind = "of another format";
    switch (random_.below(4)) {
      case 0:
        bytes[0] = static_cast<char>(bytes[0] | 0x20);  // the signature in lower case
        break;
      case 1:
        bytes[22] = 37;
        break;
      case 2:
        bytes[25] = 1;
        break;
      default:
        // The byte just before the range 17 to 21 filled below, that is, the NUL that ends the
        // signature.
        bytes[16] = 'x';
        break;
    }
    return bytes;
  }
  // Now and then the key tables stay those of a new set file, so that set files of one job
  // share them while their other settings differ.
  const bool keys_kept = how == 7 || how == 8;
  kind = keys_kept ? "changed, key tables kept" : "changed";
  const auto in_key_tables = [&](std::size_t at) {
    // The + 1 also covers a word that starts one byte before the tables and would reach into them.
    // Offsets 123 to 7467 count as inside.
    return keys_kept && at + 1 >= kHotKeyTable &&
           at < kCursorKeyTable + kCursorKeyRecordSize * kCursorKeyRecords;
  };
  if (how == 6) {
    // Bytes after the signature's NUL: read by no check, kept by a compile.
    for (std::size_t at = 17; at < 22; ++at) bytes[at] = static_cast<char>(random_.below(256));
  }
  // 0 to 59 changes, so a copy labelled "changed" may still be the same as a new one. Later
  // changes may fall on earlier ones.
  const std::size_t changes = random_.below(60);
  for (std::size_t i = 0; i < changes; ++i) {
    switch (random_.below(6)) {
      case 0: {
        const std::size_t at = kFirstBlock + random_.below(kSetFileSize - kFirstBlock);
        const char byte = static_cast<char>(random_.below(256));
        // The byte is drawn before this test, so that a skipped change uses as many random numbers
        // as one that is made.
        if (!in_key_tables(at)) bytes[at] = byte;
        break;
      }
      case 1: {
        // Rounded down to an even offset, where the words of the key tables and the window block
        // start, so that a whole field is set and not halves of two.
        const std::size_t at =
            (kFirstBlock + random_.below(kSetFileSize - kFirstBlock)) & ~std::size_t{1};
        const int word = random_.pick(std::vector<int>{0, 1, 2, 3, -1, 30, 65, 90, 255});
        if (!in_key_tables(at)) write_word(bytes, at, word);
        break;
      }
      case 2:
      case 3:
        // Pooled combinations go into the tables so that the keys named in the text are already
        // held by some record. When the tables are kept, the draw has no effect.
        if (!pool_.empty() && !keys_kept) write_combination(bytes, random_.pick(pool_));
        break;
      case 4: {
        // Picks one of the five fields. A name of up to 14 characters and its NUL fill at most the
        // 15 bytes; for the last field, at 20840, the NUL can land on 20854, the file's last byte.
        const std::size_t at = kDictionaryNames + kDictionaryNameField * random_.below(5);
        const std::string name = file_name(14);
        std::copy(name.begin(), name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        bytes[at + name.size()] = '\0';
        break;
      }
      default:
        // A word of the window block: records, their commands and strings.
        write_word(bytes, kWindowBlock + 2 * random_.below(kWindowBlockWords),
                   static_cast<int>(random_.below(10)));
        break;
    }
  }
  return bytes;
}

void Generator::make_files(const std::string& base) {
  // The set files named after the text file, some with gaps or in other case, a missing one now
  // and then (then a derived compile creates it), and files that no pattern of the job finds.
  // Now and then more set files than a job commits at once.
  const bool many = random_.chance(0.01);
  const std::size_t count = many ? 65 + random_.below(70) : 1 + random_.below(4);
  job_.set_files = count;
  std::vector<std::string> extensions = {".000", ".001", ".002", ".003", ".007", ".0ab", ".010"};
  // One time in four there is no ".000", so that the numbering starts with a gap.
  if (random_.chance(0.25)) extensions.erase(extensions.begin());
  // The first extension keeps its place, so that each job has a set file of the lowest number;
  // only the others are mixed.
  std::shuffle(extensions.begin() + 1, extensions.end(), random_.shuffler());
  for (std::size_t i = 0; many && extensions.size() < count; ++i) {
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Two digits in base 36 and a closing "x", so these cannot equal the extensions listed above:
    // number 0 is ".000x" and number 37 is ".011x".
    const std::string extension = std::string(".0") + digits[i / 36 % 36] + digits[i % 36] + "x";
    extensions.push_back(extension);
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view kind;
    std::string bytes = changed_set_file(kind);
    ++job_.set_file_kinds[kind];
    std::string name = base + extensions[i];
    if (random_.chance(0.1)) name = vary_case(name);
    // The names are compared exactly, so two that differ only in case both stay.
    if (std::any_of(job_.files.begin(), job_.files.end(),
                    [&](const JobFile& file) { return file.name == name; })) {
      continue;
    }
    job_.files.push_back({name, std::move(bytes)});
  }
  // These two have the bytes of a new set file and names outside the job's usual series, to show a
  // pattern that reaches too far.
  if (random_.chance(0.1)) job_.files.push_back({base + ".000.bak", new_set_file_});
  if (random_.chance(0.1)) job_.files.push_back({"other.000", new_set_file_});
}

void Generator::make_command_lines(const std::string& base, const std::string& text_name) {
  // "my.app" names a text file without the default extension.
  std::string input = random_.chance(0.7) && base.find('.') == std::string::npos ? base : text_name;
  if (random_.chance(0.05)) input = vary_case(input);
  if (random_.chance(0.02)) input = "missing";
  // Covers one file, patterns, a file that is not there yet, names without an extension and a
  // pattern that finds nothing. All are built on each call, so vary_case draws its numbers even
  // when another entry is chosen.
  const std::string outputs[] = {
      base + ".001", base + ".0*", "*.0*",   base + ".00?", "new.000",     vary_case(base) + ".0*",
      base,          "other.000",  "zzz.0*", "*.001",       base + ".000", "new"};
  std::string output = outputs[random_.below(std::size(outputs))];
  std::vector<std::string>& console = job_.console_arguments;
  std::vector<std::string>& harness = job_.harness_arguments;
  // The harness takes the mode as a number first and then the names. The console program is told
  // the mode by its arguments, so the switch below has to spell the same job for both.
  harness = {std::to_string(job_.mode), input};
  switch (job_.mode) {
    case 2:
      console = {input};
      break;
    case 3:
      console = {input, output};
      // The harness gets nothing in place of "/a", which is an argument of the console line alone.
      if (random_.chance(0.2)) console.push_back("/a");
      harness.push_back(output);
      break;
    default:
      // Four spellings of a search; only the first names no set files, and the harness then gets
      // none either.
      switch (random_.below(4)) {
        case 0:
          console = {"-s", input};
          break;
        case 1:
          console = {"--search", input, output};
          harness.push_back(output);
          break;
        case 2:
          console = {input, output, "/s"};
          harness.push_back(output);
          break;
        default:
          console = {input, output, "/a/s"};
          harness.push_back(output);
          break;
      }
      break;
  }
}

GeneratedJob Generator::run() {
  read_combinations();
  const std::size_t pooled = 2 + random_.below(5);
  // Needs held_, so it follows read_combinations. The pool stays unchanged afterwards, so pointers
  // and references into it hold while the text is written.
  for (std::size_t i = 0; i < pooled; ++i) {
    pool_.push_back(!held_.empty() && random_.chance(0.5) ? random_.pick(held_)
                                                          : random_combination());
  }
  job_.mode = 2 + static_cast<int>(random_.below(3));
  // Must be settled before text_file, which keeps the text short for such a job, as must the mode,
  // which decides whether Any_Hot_Key may appear.
  prepared_ = job_.mode == 4 && random_.chance(0.5);
  const std::string base(random_.pick({"app", "app", "App", "my.app", "notes"}));
  const std::string text_name = base + (random_.chance(0.9) ? ".t00" : ".T00");
  // The text file is the first entry of the list. prepare_job and count() in difftest.cpp find it
  // by that place.
  job_.files.push_back({text_name, text_file()});
  make_files(base);
  make_command_lines(base, text_name);
  // A search over set files of which some hold the text's own settings.
  if (prepared_ && job_.files.size() > 1) {
    // Names one file other than the text, which may also be one of the two extra files. Left empty
    // for other jobs, which is how prepare_job knows that there is nothing to run.
    job_.prepare_arguments = {text_name, job_.files[1 + random_.below(job_.files.size() - 1)].name};
  }
  return std::move(job_);
}

}  // namespace

// `new_set_file` should be the whole new set file: the changed copies are written at fixed offsets
// up to its full size. The same three arguments give the same job each time within one build of
// this tool.
GeneratedJob generate_job(const Vocabulary& words, const std::string& new_set_file,
                          std::uint64_t seed) {
  return Generator(words, new_set_file, seed).run();
}

}  // namespace difftest
