#include "driver/compile_replay.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "driver/option_language.h"

namespace tolvane {
namespace {

// Plain options and windows around hot keys and cursor keys that take others' combinations, a
// cursor key delay stored inside the cursor key table, and a line error.
constexpr const char* kText =
    "Bold = On\n"
    "speak_SUMMARY = Control-Shift-r\n"
    "Screen_Rate = 55\n"
    "NEXT_LINK = Insert-A\n"
    "Key#15_delay = 5\n"
    "Key#15 = Alt-F1 Line Word\n"
    "Cursor_Key = Delete Word\n"
    "nonsense\n"
    "Window#3-7_Chain_Read = None\n"
    "Read_To_End = Control-Shift-s\n"
    "Key#15_delay = 7\n"
    "Underline = On\n";

struct Compiled {
  std::string log;
  SetImage image;
  SetFileCounts counts;
};

Job job_over(const SetImage& image) {
  Job job;
  job.text_path = "/t/app.t00";
  job.target_path = "/t/app.000";
  job.image = image;
  return job;
}

Compiled line_by_line(const CheckedText& checked, const SetImage& image) {
  Job job = job_over(image);
  apply_checked_text(job, checked);
  return {log_console_text(job.log), job.image, job.file};
}

Compiled replayed(CompileReplay& replay, const SetImage& image) {
  Job job = job_over(image);
  replay.apply(job);
  return {log_console_text(job.log), job.image, job.file};
}

void expect_same(const Compiled& got, const Compiled& expected, std::size_t set_file) {
  EXPECT_EQ(got.log, expected.log) << "set file " << set_file;
  EXPECT_TRUE(got.image == expected.image) << "set file " << set_file;
  EXPECT_EQ(got.counts.error_count, expected.counts.error_count);
  EXPECT_EQ(got.counts.warning_count, expected.counts.warning_count);
  EXPECT_EQ(got.counts.option_line_count, expected.counts.option_line_count);
  EXPECT_EQ(got.counts.match_count, expected.counts.match_count);
  EXPECT_EQ(got.counts.line_number, expected.counts.line_number);
}

// Every byte outside the key tables random, the header kept so that the image is a set file.
SetImage with_random_settings(SetImage image, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (std::size_t i = layout::kScreenBlock; i < kSetFileSize; ++i) {
    const bool in_hot_keys =
        i >= layout::kHotKeyTable && i < layout::kHotKeyTable + layout::kHotKeyTableSize;
    const bool in_cursor_keys =
        i >= layout::kCursorKeyTable && i < layout::kCursorKeyTable + layout::kCursorKeyTableSize;
    if (!in_hot_keys && !in_cursor_keys) image[i] = static_cast<std::uint8_t>(byte(random));
  }
  return image;
}

// The images of one job: set files made alike and set files whose key tables differ, by a whole
// combination or by one byte of either table, and more kinds than a job keeps recorded, some
// coming back after others pushed them out.
std::vector<SetImage> set_files_of_kinds(std::mt19937& random) {
  const SetImage fresh = new_set_image();
  std::vector<SetImage> kinds = {fresh};
  for (int i = 0; i < 5; ++i) {
    SetImage changed = fresh;
    const std::size_t at = i % 2 == 0 ? layout::hot_key_record(static_cast<std::size_t>(40 + i))
                                      : layout::kCursorKeyTable + 54 * static_cast<std::size_t>(i);
    changed[at] = static_cast<std::uint8_t>(changed[at] ^ 0x41);
    kinds.push_back(changed);
  }
  std::vector<SetImage> images;
  for (std::size_t kind : {0, 0, 1, 0, 2, 3, 4, 5, 0, 1, 5, 5})
    images.push_back(images.size() % 3 == 0 ? kinds[kind]
                                            : with_random_settings(kinds[kind], random));
  return images;
}

struct Checked {
  explicit Checked(const std::string& text, bool search = false) {
    job.text_path = "/t/app.t00";
    job.search_mode = search;
    job.text_bytes = text;
    check_text(job, orvanex_language(), checked);
  }
  Job job;
  CheckedText checked;
};

TEST(CompileReplay, EverySetFileGetsWhatItsLinesGiveOneByOne) {
  const Checked text(kText);
  std::mt19937 random(3);
  const std::vector<SetImage> images = set_files_of_kinds(random);
  CompileReplay replay(text.checked, false);
  for (std::size_t i = 0; i < images.size(); ++i)
    expect_same(replayed(replay, images[i]), line_by_line(text.checked, images[i]), i);
  // The take-overs and the line error are said again for the set files given a recording.
  const Compiled fresh = line_by_line(text.checked, new_set_image());
  EXPECT_NE(fresh.log.find("hot_key_42 Read_To_End is being replaced by hot_key_47"),
            std::string::npos);
  EXPECT_EQ(fresh.counts.error_count, 1);
  // Kind 0 comes back twice and kind 5 twice while they are kept; kinds 0 and 1 come back once
  // more after four other kinds took their places, and are compiled afresh.
  EXPECT_EQ(replay.replayed(), 4u);
}

// What may not be given again is compiled line by line for every set file: a search, whose
// listings name the set file, messages beyond the bound kept, and a text with no key lines.
TEST(CompileReplay, WhatCannotBeGivenAgainRunsLineByLine) {
  struct Case {
    const char* text;
    bool search;
    std::size_t most_message_bytes;
  };
  const Case cases[] = {
      {kText, true, kMostReplayedMessageBytes},
      {kText, false, 40},
      {"Bold = On\nScreen_Rate = 55\nnonsense\n", false, kMostReplayedMessageBytes},
  };
  std::mt19937 random(5);
  const std::vector<SetImage> images = set_files_of_kinds(random);
  for (const Case& c : cases) {
    const Checked text(c.text, c.search);
    CompileReplay replay(text.checked, c.search, c.most_message_bytes);
    for (std::size_t i = 0; i < images.size(); ++i)
      expect_same(replayed(replay, images[i]), line_by_line(text.checked, images[i]), i);
    EXPECT_EQ(replay.replayed(), 0u) << c.text;
  }
}

// Binary data ends the text: the lines and stores after it reach no set file, replayed or not.
TEST(CompileReplay, BinaryDataEndsTheTextForARecordingAsForItsReplay) {
  const std::string text = std::string("Bold = On\nNEXT_LINK = Insert-A\nScreen_Rate = 55\n") +
                           '\0' + "Underline = On\nspeak_SUMMARY = Control-Shift-r\n";
  const Checked checked(text);
  std::mt19937 random(9);
  CompileReplay replay(checked.checked, false);
  for (int i = 0; i < 3; ++i) {
    const SetImage image = with_random_settings(new_set_image(), random);
    expect_same(replayed(replay, image), line_by_line(checked.checked, image),
                static_cast<std::size_t>(i));
  }
  EXPECT_EQ(replay.replayed(), 2u);
}

// A log kept as text takes messages until it would reach its capacity; a replayed set file's
// messages stop at the same byte as its lines' own.
TEST(CompileReplay, AFullLogCutsAReplayedSetFileAtTheSameMessage) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += i % 2 == 0 ? "NEXT_LINK = Insert-A\n" : "nonsense\n";
  const Checked checked(text);
  CompileReplay replay(checked.checked, false);
  Job first = job_over(new_set_image());
  replay.apply(first);
  Job replayed_job = job_over(new_set_image());
  Job lines_job = job_over(new_set_image());
  for (Job* job : {&replayed_job, &lines_job}) log_write(job->log, std::string(40000, 'x'));
  replay.apply(replayed_job);
  apply_checked_text(lines_job, checked.checked);
  EXPECT_EQ(replay.replayed(), 1u);
  EXPECT_TRUE(replayed_job.log.full);
  EXPECT_EQ(replayed_job.log.text, lines_job.log.text);
}

}  // namespace
}  // namespace tolvane
