/*
 * Turns areas, cities and the table of looks into the JSON that the page script reads. Looks()
 * fixes one order for both sides: CellLooksData writes the looks in it, and AreaData names each
 * cell's look by its place in it. Texts in code page 437 pass through TextValue on their way into
 * the data, and ScriptData makes the finished data ready to stand inside a script element.
 */
#include "view/html_level_data.h"

#include "area/glyph_table.h"
#include "view/area_picture.h"
#include "view/json_view.h"

namespace vell {
namespace {

constexpr char kNoLook = '?';

// The looks in the order of CellLooksData(): the kind table, then treasure.
std::vector<const KindInfo*> Looks() {
  // Holds pointers, not copies, because AreaData finds a cell's look by comparing addresses with
  // what KindOfCell returns.
  std::vector<const KindInfo*> looks;
  for (const KindInfo& info : CellKinds()) looks.push_back(&info);
  looks.push_back(&TreasureInfo());
  return looks;
}

PageData Color(Rgb color) { return PageData::array({color[0], color[1], color[2]}); }

// The pixels of a cell of `size` that the pictures draw in the marker's colour: its
// `label` (see CellLabel), or else its marker.
std::string MarkerBits(const KindInfo& look, int size, char label = 0) {
  // Colours that differ tell the marker from the cell's own colour, whatever they are.
  KindInfo probe = look;
  probe.picture_color = {0, 0, 0};
  probe.marker_color = {255, 255, 255};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  int nibble = 0;
  int bits = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The probe is black and white, so one colour channel is enough to tell them apart. Pixels
      // run on from row to row without padding, four to a digit.
      nibble = nibble << 1 | (CellPixel(probe, label, x, y, size)[0] == 255 ? 1 : 0);
      if (++bits == 4) {
        hex += kHex[nibble];
        nibble = bits = 0;
      }
    }
  }
  // Fills the last digit with zeros on the right. A cell of 3 by 3 pixels has 9 bits: two full
  // digits, then one bit that is shifted by 3, so a set pixel ends the text with "8".
  if (bits > 0) hex += kHex[nibble << (4 - bits)];
  return hex;
}

PageData LookData(const KindInfo& look) {
  PageData data = {
      {"name", look.name},
      {"kind", look.kind},
      {"detail", &look == &TreasureInfo() ? PageData(kTreasureCell.detail) : PageData()},
      {"color", Color(look.picture_color)},
      {"faded", Color(Faded(look.picture_color))},
      {"markerColor", Color(look.marker_color)},
      {"fadedMarker", Color(Faded(look.marker_color))},
      {"marker", nullptr}};
  if (look.marker != PictureMarker::kNone) {
    PageData sizes = PageData::array();
    // The text for a size stands at index size - 1. A look without a marker keeps the null set
    // above.
    for (int size = 1; size <= kLargestScale; ++size) sizes.push_back(MarkerBits(look, size));
    data["marker"] = std::move(sizes);
  }
  // A city's or an entrance's label, for each Detail that has one, from the smallest
  // labelled cell on.
  PageData labels = PageData::object();
  for (int detail = 1; detail <= 9; ++detail) {
    const MapCell cell{look.kind, static_cast<uint8_t>(detail)};
    // CellLabel gives 0 for a cell without a label. The question is asked at the smallest labelled
    // size, so a Detail with no label there gets no entry at all.
    if (&look == &TreasureInfo() || !CellLabel(cell, kSmallestLabelledCell)) continue;
    PageData sizes = PageData::array();
    // This list begins at the smallest labelled cell, so its index 0 is that size and not size 1
    // as in the marker list.
    for (int size = kSmallestLabelledCell; size <= kLargestScale; ++size)
      sizes.push_back(MarkerBits(look, size, CellLabel(cell, size)));
    labels[std::to_string(detail)] = std::move(sizes);
  }
  // No labels at all become null, not an empty object.
  data["labels"] = labels.empty() ? PageData() : std::move(labels);
  return data;
}

PageData StoreData(const CityRecord& record, StoreKind store) {
  PageData items = PageData::array();
  for (int slot = 1; slot <= static_cast<int>(city_layout::kSlots); ++slot) {
    PageData item = {{"Slot", slot},
                     {"ItemName", TextValue(record.ItemName(store, slot))},
                     {"Value1", record.Value1(store, slot)},
                     {"Value2", record.Value2(store, slot)}};
    // The key is absent, not null, in a store whose section has no third value.
    if (SectionOf(store).has_value3) item["Value3"] = record.Value3(store, slot);
    items.push_back(std::move(item));
  }
  return {{"Title", StoreTitle(store)},
          {"HasStore", record.HasStore(store)},
          {"StoreName", TextValue(record.StoreName(store))},
          {"Items", std::move(items)}};
}

}  // namespace

PageData CellLooksData() {
  PageData looks = PageData::array();
  // LookData must get the table's own entry, since it recognises treasure by its address.
  for (const KindInfo* look : Looks()) looks.push_back(LookData(*look));
  return looks;
}

std::string AreaId(int number) { return number == 0 ? "main" : "sub" + std::to_string(number); }

std::string AreaTitle(int number) {
  return number == 0 ? "Main-Area" : "Sub-Area " + std::to_string(number);
}

PageData AreaData(const Level::Area& area) {
  // The glyph of a cell is looked up together with the kind of area it lies in.
  const AreaKind kind = area.number == 0 ? AreaKind::kMainArea : AreaKind::kSubArea;
  const std::vector<const KindInfo*> looks = Looks();
  PageData rows = PageData::array();
  PageData kinds = PageData::array();
  PageData details = PageData::array();
  PageData look_rows = PageData::array();
  PageData cities = PageData::array();
  PageData entrances = PageData::array();
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    std::string glyphs;
    std::string row_looks;
    PageData row_kinds = PageData::array();
    PageData row_details = PageData::array();
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell cell = area.grid.at(row, column);
      glyphs += GlyphForCell(cell, kind);
      // Rows and columns count from 1 here, while the arrays count from 0: the cell at row 36,
      // column 10 is entry 9 of entry 35 in `kind`.
      if (cell.kind == kCity) cities.push_back(PageData::array({row, column, cell.detail}));
      if (cell.kind == kEntrance) entrances.push_back(PageData::array({row, column, cell.detail}));
      row_kinds.push_back(cell.kind);
      row_details.push_back(cell.detail);
      const KindInfo* look = KindOfCell(cell);
      char letter = kNoLook;
      for (size_t i = 0; i < looks.size(); ++i) {
        // The third look gets "c". The looks must stay within 26, or the letters run past "z". A
        // cell whose look is not in the list keeps "?".
        if (looks[i] == look) letter = static_cast<char>('a' + i);
      }
      row_looks += letter;
    }
    // Glyphs are code page 437 and need converting; the look letters below are plain ASCII and go
    // in as they are.
    rows.push_back(TextValue(glyphs));
    kinds.push_back(std::move(row_kinds));
    details.push_back(std::move(row_details));
    look_rows.push_back(std::move(row_looks));
  }
  return {{"id", AreaId(area.number)},
          {"title", AreaTitle(area.number)},
          {"number", area.number},
          {"rows", std::move(rows)},
          {"kind", std::move(kinds)},
          {"detail", std::move(details)},
          {"look", std::move(look_rows)},
          {"cities", std::move(cities)},
          {"entrances", std::move(entrances)}};
}

PageData CityData(const Level::City& city) {
  const CityRecord& record = city.record;
  PageData data = {{"CityNumber", city.number}, {"CityName", TextValue(record.CityName())}};
  // PageData keeps its keys in the order they were added, so the stores follow kStoreKinds,
  // between the name and the bank.
  for (StoreKind store : kStoreKinds) data[SectionName(store)] = StoreData(record, store);
  data["HasBank"] = record.HasBank();
  data["HasBar"] = record.HasBar();
  data["BarName"] = TextValue(record.BarName());
  return data;
}

std::string TextValue(std::string_view cp437) {
  // JsonText says how --json writes a text; reading it back gives the same characters.
  return nlohmann::json::parse("\"" + JsonText(cp437) + "\"").get<std::string>();
}

std::string ScriptData(const PageData& data) {
  // Writes compact JSON with other characters left as UTF-8. Bytes that are not valid UTF-8 are
  // replaced, where the default handler would throw and no page would be made.
  const std::string json = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(json.size());
  // "<" stands only inside strings, where \u003c is the same character.
  for (char c : json) {
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vell
