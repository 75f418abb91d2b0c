#ifndef VELL_RUNTIME_HIDDEN_NAME_H_
#define VELL_RUNTIME_HIDDEN_NAME_H_

#include <string>
#include <string_view>

namespace vell {

// A hidden name beside the file `path`, in its folder: "levels/.LEV1.CTY.spare" for
// "levels/LEV1.CTY" and the tag "spare". The name always fits the folder's limit on the
// length of a name (255 bytes on most file systems), so that a file whose own name is near
// the limit still has one: where the whole name would be too long, the file's name is cut
// and an 8-digit hash of all of it takes the place of the rest ("..~3f2a9c01.spare"). The
// same path and tag always give the same name.
std::string HiddenNameBeside(const std::string& path, std::string_view tag);

}  // namespace vell

#endif  // VELL_RUNTIME_HIDDEN_NAME_H_
