#ifndef VELL_DRIVER_MERGE_COMMAND_H_
#define VELL_DRIVER_MERGE_COMMAND_H_

#include <cstdio>
#include <filesystem>
#include <string>

namespace vell {

// What `vellmake --merge BASE OURS THEIRS [-o OUT] [--path PATH]` names.
struct MergeFiles {
  std::string base;
  std::string ours;
  std::string theirs;
  std::string output = {};  // OUT; empty: OURS, as git wants its merge driver to leave it
  std::string path = {};    // PATH, git's %P; empty: OUT
};

// Merges the three map sources (paths in `work_folder`) and replaces OUT with the merge,
// atomically. Without conflicts: exit code 0, and a report of conflicts that an earlier
// merge left beside PATH is removed, since it tells of a file that is no longer there.
// With conflicts: OUT holds ours' side in each conflicting place, each conflict is written
// to `err` and to the report PATH.conflicts, and the exit code is 1. Notes on why a block
// was merged line by line go to `err` too. A file that cannot be read or written is named
// on `err` with the reason, and the exit code is 2 (nothing is written when an input
// cannot be read); 255 after Ctrl-C. Where OUT is a level's map source (a name ending in
// .MAP), the merge holds the level's lock, as the compile and velltiled import do, from
// before it reads until it has written; OUT that is OURS is replaced only while it is what
// was read.
int RunMergeCommand(const MergeFiles& files, const std::filesystem::path& work_folder,
                    std::FILE* err);

}  // namespace vell

#endif  // VELL_DRIVER_MERGE_COMMAND_H_
