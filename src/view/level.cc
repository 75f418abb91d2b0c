#include "view/level.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "area/glyph_table.h"

namespace vell {
namespace {

constexpr size_t kCityRecord = CityRecord::kSize;
constexpr size_t kAreaRecord = AreaGrid::kBytes;

bool AllZero(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) { return b == 0; });
}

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
  if (bytes.size() % kCityRecord != 0) {
    return file + ": " + std::to_string(bytes.size()) + " bytes is no whole number of " +
           std::to_string(kCityRecord) + "-byte city records";
  }
  if (bytes.size() > 10 * kCityRecord) {
    return file + ": " + std::to_string(bytes.size() / kCityRecord) +
           " city records, but cities are 0 to 9";
  }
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
  if (bytes.size() % kAreaRecord != 0 || bytes.size() > 3 * kAreaRecord) {
    return file + ": " + std::to_string(bytes.size()) + " bytes is not up to three whole " +
           std::to_string(kAreaRecord) + "-byte sub-area records";
  }
  for (size_t n = 0; n < bytes.size() / kAreaRecord; ++n) {
    std::string_view record = bytes.substr(n * kAreaRecord, kAreaRecord);
    if (AllZero(record)) continue;  // a record no block has written
    Level::Area area{static_cast<int>(n + 1),
                     AreaGrid(reinterpret_cast<const unsigned char*>(record.data()))};
    const std::string problem = CheckArea(area.grid, AreaKind::kSubArea);
    if (!problem.empty()) return file + ": sub-area " + std::to_string(n + 1) + ": " + problem;
    level.sub_areas.push_back(std::move(area));
  }
  return {};
}

std::string DecodeMainArea(std::string_view bytes, const std::string& file, Level& level) {
  if (bytes.size() != kAreaRecord) {
    return file + ": " + std::to_string(bytes.size()) + " bytes, not one " +
           std::to_string(kAreaRecord) + "-byte area";
  }
  Level::Area area{0, AreaGrid(reinterpret_cast<const unsigned char*>(bytes.data()))};
  const std::string problem = CheckArea(area.grid, AreaKind::kMainArea);
  if (!problem.empty()) return file + ": " + problem;
  level.main_area = std::move(area);
  return {};
}

// The file's bytes; nullopt when it does not exist. Any other failure is `error`.
std::optional<std::string> ReadWhole(const std::string& path, const std::string& shown,
                                     std::string& error) {
  std::error_code status_error;
  const auto status = std::filesystem::status(path, status_error);
  if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (status.type() != std::filesystem::file_type::regular) {
    error = shown + ": not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) error = shown + ": " + std::strerror(errno);
  return bytes;
}

}  // namespace

std::string DecodeLevel(std::optional<std::string_view> city_file,
                        std::optional<std::string_view> sub_area_file,
                        std::optional<std::string_view> main_area_file, Level& level) {
  const std::string& name = level.name;
  level.has_city_file = city_file.has_value();
  level.has_sub_area_file = sub_area_file.has_value();
  std::string problem;
  if (city_file) problem = DecodeCities(*city_file, name + ".CTY", level);
  if (problem.empty() && sub_area_file)
    problem = DecodeSubAreas(*sub_area_file, name + ".SUB", level);
  if (problem.empty() && main_area_file)
    problem = DecodeMainArea(*main_area_file, name + ".MOD", level);
  return problem;
}

std::string ReadLevel(const BaseName& base_name, Level& level) {
  level.name = base_name.Text("");
  std::string error;
  const auto cities = ReadWhole(base_name.Path(".CTY"), base_name.Text(".CTY"), error);
  const auto sub_areas = error.empty()
                             ? ReadWhole(base_name.Path(".SUB"), base_name.Text(".SUB"), error)
                             : std::nullopt;
  const auto main_area = error.empty()
                             ? ReadWhole(base_name.Path(".MOD"), base_name.Text(".MOD"), error)
                             : std::nullopt;
  if (!error.empty()) return error;
  auto view = [](const std::optional<std::string>& bytes) {
    return bytes ? std::optional<std::string_view>(*bytes) : std::nullopt;
  };
  return DecodeLevel(view(cities), view(sub_areas), view(main_area), level);
}

}  // namespace vell
