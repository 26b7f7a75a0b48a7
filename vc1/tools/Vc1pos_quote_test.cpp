/*
 * Runs the VC1 positioning test: it saves the drive settings it will change, sets the drive up for
 * the test and writes the old values back when the window is destroyed. Table and option edits are
 * stored in the live image and sent from there. One timer supervises the link, the active row and
 * the status bar; another shows speed, position and current. Motion commands go through the main
 * frame's buttons, the Modbus control word and drive procedures. Hiding the window restores
 * nothing, so backup and test set-up stay in force until it closes.
 */
#include "vc1/tools/Vc1pos_quote_test.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "commissioning/CalibParts.h"
#include "core/CountsUnit.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/forms/EditorPlace.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/SingleWindow.h"
#include "core/forms/Utxgraph.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/files/Vc1formdattxrx.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/tree/Vc1PageTree.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"

TVC1Form_pos_quote_test* VC1Form_pos_quote_test = nullptr;

// Positioning parameters, factors, home offset, limits, jog values and
// options go back in this order; then the error values and homing.
const uint16_t kVc1PosTestRestoreOrder[22] = {616, 620, 624, 628, 632, 636, 476, 480, 484, 488, 640,
                                              644, 648, 652, 656, 670, 660, 668, 664, 492, 496, 712};

namespace {

// ---- image offsets (live image, view 0)
enum : uint16_t {
  kOffControlType = 110,
  kOffPolePitch = 124,
  kOffMotorType = 132,
  // Five rows of five 32-bit values take 100 bytes, 304..403, so the threshold at 404 follows
  // directly. A sixth row would overlay the threshold and the flags.
  kOffTable = 304,
  kOffThreshold = 404,
  // Bits 0..2 hold the row count, 0x08 the fly option, 0x10 selects time instead of jerk for the
  // fifth column, and 0x20 selects the profile without that column. A change to one part must keep
  // the other bits.
  kOffFlags = 408,
  kOffModbusMode = 466,
  kOffSpeedFactors = 476,  // speed num, den, acceleration num, den
  kOffPosError = 492,
  kOffErrorTime = 496,
  // The position factors, jog values and options listed below lie inside this block, so the backup
  // of the block covers them without copies of their own.
  kOffBlock = 616,         // 616..699
  kOffPosFactorNum = 632,
  kOffPosFactorDen = 636,
  kOffJogAcc = 652,
  kOffJogDec = 656,
  kOffJogSpeed = 664,
  kOffOptions = 670,
  kOffHoming = 712,
};
constexpr int kTableRows = 5;

const LangText4 kTxtJogPlusHint = {{L"Velocità jog +", L"Speed jog +", L"Vitesse jog +", L"点动速度 +"}};
const LangText4 kTxtJogMinusHint = {{L"Velocità jog -", L"Speed jog -", L"Vitesse jog -", L"点动速度 -"}};
const LangText4 kTxtVelocity = drivetext::kVelocity;
const LangText4 kTxtProfileTrap = tooltext::k1ProfileTrap;
const LangText4 kTxtErrorTime = {{L"Tempo Errore", L"Time Error", L"Temps erreur", L"误差时间"}};
const LangText4 kTxtThreshold = {{L"Margine", L"Threshold", L"Seuil", L"阈值"}};
const LangText4 kTxtSpeed = {{L"Vel.", L"Speed", L"Vit.", L"速度"}};
const PosTestLineTexts kVc1PosTestTexts = {&kTxtJogPlusHint, &kTxtJogMinusHint, &kTxtProfileTrap,
                                           &kTxtErrorTime,   &kTxtThreshold,    &kTxtSpeed};
const LangText4 kTxtRetakeControl = {
    {L"Il collegamento con il drive è tornato. Riprendere il controllo remoto e riconfigurare il drive per il "
     L"test di posizionamento?",
     L"The link to the drive is back. Take remote control again and set the drive up for the positioning test?",
     L"La liaison avec le variateur est rétablie. Reprendre le contrôle à distance et reconfigurer le variateur "
     L"pour le test de positionnement ?",
     L"与驱动器的连接已恢复。是否重新取得远程控制并为定位测试重新配置驱动器？"}};
const UnicodeString kDashes = L"-----";

// ---- image access
const PosTestImage Img{_VC1.DriveImage[0], &_VC1.ImageLock, &Vc1SendVarNoSave};

// Returns a copy taken under the lock, so a caller reading several members sees one state. Two
// separate calls may straddle an update by the link thread.
Vc1StatusRecord Status() {
  std::lock_guard<std::mutex> lk(_VC1.ImageLock);
  return _VC1.Status;
}
uint8_t Flags0() { return _VC1.Link.LinkFlags[0].load(); }
bool Compatible() { return (Flags0() & VC1_LF0_COMPATIBLE) != 0; }
bool ImageValid() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }
// The port is open and its link thread runs.
bool SerialRuns() { return _VC1.Link.Port && _VC1.Link.LinkState.load() == kLinkRunning; }

// ---- the main frame's buttons
TVC1FrameMain* Frame() { return VC1FrameMain; }
// A frame toggle set and its click action run, as the user's press does.
void Press(TSpeedButton* TVC1FrameMain::*button, bool down) {
  TVC1FrameMain* f = Frame();
  if (!f || !(f->*button)) return;
  (f->*button)->Down = down;
  f->ToggleClick(f->*button);
}
bool FrameDown(TSpeedButton* TVC1FrameMain::*button) {
  TVC1FrameMain* f = Frame();
  return f && f->*button && (f->*button)->Down();
}
// Changes the button's state without running ToggleClick, unlike Press. The callers send the
// matching procedure 3 command themselves: 0 with the button down, 1 with it up.
void SetRemoteDown(bool down) {
  if (TVC1FrameMain* f = Frame())
    if (f->SpeedButton_bus_remote) f->SpeedButton_bus_remote->Down = down;
}
void WriteModbusWord(uint16_t set, uint16_t clear) {
  uint16_t& w = _VC1.Bus.Vc1ModbusControlWord;
  // Clears first, then sets, so a bit named in both masks ends up set. With the word at 0x33, set
  // 0x40 and clear 0x20 give 0x13 and then 0x53; the other bits keep their state.
  w = static_cast<uint16_t>((w & ~clear) | set);
  Vc1WriteVar(&w, false, false);
}
void ControlWordZero() {
  // The word is looked up at each call, and nothing is written when the lookup yields none.
  if (uint16_t* w = Vc1ControlWordOfType()) Vc1WriteControlWord(w, 0);
}
void RebuildAndReload() {
  Vc1RebuildControlSubtree(0);
  Vc1ReloadCurrentPage();
}

// ---- send operations of the editors
void SendFn(const void* field) { Vc1SendVar(field); }
// The settings-bound editors: the settings value into its image field and
// sent, only while the window exists.
template <class T, class S>
void CopySettingAndSend(uint32_t off, S value) {
  if (!VC1Form_pos_quote_test) return;
  // The setting is converted to the field's own type first: the 16-bit jog speed, for instance,
  // has to fill all four bytes of a 32-bit field.
  Img.PutAndSend<T>(off, static_cast<T>(value));
}
void SendPositionError(const void*) { CopySettingAndSend<uint32_t>(kOffPosError, Settings.Vc1PosMaxError); }
void SendErrorTime(const void*) { CopySettingAndSend<uint16_t>(kOffErrorTime, Settings.Vc1PosErrorTime); }
void SendJogSpeed(const void*) { CopySettingAndSend<int32_t>(kOffJogSpeed, Settings.Vc1PosJogSpeed); }
void SendJogAcc(const void*) { CopySettingAndSend<uint32_t>(kOffJogAcc, Settings.Vc1PosAcceleration); }
void SendJogDec(const void*) { CopySettingAndSend<uint32_t>(kOffJogDec, Settings.Vc1PosDeceleration); }

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &DrawVc1LinkCell}, {0, 0, 0, 198, &DrawVc1MessageCell}, {0, 0, 0, 90, &DrawVc1WindowStateCell}};
// No count is passed along with this table, so the closing nullptr has to stay last. Cells and
// table are static and therefore outlive the window whose bar uses them.
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

UnicodeString Hundredths(int v) {
  wchar_t b[24];
  std::swprintf(b, 24, L"%.2f", v / 100.0);
  return b;
}

void ShowText(TPanel* p, const UnicodeString& text) {
  // The monitor timer comes here every 30 ms; comparing first avoids setting a caption that has
  // not changed.
  if (p->Caption() != text) p->Caption = text;
}

}  // namespace

// ---------------------------------------------------------------- rules

bool Vc1PosTestCellEditable(int col, int row, uint16_t flags) {
  // Rows 6 and 7 (a count above five reported by the drive) would address
  // the bytes after the table.
  if (row < 1 || row > kTableRows || row > (flags & 7)) return false;
  // Flag 0x20 takes the fifth column away, matching the column count set in
  // PosTestLayoutGridColumns. With flags 0x23, columns 1..4 of rows 1..3 can be edited.
  const int lastCol = (flags & 0x20) ? 4 : 5;
  return col >= 1 && col <= lastCol;
}

// Headings and row numbers are answered before the table is looked at, so a null table is allowed
// for them; value cells then show dashes. Row 2, column 3 reads table[5 * 1 + 2], element 7, which
// is the field at byte 304 + 28 = 332.
UnicodeString Vc1PosTestCellText(int col, int row, const int32_t* table, uint16_t flags, bool linear) {
  if (row == 0)
    return PosTestHeadingText(col, linear, CountsUnit(),
                              (flags & 0x10) ? PosTestFifthColumn::Time : PosTestFifthColumn::Jerk);
  if (col == 0) return std::to_wstring(row);
  if (col > 5) return L"";
  if (row > kTableRows || !table) return kDashes;
  return PosTestValueText(col, table[5 * (row - 1) + (col - 1)], linear);
}

// ---------------------------------------------------------------- construction

TVC1Form_pos_quote_test::TVC1Form_pos_quote_test(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC1Form_pos_quote_test";
  Caption = L"Serie Quote";
  Position = poDesktopCenter;
  ClientWidth = 780;
  ClientHeight = 420;

  PosTestBuildToolRows(this, this, *this, 780);
  // Right: monitor and the position / jog pages.
  TPanel* right = PosTestBuildRightSide(this, this, *this, 780);
  auto label = [&](int top) {
    TPanel* p = PosTestPanel(this, GroupBoxmonitor_dati, 6, top, 80, 22);
    p->Alignment = taLeftJustify;
    return p;
  };
  auto value = [&](int left, int top, int w) {
    TPanel* p = PosTestPanel(this, GroupBoxmonitor_dati, left, top, w, 22, L"-----");
    p->BevelOuter = bvLowered;
    p->Alignment = taRightJustify;
    return p;
  };
  Panel_vel_mis = label(18);
  Panel_speed = value(88, 18, 130);
  Panel_vel_unit_mis = PosTestPanel(this, GroupBoxmonitor_dati, 220, 18, 66, 22);
  Panel_pos_mis = label(44);
  Panel_giri = value(88, 44, 64);
  Panel_offset_giro = value(154, 44, 64);
  Panel_pos_unit_mis = PosTestPanel(this, GroupBoxmonitor_dati, 220, 44, 66, 22);
  Panel_current_mis = label(70);
  Panel_corr = value(88, 70, 130);
  PosTestPanel(this, GroupBoxmonitor_dati, 220, 70, 66, 22, L"A");
  PosTestBuildLowerRight(this, *this, right);

  PosTestBuildGrid(this, this, *this, 6);
  // The cell editor's panel is a child of the grid, so the grid must be built first and the panel
  // can be placed with the grid's own cell rectangles.
  FlowPanel_dat_grid = PosTestPanel(this, StringGrid_pos_dati, 0, 0, 100, 26);
  FlowPanel_dat_grid->Visible = false;

  // Created stopped: the supervision compares against state that FormShow sets, and FormShow
  // starts it as its last step. The monitor timer below runs from the start.
  Timer_test = new TTimer(this, 10, false, Bind(this, &TVC1Form_pos_quote_test::Timer_testTimer));
  Timer_monitor = new TTimer(this, 30, true, Bind(this, &TVC1Form_pos_quote_test::Timer_monitorTimer));

  // FormCreate comes last because it builds the editors on panels created above. Drawing can be
  // requested before the cell editor exists, which is why PosTestPlaceCellEditor tests for it.
  PosTestBindHandlers(this);
  FormCreate(this);
}

TVC1Form_pos_quote_test::~TVC1Form_pos_quote_test() { FormDestroy(this); }

void TVC1Form_pos_quote_test::FormCreate(TObject*) {
  // Decimals follow the motor type at creation.
  linear_ = Img.Get<uint16_t>(kOffMotorType) == 1;
  // With motor type 1, positions get two decimals and speeds and ramps one; with other types both
  // are 0.
  const uint16_t d1 = linear_ ? 1 : 0;
  const uint16_t d2 = linear_ ? 2 : 0;
  // The field and limits given here are provisional: PosTestPlaceCellEditor binds the editor anew
  // to the selected cell.
  CellEditor = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_dat_grid, Img.Field<int32_t>(kOffTable), 0, 2147483647.0,
                                                    -2147483648.0, d2, 0, 0, &SendFn);
  CellEditor->SetGrid(StringGrid_pos_dati);
  ThresholdEditor = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_dpos_fly, Img.Field<int32_t>(kOffThreshold), 0,
                                                         2147483647.0, 0.0, d2, 90, 0, &SendFn);
  PositionErrorEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_error_max, &Settings.Vc1PosMaxError, 0,
                                                              2147483647.0, 1.0, d2, 90, 0, &SendPositionError);
  ErrorTimeEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_error_time, &Settings.Vc1PosErrorTime, 0,
                                                          10000.0, 10.0, 0, 90, 0, &SendErrorTime);
  // The settings field is 16 bits wide: larger speeds would not survive it.
  JogSpeedEditor = std::make_unique<MemoUpDwx<int16_t>>(FlowPanel_pos_jog_rif, &Settings.Vc1PosJogSpeed, 0, 32767.0,
                                                        1.0, d1, 90, 0, &SendJogSpeed);
  JogAccEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_jog_acc, &Settings.Vc1PosAcceleration, 0,
                                                       2147483647.0, 1.0, d1, 90, 0, &SendJogAcc);
  JogDecEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_jog_dec, &Settings.Vc1PosDeceleration, 0,
                                                       2147483647.0, 1.0, d1, 90, 0, &SendJogDec);
  // Each editor at its row's right end, clear of the row's caption.
  PlaceEditorAtRightEnd(ThresholdEditor);
  PlaceEditorAtRightEnd(PositionErrorEditor);
  PlaceEditorAtRightEnd(ErrorTimeEditor);
  PlaceEditorAtRightEnd(JogSpeedEditor);
  PlaceEditorAtRightEnd(JogAccEditor);
  PlaceEditorAtRightEnd(JogDecEditor);
  Stbar = new Stbarx(PanelPosTestStb, g_cellTable, true);
}

void TVC1Form_pos_quote_test::FormDestroy(TObject*) {
  // The destructor calls this too, so the flag keeps a second pass from restoring the drive and
  // freeing the parts again.
  if (destroying_) return;
  destroying_ = true;
  Timer_test->Enabled = false;
  Timer_monitor->Enabled = false;
  // The timers are stopped before this point so that no tick works on the drive during the
  // restore. Without a backup, as when the window was never shown, the drive is left as it is.
  if (saved_) PosTestRestoreDriveSettings();
  CellEditor.reset();
  ThresholdEditor.reset();
  PositionErrorEditor.reset();
  ErrorTimeEditor.reset();
  JogSpeedEditor.reset();
  JogAccEditor.reset();
  JogDecEditor.reset();
  DeleteStbarx(Stbar);
  Stbar = nullptr;
  if (VC1Form_pos_quote_test == this) VC1Form_pos_quote_test = nullptr;
  // The restore's requests drain before the program may close.
  Vc1ArmCloseHold(true);
}

void TVC1Form_pos_quote_test::FormClose(TObject*, TCloseAction& Action) {
  Vc1ArmCloseHold(true);
  // Freeing the form runs the destructor, and through FormDestroy the drive gets its settings
  // back; closing needs no restore of its own.
  Action = caFree;
}

void TVC1Form_pos_quote_test::BitBtn_CloseClick(TObject*) { Close(); }

// ---------------------------------------------------------------- drive sequences

void TVC1Form_pos_quote_test::PosTestSaveDriveSettings() {
  Vc1PosTestBackup& b = Backup;
  {
    // One lock over all copies makes the backup a single state of the image. The table, the
    // threshold and the flags are not part of it, so edits to them remain after the window closes.
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    const uint8_t* img = _VC1.DriveImage[0];
    std::memcpy(&b.ControlType, img + kOffControlType, 2);
    std::memcpy(&b.ModbusMode, img + kOffModbusMode, 2);
    std::memcpy(b.Block, img + kOffBlock, sizeof b.Block);
    std::memcpy(b.Factors, img + kOffSpeedFactors, sizeof b.Factors);
    std::memcpy(&b.PositionError, img + kOffPosError, 4);
    std::memcpy(&b.ErrorTime, img + kOffErrorTime, 2);
    std::memcpy(&b.HomingMethod, img + kOffHoming, 2);
  }
  b.RemoteWasDown = FrameDown(&TVC1FrameMain::SpeedButton_bus_remote);
  // Set once the backup is complete: it allows the restore and keeps a later FormShow from saving
  // the test's values over the drive's.
  saved_ = true;
}

void TVC1Form_pos_quote_test::PosTestPrepareDrive() {
  // Needs the backup taken beforehand, since the steps below overwrite the saved image fields.
  // Procedure 6, the test run, is stopped and the control word zeroed before the control type and
  // Modbus mode change.
  Vc1SetProc(6, 0);
  Vc1SetProc(3, 0);
  ControlWordZero();
  Vc1IoInputs = 0;
  Vc1SetProc(4, 0);
  Img.PutAndSend<uint16_t>(kOffControlType, 1);
  Img.PutAndSend<uint16_t>(kOffModbusMode, 3);
  RebuildAndReload();
  Img.PutAndSend<uint16_t>(kOffHoming, 0);
  uint32_t f[6];
  // A linear motor without a pole pitch keeps its factors (the opener said
  // why): the drive would divide by it.
  if (PosTestFactors(Img.Get<uint16_t>(kOffMotorType), Img.Get<uint32_t>(kOffPolePitch), f)) {
    // The targets in the order PosTestFactors fills its array: f[0] and f[1] go to 632 and 636,
    // f[2] to f[5] to 476, 480, 484 and 488. The two lists must be changed together.
    const uint16_t at[6] = {kOffPosFactorNum, kOffPosFactorDen, kOffSpeedFactors, kOffSpeedFactors + 4,
                            kOffSpeedFactors + 8, kOffSpeedFactors + 12};
    for (int i = 0; i < 6; ++i) Img.PutAndSend<uint32_t>(at[i], f[i]);
  }
  // Clears bit 0 and keeps the other option bits. The old value comes back with the saved block.
  Img.PutAndSend<uint16_t>(kOffOptions, static_cast<uint16_t>(Img.Get<uint16_t>(kOffOptions) & ~1u));
  Img.PutAndSend<int32_t>(kOffJogSpeed, Settings.Vc1PosJogSpeed);
  Img.PutAndSend<uint32_t>(kOffJogAcc, Settings.Vc1PosAcceleration);
  Img.PutAndSend<uint32_t>(kOffJogDec, Settings.Vc1PosDeceleration);
  Img.PutAndSend<uint32_t>(kOffPosError, Settings.Vc1PosMaxError);
  Img.PutAndSend<uint16_t>(kOffErrorTime, Settings.Vc1PosErrorTime);
  SetRemoteDown(true);
  PosTestResetAlarm();
  Vc1WaitSendQueue(4);
}

void TVC1Form_pos_quote_test::PosTestRestoreDriveSettings() {
  const Vc1PosTestBackup& b = Backup;
  // The test is stopped and the control word zeroed before old factors and limits return, so they
  // do not change under a running test.
  ControlWordZero();
  Vc1SetProc(6, 0);
  Vc1IoInputs = 0;
  Vc1SetProc(4, 0);
  // The remote state is given back only if the test took it; a user who already had remote control
  // before opening keeps it.
  if (!b.RemoteWasDown) {
    Vc1SetProc(3, 1);
    SetRemoteDown(false);
  }
  {
    // All bytes return to the image under one lock; the sends below then read fields that are
    // already restored, whatever their order.
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    uint8_t* img = _VC1.DriveImage[0];
    std::memcpy(img + kOffBlock, b.Block, sizeof b.Block);
    std::memcpy(img + kOffHoming, &b.HomingMethod, 2);
    std::memcpy(img + kOffSpeedFactors, b.Factors, sizeof b.Factors);
    std::memcpy(img + kOffPosError, &b.PositionError, 4);
    std::memcpy(img + kOffErrorTime, &b.ErrorTime, 2);
  }
  for (uint16_t off : kVc1PosTestRestoreOrder) Img.SendNoSave(off);
  Img.PutAndSend<uint16_t>(kOffModbusMode, b.ModbusMode);
  // Stored here but sent last: the tree and the page are rebuilt with the old type already in the
  // image before the drive is told to change over.
  Img.Put<uint16_t>(kOffControlType, b.ControlType);
  RebuildAndReload();
  Img.SendNoSave(kOffControlType);
  // Bounded: a drive that stops answering ends the wait with a message.
  Vc1WaitSendQueue(4);
}

void TVC1Form_pos_quote_test::PosTestResetAlarm() {
  if (!SerialRuns()) return;
  if (TVC1FrameMain* f = Frame())
    f->BitBtn_bus_reset_alarmClick(f);
  else
    Vc1ResetAlarm();
}

void TVC1Form_pos_quote_test::PosTestSetHome() {
  if (!SerialRuns()) return;
  const uint16_t statusWord = Status().ValueA;
  Img.PutAndSend<uint16_t>(kOffHoming, 35);
  // Either the frame's button is still down or status bit 0x80 is set. The command is released
  // first, so that the press further down is a real change from off to on.
  if (FrameDown(&TVC1FrameMain::SpeedButton_mdb_set_home) || (statusWord & 0x80)) {
    Press(&TVC1FrameMain::SpeedButton_mdb_set_home, false);
    Sleep(20);
  }
  // Both jog buttons are raised through their handlers, which clear bits 0x20 and 0x40 of the
  // control word, so no jog command is pending while home is set.
  SpeedButton_jog_piu->Down = false;
  SpeedButton_jog_piuClick(this);
  SpeedButton_jog_meno->Down = false;
  SpeedButton_jog_menoClick(this);
  Press(&TVC1FrameMain::SpeedButton_mdb_set_home, true);
  // Gives the command time to act while the homing field still holds 35; after that the field
  // returns to 0, the value PosTestPrepareDrive uses. The user-interface thread is blocked
  // meanwhile.
  Sleep(100);
  Img.PutAndSend<uint16_t>(kOffHoming, 0);
  Press(&TVC1FrameMain::SpeedButton_mdb_set_home, false);
}

// ---------------------------------------------------------------- opening

void TVC1Form_pos_quote_test::FormShow(TObject*) {
  PosTestLayoutMonitorUnits();
  // If the link is down at opening, LinkSeen starts false and the first tick that finds a valid
  // link prepares the drive. No question is asked then, because lost_ is false.
  LinkSeen = Compatible();
  lost_ = false;
  CurrentRow = 0;
  // Shown again after the oscilloscope hid it: the backup keeps the
  // drive's own values, not the test's.
  if (!saved_) PosTestSaveDriveSettings();
  const uint16_t n = Img.Get<uint16_t>(kOffFlags) & 7;
  Panel_numq_max->Caption = std::to_wstring(n);
  // One heading row plus the quotes; a count of 0 still shows one row, so the grid has two rows at
  // least.
  StringGrid_pos_dati->RowCount = std::max<int>(n, 1) + 1;
  PosTestPrepareDrive();
  // The button is raised through its handler, so procedure 6, the caption and the jog buttons
  // agree with it, also when the window is shown again after hiding.
  SpeedButton_test_on_off->Down = false;
  SpeedButton_test_on_offClick(this);
  PosTestSetLanguageTexts();
  TabSheet_jogShow(this);
  PosTestRefreshAll();
  Vc1ReloadCurrentPage();
  ControlBar_mainResize(this);
  Timer_test->Enabled = true;
}

// ---------------------------------------------------------------- supervision

void TVC1Form_pos_quote_test::Timer_testTimer(TObject*) {
  const bool compatible = Compatible();
  if (compatible && !LinkSeen) {
    // Until the parameter image has been read, LinkSeen stays false and the next tick tries again;
    // preparing earlier would work from values not yet loaded.
    if (ImageValid()) {
      LinkSeen = true;
      bool retake = true;
      if (lost_) {
        // The drive may have restarted or been used meanwhile: taking it
        // over again is the user's decision.
        Timer_test->Enabled = false;
        retake = Application->MessageBox(Tx(kTxtRetakeControl), LangText(TXT_ATTENZIONE),
                                         MB_YESNO | MB_ICONQUESTION) == IDYES;
        // The message box runs its own message loop, so the window may be gone by now. The test
        // compares pointers without touching a member and must stay ahead of the next member
        // access.
        if (VC1Form_pos_quote_test != this) return;
        Timer_test->Enabled = true;
        lost_ = false;
      }
      // After a refusal LinkSeen is already true, so the question returns only after another loss
      // of the link.
      if (retake) {
        PosTestPrepareDrive();
        Sleep(200);
        // With status bit 0x20 set after the new set-up, a pressed power button is raised and its
        // handler run, so power has to be switched on again by hand.
        if ((Status().Flags & 0x20) && SpeedButton_power_on_off->Down()) {
          SpeedButton_power_on_off->Down = false;
          SpeedButton_power_on_offClick(this);
        }
      }
    }
  } else if (!compatible && LinkSeen) {
    LinkSeen = false;
    lost_ = true;
    if (SpeedButton_power_on_off->Down()) {
      SpeedButton_power_on_off->Down = false;
      // The handler returns early when the link thread no longer runs; in that case the button
      // goes up but no command is sent.
      SpeedButton_power_on_offClick(this);
    }
  }
  PosTestUpdateProfileTypeEnable();
  // The drive counts rows from 0. Flags 0x0400 shifted right by 9 gives 2, shown as quote 3, and
  // the redraw moves the marker to grid row 3.
  const uint8_t row = static_cast<uint8_t>((Status().Flags >> 9) & 7);
  if (row != CurrentRow) {
    CurrentRow = row;
    Panel_numq->Caption = std::to_wstring(row + 1);
    StringGrid_pos_dati->Invalidate();
  }
  // The status cells follow the link and the drive state.
  const uint32_t bar = static_cast<uint32_t>(_VC1.Link.LinkState.load()) << 16 | Flags0() << 8 | Vc1DriveStateIndicator;
  // The three states are packed into one number so that a single comparison notices a change in
  // them, and the bar is not redrawn on every 10 ms tick.
  if (bar != barState_) {
    barState_ = bar;
    if (Stbar) Stbar->Redraw();
  }
}

void TVC1Form_pos_quote_test::Timer_monitorTimer(TObject*) { PosTestShowMonitorValues(); }

void TVC1Form_pos_quote_test::PosTestShowMonitorValues() {
  if (!Compatible()) {
    for (TPanel* p : {Panel_speed, Panel_corr, Panel_giri, Panel_offset_giro}) ShowText(p, kDashes);
    return;
  }
  const Vc1StatusRecord s = Status();
  // Read as signed: 0xFFFF means -1 turn, not 65535. The offset below stays unsigned.
  const int16_t turns = static_cast<int16_t>(s.ValueDH[2]);
  const uint16_t offset = s.ValueDH[3];
  // A linear motor shows one position made from both words, in the panel that LayoutMonitorUnits
  // widens; a rotary motor shows turns and offset apart.
  if (linear_) {
    ShowText(Panel_speed, PosTestSpeedText(s.ValueC, true));
    ShowText(Panel_offset_giro, PosTestPositionText(PosTestStatusPosition(turns, offset), true));
  } else {
    ShowText(Panel_speed, std::to_wstring(s.ValueC));
    ShowText(Panel_giri, std::to_wstring(turns));
    ShowText(Panel_offset_giro, std::to_wstring(offset));
  }
  // The raw word is signed hundredths of an ampere: 0xFF9C is -100 and shows as -1.00.
  ShowText(Panel_corr, Hundredths(static_cast<int16_t>(s.ValueDH[0])));
}

void TVC1Form_pos_quote_test::PosTestUpdateProfileTypeEnable() {
  // The profile choice is locked while status bit 0x20 is set. The last state is kept, so the
  // controls are touched only when it changes.
  const int enabled = (Status().Flags & 0x20) ? 0 : 1;
  if (enabled == profileEnabled_) return;
  profileEnabled_ = enabled;
  const TColor colour = enabled ? clWindowText : clInactiveCaption;
  ComboBox_type_profilo->Enabled = enabled != 0;
  ComboBox_type_profilo->Font->Color = colour;
  Panel_type_profilo->Font->Color = colour;
}

// ---------------------------------------------------------------- commands

void TVC1Form_pos_quote_test::SpeedButton_power_on_offClick(TObject*) {
  if (!SerialRuns()) return;
  const bool down = SpeedButton_power_on_off->Down();
  SpeedButton_power_on_off->Caption = down ? L"Power On" : L"Power Off";
  Press(&TVC1FrameMain::SpeedButton_bus_power, down);
  Press(&TVC1FrameMain::SpeedButton_bus_operative, down);
  // Bit 0x10 is cleared on switching off as well as on; the remaining bits of the control word are
  // kept.
  WriteModbusWord(0, 0x10);
  // A test that was already switched on gets its procedure 6 start again after a power change, in
  // either direction.
  if (SpeedButton_test_on_off->Down()) {
    Vc1SetProc(6, 1);
    SpeedButton_test_on_off->Caption = L"Test On";
  }
}

void TVC1Form_pos_quote_test::SpeedButton_test_on_offClick(TObject*) {
  const bool down = SpeedButton_test_on_off->Down();
  if (SerialRuns()) {
    if (down) {
      // The relative-positioning and start buttons are released before procedure 6 starts, so the
      // test does not begin with a command left over from the frame.
      Press(&TVC1FrameMain::SpeedButton_mdb_pos_ass_relativ, false);
      Press(&TVC1FrameMain::SpeedButton_mdb_pos_start_quota, false);
      Vc1SetProc(6, 1);
      SpeedButton_test_on_off->Caption = L"Test On";
      Sleep(30);
    } else {
      Vc1SetProc(6, 0);
      Press(&TVC1FrameMain::SpeedButton_mdb_pos_start_quota, false);
      SpeedButton_test_on_off->Caption = L"Test Off";
    }
  }
  // Jogging and setting home are locked while the test is on. This stands outside the link check,
  // so the buttons follow the test button even with the link thread stopped.
  for (TControl* c : std::initializer_list<TControl*>{SpeedButton_jog_piu, SpeedButton_jog_meno, BitBtn_set_home})
    c->Enabled = !down;
}

void TVC1Form_pos_quote_test::SpeedButton_jog_piuClick(TObject*) {
  if (!SerialRuns()) return;
  // The two jog bits exclude each other: pressed, this sets 0x40 and clears 0x20; released, it
  // clears both. SpeedButton_jog_menoClick mirrors it with the bits exchanged.
  WriteModbusWord(SpeedButton_jog_piu->Down() ? 0x40 : 0, SpeedButton_jog_piu->Down() ? 0x20 : 0x60);
}

void TVC1Form_pos_quote_test::SpeedButton_jog_menoClick(TObject*) {
  if (!SerialRuns()) return;
  WriteModbusWord(SpeedButton_jog_meno->Down() ? 0x20 : 0, SpeedButton_jog_meno->Down() ? 0x40 : 0x60);
}

void TVC1Form_pos_quote_test::BitBtn_pos_test_resetClick(TObject*) { PosTestResetAlarm(); }

void TVC1Form_pos_quote_test::BitBtn_set_homeClick(TObject*) {
  PosTestSetHome();
  // The next tick of Timer_test puts the drive's own row back if that is not the first.
  CurrentRow = 0;
}

void TVC1Form_pos_quote_test::SetRowCount(uint16_t n) {
  // The count replaces the low three bits and is not masked, so n must not exceed 7; the callers
  // keep it within 2..5. Flags 0x2B with n = 4 become 0x28 and then 0x2C.
  Img.Put<uint16_t>(kOffFlags, static_cast<uint16_t>((Img.Get<uint16_t>(kOffFlags) & ~7u) | n));
  StringGrid_pos_dati->RowCount = n + 1;
  StringGrid_pos_dati->Invalidate();
  Panel_numq_max->Caption = std::to_wstring(n);
  Vc1SendVar(Img.Field<uint16_t>(kOffFlags));
}

void TVC1Form_pos_quote_test::BitBtn_insClick(TObject*) {
  const uint16_t n = Img.Get<uint16_t>(kOffFlags) & 7;
  // A count of 0 or 1 goes straight to 2; at 5, the size of the table, the button does nothing.
  if (n < 5) SetRowCount(static_cast<uint16_t>(std::max<int>(n + 1, 2)));
}

void TVC1Form_pos_quote_test::BitBtn_cancClick(TObject*) {
  const uint16_t n = Img.Get<uint16_t>(kOffFlags) & 7;
  // Two quotes are the least this button leaves. The removed row's values stay in the image and
  // show again when a row is added.
  if (n > 2) SetRowCount(static_cast<uint16_t>(n - 1));
}

void TVC1Form_pos_quote_test::ComboBox_type_profiloChange(TObject*) {
  const uint16_t f = Img.Get<uint16_t>(kOffFlags);
  // The flag is stored before the columns are laid out, because PosTestLayoutGridColumns reads the
  // column count from the image.
  Img.Put<uint16_t>(kOffFlags, static_cast<uint16_t>(ComboBox_type_profilo->ItemIndex == 1 ? (f | 0x20) : (f & ~0x20)));
  PosTestLayoutGridColumns();
  Vc1SendVar(Img.Field<uint16_t>(kOffFlags));
}

void TVC1Form_pos_quote_test::ComboBox_jerk_timeChange(TObject*) {
  const uint16_t f = Img.Get<uint16_t>(kOffFlags);
  Img.Put<uint16_t>(kOffFlags, static_cast<uint16_t>(ComboBox_jerk_time->ItemIndex == 1 ? (f | 0x10) : (f & ~0x10)));
  StringGrid_pos_dati->Invalidate();
  Vc1SendVar(Img.Field<uint16_t>(kOffFlags));
  // The selected cell is checked and bound again after the change of option, so the editor keeps
  // matching the cell it covers.
  PosTestPlaceCellEditor(StringGrid_pos_dati->Col(), StringGrid_pos_dati->Row());
}

void TVC1Form_pos_quote_test::CheckBox_enable_pos_flyClick(TObject*) {
  const bool on = ReadOnOffState(CheckBox_enable_pos_fly, Panel_enable_pos_fly);
  const uint16_t f = Img.Get<uint16_t>(kOffFlags);
  const uint16_t nf = static_cast<uint16_t>(on ? (f | 0x08) : (f & ~0x08));
  if (nf == f) return;  // shown from the image: nothing to write
  Img.Put<uint16_t>(kOffFlags, nf);
  Vc1SendVar(Img.Field<uint16_t>(kOffFlags));
}

// ---------------------------------------------------------------- grid

void TVC1Form_pos_quote_test::StringGrid_pos_datiDrawCell(TObject*, int c, int r, TRect rect, TGridDrawState) {
  // Done while painting so that the editor follows the selected cell when the grid scrolls or
  // resizes; for other cells the call returns at once.
  PosTestPlaceCellEditor(c, r);
  TCanvas* cv = StringGrid_pos_dati->Canvas();
  if (!cv) return;
  // Table and flags are copied under one lock, so a cell is not drawn from new values with old
  // options, and the lock is free again before the drawing starts.
  int32_t table[25];
  uint16_t flags;
  {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    std::memcpy(table, _VC1.DriveImage[0] + kOffTable, sizeof table);
    std::memcpy(&flags, _VC1.DriveImage[0] + kOffFlags, 2);
  }
  const UnicodeString text = Vc1PosTestCellText(c, r, table, flags, linear_);
  if (r == 0) {
    cv->Font->Name = L"Arial";
    cv->Font->Size = 9;
    cv->Font->Style = TFontStyles() << fsBold;
    cv->Font->Color = clBlue;
    DrawTextInRect(cv, rect, TEXT_ALIGN_CENTER, text);
  } else if (c == 0) {
    cv->Font->Style = TFontStyles() << fsBold;
    cv->Font->Color = clNavy;
    DrawTextInRect(cv, TRect(rect.Left + 4, rect.Top, rect.Right, rect.Bottom), TEXT_ALIGN_LEFT, text);
    // CurrentRow counts from 0 and grid row 0 is the heading, hence the added 1.
    if (r == CurrentRow + 1) {
      DrawRowMarker(cv, rect);
      ShowText(Panel_numq, std::to_wstring(r));
    }
  } else {
    cv->Font->Style = TFontStyles();
    DrawTextInRect(cv, TRect(rect.Left, rect.Top, rect.Right - 4, rect.Bottom), TEXT_ALIGN_RIGHT, text);
  }
  cv->Font->Color = clBlack;
}

void TVC1Form_pos_quote_test::DrawRowMarker(TCanvas* cv, const TRect& cell) {
  // A right-pointing arrow 4 pixels inside the cell's top and right edges:
  // yellow upper and left faces, a grey lower face, a red inner triangle.
  const int h = std::max(cell.Bottom - cell.Top - 8, 8);
  // For a cell 24 pixels high h is 16: the arrow starts 4 pixels below the top, its tip lies at
  // half height and it ends 4 pixels above the bottom edge.
  const int right = cell.Right - 4, top = cell.Top + 4, left = right - h, bottom = top + h, mid = top + h / 2;
  cv->Brush->Style = bsSolid;
  cv->Pen->Color = clYellow;
  cv->MoveTo(left, bottom);
  cv->LineTo(left, top);
  cv->LineTo(right, mid);
  cv->Pen->Color = clGray;
  // Continues from the tip, where the last yellow line ended; the order of these strokes shapes
  // the arrow.
  cv->LineTo(left, bottom);
  cv->Pen->Color = clRed;
  cv->Brush->Color = clRed;
  cv->Polygon(std::vector<TPoint>{{left + 4, top + 4}, {right - 4, mid}, {left + 4, bottom - 4}});
  // The canvas is shared by all cells, so the brush goes back to white before another cell is
  // drawn.
  cv->Brush->Color = clWhite;
}

void TVC1Form_pos_quote_test::PosTestPlaceCellEditor(int c, int r) {
  TStringGrid* g = StringGrid_pos_dati;
  // Also returns while there is no editor, since the grid can paint before FormCreate builds it
  // and after FormDestroy frees it.
  if (c != g->Col() || r != g->Row() || !CellEditor) return;
  if (!Vc1PosTestCellEditable(c, r, Img.Get<uint16_t>(kOffFlags))) {
    FlowPanel_dat_grid->Visible = false;
    return;
  }
  PosTestFitCellEditor(FlowPanel_dat_grid, CellEditor->Memo, CellEditor->UpDown, g->CellRect(c, r));
  FlowPanel_dat_grid->Visible = true;
  // A row takes 20 bytes and a column 4: row 2, column 3 is 304 + 20 + 8 = 332. The check above
  // keeps the address inside the table. Below, column 1 accepts negative values, while the other
  // columns start at 1.
  int32_t* field = Img.Field<int32_t>(kOffTable + 20 * (r - 1) + 4 * (c - 1));
  if (c == 1)
    CellEditor->Bind(field, linear_ ? 2 : 0, 2147483647.0, -2147483648.0);
  else
    CellEditor->Bind(field, linear_ ? 1 : 0, 2147483647.0, 1.0);
  CellEditor->ShowValue();
}

void TVC1Form_pos_quote_test::StringGrid_pos_datiClick(TObject*) {
  PosTestPlaceCellEditor(StringGrid_pos_dati->Col(), StringGrid_pos_dati->Row());
}

void TVC1Form_pos_quote_test::PosTestLayoutGridColumns() {
  TStringGrid* g = StringGrid_pos_dati;
  const uint16_t flags = Img.Get<uint16_t>(kOffFlags);
  // Counts the row-number column too: 5 leaves four value columns, 6 leaves five. It is set before
  // the widths are fitted, so the fitting sees the right number of headings.
  g->ColCount = (flags & 0x20) ? 5 : 6;
  // Every heading shows whole, as in the VC2 line's window.
  PosTestFitColumns(this, g, [this, flags](int c) { return Vc1PosTestCellText(c, 0, nullptr, flags, linear_); });
  PosTestPlaceCellEditor(1, 1);
}

void TVC1Form_pos_quote_test::PosTestLayoutMonitorUnits() {
  const bool lin = Img.Get<uint16_t>(kOffMotorType) == 1;
  Panel_giri->Visible = !lin;
  if (lin) {
    // With the unit panel at 220 the left edge becomes 88, so the single position field covers the
    // span the two rotary fields share.
    Panel_offset_giro->SetBounds(Panel_pos_unit_mis->Left() - 130 - 2, Panel_offset_giro->Top(), 130, 22);
  } else {
    Panel_giri->SetBounds(88, Panel_giri->Top(), 64, 22);
    Panel_offset_giro->SetBounds(154, Panel_offset_giro->Top(), 64, 22);
  }
}

void TVC1Form_pos_quote_test::PosTestRefreshAll() {
  StringGrid_pos_dati->Invalidate();
  PosTestPlaceCellEditor(1, 1);
  CellEditor->ShowValue();
  TabSheet_posShow(this);
  const uint16_t f = Img.Get<uint16_t>(kOffFlags);
  // The selections mirror the image bits, index 1 for a set bit, the reverse of what the two
  // change handlers write.
  ComboBox_type_profilo->ItemIndex = (f >> 5) & 1;
  ComboBox_jerk_time->ItemIndex = (f >> 4) & 1;
  ShowOnOffState(CheckBox_enable_pos_fly, Panel_enable_pos_fly, (f & 0x08) != 0);
  PosTestLayoutGridColumns();
}

void TVC1Form_pos_quote_test::TabSheet_posShow(TObject*) {
  ThresholdEditor->ShowValue();
  PositionErrorEditor->ShowValue();
  ErrorTimeEditor->ShowValue();
}

void TVC1Form_pos_quote_test::TabSheet_jogShow(TObject*) {
  JogSpeedEditor->ShowValue();
  JogAccEditor->ShowValue();
  JogDecEditor->ShowValue();
}

void TVC1Form_pos_quote_test::ControlBar_mainResize(TObject*) {
  ToolBar_uno->Width = ControlBar_main->Width();
  ToolBar_due->Width = ControlBar_main->Width();
}

void TVC1Form_pos_quote_test::PosTestSetLanguageTexts() {
  Caption = Tx(kPosTxtCaption);
  PosTestSetTexts(*this, kVc1PosTestTexts, linear_, CountsUnit());
  Panel_pos_mis->Caption = Tx(kCalibTxtPosition);
  Panel_vel_mis->Caption = Tx(kTxtVelocity);
  Panel_current_mis->Caption = Tx(kPosTxtCurrent);
  Panel_Impulsi_giro_Normalizzati->Caption = Tx(kPosTxtCountsPerRev);
  Panel_pos_unit_mis->Caption = linear_ ? UnicodeString(L"mm") : UnicodeString(CountsUnit());
  Panel_vel_unit_mis->Caption = linear_ ? L"mm/s" : L"rpm";
}

// ---------------------------------------------------------------- services

void Vc1ShowPositioningTest() {
  uint32_t factors[6];
  // Tested only before a new window is made; an existing one is simply shown again. The factors
  // computed here are dropped, and PosTestPrepareDrive works them out afresh.
  if (!VC1Form_pos_quote_test &&
      !PosTestFactors(Img.Get<uint16_t>(kOffMotorType), Img.Get<uint32_t>(kOffPolePitch), factors)) {
    Application->MessageBox(Tx(kPosTxtNoPolePitch), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return;
  }
  CreateSingleWindow(VC1Form_pos_quote_test);
  VC1Form_pos_quote_test->Show();
}

void Vc1HidePositioningTest() {
  // The window object and its backup stay alive, and showing it again prepares the drive anew from
  // the settings.
  if (VC1Form_pos_quote_test) VC1Form_pos_quote_test->Hide();
}

void Vc1ClosePosQuoteTest() {
  if (!VC1Form_pos_quote_test) return;
  // Armed before the window is freed, so the hold is already in place while the destructor sends
  // the old settings back.
  Vc1ArmCloseHold(true);
  FreeSingleWindow(VC1Form_pos_quote_test);
}
