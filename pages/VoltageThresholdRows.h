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
// The captions of both groups and of the drive's voltage.
void TextVoltageThresholds(VoltageThresholdRows& rows);
// The half-delta group's caption and its live row's "<caption> [V]".
void TextVoltageHalfDelta(VoltageHalfDeltaRows& rows, const LangText4& caption);
