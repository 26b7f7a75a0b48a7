// Fuzz target: the checks of an oscilloscope configuration read from
// stored bytes (settings slots, .dmg and .scf files). Input: byte 0 the
// tables checked against (bit 0 the time-base rows, bits 4-7 a catalogue
// 1..4 for each pair of drive models, as a line's record names them) and
// the current catalogue (bits 2-3), then the 112-byte channel configuration
// and the 64-byte FFT configuration (missing bytes zero). After the checks
// every field is inside its range and a second check finds nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/support/OscFuzz.h"
#include "scope/core/OscSignals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OscFuzzReady();
  if (size < 1) return 0;
  OscLine line{};
  line.TimeBaseLine = data[0] & 1;
  const uint8_t low = static_cast<uint8_t>(1 + ((data[0] >> 4) & 3)), high = static_cast<uint8_t>(1 + (data[0] >> 6));
  line.ModelCatalogues[0] = line.ModelCatalogues[1] = low;
  line.ModelCatalogues[2] = line.ModelCatalogues[3] = high;
  OscSelectCatalogue(1 + ((data[0] >> 2) & 3));
  uint8_t raw[sizeof(OscChannelConfig) + sizeof(OscFftConfig)] = {};
  std::memcpy(raw, data + 1, std::min(size - 1, sizeof raw));
  OscChannelConfig c;
  OscFftConfig f;
  std::memcpy(&c, raw, sizeof c);
  std::memcpy(&f, raw + sizeof c, sizeof f);

  OscValidateChannelConfig(c, line);
  if (!OscValidateChannelConfig(c, line)) std::abort();
  if (c.TriggerChannel > 3 || c.TriggerType > 2 || c.LeftAxisChannel > 3 || c.RightAxisChannel > 3) std::abort();
  if (c.DisplayedBuffer < 10 || c.DisplayedBuffer > 40000) std::abort();
  if (c.SampleTimeIndex >= OscTimeBaseCount(line)) std::abort();
  if (!std::isfinite(c.TriggerPosition) || c.TriggerPosition < 0 || c.TriggerPosition > 1) std::abort();
  if (!std::isfinite(c.TriggerLevel) || c.TriggerLevel < 0 || c.TriggerLevel > 1) std::abort();
  if (c.TriggerMax <= c.TriggerMin) std::abort();
  for (const auto& ch : c.Channel)
    if (ch.ScaleMax <= ch.ScaleMin) std::abort();

  // Fitting the current catalogue, then scaling a sample of every channel.
  OscValidateChannelSignals(c);
  for (int k = 0; k < 4; ++k) {
    if (c.Channel[k].SignalIndex >= _OscxVar.CatalogueCount) std::abort();
    if (!std::isfinite(OscScaleSample(c, 1000.0, k))) std::abort();
  }

  OscValidateFftConfig(f);
  if (!OscValidateFftConfig(f)) std::abort();
  for (const auto& t : f.Trace)
    if (t.RealChannel > 4 || t.ImagChannel > 4 || t.ScaleMax <= t.ScaleMin) std::abort();
  (void)OscFftTraceName(f.Trace[0]);
  return 0;
}
