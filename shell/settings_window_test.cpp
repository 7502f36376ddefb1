// The settings window of tolvanew.exe, driven by keys alone as its users drive it: a set file
// opened, an option reached, changed in the edit dialog and saved; every set file it saves is
// compared byte for byte with the console program's compile of the same line into a copy.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/set_image.h"
#include "driver/option_language.h"
#include "language/dispatcher.h"
#include "shell/resources.h"
#include "shell/shell_fixture_test.h"
#include "shell/test_driver.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::Program;
using testing::read_file;
using testing::write_file;

using testing::kDialogClass;
constexpr const char* kTitle = "Tolvane - APP.000";
constexpr const char* kChangedTitle = "Tolvane - APP.000 (changed)";
// The settings of the set file the tests open: a few that differ from a new set file.
constexpr const char* kTextFile = "Screen_Pitch = 4\r\nRepeat_Filter = Say_Repeats\r\n";

class SettingsWindowTest : public testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (IsSkipped()) return;
    write_file(sets("APP.T00"), kTextFile);
    console("APP");
    // The copy that the console compiles the same line into.
    std::filesystem::copy_file(sets("APP.000"), sets("COPY.000"));
  }
  // The shell opened on APP.000, its settings window with the focus in the tree.
  HWND open_settings(Program& shell) {
    HWND settings = dialog(shell, kTitle);
    if (settings == nullptr) return nullptr;
    EXPECT_TRUE(testing::wait_until(
        [&] { return testing::focus_of(settings) == GetDlgItem(settings, IDC_GROUPS); }, 10s));
    return settings;
  }

  // The line compiled by the console into COPY.000.
  std::string console_compile(const std::string& line) {
    write_file(sets("LINE.T00"), line + "\r\n");
    console("LINE COPY.000");
    return read_file(sets("COPY.000"));
  }

  // A key, and the wait until the window's focus is where it should be.
  static void key(HWND settings, WPARAM virtual_key) {
    testing::press_key(testing::focus_of(settings), virtual_key);
  }
  static void wait_for_focus(HWND window, HWND control) {
    EXPECT_TRUE(testing::wait_until([&] { return testing::focus_of(window) == control; }, 10s))
        << testing::control_label(control);
  }
  // Down in the list until the option's row is selected.
  static bool move_to_row(HWND settings, const std::string& option) {
    HWND list = GetDlgItem(settings, IDC_SETTINGS);
    for (int presses = 0; presses < 300; ++presses) {
      const int row = testing::list_view_selection(list);
      if (row >= 0 && testing::list_view_text(list, row, 0) == option) return true;
      testing::press_key(list, VK_DOWN);
      testing::wait_until([&] { return testing::list_view_selection(list) != row; }, 2s);
    }
    return false;
  }
  // Down (and Right to open a kind of window) in the tree until the node is selected.
  static bool move_to_node(HWND settings, const std::string& title, bool open_kind = false) {
    HWND tree = GetDlgItem(settings, IDC_GROUPS);
    for (int presses = 0; presses < 100; ++presses) {
      const std::string selected = testing::tree_view_selection(tree);
      if (selected == title) return true;
      const bool kind = selected == "User windows" || selected == "Hyperactive windows";
      testing::press_key(tree, open_kind && kind ? VK_RIGHT : VK_DOWN);
      if (open_kind && kind) testing::press_key(tree, VK_DOWN);
      testing::wait_until([&] { return testing::tree_view_selection(tree) != selected; }, 2s);
    }
    return false;
  }
  // Enter on the selected row: the edit dialog, with the focus in its value field.
  HWND edit_selected(Program& shell, HWND settings) {
    key(settings, VK_RETURN);
    HWND edit = dialog(shell, "Edit Setting");
    if (edit == nullptr) return nullptr;
    EXPECT_TRUE(testing::wait_until([&] { return testing::focus_of(edit) != nullptr; }, 10s));
    return edit;
  }
  // From the tree, Tab to the list, Down to the option's row and Enter: its edit dialog.
  HWND edit_row(Program& shell, HWND settings, const std::string& option) {
    key(settings, VK_TAB);
    if (!move_to_row(settings, option)) {
      ADD_FAILURE() << "no row " << option;
      return nullptr;
    }
    return edit_selected(shell, settings);
  }
  // The value typed over the field's selected text.
  static void type_value(HWND edit, const std::string& value) {
    HWND field = GetDlgItem(edit, IDC_VALUE);
    wait_for_focus(edit, field);
    testing::type_text(field, value);
    EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(field) == value; }, 10s))
        << testing::window_text(field);
  }
  // Save by its access key; the log of the job shows in the main window.
  std::string save(Program& shell, HWND settings) {
    HWND main = testing::wait_for_window(shell.id(), "TolvaneClass", "Tolvane");
    HWND view = FindWindowExA(main, nullptr, "Edit", nullptr);
    testing::press_mnemonic(testing::focus_of(settings), 's');
    std::string log;
    testing::wait_until([&] { return !(log = testing::window_text(view)).empty(); }, 60s);
    EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(settings) == kTitle; }, 20s))
        << testing::window_text(settings);
    return log;
  }
};

TEST_F(SettingsWindowTest, ASetFileOpensWithItsGroupsValuesAndExplanation) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  HWND tree = GetDlgItem(settings, IDC_GROUPS);
  HWND list = GetDlgItem(settings, IDC_SETTINGS);
  HWND explanation = GetDlgItem(settings, IDC_EXPLANATION);
  EXPECT_EQ(testing::tree_view_selection(tree), "Screen options");
  // Every group of the dump is a node of the tree, each window under its kind.
  EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 11 + 50 + 26);
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 5);

  // The keyboard alone: Tab to the list, Down to Screen_Rate.
  key(settings, VK_TAB);
  wait_for_focus(settings, list);
  ASSERT_TRUE(move_to_row(settings, "Screen_Rate"));
  const int rate = testing::list_view_selection(list);
  EXPECT_EQ(testing::list_view_text(list, rate, 1), "30");
  EXPECT_EQ(testing::list_view_text(list, rate, 2), "30");
  EXPECT_EQ(testing::list_view_text(list, rate, 3), "");
  // The explanation is what the console's --options prints for the option.
  const std::string explained = console("--options Screen_Rate");
  EXPECT_NE(
      explained.find("Screen_Rate: Sets the rate of the screen voice. Values: a number from 1 to"),
      std::string::npos)
      << explained;
  EXPECT_TRUE(
      testing::wait_until([&] { return testing::window_text(explanation) == explained; }, 10s))
      << testing::window_text(explanation) << "\n"
      << explained;
  ASSERT_TRUE(move_to_row(settings, "Screen_Pitch"));
  EXPECT_EQ(testing::list_view_text(list, testing::list_view_selection(list), 1), "4");

  // F6 moves between the panes.
  key(settings, VK_F6);
  wait_for_focus(settings, explanation);
  key(settings, VK_F6);
  wait_for_focus(settings, tree);

  // Escape with nothing changed closes at once; the main window stays.
  key(settings, VK_ESCAPE);
  EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(settings); }, 10s));
  EXPECT_TRUE(shell.running());
}

TEST_F(SettingsWindowTest, ScreenRateChangedTo55AndSavedIsTheConsolesCompile) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  HWND edit = edit_row(shell, settings, "Screen_Rate");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(testing::window_text(GetDlgItem(edit, IDC_OPTION_NAME)), "Screen_Rate");
  EXPECT_EQ(testing::window_text(GetDlgItem(edit, IDC_VALUE_LABEL)),
            "&Value, a number from 1 to 100:");
  EXPECT_EQ(testing::window_text(GetDlgItem(edit, IDC_VALUE)), "30");
  // Not a window's option: no windows to apply it to.
  EXPECT_EQ(GetDlgItem(edit, IDC_WINDOWS), nullptr);
  type_value(edit, "55");
  testing::press_key(GetDlgItem(edit, IDC_VALUE), VK_RETURN);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));

  HWND list = GetDlgItem(settings, IDC_SETTINGS);
  EXPECT_TRUE(
      testing::wait_until([&] { return testing::window_text(settings) == kChangedTitle; }, 10s));
  const int rate = testing::list_view_selection(list);
  EXPECT_EQ(testing::list_view_text(list, rate, 0), "Screen_Rate");
  EXPECT_EQ(testing::list_view_text(list, rate, 1), "55");
  EXPECT_EQ(testing::list_view_text(list, rate, 3), "changed");
  // Nothing is written until it is saved.
  EXPECT_EQ(read_file(sets("APP.000")), read_file(sets("COPY.000")));

  // The log of the job, which names the text of the changes after the set file.
  const std::string log = save(shell, settings);
  EXPECT_NE(log.find("\\APP.000 changes.t00 compiled to S:\\SETS\\APP.000 with 0 errors and 0 "
                     "warnings.\r\n1 out of 1 file(s) were compiled.\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(read_file(sets("APP.000")), console_compile("Screen_Rate = 55"));
  EXPECT_EQ(testing::list_view_text(list, testing::list_view_selection(list), 3), "");

  // The reader is offered the new settings at the end, as after a compile.
  testing::FakeReader reader;
  PostMessageA(testing::wait_for_window(shell.id(), "TolvaneClass", "Tolvane"), WM_COMMAND,
               IDM_EXIT, 0);
  HWND box = dialog(shell, "Update Orvanex");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(testing::static_texts(box),
            std::vector<std::string>{"Do you wish to update Orvanex with the new settings?"});
  testing::click(GetDlgItem(box, IDYES));
  EXPECT_EQ(shell.wait(20s), 0u);
  int updates = 0;
  for (const testing::FakeReader::Received& received : reader.received())
    if (received.message == WM_USER) ++updates;
  EXPECT_EQ(updates, 1);
}

// Ctrl+F, as its menu command: an option by its name or a part of it, or the error under the
// field.
TEST_F(SettingsWindowTest, FindReachesAnOptionByItsNameOrAPartOfIt) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  HWND list = GetDlgItem(settings, IDC_SETTINGS);
  HWND tree = GetDlgItem(settings, IDC_GROUPS);
  struct Case {
    const char* typed;
    const char* node;
    const char* option;
  };
  for (const Case& c : {Case{"window#b_trigger_on", "Window B", "Window#B_Trigger_On"},
                        Case{"detect_caret", "Hot keys", "Autodetect_Caret"}}) {
    PostMessageA(settings, WM_COMMAND, IDM_FIND_OPTION, 0);
    HWND find = dialog(shell, "Find Option");
    ASSERT_NE(find, nullptr);
    HWND field = GetDlgItem(find, IDC_FILE_NAME);
    if (std::string(c.typed) == "detect_caret") {
      // No option is named so: the error shows and the dialog stays.
      testing::type_text(field, "Nosuch");
      testing::press_key(field, VK_RETURN);
      EXPECT_TRUE(testing::wait_until(
          [&] {
            return testing::window_text(GetDlgItem(find, IDC_FILE_ERROR)) ==
                   "No option is named Nosuch.";
          },
          10s));
      SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    }
    testing::type_text(field, c.typed);
    EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(field) == c.typed; }, 10s));
    testing::press_key(field, VK_RETURN);
    ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(find); }, 10s));
    wait_for_focus(settings, list);
    EXPECT_EQ(testing::tree_view_selection(tree), c.node);
    EXPECT_EQ(testing::list_view_text(list, testing::list_view_selection(list), 0), c.option);
  }
}

// A value no line gives shows as stored, marked; its edit dialog offers the option's words and
// none of them chosen.
TEST_F(SettingsWindowTest, AValueThatCannotBeExpressedIsShownAsStoredAndMarked) {
  std::string bytes = read_file(sets("APP.000"));
  int index = 0;
  const OptionGroup* group = find_plain_option(orvanex_language(), "repeat_filter", index);
  ASSERT_NE(group, nullptr);
  const std::size_t field = group->block + group->rules[static_cast<std::size_t>(index)].field;
  bytes[field] = 9;
  bytes[field + 1] = 0;
  write_file(sets("APP.000"), bytes);
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  key(settings, VK_TAB);
  ASSERT_TRUE(move_to_row(settings, "Repeat_Filter"));
  HWND list = GetDlgItem(settings, IDC_SETTINGS);
  const int row = testing::list_view_selection(list);
  EXPECT_EQ(testing::list_view_text(list, row, 1), "9");
  EXPECT_EQ(testing::list_view_text(list, row, 2), "Off");
  EXPECT_EQ(testing::list_view_text(list, row, 4), "cannot be expressed");
  HWND edit = edit_selected(shell, settings);
  ASSERT_NE(edit, nullptr);
  HWND choice = GetDlgItem(edit, IDC_VALUE_CHOICE);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(GetDlgItem(edit, IDC_VALUE), nullptr);
  wait_for_focus(edit, choice);
  EXPECT_EQ(SendMessageA(choice, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(choice, CB_GETCURSEL, 0, 0), CB_ERR);
  // Down chooses the first word, Off.
  testing::press_key(choice, VK_DOWN);
  EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(choice) == "Off"; }, 10s));
  testing::press_key(choice, VK_RETURN);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));
  EXPECT_EQ(testing::list_view_text(list, row, 4), "");
  EXPECT_EQ(testing::list_view_text(list, row, 3), "changed");
}

// A set file named without an extension is shown, but a compile into that name would write
// every NAME.0*: it is never saved, and no other set file changes.
TEST_F(SettingsWindowTest, ASetFileWithoutAnExtensionIsShownButNeverSaved) {
  std::filesystem::copy_file(sets("APP.000"), sets("PLAIN"));
  const std::string before = read_file(sets("APP.000"));
  Program& shell = start_shell("/e PLAIN");
  HWND settings = dialog(shell, "Tolvane - PLAIN");
  ASSERT_NE(settings, nullptr);
  wait_for_focus(settings, GetDlgItem(settings, IDC_GROUPS));
  HWND edit = edit_row(shell, settings, "Screen_Rate");
  ASSERT_NE(edit, nullptr);
  type_value(edit, "55");
  testing::press_key(GetDlgItem(edit, IDC_VALUE), VK_RETURN);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));
  testing::press_mnemonic(testing::focus_of(settings), 's');
  HWND box = dialog(shell, "Tolvane");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(testing::static_texts(box),
            std::vector<std::string>{"The changes cannot be saved: PLAIN has no extension, and a "
                                     "compile into it would write every PLAIN.0* instead."});
  testing::click(GetDlgItem(box, IDOK));
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(box); }, 10s));
  EXPECT_EQ(testing::window_text(settings), "Tolvane - PLAIN (changed)");
  EXPECT_EQ(read_file(sets("PLAIN")), before);
  EXPECT_EQ(read_file(sets("APP.000")), before);
}

TEST_F(SettingsWindowTest, AnInvalidValueShowsItsMessageBesideTheFieldAndSavesNothing) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  const std::string before = read_file(sets("APP.000"));
  HWND edit = edit_row(shell, settings, "Screen_Rate");
  ASSERT_NE(edit, nullptr);
  type_value(edit, "500");
  HWND field = GetDlgItem(edit, IDC_VALUE);
  testing::press_key(field, VK_RETURN);
  HWND error = GetDlgItem(edit, IDC_VALUE_ERROR);
  EXPECT_TRUE(testing::wait_until(
      [&] {
        return testing::window_text(error) == "Value for Screen_Rate must be between 1 and 100.";
      },
      10s))
      << testing::window_text(error);
  // The dialog stays, the focus back in the field.
  EXPECT_TRUE(IsWindow(edit));
  wait_for_focus(edit, field);
  testing::press_key(field, VK_ESCAPE);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));
  EXPECT_EQ(testing::window_text(settings), kTitle);
  HWND list = GetDlgItem(settings, IDC_SETTINGS);
  EXPECT_EQ(testing::list_view_text(list, testing::list_view_selection(list), 1), "30");
  // Nothing to save, nothing asked on closing.
  key(settings, VK_ESCAPE);
  EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(settings); }, 10s));
  EXPECT_EQ(read_file(sets("APP.000")), before);
}

TEST_F(SettingsWindowTest, EscapeWithChangesAsksAndNoLeavesTheSetFileAsItWas) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  const std::string before = read_file(sets("APP.000"));
  HWND edit = edit_row(shell, settings, "Screen_Rate");
  ASSERT_NE(edit, nullptr);
  type_value(edit, "55");
  testing::press_key(GetDlgItem(edit, IDC_VALUE), VK_RETURN);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));

  const std::string question = "The settings of APP.000 have changed. Save them before closing?";
  // Cancel stays in the window with its changes; No closes it and saves nothing.
  for (int button : {IDCANCEL, IDNO}) {
    key(settings, VK_ESCAPE);
    HWND box = dialog(shell, "Tolvane");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testing::static_texts(box), std::vector<std::string>{question});
    testing::click(GetDlgItem(box, button));
    ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(box); }, 10s));
    if (button == IDCANCEL) {
      EXPECT_TRUE(IsWindow(settings));
      EXPECT_EQ(testing::window_text(settings), kChangedTitle);
      wait_for_focus(settings, GetDlgItem(settings, IDC_SETTINGS));
    }
  }
  EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(settings); }, 10s));
  EXPECT_EQ(read_file(sets("APP.000")), before);
}

TEST_F(SettingsWindowTest, AHotKeyIsChangedThroughItsNotationCheckedAsItIsTyped) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(move_to_node(settings, "Hot keys"));
  key(settings, VK_TAB);
  ASSERT_TRUE(move_to_row(settings, "Character"));
  // F2 edits, as Enter does.
  key(settings, VK_F2);
  HWND edit = dialog(shell, "Edit Setting");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(testing::window_text(GetDlgItem(edit, IDC_VALUE_LABEL)), "&Key combination:");
  HWND field = GetDlgItem(edit, IDC_VALUE);
  HWND error = GetDlgItem(edit, IDC_VALUE_ERROR);
  type_value(edit, "Control-Shift-Nokey");
  EXPECT_TRUE(testing::wait_until([&] { return !testing::window_text(error).empty(); }, 10s));
  SendMessageA(field, EM_SETSEL, 0, -1);
  type_value(edit, "Control-Shift-F9");
  EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(error).empty(); }, 10s))
      << testing::window_text(error);
  testing::press_key(field, VK_RETURN);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));
  save(shell, settings);
  EXPECT_EQ(read_file(sets("APP.000")), console_compile("Character = Control-Shift-F9"));
}

TEST_F(SettingsWindowTest, AWindowRangeIsChangedAtOnceFromAWindowsNode) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(move_to_node(settings, "Window 2", true));
  HWND edit = edit_row(shell, settings, "Window#2_Left");
  ASSERT_NE(edit, nullptr);
  HWND windows = GetDlgItem(edit, IDC_WINDOWS);
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(testing::window_text(windows), "2");
  type_value(edit, "10");
  testing::press_key(GetDlgItem(edit, IDC_VALUE), VK_TAB);
  wait_for_focus(edit, windows);
  SendMessageA(windows, EM_SETSEL, 0, -1);
  testing::type_text(windows, "1-3");
  EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(windows) == "1-3"; }, 10s));
  testing::press_key(windows, VK_RETURN);
  ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(edit); }, 10s));
  save(shell, settings);
  EXPECT_EQ(read_file(sets("APP.000")), console_compile("Window#1-3_Left = 10"));
}

TEST_F(SettingsWindowTest, AFileThatIsNoSetFileOpensNothing) {
  const std::string job_log = console("APP APP.T00");
  for (const char* how : {"command line", "menu"}) {
    SCOPED_TRACE(how);
    Program& shell = start_shell(std::string(how) == "menu" ? "" : "/e APP.T00");
    if (std::string(how) == "menu") {
      HWND compile = dialog(shell, "Compile");
      ASSERT_NE(compile, nullptr);
      testing::click(GetDlgItem(compile, IDCANCEL));
      HWND main = testing::wait_for_window(shell.id(), "TolvaneClass", "Tolvane");
      PostMessageA(main, WM_COMMAND, IDM_OPEN_SET_FILE, 0);
      HWND open = dialog(shell, "Open Set File");
      ASSERT_NE(open, nullptr);
      testing::type_text(GetDlgItem(open, IDC_FILE_NAME), "APP.T00");
      testing::press_key(GetDlgItem(open, IDC_FILE_NAME), VK_RETURN);
    }
    HWND box = dialog(shell, "Tolvane");
    ASSERT_NE(box, nullptr);
    const std::vector<std::string> texts = testing::static_texts(box);
    ASSERT_EQ(texts.size(), 1u);
    // The job's own message for the file, as the console's job gives it.
    std::string message = texts[0];
    for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;)
      message.replace(at, 2, "\n");
    EXPECT_FALSE(message.empty());
    EXPECT_NE(job_log.find(message), std::string::npos) << message << "\n" << job_log;
    testing::click(GetDlgItem(box, IDOK));
    ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(box); }, 10s));
    Sleep(200);
    EXPECT_EQ(testing::find_window(shell.id(), kDialogClass, "Tolvane - APP.T00"), nullptr);
    programs.clear();
  }
}

TEST_F(SettingsWindowTest, SaveAsTextWritesTheDumpAndCompareWithShowsTheDiff) {
  write_file(sets("OTHER.T00"), "Screen_Rate = 70\r\n");
  console("OTHER");
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  for (bool every : {false, true}) {
    testing::press_mnemonic(testing::focus_of(settings), 'a');
    HWND save_as = dialog(shell, "Save As Text");
    ASSERT_NE(save_as, nullptr);
    const std::string name = every ? "ALL.T00" : "DIFF.T00";
    testing::type_text(GetDlgItem(save_as, IDC_FILE_NAME), name);
    if (every) testing::click(GetDlgItem(save_as, IDC_EVERY_OPTION));
    EXPECT_TRUE(testing::wait_until(
        [&] { return testing::window_text(GetDlgItem(save_as, IDC_FILE_NAME)) == name; }, 10s));
    testing::press_key(GetDlgItem(save_as, IDC_FILE_NAME), VK_RETURN);
    ASSERT_TRUE(testing::wait_until([&] { return !IsWindow(save_as); }, 10s));
    console(std::string("--dump APP.000 CONSOLE.T00") + (every ? " --all" : ""));
    EXPECT_EQ(read_file(sets(name)), read_file(sets("CONSOLE.T00")));
  }

  testing::press_mnemonic(testing::focus_of(settings), 'c');
  HWND compare = dialog(shell, "Compare With");
  ASSERT_NE(compare, nullptr);
  testing::type_text(GetDlgItem(compare, IDC_FILE_NAME), "OTHER.000");
  EXPECT_TRUE(testing::wait_until(
      [&] { return testing::window_text(GetDlgItem(compare, IDC_FILE_NAME)) == "OTHER.000"; },
      10s));
  testing::press_key(GetDlgItem(compare, IDC_FILE_NAME), VK_RETURN);
  HWND comparison = dialog(shell, "Comparison - APP.000 and OTHER.000");
  ASSERT_NE(comparison, nullptr);
  // The same lines, whatever their line ends.
  const auto lines = [](const std::string& text) {
    std::string plain;
    for (char c : text)
      if (c != '\r') plain += c;
    while (!plain.empty() && plain.back() == '\n') plain.pop_back();
    return plain;
  };
  const std::string expected = lines(console("--diff APP.000 OTHER.000"));
  EXPECT_NE(expected.find("Screen_Rate: 30 -> 70"), std::string::npos) << expected;
  EXPECT_EQ(lines(testing::window_text(GetDlgItem(comparison, IDC_COMPARISON))), expected);
  testing::press_key(testing::focus_of(comparison), VK_ESCAPE);
  EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(comparison); }, 10s));
}

// Tab walks every control of the window and of the edit dialog, and each has a label that a
// screen reader reads: none is skipped and none is empty.
TEST_F(SettingsWindowTest, TabReachesEveryControlAndEachHasALabel) {
  Program& shell = start_shell("/e APP.000");
  HWND settings = open_settings(shell);
  ASSERT_NE(settings, nullptr);
  const auto walk = [](HWND window, const std::vector<int>& ids,
                       const std::vector<std::string>& labels) {
    ASSERT_EQ(ids.size(), labels.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      HWND control = GetDlgItem(window, ids[i]);
      ASSERT_NE(control, nullptr) << labels[i];
      EXPECT_EQ(testing::control_label(control), labels[i]);
      testing::press_key(testing::focus_of(window), VK_TAB);
      HWND next = GetDlgItem(window, ids[(i + 1) % ids.size()]);
      EXPECT_TRUE(testing::wait_until([&] { return testing::focus_of(window) == next; }, 10s))
          << "after " << labels[i];
    }
  };
  walk(settings,
       {IDC_GROUPS, IDC_SETTINGS, IDC_EXPLANATION, IDC_EDIT_SETTING, IDC_SAVE, IDC_SAVE_AS_TEXT,
        IDC_COMPARE_WITH, IDCANCEL},
       {"&Groups:", "Se&ttings:", "Ex&planation:", "&Edit...", "&Save", "Save &As Text...",
        "&Compare With...", "C&lose"});

  // The edit dialog of a window's option, which holds every control the dialog has.
  ASSERT_TRUE(move_to_node(settings, "Window 0", true));
  HWND edit = edit_selected(shell, settings);
  ASSERT_NE(edit, nullptr);
  wait_for_focus(edit, GetDlgItem(edit, IDC_VALUE));
  walk(edit, {IDC_VALUE, IDC_WINDOWS, IDOK, IDCANCEL, IDC_OPTION_NAME, IDC_OPTION_EXPLANATION},
       {"&Value, a number from 0 to 9999:", "Apply to &windows (3-7, A-C, *s, *h):", "OK", "Cancel",
        "&Option:", "Ex&planation:"});
  EXPECT_EQ(testing::window_text(GetDlgItem(edit, IDC_OPTION_NAME)), "Window#0_Left");
}

}  // namespace
}  // namespace tolvane
