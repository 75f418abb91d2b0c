/*
 * Formats a fatal error, padding the code to three decimal digits and the address parts to four
 * hexadecimal ones.
 */
#include "runtime/stop.h"

#include <cstdio>

namespace vell {

std::string FatalReport(const FatalError& error) {
  char text[48];
  std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.", unsigned{error.code},
                unsigned{error.site.segment}, unsigned{error.site.offset});
  return text;
}

}  // namespace vell
