#ifndef VELL_TESTS_SUPPORT_RECOVERY_PROPERTY_H_
#define VELL_TESTS_SUPPORT_RECOVERY_PROPERTY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check/checks.h"

namespace vell::test {

// A clean start of a level, line 1 first, without line ends: three cities (with stores, a
// bank and a bar) and sub-area 1 between them, which the check finds nothing wrong with.
const std::vector<std::string>& CleanStart();

// A mistake made early, in the lines of CleanStart, and the one problem the check must
// report of it: at `line` of the source with the mistake made. The lines of CleanStart
// from `first_moved` on (and all that follow it) move by `moved` lines.
struct EarlyMistake {
  std::string name;
  std::function<void(std::vector<std::string>&)> make;
  int64_t first_moved;
  int64_t moved;
  Check check;
  int64_t line;
};

// Each kind of mistake: an ENDITEM, an ENDDEF, both, or a grid row left out; a keyword
// misspelt (a store keyword, DEFCITY, ENDITEM); a blank line between blocks.
const std::vector<EarlyMistake>& EarlyMistakes();

// The map source of `lines` with CR LF line ends, then `rest` as it is.
std::string SourceOf(const std::vector<std::string>& lines, const std::string& rest = {});

// Checks CleanStart followed by `late` (the rest of a level, any bytes), then the same
// with `mistake` made, and tells where the two reports differ otherwise than they must;
// empty when they agree: the second reports the mistake once, as `mistake` says, and
// every other problem exactly as the first, at its moved line (its related places and
// fix too, and with `exact_messages` the lines its message names; otherwise those
// numbers are not compared, for a `late` whose names may hold "line 5" themselves).
std::string RecoveryDisagreement(const std::string& late, const EarlyMistake& mistake,
                                 bool exact_messages);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_RECOVERY_PROPERTY_H_
