/*
 * Edits the current and speed limits, where the control source and bits of one setting word decide
 * which field holds the limit in force. A combo changes its bit in the image; the rows are then
 * stacked anew and the single current editor is bound to the field now chosen. A change of
 * precision also rescales the stored current limit. PageRefresh brings the drive's values into the
 * image, and a timer watches the image to keep the ampere label up to date. The free functions
 * work on a view's image and need no frame.
 */
#include "vc2/pages/regulators/Vc2frm_limiti.h"

#include <cstring>

#include "core/forms/ParamDisplay.h"
#include "pages/GroupRowsLayout.h"
#include "vc2/main/logic/CurrentLimitBinding.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

using F = TVC2Frame_limiti;

using namespace GroupRowsLayout;

constexpr int kFrameWidth = 520;  // room for the longest caption beside its combo
constexpr int kGroupWidth = GroupWidth(kFrameWidth);
constexpr int kRowWidth = RowWidth(kFrameWidth);
constexpr int kComboRowHeight = kRowHeight;
constexpr int kComboWidth = 160;

const LangText4 kGrpLimits = {{L"Limiti", L"Limit", L"Limites", L"限制"}};
const LangText4 kOneDecimal = {{L"Un decimale", L"A decimal", L"Une décimale", L"一位小数"}};
const LangText4 kNoDecimal = {{L"Nessun decimale", L"No decimal", L"Aucune décimale", L"无小数"}};
const LangText4 kCur2006 = {
    {L"Limite corrente [2006h]", L"Current limit [2006h]", L"Limite de courant [2006h]", L"电流限值 [2006h]"}};
const LangText4 kCur6073 = {
    {L"Limite corrente [6073h]", L"Current limit [6073h]", L"Limite de courant [6073h]", L"电流限值 [6073h]"}};
const LangText4 kVel2005 = {
    {L"Limite velocità [2005h]", L"Speed limit [2005h]", L"Limite de vitesse [2005h]", L"速度限值 [2005h]"}};
// The Italian text of the 607Fh item says "corrente" although it chooses the
// speed limit object; kept as the drive's documentation has it.
const LangText4 kVel607F = {
    {L"Limite corrente [607Fh]", L"Speed limit [607Fh]", L"Limite de vitesse [607Fh]", L"速度限值 [607Fh]"}};
const LangText4 kCapPrecision = {
    {L"Precisione limite corrente", L"Current Limit accuracy", L"Précision limite de courant", L"电流限值精度"}};
const LangText4 kCapCanCurrent = {
    {L"Imposta limite corrente", L"Set current limit", L"Régler la limite de courant", L"设置电流限值"}};
const LangText4 kCapCanSpeed = {
    {L"Imposta limite velocità", L"Set speed limit", L"Régler la limite de vitesse", L"设置速度限值"}};
const LangText4 kSet = {{L"Set", L"Set", L"Set", L"设置"}};
const LangText4 kMax = {{L"Max", L"Max", L"Max", L"最大值"}};

Vc2WatchList g_std{PageImg(Vc2Fields::kSettingFlags2), PageImg(Vc2Fields::kSpeedLimit), PageImg(Vc2Fields::kCurrentLimit)};
Vc2WatchList g_can{PageImg(Vc2Fields::kSettingFlags2), PageImg(Vc2Fields::kSpeedLimit), PageImg(Vc2Fields::kCurrentLimit),
                   PageImg(Vc2Fields::kMaxCurrent), PageImg(Vc2Fields::kMaxSpeed)};
// The setting flags are left out here: for source 5 neither the row layout nor the ampere value
// depends on a flag bit.
Vc2WatchList g_prf{PageImg(Vc2Fields::kSpeedLimit), PageImg(Vc2Fields::kPrfCurrentLimit)};

PageUnit g_unit{"Vc2frm_limiti", MakePageFrame<TVC2Frame_limiti>, {&g_std, &g_can, &g_prf}};

// Control sources 2 and 3 are the CANopen and EtherCAT ones, for which a flag bit can move either
// limit to its CiA 402 object.
bool IsCan(uint16_t cs) { return cs == 2 || cs == 3; }

// A missing image reads as 0, so a binding can be worked out before an image exists.
uint16_t U16(const uint8_t* img, uint32_t off) { return img ? ImgU16(img, off) : 0; }

// The editor's creation and its later rebinding both come through here, so that offset, maximum
// and decimals belong together.
CurrentLimitField CurrentBindingOf(uint8_t view) {
  return CurrentLimitBinding(PageControlSource(view), U16(Vc2PageImage(view), Vc2Fields::kSettingFlags2.offset));
}

UnicodeString Amps(double a) { return memo::FormatFloat(L"0.00", a, memo::DecimalSeparator()) + L"A"; }

// Stacks the rows from the top, hiding those not listed; the group's height
// follows the last row.
void StackRows(TGroupBox* group, std::initializer_list<TControl*> all, const std::vector<TControl*>& shown) {
  // The shown rows must also be in the full list: a row missing there would be placed, but its
  // visibility never set. Hidden rows keep their old top, which does no harm as they are placed
  // again when next shown.
  for (TControl* c : all) {
    bool on = false;
    for (TControl* s : shown) on = on || s == c;
    c->Visible = on;
  }
  int top = kFirstRowTop;
  for (TControl* c : shown) {
    // The order of the list is the order on screen. Two rows 34 high land at kFirstRowTop and
    // kFirstRowTop + 34, and the group ends 6 pixels below the second.
    c->Top = top;
    top += c->GetHeight();
  }
  group->Height = top + 6;
}

}  // namespace

// ---- computations -------------------------------------------------------------------

float Vc2CurrentLimitAmps(uint8_t view) {
  // The limit is stored relative to the nominal current, in a field and a scale that depend on the
  // control source and the flags. The result is 0 without an image.
  const uint8_t* img = Vc2PageImage(view);
  if (!img) return 0.0f;
  const uint16_t cs = PageControlSource(view);
  const uint16_t flags = U16(img, Vc2Fields::kSettingFlags2.offset);
  const float in = static_cast<float>(U16(img, Vc2Fields::kNominalCurrent.offset));
  if (cs == 5) return static_cast<float>(U16(img, Vc2Fields::kPrfCurrentLimit.offset)) * in / 10000.0f;
  // The precision bit has no say here: the CiA 402 current has one fixed scale. ShowLimitLayout
  // hides the precision row for the same reason.
  if (IsCan(cs) && PageBit(flags, F::kBitCanCurrent))
    return static_cast<float>(U16(img, Vc2Fields::kMaxCurrent.offset)) * in / 100000.0f;
  const float limit = static_cast<float>(U16(img, Vc2Fields::kCurrentLimit.offset));
  // Both scales give the same amperes for the same limit. With a nominal current field of 1000, a
  // stored 150 with the bit set gives 150 * 1000 / 10000 = 15 A, and a stored 1500 with the bit
  // clear gives 1500 * 1000 / 100000 = 15 A.
  return PageBit(flags, F::kBitPrecision) ? limit * in / 10000.0f : limit * in / 100000.0f;
}

// The result is written only when the function returns true; a missing image or an unknown drive
// size leaves the caller's variable as it was.
bool Vc2MaxCurrentAmps(uint8_t view, double& amps) {
  const uint8_t* img = Vc2PageImage(view);
  if (!img) return false;
  const DriveSizeTableDescriptor& d = Vc2DriveSizeTableOfModel(Vc2DriveModel());
  const uint8_t code = img[Vc2Fields::kDriveSize.offset];
  // A size code from the drive or a file indexes the table only when it lies inside it.
  if (!d.Table || code >= d.Rows) return false;
  amps = static_cast<double>(d.Table[code].P) * U16(img, Vc2Fields::kMaximumCurrentLimit.offset) / 141421.35381698608;
  return true;
}

// Converts the stored current limit between its two scales when the precision bit changes. Going
// from one decimal to none turns 1505 into 150, and the dropped digit doesn't come back: the way
// back gives 1500. With equal bits only the clamping is done.
void Vc2RescaleCurrentLimit(uint8_t view, bool newBit, bool oldBit) {
  uint8_t* img = Vc2PageImage(view);
  if (!img) return;
  const uint16_t old = ImgU16(img, Vc2Fields::kCurrentLimit.offset);
  // Counted in 32 bits: a limit above its range (from a file or another
  // tool) is clamped, not wrapped round 16 bits into a smaller one.
  uint32_t v = old;
  // The maximum follows the bit already in the image, so callers must store the new flag word
  // first. With the old bit still set, a limit of 150 scaled up to 1500 would be cut to 1000.
  const uint32_t max = PageBit(ImgU16(img, Vc2Fields::kSettingFlags2.offset), F::kBitPrecision) ? 1000 : 10000;
  if (!newBit && oldBit) v *= 10;
  if (newBit && !oldBit) v /= 10;
  if (v > max) v = max;
  ImgPutU16(img, Vc2Fields::kCurrentLimit.offset, static_cast<uint16_t>(v));
  // Only view 0 is sent, and only when the number has really changed.
  if (view == 0 && v != old) Vc2SendField(img + Vc2Fields::kCurrentLimit.offset);
}

// ---- the frame ------------------------------------------------------------------------

TVC2Frame_limiti::TVC2Frame_limiti(TComponent* owner, uint8_t view) : TPageFrame(owner, view, kFrameWidth, 300, kVc2PageLine) {
  GroupBox_limiti = NewTitleGroup(Panel_frm, 16);

  GroupBox_lim_cor = NewTitleGroup(GroupBox_limiti, 14, alNone);
  GroupBox_lim_cor->SetBounds(kGroupLeft, 24, kGroupWidth, 120);
  Panel_CanLimitCorSet = NewComboRow(GroupBox_lim_cor, kRowLeft, kRowWidth, kComboRowHeight, kComboWidth, kFlagWidth,
                                     ComboBox_CanLimitCorSet, Panel_flg_CanLimitCorSet);
  Panel_limit_cor_precision = NewComboRow(GroupBox_lim_cor, kRowLeft, kRowWidth, kComboRowHeight, kComboWidth,
                                          kFlagWidth, ComboBox_limit_cor_precision, Panel_flg_limit_cor_precision);
  FlowPanel_limite_corrente = NewFieldPanel(GroupBox_lim_cor, 40);
  // Taken out of automatic alignment, because StackRows places the row by its top. The top of 0
  // given here is provisional.
  FlowPanel_limite_corrente->Align = alNone;
  FlowPanel_limite_corrente->SetBounds(kRowLeft, 0, kRowWidth, 40);
  // At the right of the editor: the limit and the maximum in amperes.
  Panel_limx = new TPanel(this);
  Panel_limx->Parent = FlowPanel_limite_corrente;
  Panel_limx->SetBounds(0, 0, 104, 38);
  Panel_limx->BevelOuter = bvNone;
  Panel_limx->Caption = L"";
  // Makes one line of the ampere display: a grey caption on the panel itself and, over its right
  // part, a label for the value. Both pointers are handed back through the reference arguments.
  auto line = [this](TPanel*& panel, TLabel*& label, int top) {
    panel = new TPanel(this);
    panel->Parent = Panel_limx;
    panel->SetBounds(0, top, 104, 18);
    panel->BevelOuter = bvNone;
    panel->Alignment = taLeftJustify;
    panel->Font->Name = L"Arial";
    panel->Font->Height = -11;
    panel->Font->Style = TFontStyles();
    panel->Font->Color = clGray;
    label = new TLabel(this);
    label->Parent = panel;
    label->AutoSize = false;
    // Clear of the row's caption in every language, and room for the widest
    // value a drive can hold ("429483.63A").
    label->SetBounds(37, 1, 66, 16);
    label->Alignment = taRightJustify;
    label->Font->Name = L"Arial";
    label->Font->Height = -12;
    label->Font->Style = TFontStyles() << fsBold;
    label->Font->Color = clNavy;
    label->Caption = L"";
  };
  line(Panel_cor_set, Label_cor_set, 1);
  line(Panel_cor_max, Label_cor_max, 19);
  // Never visible: it takes the text of the maximum from ShowMaxCurrent and its hint from
  // TextsPage.
  Panel_MaxCurrentLimit = new TPanel(this);
  Panel_MaxCurrentLimit->Parent = Panel_limx;
  Panel_MaxCurrentLimit->SetBounds(0, 0, 1, 1);
  Panel_MaxCurrentLimit->Visible = false;

  GroupBox_lim_vel = NewTitleGroup(GroupBox_limiti, 14, alNone);
  GroupBox_lim_vel->SetBounds(kGroupLeft, 150, kGroupWidth, 100);
  Panel_CanLimitVelSet = NewComboRow(GroupBox_lim_vel, kRowLeft, kRowWidth, kComboRowHeight, kComboWidth, kFlagWidth,
                                     ComboBox_CanLimitVelSet, Panel_flg_CanLimitVelSet);
  FlowPanel_limite_vel = NewFieldPanel(GroupBox_lim_vel, 32);
  FlowPanel_limite_vel->Align = alNone;
  FlowPanel_limite_vel->SetBounds(kRowLeft, 0, kRowWidth, 32);
  FlowPanel_MaxSpeed = NewFieldPanel(GroupBox_lim_vel, 32);
  FlowPanel_MaxSpeed->Align = alNone;
  FlowPanel_MaxSpeed->SetBounds(kRowLeft, 0, kRowWidth, 32);

  Timer_chk = new TTimer(this, 100, false, Bind(this, &TVC2Frame_limiti::Timer_chkTimer));

  ComboBox_limit_cor_precision->OnChange = Bind(this, &TVC2Frame_limiti::ComboBox_limit_cor_precisionChange);
  ComboBox_CanLimitCorSet->OnChange = Bind(this, &TVC2Frame_limiti::ComboBox_CanLimitCorSetChange);
  ComboBox_CanLimitVelSet->OnChange = Bind(this, &TVC2Frame_limiti::ComboBox_CanLimitVelSetChange);
}

void TVC2Frame_limiti::CreateEditors() {
  // This binding holds for the flags at creation; ShowLimitLayout binds the same editor again
  // whenever they change.
  const CurrentLimitField b = CurrentBindingOf(ViewIndex);
  MemoCurrentLimit =
      AddEditor<uint16_t>(FlowPanel_limite_corrente, Field<uint16_t>(b.offset), b.maximum, 0, b.decimals, 70);
  MemoSpeedLimit = AddEditor<uint16_t>(FlowPanel_limite_vel, Vc2Fields::kSpeedLimit, 70);
  // The CiA 402 speed object exists for instances made under CANopen or
  // EtherCAT control.
  if (IsCan(ViewControlSource())) MemoMaxSpeed = AddEditor<uint32_t>(FlowPanel_MaxSpeed, Vc2Fields::kMaxSpeed, 120);
}

// Moves the editor to the field now in force without redrawing it; the caller has to show caption
// and value afterwards.
void TVC2Frame_limiti::BindCurrentLimit() {
  const CurrentLimitField b = CurrentBindingOf(ViewIndex);
  MemoCurrentLimit->Bind(Field<uint16_t>(b.offset), b.decimals, b.maximum, 0);
}

// Derives both groups from the control source and the flag word in the image, so a changed flag
// must be stored before the call. The steps build on each other: row stacks, group heights, frame
// height, then the current editor.
void TVC2Frame_limiti::ShowLimitLayout() {
  const uint16_t cs = ViewControlSource();
  const uint16_t flags = SettingFlags2();
  std::vector<TControl*> cur;
  if (cs == 5) {
    cur = {FlowPanel_limite_corrente};
  } else if (IsCan(cs)) {
    cur.push_back(Panel_CanLimitCorSet);
    // The precision bit scales only the drive's own limit, so its row goes when the CiA 402 object
    // is chosen.
    if (!PageBit(flags, kBitCanCurrent)) cur.push_back(Panel_limit_cor_precision);
    cur.push_back(FlowPanel_limite_corrente);
  } else {
    cur = {Panel_limit_cor_precision, FlowPanel_limite_corrente};
  }
  StackRows(GroupBox_lim_cor, {Panel_CanLimitCorSet, Panel_limit_cor_precision, FlowPanel_limite_corrente}, cur);

  // The flag bit counts only under CANopen or EtherCAT; if it is left set under another control
  // source, the ordinary speed limit stays on show.
  const bool maxSpeed = IsCan(cs) && PageBit(flags, kBitCanSpeed);
  // Without its editor the max-speed row has nothing to show: the speed
  // group stays as it is.
  if (!maxSpeed || MemoMaxSpeed) {
    std::vector<TControl*> vel;
    if (IsCan(cs)) vel.push_back(Panel_CanLimitVelSet);
    vel.push_back(maxSpeed ? static_cast<TControl*>(FlowPanel_MaxSpeed) : FlowPanel_limite_vel);
    StackRows(GroupBox_lim_vel, {Panel_CanLimitVelSet, FlowPanel_limite_vel, FlowPanel_MaxSpeed}, vel);
    if (maxSpeed)
      MemoMaxSpeed->ShowValue();
    else
      MemoSpeedLimit->ShowValue();
  }
  // Needs the current group's new height, so it comes after the stacking. A current group at top
  // 24 and 100 high puts the speed group at 128, and the frame then ends 16 pixels below that
  // group.
  GroupBox_lim_vel->Top = GroupBox_lim_cor->GetTop() + GroupBox_lim_cor->GetHeight() + 4;
  const int height = GroupBox_lim_vel->GetTop() + GroupBox_lim_vel->GetHeight() + 16;
  Panel_frm->Height = height;
  Height = height;

  // Binding comes first; otherwise the caption and value of the previous field would be drawn.
  BindCurrentLimit();
  MemoCurrentLimit->ShowCaption(ViewIndex);
  MemoCurrentLimit->ShowValue();
}

// The three choices are bits of one word, so a change of any of them renews the hexadecimal text
// in all three rows.
void TVC2Frame_limiti::ShowLimitFlags() {
  ShowLimitLayout();
  const UnicodeString hex = PageHexWord(SettingFlags2());
  Panel_flg_limit_cor_precision->Caption = hex;
  Panel_flg_CanLimitCorSet->Caption = hex;
  Panel_flg_CanLimitVelSet->Caption = hex;
}

void TVC2Frame_limiti::ShowMaxCurrent() {
  double amps = 0;
  // The amperes are read only on success; otherwise both panels get the text for a missing value.
  const UnicodeString text = Vc2MaxCurrentAmps(ViewIndex, amps) ? Amps(amps) : UnicodeString(kPageNoValue);
  Label_cor_max->Caption = text;
  Panel_MaxCurrentLimit->Caption = text;
}

void TVC2Frame_limiti::ShowCurrentLimitAmps() {
  CurrentLimitAmps = Vc2CurrentLimitAmps(ViewIndex);
  // Setting both members together keeps the next timer tick from drawing the same value again.
  CurrentLimitAmpsShown = CurrentLimitAmps;
  Label_cor_set->Caption = Amps(CurrentLimitAmps);
}

void TVC2Frame_limiti::LoadPage() {
  ShowMaxCurrent();
  ShowCurrentLimitAmps();
  const uint16_t flags = SettingFlags2();
  // Index 1 stands for a set bit in all three combos, and the change handlers rely on the same
  // mapping.
  ComboBox_limit_cor_precision->ItemIndex = PageBit(flags, kBitPrecision) ? 1 : 0;
  ComboBox_CanLimitCorSet->ItemIndex = PageBit(flags, kBitCanCurrent) ? 1 : 0;
  ComboBox_CanLimitVelSet->ItemIndex = PageBit(flags, kBitCanSpeed) ? 1 : 0;
  ShowLimitFlags();
  MemoSpeedLimit->ShowValue();
  if (MemoMaxSpeed) MemoMaxSpeed->ShowValue();
  // Started last, when the ampere value has been shown once and the tick has something to compare
  // with.
  Timer_chk->Interval = 100;
  Timer_chk->Enabled = true;
}

void TVC2Frame_limiti::TextsPage() {
  GroupBox_limiti->Caption = Tx(kGrpLimits);
  GroupBox_lim_cor->Caption = Tx(DictNames(Vc2Fields::kCurrentLimit));
  GroupBox_lim_vel->Caption = Tx(DictNames(Vc2Fields::kSpeedLimit));
  const uint16_t flags = SettingFlags2();
  // Filling replaces the items, so the selection is passed in again from the image and survives a
  // change of language.
  FillCombo2(ComboBox_limit_cor_precision, kOneDecimal, kNoDecimal, PageBit(flags, kBitPrecision) ? 1 : 0);
  FillCombo2(ComboBox_CanLimitCorSet, kCur2006, kCur6073, PageBit(flags, kBitCanCurrent) ? 1 : 0);
  FillCombo2(ComboBox_CanLimitVelSet, kVel2005, kVel607F, PageBit(flags, kBitCanSpeed) ? 1 : 0);
  const void* field = Field<uint16_t>(Vc2Fields::kSettingFlags2);
  ShowParamCaption(field, Panel_limit_cor_precision, Tx(kCapPrecision), nullptr, ViewIndex);
  ShowParamCaption(field, Panel_CanLimitCorSet, Tx(kCapCanCurrent), nullptr, ViewIndex);
  ShowParamCaption(field, Panel_CanLimitVelSet, Tx(kCapCanSpeed), nullptr, ViewIndex);
  Panel_MaxCurrentLimit->Hint = Tx(DictNames(Vc2Fields::kMaximumCurrentLimit));
  Panel_cor_set->Caption = Tx(kSet);
  Panel_cor_max->Caption = Tx(kMax);
}

void TVC2Frame_limiti::StatePage(uint16_t rights) {
  // The three combos edit the same word, so they share its edit rights.
  const void* field = Field<uint16_t>(Vc2Fields::kSettingFlags2);
  ApplyEditRightsPair(field, ComboBox_limit_cor_precision, Panel_limit_cor_precision, rights);
  ApplyEditRightsPair(field, ComboBox_CanLimitCorSet, Panel_CanLimitCorSet, rights);
  ApplyEditRightsPair(field, ComboBox_CanLimitVelSet, Panel_CanLimitVelSet, rights);
}

void TVC2Frame_limiti::ComboBox_limit_cor_precisionChange(TObject*) {
  // Changes made while the page is not ready are ignored, and so are those under this bus.
  if (!Ready() || ViewControlSource() == kBusProfibus) return;
  const int index = ComboBox_limit_cor_precision->ItemIndex;
  if (index < 0) return;
  // The old bit has to be read before the word is overwritten, since the rescaling needs both
  // states.
  const bool oldBit = PageBit(SettingFlags2(), kBitPrecision);
  const bool newBit = index == 1;
  SetImageU16(Vc2Fields::kSettingFlags2.offset, PageWithBit(SettingFlags2(), kBitPrecision, newBit));
  SendIfLive(Vc2Fields::kSettingFlags2.offset);
  // Comes after the new bit is stored, which sets the maximum to clamp to, and before
  // ShowLimitFlags, which binds the editor with the new number of decimals and shows the converted
  // limit.
  Vc2RescaleCurrentLimit(ViewIndex, newBit, oldBit);
  ShowLimitFlags();
}

void TVC2Frame_limiti::ComboBox_CanLimitCorSetChange(TObject*) {
  if (!Ready() || !IsCan(ViewControlSource())) return;
  const int index = ComboBox_CanLimitCorSet->ItemIndex;
  if (index < 0) return;
  // Only the bit changes. The two current limits keep their own values, and the choice decides
  // which one is edited and turned into amperes; the ampere label follows at the next timer tick.
  SetImageU16(Vc2Fields::kSettingFlags2.offset, PageWithBit(SettingFlags2(), kBitCanCurrent, index == 1));
  ShowLimitFlags();
  SendIfLive(Vc2Fields::kSettingFlags2.offset);
}

void TVC2Frame_limiti::ComboBox_CanLimitVelSetChange(TObject*) {
  if (!Ready() || !IsCan(ViewControlSource())) return;
  const int index = ComboBox_CanLimitVelSet->ItemIndex;
  if (index < 0) return;
  SetImageU16(Vc2Fields::kSettingFlags2.offset, PageWithBit(SettingFlags2(), kBitCanSpeed, index == 1));
  // Swaps the visible speed row. The two speed limits are separate fields, and nothing is
  // converted between them.
  ShowLimitFlags();
  SendIfLive(Vc2Fields::kSettingFlags2.offset);
}

void TVC2Frame_limiti::Timer_chkTimer(TObject*) {
  CurrentLimitAmps = Vc2CurrentLimitAmps(ViewIndex);
  // An exact comparison is enough: the same image words give the same float. This way the label
  // follows edits, refreshes and flag changes alike, without any of them having to call it.
  if (CurrentLimitAmps == CurrentLimitAmpsShown) return;
  CurrentLimitAmpsShown = CurrentLimitAmps;
  Label_cor_set->Caption = Amps(CurrentLimitAmps);
}

PageWatchList* TVC2Frame_limiti::PolledList() {
  // Takes the control source of view 0, whatever view this frame shows, since the drive's values
  // are kept in image 0.
  const uint16_t cs = PageControlSource(0);
  if (IsCan(cs)) return &g_can;
  if (cs == 5) return &g_prf;
  return &g_std;
}

void TVC2Frame_limiti::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.params) return;
  // The last argument matches the width of the field: 2 bytes for the speed limit, 4 for the CiA
  // 402 speed below.
  if (const void* rb = ReadBack(MemoSpeedLimit->Field)) MemoSpeedLimit->SyncValue(MemoSpeedLimit->Field, rb, 2);
  if (MemoMaxSpeed) {
    if (const void* rb = ReadBack(MemoMaxSpeed->Field)) MemoMaxSpeed->SyncValue(MemoMaxSpeed->Field, rb, 4);
  }
  uint16_t fresh;
  if (ReadBackU16(Vc2Fields::kSettingFlags2.offset, fresh)) {
    // Only the bits this page edits are taken over, one at a time; the image's other bits stay as
    // they are. The layout is redrawn just for a bit that differs.
    for (unsigned bit : {kBitCanCurrent, kBitCanSpeed}) {
      if (PageBit(SettingFlags2(), bit) == PageBit(fresh, bit)) continue;
      SetImageU16(Vc2Fields::kSettingFlags2.offset, PageWithBit(SettingFlags2(), bit, PageBit(fresh, bit)));
      TComboBox* combo = bit == kBitCanCurrent ? ComboBox_CanLimitCorSet : ComboBox_CanLimitVelSet;
      combo->ItemIndex = PageBit(fresh, bit) ? 1 : 0;
      ShowLimitFlags();
    }
    const bool oldBit = PageBit(SettingFlags2(), kBitPrecision);
    const bool newBit = PageBit(fresh, kBitPrecision);
    if (oldBit != newBit) {
      // As in the combo's handler, the bit is stored before the rescaling so that the limit is
      // clamped to the maximum of the new scale.
      SetImageU16(Vc2Fields::kSettingFlags2.offset, PageWithBit(SettingFlags2(), kBitPrecision, newBit));
      ComboBox_limit_cor_precision->ItemIndex = newBit ? 1 : 0;
      Vc2RescaleCurrentLimit(0, newBit, oldBit);
      ShowLimitFlags();
    }
  }
  bool any = false;
  // All three possible current limits are brought up to date, not just the one being edited, so a
  // later switch of the flag finds a fresh value. A field without a read-back value is skipped
  // before v is looked at.
  for (const DictImageField& f : {Vc2Fields::kPrfCurrentLimit, Vc2Fields::kCurrentLimit, Vc2Fields::kMaxCurrent}) {
    const uint32_t off = f.offset;
    uint16_t v;
    if (!ReadBackU16(off, v) || v == ImageU16(off)) continue;
    SetImageU16(off, v);
    any = true;
  }
  // One redraw is enough, since a single editor serves all these fields. The ampere label is left
  // to the timer.
  if (any) MemoCurrentLimit->ShowValue();
}

namespace Vc2frm_limiti {
// These give other units access to the lists, which are otherwise local to this one.
PageWatchList& ListStd() { return g_std; }
PageWatchList& ListCan() { return g_can; }
PageWatchList& ListPrf() { return g_prf; }
}  // namespace Vc2frm_limiti

PAGE_UNIT_CALLBACKS(Vc2frm_limiti, g_unit)
