#ifndef VELL_TESTS_LSP_ALLOCATION_BUDGET_H_
#define VELL_TESTS_LSP_ALLOCATION_BUDGET_H_

#include <cstddef>

namespace vell::lsp::test {

// Every allocation of the test program with operator new passes here. After
// FailLargeAllocation(n), the next allocation of at least `n` bytes throws std::bad_alloc,
// as memory runs out for a large block while small ones are still granted; one only.
void FailLargeAllocation(std::size_t bytes);
// Whether the allocation asked to fail has failed.
bool LargeAllocationFailed();

}  // namespace vell::lsp::test

#endif  // VELL_TESTS_LSP_ALLOCATION_BUDGET_H_
