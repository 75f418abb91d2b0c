/*
 * Runs velltiled, Tiled and tmxrasterizer for the tests, and builds in memory the maps, tilesets
 * and packed tile data that those tests read. The Tiled runs first point the process environment
 * at a settings folder inside the test's own folder, then look the program up on PATH and start
 * it; that environment stays set after the run. The data helpers chain: painted cells become
 * global tile ids, the ids become CSV or little-endian bytes, and the bytes can be packed and
 * written as base64 for a map's data element.
 */
#include "tiled/tiled_run.h"

#include <png.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <stdexcept>

#include "support/scratch.h"
#include "tiled/tile_set.h"

namespace vell::test {

LoggedRun RunVelltiled(const std::filesystem::path& folder,
                       const std::vector<std::string>& arguments) {
  return RunLogged(VELLTILED_PATH, arguments, folder);
}

namespace {

// Tries the folders of PATH in order and returns the first match, or "" when none holds an
// executable `program`.
std::string OnPath(const std::string& program) {
  const char* path = getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // `<=` lets an empty last entry have its turn. For "a:b" the starts are 0 and 2; then `end` is
  // clamped to 3, `start` becomes 4 and the loop ends.
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Tiled draws nothing and keeps its settings, its session and its extensions in `folder`,
// out of the user's home.
std::filesystem::path Offscreen(const std::filesystem::path& folder) {
  // These calls change the test process itself, overwriting what was set, and hold until a later
  // call names another folder.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::filesystem::path settings = folder / ".tiled-settings";
  std::filesystem::create_directories(settings / "data");
  // The XDG rules want a runtime directory that its owner alone can access, and this folder serves
  // as XDG_RUNTIME_DIR below.
  std::filesystem::permissions(settings, std::filesystem::perms::owner_all);
  setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", settings.c_str(), 1);
  setenv("XDG_DATA_HOME", (settings / "data").c_str(), 1);
  return settings;
}

}  // namespace

std::string TiledPath() { return OnPath("tiled"); }
std::string TmxRasterizerPath() { return OnPath("tmxrasterizer"); }

LoggedRun RunTiled(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  Offscreen(folder);
  return RunLogged(TiledPath(), arguments, folder);
}

LoggedRun RunTmxRasterizer(const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments) {
  Offscreen(folder);
  return RunLogged(TmxRasterizerPath(), arguments, folder);
}

LoggedRun RunTiledWithScripts(const std::filesystem::path& folder,
                              const std::vector<std::pair<std::string, std::string>>& scripts) {
  // Tiled looks for extensions under its configuration folder, which Offscreen has just made the
  // settings folder. The scripts must be there before Tiled starts.
  const std::filesystem::path extensions = Offscreen(folder) / "tiled" / "extensions";
  std::filesystem::create_directories(extensions);
  for (const auto& [name, text] : scripts) WriteFile(extensions / name, text);
  const std::string programs = std::filesystem::path(VELLTILED_PATH).parent_path().string();
  const char* path = getenv("PATH");
  // Copied into a string before setenv replaces the variable, since the pointer from getenv may
  // not outlive that.
  const std::string old_path = path ? path : "/usr/bin:/bin";
  setenv("PATH", (programs + ":" + old_path).c_str(), 1);
  // timeout ends a Tiled that still runs after 60 seconds. --new-instance keeps this run from
  // being handed to a Tiled already open.
  LoggedRun run = RunLogged("/usr/bin/timeout", {"60", TiledPath(), "--new-instance"}, folder);
  // Later runs in the same process must not find the folder of velltiled on PATH.
  setenv("PATH", old_path.c_str(), 1);
  return run;
}

Picture ReadPng(const std::string& bytes) {
  // libpng's simplified API wants a zeroed structure with its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  // Set between the two read calls: PNG_IMAGE_SIZE and the final read both go by it, so any PNG
  // comes out as four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  // A file whose header reads but whose pixels do not gives an empty picture, not one with a size
  // and half its pixels.
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) picture = {};
  return picture;
}

std::string TmxWithData(const std::string& data, const std::string& tileset) {
  // `data` goes in unescaped and must be the whole data element. The size stays 100 by 100
  // whatever it holds, so a test can pass too few tiles.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
         "width=\"100\" height=\"100\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\" "
         "nextlayerid=\"2\" nextobjectid=\"1\">\n"
         " <tileset firstgid=\"1\" source=\"" +
         tileset +
         "\"/>\n"
         " <layer id=\"1\" name=\"Main-Area\" width=\"100\" height=\"100\">\n  " +
         data + "\n </layer>\n</map>\n";
}

void RenameInWorld(const std::filesystem::path& folder, const std::string& from,
                   const std::string& to) {
  const std::filesystem::path world = folder / "LEV1.world";
  std::string text = ReadFile(world);
  const size_t at = text.find(from);
  // A world without `from` would otherwise be written back unchanged and the test would go on with
  // the wrong map. Only the first occurrence is replaced.
  if (at == std::string::npos) throw std::runtime_error("LEV1.world names no " + from);
  text.replace(at, from.size(), to);
  WriteFile(world, text);
}

std::string TmxWithGids(const std::vector<uint32_t>& gids, const std::string& tileset) {
  std::string csv;
  for (size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
  return TmxWithData("<data encoding=\"csv\">\n" + csv + "\n</data>", tileset);
}

TilesetLoader TilesetsFrom(std::map<std::string, std::string> files) {
  // The lambda holds its own copy of the files, so the loader can outlive the call that made it.
  return [files](const std::string& source, std::shared_ptr<const TilesetGlyphs>& glyphs,
                 std::string& error) {
    const auto file = files.find(source);
    if (file == files.end()) {
      error = "its tileset " + source + ": No such file or directory";
      return false;
    }
    auto read = std::make_shared<TilesetGlyphs>();
    if (!ReadTilesetFile(file->second, *read, error)) {
      error = "tileset " + source + ": " + error;
      return false;
    }
    // Set only once the file has been read, so a failed load leaves the caller's `glyphs` as it
    // was.
    glyphs = std::move(read);
    return true;
  };
}

std::vector<uint32_t> Gids(char glyph, const std::vector<PaintedCell>& cells,
                           const VellmarchTileset& tileset) {
  auto gid = [&](char tile) {
    const int id = TileIdOf(tileset, tile);
    if (id < 0) throw std::invalid_argument(std::string("no tile ") + tile + " in " + tileset.file);
    // With firstgid 1, tile id 0 is global id 1; global id 0 is Tiled's empty cell.
    return static_cast<uint32_t>(id + 1);
  };
  std::vector<uint32_t> gids(10000, gid(glyph));
  // Rows and columns count from 1: row 2, column 1 is index 100. A later cell at the same place
  // wins.
  for (const PaintedCell& cell : cells)
    gids[static_cast<size_t>((cell.row - 1) * 100 + cell.column - 1)] = gid(cell.glyph);
  return gids;
}

std::string GidBytes(const std::vector<uint32_t>& gids) {
  std::string bytes;
  for (uint32_t gid : gids) {
    // Lowest byte first whatever the machine's byte order: id 258 gives the bytes 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(gid >> shift);
  }
  return bytes;
}

namespace {

std::string Deflate(const std::string& bytes, int window_bits) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, window_bits, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can take all the
  // input; the string is cut to the real length afterwards.
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate failed");
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

}  // namespace

std::string Zlib(const std::string& bytes) { return Deflate(bytes, MAX_WBITS); }
// Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
std::string Gzip(const std::string& bytes) { return Deflate(bytes, 16 + MAX_WBITS); }

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to unsigned char keeps bytes of 128 and more from spreading sign bits over the
    // group.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size())
      group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    // Missing bytes count as zero bits and show as padding: the single byte "M" (77) gives indexes
    // 19 and 16, so "TQ==".
    text += i + 1 < bytes.size() ? kAlphabet[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return text;
}

}  // namespace vell::test
