#ifndef VELL_CHECK_CHECKS_H_
#define VELL_CHECK_CHECKS_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace vell {

enum class Severity : uint8_t { kError, kWarning };

// Every check of `vellmake --check`, in the order `--check --list` shows them. An error is
// a place where the compile stops or where something the designer wrote is lost (a block
// or command swallowed); a warning is what the compile accepts but is probably a mistake.
enum class Check : uint8_t {
  // The compile stops.
  kInvalidCommand,
  kBlankLine,
  kCommentLine,
  kByteOrderMark,
  kInvalidCityNumber,
  kInvalidSubAreaNumber,
  kDefmapExpected,
  // Blocks left open, swallowing what follows.
  kCityNotClosed,
  kStoreNotClosed,
  kGridEndsEarly,
  // City blocks.
  kUnknownCityCommand,
  kStoreLineSkipped,
  kItemSlot,
  kDuplicateItemSlot,
  kItemWords,
  kItemValues,
  kBadNumber,
  kNumberNarrowed,
  kNameCut,
  kUtf8Name,
  kLongLine,
  kDuplicateCity,
  kCityZero,
  // Grids.
  kDuplicateSubArea,
  kGridRowLength,
  kTab,
  kControlByte,
  kUtf8,
  kDefaultGlyph,
  // The level as a whole.
  kUndefinedCity,
  kCityNotPlaced,
  kCityPlacedTwice,
  kUndefinedSubArea,
  kNoMainArea,
  kTextAfterMainArea,
  // Left by vellmake --merge.
  kMergeConflict,
};

struct CheckInfo {
  Check check;
  std::string_view name;  // "store-not-closed"
  Severity severity;
  std::string_view meaning;  // one sentence for --check --list and the README
};

// All checks, in Check order.
std::span<const CheckInfo> AllChecks();
const CheckInfo& InfoOf(Check check);

}  // namespace vell

#endif  // VELL_CHECK_CHECKS_H_
