// How the job target takes its input apart: a byte of switches, the text file, and the bytes of
// one set file, so that the fuzzer varies the lines and the stored bytes together. The seed
// generator writes inputs of the same form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane::fuzz {

// Between the text file and the set file's bytes.
inline constexpr std::string_view kSetFileMarker = "@@SET@@";

// The switches of the first byte.
inline constexpr std::uint8_t kSearch = 1;      // search instead of compiling
inline constexpr std::uint8_t kPatches = 2;     // the set bytes patch a new set file
inline constexpr std::uint8_t kSecondFile = 4;  // app.001, a new set file, beside app.000
inline constexpr std::uint8_t kDerived = 8;     // the set files named after the text file
inline constexpr std::uint8_t kNoSetFile = 16;  // no set file: a compile makes app.000

struct JobInput {
  std::uint8_t switches = 0;
  std::string_view text;
  std::string set_file;  // the bytes of app.000
};

// Takes the input apart. With kPatches the set bytes are taken three at a time, an offset (two
// bytes, little-endian, modulo the set file size) and the byte written there, over the image of
// a new set file; otherwise they are the set file as it stands, of any length.
JobInput take_apart_job_input(const std::uint8_t* data, std::size_t size);

// The input that gives this text and these set bytes, as the switches take them.
std::string make_job_input(std::uint8_t switches, std::string_view text, std::string_view set_file);

}  // namespace tolvane::fuzz
