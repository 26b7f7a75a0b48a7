/*
 * Lays out and fills the voltage threshold editors according to the drive model and the voltage
 * size, both read from the view's data. CreateEditors has to run before LoadPage, which chooses
 * the visible groups, stacks them, sets the editor limits and shows the values. PollsHalfDelta
 * decides alone whether there is a live value: LoadPage, PageRefresh and PolledList all ask it, so
 * display and polling stay in step.
 */
#include "vc2/pages/service/Vc2frm_soglie_tensione.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

constexpr int kFrameWidth = 470;
constexpr int kLine = kVoltageThresholdLine;

const LangText4 kHalfDelta = {{L"Delta DC mezzi", L"DC half delta", L"Delta demi-bus DC", L"半直流母线差值"}};
const LangText4 kLimitMotor = {
    {L"Limita tensione motore", L"Limit motor voltage", L"Limiter tension moteur", L"限制电机电压"}};

// A live item, unlike the image words of a parameter page: the half delta is a measured value.
Vc2WatchList g_watch{PageLive(Vc2Fields::kDCHalfDelta)};
VoltageThresholdUnit<TVC2Frame_soglie_tensione> g_unit{"Vc2frm_soglie_tensione",
                                                       MakePageFrame<TVC2Frame_soglie_tensione>, {&g_watch}};

// Bits 1..2 of the size option word: 0x0002 gives 1, and bit 0 has no influence.
unsigned VoltageSize(uint16_t sizeOptions) { return (sizeOptions >> 1) & 3u; }

}  // namespace

TVC2Frame_soglie_tensione::TVC2Frame_soglie_tensione(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 420, kVc2PageLine) {
  AddVoltageThresholdRows(*this, *this, 200, 90);
  AddVoltageHalfDeltaRows(*this, *this, kFrameWidth - 130, 80);

  Panel_LimitMotVolt = NewTextPanel(this, Panel_frm, 8, 2, kFrameWidth - 30, false);
  Panel_LimitMotVolt->Align = alTop;
  Panel_LimitMotVolt->Height = kLine;
  CheckBox_LimitMotVolt = new TCheckBox(this);
  CheckBox_LimitMotVolt->Parent = Panel_LimitMotVolt;
  CheckBox_LimitMotVolt->SetBounds(8, 6, 260, 18);
  CheckBox_LimitMotVolt->Font->Name = L"Arial";
  CheckBox_LimitMotVolt->Font->Height = -13;
  Panel_LimitMotVolt_on_off = NewTextPanel(this, Panel_LimitMotVolt, 280, 2, 40, false);
  // Both motor voltage lines are created for each model; LoadPage hides them unless the model is
  // 0.
  FlowPanel_MotVoltMax = NewFieldPanel(Panel_frm, kLine);
}

// The pointers kept here are those whose limits change with the drive. The other editors are
// reached only through Editors().
void TVC2Frame_soglie_tensione::CreateEditors() {
  MemoOverVoltage = AddEditor<uint16_t>(FlowPanel_tens_max_over_voltage, Vc2Fields::kMaxOverVoltage, 60);
  MemoOverHysteresis = AddEditor<uint16_t>(FlowPanel_ist_tens_max_over_voltage, Vc2Fields::kOverVoltageHysteresis, 60);
  MemoUnderVoltage = AddEditor<uint16_t>(FlowPanel_tens_min_under_voltage,
                                         Field<uint16_t>(Vc2Fields::kMaxUnderVoltage), 560, 5, 0, 60);
  MemoUnderHysteresis =
      AddEditor<uint16_t>(FlowPanel_ist_tens_min_under_voltage, Vc2Fields::kUnderVoltageHysteresis, 60);
  MemoBrakingVoltage = AddEditor<uint16_t>(FlowPanel_tens_max, Vc2Fields::kMaxBrakingVoltage, 60);
  AddEditor<uint16_t>(FlowPanel_ist_tens_max, Vc2Fields::kBrakingVoltageHysteresis, 60);
  AddEditor<uint16_t>(FlowPanel_max_delta_DC_mezzi, Vc2Fields::kDCHalfDeltaThreshold, 60);
  AddEditor<uint16_t>(FlowPanel_MotVoltMax, Vc2Fields::kMaximumMotorVoltage, 60);
}

bool TVC2Frame_soglie_tensione::PollsHalfDelta() const {
  // This is also the only case in which LoadPage shows a number for the half delta. On another
  // view the group may be visible, but its value stays at the no-value text.
  return ViewIndex == 0 && Vc2DriveModel() == 2 && VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset)) == 1;
}

void TVC2Frame_soglie_tensione::ApplyLimits() {
  const unsigned model = Vc2DriveModel();
  // Sizes 2 and 3 count as high here, although LoadPage names them with question marks.
  const bool high = VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset)) != 0;
  SetDcBusVoltageLimits(*this, model == 0, high);
  // MemoBrakingVoltage is null until CreateEditors has run. Model 0 is left out because its
  // braking group is hidden.
  if (model != 0) MemoBrakingVoltage->SetLimits(high ? 960 : 440, 15);
  // Done after the limits are in place, so that each editor shows its value under the new ones.
  for (const auto& e : Editors()) e->ShowValue();
}

void TVC2Frame_soglie_tensione::LoadPage() {
  const unsigned model = Vc2DriveModel();
  const unsigned v = VoltageSize(ImageU16(Vc2Fields::kSizeOptions.offset));
  // Braking resistor and motor voltage lines exclude each other: model 0 has the latter, the
  // others the former. Model 1 therefore ends up with the DC-bus and braking groups only.
  if (model != 0) {
    Panel_LimitMotVolt->Visible = false;
    FlowPanel_MotVoltMax->Visible = false;
    GroupBox_soglie_tensioni_res_fren->Visible = true;
    GroupBox_Delta_DC_mezzi->Visible = model == 2 && v == 1;
    Panel_tensione_drive->Caption = v == 0 ? L"230 V " : v == 1 ? L"460 V " : L"?????";
  } else {
    GroupBox_soglie_tensioni_res_fren->Visible = false;
    GroupBox_Delta_DC_mezzi->Visible = false;
    Panel_LimitMotVolt->Visible = true;
    FlowPanel_MotVoltMax->Visible = true;
    Panel_tensione_drive->Caption = v < 2 ? L"60 V " : L"?????";
  }
  // Shown groups and lines one under the other.
  int top = 0;
  for (TControl* c : std::initializer_list<TControl*>{GroupBox_soglie_tensioni_DCBUS, GroupBox_soglie_tensioni_res_fren,
                                                      GroupBox_Delta_DC_mezzi, Panel_LimitMotVolt,
                                                      FlowPanel_MotVoltMax}) {
    // Hidden controls take no height, so no gap is left. This relies on the visibility having been
    // set above.
    if (!c->GetVisible()) continue;
    c->Top = top;
    top += c->GetHeight();
  }
  Panel_frm->Height = top + 8;
  Height = Panel_frm->GetHeight() + 1;
  ApplyLimits();
  if (PollsHalfDelta()) {
    uint8_t* shown = _VC2.Live.Bytes + Vc2Fields::kDCHalfDelta.offset;
    // Copied by bytes because the live area is a byte array and the offset need not suit a 16-bit
    // read. The value is kept as signed and handed on to each refresh.
    std::memcpy(&shownDelta_, shown, 2);
    Panel_Delta_DC_mezzi_dat->Caption = std::to_wstring(shownDelta_);
  } else {
    Panel_Delta_DC_mezzi_dat->Caption = kPageNoValue;
  }
}

void TVC2Frame_soglie_tensione::TextsPage() {
  TextVoltageThresholds(*this);
  TextVoltageHalfDelta(*this, kHalfDelta);
  CheckBox_LimitMotVolt->Caption = Tx(kLimitMotor);
}

void TVC2Frame_soglie_tensione::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kSizeOptions), CheckBox_LimitMotVolt, rights);
}

void TVC2Frame_soglie_tensione::PageRefresh(const PageRefreshGate& gate) {
  // Only the live value: the thresholds are read with the whole image.
  if (!gate.linkNormal || !PollsHalfDelta()) return;
  RefreshVoltageHalfDelta(*this, *this, _VC2.Live.Bytes + Vc2Fields::kDCHalfDelta.offset, shownDelta_);
}

// The answer is worked out at each call, so a change of drive model or voltage size in the image
// starts or stops the polling without further bookkeeping.
PageWatchList* TVC2Frame_soglie_tensione::PolledList() { return PollsHalfDelta() ? &g_watch : nullptr; }

uint8_t TVC2Frame_soglie_tensione::PollMode(PageWatchList& list) { return PageFirstItemBusKind(list); }

PAGE_UNIT_CALLBACKS(Vc2frm_soglie_tensione, g_unit)
