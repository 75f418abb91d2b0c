// How fast the language server answers while a designer types: the built vellmake
// --lsp on two pipes, the example level open, one character changed at a time all
// through the level. For each edit the time from sending the change to receiving its
// diagnostics; for hover requests on grid cells and item lines, the round trip.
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

void Report(const char* what, std::vector<double> times, double target) {
  std::sort(times.begin(), times.end());
  const auto at = [&](double share) {
    return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
  };
  std::printf("  %-22s %5zu   median %7.3f ms   99th %7.3f ms   max %7.3f ms   (target %g ms)\n",
              what, times.size(), at(0.5), at(0.99), times.back(), target);
}

json Range(int64_t line, int64_t start, int64_t end) {
  return {{"start", {{"line", line}, {"character", start}}},
          {"end", {{"line", line}, {"character", end}}}};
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
  const std::string source = bytes.str();
  std::vector<std::string> lines;
  for (size_t start = 0; start < source.size();) {
    const size_t end = source.find("\r\n", start);
    lines.push_back(source.substr(start, end - start));
    start = end == std::string::npos ? source.size() : end + 2;
  }

  vell::test::LspClient client(argv[1]);
  client.Initialize();
  const std::string uri = "file:///bench/LEV1.MAP";
  client.Open(uri, source);
  client.DiagnosticsFor(uri);

  // Every 23rd character of the level, in order: the character is replaced by "#"
  // (in a grid, a wall; elsewhere a word that the check then reports), then put back.
  std::vector<double> diagnostics;
  int version = 1;
  for (size_t line = 0; line < lines.size(); ++line) {
    for (size_t column = line % 23; column < lines[line].size(); column += 23) {
      for (const std::string& text : {std::string("#"), lines[line].substr(column, 1)}) {
        const Clock::time_point start = Clock::now();
        client.Notify("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                       {"contentChanges",
                        {{{"range", Range(static_cast<int64_t>(line), static_cast<int64_t>(column),
                                          static_cast<int64_t>(column + 1))},
                          {"text", text}}}}});
        const json published = client.DiagnosticsFor(uri);
        diagnostics.push_back(Milliseconds(Clock::now() - start));
        if (published.value("version", 0) != version) {
          std::fprintf(stderr, "diagnostics of version %d expected\n", version);
          return 1;
        }
      }
    }
  }

  std::vector<double> hovers;
  for (size_t line = 0; line < lines.size(); line += 3) {
    const Clock::time_point start = Clock::now();
    client.Request("textDocument/hover", vell::test::At(uri, static_cast<int64_t>(line),
                                                        static_cast<int64_t>(line % 100)));
    hovers.push_back(Milliseconds(Clock::now() - start));
  }
  client.Request("shutdown", nullptr);
  client.Notify("exit", nullptr);
  const int exit_code = client.WaitForExit();

  std::printf(
      "Language server, the example level open (%zu bytes, %zu lines), round trips over pipes\n",
      source.size(), lines.size());
  Report("diagnostics, one edit", diagnostics, 10);
  Report("hover", hovers, 1);
  return exit_code == 0 ? 0 : 1;
}
