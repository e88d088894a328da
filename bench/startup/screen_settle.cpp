// Launches a program and watches the X screen until its picture settles: prints one JSON line
// with the child's pid, when the screen first changed and when it last changed (milliseconds
// from the launch), then waits for the child to end. It only reads the screen.
//
//   screen_settle QUIET_MS TIMEOUT_MS PROGRAM [ARGS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

uint64_t screen_hash(Display* display, Window root, int width, int height) {
  XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return 0;
  uint64_t hash = 1469598103934665603ull;
  const auto* words = reinterpret_cast<const uint64_t*>(image->data);
  const size_t count = static_cast<size_t>(image->bytes_per_line) * height / sizeof(uint64_t);
  for (size_t i = 0; i < count; ++i) hash = (hash ^ words[i]) * 1099511628211ull;
  XDestroyImage(image);
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: screen_settle QUIET_MS TIMEOUT_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  const long quiet_ms = std::atol(argv[1]);
  const long timeout_ms = std::atol(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screen_settle: no X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  const uint64_t before = screen_hash(display, root, attributes.width, attributes.height);

  using Clock = std::chrono::steady_clock;
  const auto launched = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::perror("screen_settle: exec");
    _exit(127);
  }
  const auto since = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
  };
  uint64_t last = before;
  double first_change = -1;
  double last_change = -1;
  std::string changes;  // every change's time, for seeing what the last ones were
  while (true) {
    const uint64_t now = screen_hash(display, root, attributes.width, attributes.height);
    const double at = since();
    if (now != last) {
      if (first_change < 0) first_change = at;
      last_change = at;
      last = now;
      changes += (changes.empty() ? "" : ",") + std::to_string(static_cast<long>(at));
    }
    const bool settled = last_change >= 0 && at - last_change >= quiet_ms;
    if (settled || at >= timeout_ms) break;
    if (waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "screen_settle: the program ended before its picture settled\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool timed_out = last_change < 0 || since() - last_change < quiet_ms;
  std::printf("{\"pid\":%d,\"appearMs\":%.1f,\"finalMs\":%.1f,\"settled\":%s,\"changes\":[%s]}\n", child, first_change,
              last_change, timed_out ? "false" : "true", changes.c_str());
  std::fflush(stdout);
  XCloseDisplay(display);
  int status = 0;
  waitpid(child, &status, 0);
  return 0;
}
