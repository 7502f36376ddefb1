// The default values of a new set file. The defaults area holds one record or block of each
// kind, laid out exactly as in the set file, so that building a set image only copies bytes;
// the hot key and cursor key tables are built once from their lists of defined entries.
#include "setfile/defaults.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

namespace tolvane {
namespace {

// Little-endian stores into a byte area laid out like a piece of the set file.
void put_word(std::span<std::uint8_t> bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void clear_range(std::span<std::uint8_t> bytes, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) bytes[i] = 0;
}

// ---------------------------------------------------------------------------------------------
// The option blocks, filled from the rules of their groups.

// A word of an option block that no option sets, with what a new set file holds there. (The
// last byte of the mouse block, which no option sets either, stays 0.)
struct WordWithoutOption {
  std::size_t area_offset;
  int value;
};

constexpr WordWithoutOption kWordsWithoutOption[] = {
    {defaults_area::kVerbosityBlock + layout::verbosity::kNoOptionWord, 2},  // never changed
};

// Clears the area's copy of a block and writes the defaults of its group's rules into it.
void init_rule_block(DefaultsArea& area, std::size_t area_offset, std::size_t size,
                     std::span<const OptionRule> rules) {
  clear_range(area, area_offset, area_offset + size);
  write_rule_defaults(std::span(area).subspan(area_offset, size), rules);
}

// ---------------------------------------------------------------------------------------------
// Key codes and the default key tables.

// Codes of the named keys: 256 plus the key's place in the key name list; single characters
// stand for themselves.
constexpr int kTab = 9;
constexpr int kBackspace = 8;
constexpr int kDelete = 261;
constexpr int kHome = 262;
constexpr int kEnd = 263;
constexpr int kPageUp = 264;
constexpr int kPageDown = 265;
constexpr int kLeftArrow = 266;
constexpr int kRightArrow = 267;
constexpr int kUpArrow = 268;
constexpr int kDownArrow = 269;
constexpr int kCenter = 299;
constexpr int function_key(int n) {
  return 273 + n;
}  // F1 is 274

// Modifier flags, one bit per flag word in the order the records hold them
// (layout::hot_key::kFlags).
enum ModifierFlag : unsigned {
  kControl = 1u << 0,
  kAlt = 1u << 1,
  kShift = 1u << 2,
  kInsert = 1u << 3,
  kNumpad = 1u << 4,
  kWindows = 1u << 5,
  kApplication = 1u << 6,
};

struct HotKeyDefault {
  int action;
  unsigned flags;
  int key;
};

// The actions that start with a key combination, in action order; every other record holds
// only its action index.
constexpr HotKeyDefault kDefaultHotKeys[] = {
    {1, kControl | kNumpad, kLeftArrow},             // Character
    {4, kControl | kNumpad, kRightArrow},            // Word
    {7, kControl | kNumpad, kCenter},                // Line
    {10, kControl | kNumpad, kDownArrow},            // Sentence
    {13, kControl | kNumpad, kUpArrow},              // Paragraph
    {19, kAlt, '0'},                                 // Window_0
    {20, kAlt, '1'},                                 // Window_1
    {21, kAlt, '2'},                                 // Window_2
    {22, kAlt, '3'},                                 // Window_3
    {23, kAlt, '4'},                                 // Window_4
    {24, kAlt, '5'},                                 // Window_5
    {25, kAlt, '6'},                                 // Window_6
    {26, kAlt, '7'},                                 // Window_7
    {27, kAlt, '8'},                                 // Window_8
    {28, kAlt, '9'},                                 // Window_9
    {41, kControl | kShift, 'r'},                    // Read_To_End
    {42, kControl | kNumpad, kDelete},               // Caret_ASCII/Attribute
    {43, kControl | kShift, 'd'},                    // Field_Data
    {44, kControl | kShift, 'n'},                    // Field_Name
    {45, kControl | kInsert, 'f'},                   // Label_field_name
    {46, kControl | kShift, 's'},                    // Speak_Summary
    {47, kNumpad, kDelete},                          // Default_Button
    {52, kInsert, 't'},                              // Time/Date
    {53, kControl | kNumpad, '+'},                   // Address
    {55, kControl, '\\'},                            // Menu
    {56, kInsert, 'b'},                              // Bypass
    {58, kControl | kShift, 'b'},                    // Mouse_Boundary_Rotor
    {59, kNumpad, '/'},                              // Single_Click_Left_Mouse_Button
    {61, kNumpad, '*'},                              // Single_Click_Right_Mouse_Button
    {65, kInsert | kNumpad, '/'},                    // Toggle_Left_Mouse_Button
    {67, kInsert | kNumpad, '*'},                    // Toggle_Right_Mouse_Button
    {68, kInsert | kNumpad, kDelete},                // Drag_And_drop
    {71, kNumpad, '-'},                              // Orvanex/Mouse_Toggle
    {72, kControl | kShift | kNumpad, kUpArrow},     // Mouse_Up
    {73, kControl | kShift | kNumpad, kDownArrow},   // Mouse_Down
    {74, kControl | kShift | kNumpad, kLeftArrow},   // Mouse_Left
    {75, kControl | kShift | kNumpad, kRightArrow},  // Mouse_Right
    {76, kNumpad, kHome},                            // Mouse_Top_Left
    {77, kNumpad, kPageUp},                          // Mouse_Top_Right
    {78, kNumpad, kEnd},                             // Mouse_Bottom_Left
    {79, kNumpad, kPageDown},                        // Mouse_Bottom_Right
    {80, kNumpad, kLeftArrow},                       // Mouse_Prior_Character
    {81, kControl | kInsert | kNumpad, kCenter},     // Mouse_Current_Character
    {82, kNumpad, kRightArrow},                      // Mouse_Next_Character
    {83, kInsert | kNumpad, kLeftArrow},             // Mouse_Prior_Word
    {84, kInsert | kNumpad, kCenter},                // Mouse_Current_Word
    {85, kInsert | kNumpad, kRightArrow},            // Mouse_Next_Word
    {86, kNumpad, kUpArrow},                         // Mouse_Prior_Line
    {87, kNumpad, kCenter},                          // Mouse_Current_Line
    {88, kNumpad, kDownArrow},                       // Mouse_Next_Line
    {89, kInsert | kNumpad, kEnd},                   // Mouse_Prior_Sentence
    {90, kInsert | kNumpad, kDownArrow},             // Mouse_Current_Sentence
    {91, kInsert | kNumpad, kPageDown},              // Mouse_Next_Sentence
    {92, kControl | kInsert | kNumpad, kEnd},        // Mouse_Prior_Paragraph
    {93, kControl | kInsert | kNumpad, kDownArrow},  // Mouse_Current_Paragraph
    {94, kControl | kInsert | kNumpad, kPageDown},   // Mouse_Next_Paragraph
    {98, kInsert | kNumpad, kHome},                  // Mouse_Prior_Clip
    {99, kInsert | kNumpad, kUpArrow},               // Mouse_Current_Clip
    {100, kInsert | kNumpad, kPageUp},               // Mouse_Next_Clip
    {101, kAlt | kInsert | kNumpad, kUpArrow},       // Top_To_Mouse
    {102, kAlt | kInsert | kNumpad, kDownArrow},     // Mouse_To_Bottom
    {103, kAlt | kInsert | kNumpad, kLeftArrow},     // Left_To_Mouse
    {104, kAlt | kInsert | kNumpad, kRightArrow},    // Mouse_To_Right
    {105, kAlt | kInsert | kNumpad, kHome},          // Mouse_Beginning_Of_Line
    {106, kAlt | kInsert | kNumpad, kEnd},           // Mouse_End_Of_Line
    {107, kAlt | kNumpad, kCenter},                  // Mouse_Up_Down_Speak
    {108, kInsert | kNumpad, '+'},                   // Mouse_To_Caret
    {109, kNumpad, '+'},                             // Caret_To_Mouse
    {110, kInsert | kNumpad, '-'},                   // Sync_Orvanex_And_Mouse
    {113, kControl | kInsert | kNumpad, '+'},        // Mouse_Position
    {114, kControl | kInsert | kNumpad, kDelete},    // Mouse_ASCII/Attribute
    {115, kControl | kShift, 'f'},                   // Mouse_Search
    {116, kInsert, 'f'},                             // Continue_Mouse_Search
    {122, kControl | kShift, 'p'},                   // Capture_Pointer
    {123, kControl | kShift, 'e'},                   // Edit_dictionaries
    {124, kInsert, 'a'},                             // Speak_All_Toggle
    {127, kControl | kShift, 'w'},                   // Read_Active_Window
    {128, kControl | kShift, 't'},                   // Read_Title/Status_of_Current_App
    {129, kControl | kInsert, 's'},                  // Read_status_line
    {131, kControl | kShift, 'm'},                   // Read_Marked_Block
    {132, kControl | kShift, function_key(1)},       // Application_Help
    {133, kInsert, kDownArrow},                      // Voice_Down
    {134, kInsert, kUpArrow},                        // Voice_Up
    {135, kInsert, kRightArrow},                     // Voice_Selection_Rotor
    {136, kInsert, kLeftArrow},                      // Voice_Parameter_Rotor
    {144, kInsert, function_key(3)},                 // Select_User_Window
    {145, kInsert, function_key(4)},                 // User_Window_Coordinates
    {146, kInsert, function_key(5)},                 // User_Window_Top_Left
    {147, kInsert, function_key(6)},                 // User_Window_Bottom_Right
    {148, kInsert, function_key(7)},                 // User_Window_Definition
    {152, kControl | kShift, function_key(3)},       // Select_Hyperactive_Window
    {153, kControl | kShift, function_key(4)},       // Hyperactive_Window_Coordinates
    {154, kControl | kShift, function_key(5)},       // Hyperactive_Window_Top_Left
    {155, kControl | kShift, function_key(6)},       // Hyperactive_Window_Bottom_Right
    {156, kControl | kShift, function_key(7)},       // Hyperactive_Window_Definition
    {158, kControl | kShift, function_key(8)},       // Hyperactive_Windows_Rotor
    {159, kInsert, 'c'},                             // Autodetect_Caret
    {160, kInsert, 'g'},                             // Auto_Label_Graphics
    {161, kControl | kShift, 'a'},                   // MSAA_Application_Mode_Toggle
    {163, kInsert, 's'},                             // Sys_Tray
    {164, kInsert, 'r'},                             // Reclass
    {165, kInsert, '\\'},                            // Redraw
    {166, kInsert, 'l'},                             // Load_Set
    {168, kControl | kShift | kInsert, 'd'},         // Dump_OSM
    {169, kControl | kInsert, 't'},                  // Read_Last_Flash_And_Tooltip
    {170, kControl | kInsert, 'b'},                  // Read_Progress_Or_Scrollbar
    {172, 0, 'l'},                                   // Next_Link
    {173, kShift, 'l'},                              // Prior_Link
    {174, 0, 'c'},                                   // Next_Control
    {175, kShift, 'c'},                              // Prior_Control
    {176, 0, 'x'},                                   // Next_Text
    {177, kShift, 'x'},                              // Prior_Text
    {178, kControl, kTab},                           // Next_Frame
    {179, kControl | kShift, kTab},                  // Prior_Frame
    {180, 0, 'd'},                                   // Next_Different_Line
    {181, kShift, 'd'},                              // Prior_Different_Line
    {182, 0, 'v'},                                   // NextVisitted_Link
    {183, kShift, 'v'},                              // Prior_Visitted_Link
    {184, 0, 'a'},                                   // Next_Anchor
    {185, kShift, 'a'},                              // Prior_Anchor
    {186, 0, 'e'},                                   // Next_Field_Set
    {187, kShift, 'e'},                              // Prior_Field_Set
    {188, 0, 'f'},                                   // Next_Form
    {189, kShift, 'f'},                              // Prior_Form
    {190, 0, 'h'},                                   // Next_Heading
    {191, kShift, 'h'},                              // Prior_Heading
    {192, 0, 'p'},                                   // MSAA_Next_Paragraph
    {193, kShift, 'p'},                              // MSAA_Prior_Paragraph
    {194, 0, 'q'},                                   // Next_Block_Quote
    {195, kShift, 'q'},                              // Prior_Block_Quote
    {196, 0, 's'},                                   // Next_List
    {197, kShift, 's'},                              // Prior_List
    {198, 0, 'i'},                                   // Next_List_Item
    {199, kShift, 'i'},                              // Prior_List_Item
    {200, 0, 't'},                                   // Next_Table
    {201, kShift, 't'},                              // Prior_Table
    {202, kControl | kNumpad, '+'},                  // Enter_Table_Mode
    {203, kControl | kNumpad, '-'},                  // Exit_Table_Mode
    {204, kControl | kShift | kNumpad, '-'},         // Exit_All_Table_Modes
    {205, kInsert, kRightArrow},                     // Cell_Right
    {206, kInsert, kLeftArrow},                      // Cell_Left
    {207, kInsert, kUpArrow},                        // Cell_Up
    {208, kInsert, kDownArrow},                      // Cell_Down
    {209, kControl | kInsert, kRightArrow},          // End_Of_Row
    {210, kControl | kInsert, kLeftArrow},           // Beginning_Of_Row
    {211, kControl | kInsert, kUpArrow},             // Top_Of_Column
    {212, kControl | kInsert, kDownArrow},           // Bottom_Of_Column
    {213, kControl | kShift, 'h'},                   // Header_Rotor
    {214, kInsert, 'e'},                             // Element_Properties
    {215, kInsert, kTab},                            // Page_Navigation
    {216, kInsert, 'r'},                             // Previous_Position
    {217, kInsert, 'a'},                             // Auto_Load_Key
    {218, kInsert, 'v'},                             // MSAA_Verbosity_Dialog
    {219, kAlt | kShift, 'm'},                       // Refresh_Toggle
};

constexpr bool in_action_order(std::span<const HotKeyDefault> entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].action < 0 || entries[i].action >= static_cast<int>(layout::kHotKeyRecords)) {
      return false;
    }
    if (i > 0 && entries[i].action <= entries[i - 1].action) return false;
  }
  return true;
}
static_assert(in_action_order(kDefaultHotKeys), "one entry per action, in action order");

// Cursor key command numbers used by the default table.
constexpr int kPriorCharacterBefore = 1;
constexpr int kCharacterAfter = 4;
constexpr int kWordCommand = 7;
constexpr int kLineCommand = 10;
constexpr int kMarkedText = 16;

// The cursor key records hold the first three modifier flags, in the same order.
struct CursorKeyDefault {
  unsigned flags;  // Control, Alt and Shift only
  int key;
  int first_command;
};

// Position is the record index, the key number minus 1; later records are all zero.
constexpr CursorKeyDefault kDefaultCursorKeys[] = {
    {0, kLeftArrow, kCharacterAfter},               // 01
    {0, kRightArrow, kCharacterAfter},              // 02
    {kControl, kLeftArrow, kWordCommand},           // 03
    {kControl, kRightArrow, kWordCommand},          // 04
    {0, kUpArrow, kLineCommand},                    // 05
    {0, kDownArrow, kLineCommand},                  // 06
    {0, kDelete, kCharacterAfter},                  // 07
    {0, kBackspace, kPriorCharacterBefore},         // 08
    {kShift, kLeftArrow, kMarkedText},              // 09
    {kShift, kRightArrow, kMarkedText},             // 10
    {kControl | kShift, kLeftArrow, kMarkedText},   // 11
    {kControl | kShift, kRightArrow, kMarkedText},  // 12
    {kShift, kUpArrow, kMarkedText},                // 13
    {kShift, kDownArrow, kMarkedText},              // 14
};
static_assert(std::size(kDefaultCursorKeys) <= layout::kCursorKeyRecords);

int flag_word(unsigned flags, unsigned flag) {
  return (flags & flag) != 0 ? 1 : 0;
}

std::array<std::uint8_t, layout::kHotKeyTableSize> make_hot_key_table() {
  std::array<std::uint8_t, layout::kHotKeyTableSize> table{};
  for (std::size_t action = 0; action < layout::kHotKeyRecords; ++action) {
    put_word(table, action * layout::kHotKeyRecordSize + layout::hot_key::kAction,
             static_cast<int>(action));
  }
  for (const HotKeyDefault& entry : kDefaultHotKeys) {
    const std::size_t record = static_cast<std::size_t>(entry.action) * layout::kHotKeyRecordSize;
    for (std::size_t flag = 0; flag < layout::hot_key::kFlagWords; ++flag) {
      put_word(table, record + layout::hot_key::kFlags[flag], flag_word(entry.flags, 1u << flag));
    }
    put_word(table, record + layout::hot_key::kKey, entry.key);
  }
  return table;
}

std::array<std::uint8_t, layout::kCursorKeyTableSize> make_cursor_key_table() {
  std::array<std::uint8_t, layout::kCursorKeyTableSize> table{};
  for (std::size_t index = 0; index < std::size(kDefaultCursorKeys); ++index) {
    const CursorKeyDefault& entry = kDefaultCursorKeys[index];
    const std::size_t record = index * layout::kCursorKeyRecordSize;
    put_word(table, record + layout::cursor_key::kFirstCommand, entry.first_command);
    for (std::size_t flag = 0; flag < layout::cursor_key::kFlagWords; ++flag) {
      put_word(table, record + layout::cursor_key::kFlags[flag],
               flag_word(entry.flags, 1u << flag));
    }
    put_word(table, record + layout::cursor_key::kKey, entry.key);
  }
  return table;
}

// ---------------------------------------------------------------------------------------------
// Building the set image.

void copy_into_image(SetImage& image, std::size_t offset, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) write_byte(image, offset + i, bytes[i]);
}

void copy_area_part(SetImage& image, const DefaultsArea& area, std::size_t offset,
                    std::size_t area_offset, std::size_t size) {
  copy_into_image(image, offset, std::span(area).subspan(area_offset, size));
}

// The signature text and its NUL, zero bytes up to the version, and the version.
void write_default_header(SetImage& image) {
  write_text(image, layout::kSignature, layout::kSignatureField, layout::kSignatureText);
  for (std::size_t i = layout::kSignatureCompared; i < layout::kVersion; ++i) {
    write_byte(image, i, 0);
  }
  write_long(image, layout::kVersion, layout::kVersionNumber);
}

}  // namespace

void init_window_defaults(DefaultsArea& area, const WindowRecordRules& rules) {
  clear_range(area, defaults_area::kUserWindow, defaults_area::kScreenBlock);
  std::span<std::uint8_t> bytes(area);
  write_rule_defaults(bytes.subspan(defaults_area::kUserWindow, layout::kUserWindowRecordSize),
                      rules.user);
  write_rule_defaults(
      bytes.subspan(defaults_area::kHyperactiveWindow, layout::kHyperactiveWindowRecordSize),
      rules.hyperactive);
  for (std::size_t flag : layout::window_geometry::kOffsetFlags)
    put_word(bytes, defaults_area::kWindowTail + flag, 1);
}

void init_block_defaults(DefaultsArea& area, const OptionBlockRules& rules) {
  init_rule_block(area, defaults_area::kScreenBlock, layout::kScreenBlockSize, rules.screen);
  init_rule_block(area, defaults_area::kKeyBlock, layout::kKeyBlockSize, rules.key);
  init_rule_block(area, defaults_area::kMouseBlock, layout::kMouseBlockSize, rules.mouse);
  init_rule_block(area, defaults_area::kGlobalBlock, layout::kGlobalBlockSize, rules.global);
  init_rule_block(area, defaults_area::kVerbosityBlock, layout::kVerbosityBlockSize,
                  rules.verbosity);
  init_rule_block(area, defaults_area::kDictionaryNames, layout::kDictionaryNamesSize,
                  rules.dictionary_names);
  for (const WordWithoutOption& word : kWordsWithoutOption)
    put_word(area, word.area_offset, word.value);
}

void set_startup_defaults(DefaultsArea& area, const OptionBlockRules& rules,
                          const WindowRecordRules& window_rules) {
  init_window_defaults(area, window_rules);
  init_block_defaults(area, rules);
}

const std::array<std::uint8_t, layout::kHotKeyTableSize>& default_hot_key_table() {
  static const std::array<std::uint8_t, layout::kHotKeyTableSize> table = make_hot_key_table();
  return table;
}

const std::array<std::uint8_t, layout::kCursorKeyTableSize>& default_cursor_key_table() {
  static const std::array<std::uint8_t, layout::kCursorKeyTableSize> table =
      make_cursor_key_table();
  return table;
}

void build_default_image(SetImage& image, const DefaultsArea& area) {
  write_default_header(image);

  copy_area_part(image, area, layout::kScreenBlock, defaults_area::kScreenBlock,
                 layout::kScreenBlockSize);
  copy_area_part(image, area, layout::kKeyBlock, defaults_area::kKeyBlock, layout::kKeyBlockSize);

  copy_into_image(image, layout::kHotKeyTable, default_hot_key_table());
  copy_into_image(image, layout::kCursorKeyTable, default_cursor_key_table());

  copy_area_part(image, area, layout::kMouseBlock, defaults_area::kMouseBlock,
                 layout::kMouseBlockSize);
  copy_area_part(image, area, layout::kGlobalBlock, defaults_area::kGlobalBlock,
                 layout::kGlobalBlockSize);
  copy_area_part(image, area, layout::kVerbosityBlock, defaults_area::kVerbosityBlock,
                 layout::kVerbosityBlockSize);

  write_word(image, layout::kActiveStandardWindowId, 0);
  for (std::size_t window = 0; window < layout::kUserWindowRecords; ++window) {
    copy_area_part(image, area, layout::user_window_record(window), defaults_area::kUserWindow,
                   layout::kUserWindowRecordSize);
  }
  for (std::size_t record = 0; record < layout::kHyperactiveWindowRecords; ++record) {
    copy_area_part(image, area, layout::hyperactive_window_record(record),
                   defaults_area::kHyperactiveWindow, layout::kHyperactiveWindowRecordSize);
  }

  copy_area_part(image, area, layout::kWindowTail, defaults_area::kWindowTail,
                 layout::kWindowTailSize);
  copy_area_part(image, area, layout::kDictionaryNames, defaults_area::kDictionaryNames,
                 layout::kDictionaryNamesSize);
}

}  // namespace tolvane
