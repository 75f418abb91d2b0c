// The merge over generated levels: two sides that change different cells and different
// commands of one base give a merge that holds both changes, whichever side is ours, and
// compiles to the level of a source with both changes made by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "check/map_check.h"
#include "merge/source_merge.h"
#include "support/compile_run.h"
#include "view/level.h"
#include "view/level_diff.h"

namespace vell {
namespace {

// A level as its parts, from which its map source is written.
struct Store {
  std::string keyword;
  std::string name;
  // Sorted by slot, so SourceOf writes the items in slot order no matter in which order the
  // changes added them.
  std::map<int, std::string> items;  // slot: the item line
};
struct City {
  int number;
  std::string name;
  std::vector<Store> stores;
  bool bank = false;
  // Empty means that the city has no BAR command at all.
  std::optional<std::string> bar;
};
struct Level {
  std::vector<City> cities;
  // Area 0 must be there: SourceOf reads it with at(0), which throws if it is missing.
  std::map<int, std::vector<std::string>> areas;  // 1 to 3 the sub-areas, 0 the main area
  std::string line_end;
};

// Equal levels give equal text, so a change in the source comes from a change in the level. Cities
// and stores are written in the order of their vectors, the sub-areas by number and the main area
// last.
std::string SourceOf(const Level& level) {
  const std::string& end = level.line_end;
  std::string source;
  for (const City& city : level.cities) {
    source += "DEFCITY " + std::to_string(city.number) + end + "NAME" + end + city.name + end;
    for (const Store& store : city.stores) {
      source += store.keyword + end + store.name + end;
      for (const auto& [slot, line] : store.items) source += line + end;
      source += "ENDITEM" + end;
    }
    if (city.bank) source += "BANK" + end;
    if (city.bar) source += "BAR" + end + *city.bar + end;
    source += "ENDDEF" + end;
  }
  for (const auto& [number, rows] : level.areas) {
    // The map yields area 0 first, but the main area is written after the sub-areas below.
    if (number == 0) continue;
    source += "DEFSUBMAP " + std::to_string(number) + end;
    for (const std::string& row : rows) source += row + end;
  }
  source += "DEFMAP" + end;
  for (const std::string& row : level.areas.at(0)) source += row + end;
  return source;
}

// Gives null when no city has the number. The changes use the result unchecked and rely on the
// test never applying a change inside a city that another change has removed. The pointer holds
// only until the list of cities changes.
City* CityOf(Level& level, int number) {
  for (City& city : level.cities) {
    if (city.number == number) return &city;
  }
  return nullptr;
}
// The city has to exist, since the result of CityOf is used directly; a missing store gives null.
Store* StoreOf(Level& level, int number, const std::string& keyword) {
  for (Store& store : CityOf(level, number)->stores) {
    if (store.keyword == keyword) return &store;
  }
  return nullptr;
}

// One change, with what it touches: "city 3/ARMOR/ITEM 2", "area 0/12/40". Two changes
// touch the same thing when one's target is the other's or lies inside it.
struct Change {
  // The path decides which changes exclude each other, so it must name everything that apply
  // writes or removes.
  std::string target;
  std::function<void(Level&)> apply;
  bool adds_city = false;
};

// The slash check keeps a mere common beginning apart from containment. "area 1/2/4" and "area
// 1/2/40" share a prefix, but the next character is '0', so they are different cells. "city 3" and
// "city 3/BANK" do overlap, and so do equal targets.
bool Overlap(const std::string& a, const std::string& b) {
  const std::string& shorter = a.size() < b.size() ? a : b;
  const std::string& longer = a.size() < b.size() ? b : a;
  return longer.starts_with(shorter) &&
         (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

class Generator {
 public:
  // The seed fixes the whole run, so a failing seed named in the trace can be repeated. All draws
  // share one stream: a draw added anywhere alters everything drawn after it.
  explicit Generator(uint32_t seed) : random_(seed) {}

  Level Base() {
    Level level;
    level.line_end = Below(2) == 0 ? "\r\n" : "\n";
    // Taking numbers from a shuffled list gives the 1 to 5 cities different numbers in random
    // order, which CityOf needs to find the right one.
    std::vector<int> numbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(numbers.begin(), numbers.end(), random_);
    for (int i = 0, cities = 1 + Below(5); i < cities; ++i) {
      City city{numbers[static_cast<size_t>(i)], Name("City"), {}, false, std::nullopt};
      for (const char* keyword : kStores) {
        if (Below(2) == 0) city.stores.push_back(NewStore(keyword));
      }
      city.bank = Below(2) == 0;
      if (Below(2) == 0) city.bar = Name("Bar");
      level.cities.push_back(std::move(city));
    }
    for (int area = 1; area <= 3; ++area) {
      if (Below(2) == 0) level.areas[area] = Rows();
    }
    // Drawn without a coin toss, unlike the sub-areas, because each level needs its main area.
    level.areas[0] = Rows();
    return level;
  }

  // Changes of every kind that the base allows, in a random order.
  std::vector<Change> Changes(const Level& base) {
    std::vector<Change> changes;
    for (const City& city : base.cities) {
      // Copied, because the lambdas below run after this loop has ended. Random values are
      // likewise drawn once, in the captures: a change is applied to one side and again to the
      // level made by hand, and both must get the same text.
      const int number = city.number;
      const std::string at = "city " + std::to_string(number);
      changes.push_back({at + "/NAME", [number, name = Name("Renamed")](Level& level) {
                           CityOf(level, number)->name = name;
                         }});
      // Flips whatever the level has. The target is applied at most once to a level, so the bank
      // always ends up opposite to the base.
      changes.push_back({at + "/BANK", [number](Level& level) {
                           CityOf(level, number)->bank = !CityOf(level, number)->bank;
                         }});
      // One time in three the bar is taken away, which changes nothing in a city that has none.
      changes.push_back(
          {at + "/BAR", [number, bar = Below(3) == 0 ? std::optional<std::string>() : Name("Pub")](
                            Level& level) { CityOf(level, number)->bar = bar; }});
      // The target is the city itself, so this excludes all the changes inside the city, and any
      // one of them excludes this.
      changes.push_back({at, [number](Level& level) {
                           std::erase_if(level.cities,
                                         [&](const City& city) { return city.number == number; });
                         }});
      for (const char* keyword : kStores) {
        const std::string in_store = at + "/" + keyword;
        const auto store = std::find_if(city.stores.begin(), city.stores.end(),
                                        [&](const Store& s) { return s.keyword == keyword; });
        if (store == city.stores.end()) {
          // A store that the base lacks can only be added, as there is nothing in it to rename or
          // edit. It goes to the end, so the order of stores in the source depends on the order of
          // the changes.
          changes.push_back({in_store, [number, added = NewStore(keyword)](Level& level) {
                               CityOf(level, number)->stores.push_back(added);
                             }});
          continue;
        }
        changes.push_back({in_store, [number, keyword](Level& level) {
                             std::erase_if(CityOf(level, number)->stores,
                                           [&](const Store& s) { return s.keyword == keyword; });
                           }});
        changes.push_back(
            {in_store + "/name", [number, keyword, name = Name("Shop")](Level& level) {
               StoreOf(level, number, keyword)->name = name;
             }});
        // Each of the nine slots gets a change whether or not the base fills it, so both edits and
        // additions occur.
        for (int slot = 1; slot <= 9; ++slot) {
          const std::string item = in_store + "/ITEM " + std::to_string(slot);
          // An item changed, added, or (one in three) removed.
          const bool remove = store->items.contains(slot) && Below(3) == 0;
          changes.push_back(
              {item, [number, keyword, slot, remove, line = ItemLine(slot)](Level& level) {
                 // StoreOf finds the store here because removing it has the target "city 3/ARMOR",
                 // which overlaps every item target below it.
                 std::map<int, std::string>& items = StoreOf(level, number, keyword)->items;
                 if (remove) {
                   items.erase(slot);
                 } else {
                   items[slot] = line;
                 }
               }});
        }
      }
    }
    // Only numbers the base does not use are added, so no city is removed by one change and added
    // again by another.
    for (int number = 0; number <= 9; ++number) {
      if (std::any_of(base.cities.begin(), base.cities.end(),
                      [&](const City& city) { return city.number == number; })) {
        continue;
      }
      City added{number, Name("New"), {NewStore("WEAPON")}, true, std::nullopt};
      changes.push_back({"city " + std::to_string(number),
                         [added](Level& level) { level.cities.push_back(added); }, true});
    }
    for (const auto& [area, rows] : base.areas) {
      // Only sub-areas can be removed; without area 0 SourceOf would throw.
      if (area != 0) {
        changes.push_back(
            {"area " + std::to_string(area), [area](Level& level) { level.areas.erase(area); }});
      }
      for (int i = 0; i < 40; ++i) {
        const int row = 1 + Below(100);
        const int column = 1 + Below(100);
        // The cell as the base has it. The loop below draws until the glyph differs, so that a
        // cell change really changes the character.
        const char was = rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
        char glyph = was;
        while (glyph == was) glyph = kGlyphs[static_cast<size_t>(Below(6))];
        // The same cell may be drawn twice among the 40. Both then carry the same target, and the
        // test takes at most one of them.
        changes.push_back(
            {"area " + std::to_string(area) + "/" + std::to_string(row) + "/" +
                 std::to_string(column),
             [area, row, column, glyph](Level& level) {
               // The area is still there: its removal has the target "area 2", which overlaps each
               // of its cells. Otherwise operator[] would create an empty area and the row index
               // would run past it.
               level.areas[area][static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] =
                   glyph;
             }});
      }
    }
    // The shuffle decides which of two overlapping changes comes first and so has the first chance
    // of being taken.
    std::shuffle(changes.begin(), changes.end(), random_);
    return changes;
  }

  // Gives 0 to n - 1, so callers add 1 for rows and columns. The bound must be above 0.
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

 private:
  static constexpr const char* kStores[] = {"MAGIC", "ARMOR", "WEAPON", "EQUIP"};
  // Six glyphs and the closing zero of the literal; drawing with Below(6) never reaches the zero.
  static constexpr char kGlyphs[] = "GWMDF#";

  std::string Name(const std::string& stem) { return stem + " " + std::to_string(Below(1000)); }

  std::string ItemLine(int slot) {
    return "ITEM " + std::to_string(slot) + " Thing_" + std::to_string(Below(100)) + " " +
           std::to_string(Below(1000)) + " " + std::to_string(Below(50)) + " " +
           std::to_string(Below(50));
  }

  // Each slot is filled one time in three, so a store holds three items on average and may hold
  // none.
  Store NewStore(const std::string& keyword) {
    Store store{keyword, Name("Shop"), {}};
    for (int slot = 1; slot <= 9; ++slot) {
      if (Below(3) == 0) store.items[slot] = ItemLine(slot);
    }
    return store;
  }

  // One cell in four is drawn again from the six glyphs, G among them, so about 19 cells in 24
  // stay grass (3/4 + 1/4 x 1/6).
  std::vector<std::string> Rows() {
    std::vector<std::string> rows(100, std::string(100, 'G'));
    for (std::string& row : rows) {
      for (char& cell : row) {
        if (Below(4) == 0) cell = kGlyphs[static_cast<size_t>(Below(6))];
      }
    }
    return rows;
  }

  std::mt19937 random_;
};

// What the compile of `source` writes.
struct Compiled {
  // A file the compile did not write stays empty, which is not the same as a file without bytes.
  std::optional<std::string> files[3];  // LEV1.CTY, LEV1.SUB, LEV1.MOD
};
Compiled CompileOf(const std::string& source) {
  test::CompileRun run = test::Compile(source);
  EXPECT_EQ(run.exit_code, 0);
  Compiled compiled;
  // The order has to match the comment on Compiled::files and the order in which DecodeLevel is
  // given the files.
  const char* names[] = {"LEV1.CTY", "LEV1.SUB", "LEV1.MOD"};
  for (int i = 0; i < 3; ++i) {
    if (run.folder().Exists(names[i])) compiled.files[i] = run.folder().Read(names[i]);
  }
  return compiled;
}

// The differences between two compiled levels that a reader of the files sees.
std::vector<std::string> SeenDifferences(const Compiled& a, const Compiled& b) {
  // Qualified, because plain Level here means the generator's struct above, not the decoded level.
  vell::Level first, second;
  auto decode = [](const Compiled& level, vell::Level& into) {
    // The view points into the Compiled passed in, so it is good only while that lives, which
    // covers the call below.
    auto view = [&](int i) -> std::optional<std::string_view> {
      if (!level.files[i]) return std::nullopt;
      return std::string_view(*level.files[i]);
    };
    // DecodeLevel returns a text, and an empty one means that the level was read.
    EXPECT_EQ(DecodeLevel(view(0), view(1), view(2), into), "");
  };
  decode(a, first);
  decode(b, second);
  std::vector<std::string> seen;
  for (const LevelChange& change : DiffLevels(first, second, {})) {
    if (change.kind == LevelChange::Kind::kCityBytes) continue;  // past the texts only
    seen.push_back("city " + std::to_string(change.number) + " " + change.field + ", row " +
                   std::to_string(change.row) + ", column " + std::to_string(change.column));
  }
  return seen;
}

int CheckErrors(const std::string& source) {
  MapSource map_source;
  map_source.OpenText(source);
  // Only the errors are counted, so other findings of the check do not fail the test.
  return CheckMapSource(map_source).errors;
}

TEST(MergePropertyTest, ChangesOfDifferentCellsAndCommandsAreAllKept) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generator generator(seed);
    const Level base = generator.Base();
    // All three start as copies of the base. Each change taken goes to one side and to both, so
    // both is the merge as it would be made by hand.
    Level ours = base, theirs = base, both = base;
    std::vector<std::string> taken;
    bool city_added = false;
    int changes_made = 0;
    for (const Change& change : generator.Changes(base)) {
      // A target that overlaps one already taken is passed over, whichever side took it. This
      // keeps the two sides free of conflicts and makes sure that what a change looks up still
      // exists.
      if (std::any_of(taken.begin(), taken.end(),
                      [&](const std::string& target) { return Overlap(target, change.target); })) {
        continue;
      }
      // Every other level keeps its cities' order: no side adds one.
      const int side = generator.Below(5);
      // Sides 0 and 1 are ours and theirs, while 2 to 4 drop the change, so about two in five are
      // taken. A dropped target is not marked as taken, so changes overlapping it can still be
      // made.
      if (side >= 2 || (change.adds_city && seed % 2 == 0)) continue;
      taken.push_back(change.target);
      change.apply(side == 0 ? ours : theirs);
      change.apply(both);
      city_added |= change.adds_city;
      ++changes_made;
    }
    // Guards against a run that passes because hardly anything was changed.
    ASSERT_GT(changes_made, 10);
    const std::string base_source = SourceOf(base);
    const Compiled by_hand = CompileOf(SourceOf(both));
    // Runs the merge both ways round. The level made by hand is the same for both, so it is
    // compiled once outside the loop.
    for (const auto& [mine, other] : {std::pair{&ours, &theirs}, std::pair{&theirs, &ours}}) {
      const SourceMerge merge = MergeMapSources(base_source, SourceOf(*mine), SourceOf(*other));
      // Stops the test before the merged bytes are compiled, and shows the first conflict when
      // there is one.
      ASSERT_TRUE(merge.conflicts.empty()) << merge.conflicts[0].text;
      EXPECT_TRUE(merge.notes.empty());
      EXPECT_EQ(CheckErrors(merge.bytes), 0);
      const Compiled merged = CompileOf(merge.bytes);
      // Comparing with an empty list prints each difference on failure. The levels are compared
      // and not the sources, since two sources may list stores in different orders.
      EXPECT_EQ(SeenDifferences(merged, by_hand), std::vector<std::string>{});
      // Without a new city the order of the cities is the base's on every side, and the
      // files are the same to the byte.
      if (!city_added) {
        // Comparing the optionals also catches a file that only one of the two compiles wrote.
        // EXPECT_TRUE on the comparison prints just the index on failure, not the contents of the
        // files.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(merged.files[i] == by_hand.files[i]) << i;
      }
    }
    // A side merged with itself, or with the base, is that side.
    const std::string side = SourceOf(ours);
    // These compare the source text itself, so even spacing and line ends must come back
    // unchanged.
    EXPECT_TRUE(MergeMapSources(base_source, side, side).bytes == side);
    EXPECT_TRUE(MergeMapSources(base_source, side, base_source).bytes == side);
  }
}

}  // namespace
}  // namespace vell
