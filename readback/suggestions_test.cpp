// Did-you-mean: the nearest words of the kind a misspelt word should have been, from the tables
// that own them.
#include "readback/suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

std::vector<std::string_view> listed(const Suggestions& found) {
  return {found.words.begin(), found.words.begin() + static_cast<std::ptrdiff_t>(found.count)};
}

using Words = std::vector<std::string_view>;

TEST(Suggestions, EachKindOfWordFromItsOwnTable) {
  static constexpr std::string_view kPitch[] = {"Off", "Say_Caps", "Pitch"};
  struct Case {
    WordKind kind;
    std::string_view word;
    Words nearest;
  };
  const Case cases[] = {
      {WordKind::option_name, "SCREEN_VOISE", {"Screen_Voice"}},
      // The hot key actions are options of their own.
      {WordKind::option_name, "prior_wrd", {"Prior_Word"}},
      {WordKind::window_option, "lefft", {"Left"}},
      {WordKind::window_option, "Trigger_Onn", {"Trigger_On"}},
      {WordKind::modifier, "Contrl", {"Control"}},
      {WordKind::modifier, "Windws", {"Windows"}},
      // A cursor key knows Control, Alt and Shift alone.
      {WordKind::cursor_key_modifier, "Windws", {}},
      {WordKind::key_name, "Left", {"Left_Arrow"}},
      {WordKind::key_name, "Page", {"Page_Up", "Page_Down"}},
      {WordKind::key_name, "Escap", {"Escape"}},
      {WordKind::key_name, "F25", {"F2", "F5", "F15"}},
      {WordKind::cursor_key_command, "Wurd", {"Word"}},
      {WordKind::hot_key_action, "Read_Too_End", {"Read_To_End"}},
      // Any_Hot_Key is no action to execute, and Menu none for a window.
      {WordKind::hot_key_action, "Any_Hot_Kez", {}},
      {WordKind::executable_action, "Menus", {}},
      {WordKind::executable_action, "Prior_Wrd", {"Prior_Word"}},
      {WordKind::keyword, "Pich", {"Pitch"}},
      // The word itself is no suggestion, nor is a word too far to be a slip.
      {WordKind::keyword, "PITCH", {}},
      {WordKind::option_name, "Nosuch_Option", {}},
      {WordKind::none, "Screen_Voise", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(listed(nearest_words(c.kind, c.word, kPitch)), c.nearest) << c.word;
}

// The nearest by the fewest letters put in, left out or changed, those equally near in table
// order, three at most, none for a word of the list; a word's answer is the same when it is
// asked again.
TEST(Suggestions, TheNearestFirstThenTableOrder) {
  static constexpr std::string_view kWords[] = {"Bard", "Card", "Cart", "Car", "Hard", "Ward"};
  const WordIndex index(kWords);
  EXPECT_EQ(listed(index.nearest("card")), Words{});
  EXPECT_EQ(listed(index.nearest("cxrd")), (Words{"Card"}));
  EXPECT_EQ(listed(index.nearest("xard")), (Words{"Bard", "Card", "Hard"}));
  EXPECT_EQ(listed(index.nearest("xard")), (Words{"Bard", "Card", "Hard"}));
  EXPECT_EQ(listed(index.nearest("Carts")), (Words{"Cart"}));
  EXPECT_EQ(listed(index.nearest("Ca")), (Words{"Car"}));
  EXPECT_EQ(listed(index.nearest("")), Words{});
  EXPECT_EQ(listed(index.nearest(std::string(200, 'a'))), Words{});
}

}  // namespace
}  // namespace tolvane
