// Capture engine, time-base tables and trigger-page computations.
#include "scope/core/OscCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscLine.h"
#include "scope/core/OscSignals.h"

// Trigger state shared by the feeds and the commands below. OscTriggerScan uses the level and
// pre-trigger count cached here, not the configuration, so OscUpdateTriggerLevelValue and
// OscUpdatePreTriggerSamples have to run after a change of trigger level, range, position or
// buffer for the scan to see it.
OscCaptureState g_OscCapture;

namespace {

constexpr uint32_t kRing = kOscRingSlots;

// The rows' multipliers of the line's base period: the VC1 line takes the
// first 28 (1 ms to 1.5 s on 1 ms), the VC2 and AFE lines all 38 (100 us
// to 1.5 s on 100 us).
constexpr uint16_t kMultipliers[38] = {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,
                                       20,   50,   80,   100,  200,  300,  400,  500,  600,  700,
                                       800,  900,  1000, 1100, 1200, 1300, 1400, 1500, 2000, 3000,
                                       4000, 5000, 6000, 7000, 8000, 9000, 10000, 15000};

// The first n rows on a base period of baseUs microseconds. A row's text is
// its period in the largest unit it reaches (us, ms, s), with one decimal
// below 10 where the base period resolves a tenth of that unit: "8.0 ms" on
// 100 us, "8 ms" on 1 ms.
template <std::size_t N>
constexpr std::array<OscTimeBaseEntry, N> TimeBaseRows(uint32_t baseUs) {
  std::array<OscTimeBaseEntry, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    OscTimeBaseEntry& e = rows[i];
    e.Multiplier = kMultipliers[i];
    // Works in whole microseconds so that the table can be built at compile time without rounding.
    const uint32_t us = kMultipliers[i] * baseUs;
    const uint32_t unit = us >= 1000000 ? 1000000 : us >= 1000 ? 1000 : 1;
    const uint32_t whole = us / unit;
    std::size_t n = 0;
    uint32_t digit = 1;
    while (whole / digit >= 10) digit *= 10;
    for (; digit; digit /= 10) e.Value[n++] = static_cast<char16_t>(u'0' + whole / digit % 10);
    // On a base of 100 us, multiplier 15000 is 1500000 us: the whole part is 1 and the remainder
    // 500000 gives the digit 5, so "1.5". On a base of 1000 us the test fails for milliseconds,
    // and 8 ms stays "8".
    if (whole < 10 && baseUs * 10 <= unit) {
      e.Value[n++] = u'.';
      e.Value[n++] = static_cast<char16_t>(u'0' + us % unit * 10 / unit);
    }
    const char16_t* name = unit == 1000000 ? u"s" : unit == 1000 ? u"ms" : u"us";
    for (std::size_t k = 0; name[k]; ++k) e.Unit[k] = name[k];
  }
  return rows;
}

constexpr std::array<OscTimeBaseEntry, 28> kVc1Rows = TimeBaseRows<28>(1000);
constexpr std::array<OscTimeBaseEntry, 38> kFastRows = TimeBaseRows<38>(100);

// Steps back by going forward the rest of the way round: with 41,002 slots, 10 back from slot 5 is
// slot 40,997. The outer remainder keeps the result in range when n is 0 and a full turn is added.
uint32_t Back(uint32_t i, uint32_t n) { return RingIndexAdd(i, kRing - (n % kRing), kRing) % kRing; }
uint32_t Next(uint32_t i) { return RingIndexAdd(i, 1, kRing); }
uint32_t ReadIdx() { return _OscxVar.ChartReadIndex.load() % kRing; }

// Ring slots in physical units (the descriptors' factors change under the
// lock when a start reply arrives). A tick's samples are taken in batches,
// one hold of the lock each: the link thread stores a reply's samples under
// the same lock, and a lock a sample cost both threads more than the copy.
constexpr uint32_t kScaleBatch = 256;  // the longest the link waits: one batch

// The caller must hold CaptureLock, since the link thread writes both the slots and the factors
// under it.
void ScaleSlot(const OscChannelConfig& c, uint32_t i, OscSample& s) {
  const OscSample& raw = _OscxVar.CaptureRing[i % kRing];
  for (int k = 0; k < 4; ++k) s.Value[k] = OscScaleSample(c, raw.Value[k], k);
}

// The count slots from `from` on (wrapping), scaled, into out (replaced).
void ScaledRange(const OscChannelConfig& c, uint32_t from, uint32_t count, std::vector<OscSample>& out) {
  // Resizing keeps the vector's capacity, so a buffer reused between ticks stops allocating once
  // it has grown.
  out.resize(count);
  for (uint32_t done = 0; done < count;) {
    const uint32_t end = std::min(count, done + kScaleBatch);
    // The guard ends with the loop body, which is what lets the link thread in between two
    // batches.
    std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
    for (; done < end; ++done) ScaleSlot(c, RingIndexAdd(from % kRing, done % kRing, kRing), out[done]);
  }
}

// Appends count slots from `from` on to the chart, a batch at a time (the
// chart takes them outside the lock).
void AddRange(const OscChannelConfig& c, OscCaptureView& view, uint32_t from, uint32_t count) {
  static std::vector<OscSample> batch;  // user-interface thread only
  for (uint32_t done = 0; done < count;) {
    const uint32_t n = std::min(count - done, kScaleBatch);
    ScaledRange(c, RingIndexAdd(from % kRing, done % kRing, kRing), n, batch);
    for (const OscSample& s : batch) view.Add(s);
    done += n;
  }
}

// The trigger channel of count slots from `from` on, scaled, into out
// (replaced); batched as ScaledRange.
void TriggerValues(const OscChannelConfig& c, uint32_t from, uint32_t count, std::vector<double>& out) {
  // A channel number outside 0..3 falls back to channel 0 so that the slot's values are not
  // indexed past their end.
  const int t = c.TriggerChannel < 4 ? c.TriggerChannel : 0;
  out.resize(count);
  for (uint32_t done = 0; done < count;) {
    const uint32_t end = std::min(count, done + kScaleBatch);
    std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
    for (; done < end; ++done) {
      const OscSample& raw = _OscxVar.CaptureRing[RingIndexAdd(from % kRing, done % kRing, kRing)];
      out[done] = OscScaleSample(c, raw.Value[t], t);
    }
  }
}

// Displayed samples held within 10..40000. The upper bound keeps the B + 1 samples that
// OscTriggerScan reads back within the 41,001 the ring can keep readable.
int32_t Buffer(const OscChannelConfig& c) {
  return c.DisplayedBuffer < 10 ? 10 : c.DisplayedBuffer > 40000 ? 40000 : c.DisplayedBuffer;
}

// Hands the spectrum the samples from its own read index up to w. The index is not moved here;
// OscTriggerScan sets it to w afterwards, also while the spectrum is off, so switching it on does
// not deliver a backlog.
void FeedFft(const OscChannelConfig& c, OscCaptureView& view, uint32_t w) {
  if (!view.FftOn()) return;
  const uint32_t r = _OscxVar.FftReadIndex.load() % kRing;
  const uint32_t n = RingIndexDistance(w, r, kRing);
  if (n == 0) return;
  // One buffer for the whole run (user-interface thread only): a tick's
  // batch costs no allocation once the largest batch has been seen.
  static std::vector<OscSample> block;
  ScaledRange(c, r, n, block);
  view.FftFeed(block.data(), n);
}

}  // namespace

// ---------------------------------------------------------------- time base

OscTimeBase OscTimeBaseTable(uint8_t rows) {
  // The counts repeat the sizes of the two arrays and are the bound that the index checks rely on,
  // so they must change together.
  if (rows == 0) return {kVc1Rows.data(), 28, 0.001};
  return {kFastRows.data(), 38, 0.0001};
}

double OscSamplePeriod(uint8_t rows, uint16_t index) {
  const OscTimeBase t = OscTimeBaseTable(rows);
  if (index >= t.Count) index = 0;
  return t.Entries[index].Multiplier * t.BasePeriod;
}

UnicodeString OscTimeBaseText(uint8_t rows, uint16_t index) {
  const OscTimeBase t = OscTimeBaseTable(rows);
  if (index >= t.Count) return L"";
  return Utf16FieldToWide(t.Entries[index].Value, 10) + L" " + Utf16FieldToWide(t.Entries[index].Unit, 5);
}

UnicodeString OscDurationText(int32_t samples, double period, bool withUnit) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.3f", samples * period);
  return UnicodeString(buf) + (withUnit ? L" s" : L"");
}

// ---------------------------------------------------------------- state

bool OscDriveOverflow() { return _OscxVar.CaptureEndMarker.load() == 0xFFFF; }
// The flag stops OscChartFeed entirely, so feeding resumes only after this, which
// OscPrepareCapture calls too.
void OscClearDriveOverflow() { _OscxVar.CaptureEndMarker.store(0); }

// Turns the level, a fraction of the trigger range, into the units the scan compares with. With a
// range of -1000..1000, one decimal and a level of 0.75, the limits are -100 and 100 and the
// result is 50.
float OscUpdateTriggerLevelValue(const OscChannelConfig& c) {
  const double scale = std::pow(10.0, c.TriggerDecimals);
  const double max = c.TriggerMax / scale, min = c.TriggerMin / scale;
  g_OscCapture.TriggerLevelValue = static_cast<float>(min + (max - min) * c.TriggerLevel);
  return g_OscCapture.TriggerLevelValue;
}

int32_t OscUpdatePreTriggerSamples(const OscChannelConfig& c) {
  double pos = c.TriggerPosition;
  if (!(pos >= 0)) pos = 0;  // NaN too
  if (pos > 1) pos = 1;
  // Since pos is at most 1, the count never exceeds the buffer: 4000 samples at 0.25 give 1000
  // before the trigger. OscTriggerScan relies on this when it works out how many samples remain.
  g_OscCapture.PreTriggerSamples = static_cast<int32_t>(Buffer(c) * pos);
  return g_OscCapture.PreTriggerSamples;
}

// ---------------------------------------------------------------- feeding

void OscChartFeed(const OscChannelConfig& c, OscCaptureView& view) {
  // While stopped or after a drive overflow the read indices stay where they are and the chart
  // keeps its last picture.
  if (!_OscxVar.CaptureRunning.load() || OscDriveOverflow()) return;
  if (c.TriggerType == kTrigRolling)
    OscRollingFeed(c, view);
  else
    OscTriggerScan(c, view);
}

void OscRollingFeed(const OscChannelConfig& c, OscCaptureView& view) {
  // Read once, so that samples arriving during this call wait for the next tick instead of being
  // half counted.
  const uint32_t w = _OscxVar.RingWriteIndex.load() % kRing;
  g_OscCapture.FirstScan = false;
  g_OscCapture.ForcedDisplay = false;
  uint32_t r = ReadIdx();
  if (r == w) return;
  // In rolling mode the spectrum is filled from the chart by FftFromChart, so the ring samples are
  // marked as taken for it.
  _OscxVar.FftReadIndex.store(w);
  AddRange(c, view, r, RingIndexDistance(w, r, kRing));
  // Stored after the copy, so the slots count as unread until the chart has them.
  _OscxVar.ChartReadIndex.store(w);
  view.Redraw();
  if (view.FftOn()) view.FftFromChart();
}

// One tick of the trigger machine: armed, triggered, complete. The two stages are separate tests
// in sequence, so a trigger found by the first starts collecting in the same call. A record is B +
// 1 samples, P before the trigger sample and the rest from it on. One-shot captures stay complete
// until a command arms them again; automatic ones re-arm at the end.
void OscTriggerScan(const OscChannelConfig& c, OscCaptureView& view) {
  OscCaptureState& s = g_OscCapture;
  const uint32_t w = _OscxVar.RingWriteIndex.load() % kRing;
  const int32_t P = s.PreTriggerSamples;
  const int32_t B = Buffer(c);
  const double L = s.TriggerLevelValue;
  // A dynamic capture is drawn while it arrives; otherwise the chart keeps the previous record
  // until the new one is complete.
  const bool dynamic = (c.TriggerFlags & 0x02) != 0;
  const bool rising = (c.TriggerFlags & 0x04) != 0;

  // The spectrum gets its samples before the trigger search, so it runs on whether or not a
  // trigger is found.
  FeedFft(c, view, w);
  _OscxVar.FftReadIndex.store(w);

  if (s.TriggerState == kTrigArmed) {
    uint32_t r = ReadIdx();
    if (r == w) return;
    // Counted, not searched, until the ring holds P samples of history.
    const int64_t counted = static_cast<int64_t>(s.TriggerSampleCount) + RingIndexDistance(w, r, kRing);
    s.TriggerSampleCount = counted > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(counted);
    if (s.TriggerSampleCount <= P) {
      // Skipped slots stay in the ring, and the step back by P below can still read them as
      // history.
      _OscxVar.ChartReadIndex.store(w);
      return;
    }
    // The slot before r (the first scan has none: r itself), then r..w.
    static std::vector<double> values;
    // At the start of a capture slot 0 has no predecessor, and the slot before it would hold old
    // data, so the first sample is compared with itself.
    const bool first = s.FirstScan && r == 0;
    TriggerValues(c, first ? r : Back(r, 1), RingIndexDistance(w, r, kRing) + (first ? 0 : 1), values);
    // Keeps next on the value of slot r; when a predecessor was fetched, that one is values[0].
    const double* next = first ? values.data() : values.data() + 1;
    double prev = values[0];
    s.FirstScan = false;
    while (r != w && s.TriggerState == kTrigArmed) {
      const double cur = *next;
      // Both ends are inclusive, so a sample exactly on the level counts as a crossing. With a
      // level of 5, a step from 4 to 6 fires on rising and 6 to 4 on falling.
      const bool fire = rising ? (prev <= L && L <= cur) : (cur <= L && L <= prev);
      if (fire) {
        s.TriggerState = kTrigTriggered;
        view.StateChanged();
        if (dynamic) {
          view.Reset();
          // Draws the P samples before the trigger at once; the trigger sample itself follows in
          // the next stage, because r is not moved past it.
          AddRange(c, view, Back(r, static_cast<uint32_t>(P)), static_cast<uint32_t>(P));
        }
        // The history already counts toward the record, so collecting goes on from P.
        s.TriggerSampleCount = P;
      } else {
        prev = cur;
        r = Next(r);
        ++next;
      }
    }
    // With no trigger r has reached w; with one it stays on the trigger sample.
    _OscxVar.ChartReadIndex.store(r);
    // P + 1 is just enough to pass the history test on the next tick, so an armed scan goes
    // straight on searching and the count does not grow.
    if (s.TriggerState == kTrigArmed)
      s.TriggerSampleCount = P + 1;
    else if (dynamic)
      view.Redraw();
  }

  if (s.TriggerState == kTrigTriggered) {
    uint32_t r = ReadIdx();
    // A forced trigger is drawn as it arrives even when the capture is not dynamic.
    const bool show = dynamic || s.ForcedDisplay;
    if (s.TriggerSampleCount <= B) {
      // Takes what has arrived but no more than completes the record: with B = 1000 and P = 250,
      // 751 samples are still wanted, counted from the trigger sample.
      const uint32_t n =
          std::min<uint32_t>(RingIndexDistance(w, r, kRing), static_cast<uint32_t>(B + 1 - s.TriggerSampleCount));
      if (show) AddRange(c, view, r, n);
      r = RingIndexAdd(r, n, kRing);
      s.TriggerSampleCount += static_cast<int32_t>(n);
      _OscxVar.ChartReadIndex.store(r);
      if (show) view.Redraw();
    }
    if (s.TriggerSampleCount > B) {
      s.TriggerState = kTrigComplete;
      view.StateChanged();
      s.ForcedDisplay = false;
      // The record was counted but not kept, so it is read back from the ring: the B + 1 slots
      // that end just before r.
      if (!dynamic) {
        view.Reset();
        AddRange(c, view, Back(r, static_cast<uint32_t>(B + 1)), static_cast<uint32_t>(B + 1));
        view.Redraw();
      }
      if (c.TriggerType == kTrigAutomatic) {
        // The next search may start at once, without waiting for P new samples.
        s.TriggerSampleCount = P + 1;
        _OscxVar.ChartReadIndex.store(w);  // samples that arrived meanwhile are skipped
        s.TriggerState = kTrigArmed;
        view.StateChanged();
      }
    }
  }
}

// ---------------------------------------------------------------- commands

void OscCaptureReset() {
  // The mutex is not recursive, so a caller must not hold CaptureLock already.
  std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
  CaptureRingReset();
  g_OscCapture.TriggerSampleCount = 0;
}

// Brings ring, overflow flag, chart and trigger state to the start of a new capture. FirstScan is
// set because the ring is empty again and its first sample has no valid predecessor.
void OscPrepareCapture(OscCaptureView& view) {
  OscCaptureReset();
  _OscxVar.DriveReadPos.store(0);
  OscClearDriveOverflow();
  view.Reset();
  g_OscCapture.FirstScan = true;
  g_OscCapture.ForcedDisplay = false;
  g_OscCapture.TriggerState = kTrigArmed;
  g_OscCapture.BlinkFlags &= static_cast<uint8_t>(~0x02);
  view.StateChanged();
}

// Starts a record now, without waiting for a crossing. The ring is emptied, so there is no
// history: the count starts at 0 instead of P and the record is made of B + 1 new samples.
void OscForceTrigger(OscCaptureView& view) {
  {
    // The inner block releases the lock before the view is called, so the link thread does not
    // wait for the chart.
    std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
    _OscxVar.RingWriteIndex.store(0);
    _OscxVar.ChartReadIndex.store(0);
    _OscxVar.FftReadIndex.store(0);
    _OscxVar.RingCount.store(0);
  }
  view.Reset();
  g_OscCapture.TriggerState = kTrigTriggered;
  g_OscCapture.TriggerSampleCount = 0;
  g_OscCapture.ForcedDisplay = true;
  view.StateChanged();
}

// Arms a one-shot capture again and returns false, changing nothing, for the other types or when
// it is armed already. Unread samples are skipped, and the zero count makes the scan wait for new
// history before it searches.
bool OscRetrigger(const OscChannelConfig& c) {
  if (c.TriggerType != kTrigOneShot || g_OscCapture.TriggerState == kTrigArmed) return false;
  _OscxVar.ChartReadIndex.store(_OscxVar.RingWriteIndex.load() % kRing);
  g_OscCapture.TriggerSampleCount = 0;
  g_OscCapture.TriggerState = kTrigArmed;
  return true;
}

void OscTriggerTypeChange(OscChannelConfig& c, uint8_t type, OscCaptureView& view) {
  if (type > 2) return;
  // Choosing the current type again keeps the running capture; a real change drops the ring and
  // the chart, since they belong to the old mode.
  if (type != c.TriggerType) {
    OscCaptureReset();
    view.Reset();
    g_OscCapture.TriggerState = kTrigArmed;
  }
  c.TriggerType = type;
  view.StateChanged();
}

// ---------------------------------------------------------------- requests

// The time-base word of the scope requests: the VC1 drive takes the row
// index, the VC2 and AFE drives the row's multiplier of 100 us.
void SetTimeBaseCode() {
  const uint16_t index = _OscxVar.LiveConfig.SampleTimeIndex;
  const OscLine& line = OscCurrentLine();
  if (line.TimeBaseByIndex) {
    _OscxVar.TimeBaseCode = index;
  } else {
    const OscTimeBase t = OscTimeBaseTable(line.TimeBaseLine);
    // Row 13 is sent as 100, its multiplier; an index past the table is sent as the first row.
    _OscxVar.TimeBaseCode = t.Entries[index < t.Count ? index : 0].Multiplier;
  }
}

void OscSendStart() {
  // The USB links ask for data only while reads are enabled.
  _OscxVar.ReadEnable.store(1);
  // The request's time-base word has to be set before the line's Start runs.
  SetTimeBaseCode();
  const OscLine& line = OscCurrentLine();
  // On a line without a start request StartSent keeps its value, though reads are already enabled.
  if (!line.Start) return;
  line.Start();
  g_OscCapture.StartSent = true;
}

void OscxSendStop() {
  SetTimeBaseCode();
  const OscLine& line = OscCurrentLine();
  if (line.Stop) line.Stop();
}

// Writes the live settings as a little-endian block: four channel records of 20 bytes, then
// trigger, axis and time-base words from byte 80. The last word ends at byte 107, so b needs at
// least 108 bytes. Bytes 17 to 19 of the channel records are left as they were.
// OscTakeSettingsFromBlock reads the same offsets, so the two must change together.
void OscCopySettingsToBlock(uint8_t* b) {
  const OscChannelConfig& c = _OscxVar.LiveConfig;
  auto put16 = [b](int at, uint32_t v) { byteorder::PutLe16(b + at, v & 0xFFFF); };
  auto put32 = [b](int at, uint32_t v) { byteorder::PutLe32(b + at, v); };
  // A fraction in thousandths: 0.25 becomes 250. Negative and non-finite values become 0 and large
  // ones stop at 65535, because converting them directly to an unsigned integer would be
  // undefined.
  auto permille = [](float f) -> uint32_t {
    const double v = static_cast<double>(f) * 1000.0;
    return std::isfinite(v) && v > 0 ? static_cast<uint32_t>(v < 65535 ? v : 65535) : 0u;
  };
  for (int n = 0; n < 4; ++n) {
    const OscChannelRecord& ch = c.Channel[n];
    put32(20 * n + 0, static_cast<uint32_t>(ch.ScaleMax));
    put32(20 * n + 4, static_cast<uint32_t>(ch.ScaleMin));
    put32(20 * n + 8, ch.Colour);
    put16(20 * n + 12, ch.Flags | (ch.Unused13 << 8));
    // Numbers are 1-based in the block so that 0 can mean none: an index of 0xFFFF wraps to 0 here
    // and is turned back into 0xFFFF on reading.
    put16(20 * n + 14, ch.SignalIndex + 1u);
    b[20 * n + 16] = ch.Decimals;
  }
  put16(80, permille(c.TriggerPosition));
  put16(82, permille(c.TriggerLevel));
  put32(84, static_cast<uint32_t>(c.TriggerMax));
  put32(88, static_cast<uint32_t>(c.TriggerMin));
  put16(92, c.TriggerDecimals);
  put16(94, static_cast<uint32_t>(c.DisplayedBuffer));
  put16(96, c.TriggerFlags | (c.Unused105 << 8));
  put16(98, c.TriggerChannel + 1u);
  put16(100, c.TriggerType);
  put16(102, c.LeftAxisChannel + 1u);
  put16(104, c.RightAxisChannel + 1u);
  put16(106, c.SampleTimeIndex);
}

// Loads a block into the live settings. Channel numbers outside 1..4 and a trigger type above 2
// leave the live value in place; the other fields are taken as they come.
void OscTakeSettingsFromBlock(const uint8_t* b) {
  OscChannelConfig& c = _OscxVar.LiveConfig;
  auto u16 = [b](int at) { return byteorder::Le16(b + at); };
  auto i32 = [b](int at) { return static_cast<int32_t>(byteorder::Le32(b + at)); };
  // A 1-based channel number of the block, or the live value when it names none.
  auto channel = [&](int at, uint8_t keep) {
    const uint16_t n = u16(at);
    return n >= 1 && n <= 4 ? static_cast<uint8_t>(n - 1) : keep;
  };
  for (int n = 0; n < 4; ++n) {
    OscChannelRecord& ch = c.Channel[n];
    ch.ScaleMax = i32(20 * n + 0);
    ch.ScaleMin = i32(20 * n + 4);
    ch.Colour = byteorder::Le32(b + 20 * n + 8);
    ch.Flags = b[20 * n + 12];
    ch.Unused13 = b[20 * n + 13];
    const uint16_t signal = u16(20 * n + 14);
    ch.SignalIndex = static_cast<uint16_t>(signal ? signal - 1 : 0xFFFF);  // 0 names none: repaired below
    ch.Decimals = b[20 * n + 16];
  }
  c.TriggerPosition = u16(80) / 1000.0f;
  c.TriggerLevel = u16(82) / 1000.0f;
  c.TriggerMax = i32(84);
  c.TriggerMin = i32(88);
  c.TriggerDecimals = static_cast<uint8_t>(u16(92));
  // Read as unsigned, so a buffer of 40000, beyond the signed 16-bit range, comes back intact.
  c.DisplayedBuffer = u16(94);
  c.TriggerFlags = b[96];
  c.Unused105 = b[97];
  c.TriggerChannel = channel(98, c.TriggerChannel);
  if (u16(100) <= 2) c.TriggerType = static_cast<uint8_t>(u16(100));
  c.LeftAxisChannel = channel(102, c.LeftAxisChannel);
  c.RightAxisChannel = channel(104, c.RightAxisChannel);
  c.SampleTimeIndex = u16(106);
  // The block carries the signal's index but not its id, so the id is looked up before the
  // channels are validated. An index past the catalogue leaves the old id.
  for (OscChannelRecord& ch : c.Channel)
    if (_OscxVar.Catalogue && ch.SignalIndex < _OscxVar.CatalogueCount)
      ch.SignalId = _OscxVar.Catalogue[ch.SignalIndex].Id;
  OscValidateChannelSignals(c);
}

// ---------------------------------------------------------------- trigger page

const wchar_t* OscTriggerTypeName(uint8_t type, unsigned lang) {
  static const wchar_t* const kNames[3][4] = {
      {L"Continuo", L"Rolling", L"Rolling", L"翻转"},
      {L"Automatico", L"Automatic", L"Automatique", L"自动"},
      {L"Singolo", L"One Shot", L"Un Coup", L"一次"},
  };
  if (type > 2) return L"";
  // A language number above 3 gets the second column.
  return kNames[type][lang < 4 ? lang : 1];
}

UnicodeString OscLevelText(const OscChannelConfig& c, double value) {
  wchar_t buf[64];
  std::swprintf(buf, 64, L"%.*f", static_cast<int>(c.TriggerDecimals > 9 ? 9 : c.TriggerDecimals), value);
  return buf;
}

// Level fraction for a mouse row in a picture h pixels high, with a margin of 12 at top and
// bottom. The top is 1 and the bottom 0, and the margins hold those ends: with h = 124, y = 37
// gives 75 of 100, or 0.75.
double OscLevelFromMouse(int y, int h) {
  const int c = h - 24;
  if (c <= 0) return 0;
  int v;
  if (y <= 12)
    v = c;
  else if (y < c + 12)
    v = c + 12 - y;
  else
    v = 0;
  return static_cast<double>(v) / c;
}

// Time fraction for a mouse column, with margins of 8 on the left and 10 on the right: with w =
// 218, x = 58 gives 50 of 200, or 0.25.
double OscTimeFromMouse(int x, int w) {
  const int b = w - 18;
  if (b <= 0) return 0;
  int v;
  if (x <= 8)
    v = 0;
  else if (x < b + 8)
    v = x - 8;
  else
    v = b;
  return static_cast<double>(v) / b;
}

UnicodeString OscNegateNumberText(const UnicodeString& text) {
  if (text.empty()) return L"0";
  wchar_t* end = nullptr;
  // Parsing stops at the first character that is not part of a whole number: "-25" gives "25",
  // "12.5" gives "-12" and text without a leading number gives "0".
  const long long v = std::wcstoll(text.c_str(), &end, 10);
  return std::to_wstring(-v);
}
