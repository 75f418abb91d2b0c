/*
 * Appends an extension to the base name, bare for messages or under the folder.
 */
#include "runtime/base_name.h"

namespace vell {

std::string BaseName::Text(std::string_view extension) const {
  std::string text = text_;
  text += extension;
  return text;
}

std::string BaseName::Path(std::string_view extension) const {
  return (folder_ / Text(extension)).string();
}

}  // namespace vell
