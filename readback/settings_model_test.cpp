// The settings window's view of a set file: its nodes and rows from the read-back, the control
// each value takes, and changes checked by the groups and made into option lines that compile
// into the set file as a text would.
#include "readback/settings_model.h"

#include <gtest/gtest.h>

#include "driver/option_language.h"
#include "language/dispatcher.h"
#include "readback/set_file_reading.h"

namespace tolvane {
namespace {

// Gives a reference into the model, so the row lives only as long as the model does. An unknown
// name fails the test but does not stop it: both indexes start at 0, so the caller may go on with
// the first row of the first node.
const SettingRow& row_named(const SettingsModel& model, std::string_view name) {
  int node = 0;
  int row = 0;
  EXPECT_TRUE(find_setting(model, name, node, row)) << name;
  return model.nodes[static_cast<std::size_t>(node)].rows[static_cast<std::size_t>(row)];
}

// Adds the start of the group's block to the field of the option's rule, which gives the place
// read_word and write_word use in the image. The group is not tested for null, so the name must be
// one that find_plain_option knows.
std::size_t field_of(std::string_view name) {
  int index = 0;
  const OptionGroup* group = find_plain_option(orvanex_language(), name, index);
  return group->block + group->rules[static_cast<std::size_t>(index)].field;
}

TEST(SettingsModelTest, TheNodesAreTheDumpsGroupsWithEveryWindowANodeOfItsOwn) {
  const SettingsModel model = read_settings(new_set_image());
  ASSERT_FALSE(model.nodes.empty());
  EXPECT_EQ(model.nodes[0].title, "Screen options");
  std::vector<std::string> top;
  int user_windows = 0;
  int hyperactive_windows = 0;
  for (const SettingsNode& node : model.nodes) {
    // A negative parent marks a top node. Windows are told apart by their parent's title, and a
    // node under any other parent is counted nowhere.
    if (node.parent < 0)
      top.push_back(node.title);
    else if (model.nodes[static_cast<std::size_t>(node.parent)].title == "User windows")
      ++user_windows;
    else if (model.nodes[static_cast<std::size_t>(node.parent)].title == "Hyperactive windows")
      ++hyperactive_windows;
  }
  // The vectors are compared whole, so a missing, extra or misplaced group fails as well as a
  // wrong title.
  std::vector<std::string> titles;
  for (const GroupReading& group : new_set_file_readings()) titles.emplace_back(group.title);
  EXPECT_EQ(top, titles);
  EXPECT_EQ(user_windows, 50);
  EXPECT_EQ(hyperactive_windows, 26);
  // The 26 lettered windows close the list, so the first of them lies 26 places from its end.
  EXPECT_EQ(model.nodes[model.nodes.size() - 26].title, "Window A");

  const SettingRow& rate = row_named(model, "Screen_Rate");
  EXPECT_EQ(rate.value, "30");
  EXPECT_EQ(rate.new_value, "30");
  EXPECT_FALSE(rate.changed);
  EXPECT_FALSE(rate.cannot_be_expressed);
  EXPECT_EQ(row_named(model, "Window#3_Left").window, 3);
  // The code of 'B' is 66, above the highest user window, 49, so the two kinds cannot share a
  // number.
  EXPECT_EQ(row_named(model, "Window#B_Left").window, 'B');
  EXPECT_FALSE(model.changed());
}

TEST(SettingsModelTest, AValueNoLineGivesIsShownAsStoredAndMarked) {
  SetImage image = new_set_image();
  // Written straight into the image, past the check that refuses 500 for a range of 1 to 100. It
  // must come before read_settings, which takes the values down as text.
  write_word(image, field_of("screen_rate"), 500);
  const SettingsModel model = read_settings(image);
  const SettingRow& rate = row_named(model, "Screen_Rate");
  EXPECT_TRUE(rate.cannot_be_expressed);
  EXPECT_EQ(rate.value, "500");
  // Still 30: the new set file's value does not follow the altered image.
  EXPECT_EQ(rate.new_value, "30");
  // Nothing is written back unless it is changed.
  EXPECT_EQ(settings_text(model), "");
}

TEST(SettingsModelTest, EachValueTakesTheControlItsRuleGives) {
  const SettingsModel model = read_settings(new_set_image());
  const ValueForm rate = value_form(row_named(model, "Screen_Rate"));
  EXPECT_EQ(rate.editor, ValueEditor::number);
  EXPECT_EQ(rate.minimum, 1);
  EXPECT_EQ(rate.maximum, 100);
  EXPECT_EQ(rate.label, "&Value, a number from 1 to 100:");
  const ValueForm filter = value_form(row_named(model, "Repeat_Filter"));
  EXPECT_EQ(filter.editor, ValueEditor::keywords);
  // The parentheses keep the macro from splitting the braced list at its commas. The order of the
  // words counts too.
  EXPECT_EQ(filter.keywords, (std::vector<std::string>{"Off", "Say_Repeats", "Ignore"}));
  EXPECT_EQ(value_form(row_named(model, "Character")).editor, ValueEditor::key_notation);
  EXPECT_EQ(value_form(row_named(model, "Key#05")).editor, ValueEditor::key_notation);
  EXPECT_EQ(value_form(row_named(model, "Screen_Tone")).width, 1u);
  const ValueForm comment = value_form(row_named(model, "Window#3_Comment_Line"));
  EXPECT_EQ(comment.editor, ValueEditor::text);
  EXPECT_GT(comment.width, 0u);
  // Built from the width the form reports, so a changed width still passes if the label agrees
  // with it.
  EXPECT_EQ(comment.label, "&Value, at most " + std::to_string(comment.width) + " characters:");
  EXPECT_EQ(value_form(row_named(model, "Window#3_Offset_From_Left")).keywords,
            (std::vector<std::string>{"True", "False"}));
}

TEST(SettingsModelTest, TheExplanationIsThatOfTheOptions) {
  const SettingsModel model = read_settings(new_set_image());
  EXPECT_EQ(setting_explanation(row_named(model, "Screen_Rate")),
            "Screen options\r\n  Screen_Rate: a number from 1 to 100; new set file: 30\r\n");
  // The explanation names the option with W in place of a window number, so a search for
  // Window#4_Left would be the wrong test.
  EXPECT_NE(setting_explanation(row_named(model, "Window#4_Left")).find("Window#W_Left"),
            std::string::npos);
}

TEST(SettingsModelTest, AValidChangeBecomesALineThatCompilesAsTheTextWould) {
  const SetImage& image = new_set_image();
  SettingsModel model = read_settings(image);
  // The row passed in lies in the very model the call changes, so change_setting has to cope with
  // its own argument being rewritten. The empty selector leaves the row its own name.
  EXPECT_EQ(change_setting(model, image, row_named(model, "Screen_Rate"), "", "55"), "");
  EXPECT_EQ(change_setting(model, image, row_named(model, "Character"), "", "Control-F9"), "");
  EXPECT_TRUE(model.changed());
  EXPECT_TRUE(row_named(model, "Screen_Rate").changed);
  EXPECT_EQ(row_named(model, "Screen_Rate").value, "55");
  EXPECT_FALSE(row_named(model, "Screen_Pitch").changed);
  EXPECT_EQ(settings_text(model), "Screen_Rate = 55\r\nCharacter = Control-F9\r\n");
  // The text goes through the compiler as a file's would: the rate is then checked as a stored
  // number, the key combination by reading the new image back.
  int errors = 0;
  const SetImage compiled = compile_into_new_image(settings_text(model), errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(read_word(compiled, field_of("screen_rate")), 55);
  EXPECT_EQ(row_named(read_settings(compiled), "Character").value, "Control-F9");
}

TEST(SettingsModelTest, AnInvalidValueGivesTheGroupsMessageAndChangesNothing) {
  const SetImage& image = new_set_image();
  SettingsModel model = read_settings(image);
  // An empty `error` means that some message must come but its wording is left open.
  struct Case {
    const char* option;
    const char* selector;
    const char* value;
    const char* error;
  };
  // The last case fails by its selector alone: 10 is a valid Left, but letters name hyperactive
  // windows and the row belongs to a user window.
  const Case cases[] = {
      {"Screen_Rate", "", "500", "Value for Screen_Rate must be between 1 and 100."},
      {"Repeat_Filter", "", "Often", ""},
      {"Character", "", "Control-Nokey", ""},
      {"Screen_Rate", "", "", "The line gives Screen_Rate no value."},
      {"Window#3_Left", "A-C", "10", "\"A-C\" names no user window (0 to 49)."},
  };
  for (const Case& c : cases) {
    // All cases share one model, so a value wrongly accepted in any of them still shows in the
    // checks after the loop.
    const std::string error =
        change_setting(model, image, row_named(model, c.option), c.selector, c.value);
    EXPECT_FALSE(error.empty()) << c.option << " = " << c.value;
    if (*c.error != '\0') {
      EXPECT_EQ(error, c.error);
    }
  }
  EXPECT_FALSE(model.changed());
  EXPECT_EQ(row_named(model, "Screen_Rate").value, "30");
}

TEST(SettingsModelTest, AWindowRangeIsChangedAtOnceByOneRangeLine) {
  const SetImage& image = new_set_image();
  SettingsModel model = read_settings(image);
  // The selector overrides the row's own window: the row is window 2, yet one line sets 1, 2 and
  // 3.
  EXPECT_EQ(change_setting(model, image, row_named(model, "Window#2_Left"), "1-3", "10"), "");
  // With no selector the row's own window, C, is named, and the blanks around 7 do not reach the
  // line.
  EXPECT_EQ(change_setting(model, image, row_named(model, "Window#C_Top"), "", " 7 "), "");
  EXPECT_EQ(settings_text(model), "Window#1-3_Left = 10\r\nWindow#C_Top = 7\r\n");
  for (const char* name : {"Window#1_Left", "Window#2_Left", "Window#3_Left"}) {
    EXPECT_TRUE(row_named(model, name).changed) << name;
    EXPECT_EQ(row_named(model, name).value, "10") << name;
  }
  // Windows 0 and 4 lie just outside the range, A has the same option in the other kind, and
  // Window#2_Top is another option of a window inside it.
  for (const char* name : {"Window#0_Left", "Window#4_Left", "Window#A_Left", "Window#2_Top"})
    EXPECT_FALSE(row_named(model, name).changed) << name;
  EXPECT_TRUE(row_named(model, "Window#C_Top").changed);
}

}  // namespace
}  // namespace tolvane
