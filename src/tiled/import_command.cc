// velltiled import: Tiled maps written back into the grid blocks of a map source.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runtime/cp437.h"
#include "runtime/file_bytes.h"
#include "runtime/level_lock.h"
#include "runtime/whole_file.h"
#include "text/level_name.h"
#include "text/text.h"
#include "tiled/commands.h"
#include "tiled/grid_rewrite.h"
#include "tiled/level_source.h"
#include "tiled/map_base.h"
#include "tiled/map_import.h"
#include "tiled/map_names.h"
#include "tiled/messages.h"
#include "tiled/world_file.h"

namespace vell {
namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// The first 100 columns of a grid line, as a terminal can show them: one glyph a byte, as
// the compile takes one cell a byte.
std::string Shown(std::string_view line) {
  std::string text;
  AppendUtf8(text, line.substr(0, 100));
  return text;
}

std::string Count(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A map to import, and the block of its area.
struct MapToRead {
  const AreaBlock* area;
  std::string file;
  bool json;
};

const AreaBlock* BlockOfArea(const std::vector<AreaBlock>& areas, int area) {
  for (const AreaBlock& block : areas) {
    if (block.area == area) return &block;
  }
  return nullptr;
}

// Finds the maps to import. Problems (a map named that is not there, a world that cannot
// be read) go to `problems`, and what import leaves out and why to `notes`.
class MapFinder {
 public:
  MapFinder(const LevelSource& source, const std::vector<AreaBlock>& areas,
            const TiledOptions& options)
      : source_(source), areas_(areas), options_(options) {}

  std::vector<MapToRead> Named(const std::string& map_file) {
    const std::optional<MapFileName> name = ParseMapFileName(map_file);
    if (!Exists(map_file)) {
      problems_.Add(map_file + ": no such file");
      return {};
    }
    return {{&areas_.front(), map_file, name->json}};
  }

  std::vector<MapToRead> OfWorld(const std::string& world) {
    std::string bytes, error;
    std::vector<WorldMap> named;
    if (!ReadWholeFile(world, kMaxWorldFileBytes, bytes, error) ||
        !ReadWorld(bytes, named, error)) {
      problems_.Add(error.starts_with(world) ? error : world + ": " + error);
      return {};
    }
    const std::filesystem::path folder = std::filesystem::path(world).parent_path();
    const std::string level = UpperCase(std::filesystem::path(world).stem().string());
    std::vector<MapToRead> maps;
    std::vector<bool> named_area(4, false);
    for (const WorldMap& entry : named) {
      const std::optional<MapFileName> name = ParseMapFileName(entry.file_name);
      if (entry.file_name.find('/') != std::string::npos || !name ||
          UpperCase(name->level) != level) {
        notes_.push_back(world + ": note: " + Quoted(entry.file_name) + " is left out: import " +
                         "takes the maps of the level's areas beside the world, " + level +
                         "-MAIN.tmx to " + level + "-SUB3.tmx (or .tmj)");
        continue;
      }
      if (options_.area && *options_.area != name->area) continue;
      const std::string file = (folder / entry.file_name).string();
      const AreaBlock* area = BlockOfArea(areas_, name->area);
      if (!area) {
        problems_.Add(world + " names " + Quoted(entry.file_name) + ", but " + source_.file +
                      " has no " + AreaBlockHeader(name->area) + " block");
        continue;
      }
      if (named_area[static_cast<size_t>(name->area)]) {
        problems_.Add(world + " names two maps of " + AreaTitle(name->area) +
                      "; import reads one map an area: remove the one that is not wanted");
        continue;
      }
      named_area[static_cast<size_t>(name->area)] = true;
      if (!Exists(file)) {
        problems_.Add(file + ": no such file (" + world + " names it)");
        continue;
      }
      maps.push_back({area, file, name->json});
    }
    for (const AreaBlock& area : areas_) {
      if (named_area[static_cast<size_t>(area.area)]) continue;
      for (const char* extension : {".tmx", ".tmj"}) {
        const std::string file = source_.base_name.Text(AreaSuffix(area.area) + extension);
        if (Exists(file))
          notes_.push_back(file + ": note: left out, as " + world + " does not name it");
      }
      if (options_.area) problems_.Add(world + " names no map of " + AreaTitle(area.area));
    }
    // In the order of the blocks, whatever the order of the world.
    std::sort(maps.begin(), maps.end(), [](const MapToRead& a, const MapToRead& b) {
      return a.area->block->header.start < b.area->block->header.start;
    });
    return maps;
  }

  std::vector<MapToRead> BesideMapSource() {
    std::vector<MapToRead> maps;
    std::vector<std::string> looked_for;
    for (const AreaBlock& area : areas_) {
      const std::string tmx = source_.base_name.Text(AreaSuffix(area.area) + ".tmx");
      const std::string tmj = source_.base_name.Text(AreaSuffix(area.area) + ".tmj");
      looked_for.push_back(tmx);
      if (Exists(tmx) && Exists(tmj)) {
        problems_.Add("both " + tmx + " and " + tmj + " exist; import reads one map an area: " +
                      "remove the one that is not wanted, or name the map to import");
      } else if (Exists(tmx) || Exists(tmj)) {
        maps.push_back({&area, Exists(tmj) ? tmj : tmx, Exists(tmj)});
      } else if (options_.area) {
        problems_.Add(tmx + ": no such file");
      }
    }
    if (maps.empty() && problems_.empty()) {
      std::string names;
      for (size_t i = 0; i < looked_for.size(); ++i) names += (i ? ", " : "") + looked_for[i];
      problems_.Add("no Tiled map of " + source_.file + " to import: " + names +
                    (looked_for.size() == 1 ? " does" : " do") +
                    " not exist (velltiled export writes them)");
    }
    return maps;
  }

  ProblemList& problems() { return problems_; }
  std::vector<std::string>& notes() { return notes_; }

 private:
  const LevelSource& source_;
  const std::vector<AreaBlock>& areas_;
  const TiledOptions& options_;
  ProblemList problems_;
  std::vector<std::string> notes_;
};

// The line that says what import does to the block of `import`.
std::string ReportLine(const MapImport& import, const LevelSource& source,
                       const TiledOptions& options) {
  const AreaBlock& area = *import.area;
  std::string line = import.file + ": " + AreaTitle(area.area) + ", lines " +
                     std::to_string(area.block->rows.front().number) + " to " +
                     std::to_string(area.block->rows.back().number) + " of " + source.file + ": ";
  const int rows = static_cast<int>(import.changes.size());
  line += rows == 0 ? "no change"
                    : Count(rows, "row", "rows") + (options.dry_run ? " would change" : " changed");
  if (import.cells_kept > 0) {
    line += "; " + source.file + "'s own " +
            (import.cells_kept == 1
                 ? "change to 1 cell is kept"
                 : "changes to " + std::to_string(import.cells_kept) + " cells are kept");
  }
  if (import.conflicts_resolved > 0) {
    const bool theirs = options.conflicts_take == ConflictSide::kTheirs;
    const bool one = import.conflicts_resolved == 1;
    line += "; " + Count(import.conflicts_resolved, "cell", "cells") + " changed on both sides " +
            (theirs ? (one ? "takes the map's tile (--theirs)" : "take the map's tiles (--theirs)")
                    : (one ? "keeps " : "keep ") + source.file +
                          (one ? "'s glyph (--ours)" : "'s glyphs (--ours)"));
  }
  return line;
}

// Brings the record of each map written into the map source up to date: the map and the
// map source now hold its tiles in common. A map that changed since it was read keeps its
// record, and says so.
void UpdateRecords(const std::vector<MapImport>& imports, std::ostream& out) {
  for (const MapImport& import : imports) {
    if (import.new_base.empty() || !import.base) continue;
    std::string replaced, error;
    if (!ReplaceBase(import.bytes, *import.base, import.new_base, replaced)) {
      error = "its record is not where it was read";
    } else if (ReplaceWholeFile(import.file, replaced, error, &import.stamp)) {
      continue;
    }
    WriteLine(out, import.file + ": note: its record is left as it was (" + error +
                       "); export it again with --force before painting it again");
  }
}

// Reads every map of `maps` before anything is written; a block that cannot take a map
// is a problem of `problems`.
std::vector<MapImport> ReadMaps(const LevelSource& source, const std::vector<MapToRead>& maps,
                                const TiledOptions& options, ProblemList& problems) {
  TilesetFiles tilesets;
  std::vector<MapImport> imports;
  for (const MapToRead& map : maps) {
    const std::string problem = IncompleteBlockProblem(source, *map.area);
    if (!problem.empty()) {
      problems.Add(problem);
      continue;
    }
    imports.push_back(
        ImportMap(source, *map.area, map.file, map.json, options.conflicts_take, tilesets));
  }
  return imports;
}

// Names every problem of every map on `errors`, and how to settle cells changed on both
// sides; true when there was one, and nothing is to be written.
bool ShowProblems(const std::vector<MapImport>& imports, const ProblemList& problems,
                  const LevelSource& source, const std::string& level,
                  const std::optional<std::string>& map_file, std::ostream& errors) {
  bool any = !problems.empty();
  int conflicts = 0;
  for (const MapImport& import : imports) {
    for (const std::string& problem : import.problems.listed())
      WriteLine(errors, "velltiled: " + problem);
    if (!import.problems.Rest().empty())
      WriteLine(errors, "velltiled: " + import.file + ": " + import.problems.Rest());
    any = any || !import.problems.empty();
    conflicts += import.conflicts;
  }
  if (!any) return false;
  for (const std::string& problem : problems.listed()) WriteLine(errors, "velltiled: " + problem);
  if (conflicts > 0) {
    const std::string what = map_file.value_or(level);
    WriteLine(errors, "velltiled: " + source.file + " is left as it was: " +
                          Count(conflicts, "cell was", "cells were") + " changed both in " +
                          source.file + " and in a map since they last agreed. velltiled " +
                          "import --theirs " + what + " takes the map's tile for each, " +
                          "velltiled import --ours " + what + " keeps " + source.file +
                          "'s glyph; then velltiled export --force " + level +
                          " brings the maps up to date");
  }
  return true;
}

// What import shows once it is done, before the line of the map source: the notes, a
// line for each map and, with --dry-run, each changed row as it was and as it becomes.
// The rows every map changes are added to `changes`.
std::vector<std::string> ReportOf(const std::vector<MapImport>& imports,
                                  std::vector<std::string> notes, const LevelSource& source,
                                  const TiledOptions& options, std::vector<RowChange>& changes) {
  for (const MapImport& import : imports)
    notes.insert(notes.end(), import.notes.begin(), import.notes.end());
  std::vector<std::string> report = std::move(notes);
  for (const MapImport& import : imports) {
    report.push_back(ReportLine(import, source, options));
    for (const RowChange& change : import.changes) {
      if (options.dry_run) {
        const std::string_view old_line = std::string_view(source.bytes)
                                              .substr(static_cast<size_t>(change.line.start),
                                                      static_cast<size_t>(change.line.length));
        report.push_back("  row " + std::to_string(change.row) + ", line " +
                         std::to_string(change.line.number) + ":");
        report.push_back("  - " + Shown(old_line));
        report.push_back("  + " + Shown(change.new_line));
      }
      changes.push_back(change);
    }
  }
  return report;
}

}  // namespace

int ImportAreas(const std::string& level, const std::optional<std::string>& map_file,
                const TiledOptions& options, std::ostream& out, std::ostream& errors) {
  // One writer of the level at a time, from before the map source is read until it is
  // written: an import that waits reads what the other wrote.
  const BaseName base_name = BaseNameFromArgument(level, ".");
  LevelLock lock;
  lock.Take(base_name, [&] { errors << WaitingNotice(base_name) << std::endl; });
  LevelSource source;
  std::string error;
  if (!ReadLevelSource(level, source, error)) return Fail(errors, error);
  const std::vector<AreaBlock> areas = AreaBlocks(source, options.area);
  if (areas.empty()) return Fail(errors, NoBlockProblem(source, options.area));

  MapFinder finder(source, areas, options);
  const std::string world = source.base_name.Text(".world");
  const std::vector<MapToRead> maps = map_file        ? finder.Named(*map_file)
                                      : Exists(world) ? finder.OfWorld(world)
                                                      : finder.BesideMapSource();
  // Every map is read and checked before anything is written, and every problem of each
  // is named.
  const std::vector<MapImport> imports = ReadMaps(source, maps, options, finder.problems());
  if (ShowProblems(imports, finder.problems(), source, level, map_file, errors))
    return kExitBadInput;

  // What import does is shown once it is done: a map source that cannot be written is
  // the one thing said then.
  std::vector<RowChange> changes;
  std::vector<std::string> report =
      ReportOf(imports, std::move(finder.notes()), source, options, changes);
  if (options.dry_run) {
    report.push_back(source.file +
                     (changes.empty() ? " is unchanged" : " is not written (--dry-run)"));
  } else if (changes.empty()) {
    report.push_back(source.file + " is unchanged");
  } else {
    if (!ReplaceWholeFile(source.file, ApplyRowChanges(source.bytes, changes), error,
                          &source.stamp))
      return Fail(errors, error + "; it is left as it was");
    report.push_back("Wrote " + source.file);
  }
  for (const std::string& line : report) WriteLine(out, line);
  if (!options.dry_run) UpdateRecords(imports, out);
  return kExitDone;
}

}  // namespace vell
