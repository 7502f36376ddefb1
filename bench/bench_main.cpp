// Times compile and search jobs of a large settings text over many set files on the disk.
//   tolvane_bench [LINES [SET_FILES]]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/host.h"
#include "base/job.h"
#include "driver/option_language.h"
#include "driver/run_job.h"
#include "platform/disk_file_system.h"

namespace {

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
  int set_files = argc > 2 ? std::atoi(argv[2]) : 20;

  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const std::string dir = pattern;

  // Lines of every group, those of the later tables too, which the dispatcher reaches last.
  static const char* const kLines[] = {
      "Screen_Rate = 55\r\n",
      "Screen_Tone = k\r\n",
      "; a comment line\r\n",
      "Repeat_Filter = Say_Repeats\r\n",
      "Line_Filter_Characters = ab\r\n",
      "Key_Rate = 40\r\n",
      "Speak_Summary = Control-Shift-s\r\n",
      "Mouse_Pitch = 4\r\n",
      "Space_Threshold = 10\r\n",
      "Switch_Synthesizer_Language_Automatically = Off\r\n",
      "Color_Dictionary_File = colors.clr\r\n",
  };
  std::string text;
  for (int i = 0; i < lines; ++i) text += kLines[i % std::size(kLines)];
  write_bytes(dir + "/bench.t00", text);

  const tolvane::SetImage& image = tolvane::new_set_image();
  const std::string set_bytes(image.begin(), image.end());
  for (int i = 0; i < set_files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/bench.%03d", i);
    write_bytes(dir + name, set_bytes);
  }

  tolvane::DiskFileSystem fs;
  tolvane::QuietHost host;
  auto job = std::make_unique<tolvane::Job>();
  for (tolvane::RunMode mode : {tolvane::RunMode::derived, tolvane::RunMode::search}) {
    auto start = std::chrono::steady_clock::now();
    tolvane::run_job(*job, fs, host, mode, dir + "/bench.t00", dir + "/bench.0*");
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %d lines x %d set files in %.3f s (%.1f million lines/s)\n",
                mode == tolvane::RunMode::search ? "search " : "compile", lines, set_files, seconds,
                static_cast<double>(lines) * set_files / seconds / 1e6);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
