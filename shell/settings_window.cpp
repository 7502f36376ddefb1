// The settings window: one set file read back into a tree of its groups and windows, a list of
// the selected node's options with their values and what a new set file holds, and the
// explanation of the selected option; each setting edited in a dialog that checks it as the
// language does, and the changes saved as option lines by the same job as a compile. A modeless
// dialog of standard controls, so that the keyboard reaches everything and a screen reader reads
// it as it is.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <memory>
#include <string>

#include "platform/disk_file_system.h"
#include "readback/set_file_reading.h"
#include "readback/settings_model.h"
#include "shell/resources.h"
#include "shell/shell.h"

namespace tolvane {

namespace {

// Each column of the list: position is the column's number.
constexpr const char* kColumns[] = {"Option", "Value", "New set file", "Changed", "Note"};
constexpr int kColumnWidths[] = {170, 120, 100, 60, 120};

constexpr const char* kCannotBeExpressed = "cannot be expressed";

struct SettingsWindow {
  Shell* shell = nullptr;
  HWND dialog = nullptr;
  std::string path;  // as the user named it
  SetImage image{};
  SettingsModel model;
  std::vector<HTREEITEM> items;  // the tree's item of each node
  int node = 0;                  // the node the list shows
};

SettingsWindow* settings_of(HWND dialog) {
  return reinterpret_cast<SettingsWindow*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

std::string text_of(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A log message as a box shows it: its line ends dropped at the end, CR LF inside.
std::string box_text(const std::string& message) {
  std::string text;
  for (char c : message) {
    if (c == '\n') text += '\r';
    text += c;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

void show_title(SettingsWindow& window) {
  std::string title = "Tolvane - " + window.path;
  if (window.model.changed()) title += " (changed)";
  SetWindowTextA(window.dialog, title.c_str());
}

const SettingRow* selected_row(SettingsWindow& window, int* index = nullptr) {
  HWND list = GetDlgItem(window.dialog, IDC_SETTINGS);
  const auto row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  const auto& rows = window.model.nodes[static_cast<std::size_t>(window.node)].rows;
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
  if (index != nullptr) *index = row;
  return &rows[static_cast<std::size_t>(row)];
}

void show_explanation(SettingsWindow& window) {
  const SettingRow* row = selected_row(window);
  const std::string text = row != nullptr ? setting_explanation(*row) : std::string();
  SetDlgItemTextA(window.dialog, IDC_EXPLANATION, text.c_str());
}

void set_cell(HWND list, int row, int column, const std::string& text) {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void show_row(HWND list, int index, const SettingRow& row) {
  set_cell(list, index, 1, row.value);
  set_cell(list, index, 2, row.new_value);
  set_cell(list, index, 3, row.changed ? "changed" : "");
  set_cell(list, index, 4, row.cannot_be_expressed ? kCannotBeExpressed : "");
}

void select_row(HWND list, int row) {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The list shows the node's options, the first one or `row` selected.
void show_node(SettingsWindow& window, int node, int row = 0) {
  window.node = node;
  HWND list = GetDlgItem(window.dialog, IDC_SETTINGS);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  const auto& rows = window.model.nodes[static_cast<std::size_t>(node)].rows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(r);
    item.pszText = const_cast<char*>(rows[r].name.c_str());
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    show_row(list, static_cast<int>(r), rows[r]);
  }
  if (!rows.empty()) select_row(list, row);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  show_explanation(window);
}

// The tree of nodes, every window under its kind, the first node selected.
void show_tree(SettingsWindow& window) {
  HWND tree = GetDlgItem(window.dialog, IDC_GROUPS);
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  window.items.clear();
  for (std::size_t n = 0; n < window.model.nodes.size(); ++n) {
    const SettingsNode& node = window.model.nodes[n];
    TVINSERTSTRUCTA insert{};
    insert.hParent =
        node.parent < 0 ? TVI_ROOT : window.items[static_cast<std::size_t>(node.parent)];
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(node.title.c_str());
    insert.item.lParam = static_cast<LPARAM>(n);
    window.items.push_back(reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert))));
  }
  if (!window.items.empty())
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(window.items[0]));
  show_node(window, 0);
}

// The set file read again, after a save: its values as they now are, no changes pending.
bool read_again(SettingsWindow& window, std::string& message) {
  DiskFileSystem disk;
  SetImage image{};
  const SetFileRead read = read_set_file(disk, window.path, image);
  if (read != SetFileRead::ok) {
    message = set_file_read_message(read, window.path);
    return false;
  }
  window.image = image;
  window.model = read_settings(window.image);
  return true;
}

// The edit dialog's state, for its procedure.
struct EditState {
  SettingsWindow* window;
  const SettingRow* row;
  ValueForm form;
};

std::string window_name(const SettingRow& row) {
  return row.user_window ? std::to_string(row.window)
                         : std::string(1, static_cast<char>(row.window));
}

void set_value_error(HWND dialog, const std::string& error) {
  SetDlgItemTextA(dialog, IDC_VALUE_ERROR, error.c_str());
}

// The end of OK in a dialog of one field: no error ends the dialog; an error goes beside the
// field (`error_label`), and the focus back into the field with its text selected, so that a
// screen reader reads both and the user types over it. Nothing has changed.
INT_PTR accept_or_refuse(HWND dialog, HWND field, int error_label, const std::string& error) {
  if (error.empty()) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  SetDlgItemTextA(dialog, error_label, error.c_str());
  MessageBeep(MB_ICONHAND);
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
  return TRUE;
}

INT_PTR CALLBACK edit_setting_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<EditState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<EditState*>(lparam);
      const SettingRow& row = *state->row;
      SetDlgItemTextA(dialog, IDC_OPTION_NAME, row.name.c_str());
      SetDlgItemTextA(dialog, IDC_OPTION_EXPLANATION, setting_explanation(row).c_str());
      SetDlgItemTextA(dialog, IDC_VALUE_LABEL, state->form.label.c_str());
      HWND field;
      if (state->form.editor == ValueEditor::keywords) {
        // The list of words takes the field's place, so that the label's key reaches it.
        DestroyWindow(GetDlgItem(dialog, IDC_VALUE));
        field = GetDlgItem(dialog, IDC_VALUE_CHOICE);
        int chosen = -1;
        for (const std::string& word : state->form.keywords) {
          const auto at = static_cast<int>(
              SendMessageA(field, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.c_str())));
          if (lstrcmpiA(word.c_str(), row.value.c_str()) == 0) chosen = at;
        }
        SendMessageA(field, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
      } else {
        DestroyWindow(GetDlgItem(dialog, IDC_VALUE_CHOICE));
        field = GetDlgItem(dialog, IDC_VALUE);
        if (state->form.width > 0)
          SendMessageA(field, EM_LIMITTEXT, static_cast<WPARAM>(state->form.width), 0);
        // A value no line gives is replaced, never offered as the field's text.
        if (!row.cannot_be_expressed) SetWindowTextA(field, row.value.c_str());
        SendMessageA(field, EM_SETSEL, 0, -1);
      }
      if (row.window_option != 0) {
        SetDlgItemTextA(dialog, IDC_WINDOWS, window_name(row).c_str());
      } else {
        DestroyWindow(GetDlgItem(dialog, IDC_WINDOWS_LABEL));
        DestroyWindow(GetDlgItem(dialog, IDC_WINDOWS));
      }
      SetFocus(field);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDC_VALUE:
          // A key notation is checked as it is typed; the error shows beside the field.
          if (HIWORD(wparam) == EN_CHANGE && state != nullptr &&
              state->form.editor == ValueEditor::key_notation) {
            const std::string value = text_of(GetDlgItem(dialog, IDC_VALUE));
            set_value_error(dialog, value.empty() ? std::string()
                                                  : check_setting(state->window->image,
                                                                  state->row->name, value));
            return TRUE;
          }
          return FALSE;
        case IDOK: {
          HWND field = GetDlgItem(dialog, IDC_VALUE);
          if (field == nullptr) field = GetDlgItem(dialog, IDC_VALUE_CHOICE);
          const std::string value = text_of(field);
          HWND windows = GetDlgItem(dialog, IDC_WINDOWS);
          const std::string selector = windows != nullptr ? text_of(windows) : std::string();
          return accept_or_refuse(dialog, field, IDC_VALUE_ERROR,
                                  change_setting(state->window->model, state->window->image,
                                                 *state->row, selector, value));
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

void edit_selected(SettingsWindow& window) {
  int index = 0;
  const SettingRow* row = selected_row(window, &index);
  if (row == nullptr) {
    MessageBeep(0);
    return;
  }
  EditState state{&window, row, value_form(*row)};
  HWND dialog = window.dialog;
  const INT_PTR ended = DialogBoxParamA(window.shell->instance, "EditSettingBox", dialog,
                                        edit_setting_proc, reinterpret_cast<LPARAM>(&state));
  // Closing the main window meanwhile destroyed this window, and `window` with it.
  if (!IsWindow(dialog) || ended != IDOK) return;
  // A range may have changed other windows' rows too: the list is shown again as it stands.
  show_node(window, window.node, index);
  show_title(window);
  SetFocus(GetDlgItem(window.dialog, IDC_SETTINGS));
}

// A dialog of one name: its procedure checks nothing itself but hands the name to `accept`,
// which gives an error to show under the field or ends the dialog.
struct NameState {
  std::string name;
  bool every_option = false;
  std::string (*accept)(SettingsWindow* window, NameState& state) = nullptr;
  SettingsWindow* window = nullptr;
  std::string result;  // what the accepted name gave
};

INT_PTR CALLBACK name_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<NameState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      SendDlgItemMessageA(dialog, IDC_FILE_NAME, EM_LIMITTEXT, MAX_PATH - 1, 0);
      SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK: {
          HWND field = GetDlgItem(dialog, IDC_FILE_NAME);
          state->name = text_of(field);
          state->every_option = IsDlgButtonChecked(dialog, IDC_EVERY_OPTION) == BST_CHECKED;
          const std::string error =
              state->name.empty() ? std::string("Type a name first.")
                                  : (state->accept != nullptr ? state->accept(state->window, *state)
                                                              : std::string());
          return accept_or_refuse(dialog, field, IDC_FILE_ERROR, box_text(error));
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// True when the name was accepted and the owner still exists (closing the main window
// destroys the settings window with it).
bool ask_name(Shell& shell, HWND owner, const char* dialog, NameState& state) {
  const INT_PTR ended = DialogBoxParamA(shell.instance, dialog, owner, name_dialog_proc,
                                        reinterpret_cast<LPARAM>(&state));
  return ended == IDOK && IsWindow(owner);
}

// Find Option: the option of that name, or else the first whose name holds the text, letter
// case aside.
std::string find_option(SettingsWindow* window, NameState& state) {
  int node = 0;
  int row = 0;
  if (!find_setting(window->model, state.name, node, row)) {
    std::string wanted = state.name;
    CharLowerA(wanted.data());
    bool found = false;
    for (std::size_t n = 0; n < window->model.nodes.size() && !found; ++n)
      for (std::size_t r = 0; r < window->model.nodes[n].rows.size() && !found; ++r) {
        std::string name = window->model.nodes[n].rows[r].name;
        CharLowerA(name.data());
        if (name.find(wanted) == std::string::npos) continue;
        node = static_cast<int>(n);
        row = static_cast<int>(r);
        found = true;
      }
    if (!found) return "No option is named " + state.name + ".";
  }
  HWND tree = GetDlgItem(window->dialog, IDC_GROUPS);
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET,
               reinterpret_cast<LPARAM>(window->items[static_cast<std::size_t>(node)]));
  show_node(*window, node, row);
  return {};
}

std::string save_as_text(SettingsWindow* window, NameState& state) {
  DiskFileSystem disk;
  const CommandOutput dumped = run_dump(disk, window->path, state.name, state.every_option);
  if (dumped.status == 2) return dumped.err;
  state.result = dumped.err;  // the count of values that cannot be expressed
  return {};
}

std::string compare_with(SettingsWindow* window, NameState& state) {
  DiskFileSystem disk;
  const CommandOutput compared = run_diff(disk, window->path, state.name);
  if (compared.status == 2) return compared.err.empty() ? compared.out : compared.err;
  state.result = compared.status == 0 ? "No differences.\n" : compared.out;
  return {};
}

INT_PTR CALLBACK comparison_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* state = reinterpret_cast<const NameState*>(lparam);
      SetDlgItemTextA(dialog, IDC_COMPARISON, box_text(state->result).c_str());
      const std::string title = "Comparison - " + state->window->path + " and " + state->name;
      SetWindowTextA(dialog, title.c_str());
      SetFocus(GetDlgItem(dialog, IDC_COMPARISON));
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL || LOWORD(wparam) == IDOK) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// The changes as option lines in a text file of their own, compiled into the set file by the
// job of a compile: the set file under the job's hold, written whole or left as it was, the log
// shown in the main window. False when the changes are still to be saved.
bool save(SettingsWindow& window) {
  if (!window.model.changed()) return true;
  // A job of the Compile dialog runs, and this came through its message pump: one job at a time.
  if (window.shell->job_running) {
    MessageBeep(MB_ICONHAND);
    return false;
  }
  // A compile takes an output name without an extension as the pattern NAME.0*, which could
  // write other set files than this one: such a file is shown, never saved.
  const std::size_t name_start = window.path.find_last_of("\\/:") + 1;
  const std::string name = window.path.substr(name_start);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot + 1 == name.size()) {
    const std::string reason = "The changes cannot be saved: " + window.path +
                               " has no extension, and a compile into it would write every " +
                               window.path + ".0* instead.";
    MessageBoxA(window.dialog, reason.c_str(), kMainTitle, MB_ICONHAND | MB_OK);
    return false;
  }
  // The text file of the changes, in a folder of its own in the temporary folder, named after
  // the set file so that the log names it plainly: "APP.000 changes.t00 compiled to ...".
  char temporary[MAX_PATH];
  char folder[MAX_PATH];
  if (GetTempPathA(MAX_PATH, temporary) == 0 ||
      GetTempFileNameA(temporary, "tlv", 0, folder) == 0 || !DeleteFileA(folder) ||
      !CreateDirectoryA(folder, nullptr)) {
    MessageBoxA(window.dialog, "No temporary file can be made for the changes.", kMainTitle,
                MB_ICONHAND | MB_OK);
    return false;
  }
  const std::string text_path = std::string(folder) + "\\" + name + " changes.t00";
  const std::string text = settings_text(window.model);
  HANDLE file = CreateFileA(text_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY, nullptr);
  DWORD written = 0;
  const bool whole =
      file != INVALID_HANDLE_VALUE &&
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  const auto remove_text = [&] {
    DeleteFileA(text_path.c_str());
    RemoveDirectoryA(folder);
  };
  if (!whole) {
    remove_text();
    MessageBoxA(window.dialog, "The changes cannot be written into a temporary file.", kMainTitle,
                MB_ICONHAND | MB_OK);
    return false;
  }
  HWND dialog = window.dialog;
  Shell& shell = *window.shell;
  const int compiled = run_shell_job(shell, RunMode::named, text_path, window.path, false);
  remove_text();
  // Closing the main window during the job destroyed this window too.
  if (!IsWindow(dialog)) return false;
  if (compiled == 0) {
    MessageBoxA(dialog, "The changes were not saved: the log in the main window says why.",
                kMainTitle, MB_ICONHAND | MB_OK);
    return false;
  }
  std::string message;
  if (!read_again(window, message)) {
    MessageBoxA(dialog, box_text(message).c_str(), kMainTitle, MB_ICONHAND | MB_OK);
    return true;
  }
  const int node = window.node;
  int row = 0;
  selected_row(window, &row);
  show_tree(window);
  if (static_cast<std::size_t>(node) < window.items.size()) {
    SendMessageA(GetDlgItem(dialog, IDC_GROUPS), TVM_SELECTITEM, TVGN_CARET,
                 reinterpret_cast<LPARAM>(window.items[static_cast<std::size_t>(node)]));
    show_node(window, node, row);
  }
  show_title(window);
  return true;
}

// Escape, Close or the system menu: with unsaved changes the user is asked first.
void close_window(SettingsWindow& window) {
  if (window.model.changed()) {
    const std::string question =
        "The settings of " + window.path + " have changed. Save them before closing?";
    const int answer =
        MessageBoxA(window.dialog, question.c_str(), kMainTitle, MB_ICONQUESTION | MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDYES && !save(window)) return;
    if (!IsWindow(window.dialog)) return;
  }
  DestroyWindow(window.dialog);
}

// F6 and Shift+F6: the tree, the list and the explanation in turn.
void move_pane(SettingsWindow& window, int step) {
  const int panes[] = {IDC_GROUPS, IDC_SETTINGS, IDC_EXPLANATION};
  HWND focus = GetFocus();
  int at = 0;
  for (int i = 0; i < 3; ++i)
    if (GetDlgItem(window.dialog, panes[i]) == focus) at = i;
  SetFocus(GetDlgItem(window.dialog, panes[(at + 3 + step) % 3]));
}

void init_columns(HWND list) {
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (int c = 0; c < 5; ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(kColumns[c]);
    column.cx = kColumnWidths[c];
    column.iSubItem = c;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c),
                 reinterpret_cast<LPARAM>(&column));
  }
}

INT_PTR CALLBACK settings_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  SettingsWindow* window = settings_of(dialog);
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      window = reinterpret_cast<SettingsWindow*>(lparam);
      window->dialog = dialog;
      init_columns(GetDlgItem(dialog, IDC_SETTINGS));
      show_tree(*window);
      show_title(*window);
      SetFocus(GetDlgItem(dialog, IDC_GROUPS));
      return FALSE;
    case WM_NOTIFY: {
      if (window == nullptr) return FALSE;
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->idFrom == IDC_GROUPS && header->code == TVN_SELCHANGEDA) {
        const auto* change = reinterpret_cast<const NMTREEVIEWA*>(lparam);
        show_node(*window, static_cast<int>(change->itemNew.lParam));
        return TRUE;
      }
      if (header->idFrom == IDC_SETTINGS && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
        if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0)
          show_explanation(*window);
        return TRUE;
      }
      if (header->idFrom == IDC_SETTINGS && header->code == NM_DBLCLK) {
        edit_selected(*window);
        return TRUE;
      }
      return FALSE;
    }
    case WM_COMMAND:
      if (window == nullptr) return FALSE;
      switch (LOWORD(wparam)) {
        case IDOK:  // Enter where the default button does not take it
        case IDC_EDIT_SETTING:
          edit_selected(*window);
          return TRUE;
        case IDC_SAVE:
          save(*window);
          return TRUE;
        case IDC_SAVE_AS_TEXT: {
          NameState state;
          state.accept = save_as_text;
          state.window = window;
          if (ask_name(*window->shell, dialog, "SaveAsTextBox", state) && !state.result.empty())
            MessageBoxA(dialog, box_text(state.result).c_str(), kMainTitle,
                        MB_ICONINFORMATION | MB_OK);
          return TRUE;
        }
        case IDC_COMPARE_WITH: {
          NameState state;
          state.accept = compare_with;
          state.window = window;
          if (ask_name(*window->shell, dialog, "CompareWithBox", state))
            DialogBoxParamA(window->shell->instance, "ComparisonBox", dialog, comparison_proc,
                            reinterpret_cast<LPARAM>(&state));
          return TRUE;
        }
        case IDM_FIND_OPTION: {
          NameState state;
          state.accept = find_option;
          state.window = window;
          if (ask_name(*window->shell, dialog, "FindOptionBox", state))
            SetFocus(GetDlgItem(dialog, IDC_SETTINGS));
          return TRUE;
        }
        case IDM_NEXT_PANE:
          move_pane(*window, 1);
          return TRUE;
        case IDM_PREVIOUS_PANE:
          move_pane(*window, -1);
          return TRUE;
        case IDCANCEL:
          close_window(*window);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      if (window != nullptr) close_window(*window);
      return TRUE;
    case WM_DESTROY:
      if (window != nullptr && window->shell->settings == dialog) window->shell->settings = nullptr;
      return FALSE;
    case WM_NCDESTROY:
      delete window;
      SetWindowLongPtrA(dialog, DWLP_USER, 0);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

bool open_settings_window(Shell& shell, const std::string& path) {
  auto window = std::make_unique<SettingsWindow>();
  window->shell = &shell;
  window->path = path;
  DiskFileSystem disk;
  const SetFileRead read = read_set_file(disk, path, window->image);
  if (read != SetFileRead::ok) {
    // The message a job gives for the file, which names it by its whole path, and nothing opens.
    char whole[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, whole, nullptr);
    const std::string named = length > 0 && length < MAX_PATH ? std::string(whole, length) : path;
    MessageBoxA(shell.main_window, box_text(set_file_read_message(read, named)).c_str(), kMainTitle,
                MB_ICONHAND | MB_OK);
    return false;
  }
  window->model = read_settings(window->image);
  // One set file at a time: the window open now closes first, asking about its changes.
  if (shell.settings != nullptr) {
    SendMessageA(shell.settings, WM_CLOSE, 0, 0);
    if (shell.settings != nullptr) return false;
  }
  SettingsWindow* made = window.release();
  HWND dialog = CreateDialogParamA(shell.instance, "SettingsBox", shell.main_window, settings_proc,
                                   reinterpret_cast<LPARAM>(made));
  if (dialog == nullptr) {
    delete made;
    MessageBoxA(shell.main_window, load_string(shell.instance, IDS_WINDOW_ERROR).c_str(),
                kMainTitle, MB_ICONHAND | MB_OK);
    return false;
  }
  shell.settings = dialog;
  ShowWindow(dialog, SW_SHOW);
  return true;
}

void ask_set_file(Shell& shell) {
  NameState state;
  if (!ask_name(shell, shell.main_window, "OpenSetFileBox", state)) return;
  open_settings_window(shell, state.name);
}

bool shell_message(Shell& shell, MSG& message) {
  if (shell.settings != nullptr &&
      (message.hwnd == shell.settings || IsChild(shell.settings, message.hwnd))) {
    if (shell.settings_keys != nullptr &&
        TranslateAcceleratorA(shell.settings, shell.settings_keys, &message))
      return true;
    if (IsDialogMessageA(shell.settings, &message)) return true;
  }
  if (shell.main_keys != nullptr &&
      (message.hwnd == shell.main_window || IsChild(shell.main_window, message.hwnd)) &&
      TranslateAcceleratorA(shell.main_window, shell.main_keys, &message))
    return true;
  return false;
}

}  // namespace tolvane
