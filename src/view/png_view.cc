/*
 * Draws areas as pictures and writes them as PNG files into one folder. Both public functions hand
 * their pictures to a PngWriter, which remembers the first error and ignores the writes after it,
 * so neither checks between images. Sub-areas come first, then the main area, then the overview,
 * and the returned paths keep that order.
 */
#include "view/png_view.h"

#include <filesystem>
#include <system_error>

#include "runtime/ctrl_break.h"
#include "runtime/whole_file.h"
#include "view/area_picture.h"
#include "view/grid_picture.h"
#include "view/overview_picture.h"

namespace vell {
namespace {

// The level's name may carry folders, which must not lead the images out of the target folder:
// "maps/HARBOR" gives "HARBOR".
std::string StemOf(const Level& level) {
  return std::filesystem::path(level.name).filename().string();
}

// For the stem "HARBOR", number 2 and no suffix give "HARBOR-SUB2.png"; number 0 and "-DIFF" give
// "HARBOR-MAIN-DIFF.png".
std::string AreaFileName(const std::string& stem, int number, const char* suffix) {
  return stem + (number == 0 ? "-MAIN" : "-SUB" + std::to_string(number)) + suffix + ".png";
}

// Writes `bytes` as the file `path` through a new file beside it, so that a failure leaves
// no file and an old one as it was; returns the problem, if any.
std::string Replaced(const std::string& path, const std::string& bytes) {
  std::string error;
  return ReplaceWholeFile(path, bytes, error) ? std::string() : error;
}

// Collects the paths written and the first error. Once set, by the constructor or by Write, the
// error is not cleared, and each later Write returns at once.
class PngWriter {
 public:
  explicit PngWriter(const std::string& folder) : folder_(folder) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // A folder that is there already is no error.
    if (error) written_.error = folder + ": " + error.message();
  }

  // Writes the area picture `area` as `name` in the folder, with a grid when `style` asks
  // for one, unless an earlier one failed.
  void WriteArea(const std::string& name, const AreaPicture& area, PictureStyle style) {
    if (style.grid) {
      Write(name, GridPicture(area, style.scale));
    } else {
      Write(name, area);
    }
  }

  // Writes `picture` as `name` in the folder, unless an earlier one failed.
  void Write(const std::string& name, const RowPicture& picture) {
    if (!written_.error.empty()) return;
    // Checked before each image is encoded, so a break between two images leaves the finished ones
    // in place.
    ThrowIfCtrlBreak();
    const std::string path = (folder_ / name).string();
    const std::string bytes = EncodePng(picture);
    written_.error =
        bytes.empty() ? path + ": the picture cannot be encoded" : Replaced(path, bytes);
    if (written_.error.empty()) written_.paths.push_back(path);
  }

  // Moves the result out, so it is to be called once, after the last write.
  PngsWritten Result() { return std::move(written_); }

 private:
  std::filesystem::path folder_;
  PngsWritten written_;
};

}  // namespace

PngsWritten WriteLevelPngs(const std::string& folder, const Level& level,
                           const Selection& selection, PictureStyle style) {
  PngWriter writer(folder);
  const std::string stem = StemOf(level);
  for (const Level::Area& area : level.sub_areas) {
    if (selection.ShowsArea(area.number)) {
      writer.WriteArea(AreaFileName(stem, area.number, ""), AreaPicture(area.grid, style.scale),
                       style);
    }
  }
  if (level.main_area && selection.ShowsArea(0)) {
    writer.WriteArea(AreaFileName(stem, 0, ""), AreaPicture(level.main_area->grid, style.scale),
                     style);
  }
  // The overview shows the level as a whole, so it is left out when one city or area was asked
  // for, and when there is no area to draw.
  if (selection.Everything() && (level.main_area || !level.sub_areas.empty()))
    writer.Write(stem + "-OVERVIEW.png", OverviewPicture(level, stem, style));
  return writer.Result();
}

PngsWritten WriteDiffPngs(const std::string& folder, const Level& old_level, const Level& new_level,
                          const Selection& selection, PictureStyle style) {
  PngWriter writer(folder);
  const std::string stem = StemOf(new_level);
  for (int number : {1, 2, 3, 0}) {
    const Level::Area* old_area = old_level.FindArea(number);
    const Level::Area* new_area = new_level.FindArea(number);
    if (!selection.ShowsArea(number) || !old_area || !new_area) continue;
    ChangedCells changed;
    for (int row = 1; row <= AreaGrid::kRows; ++row) {
      for (int column = 1; column <= AreaGrid::kColumns; ++column) {
        // Cells are numbered row by row from 0: row 2, column 1 is 100, and row 100, column 100 is
        // 9999.
        changed[static_cast<size_t>((row - 1) * AreaGrid::kColumns + column - 1)] =
            old_area->grid.at(row, column) != new_area->grid.at(row, column);
      }
    }
    // An unchanged area gets no file, so no paths and no error together mean that no compared cell
    // differed.
    if (changed.any()) {
      writer.WriteArea(AreaFileName(stem, number, "-DIFF"),
                       AreaPicture(new_area->grid, style.scale, &changed), style);
    }
  }
  return writer.Result();
}

}  // namespace vell
