#include "view/overview_picture.h"

#include <algorithm>
#include <cstring>

#include "area/cell_kind.h"
#include "text/text.h"
#include "view/area_picture.h"
#include "view/bitmap_font.h"

namespace vell {

OverviewPicture::OverviewPicture(const Level& level, std::string title, int scale)
    : scale_(scale), dot_(std::max(1, scale / 2)), text_height_(kGlyphHeight * dot_) {
  const int margin = 4 * dot_;
  const int side = AreaGrid::kColumns * scale;
  int x = margin;
  int y = margin;
  texts_.push_back({UpperCase(title), x, y});
  y += text_height_ + margin;

  std::vector<const Level::Area*> areas;
  if (level.main_area) areas.push_back(&*level.main_area);
  for (const Level::Area& area : level.sub_areas) areas.push_back(&area);
  for (const Level::Area* area : areas) {
    texts_.push_back(
        {area->number == 0 ? "MAIN-AREA" : "SUB-AREA " + std::to_string(area->number), x, y});
    panels_.push_back({area->number, &area->grid, x, y + text_height_ + 2 * dot_});
    x += side + margin;
  }
  width_ = std::max(x, margin + TextWidth(texts_[0].text, dot_) + margin);
  y += text_height_ + 2 * dot_ + (areas.empty() ? 0 : side) + margin;

  // The legend, in rows that wrap at the picture's width.
  std::vector<const KindInfo*> looks;
  for (const KindInfo& look : CellKinds()) looks.push_back(&look);
  looks.push_back(&TreasureInfo());
  x = margin;
  for (const KindInfo* look : looks) {
    const std::string name = UpperCase(look->name);
    const int entry = text_height_ + 2 * dot_ + TextWidth(name, dot_);
    if (x > margin && x + entry > width_ - margin) {
      x = margin;
      y += text_height_ + 2 * dot_;
    }
    samples_.push_back({look, x, y});
    texts_.push_back({name, x + text_height_ + 2 * dot_, y});
    x += entry + 4 * dot_;
  }
  height_ = y + text_height_ + margin;
}

void OverviewPicture::DrawRow(int y, uint8_t* rgb) const {
  FillRow(rgb, 0, width_, kOverviewBackground);
  for (const Panel& panel : panels_) {
    const AreaPicture area(*panel.grid, scale_);
    if (y >= panel.y && y < panel.y + area.height()) area.DrawRow(y - panel.y, rgb + 3 * panel.x);
  }
  for (const Sample& sample : samples_) {
    if (y < sample.y || y >= sample.y + text_height_) continue;
    for (int x = 0; x < text_height_; ++x) {
      const Rgb color = CellPixel(*sample.look, x, y - sample.y, text_height_);
      std::memcpy(rgb + 3 * (sample.x + x), color.data(), 3);
    }
  }
  for (const Text& text : texts_) {
    if (y < text.y || y >= text.y + text_height_) continue;
    const int dot_y = (y - text.y) / dot_;
    for (size_t i = 0; i < text.text.size(); ++i) {
      const int glyph_x = text.x + static_cast<int>(i) * kGlyphAdvance * dot_;
      for (int dot_x = 0; dot_x < kGlyphWidth; ++dot_x) {
        if (!GlyphDot(text.text[i], dot_x, dot_y)) continue;
        const int from = glyph_x + dot_x * dot_;
        FillRow(rgb, std::max(0, from), std::min(width_, from + dot_), kOverviewText);
      }
    }
  }
}

}  // namespace vell
