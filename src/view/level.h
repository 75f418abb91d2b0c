#ifndef VELL_VIEW_LEVEL_H_
#define VELL_VIEW_LEVEL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "area/area_grid.h"
#include "city/city_record.h"
#include "runtime/base_name.h"

namespace vell {

// The three files of a compiled level.
enum class LevelFile : uint8_t { kCities, kSubAreas, kMainArea };
inline constexpr LevelFile kLevelFiles[] = {LevelFile::kCities, LevelFile::kSubAreas,
                                            LevelFile::kMainArea};

// ".CTY", ".SUB" or ".MOD".
std::string_view ExtensionOf(LevelFile file);
// The most bytes the compiler can write into such a file: ten city records, three
// sub-area records, one area.
uint64_t LargestSize(LevelFile file);
// The kind of file a name ends in: ".CTY", ".SUB" or ".MOD", in any case.
std::optional<LevelFile> LevelFileOfName(std::string_view name);

// A compiled level as its three files hold it, decoded with the same record layout and
// glyph table that the compiler writes them with.
struct Level {
  struct City {
    int number;
    CityRecord record;
  };
  struct Area {
    int number;  // 1 to 3 for a sub-area, 0 for the main area
    AreaGrid grid;
  };

  std::string name;  // the base name as messages show it, "LEV1" or "levels/LEV1"
  bool has_city_file = false;
  bool has_sub_area_file = false;
  int city_records = 0;         // in the city file, all-zero ones included
  int sub_area_records = 0;     // in the sub-area file, all-zero ones included
  std::vector<City> cities;     // the records that are not all zero bytes
  std::vector<Area> sub_areas;  // the records that are not all zero bytes
  std::optional<Area> main_area;

  const City* FindCity(int number) const;
  // A sub-area (1 to 3) or the main area (0); nullptr where the level has none.
  const Area* FindArea(int number) const;
};

// What is wrong with a file of that kind and `size` bytes, named `shown` in the message,
// before a byte of it is looked at: the empty text, or the first thing the compiler could
// not have written (no record at all, no whole number of records, too many).
std::string SizeProblem(LevelFile file, uint64_t size, const std::string& shown);

// Decodes the files' bytes (nullopt where a file does not exist) into `level`. Returns
// the empty text, or the first thing the compiler could not have written: a file of the
// wrong length, a city record's field out of range, a cell no glyph gives.
std::string DecodeLevel(std::optional<std::string_view> city_file,
                        std::optional<std::string_view> sub_area_file,
                        std::optional<std::string_view> main_area_file, Level& level);

// Names `level` after the base name, then reads and decodes its files, base name +
// ".CTY", ".SUB" and ".MOD"; a missing file is no error. Returns the empty text or the
// first problem: a file that cannot be read (named with the system's message), one of a
// length the compiler cannot write (told before it is read), or what DecodeLevel finds.
// A Ctrl-C while the files are read throws BreakStop.
std::string ReadLevel(const BaseName& base_name, Level& level);

// Reads and decodes the one level file at `path`, a file of kind `file`, into `level`,
// named `shown` in messages; a missing file is a problem here.
std::string ReadLevelFile(const std::string& path, const std::string& shown, LevelFile file,
                          Level& level);

}  // namespace vell

#endif  // VELL_VIEW_LEVEL_H_
