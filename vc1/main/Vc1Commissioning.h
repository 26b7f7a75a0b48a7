// Openers of the VC1 commissioning windows that the parameter pages reach
// (encoder zeroing, absolute-encoder zeroing, cogging calibration and the
// cogging table).
//
// The pages sit below the main frame's library and the windows in units of
// their own, so neither links the other: the windows' units (or
// app/wiring) fill the record at start-up, and fill nothing they have not
// built. An opener left unset tells the user the function is not available
// yet, never does nothing. The record is header-only so that the page
// library, which cannot link the frame's, reaches it. User-interface
// thread only.
#pragma once

#include <cstdint>

#include "core/Messaggi.h"

struct Vc1CommissioningServices {
  // Feedback page, after its link and alarm tests: the zeroing settings
  // dialog and then the zeroing of an incremental encoder (with or without
  // Halls) or of an absolute (SSI) encoder; the cogging settings dialog and
  // then the cogging acquisition.
  void (*EncoderPhasing)() = nullptr;
  void (*AbsEncoderPhasing)() = nullptr;
  void (*CoggingCalibration)() = nullptr;
  // Feedback page: the cogging table of the page's view (0 live, 1 offline).
  void (*CoggingTable)(uint8_t view) = nullptr;
};
inline Vc1CommissioningServices g_Vc1Commissioning;

// Calls the opener, or says the function is not available yet.
inline void Vc1OpenCommissioning(void (*opener)()) {
  if (opener)
    opener();
  else
    ShowFunctionNotAvailable();
}
inline void Vc1OpenCommissioning(void (*opener)(uint8_t), uint8_t view) {
  if (opener)
    opener(view);
  else
    ShowFunctionNotAvailable();
}
