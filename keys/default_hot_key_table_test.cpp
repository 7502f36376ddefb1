// The hot key table of a new set file, read back through the key notation: the combinations
// listed here, in the notation a text file writes, give exactly the table a new set file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/log.h"
#include "keys/hot_keys.h"
#include "keys/key_combination.h"
#include "setfile/defaults.h"
#include "testing/checked_lines.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

struct DefaultHotKey {
  int action;
  const char* combination;
};

// The actions that have a combination in a new set file; every other record holds only its
// action index.
const DefaultHotKey kDefaultHotKeys[] = {
    {1, "Control-Numpad-Left_Arrow"},          // Character
    {4, "Control-Numpad-Right_Arrow"},         // Word
    {7, "Control-Numpad-Center"},              // Line
    {10, "Control-Numpad-Down_Arrow"},         // Sentence
    {13, "Control-Numpad-Up_Arrow"},           // Paragraph
    {19, "Alt-0"},                             // Window_0
    {20, "Alt-1"},                             // Window_1
    {21, "Alt-2"},                             // Window_2
    {22, "Alt-3"},                             // Window_3
    {23, "Alt-4"},                             // Window_4
    {24, "Alt-5"},                             // Window_5
    {25, "Alt-6"},                             // Window_6
    {26, "Alt-7"},                             // Window_7
    {27, "Alt-8"},                             // Window_8
    {28, "Alt-9"},                             // Window_9
    {41, "Control-Shift-r"},                   // Read_To_End
    {42, "Control-Numpad-Delete"},             // Caret_ASCII/Attribute
    {43, "Control-Shift-d"},                   // Field_Data
    {44, "Control-Shift-n"},                   // Field_Name
    {45, "Control-Insert-f"},                  // Label_field_name
    {46, "Control-Shift-s"},                   // Speak_Summary
    {47, "Numpad-Delete"},                     // Default_Button
    {52, "Insert-t"},                          // Time/Date
    {53, "Control-Numpad-+"},                  // Address
    {55, "Control-\\"},                        // Menu
    {56, "Insert-b"},                          // Bypass
    {58, "Control-Shift-b"},                   // Mouse_Boundary_Rotor
    {59, "Numpad-/"},                          // Single_Click_Left_Mouse_Button
    {61, "Numpad-*"},                          // Single_Click_Right_Mouse_Button
    {65, "Insert-Numpad-/"},                   // Toggle_Left_Mouse_Button
    {67, "Insert-Numpad-*"},                   // Toggle_Right_Mouse_Button
    {68, "Insert-Numpad-Delete"},              // Drag_And_drop
    {71, "Numpad--"},                          // Orvanex/Mouse_Toggle
    {72, "Control-Shift-Numpad-Up_Arrow"},     // Mouse_Up
    {73, "Control-Shift-Numpad-Down_Arrow"},   // Mouse_Down
    {74, "Control-Shift-Numpad-Left_Arrow"},   // Mouse_Left
    {75, "Control-Shift-Numpad-Right_Arrow"},  // Mouse_Right
    {76, "Numpad-Home"},                       // Mouse_Top_Left
    {77, "Numpad-Page_Up"},                    // Mouse_Top_Right
    {78, "Numpad-End"},                        // Mouse_Bottom_Left
    {79, "Numpad-Page_Down"},                  // Mouse_Bottom_Right
    {80, "Numpad-Left_Arrow"},                 // Mouse_Prior_Character
    {81, "Control-Insert-Numpad-Center"},      // Mouse_Current_Character
    {82, "Numpad-Right_Arrow"},                // Mouse_Next_Character
    {83, "Insert-Numpad-Left_Arrow"},          // Mouse_Prior_Word
    {84, "Insert-Numpad-Center"},              // Mouse_Current_Word
    {85, "Insert-Numpad-Right_Arrow"},         // Mouse_Next_Word
    {86, "Numpad-Up_Arrow"},                   // Mouse_Prior_Line
    {87, "Numpad-Center"},                     // Mouse_Current_Line
    {88, "Numpad-Down_Arrow"},                 // Mouse_Next_Line
    {89, "Insert-Numpad-End"},                 // Mouse_Prior_Sentence
    {90, "Insert-Numpad-Down_Arrow"},          // Mouse_Current_Sentence
    {91, "Insert-Numpad-Page_Down"},           // Mouse_Next_Sentence
    {92, "Control-Insert-Numpad-End"},         // Mouse_Prior_Paragraph
    {93, "Control-Insert-Numpad-Down_Arrow"},  // Mouse_Current_Paragraph
    {94, "Control-Insert-Numpad-Page_Down"},   // Mouse_Next_Paragraph
    {98, "Insert-Numpad-Home"},                // Mouse_Prior_Clip
    {99, "Insert-Numpad-Up_Arrow"},            // Mouse_Current_Clip
    {100, "Insert-Numpad-Page_Up"},            // Mouse_Next_Clip
    {101, "Alt-Insert-Numpad-Up_Arrow"},       // Top_To_Mouse
    {102, "Alt-Insert-Numpad-Down_Arrow"},     // Mouse_To_Bottom
    {103, "Alt-Insert-Numpad-Left_Arrow"},     // Left_To_Mouse
    {104, "Alt-Insert-Numpad-Right_Arrow"},    // Mouse_To_Right
    {105, "Alt-Insert-Numpad-Home"},           // Mouse_Beginning_Of_Line
    {106, "Alt-Insert-Numpad-End"},            // Mouse_End_Of_Line
    {107, "Alt-Numpad-Center"},                // Mouse_Up_Down_Speak
    {108, "Insert-Numpad-+"},                  // Mouse_To_Caret
    {109, "Numpad-+"},                         // Caret_To_Mouse
    {110, "Insert-Numpad--"},                  // Sync_Orvanex_And_Mouse
    {113, "Control-Insert-Numpad-+"},          // Mouse_Position
    {114, "Control-Insert-Numpad-Delete"},     // Mouse_ASCII/Attribute
    {115, "Control-Shift-f"},                  // Mouse_Search
    {116, "Insert-f"},                         // Continue_Mouse_Search
    {122, "Control-Shift-p"},                  // Capture_Pointer
    {123, "Control-Shift-e"},                  // Edit_dictionaries
    {124, "Insert-a"},                         // Speak_All_Toggle
    {127, "Control-Shift-w"},                  // Read_Active_Window
    {128, "Control-Shift-t"},                  // Read_Title/Status_of_Current_App
    {129, "Control-Insert-s"},                 // Read_status_line
    {131, "Control-Shift-m"},                  // Read_Marked_Block
    {132, "Control-Shift-F1"},                 // Application_Help
    {133, "Insert-Down_Arrow"},                // Voice_Down
    {134, "Insert-Up_Arrow"},                  // Voice_Up
    {135, "Insert-Right_Arrow"},               // Voice_Selection_Rotor
    {136, "Insert-Left_Arrow"},                // Voice_Parameter_Rotor
    {144, "Insert-F3"},                        // Select_User_Window
    {145, "Insert-F4"},                        // User_Window_Coordinates
    {146, "Insert-F5"},                        // User_Window_Top_Left
    {147, "Insert-F6"},                        // User_Window_Bottom_Right
    {148, "Insert-F7"},                        // User_Window_Definition
    {152, "Control-Shift-F3"},                 // Select_Hyperactive_Window
    {153, "Control-Shift-F4"},                 // Hyperactive_Window_Coordinates
    {154, "Control-Shift-F5"},                 // Hyperactive_Window_Top_Left
    {155, "Control-Shift-F6"},                 // Hyperactive_Window_Bottom_Right
    {156, "Control-Shift-F7"},                 // Hyperactive_Window_Definition
    {158, "Control-Shift-F8"},                 // Hyperactive_Windows_Rotor
    {159, "Insert-c"},                         // Autodetect_Caret
    {160, "Insert-g"},                         // Auto_Label_Graphics
    {161, "Control-Shift-a"},                  // MSAA_Application_Mode_Toggle
    {163, "Insert-s"},                         // Sys_Tray
    {164, "Insert-r"},                         // Reclass
    {165, "Insert-\\"},                        // Redraw
    {166, "Insert-l"},                         // Load_Set
    {168, "Control-Shift-Insert-d"},           // Dump_OSM
    {169, "Control-Insert-t"},                 // Read_Last_Flash_And_Tooltip
    {170, "Control-Insert-b"},                 // Read_Progress_Or_Scrollbar
    {172, "l"},                                // Next_Link
    {173, "Shift-l"},                          // Prior_Link
    {174, "c"},                                // Next_Control
    {175, "Shift-c"},                          // Prior_Control
    {176, "x"},                                // Next_Text
    {177, "Shift-x"},                          // Prior_Text
    {178, "Control-Tab"},                      // Next_Frame
    {179, "Control-Shift-Tab"},                // Prior_Frame
    {180, "d"},                                // Next_Different_Line
    {181, "Shift-d"},                          // Prior_Different_Line
    {182, "v"},                                // NextVisitted_Link
    {183, "Shift-v"},                          // Prior_Visitted_Link
    {184, "a"},                                // Next_Anchor
    {185, "Shift-a"},                          // Prior_Anchor
    {186, "e"},                                // Next_Field_Set
    {187, "Shift-e"},                          // Prior_Field_Set
    {188, "f"},                                // Next_Form
    {189, "Shift-f"},                          // Prior_Form
    {190, "h"},                                // Next_Heading
    {191, "Shift-h"},                          // Prior_Heading
    {192, "p"},                                // MSAA_Next_Paragraph
    {193, "Shift-p"},                          // MSAA_Prior_Paragraph
    {194, "q"},                                // Next_Block_Quote
    {195, "Shift-q"},                          // Prior_Block_Quote
    {196, "s"},                                // Next_List
    {197, "Shift-s"},                          // Prior_List
    {198, "i"},                                // Next_List_Item
    {199, "Shift-i"},                          // Prior_List_Item
    {200, "t"},                                // Next_Table
    {201, "Shift-t"},                          // Prior_Table
    {202, "Control-Numpad-+"},                 // Enter_Table_Mode
    {203, "Control-Numpad--"},                 // Exit_Table_Mode
    {204, "Control-Shift-Numpad--"},           // Exit_All_Table_Modes
    {205, "Insert-Right_Arrow"},               // Cell_Right
    {206, "Insert-Left_Arrow"},                // Cell_Left
    {207, "Insert-Up_Arrow"},                  // Cell_Up
    {208, "Insert-Down_Arrow"},                // Cell_Down
    {209, "Control-Insert-Right_Arrow"},       // End_Of_Row
    {210, "Control-Insert-Left_Arrow"},        // Beginning_Of_Row
    {211, "Control-Insert-Up_Arrow"},          // Top_Of_Column
    {212, "Control-Insert-Down_Arrow"},        // Bottom_Of_Column
    {213, "Control-Shift-h"},                  // Header_Rotor
    {214, "Insert-e"},                         // Element_Properties
    {215, "Insert-Tab"},                       // Page_Navigation
    {216, "Insert-r"},                         // Previous_Position
    {217, "Insert-a"},                         // Auto_Load_Key
    {218, "Insert-v"},                         // MSAA_Verbosity_Dialog
    {219, "Alt-Shift-m"},                      // Refresh_Toggle
};

TEST(DefaultHotKeyTable, IsWhatTheListedCombinationsParseTo) {
  SetImage parsed{};
  for (int action = 0; action < kHotKeyActions; ++action) {
    write_word(parsed, layout::hot_key_record(static_cast<std::size_t>(action)), action);
  }
  Job job = testing::line_job(false, 1);
  for (const DefaultHotKey& entry : kDefaultHotKeys) {
    const std::optional<KeyCombination> combination =
        parse_key_combination(testing::CheckOfJob(job), entry.combination, KeyForm::hot_key);
    ASSERT_TRUE(combination.has_value()) << entry.combination;
    const std::size_t record = layout::hot_key_record(static_cast<std::size_t>(entry.action));
    for (std::size_t flag = 0; flag < layout::hot_key::kFlagWords; ++flag) {
      write_word(parsed, record + layout::hot_key::kFlags[flag], combination->flags[flag]);
    }
    write_word(parsed, record + layout::hot_key::kKey, combination->key);
  }
  EXPECT_EQ(log_console_text(job.log), "");

  const std::string new_set_file = testing::default_set_file_bytes();
  const auto table_start = parsed.begin() + layout::kHotKeyTable;
  const std::string parsed_table(table_start, table_start + layout::kHotKeyTableSize);
  EXPECT_EQ(new_set_file.substr(layout::kHotKeyTable, layout::kHotKeyTableSize), parsed_table);
  std::array<std::uint8_t, layout::kHotKeyTableSize> table{};
  write_default_hot_key_table(table);
  EXPECT_TRUE(std::equal(table.begin(), table.end(), table_start));

  // Each combination compiled as a line of a text file into a new set file leaves the table as
  // it was: the action already holds it, and any other holder is in the other group.
  std::copy(new_set_file.begin(), new_set_file.end(), job.image.begin());
  const SetImage before = job.image;
  for (const DefaultHotKey& entry : kDefaultHotKeys) {
    std::string value = entry.combination;
    testing::apply_line(job, kHotKeyGroup, entry.action, value);
  }
  EXPECT_EQ(job.image, before);
  EXPECT_EQ(job.file.warning_count, 0);
}

}  // namespace
}  // namespace tolvane
