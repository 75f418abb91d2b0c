/*
 * Builds the hidden name whole, measures it against the folder's limit, and only when it is too
 * long builds a shortened one with a hash.
 */
#include "runtime/hidden_name.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace vell {
namespace {

constexpr size_t kUsualNameLimit = 255;

size_t NameLimit(const std::string& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 both for a failure and for no fixed limit; either way 255 is used.
  return limit > 0 ? static_cast<size_t>(limit) : kUsualNameLimit;
}

uint32_t Fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (unsigned char byte : text) hash = (hash ^ byte) * 16777619u;
  return hash;
}

}  // namespace

std::string HiddenNameBeside(const std::string& path, std::string_view tag) {
  const size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string_view file_name = slash == std::string::npos
                                         ? std::string_view(path)
                                         : std::string_view(path).substr(slash + 1);
  std::string name = "." + std::string(file_name) + "." + std::string(tag);
  const size_t limit = NameLimit(prefix.empty() ? "." : prefix);
  if (name.size() <= limit) return prefix + name;

  char hash[16];
  // The hash covers the whole file name, not the kept part, so long names with the same beginning
  // still differ.
  std::snprintf(hash, sizeof hash, "~%08x.", static_cast<unsigned>(Fnv1a(file_name)));
  const size_t fixed = 1 + std::string_view(hash).size() + tag.size();
  // With limit 255 and tag "spare", fixed is 1 + 10 + 5 = 16, so at most 239 bytes of the name
  // stay. The comparison keeps the unsigned subtraction from wrapping.
  const size_t kept = limit > fixed ? std::min(file_name.size(), limit - fixed) : 0;
  return prefix + "." + std::string(file_name.substr(0, kept)) + hash + std::string(tag);
}

}  // namespace vell
