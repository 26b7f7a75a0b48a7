/*
 * Builds two pages: one sets how the winder reacts to alarms, the other shows the remote alarm
 * words of the unwinder and the wire guide as bit grids. On the first, two combos and a check box
 * edit single bits of the shared flags word, beside four numeric editors. On the second,
 * PageRefresh copies role, application type and alarm words from the drive's read-back into the
 * image; ShowsStates then decides from that image whether a grid is live, and the draw handlers
 * compute each cell from the word. The image must therefore be updated before ShowWord and Repaint
 * are called.
 */
#include "vc2/machine/Vc2frm_winder_alarm.h"

#include <cstring>
#include <cwchar>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/ListGrid.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/machine/Vc2WinderParts.h"

#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

constexpr int kWidth = 530;  // room for the longest caption beside its combo
constexpr int kInner = kWidth - 48;
constexpr int kComboRow = 28;

// Each text holds Italian, English, French and Chinese, in that order, and Tx picks one of them
// for the page.
const LangText4 kAlarmMode = treetext::kAlarmMode2;
const LangText4 kComAlarm = {{L"Allarme comunicazione drive", L"Drive communication alarm",
                              L"Alarme de communication du variateur", L"驱动器通讯报警"}};
// The number in brackets is the value of the bit, so the order in which the combo receives these
// two items matters.
const LangText4 kStored = {{L"[0] memorizzato", L"[0] stored", L"[0] mémorisé", L"[0] 保存"}};
const LangText4 kAutoReset = {{L"[1] auto reset", L"[1] auto reset", L"[1] réarmement auto", L"[1] 自动复位"}};
const LangText4 kVelErrorGroup = {{L"Errore Velocità - Avvolg./Svolg.", L"Error Speed - Winder/Unwinder",
                                   L"Erreur de vitesse - Enr./Dér.", L"速度误差 - 收卷/放卷"}};
const LangText4 kEnableVelError = {{L"Abilita errore velocità", L"Enable error speed",
                                    L"Activer l'erreur de vitesse", L"启用速度误差"}};
const LangText4 kFaultRamps = {{L"Rampe fault - Avvolg./Svolg.", L"Fault ramps - Winder/Unwinder",
                                L"Rampes de défaut - Enr./Dér.", L"故障斜坡 - 收卷/放卷"}};
const LangText4 kFaultReaction = {
    {L"Modo fault reaction", L"Fault reaction set", L"Réaction au défaut", L"故障响应模式"}};
const LangText4 kDisablePower = {{L"Disabilita potenza", L"Disable power", L"Couper la puissance", L"关闭功率"}};
const LangText4 kDecelRamp = {
    {L"Rampa decelerazione", L"Deceleration ramp", L"Rampe de décélération", L"减速斜坡"}};
const LangText4 kRemoteAlarm = {{L"Allarmi remoti", L"Remote alarm", L"Alarmes distantes", L"远程报警"}};
const LangText4 kUnwinderAlarms = {
    {L"Allarmi svolgitore-[Bits]", L"Unwinder alarms-[Bits]", L"Alarmes dérouleur-[Bits]", L"放卷报警-[位]"}};
const LangText4 kWireGuideAlarms = {
    {L"Allarmi guidafilo-[Bits]", L"Wire-guide alarms-[Bits]", L"Alarmes guide-fil-[Bits]", L"导丝报警-[位]"}};

const uint32_t kFlagsAt = kWinderFlags.offset;

Vc2WatchList g_modeWatch{PageImg(kWinderFlags), PageImg(kVelocityError_5820), PageImg(kTimeVelError_5822),
                         PageImg(kDeceleration_5824), PageImg(kRoundingTime_5826)};
PageUnit g_modeUnit{"Vc2frm_Winder_AlarmMode", MakePageFrame<TVC2Frame_Winder_AlarmMode>, {&g_modeWatch}};

// The order of this list is part of the code: kUnwinderItem and kWireGuideItem below are positions
// in it.
Vc2WatchList g_remoteWatch{PageImg(kWinderFlags), PageImg(kMode), PageImg(kApplicationType),
                           PageLive(kUnwinderAlarmsBits), PageLive(kWireGuideAlarmsBits)};
PageUnit g_remoteUnit{"Vc2frm_Winder_AlarmRemote",
                         MakePageFrame<TVC2Frame_Winder_AlarmRemote>,
                         {&g_remoteWatch},
                         {/*textsBeforeLoad=*/true}};

// Positions in g_remoteWatch counted from 0: flags 0, mode 1, application type 2, unwinder word 3,
// wire-guide word 4. An item inserted before the alarm words shifts both constants, and LeftOut
// would then be asked about the wrong word.
constexpr uint16_t kUnwinderItem = 3;
constexpr uint16_t kWireGuideItem = 4;

// Points into the live image itself, not at a copy, so writing through it changes what the grids
// draw. The same address also identifies the word to ReadBack and ShowParamCaption. Grid 0 is the
// unwinder; any other value gives the wire guide.
uint32_t* Word(int grid) {
  return reinterpret_cast<uint32_t*>(_VC2.Live.Bytes +
                                     (grid == 0 ? kUnwinderAlarmsBits.offset : kWireGuideAlarmsBits.offset));
}

// The combo and its flag panel come back through the reference parameters; the row gets its
// vertical position after it has been made.
TPanel* ComboIn(TPageFrame* f, TWinControl* parent, int top, TComboBox*& combo, TPanel*& flag,
                int width = kInner) {
  TPanel* row = f->NewComboRow(parent, 8, width, kComboRow, 170, 56, combo, flag);
  row->Top = top;
  return row;
}

// One cell of a remote-alarm grid (0 unwinder, 1 wire guide).
void DrawRemoteAlarmCell(const TVC2Frame_Winder_AlarmRemote& f, TStringGrid* g, int grid, int col, int row,
                         const TRect& rect) {
  const Vc2AlarmCell c = f.Cell(grid, col, row);
  DrawListCell(g->Canvas, rect, c.Text, c.Fill, c.Colour, c.Bold, c.Centred ? taCenter : taLeftJustify, 2);
}

}  // namespace

// ---- alarm mode -------------------------------------------------------------------------

TVC2Frame_Winder_AlarmMode::TVC2Frame_Winder_AlarmMode(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kWidth, 360) {
  GroupBox_alarm_mode = NewTitleGroup(Panel_frm, 16, alNone);
  // The height of 340 is provisional: it is replaced once both inner groups have been laid out.
  GroupBox_alarm_mode->SetBounds(8, 8, kWidth - 16, 340);
  Panel_ModeAlarmCom = ComboIn(this, GroupBox_alarm_mode, 24, ComboBox_ModeAlarmCom, Panel_flg_ModeAlarmCom);

  std::vector<TFlowPanel*> vel;
  // Three rows are requested though only two take editors. The first is hidden and its top gives
  // the check box row its place, so the rows below keep their spacing.
  GroupBox_vel_error_setting = Vc2FieldGroup(*this, GroupBox_alarm_mode, 8, 58, kInner + 8, 3, vel);
  // The first row holds the check box; the editors follow it.
  vel[0]->Visible = false;
  Panel_EnableVelError = NewCheckRow(GroupBox_vel_error_setting, 8, kInner - 8, kComboRow, 56,
                                     CheckBox_EnableVelError, Panel_EnableVelError_on_off, Panel_flg_EnableVelError);
  Panel_EnableVelError->Top = vel[0]->GetTop();
  FlowPanel_VelFaultWin = vel[1];
  FlowPanel_VelFaultTime = vel[2];

  std::vector<TFlowPanel*> ramps;
  // Placed 6 below the bottom of the speed-error group, so it moves along if that group grows. Its
  // first row is again a hidden placeholder, here for the fault-reaction combo.
  GroupBox_rampe_fault = Vc2FieldGroup(
      *this, GroupBox_alarm_mode, 8, GroupBox_vel_error_setting->GetTop() + GroupBox_vel_error_setting->GetHeight() + 6,
      kInner + 8, 3, ramps);
  ramps[0]->Visible = false;
  // The row made at its width, so that its combo and flag lie inside it.
  Panel_FaultReaction = ComboIn(this, GroupBox_rampe_fault, ramps[0]->GetTop(), ComboBox_FaultReaction,
                                Panel_flg_FaultReaction, kInner - 8);
  FlowPanel_EmergDecel = ramps[1];
  FlowPanel_EmergTimeRound = ramps[2];
  // The outer group is closed 8 below the last inner group, and the frame is fitted afterwards
  // because it needs this final height.
  GroupBox_alarm_mode->Height = GroupBox_rampe_fault->GetTop() + GroupBox_rampe_fault->GetHeight() + 8;
  Vc2FitFrame(this, GroupBox_alarm_mode);
}

void TVC2Frame_Winder_AlarmMode::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_VelFaultWin, kVelocityError_5820, 70);
  AddEditor<uint16_t>(FlowPanel_VelFaultTime, kTimeVelError_5822, 70);
  AddEditor<uint16_t>(FlowPanel_EmergDecel, kDeceleration_5824, 70);
  AddEditor<uint16_t>(FlowPanel_EmergTimeRound, kRoundingTime_5826, 70);
  // Each control changes its bit and sends the whole word; all three flag
  // panels show the word.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_ModeAlarmCom, kFlagsAt, 1u << kWinderComAlarmBit,
                                             PageComboItems{&kStored, &kAutoReset}, nullptr, Panel_flg_ModeAlarmCom,
                                             Panel_ModeAlarmCom));
  // The check box takes a bit number (6), while the combos above and below take a mask: 1u << 2 =
  // 0x04 for the communication alarm and 1u << 7 = 0x80 for the fault reaction.
  AddControl(std::make_unique<PageBitCheck>(this, CheckBox_EnableVelError, kFlagsAt, kWinderVelErrorBit,
                                            Panel_flg_EnableVelError, nullptr, Panel_EnableVelError_on_off));
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_FaultReaction, kFlagsAt, 1u << kWinderFaultRampBit,
                                             PageComboItems{&kDisablePower, &kDecelRamp}, nullptr,
                                             Panel_flg_FaultReaction, Panel_FaultReaction));
}

void TVC2Frame_Winder_AlarmMode::TextsPage() {
  GroupBox_alarm_mode->Caption = Tx(kAlarmMode);
  GroupBox_vel_error_setting->Caption = Tx(kVelErrorGroup);
  GroupBox_rampe_fault->Caption = Tx(kFaultRamps);
}

// The three captions are tied to the same field because their bits live in one word.
void TVC2Frame_Winder_AlarmMode::AfterTexts() {
  const void* flags = Field<uint16_t>(kFlagsAt);
  ShowParamCaption(flags, Panel_ModeAlarmCom, Tx(kComAlarm), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_EnableVelError, Tx(kEnableVelError), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_FaultReaction, Tx(kFaultReaction), nullptr, ViewIndex);
}

// ---- remote alarms ----------------------------------------------------------------------

WinderRemoteGrids WinderRemoteGridsOf(uint16_t role, uint16_t applicationType) {
  WinderRemoteGrids g;
  // Remote grids belong to the winder role alone; for roles 1 and 2, or an unknown one, the result
  // is returned as constructed.
  if (role != 0) return g;
  // For role 0, type 0 gives the unwinder grid, type 1 the wire-guide grid, type 2 both, and type
  // 3 or above neither.
  g.unwinder = applicationType == 0 || applicationType == 2;
  g.wireGuide = applicationType == 1 || applicationType == 2;
  return g;
}

TVC2Frame_Winder_AlarmRemote::TVC2Frame_Winder_AlarmRemote(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, 360, 600) {
  GroupBox_allarmi_remoti = NewTitleGroup(Panel_frm, 16);
  PageControl_AlarmRemote = new TPageControl(this);
  PageControl_AlarmRemote->Parent = GroupBox_allarmi_remoti;
  PageControl_AlarmRemote->Align = alClient;
  TabSheet_Svolgitore = NewTabSheet(PageControl_AlarmRemote);
  TabSheet_Guidafilo = NewTabSheet(PageControl_AlarmRemote);
  // Builds both sheets alike: a caption row with its value panel at the top, then the grid. The
  // controls are handed back through the reference parameters.
  auto sheet = [this](TTabSheet* s, TPanel*& str, TPanel*& dat, TStringGrid*& grid) {
    str = NewRowPanel(s, 28);
    str->Align = alTop;
    dat = NewValuePanel(this, str, 104);
    grid = NewListGrid(this, s, 33, {20, 212, 70});
    // The grid font carries no style of its own; bold is decided cell by cell when drawing.
    grid->Font->Style = TFontStyles();
  };
  sheet(TabSheet_Svolgitore, Panel_SvolgitoreAlarm_str, Panel_SvolgitoreAlarm_dat, StringGrid_SvolgitoreAlarm);
  sheet(TabSheet_Guidafilo, Panel_GuidafiloAlarm_str, Panel_GuidafiloAlarm_dat, StringGrid_GuidafiloAlarm);
  // The cells are computed from the alarm word when painted, so a changed word becomes visible
  // only after an Invalidate.
  StringGrid_SvolgitoreAlarm->OnDrawCell =
      Bind(this, &TVC2Frame_Winder_AlarmRemote::StringGrid_SvolgitoreAlarmDrawCell);
  StringGrid_GuidafiloAlarm->OnDrawCell = Bind(this, &TVC2Frame_Winder_AlarmRemote::StringGrid_GuidafiloAlarmDrawCell);
}

uint32_t TVC2Frame_Winder_AlarmRemote::UnwinderWord() const { return *Word(0); }
uint32_t TVC2Frame_Winder_AlarmRemote::WireGuideWord() const { return *Word(1); }

// A grid is live when all conditions hold: view 0, compatible firmware, a word the bus can read,
// and a role and type that use that remote drive. Cell, ShowWord and PageRefresh all ask here, so
// grid and caption follow the same rule.
bool TVC2Frame_Winder_AlarmRemote::ShowsStates(int grid) const {
  if (ViewIndex != 0 || !LinkFlagTest(0, LF0_FW_COMPATIBLE)) return false;
  // A bus without a key of the drive's for the word never reads it.
  if (g_remoteWatch.LeftOut(grid == 0 ? kUnwinderItem : kWireGuideItem)) return false;
  const WinderRemoteGrids g = WinderRemoteGridsOf(ImageU16(kMode.offset), ImageU16(kApplicationType.offset));
  return grid == 0 ? g.unwinder : g.wireGuide;
}

// Evaluated afresh for each cell. The names come from Names, which TextsPage has to fill before
// the first painting.
Vc2AlarmCell TVC2Frame_Winder_AlarmRemote::Cell(int grid, int col, int row) const {
  return Vc2AlarmBitsCell(col, row, *Word(grid), ShowsStates(grid), &Names);
}

void TVC2Frame_Winder_AlarmRemote::StringGrid_SvolgitoreAlarmDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                     TGridDrawState) {
  DrawRemoteAlarmCell(*this, StringGrid_SvolgitoreAlarm, 0, col, row, rect);
}

void TVC2Frame_Winder_AlarmRemote::StringGrid_GuidafiloAlarmDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                    TGridDrawState) {
  DrawRemoteAlarmCell(*this, StringGrid_GuidafiloAlarm, 1, col, row, rect);
}

void TVC2Frame_Winder_AlarmRemote::Repaint(int grid) {
  (grid == 0 ? StringGrid_SvolgitoreAlarm : StringGrid_GuidafiloAlarm)->Invalidate();
  // Counts repaint requests, not actual paintings, since Invalidate merely marks the grid for a
  // later paint.
  ++GridRepaints[grid];
}

void TVC2Frame_Winder_AlarmRemote::ShowWord(int grid) {
  TPanel* dat = grid == 0 ? Panel_SvolgitoreAlarm_dat : Panel_GuidafiloAlarm_dat;
  // Recorded before the early return below. PageRefresh compares this value with ShowsStates, and
  // a stale true on a word without a key would make it redo the caption and the grid on every
  // tick.
  shownLive_[grid] = ShowsStates(grid);
  // A word the bus gives no key of the drive's for says why it shows none.
  const bool noKey = ViewIndex == 0 && g_remoteWatch.LeftOut(grid == 0 ? kUnwinderItem : kWireGuideItem);
  if (noKey) {
    PageShowNoKey(dat);
    return;
  }
  // The mark has to go once the word has a key again, because PageRefresh compares it with the
  // current state through PageShowsNoKey.
  PageClearNoKey(dat);
  dat->Caption = shownLive_[grid] ? PageHexDword(*Word(grid)) : UnicodeString(kPageNoValue);
}

void TVC2Frame_Winder_AlarmRemote::WinderAlarmLayout() {
  const uint16_t role = ImageU16(kMode.offset);
  // An unknown role keeps the open sheet and the captions as they are. PageRefresh still corrects
  // a caption whose live state has changed with the role.
  if (role > 2) return;
  const uint16_t type = ImageU16(kApplicationType.offset);
  // The wire-guide sheet opens only for role 0 with type 1, where it is the one live grid. With
  // type 2 both are live and the unwinder sheet comes first.
  PageControl_AlarmRemote->ActivePage = role == 0 && type == 1 ? TabSheet_Guidafilo : TabSheet_Svolgitore;
  ShowWord(0);
  ShowWord(1);
}

void TVC2Frame_Winder_AlarmRemote::LoadPage() {
  if (ViewIndex == 0) {
    // The words last read, shown at once.
    std::lock_guard<std::mutex> lock(OwnLine().lock());
    // The last-read value lies in the four bytes right after each word. It is copied under the
    // line's mutex, which is released before the layout starts.
    for (int grid : {0, 1}) std::memcpy(Word(grid), reinterpret_cast<uint8_t*>(Word(grid)) + 4, 4);
  }
  WinderAlarmLayout();
  // Done after the layout and not left to it, because WinderAlarmLayout returns without writing
  // captions when the file holds a role above 2.
  if (ViewIndex != 0) {
    // The alarm words are not part of a data file.
    Panel_SvolgitoreAlarm_dat->Caption = kPageNoValue;
    Panel_GuidafiloAlarm_dat->Caption = kPageNoValue;
  }
  Repaint(0);
  Repaint(1);
}

void TVC2Frame_Winder_AlarmRemote::TextsPage() {
  GroupBox_allarmi_remoti->Caption = Tx(kRemoteAlarm);
  TabSheet_Svolgitore->Caption = Tx(kWinderRoleNames[1]);
  TabSheet_Guidafilo->Caption = Tx(kWinderRoleNames[2]);
  ShowParamCaption(Word(0), Panel_SvolgitoreAlarm_str, Tx(kUnwinderAlarms), nullptr, ViewIndex);
  ShowParamCaption(Word(1), Panel_GuidafiloAlarm_str, Tx(kWireGuideAlarms), nullptr, ViewIndex);
  // The whole table is copied first and then two entries are replaced; the other way round, the
  // copy would overwrite the winder's own names.
  std::memcpy(Names, DriveAlarmNames, sizeof Names);
  for (unsigned l = 0; l < 4; ++l)
    for (unsigned which : {0u, 1u}) {
      // Entries 29 and 30 get the winder names in each of the four languages. wcsncpy writes no
      // terminator when the name fills the width, hence the explicit one on the last character.
      std::wcsncpy(Names[29 + which][l], Vc2WinderAlarmName(which, l), kDriveAlarmNameWidth - 1);
      Names[29 + which][l][kDriveAlarmNameWidth - 1] = L'\0';
    }
  Repaint(0);
  Repaint(1);
}

void TVC2Frame_Winder_AlarmRemote::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  // Role and application type decide which grids are live: they follow the
  // drive under the follow rule.
  if (gate.params) {
    bool changed = false;
    for (uint32_t off : {kMode.offset, kApplicationType.offset}) {
      uint16_t fresh;
      // A value that could not be read back, or that equals the image, changes nothing, so an idle
      // drive causes no new layout.
      if (!ReadBackU16(off, fresh) || fresh == ImageU16(off)) continue;
      SetImageU16(off, fresh);
      changed = true;
    }
    // The layout waits until both fields have been taken, so a role and a type that change
    // together are laid out once and never as a mix of new and old. It also selects the sheet
    // again, which is why it must not run without a change.
    if (changed) {
      WinderAlarmLayout();
      Repaint(0);
      Repaint(1);
    }
  }
  // Runs on every tick with a normal link, whatever gate.params says, since the alarm words are
  // not edited on this page.
  for (int grid : {0, 1}) {
    // Whether the grid shows states may change without its word (the
    // words' resolution under the bus, the firmware check).
    TPanel* dat = grid == 0 ? Panel_SvolgitoreAlarm_dat : Panel_GuidafiloAlarm_dat;
    const bool noKey = g_remoteWatch.LeftOut(grid == 0 ? kUnwinderItem : kWireGuideItem);
    // Both tests are needed: ShowsStates is false for a word without a key as well as for an
    // inactive grid, yet the two are shown differently.
    if (ShowsStates(grid) != shownLive_[grid] || noKey != PageShowsNoKey(dat)) {
      ShowWord(grid);
      Repaint(grid);
    }
    const void* rb = ReadBack(Word(grid));
    // With no read-back the word keeps its last value, and an equal one needs no painting.
    if (!rb || std::memcmp(rb, Word(grid), 4) == 0) continue;
    // An inactive word is taken as well (and shown as "-----"), so that
    // the grid is painted once per change, not on every tick.
    std::memcpy(Word(grid), rb, 4);
    ShowWord(grid);
    Repaint(grid);
  }
}

// The unit objects are local to this file, so their callbacks have to be defined here.
PAGE_UNIT_CALLBACKS(Vc2frm_Winder_AlarmMode, g_modeUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_Winder_AlarmRemote, g_remoteUnit)
