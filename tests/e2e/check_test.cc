// `vellmake --check` and the other options, as a level designer and a build script run
// them: the built vellmake with its output going to pipes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/example_level.h"
#include "support/run_binary.h"
#include "support/scratch.h"

namespace vell {
namespace {

using test::LoggedRun;
using test::RunLogged;
using test::ScratchFolder;

const std::filesystem::path kRepository = test::ExamplesFolder().parent_path();

LoggedRun CheckIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"--check"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunLogged(all, folder);
}

// The README's "Checking a map source" shows a real check of examples/BROKEN.MAP, run in
// the repository: it must stay what the check prints.
TEST(CheckCommandTest, TheBrokenExamplePrintsWhatTheReadmeShows) {
  const std::string readme = test::ReadFile(kRepository / "README.md");
  const std::string command = "    $ vellmake --check examples/broken\n";
  const size_t start = readme.find(command);
  ASSERT_NE(start, std::string::npos) << "the README shows no check of examples/broken";
  const size_t end = readme.find("\n\n", start);
  std::string shown;
  for (size_t at = start + command.size(); at < end;) {
    const size_t line_end = readme.find('\n', at);
    shown += readme.substr(at + 4, std::min(line_end, end) - at - 4) + "\n";  // without the indent
    at = std::min(line_end, end) + 1;
  }
  LoggedRun run = CheckIn(kRepository, {"examples/broken"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.output, shown);
  EXPECT_EQ(run.errors, "");
}

// The README lists every check with its severity and meaning, as --check --list does.
TEST(CheckCommandTest, TheReadmeListsEveryCheck) {
  const std::string readme = test::ReadFile(kRepository / "README.md");
  LoggedRun list = RunLogged({"--check", "--list"}, kRepository);
  EXPECT_EQ(list.exit_code, 0);
  size_t lines = 0;
  for (size_t at = 0; at < list.output.size(); ++lines) {
    const size_t line_end = list.output.find('\n', at);
    const std::string line = list.output.substr(at, line_end - at);
    const size_t name_end = line.find(' ');
    const std::string name = line.substr(0, name_end);
    const size_t severity_start = line.find_first_not_of(' ', name_end);
    const size_t severity_end = line.find(' ', severity_start);
    const std::string severity = line.substr(severity_start, severity_end - severity_start);
    const std::string meaning = line.substr(line.find_first_not_of(' ', severity_end));
    EXPECT_NE(readme.find("| `" + name + "` | " + severity + " | " + meaning + " |"),
              std::string::npos)
        << name;
    at = line_end + 1;
  }
  EXPECT_GT(lines, 30u);
}

TEST(CheckCommandTest, ExitCodesAndWhatGoesWhere) {
  ScratchFolder folder;
  folder.Write("CLEAN.MAP", test::ExampleSource());
  folder.Write("WARNS.MAP", "HALT\r\n");
  folder.Write("lower.map", "ENDDEF\r\n");
  std::filesystem::create_directory(folder / "DIR.MAP");
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string output;
    std::string errors;
  };
  const std::string warning =
      "WARNS.MAP:1:1: warning: HALT before any DEFMAP block: the main area is not written "
      "[no-main-area]\n";
  for (const Case& c : {
           Case{{"clean"}, 0, "", ""},
           Case{{"warns"}, 0, warning + "0 errors, 1 warning\n", ""},
           Case{{"--werror", "warns"},
                1,
                "WARNS.MAP:1:1: error: HALT before any DEFMAP block: the main area is not "
                "written [no-main-area]\n1 error, 0 warnings\n",
                ""},
           // The name as found on disk, apart from case.
           Case{{"LOWER"},
                1,
                "lower.map:1:1: error: the map source ends after this line without HALT or a "
                "DEFMAP block: the compile stops (\"Error: DEFMAP expected, got EOF\") and the "
                "main area is not written [defmap-expected]\n1 error, 0 warnings\n",
                ""},
           Case{{"missing"}, 2, "", "vellmake: MISSING.MAP: no such file\n"},
           Case{{"nowhere/lev1"}, 2, "", "vellmake: nowhere/LEV1.MAP: no such file\n"},
           Case{{"dir"}, 5, "", "vellmake: DIR.MAP: is a folder\n"},
       }) {
    LoggedRun run = CheckIn(folder.path(), c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments.back();
    EXPECT_EQ(run.output, c.output) << c.arguments.back();
    EXPECT_EQ(run.errors, c.errors) << c.arguments.back();
  }
  EXPECT_FALSE(folder.Exists("CLEAN.CTY"));  // the check writes nothing
  EXPECT_FALSE(folder.Exists("CLEAN.MOD"));
}

TEST(CheckCommandTest, JsonIsOneDocument) {
  LoggedRun run = CheckIn(kRepository, {"--format=json", "examples/broken"});
  EXPECT_EQ(run.exit_code, 1);
  const nlohmann::json document = nlohmann::json::parse(run.output);
  EXPECT_EQ(document["file"], "examples/BROKEN.MAP");
  EXPECT_EQ(document["errors"], 1);
  EXPECT_EQ(document["warnings"], 18);
  EXPECT_EQ(document["unlisted"], 0);
  ASSERT_EQ(document["problems"].size(), 19u);
  EXPECT_EQ(document["problems"][5]["check"], "store-not-closed");
  EXPECT_EQ(document["problems"][5]["related"][0]["line"], 4);
  EXPECT_EQ(document["problems"][5]["fix"]["title"], "insert ENDITEM");
}

// A file name is shown as its bytes, so that an editor opens the file it names: in the
// text report as they are (but for control bytes, shown as vellmake shows them), in JSON
// with \udcXX for a byte that is not UTF-8, which Python reads back to the name's bytes.
TEST(CheckCommandTest, FileNamesAreShownAsTheirBytes) {
  ScratchFolder folder;
  folder.Write("LEV\xE9.MAP", "HALT\r\n");
  folder.Write("L\x1B[2JV.MAP", "HALT\r\n");
  const std::string warning =
      ":1:1: warning: HALT before any DEFMAP block: the main area is not written "
      "[no-main-area]\n0 errors, 1 warning\n";
  EXPECT_EQ(CheckIn(folder.path(), {"lev\xE9"}).output, "LEV\xE9.MAP" + warning);
  EXPECT_EQ(CheckIn(folder.path(), {"l\x1B[2jv"}).output, "L\u2190[2JV.MAP" + warning);
  const LoggedRun json = CheckIn(folder.path(), {"--format=json", "lev\xE9"});
  EXPECT_TRUE(json.output.starts_with("{\n  \"file\": \"LEV\\udce9.MAP\",\n  \"problems\": ["))
      << json.output;
  EXPECT_TRUE(CheckIn(folder.path(), {"--format=json", "l\x1B[2jv"})
                  .output.starts_with("{\n  \"file\": \"L\\u001b[2JV.MAP\",\n"));
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  folder.Write("report.json", json.output);
  const std::string open_it =
      "cd '" + folder.path().string() +
      "' && python3 -c 'import json, os; "
      "open(os.fsencode(json.load(open(\"report.json\"))[\"file\"])).read()'";
  EXPECT_EQ(std::system(open_it.c_str()), 0);
}

// A folder where the map source should be is a folder, also when it matches the name apart
// from case.
TEST(CheckCommandTest, AFolderIsAFolder) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder / "lev1.map");
  const LoggedRun run = CheckIn(folder.path(), {"lev1"});
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "vellmake: lev1.map: is a folder\n");
}

// A map source of a million bytes of city digits holds two million problems: the check
// keeps the first thousand, counts the rest, and needs little memory for it.
TEST(CheckCommandTest, ManyProblemsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#else
  ScratchFolder folder;
  std::string source;
  const std::string row = std::string(100, '1') + "\r\n";
  for (int block = 0; block < 100; ++block) {
    source += "DEFSUBMAP 1\r\n";
    for (int r = 0; r < 100; ++r) source += row;
  }
  folder.Write("LEV1.MAP", source + "HALT\r\n");
  // 64 MB of address space: a process of vellmake needs some 10.
  const LoggedRun run = RunLogged(
      "/bin/sh", {"-c", "ulimit -v 65536 && exec \"$0\" --check lev1", test::VellmakePath()},
      folder.path());
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(
      run.output.starts_with("LEV1.MAP:2:1: warning: city 1 is placed here, but this "
                             "map source defines no city 1 [undefined-city]\n"))
      << run.output.substr(0, 200);
  // 1000 problems listed, then what was not, and all of them counted: each of the million
  // digits places city 1, which is not defined, and all but the first place it again; 99
  // blocks draw sub-area 1 again, and HALT comes before any main area.
  size_t lines = 0;
  for (char c : run.output) lines += c == '\n';
  EXPECT_EQ(lines, 1002u);
  const std::string tail = run.output.substr(run.output.rfind('\n', run.output.size() - 2) + 1);
  EXPECT_EQ(tail, "0 errors, 2000099 warnings\n");
  EXPECT_NE(run.output.find("\n1999099 more problems not listed: a check lists the first 1000 "
                            "of a map source\n"),
            std::string::npos);
#endif
}

// Vim's quickfix list, with the README's two lines, finds every problem of the report at
// its line and column, errors as errors.
TEST(CheckCommandTest, VimReadsTheReportIntoItsQuickfixList) {
  if (std::system("command -v vim >/dev/null 2>&1") != 0) GTEST_SKIP() << "vim is not installed";
  const std::string readme = test::ReadFile(kRepository / "README.md");
  ScratchFolder folder;
  std::string vimrc;
  for (const char* start : {"    set makeprg=", "    set errorformat="}) {
    const size_t at = readme.find(start);
    ASSERT_NE(at, std::string::npos) << start;
    vimrc += readme.substr(at + 4, readme.find('\n', at) - at - 4) + "\n";
  }
  folder.Write("vimrc", vimrc);
  const std::string command =
      "cd '" + kRepository.string() + "' && PATH='" +
      std::filesystem::path(test::VellmakePath()).parent_path().string() +
      "':\"$PATH\" timeout 60 vim -es -u '" + (folder / "vimrc").string() +
      "' -i NONE -N -c 'edit examples/BROKEN.MAP' -c 'silent make' -c 'call writefile(map("
      "getqflist(), {_, e -> bufname(e.bufnr) . \":\" . e.lnum . \":\" . e.col . \":\" . "
      "e.type}), \"" +
      (folder / "quickfix").string() + "\")' -c 'qa!' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The places of the report, as "file:line:column:e" or ":w".
  std::string expected;
  const std::string report = CheckIn(kRepository, {"examples/broken"}).output;
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find('\n', at);
    const std::string line = report.substr(at, end - at);
    at = end + 1;
    const size_t kind = line.find(": error: ") != std::string::npos ? line.find(": error: ")
                                                                    : line.find(": warning: ");
    if (kind == std::string::npos) continue;  // the counts
    expected += line.substr(0, kind) + ":" + line[kind + 2] + "\n";
  }
  EXPECT_EQ(folder.Read("quickfix"), expected);
  EXPECT_NE(expected.find("examples/BROKEN.MAP:9:1:e\n"), std::string::npos);
}

TEST(OptionsTest, WrongCommandLinesExitWithTwoAndTheUsageOnStandardError) {
  ScratchFolder folder;
  for (const auto& [arguments, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"-x", "lev1"}, "unknown option -x"},
           {{"lev1", "--bogus"}, "unknown option --bogus"},
           {{"--check"}, "which level? vellmake --check LEVEL..."},
           {{"--watch"}, "which level? vellmake --watch LEVEL..."},
           {{"--all", "a", "b"}, "--all takes one folder: vellmake --all [FOLDER]"},
           {{"--all", "--watch"}, "--all and --watch exclude each other"},
           {{"-j", "4", "lev1"}, "--jobs goes with --all"},
           {{"--all", "-j", "0"}, "--jobs wants a number of compiles from 1 to 1024, not '0'"},
           {{"--all", "--jobs=2x"}, "--jobs wants a number of compiles from 1 to 1024, not '2x'"},
           {{"--all", "-j"}, "-j wants a number of compiles"},
           {{"--lsp", "--watch"}, "--lsp and --watch exclude each other"},
           {{"--werror", "lev1"}, "--werror goes with --check or --fix"},
           {{"--dry-run", "lev1"}, "--dry-run goes with --fix"},
           {{"--fix"}, "which level? vellmake --fix LEVEL"},
           {{"--fix", "a", "b"}, "one level at a time: vellmake --fix LEVEL"},
           {{"--fix", "--check", "lev1"}, "--check and --fix exclude each other"},
           {{"--fix", "--all"}, "--all and --fix exclude each other"},
           {{"--fix", "--format=json", "lev1"}, "--format goes with --check"},
           {{"--check", "--format=xml", "lev1"},
            "--format wants text, json, sarif or github, not 'xml'"},
           {{"--color=sometimes", "lev1"}, "--color wants auto, always or never, not 'sometimes'"},
           {{"--lsp", "lev1"}, "--lsp takes no level: the editor names the files"},
       }) {
    LoggedRun run = RunLogged(arguments, folder.path());
    EXPECT_EQ(run.exit_code, 2) << message;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors,
              "vellmake: " + message + "\nTry 'vellmake --help' for more information.\n");
  }
}

TEST(OptionsTest, HelpVersionAndTheEndOfTheOptions) {
  ScratchFolder folder;
  LoggedRun help = RunLogged({"--help"}, folder.path());
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: vellmake [OPTION]... LEVEL\n")) << help.output;
  LoggedRun version = RunLogged({"-V"}, folder.path());
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "vellmake 1.00\n");
  // After "--" a level may begin with "-"; further arguments are ignored, as always, and
  // after the run standard error says so.
  folder.Write("-LEV.MAP", "HALT\r\n");
  LoggedRun dash = RunLogged({"--", "-lev", "ignored"}, folder.path());
  EXPECT_EQ(dash.exit_code, 0);
  EXPECT_EQ(dash.errors,
            "vellmake: ignored was ignored: the compile reads only its first level; vellmake "
            "--all [FOLDER] compiles every map source of a folder\n");
  EXPECT_TRUE(
      dash.output.ends_with("(beta)\n \u25A0 Copyright (C) 2026 The vellmake developers\n\n"));
}

TEST(OptionsTest, ColorAlwaysDrawsInColourIntoAPipe) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "bogus\r\n");
  LoggedRun plain = RunLogged({"lev1"}, folder.path());
  EXPECT_EQ(plain.output.find('\x1b'), std::string::npos);
  LoggedRun colour = RunLogged({"--color=always", "lev1"}, folder.path());
  EXPECT_EQ(colour.exit_code, 1);
  // Lines in colour, light magenta, without cursor moves or erasing.
  EXPECT_NE(colour.output.find(" \x1b[0;95m\u25A0 Vellmarch"), std::string::npos) << colour.output;
  EXPECT_EQ(colour.output.find('\r'), std::string::npos);
  EXPECT_EQ(colour.output.find("\x1b[K"), std::string::npos);
  EXPECT_TRUE(colour.output.ends_with("\x1b[0;95mInvalid Command: BOGUS\x1b[0m\n"));
}

// In a terminal, --color=never and NO_COLOR draw the same characters and cursor moves with
// no colour at all; --color=always wins over NO_COLOR.
TEST(OptionsTest, NoColourInATerminal) {
  ScratchFolder folder;
  folder.Write("LEV1.MAP", "DEFSUBMAP 1\r\n");
  auto colour_codes = [](const std::string& bytes) {
    size_t count = 0;
    for (size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
      const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
      count += end != std::string::npos && bytes[end] == 'm';
    }
    return count;
  };
  const test::TerminalRun coloured = test::RunInTerminal({"lev1"}, folder.path());
  EXPECT_GT(colour_codes(coloured.bytes), 3u);
  const test::TerminalRun never = test::RunInTerminal({"--color=never", "lev1"}, folder.path());
  EXPECT_EQ(colour_codes(never.bytes), 0u);
  EXPECT_EQ(never.exit_code, 1);
  EXPECT_EQ(never.screen.Text(), coloured.screen.Text());
  setenv("NO_COLOR", "1", 1);
  const test::TerminalRun no_color = test::RunInTerminal({"lev1"}, folder.path());
  const test::TerminalRun always = test::RunInTerminal({"--color=always", "lev1"}, folder.path());
  unsetenv("NO_COLOR");
  EXPECT_EQ(colour_codes(no_color.bytes), 0u);
  EXPECT_EQ(no_color.screen.Text(), coloured.screen.Text());
  EXPECT_GT(colour_codes(always.bytes), 3u);
}

}  // namespace
}  // namespace vell
