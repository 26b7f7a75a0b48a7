/*
 * Runs a positioning test on the live drive and gives the drive its own settings back afterwards.
 * Construction saves the affected image fields before changing any; FormShow then writes the test
 * configuration, and the timer polls the status while the user edits targets, jogs or homes.
 * Destruction keeps the edited targets in Settings and restores the saved state. If the link is
 * down at that moment, the state waits in g_pendingRestore until PosTestImageRead or the next
 * opening writes it. Image 0 is shared with other code, so it is accessed under ImageLock.
 */
#include "vc2/commissioning/Vc2pos_quote_test.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "commissioning/CalibParts.h"
#include "core/CountsUnit.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/EditorPlace.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/SingleWindow.h"
#include "core/forms/Utxgraph.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Tick.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ShownPage.h"
#include "vc2/main/Vc2formdattxrx.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/tree/line/Vc2PageTreeLine.h"

TVC2Form_pos_quote_test* VC2Form_pos_quote_test = nullptr;

namespace {

// ---- image offsets (live image, view 0)
enum : uint32_t {
  kOffDriveFlags = 88,
  kOffControlSource = 90,
  kOffControlType = 140,
  kOffInputs = 142,
  kOffFlyMargin = 164,
  kOffTestFlags = 168,
  kOffPolePitch = 200,
  kOffMotorType = 218,
  kOffFactors = 1304,
  kOffJogSpeed = 1328,
  kOffJogAcc = 1336,
  kOffJogDec = 1340,
  kOffPosError = 1344,
  kOffErrorTime = 1352,
  kOffHoming = 1640,
  kOffBlock = 1728,
  kOffJerk = 1744,
  kOffPosFlag1 = 1780,
  kOffPosFlag2 = 1782,
  kOffRounding = 1786,
  kOffPosManagement = 1788,
  kOffEndMode = 1796,
  kOffTargets = 1800,
};
constexpr uint32_t kBlockLength = 1380;  // 1728..3107
// The restore sends the block in pieces that each fit one write.
constexpr uint16_t kBlockChunk = 690;

constexpr TColor kGrey = static_cast<TColor>(0x808080);

// A restore that waits for the link (the window went while it was down).
std::optional<PosTestSavedState> g_pendingRestore;
// Set while the main frame shuts down: no link will come back for a
// waiting restore.
bool g_frameEnding = false;

// ---- texts
const LangText4& kTxtCaption = kPosTxtCaption;
const LangText4 kTxtJogPlusHint = {{L"Velocità jog +", L"Jog speed +", L"Vitesse jog +", L"点动速度 +"}};
const LangText4 kTxtJogMinusHint = {{L"Velocità jog -", L"Jog speed -", L"Vitesse jog -", L"点动速度 -"}};
const LangText4& kTxtPosition = kCalibTxtPosition;
const LangText4 kTxtSpeed = {{L"Velocità", L"Speed", L"Vitesse", L"速度"}};
const LangText4& kTxtCurrent = kPosTxtCurrent;
const LangText4 kTxtProfileTrap = {{L"[1] Profilo Trap.", L"[1] Trap. Profile", L"[1] Profil trap.", L"[1] 梯形曲线"}};
const LangText4& kTxtJerk = kPosTxtJerk;
const LangText4& kTxtTime = kPosTxtTime;
const LangText4 kTxtErrorTime = {{L"Tempo Errore", L"Error Time", L"Temps d'erreur", L"误差时间"}};
const LangText4& kTxtCountsPerRev = kPosTxtCountsPerRev;
const LangText4 kTxtMargin = {{L"Margine", L"Margin", L"Marge", L"裕量"}};
const LangText4& kTxtVel = kPosTxtVel;
const PosTestLineTexts kVc2PosTestTexts = {&kTxtJogPlusHint, &kTxtJogMinusHint, &kTxtProfileTrap,
                                           &kTxtErrorTime,   &kTxtMargin,       &kTxtVel};
const LangText4& kTxtNoPolePitch = kPosTxtNoPolePitch;
const LangText4 kTxtLinkLost = {
    {L"Collegamento con il drive perso durante il test di posizionamento: il drive resta configurato per il "
     L"test fino al suo riavvio.",
     L"The link to the drive was lost during the positioning test: the drive stays configured for the test "
     L"until it is restarted.",
     L"La liaison avec le variateur a été perdue pendant le test de positionnement : le variateur reste "
     L"configuré pour le test jusqu'à son redémarrage.",
     L"定位测试期间与驱动器的连接中断：驱动器在重启前保持测试配置。"}};
const LangText4 kTxtStaysConfigured = {
    {L"Il drive non è collegato: resta configurato per il test di posizionamento fino al suo riavvio.",
     L"The drive is not connected: it stays configured for the positioning test until it is restarted.",
     L"Le variateur n'est pas connecté : il reste configuré pour le test de positionnement jusqu'à son "
     L"redémarrage.",
     L"驱动器未连接：在重启前保持定位测试配置。"}};
const LangText4 kTxtRestorePending = {
    {L"Il drive non è collegato: resta configurato per il test di posizionamento fino al suo riavvio. La "
     L"configurazione precedente sarà ripristinata al ritorno del collegamento.",
     L"The drive is not connected: it stays configured for the positioning test until it is restarted. The "
     L"previous settings will be restored when the link returns.",
     L"Le variateur n'est pas connecté : il reste configuré pour le test de positionnement jusqu'à son "
     L"redémarrage. Les réglages précédents seront rétablis au retour de la liaison.",
     L"驱动器未连接：在重启前保持定位测试配置。连接恢复后将还原先前的设置。"}};

const UnicodeString kDashes = L"-----";

// ---- image access
const PosTestImage Img{_VC2.DriveImage[0], &_VC2.ImageLock, &DrvSendVarNoSave};
// Sends the bytes as they stand in image 0, so the host copy must be written first. Callers
// release ImageLock before calling.
void SendRange(uint32_t off, uint16_t length) { DrvWriteImageRangeNoSave(_VC2.DriveImage[0] + off, length); }

// Returns a copy taken under the lock. ImageLock is a plain std::mutex, so calling this while
// holding it would deadlock.
DriveStatusRecord Status() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status;
}

bool LinkRunning() { return DrvLink().LinkState.load() == kLinkRunning; }

// Send callbacks for the editors. The fly margin uses SendFn, as SendFlags does for the flag word;
// neither field is part of the saved state, so changes to them outlast the test.
void SendNoSaveFn(const void* field) { DrvSendVarNoSave(field); }
void SendFn(const void* field) { DrvSendVar(field); }

// ---- the main frame's virtual inputs and remote button
TVC2FrameMain* Frame() { return VC2FrameMain; }

// Input n pressed or released and sent, as the frame's button handler
// does (the button shows the state when it exists).
void VirtualInput(unsigned n, bool down) {
  if (TVC2FrameMain* f = Frame())
    if (n < 11 && f->InputButtons[n]) f->InputButtons[n]->Down = down;
  // Input 5 gives mask 0x0020, so pressing it turns a word of 0x0001 into 0x0021. Buttons exist
  // only for inputs 0 to 10, but the word is updated for higher bits too.
  const uint16_t m = static_cast<uint16_t>(1u << n);
  _VxCm.VirtualInputWord = static_cast<uint16_t>(down ? (_VxCm.VirtualInputWord | m) : (_VxCm.VirtualInputWord & ~m));
  Vc2SendVirtualInputs();
}
// Shown only.
void ShowVirtualInput(unsigned n, bool down) {
  if (TVC2FrameMain* f = Frame())
    if (n < 11 && f->InputButtons[n]) f->InputButtons[n]->Down = down;
}
// The button wins over the word when it exists. The two can differ, because ShowVirtualInput moves
// a button without touching the word.
bool VirtualInputDown(unsigned n) {
  if (TVC2FrameMain* f = Frame())
    if (n < 11 && f->InputButtons[n]) return f->InputButtons[n]->Down();
  return (_VxCm.VirtualInputWord >> n) & 1u;
}
void EnableInputBand(bool on) {
  if (TVC2FrameMain* f = Frame())
    if (f->ToolBar_io_power_operational) f->ToolBar_io_power_operational->Enabled = on;
}
// Called once the control source and type are in the image, so that the tree, the page and the
// toolbars are rebuilt from the new values.
void RelayoutFrame() {
  TVC2FrameMain* f = Frame();
  if (f && f->TreeView_menu) Vc2RebuildControlSubtree(f->TreeView_menu, 0);
  if (f) {
    Vc2ReloadCurrentPage();
    f->LayoutRemoteToolbars();
  }
}

// Two decimals when asked for 2, otherwise one: 12.34 with 1 gives 12.3.
UnicodeString Fixed(double v, int decimals) {
  wchar_t b[40];
  std::swprintf(b, 40, decimals == 2 ? L"%.2f" : L"%.1f", v);
  return b;
}

// The saved state written back and sent (the window's or a pending one).
void RestoreFrom(const PosTestSavedState& s) {
  // The input word is cleared before the input functions are changed back, so no jog or power bit
  // set during the test is still in it when they regain their old meaning.
  _VxCm.VirtualInputWord = 0;
  DrvSetProc(4, 0);
  // Undoes TakeOver's zero in proc 3 and the button press made by PrepareDrive. If the remote
  // button was already down before the test, both are left as they are.
  if (!s.RemoteWasDown) {
    DrvSetProc(3, 1);
    if (TVC2FrameMain* f = Frame())
      if (f->SpeedButton_bus_remote) f->SpeedButton_bus_remote->Down = false;
  }
  Img.PutAndSend(kOffHoming, s.HomingMethod);
  Img.PutAndSend(kOffPosError, s.PositionError);
  Img.PutAndSend(kOffErrorTime, s.ErrorTime);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0] + kOffInputs, s.Inputs, sizeof s.Inputs);
  }
  SendRange(kOffInputs, 16);
  for (int i = 0; i < 6; ++i) Img.PutAndSend(kOffFactors + 4 * i, s.Factors[i]);
  // Every byte restored in the host goes to the drive as well (rounding
  // time and jerk are inside the block).
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0] + kOffBlock, s.Block, kBlockLength);
  }
  // 1380 bytes go out as two pieces of 690, at 1728 and at 2418. The minimum would shorten the
  // last piece if the length stopped being a multiple of the chunk.
  for (uint32_t off = 0; off < kBlockLength; off += kBlockChunk)
    SendRange(kOffBlock + off, static_cast<uint16_t>(std::min<uint32_t>(kBlockChunk, kBlockLength - off)));
  // The source is written before DevBusTypeOfSlot is asked again, the same order as in TakeOver.
  Img.Put(kOffControlSource, s.ControlSource);
  Img.PutAndSend(kOffDriveFlags, s.DriveFlags);
  _VxCm._DrvAfeCm.ControlSource[0] = DevBusTypeOfSlot(0);
  Img.PutAndSend(kOffControlType, s.ControlType);
  RelayoutFrame();
  Vc2WaitSendQueue(4);
}

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell}, {0, 0, 0, 198, &PaintDriveStateCell}, {0, 0, 0, 90, &PaintRunStateCell}};
// The null pointer ends the table. Index 1 is the drive-state cell, the one PosTestLinkLost
// redraws.
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

}  // namespace

// ---------------------------------------------------------------- rules





UnicodeString PosTestCellText(int col, int row, const PosTestTarget* targets, bool linear) {
  // Row 0 needs no targets, which lets FitColumns measure the headings with a null pointer.
  if (row == 0) return col <= 4 ? PosTestHeadingText(col, linear, CountsUnit()) : UnicodeString();
  if (col == 0) return std::to_wstring(row);
  if (!targets || row < 1 || row > 5 || col > 4) return L"";
  const PosTestTarget& t = targets[row - 1];
  // 64-bit values hold both the signed positions and the unsigned speeds and ramps. Column 3 of
  // row 2 takes index 2 of targets[1], the acceleration of the second target.
  const int64_t values[4] = {t.Position, t.Speed, t.Acceleration, t.Deceleration};
  return PosTestValueText(col, values[col - 1], linear);
}


// ---------------------------------------------------------------- construction

TVC2Form_pos_quote_test::TVC2Form_pos_quote_test(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_pos_quote_test";
  Caption = L"Serie Quote";
  Position = poDesktopCenter;
  ClientWidth = 760;
  ClientHeight = 420;

  const int x = PosTestBuildToolRows(this, this, *this, 760);
  // Both panels start at the same x because ShowSmoothingEditor shows only one of them at a time.
  FlowPanel_pos_time_smooth = PosTestPanel(this, ToolBar_due, x, 3, 230, 24);
  FlowPanel_pos_jerk = PosTestPanel(this, ToolBar_due, x, 3, 230, 24);
  for (TPanel* p : {FlowPanel_pos_time_smooth, FlowPanel_pos_jerk}) p->Alignment = taLeftJustify;

  // Right: monitor and the position / jog pages.
  TPanel* right = PosTestBuildRightSide(this, this, *this, 760);
  auto monitorRow = [&](int top, TPanel*& name, TPanel*& value, TPanel*& unit) {
    name = PosTestPanel(this, GroupBoxmonitor_dati, 6, top, 90, 22);
    name->Alignment = taLeftJustify;
    value = PosTestPanel(this, GroupBoxmonitor_dati, 98, top, 120, 22, L"-----");
    value->BevelOuter = bvLowered;
    value->Alignment = taRightJustify;
    unit = PosTestPanel(this, GroupBoxmonitor_dati, 220, top, 66, 22);
    unit->Alignment = taLeftJustify;
  };
  monitorRow(18, Panel_vel_mis, Panel_speed, Panel_vel_unit_mis);
  monitorRow(44, Panel_pos_mis_str, Panel_pos_mis, Panel_pos_unit_mis);
  monitorRow(70, Panel_current_mis, Panel_corr, Panel_corr_unit);
  Panel_corr_unit->Caption = L"A";
  PosTestBuildLowerRight(this, *this, right);
  Panel_debug = PosTestPanel(this, right, 4, 334, 292, 0);

  // The target grid.
  PosTestBuildGrid(this, this, *this, 5);
  // Two floating editors serve the whole grid: one for signed positions, one for the unsigned
  // speed and ramp columns. They stay hidden until PlaceCellEditor lays one over the current cell.
  FlowPanel_pos_grid = PosTestPanel(this, StringGrid_pos_dati, 0, 0, 100, 26);
  FlowPanel_dat_grid_u32 = PosTestPanel(this, StringGrid_pos_dati, 0, 0, 100, 26);
  FlowPanel_pos_grid->Visible = false;
  FlowPanel_dat_grid_u32->Visible = false;

  // Created disabled, since its handler uses controls and drive settings that are ready only at
  // the end of FormShow.
  Timer_ctrl = new TTimer(this, 20, false, Bind(this, &TVC2Form_pos_quote_test::Timer_ctrlTimer));

  // FormCreate is called by hand after every panel exists, because it builds the editors inside
  // them.
  PosTestBindHandlers(this);
  FormCreate(this);
}

// The drive is given back here however the window goes; closing_ makes a second FormDestroy call
// harmless.
TVC2Form_pos_quote_test::~TVC2Form_pos_quote_test() { FormDestroy(this); }

void TVC2Form_pos_quote_test::FormCreate(TObject*) {
  // Comes first so that the drive's own settings are saved before any editor can change a field.
  TakeOver();
  const bool linear = Linear();
  // Both grid editors start on the first target and are bound again by PlaceCellEditor for each
  // cell. Positions may take the full signed range, while speed and ramps start at 1, so zero is
  // excluded.
  PositionEditor =
      std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_pos_grid, Img.Field<int32_t>(kOffTargets), 0, 2147483647.0,
                                           -2147483648.0, linear ? 2 : 0, 0, 0, &SendNoSaveFn);
  ValueEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_dat_grid_u32, Img.Field<uint32_t>(kOffTargets + 4), 0,
                                                      2147483647.0, 1.0, linear ? 1 : 0, 0, 0, &SendNoSaveFn);
  PositionEditor->SetGrid(StringGrid_pos_dati);
  ValueEditor->SetGrid(StringGrid_pos_dati);
  FlyMarginEditor = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_dpos_fly, Img.Field<int32_t>(kOffFlyMargin), 0,
                                                         2147483647.0, 0.0, linear ? 2 : 0, 90, 0, &SendFn);
  PositionErrorEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_error_max, Img.Field<uint32_t>(kOffPosError), 0, 90,
                                                              0, &SendNoSaveFn);
  ErrorTimeEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_error_time, Img.Field<uint16_t>(kOffErrorTime), 0, 0, 0,
                                                          &SendNoSaveFn);
  JogSpeedEditor =
      std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_pos_jog_rif, Img.Field<int32_t>(kOffJogSpeed), 0, 2147483647.0,
                                           -2147483648.0, linear ? 1 : 0, 0, 0, &SendNoSaveFn);
  JogAccEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_jog_acc, Img.Field<uint32_t>(kOffJogAcc), 0,
                                                       2147483647.0, 1.0, linear ? 1 : 0, 0, 0, &SendNoSaveFn);
  JogDecEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_jog_dec, Img.Field<uint32_t>(kOffJogDec), 0,
                                                       2147483647.0, 1.0, linear ? 1 : 0, 0, 0, &SendNoSaveFn);
  JerkEditor =
      std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_pos_jerk, Img.Field<uint32_t>(kOffJerk), 0, 110, 0, &SendNoSaveFn);
  SmoothTimeEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_pos_time_smooth, Img.Field<uint16_t>(kOffRounding), 0,
                                                           0, 0, &SendNoSaveFn);
  // Each editor at its row's right end, clear of the row's caption.
  PlaceEditorAtRightEnd(FlyMarginEditor);
  PlaceEditorAtRightEnd(PositionErrorEditor);
  PlaceEditorAtRightEnd(ErrorTimeEditor);
  PlaceEditorAtRightEnd(JogSpeedEditor);
  PlaceEditorAtRightEnd(JogAccEditor);
  PlaceEditorAtRightEnd(JogDecEditor);
  PlaceEditorAtRightEnd(JerkEditor);
  PlaceEditorAtRightEnd(SmoothTimeEditor);
  Stbar = new Stbarx(PanelPosTestStb, g_cellTable, true);
}

void TVC2Form_pos_quote_test::FormDestroy(TObject*) {
  if (closing_) return;
  // Set before RestoreDrive, which can open a message box; the timer is stopped for the same
  // reason. The editors go only after that, as the tick's helpers and the restore's page reload
  // must not meet a half-destroyed window.
  closing_ = true;
  Timer_ctrl->Enabled = false;
  RestoreDrive();
  EnableInputBand(true);
  PositionEditor.reset();
  ValueEditor.reset();
  FlyMarginEditor.reset();
  JogSpeedEditor.reset();
  PositionErrorEditor.reset();
  JogAccEditor.reset();
  JogDecEditor.reset();
  JerkEditor.reset();
  ErrorTimeEditor.reset();
  SmoothTimeEditor.reset();
  DeleteStbarx(Stbar);
  // Cleared only when it still points to this window, so another instance would keep its pointer.
  if (VC2Form_pos_quote_test == this) VC2Form_pos_quote_test = nullptr;
}

// Closing frees the form, and the destructor then restores the drive.
void TVC2Form_pos_quote_test::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TVC2Form_pos_quote_test::BitBtn_CloseClick(TObject*) { Close(); }

uint16_t TVC2Form_pos_quote_test::TargetCount() const { return PosTestTargetCount(Img.Get<uint16_t>(kOffTestFlags)); }
// Motor type 1 means linear, which switches the window from counts and rpm to mm and mm/s.
bool TVC2Form_pos_quote_test::Linear() const { return Img.Get<uint16_t>(kOffMotorType) == 1; }

// ---------------------------------------------------------------- set-up

void TVC2Form_pos_quote_test::SaveDriveState() {
  // One lock covers all the copies, so the saved fields belong to the same moment. RoundingTime
  // and Jerk also lie inside Block, and it is from Block that RestoreFrom writes them back.
  PosTestSavedState& s = Saved;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    const uint8_t* img = _VC2.DriveImage[0];
    std::memcpy(&s.ControlSource, img + kOffControlSource, 2);
    std::memcpy(&s.DriveFlags, img + kOffDriveFlags, 2);
    std::memcpy(&s.ControlType, img + kOffControlType, 2);
    std::memcpy(&s.HomingMethod, img + kOffHoming, 2);
    std::memcpy(&s.RoundingTime, img + kOffRounding, 2);
    std::memcpy(&s.Jerk, img + kOffJerk, 4);
    std::memcpy(&s.PositionError, img + kOffPosError, 4);
    std::memcpy(&s.ErrorTime, img + kOffErrorTime, 2);
    std::memcpy(s.Inputs, img + kOffInputs, sizeof s.Inputs);
    std::memcpy(s.Factors, img + kOffFactors, sizeof s.Factors);
    std::memcpy(s.Block, img + kOffBlock, kBlockLength);
  }
  TVC2FrameMain* f = Frame();
  s.RemoteWasDown = f && f->SpeedButton_bus_remote && f->SpeedButton_bus_remote->Down();
}

void TVC2Form_pos_quote_test::TakeOver() {
  // Must precede every write below, or the restore would give back test values instead of the
  // drive's own.
  SaveDriveState();
  // Proc 6 is what the test button switches, so the test is off before the settings change.
  DrvSetProc(6, 0);
  _VxCm.VirtualInputWord = 0;
  DrvSetProc(4, 0);
  DrvSetProc(3, 0);
  // Clears bit 3 and keeps the rest: 0x001D becomes 0x0015.
  Img.PutAndSend(kOffDriveFlags, static_cast<uint16_t>(Img.Get<uint16_t>(kOffDriveFlags) & ~0x0008));
  Img.Put<uint16_t>(kOffControlSource, 0);
  _VxCm._DrvAfeCm.ControlSource[0] = DevBusTypeOfSlot(0);
}

bool TVC2Form_pos_quote_test::PrepareDrive() {
  // The factors are worked out before anything is written, so a refusal for a missing pole pitch
  // leaves the drive as TakeOver left it.
  uint32_t factors[6];
  if (!PosTestFactors(Img.Get<uint16_t>(kOffMotorType), Img.Get<uint32_t>(kOffPolePitch), factors)) {
    Application->MessageBox(Tx(kTxtNoPolePitch), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return false;
  }
  Img.PutAndSend(kOffDriveFlags, static_cast<uint16_t>(Img.Get<uint16_t>(kOffDriveFlags) & ~0x0008));
  Img.PutAndSend<uint16_t>(kOffControlType, 3);
  Img.PutAndSend<int16_t>(kOffHoming, 0);
  {
    // One function code for each of the eight inputs, 16 bytes in all. The window drives the
    // inputs by index: 0 power, 2 and 3 jog, 4 home, 5 alarm reset. The order here must stay in
    // step with those calls.
    static const uint16_t kFunctions[8] = {1, 3, 12, 13, 11, 4, 0, 0};
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0] + kOffInputs, kFunctions, sizeof kFunctions);
  }
  SendRange(kOffInputs, 16);
  Img.SendNoSave(kOffInputs);
  for (int i = 0; i < 6; ++i) Img.PutAndSend(kOffFactors + 4 * i, factors[i]);
  // These fields are put into the host copy only. They all lie in 1728..1799, so the single
  // 72-byte send below carries them together, stopping just before the targets at 1800.
  Img.Put<uint16_t>(kOffPosManagement, 0);
  Img.Put<uint16_t>(kOffPosFlag1, static_cast<uint16_t>(Img.Get<uint16_t>(kOffPosFlag1) & ~0x0021));
  // Bit 2 is cleared and bit 3 set: 0x0005 becomes 0x0009.
  Img.Put<uint16_t>(kOffPosFlag2, static_cast<uint16_t>((Img.Get<uint16_t>(kOffPosFlag2) & ~0x0004) | 0x0008));
  Img.Put<uint16_t>(kOffEndMode, 1);
  Img.Put<uint16_t>(kOffRounding, Settings.Vc2PosRoundingTime);
  Img.Put<uint32_t>(kOffJerk, Settings.Vc2PosJerk);
  SendRange(kOffBlock, 72);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[0] + kOffTargets, Settings.Vc2PosTargets, sizeof Settings.Vc2PosTargets);
  }
  // Five targets of 20 bytes each, whatever the number currently in use.
  SendRange(kOffTargets, 100);
  Img.PutAndSend<uint16_t>(kOffControlType, 3);
  RelayoutFrame();
  // Shown as pressed for the test; RestoreFrom releases it if it was up before.
  if (TVC2FrameMain* f = Frame())
    if (f->SpeedButton_bus_remote) f->SpeedButton_bus_remote->Down = true;
  PulseAlarmReset();
  Vc2WaitSendQueue(4);
  return true;
}

void TVC2Form_pos_quote_test::RestoreDrive() {
  // Targets as edited are kept for the next test, also when the restore
  // itself has to wait for the link (the image is read afresh then).
  {
    // Has to happen before RestoreFrom: the targets at 1800..1899 lie inside the saved block, so
    // the restore overwrites them.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(Settings.Vc2PosTargets, _VC2.DriveImage[0] + kOffTargets, sizeof Settings.Vc2PosTargets);
  }
  if (!LinkFlagTest(0, LF0_LINK_UP) || !LinkRunning()) {
    // While the frame shuts down nothing is kept for later, and the message chosen below makes no
    // promise of a restore.
    if (!g_frameEnding) g_pendingRestore = Saved;
    Application->MessageBox(Tx(g_frameEnding ? kTxtStaysConfigured : kTxtRestorePending), LangText(TXT_ATTENZIONE),
                            MB_OK | MB_ICONWARNING);
    return;
  }
  RestoreFrom(Saved);
}

void TVC2Form_pos_quote_test::PulseAlarmReset() {
  if (!LinkRunning()) return;
  // Holds input 5 down for 100 ms. Sleep blocks the calling thread for that time, so the window
  // does not respond meanwhile.
  VirtualInput(5, true);
  Sleep(100);
  VirtualInput(5, false);
}

void TVC2Form_pos_quote_test::SetHome() {
  if (!LinkRunning()) return;
  Img.PutAndSend<int16_t>(kOffHoming, 35);
  // The input may be on in the host or still reported by the drive (bit 4 of the status byte is
  // input 4). It is released first, with a short pause, so that the press below is a real change.
  if (VirtualInputDown(4) || (Status().Bytes24[4] & 0x10)) {
    VirtualInput(4, false);
    Sleep(20);
  }
  // Setting Down alone sends nothing, so the click handlers are called to clear inputs 2 and 3
  // before homing.
  SpeedButton_jog_piu->Down = false;
  SpeedButton_jog_piuClick(nullptr);
  SpeedButton_jog_meno->Down = false;
  SpeedButton_jog_menoClick(nullptr);
  VirtualInput(4, true);
  Sleep(100);
  // The homing method goes back to 0 while input 4 is still held, and only then is the input
  // released.
  Img.PutAndSend<int16_t>(kOffHoming, 0);
  VirtualInput(4, false);
}

// ---------------------------------------------------------------- show

void TVC2Form_pos_quote_test::FormShow(TObject*) {
  // Runs again through PosTestImageRead when the image is read with the window open, so each step
  // must bear repeating. Saved is not taken again and still holds the settings from before the
  // take-over.
  Panel_debug->Visible = false;
  EnableInputBand(false);
  ActiveTarget = 0;
  const uint16_t n = TargetCount();
  Panel_numq_max->Caption = std::to_wstring(n);
  StringGrid_pos_dati->RowCount = n + 1;
  if (!PrepareDrive()) {
    // Refused: the window goes and gives back what the take-over changed.
    Close();
    return;
  }
  // The handler reads the button, so releasing it and calling the handler switches the test off
  // and enables the jog and home buttons.
  SpeedButton_test_on_off->Down = false;
  SpeedButton_test_on_offClick(nullptr);
  VirtualInput(5, false);
  SetLanguageTexts();
  ApplyUnits();
  ShowJogTabValues();
  RefreshControls();
  Vc2ReloadCurrentPage();
  ControlBar_mainResize(nullptr);
  ShowSmoothingEditor();
  StringGrid_pos_dati->Invalidate();
  // Last, when the drive is prepared and the controls show their values.
  Timer_ctrl->Enabled = true;
}

// The editors were built for the motor type at construction. A newly read image can bring another
// type, so the fixed fields are bound again on each show; the grid editors are bound per cell.
void TVC2Form_pos_quote_test::ApplyUnits() {
  const bool linear = Linear();
  FlyMarginEditor->Bind(Img.Field<int32_t>(kOffFlyMargin), linear ? 2 : 0, 2147483647.0, 0.0);
  JogSpeedEditor->Bind(Img.Field<int32_t>(kOffJogSpeed), linear ? 1 : 0, 2147483647.0, -2147483648.0);
  JogAccEditor->Bind(Img.Field<uint32_t>(kOffJogAcc), linear ? 1 : 0, 2147483647.0, 1.0);
  JogDecEditor->Bind(Img.Field<uint32_t>(kOffJogDec), linear ? 1 : 0, 2147483647.0, 1.0);
}

void TVC2Form_pos_quote_test::SetLanguageTexts() {
  Caption = Tx(kTxtCaption);
  const bool linear = Linear();
  PosTestSetTexts(*this, kVc2PosTestTexts, linear, CountsUnit());
  Panel_pos_mis_str->Caption = Tx(kTxtPosition);
  Panel_vel_mis->Caption = Tx(kTxtSpeed);
  Panel_current_mis->Caption = Tx(kTxtCurrent);
  Panel_Impulsi_giro_Normalizzati->Caption = UnicodeString(Tx(kTxtCountsPerRev)) + L"  65536";
  FlowPanel_pos_time_smooth->Caption = UnicodeString(Tx(kTxtTime)) + L" [ms]";
  FlowPanel_pos_jerk->Caption = Tx(kTxtJerk);
  Panel_pos_unit_mis->Caption = linear ? UnicodeString(L"mm") : UnicodeString(CountsUnit());
  Panel_vel_unit_mis->Caption = linear ? L"mm/s" : L"rpm";
  const uint16_t flags = Img.Get<uint16_t>(kOffTestFlags);
  // Bit 5 is the profile and bit 4 the smoothing choice: 0x23 gives index 1 for the profile and 0
  // for the smoothing.
  ComboBox_type_profilo->ItemIndex = (flags >> 5) & 1;
  ComboBox_jerk_time->ItemIndex = (flags >> 4) & 1;
}

// ---------------------------------------------------------------- grid

void TVC2Form_pos_quote_test::StringGrid_pos_datiDrawCell(TObject*, int c, int r, TRect rect, TGridDrawState) {
  // Called for each cell drawn but acts only on the current one, which keeps the editor over its
  // cell when the grid is redrawn after a move or resize.
  PlaceCellEditor(c, r);
  TCanvas* cv = StringGrid_pos_dati->Canvas();
  if (!cv) return;
  PosTestTarget targets[5];
  {
    // All five targets are copied under one lock and formatted after it is released.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memcpy(targets, _VC2.DriveImage[0] + kOffTargets, sizeof targets);
  }
  const UnicodeString text = PosTestCellText(c, r, targets, Linear());
  if (r >= 1 && c >= 1) {
    cv->Font->Style = TFontStyles();
    DrawTextInRect(cv, TRect(rect.Left, rect.Top, rect.Right - 4, rect.Bottom), TEXT_ALIGN_RIGHT, text);
  } else if (r == 0) {
    cv->Font->Name = L"Arial";
    cv->Font->Size = 9;
    cv->Font->Style = TFontStyles() << fsBold;
    cv->Font->Color = clBlue;
    DrawTextInRect(cv, rect, TEXT_ALIGN_CENTER, text);
  } else {
    cv->Font->Name = L"Arial";
    cv->Font->Size = 9;
    cv->Font->Style = TFontStyles() << fsBold;
    cv->Font->Color = static_cast<TColor>(0x800000);
    DrawTextInRect(cv, TRect(rect.Left + 4, rect.Top, rect.Right, rect.Bottom), TEXT_ALIGN_LEFT, text);
    // ActiveTarget counts from 0 and row 0 holds the headings, so target 0 is marked in row 1.
    if (r == ActiveTarget + 1) {
      DrawTargetMarker(cv, rect);
      Panel_numq->Caption = std::to_wstring(r);
    }
  }
  // The value cells set no colour of their own and rely on this black being restored after
  // headings and row numbers.
  cv->Font->Color = clBlack;
}

void TVC2Form_pos_quote_test::DrawTargetMarker(TCanvas* cv, const TRect& cell) {
  // The arrow points right, 12 pixels wide, its tip 4 pixels inside the cell: a right edge of 60
  // puts the tip at 56 and the tail at 44. It is filled yellow, then outlined in grey one pixel
  // lower, then in red.
  const int right = cell.Right - 4;
  const int cy = (cell.Top + cell.Bottom) / 2;
  const std::vector<TPoint> arrow = {{right - 12, cy - 3}, {right - 6, cy - 3}, {right - 6, cy - 6}, {right, cy},
                                     {right - 6, cy + 6},  {right - 6, cy + 3}, {right - 12, cy + 3}};
  cv->Pen->Color = clYellow;
  cv->Brush->Color = clYellow;
  cv->Polygon(arrow);
  std::vector<TPoint> shade = arrow;
  for (TPoint& p : shade) p.y += 1;
  cv->Pen->Color = kGrey;
  cv->Brush->Style = bsClear;
  cv->Polygon(shade);
  cv->Pen->Color = clRed;
  cv->Polygon(arrow);
  // Back to solid, since the clear style used for the outlines would otherwise stay on the shared
  // canvas.
  cv->Brush->Style = bsSolid;
}

void TVC2Form_pos_quote_test::PlaceCellEditor(int c, int r) {
  TStringGrid* g = StringGrid_pos_dati;
  // Only the grid's current cell in columns 1 to 4 gets an editor, so calls for other cells return
  // here.
  if (c != g->Col() || r != g->Row() || r < 1 || c < 1 || c > 4) return;
  if (!PositionEditor || !ValueEditor) return;
  // Only the rows the test saves and restores are edited.
  if (r > TargetCount()) return;
  const bool linear = Linear();
  // Each target takes 20 bytes. For row 2, column 3 the base is 1820 and the field 1820 + 4 * 2 =
  // 1828, the acceleration.
  const uint32_t row = kOffTargets + 20 * (r - 1);
  TPanel* shown;
  TPanel* hidden;
  TMemo* memo;
  if (c == 1) {
    PositionEditor->Bind(Img.Field<int32_t>(row), linear ? 2 : 0, 2147483647.0, -2147483648.0);
    shown = FlowPanel_pos_grid;
    hidden = FlowPanel_dat_grid_u32;
    memo = PositionEditor->Memo;
  } else {
    ValueEditor->Bind(Img.Field<uint32_t>(row + 4 * (c - 1)), linear ? 1 : 0, 2147483647.0, 1.0);
    shown = FlowPanel_dat_grid_u32;
    hidden = FlowPanel_pos_grid;
    memo = ValueEditor->Memo;
  }
  PosTestFitCellEditor(shown, c == 1 ? PositionEditor->Memo : ValueEditor->Memo,
                       c == 1 ? PositionEditor->UpDown : ValueEditor->UpDown, g->CellRect(c, r));
  shown->Visible = true;
  hidden->Visible = false;
  if (memo->CanFocus()) memo->SetFocus();
  // Shown after Bind, so the text comes from the new cell and not from the one edited before.
  if (c == 1)
    PositionEditor->ShowValue();
  else
    ValueEditor->ShowValue();
}

void TVC2Form_pos_quote_test::StringGrid_pos_datiClick(TObject*) {
  PlaceCellEditor(StringGrid_pos_dati->Col(), StringGrid_pos_dati->Row());
}

void TVC2Form_pos_quote_test::FitColumns() {
  // Every heading shows whole.
  PosTestFitColumns(this, StringGrid_pos_dati, [this](int c) { return PosTestCellText(c, 0, nullptr, Linear()); });
  // Refits the editor after the widths have changed. It has an effect only while the first
  // target's position is the current cell.
  PlaceCellEditor(1, 1);
}

void TVC2Form_pos_quote_test::SendFlags() { DrvSendVar(_VC2.DriveImage[0] + kOffTestFlags); }

void TVC2Form_pos_quote_test::SetTargetCount(uint16_t n) {
  // The low three bits hold the count and the other flags are kept: 0x2B with n = 4 becomes 0x2C.
  // n must stay within three bits; the two callers keep it between 2 and 5. SendFlags comes last
  // because it sends the image copy.
  Img.Put<uint16_t>(kOffTestFlags, static_cast<uint16_t>((Img.Get<uint16_t>(kOffTestFlags) & ~7) | n));
  StringGrid_pos_dati->RowCount = n + 1;
  StringGrid_pos_dati->Invalidate();
  Panel_numq_max->Caption = std::to_wstring(n);
  SendFlags();
}

// A new row shows whatever the image already holds for that target; nothing is cleared.
void TVC2Form_pos_quote_test::BitBtn_insClick(TObject*) {
  const uint16_t n = TargetCount();
  if (n < 5) SetTargetCount(static_cast<uint16_t>(n + 1));
}

void TVC2Form_pos_quote_test::BitBtn_cancClick(TObject*) {
  const uint16_t n = TargetCount();
  if (n > 2) SetTargetCount(static_cast<uint16_t>(n - 1));
}

void TVC2Form_pos_quote_test::ComboBox_type_profiloChange(TObject*) {
  const uint16_t f = Img.Get<uint16_t>(kOffTestFlags);
  Img.Put<uint16_t>(kOffTestFlags, static_cast<uint16_t>(ComboBox_type_profilo->ItemIndex == 1 ? (f | 0x20) : (f & ~0x20)));
  FitColumns();
  SendFlags();
}

void TVC2Form_pos_quote_test::ComboBox_jerk_timeChange(TObject*) {
  const uint16_t f = Img.Get<uint16_t>(kOffTestFlags);
  Img.Put<uint16_t>(kOffTestFlags, static_cast<uint16_t>(ComboBox_jerk_time->ItemIndex == 1 ? (f | 0x10) : (f & ~0x10)));
  ShowSmoothingEditor();
  SendFlags();
}

void TVC2Form_pos_quote_test::CheckBox_enable_pos_flyClick(TObject*) {
  const bool on = ReadOnOffState(CheckBox_enable_pos_fly, Panel_enable_pos_fly);
  const uint16_t f = Img.Get<uint16_t>(kOffTestFlags);
  const uint16_t nf = static_cast<uint16_t>(on ? (f | 0x08) : (f & ~0x08));
  if (nf == f) return;  // shown from the image: nothing to write
  Img.Put<uint16_t>(kOffTestFlags, nf);
  SendFlags();
}

void TVC2Form_pos_quote_test::ShowSmoothingEditor() {
  // Bit 4 of the flags selects the smoothing time; with it clear the jerk editor is shown in the
  // same place.
  const bool byTime = (Img.Get<uint16_t>(kOffTestFlags) & 0x10) != 0;
  TPanel* shown = byTime ? FlowPanel_pos_time_smooth : FlowPanel_pos_jerk;
  TPanel* hidden = byTime ? FlowPanel_pos_jerk : FlowPanel_pos_time_smooth;
  shown->Width = 230;
  // Worked out from the actual widths, so the editor stays just right of the combo box.
  shown->Left = Panel_jerk_time->Left() + Panel_jerk_time->Width() + ComboBox_jerk_time->Width() + 4;
  shown->Visible = true;
  hidden->Visible = false;
  if (byTime)
    SmoothTimeEditor->ShowValue();
  else
    JerkEditor->ShowValue();
}

// Brings the controls in line with the image. The check box may report a click while being set;
// its handler sees no difference from the image and returns.
void TVC2Form_pos_quote_test::RefreshControls() {
  StringGrid_pos_dati->Invalidate();
  PlaceCellEditor(1, 1);
  PositionEditor->ShowValue();
  ValueEditor->ShowValue();
  ShowPositionTabValues();
  const uint16_t f = Img.Get<uint16_t>(kOffTestFlags);
  ComboBox_type_profilo->ItemIndex = (f >> 5) & 1;
  ComboBox_jerk_time->ItemIndex = (f >> 4) & 1;
  ShowOnOffState(CheckBox_enable_pos_fly, Panel_enable_pos_fly, (f & 0x08) != 0);
  FitColumns();
}

void TVC2Form_pos_quote_test::ShowPositionTabValues() {
  FlyMarginEditor->ShowValue();
  PositionErrorEditor->ShowValue();
  ErrorTimeEditor->ShowValue();
}

void TVC2Form_pos_quote_test::ShowJogTabValues() {
  JogSpeedEditor->ShowValue();
  JogAccEditor->ShowValue();
  JogDecEditor->ShowValue();
}

void TVC2Form_pos_quote_test::TabSheet_posShow(TObject*) { ShowPositionTabValues(); }
void TVC2Form_pos_quote_test::TabSheet_jogShow(TObject*) { ShowJogTabValues(); }

void TVC2Form_pos_quote_test::ControlBar_mainResize(TObject*) {
  ToolBar_uno->Width = ControlBar_main->Width();
  ToolBar_due->Width = ControlBar_main->Width();
}

// ---------------------------------------------------------------- commands

void TVC2Form_pos_quote_test::SpeedButton_power_on_offClick(TObject*) {
  if (!LinkRunning()) return;
  const bool down = SpeedButton_power_on_off->Down();
  SpeedButton_power_on_off->Caption = down ? L"Power On" : L"Power Off";
  VirtualInput(0, down);
  // With the test button already down, the test is requested again after the power input has been
  // sent.
  if (SpeedButton_test_on_off->Down()) {
    DrvSetProc(6, 1);
    SpeedButton_test_on_off->Caption = L"Test On";
  }
}

void TVC2Form_pos_quote_test::SpeedButton_test_on_offClick(TObject*) {
  const bool down = SpeedButton_test_on_off->Down();
  // Only the drive commands need the link; the button display and the enabling below follow the
  // button in either case.
  if (LinkRunning()) {
    if (down) {
      DrvSetProc(6, 1);
      SpeedButton_test_on_off->Caption = L"Test On";
      Sleep(30);
    } else {
      DrvSetProc(6, 0);
      SpeedButton_test_on_off->Caption = L"Test Off";
    }
  }
  // Input 1 is only shown: the test itself is switched through proc 6. Jog and homing are locked
  // while it is on.
  ShowVirtualInput(1, down);
  for (TControl* c : std::initializer_list<TControl*>{SpeedButton_jog_piu, SpeedButton_jog_meno, BitBtn_set_home})
    c->Enabled = !down;
}

void TVC2Form_pos_quote_test::SpeedButton_jog_piuClick(TObject*) {
  if (!LinkRunning()) return;
  // The opposite direction is released and sent before this one is pressed, so these handlers do
  // not request both at once. The other jog handler mirrors this.
  SpeedButton_jog_meno->Down = false;
  VirtualInput(3, false);
  VirtualInput(2, SpeedButton_jog_piu->Down());
}

void TVC2Form_pos_quote_test::SpeedButton_jog_menoClick(TObject*) {
  if (!LinkRunning()) return;
  SpeedButton_jog_piu->Down = false;
  VirtualInput(2, false);
  VirtualInput(3, SpeedButton_jog_meno->Down());
}

void TVC2Form_pos_quote_test::BitBtn_pos_test_resetClick(TObject*) { PulseAlarmReset(); }

void TVC2Form_pos_quote_test::BitBtn_set_homeClick(TObject*) {
  SetHome();
  // Resets the marker's index at once; the next tick takes the target from the drive's status
  // again.
  ActiveTarget = 0;
}

// ---------------------------------------------------------------- monitor

void TVC2Form_pos_quote_test::Timer_ctrlTimer(TObject*) {
  // PosTestLinkLost only sets this flag, and the message is shown here. The timer is stopped
  // meanwhile so that ticks do not pile up behind the box.
  if (LinkLostPending) {
    LinkLostPending = false;
    Timer_ctrl->Enabled = false;
    Application->MessageBox(Tx(kTxtLinkLost), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    // The window may have been destroyed while the box was open, so the global is compared before
    // any member is touched.
    if (VC2Form_pos_quote_test != this) return;
    Timer_ctrl->Enabled = true;
  }
  // The status cells follow the link (running, answering, compatible).
  const uint32_t link = static_cast<uint32_t>(DrvLink().LinkState.load()) << 8 | (DrvLink().LinkFlags[0].load() & 0x41);
  if (link != linkShown_) {
    linkShown_ = link;
    if (Stbar) Stbar->Redraw();
  }
  ShowMonitorValues();
  UpdateProfileControls();
  // The target sits in bits 1 to 3, counted from 0: 0x06 gives 3, shown as target 4.
  const uint8_t target = static_cast<uint8_t>((Status().Byte1 >> 1) & 7);
  if (target != ActiveTarget) {
    ActiveTarget = target;
    Panel_numq->Caption = std::to_wstring(target + 1);
    StringGrid_pos_dati->Invalidate();
  }
}

void TVC2Form_pos_quote_test::ShowMonitorValues() {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    // The dashes are written only when not yet there, which avoids setting the captions again on
    // every 20 ms tick.
    for (TPanel* p : {Panel_speed, Panel_pos_mis, Panel_corr})
      if (p->Caption() != kDashes) p->Caption = kDashes;
    return;
  }
  // One copy for all values, so the turns and the position within the turn come from the same
  // status.
  const DriveStatusRecord s = Status();
  if (s.AlarmWord != 0 && SpeedButton_power_on_off->Down()) {
    SpeedButton_power_on_off->Down = false;
    SpeedButton_power_on_off->Caption = L"Power Off";
  }
  const bool linear = Linear();
  Panel_speed->Caption = PosTestSpeedText(s.Speed, linear);
  Panel_pos_mis->Caption = PosTestPositionText(PosTestStatusPosition(s.Turns, s.PositionInTurn), linear);
  // The current arrives in hundredths: 1234 is shown as 12.34.
  Panel_corr->Caption = Fixed(s.Current / 100.0, 2);
}

void TVC2Form_pos_quote_test::UpdateProfileControls() {
  // Follows the test bit reported by the drive, not the button. The combo's Enabled state
  // remembers what was applied last, so colours change only on a transition.
  const bool test = (Status().Flags & 0x20) != 0;
  if (test && ComboBox_type_profilo->Enabled()) {
    for (TControl* c : std::initializer_list<TControl*>{ComboBox_type_profilo, ComboBox_jerk_time, Panel_type_profilo,
                                                        Panel_jerk_time})
      c->Font->Color = kGrey;
    ComboBox_type_profilo->Enabled = false;
    ComboBox_jerk_time->Enabled = false;
  } else if (!test && !ComboBox_type_profilo->Enabled()) {
    for (TControl* c : std::initializer_list<TControl*>{ComboBox_type_profilo, ComboBox_jerk_time, Panel_type_profilo,
                                                        Panel_jerk_time})
      c->Font->Color = clWindowText;
    ComboBox_type_profilo->Enabled = true;
    ComboBox_jerk_time->Enabled = true;
  }
}

// ---------------------------------------------------------------- services

namespace {
void RunPendingRestore() {
  if (!g_pendingRestore) return;
  const PosTestSavedState s = *g_pendingRestore;
  // Emptied before the restore runs, so a call arriving during it finds nothing waiting and does
  // not write the state twice.
  g_pendingRestore.reset();
  RestoreFrom(s);
}
}  // namespace

void OscOpenPositioningTest() {
  // A restore still waiting goes first: a new test must save the drive's
  // own settings, not the last test's.
  if (!VC2Form_pos_quote_test && LinkRunning() && LinkFlagTest(0, LF0_LINK_UP)) RunPendingRestore();
  // Tested before the window exists because its constructor already takes over the drive. The
  // factors themselves are dropped here; PrepareDrive computes them again.
  uint32_t factors[6];
  if (!VC2Form_pos_quote_test && !PosTestFactors(Img.Get<uint16_t>(kOffMotorType), Img.Get<uint32_t>(kOffPolePitch), factors)) {
    Application->MessageBox(Tx(kTxtNoPolePitch), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return;
  }
  CreateSingleWindow(VC2Form_pos_quote_test);
  VC2Form_pos_quote_test->Show();
}

void FreePosQuoteTestForm() { FreeSingleWindow(VC2Form_pos_quote_test); }

void PosTestImageRead() {
  // With the window open, a fresh image has replaced the test configuration in the host, so the
  // whole set-up is repeated. Otherwise this is the moment for a waiting restore.
  if (TVC2Form_pos_quote_test* w = VC2Form_pos_quote_test) {
    w->FormShow(VC2FrameMain);
    return;
  }
  RunPendingRestore();
}

void PosTestLinkLost() {
  TVC2Form_pos_quote_test* w = VC2Form_pos_quote_test;
  if (!w) return;
  if (w->Stbar) w->Stbar->RedrawCell(1);
  // Picked up and cleared by the next timer tick.
  w->LinkLostPending = true;
}

bool PosTestRestorePending() { return g_pendingRestore.has_value(); }

void PosTestFrameShutdown() {
  // Set before the window is freed, so that its RestoreDrive neither stores a pending state nor
  // announces one. Any older waiting restore is then dropped, and the flag is cleared so that a
  // later frame starts normally.
  g_frameEnding = true;
  FreePosQuoteTestForm();
  g_pendingRestore.reset();
  g_frameEnding = false;
}
