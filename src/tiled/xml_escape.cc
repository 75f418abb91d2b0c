/*
 * Copies the text byte by byte and replaces only &, <, > and the double quote, so UTF-8 letters
 * pass through unchanged.
 */
#include "tiled/xml_escape.h"

namespace vell {

std::string EscapeXmlAttribute(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace vell
