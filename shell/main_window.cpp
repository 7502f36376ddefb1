// The main window: a read-only view of the last job's log over the whole client area, the menu
// with Compile, Exit and About, and the About box.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "shell/resources.h"
#include "shell/shell.h"

namespace tolvane {

namespace {

void error_box(HINSTANCE instance, int text) {
  MessageBoxA(nullptr, load_string(instance, text).c_str(),
              load_string(instance, IDS_INITIALIZATION_ERROR).c_str(), MB_ICONHAND | MB_OK);
}

Shell* shell_of(HWND window) {
  return reinterpret_cast<Shell*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace

std::string load_string(HINSTANCE instance, int id) {
  char text[256];
  const int length = LoadStringA(instance, static_cast<UINT>(id), text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool register_main_class(HINSTANCE instance) {
  WNDCLASSA window_class{};
  window_class.style = 0;
  window_class.lpfnWndProc = main_window_proc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, "Tolvane");
  // No cursor of its own: the shell sets the busy cursor during a job, and it stays until
  // something sets another.
  window_class.hCursor = nullptr;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszMenuName = "TOLVANEMENU";
  window_class.lpszClassName = kMainClassName;
  return RegisterClassA(&window_class) != 0;
}

bool create_main_window(Shell& shell, HINSTANCE instance, int show_state,
                        const char* command_line) {
  shell.instance = instance;
  // The tree and the list of the settings window.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  shell.main_keys = LoadAcceleratorsA(instance, "TOLVANEKEYS");
  shell.settings_keys = LoadAcceleratorsA(instance, "SETTINGSKEYS");
  shell.main_window =
      CreateWindowA(kMainClassName, kMainTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &shell);
  if (shell.main_window == nullptr) {
    error_box(instance, IDS_WINDOW_ERROR);
    return false;
  }
  RECT client;
  GetClientRect(shell.main_window, &client);
  shell.edit = CreateWindowA("Edit", "",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY,
                             0, 0, client.right, client.bottom, shell.main_window, nullptr,
                             instance, nullptr);
  if (shell.edit == nullptr) {
    error_box(instance, IDS_WINDOW_ERROR);
    DestroyWindow(shell.main_window);
    return false;
  }
  shell.log_block = LocalAlloc(LMEM_MOVEABLE, kLogBlockSize);
  if (shell.log_block == nullptr) {
    error_box(instance, IDS_NO_MEMORY);
    DestroyWindow(shell.main_window);
    return false;
  }
  ShowWindow(shell.main_window, show_state);
  UpdateWindow(shell.main_window);

  if (command_line != nullptr && command_line[0] != '\0')
    run_command_line(shell, command_line);
  else
    PostMessageA(shell.main_window, WM_COMMAND, IDM_COMPILE, 0);
  return true;
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Shell* shell = shell_of(window);
  if (shell == nullptr) return DefWindowProcA(window, message, wparam, lparam);

  switch (message) {
    case WM_DESTROY:
      shell->closing = true;
      if (shell->log_block != nullptr) shell->log_block = LocalFree(shell->log_block);
      // A job that runs now stops before its next set file; the reader is asked about once it
      // has returned, so that the set files it compiled until then count, and the program ends
      // after that.
      if (!shell->job_running) finish_program(*shell);
      return 0;
    case WM_SIZE:
      if (shell->edit != nullptr)
        MoveWindow(shell->edit, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_SETFOCUS:
      if (shell->edit != nullptr) SetFocus(shell->edit);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDM_COMPILE:
          // The greyed menu item keeps the menu from starting a second job; a command sent
          // while a job runs is let go the same way.
          if (!shell->job_running)
            DialogBoxParamA(shell->instance, "CompileBox", window, compile_dialog_proc,
                            reinterpret_cast<LPARAM>(shell));
          return 0;
        case IDM_OPEN_SET_FILE:
          if (!shell->job_running) ask_set_file(*shell);
          return 0;
        case IDM_EXIT:
          DestroyWindow(window);
          return 0;
        case IDM_ABOUT:
          DialogBoxParamA(shell->instance, "AboutBox", window, about_dialog_proc, 0);
          return 0;
      }
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      // OK, Enter or Escape.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace tolvane
