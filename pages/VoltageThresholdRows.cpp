/*
 * Creates and fills the shared rows of the voltage thresholds page. The Add functions come first,
 * since they set the panel pointers that the text and refresh functions use without a check. The
 * editors come from the line's page, between the Add call and SetDcBusVoltageLimits.
 */
#include "pages/VoltageThresholdRows.h"

#include <cstring>
#include <string>

#include "pages/PageBlocks.h"

namespace {

const LangText4 kDcBus = {
    {L"Soglie tensioni DCBUS", L"DCBUS Voltage Threshold", L"Seuils de tension DCBUS", L"直流母线电压阈值"}};
const LangText4 kBraking = {{L"Soglie tensioni resistenza frenatura", L"Threshold voltages braking resistor",
                             L"Seuils de tension résistance de freinage", L"制动电阻电压阈值"}};
const LangText4 kVoltageDrive = {{L"Tensione drive", L"Voltage drive", L"Tension variateur", L"驱动器电压"}};

}  // namespace

void AddVoltageThresholdRows(TPageFrame& page, VoltageThresholdRows& r, int driveLeft, int driveWidth) {
  constexpr int kLine = kVoltageThresholdLine;
  // The group holds five rows, the drive's voltage and four fields: 24 + 5 * 30 + 8 = 182 pixels.
  // A further row needs a larger kVoltageDcBusHeight.
  r.GroupBox_soglie_tensioni_DCBUS = page.NewTitleGroup(page.Panel_frm, 16, alTop, kVoltageDcBusHeight);
  r.Panel_tens_rete = NewTextPanel(&page, r.GroupBox_soglie_tensioni_DCBUS, 8, 2, 300, false);
  // Aligned to the top, the row takes its position and width from the group, so the bounds passed
  // above no longer count and only the height is set.
  r.Panel_tens_rete->Align = alTop;
  r.Panel_tens_rete->Height = kLine;
  r.Panel_tensione_drive = NewTextPanel(&page, r.Panel_tens_rete, driveLeft, 2, driveWidth, true);
  r.FlowPanel_tens_max_over_voltage = page.NewFieldPanel(r.GroupBox_soglie_tensioni_DCBUS, kLine);
  r.FlowPanel_ist_tens_max_over_voltage = page.NewFieldPanel(r.GroupBox_soglie_tensioni_DCBUS, kLine);
  r.FlowPanel_tens_min_under_voltage = page.NewFieldPanel(r.GroupBox_soglie_tensioni_DCBUS, kLine);
  r.FlowPanel_ist_tens_min_under_voltage = page.NewFieldPanel(r.GroupBox_soglie_tensioni_DCBUS, kLine);

  r.GroupBox_soglie_tensioni_res_fren = page.NewTitleGroup(page.Panel_frm, 14, alTop, kVoltageBrakingHeight);
  r.FlowPanel_tens_max = page.NewFieldPanel(r.GroupBox_soglie_tensioni_res_fren, kLine);
  r.FlowPanel_ist_tens_max = page.NewFieldPanel(r.GroupBox_soglie_tensioni_res_fren, kLine);
}

void AddVoltageHalfDeltaRows(TPageFrame& page, VoltageHalfDeltaRows& r, int valueLeft, int valueWidth) {
  constexpr int kLine = kVoltageThresholdLine;
  r.GroupBox_Delta_DC_mezzi = page.NewTitleGroup(page.Panel_frm, 14, alTop, kVoltageBrakingHeight);
  r.FlowPanel_max_delta_DC_mezzi = page.NewFieldPanel(r.GroupBox_Delta_DC_mezzi, kLine);
  r.Panel_Delta_DC_mezzi_str = NewTextPanel(&page, r.GroupBox_Delta_DC_mezzi, 8, 2, 300, false);
  r.Panel_Delta_DC_mezzi_str->Align = alTop;
  r.Panel_Delta_DC_mezzi_str->Height = kLine;
  r.Panel_Delta_DC_mezzi_dat = NewTextPanel(&page, r.Panel_Delta_DC_mezzi_str, valueLeft, 2, valueWidth, true);
}

void TextVoltageThresholds(VoltageThresholdRows& r) {
  r.GroupBox_soglie_tensioni_DCBUS->Caption = Tx(kDcBus);
  r.GroupBox_soglie_tensioni_res_fren->Caption = Tx(kBraking);
  r.Panel_tens_rete->Caption = Tx(kVoltageDrive);
}

void TextVoltageHalfDelta(VoltageHalfDeltaRows& r, const LangText4& caption) {
  r.GroupBox_Delta_DC_mezzi->Caption = Tx(caption);
  r.Panel_Delta_DC_mezzi_str->Caption = std::wstring(Tx(caption)) + L" [V]";
}

// The larger bound is passed first, as in 100 and 30. A low-voltage drive returns early, so
// higherClass has no effect on it; otherwise the class changes only the two upper voltage bounds,
// not the hystereses. The four editors must exist before the call.
void SetDcBusVoltageLimits(VoltageThresholdRows& r, bool lowVoltageDrive, bool higherClass) {
  if (lowVoltageDrive) {
    r.MemoOverVoltage->SetLimits(100, 30);
    r.MemoOverHysteresis->SetLimits(10, 1);
    r.MemoUnderVoltage->SetLimits(80, 5);
    r.MemoUnderHysteresis->SetLimits(10, 1);
    return;
  }
  r.MemoOverVoltage->SetLimits(higherClass ? 960 : 440, 15);
  r.MemoOverHysteresis->SetLimits(125, 1);
  r.MemoUnderVoltage->SetLimits(higherClass ? 560 : 280, 5);
  r.MemoUnderHysteresis->SetLimits(125, 1);
}

// `live` serves both as the key for the read-back and as the place the new value is stored. With
// `shown` at 12 and 15 read back, both become 15 and the panel shows "15"; with no read-back
// nothing changes. A first value equal to the initial `shown` writes no caption, so the caller's
// starting value matters.
void RefreshVoltageHalfDelta(const TPageFrame& page, VoltageHalfDeltaRows& r, uint8_t* live, int16_t& shown) {
  const void* rb = page.ReadBack(live);
  if (!rb) return;
  int16_t v;
  // Copied bytewise because the buffer need not be aligned for an int16_t; the value is signed and
  // taken in host byte order.
  std::memcpy(&v, rb, 2);
  if (v == shown) return;
  shown = v;
  std::memcpy(live, &v, 2);
  r.Panel_Delta_DC_mezzi_dat->Caption = std::to_wstring(v);
}
