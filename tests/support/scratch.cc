/*
 * Gives a test a temporary folder that lives as long as its object, and reads and writes whole
 * files byte for byte. A path_ that is not empty means that the object owns that folder. The moves
 * keep a single owner by clearing the source's path, and Remove, shared by the destructor and move
 * assignment, leaves an empty path alone.
 */
#include "support/scratch.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vell::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellmake-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() { Remove(); }

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path_(std::move(other.path_)) {
  // The standard leaves a moved-from path unspecified; without the clear, two objects could remove
  // the same folder.
  other.path_.clear();
}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

void ScratchFolder::Remove() {
  if (path_.empty()) return;  // moved from
  // With an error code remove_all reports a failure instead of throwing, which would end the
  // program in a destructor or a noexcept move.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
  WriteFile(path_ / name, bytes);
}

std::string ScratchFolder::Read(std::string_view name) const { return ReadFile(path_ / name); }

bool ScratchFolder::Exists(std::string_view name) const {
  // symlink_status does not follow links, so a link whose target is gone still exists here.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vell::test
