// The ids of the windowed shell's resources, shared by its resource script and its code.
#pragma once

// The menu "TOLVANEMENU".
#define IDM_COMPILE 40001
#define IDM_EXIT 40002
#define IDM_ABOUT 40003

// The fields of the dialog "CompileBox" (OK and Cancel are IDOK and IDCANCEL).
#define IDC_INPUT_FILE 1000
#define IDC_OUTPUT_FILES 1001
#define IDC_SEARCH_SET_FILES 1002

// The string table.
#define IDS_UPDATE_CAPTION 1
#define IDS_UPDATE_QUESTION 2
#define IDS_PREVIOUS_INSTANCE 3
#define IDS_INITIALIZATION_ERROR 4
#define IDS_CLASS_ERROR 5
#define IDS_WINDOW_ERROR 6
#define IDS_NO_MEMORY 7
#define IDS_AUTOMATIC_UPDATE_QUESTION 8

// File > Open Set File..., after the three commands above.
#define IDM_OPEN_SET_FILE 40004

// The settings window "SettingsBox": its panes, its buttons and the commands of its menu and
// keys (Close is IDCANCEL, so that Escape closes).
#define IDC_GROUPS 1100
#define IDC_SETTINGS 1101
#define IDC_EXPLANATION 1102
#define IDC_EDIT_SETTING 1103
#define IDC_SAVE 1104
#define IDC_SAVE_AS_TEXT 1105
#define IDC_COMPARE_WITH 1106
#define IDM_FIND_OPTION 1110
#define IDM_NEXT_PANE 1111
#define IDM_PREVIOUS_PANE 1112

// The dialog "EditSettingBox".
#define IDC_OPTION_NAME 1200
#define IDC_OPTION_EXPLANATION 1201
#define IDC_VALUE_LABEL 1202
#define IDC_VALUE_CHOICE 1203
#define IDC_VALUE 1204
#define IDC_VALUE_ERROR 1205
#define IDC_WINDOWS_LABEL 1206
#define IDC_WINDOWS 1207

// The one-field dialogs "OpenSetFileBox", "FindOptionBox", "SaveAsTextBox", "CompareWithBox",
// and the view "ComparisonBox".
#define IDC_FILE_NAME 1300
#define IDC_FILE_ERROR 1301
#define IDC_EVERY_OPTION 1302
#define IDC_COMPARISON 1303
