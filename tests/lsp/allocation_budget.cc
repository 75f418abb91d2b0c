#include "lsp/allocation_budget.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The size from which the next allocation fails; 0 when none is to fail.
std::atomic<std::size_t> failing_size{0};
std::atomic<bool> failed{false};

}  // namespace

namespace vell::lsp::test {

void FailLargeAllocation(std::size_t bytes) {
  failed = false;
  failing_size = bytes;
}

bool LargeAllocationFailed() { return failed; }

}  // namespace vell::lsp::test

// The replaceable allocation functions of the program (but for the aligned ones, which
// keep theirs), in this file alone so that no caller sees that they are malloc and free.
void* operator new(std::size_t size) {
  std::size_t limit = failing_size.load();
  if (limit != 0 && size >= limit && failing_size.compare_exchange_strong(limit, 0)) {
    failed = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
