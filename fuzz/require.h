#ifndef VELL_FUZZ_REQUIRE_H_
#define VELL_FUZZ_REQUIRE_H_

#include <cstdio>
#include <cstdlib>
#include <string>

// An invariant of a fuzz target: when it does not hold, says which (and what the input
// made of it, where that helps) and aborts, so that libFuzzer keeps the input.
inline void Require(bool condition, const char* what, const std::string& detail = {}) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
    std::abort();
  }
}

#endif  // VELL_FUZZ_REQUIRE_H_
