// Every rule of the language reads a stored field back into the value text that stores it:
// compiling that text over other bytes gives the field's bytes again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "driver/option_language.h"
#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "keys/key_combination.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"
#include "values/option_rules.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// A rule and the file offset its field is read at.
struct PlacedRule {
  const OptionRule* rule;
  std::size_t base;
};

// Every rule of a new set file's blocks, and of the first and last record of each range.
std::vector<PlacedRule> every_rule() {
  std::vector<PlacedRule> placed;
  const NewSetFile& contents = orvanex_new_set_file();
  for (const BlockDefaults& block : contents.blocks)
    for (const OptionRule& rule : block.rules) placed.push_back({&rule, block.offset});
  for (const RecordDefaults& records : contents.records) {
    for (std::size_t record : {std::size_t{0}, records.count - 1})
      for (const OptionRule& rule : records.rules)
        placed.push_back({&rule, records.first + record * records.stride});
  }
  return placed;
}

// The field's value spoilt: its bits, its word or byte, or its text up to the NUL changed, so
// that a compile that writes nothing, or the wrong value, shows.
void spoil_field(SetImage& image, const OptionRule& rule, std::size_t offset) {
  switch (rule.storage) {
    case Storage::kWord:
      image[offset] ^= 0x55;
      image[offset + 1] ^= 0x5A;
      return;
    case Storage::kByte:
      image[offset] ^= 0x55;
      return;
    case Storage::kBit:
      image[offset] ^= rule.mask;
      return;
    case Storage::kText:
    case Storage::kExactText:
      for (std::size_t i = 0; i < rule.max_length && image[offset + i] != 0; ++i)
        image[offset + i] = 'Q';
      return;
    case Storage::kNone:
      return;
  }
}

// stored -> text -> stored: false when no text was read back.
bool round_trip(const PlacedRule& placed, const SetImage& image) {
  const OptionRule& rule = *placed.rule;
  std::string text;
  if (!read_back_rule(rule, image, placed.base, text)) return false;
  Job job = testing::line_job(false, 1);
  job.image = image;
  spoil_field(job.image, rule, placed.base + rule.field);
  testing::apply_rule_line(job, rule, placed.base, text);
  EXPECT_EQ(job.file.error_count, 0) << rule.name << " = " << text;
  EXPECT_EQ(job.image, image) << rule.name << " = " << text;
  return true;
}

TEST(ReadBack, EveryRuleReadsItsDefaultBack) {
  const SetImage& image = new_set_image();
  for (const PlacedRule& placed : every_rule()) {
    const OptionRule& rule = *placed.rule;
    // A text option may not be given an empty text unless it takes one: a line with nothing
    // after its "=" is skipped.
    const bool expressible = rule.kind != RuleKind::kNoField &&
                             !(rule.storage == Storage::kText || rule.storage == Storage::kExactText
                                   ? rule.default_text.empty() && !rule.takes_empty_value
                                   : false);
    EXPECT_EQ(round_trip(placed, image), expressible) << rule.name << " at " << placed.base;
  }
}

// Random bytes in every field: whatever reads back compiles to the same bytes, and every rule
// with a field reads some of them back.
TEST(ReadBack, RandomFieldsGiveTheSameBytesAgainOrNoText) {
  std::mt19937 random(1624);
  for (const PlacedRule& placed : every_rule()) {
    const OptionRule& rule = *placed.rule;
    if (rule.kind == RuleKind::kNoField) continue;
    const std::size_t offset = placed.base + rule.field;
    int read_back = 0;
    for (int round = 0; round < 300; ++round) {
      SetImage image = new_set_image();
      const int small = static_cast<int>(random() % 12) - 1;  // near the usual ranges
      const int value = round % 3 == 0   ? static_cast<int>(random() % 65536) - 32768
                        : round % 3 == 1 ? small
                                         : rule.minimum + static_cast<int>(random() % 300);
      switch (rule.storage) {
        case Storage::kWord:
          write_word(image, offset, value);
          break;
        case Storage::kByte:
          write_byte(image, offset, value);
          break;
        case Storage::kBit:
          write_byte(image, offset, static_cast<int>(random() % 256));
          break;
        case Storage::kText:
        case Storage::kExactText: {
          const std::size_t length = random() % (rule.max_length + 1);
          for (std::size_t i = 0; i < rule.max_length; ++i)
            image[offset + i] = static_cast<std::uint8_t>(
                i < length ? (round % 2 == 0 ? 'a' + random() % 26 : random() % 256) : 0);
          break;
        }
        case Storage::kNone:
          break;
      }
      if (round_trip(placed, image)) ++read_back;
    }
    EXPECT_GT(read_back, 0) << rule.name;
  }
}

TEST(ReadBack, ValuesThatNoLineGivesHaveNoText) {
  SetImage image = new_set_image();
  const OptionRule rate = number_rule("Rate", 0, 30, 1, 100, 3);
  const OptionRule capitals = keyword_list_rule("Caps", 0, 0, kHotKeyActionNames);
  const OptionRule letter = letter_rule("Tone", 0, 'I');
  const OptionRule lowered = lower_case_string_rule("Chars", 0, 6);
  const OptionRule name = text_rule("Name", 0, 4);
  const OptionRule yes_no = true_false_rule("Flag", 0, 1);
  struct Case {
    const OptionRule& rule;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {rate, {101, 0}},         {rate, {0, 0}},
      {capitals, {0x0F, 0x01}}, {capitals, {0xFF, 0xFF}},
      {letter, {'a', 0}},       {letter, {'[', 0}},
      {lowered, {'A', 'b', 0}}, {lowered, {0}},
      {lowered, {' ', 'x', 0}}, {name, {'a', 'b', 'c', 'd'}},
      {name, {'a', '\r', 0}},   {yes_no, {2, 0}},
  };
  for (const Case& c : cases) {
    SetImage with = image;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) with[5000 + i] = c.bytes[i];
    std::string text;
    EXPECT_FALSE(read_back_rule(c.rule, with, 5000, text)) << c.rule.name << " gave " << text;
  }
  std::string text;
  EXPECT_FALSE(read_back_rule(no_field_rule("Nothing"), image, 5000, text));
}

// Every hot key record of a new set file, and random combinations, read back into the key
// notation and compile to the same record.
TEST(ReadBack, HotKeyCombinationsReadBackInTheirNotation) {
  std::mt19937 random(77);
  const std::vector<std::string> defaults_read = [] {
    std::vector<std::string> texts;
    for (int action = 0; action < kHotKeyActions; ++action) {
      std::string text;
      EXPECT_TRUE(read_back_hot_key(new_set_image(), action, text)) << action;
      texts.push_back(text);
    }
    return texts;
  }();
  EXPECT_EQ(defaults_read[hot_key_action("Character")], "Control-Numpad-Left_Arrow");
  EXPECT_EQ(defaults_read[hot_key_action("Prior_Character")], "Undefined");
  EXPECT_EQ(defaults_read[hot_key_action("Menu")], "Control-\\");

  int read_back = 0;
  for (int round = 0; round < 3000; ++round) {
    SetImage image = new_set_image();
    const int action = static_cast<int>(random() % kHotKeyActions);
    const std::size_t record = layout::hot_key_record(static_cast<std::size_t>(action));
    for (std::size_t flag : layout::hot_key::kFlags)
      write_word(image, record + flag, random() % 8 == 0 ? 1 : 0);
    const int key = round % 2 == 0 ? static_cast<int>(random() % 320) - 10
                                   : static_cast<int>(random() % 65536) - 32768;
    write_word(image, record + layout::hot_key::kKey, key);
    std::string text;
    if (!read_back_hot_key(image, action, text)) continue;
    ++read_back;
    Job job = testing::line_job(false, 1);
    job.image = image;
    write_word(job.image, record + layout::hot_key::kKey, 1234);
    testing::apply_line(job, kHotKeyGroup, action, text);
    EXPECT_EQ(job.file.error_count, 0) << text;
    // Compiling takes the combination away from any other action that held it.
    for (std::size_t offset = record; offset < record + layout::kHotKeyRecordSize; ++offset)
      EXPECT_EQ(job.image[offset], image[offset]) << action << " " << text;
  }
  EXPECT_GT(read_back, 300);
}

// Each line of a read-back applied, in order, to a job over a new set file.
void apply_read_back(Job& job, const OptionGroup& group, OptionTarget target,
                     const ReadBack& lines) {
  for (std::size_t i = 0; i < lines.values.size(); ++i) {
    OptionTarget line_target = target;
    if (i < lines.names.size() && !lines.names[i].empty())
      line_target.index = std::stoi(lines.names[i].substr(4)) - 1;
    testing::apply_line(job, group, line_target, lines.values[i]);
  }
}

bool same_bytes(const SetImage& a, const SetImage& b, std::size_t offset, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    if (a[offset + i] != b[offset + i]) return false;
  return true;
}

// Cursor key records as lines leave them, set names written over by shorter ones and a record
// whose combination another took among them, read back and compiled again.
TEST(ReadBack, CursorKeyRecordsComeBackWithTheirCommandsArgumentsAndSetNames) {
  const std::vector<std::vector<std::string>> texts = {
      {"F5 Load_Set_accounting.000 Speak_Window_c"},
      {"F5 Load_Set_accounting.000 Load_Set_x", "F5 Word Execute_Hot_Key_Read_To_End"},
      {"Control- Mouse_to_Window_7 Activate_Window_49"},
      {"Undefined"},
      {"Alt-Shift-Page_Down Load_Set_ Title/Status"},
  };
  for (const std::vector<std::string>& lines : texts) {
    Job job = testing::line_job(false, 1);
    job.image = new_set_image();
    for (const std::string& line : lines) testing::apply_line(job, kCursorKeyGroup, 19, line);
    ReadBack read_back;
    read_back_cursor_key(job.image, new_set_image(), 19, read_back);
    ASSERT_TRUE(read_back.unexpressed.empty()) << lines.back();
    Job again = testing::line_job(false, 1);
    again.image = new_set_image();
    OptionTarget target;
    target.index = 19;
    apply_read_back(again, kCursorKeyGroup, target, read_back);
    EXPECT_EQ(again.file.error_count, 0) << lines.back();
    EXPECT_TRUE(same_bytes(again.image, job.image, layout::cursor_key_record(19),
                           layout::kCursorKeyRecordSize))
        << lines.back() << " read back as " << read_back.values.back();
  }

  // A new set file's Key#06 holds Down_Arrow, which Key#30 takes, leaving Key#06 its Line
  // command: Key#30's own line gives Key#06, which needs no line, and shows as no key.
  Job job = testing::line_job(false, 1);
  job.image = new_set_image();
  testing::apply_line(job, kCursorKeyGroup, 29, "Down_Arrow Word");
  ReadBack read_back;
  read_back_cursor_key(job.image, new_set_image(), 5, read_back);
  EXPECT_TRUE(read_back.unexpressed.empty());
  EXPECT_TRUE(read_back.values.empty());
  EXPECT_EQ(read_back.shown, "Undefined Line");

  // Values no line gives: a command number past the list, a window no command takes.
  SetImage odd = new_set_image();
  write_word(odd, layout::cursor_key_record(2) + layout::cursor_key::kFirstCommand, 99);
  write_word(odd, layout::cursor_key_record(3) + layout::cursor_key::kFirstWindow, 3);
  write_word(odd, layout::cursor_key_record(4) + layout::cursor_key::kDelay, 100);
  for (int record : {2, 3}) {
    ReadBack none;
    read_back_cursor_key(odd, new_set_image(), record, none);
    EXPECT_TRUE(none.values.empty()) << record;
    ASSERT_EQ(none.unexpressed.size(), 1u) << record;
    EXPECT_EQ(none.unexpressed[0].offset,
              layout::cursor_key_record(static_cast<std::size_t>(record)));
  }
  ReadBack delay;
  read_back_cursor_key_delay(odd, 4, delay);
  ASSERT_EQ(delay.unexpressed.size(), 1u);
  EXPECT_EQ(delay.unexpressed[0].value, "100");
}

// A hyperactive window's command with the argument places that earlier commands left.
TEST(ReadBack, HyperactiveWindowCommandsComeBackWithEveryArgumentPlace) {
  const std::vector<std::vector<std::string>> texts = {
      {"Speak_Window C"},
      {"Execute_Hot_Key Word", "Speak_String hello there", "Activate_Window 12", "Beep"},
      {"Load_Disk_Set long_name.000", "Load_Disk_Set a.b", "Route_Mouse_To_Window 3"},
      {"Speak_String a rather long text", "Speak_String short", "Speak_Light_Bar"},
  };
  constexpr int kSecondCommand = 47;
  for (const std::vector<std::string>& lines : texts) {
    WindowRange range;
    range.valid = true;
    range.first = 'D';
    range.end = 'E';
    range.hyperactive = true;
    Job job = testing::line_job(false, 1);
    job.image = new_set_image();
    for (const std::string& line : lines)
      testing::apply_window_line(job, kSecondCommand, range, line);
    ReadBack read_back;
    read_back_window_option(job.image, new_set_image(), false, 'D', kSecondCommand, read_back);
    ASSERT_TRUE(read_back.unexpressed.empty()) << lines.back();
    EXPECT_EQ(read_back.values.back(), lines.back());
    Job again = testing::line_job(false, 1);
    again.image = new_set_image();
    for (const std::string& value : read_back.values)
      testing::apply_window_line(again, kSecondCommand, range, value);
    EXPECT_EQ(again.image, job.image) << lines.back();
  }
  SetImage odd = new_set_image();
  const std::size_t record = layout::hyperactive_window_record(3);
  write_word(odd, record + layout::hyperactive_window::command_kind(2), 4);  // Activate_Window
  write_word(odd, record + layout::hyperactive_window::window_argument(2), 70);
  ReadBack none;
  read_back_window_option(odd, new_set_image(), false, 'D', kSecondCommand, none);
  EXPECT_TRUE(none.values.empty());
  ASSERT_EQ(none.unexpressed.size(), 1u);
  EXPECT_EQ(none.unexpressed[0].offset, record + layout::hyperactive_window::command_kind(2));
}

}  // namespace
}  // namespace tolvane
