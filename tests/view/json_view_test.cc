/*
 * Checks the JSON form of a level by parsing the text of LevelJson again and comparing it with
 * what the map source says. The fixture compiles the example level into a scratch folder and keeps
 * the parsed document, which the city test compares with tables written by hand and the area test
 * with the drawings in the source itself. The remaining tests cover a Selection that narrows the
 * output, and JsonText, which turns the level's bytes into the inside of a JSON string.
 */
#include "view/json_view.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/expected_glyphs.h"
#include "view/view_level.h"

namespace vell {
namespace {

using nlohmann::json;

// Splits at LF and drops the CR before it, so that a line can be compared with a bare header and
// the offset in a row is its column less 1.
std::vector<std::string> Lines(const std::string& source) {
  std::vector<std::string> lines;
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Finds a city by its number, since its place in the array says nothing about it when some numbers
// are not defined. The result refers into the document, which must outlive it; an unknown number
// throws and so fails the test.
const json& CityOf(const json& document, int number) {
  for (const json& city : document["Cities"]) {
    if (city["CityNumber"] == number) return city;
  }
  throw std::runtime_error("no city " + std::to_string(number));
}

class ExampleJsonTest : public testing::Test {
 protected:
  // An empty Selection names neither a city nor a sub-area, and so gives the whole level.
  void SetUp() override {
    document_ = json::parse(LevelJson(test::CompiledExample(folder_), Selection{}));
  }
  test::ScratchFolder folder_;
  json document_;
};

// The cities of the example level, as its map source gives them, written out by hand.
TEST_F(ExampleJsonTest, CitiesAreThoseOfTheExampleLevel) {
  EXPECT_EQ(document_["Level"], "LEV1");
  struct City {
    int number;
    const char* name;
    bool bank;
    const char* bar;  // nullptr: no bar
  };
  const City cities[] = {
      {1, "Old Harbor", true, "The Salty Dog"}, {2, "Riverford Keep", false, "The Prancing Pony"},
      {3, "Ashenvale", true, nullptr},          {4, "Deepdelve", false, nullptr},
      {5, "Ashfall", false, "The Last Ember"},
  };
  ASSERT_EQ(document_["Cities"].size(), std::size(cities));
  for (const City& expected : cities) {
    SCOPED_TRACE(expected.name);
    const json& city = CityOf(document_, expected.number);
    EXPECT_EQ(city["CityName"], expected.name);
    EXPECT_EQ(city["HasBank"], expected.bank);
    EXPECT_EQ(city["HasBar"], expected.bar != nullptr);
    if (expected.bar) {
      EXPECT_EQ(city["BarName"], expected.bar);  // trimmed of its blanks
    }
  }

  struct Store {
    int city;
    const char* section;
    const char* name;
  };
  const Store stores[] = {
      {1, "ArmorStore", "The Iron Shield"},   {1, "WeaponStore", "Blades of the Bay"},
      {2, "MagicStore", "The Crystal Tower"}, {2, "EquipStore", "Provisions and Gear"},
      {3, "EquipStore", "Desert Outfitters"}, {4, "MagicStore", "The Hidden Grotto"},
      {5, "WeaponStore", "Bone Works"},
  };
  for (const Store& store : stores) {
    const json& section = CityOf(document_, store.city)[store.section];
    EXPECT_EQ(section["HasStore"], true) << store.name;
    EXPECT_EQ(section["StoreName"], store.name);
    EXPECT_EQ(section["Reserved"], 0);
  }

  // A few items, among them the narrowed and the hexadecimal values.
  struct Item {
    int city;
    const char* section;
    int slot;
    const char* name;
    long long value1, value2, value3;  // value3 -1: the store has none
  };
  const Item items[] = {
      {1, "ArmorStore", 1, "Leather Armor", 40, 2, -1},
      {1, "WeaponStore", 4, "Halberd", 400, 9, -1},
      {2, "MagicStore", 1, "Cure Light Wounds", 20, 1, 5},
      {2, "EquipStore", 4, "Rations", 8, 3, 7},
      {3, "EquipStore", 2, "Camel", 350, 1, 65535},
      {4, "MagicStore", 2, "Dig", 80, 2, 8},
      {5, "WeaponStore", 1, "Club", 5, 1, -1},
  };
  for (const Item& expected : items) {
    SCOPED_TRACE(expected.name);
    // Items has an entry for each slot, used or not, so slot 4 is found at index 3 even when slots
    // before it are empty.
    const json& item =
        CityOf(document_, expected.city)[expected.section]["Items"][expected.slot - 1];
    EXPECT_EQ(item["Slot"], expected.slot);
    EXPECT_EQ(item["ItemName"], expected.name);
    EXPECT_EQ(item["Value1"], expected.value1);
    EXPECT_EQ(item["Value2"], expected.value2);
    // A store without a third value must leave the key out altogether; a null or a 0 would fail
    // here.
    EXPECT_EQ(item.contains("Value3"), expected.value3 >= 0);
    if (expected.value3 >= 0) {
      EXPECT_EQ(item["Value3"], expected.value3);
    }
  }

  // What the source does not say is empty or false.
  const json& ashenvale = CityOf(document_, 3);
  EXPECT_EQ(ashenvale["MagicStore"]["HasStore"], false);
  EXPECT_EQ(ashenvale["MagicStore"]["StoreName"], "");
  EXPECT_EQ(CityOf(document_, 1)["ArmorStore"]["Items"][3]["ItemName"], "");
  EXPECT_EQ(CityOf(document_, 1)["ArmorStore"]["Items"].size(), 9u);
}

TEST_F(ExampleJsonTest, AreasMatchTheDrawings) {
  const std::vector<std::string> lines = Lines(test::ExampleSource());
  // Compares one area, cell by cell, with the 100 lines that follow its header in the source. A
  // failed ASSERT returns from this lambda alone, so the areas after it are still checked.
  auto check = [&](const json& area, const std::string& header, bool main_area) {
    size_t start = 0;
    while (lines[start] != header) ++start;
    for (int row = 0; row < 100; ++row) {
      const std::string& drawn = lines[start + 1 + static_cast<size_t>(row)];
      const std::string rows = area["Rows"][row];
      for (int column = 0; column < 100; ++column) {
        // The cast keeps a glyph above 127 from turning into a negative number where char is
        // signed.
        const auto expected = test::ExpectedCell(
            static_cast<unsigned char>(drawn[static_cast<size_t>(column)]), main_area);
        ASSERT_EQ(area["Kind"][row][column], expected.first)
            << header << " (" << row + 1 << "," << column + 1 << ")";
        ASSERT_EQ(area["Detail"][row][column], expected.second) << header;
        // The glyph in Rows is translated back to its pair and not compared with the drawn byte,
        // so another glyph that stands for the same cell would pass. Indexing by column relies on
        // each glyph of the example being one byte in UTF-8.
        ASSERT_EQ(test::ExpectedCell(static_cast<unsigned char>(rows[static_cast<size_t>(column)]),
                                     main_area),
                  expected)
            << header;
      }
    }
  };
  ASSERT_EQ(document_["SubAreas"].size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    const json& area = document_["SubAreas"][n - 1];
    EXPECT_EQ(area["SubAreaNumber"], n);
    check(area, "DEFSUBMAP " + std::to_string(n), false);
  }
  check(document_["MainArea"], "DEFMAP", true);
}

// Choosing one part leaves the others in the document as empty arrays or a null MainArea, so a
// reader finds the same keys whatever was selected.
TEST(JsonViewTest, SelectsOneCityOrOneArea) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  json city = json::parse(LevelJson(level, Selection{4, std::nullopt}));
  ASSERT_EQ(city["Cities"].size(), 1u);
  EXPECT_EQ(city["Cities"][0]["CityName"], "Deepdelve");
  EXPECT_TRUE(city["SubAreas"].empty());
  EXPECT_TRUE(city["MainArea"].is_null());
  json area = json::parse(LevelJson(level, Selection{std::nullopt, 2}));
  EXPECT_TRUE(area["Cities"].empty());
  ASSERT_EQ(area["SubAreas"].size(), 1u);
  EXPECT_EQ(area["SubAreas"][0]["SubAreaNumber"], 2);
  EXPECT_TRUE(area["MainArea"].is_null());
}

TEST(JsonViewTest, TextsAreUnicodeWithControlBytesEscaped) {
  EXPECT_EQ(JsonText("Caf\x82 \"A\"\\"), "Caf\u00E9 \\\"A\\\"\\\\");
  // The explicit length keeps the zero byte, which would otherwise end the string after its first
  // character.
  EXPECT_EQ(JsonText(std::string("\x1b\x00\x7f", 3)), "\\u001B\\u0000\\u007F");
  EXPECT_EQ(JsonText("\xFE"), "\u25A0");
  // JsonText adds no quotes of its own, so they are put around it here to make a JSON value.
  // Parsing shows that escaped control bytes and translated high bytes both come back as single
  // characters.
  const json parsed = json::parse("\"" + JsonText(std::string("\x01\x02\xFF\x80\x1a", 5)) + "\"");
  EXPECT_EQ(parsed, "\u0001\u0002\u00A0\u00C7\u001A");
}

}  // namespace
}  // namespace vell
