#include "tiled/map_import.h"

#include "runtime/whole_file.h"
#include "tiled/area_tiles.h"
#include "tiled/commands.h"
#include "tiled/map_base.h"
#include "tiled/map_names.h"
#include "tiled/messages.h"
#include "tiled/tmj_reader.h"
#include "tiled/tmx_reader.h"

namespace vell {
namespace {

// A glyph of a conflict as a message shows it.
std::string GlyphText(char glyph) {
  return glyph == 0 ? "nothing (the line ends before it)" : Quoted(std::string(1, glyph));
}

// Whether the cells of `rows` differ anywhere from those of `other`.
bool CellsDiffer(AreaKind kind, const GridRows& rows, const GridRows& other) {
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const std::string& a = rows[static_cast<size_t>(row - 1)];
    const std::string& b = other[static_cast<size_t>(row - 1)];
    if (a == b) continue;
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      if (CellOfRow(a, column, kind) != CellOfRow(b, column, kind)) return true;
    }
  }
  return false;
}

}  // namespace

MapImport ImportMap(const LevelSource& source, const AreaBlock& area, const std::string& file,
                    bool json, std::optional<ConflictSide> side, TilesetFiles& tilesets) {
  MapImport import;
  import.area = &area;
  import.file = file;
  const GridBlock& block = *area.block;
  std::string error;
  if (!ReadWholeFile(file, kMaxTiledFileBytes, import.bytes, error, &import.stamp)) {
    import.problems.Add(error);
    return import;
  }
  TiledMap map;
  const TilesetLoader load = tilesets.LoaderFor(file);
  if (!(json ? ReadTmjMap(import.bytes, load, map, error)
             : ReadTmxMap(import.bytes, load, map, error))) {
    import.problems.Add(file + ": " + error);
    return import;
  }
  TileGrid tiles;
  ProblemList cells;
  std::vector<std::string> notes;
  if (!TilesOfMap(map, block.kind, tiles, cells, notes)) {
    import.problems.Take(cells, file + ": ");
    return import;
  }
  for (const std::string& note : notes) import.notes.push_back(file + ": note: " + note);

  const GridRows ours = RowsOfBlock(source, block);
  const GridRows theirs = RowsOfTiles(tiles);
  GridRows base = ours;
  import.base = map.base;
  if (map.base) {
    MapBase record;
    if (!DecodeBase(*map.base, record, error)) {
      import.problems.Add(file + ": its property " + Quoted(kBaseProperty) + " is damaged (" +
                          error + "); remove it to import the map as it is");
      return import;
    }
    if (record.area != area.area) {
      import.problems.Add(file + ": its property " + Quoted(kBaseProperty) + " is of the " +
                          AreaBlockHeader(record.area) + " block, not of " +
                          AreaBlockHeader(area.area) + ": it was copied from another map; " +
                          "remove it to import the map as it is");
      return import;
    }
    base = std::move(record.rows);
  } else {
    import.notes.push_back(file + ": note: it holds no record of what it was exported from " +
                           "(property " + Quoted(kBaseProperty) + "), so every tile that differs " +
                           "from " + source.file + " is written over it; export the map again " +
                           "with --force after this import to have edits of " + source.file +
                           " kept from then on");
  }

  const CellMerge merge =
      MergeCells(block.kind, base, ours, theirs, side.value_or(ConflictSide::kOurs));
  if (!side) {
    import.conflicts = static_cast<int>(merge.conflicts.size());
    for (const CellConflict& conflict : merge.conflicts) {
      import.problems.Add(file + ": " + CellPlace(conflict.row, conflict.column) +
                          ": changed both in " + source.file +
                          " and in the map: " + GlyphText(conflict.base) +
                          " when they last agreed, " + GlyphText(conflict.ours) + " in " +
                          source.file + " now, " + GlyphText(conflict.theirs) + " in the map");
    }
    if (!import.problems.empty()) return import;
  }
  import.conflicts_resolved = static_cast<int>(merge.conflicts.size());
  import.cells_from_map = merge.cells_from_theirs;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const auto index = static_cast<size_t>(row - 1);
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell was = CellOfRow(base[index], column, block.kind);
      if (CellOfRow(ours[index], column, block.kind) != was &&
          CellOfRow(theirs[index], column, block.kind) == was) {
        ++import.cells_kept;
      }
    }
  }
  import.changes = ChangedRows(block, ours, merge.rows);
  if (map.base && CellsDiffer(block.kind, base, theirs))
    import.new_base = EncodeBase(area.area, theirs);
  return import;
}

}  // namespace vell
