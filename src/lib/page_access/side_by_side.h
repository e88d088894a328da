#pragma once
// Runs the parts of one copy side by side: spreading the page faults of tens of megabytes
// over several cores is what makes such a copy fast here. Header only: the page's extension,
// a library of its own, runs its reads with it too.

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace corvanta {

// Calls part(i) for every i below `parts`: the first on this thread, each other one on a
// thread of its own (on this thread when none can be started). Returns once all have ended.
template <class Part>
void run_side_by_side(size_t parts, const Part& part) {
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < parts; ++i) {
    try {
      helpers.emplace_back(part, i);
    } catch (const std::system_error&) {
      part(i);
    }
  }
  if (parts > 0) part(0);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace corvanta
