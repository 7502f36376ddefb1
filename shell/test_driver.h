// What the shell's tests drive it with, from a process of their own, as a user or a screen
// reader would reach it: programs started and waited for, windows found by class and title,
// messages sent and posted to controls, texts read back with WM_GETTEXT; and a stand-in for the
// reader's external control window that records every message it gets.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolvane::testing {

// A program beside the test program (tolvanew.exe, tolvane.exe).
std::string program_beside(const std::string& name);

// A started program, ended by force when it still runs as the object goes.
class Program {
 public:
  // Starts `program` with the text after its name and the working directory; with an
  // output_path, standard output and standard error go to that file.
  Program(const std::string& program, const std::string& arguments, const std::string& directory,
          const std::string& output_path = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  // Waits up to `timeout` for the program to end; its exit code, or STILL_ACTIVE.
  DWORD wait(std::chrono::milliseconds timeout);
  bool running();
  // Ends the program at once, as a crash or a kill would.
  void kill();

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// Polls `found` every few milliseconds until it gives true or `timeout` has passed.
bool wait_until(const std::function<bool()>& found, std::chrono::milliseconds timeout);

// A top-level window of the process with this class and title, or nullptr.
HWND find_window(DWORD process_id, const std::string& class_name, const std::string& title);
// The same, waited for.
HWND wait_for_window(DWORD process_id, const std::string& class_name, const std::string& title,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A window's text, read with WM_GETTEXTLENGTH and WM_GETTEXT.
std::string window_text(HWND window);
// The texts of a dialog's static controls that hold text (a message box's text is one).
std::vector<std::string> static_texts(HWND dialog);

// Types the characters into a control, one WM_CHAR each, as a keyboard does.
void type_text(HWND control, const std::string& text);
// Posts a key's press and release to a control; the dialog's message loop sees it.
void press_key(HWND control, WPARAM virtual_key);
// Posts Alt and a letter: the mnemonic of a dialog's label or button.
void press_mnemonic(HWND control, char letter);
// Clicks a button, posted, so that a long job behind it never holds the test.
void click(HWND button);

// The window that has the keyboard focus in the thread that owns `window`.
HWND focus_of(HWND window);

// A window of class "QovExternalControl" titled "External Control", as the running reader has
// one; a thread of its own answers its messages, and every message it gets is recorded.
class FakeReader {
 public:
  struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool sent;  // sent and waited for by another thread, not posted
  };

  FakeReader();
  ~FakeReader();
  FakeReader(const FakeReader&) = delete;
  FakeReader& operator=(const FakeReader&) = delete;

  HWND window() const { return window_; }
  // Every message recorded since the window was made.
  std::vector<Received> received();

 private:
  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void run();

  std::thread thread_;
  HWND window_ = nullptr;
  std::mutex mutex_;
  std::vector<Received> received_;
  bool recording_ = false;
};

}  // namespace tolvane::testing

namespace tolvane::testing {

// The text of a list view's cell (row and column from 0), read through memory of the list's own
// process, as a screen reader reads it.
std::string list_view_text(HWND list, int row, int column);
// The selected row of a list view, or -1.
int list_view_selection(HWND list);
// The text of the selected item of a tree view.
std::string tree_view_selection(HWND tree);
// The label of a dialog's control as a screen reader finds it: a static text just before it, or
// the control's own text for a button.
std::string control_label(HWND control);

}  // namespace tolvane::testing
