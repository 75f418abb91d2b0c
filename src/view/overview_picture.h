#ifndef VELL_VIEW_OVERVIEW_PICTURE_H_
#define VELL_VIEW_OVERVIEW_PICTURE_H_

#include <string>
#include <vector>

#include "area/cell_kind.h"
#include "runtime/png_picture.h"
#include "view/level.h"

namespace vell {

// The whole level in one picture: its title, then the main area and the sub-areas side
// by side, each labelled ("MAIN-AREA", "SUB-AREA 1"), at `scale` pixels a cell, and under
// them a legend of every kind's colour and marker. Labels are drawn in the built-in
// font, in dots of half a cell (at least one pixel).
class OverviewPicture : public RowPicture {
 public:
  OverviewPicture(const Level& level, std::string title, int scale);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void DrawRow(int y, uint8_t* rgb) const override;

  // Where each area stands: its number (0 the main area) and its top left pixel.
  struct Panel {
    int number;
    const AreaGrid* grid;
    int x;
    int y;
  };
  const std::vector<Panel>& panels() const { return panels_; }

  struct Text {
    std::string text;
    int x;
    int y;
  };
  // The title, the labels and the legend's names, where they stand.
  const std::vector<Text>& texts() const { return texts_; }

  // A legend entry's sample: a cell of the kind, `size` pixels square.
  struct Sample {
    const KindInfo* look;
    int x;
    int y;
  };
  const std::vector<Sample>& samples() const { return samples_; }
  int sample_size() const { return text_height_; }
  int dot() const { return dot_; }

 private:
  int scale_;
  int dot_;          // pixels a dot of the font
  int text_height_;  // pixels a line of text
  int width_ = 0;
  int height_ = 0;
  std::vector<Panel> panels_;
  std::vector<Text> texts_;
  std::vector<Sample> samples_;
};

// The colours of the overview: its background and its text.
inline constexpr Rgb kOverviewBackground = {32, 34, 40};
inline constexpr Rgb kOverviewText = {235, 235, 235};

}  // namespace vell

#endif  // VELL_VIEW_OVERVIEW_PICTURE_H_
