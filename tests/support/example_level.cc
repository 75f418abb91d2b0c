/*
 * Both functions start from VELL_EXAMPLES_DIR; the level is read again on each call.
 */
#include "support/example_level.h"

#include "support/scratch.h"

namespace vell::test {

std::filesystem::path ExamplesFolder() { return VELL_EXAMPLES_DIR; }

std::string ExampleSource() { return ReadFile(ExamplesFolder() / "LEV1.MAP"); }

}  // namespace vell::test
