/*
 * Loads a compiled level from its files or from bytes already in memory, and refuses contents that
 * break the format. ReadLevel and ReadLevelFile fetch bytes through ReadChecked; from there, as
 * from DecodeLevel, the bytes go to Decode, which checks the size and picks the decoder for that
 * kind of file. Errors travel as text, the empty text meaning success, and the first one ends the
 * work. The decoders append to the Level they are given without clearing it, so it should be a
 * fresh one; after an error it may be partly filled.
 */
#include "view/level.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "area/glyph_table.h"
#include "runtime/file_bytes.h"
#include "text/text.h"

namespace vell {
namespace {

constexpr size_t kCityRecord = CityRecord::kSize;
constexpr size_t kAreaRecord = AreaGrid::kBytes;
constexpr size_t kCities = 10;
constexpr size_t kSubAreas = 3;

bool AllZero(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
}

// Goes row by row and names the first cell for which GlyphForCell gives 0, so areas that pass have
// a glyph for each cell.
std::string CheckArea(const AreaGrid& grid, AreaKind kind) {
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell cell = grid.at(row, column);
      if (GlyphForCell(cell, kind) == 0) {
        return "cell (" + std::to_string(row) + "," + std::to_string(column) + ") holds Kind " +
               std::to_string(cell.kind) + ", Detail " + std::to_string(cell.detail) +
               ", which no map source gives";
      }
    }
  }
  return {};
}

std::string DecodeCities(std::string_view bytes, const std::string& file, Level& level) {
  level.city_records = static_cast<int>(bytes.size() / kCityRecord);
  // The record's position is the city's number: the bytes from 3 * kCityRecord on are city 3.
  // Skipped records leave gaps, so level.cities must be searched by number, not indexed.
  for (size_t n = 0; n < bytes.size() / kCityRecord; ++n) {
    std::string_view record = bytes.substr(n * kCityRecord, kCityRecord);
    if (AllZero(record)) continue;
    unsigned char raw[kCityRecord];
    std::memcpy(raw, record.data(), kCityRecord);
    Level::City city{static_cast<int>(n), CityRecord(raw)};
    const std::string problem = city.record.Problem();
    if (!problem.empty()) return file + ": city " + std::to_string(n) + ": " + problem;
    level.cities.push_back(std::move(city));
  }
  return {};
}

std::string DecodeSubAreas(std::string_view bytes, const std::string& file, Level& level) {
  level.sub_area_records = static_cast<int>(bytes.size() / kAreaRecord);
  for (size_t n = 0; n < bytes.size() / kAreaRecord; ++n) {
    std::string_view record = bytes.substr(n * kAreaRecord, kAreaRecord);
    if (AllZero(record)) continue;  // a record no block has written
    // Sub-areas count from 1, so the record at n = 0 is area 1; number 0 is kept for the main
    // area.
    Level::Area area{static_cast<int>(n + 1),
                     AreaGrid(reinterpret_cast<const unsigned char*>(record.data()))};
    const std::string problem = CheckArea(area.grid, AreaKind::kSubArea);
    if (!problem.empty()) return file + ": sub-area " + std::to_string(n + 1) + ": " + problem;
    level.sub_areas.push_back(std::move(area));
  }
  return {};
}

// Needs a full kAreaRecord of bytes, which Decode's size check ensures. Unlike the other two
// decoders it does not skip all-zero bytes, so such a file goes through the cell check too.
std::string DecodeMainArea(std::string_view bytes, const std::string& file, Level& level) {
  Level::Area area{0, AreaGrid(reinterpret_cast<const unsigned char*>(bytes.data()))};
  const std::string problem = CheckArea(area.grid, AreaKind::kMainArea);
  if (!problem.empty()) return file + ": " + problem;
  level.main_area = std::move(area);
  return {};
}

std::string Decode(LevelFile file, std::string_view bytes, const std::string& shown, Level& level) {
  // ReadChecked has tested files from disk already, but DecodeLevel can be handed bytes directly,
  // and the decoders rely on whole records.
  std::string problem = SizeProblem(file, bytes.size(), shown);
  if (!problem.empty()) return problem;
  switch (file) {
    case LevelFile::kCities:
      level.has_city_file = true;
      return DecodeCities(bytes, shown, level);
    case LevelFile::kSubAreas:
      level.has_sub_area_file = true;
      return DecodeSubAreas(bytes, shown, level);
    case LevelFile::kMainArea:
      return DecodeMainArea(bytes, shown, level);
  }
  return {};
}

// The bytes of one file, nullopt where there is none; a file that cannot be read, or one
// too long to be a level file, is `problem`.
std::optional<std::string> ReadChecked(const std::string& path, const std::string& shown,
                                       LevelFile file, std::string& problem) {
  FileBytes read = ReadFileBytes(path, LargestSize(file));
  // A file that does not exist leaves problem untouched, which lets ReadLevel go on without it and
  // ReadLevelFile complain.
  if (!read.exists) return std::nullopt;
  if (!read.readable()) {
    problem = shown + ": " + read.Reason();
    return std::nullopt;
  }
  problem = SizeProblem(file, read.size, shown);
  if (!problem.empty()) return std::nullopt;
  return std::move(read.bytes);
}

}  // namespace

std::string_view ExtensionOf(LevelFile file) {
  switch (file) {
    case LevelFile::kCities:
      return ".CTY";
    case LevelFile::kSubAreas:
      return ".SUB";
    case LevelFile::kMainArea:
      return ".MOD";
  }
  return {};
}

uint64_t LargestSize(LevelFile file) {
  switch (file) {
    case LevelFile::kCities:
      return kCities * kCityRecord;
    case LevelFile::kSubAreas:
      return kSubAreas * kAreaRecord;
    case LevelFile::kMainArea:
      return kAreaRecord;
  }
  return 0;
}

std::optional<LevelFile> LevelFileOfName(std::string_view name) {
  // A shorter name cannot hold the extension, and the subtraction below would wrap. "lev1.cty"
  // gives ".CTY" and so kCities.
  if (name.size() < 4) return std::nullopt;
  const std::string extension = UpperCase(name.substr(name.size() - 4));
  for (LevelFile file : kLevelFiles) {
    if (extension == ExtensionOf(file)) return file;
  }
  return std::nullopt;
}

// The pointer leads into the cities vector and holds until that vector changes or the Level goes
// away.
const Level::City* Level::FindCity(int number) const {
  for (const City& city : cities) {
    if (city.number == number) return &city;
  }
  return nullptr;
}

const Level::Area* Level::FindArea(int number) const {
  if (number == 0) return main_area ? &*main_area : nullptr;
  for (const Area& area : sub_areas) {
    if (area.number == number) return &area;
  }
  return nullptr;
}

std::string SizeProblem(LevelFile file, uint64_t size, const std::string& shown) {
  // Zero has to be caught first: it leaves no remainder for any record size, so the city and
  // sub-area tests would pass it.
  if (size == 0) return shown + " is empty: it holds no record";
  const std::string bytes = std::to_string(size) + " bytes";
  switch (file) {
    case LevelFile::kCities:
      if (size % kCityRecord != 0) {
        return shown + ": " + bytes + " is no whole number of " + std::to_string(kCityRecord) +
               "-byte city records";
      }
      if (size > kCities * kCityRecord) {
        return shown + ": " + std::to_string(size / kCityRecord) +
               " city records, but cities are 0 to 9";
      }
      return {};
    case LevelFile::kSubAreas:
      if (size % kAreaRecord != 0 || size > kSubAreas * kAreaRecord) {
        return shown + ": " + bytes + " is not up to three whole " + std::to_string(kAreaRecord) +
               "-byte sub-area records";
      }
      return {};
    case LevelFile::kMainArea:
      if (size != kAreaRecord) {
        return shown + ": " + bytes + ", not one " + std::to_string(kAreaRecord) + "-byte area";
      }
      return {};
  }
  return {};
}

std::string DecodeLevel(std::optional<std::string_view> city_file,
                        std::optional<std::string_view> sub_area_file,
                        std::optional<std::string_view> main_area_file, Level& level) {
  // The order must match LevelFile's values, which index this array: kCities is 0, kSubAreas 1,
  // kMainArea 2.
  const std::optional<std::string_view> files[] = {city_file, sub_area_file, main_area_file};
  for (LevelFile file : kLevelFiles) {
    const auto& bytes = files[static_cast<size_t>(file)];
    if (!bytes) continue;
    std::string problem = Decode(file, *bytes, level.name + std::string(ExtensionOf(file)), level);
    if (!problem.empty()) return problem;
  }
  return {};
}

std::string ReadLevel(const BaseName& base_name, Level& level) {
  level.name = base_name.Text("");
  // The files are all read before the first is decoded, so a read error leaves level with just its
  // name set.
  std::optional<std::string> bytes[std::size(kLevelFiles)];
  for (LevelFile file : kLevelFiles) {
    const std::string_view extension = ExtensionOf(file);
    std::string problem;
    bytes[static_cast<size_t>(file)] =
        ReadChecked(base_name.Path(extension), base_name.Text(extension), file, problem);
    if (!problem.empty()) return problem;
  }
  // Takes its argument by reference because the view points into it; a copy would be gone on
  // return. The strings in bytes outlive the DecodeLevel call.
  auto view = [](const std::optional<std::string>& file) {
    return file ? std::optional<std::string_view>(*file) : std::nullopt;
  };
  return DecodeLevel(view(bytes[0]), view(bytes[1]), view(bytes[2]), level);
}

std::string ReadLevelFile(const std::string& path, const std::string& shown, LevelFile file,
                          Level& level) {
  // Expects shown to end in the extension of this kind of file: "LEV1.CTY" loses four characters
  // and becomes "LEV1".
  level.name = shown.substr(0, shown.size() - ExtensionOf(file).size());
  std::string problem;
  const std::optional<std::string> bytes = ReadChecked(path, shown, file, problem);
  if (!problem.empty()) return problem;
  if (!bytes) return shown + ": " + std::strerror(ENOENT);
  return Decode(file, *bytes, shown, level);
}

}  // namespace vell
