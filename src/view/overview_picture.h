#ifndef VELL_VIEW_OVERVIEW_PICTURE_H_
#define VELL_VIEW_OVERVIEW_PICTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "area/cell_kind.h"
#include "runtime/png_picture.h"
#include "view/area_picture.h"
#include "view/grid_picture.h"
#include "view/level.h"

namespace vell {

// The whole level in one picture: its title, then the main area and the sub-areas side
// by side, each labelled ("MAIN-AREA", "SUB-AREA 1"), drawn in `style` (with its grid,
// if asked), the name of each city the city file defines beside each cell of its digit,
// and under them a legend of every kind's colour and marker. Labels are drawn in the
// built-in font, in dots of half a cell (at least one pixel); the names of the cities in
// dots of a quarter of a cell, on the ground colour.
class OverviewPicture : public RowPicture {
 public:
  OverviewPicture(const Level& level, std::string title, PictureStyle style);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void DrawRow(int y, uint8_t* rgb) const override;
  std::vector<Rgb> Colors() const override;
  bool SameAsRowAbove(int y) const override;

  // Where each area stands: its number (0 the main area), the top left pixel of its
  // picture and that of its first cell (the same without a grid).
  struct Panel {
    int number;
    const AreaGrid* grid;
    int x;
    int y;
    int cells_x;
    int cells_y;
  };
  const std::vector<Panel>& panels() const { return panels_; }

  struct Text {
    std::string text;
    int x;
    int y;
  };
  // The title, the labels and the legend's names, where they stand.
  const std::vector<Text>& texts() const { return texts_; }
  // The names of the cities beside their cells, in dots of city_name_dot() pixels, each
  // on a box of the ground colour one dot larger on every side.
  const std::vector<Text>& city_names() const { return city_names_; }
  int city_name_dot() const { return city_name_dot_; }

  // A legend entry's sample: a cell of the kind, `size` pixels square, with the label or
  // the marker that the areas' cells have at this scale.
  struct Sample {
    const KindInfo* look;
    char label;
    int x;
    int y;
  };
  const std::vector<Sample>& samples() const { return samples_; }
  int sample_size() const { return text_height_; }
  int dot() const { return dot_; }

 private:
  void PlaceCityNames(const Level& level, const Panel& panel);

  PictureStyle style_;
  int dot_;          // pixels a dot of the font
  int text_height_;  // pixels a line of text
  int city_name_dot_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Panel> panels_;
  std::vector<std::unique_ptr<AreaPicture>> area_pictures_;
  std::vector<std::unique_ptr<GridPicture>> grid_pictures_;
  std::vector<const RowPicture*> panel_pictures_;  // in the order of panels_
  std::vector<Text> texts_;
  std::vector<Text> city_names_;
  std::vector<Sample> samples_;
};

}  // namespace vell

#endif  // VELL_VIEW_OVERVIEW_PICTURE_H_
