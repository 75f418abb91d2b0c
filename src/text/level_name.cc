/*
 * Leads from a command-line argument to a base name, and from that to a map source on disk.
 * OpenMapSource leaves the search to FindMapSource, which scans the folder only when the exact
 * name is absent; the two path helpers look at the text alone.
 */
#include "text/level_name.h"

#include <system_error>

#include "text/text.h"

namespace vell {

BaseName BaseNameFromArgument(std::string_view argument, const std::filesystem::path& work_folder) {
  size_t slash = argument.rfind('/');
  size_t file_start = slash == std::string_view::npos ? 0 : slash + 1;
  std::string text(argument.substr(0, file_start));
  text += UpperCase(argument.substr(file_start));
  return BaseName(std::move(text), work_folder);
}

std::filesystem::path FindMapSource(const BaseName& base_name, std::string* shown) {
  const std::filesystem::path wanted = base_name.Path(".MAP");
  std::error_code error;
  // The link itself is examined, so a dangling link counts as present. A failure other than
  // absence also returns the exact name.
  if (std::filesystem::symlink_status(wanted, error).type() !=
      std::filesystem::file_type::not_found) {
    if (shown) *shown = base_name.Text(".MAP");
    return wanted;
  }

  const std::string wanted_name = wanted.filename().string();
  std::filesystem::path folder = wanted.parent_path();
  // A bare file name has an empty parent path, which directory_iterator cannot open.
  if (folder.empty()) folder = ".";
  std::filesystem::path match;
  int matches = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // Only the entry is upper-cased, so the wanted name must already be in upper case to match.
    if (UpperCase(it->path().filename().string()) == wanted_name) {
      match = it->path();
      ++matches;
    }
  }
  // With both "lev1.map" and "Lev1.map" there, neither is chosen.
  if (matches != 1) return wanted;
  if (shown) {
    *shown =
        (std::filesystem::path(base_name.Text(".MAP")).parent_path() / match.filename()).string();
  }
  return match;
}

IoCode OpenMapSource(MapSource& source, const BaseName& base_name, std::string* shown) {
  std::string found;
  const IoCode code = source.Open(FindMapSource(base_name, &found).string());
  if (code == kIoOk && shown) *shown = found;
  return code;
}

bool IsMapSourcePath(std::string_view argument) {
  const size_t slash = argument.rfind('/');
  const std::string_view file =
      slash == std::string_view::npos ? argument : argument.substr(slash + 1);
  // A file named just ".map" has no level name before the ending, so it does not count.
  return file.size() > 4 && UpperCase(file.substr(file.size() - 4)) == ".MAP";
}

std::string LevelOfMapSourcePath(std::string_view path) {
  return std::string(IsMapSourcePath(path) ? path.substr(0, path.size() - 4) : path);
}

}  // namespace vell
