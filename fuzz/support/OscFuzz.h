// What the oscilloscope's targets share: the global records and the sorted
// signal catalogues that the configuration checks and the capture readers
// look names and ranges up in, made before the first input.
#pragma once
#include "core/Globvar.h"
#include "scope/core/OscSignals.h"

inline void OscFuzzReady() {
  static const bool ready = [] {
    GlobvarInit();
    OscSortCatalogues();
    return true;
  }();
  (void)ready;
}
