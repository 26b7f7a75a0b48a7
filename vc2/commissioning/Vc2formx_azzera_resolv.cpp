/*
 * Fits the common phasing window to a resolver by adding two step buttons and the motor's pole
 * count. Start and both steps go through the same BeginWait call with a different value, and
 * TickButtons derives every button from the alarm word, the test mode flag and the block's state.
 * Button states therefore follow what the drive reports rather than the last click.
 */
#include "vc2/commissioning/Vc2formx_azzera_resolv.h"
#include "commissioning/CalibParts.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"

TVC2Form_Azzera_Resolv* VC2Form_Azzera_Resolv = nullptr;

namespace {
const LangText4 kTxtGroup = {
    {L"Azzera offset resolver", L"Reset resolver offset", L"Remise à zéro décalage résolveur", L"旋变偏移归零"}};
}  // namespace

TVC2Form_Azzera_Resolv::TVC2Form_Azzera_Resolv(TComponent* AOwner)
    : TVC2PhasingForm(AOwner, ResolverPhasingRow(), kResolverPhasingDoneState,
                      {L"VC2Form_Azzera_Resolv", L"GroupBox_azzera_offset_resolv", L"Image_resolv"}) {
  ClientHeight = 570;
  // The step buttons carry glyphs only; "+" and "-" stand in for them.
  BitBtn_move_pos = AddToolButton(L"BitBtn_move_pos", L"+", 300, 38);
  BitBtn_move_neg = AddToolButton(L"BitBtn_move_neg", L"-", 342, 38);
  Panel_poli_motore = AddRow(L"Panel_poli_motore", 28);
  Panel_poli_motore_dat = AddValueCell(Panel_poli_motore, L"Panel_poli_motore_dat", 88, 70);
  StackRows({Panel14, Panel_offset_sensor, Panel_angolo_elettrico, Panel_poli_motore});
  // The resolver's procedure is slower: a 20 ms monitor keeps up with it.
  Timer_monitor_seriale->Interval = 20;
  BitBtn_start->OnClick = Bind(this, &TVC2Form_Azzera_Resolv::BitBtn_startClick);
  BitBtn_move_pos->OnClick = Bind(this, &TVC2Form_Azzera_Resolv::BitBtn_move_posClick);
  BitBtn_move_neg->OnClick = Bind(this, &TVC2Form_Azzera_Resolv::BitBtn_move_negClick);
  OnShow = Bind(this, &TVC2Form_Azzera_Resolv::FormShow);
  DoCreate();
}

bool TVC2Form_Azzera_Resolv::Registered() const { return VC2Form_Azzera_Resolv != nullptr; }

void TVC2Form_Azzera_Resolv::SetLanguageTexts() {
  SetCommonTexts(Tx(kTxtGroup));
  Panel_poli_motore->Caption = Tx(kCalibTxtPoles);
}

void TVC2Form_Azzera_Resolv::FormShow(TObject*) {
  ShowCommon(false);
  SetLanguageTexts();
  ResetShown();
  // Inverting the stored offset makes it differ from the real one, so the first result counts as
  // new and is drawn.
  ShownOffset = static_cast<uint16_t>(~TakePhasingBlock(BLOCK_RESOLVER_PHASING).Offset);
  ShowResult();
  Run.DrawBar(0);
  uint16_t pairs;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(&pairs, _VC2.DriveImage[0] + 212, 2);
  }
  // The image word holds pole pairs and the cell shows poles: 3 pairs read as 6. The unsigned
  // factor widens the product, so a large word does not wrap at 16 bits.
  Panel_poli_motore_dat->Caption = std::to_wstring(2u * pairs);
}

// Start and the step buttons restart the wait; the state byte stays.
void TVC2Form_Azzera_Resolv::BitBtn_startClick(TObject*) {
  // The value tells the requests apart: 1 starts the run, 2 steps in the positive and 3 in the
  // negative direction. With an alarm present the click does nothing.
  if (ProcAlarmWord() == 0) BeginWait(1);
}
void TVC2Form_Azzera_Resolv::BitBtn_move_posClick(TObject*) {
  if (ProcAlarmWord() == 0) BeginWait(2);
}
void TVC2Form_Azzera_Resolv::BitBtn_move_negClick(TObject*) {
  if (ProcAlarmWord() == 0) BeginWait(3);
}

// An alarm overrides everything and leaves only Close usable. Otherwise Start and Stop are
// opposites that follow test mode, and Close stays enabled throughout.
void TVC2Form_Azzera_Resolv::TickButtons() {
  if (ProcAlarmWord() != 0) {
    for (TBitBtn* b : {BitBtn_start, BitBtn_stop, BitBtn_move_pos, BitBtn_move_neg}) b->Enabled = false;
    BitBtn_close->Enabled = true;
    return;
  }
  const bool test = ProcTestMode();
  // Steps are offered only in test mode and at state 3. The block is not read outside test mode,
  // so a state 3 left from an earlier run cannot enable them.
  const bool steps = test && TakePhasingBlock(BLOCK_RESOLVER_PHASING).State == 3;
  BitBtn_start->Enabled = !test;
  BitBtn_move_pos->Enabled = steps;
  BitBtn_move_neg->Enabled = steps;
  BitBtn_stop->Enabled = test;
  BitBtn_close->Enabled = true;
}

void TVC2Form_Azzera_Resolv::ShowResult(const PhasingBlock& b) {
  if (VC2Form_Azzera_Resolv) ShowStateResult(b, PhaseWheelKind::Resolver);
}

// The window opens only if the sensor check passes; otherwise the call returns without building
// anything. Registered tests the same global pointer that is passed on here.
void Vc2OpenResolverPhasing() {
  if (!Vc2SensorCheckPassed()) return;
  CalibShowModal(VC2Form_Azzera_Resolv);
}
