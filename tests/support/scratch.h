#ifndef VELL_TESTS_SUPPORT_SCRATCH_H_
#define VELL_TESTS_SUPPORT_SCRATCH_H_

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace vell::test {

// A fresh folder for one test, removed with everything in it when the test ends.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&& other) noexcept;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  void Remove();
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
// The names of the files in `folder`, hidden ones included.
std::set<std::string> NamesIn(const std::filesystem::path& folder);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vell::test

#endif  // VELL_TESTS_SUPPORT_SCRATCH_H_
