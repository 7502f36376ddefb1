// The checks and the loading of a set file, over any bytes: a set file is taken only when it is
// 20855 bytes with the signature and the version, and then loads byte for byte as it stands and
// writes back the same bytes.
#include <cstring>
#include <memory>
#include <string>

#include "base/set_image.h"
#include "fuzz/fuzz_check.h"
#include "setfile/set_file.h"
#include "testing/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvane;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = testing::native_path("/sets/app.000");
  const std::string copy_path = testing::native_path("/sets/copy.000");
  testing::MemoryFileSystem fs;
  fs.write(path, bytes);
  fs.write(copy_path, "");

  std::unique_ptr<OpenFile> file = fs.open(path, OpenMode::read);
  auto image = std::make_unique<SetImage>();
  const bool taken = check_set_file_header(*image, *file, size);
  const bool well_formed =
      size == kSetFileSize &&
      std::memcmp(data, layout::kSignatureText.data(), layout::kSignatureText.size()) == 0 &&
      data[layout::kSignatureText.size()] == 0 &&
      data[layout::kVersion] == layout::kVersionNumber && data[layout::kVersion + 1] == 0 &&
      data[layout::kVersion + 2] == 0 && data[layout::kVersion + 3] == 0;
  FUZZ_CHECK(taken == well_formed,
             taken ? "a set file taken that is not one" : "a set file refused");
  if (!taken) return 0;

  FUZZ_CHECK(load_set_image(*image, *file) == 9, "a set file of the right size not read whole");
  FUZZ_CHECK(std::memcmp(image->data(), data, kSetFileSize) == 0,
             "the image differs from the file");
  // Loading leaves the file at its start: the same bytes read again.
  auto again = std::make_unique<SetImage>();
  FUZZ_CHECK(check_set_file_header(*again, *file, size) && load_set_image(*again, *file) == 9 &&
                 *again == *image,
             "the file read again differs");

  std::unique_ptr<OpenFile> copy = fs.open(copy_path, OpenMode::read_write);
  FUZZ_CHECK(write_set_image(*image, *copy), "the image not written whole");
  copy->close();
  FUZZ_CHECK(fs.read(copy_path) == bytes, "the image written back differs from the file");
  return 0;
}
