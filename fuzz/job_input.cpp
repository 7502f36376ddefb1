/*
 * Splits a fuzzer's bytes into switches, text and set file bytes, and joins such parts into one
 * input. The text stays a view into the caller's buffer, which must outlive the JobInput.
 */
#include "fuzz/job_input.h"

#include "base/set_image.h"
#include "driver/option_language.h"

namespace tolvane::fuzz {

JobInput take_apart_job_input(const std::uint8_t* data, std::size_t size) {
  JobInput input;
  if (size == 0) return input;
  input.switches = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Without a marker, everything after the switches is text and the set bytes are empty.
  const std::size_t marker = rest.find(kSetFileMarker);
  input.text = rest.substr(0, marker);
  const std::string_view set_bytes = marker == std::string_view::npos
                                         ? std::string_view()
                                         : rest.substr(marker + kSetFileMarker.size());
  if ((input.switches & kPatches) == 0) {
    input.set_file = set_bytes;
    return input;
  }
  const SetImage& image = new_set_image();
  input.set_file.assign(image.begin(), image.end());
  // One or two leftover bytes are ignored; a later patch to the same offset wins.
  for (std::size_t i = 0; i + 3 <= set_bytes.size(); i += 3) {
    // The unsigned casts stop sign extension; bytes 01 02 give 513 before the modulo.
    const std::size_t offset =
        (static_cast<std::uint8_t>(set_bytes[i]) |
         static_cast<std::size_t>(static_cast<std::uint8_t>(set_bytes[i + 1])) << 8) %
        kSetFileSize;
    input.set_file[offset] = set_bytes[i + 2];
  }
  return input;
}

std::string make_job_input(std::uint8_t switches, std::string_view text,
                           std::string_view set_file) {
  std::string input(1, static_cast<char>(switches & ~kPatches));
  input += text;
  // Reading splits at the first marker, so the text must not hold one.
  input += kSetFileMarker;
  input += set_file;
  return input;
}

}  // namespace tolvane::fuzz
