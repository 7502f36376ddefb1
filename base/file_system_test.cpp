#include "base/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

TEST(WildcardMatchTest, MatchesWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"app.0*", "app.000", true},
      {"app.0*", "APP.001", true},
      {"app.0*", "app.0", true},
      {"app.0*", "app.100", false},
      {"app.0*", "app.000.bak", true},  // "*" takes dots too
      {"app.0*", "xapp.000", false},
      {"*.000", "a.b.000", true},
      {"a?p.000", "aXp.000", true},
      {"a?p.000", "ap.000", false},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      {"A*B*C", "aXbYc", true},
      {"A*B*C", "aXbYcd", false},
      {"app.t00", "App.T00", true},
      {"\xC4pp", "\xE4pp", false},  // only ASCII letters are folded
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(SearchOrderTest, LowerCasedNamesFirstThenTheNamesAsTheyAre) {
  std::vector<FoundFile> found = {{"app.001", 0}, {"b", 0},        {"App.001", 0}, {"APP.001", 0},
                                  {"app.0", 0},   {"APP.0011", 0}, {"_x", 0},      {"Z", 0}};
  sort_in_search_order(found);
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name);
  // "_" lies between the upper-case and the lower-case letters: once the names are lower-cased
  // it sorts before every letter, and "Z" after "b".
  EXPECT_EQ(names, (std::vector<std::string>{"_x", "app.0", "APP.001", "App.001", "app.001",
                                             "APP.0011", "b", "Z"}));
}

}  // namespace
}  // namespace tolvane
