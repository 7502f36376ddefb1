// The dump of any set image: after a byte of switches (1: every option; 2: patches), the bytes
// of the input laid over a new set file after its header, or patches to one (image_input.h).
// Every line of the dump ends with a line end, and a dump that names no value it cannot express
// compiles into a new set file that holds the same 20855 bytes.
#include <memory>
#include <string>

#include "base/host.h"
#include "base/job.h"
#include "base/set_image.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/image_input.h"
#include "readback/set_file_reading.h"
#include "testing/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tolvane;
  if (size == 0) return 0;
  auto image = std::make_unique<SetImage>();
  const bool all = (data[0] & 1) != 0;
  fuzz::lay_over_new_image(data + 1, size - 1, (data[0] & 2) != 0, *image);

  int unexpressed = 0;
  const std::string dump = dump_set_image(*image, all, unexpressed);
  FUZZ_CHECK(dump.empty() || dump.back() == '\n', "the dump's last line has no line end");
  FUZZ_CHECK(unexpressed >= 0, "a negative count of values no line gives");
  if (unexpressed != 0) return 0;

  testing::MemoryFileSystem fs;
  const std::string text_path = testing::native_path("/sets/app.t00");
  const std::string set_path = testing::native_path("/sets/app.000");
  fs.write(text_path, dump);
  QuietHost host;
  auto job = std::make_unique<Job>();
  run_job(*job, fs, host, RunMode::derived, text_path, {});
  FUZZ_CHECK(job->totals.files_found == 1 && job->totals.compiled_files == 1,
             "the dump did not make its one set file");
  const std::string made = fs.read(set_path);
  FUZZ_CHECK(made == std::string(image->begin(), image->end()),
             "the dump compiled into a new set file gives other bytes:\n" + dump);
  return 0;
}
