#include "options/dictionary_file_options.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "driver/option_language.h"
#include "setfile/defaults.h"
#include "testing/checked_lines.h"
#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::dictionary_names;

const testing::GroupUnderTest kGroup = {kDictionaryFileOptionNames, kDictionaryFileGroup,
                                        layout::kDictionaryNames};

constexpr std::size_t kWidth = field::kFieldWidth;

// A job over a new set file, whose name fields hold the default names and NULs.
Job default_job(bool search_mode) {
  Job job = testing::group_job(search_mode);
  job.image = new_set_image();
  return job;
}

std::string field_bytes(const SetImage& image, std::size_t name_field) {
  const std::size_t offset = layout::kDictionaryNames + name_field;
  return std::string(image.begin() + static_cast<std::ptrdiff_t>(offset),
                     image.begin() + static_cast<std::ptrdiff_t>(offset + kWidth));
}

// Compiling copies at most 14 characters as written and a NUL to the start of the field; the
// bytes after that NUL keep what the field held, and no other field changes.
TEST(DictionaryFileOptions, CompileCopiesTheNameAndItsNulOverTheOldField) {
  struct Case {
    std::string_view name;
    std::size_t field;
    std::string value;
    std::string bytes;  // the 15 bytes of the field afterwards
  };
  const Case cases[] = {
      {"Character_Dictionary_File", field::kCharacter, "MyChars.chr",
       std::string("MyChars.chr\0\0\0\0", 15)},
      {"Graphic_Dictionary_File", field::kGraphic, "a.b", std::string("a.b\0hic.gra\0\0\0\0", 15)},
      {"Exception_Dictionary_File", field::kException, "ABCDEFGHIJKLMNOPQRST",
       std::string("ABCDEFGHIJKLMN\0", 15)},
      {"Key_Label_Dictionary_File", field::kKeyLabel, "exactly14chars",
       std::string("exactly14chars\0", 15)},
      {"Color_Dictionary_File", field::kColor, "", std::string("\0olor.clr\0\0\0\0\0\0", 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.value);
    Job job = default_job(false);
    SetImage expected = job.image;
    for (std::size_t i = 0; i < kWidth; ++i)
      expected[layout::kDictionaryNames + c.field + i] = static_cast<std::uint8_t>(c.bytes[i]);
    std::string value = c.value;
    CheckedValue checked;
    testing::apply_line(job, kDictionaryFileGroup, testing::option_index(kGroup, c.name), value,
                        &checked);
    EXPECT_EQ(field_bytes(job.image, c.field), c.bytes);
    EXPECT_EQ(job.image, expected);
    EXPECT_EQ(checked.shown, c.value);
    EXPECT_EQ(job.file.error_count, 0);
    EXPECT_EQ(log_console_text(job.log), "");
  }
}

// Searching compares the whole value with the stored name, ignoring case, without cutting it.
TEST(DictionaryFileOptions, SearchComparesTheStoredNameIgnoringCase) {
  struct Case {
    std::string_view name;
    std::string value;
    int matches;
  };
  const Case cases[] = {
      {"Exception_Dictionary_File", "EXCP.DIC", 1},   {"Exception_Dictionary_File", "excp.dic2", 0},
      {"Exception_Dictionary_File", "excp.di", 0},    {"Character_Dictionary_File", "Char.Chr", 1},
      {"Key_Label_Dictionary_File", "keylab.key", 1}, {"Graphic_Dictionary_File", "graphic.gra", 1},
      {"Color_Dictionary_File", "color.clr", 1},      {"Color_Dictionary_File", "", 0},
  };
  for (const Case& c : cases) {
    Job job = default_job(true);
    const SetImage before = job.image;
    std::string value = c.value;
    testing::apply_line(job, kDictionaryFileGroup, testing::option_index(kGroup, c.name), value);
    EXPECT_EQ(job.file.match_count, c.matches) << c.name << " = " << c.value;
    EXPECT_EQ(job.image, before);
    EXPECT_EQ(job.file.error_count, 0);
  }
}

// A set file written elsewhere may fill a field without a NUL: its name is then the field's 15
// bytes, never running on into the next field.
TEST(DictionaryFileOptions, AFieldWithoutNulIsReadAsItsFifteenBytes) {
  const std::string full = "ABCDEFGHIJKLMNO";
  const struct {
    std::string value;
    int matches;
  } cases[] = {{full, 1}, {"abcdefghijklmno", 1}, {full + "char.chr", 0}, {"ABCDEFGHIJKLMN", 0}};
  for (const auto& c : cases) {
    Job job = default_job(true);
    for (std::size_t i = 0; i < kWidth; ++i)
      job.image[layout::kDictionaryNames + field::kException + i] =
          static_cast<std::uint8_t>(full[i]);
    std::string value = c.value;
    testing::apply_line(job, kDictionaryFileGroup,
                        testing::option_index(kGroup, "Exception_Dictionary_File"), value);
    EXPECT_EQ(job.file.match_count, c.matches) << c.value;
  }
}

}  // namespace
}  // namespace tolvane
