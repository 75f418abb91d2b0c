#ifndef VELL_RUNTIME_BASE_NAME_H_
#define VELL_RUNTIME_BASE_NAME_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace vell {

// The level's base name, from which every file of the run is named: the base name
// followed by ".MAP", ".CTY", ".SUB" or ".MOD". Messages show the base name as the user
// typed it (file-name part upper-cased); files are opened in the run's working folder.
class BaseName {
 public:
  BaseName(std::string text, std::filesystem::path folder)
      : text_(std::move(text)), folder_(std::move(folder)) {}

  // The name shown in messages: "LEV1.CTY" for ".CTY".
  std::string Text(std::string_view extension) const;
  // The path to open.
  std::string Path(std::string_view extension) const;

 private:
  std::string text_;
  std::filesystem::path folder_;
};

}  // namespace vell

#endif  // VELL_RUNTIME_BASE_NAME_H_
