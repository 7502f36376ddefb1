/*
 * Reports a broken property on stderr, then ends the process by abort.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace tolvane::fuzz {

void check_failed(const char* condition, const char* file, int line, std::string_view detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  // The view need not end in a NUL, so its length bounds the print.
  if (!detail.empty())
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tolvane::fuzz
