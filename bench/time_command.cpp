// Times one command through the command entry point, natively, against the data home of the
// environment it runs in: the reference that a benchmark in the real application sets the
// page's figures beside. Prints one JSON line: each run's milliseconds and the answer's size.
//
//   time_command NAME ARGS_JSON [RUNS]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/commands/commands.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: time_command NAME ARGS_JSON [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 1;
  std::string line = "{\"ms\":[";
  size_t bytes = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const corvanta::CommandAnswer answer = corvanta::handle_command(argv[1], argv[2]);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (answer.kind != corvanta::CommandAnswer::Kind::Ok) {
      std::fprintf(stderr, "time_command: %s failed: %s\n", argv[1], answer.text.substr(0, 300).c_str());
      return 1;
    }
    bytes = answer.text.size();
    line += (run ? "," : "") + std::to_string(ms);
  }
  std::printf("%s],\"bytes\":%zu}\n", line.c_str(), bytes);
  return 0;
}
