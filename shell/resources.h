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
