// The default values of a new set file. The defaults area holds one record or block of each
// kind, laid out exactly as in the set file, so that building a set image only copies bytes;
// the hot key and cursor key tables are built once from their lists of defined entries.
#include "setfile/defaults.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace tolvane {
namespace {

// Little-endian stores into a byte area laid out like a piece of the set file.
void put_word(std::span<std::uint8_t> bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The text and its NUL at the start of a field that was cleared before.
void put_text(std::span<std::uint8_t> bytes, std::size_t offset, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(text[i]);
  bytes[offset + text.size()] = 0;
}

void clear_range(std::span<std::uint8_t> bytes, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) bytes[i] = 0;
}

// ---------------------------------------------------------------------------------------------
// The option blocks, each a list of its non-zero words by file offset.

struct WordDefault {
  std::size_t offset;  // file offset of the word
  int value;
};

// Non-zero words of the key block.
constexpr WordDefault kKeyDefaults[] = {
    {82, 1},   // Key_Voice On
    {84, 30},  // Key_Rate
    {86, 3},   // Key_Pitch
    {88, 73},  // Key_Tone I
    {90, 9},   // Key_Volume
    {92, 2},   // Key_Textual On
    {94, 2},   // Key_Math On
    {96, 2},   // Key_Miscellaneous On
    {98, 2},   // Key_Space On
    {106, 1},  // Toggle_Keys On
    {118, 2},  // Capitals Pitch
};

// Non-zero words of the mouse block.
constexpr WordDefault kMouseDefaults[] = {
    {7468, 1},   // Mouse_Voice On
    {7470, 30},  // Mouse_Rate
    {7472, 3},   // Mouse_Pitch
    {7474, 73},  // Mouse_Tone I
    {7476, 9},   // Mouse_Volume
    {7478, 1},   // Mouse_Boundary Active_Window
    {7480, 1},   // Mouse_Buttons On
    {7482, 5},   // Pointer_Up_Delta
    {7484, 5},   // Pointer_Down_Delta
    {7486, 5},   // Pointer_Left_Delta
    {7488, 5},   // Pointer_Right_Delta
    {7490, 2},   // Pointer_Identification Delayed
    {7494, 2},   // Mouse_Interruptability Move_Or_Click_Buttons
    {7496, 2},   // Up_Down_Speak Line
};

// Non-zero words of the global block.
constexpr WordDefault kGlobalDefaults[] = {
    {7502, 1},   // Voice On
    {7504, 1},   // Hot_Keys On
    {7506, 1},   // Cursor_Keys On
    {7510, -1},  // Include_Window_With_Box None
    {7514, 1},   // Character_Dictionary On
    {7516, 1},   // Key_Label_Dictionary On
    {7518, 1},   // Exception_Dictionary On
    {7520, 1},   // Graphic_Dictionary Dictionary_Only
    {7522, 2},   // Color_Dictionary Exact_Or_Closest
    {7526, 1},   // Cursor_Delay
    {7528, 2},   // Trigger_Delay
    {7530, 4},   // Space_Threshold
    {7532, 1},   // Auto_Speak_Tooltips Auto
};

// Non-zero words of the verbosity block.
constexpr WordDefault kVerbosityDefaults[] = {
    {7538, 1},  // Menu_Closed
    {7540, 1},  // Menu_Option
    {7542, 1},  // Menu_Shortcuts Before_Option
    {7544, 1},  // Accelerators
    {7546, 1},  // Descriptions
    {7562, 1},  // Activated_Window_Type
    {7564, 1},  // Window_Title
    {7566, 1},  // Entire_Window_If_Message_Box
    {7568, 1},  // Entire_Window_If_Dialog
    {7572, 1},  // Focus_Window_Type
    {7574, 1},  // Focus_Window_Type_First
    {7576, 1},  // Focus_Field_Name
    {7578, 1},  // Focus_Field_Data
    {7580, 1},  // Focus_Custom_Control
    {7582, 1},  // Shortcuts Before_Option
    {7586, 1},  // Current_Index
    {7588, 1},  // Silence_Password_Edit_Boxes
    {7590, 1},  // Listview_Headers Include_Listview_Headers_Excluding_First_Column
    {7594, 1},  // Font_Changes
    {7596, 1},  // Size_Changes
    {7598, 1},  // Style_Changes
    {7602, 1},  // Status_Messages
    {7604, 1},  // Identify_Visitted_Links
    {7606, 1},  // Identify_Links_During_Read_to_End
    {7610, 1},  // Auto_Load
    {7612, 2},  // a word no option sets
    {7614, 1},  // Next_Text_Minimum_Length
    {7616, 1},  // Next_Text_Consecutive
    {7634, 1},  // Indicate_Heading_Level
    {7644, 1},  // Identify_Lists
    {7652, 1},  // Indicate_New_Popups
    {7656, 2},  // Suspend_Page_Refresh Suspend_Flash
    {7660, 1},  // Number_of_Links
    {7662, 1},  // Number_of_Frames
    {7664, 1},  // Number_of_Tables
    {7670, 1},  // Number_of_Headings
    {7686, 1},  // Number_of_Flash_Objects
    {7698, 1},  // Smart_Paragraph_Mode
    {7708, 2},  // Identify_Tables Insert_Beginning_End_Message_Smart
    {7710, 1},  // Include_Table_Summary
    {7712, 1},  // Include_Table_Size
    {7714, 1},  // Header_Attrib_Override
    {7716, 1},  // Indicate_Row_Grouping
    {7720, 1},  // Identify_Tables_Read_to_End
    {7722, 1},  // Verbosity_Hotkey_to_Specific_Element
    {7724, 1},  // Header_Mode Attribute_Only
    {7728, 1},  // Identify_Bullets
    {7730, 1},  // Identify_Bullets_Read_to_End
    {7736, 1},  // Switch_Synthesizer_Language_Automatically
};

// Position is the dictionary file field: exception, character, key label, graphic, colour.
constexpr std::string_view kDictionaryFileNames[] = {
    "excp.dic", "char.chr", "keylab.key", "graphic.gra", "color.clr",
};
static_assert(std::size(kDictionaryFileNames) == layout::kDictionaryNameFields);

// Clears the area's copy of a block and puts its non-zero words in.
void init_block(DefaultsArea& area, std::size_t area_offset, layout::Piece block,
                std::span<const WordDefault> words) {
  clear_range(area, area_offset, area_offset + block.size);
  for (const WordDefault& word : words) {
    put_word(area, area_offset + (word.offset - block.offset), word.value);
  }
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

// Cursor key record: the first command, then the three flag words and the key further on.
constexpr std::size_t kCursorFirstCommand = 0;
constexpr std::size_t kCursorControl = 44;
constexpr std::size_t kCursorAlt = 46;
constexpr std::size_t kCursorShift = 48;
constexpr std::size_t kCursorKey = 50;

// Cursor key command numbers used by the default table.
constexpr int kPriorCharacterBefore = 1;
constexpr int kCharacterAfter = 4;
constexpr int kWordCommand = 7;
constexpr int kLineCommand = 10;
constexpr int kMarkedText = 16;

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
    put_word(table, record + kCursorFirstCommand, entry.first_command);
    put_word(table, record + kCursorControl, flag_word(entry.flags, kControl));
    put_word(table, record + kCursorAlt, flag_word(entry.flags, kAlt));
    put_word(table, record + kCursorShift, flag_word(entry.flags, kShift));
    put_word(table, record + kCursorKey, entry.key);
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

// The window records hold what the window options' rules give, and 0 wherever no option
// reaches. No option reaches the tail; it is laid out like a record's geometry and starts the
// same way, with its four offset flags set.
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
  clear_range(area, defaults_area::kScreenBlock,
              defaults_area::kScreenBlock + layout::kScreenBlockSize);
  write_rule_defaults(
      std::span(area).subspan(defaults_area::kScreenBlock, layout::kScreenBlockSize), rules.screen);
  init_block(area, defaults_area::kKeyBlock, {layout::kKeyBlock, layout::kKeyBlockSize},
             kKeyDefaults);
  init_block(area, defaults_area::kMouseBlock, {layout::kMouseBlock, layout::kMouseBlockSize},
             kMouseDefaults);
  init_block(area, defaults_area::kGlobalBlock, {layout::kGlobalBlock, layout::kGlobalBlockSize},
             kGlobalDefaults);
  init_block(area, defaults_area::kVerbosityBlock,
             {layout::kVerbosityBlock, layout::kVerbosityBlockSize}, kVerbosityDefaults);

  clear_range(area, defaults_area::kDictionaryNames,
              defaults_area::kDictionaryNames + layout::kDictionaryNamesSize);
  for (std::size_t field = 0; field < std::size(kDictionaryFileNames); ++field) {
    put_text(area, defaults_area::kDictionaryNames + field * layout::kDictionaryNameField,
             kDictionaryFileNames[field]);
  }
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
