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
                       MapSource& source, NamedMapSource& named, std::FILE* err) {
  const BaseName base_name = BaseNameFromArgument(level, work_folder);
  named.shown = base_name.Text(".MAP");
  if (const IoCode code = OpenMapSource(source, base_name, &named.shown); code != kIoOk) {
    return CannotRead(err, named.shown, IoCodeReason(code), code);
  }
  named.path = (work_folder / named.shown).lexically_normal().string();
  // A folder opens like a file here; only its reading would fail.
  struct stat status {};
  if (fstat(source.descriptor(), &status) == 0 && S_ISDIR(status.st_mode)) {
    return CannotRead(err, named.shown, "is a folder", kIoAccessDenied);
  }
  return 0;
}

}  // namespace vell
