/*
 * Compares two decoded levels and lists the differences in a fixed order: files, then cities 0 to
 * 9, then sub-areas 1 to 3 and the main area. An item present on both sides is compared field by
 * field or cell by cell; one present on a single side becomes one added or removed change. Items
 * are matched by number through FindCity and FindArea, so a record of all zero bytes, which the
 * loader does not keep, counts as absent. The steps append to one vector, and equal levels leave
 * it empty.
 */
#include "view/level_diff.h"

namespace vell {
namespace {

using Kind = LevelChange::Kind;
using Value = LevelChange::Value;

// Holds references to both records and to the output, so it must not outlive them; DiffLevels uses
// it as a temporary within one statement.
class CityDiff {
 public:
  CityDiff(const CityRecord& old_record, const CityRecord& new_record, int number,
           std::vector<LevelChange>& out)
      : old_(old_record), new_(new_record), number_(number), out_(out) {}

  void Run() {
    // Remembered so that the end of Run can tell whether this city added a change, as out_ may
    // already hold those of others.
    const size_t before = out_.size();
    Field({}, 0, "CityName", old_.CityName(), new_.CityName());
    for (StoreKind store : kStoreKinds) {
      Field(store, 0, "HasStore", old_.HasStore(store), new_.HasStore(store));
      Field(store, 0, "StoreName", old_.StoreName(store), new_.StoreName(store));
      for (int slot = 1; slot <= static_cast<int>(city_layout::kSlots); ++slot) {
        Field(store, slot, "ItemName", old_.ItemName(store, slot), new_.ItemName(store, slot));
        Field(store, slot, "Value1", int64_t{old_.Value1(store, slot)},
              int64_t{new_.Value1(store, slot)});
        Field(store, slot, "Value2", int64_t{old_.Value2(store, slot)},
              int64_t{new_.Value2(store, slot)});
        if (SectionOf(store).has_value3) {
          Field(store, slot, "Value3", int64_t{old_.Value3(store, slot)},
                int64_t{new_.Value3(store, slot)});
        }
      }
    }
    Field({}, 0, "HasBank", old_.HasBank(), new_.HasBank());
    Field({}, 0, "HasBar", old_.HasBar(), new_.HasBar());
    // A bar name means something only where the city has a bar.
    if (old_.HasBar() || new_.HasBar()) Field({}, 0, "BarName", old_.BarName(), new_.BarName());
    // Catches records whose bytes differ where no field comparison showed it, such as in BarName
    // when neither city has a bar. Once a field change is listed this is skipped, so such a
    // difference beside a changed CityName gets no entry of its own.
    if (out_.size() == before && old_.bytes() != new_.bytes()) {
      LevelChange change{Kind::kCityBytes, LevelFile::kCities};
      change.number = number_;
      out_.push_back(std::move(change));
    }
  }

 private:
  void Field(std::optional<StoreKind> store, int slot, const char* name, Value old_value,
             Value new_value) {
    if (old_value == new_value) return;
    LevelChange change{Kind::kCityField, LevelFile::kCities};
    change.number = number_;
    change.store = store;
    change.slot = slot;
    change.field = name;
    change.old_value = std::move(old_value);
    change.new_value = std::move(new_value);
    out_.push_back(std::move(change));
  }

  const CityRecord& old_;
  const CityRecord& new_;
  int number_;
  std::vector<LevelChange>& out_;
};

void DiffCells(const AreaGrid& old_grid, const AreaGrid& new_grid, int number, LevelFile file,
               std::vector<LevelChange>& out) {
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell old_cell = old_grid.at(row, column);
      const MapCell new_cell = new_grid.at(row, column);
      if (old_cell == new_cell) continue;
      // Differing cells get one change each and are not merged into regions, so a single area can
      // add up to kRows * kColumns entries.
      LevelChange change{Kind::kCell, file};
      change.number = number;
      change.row = row;
      change.column = column;
      change.old_cell = old_cell;
      change.new_cell = new_cell;
      out.push_back(std::move(change));
    }
  }
}

// Meant for kCities and kSubAreas: kMainArea would be answered with the sub-area flag.
bool HasFile(const Level& level, LevelFile file) {
  return file == LevelFile::kCities ? level.has_city_file : level.has_sub_area_file;
}

// Rebuilt from the record counts, which is exact because the loader accepts whole records only.
// All-zero records count: a city file of 3 records and one of 4 whose last is all zero differ by
// CityRecord::kSize, though no city changed.
uint64_t FileLength(const Level& level, LevelFile file) {
  return file == LevelFile::kCities
             ? static_cast<uint64_t>(level.city_records) * CityRecord::kSize
             : static_cast<uint64_t>(level.sub_area_records) * AreaGrid::kBytes;
}

}  // namespace

std::vector<LevelChange> DiffLevels(const Level& old_level, const Level& new_level,
                                    const Selection& selection) {
  std::vector<LevelChange> out;
  // The main-area file is the main area: the area's own change says it.
  for (LevelFile file : {LevelFile::kCities, LevelFile::kSubAreas}) {
    // File changes concern the level as a whole, so they are left out when just a part is
    // selected.
    if (!selection.Everything()) break;
    const bool in_old = HasFile(old_level, file);
    const bool in_new = HasFile(new_level, file);
    if (in_old != in_new) {
      out.push_back({in_new ? Kind::kFileAdded : Kind::kFileRemoved, file});
    } else if (in_old && FileLength(old_level, file) != FileLength(new_level, file)) {
      LevelChange change{Kind::kFileLength, file};
      change.old_value = static_cast<int64_t>(FileLength(old_level, file));
      change.new_value = static_cast<int64_t>(FileLength(new_level, file));
      out.push_back(std::move(change));
    }
  }

  for (int number = 0; number < 10; ++number) {
    if (!selection.ShowsCity(number)) continue;
    const Level::City* old_city = old_level.FindCity(number);
    const Level::City* new_city = new_level.FindCity(number);
    if (old_city && new_city) {
      CityDiff(old_city->record, new_city->record, number, out).Run();
    } else if (old_city || new_city) {
      // The name goes on the side that has the city: new_value when it was added, old_value when
      // it was removed.
      LevelChange change{new_city ? Kind::kCityAdded : Kind::kCityRemoved, LevelFile::kCities};
      change.number = number;
      (new_city ? change.new_value : change.old_value) =
          (new_city ? new_city : old_city)->record.CityName();
      out.push_back(std::move(change));
    }
  }

  for (int number : {1, 2, 3, 0}) {
    if (!selection.ShowsArea(number)) continue;
    const LevelFile file = number == 0 ? LevelFile::kMainArea : LevelFile::kSubAreas;
    const Level::Area* old_area = old_level.FindArea(number);
    const Level::Area* new_area = new_level.FindArea(number);
    if (old_area && new_area) {
      DiffCells(old_area->grid, new_area->grid, number, file, out);
    } else if (old_area || new_area) {
      LevelChange change{new_area ? Kind::kAreaAdded : Kind::kAreaRemoved, file};
      change.number = number;
      out.push_back(std::move(change));
    }
  }
  return out;
}

}  // namespace vell
