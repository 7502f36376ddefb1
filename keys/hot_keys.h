// The hot key assignments: one line per hot key action, its value the key combination that
// starts the action (Prior_Word = Control-Numpad-Left_Arrow). Each action has one record of the
// hot key table. The action list is also how cursor keys and hyperactive windows name an action
// to execute: they store its action index.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/set_image.h"
#include "values/option_group.h"

namespace tolvane {

// Actions 0 to 269 have a record; Any_Hot_Key has none and asks a search which actions a
// combination starts.
inline constexpr int kHotKeyActions = 270;
// Equal to kHotKeyActions, so this index lies one past the last record while still being the last
// valid position in kHotKeyActionNames, which has 271 entries. Code that turns an action into a
// record must handle this value first, since the record it would compute lies behind the table's
// 270 records. The two constants and the array size are separate literals and have to move
// together: an extra name without a larger size does not compile, while a larger size without a
// name leaves an empty name at the end. Compiling a line for this action is an error whatever
// combination it gives.
inline constexpr int kAnyHotKey = 270;

// Position is the action index.
inline constexpr std::array<std::string_view, 271> kHotKeyActionNames = {
    "Prior_Character",                      // 0
    "Character",                            // 1
    "Next_Character",                       // 2
    "Prior_Word",                           // 3
    "Word",                                 // 4
    "Next_Word",                            // 5
    "Prior_Line",                           // 6
    "Line",                                 // 7
    "Next_Line",                            // 8
    "Prior_Sentence",                       // 9
    "Sentence",                             // 10
    "Next_Sentence",                        // 11
    "Prior_Paragraph",                      // 12
    "Paragraph",                            // 13
    "Next_Paragraph",                       // 14
    "Top_Caret",                            // 15
    "Caret_Bottom",                         // 16
    "Left_Caret",                           // 17
    "Caret_Right",                          // 18
    "Window_0",                             // 19
    "Window_1",                             // 20
    "Window_2",                             // 21
    "Window_3",                             // 22
    "Window_4",                             // 23
    "Window_5",                             // 24
    "Window_6",                             // 25
    "Window_7",                             // 26
    "Window_8",                             // 27
    "Window_9",                             // 28
    "Window_10",                            // 29
    "Window_11",                            // 30
    "Window_12",                            // 31
    "Window_13",                            // 32
    "Window_14",                            // 33
    "Window_15",                            // 34
    "Window_16",                            // 35
    "Window_17",                            // 36
    "Window_18",                            // 37
    "Window_19",                            // 38
    "Read_Any_Window",                      // 39
    "Read_Active_User_Window",              // 40
    "Read_To_End",                          // 41
    "Caret_ASCII/Attribute",                // 42
    "Field_Data",                           // 43
    "Field_Name",                           // 44
    "Label_field_name",                     // 45
    "Speak_Summary",                        // 46
    "Default_Button",                       // 47
    "Any_Line",                             // 48
    "Read_Bar",                             // 49
    "Set_Bar_Color",                        // 50
    "Bar_Rotor",                            // 51
    "Time/Date",                            // 52
    "Address",                              // 53
    "Silence",                              // 54
    "Menu",                                 // 55
    "Bypass",                               // 56
    "Attribute_Changes_Toggle",             // 57
    "Mouse_Boundary_Rotor",                 // 58
    "Single_Click_Left_Mouse_Button",       // 59
    "Single_Click_Middle_Mouse_Button",     // 60
    "Single_Click_Right_Mouse_Button",      // 61
    "Double_Click_Left_Mouse_Button",       // 62
    "Double_Click_Middle_Mouse_Button",     // 63
    "Double_Click_Right_Mouse_Button",      // 64
    "Toggle_Left_Mouse_Button",             // 65
    "Toggle_Middle_Mouse_Button",           // 66
    "Toggle_Right_Mouse_Button",            // 67
    "Drag_And_drop",                        // 68
    "Mouse_Horizontal_Lock",                // 69
    "Mouse_Vertical_Lock",                  // 70
    "Orvanex/Mouse_Toggle",                 // 71
    "Mouse_Up",                             // 72
    "Mouse_Down",                           // 73
    "Mouse_Left",                           // 74
    "Mouse_Right",                          // 75
    "Mouse_Top_Left",                       // 76
    "Mouse_Top_Right",                      // 77
    "Mouse_Bottom_Left",                    // 78
    "Mouse_Bottom_Right",                   // 79
    "Mouse_Prior_Character",                // 80
    "Mouse_Current_Character",              // 81
    "Mouse_Next_Character",                 // 82
    "Mouse_Prior_Word",                     // 83
    "Mouse_Current_Word",                   // 84
    "Mouse_Next_Word",                      // 85
    "Mouse_Prior_Line",                     // 86
    "Mouse_Current_Line",                   // 87
    "Mouse_Next_Line",                      // 88
    "Mouse_Prior_Sentence",                 // 89
    "Mouse_Current_Sentence",               // 90
    "Mouse_Next_Sentence",                  // 91
    "Mouse_Prior_Paragraph",                // 92
    "Mouse_Current_Paragraph",              // 93
    "Mouse_Next_Paragraph",                 // 94
    "Mouse_Prior_Icon",                     // 95
    "Mouse_Current_Icon",                   // 96
    "Mouse_Next_Icon",                      // 97
    "Mouse_Prior_Clip",                     // 98
    "Mouse_Current_Clip",                   // 99
    "Mouse_Next_Clip",                      // 100
    "Top_To_Mouse",                         // 101
    "Mouse_To_Bottom",                      // 102
    "Left_To_Mouse",                        // 103
    "Mouse_To_Right",                       // 104
    "Mouse_Beginning_Of_Line",              // 105
    "Mouse_End_Of_Line",                    // 106
    "Mouse_Up_Down_Speak",                  // 107
    "Mouse_To_Caret",                       // 108
    "Caret_To_Mouse",                       // 109
    "Sync_Orvanex_And_Mouse",               // 110
    "Route_To_Specified_Highlight",         // 111
    "Route_Mouse_To_Window",                // 112
    "Mouse_Position",                       // 113
    "Mouse_ASCII/Attribute",                // 114
    "Mouse_Search",                         // 115
    "Continue_Mouse_Search",                // 116
    "Mouse_Prior_Attribute",                // 117
    "Mouse_Next_Attribute",                 // 118
    "Mouse_Prior_Control",                  // 119
    "Mouse_Next_Control",                   // 120
    "Describe_Pointer",                     // 121
    "Capture_Pointer",                      // 122
    "Edit_dictionaries",                    // 123
    "Speak_All_Toggle",                     // 124
    "Toggle_All_Voices",                    // 125
    "Read_Entire_Screen",                   // 126
    "Read_Active_Window",                   // 127
    "Read_Title/Status_of_Current_App",     // 128
    "Read_status_line",                     // 129
    "Read_Menu_Bar",                        // 130
    "Read_Marked_Block",                    // 131
    "Application_Help",                     // 132
    "Voice_Down",                           // 133
    "Voice_Up",                             // 134
    "Voice_Selection_Rotor",                // 135
    "Voice_Parameter_Rotor",                // 136
    "Numbers_Toggle",                       // 137
    "Signal_Caret_Position_Toggle",         // 138
    "Word_Mode_Rotor",                      // 139
    "Line_Filter_Status_Rotor",             // 140
    "Capitalization_Alert_Rotor",           // 141
    "Format_Alert_Rotor",                   // 142
    "Set_Format_Alert_Offset",              // 143
    "Select_User_Window",                   // 144
    "User_Window_Coordinates",              // 145
    "User_Window_Top_Left",                 // 146
    "User_Window_Bottom_Right",             // 147
    "User_Window_Definition",               // 148
    "User_Window_Status",                   // 149
    "Read_User_Window_Coordinates",         // 150
    "Set_User_Window_Color",                // 151
    "Select_Hyperactive_Window",            // 152
    "Hyperactive_Window_Coordinates",       // 153
    "Hyperactive_Window_Top_Left",          // 154
    "Hyperactive_Window_Bottom_Right",      // 155
    "Hyperactive_Window_Definition",        // 156
    "Read_Hyperactive_Window_Coordinates",  // 157
    "Hyperactive_Windows_Rotor",            // 158
    "Autodetect_Caret",                     // 159
    "Auto_Label_Graphics",                  // 160
    "MSAA_Application_Mode_Toggle",         // 161
    "Switch_Language",                      // 162
    "Sys_Tray",                             // 163
    "Reclass",                              // 164
    "Redraw",                               // 165
    "Load_Set",                             // 166
    "Save_Set",                             // 167
    "Dump_OSM",                             // 168
    "Read_Last_Flash_And_Tooltip",          // 169
    "Read_Progress_Or_Scrollbar",           // 170
    "Read_Focus_Title",                     // 171
    "Next_Link",                            // 172
    "Prior_Link",                           // 173
    "Next_Control",                         // 174
    "Prior_Control",                        // 175
    "Next_Text",                            // 176
    "Prior_Text",                           // 177
    "Next_Frame",                           // 178
    "Prior_Frame",                          // 179
    "Next_Different_Line",                  // 180
    "Prior_Different_Line",                 // 181
    "NextVisitted_Link",                    // 182
    "Prior_Visitted_Link",                  // 183
    "Next_Anchor",                          // 184
    "Prior_Anchor",                         // 185
    "Next_Field_Set",                       // 186
    "Prior_Field_Set",                      // 187
    "Next_Form",                            // 188
    "Prior_Form",                           // 189
    "Next_Heading",                         // 190
    "Prior_Heading",                        // 191
    "MSAA_Next_Paragraph",                  // 192
    "MSAA_Prior_Paragraph",                 // 193
    "Next_Block_Quote",                     // 194
    "Prior_Block_Quote",                    // 195
    "Next_List",                            // 196
    "Prior_List",                           // 197
    "Next_List_Item",                       // 198
    "Prior_List_Item",                      // 199
    "Next_Table",                           // 200
    "Prior_Table",                          // 201
    "Enter_Table_Mode",                     // 202
    "Exit_Table_Mode",                      // 203
    "Exit_All_Table_Modes",                 // 204
    "Cell_Right",                           // 205
    "Cell_Left",                            // 206
    "Cell_Up",                              // 207
    "Cell_Down",                            // 208
    "End_Of_Row",                           // 209
    "Beginning_Of_Row",                     // 210
    "Top_Of_Column",                        // 211
    "Bottom_Of_Column",                     // 212
    "Header_Rotor",                         // 213
    "Element_Properties",                   // 214
    "Page_Navigation",                      // 215
    "Previous_Position",                    // 216
    "Auto_Load_Key",                        // 217
    "MSAA_Verbosity_Dialog",                // 218
    "Refresh_Toggle",                       // 219
    "Office_01",                            // 220
    "Office_02",                            // 221
    "Office_03",                            // 222
    "Office_04",                            // 223
    "Office_05",                            // 224
    "Office_06",                            // 225
    "Office_07",                            // 226
    "Office_08",                            // 227
    "Office_09",                            // 228
    "Office_10",                            // 229
    "Office_11",                            // 230
    "Office_12",                            // 231
    "Office_13",                            // 232
    "Office_14",                            // 233
    "Office_15",                            // 234
    "Office_16",                            // 235
    "Office_17",                            // 236
    "Office_18",                            // 237
    "Office_19",                            // 238
    "Office_20",                            // 239
    "Office_21",                            // 240
    "Office_22",                            // 241
    "Office_23",                            // 242
    "Office_24",                            // 243
    "Office_25",                            // 244
    "Office_26",                            // 245
    "Office_27",                            // 246
    "Office_28",                            // 247
    "Office_29",                            // 248
    "Office_30",                            // 249
    "Office_31",                            // 250
    "Office_32",                            // 251
    "Office_33",                            // 252
    "Office_34",                            // 253
    "Office_35",                            // 254
    "Office_36",                            // 255
    "Office_37",                            // 256
    "Office_38",                            // 257
    "Office_39",                            // 258
    "Office_40",                            // 259
    "Office_41",                            // 260
    "Office_42",                            // 261
    "Office_43",                            // 262
    "Office_44",                            // 263
    "Office_45",                            // 264
    "Office_46",                            // 265
    "Office_47",                            // 266
    "Office_48",                            // 267
    "Office_49",                            // 268
    "Office_50",                            // 269
    "Any_Hot_Key",                          // 270
};

// The action index of an action written by its name, as the tables that name actions write
// them; a name that is no action stops the build.
consteval int hot_key_action(std::string_view name) {
  // Linear search that returns the position of the first equal name, for example 172 for
  // "Next_Link". The bound is the number of records, not of names, so position 270 is not reached
  // and asking for "Any_Hot_Key" fails like an unknown name; every index returned therefore has a
  // record. The comparison is exact, including upper and lower case, whereas lines of a job may
  // write speak_SUMMARY for Speak_Summary. Callers must also copy the spelling in the list as it
  // stands, such as "NextVisitted_Link" without an underscore after Next.
  for (std::size_t action = 0; action < kHotKeyActions; ++action)
    if (kHotKeyActionNames[action] == name) return static_cast<int>(action);
  // Reached only when the loop found nothing. A consteval call must yield a constant, and an
  // evaluation that ends in an uncaught throw does not, so the compiler rejects the call and
  // nothing is thrown at run time. Returning a marker such as -1 instead would let a misspelled
  // name compile and carry a bad index into the tables that use it.
  throw "no hot key action has this name";
}

// Actions Next_Link to Refresh_Toggle are the page navigation group, all others the main group.
// A combination may be held by one action of each group at the same time.
inline constexpr int kFirstPageNavigationAction = hot_key_action("Next_Link");
// The last action that still belongs to the group, so a range test must include both ends: 172 to
// 219, which is 48 actions, with Office_01 at 220 back in the main group. Both ends are looked up
// by name and follow their actions if the list shifts, and an action inserted between them joins
// the group. Stored action indices do not follow such a shift. For example, Insert-a is held by
// Speak_All_Toggle (124) and Auto_Load_Key (217); giving it to Next_Link (172) clears 217, inside
// the range, and leaves 124 alone. Warnings count from one, so they call action 217 hot_key_218.
inline constexpr int kLastPageNavigationAction = hot_key_action("Refresh_Toggle");

// Compiling stores the combination in the action's record, first taking it away from every other
// action of the same group that holds it; searching compares it with the action's record, or,
// for Any_Hot_Key, lists every action that holds it.
extern const OptionGroup kHotKeyGroup;

// Writes the hot key table of a new set file into `table` (laid out as in the set file): every
// record holds its action index, and the actions that start with a combination in a new set file
// hold it.
void write_default_hot_key_table(std::span<std::uint8_t> table);

// The combination of an action's record, as the notation writes it; false when no text gives it.
bool read_back_hot_key(const SetImage& image, int action, std::string& text);

}  // namespace tolvane
