#ifndef VELL_TESTS_SUPPORT_SCREEN_TEXT_H_
#define VELL_TESTS_SUPPORT_SCREEN_TEXT_H_

#include <string>

namespace vell::test {

// What the compiler's screen shows, in UTF-8 as a person reads it, written out apart from
// the code.

// "■", byte 0xFE: the bullet most messages begin with.
inline const std::string kBullet = "\u25A0";

// The separator line of an area header: 78 times "─", byte 0xC4.
inline const std::string kSeparator = [] {
  std::string separator;
  for (int i = 0; i < 78; ++i) separator += "\u2500";
  return separator;
}();

// The rows the banner takes; a run's first message is on the row after them.
inline constexpr int kBannerRows = 4;
inline constexpr int kFirstMessageRow = kBannerRows + 1;
// The progress line of a run's first grid block: after the banner and the area header.
inline constexpr int kProgressRow = kBannerRows + 3 + 1;

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_SCREEN_TEXT_H_
