/*
 * Turns a level argument into an open map source with the name and path to report, or into an
 * error number with its reason, and prints such a failure.
 */
#include "check/named_map_source.h"

#include <sys/stat.h>

#include "check/check_text.h"
#include "text/level_name.h"

namespace vell {

int CannotRead(std::FILE* err, const std::string& file, const std::string& reason, int code) {
  std::fprintf(err, "vellmake: %s: %s\n", FileNameShown(file).c_str(), reason.c_str());
  return code;
}

int OpenNamedMapSource(const std::string& level, const std::filesystem::path& work_folder,
                       MapSource& source, NamedMapSource& named, std::string& reason) {
  IoCode code;
  if (IsMapSourcePath(level)) {
    named.shown = level;
    code = source.Open((work_folder / level).string());
  } else {
    const BaseName base_name = BaseNameFromArgument(level, work_folder);
    named.shown = base_name.Text(".MAP");
    code = OpenMapSource(source, base_name, &named.shown);
  }
  if (code != kIoOk) {
    reason = IoCodeReason(code);
    return code;
  }
  // Normalising works on the text alone and never asks the disk: "levels/../LEV1.MAP" under "/w"
  // becomes "/w/LEV1.MAP". An absolute `shown` replaces the work folder in the join.
  named.path = (work_folder / named.shown).lexically_normal().string();
  // A folder opens like a file here; only its reading would fail.
  struct stat status {};
  if (fstat(source.descriptor(), &status) == 0 && S_ISDIR(status.st_mode)) {
    reason = "is a folder";
    return kIoAccessDenied;
  }
  return 0;
}

}  // namespace vell
