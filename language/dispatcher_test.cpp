#include "language/dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "setfile/set_image.h"
#include "testing/test_support.h"

namespace tolvane {
namespace {

constexpr std::size_t kScreenRate = 28;
constexpr std::size_t kReadParagraphStyle = 80;

Job make_job(bool search_mode) {
  return testing::line_job(search_mode, 12);
}

std::string line_error(std::string_view message) {
  return "Error: /t/app.t00 12: " + std::string(message);
}

std::string not_legal(std::string_view name) {
  return "Error /t/app.t00 12.\r\n'" + std::string(name) +
         "' is not a legal Orvanex option.\r\n\r\n";
}

TEST(DispatcherWindowNames, ReportsEachBadFormAndPassesTheRest) {
  struct Case {
    std::string_view name;
    std::string log;  // empty: the line reaches the window handler
  };
  const std::string out_of_range = line_error("Window is out of range.\r\n");
  const Case cases[] = {
      {"window#5_left", ""},
      {"Window#*H_Left", ""},
      {"Window#*s_Left", ""},
      {"Window#05_Left", ""},
      {"Window#49_Left", ""},
      {"Window#3-7_Left", ""},
      {"Window#a-c_Left", ""},
      {"Window#C_Left", ""},
      {"Window#7-3_Left", ""},
      {"WINDOW#2_Left", ""},
      {"Window#50_Left", out_of_range},
      {"Window#123_Left", out_of_range},
      {"Window#3-x9_Left", out_of_range},
      {"Window#_Left", out_of_range},
      {"Window#-3_Left", out_of_range},
      {"Window#3-B_Left", out_of_range},
      {"Window#B-3_Left", out_of_range},
      {"Window#0123456789_Left", out_of_range},
      {"Window#50_Sizes", out_of_range},
      {"Window#3", line_error("Invalid window option entered\r\n")},
      {"Window#", line_error("Invalid window option entered\r\n")},
      {"Window#3_", line_error(" is not a user window option.\r\n")},
      {"Window#3_Sizes", line_error("Sizes is not a user window option.\r\n")},
      {"Window#a_Sizes", line_error("Sizes is not a user window option.\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Job job = make_job(false);
    const SetImage before = job.image;
    std::string value = "10";
    dispatch_option(job, c.name, value);
    EXPECT_EQ(job.log.text, c.log);
    EXPECT_EQ(job.error_count, c.log.empty() ? 0 : 1);
    EXPECT_EQ(job.image, before);
  }
}

TEST(DispatcherKeyNames, TakesApartRecordsAndDelays) {
  struct Case {
    std::string_view rest;  // the text after "Key#"
    bool delay;
    int record;
  };
  const Case cases[] = {
      {"07", false, 6},       {"1", false, 0},         {"46", false, 45},   {"0", false, -1},
      {"", false, -1},        {"x", false, -1},        {"-3", false, -4},   {"+5", false, 4},
      {" \t5", false, 4},     {"\v\f\r\n8", false, 7}, {"12ab", false, 11}, {"- 3", false, -1},
      {"07_delay", true, -1}, {"_", true, -1},         {"x_y_z", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rest));
    const KeyName key = take_apart_key_name(c.rest);
    EXPECT_EQ(key.delay, c.delay);
    EXPECT_EQ(key.record, c.record);
    EXPECT_EQ(key.delay_text, c.delay ? c.rest : std::string_view());
  }
}

TEST(DispatcherKeyNames, HugeNumbersDoNotOverflow) {
  EXPECT_GT(take_apart_key_name("99999999999999999999").record, 1000000);
  EXPECT_LT(take_apart_key_name("-99999999999999999999").record, -1000000);
}

TEST(DispatcherKeyNames, CursorKeyNamesAreLegalAndChangeNothingYet) {
  for (std::string_view name :
       {"Key#07", "key#07_delay", "Key#0", "Key#", "Key#x", "KEY#-3", "Cursor_Key", "cursor_key"}) {
    SCOPED_TRACE(std::string(name));
    Job job = make_job(false);
    const SetImage before = job.image;
    std::string value = "Prior_Character";
    dispatch_option(job, name, value);
    EXPECT_EQ(job.log.text, "");
    EXPECT_EQ(job.error_count, 0);
    EXPECT_EQ(job.image, before);
  }
}

TEST(DispatcherNotLegal, ReportsTheNameAsReceived) {
  for (std::string_view name :
       {"Windows#1_Left", "Foo#1", "Screen_Voices", "screen_voices", "#5", "Key", "Window",
        "Cursor_Key#1", "Active_Standard_Window", "Left", "Screen_Voice#1"}) {
    SCOPED_TRACE(std::string(name));
    Job job = make_job(false);
    const SetImage before = job.image;
    std::string value = "On";
    dispatch_option(job, name, value);
    EXPECT_EQ(job.log.text, not_legal(name));
    EXPECT_EQ(job.error_count, 1);
    EXPECT_EQ(job.image, before);
  }
}

TEST(DispatcherGroups, SendsTheOptionIndexToTheGroupHandler) {
  Job job = make_job(false);
  std::string rate = "50";
  dispatch_option(job, "screen_rate", rate);
  EXPECT_EQ(read_word(job.image, kScreenRate), 50);

  std::string style = "On";
  dispatch_option(job, "READ_PARAGRAPH_STYLE", style);
  EXPECT_EQ(read_word(job.image, kReadParagraphStyle), 2);

  EXPECT_EQ(job.log.text, "");
  EXPECT_EQ(job.error_count, 0);
}

TEST(DispatcherGroups, SearchModeComparesThroughTheGroupHandler) {
  Job job = make_job(true);
  write_word(job.image, kScreenRate, 50);
  const SetImage before = job.image;
  std::string rate = "50";
  dispatch_option(job, "screen_rate", rate);
  EXPECT_EQ(job.match_count, 1);
  EXPECT_EQ(job.image, before);
}

TEST(DispatcherActiveStandardWindow, StoresAValidWindowNumber) {
  struct Case {
    std::string value;
    int stored;
  };
  const Case cases[] = {{"7", 7}, {"0", 0}, {"49", 49}, {"07", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Job job = make_job(false);
    write_word(job.image, layout::kActiveStandardWindowId, 3);
    std::string value = c.value;
    dispatch_option(job, "active_standard_window_id", value);
    EXPECT_EQ(read_word(job.image, layout::kActiveStandardWindowId), c.stored);
    EXPECT_EQ(job.log.text, "");
    EXPECT_EQ(job.error_count, 0);
  }
}

TEST(DispatcherActiveStandardWindow, RejectsOtherValuesInBothModes) {
  const std::string message =
      line_error("Value for Active_Standard_Window_ID must be between 0 and 49.\r\n\r\n");
  for (bool search : {false, true}) {
    for (std::string text : {"049", "-1", "50", "", "7a", " 7", "\xFF"}) {
      SCOPED_TRACE(text + (search ? " searching" : " compiling"));
      Job job = make_job(search);
      write_word(job.image, layout::kActiveStandardWindowId, 3);
      const SetImage before = job.image;
      std::string value = text;
      dispatch_option(job, "Active_Standard_Window_ID", value);
      EXPECT_EQ(job.log.text, message);
      EXPECT_EQ(job.error_count, 1);
      EXPECT_EQ(job.match_count, 0);
      EXPECT_EQ(job.image, before);
    }
  }
}

TEST(DispatcherActiveStandardWindow, SearchCountsAnEqualWordAndChangesNothing) {
  struct Case {
    int stored;
    int matches;
  };
  for (const Case& c : {Case{7, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.stored);
    Job job = make_job(true);
    write_word(job.image, layout::kActiveStandardWindowId, c.stored);
    const SetImage before = job.image;
    std::string value = "7";
    dispatch_option(job, "active_standard_window_id", value);
    EXPECT_EQ(job.match_count, c.matches);
    EXPECT_EQ(job.error_count, 0);
    EXPECT_EQ(job.log.text, "");
    EXPECT_EQ(job.image, before);
  }
}

}  // namespace
}  // namespace tolvane
