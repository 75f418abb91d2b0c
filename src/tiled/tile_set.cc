/*
 * Turns glyphs into tile ids and map cells, and writes a tileset as Tiled's XML. What a tile
 * stands for is worked out anew at each call: its glyph is looked up for both kinds of area and
 * the two cells are compared. The XML numbers its tiles by their place in the tileset's glyph
 * string, which is also how an id is looked up, so the file and the lookup agree.
 */
#include "tiled/tile_set.h"

#include "area/cell_kind.h"
#include "tiled/xml_escape.h"

namespace vell {

const VellmarchTileset& TilesetOf(AreaKind kind) {
  return kind == AreaKind::kMainArea ? kMainAreaTileset : kSubAreaTileset;
}

// The id is the glyph's index, so it means nothing without its tileset: "M" is tile 2 of the main
// area's tileset and tile 3 of the sub-areas'. The match is exact, and a lower case letter gives
// -1. So does 0, the mark of a tile without a glyph.
int TileIdOf(const VellmarchTileset& tileset, char glyph) {
  const size_t at = tileset.glyphs.find(glyph);
  return at == std::string_view::npos || glyph == '\0' ? -1 : static_cast<int>(at);
}

// The shared tileset holds the whole of kTileGlyphs, so this answers for both kinds of area at
// once.
bool IsTileGlyph(char glyph) { return TileIdOf(kSharedTileset, glyph) >= 0; }

TileMeaning MeaningOfTile(char glyph) {
  // A plain char may be signed; without the cast a byte above 127 could reach the lookup as a
  // negative number.
  const unsigned char byte = static_cast<unsigned char>(glyph);
  const MapCell sub_area = LookUpGlyph(byte, AreaKind::kSubArea).cell;
  const MapCell main_area = LookUpGlyph(byte, AreaKind::kMainArea).cell;
  TileMeaning meaning{};
  // A glyph that gives plain grass in one kind of area stands for its cell in the other.
  if (sub_area == main_area) {
    meaning.cell = sub_area;
    meaning.areas = "sub-areas and main area";
    meaning.in_sub_area = meaning.in_main_area = true;
  } else if (sub_area == kDefaultCell) {
    meaning.cell = main_area;
    meaning.areas = "main area";
    meaning.in_main_area = true;
  } else {
    // The main area's cell is dropped here. A glyph with two different cells, neither of them
    // grass, would be described by its sub-area cell alone.
    meaning.cell = sub_area;
    meaning.areas = "sub-areas";
    meaning.in_sub_area = true;
  }
  // A cell whose kind has no entry still gets a name, "kind" and its number.
  const KindInfo* kind = KindOfCell(meaning.cell);
  meaning.name = kind ? kind->name : "kind " + std::to_string(meaning.cell.kind);
  // Tiles of these kinds would share one name without their detail.
  if (meaning.cell.kind == kEntrance) {
    meaning.name += " to sub-area " + std::to_string(meaning.cell.detail);
  } else if (meaning.cell.kind == kCity || meaning.cell.kind == kSpecial) {
    meaning.name += " " + std::to_string(meaning.cell.detail);
  }
  return meaning;
}

bool TileBelongsIn(char glyph, AreaKind kind) {
  const TileMeaning meaning = MeaningOfTile(glyph);
  return kind == AreaKind::kSubArea ? meaning.in_sub_area : meaning.in_main_area;
}

// The picture's size follows from the glyph count: 24 glyphs in 6 columns make 4 rows, so 192 by
// 128 pixels. The tileset's name and image file go in unescaped, so they must hold no character
// that XML reserves.
std::string TilesetXml(const VellmarchTileset& tileset) {
  const int image_width = tileset.columns * kTilePixels;
  const int image_height = tileset.rows() * kTilePixels;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<tileset version=\"1.8\" name=\"" + std::string(tileset.name) + "\" tilewidth=\"" +
         std::to_string(kTilePixels) + "\" tileheight=\"" + std::to_string(kTilePixels) +
         "\" tilecount=\"" + std::to_string(tileset.tile_count()) + "\" columns=\"" +
         std::to_string(tileset.columns) + "\">\n";
  xml += " <image source=\"" + std::string(tileset.image_file) + "\" width=\"" +
         std::to_string(image_width) + "\" height=\"" + std::to_string(image_height) + "\"/>\n";
  for (int id = 0; id < tileset.tile_count(); ++id) {
    const char glyph = tileset.glyphs[static_cast<size_t>(id)];
    const TileMeaning meaning = MeaningOfTile(glyph);
    // In the order of their names, as Tiled writes them, so that a tileset saved again by
    // Tiled keeps its properties where they were.
    xml += " <tile id=\"" + std::to_string(id) + "\">\n  <properties>\n";
    xml += "   <property name=\"areas\" value=\"" + EscapeXmlAttribute(meaning.areas) + "\"/>\n";
    xml += "   <property name=\"detail\" type=\"int\" value=\"" +
           std::to_string(meaning.cell.detail) + "\"/>\n";
    // The glyph itself can be "<", which would break the attribute if it were not escaped.
    xml += "   <property name=\"glyph\" value=\"" + EscapeXmlAttribute(std::string(1, glyph)) +
           "\"/>\n";
    xml += "   <property name=\"kind\" type=\"int\" value=\"" + std::to_string(meaning.cell.kind) +
           "\"/>\n";
    xml += "   <property name=\"name\" value=\"" + EscapeXmlAttribute(meaning.name) + "\"/>\n";
    xml += "  </properties>\n </tile>\n";
  }
  xml += "</tileset>\n";
  return xml;
}

}  // namespace vell
