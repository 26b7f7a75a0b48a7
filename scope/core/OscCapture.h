// The oscilloscope's capture engine without a window: the time-base
// tables, the host-side trigger that takes samples out of the capture ring
// into the chart, the start/stop requests per product line, and the small
// computations of the trigger page (level value, pre-trigger samples, drag
// positions, texts).
//
// The engine reads _OscxVar.RingWriteIndex once per pass and never beyond
// it; ring slots are copied and scaled under _OscxVar.CaptureLock, and the
// forced trigger and the ring reset write the indices under that lock too.
// The chart is reached through OscCaptureView, so the trigger is tested
// without a window. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/OscRecords.h"
#include "platform/sys/Str.h"

// ---------------------------------------------------------------- time base

#pragma pack(push, 1)
struct OscTimeBaseEntry {
  uint16_t Multiplier;     // of the line's base period
  char16_t Value[10];      // sample time in Unit
  char16_t Unit[5];
};
#pragma pack(pop)
static_assert(sizeof(OscTimeBaseEntry) == 32);

struct OscTimeBase {
  const OscTimeBaseEntry* Entries;
  uint16_t Count;
  double BasePeriod;       // seconds
};

// The time-base table a line's record names (OscLine::TimeBaseLine): 0 the
// 28 rows on 1 ms, any other value the 38 rows on 100 us.
OscTimeBase OscTimeBaseTable(uint8_t rows);
// Seconds per sample of a row; an index outside the table takes row 0.
double OscSamplePeriod(uint8_t rows, uint16_t index);
// "8.0 ms": the row's value text, a blank and its unit.
UnicodeString OscTimeBaseText(uint8_t rows, uint16_t index);
// samples x period as "0.000" followed by " s" ("4.000 s").
UnicodeString OscDurationText(int32_t samples, double period, bool withUnit = true);

// ---------------------------------------------------------------- state

enum : uint8_t { kTrigArmed = 0, kTrigTriggered = 1, kTrigComplete = 2 };
enum : uint8_t { kTrigRolling = 0, kTrigAutomatic = 1, kTrigOneShot = 2 };

struct OscCaptureState {
  bool StartSent = false;
  uint8_t TriggerState = kTrigArmed;
  int32_t TriggerSampleCount = 0;
  int32_t PreTriggerSamples = 0;
  float TriggerLevelValue = 0;
  bool FirstScan = true;
  bool ForcedDisplay = false;
  uint8_t BlinkFlags = 0;       // bit 0 blink phase, bit 1 overflow question shown
};
extern OscCaptureState g_OscCapture;

// Drive overflow (VC1 status bit 4) of the last scope-data reply.
bool OscDriveOverflow();
void OscClearDriveOverflow();

// ---------------------------------------------------------------- the chart

// What the engine does to the chart; the window adapts its Diagramx.
class OscCaptureView {
 public:
  virtual ~OscCaptureView() = default;
  virtual void Reset() = 0;                          // empty the time view
  virtual void Add(const OscSample& physical) = 0;   // append one sample
  virtual void Redraw() = 0;
  virtual bool FftOn() const { return false; }
  virtual void FftFeed(const OscSample* physical, uint32_t n) { (void)physical, (void)n; }
  virtual void FftFromChart() {}
  virtual void StateChanged() {}                     // capture-state image and status bar
};

// Trigger level in the trigger channel's units and the samples before the
// trigger (displayed buffer x position, truncated); both also stored in
// g_OscCapture.
float OscUpdateTriggerLevelValue(const OscChannelConfig& config);
int32_t OscUpdatePreTriggerSamples(const OscChannelConfig& config);

// One chart-timer pass: rolling feed or trigger scan while a capture runs
// and the drive has not overflowed.
void OscChartFeed(const OscChannelConfig& config, OscCaptureView& view);
void OscRollingFeed(const OscChannelConfig& config, OscCaptureView& view);
void OscTriggerScan(const OscChannelConfig& config, OscCaptureView& view);

// Ring and trigger counter back to empty (under CaptureLock).
void OscCaptureReset();
// Everything of a start except the request: ring, chart, trigger armed.
void OscPrepareCapture(OscCaptureView& view);
// Forced trigger: the next B + 1 samples are shown.
void OscForceTrigger(OscCaptureView& view);
// One shot not armed: re-arm from the newest sample. False when refused.
bool OscRetrigger(const OscChannelConfig& config);
// A different type resets ring and chart and arms the trigger; the same
// type keeps the ring. The type is stored.
void OscTriggerTypeChange(OscChannelConfig& config, uint8_t type, OscCaptureView& view);

// ---------------------------------------------------------------- requests

// The start request of the active line (VC1 toggle, VC2 or AFE start);
// StartSent set.
void OscSendStart();
// The stop request: VC1 only while a capture runs (the flag is cleared and
// the toggle sent), VC2 and AFE their stop; other device types nothing.
void OscxSendStop();

// The live configuration into a drive's oscilloscope settings block (108 bytes).
void OscCopySettingsToBlock(uint8_t* block);
// The block back into the live configuration (per mille to fractions,
// 1-based numbers to 0-based), then OscValidateChannelSignals; a channel
// number out of 1..4 or a trigger type above 2 keeps the live value.
void OscTakeSettingsFromBlock(const uint8_t* block);

// ---------------------------------------------------------------- trigger page

// Name of a trigger type (0..2) in a language (0..3).
const wchar_t* OscTriggerTypeName(uint8_t type, unsigned lang);
// Level value with the trigger decimals ("5.00").
UnicodeString OscLevelText(const OscChannelConfig& config, double value);
// Drag on the level scale of height h: fraction 0..1 (top is 1).
double OscLevelFromMouse(int y, int h);
// Drag on the time ruler of width w: fraction 0..1.
double OscTimeFromMouse(int x, int w);
// "-" on the debug edit: the integer text negated ("" becomes "0").
UnicodeString OscNegateNumberText(const UnicodeString& text);
