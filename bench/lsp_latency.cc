// How fast the language server answers while a designer types: the built vellmake
// --lsp on two pipes, a map source open, one character changed at a time all through it.
// Each keystroke is a didChange and, in the same write, a hover at the changed place, as
// an editor asks for one; the server publishes the diagnostics of a change (when they
// changed) before it answers a request on the document, so the answer's arrival is the
// moment the editor holds the keystroke's diagnostics. (The time the editor then takes to
// parse them, some 5 ms for the thousand diagnostics of the larger source, is its own,
// and left out: the messages are parsed after the answer has come.) Two map sources: the
// example level, and one ten times its size. Each figure is also printed as a ratio to
// its goal, and to a round trip that does no work (a request for a method the server
// does not have). Then one didChange of 10 000 changes to a map source of a megabyte.
//
// usage: lsp_latency VELLMAKE EXAMPLES_DIR

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/lsp_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double At(const std::vector<double>& sorted, double share) {
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(share * sorted.size()))];
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return At(times, 0.5);
}

json Range(int64_t line, int64_t start, int64_t end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
}

std::vector<std::string> LinesOf(const std::string& source) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < source.size();) {
    const size_t end = source.find("\r\n", start);
    lines.push_back(source.substr(start, end - start));
    start = end == std::string::npos ? source.size() : end + 2;
  }
  return lines;
}

// A map source ten times the size of the example, of some 1100 blocks: the example's five
// cities 220 times over (every city defined again and again, so the check reports over a
// thousand problems), its three sub-areas six times, then its main area.
std::string TenTimes(const std::string& example) {
  const size_t sub_areas = example.find("\r\nDEFSUBMAP 1\r\n") + 2;
  const size_t main_area = example.find("\r\nDEFMAP\r\n") + 2;
  std::string source;
  for (int copy = 0; copy < 220; ++copy) source += example.substr(0, sub_areas);
  for (int copy = 0; copy < 6; ++copy) {
    source += example.substr(sub_areas, main_area - sub_areas);
  }
  return source + example.substr(main_area);
}

struct Figures {
  size_t edits = 0;
  size_t published = 0;
  size_t diagnostics = 0;  // of the source as it is
  std::vector<double> keystrokes;
  std::vector<double> no_work;
};

// Types through `source`: every 23rd character of every `line_step`th line replaced by
// "#" (in a grid, a wall; elsewhere a word that the check then reports), then put back.
bool Type(const std::string& vellmake, const std::string& source, size_t line_step,
          Figures& figures) {
  const std::vector<std::string> lines = LinesOf(source);
  vell::test::LspClient client(vellmake);
  client.Initialize();
  const std::string uri = "file:///bench/LEV1.MAP";
  client.Open(uri, source);
  figures.diagnostics = client.DiagnosticsFor(uri)["diagnostics"].size();
  int version = 1;
  for (size_t line = 0; line < lines.size(); line += line_step) {
    for (size_t column = line % 23; column < lines[line].size(); column += 23) {
      for (const std::string& text : {std::string("#"), lines[line].substr(column, 1)}) {
        const auto row = static_cast<int64_t>(line);
        const auto at = static_cast<int64_t>(column);
        const json change = {
            {"jsonrpc", "2.0"},
            {"method", "textDocument/didChange"},
            {"params",
             {{"textDocument", {{"uri", uri}, {"version", ++version}}},
              {"contentChanges", {{{"range", Range(row, at, at + 1)}, {"text", text}}}}}}};
        const int id = client.next_id();
        const json hover = {{"jsonrpc", "2.0"},
                            {"id", id},
                            {"method", "textDocument/hover"},
                            {"params", vell::test::At(uri, row, at)}};
        const Clock::time_point start = Clock::now();
        client.SendBytes(vell::test::LspClient::Framed(change) +
                         vell::test::LspClient::Framed(hover));
        const std::vector<std::string> bodies = client.BodiesUntilResponse(id);
        figures.keystrokes.push_back(Milliseconds(Clock::now() - start));
        ++figures.edits;
        if (bodies.empty()) {
          std::fprintf(stderr, "no answer to the hover of version %d\n", version);
          return false;
        }
        // What came before the answer: at most the diagnostics of this version.
        for (size_t i = 0; i + 1 < bodies.size(); ++i) {
          const json message = json::parse(bodies[i]);
          if (message.value("method", "") != "textDocument/publishDiagnostics") continue;
          if (message["params"].value("version", 0) != version) {
            std::fprintf(stderr, "diagnostics of version %d expected\n", version);
            return false;
          }
          ++figures.published;
        }
      }
    }
  }
  for (int i = 0; i < 200; ++i) {
    const Clock::time_point start = Clock::now();
    client.Request("vellmake/nothing", json::object());
    figures.no_work.push_back(Milliseconds(Clock::now() - start));
  }
  client.Request("shutdown", nullptr);
  client.Notify("exit", nullptr);
  return client.WaitForExit() == 0;
}

// One didChange of 10 000 changes, each a character of a row, to a map source of a
// megabyte (100 sub-areas): the time until the server answers the request that follows
// it, which needs no check (a method it does not have), so the figure is the changes'.
bool ManyChanges(const std::string& vellmake, double& milliseconds) {
  std::string source;
  for (int block = 0; block < 100; ++block) {
    source += "DEFSUBMAP " + std::to_string(block % 3 + 1) + "\r\n";
    for (int row = 0; row < 100; ++row) source += std::string(100, 'G') + "\r\n";
  }
  vell::test::LspClient client(vellmake);
  client.Initialize();
  const std::string uri = "file:///bench/LEV1.MAP";
  client.Open(uri, source);
  client.DiagnosticsFor(uri);
  json changes = json::array();
  for (int64_t i = 0; i < 10000; ++i) {
    const int64_t line = (i * 7919) % 10100;
    const int64_t column = i % 100;
    changes.push_back({{"range", Range(line, column, column + 1)}, {"text", "W"}});
  }
  const json change = {
      {"jsonrpc", "2.0"},
      {"method", "textDocument/didChange"},
      {"params", {{"textDocument", {{"uri", uri}, {"version", 2}}}, {"contentChanges", changes}}}};
  const int id = client.next_id();
  const json nothing = {{"jsonrpc", "2.0"}, {"id", id}, {"method", "vellmake/nothing"}};
  const std::string bytes =
      vell::test::LspClient::Framed(change) + vell::test::LspClient::Framed(nothing);
  const Clock::time_point start = Clock::now();
  client.SendBytes(bytes);
  const bool answered = !client.BodiesUntilResponse(id).empty();
  milliseconds = Milliseconds(Clock::now() - start);
  client.Request("shutdown", nullptr);
  client.Notify("exit", nullptr);
  return answered && client.WaitForExit() == 0;
}

void Print(const char* title, const std::string& source, const Figures& figures, double goal) {
  std::vector<double> times = figures.keystrokes;
  std::sort(times.begin(), times.end());
  const double floor = Median(figures.no_work);
  std::printf("  %s: %zu bytes, %zu diagnostics; %zu keystrokes, %zu published\n", title,
              source.size(), figures.diagnostics, figures.edits, figures.published);
  std::printf(
      "    keystroke to diagnostics: median %.3f ms, 99th %.3f ms (%.2f of the %g ms goal), "
      "max %.3f ms\n",
      At(times, 0.5), At(times, 0.99), At(times, 0.99) / goal, goal, times.back());
  std::printf(
      "    a round trip that does no work: median %.3f ms; the 99th keystroke is %.1f of it\n",
      floor, At(times, 0.99) / floor);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lsp_latency VELLMAKE EXAMPLES_DIR\n");
    return 2;
  }
  std::ifstream file(std::string(argv[2]) + "/LEV1.MAP", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string example = bytes.str();
  const std::string ten_times = TenTimes(example);

  std::printf("Language server, one character typed at a time, round trips over pipes\n");
  Figures small;
  if (!Type(argv[1], example, 1, small)) return 1;
  Print("the example level", example, small, 2);
  // Every tenth line, so that both sources take about as many keystrokes.
  Figures large;
  if (!Type(argv[1], ten_times, 10, large)) return 1;
  Print("ten times the example level", ten_times, large, 10);
  double many = 0;
  if (!ManyChanges(argv[1], many)) return 1;
  std::printf("  one didChange of 10 000 changes to a map source of 1 MB: %.1f ms\n", many);
  return 0;
}
