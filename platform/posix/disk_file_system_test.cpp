#include "platform/disk_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_support.h"

namespace tolvane {
namespace {

using testing::TempDir;
using testing::write_file;

TEST(DiskFileSystemTest, FindsRegularVisibleFilesInOrderOfTheirLowerCaseNames) {
  TempDir dir;
  write_file(dir.file("b.000"), "1");
  write_file(dir.file("A.001"), "22");
  write_file(dir.file("a.000"), "333");
  write_file(dir.file(".c.000"), "");
  std::filesystem::create_directory(dir.file("d.000"));
  std::filesystem::create_symlink(dir.file("b.000"), dir.file("e.000"));
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("f.000"));
  DiskFileSystem fs;
  std::vector<FoundFile> found = fs.find_files(dir.path() + "/", "*.0*");
  std::vector<std::string> names;
  for (const FoundFile& f : found) names.push_back(f.name + ":" + std::to_string(f.size));
  EXPECT_EQ(names, (std::vector<std::string>{"a.000:3", "A.001:2", "b.000:1", "e.000:1"}));
  EXPECT_TRUE(fs.find_files(dir.path() + "/missing/", "*").empty());
}

// Names that differ only in case come out in one order, whatever order the directory keeps
// them in.
TEST(DiskFileSystemTest, NamesThatDifferOnlyInCaseComeOutInAStableOrder) {
  TempDir dir;
  for (const char* name : {"app.001", "APP.001", "b.000", "App.001", "app.000"})
    write_file(dir.file(name), name);
  DiskFileSystem fs;
  std::vector<std::string> names;
  for (const FoundFile& f : fs.find_files(dir.path() + "/", "app.0*")) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"app.000", "APP.001", "App.001", "app.001"}));
}

TEST(DiskFileSystemTest, TemporaryFilesAreFreshAndHidden) {
  TempDir dir;
  DiskFileSystem fs;
  std::string first, second;
  FileFailure failure;
  auto a = fs.create_temporary(dir.path() + "/", first, failure);
  auto b = fs.create_temporary(dir.path() + "/", second, failure);
  ASSERT_TRUE(a && b);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::filesystem::path(first).filename().string()[0], '.');
  EXPECT_TRUE(fs.find_files(dir.path() + "/", "*").empty());
  std::string none;
  EXPECT_EQ(fs.create_temporary(dir.path() + "/missing/", none, failure), nullptr);
}

TEST(DiskFileSystemTest, ResolvesChainsOfLinks) {
  TempDir dir;
  write_file(dir.file("real"), "");
  std::filesystem::create_symlink("real", dir.file("one"));
  std::filesystem::create_symlink(dir.file("one"), dir.file("two"));
  DiskFileSystem fs;
  EXPECT_EQ(fs.resolve_links(dir.file("two")), dir.file("real"));
  EXPECT_EQ(fs.resolve_links(dir.file("real")), dir.file("real"));
}

}  // namespace
}  // namespace tolvane
