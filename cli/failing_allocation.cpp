// An allocator for the tests that fails one allocation of the program's: the Nth, N given in the
// environment as TOLVANE_FAIL_ALLOCATION. When it fails, it makes the file named by
// TOLVANE_FAIL_MARK, so that a test knows the failure was reached; a program that ends without
// making it never came to its Nth allocation. Linked into a second build of the console program,
// never into the program itself.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

long failing_allocation() {
  static const long number = [] {
    const char* text = std::getenv("TOLVANE_FAIL_ALLOCATION");
    return text != nullptr ? std::atol(text) : 0L;
  }();
  return number;
}

long allocations = 0;

void* allocate(std::size_t size) {
  if (++allocations == failing_allocation()) {
    if (const char* mark = std::getenv("TOLVANE_FAIL_MARK")) {
      const int fd = ::open(mark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
