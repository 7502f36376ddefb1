// The windowed shell's entry: one instance at a time, then the main window and its message loop.
#include <windows.h>

#include "shell/resources.h"
#include "shell/shell.h"

namespace {

// Present while an instance starts up: from before its class is registered until its main
// window is made and, with a command line, until that job has ended.
constexpr const char* kInstanceAtom = "tolvane 1";

// How long a start waits for an instance that holds the atom to show its main window before it
// takes the atom for one left behind by a start that was killed or crashed.
constexpr DWORD kStaleAtomWait = 2000;
constexpr DWORD kAtomPoll = 50;

void error_box(HINSTANCE instance, int text) {
  MessageBoxA(nullptr, tolvane::load_string(instance, text).c_str(),
              tolvane::load_string(instance, IDS_INITIALIZATION_ERROR).c_str(),
              MB_ICONHAND | MB_OK);
}

// Brings the first instance to the front, with the dialog it shows when it shows one. Only the
// foreground window can be set for a window of another program.
void activate_previous_instance(HWND previous) {
  if (IsIconic(previous)) ShowWindow(previous, SW_RESTORE);
  SetForegroundWindow(GetLastActivePopup(previous));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show_state) {
  // Another start holds the atom: wait until it has started up, or, when no main window of
  // the class appears in time, take the atom as left behind and remove it, so that a start that
  // ended abnormally never keeps the program from starting again.
  ATOM atom = GlobalFindAtomA(kInstanceAtom);
  for (DWORD waited = 0; atom != 0 && waited < kStaleAtomWait; waited += kAtomPoll) {
    Sleep(kAtomPoll);
    atom = GlobalFindAtomA(kInstanceAtom);
  }
  if (atom != 0) {
    if (FindWindowA(tolvane::kMainClassName, tolvane::kMainTitle) != nullptr) {
      // Still starting up: its command-line job runs.
      error_box(instance, IDS_PREVIOUS_INSTANCE);
      return 0;
    }
    // The table counts every addition; remove them all (a few at most).
    for (int i = 0; i < 64 && (atom = GlobalFindAtomA(kInstanceAtom)) != 0; ++i)
      GlobalDeleteAtom(atom);
  }

  if (HWND previous = FindWindowA(tolvane::kMainClassName, tolvane::kMainTitle)) {
    activate_previous_instance(previous);
    return 1;
  }
  const ATOM own_atom = GlobalAddAtomA(kInstanceAtom);

  if (!tolvane::register_main_class(instance)) {
    error_box(instance, IDS_CLASS_ERROR);
    if (own_atom != 0) GlobalDeleteAtom(own_atom);
    return 0;
  }
  tolvane::Shell shell;
  const bool created = tolvane::create_main_window(shell, instance, show_state, command_line);
  if (own_atom != 0) GlobalDeleteAtom(own_atom);
  if (!created) return 0;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (tolvane::shell_message(shell, message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
