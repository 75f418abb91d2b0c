#ifndef VELL_TILED_TILESET_FILES_H_
#define VELL_TILED_TILESET_FILES_H_

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tiled/tiled_map.h"

namespace vell {

// The external tilesets that the maps of one import name, each file read and parsed once
// however many maps or references name it (a map that names one large tileset three
// hundred times costs one reading of it).
class TilesetFiles {
 public:
  // Reads the file `path` whole into `bytes`, or gives false with `error` naming it.
  using FileReader =
      std::function<bool(const std::string& path, std::string& bytes, std::string& error)>;

  // Tilesets read from the files of the disk, at most kMaxTiledFileBytes each.
  TilesetFiles();
  // Tilesets read through `read` (for the fuzz target).
  explicit TilesetFiles(FileReader read) : read_file_(std::move(read)) {}

  // A loader for the maps of `map_file`'s folder: a tileset's source is relative to the
  // map, as Tiled writes it.
  TilesetLoader LoaderFor(const std::string& map_file);

 private:
  FileReader read_file_;
  struct Read {
    std::shared_ptr<const TilesetGlyphs> glyphs;  // null when it could not be read
    std::string error;
  };
  std::map<std::string, Read> read_;
};

}  // namespace vell

#endif  // VELL_TILED_TILESET_FILES_H_
