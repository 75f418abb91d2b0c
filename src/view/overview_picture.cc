/*
 * Lays out the whole picture once, in the constructor, as lists of panels, texts, city names and
 * legend samples with fixed pixel positions. DrawRow then paints any single row from those lists,
 * and SameAsRowAbove and Colors answer from the same lists without painting. The three must agree:
 * whatever DrawRow comes to draw has to be known to the other two as well.
 */
#include "view/overview_picture.h"

#include <algorithm>
#include <cstring>

#include "area/cell_kind.h"
#include "text/text.h"
#include "view/bitmap_font.h"

namespace vell {
namespace {

// What a marker looks like, for the legend.
const char* MarkerWord(PictureMarker marker) {
  switch (marker) {
    case PictureMarker::kNone:
      return "";
    case PictureMarker::kCentre:
      return "SQUARE";
    case PictureMarker::kFrame:
      return "FRAME";
    case PictureMarker::kCross:
      return "CROSS";
    case PictureMarker::kDiamond:
      return "DIAMOND";
    case PictureMarker::kDot:
      return "DOT";
  }
  // Reached only by a value that no case above names.
  return "";
}

// The legend's name of a kind, with what its cells carry: "CITY - SQUARE", or where the
// cells are large enough for their labels, "CITY - ITS NUMBER".
std::string LegendName(const KindInfo& look, char label) {
  std::string name = UpperCase(look.name);
  // A label on any kind but kCity is described as a sub-area's, so only cities and entrances may
  // have one.
  if (label) return name + (look.kind == kCity ? " - ITS NUMBER" : " - ITS SUB-AREA");
  if (look.marker != PictureMarker::kNone) name += std::string(" - ") + MarkerWord(look.marker);
  return name;
}

// The label a legend sample carries: that of the first city or entrance, where the
// areas' cells carry theirs.
char SampleLabel(const KindInfo& look, int scale) {
  // Detail 1 is a number to ask with. A result of 0 means that the cells carry no label at this
  // scale, and LegendName then names the marker instead.
  return CellLabel(MapCell{look.kind, 1}, scale);
}

}  // namespace

// Scale 8 gives dots of 4 pixels and city names in dots of 2; at scale 1 both would round to 0 and
// are held at 1. Members are initialised in the order of their declaration, so dot_ has to stay
// declared before text_height_, which is computed from it.
OverviewPicture::OverviewPicture(const Level& level, std::string title, PictureStyle style)
    : style_(style),
      dot_(std::max(1, style.scale / 2)),
      text_height_(kGlyphHeight * dot_),
      city_name_dot_(std::max(1, style.scale / 4)) {
  const int margin = 4 * dot_;
  int x = margin;
  int y = margin;
  // The title has to be the first text: the width below is measured from texts_[0].
  texts_.push_back({UpperCase(title), x, y});
  y += text_height_ + margin;

  std::vector<const Level::Area*> areas;
  if (level.main_area) areas.push_back(&*level.main_area);
  for (const Level::Area& area : level.sub_areas) areas.push_back(&area);
  int panel_height = 0;
  for (const Level::Area* area : areas) {
    texts_.push_back(
        {area->number == 0 ? "MAIN-AREA" : "SUB-AREA " + std::to_string(area->number), x, y});
    // The pictures are held by pointer, so those already made stay where they are when the vectors
    // grow, and the plain pointers in panel_pictures_ remain valid.
    area_pictures_.push_back(std::make_unique<AreaPicture>(area->grid, style.scale));
    const RowPicture* picture = area_pictures_.back().get();
    int cells_x = 0;
    int cells_y = 0;
    if (style.grid) {
      grid_pictures_.push_back(std::make_unique<GridPicture>(*picture, style.scale));
      cells_x = grid_pictures_.back()->area_x();
      cells_y = grid_pictures_.back()->area_y();
      picture = grid_pictures_.back().get();
    }
    panel_pictures_.push_back(picture);
    const int top = y + text_height_ + 2 * dot_;
    // The panel points at the grid inside `level`, so panels() may be followed to its grids only
    // while that level lives. Without a grid cells_x and cells_y are 0, and the first cell falls
    // on the panel's own corner.
    panels_.push_back({area->number, &area->grid, x, top, x + cells_x, top + cells_y});
    panel_height = std::max(panel_height, picture->height());
    x += picture->width() + margin;
  }
  // x already includes the margin after the last panel. The title wins where it is wider than the
  // areas, as it may be when the level has none.
  width_ = std::max(x, margin + TextWidth(texts_[0].text, dot_) + margin);
  y += text_height_ + 2 * dot_ + panel_height + margin;
  for (const Panel& panel : panels_) PlaceCityNames(level, panel);

  // The legend, in rows that wrap at the picture's width.
  std::vector<const KindInfo*> looks;
  for (const KindInfo& look : CellKinds()) looks.push_back(&look);
  looks.push_back(&TreasureInfo());
  x = margin;
  const size_t first_legend_text = texts_.size();
  for (const KindInfo* look : looks) {
    const char label = look == &TreasureInfo() ? 0 : SampleLabel(*look, style.scale);
    const std::string name = LegendName(*look, label);
    const int entry = text_height_ + 2 * dot_ + TextWidth(name, dot_);
    // An entry that starts a row is never moved, so one too wide for the picture gets a row to
    // itself and no empty row comes before it.
    if (x > margin && x + entry > width_ - margin) {
      x = margin;
      y += text_height_ + 2 * dot_;
    }
    samples_.push_back({look, label, x, y});
    texts_.push_back({name, x + text_height_ + 2 * dot_, y});
    x += entry + 4 * dot_;
  }
  // A legend wider than the areas (one entry alone on its row) widens the picture.
  for (size_t i = first_legend_text; i < texts_.size(); ++i) {
    // This runs after the wrapping, so a wider picture does not change the row breaks already
    // chosen.
    width_ = std::max(width_, texts_[i].x + TextWidth(texts_[i].text, dot_) + margin);
  }
  height_ = y + text_height_ + margin;
}

// Each cell of a city gets the name, so a city on three cells is named three times. A number that
// the city file does not define, or a city with an empty name, gets none.
void OverviewPicture::PlaceCityNames(const Level& level, const Panel& panel) {
  const int scale = style_.scale;
  const int dot = city_name_dot_;
  const int height = kGlyphHeight * dot;
  const int side = AreaGrid::kColumns * scale;
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      const MapCell cell = panel.grid->at(row, column);
      if (cell.kind != kCity) continue;
      const Level::City* city = level.FindCity(cell.detail);
      if (!city || city->record.CityName().empty()) continue;
      const std::string name = city->record.CityName();
      const int width = TextWidth(name, dot);
      const int cell_x = panel.cells_x + (column - 1) * scale;
      const int cell_y = panel.cells_y + (row - 1) * scale;
      // Right of the cell where it fits in the area, else left of it; a box of one dot
      // around the text.
      int x = cell_x + scale + 2 * dot;
      // At scale 8 the dot is 2. A city in column 1 has its name 12 pixels from the area's left
      // edge; in column 100 the name would start at 804, past the side of 800, so it ends at 788
      // instead, 4 pixels before the cell.
      if (x + width + dot > panel.cells_x + side) x = cell_x - 2 * dot - width;
      // A name too long for the left side too starts at the area's left edge and may cover its own
      // cell.
      x = std::max(x, panel.cells_x + dot);
      int y = cell_y + scale / 2 - height / 2;
      // Keeps the box inside the area in the first and last rows. std::clamp needs its lower bound
      // not above the upper one, so the area must be at least as tall as a name's box.
      y = std::clamp(y, panel.cells_y + dot, panel.cells_y + side - height - dot);
      city_names_.push_back({name, x, y});
    }
  }
}

// Later steps paint over earlier ones: the ground fills the row, then come the panels, and the
// city names with their boxes lie on top of the cells. `rgb` must have room for 3 * width_ bytes.
void OverviewPicture::DrawRow(int y, uint8_t* rgb) const {
  FillRow(rgb, 0, width_, kLabelBackground);
  for (size_t i = 0; i < panels_.size(); ++i) {
    const Panel& panel = panels_[i];
    const RowPicture& picture = *panel_pictures_[i];
    if (y >= panel.y && y < panel.y + picture.height())
      picture.DrawRow(y - panel.y, rgb + 3 * panel.x);
  }
  for (const Text& name : city_names_) {
    const int top = name.y - city_name_dot_;
    const int bottom = name.y + (kGlyphHeight + 1) * city_name_dot_;
    if (y < top || y >= bottom) continue;
    FillRow(rgb, name.x - city_name_dot_,
            std::min(width_, name.x + TextWidth(name.text, city_name_dot_) + city_name_dot_),
            kLabelBackground);
    DrawText(name.text, name.x, name.y, city_name_dot_, kLabelText, y, rgb, width_);
  }
  for (const Sample& sample : samples_) {
    if (y < sample.y || y >= sample.y + text_height_) continue;
    for (int x = 0; x < text_height_; ++x) {
      const Rgb color = CellPixel(*sample.look, sample.label, x, y - sample.y, text_height_);
      std::memcpy(rgb + 3 * (sample.x + x), color.data(), 3);
    }
  }
  for (const Text& text : texts_)
    DrawText(text.text, text.x, text.y, dot_, kLabelText, y, rgb, width_);
}

// A row that touches a text, a name's box or a sample counts as different without a look at its
// pixels. For a text at 10 that is 7 high this holds for y from 10 to 17, since at 17 the row
// above still belongs to the text.
bool OverviewPicture::SameAsRowAbove(int y) const {
  // Rows y - 1 and y: both within a text or neither, and each panel the same in both.
  auto across = [y](int top, int height) { return y >= top && y - 1 < top + height; };
  for (const Text& text : texts_) {
    if (across(text.y, text_height_)) return false;
  }
  for (const Text& name : city_names_) {
    if (across(name.y - city_name_dot_, (kGlyphHeight + 2) * city_name_dot_)) return false;
  }
  for (const Sample& sample : samples_) {
    if (across(sample.y, text_height_)) return false;
  }
  for (size_t i = 0; i < panels_.size(); ++i) {
    const RowPicture& picture = *panel_pictures_[i];
    const int row = y - panels_[i].y;
    // At a panel's first row, and at the row just below its last, one of the two rows is picture
    // and the other is not. Between them the picture answers for itself; further out the panel
    // touches neither row.
    if (row == 0 || row == picture.height()) return false;
    if (row > 0 && row < picture.height() && !picture.SameAsRowAbove(row)) return false;
  }
  return true;
}

// The cell colours are added apart from the panels' own because the legend shows every kind, also
// those that no area of this level contains.
std::vector<Rgb> OverviewPicture::Colors() const {
  std::vector<Rgb> colors = CellColors();
  for (const RowPicture* picture : panel_pictures_) AddColors(colors, picture->Colors());
  AddColors(colors, {kLabelBackground, kLabelText});
  return colors;
}

}  // namespace vell
