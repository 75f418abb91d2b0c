/*
 * Writes a compiled example level as PNG files, whole or as a diff against a changed copy, and
 * checks what lands on disk. Each test gets its own scratch folder and level, makes one write and
 * compares the returned paths and error text with the files in the folder or their decoded pixels.
 * The failure cases block the write beforehand, with a folder, a plain file or a full disk in the
 * way.
 */
#include "view/png_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/decoded_png.h"
#include "support/small_disk.h"
#include "view/area_picture.h"
#include "view/view_level.h"

namespace vell {
namespace {

// Sorted because a directory iterator gives its entries in no set order. Subfolders are listed
// too, but not what is in them.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PngViewTest : public testing::Test {
 protected:
  PngViewTest() : level_(test::CompiledExample(folder_)) {}
  // Must stay declared before level_: members are initialised in declaration order, and the level
  // is compiled with this folder.
  test::ScratchFolder folder_;
  Level level_;
};

TEST_F(PngViewTest, WritesEachAreaAndAnOverviewIntoAFolderItMakes) {
  const std::filesystem::path images = folder_ / "pictures/of/LEV1";
  const PngsWritten written = WriteLevelPngs(images.string(), level_, Selection{}, {2});
  ASSERT_EQ(written.error, "");
  // Paths come in the order of writing, sub-areas first and the overview last; the folder listing
  // below is alphabetical instead.
  EXPECT_EQ(written.paths,
            (std::vector<std::string>{
                (images / "LEV1-SUB1.png").string(), (images / "LEV1-SUB2.png").string(),
                (images / "LEV1-SUB3.png").string(), (images / "LEV1-MAIN.png").string(),
                (images / "LEV1-OVERVIEW.png").string()}));
  EXPECT_EQ(FilesIn(images),
            (std::vector<std::string>{"LEV1-MAIN.png", "LEV1-OVERVIEW.png", "LEV1-SUB1.png",
                                      "LEV1-SUB2.png", "LEV1-SUB3.png"}));
  const test::DecodedPng main = test::DecodePng(test::ReadFile(images / "LEV1-MAIN.png"));
  // 100 cells at 2 pixels each.
  EXPECT_EQ(main.width, 200);
  EXPECT_EQ(main.height, 200);
  // Files as the user's own: readable by all, as the umask allows.
  EXPECT_EQ(std::filesystem::status(images / "LEV1-MAIN.png").permissions() &
                std::filesystem::perms::others_read,
            std::filesystem::perms::others_read);
}

TEST_F(PngViewTest, ASelectedAreaHasNoOverview) {
  // Area 0 is the main area.
  const PngsWritten written =
      WriteLevelPngs(folder_.path().string(), level_, Selection{std::nullopt, 0}, {kDefaultScale});
  EXPECT_EQ(written.paths, std::vector<std::string>{(folder_ / "LEV1-MAIN.png").string()});
}

TEST_F(PngViewTest, AFailedImageLeavesNoFileAndTheOnesBeforeItStay) {
  const std::filesystem::path images = folder_ / "images";
  // A folder where the second image would be: it cannot take that name.
  std::filesystem::create_directories(images / "LEV1-SUB2.png");
  const PngsWritten written = WriteLevelPngs(images.string(), level_, Selection{}, {1});
  EXPECT_EQ(written.paths, std::vector<std::string>{(images / "LEV1-SUB1.png").string()});
  EXPECT_EQ(written.error, (images / "LEV1-SUB2.png").string() + ": is a folder, not a file");
  // The second name is the blocking folder itself. No later area follows it, so writing stops at
  // the first failure.
  EXPECT_EQ(FilesIn(images), (std::vector<std::string>{"LEV1-SUB1.png", "LEV1-SUB2.png"}));
  EXPECT_TRUE(std::filesystem::is_directory(images / "LEV1-SUB2.png"));
}

TEST_F(PngViewTest, AFolderThatCannotBeMadeIsNamed) {
  // A plain file named "images" keeps the folder "images/LEV1" from being made.
  folder_.Write("images", "a file where the folder would be");
  const PngsWritten written =
      WriteLevelPngs((folder_ / "images/LEV1").string(), level_, Selection{}, {1});
  EXPECT_TRUE(written.paths.empty());
  // Only the path and colon are compared; the reason after them is left open.
  EXPECT_TRUE(written.error.starts_with((folder_ / "images/LEV1").string() + ": "))
      << written.error;
}

TEST_F(PngViewTest, AFullDiskLeavesNoFile) {
  test::SmallDisk disk(256);
  if (!disk.mounted()) GTEST_SKIP() << "a small disk needs root to be mounted";
  // Filled before the write, so that already the first image fails.
  disk.Fill();
  const PngsWritten written =
      WriteLevelPngs(disk.folder().path().string(), level_, Selection{}, {4});
  EXPECT_TRUE(written.paths.empty());
  EXPECT_EQ(written.error,
            (disk.folder() / "LEV1-SUB1.png").string() + ": No space left on device");
  // Looks for the prefix anywhere in a name, so whatever else is on the disk does not matter.
  for (const std::string& name : FilesIn(disk.folder().path()))
    EXPECT_EQ(name.find("LEV1-"), std::string::npos) << name;
}

TEST_F(PngViewTest, DiffImagesAreWrittenForTheAreasWhoseCellsChanged) {
  Level changed = level_;
  // Index 1 is sub-area 2, the one area that differs.
  changed.sub_areas[1].grid.at(5, 5) = MapCell{1, 0};
  const PngsWritten written =
      WriteDiffPngs(folder_.path().string(), level_, changed, Selection{}, {4});
  ASSERT_EQ(written.error, "");
  EXPECT_EQ(written.paths, std::vector<std::string>{(folder_ / "LEV1-SUB2-DIFF.png").string()});
  const test::DecodedPng picture = test::DecodePng(folder_.Read("LEV1-SUB2-DIFF.png"));
  ASSERT_EQ(picture.width, 400);
  // Cell 5,5 starts at pixel (5 - 1) * 4 = 16; 2 more is its middle.
  EXPECT_EQ(picture.At(4 * 4 + 2, 4 * 4 + 2), (test::Color{40, 90, 200}));  // the new water
  // Mountain is 130, 120, 110; one third of it with two thirds white gives 213, 210, 206, rounded
  // down.
  EXPECT_EQ(picture.At(2, 2), (test::Color{213, 210, 206}));                // faded mountain
  EXPECT_TRUE(
      WriteDiffPngs(folder_.path().string(), level_, level_, Selection{}, {4}).paths.empty());
}

}  // namespace
}  // namespace vell
