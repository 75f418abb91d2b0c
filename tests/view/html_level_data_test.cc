/*
 * Checks the data that the HTML page's script draws from against the sources it has to agree with:
 * the kind table, the pictures' CellPixel and the JSON view. CellLooksData gives one list of
 * looks, and AreaData refers to it by a letter for each cell, so the order of that list and the
 * letters belong together. CityData and TextValue are held against LevelJson and JsonText, and
 * ScriptData is the last step, which makes the whole fit to stand inside a script element.
 */
#include "view/html_level_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "area/glyph_table.h"
#include "view/area_picture.h"
#include "view/json_view.h"
#include "view/view_level.h"

namespace vell {
namespace {

using nlohmann::json;

// Brings a color from the page data and one from the kind table to the same type, so that a
// mismatch prints as plain numbers.
std::vector<int> Numbers(const PageData& color) { return color.get<std::vector<int>>(); }
std::vector<int> Numbers(Rgb color) { return {color[0], color[1], color[2]}; }

// The bit of pixel `i` of a marker's hexadecimal text.
bool Bit(const std::string& hex, int i) {
  // A digit holds four pixels, the leftmost in its highest bit. Pixel 5 of "a4" is in digit 5 / 4
  // = 1, which is 4 or binary 0100; shifted right by 3 - 5 % 4 = 2 it gives 1.
  return (std::stoi(std::string(1, hex[i / 4]), nullptr, 16) >> (3 - i % 4)) & 1;
}

TEST(CellLooksDataTest, EachLookIsTheKindTablesEntryWithItsMarkerAtEverySize) {
  const PageData looks = CellLooksData();
  std::vector<const KindInfo*> table;
  for (const KindInfo& info : CellKinds()) table.push_back(&info);
  // The treasure look comes after all the kinds. An entry's place in this list is what the letters
  // of AreaData count from, so the order is part of what is checked.
  table.push_back(&TreasureInfo());
  ASSERT_EQ(looks.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const KindInfo& info = *table[i];
    const PageData& look = looks[i];
    SCOPED_TRACE(info.name);
    EXPECT_EQ(look["name"], info.name);
    EXPECT_EQ(look["kind"], info.kind);
    // Only the treasure look carries a detail. The comparison is by address, which works because
    // info refers to the table's own entry and is no copy.
    EXPECT_EQ(look["detail"].is_null(), &info != &TreasureInfo());
    EXPECT_EQ(Numbers(look["color"]), Numbers(info.picture_color));
    EXPECT_EQ(Numbers(look["faded"]), Numbers(Faded(info.picture_color)));
    EXPECT_EQ(Numbers(look["markerColor"]), Numbers(info.marker_color));
    EXPECT_EQ(Numbers(look["fadedMarker"]), Numbers(Faded(info.marker_color)));
    if (info.marker == PictureMarker::kNone) {
      EXPECT_TRUE(look["marker"].is_null());
      continue;
    }
    ASSERT_EQ(look["marker"].size(), static_cast<size_t>(kLargestScale));
    for (int size = 1; size <= kLargestScale; ++size) {
      const std::string hex = look["marker"][size - 1];
      // The rows of a marker follow each other without padding, and only the end is filled up to a
      // whole digit: size 3 has 9 pixels and needs (9 + 3) / 4 = 3 digits.
      ASSERT_EQ(hex.size(), static_cast<size_t>((size * size + 3) / 4));
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          EXPECT_EQ(Bit(hex, y * size + x), CellPixel(info, x, y, size) == info.marker_color)
              << size << " " << x << "," << y;
        }
      }
    }
  }
}

class AreaDataTest : public testing::Test {
 protected:
  AreaDataTest() : level_(test::CompiledExample(folder_)) {}
  test::ScratchFolder folder_;
  Level level_;
};

TEST_F(AreaDataTest, HoldsTheGlyphsKindsAndDetailsThatTheJsonHas) {
  // An empty selection leaves nothing out, so the document has every area to compare with.
  const json document = json::parse(LevelJson(level_, Selection{}));
  const PageData main = AreaData(*level_.main_area);
  EXPECT_EQ(main["id"], "main");
  EXPECT_EQ(main["title"], "Main-Area");
  EXPECT_EQ(main["rows"], document["MainArea"]["Rows"]);
  EXPECT_EQ(main["kind"], document["MainArea"]["Kind"]);
  EXPECT_EQ(main["detail"], document["MainArea"]["Detail"]);
  for (size_t i = 0; i < level_.sub_areas.size(); ++i) {
    const PageData sub = AreaData(level_.sub_areas[i]);
    EXPECT_EQ(sub["id"], "sub" + std::to_string(i + 1));
    EXPECT_EQ(sub["title"], "Sub-Area " + std::to_string(i + 1));
    EXPECT_EQ(sub["rows"], document["SubAreas"][i]["Rows"]);
  }
}

TEST_F(AreaDataTest, EachCellHasTheLookThePicturesGiveIt) {
  const PageData looks = CellLooksData();
  for (const Level::Area& area : level_.sub_areas) {
    const PageData data = AreaData(area);
    for (int row = 1; row <= AreaGrid::kRows; ++row) {
      // A row is a text of 100 letters, 'a' for the first look: 'c' in column 7 means that cell 7
      // has looks[2].
      const std::string letters = data["look"][row - 1];
      ASSERT_EQ(letters.size(), 100u);
      for (int column = 1; column <= AreaGrid::kColumns; ++column) {
        const KindInfo* look = KindOfCell(area.grid.at(row, column));
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(looks[letters[column - 1] - 'a']["name"], look->name) << row << "," << column;
      }
    }
  }
}

TEST_F(AreaDataTest, ListsTheCitiesAndEntrancesWithTheirNumbers) {
  const PageData main = AreaData(*level_.main_area);
  json cities = json::array();
  json entrances = json::array();
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell cell = level_.main_area->grid.at(row, column);
      // Three numbers in braces become one JSON array of row, column and detail. The scan goes row
      // by row, and the lists must match in that order too.
      if (cell.kind == kCity) cities.push_back({row, column, cell.detail});
      if (cell.kind == kEntrance) entrances.push_back({row, column, cell.detail});
    }
  }
  EXPECT_EQ(main["cities"], cities);
  EXPECT_EQ(main["entrances"], entrances);
  EXPECT_EQ(cities.size(), 3u);  // the example places the other two in sub-areas
  // Without this, two empty lists would pass as equal and prove nothing.
  EXPECT_FALSE(entrances.empty());
}

TEST_F(AreaDataTest, ACityHasTheFieldsOfTheJson) {
  const json document = json::parse(LevelJson(level_, Selection{}));
  for (size_t i = 0; i < level_.cities.size(); ++i) {
    PageData city = CityData(level_.cities[i]);
    json expected = document["Cities"][i];
    // The page also names each store as messages do, and leaves out what no one reads.
    for (StoreKind store : kStoreKinds) {
      EXPECT_EQ(city[SectionName(store)]["Title"], StoreTitle(store));
      city[SectionName(store)].erase("Title");
      expected[SectionName(store)].erase("Reserved");
    }
    // Parsed back into json, where the order of an object's keys does not count; only the fields
    // and their values have to agree.
    EXPECT_EQ(json::parse(city.dump()), expected);
  }
}

TEST(TextValueTest, IsTheTextTheJsonGives) {
  for (const std::string& cp437 : {std::string("Old Harbor"), std::string("\x80le \x01 \"q\" \\"),
                                   std::string("\xfe\xc4 </script>")}) {
    // JsonText gives the escaped inside of a JSON string, so quotes are put around it and the
    // parser undoes the escapes.
    EXPECT_EQ(TextValue(cp437), json::parse("\"" + JsonText(cp437) + "\"").get<std::string>());
  }
  // A fixed expectation beside the comparison: if both functions turned a byte into the same wrong
  // character, the loop above would not notice.
  EXPECT_EQ(TextValue("\x80"), "\u00c7");
}

TEST(ScriptDataTest, NoLessThanSignEndsTheScriptElement) {
  const PageData data = {{"name", "</script><script>alert(1)</script>"}, {"n", 3}};
  const std::string text = ScriptData(data);
  // An HTML parser ends a script at the first "</script", even inside a JSON string. With every
  // "<" escaped that cannot occur, and the next check shows that the escape changes no value.
  EXPECT_EQ(text.find('<'), std::string::npos) << text;
  EXPECT_EQ(json::parse(text), json::parse(data.dump()));
}

}  // namespace
}  // namespace vell
