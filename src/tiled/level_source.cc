/*
 * Loads a level's map source into a LevelSource and answers questions about the grid blocks in it.
 * ReadLevelSource has to succeed first, since the other functions work on the file name, bytes and
 * block positions it stores. AreaBlocks picks the kept blocks, and RowsOfBlock cuts the lines of
 * one out of the stored bytes. The two problem functions word the cases where there is no block,
 * or only part of one.
 */
#include "tiled/level_source.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "runtime/file_bytes.h"
#include "runtime/io_code.h"
#include "text/level_name.h"
#include "tiled/map_names.h"

namespace vell {

bool ReadLevelSource(const std::string& level, LevelSource& source, std::string& error) {
  source.base_name = BaseNameFromArgument(level, ".");
  // The map source is found as the compile finds it, then read whole.
  const std::filesystem::path path = FindMapSource(source.base_name, &source.file);
  FileBytes file = ReadFileBytes(path.string(), kMaxMapSourceBytes);
  // The first case that fits gives the message. A folder is no regular file either, so EISDIR is
  // tested ahead of `regular` to be named as a folder.
  if (!file.exists) {
    error = source.base_name.Text(".MAP") + ": " + IoCodeReason(kIoFileNotFound);
  } else if (file.error == EISDIR) {
    error = source.file + ": is a folder, not a file";
  } else if (!file.regular) {
    error = source.file + ": is not a plain file; velltiled reads and rewrites a map source " +
            "that is a file";
  } else if (!file.readable()) {
    error = source.file + ": " + file.Reason();
  } else if (file.size > kMaxMapSourceBytes) {
    error = source.file + ": " + std::to_string(file.size) + " bytes, longer than the " +
            std::to_string(kMaxMapSourceBytes >> 20) + " MiB of a map source velltiled reads";
  } else {
    source.bytes = std::move(file.bytes);
    source.stamp = file.stamp;
    // Lines are kept as offsets into `source.bytes`, by which RowsOfBlock cuts them, so the bytes
    // must not change after this.
    source.areas = ReadAreaBlocks(source.bytes);
    return true;
  }
  return false;
}

// The entries point into `source.areas`: `source` must outlive them and stay unchanged. With no
// matching block the list is empty.
std::vector<AreaBlock> AreaBlocks(const LevelSource& source, std::optional<int> area) {
  std::vector<AreaBlock> areas;
  for (int number = 0; number <= 3; ++number) {
    const auto index = static_cast<size_t>(number);
    if (!source.areas.last[index] || (area && *area != number)) continue;
    areas.push_back({number, &*source.areas.last[index], source.areas.count[index]});
  }
  // The loop went by area number, which need not be file order: a sub-area 2 block at byte 0 and a
  // main block at byte 9000 come out as 2, 0.
  std::sort(areas.begin(), areas.end(), [](const AreaBlock& a, const AreaBlock& b) {
    return a.block->header.start < b.block->header.start;
  });
  return areas;
}

GridRows RowsOfBlock(const LevelSource& source, const GridBlock& block) {
  GridRows rows;
  for (const SourceLine& line : block.rows) {
    rows.push_back(
        source.bytes.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
  }
  return rows;
}

std::string BesideMapSource(const LevelSource& source, const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(source.file).parent_path();
  return folder.empty() ? name : (folder / name).string();
}

std::string NoBlockProblem(const LevelSource& source, std::optional<int> area) {
  return source.file + " has no " +
         (area ? AreaBlockHeader(*area) + " block" : std::string("DEFSUBMAP or DEFMAP block"));
}

std::string IncompleteBlockProblem(const LevelSource& source, const AreaBlock& block) {
  const size_t rows = block.block->rows.size();
  // ImportMap indexes all 100 rows without counting them, so a block has to pass this test before
  // it gets there.
  if (rows == 100) return "";
  return source.file + ": the " + AreaBlockHeader(block.area) + " block at line " +
         std::to_string(block.block->header.number) + " has " + std::to_string(rows) +
         " of its 100 grid lines: the map source ends inside it";
}

}  // namespace vell
