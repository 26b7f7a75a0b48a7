// The rows of the voltage thresholds page ("Soglie tensioni") every line
// shows: the DC-bus group (the drive's voltage, the over- and under-voltage
// thresholds with their hystereses) and the braking-resistor group (its
// threshold and hysteresis), each a group stacked at the top of the page;
// the lines with a DC half delta add its group (the threshold and the live
// value). The page places the drive's voltage and the live value where its
// layout has them; the editors, limits, visibility and poll stay the
// line's. User-interface thread only.
#pragma once
#include "pages/PagePattern.h"

struct VoltageThresholdRows {
  TGroupBox* GroupBox_soglie_tensioni_DCBUS;
  TPanel* Panel_tens_rete;
  TPanel* Panel_tensione_drive;
  TFlowPanel* FlowPanel_tens_max_over_voltage;
  TFlowPanel* FlowPanel_ist_tens_max_over_voltage;
  TFlowPanel* FlowPanel_tens_min_under_voltage;
  TFlowPanel* FlowPanel_ist_tens_min_under_voltage;
  TGroupBox* GroupBox_soglie_tensioni_res_fren;
  TFlowPanel* FlowPanel_tens_max;
  TFlowPanel* FlowPanel_ist_tens_max;
  // The DC-bus editors, whose limits follow the drive (SetDcBusVoltageLimits).
  MemoUpDwx<uint16_t>* MemoOverVoltage = nullptr;
  MemoUpDwx<uint16_t>* MemoOverHysteresis = nullptr;
  MemoUpDwx<uint16_t>* MemoUnderVoltage = nullptr;
  MemoUpDwx<uint16_t>* MemoUnderHysteresis = nullptr;
};

struct VoltageHalfDeltaRows {
  TGroupBox* GroupBox_Delta_DC_mezzi;
  TFlowPanel* FlowPanel_max_delta_DC_mezzi;
  TPanel* Panel_Delta_DC_mezzi_str;
  TPanel* Panel_Delta_DC_mezzi_dat;
};

// The height of each row.
constexpr int kVoltageThresholdLine = 30;
// The heights of the DC-bus group and of the braking (and half-delta) group.
constexpr int kVoltageDcBusHeight = 24 + 5 * kVoltageThresholdLine + 8;
constexpr int kVoltageBrakingHeight = 24 + 2 * kVoltageThresholdLine + 8;

// The DC-bus and braking groups in the page's Panel_frm; the drive's
// voltage at `driveLeft` of its row, `driveWidth` wide.
void AddVoltageThresholdRows(TPageFrame& page, VoltageThresholdRows& rows, int driveLeft, int driveWidth);
// The half-delta group below them; the live value at `valueLeft` of its
// row, `valueWidth` wide.
void AddVoltageHalfDeltaRows(TPageFrame& page, VoltageHalfDeltaRows& rows, int valueLeft, int valueWidth);
// The DC-bus editors' raw volt limits: those of a low-voltage drive (60 V),
// or by the voltage class (230 V, or 460 V for the higher class).
void SetDcBusVoltageLimits(VoltageThresholdRows& rows, bool lowVoltageDrive, bool higherClass);
// The captions of both groups and of the drive's voltage.
void TextVoltageThresholds(VoltageThresholdRows& rows);
// The half-delta group's caption and its live row's "<caption> [V]".
void TextVoltageHalfDelta(VoltageHalfDeltaRows& rows, const LangText4& caption);
// The live half delta at `live` (the line's block) as the page's refresh
// read it back: shown when it changed since `shown`, which it keeps.
void RefreshVoltageHalfDelta(const TPageFrame& page, VoltageHalfDeltaRows& rows, uint8_t* live, int16_t& shown);

// The unit of a voltage thresholds page that polls its half delta only
// where the drive has one: after each creation and load the view's timer
// runs only where its frame polls (Frame::PollsHalfDelta()). The page's
// PAGE_UNIT_CALLBACKS call these two through the unit's own type; the other
// four are the pattern's.
template <class Frame>
class VoltageThresholdUnit : public PageUnit {
 public:
  using PageUnit::PageUnit;
  void PageCreate(uint8_t view, TWinControl* host) {
    PageUnit::PageCreate(view, host);
    KeepTimer(view);
  }
  void PageLoad(uint8_t view) {
    PageUnit::PageLoad(view);
    KeepTimer(view);
  }

 private:
  void KeepTimer(uint8_t view) {
    if (Frame* f = PageInstance<Frame>(*this, view)) f->Timer_com->Enabled = f->PollsHalfDelta();
  }
};
