/*
 * Packs the rows of an area into one line of text, reads them back, and swaps one such value for
 * another inside a map file. EncodeBase joins a magic line, the area's block header and the rows
 * with line feeds, then deflates and base64-encodes them. DecodeBase undoes these steps in reverse
 * and checks the shape of what comes out.
 */
#include "tiled/map_base.h"

#include "area/area_grid.h"
#include "tiled/map_names.h"
#include "tiled/packing.h"

namespace vell {
namespace {

// The first line of a record, for a later velltiled to tell its records from these.
constexpr std::string_view kMagic = "velltiled-base 1";

// 64 bytes cover the two leading lines and their line feed, and each row takes up to 100 bytes and
// a line feed: 64 + 100 * 101 = 10164.
constexpr size_t kMaxUnpacked = 64 + AreaGrid::kRows * (AreaGrid::kColumns + 1);
constexpr size_t kMaxPacked = 64 * 1024;

}  // namespace

std::string EncodeBase(int area, const GridRows& rows) {
  std::string text = std::string(kMagic) + "\n" + AreaBlockHeader(area);
  // The line feed goes before each row, so none ends the text; one there would make DecodeBase
  // count 103 lines and refuse the record. Short rows are not padded.
  for (const std::string& row : rows)
    text += "\n" + row.substr(0, static_cast<size_t>(AreaGrid::kColumns));
  return EncodeBase64(Deflate(text));
}

bool DecodeBase(std::string_view value, MapBase& base, std::string& error) {
  std::string packed, text;
  if (!DecodeBase64(value, kMaxPacked, packed, error) ||
      !Inflate(packed, kMaxUnpacked, text, error)) {
    return false;
  }
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(std::string_view(text).substr(start, end - start));
    // The last line has no line feed after it; substr has already clipped it to the end of the
    // text.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (lines.size() != 2 + AreaGrid::kRows || lines[0] != kMagic) {
    error = "it holds no record of velltiled's";
    return false;
  }
  // -1 stands for no match until a header fits. A failure from here on leaves `base` partly
  // changed.
  base.area = -1;
  for (int area = 0; area <= 3; ++area) {
    if (lines[1] == AreaBlockHeader(area)) base.area = area;
  }
  if (base.area < 0) {
    error = "it names no area";
    return false;
  }
  base.rows.clear();
  for (size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].size() > static_cast<size_t>(AreaGrid::kColumns)) {
      error = "a row of it is longer than 100 columns";
      return false;
    }
    base.rows.emplace_back(lines[i]);
  }
  return true;
}

bool ReplaceBase(std::string_view map_bytes, std::string_view old_value, std::string_view new_value,
                 std::string& replaced) {
  // Tiled writes a "/" of a JSON string as "\/"; the value stands so in such a map.
  auto escaped = [](std::string_view value) {
    std::string text;
    for (char c : value) text += c == '/' ? std::string("\\/") : std::string(1, c);
    return text;
  };
  // The plain spelling is tried first, then the escaped one, where "a/b" is sought as "a\/b". A
  // spelling that is empty, absent or found twice is passed over, and `replaced` is written only
  // on success.
  for (const bool json_escaped : {false, true}) {
    const std::string old_text = json_escaped ? escaped(old_value) : std::string(old_value);
    const size_t at = map_bytes.find(old_text);
    if (old_text.empty() || at == std::string_view::npos ||
        map_bytes.find(old_text, at + 1) != std::string_view::npos) {
      continue;
    }
    replaced.assign(map_bytes.substr(0, at));
    replaced += json_escaped ? escaped(new_value) : std::string(new_value);
    replaced += map_bytes.substr(at + old_text.size());
    return true;
  }
  return false;
}

}  // namespace vell
