/*
 * Resolves a chain of symbolic links one hop at a time, rewriting the name until lstat finds
 * something that is no link.
 */
#include "runtime/final_name.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vell {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr size_t kMaxLinkLength = 4096;

}  // namespace

bool FinalName(const std::string& path, std::string& name) {
  name = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status;
    // A missing name is a success: a dangling link ends here.
    if (::lstat(name.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISLNK(status.st_mode)) return true;
    std::string link(kMaxLinkLength, '\0');
    const ssize_t length = ::readlink(name.c_str(), link.data(), link.size());
    // readlink cuts silently, so a full buffer may hold only part of the target.
    if (length <= 0 || static_cast<size_t>(length) == link.size()) return false;
    link.resize(static_cast<size_t>(length));
    const size_t slash = name.rfind('/');
    if (link.front() == '/' || slash == std::string::npos) {
      name = link;
    } else {
      // A relative target counts from the link's own folder: "a/b" linking to "c" gives "a/c".
      name = name.substr(0, slash + 1) + link;
    }
  }
  return false;
}

}  // namespace vell
