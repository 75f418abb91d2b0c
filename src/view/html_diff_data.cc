/*
 * Sorts a list of level changes into the three parts the diff page shows: areas, city fields and
 * lines of text. Cell changes go to their area and field changes to the city list, while the rest
 * passes through DiffText. An added or removed area appears twice, as an area with its versions
 * and as a line of text.
 */
#include "view/html_diff_data.h"

#include <map>
#include <variant>

#include "area/cell_kind.h"
#include "view/diff_view.h"

namespace vell {
namespace {

using Kind = LevelChange::Kind;

// A flag stays true or false in the JSON and does not become 1 or 0. A value that is neither text
// nor flag must be an int64_t, or std::get throws.
PageData ValueData(const LevelChange::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return TextValue(*text);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  return std::get<int64_t>(value);
}

const char* LookName(MapCell cell) {
  const KindInfo* look = KindOfCell(cell);
  return look ? look->name : "unknown";
}

PageData AreaVersion(const Level::Area* area) { return area ? AreaData(*area) : PageData(); }

PageData AreaChanges(int number, const char* status, const Level& old_level, const Level& new_level,
                     const std::vector<LevelChange>& changes) {
  PageData changed = PageData::array();
  // Each look with the changed cells it was before and is after, in the order first met.
  std::vector<std::string> order;
  // The map sorts by name, so `order` keeps the sequence in which looks were met. Two cells
  // changed from grass to mountain give grass 2 before and 0 after, mountain 0 and 2.
  std::map<std::string, std::pair<int, int>> counts;
  auto count = [&](const char* name, bool after) {
    // This test must come before the line below, whose operator[] inserts a missing name.
    if (!counts.count(name)) order.push_back(name);
    (after ? counts[name].second : counts[name].first) += 1;
  };
  for (const LevelChange& change : changes) {
    // The kind is tested as well as the number, because in a city field's change the number is a
    // city's.
    if (change.kind != Kind::kCell || change.number != number) continue;
    changed.push_back(PageData::array({change.row, change.column}));
    count(LookName(change.old_cell), false);
    count(LookName(change.new_cell), true);
  }
  PageData look_counts = PageData::array();
  for (const std::string& name : order) {
    look_counts.push_back(
        {{"look", name}, {"before", counts[name].first}, {"after", counts[name].second}});
  }
  return {{"id", AreaId(number)},
          {"title", AreaTitle(number)},
          {"number", number},
          {"status", status},
          {"before", AreaVersion(old_level.FindArea(number))},
          {"after", AreaVersion(new_level.FindArea(number))},
          {"changed", std::move(changed)},
          {"counts", std::move(look_counts)}};
}

PageData CityFieldData(const LevelChange& change, const Level& new_level) {
  // The name comes from the new level, so a renamed city appears under its new name; a city not
  // found there gets an empty one.
  const Level::City* city = new_level.FindCity(change.number);
  return {{"city", change.number},
          {"cityName", city ? TextValue(city->record.CityName()) : ""},
          {"store", change.store ? PageData(SectionName(*change.store)) : PageData()},
          {"slot", change.slot ? PageData(change.slot) : PageData()},
          {"field", change.field},
          {"old", ValueData(change.old_value)},
          {"new", ValueData(change.new_value)}};
}

}  // namespace

PageData DiffData(const Level& old_level, const Level& new_level,
                  const std::vector<LevelChange>& changes, const std::string& stem) {
  PageData areas = PageData::array();
  for (int number : {0, 1, 2, 3}) {
    const char* status = nullptr;
    for (const LevelChange& change : changes) {
      if (change.number != number) continue;
      if (change.kind == Kind::kAreaAdded) status = "added";
      if (change.kind == Kind::kAreaRemoved) status = "removed";
      // Cell changes set the status only while it is unset, and the two kinds above overwrite it,
      // so the order of the changes does not matter. An area without a status is left out.
      if (change.kind == Kind::kCell && !status) status = "changed";
    }
    if (status) areas.push_back(AreaChanges(number, status, old_level, new_level, changes));
  }
  PageData city_fields = PageData::array();
  std::vector<LevelChange> others;
  for (const LevelChange& change : changes) {
    if (change.kind == Kind::kCityField) {
      city_fields.push_back(CityFieldData(change, new_level));
    } else if (change.kind != Kind::kCell) {
      others.push_back(change);
    }
  }
  PageData other_lines = PageData::array();
  const std::string text = DiffText(others, stem);
  // Cuts the text at its line breaks: "a\nb\n" gives "a" and "b", with starts at 0, 2 and 4, where
  // the loop ends. The step to end + 1 needs a break after the last line too. Empty text gives no
  // lines.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    other_lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return {{"areas", std::move(areas)},
          {"cityFields", std::move(city_fields)},
          {"otherChanges", std::move(other_lines)}};
}

}  // namespace vell
