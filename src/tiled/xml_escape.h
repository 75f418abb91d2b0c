#ifndef VELL_TILED_XML_ESCAPE_H_
#define VELL_TILED_XML_ESCAPE_H_

#include <string>
#include <string_view>

namespace vell {

// `text` as it stands inside a double-quoted XML attribute value.
std::string EscapeXmlAttribute(std::string_view text);

}  // namespace vell

#endif  // VELL_TILED_XML_ESCAPE_H_
