#include "windows/window_options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvane {
namespace {

TEST(WindowOptionTable, NumbersTheOptionsInTableOrder) {
  ASSERT_EQ(kWindowOptionNames.size(), 49u);
  struct Case {
    int number;
    std::string_view name;
  };
  const Case cases[] = {
      {0, "Active_Standard_Window_ID"},
      {1, "Left"},
      {3, "Right"},
      {5, "Top"},
      {8, "Offset_From_Bottom"},
      {17, "Chain_Read"},
      {26, "Bar_Track"},
      {27, "Float_Left_Position"},
      {34, "Float_Bottom_String"},
      {35, "Status"},
      {38, "Trigger_On"},
      {45, "Search_For_String"},
      {48, "Third_Command"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kWindowOptionNames[c.number], c.name) << c.number;
  }
  for (std::size_t i = 0; i < kWindowOptionNames.size(); ++i)
    for (std::size_t j = i + 1; j < kWindowOptionNames.size(); ++j)
      EXPECT_NE(kWindowOptionNames[i], kWindowOptionNames[j]) << i << " and " << j;
}

}  // namespace
}  // namespace tolvane
