// The layers of src/: each folder includes only the folders that HACKING.md's table of
// layers allows it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Holds the quoted includes of the sources to the table in HACKING.md. LayerTable turns the
// table's rows into a map from a folder to the folders it may include, and each test builds that
// map anew from the file on disk. One test compares the map's keys with the folders that exist, in
// both directions; the other walks the tree and looks up the folder of each include it finds.
const std::filesystem::path kSource = VELL_SOURCE_DIR;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// HACKING.md's table: for each folder of src/, the folders it may include.
std::map<std::string, std::set<std::string>> LayerTable() {
  std::map<std::string, std::set<std::string>> table;
  std::istringstream lines(FileText(kSource / "HACKING.md"));
  // Captures the folder and the last cell, which can hold no bar: "| `src/lsp/` | `lsp` | Server |
  // map, text |" would give "lsp" and "map, text". Headings and prose do not match.
  const std::regex row(R"(^\| `src/([a-z]+)/` \| `[a-z_]+` \| .* \| ([^|]*) \|$)");
  const std::regex word("[a-z]+");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, row)) continue;
    std::set<std::string>& allowed = table[match[1]];
    // A folder may include itself without its row saying so, even where the last cell is empty.
    allowed.insert(match[1]);
    // The iterators below point into this string, so it has to outlive the loop.
    const std::string may = match[2];
    for (auto w = std::sregex_iterator(may.begin(), may.end(), word); w != std::sregex_iterator();
         ++w)
      allowed.insert(w->str());
  }
  return table;
}

TEST(IncludeLayersTest, TheTableNamesEveryFolderOfSrc) {
  const auto table = LayerTable();
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "src")) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(table.contains(entry.path().filename().string()))
        << "HACKING.md's table of layers has no row for src/" << entry.path().filename().string();
  }
  for (const auto& [folder, allowed] : table) {
    EXPECT_TRUE(std::filesystem::is_directory(kSource / "src" / folder))
        << "HACKING.md names src/" << folder << ", which does not exist";
  }
}

TEST(IncludeLayersTest, EveryFileIncludesOnlyTheFoldersItsLayerMay) {
  const auto table = LayerTable();
  const std::regex include(R"(^#include "([a-z_]+)/[^"]+")");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cc") continue;
    ++files;
    // The first part of the path decides, at whatever depth the file lies: src/lsp/a/b.cc counts
    // as lsp.
    const std::string folder =
        std::filesystem::relative(entry.path(), kSource / "src").begin()->string();
    const auto allowed = table.find(folder);
    if (allowed == table.end()) continue;  // the test above names it
    std::istringstream lines(FileText(entry.path()));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      std::smatch match;
      // Angle-bracket includes and quoted names without a folder do not match, so they pass.
      if (std::regex_search(line, match, include) && !allowed->second.contains(match[1])) {
        ADD_FAILURE() << std::filesystem::relative(entry.path(), kSource).string() << ":" << number
                      << " includes " << match[1] << "/, which src/" << folder
                      << " may not include (HACKING.md)";
      }
    }
  }
  // Without this, a wrong root or a filter that matches nothing could pass with no include
  // checked.
  EXPECT_GT(files, 100) << "the sources of src/ were not found";
}

}  // namespace
