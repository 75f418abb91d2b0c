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

// How many cells changed in the map source and not in the map since the two last agreed
// (`base`): the edits of the map source that the import keeps.
int CellsKept(AreaKind kind, const GridRows& base, const GridRows& ours, const GridRows& theirs) {
  int kept = 0;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    const auto index = static_cast<size_t>(row - 1);
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell was = CellOfRow(base[index], column, kind);
      if (CellOfRow(ours[index], column, kind) != was &&
          CellOfRow(theirs[index], column, kind) == was) {
        ++kept;
      }
    }
  }
  return kept;
}

// Reads the map `file` of an area of `kind`: its bytes and stamp into `import`, the map
// into `map` and its tiles into `tiles`, its notes added to import's. False, with the
// problems in `import`, for a map that cannot be imported.
bool ReadTiles(const std::string& file, bool json, AreaKind kind, TilesetFiles& tilesets,
               MapImport& import, TiledMap& map, TileGrid& tiles) {
  std::string error;
  if (!ReadWholeFile(file, kMaxTiledFileBytes, import.bytes, error, &import.stamp)) {
    import.problems.Add(error);
    return false;
  }
  const TilesetLoader load = tilesets.LoaderFor(file);
  if (!(json ? ReadTmjMap(import.bytes, load, map, error)
             : ReadTmxMap(import.bytes, load, map, error))) {
    import.problems.Add(file + ": " + error);
    return false;
  }
  ProblemList cells;
  std::vector<std::string> notes;
  if (!TilesOfMap(map, kind, tiles, cells, notes)) {
    import.problems.Take(cells, file + ": ");
    return false;
  }
  for (const std::string& note : notes) import.notes.push_back(file + ": note: " + note);
  return true;
}

// The rows the map was exported from: those of its record; for a map exported before
// there were records, the map source's own rows `ours`, with a note. nullopt, with the
// problem in `import`, for a record that cannot be used.
std::optional<GridRows> ExportedRows(const LevelSource& source, const AreaBlock& area,
                                     const TiledMap& map, const GridRows& ours, MapImport& import) {
  const std::string& file = import.file;
  if (!map.base) {
    import.notes.push_back(file + ": note: it holds no record of what it was exported from " +
                           "(property " + Quoted(kBaseProperty) + "), so every tile that differs " +
                           "from " + source.file + " is written over it; export the map again " +
                           "with --force after this import to have edits of " + source.file +
                           " kept from then on");
    return ours;
  }
  MapBase record;
  std::string error;
  if (!DecodeBase(*map.base, record, error)) {
    import.problems.Add(file + ": its property " + Quoted(kBaseProperty) + " is damaged (" + error +
                        "); remove it to import the map as it is");
    return std::nullopt;
  }
  if (record.area != area.area) {
    import.problems.Add(file + ": its property " + Quoted(kBaseProperty) + " is of the " +
                        AreaBlockHeader(record.area) + " block, not of " +
                        AreaBlockHeader(area.area) + ": it was copied from another map; " +
                        "remove it to import the map as it is");
    return std::nullopt;
  }
  return std::move(record.rows);
}

}  // namespace

MapImport ImportMap(const LevelSource& source, const AreaBlock& area, const std::string& file,
                    bool json, std::optional<ConflictSide> side, TilesetFiles& tilesets) {
  MapImport import;
  import.area = &area;
  import.file = file;
  const GridBlock& block = *area.block;
  TiledMap map;
  TileGrid tiles;
  if (!ReadTiles(file, json, block.kind, tilesets, import, map, tiles)) return import;

  const GridRows ours = RowsOfBlock(source, block);
  const GridRows theirs = RowsOfTiles(tiles);
  import.base = map.base;
  const std::optional<GridRows> base = ExportedRows(source, area, map, ours, import);
  if (!base) return import;

  const CellMerge merge =
      MergeCells(block.kind, *base, ours, theirs, side.value_or(ConflictSide::kOurs));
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
  import.cells_kept = CellsKept(block.kind, *base, ours, theirs);
  import.changes = ChangedRows(block, ours, merge.rows);
  if (map.base && CellsDiffer(block.kind, *base, theirs))
    import.new_base = EncodeBase(area.area, theirs);
  return import;
}

}  // namespace vell
