// Dictionary file options through whole jobs on real files: compiled, then searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/option_group_checks.h"

namespace tolvane {
namespace {

namespace field = layout::dictionary_names;

constexpr std::size_t kWidth = field::kFieldWidth;

void put_field(SetImage& image, std::size_t name_field, const std::string& bytes) {
  for (std::size_t i = 0; i < kWidth; ++i)
    image[layout::kDictionaryNames + name_field + i] = static_cast<std::uint8_t>(bytes[i]);
}

using DictionaryFileOptionsJobTest = testing::GroupJobTest;

// Names are stored as written, cut to 14 characters; the bytes of a field after the new NUL
// keep the old name's tail. A line with nothing after its "=" stores an empty name.
TEST_F(DictionaryFileOptionsJobTest, EveryOptionCompilesIntoANewSetFileAndIsFoundAgain) {
  SetImage expected = default_image();
  put_field(expected, field::kException, std::string("ABCDEFGHIJKLMN\0", 15));
  put_field(expected, field::kCharacter, std::string("MyChars.chr\0\0\0\0", 15));
  put_field(expected, field::kKeyLabel, std::string("\0eylab.key\0\0\0\0\0", 15));
  put_field(expected, field::kGraphic, std::string("a.b\0hic.gra\0\0\0\0", 15));
  put_field(expected, field::kColor, std::string("Colors.CLR\0\0\0\0\0", 15));
  EXPECT_EQ(compile_into_new_set_file("Exception_Dictionary_File = ABCDEFGHIJKLMNOPQRST\r\n"
                                      "Character_Dictionary_File = MyChars.chr\r\n"
                                      "Key_Label_Dictionary_File =\r\n"
                                      "Graphic_Dictionary_File = a.b\r\n"
                                      "Color_Dictionary_File = Colors.CLR\r\n"),
            expected);

  const std::vector<std::string> listed = {
      "exception_dictionary_file = abcdefghijklmn", "character_dictionary_file = MYCHARS.CHR",
      "key_label_dictionary_file = ", "graphic_dictionary_file = A.B",
      "color_dictionary_file = colors.clr"};
  expect_search_finds_all(
      "Exception_Dictionary_File = abcdefghijklmn\r\n"
      "Character_Dictionary_File = MYCHARS.CHR\r\n"
      "Key_Label_Dictionary_File =   \r\n"
      "Graphic_Dictionary_File = A.B\r\n"
      "Color_Dictionary_File = colors.clr\r\n",
      listed);
}

// Searching compares the whole value: a name longer than the stored one never matches.
TEST_F(DictionaryFileOptionsJobTest, ASearchComparesTheWholeNameIgnoringCase) {
  testing::write_file(p("app.000"), testing::default_set_file_bytes());
  testing::write_file(p("app.t00"),
                      "Exception_Dictionary_File = EXCP.DIC\n"
                      "Exception_Dictionary_File = excp.dic2\n"
                      "Graphic_Dictionary_File = graphic.gra.old\n"
                      "Color_Dictionary_File = Color.Clr\n");
  const testing::JobRun run = run_test_job(fs, RunMode::search, p("app.t00"), p("app.000"));
  EXPECT_EQ(run.log, p("app.000") +
                         " contains the following options:\n"
                         "exception_dictionary_file = EXCP.DIC\n"
                         "color_dictionary_file = Color.Clr\n" +
                         p("app.000") +
                         " does not contain all of the items searched for.\n"
                         "1 out of 1 file(s) were searched.\n");
  EXPECT_EQ(run.job->file.error_count, 0);
}

}  // namespace
}  // namespace tolvane
