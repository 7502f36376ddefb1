// The shell's resources as tolvanew.exe holds them: the icon, the menu with its ids and
// mnemonics, the dialog templates with their titles, font, places, sizes, ids, texts and styles,
// and the string table, typos included.
#include "shell/resources.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/test_driver.h"

namespace tolvane {
namespace {

// Checks the resources built into tolvanew.exe against literal values kept in the tests. The
// fixture loads the program afresh for each test, and every lookup goes through that one module
// handle. Strings, menu and key tables are read with the Windows calls made for them, while a
// dialog is parsed from its raw template: read_dialog walks the bytes with a TemplateReader into a
// Dialog, and expect_controls compares its controls with the expected rows. Each read moves the
// reader on, so the order of calls in read_dialog has to follow the template's layout.
class ShellResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mapped as data, the program's resources can be read without running any of its code.
    module = LoadLibraryExA(testing::program_beside("tolvanew.exe").c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    // TearDown runs even after the assertion in SetUp has failed, so the handle can be null here.
    if (module != nullptr) FreeLibrary(module);
  }
  HMODULE module = nullptr;
};

TEST_F(ShellResourcesTest, TheStringTableHoldsItsEightTexts) {
  // Placed by id: the text of id n stands at index n - 1, so IDS_NO_MEMORY (7) is texts[6].
  const char* const texts[] = {
      "Update Orvanex",
      "Do you wish to update Orvanex with the new settings?",
      "Error accessing previous instance of Tolvane",
      "Initialization error",
      "Error creating window class",
      "Eror creating window",
      "Not enough memory",
      "Do you wish to update your keyboard layout?",
  };
  for (int id = 1; id <= 8; ++id) {
    char text[256];
    const int length = LoadStringA(module, static_cast<UINT>(id), text, sizeof text);
    // A missing string has length 0 and compares as an empty text, so the unfilled buffer is not
    // read.
    EXPECT_EQ(std::string(text, length > 0 ? length : 0), texts[id - 1]) << "string " << id;
  }
  char none[256];
  // Id 9 is one past the last, so a string added there fails until this test is extended.
  EXPECT_EQ(LoadStringA(module, 9, none, sizeof none), 0);
}

TEST_F(ShellResourcesTest, TheIconAndTheMenuAreThere) {
  EXPECT_NE(FindResourceA(module, "Tolvane", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */), nullptr);

  HMENU menu = LoadMenuA(module, "TOLVANEMENU");
  ASSERT_NE(menu, nullptr);
  struct Item {
    int popup, position;
    const char* text;
    UINT id;
  };
  // Rows follow the places in the menu, not the ids: 40004 stands between 40001 and 40002. The
  // part after the tab is only shown; the key itself comes from the accelerator table.
  const Item items[] = {
      {0, 0, "&Compile...", IDM_COMPILE},
      {0, 1, "&Open Set File...\tCtrl+O", IDM_OPEN_SET_FILE},
      {0, 2, "E&xit", IDM_EXIT},
      {1, 0, "&About...", IDM_ABOUT},
  };
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  char text[64];
  GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&File");
  GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&Help");
  // The loop below looks only at the listed places, so the counts are what catches an added item.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 3);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 1);
  for (const Item& item : items) {
    HMENU popup = GetSubMenu(menu, item.popup);
    GetMenuStringA(popup, item.position, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, item.text);
    EXPECT_EQ(GetMenuItemID(popup, item.position), item.id) << item.text;
  }
  // A menu that belongs to no window is not freed by the system.
  DestroyMenu(menu);
}

// A dialog template as the resource holds it (the form without extended fields).
struct Control {
  DWORD style;
  int x, y, cx, cy;
  WORD id;
  WORD class_atom;  // 0x80 button, 0x81 edit, 0x82 static
  std::string text;
};
struct Dialog {
  DWORD style;
  int x, y, cx, cy;
  std::string title;
  // Size and font keep these empty values when the template has no DS_SETFONT.
  int point_size = 0;
  std::string font;
  std::vector<Control> controls;
};

// A cursor over a template's bytes. It is given no length, so the caller must ask for exactly the
// fields the template holds, in their order.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : at_(data), start_(data) {}
  WORD word() {
    WORD w;
    std::memcpy(&w, at_, 2);
    at_ += 2;
    return w;
  }
  DWORD dword() {
    // The low word is read in a statement of its own, because the operands of | have no fixed
    // order and each read moves the cursor. The words 0x0001, 0x0002 give 0x00020001.
    const DWORD low = word();
    return low | (static_cast<DWORD>(word()) << 16);
  }
  // Places are signed 16-bit values: 0xFFFF is -1, not 65535.
  int short_value() { return static_cast<short>(word()); }
  // A text of UTF-16 units, all ASCII here.
  std::string text() {
    std::string out;
    for (WORD w = word(); w != 0; w = word()) out.push_back(static_cast<char>(w));
    return out;
  }
  // A name or an ordinal: 0 none, 0xFFFF and a number, or a text.
  WORD ordinal_or_text(std::string* text_out) {
    WORD first;
    // Only a look ahead: if this is a text, the word is its first character and text() must read
    // it again.
    std::memcpy(&first, at_, 2);
    if (first == 0xFFFF) {
      // Skips the 0xFFFF mark; the number follows it, so 0xFFFF, 0x0081 returns 0x81.
      word();
      return word();
    }
    // A first word of 0 is read as an empty text, which consumes just that word.
    const std::string read = text();
    if (text_out != nullptr) *text_out = read;
    return 0;
  }
  // Counts from the template's start, not from the memory address: offset 30 moves to 32, and 32
  // stays.
  void align_dword() {
    while ((at_ - start_) % 4 != 0) ++at_;
  }

 private:
  const BYTE* at_;
  const BYTE* start_;
};

// A dialog that is not found comes back empty, so the caller's comparisons fail instead of reading
// through a null pointer.
Dialog read_dialog(HMODULE module, const char* name) {
  Dialog dialog{};
  HRSRC resource = FindResourceA(module, name, MAKEINTRESOURCEA(5) /* RT_DIALOG */);
  if (resource == nullptr) return dialog;
  TemplateReader reader(static_cast<const BYTE*>(LockResource(LoadResource(module, resource))));
  dialog.style = reader.dword();
  reader.dword();  // extended style
  const int count = reader.word();
  dialog.x = reader.short_value();
  dialog.y = reader.short_value();
  dialog.cx = reader.short_value();
  dialog.cy = reader.short_value();
  reader.ordinal_or_text(nullptr);  // menu
  reader.ordinal_or_text(nullptr);  // class
  dialog.title = reader.text();
  // These two fields exist only with this style bit; reading them without it would shift every
  // control after them.
  if (dialog.style & DS_SETFONT) {
    dialog.point_size = reader.word();
    dialog.font = reader.text();
  }
  for (int i = 0; i < count; ++i) {
    // The texts before a control can end off a four-byte boundary, and each control starts on one.
    reader.align_dword();
    Control control{};
    control.style = reader.dword();
    reader.dword();  // extended style
    control.x = reader.short_value();
    control.y = reader.short_value();
    control.cx = reader.short_value();
    control.cy = reader.short_value();
    control.id = reader.word();
    control.class_atom = reader.ordinal_or_text(nullptr);
    reader.ordinal_or_text(&control.text);
    // A count of bytes, skipped in words: 4 takes two reads, 0 none.
    const WORD extra = reader.word();
    for (WORD b = 0; b < extra; b += 2) reader.word();
    dialog.controls.push_back(control);
  }
  return dialog;
}

constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
// The id -1 of the labels, as the 16 bits of the template hold it.
constexpr WORD kNoId = 0xFFFF;

void expect_controls(const Dialog& dialog, const std::vector<Control>& expected) {
  // Ends this function on a mismatch, before the loop could index past the shorter list.
  ASSERT_EQ(dialog.controls.size(), expected.size()) << dialog.title;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Control& got = dialog.controls[i];
    const Control& want = expected[i];
    SCOPED_TRACE(dialog.title + ": " + want.text);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.class_atom, want.class_atom);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
    // The kind of control is in the style's low bits; the rest must be set at least.
    EXPECT_EQ(got.style & 0xF, want.style & 0xF);
    // Further bits may be set. This test alone would let an automatic check box (3) pass for a
    // default button (1), which the comparison of the low bits rules out.
    EXPECT_EQ(got.style & want.style, want.style);
    EXPECT_TRUE(got.style & WS_VISIBLE);
  }
}

TEST_F(ShellResourcesTest, TheCompileDialogHoldsItsFieldsInTheOrderTabWalksThem) {
  const Dialog dialog = read_dialog(module, "CompileBox");
  EXPECT_EQ(dialog.title, "Compile");
  EXPECT_EQ(dialog.point_size, 8);
  EXPECT_EQ(dialog.font, "MS Sans Serif");
  EXPECT_EQ(dialog.x, 2);
  EXPECT_EQ(dialog.y, 15);
  EXPECT_EQ(dialog.cx, 185);
  EXPECT_EQ(dialog.cy, 103);
  EXPECT_EQ(dialog.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
            static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME));
  // Without ES_AUTOHSCROLL a field would take no more text than fits its width.
  const DWORD field = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  // The template's order is the tab order, and a label's mnemonic moves to the control after it,
  // so each label must stand just before its field.
  expect_controls(dialog,
                  {
                      {SS_LEFT, 5, 10, 45, 8, kNoId, kStatic, "&Input File:"},
                      {field, 5, 20, 110, 12, IDC_INPUT_FILE, kEdit, ""},
                      {SS_LEFT, 5, 45, 47, 8, kNoId, kStatic, "&Output File(s):"},
                      {field, 5, 55, 110, 12, IDC_OUTPUT_FILES, kEdit, ""},
                      {BS_AUTOCHECKBOX | WS_TABSTOP, 25, 80, 70, 8, IDC_SEARCH_SET_FILES, kButton,
                       "&Search Set Files"},
                      {BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 6, 50, 14, IDOK, kButton, "OK"},
                      {BS_PUSHBUTTON | WS_TABSTOP, 129, 23, 50, 14, IDCANCEL, kButton, "Cancel"},
                  });
}

TEST_F(ShellResourcesTest, TheAboutBoxHoldsTwoCentredLinesAndOk) {
  const Dialog dialog = read_dialog(module, "AboutBox");
  EXPECT_EQ(dialog.title, "About Tolvane");
  EXPECT_EQ(dialog.point_size, 8);
  EXPECT_EQ(dialog.font, "MS Sans Serif");
  EXPECT_EQ(dialog.x, 2);
  EXPECT_EQ(dialog.y, 15);
  EXPECT_EQ(dialog.cx, 186);
  EXPECT_EQ(dialog.cy, 118);
  EXPECT_EQ(dialog.style & (WS_POPUP | WS_CAPTION | DS_MODALFRAME),
            static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
  expect_controls(dialog, {
                              {SS_CENTER, 0, 10, 185, 8, kNoId, kStatic, "Tolvane v. 4.5"},
                              {SS_CENTER, 0, 20, 185, 8, kNoId, kStatic, "for Orvanex"},
                              {BS_DEFPUSHBUTTON | WS_TABSTOP, 68, 92, 50, 15, IDOK, kButton, "OK"},
                          });
}

// The keys of the main window and of the settings window, which the message loop translates
// before the windows see them.
TEST_F(ShellResourcesTest, TheKeysOfTheWindowsAreTheirAcceleratorTables) {
  struct Key {
    BYTE flags;
    WORD key;
    WORD command;
  };
  // A table that does not load gives an empty list, which then fails on its size.
  const auto table = [&](const char* name) {
    std::vector<Key> keys;
    HACCEL accelerators = LoadAcceleratorsA(module, name);
    if (accelerators == nullptr) return keys;
    // With a null buffer the call returns the number of entries, which sizes the list for the
    // second call.
    std::vector<ACCEL> entries(
        static_cast<std::size_t>(CopyAcceleratorTableA(accelerators, nullptr, 0)));
    CopyAcceleratorTableA(accelerators, entries.data(), static_cast<int>(entries.size()));
    // The 0x80 bit marks the last entry of a table in the resource; it is masked so that only the
    // key's own flags are compared.
    for (const ACCEL& entry : entries)
      keys.push_back({static_cast<BYTE>(entry.fVirt & ~0x80), entry.key, entry.cmd});
    return keys;
  };
  // A failed assertion leaves only this lambda, so the second table is still checked when the
  // first differs.
  const auto same = [](const std::vector<Key>& got, const std::vector<Key>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].command, want[i].command) << i;
      EXPECT_EQ(got[i].key, want[i].key) << i;
      EXPECT_EQ(got[i].flags, want[i].flags) << i;
    }
  };
  // "^O" in the script is Ctrl and the key O.
  same(table("TOLVANEKEYS"), {{FVIRTKEY | FCONTROL, 'O', IDM_OPEN_SET_FILE}});
  // The entries are compared in order. Both F6 rows have the same key and differ only in FSHIFT,
  // so the flags must be compared too.
  same(table("SETTINGSKEYS"), {
                                  {FVIRTKEY, VK_F2, IDC_EDIT_SETTING},
                                  {FVIRTKEY | FCONTROL, 'S', IDC_SAVE},
                                  {FVIRTKEY | FCONTROL, 'F', IDM_FIND_OPTION},
                                  {FVIRTKEY, VK_F6, IDM_NEXT_PANE},
                                  {FVIRTKEY | FSHIFT, VK_F6, IDM_PREVIOUS_PANE},
                              });
}

}  // namespace
}  // namespace tolvane
