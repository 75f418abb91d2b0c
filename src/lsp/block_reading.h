#ifndef VELL_LSP_BLOCK_READING_H_
#define VELL_LSP_BLOCK_READING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "check/map_check.h"
#include "lsp/event_log.h"
#include "lsp/text_positions.h"
#include "reading/level_outline.h"
#include "reading/source_reading.h"

namespace vell::lsp {

// The reading of a document kept block by block, so that after an edit only the blocks
// it touched are read again. Each block keeps what its reading told (for the check) and
// its outline. After an edit the reading starts again at the block that holds the line
// before the first changed one (a block reads the line after it to know where it ends),
// and stops at the first block it meets past the change that begins where a block began
// before, in the same state: from there on the text and so the blocks are as they were,
// a few lines or bytes further on. The check then hears every block's events again, in
// order, which is all a check is made of; the outline is the blocks' outlines together.
// The result is the one a reading of the whole text gives.
class BlockReading {
 public:
  // Brings the reading up to `text`, whose lines are `lines`. All that changed since the
  // last Update lies in the bytes from `changed_begin` to `text.size() - unchanged_end`
  // (the first Update reads the whole text).
  void Update(std::string_view text, const LineTable& lines, size_t changed_begin,
              size_t unchanged_end);

  // The check of the text as the last Update left it.
  CheckResult Check() const;
  // The outline of the same reading: every block's outline, in order, kept up to date as
  // blocks are read again.
  const LevelOutline& Outline() const { return outline_; }

  // How many blocks the last Update read (for the tests: the rest it kept).
  size_t blocks_read() const { return blocks_read_; }
  size_t blocks() const { return blocks_.size(); }

 private:
  // How many entries of each list of the outline a block has.
  struct Counts {
    size_t cities = 0;
    size_t grids = 0;
    size_t placements = 0;
    size_t items = 0;
    size_t words = 0;
    Counts& operator+=(const Counts& more);
  };
  struct Block {
    BlockStart start;  // where it begins in the text now
    std::shared_ptr<const EventLog> log;
    EventLog::Mark from;
    EventLog::Mark to;
    int64_t lines = 0;  // how much further on the block is than when it was read
    int64_t bytes = 0;
    Counts counts = {};  // of its entries in the outline
    bool main_area = false;
  };

  // How the lines of a block's events and outline stand now.
  static EventLog::Shift ShiftOf(const Block& block);
  // Where the text changed: the edit's first byte, the size of the unchanged tail, and
  // how many bytes the text grew.
  struct Change {
    int64_t begin;
    int64_t tail;
    int64_t delta;
  };
  // A line of the text before `change`, in the text after it (whose lines are `lines`):
  // the same where it lies wholly before the change, moved on where it lies in the
  // unchanged tail; nullopt where it changed.
  std::optional<SourceLine> Moved(const SourceLine& line, const LineTable& lines,
                                  const Change& change) const;
  // The old block that `at`, where a block of the reading after `change` begins, is: one
  // past the change that began where it begins and after the same whole block.
  std::optional<size_t> OldBlockAt(const BlockStart& at, const LineTable& lines,
                                   const Change& change) const;
  // The outline of each block of `read`: what a keeper of the outline hears of its
  // events, the counts in each block, the whole in `outline`.
  static void KeepOutlines(const EventLog& log, std::vector<Block>& read, LevelOutline& outline);
  // The block to read again from after `change`: the one that holds the line before the
  // first line that may have changed.
  size_t RestartFor(const LineTable& lines, const Change& change) const;
  // The old blocks from `met` on, where they begin after `change`, `now` the start of the
  // one met; nullopt where one is not where a reading of the whole would have it.
  std::optional<std::vector<Block>> MovedOn(size_t met, const BlockStart& now,
                                            const LineTable& lines, const Change& change) const;
  // Reads from the start of `first` (null: the first line) to the end of the reading, or
  // until it meets, past the change, an old block as it began before; returns the blocks
  // read with, in `outline`, their outline, and in `met` the index of the old block met
  // and where it begins now.
  std::vector<Block> Read(std::string_view text, const LineTable& lines, const BlockStart* first,
                          const Change& change, LevelOutline& outline,
                          std::optional<std::pair<size_t, BlockStart>>& met);
  // The entries of `outline` from those counted in `from` on, `lines` further down and
  // `bytes` further on.
  static void MoveOn(LevelOutline& outline, const Counts& from, int64_t lines, int64_t bytes);
  // Puts `fresh`, the outline of blocks read again, in the place of the outline of the
  // old blocks `first` to `end`, and moves what follows `lines` and `bytes` further on.
  void Splice(size_t first, size_t end, LevelOutline fresh, int64_t lines, int64_t bytes);

  std::vector<Block> blocks_;
  LevelOutline outline_;
  ReadingEnd end_ = ReadingEnd::kEndOfSource;
  LinesAfterMainArea after_;  // where the reading ended after the main area
  size_t size_ = 0;           // of the text read
  bool read_ = false;
  size_t blocks_read_ = 0;
};

}  // namespace vell::lsp

#endif  // VELL_LSP_BLOCK_READING_H_
