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

std::vector<std::string> Lines(const std::string& source) {
  std::vector<std::string> lines;
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

long long Number(const std::string& word) {
  return word[0] == '$' ? std::stoll(word.substr(1), nullptr, 16) : std::stoll(word);
}

std::string Trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? ""
                                    : text.substr(start, text.find_last_not_of(' ') - start + 1);
}

const json& CityOf(const json& document, int number) {
  for (const json& city : document["Cities"]) {
    if (city["CityNumber"] == number) return city;
  }
  throw std::runtime_error("no city " + std::to_string(number));
}

class ExampleJsonTest : public testing::Test {
 protected:
  void SetUp() override {
    document_ = json::parse(LevelJson(test::CompiledExample(folder_), Selection{}));
  }
  test::ScratchFolder folder_;
  json document_;
};

// Every city command of the example's map source, read here with the source's own
// simple forms, against the document.
TEST_F(ExampleJsonTest, CitiesMatchTheMapSource) {
  EXPECT_EQ(document_["Level"], "LEV1");
  const std::map<std::string, std::string> stores = {{"MAGIC", "MagicStore"},
                                                     {"ARMOR", "ArmorStore"},
                                                     {"WEAPON", "WeaponStore"},
                                                     {"EQUIP", "EquipStore"}};
  const std::vector<std::string> lines = Lines(test::ExampleSource());
  int city = -1;
  std::string store;
  int checked_items = 0;
  std::vector<int> numbers;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    if (words.empty()) continue;
    std::string command = words[0];
    for (char& c : command) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (command == "DEFCITY") {
      city = std::stoi(words[1]);
      numbers.push_back(city);
    } else if (command == "DEFSUBMAP" || command == "DEFMAP") {
      break;
    } else if (command == "NAME") {
      EXPECT_EQ(CityOf(document_, city)["CityName"], lines[i + 1]);
    } else if (stores.count(command)) {
      store = stores.at(command);
      const json& section = CityOf(document_, city)[store];
      EXPECT_EQ(section["HasStore"], true) << store;
      EXPECT_EQ(section["StoreName"], Trimmed(lines[i + 1]));
      EXPECT_EQ(section["Reserved"], 0);
    } else if (command == "ITEM") {
      const json& item = CityOf(document_, city)[store]["Items"][std::stoi(words[1]) - 1];
      std::string name = words[2];
      for (char& c : name) c = c == '_' ? ' ' : c;
      EXPECT_EQ(item["Slot"], std::stoi(words[1]));
      EXPECT_EQ(item["ItemName"], name);
      EXPECT_EQ(item["Value1"], Number(words[3]));
      EXPECT_EQ(item["Value2"], Number(words[4]) & (store == "MagicStore" ? 0xFF : 0xFFFF));
      const bool has_value3 = store == "MagicStore" || store == "EquipStore";
      EXPECT_EQ(item.contains("Value3"), has_value3);
      if (has_value3) {
        EXPECT_EQ(item["Value3"], Number(words[5]) & 0xFFFF);
      }
      ++checked_items;
    } else if (command == "BANK") {
      EXPECT_EQ(CityOf(document_, city)["HasBank"], true);
    } else if (command == "BAR") {
      EXPECT_EQ(CityOf(document_, city)["HasBar"], true);
      EXPECT_EQ(CityOf(document_, city)["BarName"], Trimmed(lines[i + 1]));
    }
  }
  EXPECT_EQ(checked_items, 20);  // every ITEM line of the five cities
  ASSERT_EQ(document_["Cities"].size(), numbers.size());
  // What the source does not say is empty or false.
  const json& ashenvale = CityOf(document_, 3);
  EXPECT_EQ(ashenvale["HasBar"], false);
  EXPECT_EQ(ashenvale["MagicStore"]["HasStore"], false);
  EXPECT_EQ(ashenvale["MagicStore"]["StoreName"], "");
  EXPECT_EQ(CityOf(document_, 1)["ArmorStore"]["Items"][3]["ItemName"], "");
  EXPECT_EQ(CityOf(document_, 1)["ArmorStore"]["Items"].size(), 9u);
}

TEST_F(ExampleJsonTest, AreasMatchTheDrawings) {
  const std::vector<std::string> lines = Lines(test::ExampleSource());
  auto check = [&](const json& area, const std::string& header, bool main_area) {
    size_t start = 0;
    while (lines[start] != header) ++start;
    for (int row = 0; row < 100; ++row) {
      const std::string& drawn = lines[start + 1 + static_cast<size_t>(row)];
      const std::string rows = area["Rows"][row];
      for (int column = 0; column < 100; ++column) {
        const auto expected = test::ExpectedCell(
            static_cast<unsigned char>(drawn[static_cast<size_t>(column)]), main_area);
        ASSERT_EQ(area["Kind"][row][column], expected.first)
            << header << " (" << row + 1 << "," << column + 1 << ")";
        ASSERT_EQ(area["Detail"][row][column], expected.second) << header;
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
  EXPECT_EQ(JsonText(std::string("\x1b\x00\x7f", 3)), "\\u001B\\u0000\\u007F");
  EXPECT_EQ(JsonText("\xFE"), "\u25A0");
  const json parsed = json::parse("\"" + JsonText(std::string("\x01\x02\xFF\x80\x1a", 5)) + "\"");
  EXPECT_EQ(parsed, "\u0001\u0002\u00A0\u00C7\u001A");
}

}  // namespace
}  // namespace vell
