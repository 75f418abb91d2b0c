#ifndef VELL_TESTS_SUPPORT_CHECK_AGREEMENT_H_
#define VELL_TESTS_SUPPORT_CHECK_AGREEMENT_H_

#include <filesystem>
#include <string>

namespace vell::test {

// Compiles `map_source` as LEV1.MAP in `folder` (in-process, on a virtual screen) and
// checks the same bytes, and tells where the two disagree; empty when they agree:
// - when the compile stops on an error of the map source, the check reports an error at
//   the line the stop is about;
// - when the compile ends (HALT, or after the main area), every error the check reports
//   is a command swallowed by a block left open (city-not-closed, store-not-closed,
//   grid-ends-early), at a line whose command word belongs to another block.
// A compile that ends with a fatal error or Ctrl-C is not compared.
std::string CheckDisagreement(const std::string& map_source, const std::filesystem::path& folder);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_CHECK_AGREEMENT_H_
