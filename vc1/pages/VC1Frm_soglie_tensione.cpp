/*
 * Edits the voltage alarm and braking thresholds on rows supplied by a shared block. The
 * constructor builds the rows, CreateEditors ties them to image fields, and each load adapts the
 * ranges and the visible groups to the drive before the values are shown.
 */
#include "vc1/pages/VC1Frm_soglie_tensione.h"

#include <initializer_list>

#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

constexpr int kFrameWidth = 470;

const LangText4 kMaxBraking = {
    {L"Max tensione frenatura", L"Max braking voltage", L"Tension max de freinage", L"最大制动电压"}};
const LangText4 kBrakingHyst = {{L"Isteresi tensione frenatura", L"Braking voltage hysteresis",
                                 L"Hystérésis de tension de freinage", L"制动电压滞后"}};

Vc1PageUnit g_unit{"VC1Frm_soglie_tensione", MakePageFrame<TVC1Frame_soglie_tensione>};

}  // namespace

TVC1Frame_soglie_tensione::TVC1Frame_soglie_tensione(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, kFrameWidth, kVoltageDcBusHeight + kVoltageBrakingHeight + 8) {
  // The frame is passed twice, as the page and as the holder of the row pointers that the block
  // fills in.
  AddVoltageThresholdRows(*this, *this, 200, 90);
  // Moves the braking group below the DC-bus group; the frame height is the sum of both groups
  // plus 8.
  GroupBox_soglie_tensioni_res_fren->Top = kVoltageDcBusHeight;
}

void TVC1Frame_soglie_tensione::CreateEditors() {
  // The DC-bus editors are kept in inherited members, through which LoadPage can have their limits
  // changed.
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
  // Hiding the group does not remove its editors, which still exist and are refreshed below.
  GroupBox_soglie_tensioni_res_fren->Visible = model != 0;
  Panel_tensione_drive->Caption = Vc1VoltageClassText(cls, L"?????");
  // A class above 1 counts as the higher class.
  SetDcBusVoltageLimits(*this, model == 0, cls != 0);
  // Comes after the limits, so the values are shown with the ranges of this model and class in
  // force.
  for (const auto& e : Editors()) e->ShowValue();
}

void TVC1Frame_soglie_tensione::TextsPage() {
  TextVoltageThresholds(*this);
}

// The braking editors carry plain captions instead of parameter labels.
void TVC1Frame_soglie_tensione::AfterTexts() {
  FlowPanel_tens_max->Caption = Tx(kMaxBraking);
  FlowPanel_ist_tens_max->Caption = Tx(kBrakingHyst);
}

VC1_PAGE_CALLBACKS(VC1Frm_soglie_tensione, g_unit)
