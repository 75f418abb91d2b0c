/*
 * Keeps the fixed facts about each check in one constant table: its name, its severity and a
 * sentence on what it means. AllChecks hands out the whole table in order, for listing, while
 * InfoOf picks a single row by using the value of the Check as an index. Both rest on the rows
 * standing in the order in which the enum declares its values. Nothing here looks at a map source
 * or changes at run time; a problem carries a Check value, as those built by AddConflictsOfReport
 * do, and the value leads back to its row here.
 */
#include "check/checks.h"

namespace vell {
namespace {

// Short names for the two severities, so that a row below can give its own without the enum's name
// in front; they are visible in this source file only.
constexpr Severity kError = Severity::kError;
constexpr Severity kWarning = Severity::kWarning;

// The position of a row is its key: row n must describe the Check whose value is n, counting from
// 0. For example kBlankLine is 1 and has the second row, and kItemSlot is 12 and has the
// thirteenth. A new check therefore needs its row at the same place here as in the enum; a row out
// of place would give the checks after it the name, severity and meaning of a neighbour. The
// pieces of a meaning are joined with nothing between them, so a piece that ends between two words
// must carry the blank itself.
constexpr CheckInfo kChecks[] = {
    {Check::kInvalidCommand, "invalid-command", kError,
     "a top-level line whose first word is none of DEFCITY, DEFSUBMAP, DEFMAP, ENDDEF and HALT: "
     "the compile stops there"},
    {Check::kBlankLine, "blank-line", kError,
     "a blank line between blocks: the compile stops there, as a map source has no blank lines "
     "between its blocks"},
    {Check::kCommentLine, "comment-line", kError,
     "a line between blocks that looks like a comment: a map source has no comments, and the "
     "compile stops there"},
    {Check::kByteOrderMark, "byte-order-mark", kError,
     "the file begins with a UTF-8 byte order mark, which makes its first command unknown: the "
     "compile stops at once"},
    {Check::kInvalidCityNumber, "invalid-city-number", kError,
     "DEFCITY with a number outside 0 to 9: the compile stops"},
    {Check::kInvalidSubAreaNumber, "invalid-sub-area-number", kError,
     "DEFSUBMAP with a number outside 1 to 3: the compile stops"},
    {Check::kDefmapExpected, "defmap-expected", kError,
     "the map source ends after a block, with neither HALT nor a DEFMAP block: the compile "
     "stops and the main area is not written"},
    {Check::kCityNotClosed, "city-not-closed", kError,
     "a city block without ENDDEF before the next DEFCITY, DEFSUBMAP or DEFMAP, whose lines it "
     "then reads as city commands (two cities become one record), or before the end of the "
     "map source (the city is not stored)"},
    {Check::kStoreNotClosed, "store-not-closed", kError,
     "a store block without ENDITEM before a city command or block, which is then skipped with "
     "every line up to the next ENDITEM, or before the end of the map source"},
    {Check::kGridEndsEarly, "grid-ends-early", kError,
     "a grid block with fewer than 100 rows: it takes the next command line as a row, or the "
     "map source ends inside it and the area is not written"},
    {Check::kUnknownCityCommand, "unknown-city-command", kWarning,
     "a line in a city block whose first word is no city command: reported and skipped"},
    {Check::kStoreLineSkipped, "store-line-skipped", kWarning,
     "a line in a store block that is neither an ITEM line nor ENDITEM: skipped"},
    {Check::kItemSlot, "item-slot", kWarning,
     "an item slot outside 1 to 9: the item line writes nothing"},
    {Check::kDuplicateItemSlot, "duplicate-item-slot", kWarning,
     "an item slot given twice in one store of a city: the later item replaces the earlier"},
    {Check::kItemWords, "item-words", kWarning,
     "an item line with more words than its store reads: the rest are ignored (a name writes "
     "its blanks as underscores)"},
    {Check::kItemValues, "item-values", kWarning,
     "an item line with fewer values than its store reads: the values it does not give are "
     "stored as 0"},
    {Check::kBadNumber, "bad-number", kWarning,
     "a word where a number belongs that is no number (decimal, or $ and hexadecimal, within 32 "
     "bits): it counts as 0"},
    {Check::kNumberNarrowed, "number-narrowed", kWarning,
     "a number too large for its 8- or 16-bit entry: only its low bits are stored"},
    {Check::kNameCut, "name-cut", kWarning,
     "a name longer than its field (city and bar names 20, store names 30, item names 40 "
     "characters): only its first characters are stored"},
    {Check::kUtf8Name, "utf8-name", kWarning,
     "a city, store, bar or item name holding UTF-8 characters: the game draws every byte as a "
     "character of code page 437, so each of them shows as two or more others"},
    {Check::kLongLine, "long-line", kWarning,
     "a line longer than 255 characters: only its first 255 count"},
    {Check::kDuplicateCity, "duplicate-city", kWarning,
     "a city defined twice: the later block replaces the earlier"},
    {Check::kCityZero, "city-zero", kWarning,
     "city 0, which can be defined but never placed: only the digits 1 to 9 place cities"},
    {Check::kDuplicateSubArea, "duplicate-sub-area", kWarning,
     "a sub-area drawn twice: the later block replaces the earlier"},
    {Check::kGridRowLength, "grid-row-length", kWarning,
     "a grid row that is not 100 characters long: the columns past its end are grass, the "
     "characters past the 100th are ignored"},
    {Check::kTab, "tab", kWarning,
     "a tab in a grid row: it is one cell of grass, though an editor shows it wider"},
    {Check::kControlByte, "control-byte", kWarning,
     "a control character in a grid row: one cell of grass"},
    {Check::kUtf8, "utf8", kWarning,
     "a UTF-8 character in a grid row: each of its bytes is a cell of grass, as a map source "
     "takes one byte a cell"},
    {Check::kDefaultGlyph, "default-glyph", kWarning,
     "a character in a grid row that gives grass, other than G and blank: unknown, or meaning "
     "something only in the other kind of area"},
    {Check::kUndefinedCity, "undefined-city", kWarning,
     "a city digit on a grid for a city this map source does not define"},
    {Check::kCityNotPlaced, "city-not-placed", kWarning,
     "a city this map source defines whose digit is on none of its grids (checked when it draws "
     "the main area)"},
    {Check::kCityPlacedTwice, "city-placed-twice", kWarning, "a city digit placed more than once"},
    {Check::kUndefinedSubArea, "undefined-sub-area", kWarning,
     "an entrance A, B or C in the main area to a sub-area this map source does not draw"},
    {Check::kNoMainArea, "no-main-area", kWarning,
     "HALT before any DEFMAP block: the main area is not written"},
    {Check::kTextAfterMainArea, "text-after-main-area", kWarning,
     "lines after the main area's 100 rows: they are never read"},
    {Check::kMergeConflict, "merge-conflict", kError,
     "a conflict that vellmake --merge listed in the report beside the map source (LEV1.MAP."
     "conflicts): ours stands there until you resolve it and remove the report"},
};

}  // namespace

// The span is a view of the table, not a copy. As the table lasts as long as the program, a caller
// may keep the span, and its length follows the number of rows without a separate count to
// maintain.
std::span<const CheckInfo> AllChecks() { return kChecks; }

// A direct index in place of a search: kTab has the value 25, so it yields the row at index 25,
// named "tab". The index is not compared with the table's length, so the argument must be one of
// the declared values. The reference stays valid for the whole run, since it points into the
// constant table.
const CheckInfo& InfoOf(Check check) { return kChecks[static_cast<size_t>(check)]; }

}  // namespace vell
