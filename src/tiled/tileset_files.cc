/*
 * Loads external tilesets through one cache, keyed by the file's normalized path. The first
 * request for a path reads and parses the file; later ones, from any loader of the same object,
 * get the same glyphs or the same error.
 */
#include "tiled/tileset_files.h"

#include <filesystem>

#include "runtime/whole_file.h"
#include "tiled/commands.h"
#include "tiled/messages.h"

namespace vell {

TilesetFiles::TilesetFiles()
    : read_file_([](const std::string& path, std::string& bytes, std::string& error) {
        return ReadWholeFile(path, kMaxTiledFileBytes, bytes, error);
      }) {}

TilesetLoader TilesetFiles::LoaderFor(const std::string& map_file) {
  const std::filesystem::path folder = std::filesystem::path(map_file).parent_path();
  // The loader keeps `this`, so the TilesetFiles must stay in place as long as a loader is in use.
  return [this, folder](const std::string& source, std::shared_ptr<const TilesetGlyphs>& glyphs,
                        std::string& error) {
    const std::filesystem::path path(source);
    // Normalizing lets different spellings share an entry: "../sets/a.tsx" named by a map in
    // "maps" becomes "sets/a.tsx".
    const std::string file =
        (path.is_absolute() || folder.empty() ? path : folder / path).lexically_normal().string();
    // The entry is made before the reading, so a failure is remembered too and the file is not
    // tried again.
    auto [it, first] = read_.try_emplace(file);
    Read& read = it->second;
    if (first) {
      std::string bytes;
      auto tileset = std::make_shared<TilesetGlyphs>();
      if (!read_file_(file, bytes, read.error)) {
        // The error names the file first; the map may give a name of any length.
        const std::string named = file + ": ";
        // Cuts the leading file name off the reader's message, since the next line puts a
        // shortened one in its place.
        if (read.error.compare(0, named.size(), named) == 0) read.error.erase(0, named.size());
        read.error = "its tileset " + FileNameExcerpt(file) + ": " + read.error;
      } else if (!ReadTilesetFile(bytes, *tileset, read.error)) {
        read.error = "tileset " + FileNameExcerpt(source) + ": " + read.error;
      } else {
        read.glyphs = std::move(tileset);
      }
    }
    glyphs = read.glyphs;
    error = read.error;
    return glyphs != nullptr;
  };
}

}  // namespace vell
