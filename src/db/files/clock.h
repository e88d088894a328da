#pragma once
// The store's clock: milliseconds since the Unix epoch, the unit of every stored time.
// Never gives a negative time; an instant before the epoch reads as 0.

#include <cstdint>
#include <ctime>

namespace corvanta {

// Milliseconds since the Unix epoch for a seconds/nanoseconds pair; 0 before the epoch.
inline int64_t timespec_to_ms(int64_t seconds, int64_t nanoseconds) {
  if (seconds < 0) return 0;
  return seconds * 1000 + nanoseconds / 1000000;
}

inline int64_t now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return timespec_to_ms(ts.tv_sec, ts.tv_nsec);
}

}  // namespace corvanta
