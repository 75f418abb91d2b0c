#ifndef VELL_TESTS_SUPPORT_EXAMPLE_LEVEL_H_
#define VELL_TESTS_SUPPORT_EXAMPLE_LEVEL_H_

#include <filesystem>
#include <string>

namespace vell::test {

// The folder of the bundled example levels, examples/.
std::filesystem::path ExamplesFolder();

// The bytes of the bundled example level, examples/LEV1.MAP.
std::string ExampleSource();

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_EXAMPLE_LEVEL_H_
