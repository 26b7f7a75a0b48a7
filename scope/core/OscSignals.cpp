// Signal catalogues, scales, defaults and checks of the channel
// configuration.
#include "scope/core/OscSignals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/Comxline.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscLine.h"

// Keeps the four signal catalogues and the channel configurations that refer to them. A channel
// stores a position in the current catalogue, plus copies of that signal's id, range and decimals;
// Entry resolves the position whenever defaults, checks or scaling need the signal.
// OscSortCatalogues must run before positions are stored or used, since it moves entries and
// shortens the tables. The current catalogue and its count are shared through _OscxVar and change
// under CaptureLock. The validators repair a configuration in place and return false when they had
// to change something.
const uint32_t OscDefaultColours[4] = {0x008000, 0xFF0000, 0x000080, 0x0000FF};

namespace {

// Meaningful only once g_sorted is set; until then CountOf answers with the stored counts.
uint16_t g_count[4] = {0, 0, 0, 0};
bool g_sorted = false;

OscSignalDescriptor* const kCatalogues[4] = {OscCatalogue1, OscCatalogue2, OscCatalogue3, OscCatalogue4};

// Indexes with n - 1 unchecked, so callers must have n within 1..4.
uint16_t CountOf(int n) { return g_sorted ? g_count[n - 1] : OscCatalogueStored[n - 1]; }

// The current catalogue, writable (it is one of the four tables).
OscSignalDescriptor* Current(uint16_t& count) {
  // Takes no lock. The count is set to 0 along with a null result, so a caller may test the count
  // alone, as OscValidateChannelSignals does.
  const int n = OscCatalogueNumber(_OscxVar.Catalogue);
  if (n == 0) {
    count = 0;
    return nullptr;
  }
  count = std::min<uint16_t>(_OscxVar.CatalogueCount, CountOf(n));
  return kCatalogues[n - 1];
}

// Entry `position` of the current catalogue, null when it has none.
const OscSignalDescriptor* Entry(uint16_t position) {
  uint16_t count;
  const OscSignalDescriptor* cat = Current(count);
  return cat && position < count ? &cat[position] : nullptr;
}

void SetChannelSignal(OscChannelRecord& ch, uint16_t position) {
  const OscSignalDescriptor* e = Entry(position);
  // The position is stored even when the catalogue has no such entry; the copied fields then keep
  // what they held, which is zero after BaseChannels.
  ch.SignalIndex = position;
  if (!e) return;
  ch.SignalId = e->Id;
  ch.ScaleMax = e->ScaleMax;
  ch.ScaleMin = e->ScaleMin;
  ch.Decimals = e->Decimals;
}

// The position is a catalogue position, not a channel number. The two coincide in the defaults
// because channel k starts on signal k. Without an entry the trigger range stays as it was.
void SetTriggerFrom(OscChannelConfig& c, uint16_t position) {
  if (const OscSignalDescriptor* e = Entry(position)) {
    c.TriggerMax = e->ScaleMax;
    c.TriggerMin = e->ScaleMin;
    c.TriggerDecimals = e->Decimals;
  }
}

// Channels at positions 0..3 with their signals and the default colours.
void BaseChannels(OscChannelConfig* c, const uint8_t flags[4]) {
  std::memset(c, 0, sizeof *c);
  for (uint16_t k = 0; k < 4; ++k) {
    OscChannelRecord& ch = c->Channel[k];
    SetChannelSignal(ch, k);
    ch.Colour = OscDefaultColours[k];
    ch.Flags = flags[k];
  }
  c->TriggerPosition = 0.5f;
  c->TriggerLevel = 0.5f;
  c->TriggerFlags = 0x05;  // marks shown, rising slope
}

// Catalogue n when it is one of the four, else 0.
int CatalogueIn(uint8_t n) { return n >= 1 && n <= 4 ? n : 0; }

// Largest catalogue a line may use, so a stored index that fits another
// model of the line survives until that model's catalogue is chosen.
uint16_t LineSignalLimit(const OscLine& line) {
  // Stays 0 when the line names no valid catalogue, and then OscValidateChannelConfig resets every
  // signal index.
  uint16_t limit = 0;
  for (const uint8_t n : line.ModelCatalogues)
    if (CatalogueIn(n)) limit = std::max(limit, CountOf(n));
  return limit;
}

// Both ends count as valid; NaN and infinities do not.
bool FractionOk(float f) { return std::isfinite(f) && f >= 0.0f && f <= 1.0f; }

}  // namespace

OscSignalDescriptor* OscCatalogue(int n) { return n >= 1 && n <= 4 ? kCatalogues[n - 1] : nullptr; }

uint16_t OscCatalogueCount(int n) { return n >= 1 && n <= 4 ? CountOf(n) : 0; }

// Compares addresses, not contents: a null pointer or a copy of a table gives 0, which Current
// treats as no catalogue.
int OscCatalogueNumber(const OscSignalDescriptor* catalogue) {
  for (int n = 0; n < 4; ++n)
    if (catalogue && catalogue == kCatalogues[n]) return n + 1;
  return 0;
}

void SortSignalCatalogue(OscSignalDescriptor* catalogue, uint16_t& count) {
  if (!catalogue) return;
  // Stable partition by group through a copy; the array keeps its size.
  std::vector<OscSignalDescriptor> kept;
  kept.reserve(count);
  // One pass per group keeps the order inside a group and drops entries of any group outside 0..3.
  // Groups 2, 0, 7, 0 become 0, 0, 2 and the count falls from 4 to 3.
  for (uint16_t g = 0; g < 4; ++g)
    for (uint16_t i = 0; i < count; ++i)
      if (catalogue[i].Group == g) kept.push_back(catalogue[i]);
  std::copy(kept.begin(), kept.end(), catalogue);
  count = static_cast<uint16_t>(kept.size());
}

void OscSortCatalogues() {
  // Sorting runs once only. A second pass would start from the stored count again and pick up
  // leftovers behind the shortened list as duplicates.
  if (!g_sorted) {
    for (int n = 0; n < 4; ++n) {
      uint16_t c = OscCatalogueStored[n];
      SortSignalCatalogue(kCatalogues[n], c);
      g_count[n] = c;
    }
    // Set before OscSelectCatalogue, whose CountOf call must already return the sorted count.
    g_sorted = true;
  }
  OscSelectCatalogue(1);
  _OscxVar.ViewerCatalogue = kCatalogues[0];
  _OscxVar.ViewerCatalogueCount = g_count[0];
}

void OscSelectCatalogue(int n) {
  if (n < 1 || n > 4) return;
  // Pointer and count change together under the lock, so a reader holding it cannot pair one table
  // with another's count. The caller must not hold CaptureLock already, as std::mutex is not
  // recursive.
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  _OscxVar.Catalogue = kCatalogues[n - 1];
  _OscxVar.CatalogueCount = CountOf(n);
}

int OscCatalogueForModel(const OscLine& line, uint8_t modelBits) {
  // Bits 3..4 pick the entry: modelBits 0x10 gives 2, the third one. An entry outside 1..4 falls
  // back to catalogue 1.
  const int n = CatalogueIn(line.ModelCatalogues[(modelBits & 0x18) >> 3]);
  return n ? n : 1;
}

uint16_t FindSignalById(const OscSignalDescriptor* catalogue, uint16_t count, uint16_t id) {
  for (uint16_t i = 0; catalogue && i < count; ++i)
    if (catalogue[i].Id == id) return i;
  // The count itself means not found, so callers compare before indexing.
  return count;
}

uint16_t FindSignalIndex(uint16_t id, const OscSignalDescriptor* catalogue, uint16_t count) {
  const uint16_t i = FindSignalById(catalogue, count, id);
  // An unknown id becomes position 0, which the caller cannot tell from a real match there.
  return i < count ? i : 0;
}

void ApplySignalScales(OscSignalDescriptor* catalogue, uint16_t count) {
  uint16_t motorType;
  int32_t pitch;
  {
    // The image is read in its own scope so that its lock is released before CaptureLock is taken;
    // the two are not held together.
    const OscLine& line = OscCurrentLine();
    std::lock_guard<std::mutex> lk(*line.ScaleImageLock);
    motorType = comx::Le16(line.ScaleImage + 218);
    pitch = static_cast<int32_t>(comx::Le32(line.ScaleImage + 200));
  }
  const bool linear = motorType == 1;
  auto set = [&](uint16_t id, uint32_t num, uint32_t den, uint8_t dec) {
    // A catalogue without this id is left alone, so one list of ids serves tables with different
    // signals.
    const uint16_t i = FindSignalById(catalogue, count, id);
    if (i >= count) return;
    catalogue[i].Numerator = num;
    catalogue[i].Denominator = den;
    catalogue[i].Decimals = dec;
  };
  // The pole pitch is taken as unsigned, as the scale fields are.
  const uint32_t p = static_cast<uint32_t>(pitch);
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  // Both branches set the same ids, so a change of motor type leaves no scale of the other type
  // behind. For signal 1 a raw 123 reads 12.3 when linear and 123 otherwise.
  if (linear) {
    set(1, 1, 10, 1);
    set(2, p * 100u, 655360, 1);
    for (uint16_t id : {6, 7, 9}) set(id, p, 65536000, 2);
  } else {
    set(1, 1, 1, 0);
    set(2, 600000, 65536, 0);
    for (uint16_t id : {6, 7, 9}) set(id, 1, 1, 0);
  }
}

void OscRefreshSignalScales(OscChannelConfig& config) {
  // Catalogue 4 is left out and keeps its scales. Afterwards the decimals copied into the
  // configuration are renewed from the current catalogue, because ApplySignalScales may have
  // changed them; a channel without an entry keeps its own.
  for (int n = 1; n <= 3; ++n) ApplySignalScales(kCatalogues[n - 1], CountOf(n));
  for (auto& ch : config.Channel)
    if (const OscSignalDescriptor* e = Entry(ch.SignalIndex)) ch.Decimals = e->Decimals;
  if (config.TriggerChannel < 4)
    if (const OscSignalDescriptor* e = Entry(config.Channel[config.TriggerChannel].SignalIndex))
      config.TriggerDecimals = e->Decimals;
}

// Computes raw x Numerator / Denominator, then x Factor: raw 250 with 1/10 and factor 2 gives 50.
// An unknown channel or signal returns the raw value. No lock is taken here, so it can be called
// with CaptureLock held.
double OscScaleSample(const OscChannelConfig& config, double raw, int channel) {
  if (channel < 0 || channel > 3) return raw;
  const OscSignalDescriptor* e = Entry(config.Channel[channel].SignalIndex);
  if (!e) return raw;
  // A zero denominator counts as 1.
  const double den = e->Denominator ? static_cast<double>(e->Denominator) : 1.0;
  double v = raw * static_cast<double>(e->Numerator) / den;
  // A stored factor of 0 means none is known, as after OscVc1ScopeStartScales; multiplying by it
  // would flatten the trace to zero.
  if (std::isnormal(e->Factor)) v *= static_cast<double>(e->Factor);
  return v;
}

namespace {

// What the plain defaults and the two tuning presets set on the channels'
// common base: channel flags, trigger channel (also the signal the trigger
// range comes from) and type, the axes' channels, the sample time, and the
// displayed buffer (0: left to the tuning window, which computes it).
struct ChannelDefaults {
  uint8_t flags[4];
  uint8_t triggerChannel, triggerType, leftAxis, rightAxis;
  uint16_t sampleTime;
  int32_t displayedBuffer;
};

void ApplyChannelDefaults(OscChannelConfig* c, const ChannelDefaults& d) {
  if (!c) return;
  // Must come first, since BaseChannels clears the whole record.
  BaseChannels(c, d.flags);
  SetTriggerFrom(*c, d.triggerChannel);
  c->DisplayedBuffer = d.displayedBuffer;
  c->TriggerChannel = d.triggerChannel;
  c->TriggerType = d.triggerType;
  c->LeftAxisChannel = d.leftAxis;
  c->RightAxisChannel = d.rightAxis;
  c->SampleTimeIndex = d.sampleTime;
}

}  // namespace

void OscDefaultChannelConfig(OscChannelConfig* c) {
  // Rolling display with channel 0 as trigger source, axes on channels 0 and 1, time-base row 1
  // and the largest buffer the check accepts.
  ApplyChannelDefaults(c, {{0x01, 0x01, 0x01, 0x01}, 0, 0, 0, 1, 1, 40000});
}

// Speed loop: channels 0 and 1 shown, every scale fixed, automatic trigger on 0.
void OscDefaultChannelPresetA(OscChannelConfig* c) {
  ApplyChannelDefaults(c, {{0x03, 0x03, 0x02, 0x02}, 0, 1, 0, 1, 0, 0});
}

// Current loop: channels 2 and 3 shown, every scale fixed, automatic trigger on 2.
void OscDefaultChannelPresetB(OscChannelConfig* c) {
  ApplyChannelDefaults(c, {{0x02, 0x02, 0x03, 0x03}, 2, 1, 2, 3, 0, 0});
}

void OscDefaultFftConfig(OscFftConfig* f) {
  if (!f) return;
  std::memset(f, 0, sizeof *f);
  for (int t = 0; t < 2; ++t) {
    OscFftRecord& r = f->Trace[t];
    r.ScaleMax = 1000;
    r.ScaleMin = -1000;
    r.Colour = OscDefaultColours[t];
    r.Flags = 0x01;
    // Channel numbers are 1-based with 0 for none, so the traces start as CH1+jCH2 and CH3+jCH4,
    // the same pairing OscFft starts with.
    r.RealChannel = t == 0 ? 1 : 3;
    r.ImagChannel = t == 0 ? 2 : 4;
    r.DefaultWord24 = t == 0 ? 0 : 1;  // the default signal position of channel 1
    r.DefaultWord26 = t == 0 ? 0 : 1;
    r.Decimals = 1;
  }
}

void OscValidateChannelSignals(OscChannelConfig& config) {
  uint16_t count;
  Current(count);
  // The stored index is what selects the signal; the id is only a copy
  // (comparing the id with the count would drop signals such as "Enc thx").
  for (uint16_t c = 0; c < 4; ++c) {
    OscChannelRecord& ch = config.Channel[c];
    if (ch.SignalIndex < count) continue;
    // Channel c falls back to position c. With no current catalogue the count is 0, so every
    // channel gets its own number as index and keeps its copied fields.
    SetChannelSignal(ch, c);
    // The trigger range was taken from the replaced signal, so it has to follow the new one.
    if (config.TriggerChannel == c) SetTriggerFrom(config, c);
  }
}

uint16_t OscTimeBaseCount(const OscLine& line) { return OscTimeBaseTable(line.TimeBaseLine).Count; }

bool OscValidateChannelConfig(OscChannelConfig& config, const OscLine& line) {
  // The reference defaults come from the current catalogue, not from the line passed in.
  OscChannelConfig d;
  OscDefaultChannelConfig(&d);
  bool ok = true;
  auto fix = [&ok](auto& field, auto value) {
    field = value;
    ok = false;
  };
  // The limit is that of the line's largest catalogue, so an index may pass here and still lie
  // outside the current one. That is why the range repair below tries Entry(c) next and the
  // defaults last.
  const uint16_t limit = LineSignalLimit(line);
  for (uint16_t c = 0; c < 4; ++c) {
    OscChannelRecord& ch = config.Channel[c];
    if (ch.SignalIndex >= limit) {
      SetChannelSignal(ch, c);
      ok = false;
    }
    // Equal ends are refused too, as they leave no range to scale over. Both ends are replaced
    // together so they come from one signal.
    if (ch.ScaleMax <= ch.ScaleMin) {
      const OscSignalDescriptor* e = Entry(ch.SignalIndex);
      if (!e) e = Entry(c);
      fix(ch.ScaleMax, e ? e->ScaleMax : d.Channel[c].ScaleMax);
      ch.ScaleMin = e ? e->ScaleMin : d.Channel[c].ScaleMin;
    }
    if (ch.Decimals > 4) fix(ch.Decimals, static_cast<uint8_t>(0));
  }
  if (!FractionOk(config.TriggerPosition)) fix(config.TriggerPosition, d.TriggerPosition);
  if (!FractionOk(config.TriggerLevel)) fix(config.TriggerLevel, d.TriggerLevel);
  // Has to be repaired before the trigger range and decimals below, which use it to index Channel.
  if (config.TriggerChannel > 3) fix(config.TriggerChannel, d.TriggerChannel);
  if (config.TriggerType > 2) fix(config.TriggerType, d.TriggerType);
  if (config.LeftAxisChannel > 3) fix(config.LeftAxisChannel, d.LeftAxisChannel);
  if (config.RightAxisChannel > 3) fix(config.RightAxisChannel, d.RightAxisChannel);
  if (config.TriggerMax <= config.TriggerMin) {
    const OscSignalDescriptor* e = Entry(config.Channel[config.TriggerChannel].SignalIndex);
    fix(config.TriggerMax, e ? e->ScaleMax : d.TriggerMax);
    config.TriggerMin = e ? e->ScaleMin : d.TriggerMin;
  }
  // The channel's decimals were already limited to 4 in the loop above.
  if (config.TriggerDecimals > 4) fix(config.TriggerDecimals, config.Channel[config.TriggerChannel].Decimals);
  // A preset's 0, meaning not computed yet, also becomes 40000 here; OscCheckSettingsSlots puts
  // the 0 back afterwards.
  if (config.DisplayedBuffer < 10 || config.DisplayedBuffer > 40000) fix(config.DisplayedBuffer, d.DisplayedBuffer);
  // The limit depends on the line: row 30 survives with the 38-row table but becomes row 1 with
  // the 28-row one.
  if (config.SampleTimeIndex >= OscTimeBaseCount(line)) fix(config.SampleTimeIndex, d.SampleTimeIndex);
  return ok;
}

bool OscValidateFftConfig(OscFftConfig& config) {
  OscFftConfig d;
  OscDefaultFftConfig(&d);
  bool ok = true;
  for (int t = 0; t < 2; ++t) {
    OscFftRecord& r = config.Trace[t];
    // Source 0 is valid and means no input, so only numbers above 4 are replaced, each field on
    // its own.
    if (r.RealChannel > 4) r.RealChannel = d.Trace[t].RealChannel, ok = false;
    if (r.ImagChannel > 4) r.ImagChannel = d.Trace[t].ImagChannel, ok = false;
    if (r.ScaleMax <= r.ScaleMin) r.ScaleMax = d.Trace[t].ScaleMax, r.ScaleMin = d.Trace[t].ScaleMin, ok = false;
    if (r.Decimals > 4) r.Decimals = d.Trace[t].Decimals, ok = false;
  }
  return ok;
}

UnicodeString OscFftTraceName(const OscFftRecord& trace) {
  UnicodeString s;
  // Real source 3 with no imaginary source reads "CH3+j0".
  s += trace.RealChannel ? L"CH" + std::to_wstring(trace.RealChannel) : UnicodeString(L"0");
  s += L"+j";
  s += trace.ImagChannel ? L"CH" + std::to_wstring(trace.ImagChannel) : UnicodeString(L"0");
  return s;
}
