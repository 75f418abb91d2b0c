// A document read again only from the block an edit touches: what it finds is what a
// reading of the whole text finds, and it reads no more blocks than the edit needs.

#include "lsp/block_reading.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lsp/document_store.h"
#include "lsp/document_symbols.h"
#include "lsp/semantic_tokens.h"
#include "support/example_level.h"
#include "support/scratch.h"

namespace vell::lsp {
namespace {

std::string Line(const SourceLine& line) {
  return std::to_string(line.number) + "@" + std::to_string(line.start) + "+" +
         std::to_string(line.length) + "/" + std::to_string(line.end);
}

// Every member of an outline, as text.
std::string OutlineText(const LevelOutline& outline) {
  std::string text;
  for (const LevelOutline::City& city : outline.cities) {
    text += "city " + std::to_string(city.number) + " " + std::to_string(city.line) + "+" +
            std::to_string(city.length) + "-" + std::to_string(city.end_line) + " " + city.name +
            "@" + std::to_string(city.name_line) + " bank " + std::to_string(city.bank_line) +
            " bar " + std::to_string(city.bar_line) + " " + city.bar_name + "\n";
    for (const LevelOutline::Store& store : city.stores) {
      text += " store " + std::to_string(static_cast<int>(store.kind)) + " " +
              std::to_string(store.line) + "+" + std::to_string(store.length) + "-" +
              std::to_string(store.end_line) + " " + store.name + "\n";
    }
  }
  for (const GridBlock& grid : outline.grids) {
    text += "grid " + std::to_string(static_cast<int>(grid.kind)) + " " +
            std::to_string(grid.number) + " " + Line(grid.header) + " rows";
    for (const SourceLine& row : grid.rows) text += " " + Line(row);
    for (const MapCell cell : grid.cells) {
      text += static_cast<char>('a' + cell.kind);
      text += static_cast<char>('a' + cell.detail);
    }
    text += "\n";
  }
  for (const LevelOutline::Placement& placement : outline.placements) {
    text += "placed " + std::to_string(placement.cell.kind) + "." +
            std::to_string(placement.cell.detail) + " grid " + std::to_string(placement.grid) +
            " " + std::to_string(placement.row) + "," + std::to_string(placement.column) + "@" +
            std::to_string(placement.line) + "\n";
  }
  for (const LevelOutline::Item& item : outline.items) {
    text += "item " + std::to_string(item.line) + " " +
            std::to_string(static_cast<int>(item.store)) + " " + std::to_string(item.slot) +
            (item.stored ? " stored " : " not ") + item.name + "/" +
            std::to_string(item.name_capacity);
    for (const LevelOutline::ItemValue& value : item.values) {
      text += " " + std::to_string(value.begin) + "-" + std::to_string(value.end) + "=" +
              (value.number ? std::to_string(*value.number) : "none") + "/" +
              std::to_string(value.bits);
    }
    text += "\n";
  }
  for (const LevelOutline::Word& word : outline.words) {
    text += "word " + std::to_string(word.line) + ":" + std::to_string(word.begin) + "-" +
            std::to_string(word.end) + " " + std::to_string(static_cast<int>(word.role)) + " " +
            std::to_string(static_cast<int>(word.place)) + " " + word.keyword + "\n";
  }
  return text + (outline.main_area ? "main area\n" : "");
}

// All that a document's answers are made of, as text: its problems, its outline, and
// the outline as symbols and colours.
std::string AnswersOf(Document& document) {
  std::string answers = OutlineText(document.Outline());
  const CheckResult& check = document.Check();
  for (const Problem& problem : check.problems) {
    answers += std::to_string(static_cast<int>(problem.check)) + " " +
               std::to_string(problem.place.line) + ":" + std::to_string(problem.place.begin) +
               "-" + std::to_string(problem.place.end) + " " + problem.message;
    for (const RelatedPlace& related : problem.related) {
      answers += " [" + std::to_string(related.place.line) + " " + related.message + "]";
    }
    if (problem.fix) {
      answers += " fix " + problem.fix->title;
      for (const TextEdit& edit : problem.fix->edits) {
        answers += " " + std::to_string(edit.line) + ":" + std::to_string(edit.begin) + "-" +
                   std::to_string(edit.end_line) + ":" + std::to_string(edit.end) + "=" + edit.text;
      }
    }
    answers += "\n";
  }
  answers += std::to_string(check.errors) + " errors, " + std::to_string(check.warnings) +
             " warnings, " + std::to_string(check.unlisted) + " unlisted\n";
  answers += DocumentSymbolsOf(document, PositionEncoding::kUtf8, true).dump() + "\n";
  answers += SemanticTokensOf(document, PositionEncoding::kUtf8).dump() + "\n";
  return answers;
}

std::string FreshAnswers(const std::string& text) {
  Document fresh("file:///fresh", 1, text);
  return AnswersOf(fresh);
}

// The example level, with "text" in place of the bytes from `at` (the first place that
// holds `after`) on for `length` bytes.
std::string Edited(const std::string& text, const std::string& after, size_t length,
                   const std::string& with) {
  const size_t at = text.find(after);
  EXPECT_NE(at, std::string::npos) << after;
  return std::string(text).replace(at, length, with);
}

struct EditCase {
  const char* name;
  std::string at;  // where the edit begins: the first place the example holds this
  size_t length;   // bytes replaced
  std::string with;
  size_t most_read;  // blocks read again, at most
};

class BlockEditTest : public testing::TestWithParam<EditCase> {};

TEST_P(BlockEditTest, ReadsAgainOnlyWhatTheEditTouches) {
  const std::string example = vell::test::ExampleSource();
  Document document("file:///LEV1.MAP", 1, example);
  AnswersOf(document);
  const size_t blocks = document.blocks();
  const std::string text = Edited(example, GetParam().at, GetParam().length, GetParam().with);
  document.Replace(text, 2);
  EXPECT_EQ(AnswersOf(document), FreshAnswers(text));
  EXPECT_LE(document.blocks_read(), GetParam().most_read) << "of " << blocks;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockEditTest,
    testing::Values(
        // A cell of the main area: its block alone.
        EditCase{"MainAreaCell", "WWWWWWWWGGGG", 1, "F", 1},
        // A name in city 3: its block, and the one before, whose end it is not.
        EditCase{"CityName", "Ashenvale", 4, "Ash", 1},
        // A city's first line: the block before reads it to know where it ends.
        EditCase{"CityNumber", "DEFCITY 3", 9, "DEFCITY 7", 2},
        // An item line grows a word.
        EditCase{"ItemLine", "ITEM 2 Camel 350 1 $FFFF", 24, "ITEM 2 Camel 350 1 $FFFF 9", 1},
        // A line more: all below a line further down, read as before.
        EditCase{"LineAdded", "Deepdelve\r\n", 11, "Deepdelve\r\nBANK\r\n", 1},
        EditCase{"LineRemoved", "BANK\r\nENDDEF\r\nDEFCITY 4", 6, "", 2},
        // A block split in two, and two made one.
        EditCase{"BlockSplit", "EQUIP\r\nDesert", 0, "DEFCITY 8\r\n", 3},
        EditCase{"EnddefRemoved", "ENDDEF\r\nDEFCITY 3", 8, "", 2},
        // A row of a sub-area that becomes a command: the rest of it is read again.
        EditCase{"GridCut", "DEFSUBMAP 2\r\n", 13, "DEFSUBMAP 2\r\nHALT\r\n", 3},
        // HALT at the top: the reading ends there.
        EditCase{"HaltFirst", "DEFCITY 1", 0, "HALT\r\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockReadingTest, ReadsOnWhereAnEditRemovesTheEndOfTheReading) {
  const std::string text = "DEFCITY 1\r\nENDDEF\r\nHALT\r\nDEFCITY 2\r\nENDDEF\r\nHALT\r\n";
  Document document("file:///LEV1.MAP", 1, text);
  AnswersOf(document);
  const std::string without = "DEFCITY 1\r\nENDDEF\r\nDEFCITY 2\r\nENDDEF\r\nHALT\r\n";
  document.Replace(without, 2);
  EXPECT_EQ(AnswersOf(document), FreshAnswers(without));
  EXPECT_EQ(document.blocks_read(), 3u);  // the first city again, the second city, HALT
}

// A block reads the line after it: where that line's end changes (a CR LF made a CR),
// the block before it is read again too, and its fix takes the new line end.
TEST(BlockReadingTest, ReadsAgainTheBlockThatReadsALineWhoseEndChanged) {
  const std::string text = "DEFCITY 1\r\nNAME\r\nX\r\nDEFSUBMAP 1\r\nGGG\r\n";
  Document document("file:///LEV1.MAP", 1, text);
  AnswersOf(document);
  const std::string cr = "DEFCITY 1\r\nNAME\r\nX\r\nDEFSUBMAP 1\rGGG\r\n";
  document.Replace(cr, 2);
  EXPECT_EQ(AnswersOf(document), FreshAnswers(cr));
}

// After the last block, blank lines: the end of the source is reported at the block's
// last line, which lines added between the blank lines do not move.
TEST(BlockReadingTest, ReportsTheEndAfterBlankLinesWhereTheLastBlockEnded) {
  const std::string text = "DEFCITY 1\r\nENDDEF\r\n\r\n   \r\n";
  Document document("file:///LEV1.MAP", 1, text);
  AnswersOf(document);
  const std::string more = "DEFCITY 1\r\nENDDEF\r\n\r\n\r\n   \r\n";
  document.Replace(more, 2);
  EXPECT_EQ(AnswersOf(document), FreshAnswers(more));
  EXPECT_LT(document.blocks_read(), document.blocks());
}

TEST(BlockReadingTest, ReadsOnlyTheMainAreaAgainForLinesAfterIt) {
  const std::string example = vell::test::ExampleSource();
  Document document("file:///LEV1.MAP", 1, example);
  const std::string before = AnswersOf(document);
  document.Replace(example + "HALT\r\n", 2);
  const std::string after = AnswersOf(document);
  EXPECT_EQ(after, FreshAnswers(example + "HALT\r\n"));
  EXPECT_NE(after, before);  // one line after the main area, never read
  EXPECT_EQ(document.blocks_read(), 1u);
}

// Keystrokes at random places of the map sources of examples/, a few between readings:
// after each reading, the answers are those of the whole text read anew.
TEST(BlockReadingTest, AfterAnyEditsFindsWhatAReadingOfTheWholeFinds) {
  const std::vector<std::string> typed = {"G",
                                          "W",
                                          "1",
                                          "A",
                                          "\t",
                                          "\xE2\x89\x88",
                                          "\r\n",
                                          "\n",
                                          "\r",
                                          "",
                                          "",
                                          "x",
                                          "DEFCITY 2\r\n",
                                          "DEFSUBMAP 1\r\n",
                                          "DEFMAP\r\n",
                                          "ENDDEF\r\n",
                                          "ENDITEM\r\n",
                                          "HALT\r\n",
                                          "ITEM 1 Axe 5\r\n",
                                          "WEAPON\r\n",
                                          "NAME\r\n",
                                          "\xEF\xBB\xBF",
                                          "\x1A",
                                          "\r\n\r\n",
                                          " ",
                                          "ENDDEF"};
  for (const std::string name : {"BROKEN.MAP", "LEV1.MAP"}) {
    std::mt19937 random(5);
    std::string text = vell::test::ReadFile(vell::test::ExamplesFolder() / name);
    Document document("file:///" + name, 1, text);
    AnswersOf(document);
    for (int round = 0; round < 120; ++round) {
      for (int edit = 0, edits = 1 + static_cast<int>(random() % 3); edit < edits; ++edit) {
        // Anywhere, or at a line end, or just after it.
        size_t at = random() % (text.size() + 1);
        if (random() % 2 == 0) {
          const size_t end = text.find_first_of("\r\n", at);
          at = std::min(end == std::string::npos ? text.size() : end + random() % 3, text.size());
        }
        const size_t length =
            std::min<size_t>(random() % 4 == 0 ? random() % 120 : random() % 3, text.size() - at);
        text.replace(at, length, typed[random() % typed.size()]);
        document.Replace(text, round + 2);
      }
      ASSERT_EQ(AnswersOf(document), FreshAnswers(text)) << name << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace vell::lsp
