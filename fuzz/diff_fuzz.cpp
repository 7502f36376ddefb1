// The comparison of two set images made of the input: after a byte of switches (1: patches),
// its first half laid over one new set file after its header, or patches to it
// (image_input.h), its second half over another. Two equal files agree; a comparison agrees
// exactly when it prints nothing, both ways round; every line it prints ends with a line end.
#include <memory>
#include <string>

#include "base/set_image.h"
#include "driver/option_language.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/image_input.h"
#include "readback/set_file_reading.h"
#include "testing/memory_file_system.h"

namespace {

std::string image_of(const std::uint8_t* data, std::size_t size, bool patches) {
  using namespace tolvane;
  auto image = std::make_unique<SetImage>();
  fuzz::lay_over_new_image(data, size, patches, *image);
  return std::string(image->begin(), image->end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvane;
  if (size == 0) return 0;
  const bool patches = (data[0] & 1) != 0;
  ++data;
  --size;
  testing::MemoryFileSystem fs;
  const std::string a = testing::native_path("/sets/a.000");
  const std::string b = testing::native_path("/sets/b.000");
  fs.write(a, image_of(data, size / 2, patches));
  fs.write(b, image_of(data + size / 2, size - size / 2, patches));

  const CommandOutput same = run_diff(fs, a, a);
  FUZZ_CHECK(same.status == 0 && same.out.empty(), "a set file differs from itself");
  const CommandOutput there = run_diff(fs, a, b);
  const CommandOutput back = run_diff(fs, b, a);
  FUZZ_CHECK(there.status == 0 || there.status == 1, "two set files not compared");
  FUZZ_CHECK(there.status == back.status, "the comparison depends on the order");
  FUZZ_CHECK((there.status == 0) == there.out.empty(), "the status and the lines disagree");
  FUZZ_CHECK(there.out.empty() || there.out.back() == '\n', "a line without its line end");
  if (fs.read(a) == fs.read(b)) FUZZ_CHECK(there.status == 0, "equal files differ");
  return 0;
}
