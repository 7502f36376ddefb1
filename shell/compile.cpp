// Starting jobs: the Compile dialog, the command line, the sequence around a job that shows its
// log, and the notification of the reader when the program ends.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/host.h"
#include "driver/command_line.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"
#include "platform/win32/reader_notification.h"
#include "shell/resources.h"
#include "shell/shell.h"

namespace tolvane {

namespace {

// The timer that runs on the main window while a job runs.
constexpr UINT_PTR kJobTimer = 1;
constexpr UINT kJobTimerPeriod = 200;

// What each field of the Compile dialog takes.
constexpr int kFieldLimit = 274;

// The longest name the command line takes; a longer one is refused, not cut.
constexpr std::size_t kNameLimit = 259;

// What the window system does for a job between two set files.
class ShellHost : public Host {
 public:
  explicit ShellHost(Shell& shell) : shell_(shell), busy_(LoadCursorA(nullptr, IDC_WAIT)) {}

  bool closing() override { return shell_.closing; }

  // The busy cursor, while the mouse pointer is over the main window. Once it shows, it stays
  // until a window under the pointer sets another, so the pointer's place (a round trip to the
  // display) is only asked for when the cursor is not the busy one.
  void show_busy_cursor() override {
    if (GetCursor() == busy_) return;
    POINT pointer;
    RECT window;
    if (GetCursorPos(&pointer) && GetWindowRect(shell_.main_window, &window) &&
        PtInRect(&window, pointer))
      SetCursor(busy_);
  }

  // Every message waiting in the queue is handled, and the job goes on at once: the window stays
  // responsive, can be closed, and no set file waits for a message to arrive.
  void pump_message() override {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The program's message loop ends on it, once the job has returned.
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

 private:
  Shell& shell_;
  HCURSOR busy_;
};

// Hands the log to the edit control in a 45000-byte block of local memory, which the control
// then owns and shows whole. The block the control had before is given back and freed.
void show_log(Shell& shell, const std::string& text) {
  HLOCAL block = shell.log_block;
  shell.log_block = nullptr;
  if (block == nullptr) block = LocalAlloc(LMEM_MOVEABLE, kLogBlockSize);
  if (block == nullptr) {
    MessageBoxA(shell.main_window, load_string(shell.instance, IDS_NO_MEMORY).c_str(), kMainTitle,
                MB_ICONHAND | MB_OK);
    return;
  }
  auto* start = static_cast<char*>(LocalLock(block));
  // The log never holds more than 44999 bytes: the NUL that ends it always fits.
  const std::size_t length = std::min(text.size(), kLogBlockSize - 1);
  std::memcpy(start, text.data(), length);
  start[length] = '\0';
  LocalUnlock(block);
  const auto shown = reinterpret_cast<HLOCAL>(SendMessageA(shell.edit, EM_GETHANDLE, 0, 0));
  SendMessageA(shell.edit, EM_SETHANDLE, reinterpret_cast<WPARAM>(block), 0);
  if (shown != nullptr && shown != block) LocalFree(shown);
}

// A command line that makes no job, and why.
void refuse_command_line(Shell& shell, const std::string& reason) {
  MessageBoxA(shell.main_window, reason.c_str(), kMainTitle, MB_ICONHAND | MB_OK);
}

// The reader's external control window is told to load the new settings, after a job compiled
// at least one set file: without asking with "/a", otherwise when the user says Yes.
void notify_reader(Shell& shell) {
  HWND reader = find_reader_window();
  if (!shell.compiled || reader == nullptr) return;
  if (!shell.automatic_update &&
      MessageBoxA(nullptr, load_string(shell.instance, IDS_UPDATE_QUESTION).c_str(),
                  load_string(shell.instance, IDS_UPDATE_CAPTION).c_str(),
                  MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  tell_reader_to_update(reader);
}

}  // namespace

void finish_program(Shell& shell) {
  notify_reader(shell);
  PostQuitMessage(0);
}

int run_shell_job(Shell& shell, RunMode run_mode, const std::string& input_name,
                  const std::string& output_name, bool from_dialog) {
  SetWindowTextA(shell.edit, "");
  EnableMenuItem(GetMenu(shell.main_window), IDM_COMPILE, MF_BYCOMMAND | MF_GRAYED);
  // The timer's ticks go to DefWindowProc; they only keep messages coming while a job runs.
  SetTimer(shell.main_window, kJobTimer, kJobTimerPeriod, nullptr);
  const HCURSOR cursor = from_dialog ? GetCursor() : nullptr;

  auto job = std::make_unique<Job>();
  DiskFileSystem disk;
  ShellHost host(shell);
  shell.job_running = true;
  const int compiled = run_job(*job, disk, host, run_mode, input_name, output_name);
  if (compiled != 0) shell.compiled = true;
  shell.job_running = false;

  if (cursor != nullptr) SetCursor(cursor);
  if (shell.closing) {
    // The main window was closed during the job, which has stopped after the set file it
    // worked on: the program ends now.
    finish_program(shell);
    return compiled;
  }
  EnableMenuItem(GetMenu(shell.main_window), IDM_COMPILE, MF_BYCOMMAND | MF_ENABLED);
  KillTimer(shell.main_window, kJobTimer);
  show_log(shell, job->log.text);
  return compiled;
}

INT_PTR CALLBACK compile_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      SetFocus(GetDlgItem(dialog, IDC_INPUT_FILE));
      SendDlgItemMessageA(dialog, IDC_INPUT_FILE, EM_LIMITTEXT, kFieldLimit, 0);
      SendDlgItemMessageA(dialog, IDC_OUTPUT_FILES, EM_LIMITTEXT, kFieldLimit, 0);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDC_INPUT_FILE:
          if (HIWORD(wparam) != EN_CHANGE) return FALSE;
          EnableWindow(GetDlgItem(dialog, IDOK),
                       GetWindowTextLengthA(GetDlgItem(dialog, IDC_INPUT_FILE)) > 0);
          return TRUE;
        case IDOK: {
          // Room for every character a field takes, and the NUL.
          char input[kFieldLimit + 1];
          char output[kFieldLimit + 1];
          GetDlgItemTextA(dialog, IDC_INPUT_FILE, input, sizeof input);
          if (input[0] == '\0') {
            MessageBeep(0);
            return TRUE;
          }
          GetDlgItemTextA(dialog, IDC_OUTPUT_FILES, output, sizeof output);
          const bool search = IsDlgButtonChecked(dialog, IDC_SEARCH_SET_FILES) == BST_CHECKED;
          auto* shell = reinterpret_cast<Shell*>(GetWindowLongPtrA(dialog, DWLP_USER));
          // The dialog is ended (hidden, the main window enabled again) before the job runs
          // inside this handler.
          EndDialog(dialog, 1);
          const RunMode run_mode = search              ? RunMode::search
                                   : output[0] != '\0' ? RunMode::named
                                                       : RunMode::derived;
          run_shell_job(*shell, run_mode, input, output, true);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 1);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void run_command_line(Shell& shell, const char* command_line) {
  const std::vector<std::string> words = split_command_line(command_line);
  // "/e SETFILE" opens the settings window of the set file, and runs no job.
  if (!words.empty() && (words[0] == "/e" || words[0] == "/E")) {
    if (words.size() != 2 || words[1].empty()) {
      refuse_command_line(shell, "tolvanew: /e takes one set file: tolvanew /e SETFILE");
      return;
    }
    open_settings_window(shell, words[1]);
    return;
  }
  const CommandLine line = read_command_line(words);
  if (!line.usage_error.empty()) {
    refuse_command_line(shell, line.usage_error);
    return;
  }
  if (line.input_name.size() > kNameLimit || line.output_name.size() > kNameLimit) {
    refuse_command_line(shell, std::string("tolvane: the ") +
                                   (line.input_name.size() > kNameLimit ? "input" : "output") +
                                   " name is longer than 259 characters");
    return;
  }
  shell.automatic_update = line.automatic_update;
  if (shell.automatic_update &&
      MessageBoxA(shell.main_window,
                  load_string(shell.instance, IDS_AUTOMATIC_UPDATE_QUESTION).c_str(),
                  load_string(shell.instance, IDS_UPDATE_CAPTION).c_str(),
                  MB_ICONQUESTION | MB_YESNO) != IDYES) {
    // The program ends, and no job runs.
    DestroyWindow(shell.main_window);
    return;
  }
  run_shell_job(shell, line.run_mode, line.input_name, line.output_name, false);
  // The program ends after the job, and the reader is told without asking.
  if (shell.automatic_update && !shell.closing) DestroyWindow(shell.main_window);
}

}  // namespace tolvane
