// The windowed shell, tolvanew.exe: a main window that shows the log of the last job, the
// Compile and About dialogs, the command line, one instance at a time, and the notification of
// the reader at the end. The jobs are the core's; the shell only starts them and shows their log.
#pragma once

#include <windows.h>

#include <string>

#include "base/job.h"

namespace tolvane {

// The main window's class and title, by which a second start finds the first.
inline constexpr const char* kMainClassName = "TolvaneClass";
inline constexpr const char* kMainTitle = "Tolvane";

// The log is handed to the edit control in a block of this many bytes: the log's text, at most
// 44999 bytes, and the NUL that ends it.
inline constexpr std::size_t kLogBlockSize = 45000;

// The shell's state, one record for the whole program.
struct Shell {
  HINSTANCE instance = nullptr;
  HWND main_window = nullptr;
  HWND edit = nullptr;  // the read-only view of the log, over the whole client area
  // The block the next job's log is handed over in; the edit control owns every block it got.
  HLOCAL log_block = nullptr;
  bool closing = false;           // the main window was destroyed: a running job stops
  bool compiled = false;          // a job compiled at least one set file
  bool automatic_update = false;  // "/a": tell the reader without asking, and end after the job
  bool job_running = false;
  HWND settings = nullptr;  // the settings window, while one is open
  HACCEL main_keys = nullptr;
  HACCEL settings_keys = nullptr;
};

// Loads a text of the string table (at most 255 characters).
std::string load_string(HINSTANCE instance, int id);

// Registers the class of the main window; false when that fails.
bool register_main_class(HINSTANCE instance);

// Makes the main window, its edit control and the first log block, shows the window, and runs
// the command line's job or has the Compile dialog open as soon as the message loop runs. False,
// with its error box shown, when the window cannot be made.
bool create_main_window(Shell& shell, HINSTANCE instance, int show_state, const char* command_line);

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// The Compile dialog; its lParam at WM_INITDIALOG is the Shell.
INT_PTR CALLBACK compile_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Reads the command line (the text after the program's name) and runs its job, or shows why it
// makes none.
void run_command_line(Shell& shell, const char* command_line);

// Runs one job as both the dialog and the command line do: empties the view, greys Compile,
// keeps timer 1 running, runs the job between set files through the shell's host, and shows the
// whole log in the view afterwards.
// Gives the number of set files compiled.
int run_shell_job(Shell& shell, RunMode run_mode, const std::string& input_name,
                  const std::string& output_name, bool from_dialog);

// Opens the settings window of the set file; a file that cannot be read as a set file gets the
// message a job gives for it in a box, and nothing opens.
bool open_settings_window(Shell& shell, const std::string& path);
// File > Open Set File...: asks for the set file's name, then opens it.
void ask_set_file(Shell& shell);
// What the message loop hands the settings window (its keys, Tab and access keys) and the main
// window's keys first; true when the message was taken.
bool shell_message(Shell& shell, MSG& message);

// The end of the program, once the main window is gone and no job runs: the reader
// notification, then the quit message.
void finish_program(Shell& shell);

}  // namespace tolvane
