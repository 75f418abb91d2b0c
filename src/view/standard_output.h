#ifndef VELL_VIEW_STANDARD_OUTPUT_H_
#define VELL_VIEW_STANDARD_OUTPUT_H_

#include <string>
#include <string_view>

namespace vell {

// Writes all of `text` to standard output. Returns the empty text, or why it could not:
// "cannot write to standard output: No space left on device". A Ctrl-C that interrupts a
// write waiting for its reader throws BreakStop.
std::string WriteToStandardOutput(std::string_view text);

}  // namespace vell

#endif  // VELL_VIEW_STANDARD_OUTPUT_H_
