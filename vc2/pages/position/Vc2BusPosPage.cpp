/*
 * Builds and runs a position control page that shows either one target position or a table of
 * them, for the bus kind given in BusPosConfig. The constructor creates both layouts once, and
 * ApplyMode shows the one that the mode in the view's image selects. Handlers of the user's
 * choices store the new value first, update the controls that depend on it and then send the field
 * from the live view. PageRefresh works the other way and takes the drive's read-back values into
 * the page. It uses the editors without creating them, so CreateEditors has to run before the
 * first refresh.
 */
#include "vc2/pages/position/Vc2BusPosPage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevCaption.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/PageLine.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kPositioner = treetext::kPosition;
const LangText4 kTable = {{L"Tabella", L"Table", L"Table", L"表"}};
const LangText4 kRounding = {{L"Arrotondamento", L"Rounding", L"Arrondi", L"圆滑"}};
const LangText4 kRoundingMode = {{L"Modo arrotondamento", L"Mode rounding", L"Mode d'arrondi", L"圆滑模式"}};
const LangText4 kJerk = {{L"Jerk", L"Jerk", L"Jerk", L"Jerk"}};
const LangText4 kTime = drivetext::kTime;
const LangText4 kProfileS = {{L"[0] Profilo \"S\"", L"[0] Profile \"S\"", L"[0] Profil \"S\"", L"[0] S 曲线"}};
const LangText4 kProfileTrap = {
    {L"[1] Profilo Trap.", L"[1] Profile Trap.", L"[1] Profil trapèze", L"[1] 梯形曲线"}};
const LangText4 kStartType = {{L"Tipo controllo pos.", L"Type pos control", L"Type contrôle pos.", L"位置控制类型"}};
const LangText4 kStartSignal = {{L"Segnale start", L"Start signal", L"Signal de départ", L"启动信号"}};
const LangText4 kContinuous = paramtext::kContinuos;
const LangText4 kAbsolute = {{L"Pos-Assoluta", L"Pos-Absolute", L"Pos-Absolue", L"绝对位置"}};
const LangText4 kRelative = {{L"Pos-Relativa", L"Pos-Relative", L"Pos-Relative", L"相对位置"}};
// The list position is not the profile type: ProfileTypeToIndex and IndexToProfileType translate
// between the two, so the order here has to agree with theirs.
const LangText4 kCiaProfiles[3] = {
    {{L"[-1] Rampa lineare(limit.)", L"[-1] Linear ramp(limit)", L"[-1] Rampe linéaire (limit.)", L"[-1] 线性斜坡(限制)"}},
    cia402text::k0LinearRamp,
    {{L"[ 3] Jerk-rampe limitate", L"[ 3] Jerk-limited ramp", L"[ 3] Rampe à jerk limité", L"[ 3] 限制 Jerk 斜坡"}}};
// Here the list position is the stored value itself, 0 to 3, so an entry can't be moved without
// changing what the combo writes.
const LangText4 kEndModes[4] = {
    {{L"Stop immediato", L"Stop immediately", L"Arrêt immédiat", L"立即停止"}},
    {{L"Decelerazione quota", L"Position deceleration", L"Décélération position", L"位置减速"}},
    {{L"Termina quota", L"Ending position", L"Fin de position", L"结束位置"}},
    {{L"Termina ciclo", L"Ending cycle", L"Fin de cycle", L"结束循环"}}};
const wchar_t* const kAbsRel = L"Ass/Rel";
const wchar_t* const kThreeDashes = L"---";
const wchar_t* const kBits15 = L" [b15]";
const wchar_t* const kBits0to9 = L" [b0..9]";
// CANopen and EtherCAT: the mode and entry bytes, the rounding bit of the
// CiA 402 setting byte.
constexpr uint32_t kCiaMode = kPosManagement_5746.offset;
constexpr uint32_t kCiaEntry = kSelectionIndex_5747.offset;
constexpr uint32_t kCiaRounding = kCanOpenSettingFlags2.offset;
// Bit 2 is the mask 0x04 within a single byte; the other buses keep the same choice in bit 3 of
// the word kPositionFlag1.
constexpr unsigned kCiaRoundingBit = 2;
constexpr uint32_t kEndMode = kModeEndPosition.offset;

constexpr int kRow = 28;
constexpr int kSingleHeight = 490;
constexpr int kSingleWidth = 460;
// Design widths of the grid's eight columns.
constexpr int kDesignWidths[8] = {59, 105, 104, 104, 106, 80, 80, 157};
constexpr int kTableFrameWidth = 830;
constexpr int kGridRows = 12;
// The rows of the single layout start at 18 and take 11 * 28 plus a gap of 6, so they end at 332.
// The panel placed here starts at 338, just below them. A row added to that layout must be added
// here too.
constexpr int kFbTop = 18 + 11 * kRow + 12;

// Returns a pointer into the shared live block, not a copy: what the MDI button handler writes
// through it is what ShowMdiMod reads next.
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
uint16_t LiveU16(const DictLiveField& f) { return byteorder::Le16(LiveBytes(f)); }

TPanel* Plain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  return NewPlainPanel(owner, parent, left, top, width, height);
}

// A caption row with a white value panel at its right end.
TPanel* ValueRow(TComponent* owner, TWinControl* parent, int top, int width, TPanel*& value) {
  // Left is fixed at 4, which suits the left column; rows of the right column get their Left
  // changed after the call.
  TPanel* row = Plain(owner, parent, 4, top, width, kRow);
  row->Alignment = taLeftJustify;
  value = NewValuePanel(owner, row, 112);  // room for the longest caption beside it
  return row;
}

// The frames alive, so that the selection editor's callbacks (plain
// functions of the field) find the frame whose value they got.
std::vector<TVC2BusPosFrame*>& Frames() {
  // Built on first use, so it exists whenever the first frame is constructed. The pointers are not
  // owned: the constructor adds a frame and the destructor takes it out.
  static std::vector<TVC2BusPosFrame*> frames;
  return frames;
}

// The address of BlockNumberSet identifies the frame, since each frame has its own member. The
// result is null when no living frame owns the field, and both callbacks test for that.
TVC2BusPosFrame* FrameOfSelection(const void* field) {
  for (TVC2BusPosFrame* f : Frames())
    if (&f->BlockNumberSet == field) return f;
  return nullptr;
}

// The selection editor's check: the value (already inside 0..64) becomes
// bits 0..9 of 7330 of the editor's own view; it is always accepted.
uint8_t SelectionChecked(void* field, double value, uint16_t, double, double) {
  if (TVC2BusPosFrame* f = FrameOfSelection(field)) f->TakeSelection(static_cast<uint16_t>(value));
  return 0;
}

// Leaving the editor on the live view hands 7330 over again.
void SelectionSent(const void* field) {
  // The editor works on the frame's copy in BlockNumberSet, which has no place in the drive, so
  // the word that carries it is sent instead.
  if (TVC2BusPosFrame* f = FrameOfSelection(field)) f->SendIfLive(kSelectionIndex_7330.offset);
}

}  // namespace

// Creates and places the controls only. Texts come from TextsPage, values from LoadPage and the
// number editors from CreateEditors, so the panels made by fieldRow stay empty until then.
TVC2BusPosFrame::TVC2BusPosFrame(TComponent* owner, uint8_t view, const BusPosConfig& config)
    : TVC2PosTablePollFrame(owner, view, kSingleWidth, kSingleHeight,
                            config.SingleList, config.TableList, config.Half1, config.Half2),
      Config(config) {
  Frames().push_back(this);
  const bool profinet = config.Kind == BusPosKind::Profinet;
  const int w = kSingleWidth - 10;
  ToolBar_uno = Plain(this, Panel_frm, 0, 0, w, 34);
  ToolBar_uno->Align = alTop;
  Panel_pos_mode = Plain(this, ToolBar_uno, 4, 2, 400, 30);
  Panel_pos_mode->Alignment = taLeftJustify;
  Panel_pos_mode->Font->Style = TFontStyles() << fsBold;
  ComboBox_pos_mode = new TComboBox(this);
  ComboBox_pos_mode->Parent = Panel_pos_mode;
  ComboBox_pos_mode->Style = csDropDownList;
  ComboBox_pos_mode->Align = alRight;
  ComboBox_pos_mode->Width = 150;
  ComboBox_pos_mode->OnChange = Bind(this, &TVC2BusPosFrame::ComboBox_pos_modeChange);
  Panel_pos_mode_fb = Plain(this, ToolBar_uno, 410, 2, 380, 30);
  Panel_pos_mode_fb->Alignment = taLeftJustify;
  Panel_pos_mode_fb_dat = NewValuePanel(this, Panel_pos_mode_fb, 120);

  // The lambdas hand the new controls back through reference parameters, so one call fills the
  // members of one row. comboRow also makes the small flag panel that ShowFlagWords fills with a
  // hex word; plainCombo has none.
  auto comboRow = [this](TWinControl* parent, int top, TPanel*& p, TComboBox*& c, TPanel*& flag, TNotifyEvent change,
                         int comboWidth = 170) {
    p = NewComboRow(parent, 4, kSingleWidth - 24, kRow - 2, comboWidth, 60, c, flag);
    p->Top = top;
    c->OnChange = std::move(change);
  };
  auto fieldRow = [this](TWinControl* parent, int top) {
    return NewFieldPanelAt(*this, parent, 4, top, kSingleWidth - 24, kRow);
  };
  auto plainCombo = [this](TWinControl* parent, int top, TPanel*& p, TComboBox*& c, TNotifyEvent change) {
    p = Plain(this, parent, 4, top, kSingleWidth - 24, kRow - 2);
    p->Alignment = taLeftJustify;
    c = new TComboBox(this);
    c->Parent = p;
    c->Style = csDropDownList;
    c->Align = alRight;
    c->Width = 190;
    c->OnChange = std::move(change);
  };

  // Single layout.
  Panel_TabSheet_one = Plain(this, Panel_frm, 0, 0, w, kSingleHeight - 40);
  Panel_TabSheet_one->Align = alClient;
  GroupBox_singola_quota = NewTitleGroup(Panel_TabSheet_one, 14);
  int y = 18;
  // Set to null first because only one of the two groups is created below: the MDI row for
  // Profinet, the start type combo for the other kinds. Later methods test these pointers to learn
  // which one the page has.
  Panel_tipo_single_inedge_or_cont = nullptr;
  ComboBox_tipo_single_inedge_or_cont = nullptr;
  Panel_flgx_tipo_single_inedge_or_cont = nullptr;
  Panel_mdi_mod_str = nullptr;
  SpeedButton_prf_pos_ass_relativ = nullptr;
  Panel_mdi_mod_dat = nullptr;
  if (profinet) {
    Panel_mdi_mod_str = Plain(this, GroupBox_singola_quota, 4, y, kSingleWidth - 24, kRow);
    Panel_mdi_mod_str->Alignment = taLeftJustify;
    Panel_mdi_mod_dat = NewValuePanel(this, Panel_mdi_mod_str, 70);
    SpeedButton_prf_pos_ass_relativ = new TSpeedButton(this);
    SpeedButton_prf_pos_ass_relativ->Parent = Panel_mdi_mod_str;
    // A speed button with a group index stays down after a click, and AllowAllUp lets a second
    // click release it. Without both, the lone button could not switch between absolute and
    // relative.
    SpeedButton_prf_pos_ass_relativ->GroupIndex = 1;
    SpeedButton_prf_pos_ass_relativ->AllowAllUp = true;
    // The row is 436 wide and its value panel takes the last 70, from 366 on. The button runs from
    // 256 to 356, which leaves a gap of 10.
    SpeedButton_prf_pos_ass_relativ->SetBounds(kSingleWidth - 24 - 70 - 110, 2, 100, kRow - 4);
    SpeedButton_prf_pos_ass_relativ->Caption = kAbsRel;
    SpeedButton_prf_pos_ass_relativ->OnClick = Bind(this, &TVC2BusPosFrame::SpeedButton_prf_pos_ass_relativClick);
  } else {
    comboRow(GroupBox_singola_quota, y, Panel_tipo_single_inedge_or_cont, ComboBox_tipo_single_inedge_or_cont,
             Panel_flgx_tipo_single_inedge_or_cont,
             Bind(this, &TVC2BusPosFrame::ComboBox_tipo_single_inedge_or_contChange));
  }
  y += kRow;
  plainCombo(GroupBox_singola_quota, y, Panel_pos_profile_type_one, ComboBox_pos_profile_type_one,
             Bind(this, &TVC2BusPosFrame::ComboBox_pos_profile_typeChange));
  y += kRow;
  FlowPanel_pos_rif = fieldRow(GroupBox_singola_quota, y);
  FlowPanel_pos_speed = fieldRow(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_accel = fieldRow(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_decel = fieldRow(GroupBox_singola_quota, y += kRow);
  y += kRow;
  // "Jerk" or "Time" need no more than the table layout's combo: the longer
  // bus captions keep their room.
  comboRow(GroupBox_singola_quota, y, Panel_rounding_mode_one, ComboBox_pos_jerk_time_one,
           Panel_flgx_pos_jerk_time_one, Bind(this, &TVC2BusPosFrame::ComboBox_pos_jerk_timeChange), 110);
  y += kRow;
  // The jerk and the rounding time take the same place on purpose: ShowRounding makes one of them
  // visible and hides the other. The table layout does the same below.
  FlowPanel_pos_jerk_one = fieldRow(GroupBox_singola_quota, y);
  FlowPanel_pos_time_smooth_one = fieldRow(GroupBox_singola_quota, y);
  y += kRow + 6;
  Panel_pos_one_mis_str = ValueRow(this, GroupBox_singola_quota, y, kSingleWidth - 24, Panel_pos_one_mis_dat);
  Panel_pos_one_error_str =
      ValueRow(this, GroupBox_singola_quota, y += kRow, kSingleWidth - 24, Panel_pos_one_error_dat);
  Panel_velocity_actual_value_one_str =
      ValueRow(this, GroupBox_singola_quota, y += kRow, kSingleWidth - 24, Panel_velocity_actual_value_one_dat);

  // Table layout.
  Panel_TabSheet_tab = Plain(this, Panel_frm, 0, 0, kTableFrameWidth, 700);
  Panel_TabSheet_tab->Align = alClient;
  // Both sheets fill the same client area, so only one may be visible at a time; ApplyMode
  // switches them.
  Panel_TabSheet_tab->Visible = false;
  GroupBox_tabella_quote = NewTitleGroup(Panel_TabSheet_tab, 14);
  Panel_select_cicli = Plain(this, GroupBox_tabella_quote, 0, 0, kTableFrameWidth, 6 * kRow + 8);
  Panel_select_cicli->Align = alTop;
  // Two columns inside the table's width (the grid's columns, narrower
  // than the design frame).
  const int half = kTableFrameWidth / 2 - 14;
  y = 2;
  FlowPanel_pos_num_set = NewFieldPanel(Panel_select_cicli, kRow);
  FlowPanel_pos_num_set->Align = alNone;
  FlowPanel_pos_num_set->SetBounds(4, y, half, kRow);
  FlowPanel_pos_num = ValueRow(this, Panel_select_cicli, y += kRow, half, Panel_pos_prog_num);
  Panel_pos_num_str = ValueRow(this, Panel_select_cicli, y += kRow, half, Panel_pos_num_dat);
  plainCombo(Panel_select_cicli, y += kRow, Panel_pos_profile_type_tab, ComboBox_pos_profile_type_tab,
             Bind(this, &TVC2BusPosFrame::ComboBox_pos_profile_typeChange));
  Panel_pos_profile_type_tab->Width = half;
  // Only this kind has an end mode, so the combo and its panel are tested for existence wherever
  // several kinds share the code.
  if (config.Kind == BusPosKind::CanOpen) {
    plainCombo(Panel_select_cicli, y += kRow, Panel_mode_end_quota, ComboBox_mode_end_quota,
               Bind(this, &TVC2BusPosFrame::ComboBox_mode_end_quotaChange));
    Panel_mode_end_quota->Width = half;
  }
  y = 2;
  // half is 830 / 2 - 14 = 401, so the right column starts at 413 and ends at 814, inside the
  // table frame's 830.
  const int right = half + 12;
  Panel_pos_tab_mis_str = ValueRow(this, Panel_select_cicli, y, half, Panel_pos_tab_mis_dat);
  Panel_pos_tab_mis_str->Left = right;
  Panel_pos_tab_error_str = ValueRow(this, Panel_select_cicli, y += kRow, half, Panel_pos_tab_error_dat);
  Panel_pos_tab_error_str->Left = right;
  Panel_velocity_actual_value_tab_str =
      ValueRow(this, Panel_select_cicli, y += kRow, half, Panel_velocity_actual_value_tab_dat);
  Panel_velocity_actual_value_tab_str->Left = right;
  Panel_rounding_mode_tab = NewComboRow(Panel_select_cicli, right, half, kRow - 2, 110, 60, ComboBox_pos_jerk_time_tab,
                                        Panel_flgx_pos_jerk_time_tab);
  Panel_rounding_mode_tab->Top = y += kRow;
  ComboBox_pos_jerk_time_tab->OnChange = Bind(this, &TVC2BusPosFrame::ComboBox_pos_jerk_timeChange);
  FlowPanel_pos_jerk_tab = NewFieldPanel(Panel_select_cicli, kRow);
  FlowPanel_pos_jerk_tab->Align = alNone;
  FlowPanel_pos_jerk_tab->SetBounds(right, y += kRow, half, kRow);
  FlowPanel_pos_time_smooth_tab = NewFieldPanel(Panel_select_cicli, kRow);
  FlowPanel_pos_time_smooth_tab->Align = alNone;
  FlowPanel_pos_time_smooth_tab->SetBounds(right, y, half, kRow);
  GroupBox_table = new TGroupBox(this);
  GroupBox_table->Parent = GroupBox_tabella_quote;
  GroupBox_table->Align = alClient;
  Grid = std::make_unique<Vc2PosTableGrid>(this, GroupBox_table, kDesignWidths, 8, 26, false);
  // The grid asks for its context through this callback, so it gets the link state, the cycle
  // length and the active row as they are at that moment. The lambda holds the frame's pointer,
  // one more reason for the grid to go before the frame.
  Grid->Context = [this] { return GridContext(); };

  const DictLiveField& velocity = *config.Velocity;
  // The panels of both layouts are tied to the same live field, so a change of layout needs no new
  // binding.
  for (TPanel* p : {Panel_pos_one_mis_dat, Panel_pos_tab_mis_dat})
    AddLiveDisplay(p, PageLive(*Config.Position), PageShow::Signed, 1, 0, true);
  for (TPanel* p : {Panel_pos_one_error_dat, Panel_pos_tab_error_dat})
    AddLiveDisplay(p, PageLive(kPositionError), PageShow::Signed, 1, 0, true);
  for (TPanel* p : {Panel_velocity_actual_value_one_dat, Panel_velocity_actual_value_tab_dat})
    AddLiveDisplay(p, PageLive(velocity), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_num_dat, PageLive(kPosNumber), PageShow::Signed, 1, 0, true);
  if (config.Kind == BusPosKind::CanOpen) {
    // The entry is a parameter of its own: no copy of the drive's choice.
    Panel_pos_mode_fb->Visible = false;
    FlowPanel_pos_num->Visible = false;
    // Leaving here also skips the two displays of kSelectionIndexChk, whose panels have just been
    // hidden.
    return;
  }
  PageLiveDisplay* mode = AddLiveDisplay(Panel_pos_mode_fb_dat, PageLive(kSelectionIndexChk), PageShow::Unsigned, 1, 0,
                                        true);
  // The unary plus turns each lambda into a plain function pointer. Two different lambda types
  // could not be the two results of one conditional expression.
  mode->Text = profinet ? +[](uint32_t v) -> std::wstring { return (v & 0x8000u) ? L"[1]Pos-MDI" : L"[0]Pos-Prog"; }
                        : +[](uint32_t v) -> std::wstring {
                            static const LangText4 items[2] = {
                                {{L"Pos-Tabella", L"Pos-Table", L"Pos-Table", L"位置表"}},
                                {{L"Quota singola", L"Single pos.", L"Position unique", L"单一位置"}}};
                            return Tx(items[(v & 0x8000u) ? 1 : 0]);
                          };
  PageLiveDisplay* number = AddLiveDisplay(Panel_pos_prog_num, PageLive(kSelectionIndexChk), PageShow::Unsigned, 1, 0,
                                          true);
  // Mode and number come from one word: 0x8005 shows as 5 here, while the mode display above reads
  // bit 15 as set.
  number->Text = +[](uint32_t v) -> std::wstring { return std::to_wstring(v & 0x3FFu); };
}

TVC2BusPosFrame::~TVC2BusPosFrame() {
  // The editors go before the frame that owns their controls.
  selectEditor_.reset();
  Grid.reset();
  auto& f = Frames();
  // The frame leaves the list last, once the selection editor whose callbacks search that list is
  // gone.
  f.erase(std::remove(f.begin(), f.end(), this), f.end());
}

// The two encodings run opposite ways: under CanOpen a mode byte of 0 means the single position,
// on the other buses a set bit 15 does. Without an image the CanOpen answer is false, which stands
// for the table.
bool TVC2BusPosFrame::SingleMode() const {
  if (CanOpen()) return Image() && Image()[kCiaMode] == 0;
  return PageBit(ImageU16(kSelectionIndex_7330.offset), 15);
}

// Under CanOpen the entry has a byte of its own. Otherwise it shares a word with the mode, and the
// mask cuts 0x8005 down to 5.
uint16_t TVC2BusPosFrame::Selection() const {
  if (CanOpen()) return Image() ? Image()[kCiaEntry] : 0;
  return ImageU16(kSelectionIndex_7330.offset) & 0x3FFu;
}

// The result is an item of the mode combo, where -1 selects nothing. A CanOpen mode byte of 2 or
// more gives -1, and PollsNothing answers true for the same values.
int TVC2BusPosFrame::ModeItem() const {
  if (CanOpen()) {
    const unsigned v = Image() ? Image()[kCiaMode] : 0;
    return v <= 1 ? static_cast<int>(v) : -1;
  }
  return SingleMode() ? 1 : 0;
}

uint32_t TVC2BusPosFrame::ProfileOffset() const { return CanOpen() ? kProfileType_7138.offset : kProfileType_1784.offset; }

int TVC2BusPosFrame::ProfileItem() const {
  // The signed cast matters for CanOpen, whose types include -1: it is held in the image as
  // 0xFFFF.
  const uint16_t v = ImageU16(ProfileOffset());
  // A CiA 402 type the combo does not offer shows as the first item.
  if (CanOpen()) return ProfileTypeToIndex(static_cast<int16_t>(v));
  // Anything other than 1 counts as item 0, the S profile, so the combo always has a selection
  // here.
  return v == 1 ? 1 : 0;
}

// The two fields differ in size: the CanOpen one is handled as a single byte, kPositionFlag1 as a
// 16-bit word. Code that uses this offset has to read the value accordingly, as PageRefresh does.
uint32_t TVC2BusPosFrame::RoundingOffset() const { return CanOpen() ? kCiaRounding : kPositionFlag1.offset; }

bool TVC2BusPosFrame::RoundingByTime() const {
  if (CanOpen()) return Image() && PageBit(Image()[kCiaRounding], kCiaRoundingBit);
  return PageBit(ImageU16(kPositionFlag1.offset), 3);
}

// Changes one bit of the image and leaves its neighbours alone. It does not send: the combo
// handler does that itself, while PageRefresh calls this with a value that came from the drive.
void TVC2BusPosFrame::SetRoundingByTime(bool time) {
  if (CanOpen()) {
    if (uint8_t* img = Image())
      img[kCiaRounding] = static_cast<uint8_t>(PageWithBit(img[kCiaRounding], kCiaRoundingBit, time));
    return;
  }
  SetImageU16(kPositionFlag1.offset, PageWithBit(ImageU16(kPositionFlag1.offset), 3, time));
}

// Gathers what the grid needs to draw itself. View 1 counts as online whatever the link does,
// while the others need the link to be up. Only the live view marks the row the drive is working
// on; elsewhere the active row is 0.
PosGridContext TVC2BusPosFrame::GridContext() const {
  PosGridContext c;
  c.Variant = Config.Variant;
  c.State.Marking = PosGridMarkingOf(c.Variant);
  c.State.CycleLength = ImageU16(kIndex.offset);
  c.State.Online = ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP);
  c.State.ActiveRow = ViewIndex == 0 ? PosGridRowOfNumber(LiveU16(kPosNumber)) : 0;
  c.Model = Vc2DriveModel();
  // Every bus names the field's address in the cell hints.
  c.AddressHint = true;
  return c;
}

// Limits the number to 64 and puts it into bits 0..9 of the image word, keeping bits 10..15:
// 0x8003 with the value 7 becomes 0x8007. Sending is left to SelectionSent.
void TVC2BusPosFrame::TakeSelection(uint16_t value) {
  BlockNumberSet = static_cast<uint16_t>(std::min<unsigned>(value, 64u));
  const uint16_t word = ImageU16(kSelectionIndex_7330.offset);
  SetImageU16(kSelectionIndex_7330.offset, static_cast<uint16_t>((word & 0xFC00u) | BlockNumberSet));
}

void TVC2BusPosFrame::CreateEditors() {
  // The ranges the pages give, so that the page opens without a dictionary
  // warning under a bus that has no address for a row.
  constexpr double kS32Max = 2147483647.0, kS32Min = -2147483648.0;
  // Profinet limits acceleration and deceleration to 16 bits; the other kinds allow the full
  // positive range of a signed 32-bit number.
  const double accelMax = Config.Kind == BusPosKind::Profinet ? 65535.0 : kS32Max;
  TargetEditor = AddEditor<int32_t>(FlowPanel_pos_rif, Field<int32_t>(kTargetPosition), kS32Max, kS32Min, 0, 110);
  // This has to stay the second editor added: StatePage takes Editors()[1] as the speed editor and
  // casts it to a uint32_t editor.
  AddEditor<uint32_t>(FlowPanel_pos_speed, Field<uint32_t>(kVelocity_1732), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_accel, Field<uint32_t>(kAcceleration_1736), accelMax, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_decel, Field<uint32_t>(kDeceleration_1740), accelMax, 1, 0, 110);
  // Jerk and rounding time each get two editors on one field, one for either layout. The pointers
  // are kept so that ShowRounding and PageRefresh can bring the twins up to date.
  JerkOne = AddEditor<uint32_t>(FlowPanel_pos_jerk_one, Field<uint32_t>(kJerk_1744), kS32Max, 1, 0, 110);
  TimeOne = AddEditor<uint16_t>(FlowPanel_pos_time_smooth_one, Field<uint16_t>(kRoundingTime_1786), 65535, 1, 0, 80);
  JerkTab = AddEditor<uint32_t>(FlowPanel_pos_jerk_tab, Field<uint32_t>(kJerk_1744), kS32Max, 1, 0, 110);
  TimeTab = AddEditor<uint16_t>(FlowPanel_pos_time_smooth_tab, Field<uint16_t>(kRoundingTime_1786), 65535, 1, 0, 80);
  // The copy is filled before the selection editor is created on it, so the editor starts from the
  // entry in the image.
  BlockNumberSet = Selection();
  if (CanOpen()) {
    // CanOpen edits the entry byte in the image directly, from 0 to 63, and so needs neither the
    // copy nor its callbacks.
    AddEditor<uint8_t>(FlowPanel_pos_num_set, Field<uint8_t>(kSelectionIndex_5747), 63, 0, 0, 70);
  } else {
    // No dictionary row holds the frame's copy: the editor is the page's
    // own, not one the unit names and gives rights.
    selectEditor_ = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_pos_num_set, &BlockNumberSet, ViewIndex, 64.0,
                                                          0.0, 0, 60, 0, &SelectionSent, &SelectionChecked);
    // A second pointer for use by the other methods; selectEditor_ remains the owner, and the
    // destructor releases the editor through it.
    SelectEditor = selectEditor_.get();
  }
  // The design widths add up to 795, so the grid is given the remaining 830 - 795 = 35.
  int sum = 0;
  for (int w : kDesignWidths) sum += w;
  Grid->CreateEditors(kTableFrameWidth - sum);
  GridFitRows = kGridRows;
  GridFitRest = 2;
}

// Views other than the live one leave the toolbars alone. Outside CanOpen they are laid out again
// only while the drive's first control source is the one this page belongs to, so a page for
// another bus doesn't disturb them.
void TVC2BusPosFrame::RelayoutToolbars() const {
  if (CanOpen()) {
    if (ViewIndex == 0) vc2frame::ShowCanOpenToolbar();
    return;
  }
  if (ViewIndex == 0 && _VxCm._DrvAfeCm.ControlSource[0] == Config.ControlSource)
    vc2frame::LayoutRemoteToolbars();
}

void TVC2BusPosFrame::LayoutCyclePanel() {
  // The height is counted in header rows plus one pixel each. With a header of 26 the table layout
  // gets 27 * 15 + 2 = 407, that is 12 rows, 3 more for the table, and the rest of 2.
  const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
  Grid->StringGrid_pos_dati->Height = header * (SingleMode() ? GridFitRows : GridFitRows + 3) + GridFitRest;
}

// Brings the page into the layout that SingleMode reads from the image, so a caller must store the
// new mode before calling. It resizes the frame, moves the panel with the drive's mode to its
// place in that layout and reloads the values shown there.
void TVC2BusPosFrame::ApplyMode() {
  if (SingleMode()) {
    Align = alNone;
    Panel_frm->Align = alNone;
    // The frame grows only when the mode panel needs it: a right edge of 404 keeps the width of
    // 460, while one of 440 gives 470.
    const int bar = Panel_pos_mode->Left() + Panel_pos_mode->Width();
    const int width = bar <= 430 ? kSingleWidth : bar + 30;
    Panel_frm->SetBounds(0, 0, width, kSingleHeight);
    // The drive's mode goes below the single position's values.
    Panel_pos_mode_fb->Parent = GroupBox_singola_quota;
    Panel_pos_mode_fb->SetBounds(4, kFbTop, kSingleWidth - 24, kRow);
    Panel_TabSheet_tab->Visible = false;
    Panel_TabSheet_one->Visible = true;
    // Only the editors of the layout now shown reload. Some fields have an editor in both layouts,
    // so the one that was hidden may still show an older value.
    for (const auto& e : Editors())
      if (e->Host()->Parent() == GroupBox_singola_quota) e->ShowValue();
  } else {
    // SetColumns comes first because the frame's width is worked out from the sum it returns.
    const int sum = Grid->SetColumns();
    Panel_frm->Width = Grid->HostWidthForColumns(Panel_frm, sum + Grid->ExtraWidth);
    Panel_frm->Height = 700;
    LayoutCyclePanel();
    Panel_pos_mode_fb->Parent = ToolBar_uno;
    Panel_pos_mode_fb->SetBounds(410, 2, 380, 30);
    Panel_TabSheet_one->Visible = false;
    Panel_TabSheet_tab->Visible = true;
    for (const auto& e : Editors())
      if (e->Host()->Parent() == Panel_select_cicli) e->ShowValue();
    // The selection editor is not among Editors(), so the loop above does not reach it.
    if (SelectEditor) SelectEditor->ShowValue();
    Grid->ShowValues();
  }
  // The page keeps the size of what it shows in either layout: the page
  // host scrolls a table wider or taller than the window.
  SetBounds(Left(), Top(), Panel_frm->Width() + 2, Panel_frm->Height() + 2);
  ShowRounding();
}

void TVC2BusPosFrame::ShowRounding() {
  const bool time = RoundingByTime();
  FlowPanel_pos_jerk_one->Visible = !time;
  FlowPanel_pos_jerk_tab->Visible = !time;
  FlowPanel_pos_time_smooth_one->Visible = time;
  FlowPanel_pos_time_smooth_tab->Visible = time;
  for (auto* e : {TimeOne, TimeTab})
    if (e && time) e->ShowValue();
  for (auto* e : {JerkOne, JerkTab})
    if (e && !time) e->ShowValue();
}

void TVC2BusPosFrame::ShowFlagWords() {
  // Under CanOpen the byte with the rounding bit is shown, otherwise the whole word
  // kPositionFlag1. Both layouts get the same text.
  const UnicodeString f1 =
      PageHexWord(CanOpen() && Image() ? Image()[kCiaRounding] : ImageU16(kPositionFlag1.offset));
  Panel_flgx_pos_jerk_time_one->Caption = f1;
  Panel_flgx_pos_jerk_time_tab->Caption = f1;
  if (Panel_flgx_tipo_single_inedge_or_cont)
    Panel_flgx_tipo_single_inedge_or_cont->Caption = PageHexWord(ImageU16(kPositionFlag2.offset));
}

// The MDI type exists only in the live block, so other views show dashes and a disabled button. In
// the live view, bit 0 of the word decides between absolute and relative.
void TVC2BusPosFrame::ShowMdiMod() {
  if (!SpeedButton_prf_pos_ass_relativ) return;
  if (ViewIndex != 0) {
    SpeedButton_prf_pos_ass_relativ->Caption = kAbsRel;
    SpeedButton_prf_pos_ass_relativ->Enabled = false;
    Panel_mdi_mod_dat->Caption = kThreeDashes;
    return;
  }
  const uint16_t m = LiveU16(kMdiMod);
  // Setting Down in code raises no OnClick, so showing the drive's state does not write it back.
  SpeedButton_prf_pos_ass_relativ->Down = (m & 1u) != 0;
  SpeedButton_prf_pos_ass_relativ->Caption = Tx((m & 1u) ? kAbsolute : kRelative);
  Panel_mdi_mod_dat->Caption = PageHexWord(m);
}

void TVC2BusPosFrame::TextsPage() {
  const uint8_t* img = Image();
  GroupBox_singola_quota->Caption = Tx(*Config.SingleTitle);
  GroupBox_tabella_quote->Caption = Tx(*Config.TableTitle);
  GroupBox_table->Caption = Tx(kTable);
  // Clearing a combo also drops its selection, so the item is chosen again from the image once the
  // texts are in.
  ComboBox_pos_mode->Items->Clear();
  for (int i = 0; i < 2; ++i) ComboBox_pos_mode->Items->Add(Tx(Config.ModeItems[i]));
  ComboBox_pos_mode->ItemIndex = ModeItem();
  ShowParamCaption(img + (CanOpen() ? kCiaMode : kSelectionIndex_7330.offset), Panel_pos_mode,
                   Tx(*Config.ModeCaption), nullptr, ViewIndex);
  // The bit suffix goes on after ShowParamCaption has set the caption, as it is appended to what
  // stands there.
  if (!CanOpen()) Panel_pos_mode->Caption = Panel_pos_mode->Caption() + kBits15;
  const int profile = ProfileItem();
  if (CanOpen()) {
    for (TComboBox* c : {ComboBox_pos_profile_type_one, ComboBox_pos_profile_type_tab}) {
      c->Items->Clear();
      for (const LangText4& t : kCiaProfiles) c->Items->Add(Tx(t));
      c->ItemIndex = profile;
    }
    ComboBox_mode_end_quota->Items->Clear();
    for (const LangText4& t : kEndModes) ComboBox_mode_end_quota->Items->Add(Tx(t));
    const uint16_t end = ImageU16(kEndMode);
    // The value is the item number. Anything above 3 has no text and leaves the combo without a
    // selection.
    ComboBox_mode_end_quota->ItemIndex = end <= 3 ? end : -1;
  } else {
    FillCombo2(ComboBox_pos_profile_type_one, kProfileS, kProfileTrap, profile);
    FillCombo2(ComboBox_pos_profile_type_tab, kProfileS, kProfileTrap, profile);
  }
  // Used as a number, the answer is the item itself: false is 0 for jerk, true is 1 for time.
  const int rounding = RoundingByTime();
  FillCombo2(ComboBox_pos_jerk_time_one, kJerk, kTime, rounding);
  FillCombo2(ComboBox_pos_jerk_time_tab, kJerk, kTime, rounding);
  if (ComboBox_tipo_single_inedge_or_cont) {
    FillCombo2(ComboBox_tipo_single_inedge_or_cont, kStartSignal, kContinuous,
               PageBit(ImageU16(kPositionFlag2.offset), 3));
    ShowParamCaption(img + kPositionFlag2.offset, Panel_tipo_single_inedge_or_cont, Tx(kStartType), nullptr,
                     ViewIndex);
  }
  Grid->Redraw();
}

void TVC2BusPosFrame::AfterTexts() {
  const uint8_t* img = Image();
  ShowParamLabel(img + ProfileOffset(), Panel_pos_profile_type_one, ViewIndex);
  ShowParamLabel(img + ProfileOffset(), Panel_pos_profile_type_tab, ViewIndex);
  for (TPanel* p : {Panel_rounding_mode_one, Panel_rounding_mode_tab})
    ShowParamCaption(img + RoundingOffset(), p, Tx(kRoundingMode), nullptr, ViewIndex);
  ShowParamLabel(LiveBytes(*Config.Position), Panel_pos_one_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(*Config.Position), Panel_pos_tab_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPositionError), Panel_pos_one_error_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPositionError), Panel_pos_tab_error_str, ViewIndex);
  ShowParamLabel(LiveBytes(*Config.Velocity), Panel_velocity_actual_value_one_str, ViewIndex);
  ShowParamLabel(LiveBytes(*Config.Velocity), Panel_velocity_actual_value_tab_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosNumber), Panel_pos_num_str, ViewIndex);
  if (Panel_mdi_mod_str) ShowParamLabel(LiveBytes(kMdiMod), Panel_mdi_mod_str, ViewIndex);
  if (CanOpen()) {
    ShowParamLabel(img + kEndMode, Panel_mode_end_quota, ViewIndex);
    // The captions below describe words that combine entry and mode, which CanOpen does not use
    // here.
    return;
  }
  // The bits the selection words carry: 0..9 the entry, 15 the mode.
  const std::wstring word = DevGetBusAddressShortText(img + kSelectionIndex_7330.offset, ViewIndex).substr(0, 80);
  // The address text is cut to 80 characters; a shorter or empty one passes unchanged. The word
  // the page writes and the one it reads back have separate texts, because their captions name
  // different fields.
  const std::wstring chk = DevGetBusAddressShortText(LiveBytes(kSelectionIndexChk), ViewIndex).substr(0, 80);
  FlowPanel_pos_num_set->Caption = UnicodeString(word) + Tx(*Config.SelectCaption) + kBits0to9;
  FlowPanel_pos_num->Caption = UnicodeString(chk) + Tx(*Config.SelectChkCaption) + kBits0to9;
  Panel_pos_mode_fb->Caption = UnicodeString(chk) + Tx(*Config.ModeChkCaption) + kBits15;
}

void TVC2BusPosFrame::LoadPage() {
  // Setting ItemIndex in code raises no OnChange, so filling the combos from the image sends
  // nothing.
  ComboBox_pos_mode->ItemIndex = ModeItem();
  const int profile = ProfileItem();
  ComboBox_pos_profile_type_one->ItemIndex = profile;
  ComboBox_pos_profile_type_tab->ItemIndex = profile;
  if (ComboBox_mode_end_quota) {
    const uint16_t end = ImageU16(kEndMode);
    ComboBox_mode_end_quota->ItemIndex = end <= 3 ? end : -1;
  }
  const int rounding = RoundingByTime();
  ComboBox_pos_jerk_time_one->ItemIndex = rounding;
  ComboBox_pos_jerk_time_tab->ItemIndex = rounding;
  if (ComboBox_tipo_single_inedge_or_cont)
    ComboBox_tipo_single_inedge_or_cont->ItemIndex = PageBit(ImageU16(kPositionFlag2.offset), 3);
  ShowFlagWords();
  // The groups are built before ApplyMode, which shows the grid's values when the table is
  // selected.
  Grid->BuildGroups();
  ApplyMode();
  // The image may hold another entry than before, so the frame's copy is renewed before its editor
  // shows it.
  BlockNumberSet = Selection();
  if (SelectEditor) SelectEditor->ShowValue();
  // The complement can't be equal to the index itself: 5 gives 0xFFFA. The shown index therefore
  // starts out as different from the current one.
  Grid->ShownIndex = static_cast<uint16_t>(~ImageU16(kIndex.offset));
  // Remembered so that PageRefresh reacts to a later change of the mode and not to the one already
  // in the image.
  ShownOperatingMode = ImageU16(kOperatingMode.offset);
  vc2frame::LayoutRemoteToolbars();
  // Opening the page writes nothing: the drive's MDI type changes only
  // when the user clicks the button.
  ShowMdiMod();
  // The number panels show live values, which only view 0 has; the halves are likewise seeded for
  // that view alone.
  if (ViewIndex != 0) {
    Panel_pos_num_dat->Caption = kThreeDashes;
    Panel_pos_prog_num->Caption = kThreeDashes;
    return;
  }
  // The table as the page shows it is the drive's until a half is read.
  Config.Half1->Seed();
  Config.Half2->Seed();
}

// Each control is given its rights by the address of the field it edits. Twin controls pass the
// same address, so both layouts allow the same changes.
void TVC2BusPosFrame::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + (CanOpen() ? kCiaMode : kSelectionIndex_7330.offset), ComboBox_pos_mode, Panel_pos_mode,
                      rights);
  ApplyEditRightsPair(img + ProfileOffset(), ComboBox_pos_profile_type_one, Panel_pos_profile_type_one, rights);
  ApplyEditRightsPair(img + ProfileOffset(), ComboBox_pos_profile_type_tab, Panel_pos_profile_type_tab, rights);
  ApplyEditRightsPair(img + RoundingOffset(), ComboBox_pos_jerk_time_one, Panel_rounding_mode_one, rights);
  ApplyEditRightsPair(img + RoundingOffset(), ComboBox_pos_jerk_time_tab, Panel_rounding_mode_tab, rights);
  if (ComboBox_mode_end_quota)
    ApplyEditRightsPair(img + kEndMode, ComboBox_mode_end_quota, Panel_mode_end_quota, rights);
  if (ComboBox_tipo_single_inedge_or_cont)
    ApplyEditRightsPair(img + kPositionFlag2.offset, ComboBox_tipo_single_inedge_or_cont,
                        Panel_tipo_single_inedge_or_cont, rights);
  if (SpeedButton_prf_pos_ass_relativ) ApplyEditRightsEdit(LiveBytes(kMdiMod), SpeedButton_prf_pos_ass_relativ, rights);
  // The selection editor has no row of its own: it looks like the speed
  // editor.
  if (SelectEditor && Editors().size() > 1) {
    auto* speed = static_cast<PageEditorT<uint32_t>*>(Editors()[1].get())->Memo();
    SelectEditor->Memo->Font->Color = speed->Memo->Font->Color;
    SelectEditor->Panel->Font->Color = speed->Panel->Font->Color;
    SelectEditor->Memo->Enabled = speed->Memo->Enabled();
    SelectEditor->UpDown->Enabled = speed->UpDown->Enabled();
  }
  Grid->ApplyEditRights(rights);
}

// The image is written first because ApplyMode and RelayoutToolbars both read the mode from it.
// Under CanOpen the item number is the mode byte itself, with 0 for the single position.
void TVC2BusPosFrame::ComboBox_pos_modeChange(TObject*) {
  if (!Ready() || ComboBox_pos_mode->ItemIndex < 0) return;
  if (CanOpen()) {
    Image()[kCiaMode] = static_cast<uint8_t>(ComboBox_pos_mode->ItemIndex);
    ApplyMode();
    RelayoutToolbars();
    SendIfLive(kCiaMode);
    return;
  }
  // On the other buses item 1 is the single position and sets bit 15; the entry in the low bits
  // stays, so 0x0005 becomes 0x8005.
  SetImageU16(kSelectionIndex_7330.offset,
              PageWithBit(ImageU16(kSelectionIndex_7330.offset), 15, ComboBox_pos_mode->ItemIndex == 1));
  ApplyMode();
  RelayoutToolbars();
  SendIfLive(kSelectionIndex_7330.offset);
}

void TVC2BusPosFrame::ComboBox_tipo_single_inedge_or_contChange(TObject*) {
  if (!Ready() || !ComboBox_tipo_single_inedge_or_cont || ComboBox_tipo_single_inedge_or_cont->ItemIndex < 0) return;
  // Only bit 3 is changed, and the rest of the word goes back as it was. The toolbars are laid out
  // again afterwards, as PageRefresh does when the drive changes this bit.
  SetImageU16(kPositionFlag2.offset, PageWithBit(ImageU16(kPositionFlag2.offset), 3,
                                                ComboBox_tipo_single_inedge_or_cont->ItemIndex == 1));
  ShowFlagWords();
  RelayoutToolbars();
  SendIfLive(kPositionFlag2.offset);
}

void TVC2BusPosFrame::ComboBox_pos_jerk_timeChange(TObject* sender) {
  // Any sender but the table's combo is treated as the one of the single layout. The other combo
  // is then given the same item, so both agree when the layout changes.
  auto* c = sender == ComboBox_pos_jerk_time_tab ? ComboBox_pos_jerk_time_tab : ComboBox_pos_jerk_time_one;
  if (!Ready() || c->ItemIndex < 0) return;
  SetRoundingByTime(c->ItemIndex == 1);
  (c == ComboBox_pos_jerk_time_one ? ComboBox_pos_jerk_time_tab : ComboBox_pos_jerk_time_one)->ItemIndex =
      c->ItemIndex;
  ShowFlagWords();
  ShowRounding();
  SendIfLive(RoundingOffset());
}

void TVC2BusPosFrame::ComboBox_pos_profile_typeChange(TObject* sender) {
  auto* c = sender == ComboBox_pos_profile_type_tab ? ComboBox_pos_profile_type_tab : ComboBox_pos_profile_type_one;
  if (!Ready() || c->ItemIndex < 0) return;
  // CanOpen types go through the translation, since item and type differ; the cast stores a type
  // of -1 as 0xFFFF. On the other buses the item number is stored as it is.
  SetImageU16(ProfileOffset(), static_cast<uint16_t>(CanOpen() ? IndexToProfileType(c->ItemIndex) : c->ItemIndex));
  // The other layout's combo follows without a change of its own (one write).
  auto* other = c == ComboBox_pos_profile_type_one ? ComboBox_pos_profile_type_tab : ComboBox_pos_profile_type_one;
  other->ItemIndex = c->ItemIndex;
  SendIfLive(ProfileOffset());
}

void TVC2BusPosFrame::ComboBox_mode_end_quotaChange(TObject*) {
  if (!Ready() || !ComboBox_mode_end_quota || ComboBox_mode_end_quota->ItemIndex < 0) return;
  SetImageU16(kEndMode, static_cast<uint16_t>(ComboBox_mode_end_quota->ItemIndex));
  SendIfLive(kEndMode);
}

void TVC2BusPosFrame::SpeedButton_prf_pos_ass_relativClick(TObject*) {
  if (ViewIndex != 0 || !SpeedButton_prf_pos_ass_relativ) return;
  // Works on the live block and not on the image, because the MDI type is read from there. Bit 0
  // is replaced and the other bits are kept.
  uint8_t* field = LiveBytes(kMdiMod);
  // The button has already changed its state when OnClick runs, so Down holds the new choice.
  const uint16_t m = PageWithBit(byteorder::Le16(field), 0, SpeedButton_prf_pos_ass_relativ->Down());
  byteorder::PutLe16(field, m);
  ShowMdiMod();
  // The MDI type is a run-time choice: not kept in the drive's memory.
  CountPageSend();
  DrvWriteVarFlag(field, false);
}

// Brings changes made in the drive into the page, in the live view and on a normal link only. Each
// value is compared first, and the controls are touched only when it differs. No branch calls
// SendIfLive, so a value just read is not sent back.
void TVC2BusPosFrame::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  if (gate.params) {
    uint16_t v = 0;
    const uint32_t sel = kSelectionIndex_7330.offset;
    if (CanOpen()) {
      RefreshCanOpenSettings();
    } else if (ReadBackU16(sel, v) && (v & 0x3FFu) != Selection()) {
      // Entry and mode share the word but are taken in two steps, so that a new entry alone does
      // not lay the page out again. With 0x8003 in the image and 0x8007 in the drive, only the
      // number changes, and the mode test below finds nothing to do.
      SetImageU16(sel, static_cast<uint16_t>((ImageU16(sel) & 0xFC00u) | (v & 0x3FFu)));
      BlockNumberSet = Selection();
      SelectEditor->ShowValue();
    }
    if (!CanOpen() && ReadBackU16(sel, v) && PageBit(v, 15) != SingleMode()) {
      // Only bit 15 is taken over here, and it goes into the image before ApplyMode reads it.
      SetImageU16(sel, PageWithBit(ImageU16(sel), 15, PageBit(v, 15)));
      ComboBox_pos_mode->ItemIndex = SingleMode() ? 1 : 0;
      ApplyMode();
      vc2frame::LayoutRemoteToolbars();
    }
    if (ComboBox_tipo_single_inedge_or_cont && ReadBackU16(kPositionFlag2.offset, v) &&
        v != ImageU16(kPositionFlag2.offset)) {
      // Compared before the image is overwritten, as the old bit is lost afterwards. A change in
      // the other bits of the word updates the caption but leaves the toolbars alone.
      const bool startChanged = PageBit(v, 3) != PageBit(ImageU16(kPositionFlag2.offset), 3);
      SetImageU16(kPositionFlag2.offset, v);
      if (startChanged) RelayoutToolbars();
      ComboBox_tipo_single_inedge_or_cont->ItemIndex = PageBit(v, 3);
      ShowFlagWords();
    }
    // Jerk and rounding time have an editor in each layout: the one that
    // takes the drive's value leaves its twin to show it.
    bool jerk = false, time = false;
    for (const auto& e : Editors()) {
      const void* rb = ReadBack(e->FieldAddress());
      // A field without a read-back is left as it is, as is one whose bytes already match, so an
      // editor is not rewritten without need.
      if (!rb || std::memcmp(rb, e->FieldAddress(), e->FieldSize()) == 0) continue;
      jerk = jerk || e->FieldAddress() == JerkOne->Field;
      time = time || e->FieldAddress() == TimeOne->Field;
      e->SyncValue(rb);
    }
    // JerkOne and TimeOne are added before their twins, so they are the ones that take the value,
    // and the table's editors are shown again here.
    if (jerk) JerkTab->ShowValue();
    if (time) TimeTab->ShowValue();
    if (ReadBackU16(ProfileOffset(), v) && v != ImageU16(ProfileOffset())) {
      SetImageU16(ProfileOffset(), v);
      ComboBox_pos_profile_type_one->ItemIndex = ProfileItem();
      ComboBox_pos_profile_type_tab->ItemIndex = ProfileItem();
    }
    if (const auto* rb = static_cast<const uint8_t*>(ReadBack(Image() + RoundingOffset()))) {
      // The read-back has the size of the field: one byte under CanOpen, a little-endian word
      // otherwise.
      const bool time = CanOpen() ? PageBit(rb[0], kCiaRoundingBit) : PageBit(byteorder::Le16(rb), 3);
      if (time != RoundingByTime()) {
        // Only the rounding bit is taken: the other bits are other pages'.
        SetRoundingByTime(time);
        ComboBox_pos_jerk_time_one->ItemIndex = time;
        ComboBox_pos_jerk_time_tab->ItemIndex = time;
        ShowRounding();
        ShowFlagWords();
      }
    }
    if (ComboBox_mode_end_quota && ReadBackU16(kEndMode, v) && v != ImageU16(kEndMode)) {
      SetImageU16(kEndMode, v);
      ComboBox_mode_end_quota->ItemIndex = v <= 3 ? v : -1;
    }
    if (!SingleMode() && (Config.Half1->DiffersFromImage() || Config.Half2->DiffersFromImage())) {
      // A difference in either half copies both, so the image holds the whole table before the
      // groups are rebuilt. The cell editor is then put back on the current cell. In the single
      // layout no comparison is made, so a difference waits until the table is shown.
      Config.Half1->CopyToImage();
      Config.Half2->CopyToImage();
      Grid->BuildGroups();
      Grid->Redraw();
      Grid->PlaceCellEditor(Grid->StringGrid_pos_dati->Col(), Grid->StringGrid_pos_dati->Row());
    }
    if (SpeedButton_prf_pos_ass_relativ)
      if (const void* rb = ReadBack(LiveBytes(kMdiMod))) {
        const uint16_t drive = byteorder::Le16(static_cast<const uint8_t*>(rb));
        const uint16_t mine = LiveU16(kMdiMod);
        // There is no image for this field, so the drive's word is compared with the live block
        // and stored there.
        if (drive != mine) {
          byteorder::PutLe16(LiveBytes(kMdiMod), drive);
          ShowMdiMod();
        }
      }
  }
  // A new operating mode of the drive: the positions show no decimals.
  if (Config.Kind == BusPosKind::Profinet) {
    // This stands outside the gate.params block, so it is checked on every refresh that passes the
    // first test.
    uint16_t mode = 0;
    if (ReadBackU16(kOperatingMode.offset, mode) && mode != ShownOperatingMode) {
      // Stored at once, so one change of the mode binds the target editor again only once.
      ShownOperatingMode = mode;
      TargetEditor->Bind(Field<int32_t>(kTargetPosition), 0, 2147483647.0, -2147483648.0);
      TargetEditor->ShowValue();
      Grid->PositionEditor->SetDecimals(0);
    }
  }
  // Input functions changed elsewhere change no row here, but the grid is
  // drawn again as on every positioner page.
  if (_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag) {
    // Clearing the flag makes one change cause one redraw; the mask leaves the other state flags
    // as they are.
    _VC2.FrameStateFlags = static_cast<uint8_t>(_VC2.FrameStateFlags & ~Vc2InputSettingsChangedFlag);
    Grid->Redraw();
  }
}

// Takes the mode byte alone. It is stored first, because the combo, the toolbars and the layout
// are all derived from it. A drive value of 2 leaves the combo without a selection and shows the
// table layout.
void TVC2BusPosFrame::RefreshCanOpenSettings() {
  const auto* rb = static_cast<const uint8_t*>(ReadBack(Image() + kCiaMode));
  if (!rb || rb[0] == Image()[kCiaMode]) return;
  Image()[kCiaMode] = rb[0];
  ComboBox_pos_mode->ItemIndex = ModeItem();
  RelayoutToolbars();
  ApplyMode();
}

// True only for a CanOpen mode byte above 1, which is neither the single position nor the table.
bool TVC2BusPosFrame::PollsNothing() const { return CanOpen() && Image() && Image()[kCiaMode] > 1; }

// The CanOpen table reports a fixed size of 985 by 750; in all other cases the base class decides.
void TVC2BusPosFrame::PageExtent(int& height, int& width) const {
  if (CanOpen() && !SingleMode()) {
    height = 750;
    width = 985;
    return;
  }
  TPageFrame::PageExtent(height, width);
}

int TVC2BusPosFrame::PageSizeMode() const {
  if (!CanOpen()) return -1;
  return SingleMode() ? 3 : 2;
}
