/*
 * Checks the image build_new_image makes of the real default lists, byte for byte, against an
 * expectation put together here from separate lists. Key combinations go as text through decode
 * and key_code into flags and a code; expected_default_image places them with the other listed
 * words, bytes and texts at literal file offsets, and differences names the bytes that disagree.
 * Further tests compare single regions with numbers written out directly, so they do not lean on
 * that decoding. The last test builds from small made-up lists instead.
 */
#include "setfile/defaults.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/option_language.h"
#include "keys/hot_keys.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// ---------------------------------------------------------------------------------------------
// An independent reading of a new set file: the key notation decoded here from the combination
// texts, and the non-zero words listed by file offset.

// The named keys in their order; a name's code is 256 plus its place.
std::vector<std::string> key_name_list() {
  // Position is meaning here: Caps_Lock is 256, Left_Arrow, at index 10, is 266, and Num_Lock, at
  // index 17, is 273. A name put in or taken out shifts the code of every name after it.
  std::vector<std::string> names = {
      "Caps_Lock", "Shift",      "Control",      "Alt",         "Insert",     "Delete",
      "Home",      "End",        "Page_Up",      "Page_Down",   "Left_Arrow", "Right_Arrow",
      "Up_Arrow",  "Down_Arrow", "Print_Screen", "Scroll_Lock", "Pause",      "Num_Lock"};
  // F1 to F24 take indexes 18 to 41, so F1 is 274 and F24 is 297.
  for (int n = 1; n <= 24; ++n) names.push_back(std::to_string(n).insert(0, 1, 'F'));
  // These follow F24, so Command is 298 and Center, which many numpad combinations use, is 299.
  for (const char* name :
       {"Command", "Center", "Help", "Select", "Print", "Seperator", "Windows", "Application"}) {
    names.push_back(name);
  }
  return names;
}

// Turns the last part of a combination into the number a record stores. Tab and Backspace have
// their character codes, a listed name gives 256 plus its index, and a single character stands for
// its own byte, which stays below 256 and so cannot clash with a name. Letter case counts: "r" is
// 114.
int key_code(std::string_view key) {
  if (key == "Tab") return 9;
  if (key == "Backspace") return 8;
  const std::vector<std::string> names = key_name_list();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == key) return 256 + static_cast<int>(i);
  }
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  // The failure is recorded but the test runs on; -1 is a code no known key has, so the record
  // built from it shows up as a difference too.
  ADD_FAILURE() << "fixture names an unknown key: " << key;
  return -1;
}

// Flags in the order Control, Alt, Shift, Insert, Numpad, Windows, Application.
struct Combination {
  // Each flag is 0 or 1 and is written as a word of its own, so the index here also fixes the
  // word's place in a hot key record.
  std::array<int, 7> flags{};
  int key = 0;
};

// Takes modifiers off the front, one up to each hyphen, until only the key is left.
// "Control-Shift-r" sets flags 0 and 2 and leaves "r", code 114. Insert can be either: before a
// hyphen it is a modifier, at the end it would be the named key.
Combination decode(std::string_view text) {
  static constexpr std::array<std::string_view, 7> kModifiers = {
      "Control", "Alt", "Shift", "Insert", "Numpad", "Windows", "Application"};
  Combination combination;
  for (;;) {
    const std::size_t hyphen = text.find('-');
    // The hyphen is a key as well as the separator. "Numpad--" gives the word "Numpad" and leaves
    // "-", which has to end the loop as the key, code 45; split once more it would leave an empty
    // text and no key.
    if (hyphen == std::string_view::npos || text == "-") break;
    const std::string_view word = text.substr(0, hyphen);
    bool known = false;
    for (std::size_t i = 0; i < kModifiers.size(); ++i) {
      if (kModifiers[i] == word) {
        combination.flags[i] = 1;
        known = true;
      }
    }
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. The unknown word is dropped and decoding goes on.
    EXPECT_TRUE(known) << "fixture names an unknown modifier: " << word;
    text = text.substr(hyphen + 1);
  }
  combination.key = key_code(text);
  return combination;
}

// The action is the record's index in the hot key table and also the value of the record's first
// word.
struct HotKeyEntry {
  int action;
  const char* combination;
};

// The actions that have a key combination in a new set file, in the notation users write.
const HotKeyEntry kDefaultHotKeyEntries[] = {
    {1, "Control-Numpad-Left_Arrow"},
    {4, "Control-Numpad-Right_Arrow"},
    {7, "Control-Numpad-Center"},
    {10, "Control-Numpad-Down_Arrow"},
    {13, "Control-Numpad-Up_Arrow"},
    {19, "Alt-0"},
    {20, "Alt-1"},
    {21, "Alt-2"},
    {22, "Alt-3"},
    {23, "Alt-4"},
    {24, "Alt-5"},
    {25, "Alt-6"},
    {26, "Alt-7"},
    {27, "Alt-8"},
    {28, "Alt-9"},
    {41, "Control-Shift-r"},
    {42, "Control-Numpad-Delete"},
    {43, "Control-Shift-d"},
    {44, "Control-Shift-n"},
    {45, "Control-Insert-f"},
    {46, "Control-Shift-s"},
    {47, "Numpad-Delete"},
    {52, "Insert-t"},
    {53, "Control-Numpad-+"},
    {55, "Control-\\"},
    {56, "Insert-b"},
    {58, "Control-Shift-b"},
    {59, "Numpad-/"},
    {61, "Numpad-*"},
    {65, "Insert-Numpad-/"},
    {67, "Insert-Numpad-*"},
    {68, "Insert-Numpad-Delete"},
    {71, "Numpad--"},
    {72, "Control-Shift-Numpad-Up_Arrow"},
    {73, "Control-Shift-Numpad-Down_Arrow"},
    {74, "Control-Shift-Numpad-Left_Arrow"},
    {75, "Control-Shift-Numpad-Right_Arrow"},
    {76, "Numpad-Home"},
    {77, "Numpad-Page_Up"},
    {78, "Numpad-End"},
    {79, "Numpad-Page_Down"},
    {80, "Numpad-Left_Arrow"},
    {81, "Control-Insert-Numpad-Center"},
    {82, "Numpad-Right_Arrow"},
    {83, "Insert-Numpad-Left_Arrow"},
    {84, "Insert-Numpad-Center"},
    {85, "Insert-Numpad-Right_Arrow"},
    {86, "Numpad-Up_Arrow"},
    {87, "Numpad-Center"},
    {88, "Numpad-Down_Arrow"},
    {89, "Insert-Numpad-End"},
    {90, "Insert-Numpad-Down_Arrow"},
    {91, "Insert-Numpad-Page_Down"},
    {92, "Control-Insert-Numpad-End"},
    {93, "Control-Insert-Numpad-Down_Arrow"},
    {94, "Control-Insert-Numpad-Page_Down"},
    {98, "Insert-Numpad-Home"},
    {99, "Insert-Numpad-Up_Arrow"},
    {100, "Insert-Numpad-Page_Up"},
    {101, "Alt-Insert-Numpad-Up_Arrow"},
    {102, "Alt-Insert-Numpad-Down_Arrow"},
    {103, "Alt-Insert-Numpad-Left_Arrow"},
    {104, "Alt-Insert-Numpad-Right_Arrow"},
    {105, "Alt-Insert-Numpad-Home"},
    {106, "Alt-Insert-Numpad-End"},
    {107, "Alt-Numpad-Center"},
    {108, "Insert-Numpad-+"},
    {109, "Numpad-+"},
    {110, "Insert-Numpad--"},
    {113, "Control-Insert-Numpad-+"},
    {114, "Control-Insert-Numpad-Delete"},
    {115, "Control-Shift-f"},
    {116, "Insert-f"},
    {122, "Control-Shift-p"},
    {123, "Control-Shift-e"},
    {124, "Insert-a"},
    {127, "Control-Shift-w"},
    {128, "Control-Shift-t"},
    {129, "Control-Insert-s"},
    {131, "Control-Shift-m"},
    {132, "Control-Shift-F1"},
    {133, "Insert-Down_Arrow"},
    {134, "Insert-Up_Arrow"},
    {135, "Insert-Right_Arrow"},
    {136, "Insert-Left_Arrow"},
    {144, "Insert-F3"},
    {145, "Insert-F4"},
    {146, "Insert-F5"},
    {147, "Insert-F6"},
    {148, "Insert-F7"},
    {152, "Control-Shift-F3"},
    {153, "Control-Shift-F4"},
    {154, "Control-Shift-F5"},
    {155, "Control-Shift-F6"},
    {156, "Control-Shift-F7"},
    {158, "Control-Shift-F8"},
    {159, "Insert-c"},
    {160, "Insert-g"},
    {161, "Control-Shift-a"},
    {163, "Insert-s"},
    {164, "Insert-r"},
    {165, "Insert-\\"},
    {166, "Insert-l"},
    {168, "Control-Shift-Insert-d"},
    {169, "Control-Insert-t"},
    {170, "Control-Insert-b"},
    {172, "l"},
    {173, "Shift-l"},
    {174, "c"},
    {175, "Shift-c"},
    {176, "x"},
    {177, "Shift-x"},
    {178, "Control-Tab"},
    {179, "Control-Shift-Tab"},
    {180, "d"},
    {181, "Shift-d"},
    {182, "v"},
    {183, "Shift-v"},
    {184, "a"},
    {185, "Shift-a"},
    {186, "e"},
    {187, "Shift-e"},
    {188, "f"},
    {189, "Shift-f"},
    {190, "h"},
    {191, "Shift-h"},
    {192, "p"},
    {193, "Shift-p"},
    {194, "q"},
    {195, "Shift-q"},
    {196, "s"},
    {197, "Shift-s"},
    {198, "i"},
    {199, "Shift-i"},
    {200, "t"},
    {201, "Shift-t"},
    {202, "Control-Numpad-+"},
    {203, "Control-Numpad--"},
    {204, "Control-Shift-Numpad--"},
    {205, "Insert-Right_Arrow"},
    {206, "Insert-Left_Arrow"},
    {207, "Insert-Up_Arrow"},
    {208, "Insert-Down_Arrow"},
    {209, "Control-Insert-Right_Arrow"},
    {210, "Control-Insert-Left_Arrow"},
    {211, "Control-Insert-Up_Arrow"},
    {212, "Control-Insert-Down_Arrow"},
    {213, "Control-Shift-h"},
    {214, "Insert-e"},
    {215, "Insert-Tab"},
    {216, "Insert-r"},
    {217, "Insert-a"},
    {218, "Insert-v"},
    {219, "Alt-Shift-m"},
};

// The actions that have no key combination in a new set file, as ranges [first, last].
const std::pair<int, int> kActionsWithoutKey[] = {
    {0, 0},     {2, 3},     {5, 6},     {8, 9},     {11, 12},   {14, 18},   {29, 40},
    {48, 51},   {54, 54},   {57, 57},   {60, 60},   {62, 64},   {66, 66},   {69, 70},
    {95, 97},   {111, 112}, {117, 121}, {125, 126}, {130, 130}, {137, 143}, {149, 151},
    {157, 157}, {162, 162}, {167, 167}, {171, 171}, {220, 269},
};

// The key number counts from 1, as in Key#01, so its record is number key_number - 1. Only the
// first command word is given because the rest of the command area is zero in these defaults.
struct CursorKeyEntry {
  int key_number;
  const char* combination;
  int first_command;
};

// Key 3 traced: its record begins at 4984 + 54 * 2 = 5092 and holds 7 there, 1 for Control at 5136
// and 266 for Left_Arrow at 5142.
const CursorKeyEntry kDefaultCursorKeyEntries[] = {
    {1, "Left_Arrow", 4},
    {2, "Right_Arrow", 4},
    {3, "Control-Left_Arrow", 7},
    {4, "Control-Right_Arrow", 7},
    {5, "Up_Arrow", 10},
    {6, "Down_Arrow", 10},
    {7, "Delete", 4},
    {8, "Backspace", 1},
    {9, "Shift-Left_Arrow", 16},
    {10, "Shift-Right_Arrow", 16},
    {11, "Control-Shift-Left_Arrow", 16},
    {12, "Control-Shift-Right_Arrow", 16},
    {13, "Shift-Up_Arrow", 16},
    {14, "Shift-Down_Arrow", 16},
};

// The offset counts from the start of the file, not of a block. The value is signed: -1 fills both
// bytes with 255.
struct WordAt {
  std::size_t offset;
  int value;
};

// Non-zero words of the screen, key, mouse, global and verbosity blocks by file offset.
const WordAt kBlockWords[] = {
    // screen
    {26, 1},
    {28, 30},
    {30, 3},
    {32, 73},
    {34, 9},
    {48, 1},
    {54, 10},
    {72, 3},
    {80, 1},
    // key
    {82, 1},
    {84, 30},
    {86, 3},
    {88, 73},
    {90, 9},
    {92, 2},
    {94, 2},
    {96, 2},
    {98, 2},
    {106, 1},
    {118, 2},
    // mouse
    {7468, 1},
    {7470, 30},
    {7472, 3},
    {7474, 73},
    {7476, 9},
    {7478, 1},
    {7480, 1},
    {7482, 5},
    {7484, 5},
    {7486, 5},
    {7488, 5},
    {7490, 2},
    {7494, 2},
    {7496, 2},
    // global
    {7502, 1},
    {7504, 1},
    {7506, 1},
    {7510, -1},
    {7514, 1},
    {7516, 1},
    {7518, 1},
    {7520, 1},
    {7522, 2},
    {7526, 1},
    {7528, 2},
    {7530, 4},
    {7532, 1},
    // verbosity
    {7612, 2},
    {7656, 2},
    {7708, 2},
};

// The words of the verbosity block that are 1, kept apart from kBlockWords, which lists that
// block's words of 2. An offset belongs in one of the two lists only, as the one written later
// would win.
const std::size_t kVerbosityOnes[] = {
    7538, 7540, 7542, 7544, 7546, 7562, 7564, 7566, 7568, 7572, 7574, 7576, 7578, 7580, 7582, 7586,
    7588, 7590, 7594, 7596, 7598, 7602, 7604, 7606, 7610, 7614, 7616, 7634, 7644, 7652, 7660, 7662,
    7664, 7670, 7686, 7698, 7710, 7712, 7714, 7716, 7720, 7722, 7724, 7728, 7730, 7736};

// Sets the word at 2 within each of four six-byte groups. User windows, hyperactive records and
// the single block at 20756 begin with this same pattern, so they share the helper.
void put_geometry_offset_flags(SetImage& image, std::size_t base) {
  for (std::size_t offset : {2, 8, 14, 20}) write_word(image, base + offset, 1);
}

// Writes no closing NUL and no padding; it relies on the image being zero already.
void put_text_bytes(SetImage& image, std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) image[offset + i] = text[i];
}

// Starts from a zeroed image and writes only what is not zero, so a default left out of the lists
// is expected to be 0. The offsets are spelled out as numbers rather than taken from the layout
// constants, so that a changed constant shows as a difference.
SetImage expected_default_image() {
  SetImage image{};
  put_text_bytes(image, 0, "Orvanex Set File");
  // The version's low byte; its other bytes stay 0 up to the screen block at 26.
  image[22] = 36;

  for (const WordAt& word : kBlockWords) write_word(image, word.offset, word.value);
  for (std::size_t offset : kVerbosityOnes) write_word(image, offset, 1);

  // Every one of the 270 records carries its index, with or without a key. The table runs from 124
  // to 124 + 18 * 270 = 4984, where the cursor keys begin.
  for (std::size_t action = 0; action < 270; ++action) {
    write_word(image, 124 + 18 * action, static_cast<int>(action));
  }
  // Fills seven flag words at 2 to 14 and the key at 16. Action 71, "Numpad--", has its record at
  // 1402, so the Numpad flag, index 4, goes to 1412 and 45 to 1418.
  for (const HotKeyEntry& entry : kDefaultHotKeyEntries) {
    const Combination combination = decode(entry.combination);
    const std::size_t record = 124 + 18 * static_cast<std::size_t>(entry.action);
    for (std::size_t flag = 0; flag < 7; ++flag) {
      write_word(image, record + 2 + 2 * flag, combination.flags[flag]);
    }
    write_word(image, record + 16, combination.key);
  }
  // A cursor key record has flag words for Control, Alt and Shift only, so a combination here with
  // any other modifier would lose it without a failure.
  for (const CursorKeyEntry& entry : kDefaultCursorKeyEntries) {
    const Combination combination = decode(entry.combination);
    const std::size_t record = 4984 + 54 * static_cast<std::size_t>(entry.key_number - 1);
    write_word(image, record, entry.first_command);
    write_word(image, record + 44, combination.flags[0]);
    write_word(image, record + 46, combination.flags[1]);
    write_word(image, record + 48, combination.flags[2]);
    write_word(image, record + 50, combination.key);
  }

  // Fifty records of 122 bytes fill 7740 up to 13840. The settings of 255 are single bytes while
  // the others are words, so the two must not be written with the same helper.
  for (std::size_t window = 0; window < 50; ++window) {
    const std::size_t base = 7740 + 122 * window;
    put_geometry_offset_flags(image, base);
    write_word(image, base + 96, 1);
    write_word(image, base + 102, 1);
    for (std::size_t offset : {104, 105, 106, 112, 113, 114}) image[base + offset] = 255;
    write_word(image, base + 108, -1);
    write_word(image, base + 118, 1);
    write_word(image, base + 120, 1);
  }
  // Twenty-six records of 266 bytes run from 13840 to 20756, where the single geometry block
  // follows.
  for (std::size_t record = 0; record < 26; ++record) {
    const std::size_t base = 13840 + 266 * record;
    put_geometry_offset_flags(image, base);
    for (std::size_t offset : {89, 90, 91}) image[base + offset] = 255;
  }
  put_geometry_offset_flags(image, 20756);

  // The five file names stand 15 bytes apart, from 20780 to 20840.
  put_text_bytes(image, 20780, "excp.dic");
  put_text_bytes(image, 20795, "char.chr");
  put_text_bytes(image, 20810, "keylab.key");
  put_text_bytes(image, 20825, "graphic.gra");
  put_text_bytes(image, 20840, "color.clr");
  return image;
}

// The offsets at which two images differ, with both bytes, the first few of them.
std::string differences(const SetImage& actual, const SetImage& expected) {
  // An empty result means the images are equal, which is what the tests compare with.
  std::string listed;
  int shown = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    // The count goes on past the twenty listed, so the closing figure is the total number of
    // differing bytes. An image that is wrong throughout still gives a message of readable length.
    if (shown++ < 20) {
      listed += " @" + std::to_string(i) + ": " + std::to_string(actual[i]) + " (expected " +
                std::to_string(expected[i]) + ")";
    }
  }
  if (shown > 20) listed += " ... " + std::to_string(shown) + " bytes differ";
  return listed;
}

// Fills the image with a chosen byte before building, so a test can tell a zero that was written
// from one that was there already.
SetImage built_image(std::uint8_t fill) {
  SetImage image;
  image.fill(fill);
  build_new_image(image, orvanex_new_set_file());
  return image;
}

// The field is a byte offset within the record: 0 for the index, 2 to 14 for the flags in steps of
// 2, 16 for the key.
int hot_key_word(const SetImage& image, int action, std::size_t field) {
  return read_word(image, 124 + 18 * static_cast<std::size_t>(action) + field);
}

// ---------------------------------------------------------------------------------------------

TEST(DefaultsImage, HoldsExactlyTheListedNonZeroDefaults) {
  // Comparing the whole image catches a default that is missing and also a non-zero byte nobody
  // listed.
  const SetImage image = built_image(0);
  EXPECT_EQ(differences(image, expected_default_image()), "");
}

// Two fills are used because some defaults are 255: a byte left untouched there would look right
// over 0xFF but not over 0xAB.
TEST(DefaultsImage, WritesEveryByteWhateverTheImageHeldBefore) {
  const SetImage over_zeros = built_image(0);
  EXPECT_EQ(differences(built_image(0xAB), over_zeros), "");
  EXPECT_EQ(differences(built_image(0xFF), over_zeros), "");
}

// The expectation is plain bytes, made without write_word, so this also pins the low byte first:
// the word 30 at offset 28 reads 30, 0.
TEST(DefaultsImage, StartsWithSignatureZerosVersionAndScreenBlock) {
  const SetImage image = built_image(0xAB);
  const std::uint8_t expected[] = {'O', 'r', 'v', 'a', 'n', 'e', 'x', ' ', 'S', 'e',
                                   't', ' ', 'F', 'i', 'l', 'e', 0,   0,   0,   0,
                                   0,   0,   36,  0,   0,   0,   1,   0,   30,  0};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(image[i], expected[i]) << "byte " << i;
  }
}

// Compares each record with the first of its kind, which finds a wrong stride or count without
// knowing what the records hold.
TEST(DefaultsImage, WindowRecordsOfOneKindAreIdentical) {
  const SetImage image = built_image(0xAB);
  auto same_bytes = [&](std::size_t a, std::size_t b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      if (image[a + i] != image[b + i]) return false;
    }
    return true;
  };
  for (std::size_t window = 1; window < 50; ++window) {
    EXPECT_TRUE(same_bytes(7740, 7740 + 122 * window, 122)) << "user window " << window;
  }
  for (std::size_t record = 1; record < 26; ++record) {
    EXPECT_TRUE(same_bytes(13840, 13840 + 266 * record, 266)) << "hyperactive record " << record;
  }
  EXPECT_EQ(read_word(image, 7738), 0);  // Active_Standard_Window_ID
  EXPECT_EQ(read_word(image, 7740 + 108), -1);
}

// The key is given as its finished number, so these cases check key_name_list's order as well as
// the image: F1 must come to 274.
struct HotKeyRecordCase {
  int action;
  std::array<int, 7> flags;  // Control, Alt, Shift, Insert, Numpad, Windows, Application
  int key;
};

TEST(DefaultsHotKeyTable, RecordsCheckedByHand) {
  const HotKeyRecordCase cases[] = {
      {41, {1, 0, 1, 0, 0, 0, 0}, 114},   // Read_To_End Control-Shift-r
      {71, {0, 0, 0, 0, 1, 0, 0}, 45},    // Orvanex/Mouse_Toggle Numpad--
      {55, {1, 0, 0, 0, 0, 0, 0}, 92},    // Menu Control with the backslash
      {132, {1, 0, 1, 0, 0, 0, 0}, 274},  // Application_Help Control-Shift-F1
      {144, {0, 0, 0, 1, 0, 0, 0}, 276},  // Select_User_Window Insert-F3
      {145, {0, 0, 0, 1, 0, 0, 0}, 277},
      {146, {0, 0, 0, 1, 0, 0, 0}, 278},
      {147, {0, 0, 0, 1, 0, 0, 0}, 279},
      {148, {0, 0, 0, 1, 0, 0, 0}, 280},  // User_Window_Definition Insert-F7
      {172, {0, 0, 0, 0, 0, 0, 0}, 108},  // Next_Link l
      {173, {0, 0, 1, 0, 0, 0, 0}, 108},  // Prior_Link Shift-l
      {202, {1, 0, 0, 0, 1, 0, 0}, 43},   // Enter_Table_Mode Control-Numpad-+
      {1, {1, 0, 0, 0, 1, 0, 0}, 266},    // Character Control-Numpad-Left_Arrow
      {7, {1, 0, 0, 0, 1, 0, 0}, 299},    // Line Control-Numpad-Center
      {19, {0, 1, 0, 0, 0, 0, 0}, 48},    // Window_0 Alt-0
      {28, {0, 1, 0, 0, 0, 0, 0}, 57},    // Window_9 Alt-9
      {47, {0, 0, 0, 0, 1, 0, 0}, 261},   // Default_Button Numpad-Delete
      {105, {0, 1, 0, 1, 1, 0, 0}, 262},  // Mouse_Beginning_Of_Line Alt-Insert-Numpad-Home
      {168, {1, 0, 1, 1, 0, 0, 0}, 100},  // Dump_OSM Control-Shift-Insert-d
      {179, {1, 0, 1, 0, 0, 0, 0}, 9},    // Prior_Frame Control-Shift-Tab
      {212, {1, 0, 0, 1, 0, 0, 0}, 269},  // Bottom_Of_Column Control-Insert-Down_Arrow
      {219, {0, 1, 1, 0, 0, 0, 0}, 109},  // Refresh_Toggle Alt-Shift-m
  };
  const SetImage image = built_image(0);
  for (const HotKeyRecordCase& c : cases) {
    EXPECT_EQ(hot_key_word(image, c.action, 0), c.action) << "action " << c.action;
    for (std::size_t flag = 0; flag < 7; ++flag) {
      EXPECT_EQ(hot_key_word(image, c.action, 2 + 2 * flag), c.flags[flag])
          << "action " << c.action << " flag word " << flag;
    }
    EXPECT_EQ(hot_key_word(image, c.action, 16), c.key) << "action " << c.action;
  }
}

// Calls the table writer on a bare table, so offsets count from 0 here, not from 124.
TEST(DefaultsHotKeyTable, EveryRecordHoldsItsOwnIndexAndUnlistedActionsHaveNoKey) {
  std::array<std::uint8_t, layout::kHotKeyTableSize> table{};
  write_default_hot_key_table(table);
  // Joins the two bytes by hand, low byte first: index 269 is stored as 13, 1 and read as 13 +
  // 256.
  auto word = [&](std::size_t offset) { return table[offset] | table[offset + 1] << 8; };
  for (std::size_t action = 0; action < 270; ++action) {
    EXPECT_EQ(word(18 * action), static_cast<int>(action));
  }

  std::set<int> with_key;
  for (const HotKeyEntry& entry : kDefaultHotKeyEntries) with_key.insert(entry.action);
  // An action that gains or loses a default key has to move between the two lists; one left in
  // both fails here. Field 0 is skipped, since it holds the index even without a key.
  for (const auto& [first, last] : kActionsWithoutKey) {
    for (int action = first; action <= last; ++action) {
      EXPECT_EQ(with_key.count(action), 0u) << "fixture lists action " << action << " twice";
      for (std::size_t field = 2; field < 18; field += 2) {
        EXPECT_EQ(word(18 * static_cast<std::size_t>(action) + field), 0)
            << "action " << action << " word " << field;
      }
    }
  }
}

// The page navigation group is actions 172 to 219; a combination may be held once per group.
TEST(DefaultsHotKeyTable, OnlyTheDescribedCombinationsAreHeldTwice) {
  const SetImage image = built_image(0);
  // Keyed by all seven flags and the key code, so two actions meet only when the whole combination
  // is the same.
  std::map<std::vector<int>, std::vector<int>> holders;
  for (int action = 0; action < 270; ++action) {
    std::vector<int> words;
    for (std::size_t field = 2; field < 18; field += 2) {
      words.push_back(hot_key_word(image, action, field));
    }
    // A key code of 0 means no combination; without this check the actions that have none would
    // all count as sharing one.
    if (words.back() != 0) holders[words].push_back(action);
  }
  std::set<std::vector<int>> held_twice;
  for (const auto& [combination, actions] : holders) {
    if (actions.size() > 1) held_twice.insert(actions);
  }
  // Actions are gathered in rising order, so each pair is written low to high. Each joins one
  // action below 172 with one from the page navigation group: 124 and 217 both hold Insert-a.
  const std::set<std::vector<int>> expected = {{124, 217}, {164, 216}, {53, 202}, {133, 208},
                                               {134, 207}, {135, 205}, {136, 206}};
  EXPECT_EQ(held_twice, expected);
}

// Built over 0xAB, so the zeros in the rest of the commands, the delay and the unused records must
// really have been written.
TEST(DefaultsCursorKeyTable, DefinesRecordsOneToFourteenOnly) {
  struct Case {
    int key_number;
    int control, alt, shift, key, first_command;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 266, 4},   {2, 0, 0, 0, 267, 4},   {3, 1, 0, 0, 266, 7},
      {4, 1, 0, 0, 267, 7},   {5, 0, 0, 0, 268, 10},  {6, 0, 0, 0, 269, 10},
      {7, 0, 0, 0, 261, 4},   {8, 0, 0, 0, 8, 1},     {9, 0, 0, 1, 266, 16},
      {10, 0, 0, 1, 267, 16}, {11, 1, 0, 1, 266, 16}, {12, 1, 0, 1, 267, 16},
      {13, 0, 0, 1, 268, 16}, {14, 0, 0, 1, 269, 16},
  };
  const SetImage image = built_image(0xAB);
  for (const Case& c : cases) {
    const std::size_t record = 4984 + 54 * static_cast<std::size_t>(c.key_number - 1);
    EXPECT_EQ(read_word(image, record), c.first_command) << "key " << c.key_number;
    EXPECT_EQ(read_word(image, record + 44), c.control) << "key " << c.key_number;
    EXPECT_EQ(read_word(image, record + 46), c.alt) << "key " << c.key_number;
    EXPECT_EQ(read_word(image, record + 48), c.shift) << "key " << c.key_number;
    EXPECT_EQ(read_word(image, record + 50), c.key) << "key " << c.key_number;
    for (std::size_t offset = 2; offset < 44; ++offset) {
      EXPECT_EQ(image[record + offset], 0) << "key " << c.key_number << " byte " << offset;
    }
    EXPECT_EQ(read_word(image, record + 52), 0) << "delay of key " << c.key_number;
  }
  // Records 15 to 46 fill the space from 5740 up to the mouse block at 7468.
  for (std::size_t offset = 4984 + 54 * 14; offset < 7468; ++offset) {
    EXPECT_EQ(image[offset], 0) << "offset " << offset;
  }
}

// A new image is built from the lists it is handed and nothing else: each block's rules, fixed
// words and table, and each record of a range, at their offsets; every other byte after the
// header is 0.
void write_test_table(std::span<std::uint8_t> block) {
  // The index is relative to the block handed over, so for the block at 2000 this byte lands at
  // 2001.
  block[1] = 0x5A;
}

// The made-up rules put one of each kind at small offsets: a number, a flag given by its mask, a
// text and a byte. The second block has no rules, which shows that a table is written without
// them.
TEST(DefaultsBuild, WritesWhatTheListsHoldAndZerosElsewhere) {
  static constexpr OptionRule kBlockRules[] = {
      number_rule("Rate", 2, 300, 1, 999, 3),
      flag_rule("Bold", 5, 0x04, 1),
      text_rule("Name", 6, 4, "abc"),
  };
  static constexpr FixedWord kFixed[] = {{10, -2}};
  static constexpr OptionRule kRecordRules[] = {byte_number_rule("Red", 1, 7, 0, 255, 3)};
  const BlockDefaults blocks[] = {
      {kBlockRules, 1000, 12, kFixed},
      {{}, 2000, 4, {}, write_test_table},
  };
  const RecordDefaults records[] = {{kRecordRules, 3000, 5, 3}};
  SetImage image;
  // Any gap between the listed blocks would keep 0xEE if the build did not clear it.
  image.fill(0xEE);
  build_new_image(image, NewSetFile{blocks, records});

  SetImage expected{};
  // The header does not come from the lists, so it is copied from a real new image and only the
  // rest is worked out here.
  const SetImage& real = new_set_image();
  std::copy(real.begin(), real.begin() + layout::kHeaderSize, expected.begin());
  // Block offset plus rule offset: 1000 + 2. The flag's default of 1 appears as its mask, 0x04,
  // and the text leaves the fourth byte of its field, 1009, at 0.
  write_word(expected, 1002, 300);
  expected[1005] = 0x04;
  expected[1006] = 'a';
  expected[1007] = 'b';
  expected[1008] = 'c';
  write_word(expected, 1010, -2);
  expected[2001] = 0x5A;
  // The records begin at 3000, 3005 and 3010, so the value 7 stands at 3001, 3006 and 3011.
  for (std::size_t record = 0; record < 3; ++record) expected[3000 + 5 * record + 1] = 7;
  EXPECT_EQ(differences(image, expected), "");
}

}  // namespace
}  // namespace tolvane
