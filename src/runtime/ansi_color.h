#ifndef VELL_RUNTIME_ANSI_COLOR_H_
#define VELL_RUNTIME_ANSI_COLOR_H_

#include <cstdint>
#include <string>

#include "runtime/console.h"

namespace vell {

// The console's colours as ECMA-48 / ANSI SGR parameters: text colour n is 30-37 (90-97
// for the light half), background n is 40-47, the screen's own colours 39 and 49.
void AppendColorParameter(std::string& out, uint8_t color);
void AppendBackgroundParameter(std::string& out, uint8_t background);

// A whole SGR sequence that sets `attr` from the terminal's defaults: "ESC[0;95;44m".
void AppendSgr(std::string& out, const Attr& attr);

}  // namespace vell

#endif  // VELL_RUNTIME_ANSI_COLOR_H_
