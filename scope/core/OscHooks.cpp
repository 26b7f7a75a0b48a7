// The oscilloscope's hooks into the settings and the two message layers.
#include "scope/core/OscHooks.h"

#include <bit>
#include <iterator>
#include <cmath>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscLine.h"
#include "scope/core/OscSignals.h"

namespace {

// The current catalogue as writable entries; the caller holds CaptureLock.
OscSignalDescriptor* CurrentLocked(uint16_t& count) {
  const int n = OscCatalogueNumber(_OscxVar.Catalogue);
  count = n ? std::min<uint16_t>(_OscxVar.CatalogueCount, OscCatalogueCount(n)) : 0;
  return n ? OscCatalogue(n) : nullptr;
}

}  // namespace

uint8_t OscChannelSignalCode(int channel) {
  if (channel < 0 || channel > 3) return 0;
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  const OscChannelRecord& ch = _OscxVar.LiveConfig.Channel[channel];
  uint16_t count;
  const OscSignalDescriptor* cat = CurrentLocked(count);
  if (cat && ch.SignalIndex < count) return static_cast<uint8_t>(cat[ch.SignalIndex].Id & 0xFF);
  return static_cast<uint8_t>(ch.SignalId & 0xFF);
}

void OscVc1ScopeStartScales(uint32_t numerator, uint32_t denominator) {
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  uint16_t count;
  OscSignalDescriptor* cat = CurrentLocked(count);
  for (uint16_t i = 0; cat && i < count; ++i) {
    cat[i].Factor = 0.0f;
    if (cat[i].Id == 3 || cat[i].Id == 4) {
      cat[i].Numerator = numerator;
      cat[i].Denominator = denominator;
    }
  }
}

void OscScopeChannelRecord(int channel, int32_t factorBits, uint16_t kind) {
  if (channel < 0 || channel > 3) return;
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  uint16_t count;
  OscSignalDescriptor* cat = CurrentLocked(count);
  const uint16_t index = _OscxVar.LiveConfig.Channel[channel].SignalIndex;
  if (!cat || index >= count) return;
  OscSignalDescriptor& e = cat[index];
  // A factor that is zero, subnormal, infinite or not a number (a drive
  // that sends its scale as an integer, or none) scales nothing: the
  // channel shows raw values rather than numbers near 1e-42.
  const float factor = std::bit_cast<float>(factorBits);
  e.Factor = std::isnormal(factor) ? factor : 0.0f;
  e.Kind = kind;
  if (e.Id == 3 || e.Id == 4) {
    e.Numerator = 1;
    e.Denominator = 1;
  }
}

void OscCheckSettingsSlots(SettingsRecord* s) {
  if (!s) return;
  // Every slot first against the tables of no line (each field in its
  // range), then each against those of the lines that keep it.
  const OscLine& none = OscLineOf(kDeviceNone);
  for (OscChannelConfig& slot : s->OscLineConfig) OscValidateChannelConfig(slot, none);
  for (uint8_t t = 0; t < kDeviceTypeCount; ++t) {
    const OscLine* line = OscLines().Of(t);
    if (line && line->ConfigSlot < std::size(s->OscLineConfig))
      OscValidateChannelConfig(s->OscLineConfig[line->ConfigSlot], *line);
  }
  OscValidateFftConfig(s->OscFft);
  // The presets serve the tuning window of every line that has one, so
  // they fit the tables of each. They leave the displayed buffer to that
  // window, which computes it when it applies them.
  for (OscChannelConfig* p : {&s->OscPresetA, &s->OscPresetB}) {
    const int32_t buffer = p->DisplayedBuffer;
    OscValidateChannelConfig(*p, none);
    for (uint8_t t = 0; t < kDeviceTypeCount; ++t)
      if (const OscLine* line = OscLines().Of(t); line && line->Tuning) OscValidateChannelConfig(*p, *line);
    if (buffer == 0) p->DisplayedBuffer = 0;
  }
}

void OscInstallHooks() {
  g_OscDefaultsHooks.ChannelConfig = &OscDefaultChannelConfig;
  g_OscDefaultsHooks.FftConfig = &OscDefaultFftConfig;
  g_OscDefaultsHooks.PresetA = &OscDefaultChannelPresetA;
  g_OscDefaultsHooks.PresetB = &OscDefaultChannelPresetB;
  g_OscDefaultsHooks.CheckLoaded = &OscCheckSettingsSlots;

  Vc1LinkHooks& v = Vc1Hooks();
  v.UnpackSamples = &OscUnpackSamples;
  v.ChannelSignalCode = &OscChannelSignalCode;
  v.ScopeStartScales = &OscVc1ScopeStartScales;

  MsgLinkHost& d = DrvHost();
  d.scopeSignalCode = &OscChannelSignalCode;
  d.scopeChannelRecord = &OscScopeChannelRecord;
}
