#include "vc1/pages/VC1Frm_soglie_tensione.h"

#include <initializer_list>

#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

constexpr int kFrameWidth = 470;
constexpr int kLine = 30;

const LangText4 kDcBus = {
    {L"Soglie tensioni DCBUS", L"DCBUS Voltage Threshold", L"Seuils de tension DCBUS", L"直流母线电压阈值"}};
const LangText4 kBraking = {{L"Soglie tensioni resistenza frenatura", L"Threshold voltages braking resistor",
                             L"Seuils de tension résistance de freinage", L"制动电阻电压阈值"}};
const LangText4 kVoltageDrive = {{L"Tensione drive", L"Voltage drive", L"Tension variateur", L"驱动器电压"}};
const LangText4 kMaxBraking = {
    {L"Max tensione frenatura", L"Max braking voltage", L"Tension max de freinage", L"最大制动电压"}};
const LangText4 kBrakingHyst = {{L"Isteresi tensione frenatura", L"Braking voltage hysteresis",
                                 L"Hystérésis de tension de freinage", L"制动电压滞后"}};

Vc1PageUnit g_unit{"VC1Frm_soglie_tensione", Vc1MakeFrame<TVC1Frame_soglie_tensione>};

}  // namespace

Vc1VoltageLimits Vc1VoltageThresholdLimits(uint8_t modelBits, unsigned voltageClass) {
  if (modelBits == 0) return {30, 100, 1, 10, 5, 80, 1, 10};
  if (voltageClass == 0) return {15, 440, 1, 125, 5, 280, 1, 125};
  return {15, 960, 1, 125, 5, 560, 1, 125};
}

TVC1Frame_soglie_tensione::TVC1Frame_soglie_tensione(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, kFrameWidth, 24 + 5 * kLine + 8 + 24 + 2 * kLine + 16) {
  GroupBox_soglie_tensioni_DCBUS = NewTitleGroup(Panel_frm, 16, alTop, 24 + 5 * kLine + 8);
  Panel_tens_rete = NewTextPanel(this, GroupBox_soglie_tensioni_DCBUS, 8, 2, 300, false);
  Panel_tens_rete->Align = alTop;
  Panel_tens_rete->Height = kLine;
  Panel_tensione_drive = NewTextPanel(this, Panel_tens_rete, 200, 2, 90, true);
  FlowPanel_tens_max_over_voltage = NewFieldPanel(GroupBox_soglie_tensioni_DCBUS, kLine);
  FlowPanel_ist_tens_max_over_voltage = NewFieldPanel(GroupBox_soglie_tensioni_DCBUS, kLine);
  FlowPanel_tens_min_under_voltage = NewFieldPanel(GroupBox_soglie_tensioni_DCBUS, kLine);
  FlowPanel_ist_tens_min_under_voltage = NewFieldPanel(GroupBox_soglie_tensioni_DCBUS, kLine);
  GroupBox_soglie_tensioni_res_fren = NewTitleGroup(Panel_frm, 14, alTop, 24 + 2 * kLine + 8);
  GroupBox_soglie_tensioni_res_fren->Top = 24 + 5 * kLine + 8;
  FlowPanel_tens_max = NewFieldPanel(GroupBox_soglie_tensioni_res_fren, kLine);
  FlowPanel_ist_tens_max = NewFieldPanel(GroupBox_soglie_tensioni_res_fren, kLine);
}

void TVC1Frame_soglie_tensione::CreateEditors() {
  MemoOverVoltage = AddEditor<uint16_t>(FlowPanel_tens_max_over_voltage, Vc1Fields::kMaxOverVoltage, 0, 15, 960, 60);
  MemoOverHysteresis =
      AddEditor<uint16_t>(FlowPanel_ist_tens_max_over_voltage, Vc1Fields::kOverVoltageHyst, 0, 1, 125, 60);
  MemoUnderVoltage = AddEditor<uint16_t>(FlowPanel_tens_min_under_voltage, Vc1Fields::kMaxUnderVoltage, 0, 5, 560, 60);
  MemoUnderHysteresis =
      AddEditor<uint16_t>(FlowPanel_ist_tens_min_under_voltage, Vc1Fields::kUnderVoltageHyst, 0, 1, 125, 60);
  MemoBrakingVoltage = AddEditor<uint16_t>(FlowPanel_tens_max, Vc1Fields::kMaxBrakeVoltage, 0, 15, 960, 60);
  MemoBrakingHysteresis = AddEditor<uint16_t>(FlowPanel_ist_tens_max, Vc1Fields::kBrakeVoltageHyst, 0, 1, 125, 60);
}

void TVC1Frame_soglie_tensione::LoadPage() {
  const uint8_t model = Vc1PageModelBits();
  const unsigned cls = Vc1VoltageClassOf(Image());
  GroupBox_soglie_tensioni_res_fren->Visible = model != 0;
  Panel_tensione_drive->Caption = Vc1VoltageClassText(cls, L"?????");
  // A class above 1 counts as the higher class.
  const Vc1VoltageLimits l = Vc1VoltageThresholdLimits(model, cls);
  MemoOverVoltage->SetLimits(l.overMax, l.overMin);
  MemoOverHysteresis->SetLimits(l.overHystMax, l.overHystMin);
  MemoUnderVoltage->SetLimits(l.underMax, l.underMin);
  MemoUnderHysteresis->SetLimits(l.underHystMax, l.underHystMin);
  for (const auto& e : Editors()) e->ShowValue();
}

void TVC1Frame_soglie_tensione::TextsPage() {
  GroupBox_soglie_tensioni_DCBUS->Caption = Tx(kDcBus);
  GroupBox_soglie_tensioni_res_fren->Caption = Tx(kBraking);
  Panel_tens_rete->Caption = Tx(kVoltageDrive);
}

// The braking editors carry plain captions instead of parameter labels.
void TVC1Frame_soglie_tensione::AfterTexts() {
  FlowPanel_tens_max->Caption = Tx(kMaxBraking);
  FlowPanel_ist_tens_max->Caption = Tx(kBrakingHyst);
}

VC1_PAGE_CALLBACKS(VC1Frm_soglie_tensione, g_unit)
