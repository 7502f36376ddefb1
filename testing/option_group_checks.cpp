#include "testing/option_group_checks.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "testing/test_support.h"

namespace tolvane::testing {

int option_index(const GroupUnderTest& group, std::string_view name) {
  for (std::size_t i = 0; i < group.names.size(); ++i)
    if (group.names[i] == name) return static_cast<int>(i);
  ADD_FAILURE() << "no option " << name << " in the group's table";
  return -1;
}

Job group_job(bool search_mode) {
  Job job = line_job(search_mode, 7);
  job.image.fill(0xAA);
  return job;
}

void expect_words_stored_and_found(const GroupUnderTest& group,
                                   std::span<const AcceptedWord> cases) {
  for (const AcceptedWord& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    const int index = option_index(group, c.name);
    const std::size_t offset = group.block + c.field;

    Job job = group_job(false);
    SetImage expected = job.image;
    write_word(expected, offset, c.stored);
    std::string value = c.value;
    group.handler(job, index, value);
    EXPECT_EQ(job.image, expected);
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_EQ(job.file.match_count, 0);
    EXPECT_EQ(log_console_text(job.log), "");

    for (int held : {c.stored, c.stored + 1}) {
      Job search = group_job(true);
      write_word(search.image, offset, held);
      const SetImage before = search.image;
      std::string searched = c.value;
      group.handler(search, index, searched);
      EXPECT_EQ(search.file.match_count, held == c.stored ? 1 : 0) << "held " << held;
      EXPECT_EQ(search.image, before);
      EXPECT_EQ(search.file.error_count, 0);
      EXPECT_EQ(log_console_text(search.log), "");
    }
  }
}

void expect_rejected_alike_in_both_modes(const GroupUnderTest& group,
                                         std::span<const RejectedValue> cases) {
  for (bool search_mode : {false, true}) {
    for (const RejectedValue& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " = " + c.value + (search_mode ? ", searching" : ""));
      Job job = group_job(search_mode);
      const SetImage before = job.image;
      std::string value = c.value;
      group.handler(job, option_index(group, c.name), value);
      EXPECT_EQ(log_console_text(job.log), c.log);
      EXPECT_EQ(job.file.error_count, 1);
      EXPECT_EQ(job.file.match_count, 0);
      EXPECT_EQ(job.image, before);
    }
  }
}

}  // namespace tolvane::testing
