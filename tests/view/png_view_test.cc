#include "view/png_view.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <string>
#include <vector>

#include "view/view_level.h"

namespace vell {
namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = static_cast<size_t>((y * width + x) * 3);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Reads a PNG back with libpng's own decoder.
Image Decode(const std::string& bytes) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  Image decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) return {};
  return decoded;
}

// The colour of the centre of cell (row, column): cells are 4 pixels square.
std::array<int, 3> CellColor(const Image& image, int row, int column) {
  return image.At((column - 1) * 4 + 2, (row - 1) * 4 + 2);
}

TEST(PngViewTest, TheExampleMainAreaDecodesToTheKindColours) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  std::string error;
  const std::string written = WriteAreaPngs(folder.path().string(), level, Selection{}, error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(written, (folder / "LEV1-SUB1.png").string() + "\n" +
                         (folder / "LEV1-SUB2.png").string() + "\n" +
                         (folder / "LEV1-SUB3.png").string() + "\n" +
                         (folder / "LEV1-MAIN.png").string() + "\n");
  const Image main = Decode(folder.Read("LEV1-MAIN.png"));
  ASSERT_EQ(main.width, 400);
  ASSERT_EQ(main.height, 400);
  // The palette as the README gives it.
  EXPECT_EQ(CellColor(main, 1, 1), (std::array<int, 3>{40, 90, 200}));     // water
  EXPECT_EQ(CellColor(main, 1, 100), (std::array<int, 3>{100, 170, 70}));  // grass
  EXPECT_EQ(CellColor(main, 51, 31), (std::array<int, 3>{220, 30, 30}));   // city 1
  EXPECT_EQ(CellColor(main, 36, 78), (std::array<int, 3>{220, 30, 30}));   // city 2
  EXPECT_EQ(CellColor(main, 31, 71), (std::array<int, 3>{50, 50, 50}));    // the keep's wall
  EXPECT_EQ(CellColor(main, 21, 61), (std::array<int, 3>{250, 140, 0}));   // entrance A
  EXPECT_EQ(CellColor(main, 53, 53), (std::array<int, 3>{0, 200, 200}));   // ")"
  EXPECT_EQ(CellColor(main, 54, 54), (std::array<int, 3>{0, 120, 160}));   // "("
  const Image sub = Decode(folder.Read("LEV1-SUB1.png"));
  EXPECT_EQ(CellColor(sub, 51, 51), (std::array<int, 3>{200, 0, 200}));  // the exit
  EXPECT_EQ(CellColor(sub, 56, 51), (std::array<int, 3>{220, 30, 30}));  // city 4
  EXPECT_EQ(CellColor(sub, 1, 1), (std::array<int, 3>{130, 120, 110}));  // mountain
}

TEST(PngViewTest, AFolderThatIsNotThereIsAnError) {
  test::ScratchFolder folder;
  const Level level = test::CompiledExample(folder);
  std::string error;
  WriteAreaPngs((folder / "missing").string(), level, Selection{std::nullopt, 0}, error);
  EXPECT_NE(error.find("missing/LEV1-MAIN.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace vell
