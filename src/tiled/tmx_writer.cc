/*
 * Builds a whole map as one string, the header first and then the cells row by row. The fixed
 * numbers depend on each other: the only layer has id 1, so nextlayerid is 2, and the tileset's
 * firstgid is 1, so tile 0 of the tileset is written as 1.
 */
#include "tiled/tmx_writer.h"

#include "tiled/map_base.h"
#include "tiled/tile_set.h"
#include "tiled/xml_escape.h"

namespace vell {

std::string TmxOfTiles(const TileGrid& tiles, AreaKind kind, std::string_view layer_name,
                       std::string_view base) {
  const VellmarchTileset& tileset = TilesetOf(kind);
  const std::string side = std::to_string(AreaGrid::kColumns);
  const std::string pixels = std::to_string(kTilePixels);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml.reserve(40000 + base.size());
  xml += "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
         side + "\" height=\"" + side + "\" tilewidth=\"" + pixels + "\" tileheight=\"" + pixels +
         "\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n";
  // `base` and the layer name come from the caller and are escaped, as a quote in them would end
  // the attribute early.
  xml += " <properties>\n  <property name=\"" + std::string(kBaseProperty) + "\" value=\"" +
         EscapeXmlAttribute(base) + "\"/>\n </properties>\n";
  xml += " <tileset firstgid=\"1\" source=\"" + std::string(tileset.file) + "\"/>\n";
  xml += " <layer id=\"1\" name=\"" + EscapeXmlAttribute(layer_name) + "\" width=\"" + side +
         "\" height=\"" + side + "\">\n";
  xml += "  <data encoding=\"csv\">\n";
  for (int row = 1; row <= AreaGrid::kRows; ++row) {
    for (int column = 1; column <= AreaGrid::kColumns; ++column) {
      // Global tile ids count from the tileset's firstgid, 1.
      xml += std::to_string(TileIdOf(tileset, tiles.at(row, column)) + 1);
      // A comma follows each number but the very last: the end of a row still needs one, so 10000
      // cells have 9999 commas.
      if (column < AreaGrid::kColumns || row < AreaGrid::kRows) xml += ',';
    }
    xml += '\n';
  }
  xml += "</data>\n </layer>\n</map>\n";
  return xml;
}

}  // namespace vell
