#ifndef VELL_TESTS_SUPPORT_EXPECTED_GLYPHS_H_
#define VELL_TESTS_SUPPORT_EXPECTED_GLYPHS_H_

#include <utility>

namespace vell::test {

// The glyph table as the tests know it, written out apart from the code: the (Kind,
// Detail) that a byte of a grid line gives in a sub-area or in the main area.
std::pair<int, int> ExpectedCell(unsigned char byte, bool main_area);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_EXPECTED_GLYPHS_H_
