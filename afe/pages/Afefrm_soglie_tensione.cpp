/*
 * Shows the DC-bus and braking voltage thresholds in editors and follows one live value, the DC
 * half delta. The thresholds come from the image and are shown by LoadPage; the half delta comes
 * from the live block through a watch list that PolledList hands out only while PollsHalfDelta
 * holds. The voltage class in the image decides both the limits set at load and whether the half
 * delta is polled. ShowHalfDelta and PageRefresh share shownDelta_, the copy of the last value put
 * on the panel.
 */
#include "afe/pages/Afefrm_soglie_tensione.h"

#include <cstring>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

namespace {

constexpr int kFrameWidth = 459;

const LangText4 kHalfDelta = {{L"Delta DC mezzi", L"DC half delta", L"Delta demi-bus CC", L"直流半母线差值"}};
const LangText4 kMaxBraking = {
    {L"Max tensione frenatura", L"Max braking voltage", L"Tension de freinage max", L"最大制动电压"}};
const LangText4 kBrakingHysteresis = {{L"Isteresi tensione frenatura", L"Braking voltage hysteresis",
                                       L"Hystérésis tension de freinage", L"制动电压滞后"}};
// By voltage class 0..3: the AFE treats every class but 0 as 460 V.
const wchar_t* const kClassText[4] = {L"230 V ", L"460 V ", L"230 V ", L"460 V "};

// The half delta is the only entry, so it is the entry 0 that the LeftOut(0) calls ask about.
AfeWatchList g_watch{AfeLive(AfeFields::kDCHalfDelta)};
VoltageThresholdUnit<TAfeFrame_soglie_tensione> g_unit{"Afefrm_soglie_tensione",
                                                       MakePageFrame<TAfeFrame_soglie_tensione>, {&g_watch}};

uint8_t* ShownDelta() { return _AFE.Live.Bytes + AfeFields::kDCHalfDelta.offset; }

}  // namespace

TAfeFrame_soglie_tensione::TAfeFrame_soglie_tensione(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, kFrameWidth - 1, 411) {
  SetBounds(0, 0, kFrameWidth, 414);
  AddVoltageThresholdRows(*this, *this, kFrameWidth - 100, 75);
  AddVoltageHalfDeltaRows(*this, *this, kFrameWidth - 100, 60);
  // The height is taken only after both row helpers have run, because it is the sum of the three
  // groups' heights plus a margin of 8.
  Panel_frm->Height = GroupBox_soglie_tensioni_DCBUS->GetHeight() + GroupBox_soglie_tensioni_res_fren->GetHeight() +
                      GroupBox_Delta_DC_mezzi->GetHeight() + 8;
}

void TAfeFrame_soglie_tensione::CreateEditors() {
  MemoOverVoltage = AddEditor<uint16_t>(FlowPanel_tens_max_over_voltage, AfeFields::kMaxOverVoltage, 60);
  MemoOverHysteresis = AddEditor<uint16_t>(FlowPanel_ist_tens_max_over_voltage, AfeFields::kOverVoltageHysteresis, 60);
  // Limits of its own: they follow the voltage class at each load.
  MemoUnderVoltage = AddEditor<uint16_t>(FlowPanel_tens_min_under_voltage, Field<uint16_t>(AfeFields::kMaxUnderVoltage),
                                         560, 5, 0, 60);
  MemoUnderHysteresis =
      AddEditor<uint16_t>(FlowPanel_ist_tens_min_under_voltage, AfeFields::kUnderVoltageHysteresis, 60);
  AddEditor<uint16_t>(FlowPanel_tens_max, AfeFields::kMaxBrakingResistanceVoltage, 60);
  AddEditor<uint16_t>(FlowPanel_ist_tens_max, AfeFields::kBrakingResistorVoltageHysteresis, 60);
  AddEditor<uint16_t>(FlowPanel_max_delta_DC_mezzi, AfeFields::kDCHalfDeltaThreshold, 60);
}

// Drops bit 0 of the word and keeps the next two: a word of 3 gives class 1, and 5 gives class 2.
// The mask keeps the result in 0..3, so LoadPage can index kClassText with it unchecked.
unsigned TAfeFrame_soglie_tensione::VoltageClass() const {
  return (ImageU16(AfeFields::kVoltageSize.offset) >> 1) & 3u;
}

// Classes 2 and 3 are not polled, although LoadPage gives them the same limits as class 1. The
// class is read from the image at each call, so the answer can change when another image is
// loaded.
bool TAfeFrame_soglie_tensione::PollsHalfDelta() const { return ViewIndex == 0 && VoltageClass() == 1; }

void TAfeFrame_soglie_tensione::ShowHalfDelta() {
  // A value the link leaves out of the poll (no key the AFE knows on the
  // bus in use) is never read: its panel says so rather than show 0.
  if (!PollsHalfDelta()) {
    Panel_Delta_DC_mezzi_dat->Caption = kPageNoValue;
    return;
  }
  if (g_watch.LeftOut(0)) {
    PageShowNoKey(Panel_Delta_DC_mezzi_dat);
    return;
  }
  // The live block is plain bytes, so the two bytes are copied rather than read through an int16_t
  // pointer, which could be misaligned. The copy is signed: the bytes FB FF on a little-endian
  // host show as -5.
  std::memcpy(&shownDelta_, ShownDelta(), 2);
  Panel_Delta_DC_mezzi_dat->Caption = std::to_wstring(shownDelta_);
}

// Sets the limits for the class just read before the editors show their values, then shows the
// class text and the half delta. The limits depend only on whether the class is 0.
void TAfeFrame_soglie_tensione::LoadPage() {
  const unsigned v = VoltageClass();
  SetDcBusVoltageLimits(*this, false, v != 0);
  for (const auto& e : Editors()) e->ShowValue();
  Panel_tensione_drive->Caption = kClassText[v];
  ShowHalfDelta();
}

void TAfeFrame_soglie_tensione::TextsPage() {
  TextVoltageThresholds(*this);
  TextVoltageHalfDelta(*this, kHalfDelta);
}

void TAfeFrame_soglie_tensione::AfterTexts() {
  ShowParamCaption(Field<uint16_t>(AfeFields::kMaxBrakingResistanceVoltage), FlowPanel_tens_max, Tx(kMaxBraking), L"V",
                   ViewIndex);
  ShowParamCaption(Field<uint16_t>(AfeFields::kBrakingResistorVoltageHysteresis), FlowPanel_ist_tens_max,
                   Tx(kBrakingHysteresis), L"V", ViewIndex);
}

void TAfeFrame_soglie_tensione::PageRefresh(const PageRefreshGate& gate) {
  // Only the live value: the thresholds are read with the whole image.
  if (!gate.linkNormal || !PollsHalfDelta()) return;
  // PageRefresh runs again and again, so the no-key text is written only when the panel does not
  // show it yet.
  if (g_watch.LeftOut(0)) {
    if (!PageShowsNoKey(Panel_Delta_DC_mezzi_dat)) PageShowNoKey(Panel_Delta_DC_mezzi_dat);
    return;
  }
  RefreshVoltageHalfDelta(*this, *this, ShownDelta(), shownDelta_);
}

// Null means this page has nothing to poll, which is the case in other views and for classes other
// than 1.
PageWatchList* TAfeFrame_soglie_tensione::PolledList() { return PollsHalfDelta() ? &g_watch : nullptr; }

void TAfeFrame_soglie_tensione::ResolveLists() {
  TAfePageFrame::ResolveLists();
  // Whether the value is read at all is known once the list is resolved.
  ShowHalfDelta();
}

PAGE_UNIT_CALLBACKS(Afefrm_soglie_tensione, g_unit)
