#ifndef VELL_RUNTIME_FINAL_NAME_H_
#define VELL_RUNTIME_FINAL_NAME_H_

#include <string>

namespace vell {

// Follows the symbolic links that `path` names to the name of the file they lead to, which
// need not exist (a link to a file not made yet leads to where it will be). Only the last
// part of a name is followed: the folders before it lead to the same place for the file and
// for a temporary file beside it. False for a link that cannot be read or a loop of links.
bool FinalName(const std::string& path, std::string& name);

}  // namespace vell

#endif  // VELL_RUNTIME_FINAL_NAME_H_
