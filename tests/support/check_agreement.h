#ifndef VELL_TESTS_SUPPORT_CHECK_AGREEMENT_H_
#define VELL_TESTS_SUPPORT_CHECK_AGREEMENT_H_

#include <filesystem>
#include <string>

namespace vell::test {

// Compiles `map_source` as LEV1.MAP in `folder` (in-process, on a virtual screen) and
// checks the same bytes, and tells where the two disagree; empty when they agree. The check
// reads as the compile does up to the first place where it reads on otherwise (a command
// that a block left open swallows: city-not-closed, store-not-closed, grid-ends-early at a
// line whose command word belongs to another block; or a misspelt keyword it reads as the
// keyword). Before that place:
// - when the compile stops on an error of the map source, the check reports an error at
//   the line the stop is about, and none before it;
// - when the compile ends (HALT, or after the main area), the check reports no error.
// A compile that ends with a fatal error or Ctrl-C is not compared, nor a stop past the
// problems that the check lists.
std::string CheckDisagreement(const std::string& map_source, const std::filesystem::path& folder);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_CHECK_AGREEMENT_H_
