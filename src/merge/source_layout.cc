/*
 * Replays the compile's reading of a map source and turns its callbacks into blocks, parts and
 * lines that point into the caller's bytes. While the reading runs, LayoutKeeper adds to the last
 * block and collects line starts, the ends of the blocks' own lines and the lines the compile
 * stops at. Finish must come after the reading, since how far a block reaches is known only once
 * the start after it is. A block keeps the first problem found in it, and from then on the
 * callbacks add no parts or rows to it.
 */
#include "merge/source_layout.h"

#include <algorithm>
#include <map>
#include <utility>

#include "area/area_grid.h"
#include "area/area_names.h"
#include "city/city_record.h"
#include "reading/reading_observer.h"
#include "reading/source_reading.h"
#include "text/command_words.h"
#include "text/text.h"

namespace vell {
namespace {

bool OpensBlock(std::string_view command) {
  return command == "DEFCITY" || command == "DEFSUBMAP" || command == "DEFMAP";
}

// `key`, made unique among the keys `seen` so far: the second "ITEM 2" is "ITEM 2#2".
std::string Numbered(std::map<std::string, int>& seen, const std::string& key) {
  // The map starts a new key at 0, so its first use gives 1 and the bare key, and its third gives
  // 3 and "#3".
  const int count = ++seen[key];
  return count == 1 ? key : key + "#" + std::to_string(count);
}

std::string LineText(int64_t number) { return "line " + std::to_string(number); }

// Listens to a reading and keeps where each block stands and, in a city block, which
// lines each command takes.
class LayoutKeeper : public ReadingObserver {
 public:
  explicit LayoutKeeper(std::string_view bytes) : bytes_(bytes) {}

  SourceLayout Finish(int64_t tail);

  void CommandRead(const SourceLine& line, std::string_view, TextSpan,
                   std::string_view command) override {
    if (line.number == 1) layout_.line_end = std::string(Line(line).end);
    // The reading is back at the top level, so what follows adds nothing to the last block until
    // NewBlock opens another.
    open_ = false;
    if (IsTopLevelCommand(command)) {
      // An ENDDEF keeps its end as well, because Finish may have to extend a block over it; -1
      // marks a start that is no ENDDEF.
      starts_.push_back({line.start, command == "ENDDEF" ? line.end : -1});
    }
  }
  void BlockOpened(BlockKind kind, int number, const SourceLine& line, std::string_view,
                   TextSpan) override {
    const BlockType type = kind == BlockKind::kCity      ? BlockType::kCity
                           : kind == BlockKind::kSubArea ? BlockType::kSubArea
                                                         : BlockType::kMainArea;
    LayoutBlock& block = NewBlock(type, number, line);
    if (type == BlockType::kCity) {
      city_keys_.clear();
      // The opening line is a part like the others, which gives LastLeaf something to return when
      // a skipped line comes straight after it.
      block.parts.push_back({PartKind::kOpening, "DEFCITY", "DEFCITY line", {Line(line)}});
    } else {
      block.header = Line(line);
    }
  }
  void InvalidBlockNumber(BlockKind, int32_t, const SourceLine& line, std::string_view,
                          TextSpan) override {
    // The compile stops at it: it starts no block.
    if (!starts_.empty() && starts_.back().offset == line.start) starts_.pop_back();
    Junk(line);
  }
  void UnknownCommand(const SourceLine& line, std::string_view, TextSpan,
                      std::string_view) override {
    Junk(line);
  }

  void CityCommandRead(const SourceLine& line, std::string_view text, TextSpan, CityCommand command,
                       StoreKind store) override {
    const std::string word = CommandWord(text);
    // This test stands before the one for Building, because a block opened here is split off even
    // when the block before it already has a problem: several unclosed blocks in a row each become
    // a block.
    if (command == CityCommand::kUnknown && OpensBlock(word)) {
      Split(line, text, word,
            "it has no ENDDEF before the " + word + " at " + LineText(line.number));
      return;
    }
    if (!Building(BlockType::kCity)) return;
    std::vector<CityPart>& parts = layout_.blocks.back().parts;
    switch (command) {
      case CityCommand::kName:
        parts.push_back({PartKind::kName, Numbered(city_keys_, "NAME"), "NAME", {Line(line)}});
        break;
      case CityCommand::kStore: {
        store_name_ = std::string(StoreKeyword(store));
        store_line_ = line.number;
        // Item keys start over in each store, while store keys count through the city: ITEM 2 in
        // two stores is "ITEM 2" in both, but a second ARMOR store is "ARMOR#2".
        item_keys_.clear();
        CityPart block{
            PartKind::kStore, Numbered(city_keys_, store_name_), store_name_ + " store", {}};
        block.parts.push_back(
            {PartKind::kStoreHead, "head", store_name_ + " store's name", {Line(line)}});
        parts.push_back(std::move(block));
        break;
      }
      case CityCommand::kBank:
        parts.push_back({PartKind::kBank, Numbered(city_keys_, "BANK"), "BANK", {Line(line)}});
        break;
      case CityCommand::kBar:
        parts.push_back({PartKind::kBar, Numbered(city_keys_, "BAR"), "BAR", {Line(line)}});
        break;
      case CityCommand::kEnddef:
        parts.push_back({PartKind::kEnddef, "ENDDEF", "ENDDEF", {Line(line)}});
        // Until here the entry is the 0 that NewBlock set, by which Finish knows that no ENDDEF
        // came.
        own_ends_.back() = line.end;
        break;
      case CityCommand::kUnknown:
        LastLeaf().lines.push_back(Line(line));
        break;
    }
  }
  void TextStored(const SourceLine& line, CityText field, std::string_view, size_t,
                  TextSpan) override {
    // ItemRead takes the item's line, so taking it here too would list it twice and break the run
    // of line numbers that Finish checks.
    if (field == CityText::kItemName || !Building(BlockType::kCity)) return;
    LastLeaf().lines.push_back(Line(line));
  }
  void StoreLineSkipped(const SourceLine& line, std::string_view text, TextSpan) override {
    const std::string word = CommandWord(text);
    const std::string not_closed = "its " + store_name_ + " store at " + LineText(store_line_) +
                                   " has no ENDITEM before the " + word + " at " +
                                   LineText(line.number);
    if (OpensBlock(word)) {
      Split(line, text, word, not_closed);
      return;
    }
    if (!Building(BlockType::kCity)) return;
    // A command of the city or the top level inside a store means that its ENDITEM did not come.
    // The problem set here makes Building false, so the rest of the city adds no parts.
    if (IsCommandAt(word, CommandPlace::kCity) || IsTopLevelCommand(word)) {
      layout_.blocks.back().problem = not_closed;
      return;
    }
    LastLeaf().lines.push_back(Line(line));
  }
  void StoreBlockEnded(const SourceLine& line, std::string_view, TextSpan) override {
    if (!Building(BlockType::kCity)) return;
    layout_.blocks.back().parts.back().parts.push_back(
        {PartKind::kEndItem, "ENDITEM", store_name_ + " store's ENDITEM", {Line(line)}});
  }
  void ItemRead(const SourceLine& line, std::string_view, StoreKind, int16_t slot, TextSpan, bool,
                int, int) override {
    if (!Building(BlockType::kCity)) return;
    const std::string item = "ITEM " + std::to_string(slot);
    layout_.blocks.back().parts.back().parts.push_back(
        {PartKind::kItem,
         Numbered(item_keys_, item),
         store_name_ + " item " + std::to_string(slot),
         {Line(line)}});
  }
  void CityEndOfFile(bool in_store) override {
    if (!Building(BlockType::kCity)) return;
    layout_.blocks.back().problem = in_store
                                        ? "the map source ends inside its " + store_name_ + " store"
                                        : "the map source ends before its ENDDEF";
  }

  void GridRowConverted(const SourceLine& line, std::string_view text, AreaKind, int row,
                        std::span<const MapCell>) override {
    const std::string word = CommandWord(text);
    if (OpensBlock(word)) {
      Split(line, text, word,
            "it has only " + std::to_string(row - 1) + " rows before the " + word + " at " +
                LineText(line.number));
      return;
    }
    if (!open_ || layout_.blocks.empty() || !layout_.blocks.back().well_formed() ||
        layout_.blocks.back().type == BlockType::kCity) {
      return;
    }
    LayoutBlock& block = layout_.blocks.back();
    if (IsTopLevelCommand(word)) {
      block.problem = "its row " + std::to_string(row) + " is the command " + word + " at " +
                      LineText(line.number);
      return;
    }
    block.rows.push_back(Line(line));
    // Only the 100th row sets the end of the block's own lines; a shorter grid keeps the 0, and
    // Finish tells it by its number of rows.
    if (block.rows.size() == AreaGrid::kRows) own_ends_.back() = line.end;
  }
  void GridEndOfFile(AreaKind, int row) override {
    if (!open_ || layout_.blocks.empty() || !layout_.blocks.back().well_formed()) return;
    layout_.blocks.back().problem = "the map source ends after its row " + std::to_string(row - 1);
  }

 private:
  LayoutLine Line(const SourceLine& line) const {
    // A line at 10 of length 7 that ends at 19 gives the text from 10 to 17 and a line end of two
    // bytes. Offsets are cut to the size of the bytes, since substr throws on a start beyond it,
    // and std::max keeps the last length from wrapping below zero.
    const auto start = static_cast<size_t>(std::min<int64_t>(line.start, bytes_.size()));
    const auto text_end =
        static_cast<size_t>(std::min<int64_t>(line.start + line.length, bytes_.size()));
    const auto end = static_cast<size_t>(std::min<int64_t>(line.end, bytes_.size()));
    return {line.number, line.start, bytes_.substr(start, text_end - start),
            bytes_.substr(text_end, std::max(end, text_end) - text_end)};
  }

  LayoutBlock& NewBlock(BlockType type, int number, const SourceLine& line) {
    // own_ends_ grows in step with layout_.blocks, so that Finish can look up both with one index.
    own_ends_.push_back(0);
    open_ = true;
    const int occurrence = ++occurrences_[{type, number}];
    layout_.blocks.push_back({type, number, occurrence, line.start});
    return layout_.blocks.back();
  }

  bool Building(BlockType type) const {
    return open_ && !layout_.blocks.empty() && layout_.blocks.back().type == type &&
           layout_.blocks.back().well_formed();
  }

  // The last part of the open city block that holds lines: where a skipped line goes.
  CityPart& LastLeaf() {
    // Goes down to the last child at each level: the city's last part or, in a store, its last
    // item, its ENDITEM or its head. The block must have a part already, which the test for
    // Building and the opening line ensure.
    CityPart* part = &layout_.blocks.back().parts.back();
    while (!part->parts.empty()) part = &part->parts.back();
    return *part;
  }

  // A line the compile stops at, with the lines the reading skips after it: part of
  // whatever stands before it.
  void Junk(const SourceLine& line) { junk_.push_back(line); }

  // A line inside a block that opens a block of its own: the open block does not end
  // where it should (`why`), and the block the line opens is read as part of it.
  void Split(const SourceLine& line, std::string_view text, const std::string& word,
             const std::string& why) {
    if (open_ && !layout_.blocks.empty() && layout_.blocks.back().well_formed()) {
      layout_.blocks.back().problem = why;
    }
    const BlockType type = word == "DEFCITY"     ? BlockType::kCity
                           : word == "DEFSUBMAP" ? BlockType::kSubArea
                                                 : BlockType::kMainArea;
    const int32_t number = type == BlockType::kMainArea ? 0 : BlockNumber(text);
    if ((type == BlockType::kCity && (number < 0 || number > 9)) ||
        (type == BlockType::kSubArea && (number < 1 || number > 3))) {
      return;  // a block the compile would stop at: it belongs to the one before
    }
    // Listed as a start so that the block before ends here. The new block has a problem from the
    // outset, so the lines the reading goes on with are not added to it.
    starts_.push_back({line.start});
    LayoutBlock& block = NewBlock(type, number, line);
    block.problem = "the reading takes it as part of the block before it";
  }

  std::string_view bytes_;
  SourceLayout layout_;
  // The lines that begin a block or are top-level commands; for an ENDDEF, where it ends.
  struct Start {
    int64_t offset;
    int64_t enddef_end = -1;
  };
  std::vector<Start> starts_;
  std::vector<SourceLine> junk_;   // lines the compile stops at
  std::vector<int64_t> own_ends_;  // where each block's own lines end
  std::map<std::pair<BlockType, int>, int> occurrences_;
  std::map<std::string, int> city_keys_;
  std::map<std::string, int> item_keys_;
  bool open_ = false;  // the last block is being read
  std::string store_name_;
  int64_t store_line_ = 0;
};

// The line numbers of a well formed city block's parts follow one another from its first.
bool LinesFollowOneAnother(const std::vector<CityPart>& parts, int64_t& next) {
  for (const CityPart& part : parts) {
    for (const LayoutLine& line : part.lines) {
      if (line.number != next++) return false;
    }
    if (!LinesFollowOneAnother(part.parts, next)) return false;
  }
  return true;
}

SourceLayout LayoutKeeper::Finish(int64_t tail) {
  layout_.tail = tail;
  std::sort(starts_.begin(), starts_.end(),
            [](const Start& a, const Start& b) { return a.offset < b.offset; });
  // Finds the first start strictly after `offset`, so that a block's own first line, which is in
  // the list too, does not end it at once.
  auto next_start = [&](int64_t offset) {
    return std::upper_bound(starts_.begin(), starts_.end(), offset,
                            [](int64_t at, const Start& start) { return at < start.offset; });
  };
  auto first_junk = [&](int64_t from, int64_t to) -> const SourceLine* {
    for (const SourceLine& line : junk_) {
      if (line.start >= from && line.start < to) return &line;
    }
    return nullptr;
  };
  for (size_t i = 0; i < layout_.blocks.size(); ++i) {
    LayoutBlock& block = layout_.blocks[i];
    const auto next = next_start(block.begin);
    block.end = next == starts_.end() ? tail : std::min(next->offset, tail);
    if (block.well_formed()) {
      const int64_t own_end = own_ends_[i];
      if (block.type == BlockType::kCity) {
        int64_t line = block.parts.front().lines.front().number;
        if (own_end == 0 || block.parts.back().kind != PartKind::kEnddef) {
          block.problem = "it has no ENDDEF";
        } else if (!LinesFollowOneAnother(block.parts, line)) {
          block.problem = "its lines are not all city commands";
        }
      } else if (block.rows.size() != AreaGrid::kRows) {
        block.problem = "it has only " + std::to_string(block.rows.size()) + " rows";
      }
      // Bytes between a block's own last line and the next start belong to no command. With own
      // lines ending at 300 and the next start at 340, the 40 bytes between them make the block
      // not well formed, and the message gives a line number if junk_ has a line there.
      if (block.well_formed() && own_end < block.end) {
        const SourceLine* junk = first_junk(own_end, block.end);
        block.problem = junk != nullptr ? "it is followed by " + LineText(junk->number) +
                                              ", at which the compile stops"
                                        : "it is followed by lines at which the compile stops";
      }
    }
    // The reading looked for the next command after a line it stopped at, and found an
    // ENDDEF: that one ends the lines it skipped, which are the block's.
    if (!block.well_formed() && next != starts_.end() && next->enddef_end >= 0 &&
        next->enddef_end <= tail && first_junk(block.begin, block.end) != nullptr) {
      // A block from 0 to 200 with that ENDDEF from 200 to 208 now ends at 208. Left outside, the
      // ENDDEF would count as a top-level line between blocks, which the merge copies from ours.
      block.end = next->enddef_end;
    }
  }
  return std::move(layout_);
}

}  // namespace

std::string LayoutBlock::Name() const {
  return type == BlockType::kCity ? "city " + std::to_string(number) : AreaInProse(number);
}

SourceLayout ReadLayout(std::string_view bytes) {
  MapSource source;
  // The reader gets a copy of its own, but the keeper is given `bytes`, so the layout's views stay
  // good after `source` is gone.
  source.OpenText(std::string(bytes));
  LayoutKeeper keeper(bytes);
  // The blocks as the compile reads them: a block left open runs on.
  ReadQuietly(source, keeper, Recovering::kAtCommands);
  return keeper.Finish(std::min<int64_t>(source.offset(), static_cast<int64_t>(bytes.size())));
}

}  // namespace vell
