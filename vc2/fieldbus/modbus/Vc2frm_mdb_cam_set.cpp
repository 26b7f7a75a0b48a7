/*
 * Edits the phase shift, synchronism, slave module correction and position check of the cam, and
 * shows three measured values beside them. Edited parameters pass through the controls and editors
 * that the base class refreshes, while the measured values are seeded in LoadPage and followed in
 * PageRefresh. The measured phase takes its own path through ShowPhase, because it depends on the
 * synchronism bit; phaseWaits_ and phaseReadTick_ carry that dependency from one call to the next.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_set.h"

#include <cstring>

#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

namespace {

using namespace Vc2Fields;

// Bit numbers, not masks: they stand for 0x08, 0x10 and 0x20. A flag word of 0x0028 therefore has
// synchronism and the position check on and the slave module correction off. Bits 0 to 2 of the
// same word are used by other cam pages and must survive a change made here.
constexpr unsigned kSyncBit = 3;
constexpr unsigned kSlaveModBit = 4;
constexpr unsigned kPosErrorBit = 5;

const LangText4 kTitle = {{L"Sync/Sfasa", L"Sync/Shift", L"Sync/Décalage", L"同步/相移"}};
const LangText4 kSync = {{L"Sincronismo", L"Synchronism", L"Synchronisme", L"同步"}};
const LangText4 kSlaveModule = {{L"Modulo slave", L"Slave module", L"Module esclave", L"从轴模数"}};
const LangText4 kEnableSync = {
    {L"Abilita sincronismo", L"Enable Synchronism", L"Activer synchronisme", L"启用同步"}};
const LangText4 kCorrSlave = {
    {L"Correz. modulo slave", L"Correc. slave mod.", L"Correc. module esclave", L"从轴模数校正"}};
const LangText4 kPosError = {
    {L"Verifica errore posizione", L"Verify position error", L"Vérifier erreur de position", L"检查位置误差"}};
const LangText4 kSendShift = {{L"Invia sfasamento", L"Send phase shift", L"Envoyer le déphasage", L"发送相移"}};

// The PageImg entries are parameters edited here; the three PageLive entries are measurements that
// are only displayed.
Vc2WatchList g_watch{PageImg(kCamFlags),   PageImg(kPhaseSync),      PageImg(kCorrecSync),
                     PageImg(kPhaseShift), PageImg(kVelocity_1460),  PageImg(kRamp_1462),
                     PageLive(kPhaseSyncMeas), PageLive(kPosActualValue), PageLive(kSlaveModuleMeas),
                     PageImg(kMinimumSpeed_5324)};
PageUnit g_unit{"Vc2frm_mdb_cam_set", MakePageFrame<TVC2Frame_mdb_cam_set>, {&g_watch}};

}  // namespace

TVC2Frame_mdb_cam_set::TVC2Frame_mdb_cam_set(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 500, 640, kVc2PageLine) {
  GroupBox_cam_set = NewTitleGroup(Panel_frm, 16);
  // The group heights follow the number of rows: four rows take 170 here and in the synchronism
  // group, three take 136 in the slave module group. A further row needs 34 more.
  GroupBox_sfasamento = NewTitleGroup(GroupBox_cam_set, 14, alTop, 170);
  NewFieldPanels(*this, GroupBox_sfasamento, 34, {&FlowPanel_imp_sfasa, &FlowPanel_sfasa_vel, &FlowPanel_sfasa_acc});
  Panel_invia_sfasa = NewRowPanel(GroupBox_sfasamento, 34);
  BitBtn_invia_sfasamento = new TBitBtn(this);
  BitBtn_invia_sfasamento->Parent = Panel_invia_sfasa;
  // A width of 180 starting 190 from the right edge leaves a margin of 10; a height of 26 from 4
  // centres the button in the 34 row.
  BitBtn_invia_sfasamento->SetBounds(Panel_invia_sfasa->GetWidth() - 190, 4, 180, 26);
  BitBtn_invia_sfasamento->ShowHint = true;
  BitBtn_invia_sfasamento->OnClick = Bind(this, &TVC2Frame_mdb_cam_set::BitBtn_invia_sfasamentoClick);

  // The last three arguments are references to members and are filled by the call. The
  // PageBitCheck controls below take those pointers, so the rows have to be built before them.
  auto checkRow = [this](TWinControl* parent, TCheckBox*& box, TPanel*& onOff, TPanel*& flag) {
    TPanel* holder = NewRowPanel(parent, 34);
    NewCheckRow(holder, 0, holder->GetWidth(), 34, 53, box, onOff, flag);
  };
  GroupBox_sync = NewTitleGroup(GroupBox_cam_set, 14, alTop, 170);
  checkRow(GroupBox_sync, CheckBox_enable_sync, Panel_enable_sync_on_off, Panel_cam_flg_enable_sync);
  NewFieldPanels(*this, GroupBox_sync, 34, {&FlowPanel_sync_ctrl_max, &FlowPanel_fase_sync});
  Panel_cam_fase_sync_mis = Vc2MotionValueRow(this, GroupBox_sync, 120, Panel_cam_dat_fase_sync_mis);
  GroupBox_mod_slave = NewTitleGroup(GroupBox_cam_set, 14, alTop, 136);
  checkRow(GroupBox_mod_slave, CheckBox_enable_sync_mod_slave, Panel_enable_sync_mod_slave_on_off,
           Panel_cam_flg_enable_sync_mod_slave);
  FlowPanel_VelMinModSlave = NewFieldPanel(GroupBox_mod_slave, 34);
  Panel_mod_slave_mis = Vc2MotionValueRow(this, GroupBox_mod_slave, 120, Panel_mod_slave_mis_dat);
  checkRow(GroupBox_cam_set, CheckBox_enable_pos_error_chk, Panel_enable_pos_error_chk_on_off,
           Panel_cam_flg_enable_pos_error_chk);
  Panel_mdb_pos_mis_str = Vc2MotionValueRow(this, GroupBox_cam_set, 120, Panel_mdb_pos_mis_dat);

  // Each box replaces its own bit of the flag word and sends the whole word;
  // every flag panel shows the new word.
  const uint32_t flags = kCamFlags.offset;
  auto* sync = AddControl(std::make_unique<PageBitCheck>(this, CheckBox_enable_sync, flags, kSyncBit,
                                                         Panel_cam_flg_enable_sync, nullptr, Panel_enable_sync_on_off));
  // Only this bit has a follow-up, since the measured phase depends on it. Switching off puts up
  // the dashes at once; switching on leaves them until a later refresh brings a fresh value.
  sync->OnUserChange = [this] { ShowPhase(false); };
  AddControl(std::make_unique<PageBitCheck>(this, CheckBox_enable_sync_mod_slave, flags, kSlaveModBit,
                                            Panel_cam_flg_enable_sync_mod_slave, nullptr,
                                            Panel_enable_sync_mod_slave_on_off));
  AddControl(std::make_unique<PageBitCheck>(this, CheckBox_enable_pos_error_chk, flags, kPosErrorBit,
                                            Panel_cam_flg_enable_pos_error_chk, nullptr,
                                            Panel_enable_pos_error_chk_on_off));
}

void TVC2Frame_mdb_cam_set::CreateEditors() {
  // The template type has to match the width and sign of the parameter. The phase shift alone is
  // signed, so it can be entered in either direction.
  AddEditor<uint32_t>(FlowPanel_fase_sync, kPhaseSync, 0);
  AddEditor<uint32_t>(FlowPanel_sync_ctrl_max, kCorrecSync, 0);
  AddEditor<int32_t>(FlowPanel_imp_sfasa, kPhaseShift, 0);
  AddEditor<uint16_t>(FlowPanel_sfasa_vel, kVelocity_1460, 70);
  AddEditor<uint16_t>(FlowPanel_sfasa_acc, kRamp_1462, 70);
  AddEditor<uint16_t>(FlowPanel_VelMinModSlave, kMinimumSpeed_5324, 70);
}

// Works as a small state machine: bit off means dashes and waiting, bit on and waiting means
// dashes until a fresh read, after that the value follows the read-back. With refresh false only
// the first state is handled, so a call from the checkbox or LoadPage never takes over a value.
void TVC2Frame_mdb_cam_set::ShowPhase(bool refresh) {
  TPanel* panel = Panel_cam_dat_fase_sync_mis;
  if (ViewIndex != 0 || !PageBit(ImageU16(kCamFlags.offset), kSyncBit)) {
    if (panel->Caption() != kPageNoValue) panel->Caption = kPageNoValue;
    // Switched on again, the phase waits for a read made after the switch.
    phaseWaits_ = true;
    // Stored again on every call while the bit is off, so it ends up as the tick of the last read
    // known before the switch. Without a unit it is 0.
    phaseReadTick_ = Unit() ? Unit()->PageReadTick : 0;
    return;
  }
  if (!refresh) return;
  void* shown = Vc2LiveShown(this, kPhaseSyncMeas);
  const void* rb = shown ? ReadBack(shown) : nullptr;
  // With no shown copy or no read-back the caption stays as it is, and a pending wait goes on.
  if (!rb) return;
  if (phaseWaits_) {
    // Both conditions are needed: a changed tick tells that a new read was started, and no
    // outstanding list tells that it was answered. With 40 stored, a refresh at tick 40 still
    // waits; at 41 it waits until the answer is in.
    if (Unit()->PageReadTick == phaseReadTick_ || OwnLine().readListOutstanding()) return;
    phaseWaits_ = false;
    // The caption is set without comparing values: it holds dashes, while the shown copy may
    // already equal the read-back, and a test for a difference would leave the dashes standing.
    std::memcpy(shown, rb, 4);
    int32_t v;
    std::memcpy(&v, shown, 4);
    panel->Caption = std::to_wstring(v);
    return;
  }
  SyncShowSigned(shown, rb, panel, 4);
}

void TVC2Frame_mdb_cam_set::LoadPage() {
  Panel_invia_sfasa->Visible = ViewIndex == 0;
  // The seeds must come before the display calls below, which show the seeded copies.
  if (ViewIndex == 0) {
    Vc2SeedLive(this, kPhaseSyncMeas);
    Vc2SeedLive(this, kPosActualValue);
    Vc2SeedLive(this, kSlaveModuleMeas);
  }
  // Synchronism already on at load means there is no switch to wait for, so the seeded phase is
  // shown directly. Clearing phaseWaits_, which starts as true, lets the next refresh follow the
  // value normally.
  if (ViewIndex == 0 && PageBit(ImageU16(kCamFlags.offset), kSyncBit)) {
    Vc2ShowLiveSigned(this, kPhaseSyncMeas, Panel_cam_dat_fase_sync_mis);
    phaseWaits_ = false;
  } else {
    ShowPhase(false);
  }
  Vc2ShowLiveSigned(this, kSlaveModuleMeas, Panel_mod_slave_mis_dat);
  Vc2ShowLiveSigned(this, kPosActualValue, Panel_mdb_pos_mis_dat);
}

void TVC2Frame_mdb_cam_set::TextsPage() {
  GroupBox_cam_set->Caption = Tx(kTitle);
  GroupBox_sync->Caption = Tx(kSync);
  GroupBox_sfasamento->Caption = Tx(kVc2PhaseShiftPosVel);
  GroupBox_mod_slave->Caption = Tx(kSlaveModule);
  uint16_t* flags = Field<uint16_t>(kCamFlags);
  ShowParamCaption(flags, CheckBox_enable_sync, Tx(kEnableSync), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_enable_sync_mod_slave, Tx(kCorrSlave), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_enable_pos_error_chk, Tx(kPosError), nullptr, ViewIndex);
  BitBtn_invia_sfasamento->Hint = Tx(kSendShift);
  BitBtn_invia_sfasamento->Caption = Tx(kSendShift);
  ShowParamLabel(Vc2LiveShown(this, kPhaseSyncMeas), Panel_cam_fase_sync_mis, ViewIndex);
  ShowParamLabel(Vc2LiveShown(this, kSlaveModuleMeas), Panel_mod_slave_mis, ViewIndex);
  ShowParamLabel(Vc2LiveShown(this, kPosActualValue), Panel_mdb_pos_mis_str, ViewIndex);
}

void TVC2Frame_mdb_cam_set::StatePage(uint16_t rights) {
  // The button writes the phase shift, so it follows the edit rights of that parameter.
  ApplyEditRightsEdit(Field<int32_t>(kPhaseShift), BitBtn_invia_sfasamento, rights);
}

void TVC2Frame_mdb_cam_set::BitBtn_invia_sfasamentoClick(TObject*) {
  // The same shift once more: written at every press, changed or not.
  if (!BitBtn_invia_sfasamento->Enabled()) return;
  // Sends the shift alone; its velocity and ramp are not sent again with it.
  SendIfLive(kPhaseShift.offset);
}

void TVC2Frame_mdb_cam_set::PageRefresh(const PageRefreshGate& gate) {
  // The three bits and the six editors, when parameters may be taken.
  TPageFrame::PageRefresh(gate);
  // Without a normal link the measured captions keep their last text. The base class has run by
  // then, so ShowPhase tests the flag word as this refresh left it.
  if (!gate.linkNormal) return;
  ShowPhase(true);
  Vc2SyncLiveSigned(this, kSlaveModuleMeas, Panel_mod_slave_mis_dat);
  Vc2SyncLiveSigned(this, kPosActualValue, Panel_mdb_pos_mis_dat);
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_cam_set, g_unit)
