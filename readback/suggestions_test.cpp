// Did-you-mean: the nearest words of the kind a misspelt word should have been, from the tables
// that own them.
#include "readback/suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "driver/option_language.h"

namespace tolvane {
namespace {

std::vector<std::string_view> listed(const Suggestions& found) {
  return {found.words.begin(), found.words.begin() + static_cast<std::ptrdiff_t>(found.count)};
}

using Words = std::vector<std::string_view>;

TEST(Suggestions, EachKindOfWordFromItsOwnTable) {
  static constexpr std::string_view kPitch[] = {"Off", "Say_Caps", "Pitch"};
  struct Case {
    MeantWord kind;
    std::string_view word;
    Words nearest;
  };
  const Case cases[] = {
      {MeantWord::option_name, "SCREEN_VOISE", {"Screen_Voice"}},
      // The hot key actions are options of their own.
      {MeantWord::option_name, "prior_wrd", {"Prior_Word"}},
      {MeantWord::window_option, "lefft", {"Left"}},
      {MeantWord::window_option, "Trigger_Onn", {"Trigger_On"}},
      {MeantWord::modifier, "Contrl", {"Control"}},
      {MeantWord::modifier, "Windws", {"Windows"}},
      // A cursor key knows Control, Alt and Shift alone.
      {MeantWord::cursor_key_modifier, "Windws", {}},
      {MeantWord::key_name, "Left", {"Left_Arrow"}},
      {MeantWord::key_name, "Page", {"Page_Up", "Page_Down"}},
      {MeantWord::key_name, "Escap", {"Escape"}},
      {MeantWord::key_name, "F25", {"F2", "F5", "F15"}},
      {MeantWord::cursor_key_command, "Wurd", {"Word"}},
      {MeantWord::hot_key_action, "Read_Too_End", {"Read_To_End"}},
      // Any_Hot_Key is no action to execute, and Menu none for a window.
      {MeantWord::hot_key_action, "Any_Hot_Kez", {}},
      {MeantWord::executable_action, "Menus", {}},
      {MeantWord::executable_action, "Prior_Wrd", {"Prior_Word"}},
      {MeantWord::keyword, "Pich", {"Pitch"}},
      // The word itself is no suggestion, nor is a word too far to be a slip.
      {MeantWord::keyword, "PITCH", {}},
      {MeantWord::option_name, "Nosuch_Option", {}},
      {MeantWord::none, "Screen_Voise", {}},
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

// The letters apart by the table of the textbook, letter case aside.
std::size_t letters_apart(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// What the index must give, found by measuring every word.
Words nearest_by_measuring_all(const Words& words, std::string_view word) {
  const std::size_t most = std::min<std::size_t>(3, std::max<std::size_t>(1, word.size() / 3));
  std::size_t best = most + 1;
  Words nearest;
  for (std::string_view candidate : words) {
    const std::size_t apart = letters_apart(word, candidate);
    if (apart == 0) return {};
    if (apart > best || apart > most) continue;
    if (apart < best) nearest.clear();
    best = apart;
    nearest.push_back(candidate);
  }
  if (nearest.size() > 3) nearest.resize(3);
  if (!nearest.empty()) return nearest;
  std::string lowered(word);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view candidate : words) {
    std::string name(candidate);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() > lowered.size() && name.starts_with(lowered) && name[lowered.size()] == '_')
      nearest.push_back(candidate);
  }
  // The first three in the order of their letters, shown in table order.
  std::sort(nearest.begin(), nearest.end(), [](std::string_view a, std::string_view b) {
    std::string x(a), y(b);
    for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return x < y;
  });
  if (nearest.size() > 3) nearest.resize(3);
  std::sort(nearest.begin(), nearest.end(), [&](std::string_view a, std::string_view b) {
    return std::find(words.begin(), words.end(), a) < std::find(words.begin(), words.end(), b);
  });
  return nearest;
}

// Over the names of the language slipped one, two or three letters at random places, and over
// their first parts, the index gives what measuring every name gives.
TEST(Suggestions, TheIndexGivesWhatMeasuringEveryWordGives) {
  Words names;
  for (const OptionGroup* group : orvanex_language().groups)
    names.insert(names.end(), group->names.begin(), group->names.end());
  const WordIndex index(names);
  std::mt19937 random(2512);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz_0123456789";
  int compared = 0;
  for (int round = 0; round < 6; ++round) {
    for (std::string_view name : names) {
      std::string word(name);
      const int slips = 1 + round % 3;
      for (int slip = 0; slip < slips && !word.empty(); ++slip) {
        const std::size_t at = random() % word.size();
        const char letter = letters[random() % letters.size()];
        switch (random() % 3) {
          case 0:
            word[at] = letter;
            break;
          case 1:
            word.insert(word.begin() + static_cast<std::ptrdiff_t>(at), letter);
            break;
          default:
            word.erase(at, 1);
            break;
        }
      }
      if (round == 5) word = std::string(name.substr(0, name.find('_')));
      ASSERT_EQ(listed(index.nearest(word)), nearest_by_measuring_all(names, word)) << word;
      ++compared;
    }
  }
  EXPECT_GT(compared, 2000);
}

}  // namespace
}  // namespace tolvane
