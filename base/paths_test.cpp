#include "base/paths.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"

namespace tolvane {
namespace {

struct CompletionCase {
  const char* current_directory;
  const char* name;
  // The pieces completed, and the path built from them.
  const char* drive;
  const char* directory;
  const char* file_name;
  const char* extension;
  const char* path;
};

#ifdef _WIN32
const CompletionCase kCompletions[] = {
    // Neither drive nor directory: those of the current directory, with "\" after a directory
    // that is not the root.
    {"C:\\SETS", "APP.T00", "C:", "\\SETS\\", "APP", ".T00", "C:\\SETS\\APP.T00"},
    {"C:\\", "APP.T00", "C:", "\\", "APP", ".T00", "C:\\APP.T00"},
    {"C:\\SETS", "APP", "C:", "\\SETS\\", "APP", "", "C:\\SETS\\APP"},
    // A directory but no drive: the current drive.
    {"C:\\SETS", "\\OTHER\\APP.T00", "C:", "\\OTHER\\", "APP", ".T00", "C:\\OTHER\\APP.T00"},
    {"D:\\WORK", "SETS\\APP.T00", "D:", "SETS\\", "APP", ".T00", "D:SETS\\APP.T00"},
    // A drive but no directory: left as it is, relative to that drive's current directory.
    {"C:\\SETS", "D:APP.T00", "D:", "", "APP", ".T00", "D:APP.T00"},
    // Drive and directory: taken as written, "/" turned into "\".
    {"C:\\SETS", "d:/other/app.t00", "d:", "\\other\\", "app", ".t00", "d:\\other\\app.t00"},
    {"C:\\SETS", "C:\\SETS\\", "C:", "\\SETS\\", "", "", "C:\\SETS\\"},
    // The extension runs from the last dot after the last separator; long pieces stay whole.
    {"C:\\SETS", "C:\\A.B\\Application Settings", "C:", "\\A.B\\", "Application Settings", "",
     "C:\\A.B\\Application Settings"},
    // A network name: its server and share are its drive.
    {"C:\\SETS", "\\\\SERVER\\SHARE\\SETS\\APP.T00", "\\\\SERVER\\SHARE", "\\SETS\\", "APP", ".T00",
     "\\\\SERVER\\SHARE\\SETS\\APP.T00"},
    {"\\\\SERVER\\SHARE\\SETS", "APP.T00", "\\\\SERVER\\SHARE", "\\SETS\\", "APP", ".T00",
     "\\\\SERVER\\SHARE\\SETS\\APP.T00"},
    {"\\\\SERVER\\SHARE\\SETS", "\\OTHER\\APP.T00", "\\\\SERVER\\SHARE", "\\OTHER\\", "APP", ".T00",
     "\\\\SERVER\\SHARE\\OTHER\\APP.T00"},
};
#else
const CompletionCase kCompletions[] = {
    // No directory: the current one, with "/" after it unless it is the root.
    {"/sets", "app.t00", "", "/sets/", "app", ".t00", "/sets/app.t00"},
    {"/", "app.t00", "", "/", "app", ".t00", "/app.t00"},
    // A directory: taken as written, "\" turned into "/".
    {"/sets", "other\\app.t00", "", "other/", "app", ".t00", "other/app.t00"},
    {"/sets", "/a.b/app", "", "/a.b/", "app", "", "/a.b/app"},
    // No drives here: "C:" is part of the file name.
    {"/sets", "C:APP.T00", "", "/sets/", "C:APP", ".T00", "/sets/C:APP.T00"},
};
#endif

TEST(CompletePathTest, CompletesTheNameFromTheCurrentDriveAndDirectory) {
  testing::MemoryFileSystem fs;
  for (const CompletionCase& c : kCompletions) {
    SCOPED_TRACE(std::string(c.current_directory) + " " + c.name);
    fs.working_directory = c.current_directory;
    const NamePieces pieces = complete_path(fs, c.name);
    EXPECT_EQ(pieces.drive, c.drive);
    EXPECT_EQ(pieces.directory, c.directory);
    EXPECT_EQ(pieces.name, c.file_name);
    EXPECT_EQ(pieces.extension, c.extension);
    EXPECT_EQ(build_path(pieces), c.path);
  }
}

TEST(DirectoryOfTest, IsWhereTheFileSearchAndNewFilesGo) {
  struct Case {
    const char* path;
    const char* directory;
  };
#ifdef _WIN32
  const Case cases[] = {
      {"C:\\SETS\\APP.000", "C:\\SETS\\"},
      {"D:APP.000", "D:"},  // the drive's current directory
      {"C:\\APP.000", "C:\\"},
      {"APP.000", ""},
      {"\\\\SERVER\\SHARE\\APP.000", "\\\\SERVER\\SHARE\\"},
  };
#else
  const Case cases[] = {
      {"/sets/app.000", "/sets/"}, {"D:app.000", ""}, {"/app.000", "/"}, {"app.000", ""},
      {"sets\\app.000", "sets\\"},
  };
#endif
  for (const Case& c : cases) EXPECT_EQ(directory_of(c.path), c.directory) << c.path;
}

}  // namespace
}  // namespace tolvane
