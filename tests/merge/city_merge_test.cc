// Three versions of a city block merged command by command.

#include "merge/city_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vell {
namespace {

using Lines = std::vector<std::string>;

// The end follows the last line too, so the text of a whole block closes with a line end.
std::string Joined(const Lines& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

const Lines kBase = {"DEFCITY 1",
                     "NAME",
                     "Old Harbor",
                     "ARMOR",
                     "The Iron Shield",
                     "ITEM 1 Leather_Armor 40 2",
                     "ITEM 2 Chain_Mail 250 5",
                     "ENDITEM",
                     "WEAPON",
                     "Blades",
                     "ITEM 1 Dagger 10 2",
                     "ENDITEM",
                     "BANK",
                     "BAR",
                     "The Salty Dog",
                     "ENDDEF"};

// kBase with line `index` (from 0) replaced by `lines`: none removes it, several add.
struct Edit {
  size_t index;
  Lines lines;
};
// The edits are taken by value because they are sorted here. Each index should appear once: a
// second edit of the same index would erase the first line that the other one put there.
Lines Edited(std::vector<Edit> edits) {
  Lines lines = kBase;
  // From the last line up, so that the indexes stay those of kBase.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.index > b.index; });
  for (const Edit& edit : edits) {
    // Erasing comes first, so the new lines start at the index just freed. For {10, {"ITEM 1
    // Dagger 10 2", "ITEM 2 Sword 60 4"}} they become indexes 10 and 11, and with no lines only
    // the erasing remains.
    lines.erase(lines.begin() + static_cast<ptrdiff_t>(edit.index));
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(edit.index), edit.lines.begin(),
                 edit.lines.end());
  }
  return lines;
}

struct Merged {
  std::string bytes;
  std::vector<std::string> conflicts;  // "line: text"
};

// Each text must hold at least one block: at(0) throws when there is none, which fails the test
// before the merge is called. Only the first block of each text is merged.
Merged MergeCity(const std::string& base, const std::string& ours, const std::string& theirs) {
  const SourceLayout was = ReadLayout(base);
  const SourceLayout mine = ReadLayout(ours);
  const SourceLayout other = ReadLayout(theirs);
  EXPECT_TRUE(mine.blocks.at(0).well_formed()) << mine.blocks[0].problem;
  EXPECT_TRUE(other.blocks.at(0).well_formed()) << other.blocks[0].problem;
  // This is the line end for lines that ours does not have. It differs from ours' own ends only in
  // KeepsOursLineEnds.
  MergedText out("\r\n");
  MergeCityBlock(&was.blocks.at(0), mine.blocks.at(0), other.blocks.at(0), out);
  Merged merged{out.bytes(), {}};
  for (const MergeRemark& conflict : out.conflicts()) {
    // The line is 1 plus the line feeds before the conflict's offset in the merged bytes, so it
    // refers to the result and not to any input. A lone carriage return is not counted, which
    // matters for text whose lines end in "\r".
    const int64_t line =
        1 + std::count(out.bytes().begin(), out.bytes().begin() + conflict.offset, '\n');
    merged.conflicts.push_back(std::to_string(line) + ": " + conflict.text);
  }
  return merged;
}

struct CityCase {
  const char* name;
  Lines ours, theirs, merged;
  // The default lets the cases that merge without conflict leave this out, and the test then
  // expects an empty list.
  std::vector<std::string> conflicts = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the bytes of the struct.
void PrintTo(const CityCase& c, std::ostream* out) { *out << c.name; }

class MergeCityBlockTest : public testing::TestWithParam<CityCase> {};

TEST_P(MergeCityBlockTest, MergesCommandByCommand) {
  const CityCase& c = GetParam();
  // The base is the same in all cases, so each case describes only what its two sides did to it.
  const Merged merged = MergeCity(Joined(kBase), Joined(c.ours), Joined(c.theirs));
  EXPECT_EQ(merged.bytes, Joined(c.merged));
  EXPECT_EQ(merged.conflicts, c.conflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCityBlockTest,
    testing::Values(
        CityCase{"DifferentStores", Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 Edited({{10, {"ITEM 1 Dagger 12 2"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}, {10, {"ITEM 1 Dagger 12 2"}}})},
        CityCase{"NewItemsGoIntoTheirStores",
                 Edited({{10, {"ITEM 1 Dagger 10 2", "ITEM 2 Sword 60 4"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 250 5", "ITEM 3 Plate_Mail 900 9"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 250 5", "ITEM 3 Plate_Mail 900 9"}},
                         {10, {"ITEM 1 Dagger 10 2", "ITEM 2 Sword 60 4"}}})},
        CityCase{"TheNameOnOneSideTheBarOnTheOther", Edited({{2, {"Old Port"}}}),
                 Edited({{14, {"The Rusty Anchor"}}}),
                 Edited({{2, {"Old Port"}}, {14, {"The Rusty Anchor"}}})},
        CityCase{"ARemovedBank", Edited({{2, {"Old Port"}}}), Edited({{12, {}}}),
                 Edited({{2, {"Old Port"}}, {12, {}}})},
        CityCase{"ANewStoreFollowsTheStoreBeforeItInTheirs",
                 Edited({{5, {"ITEM 1 Leather_Armor 45 2"}}}),
                 Edited({{11, {"ENDITEM", "EQUIP", "Gear", "ITEM 1 Torch 2 1 10", "ENDITEM"}}}),
                 Edited({{5, {"ITEM 1 Leather_Armor 45 2"}},
                         {11, {"ENDITEM", "EQUIP", "Gear", "ITEM 1 Torch 2 1 10", "ENDITEM"}}})},
        CityCase{"TheSameChangeOnBothSides", Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}})},
        CityCase{"AKeywordWrittenOtherwise", kBase, Edited({{12, {"bank"}}}),
                 Edited({{12, {"bank"}}})},
        CityCase{"TheSameItemChangedOnBothSides",
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 300 5"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 {"7: city 1, ARMOR item 2: base 'ITEM 2 Chain_Mail 250 5', ours 'ITEM 2 "
                  "Chain_Mail 275 5', theirs 'ITEM 2 Chain_Mail 300 5'"}},
        CityCase{"TheNameChangedOnBothSides",
                 Edited({{2, {"Old Port"}}}),
                 Edited({{2, {"New Harbor"}}}),
                 Edited({{2, {"Old Port"}}}),
                 {"3: city 1, NAME: base 'Old Harbor', ours 'Old Port', theirs 'New Harbor'"}},
        CityCase{"AStoreChangedInOursAndRemovedInTheirs",
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 Edited({{3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 275 5"}}}),
                 {"4: city 1, ARMOR store: changed in ours, removed in theirs"}},
        CityCase{"ABarRemovedInOursAndChangedInTheirs",
                 Edited({{13, {}}, {14, {}}}),
                 Edited({{14, {"The Rusty Anchor"}}}),
                 Edited({{13, {}}, {14, {}}}),
                 {"14: city 1, BAR: base 'The Salty Dog', ours none, theirs 'The Rusty "
                  "Anchor'"}},
        CityCase{"TheSameSlotAddedOnBothSides",
                 Edited({{6, {"ITEM 2 Chain_Mail 250 5", "ITEM 3 Plate 900 9"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 250 5", "ITEM 3 Scale 500 7"}}}),
                 Edited({{6, {"ITEM 2 Chain_Mail 250 5", "ITEM 3 Plate 900 9"}}}),
                 {"8: city 1, ARMOR item 3: base none, ours 'ITEM 3 Plate 900 9', theirs 'ITEM "
                  "3 Scale 500 7'"}},
        CityCase{"SkippedLinesGoWithTheCommandBeforeThem", Edited({{12, {"BANK", "a note"}}}),
                 Edited({{9, {"Blades of the Bay"}}}),
                 Edited({{9, {"Blades of the Bay"}}, {12, {"BANK", "a note"}}})}),
    [](const auto& info) { return std::string(info.param.name); });

// A line from theirs takes the line end of the ours it replaces, a new one the line end
// that new lines get; ours' lines keep their own.
TEST(MergeCityBlockTest, KeepsOursLineEnds) {
  // One line replaces a line of ours and one is new, so both rules for line ends show in one
  // merge. The new Sword line has index 11 in theirs.
  const Lines theirs =
      Edited({{6, {"ITEM 2 Chain_Mail 300 5"}}, {10, {"ITEM 1 Dagger 10 2", "ITEM 2 Sword 60 4"}}});
  // The three versions use three different line ends and still merge without conflict, so a line
  // end alone does not count as a change to a command.
  const Merged merged = MergeCity(Joined(kBase), Joined(kBase, "\r"), Joined(theirs, "\n"));
  // The first 11 lines, up to the Dagger item, stand in ours' places and keep "\r", the replaced
  // Chain_Mail line among them. Only the Sword line gets "\r\n", and the rest of the base follows
  // with "\r" again.
  EXPECT_EQ(merged.bytes, Joined(Lines(theirs.begin(), theirs.begin() + 11), "\r") +
                              "ITEM 2 Sword 60 4\r\n" +
                              Joined(Lines(kBase.begin() + 11, kBase.end()), "\r"));
  EXPECT_TRUE(merged.conflicts.empty());
}

}  // namespace
}  // namespace vell
