// The windowed shell, tolvanew.exe, driven from this program as a user at the keyboard or a
// screen reader drives it: its windows found by class and title, its controls sent and posted
// messages, their texts read back. The jobs run on a drive of their own, named by
// TOLVANE_TEST_DRIVE (the test runner maps a scratch directory to it); every log the shell shows
// is compared with the one the console program prints for the same job.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "shell/resources.h"
#include "shell/shell_fixture_test.h"
#include "shell/test_driver.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

using namespace std::chrono_literals;
using testing::FakeReader;
using testing::Program;
using testing::read_file;
using testing::write_file;

// With no window manager on the virtual display, wine's X11 driver waits up to 2 s each time
// it hides a window unless it manages the windows itself: every program of this prefix is told
// so before the first one starts.
class UnmanagedWindows : public ::testing::Environment {
 public:
  void SetUp() override {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
  }
};
::testing::Environment* const unmanaged_windows =
    ::testing::AddGlobalTestEnvironment(new UnmanagedWindows);

using testing::kDialogClass;
constexpr const char* kTextFile =
    "; The settings of the application.\r\n"
    "Screen_Rate = 55\r\n"
    "Screen_Pitch = 4\r\n"
    "Screen_Tone = k\r\n"
    "Repeat_Filter = Say_Repeats\r\n";
// Two of the settings above: every set file compiled from the text file holds them.
constexpr const char* kSearchFile = "Screen_Rate = 55\r\nScreen_Tone = k\r\n";

class ShellTest : public testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (!IsSkipped()) prepare_drive();
  }
  // S:\SETS with the text files only.
  void prepare_drive() {
    clear_drive();
    std::filesystem::create_directory(root + "SETS");
    write_file(sets("APP.T00"), kTextFile);
    write_file(sets("FIND.T00"), kSearchFile);
  }

  HWND main_window(Program& shell) {
    HWND window = testing::wait_for_window(shell.id(), "TolvaneClass", "Tolvane");
    EXPECT_NE(window, nullptr) << "no main window";
    return window;
  }
  static HWND view(HWND main) { return FindWindowExA(main, nullptr, "Edit", nullptr); }

  // Waits until the view holds a log: the view is emptied when a job starts and shows the log
  // when it has ended.
  static std::string wait_for_log(HWND main, std::chrono::milliseconds timeout = 60s) {
    std::string text;
    testing::wait_until([&] { return !(text = testing::window_text(view(main))).empty(); },
                        timeout);
    return text;
  }

  // Exit from the menu; the shell ends without asking anything.
  static void exit_quietly(Program& shell, HWND main) {
    PostMessageA(main, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(shell.wait(20s), 0u) << "the shell did not end by itself";
  }

  // The box the shell asks with, its text, and the answer given by its button.
  void answer(Program& shell, const std::string& caption, const std::string& question, int button) {
    HWND box = dialog(shell, caption);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testing::static_texts(box), std::vector<std::string>{question});
    testing::click(GetDlgItem(box, button));
  }

  void write_set_files(const std::vector<std::string>& names) {
    for (const std::string& name : names) write_file(sets(name), testing::default_set_file_bytes());
  }
};

const std::string kUpdateQuestion = "Do you wish to update Orvanex with the new settings?";
const std::string kAutomaticUpdateQuestion = "Do you wish to update your keyboard layout?";

std::vector<FakeReader::Received> user_messages(FakeReader& reader) {
  std::vector<FakeReader::Received> found;
  for (const FakeReader::Received& received : reader.received())
    if (received.message >= WM_USER) found.push_back(received);
  return found;
}

// The reader got exactly one WM_USER, with both parameters 0, sent and waited for.
void expect_one_update(FakeReader& reader) {
  const std::vector<FakeReader::Received> got = user_messages(reader);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(got[0].wparam, 0u);
  EXPECT_EQ(got[0].lparam, 0);
  EXPECT_TRUE(got[0].sent);
}

TEST_F(ShellTest, AStartWithoutACommandLineOpensCompileReadyForTheKeyboard) {
  Program& shell = start_shell();
  HWND compile = dialog(shell, "Compile");
  ASSERT_NE(compile, nullptr);
  HWND input = GetDlgItem(compile, IDC_INPUT_FILE);
  HWND output = GetDlgItem(compile, IDC_OUTPUT_FILES);
  HWND search = GetDlgItem(compile, IDC_SEARCH_SET_FILES);
  HWND ok = GetDlgItem(compile, IDOK);
  HWND cancel = GetDlgItem(compile, IDCANCEL);
  EXPECT_EQ(testing::focus_of(compile), input);
  EXPECT_FALSE(IsWindowEnabled(ok));
  EXPECT_EQ(SendMessageA(input, EM_GETLIMITTEXT, 0, 0), 274);
  EXPECT_EQ(SendMessageA(output, EM_GETLIMITTEXT, 0, 0), 274);
  EXPECT_EQ(testing::static_texts(compile),
            (std::vector<std::string>{"&Input File:", "&Output File(s):"}));
  EXPECT_EQ(testing::window_text(search), "&Search Set Files");
  // OK is the default button: Enter presses it.
  EXPECT_EQ(SendMessageA(compile, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));

  // Typing enables OK, clearing the field disables it again.
  testing::type_text(input, "APP");
  EXPECT_TRUE(testing::wait_until([&] { return IsWindowEnabled(ok) != FALSE; }, 5s));
  testing::type_text(input, "\b\b\b");
  EXPECT_TRUE(testing::wait_until([&] { return IsWindowEnabled(ok) == FALSE; }, 5s));
  EXPECT_EQ(testing::window_text(input), "");
  SendMessageA(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("APP"));
  EXPECT_TRUE(IsWindowEnabled(ok));
  SendMessageA(input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  EXPECT_FALSE(IsWindowEnabled(ok));
  testing::type_text(input, "APP");
  ASSERT_TRUE(testing::wait_until([&] { return IsWindowEnabled(ok) != FALSE; }, 5s));

  // Tab walks the fields, the check box, OK and Cancel, and comes back.
  for (HWND next : {output, search, ok, cancel, input}) {
    testing::press_key(testing::focus_of(compile), VK_TAB);
    EXPECT_TRUE(testing::wait_until([&] { return testing::focus_of(compile) == next; }, 5s))
        << testing::window_text(next);
  }
  // Each label's mnemonic reaches its field; the check box's checks it.
  testing::press_mnemonic(input, 'o');
  EXPECT_TRUE(testing::wait_until([&] { return testing::focus_of(compile) == output; }, 5s));
  testing::press_mnemonic(output, 's');
  EXPECT_TRUE(testing::wait_until(
      [&] { return SendMessageA(search, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5s));
  testing::press_mnemonic(search, 'i');
  EXPECT_TRUE(testing::wait_until([&] { return testing::focus_of(compile) == input; }, 5s));

  // Escape cancels: no job, the main window stays, empty.
  testing::press_key(input, VK_ESCAPE);
  EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(compile); }, 5s));
  HWND main = main_window(shell);
  EXPECT_TRUE(shell.running());
  EXPECT_EQ(testing::window_text(view(main)), "");
  EXPECT_FALSE(testing::file_exists(sets("APP.000")));
  exit_quietly(shell, main);
}

// The three ways to fill the dialog give the three run modes; the view then shows exactly what
// the console program prints for the same job, and the set files end up the same.
TEST_F(ShellTest, OkRunsTheJobOfTheFieldsAndTheViewShowsItsLog) {
  struct Case {
    std::string input, output;
    bool search;
    std::string console_arguments;
    bool by_enter;  // Enter in the input field instead of a click on OK
  };
  const Case cases[] = {
      {"APP", "", false, "APP", true},                                     // run mode 2
      {"APP", "APP.001", false, "APP APP.001", false},                     // run mode 3
      {sets("FIND"), "APP.0*", true, sets("FIND") + " APP.0* /s", false},  // run mode 4
  };
  Program& shell = start_shell();
  HWND main = main_window(shell);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console_arguments);
    write_set_files({"APP.000", "APP.001"});
    write_file(sets("APP.002"), testing::default_set_file_bytes() + "x");  // refused
    if (&c != &cases[0]) PostMessageA(main, WM_COMMAND, IDM_COMPILE, 0);
    HWND compile = dialog(shell, "Compile");
    ASSERT_NE(compile, nullptr);
    SendDlgItemMessageA(compile, IDC_INPUT_FILE, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(c.input.c_str()));
    SendDlgItemMessageA(compile, IDC_OUTPUT_FILES, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(c.output.c_str()));
    SendDlgItemMessageA(compile, IDC_SEARCH_SET_FILES, BM_SETCHECK,
                        c.search ? BST_CHECKED : BST_UNCHECKED, 0);
    if (c.by_enter)
      testing::press_key(GetDlgItem(compile, IDC_INPUT_FILE), VK_RETURN);
    else
      testing::click(GetDlgItem(compile, IDOK));
    const std::string shown = wait_for_log(main);
    const std::string shell_000 = read_file(sets("APP.000"));
    const std::string shell_001 = read_file(sets("APP.001"));

    write_set_files({"APP.000", "APP.001"});
    EXPECT_EQ(shown, console(c.console_arguments));
    EXPECT_EQ(shell_000, read_file(sets("APP.000")));
    EXPECT_EQ(shell_001, read_file(sets("APP.001")));
    // Emptied here, so that the next job's log is told from this one's.
    SendMessageA(view(main), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  }
  exit_quietly(shell, main);
}

// Each field takes 274 characters from the keyboard, and every one of them reaches the job.
TEST_F(ShellTest, TheFieldsTake274CharactersAndTheJobGetsThemAll) {
  const std::string name(274, 'N');
  Program& shell = start_shell();
  HWND compile = dialog(shell, "Compile");
  ASSERT_NE(compile, nullptr);
  HWND input = GetDlgItem(compile, IDC_INPUT_FILE);
  testing::type_text(input, name + "XY");
  EXPECT_TRUE(testing::wait_until([&] { return testing::window_text(input) == name; }, 10s))
      << testing::window_text(input).size();
  testing::click(GetDlgItem(compile, IDOK));
  HWND main = main_window(shell);
  EXPECT_EQ(wait_for_log(main), console(name));
  exit_quietly(shell, main);
}

TEST_F(ShellTest, ACommandLineRunsItsJobWithNoDialog) {
  struct Case {
    std::string line;
    std::vector<std::string> set_files;  // there before the job
  };
  const Case cases[] = {
      {"APP", {}},                                          // APP.000 is made from the defaults
      {"APP APP.001", {"APP.000"}},                         // and so is APP.001
      {"APP  APP.0*  /s", {"APP.000", "APP.001"}},          // both are searched
      {sets("FIND") + " APP.0* ", {"APP.000", "APP.001"}},  // an empty switch text: a compile
      {"FIND APP.0* /S", {"APP.000", "APP.001"}},           // a switch in upper case
      // Names with spaces in double quotes, as Explorer passes them.
      {"\"" + sets("MY APP.T00") + "\"", {}},
      {"\"MY APP\" \"MY APP.0*\" /s", {"MY APP.000"}},
      {"\"MY APP\" \"\" /s", {"MY APP.000"}},  // an empty output: the set files named after it
  };
  // What the job left in the set files.
  const auto set_files = [this] {
    std::string bytes;
    for (const char* name : {"APP.000", "APP.001", "MY APP.000"})
      bytes += testing::file_exists(sets(name)) ? read_file(sets(name)) : "(none)";
    return bytes;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    prepare_drive();
    write_file(sets("MY APP.T00"), kTextFile);
    write_set_files(c.set_files);
    Program& shell = start_shell(c.line);
    HWND main = main_window(shell);
    const std::string shown = wait_for_log(main);
    const std::string shell_set_files = set_files();
    Sleep(300);  // a Compile command posted at the start would have opened the dialog by now
    EXPECT_EQ(testing::find_window(shell.id(), kDialogClass, "Compile"), nullptr);
    exit_quietly(shell, main);

    prepare_drive();
    write_file(sets("MY APP.T00"), kTextFile);
    write_set_files(c.set_files);
    EXPECT_EQ(shown, console(c.line));
    EXPECT_EQ(shell_set_files, set_files());
  }
}

// The view keeps what the log keeps: whole messages, up to 44999 bytes.
TEST_F(ShellTest, TheViewShowsTheFirst44999BytesOfALongLogInWholeMessages) {
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "No_Such_Option = " + std::to_string(i) + "\r\n";
  write_file(sets("LONG.T00"), text);
  write_set_files({"LONG.000"});
  const std::string full = console("LONG");
  ASSERT_GT(full.size(), 45000u);

  Program& shell = start_shell("LONG");
  HWND main = main_window(shell);
  const std::string shown = wait_for_log(main);
  EXPECT_LT(shown.size(), 45000u);
  EXPECT_EQ(shown, full.substr(0, shown.size()));
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n");
  // The next line did not fit.
  const std::size_t next_end = full.find("\r\n", shown.size());
  ASSERT_NE(next_end, std::string::npos);
  EXPECT_GE(next_end + 2, 45000u);
  exit_quietly(shell, main);
}

TEST_F(ShellTest, ACommandLineThatMakesNoJobIsRefusedInABox) {
  const std::string long_name(260, 'A');
  struct Case {
    std::string line, refusal;
  };
  const Case cases[] = {
      {"APP APP.000 /x", "tolvane: /x is not a switch; the switches are /a and /s"},
      {"APP APP.000 -q", "tolvane: -q is not a switch; the switches are /a and /s"},
      {"APP APP.000 APP.001",
       "tolvane: APP.001 is not a switch; quote a pattern to name several set files: \"APP.0*\""},
      // A name with spaces needs its quotes.
      {"APP MY APP.000",
       "tolvane: APP.000 is not a switch; quote a pattern to name several set files: \"MY.0*\""},
      {long_name, "tolvane: the input name is longer than 259 characters"},
      {"APP " + long_name, "tolvane: the output name is longer than 259 characters"},
  };
  write_set_files({"APP.000"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    Program& shell = start_shell(c.line);
    HWND box = dialog(shell, "Tolvane");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testing::static_texts(box), std::vector<std::string>{c.refusal});
    testing::click(GetDlgItem(box, IDOK));
    HWND main = main_window(shell);
    EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(box); }, 5s));
    EXPECT_EQ(testing::window_text(view(main)), "");
    EXPECT_EQ(read_file(sets("APP.000")), testing::default_set_file_bytes());
    exit_quietly(shell, main);
  }
  // 259 characters are taken.
  const std::string longest(259, 'A');
  Program& shell = start_shell(longest);
  HWND main = main_window(shell);
  EXPECT_EQ(wait_for_log(main), console(longest));
  exit_quietly(shell, main);
}

TEST_F(ShellTest, TheAboutBoxClosesWithOkOrEscape) {
  write_set_files({"APP.000"});
  Program& shell = start_shell("APP");
  HWND main = main_window(shell);
  wait_for_log(main);
  for (bool escape : {true, false}) {
    PostMessageA(main, WM_COMMAND, IDM_ABOUT, 0);
    HWND about = dialog(shell, "About Tolvane");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(testing::static_texts(about),
              (std::vector<std::string>{"Tolvane v. 4.5", "for Orvanex"}));
    EXPECT_EQ(SendMessageA(about, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    HWND ok = GetDlgItem(about, IDOK);
    if (escape)
      testing::press_key(ok, VK_ESCAPE);
    else
      testing::click(ok);
    EXPECT_TRUE(testing::wait_until([&] { return !IsWindow(about); }, 5s));
  }
  exit_quietly(shell, main);
}

TEST_F(ShellTest, ResizingTheMainWindowResizesTheView) {
  write_set_files({"APP.000"});
  Program& shell = start_shell("APP");
  HWND main = main_window(shell);
  wait_for_log(main);
  for (SIZE size : {SIZE{500, 300}, SIZE{700, 520}}) {
    SetWindowPos(main, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{}, edit{};
    EXPECT_TRUE(testing::wait_until(
        [&] {
          GetClientRect(main, &client);
          GetWindowRect(view(main), &edit);
          MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&edit), 2);
          return EqualRect(&client, &edit) != FALSE;
        },
        5s))
        << "view " << edit.left << "," << edit.top << " " << edit.right << "x" << edit.bottom
        << ", client " << client.right << "x" << client.bottom;
    EXPECT_LT(client.right, size.cx);  // the client area is what is inside the frame
  }
  exit_quietly(shell, main);
}

// After a job that compiled a set file, Exit asks whether the reader is to load the new
// settings; only Yes sends it the one message.
TEST_F(ShellTest, ExitAfterACompileAsksWhetherToUpdateTheReader) {
  write_set_files({"APP.000"});
  for (int button : {IDYES, IDNO}) {
    SCOPED_TRACE(button == IDYES ? "Yes" : "No");
    FakeReader reader;
    Program& shell = start_shell("APP");
    HWND main = main_window(shell);
    wait_for_log(main);
    PostMessageA(main, WM_COMMAND, IDM_EXIT, 0);
    answer(shell, "Update Orvanex", kUpdateQuestion, button);
    EXPECT_EQ(shell.wait(20s), 0u);
    if (button == IDYES)
      expect_one_update(reader);
    else
      EXPECT_TRUE(user_messages(reader).empty());
    // Nothing at all was sent or posted to the reader but the one message.
    EXPECT_EQ(reader.received().size(), button == IDYES ? 1u : 0u);
  }
}

TEST_F(ShellTest, NothingIsAskedWhenNoSetFileWasCompiledOrNoReaderRuns) {
  struct Case {
    std::string line;
    bool reader;
  };
  const Case cases[] = {
      {"FIND APP.0* /s", true},  // a search compiles nothing
      {"APP NEW.000", true},     // a set file made from the defaults does not count
      {"APP", false},            // compiled, but no reader runs
  };
  write_set_files({"APP.000"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::unique_ptr<FakeReader> reader;
    if (c.reader) reader = std::make_unique<FakeReader>();
    Program& shell = start_shell(c.line);
    HWND main = main_window(shell);
    EXPECT_NE(wait_for_log(main), "");
    exit_quietly(shell, main);
    if (reader) {
      EXPECT_TRUE(reader->received().empty());
    }
  }
}

TEST_F(ShellTest, AutomaticUpdateAsksFirstThenRunsTheJobAndTellsTheReader) {
  struct Case {
    std::string line;
    int button;
    bool compiled, told;
  };
  const Case cases[] = {
      {"APP APP.000 /a", IDYES, true, true},
      {"APP APP.000 /a", IDNO, false, false},     // the program ends with no job
      {"APP APP.000 /a/s", IDYES, false, false},  // a search: nothing to tell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + (c.button == IDYES ? " Yes" : " No"));
    write_set_files({"APP.000"});
    const std::string before = read_file(sets("APP.000"));
    FakeReader reader;
    Program& shell = start_shell(c.line);
    answer(shell, "Update Orvanex", kAutomaticUpdateQuestion, c.button);
    // The program ends by itself: nothing more is asked.
    EXPECT_EQ(shell.wait(30s), 0u);
    EXPECT_EQ(read_file(sets("APP.000")) != before, c.compiled);
    if (c.told)
      expect_one_update(reader);
    else
      EXPECT_TRUE(reader.received().empty());
  }
  // The set file is what the console program compiles.
  write_set_files({"APP.000"});
  console("APP APP.000");
  const std::string console_compiled = read_file(sets("APP.000"));
  write_set_files({"APP.000"});
  Program& shell = start_shell("APP APP.000 /a");
  answer(shell, "Update Orvanex", kAutomaticUpdateQuestion, IDYES);
  EXPECT_EQ(shell.wait(30s), 0u);
  EXPECT_EQ(read_file(sets("APP.000")), console_compiled);
}

// The console program's "/a": after a job that compiled a set file the reader is told, without
// asking.
TEST_F(ShellTest, TheConsoleProgramTellsTheReaderAfterACompileWithA) {
  struct Case {
    std::string arguments;
    bool told;
  };
  const Case cases[] = {
      {"APP APP.000 /a", true},
      {"APP APP.000", false},
      {"APP APP.0* /a/s", false},  // a search
      {"APP NEW.000 /a", false},   // made from the defaults
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    write_set_files({"APP.000"});
    std::filesystem::remove(sets("NEW.000"));
    FakeReader reader;
    console(c.arguments);
    if (c.told)
      expect_one_update(reader);
    else
      EXPECT_TRUE(reader.received().empty());
  }
}

// A second start while the first shows its dialog brings the first to the front and ends with
// exit code 1.
TEST_F(ShellTest, ASecondStartActivatesTheFirstAndEnds) {
  Program& first = start_shell();
  HWND compile = dialog(first, "Compile");
  ASSERT_NE(compile, nullptr);
  // Something else is in front first: a window of this program.
  HWND other = CreateWindowA("Static", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(other);
  EXPECT_TRUE(testing::wait_until([&] { return GetForegroundWindow() == other; }, 5s));

  Program& second = start_shell();
  EXPECT_EQ(second.wait(20s), 1u);
  EXPECT_TRUE(testing::wait_until([&] { return GetForegroundWindow() == compile; }, 5s));
  EXPECT_TRUE(first.running());
  DestroyWindow(other);
  testing::click(GetDlgItem(compile, IDCANCEL));
  exit_quietly(first, main_window(first));
}

// A set of set files that takes the job a while.
class LongJobTest : public ShellTest {
 protected:
  static constexpr int kSetFiles = 250;
  void SetUp() override {
    ShellTest::SetUp();
    if (IsSkipped()) return;
    for (int i = 0; i < kSetFiles; ++i) write_set_files({set_file(i)});
  }
  std::string set_file(int i) const {
    char name[16];
    std::snprintf(name, sizeof name, "S%03d.000", i);
    return name;
  }
};

// The instance that runs its command-line job still holds the atom "tolvane 1": a second start
// then reports string 3 and ends with 0. The About box, opened during the job, holds it there.
TEST_F(LongJobTest, ASecondStartDuringACommandLineJobReportsThePreviousInstance) {
  Program& first = start_shell("APP *.000");
  HWND main = main_window(first);
  PostMessageA(main, WM_COMMAND, IDM_ABOUT, 0);
  HWND about = dialog(first, "About Tolvane");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(testing::window_text(view(main)), "");  // the job has not ended
  EXPECT_NE(GlobalFindAtomA("tolvane 1"), 0);
  // While the job runs, a Compile command starts nothing.
  PostMessageA(main, WM_COMMAND, IDM_COMPILE, 0);

  Program& second = start_shell();
  answer(second, "Initialization error", "Error accessing previous instance of Tolvane", IDOK);
  EXPECT_EQ(second.wait(20s), 0u);

  testing::click(GetDlgItem(about, IDOK));
  EXPECT_NE(wait_for_log(main).find("250 out of 250 file(s) were compiled."), std::string::npos);
  EXPECT_EQ(GlobalFindAtomA("tolvane 1"), 0);
  EXPECT_EQ(testing::find_window(first.id(), kDialogClass, "Compile"), nullptr);
  exit_quietly(first, main);
}

// A start that is killed while it holds the atom leaves it behind; the next start takes it for
// stale once no main window appears, and starts.
TEST_F(LongJobTest, AnAtomLeftBehindByAKilledStartDoesNotKeepTheProgramOut) {
  Program& killed = start_shell("APP *.000");
  HWND main = main_window(killed);
  PostMessageA(main, WM_COMMAND, IDM_ABOUT, 0);
  ASSERT_NE(dialog(killed, "About Tolvane"), nullptr);
  killed.kill();
  ASSERT_NE(GlobalFindAtomA("tolvane 1"), 0);

  Program& shell = start_shell();
  HWND compile = dialog(shell, "Compile");
  ASSERT_NE(compile, nullptr);
  EXPECT_EQ(GlobalFindAtomA("tolvane 1"), 0);
  testing::click(GetDlgItem(compile, IDCANCEL));
  exit_quietly(shell, main_window(shell));
}

// Closing the main window during a job stops it after the set file it works on: every set file
// is either as it was or fully compiled. The window answers at once while the job runs, and the
// set files the stopped job compiled make the shell ask about the reader.
TEST_F(LongJobTest, ClosingTheMainWindowDuringAJobStopsItAfterTheCurrentSetFile) {
  write_set_files({"ONE.001"});
  console("APP ONE.001");
  const std::string compiled = read_file(sets("ONE.001"));
  const std::string old = testing::default_set_file_bytes();
  ASSERT_NE(compiled, old);

  // A command-line job closed from the system menu, and a job of the dialog ended by Exit.
  for (bool from_dialog : {false, true}) {
    SCOPED_TRACE(from_dialog ? "the dialog's job, Exit" : "the command line's job, Close");
    for (int i = 0; i < kSetFiles; ++i) write_set_files({set_file(i)});
    FakeReader reader;
    Program& shell = start_shell(from_dialog ? "" : "APP *.000");
    HWND main = main_window(shell);
    if (from_dialog) {
      HWND compile = dialog(shell, "Compile");
      ASSERT_NE(compile, nullptr);
      SendDlgItemMessageA(compile, IDC_INPUT_FILE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("APP"));
      SendDlgItemMessageA(compile, IDC_OUTPUT_FILES, WM_SETTEXT, 0,
                          reinterpret_cast<LPARAM>("*.000"));
      // Both go to the shell's queue in this order: Exit comes while the job runs.
      testing::click(GetDlgItem(compile, IDOK));
      PostMessageA(main, WM_COMMAND, IDM_EXIT, 0);
    } else {
      DWORD_PTR length = 0;
      EXPECT_TRUE(
          SendMessageTimeoutA(main, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length));
      EXPECT_EQ(length, 7u);  // "Tolvane"
      PostMessageA(main, WM_CLOSE, 0, 0);
    }
    answer(shell, "Update Orvanex", kUpdateQuestion, IDYES);
    EXPECT_EQ(shell.wait(20s), 0u);
    expect_one_update(reader);

    int new_files = 0;
    for (int i = 0; i < kSetFiles; ++i) {
      const std::string bytes = read_file(sets(set_file(i)));
      EXPECT_TRUE(bytes == old || bytes == compiled) << set_file(i);
      if (bytes == compiled) ++new_files;
    }
    EXPECT_GE(new_files, 1);
    EXPECT_LT(new_files, kSetFiles) << "the job was not stopped";
  }
}

// Between two set files the shell handles what the queue holds and goes on at once: a long job
// gives the same log in the shell as in the console program. How long each took is printed, a
// measurement and no check: on a loaded machine either may take longer by turns.
TEST_F(LongJobTest, ALongJobGivesTheSameLogInTheShellAsInTheConsole) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  };
  Program& shell = start_shell();
  HWND main = main_window(shell);
  // The runs of the two take turns, and the best of each counts, so that a busy moment of the
  // machine decides nothing.
  constexpr int kRuns = 5;
  Clock::duration console_time = Clock::duration::max();
  Clock::duration shell_time = Clock::duration::max();
  for (int run = 0; run < kRuns; ++run) {
    auto start = Clock::now();
    const std::string console_log = console("APP *.000");
    console_time = std::min(console_time, Clock::now() - start);
    ASSERT_NE(console_log.find("250 out of 250 file(s) were compiled."), std::string::npos);

    if (run > 0) PostMessageA(main, WM_COMMAND, IDM_COMPILE, 0);
    HWND compile = dialog(shell, "Compile");
    ASSERT_NE(compile, nullptr);
    SendDlgItemMessageA(compile, IDC_INPUT_FILE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("APP"));
    SendDlgItemMessageA(compile, IDC_OUTPUT_FILES, WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>("*.000"));
    SendMessageA(view(main), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    start = Clock::now();
    testing::click(GetDlgItem(compile, IDOK));
    const std::string shown = wait_for_log(main);
    shell_time = std::min(shell_time, Clock::now() - start);
    EXPECT_EQ(shown, console_log);
  }
  std::printf("250 set files, the best of %d runs: shell %lld ms, console %lld ms\n", kRuns,
              ms(shell_time), ms(console_time));
  exit_quietly(shell, main);
}

}  // namespace
}  // namespace tolvane
