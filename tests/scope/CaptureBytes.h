// A small capture file the viewer takes, as the oscilloscope saves one: the
// live configuration, the default FFT settings and two empty records.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Globvar.h"
#include "scope/core/OscSignals.h"
#include "scope/files/CaptureFiles.h"

inline std::vector<uint8_t> TwoRecordCapture() {
  const OscSample ring[2] = {};
  DmgSaveInput in;
  in.Config = _OscxVar.LiveConfig;
  OscDefaultFftConfig(&in.Fft);
  in.Period = 0.0001;
  in.Ring = ring;
  in.Capacity = 2;
  in.Count = 2;
  return BuildDmgFile(in);
}
