/*
 * Merges three versions of a map source block by block, with ours as the frame: Run walks ours'
 * blocks in order, copies what lies between them, and puts in the blocks that only theirs has.
 * Blocks are paired by type, number and occurrence, not by position. Well formed pairs go to the
 * city or grid merge, and where a version of a block is not well formed its bytes are merged as
 * lines, as is the tail. Remarks are kept as byte offsets while the text grows, and Located turns
 * them into line numbers at the end.
 */
#include "merge/source_merge.h"

#include <algorithm>

#include "merge/city_merge.h"
#include "merge/grid_merge.h"
#include "merge/line_merge.h"
#include "merge/merged_text.h"
#include "merge/source_layout.h"
#include "runtime/map_source.h"

namespace vell {
namespace {

struct Version {
  std::string_view bytes;
  SourceLayout layout;
  const char* name;  // "ours"

  std::string_view Of(const LayoutBlock* block) const {
    // A block that a version lacks counts as empty text, which lets the line merge treat adding
    // and removing like any other change.
    if (block == nullptr) return {};
    return bytes.substr(static_cast<size_t>(block->begin),
                        static_cast<size_t>(block->end - block->begin));
  }
  std::string_view Tail() const { return bytes.substr(static_cast<size_t>(layout.tail)); }
  // The block of this version that `like` matches: the same city or area, as often.
  const LayoutBlock* Match(const LayoutBlock& like) const {
    for (const LayoutBlock& block : layout.blocks) {
      if (block.type == like.type && block.number == like.number &&
          block.occurrence == like.occurrence) {
        return &block;
      }
    }
    return nullptr;
  }
};

// Two well formed blocks with the same lines, or two others with the same bytes.
bool SameBlock(const Version& a_version, const LayoutBlock& a, const Version& b_version,
               const LayoutBlock& b) {
  if (!a.well_formed() || !b.well_formed()) return a_version.Of(&a) == b_version.Of(&b);
  return a.type == BlockType::kCity ? SameCityBlock(a, b) : SameGridBlock(a, b);
}

void AllLines(const std::vector<CityPart>& parts, std::vector<LayoutLine>& lines) {
  // A store part has no lines of its own, only its children have, so this order gives the lines as
  // they stand in the source.
  for (const CityPart& part : parts) {
    lines.insert(lines.end(), part.lines.begin(), part.lines.end());
    AllLines(part.parts, lines);
  }
}

class SourceMerger {
 public:
  SourceMerger(std::string_view base, std::string_view ours, std::string_view theirs)
      : base_{base, ReadLayout(base), "the base"},
        ours_{ours, ReadLayout(ours), "ours"},
        theirs_{theirs, ReadLayout(theirs), "theirs"},
        out_(LineEnd()) {}

  MergedText Run() {
    const std::vector<LayoutBlock>& blocks = ours_.layout.blocks;
    // Where each block that ours does not have goes: after the nearest block before it in
    // theirs that ours has too (slot 0: before ours' first).
    std::vector<std::vector<const LayoutBlock*>> after(blocks.size() + 1);
    // One past the index in ours of the last block both have: with cities 1 and 3 in ours and 1, 2
    // and 3 in theirs, city 2 lands in after[1] and is written right behind city 1.
    size_t place = 0;
    for (const LayoutBlock& block : theirs_.layout.blocks) {
      const LayoutBlock* mine = ours_.Match(block);
      if (mine == nullptr) {
        after[place].push_back(&block);
      } else {
        place = static_cast<size_t>(mine - blocks.data()) + 1;
      }
    }
    size_t at = 0;
    if (blocks.empty()) OnlyTheirs(after[0]);
    for (size_t i = 0; i < blocks.size(); ++i) {
      // The top-level lines between blocks come from ours alone.
      out_.Ours(ours_.bytes.substr(at, static_cast<size_t>(blocks[i].begin) - at));
      if (i == 0) OnlyTheirs(after[0]);
      MergeBlock(base_.Match(blocks[i]), blocks[i], theirs_.Match(blocks[i]));
      OnlyTheirs(after[i + 1]);
      at = static_cast<size_t>(blocks[i].end);
    }
    out_.Ours(ours_.bytes.substr(at, static_cast<size_t>(ours_.layout.tail) - at));
    MergeTail();
    return std::move(out_);
  }

 private:
  std::string LineEnd() const {
    // Ours decides; the others count only when ours' first line has no line end, as in an empty
    // source, and CR LF stands in when none has one.
    for (const Version* version : {&ours_, &theirs_, &base_}) {
      if (!version->layout.line_end.empty()) return version->layout.line_end;
    }
    return "\r\n";
  }

  void MergeBlock(const LayoutBlock* was, const LayoutBlock& mine, const LayoutBlock* other) {
    if (!mine.well_formed() || (was && !was->well_formed()) || (other && !other->well_formed())) {
      MergeLineByLine(was, &mine, other);
    } else if (was != nullptr && other != nullptr) {
      if (mine.type == BlockType::kCity) {
        MergeCityBlock(was, mine, *other, out_);
      } else {
        MergeGridBlock(*was, mine, *other, out_);
      }
    } else if (was != nullptr) {
      // Theirs removed the block: so does the merge, unless ours changed it.
      if (!SameBlock(base_, *was, ours_, mine)) {
        out_.Conflict(out_.NextLine(), 1, mine.Name() + ": changed in ours, removed in theirs");
        out_.Ours(ours_.Of(&mine));
      }
    } else if (other != nullptr && !SameBlock(ours_, mine, theirs_, *other)) {
      // Both added it.
      if (mine.type == BlockType::kCity) {
        MergeCityBlock(nullptr, mine, *other, out_);
      } else {
        // Grids whose lines differ but whose cells agree give ours with no conflict.
        const int cells = CellsThatDiffer(mine, *other);
        if (cells > 0) {
          out_.Conflict(out_.NextLine(), 1,
                        mine.Name() + ": added on both sides, with " + std::to_string(cells) +
                            (cells == 1 ? " cell that differs" : " cells that differ"));
        }
        out_.Ours(ours_.Of(&mine));
      }
    } else {
      out_.Ours(ours_.Of(&mine));
    }
  }

  // Blocks that ours does not have: new in theirs, or removed by ours.
  void OnlyTheirs(const std::vector<const LayoutBlock*>& blocks) {
    for (const LayoutBlock* other : blocks) {
      const LayoutBlock* was = base_.Match(*other);
      if (!other->well_formed() || (was && !was->well_formed())) {
        MergeLineByLine(was, nullptr, other);
      } else if (was == nullptr) {
        Theirs(*other);
      } else if (!SameBlock(base_, *was, theirs_, *other)) {
        // Only the remark is made, at the place where the block would have stood: ours' removal
        // holds. A block that theirs left unchanged is dropped without one.
        out_.Conflict(out_.NextLine(), 1, other->Name() + ": removed in ours, changed in theirs");
      }
    }
  }

  // A block new in theirs, with ours' line ends.
  void Theirs(const LayoutBlock& block) {
    std::vector<LayoutLine> lines;
    if (block.type == BlockType::kCity) {
      AllLines(block.parts, lines);
    } else {
      lines.push_back(block.header);
      lines.insert(lines.end(), block.rows.begin(), block.rows.end());
    }
    for (const LayoutLine& line : lines) out_.Line(line.text, out_.line_end());
  }

  void MergeLineByLine(const LayoutBlock* was, const LayoutBlock* mine, const LayoutBlock* other) {
    // At least one of the two is given: MergeBlock passes `mine`, OnlyTheirs passes `other`.
    const LayoutBlock& any = mine ? *mine : *other;
    const std::string_view theirs_bytes = theirs_.Of(other);
    // The shortcut test of Lines, turned round: a note is due only where lines really get merged.
    // It names the first version that is not well formed, in the order ours, theirs, base.
    if (theirs_bytes != base_.Of(was) && theirs_bytes != ours_.Of(mine)) {
      const int64_t start = out_.NextLine();
      for (const auto& [version, block] :
           {std::pair{&ours_, mine}, std::pair{&theirs_, other}, std::pair{&base_, was}}) {
        if (block != nullptr && !block->well_formed()) {
          out_.Note(start, any.Name() + " is not well formed in " + version->name + " (" +
                               block->problem + "): merged line by line");
          break;
        }
      }
    }
    Lines(base_.Of(was), ours_.Of(mine), theirs_.Of(other),
          any.Name() +
              ", merged line by line: ours and theirs changed the same lines, which "
              "stand between conflict markers");
  }

  // What follows the last line the compile reads is text no one reads: merged as git would.
  void MergeTail() {
    Lines(base_.Tail(), ours_.Tail(), theirs_.Tail(),
          "the lines after the last one the compile reads: ours and theirs changed the same "
          "lines, which stand between conflict markers");
  }

  void Lines(std::string_view was, std::string_view mine, std::string_view other,
             const std::string& conflict) {
    if (other == was || other == mine) {
      out_.Ours(mine);
      return;
    }
    const LineMerge merge =
        MergeLines(RawLines(was), RawLines(mine), RawLines(other), out_.line_end());
    // Taken before the merged bytes go in, because conflict offsets count from the first of them:
    // with a start of 500, an offset of 40 is at 540.
    const int64_t start = out_.NextLine();
    out_.Raw(merge.bytes);
    for (const size_t offset : merge.conflicts) {
      out_.Conflict(start + static_cast<int64_t>(offset), 1, conflict);
    }
  }

  // The versions must stay declared before out_: members are initialized in this order, and out_
  // is built from LineEnd(), which reads all three layouts.
  Version base_;
  Version ours_;
  Version theirs_;
  MergedText out_;
};

// The line numbers of `offsets` in `bytes`, as the map source reader counts lines.
std::vector<MergeMessage> Located(std::string_view bytes, const std::vector<MergeRemark>& remarks) {
  MapSource source;
  source.OpenText(std::string(bytes));
  std::vector<int64_t> starts;
  std::string line;
  while (!source.AtEnd()) {
    source.ReadLine(line);
    starts.push_back(source.line_start());
  }
  std::vector<MergeMessage> messages;
  for (const MergeRemark& remark : remarks) {
    const auto line_number =
        std::upper_bound(starts.begin(), starts.end(), remark.offset) - starts.begin();
    messages.push_back({std::max<int64_t>(line_number, 1), remark.column, remark.text});
  }
  std::stable_sort(messages.begin(), messages.end(),
                   [](const MergeMessage& a, const MergeMessage& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  return messages;
}

}  // namespace

SourceMerge MergeMapSources(std::string_view base, std::string_view ours, std::string_view theirs) {
  MergedText merged = SourceMerger(base, ours, theirs).Run();
  SourceMerge result;
  result.conflicts = Located(merged.bytes(), merged.conflicts());
  result.notes = Located(merged.bytes(), merged.notes());
  // Moved out last, because Located reads these bytes for both lists.
  result.bytes = std::move(merged.bytes());
  return result;
}

}  // namespace vell
