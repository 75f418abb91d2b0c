// The documents the server holds, and the names its messages give them.

#include "lsp/document_store.h"

#include <gtest/gtest.h>

#include <string>

namespace vell::lsp {
namespace {

// The name is used as the end of the test's name, so it must be unique and hold no blanks or dots.
struct NameCase {
  const char* name;
  std::string uri;
  std::string file_name;
};

class FileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, IsTheLastPartOfTheUriDecoded) {
  EXPECT_EQ(FileNameOf(GetParam().uri), GetParam().file_name);
}

// An escape that is cut short or not hexadecimal stays as written: "LEV%2" is kept whole. A query
// or fragment is cut off, and an empty last part gives "untitled". In the expected bytes a \x
// escape runs on over hex digits, so a letter from A to F right after one would need a split
// literal; the T of TOILE ends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameTest,
    testing::Values(NameCase{"Plain", "file:///levels/LEV1.MAP", "LEV1.MAP"},
                    NameCase{"Blank", "file:///my%20levels/LEV%201.MAP", "LEV 1.MAP"},
                    NameCase{"Utf8", "file:///levels/%C3%89TOILE.MAP", "\xC3\x89TOILE.MAP"},
                    NameCase{"LowerCaseHex", "file:///a/%c3%a9.map", "\xC3\xA9.map"},
                    NameCase{"NoEscape", "file:///a/100%.MAP", "100%.MAP"},
                    NameCase{"CutEscape", "file:///a/LEV%2", "LEV%2"},
                    NameCase{"NotHex", "file:///a/%ZZ1.MAP", "%ZZ1.MAP"},
                    NameCase{"Query", "file:///a/LEV1.MAP?x=1", "LEV1.MAP"},
                    NameCase{"Fragment", "file:///a/LEV1.MAP#top", "LEV1.MAP"},
                    NameCase{"NoSlash", "untitled:Untitled-1", "untitled:Untitled-1"},
                    NameCase{"EndsWithSlash", "file:///levels/", "untitled"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentStoreTest, OpensAtMostTheLimitAndReopensWhatItHolds) {
  DocumentStore store;
  for (size_t i = 0; i < kMaxDocuments; ++i) {
    ASSERT_NE(store.Open("file:///" + std::to_string(i), 1, "HALT"), nullptr);
  }
  EXPECT_EQ(store.Open("file:///more", 1, "HALT"), nullptr);
  // The store is full here, yet a name it already holds can be opened again: that takes no new
  // place and replaces version and text.
  Document* again = store.Open("file:///0", 7, "DEFMAP");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->version(), 7);
  EXPECT_EQ(store.Find("file:///0")->text(), "DEFMAP");
  // Closing one document frees its place, so the name refused above is now accepted.
  store.Close("file:///1");
  EXPECT_EQ(store.Find("file:///1"), nullptr);
  EXPECT_NE(store.Open("file:///more", 1, "HALT"), nullptr);
}

}  // namespace
}  // namespace vell::lsp
