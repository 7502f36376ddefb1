// The reference page of the settings language, as the build makes it, agrees with the tables:
// every group says what it sets, and every option of every group has its entry, with what a new
// set file holds.
#include <gtest/gtest.h>

#include <string>

#include "driver/option_language.h"
#include "keys/cursor_keys.h"
#include "keys/hot_keys.h"
#include "testing/test_support.h"
#include "values/read_back.h"
#include "windows/window_options.h"

namespace tolvane {
namespace {

// As the page writes a text: backslashes and hyphens escaped.
std::string on_page(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out.push_back(c);
  }
  return out;
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t found = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++found;
  return found;
}

TEST(SettingsPage, HasAnEntryForEveryOptionOfTheTablesWithItsNewValue) {
  const std::string page = testing::read_file(TOLVANE_SETTINGS_PAGE);
  ASSERT_TRUE(page.starts_with(".TH TOLVANE-SETTINGS 5 "));
  std::size_t entries = 0;
  const auto expect_entry = [&](std::string_view name, const std::string& new_value) {
    ++entries;
    const std::string entry = ".TP\n.B " + on_page(name) + "\n";
    const std::size_t at = page.find(entry);
    ASSERT_NE(at, std::string::npos) << name;
    const std::size_t end = page.find('\n', at + entry.size());
    const std::string text = page.substr(at + entry.size(), end - at - entry.size());
    if (!new_value.empty()) {
      EXPECT_TRUE(text.ends_with("; new set file: " + on_page(new_value))) << name << ": " << text;
    }
  };
  std::size_t groups = 0;
  for (const OptionGroup* group : orvanex_language().rows) {
    if (group->explain == nullptr) continue;
    ++groups;
    const std::string title = ".SS \"" + std::string(group->title) + "\"\n";
    EXPECT_NE(page.find(title + ".TP\n.B About\n" + on_page(group->sets) + "\n"), std::string::npos)
        << group->title;
    for (std::size_t i = 0; i < group->rules.size(); ++i) {
      if (group->rules[i].kind == RuleKind::kNoField) continue;
      ReadBack fresh;
      read_back_rule_lines(group->rules[i], new_set_image(), new_set_image(), group->block, fresh);
      expect_entry(group->names[i], fresh.values.empty() ? "an empty text, which no line gives"
                                    : fresh.values.back().empty() ? "an empty text"
                                                                  : fresh.values.back());
    }
  }
  for (int action = 0; action < kHotKeyActions; ++action) {
    std::string held;
    ASSERT_TRUE(read_back_hot_key(new_set_image(), action, held));
    expect_entry(kHotKeyActionNames[static_cast<std::size_t>(action)], held);
  }
  expect_entry(kHotKeyActionNames[kAnyHotKey], {});
  expect_entry("Cursor_Key", {});
  for (int record = 0; record < kCursorKeys; ++record) {
    const std::string number = (record < 9 ? "Key#0" : "Key#") + std::to_string(record + 1);
    ReadBack fresh;
    read_back_cursor_key(new_set_image(), new_set_image(), record, fresh);
    expect_entry(number, fresh.values.back());
    expect_entry(number + "_delay", "0");
  }
  for (std::size_t option = 1; option < kWindowOptionCount; ++option)
    expect_entry("Window#W_" + std::string(kWindowOptionNames[option]), {});
  // What each group sets, and the notation of the hot keys, the cursor keys and the windows
  // besides.
  EXPECT_EQ(count(page, ".TP\n"), entries + groups + 3);
}

}  // namespace
}  // namespace tolvane
