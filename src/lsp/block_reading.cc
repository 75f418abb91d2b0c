/*
 * Keeps a block-by-block reading of a document current as its text is edited, so that a small edit
 * costs a small reading. Update finds the block to restart from, reads until a block begins where
 * an old one did, shifts the old blocks after that, and splices the new outline into the kept one.
 * Each block owns a stretch of a shared event log plus the distance it has moved since it was
 * read; Check replays these stretches to a fresh checker. Until the end of Update, blocks_ and
 * size_ describe the old text, and the helpers rely on that to translate old places into new ones.
 */
#include "lsp/block_reading.h"

#include <algorithm>
#include <string>
#include <utility>

#include "check/checker.h"
#include "reading/outline_keeper.h"
#include "runtime/map_source.h"

namespace vell::lsp {
namespace {

bool Same(const SourceLine& a, const SourceLine& b) {
  return a.number == b.number && a.start == b.start && a.length == b.length && a.end == b.end;
}

bool Same(const BlockStart& a, const BlockStart& b) {
  return Same(a.line, b.line) && Same(a.after_block, b.after_block);
}

// Line numbers of an outline as read, `lines` further down now; 0 stays "none".
int64_t Down(int64_t line, int64_t lines) { return line == 0 ? 0 : line + lines; }

// The length stays, since a line that is moved is the same text. A line with number 0 keeps that
// number although its byte places move.
SourceLine Down(const SourceLine& line, int64_t lines, int64_t bytes) {
  return {Down(line.number, lines), line.start + bytes, line.length, line.end + bytes};
}

// The `removed` entries of `whole` from `at` on replaced by `fresh`: in place where as
// many come as go, as after most keystrokes.
template <typename T>
void Replace(std::vector<T>& whole, size_t at, size_t removed, std::vector<T> fresh) {
  const auto begin = whole.begin() + static_cast<std::ptrdiff_t>(at);
  // With equal counts nothing behind the replaced entries has to shift within the vector.
  if (removed == fresh.size()) {
    std::move(fresh.begin(), fresh.end(), begin);
    return;
  }
  whole.erase(begin, begin + static_cast<std::ptrdiff_t>(removed));
  // The position is worked out anew because erase has invalidated `begin`.
  whole.insert(whole.begin() + static_cast<std::ptrdiff_t>(at),
               std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

// The entries of `outline` from those counted in `from` on, `lines` further down and
// `bytes` further on. (A new member of LevelOutline that holds a place gets its line
// here.)
}  // namespace

// Cities, placements, items and words hold line numbers alone, so they are walked only if the line
// count changed. Grids also hold byte places: a letter typed within a line gives `lines` 0 and
// `bytes` 1, and then just the grids are touched.
void BlockReading::MoveOn(LevelOutline& outline, const Counts& from, int64_t lines, int64_t bytes) {
  if (lines != 0) {
    for (size_t i = from.cities; i < outline.cities.size(); ++i) {
      LevelOutline::City& city = outline.cities[i];
      city.line = Down(city.line, lines);
      city.end_line = Down(city.end_line, lines);
      city.name_line = Down(city.name_line, lines);
      city.bank_line = Down(city.bank_line, lines);
      city.bar_line = Down(city.bar_line, lines);
      for (LevelOutline::Store& store : city.stores) {
        store.line = Down(store.line, lines);
        store.end_line = Down(store.end_line, lines);
      }
    }
    for (size_t i = from.placements; i < outline.placements.size(); ++i) {
      outline.placements[i].line = Down(outline.placements[i].line, lines);
    }
    for (size_t i = from.items; i < outline.items.size(); ++i) {
      outline.items[i].line = Down(outline.items[i].line, lines);
    }
    for (size_t i = from.words; i < outline.words.size(); ++i) {
      outline.words[i].line = Down(outline.words[i].line, lines);
    }
  }
  if (lines != 0 || bytes != 0) {
    for (size_t i = from.grids; i < outline.grids.size(); ++i) {
      GridBlock& grid = outline.grids[i];
      grid.header = Down(grid.header, lines, bytes);
      for (SourceLine& row : grid.rows) row = Down(row, lines, bytes);
    }
  }
}

// The log keeps places as they were when the block was read, so the shift carries the whole
// distance since then and the byte where the block began at that time. A block read at byte 500
// and since moved by 20 starts at 520, and 520 - 20 gives 500 again.
EventLog::Shift BlockReading::ShiftOf(const Block& block) {
  return {block.lines, block.bytes, block.start.line.start - block.bytes, block.start.after_block};
}

BlockReading::Counts& BlockReading::Counts::operator+=(const Counts& more) {
  cities += more.cities;
  grids += more.grids;
  placements += more.placements;
  items += more.items;
  words += more.words;
  return *this;
}

// `size_` is still the old text's size here, so `size_ - tail` is where the old unchanged tail
// begins. With size 100, tail 40 and delta 5, an old line starting at 60 is now at 65, while one
// that starts at 59 and ends past the change gives nullopt. The line number is looked up in the
// new table, whose index counts from 0.
std::optional<SourceLine> BlockReading::Moved(const SourceLine& line, const LineTable& lines,
                                              const Change& change) const {
  if (line.number == 0 || line.end <= change.begin) return line;
  if (line.start < static_cast<int64_t>(size_) - change.tail) return std::nullopt;
  const int64_t start = line.start + change.delta;
  return SourceLine{lines.IndexOf(start) + 1, start, line.length, line.end + change.delta};
}

std::optional<size_t> BlockReading::OldBlockAt(const BlockStart& at, const LineTable& lines,
                                               const Change& change) const {
  // Only an old block that began in the unchanged tail begins as it did.
  const int64_t old_tail = static_cast<int64_t>(size_) - change.tail;
  if (at.line.start - change.delta < old_tail) return std::nullopt;
  // The search needs blocks_ in order of their start bytes, and compares in old places, hence the
  // delta taken off. It may land on a block that begins later than `at`; the comparison of the
  // moved lines below turns that one down.
  const auto old =
      std::lower_bound(blocks_.begin(), blocks_.end(), at.line.start - change.delta,
                       [](const Block& b, int64_t start) { return b.start.line.start < start; });
  if (old == blocks_.end()) return std::nullopt;
  const std::optional<SourceLine> line = Moved(old->start.line, lines, change);
  const std::optional<SourceLine> after = Moved(old->start.after_block, lines, change);
  if (!line || !after || !Same(at, BlockStart{*line, *after})) return std::nullopt;
  return static_cast<size_t>(old - blocks_.begin());
}

// One keeper hears all the blocks in turn, so a block's counts are the growth of the lists during
// its replay. `kept` refers to the live outline, which is why its sizes differ after Replay.
void BlockReading::KeepOutlines(const EventLog& log, std::vector<Block>& read,
                                LevelOutline& outline) {
  OutlineKeeper keeper;
  for (Block& block : read) {
    const LevelOutline& kept = keeper.outline();
    const Counts before{kept.cities.size(), kept.grids.size(), kept.placements.size(),
                        kept.items.size(), kept.words.size()};
    log.Replay(keeper, block.from, block.to, ShiftOf(block));
    block.counts = {kept.cities.size() - before.cities, kept.grids.size() - before.grids,
                    kept.placements.size() - before.placements, kept.items.size() - before.items,
                    kept.words.size() - before.words};
    block.main_area = keeper.outline().main_area;
    // Cleared so that the next block's flag tells of that block alone; Update puts the flag of the
    // whole together from the blocks.
    keeper.outline().main_area = false;
  }
  outline = std::move(keeper.outline());
}

std::vector<BlockReading::Block> BlockReading::Read(
    std::string_view text, const LineTable& lines, const BlockStart* first, const Change& change,
    LevelOutline& outline, std::optional<std::pair<size_t, BlockStart>>& met) {
  MapSource source;
  if (first) {
    const auto begin = static_cast<size_t>(first->line.start);
    source.OpenTextAt(std::string(text.substr(begin)), first->line.number, first->line.start);
  } else {
    source.OpenText(std::string(text));
  }
  // All blocks of this reading share the one log, each with its own marks into it, and the log
  // lives as long as one of them is kept.
  auto log = std::make_shared<EventLog>();
  std::vector<Block> read;
  const auto at_block = [&](const BlockStart& at) {
    // The first block is taken without a look at the old ones. For a later one, its start is also
    // the end of the block before it, so that end is marked before the old block is looked for; a
    // block that is met is not added, as its old entry stays in use.
    if (!read.empty()) {
      read.back().to = log->End();
      if (const std::optional<size_t> old = OldBlockAt(at, lines, change)) {
        met.emplace(*old, at);
        return false;
      }
    }
    read.push_back({at, log, log->End(), {}});
    return true;
  };
  const ReadingEnd end = ReadQuietlyInBlocks(source, *log, at_block, first);
  // A reading stopped at an old block has its last block closed already, and end_ and after_ keep
  // what the earlier reading found, since the text from there on is the same.
  if (end != ReadingEnd::kStopped) {
    read.back().to = log->End();
    end_ = end;
    after_ = end == ReadingEnd::kMainArea ? ReadLinesAfterMainArea(source) : LinesAfterMainArea{};
  }
  KeepOutlines(*log, read, outline);
  blocks_read_ = read.size();
  return read;
}

size_t BlockReading::RestartFor(const LineTable& lines, const Change& change) const {
  // The first line that may have changed holds the last byte before the change (whose
  // line end may go on into it); the block that holds the line before that one reads it
  // to know where it ends.
  const int64_t line = lines.IndexOf(std::max<int64_t>(0, change.begin - 1));
  const int64_t from = lines.Start(std::max<int64_t>(0, line - 1));
  // Finds the last block that begins at or before `from`. The search leaves out block 0, which is
  // then the answer when no later block qualifies, so blocks_ must not be empty.
  const auto after = std::partition_point(blocks_.begin() + 1, blocks_.end(), [&](const Block& b) {
    return b.start.line.start <= from;
  });
  return static_cast<size_t>(after - blocks_.begin()) - 1;
}

std::optional<std::vector<BlockReading::Block>> BlockReading::MovedOn(size_t met,
                                                                      const BlockStart& now,
                                                                      const LineTable& lines,
                                                                      const Change& change) const {
  std::vector<Block> rest;
  for (size_t i = met; i < blocks_.size(); ++i) {
    Block block = blocks_[i];
    // A block that begins after the same whole block as the one met does, as that one
    // does now; else where the edit moved its lines.
    const std::optional<SourceLine> line_now = Moved(block.start.line, lines, change);
    const std::optional<SourceLine> after_now =
        Same(block.start.after_block, blocks_[met].start.after_block)
            ? now.after_block
            : Moved(block.start.after_block, lines, change);
    if (!line_now || !after_now) return std::nullopt;
    // Added to the earlier shift, as the log is still the one first recorded: a block moved 3
    // lines by one edit and 2 by the next stands at 5.
    block.lines += line_now->number - block.start.line.number;
    block.bytes += change.delta;
    block.start = {*line_now, *after_now};
    rest.push_back(std::move(block));
  }
  return rest;
}

void BlockReading::Update(std::string_view text, const LineTable& lines, size_t changed_begin,
                          size_t unchanged_end) {
  std::optional<std::pair<size_t, BlockStart>> met;
  LevelOutline fresh;
  if (!read_ || blocks_.empty()) {
    blocks_ = Read(text, lines, nullptr, {0, 0, 0}, fresh, met);
    outline_ = std::move(fresh);
  } else {
    // Inserting 5 bytes at byte 40 of a 100-byte text gives begin 40, tail 60 and delta 5.
    const Change change{static_cast<int64_t>(changed_begin), static_cast<int64_t>(unchanged_end),
                        static_cast<int64_t>(text.size()) - static_cast<int64_t>(size_)};
    const size_t first = RestartFor(lines, change);
    const BlockStart start = blocks_[first].start;
    std::vector<Block> read = Read(text, lines, &start, change, fresh, met);
    // The rest as it was, further on.
    const size_t end = met ? met->first : blocks_.size();
    std::optional<std::vector<Block>> rest =
        met ? MovedOn(end, met->second, lines, change) : std::vector<Block>{};
    if (!rest) {
      // Not where a reading of the whole would have it: read the whole again.
      read_ = false;
      // With read_ false the call takes the branch that reads everything, so it does not come back
      // here. blocks_ and outline_ have not been changed yet.
      Update(text, lines, 0, 0);
      return;
    }
    const int64_t lines_on =
        rest->empty() ? 0 : rest->front().start.line.number - blocks_[end].start.line.number;
    // Must come before the erase below, because Splice adds up the counts of the old blocks.
    Splice(first, end, std::move(fresh), lines_on, change.delta);
    // Without a block met, Read has just set after_ from the new text, and it needs no move.
    if (met && after_.first != 0) after_.first += lines_on;
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(first), blocks_.end());
    for (Block& block : read) blocks_.push_back(std::move(block));
    for (Block& block : *rest) blocks_.push_back(std::move(block));
  }
  outline_.main_area = std::any_of(blocks_.begin(), blocks_.end(),
                                   [](const Block& block) { return block.main_area; });
  size_ = text.size();
  read_ = true;
}

// The counts of the blocks before `first` tell where their entries end in each list. If blocks
// hold 2, 1 and 3 cities and the middle one is read again with 2, then one city at index 2 is
// replaced by two, and the cities from index 4 on are moved.
void BlockReading::Splice(size_t first, size_t end, LevelOutline fresh, int64_t lines,
                          int64_t bytes) {
  Counts at;
  for (size_t i = 0; i < first; ++i) at += blocks_[i].counts;
  Counts removed;
  for (size_t i = first; i < end; ++i) removed += blocks_[i].counts;
  const Counts added{fresh.cities.size(), fresh.grids.size(), fresh.placements.size(),
                     fresh.items.size(), fresh.words.size()};
  // A placement names its grid by index, counted in `fresh` from its own first grid, so the grids
  // of the blocks before are added.
  for (LevelOutline::Placement& placement : fresh.placements) placement.grid += at.grids;
  Replace(outline_.cities, at.cities, removed.cities, std::move(fresh.cities));
  Replace(outline_.grids, at.grids, removed.grids, std::move(fresh.grids));
  Replace(outline_.placements, at.placements, removed.placements, std::move(fresh.placements));
  Replace(outline_.items, at.items, removed.items, std::move(fresh.items));
  Replace(outline_.words, at.words, removed.words, std::move(fresh.words));
  Counts after = at;
  after += added;
  // Starts behind the fresh entries, which already hold places in the new text and would otherwise
  // be moved twice.
  MoveOn(outline_, after, lines, bytes);
  // Later placements point at grids whose index changed: with 2 grids removed and 3 added, grid 7
  // becomes 8.
  if (added.grids != removed.grids) {
    for (size_t i = after.placements; i < outline_.placements.size(); ++i) {
      outline_.placements[i].grid = outline_.placements[i].grid + added.grids - removed.grids;
    }
  }
}

CheckResult BlockReading::Check() const {
  Checker checker;
  for (const Block& block : blocks_) {
    block.log->Replay(checker, block.from, block.to, ShiftOf(block));
  }
  checker.Finish(end_, after_.first, after_.count);
  return checker.TakeResult();
}

}  // namespace vell::lsp
