/*
 * Decides on first use, from FVS_TEST, whether real devices count; the compare-exchange lets an
 * explicit setting made meanwhile win.
 */
#include "platform/io/IoConfig.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int> g_real{-1};  // -1: not decided yet
}

bool IoRealDevicesEnabled() {
  int v = g_real.load();
  if (v < 0) {
    const char* t = std::getenv("FVS_TEST");
    v = (t && *t) ? 0 : 1;
    int expected = -1;
    g_real.compare_exchange_strong(expected, v);
    v = g_real.load();
  }
  return v == 1;
}

void IoSetRealDevicesEnabled(bool enabled) { g_real = enabled ? 1 : 0; }
