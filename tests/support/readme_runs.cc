/*
 * Takes the command runs out of a README's indented blocks and compares the lines shown there with
 * real output. Both texts are split by Lines, so CR LF and LF line ends cannot make them differ.
 */
#include "support/readme_runs.h"

#include <sstream>

namespace vell::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

size_t Indent(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? line.size() : first;
}

bool Matches(const std::string& shown, const std::string& line) {
  // A bare "..." is no prefix here, since Mismatch deals with it first; "Wrote ..." matches a line
  // that begins with "Wrote ".
  if (shown.size() > 3 && shown.ends_with("...")) {
    return line.starts_with(shown.substr(0, shown.size() - 3));
  }
  return shown == line;
}

}  // namespace

std::vector<std::vector<ShownRun>> ShownRuns(const std::string& readme) {
  const std::vector<std::string> lines = Lines(readme);
  std::vector<std::vector<ShownRun>> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t indent = Indent(lines[i]);
    const bool opens =
        indent >= 4 && lines[i].compare(indent, 2, "$ ") == 0 && (i == 0 || lines[i - 1].empty());
    if (!opens) continue;
    // The opening line is read again below, so runs has an entry before runs.back() is used.
    std::vector<ShownRun> runs;
    size_t at = i;
    for (; at < lines.size(); ++at) {
      const std::string& line = lines[at];
      if (line.empty()) {
        // A blank line goes on the block when an indented line follows it.
        size_t next = at + 1;
        while (next < lines.size() && lines[next].empty()) ++next;
        if (next == lines.size() || Indent(lines[next]) < indent) break;
        runs.back().shown.push_back("");
        continue;
      }
      if (Indent(line) < indent) break;
      const std::string text = line.substr(indent);
      if (text.starts_with("$ ")) {
        runs.push_back({text.substr(2), {}, static_cast<int>(at) + 1});
      } else {
        runs.back().shown.push_back(text);
      }
    }
    blocks.push_back(std::move(runs));
    // ++i then passes over the line that ended the block: it is blank or follows a non-blank one,
    // so it cannot open a block.
    i = at;
  }
  return blocks;
}

std::string Mismatch(const std::vector<std::string>& shown, const std::string& output) {
  const std::vector<std::string> lines = Lines(output);
  size_t at = 0;
  bool skipping = false;
  for (const std::string& want : shown) {
    if (want == "...") {
      skipping = true;
      continue;
    }
    // The first line that matches after a "..." is taken, with no second try further on: shown
    // "...", "b", "c" fails on the output b, x, b, c.
    if (skipping) {
      while (at < lines.size() && !Matches(want, lines[at])) ++at;
      if (at == lines.size()) return "no line after the shown '...' is '" + want + "'";
      skipping = false;
    } else if (at == lines.size() || !Matches(want, lines[at])) {
      return "line " + std::to_string(at + 1) + " of the output is '" +
             (at < lines.size() ? lines[at] : std::string("(the end)")) + "', the README shows '" +
             want + "'";
    }
    ++at;
  }
  // skipping is still set when the last shown line is "...", and whatever output is left then
  // counts as shown.
  if (!skipping && at != lines.size()) {
    return "the output goes on after the README's last line: '" + lines[at] + "'";
  }
  return {};
}

}  // namespace vell::test
