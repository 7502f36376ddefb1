// What every fuzz target shares: a failed check, which stops the run as a sanitizer's report does
// so that the fuzzer keeps the input, and the entry point each target defines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvane::fuzz {

// Writes what failed, with the file and line of the check, and aborts.
[[noreturn]] void check_failed(const char* condition, const char* file, int line,
                               std::string_view detail);

}  // namespace tolvane::fuzz

// A property that must hold for every input; `detail` says what was seen when it does not.
#define FUZZ_CHECK(condition, detail)                                                        \
  do {                                                                                       \
    if (!(condition)) ::tolvane::fuzz::check_failed(#condition, __FILE__, __LINE__, detail); \
  } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
