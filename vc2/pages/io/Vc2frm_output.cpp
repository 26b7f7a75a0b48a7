/*
 * Shows and edits up to seven digital outputs: whether each follows a function or the fieldbus,
 * its function code, and the parameters of those functions on tabs. The drive model decides how
 * many rows are visible, which function list each output uses and which watch list is polled.
 * Handlers write the image word first and then call SendIfLive with its offset, while PageRefresh
 * merges read-backs into the image and the controls. PageReady is shared by all of this: it is
 * lowered while code sets controls or opens tabs, so that the handlers stay quiet. The functions
 * at the end pass the page callbacks on to the one page unit.
 */
#include "vc2/pages/io/Vc2frm_output.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/OutputRows.h"
#include "pages/PageBlocks.h"
#include "pages/PageTexts.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/ParameterTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using Fld = DictImageField;
using namespace OutputRowsLayout;
constexpr int kComboWidth = 190;
constexpr int kTabHeight = 230;

// Indexed by output, Out0 first. The order must match the row order, because CodeOffset and the
// watch lists go by this index.
const Fld kCode[TVC2Frame_output::kOutputs] = {Vc2Fields::kSettingOut0, Vc2Fields::kSettingOut1,
                                               Vc2Fields::kSettingOut2, Vc2Fields::kSettingOut3,
                                               Vc2Fields::kSettingOut4, Vc2Fields::kSettingOut5,
                                               Vc2Fields::kSettingOut6Relay};
// The names count from 1 but the index from 0: kTimeOutput1 belongs to output 0, and TextsPage
// captions it with the number 0.
const Fld kTime[TVC2Frame_output::kOutputs] = {Vc2Fields::kTimeOutput1, Vc2Fields::kTimeOutput2,
                                               Vc2Fields::kTimeOutput3, Vc2Fields::kTimeOutput4,
                                               Vc2Fields::kTimeOutput5, Vc2Fields::kTimeOutput6,
                                               Vc2Fields::kTimeOutput7};
// Bits of Drive flag1 choosing function or fieldbus for Out0 .. Out6.
constexpr unsigned kConfigBit0 = 4;
// Bits of Setting flags 2.
constexpr unsigned kBitOut2Terminal = 6;
constexpr unsigned kBitBrakeCheck = 8;
// Default code of the outputs whose stored code is not in their list.
constexpr uint16_t kDefaultCode[3] = {5, 0, 1};

const LangText4 kOut2Terminal = {{L"Imposta Out2/(Analog2-In. Digit7)", L"Setting Out2/(Analog2-In. Digit7)",
                                  L"Réglage Out2/(Analog2-In. Digit7)", L"设置 Out2/(Analog2-In. Digit7)"}};
const LangText4 kAnalog2 = {{L"Analog2-In. Digit7", L"Analog2-In. Digit7", L"Analog2-In. Digit7", L"Analog2-In. Digit7"}};
const LangText4 kOutput2 = {{L"Output2", L"Output2", L"Output2", L"Output2"}};
const LangText4 kTabSpeed0 = paramtext::k0Speed;
const LangText4 kTabBrake = {{L"Freno Motore", L"Motor Brake", L"Frein Moteur", L"电机抱闸"}};
const LangText4 kTabPosFreq = {{L"Pos-Freq", L"Pos-Freq", L"Pos-Freq", L"Pos-Freq"}};
const LangText4 kTabTime = {{L"Tempo out", L"Time output", L"Temps sortie", L"输出时间"}};
const LangText4 kDivisor = paramtext::kDivisorCountEncoder;
const LangText4 kOutputWord = treetext::kOutput;
const LangText4 kTabBrakeSet = treetext::kSetting;
const LangText4 kTabBrakeCtrl = {{L"Controllo freno", L"Brake check", L"Contrôle frein", L"抱闸检查"}};
const LangText4 kBrakeCheck = {{L"Controllo freno", L"Brake check", L"Contrôle frein", L"抱闸检查"}};
const LangText4 kChangeOfPos = {{L"Spostamento", L"Change of position", L"Déplacement", L"位置变化"}};
const LangText4 kTimeOut = {{L"Tempo out", L"Time output", L"Temps sortie", L"输出时间"}};
const LangText4 kReserved = drivetext::kReserved;
const LangText4 kOutOfRange = paramtext::kParameterOutOfRangeSetDefault;
const LangText4 kAttention = tooltext::kAttention;

// The page's polled fields with the setting codes of the first `outputs`
// outputs (list A four, list B all seven).
std::vector<PageWatchField> OutputWatch(int outputs) {
  std::vector<PageWatchField> f{PageLive(Vc2Fields::kOutput), PageImg(Vc2Fields::kDriveFlag1),
                               PageImg(Vc2Fields::kSettingFlags2)};
  // The count decides how many setting codes are polled; the time fields added further down are
  // watched for all seven outputs in both lists.
  for (int n = 0; n < outputs; ++n) f.push_back(PageImg(kCode[n]));
  for (const Fld& g : {Vc2Fields::kSpeedThreshold_1356, Vc2Fields::kTime_1358, Vc2Fields::kTimeBrakeEnable,
                       Vc2Fields::kTimeBrakeDisable, Vc2Fields::kDeceleration_1388, Vc2Fields::kSpeedBrakeEnable,
                       Vc2Fields::kCurrentOffset, Vc2Fields::kDivisorCountEncoder})
    f.push_back(PageImg(g));
  for (const Fld& t : kTime) f.push_back(PageImg(t));
  for (const Fld& g : {Vc2Fields::kRelativePosition, Vc2Fields::kWarningThreshold, Vc2Fields::kCurrentLimit_1518})
    f.push_back(PageImg(g));
  f.push_back(PageLive(Vc2Fields::kChangeOfPosition));
  return f;
}

// Built during static initialisation from kCode and kTime, so both lists must stay below those
// tables: objects in one source file are initialised in the order they are written.
Vc2WatchList g_listA(OutputWatch(4));
Vc2WatchList g_listB(OutputWatch(TVC2Frame_output::kOutputs));

PageUnit g_unit{"Vc2frm_output", MakePageFrame<TVC2Frame_output>, {&g_listA, &g_listB}, {true}};

// Chooses between the two watch lists in PolledList; models 2 and 3 need the codes of all seven
// outputs.
bool LargeModel() {
  const unsigned model = Vc2DriveModel();
  return model == 2 || model == 3;
}

// Returns the raw bits as unsigned. LoadPage casts the change of position to int16_t, so 0xFFFF is
// shown as -1.
uint16_t LiveU16(const DictLiveField& f) {
  uint16_t v;
  std::memcpy(&v, _VC2.Live.Bytes + f.offset, 2);
  return v;
}

// A live 16-bit value's read-back taken into its slot and `shown` when it
// differs from the value shown (true then).
template <class Word>
bool TakeLiveWord(const TPageFrame& f, const DictLiveField& field, Word& shown) {
  uint8_t* slot = _VC2.Live.Bytes + field.offset;
  const void* rb = f.ReadBack(slot);
  if (!rb) return false;
  // Word follows from the type of `shown`. Two bytes are copied, so it has to be a 16-bit type;
  // its signedness decides how the caption reads.
  Word v;
  std::memcpy(&v, rb, 2);
  // False also covers the unchanged value, so the callers rewrite a caption only when it would
  // differ.
  if (v == shown) return false;
  shown = v;
  std::memcpy(slot, &v, 2);
  return true;
}

TFlowPanel* FieldRow(TPageFrame* f, TWinControl* parent, int top) {
  TFlowPanel* p = f->NewFieldPanel(parent, 30);
  // Alignment is switched off so that the bounds set next decide the position within the sheet.
  p->Align = alNone;
  p->SetBounds(kRowLeft, top, kRowWidth - 20, 30);
  return p;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------

TVC2Frame_output::TVC2Frame_output(TComponent* owner, uint8_t view) : TPageFrame(owner, view, kFrameWidth, 700, kVc2PageLine) {
  NewOutputConfigRows(*this, *this, kComboWidth, kFlagWidth, [this](int n) { ComboBox_config_outChange(n); });
  Panel_set_bsk_out2_analog2 = NewComboRow(GroupBox_Output, kGroupLeft + kRowLeft, kRowWidth, kRowHeight, kComboWidth,
                                           kFlagWidth, ComboBox_set_bsk_out2_analog2,
                                           Panel_var_flg_set_bsk_out2_analog2);
  ComboBox_set_bsk_out2_analog2->OnChange = Bind(this, &TVC2Frame_output::ComboBox_set_bsk_out2_analog2Change);
  // Its caption with a bus address does not fit beside the combo.
  PutCaptionAbove(Panel_set_bsk_out2_analog2);

  NewOutputSettingRows(*this, *this, kComboWidth + 40, 80, [this](int n) { ComboBox_outsetChange(n); });

  PageControl_output = new TPageControl(this);
  PageControl_output->Parent = GroupBox_Output;
  // The zero top is provisional; LayoutOutputs puts the tabs below the rows once it knows how many
  // are visible.
  PageControl_output->SetBounds(kGroupLeft, 0, kGroupWidth, kTabHeight);
  TabSheet_speed0 = NewTabSheet(PageControl_output);
  TabSheet_motbrake = NewTabSheet(PageControl_output);
  TabSheet_pos_freq = NewTabSheet(PageControl_output);
  TabSheet_out_time = NewTabSheet(PageControl_output);

  FlowPanel_vel0set_win = FieldRow(this, TabSheet_speed0, 8);
  FlowPanel_vel0set_dtime = FieldRow(this, TabSheet_speed0, 40);

  // The brake tab holds a second set of tabs, one for the brake settings and one for the brake
  // check, filling the whole sheet.
  PageControl_mot_brake_par = new TPageControl(this);
  PageControl_mot_brake_par->Parent = TabSheet_motbrake;
  PageControl_mot_brake_par->Align = alClient;
  TabSheet_mot_brake_set = NewTabSheet(PageControl_mot_brake_par);
  TabSheet_mot_brake_ctrl = NewTabSheet(PageControl_mot_brake_par);
  FlowPanel_time_brake_on = FieldRow(this, TabSheet_mot_brake_set, 4);
  FlowPanel_time_brake_off = FieldRow(this, TabSheet_mot_brake_set, 34);
  FlowPanel_decel = FieldRow(this, TabSheet_mot_brake_set, 64);
  FlowPanel_vel_brake_on = FieldRow(this, TabSheet_mot_brake_set, 94);
  FlowPanel_brake_cor_offset = FieldRow(this, TabSheet_mot_brake_set, 124);

  Panel_row_mot_brake_pos_chk =
      NewPanel(this, TabSheet_mot_brake_ctrl, kRowLeft, 4, kRowWidth - 20, kRowHeight, L"", bvNone);
  CheckBox_mot_brake_pos_chk = new TCheckBox(this);
  CheckBox_mot_brake_pos_chk->Parent = Panel_row_mot_brake_pos_chk;
  CheckBox_mot_brake_pos_chk->SetBounds(4, 5, kRowWidth - kFlagWidth - 90, 18);
  CheckBox_mot_brake_pos_chk->Font->Name = L"Arial";
  CheckBox_mot_brake_pos_chk->Font->Height = -13;
  CheckBox_mot_brake_pos_chk->OnClick = Bind(this, &TVC2Frame_output::CheckBox_mot_brake_pos_chkClick);
  Panel_mot_brake_pos_chk_on_off = NewFieldTextPanel(this, Panel_row_mot_brake_pos_chk, kRowWidth - kFlagWidth - 80, 3, 40, false);
  Panel_mot_brake_pos_chk_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_flg_mot_brake_pos_chk = NewFlagPanel(Panel_row_mot_brake_pos_chk, kFlagWidth);
  Panel_flg_mot_brake_pos_chk->SetBounds(kRowWidth - kFlagWidth - 30, 4, kFlagWidth, 20);
  FlowPanel_mot_brake_pos = FieldRow(this, TabSheet_mot_brake_ctrl, 34);
  FlowPanel_mot_brake_pos_warning = FieldRow(this, TabSheet_mot_brake_ctrl, 64);
  FlowPanel_mot_brake_limite_cor = FieldRow(this, TabSheet_mot_brake_ctrl, 94);
  Panel_mot_brake_delta_pos_mis_str = NewFieldTextPanel(this, TabSheet_mot_brake_ctrl, kRowLeft, 128, kRowWidth - 120, false);
  Panel_mot_brake_delta_pos_mis_dat = NewFieldTextPanel(this, TabSheet_mot_brake_ctrl, kRowWidth - 100, 128, 70, true);

  Panel_freq_pos_div_out = NewComboRow(TabSheet_pos_freq, kRowLeft, kRowWidth - 20, kRowHeight, 80, 0,
                                       ComboBox_freq_pos_div_out, Panel_flg_freq_pos_div_out);
  Panel_freq_pos_div_out->Top = 8;
  // This row edits a whole word rather than one bit of a flag word, so the hex panel that
  // NewComboRow also returns is hidden.
  Panel_flg_freq_pos_div_out->Visible = false;
  ComboBox_freq_pos_div_out->OnChange = Bind(this, &TVC2Frame_output::ComboBox_freq_pos_div_outChange);

  Panel_out_col1 = new TPanel(this);
  Panel_out_col1->Parent = TabSheet_out_time;
  Panel_out_col1->Align = alLeft;
  Panel_out_col1->BevelOuter = bvNone;
  Panel_out_col1->Caption = L"";
  for (int n = 0; n < kOutputs; ++n) {
    // Even outputs go into the left column panel and odd ones directly onto the sheet, in its
    // right half. Output 5 lands in the right half at 4 + 2 * 32 = 68, output 6 in the left half
    // at 4 + 3 * 32 = 100.
    TFlowPanel* p = NewFieldPanel(n % 2 == 0 ? static_cast<TWinControl*>(Panel_out_col1) : TabSheet_out_time, 30);
    p->Align = alNone;
    // Each half of the sheet, inside its frame.
    p->SetBounds(n % 2 == 0 ? 2 : kGroupWidth / 2 + 2, 4 + (n / 2) * 32, kGroupWidth / 2 - 12, 30);
    FlowPanel_out_time[n] = p;
  }

  // Each of these sheets has its editors shown afresh when it opens. The Pos-Freq sheet holds just
  // a combo and needs no such handler.
  TabSheet_speed0->OnShow = Bind(this, &TVC2Frame_output::TabSheet_speed0Show);
  TabSheet_motbrake->OnShow = Bind(this, &TVC2Frame_output::TabSheet_motbrakeShow);
  TabSheet_mot_brake_set->OnShow = Bind(this, &TVC2Frame_output::TabSheet_mot_brake_setShow);
  TabSheet_mot_brake_ctrl->OnShow = Bind(this, &TVC2Frame_output::TabSheet_mot_brake_ctrlShow);
  TabSheet_out_time->OnShow = Bind(this, &TVC2Frame_output::TabSheet_out_timeShow);
}

void TVC2Frame_output::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_vel0set_win, Vc2Fields::kSpeedThreshold_1356, 70);
  AddEditor<uint16_t>(FlowPanel_vel0set_dtime, Vc2Fields::kTime_1358, 70);
  AddEditor<uint16_t>(FlowPanel_time_brake_on, Vc2Fields::kTimeBrakeEnable, 70);
  AddEditor<uint16_t>(FlowPanel_time_brake_off, Vc2Fields::kTimeBrakeDisable, 70);
  AddEditor<uint16_t>(FlowPanel_decel, Vc2Fields::kDeceleration_1388, 70);
  AddEditor<uint16_t>(FlowPanel_vel_brake_on, Vc2Fields::kSpeedBrakeEnable, 70);
  // This field and the next two are edited as signed words, so negative values can be shown and
  // entered; the other fields here are unsigned.
  AddEditor<int16_t>(FlowPanel_brake_cor_offset, Vc2Fields::kCurrentOffset, 70);
  AddEditor<int16_t>(FlowPanel_mot_brake_pos, Vc2Fields::kRelativePosition, 70);
  AddEditor<int16_t>(FlowPanel_mot_brake_pos_warning, Vc2Fields::kWarningThreshold, 70);
  AddEditor<uint16_t>(FlowPanel_mot_brake_limite_cor, Vc2Fields::kCurrentLimit_1518, 70);
  // Narrower than the editors above, because two of them stand side by side on the sheet.
  for (int n = 0; n < kOutputs; ++n) AddEditor<uint16_t>(FlowPanel_out_time[n], kTime[n], 50);
}

// ---- model, lists, layout ---------------------------------------------------------------

int TVC2Frame_output::OutputCount() {
  // Model 0 has two outputs, model 1 three and every other model seven. Controls exist for all
  // seven regardless; this count limits what is visible and what ReleaseSwitchFunction searches.
  const unsigned model = Vc2DriveModel();
  return model == 0 ? 2 : model == 1 ? 3 : 7;
}

// The order of the tests matters. Output 6 uses list 2 on every model, so it is sorted out before
// the model is looked at. After that model 0 uses list 0, model 1 uses list 1, and on the
// remaining models output 0 uses list 1 and outputs 1 to 5 use list 2.
unsigned TVC2Frame_output::ListOf(int output) {
  const unsigned model = Vc2DriveModel();
  if (output == 6) return 2;
  if (model == 0) return 0;
  if (model == 1 || output == 0) return 1;
  return 2;
}

uint32_t TVC2Frame_output::CodeOffset(int output) { return kCode[output].offset; }

// Fills each combo so that the item index equals the function code, which the load, the refresh
// and the change handler all rely on. Clearing the items loses the selection, so the caller has to
// set the index afterwards.
void TVC2Frame_output::FillFunctionLists() {
  const uint16_t cs = ViewControlSource();
  const bool reserved8 = cs != 0 && cs != 1;
  const unsigned lang = UiLang();
  for (int n = 0; n < kOutputs; ++n) {
    const OutputFunctionList& list = Vc2OutputFunctionList(ListOf(n));
    TComboBox* c = ComboBox_outset[n];
    c->Items->Clear();
    for (uint16_t code = 0; code < list.Count; ++code) {
      // Code 8 is named as reserved when the control source is neither 0 nor 1. It is renamed
      // rather than left out, since dropping the entry would shift every later code by one.
      const UnicodeString name = code == 8 && reserved8 ? UnicodeString(Tx(kReserved)) : IoName(list.Rows[code], lang);
      c->Items->Add(L"[" + std::to_wstring(code) + L"] " + name);
    }
  }
}

void TVC2Frame_output::LayoutOutputs() {
  const unsigned model = Vc2DriveModel();
  const int count = OutputCount();
  Panel_frm->Top = 0;
  GroupBox_configurazione_output->Visible = ViewControlSource() != kBusIo;
  // Places the visible rows one below the other and fits the group to them. Hidden rows add no
  // height, so on model 0 the group is the first row's top plus two row heights plus 3.
  auto stack = [&](TGroupBox* g, TControl* const* rows) {
    int top = kFirstRowTop;
    for (int n = 0; n < kOutputs; ++n) {
      rows[n]->Visible = n < count;
      if (n >= count) continue;
      rows[n]->Top = top;
      top += rows[n]->GetHeight();
    }
    g->Height = top + 3;
  };
  // The rows are copied into arrays of TControl pointers because an array of TPanel pointers does
  // not convert to one.
  TControl* config[kOutputs];
  TControl* setting[kOutputs];
  for (int n = 0; n < kOutputs; ++n) {
    config[n] = Panel_config_out[n];
    setting[n] = Panel_outset[n];
  }
  stack(GroupBox_configurazione_output, config);
  stack(GroupBox_output_setting, setting);
  for (int n = 0; n < kOutputs; ++n) {
    FlowPanel_out_time[n]->Visible = n < count;
  }

  int top = 24;
  // A hidden configuration group takes no space, so the parts below it move up.
  if (GroupBox_configurazione_output->GetVisible()) {
    GroupBox_configurazione_output->Top = top;
    top += GroupBox_configurazione_output->GetHeight() + 2;
  }
  // The row choosing between Out2 and the second analog input exists on model 1 alone.
  Panel_set_bsk_out2_analog2->Visible = model == 1;
  if (model == 1) {
    Panel_set_bsk_out2_analog2->Top = top;
    top += Panel_set_bsk_out2_analog2->GetHeight() + 2;
  }
  GroupBox_output_setting->Top = top;
  top += GroupBox_output_setting->GetHeight() + 4;
  Panel_digital_output_str->Top = top;
  Panel_digital_output_dat->Top = top;
  top += 26;
  // Placed last, as its top depends on every part above; its bottom edge then gives the height of
  // both panel and frame.
  PageControl_output->Top = top;
  const int height = PageControl_output->GetTop() + PageControl_output->GetHeight() + 16;
  Panel_frm->Height = height;
  Height = height;
}

void TVC2Frame_output::ShowConfigWord() { ShowConfigFlags(ImageU16(Vc2Fields::kDriveFlag1.offset)); }

// Opens the tab with the parameters of the chosen function; codes without a tab leave the current
// one open. The codes of the last two functions are one lower on model 0: code 7 opens the time
// tab there but the Pos-Freq tab on other models. The time tab is opened only while LoadPage has
// it visible.
void TVC2Frame_output::ShowFunctionTab(uint16_t code) {
  const bool model0 = Vc2DriveModel() == 0;
  const uint16_t posFreq = model0 ? 6 : 7;
  const uint16_t posOut = model0 ? 7 : 8;
  if (code == 2)
    PageControl_output->ActivePage = TabSheet_speed0;
  else if (code == 4)
    PageControl_output->ActivePage = TabSheet_motbrake;
  else if (code == posFreq)
    PageControl_output->ActivePage = TabSheet_pos_freq;
  else if (code == posOut && TabSheet_out_time->TabVisible())
    PageControl_output->ActivePage = TabSheet_out_time;
}

// Takes a switch function away from any other output that carries it. The two codes are 9 and 10
// on model 0, and 10 and 11 elsewhere. If on model 2 output 1 is given code 10 while output 3 has
// it, output 3 falls back to 5. ComboBox_outsetChange calls this before storing its own code, so
// the release is passed to SendIfLive first.
void TVC2Frame_output::ReleaseSwitchFunction(int output, uint16_t code) {
  const bool model0 = Vc2DriveModel() == 0;
  const uint16_t plus = model0 ? 9 : 10;
  const uint16_t minus = model0 ? 10 : 11;
  if (code != plus && code != minus) return;
  // Each switch function is carried by one output at most.
  const int count = OutputCount();
  for (int n = 0; n < count; ++n) {
    // The output being changed is skipped; otherwise choosing its present code again would reset
    // it.
    if (n == output || Code(n) != code) continue;
    SetImageU16(CodeOffset(n), 5);
    // The former state is saved and put back, so that selecting item 5 does not run
    // ComboBox_outsetChange for that output.
    const uint8_t ready = Unit()->PageReady;
    Unit()->PageReady = 0;
    ComboBox_outset[n]->ItemIndex = 5;
    Unit()->PageReady = ready;
    SendIfLive(CodeOffset(n));
  }
}

void TVC2Frame_output::MarkIoPicture() {
  vc2frame::Redraw(Vc2FrameRedraw::OutputImage);
}

// Replaces stored codes that lie outside the output's function list, with a message for each. With
// a list of 12 entries code 11 passes and code 12 is replaced.
void TVC2Frame_output::RangeTestAtLoad() {
  const unsigned model = Vc2DriveModel();
  // Never more than three, which is the size of kDefaultCode; a higher number here needs more
  // defaults there.
  const int tested = model == 1 || model == 2 ? 3 : 2;
  for (int n = 0; n < tested; ++n) {
    const OutputFunctionList& list = Vc2OutputFunctionList(ListOf(n));
    if (Code(n) < list.Count) continue;
    const UnicodeString text = Panel_outset[n]->Caption() + L": " + Tx(kOutOfRange);
    // Without an Application object the message is left out, but the code is still replaced and
    // passed on.
    if (Application) Application->MessageBox(text, Tx(kAttention), MB_OK | MB_ICONWARNING);
    SetImageU16(CodeOffset(n), kDefaultCode[n]);
    SendIfLive(CodeOffset(n));
  }
}

// ---- the page callbacks ---------------------------------------------------------------

void TVC2Frame_output::LoadPage() {
  const uint16_t cs = ViewControlSource();
  const bool timeTab = cs == 0 || cs == 1;
  // Set before anything opens a tab, because ShowFunctionTab asks whether this one is visible. The
  // sources that show it are the same ones that give code 8 its real name in FillFunctionLists.
  TabSheet_out_time->TabVisible = timeTab;
  TabSheet_out_time->Visible = timeTab;
  LayoutOutputs();
  ShowConfigWord();
  const uint16_t flag1 = ImageU16(Vc2Fields::kDriveFlag1.offset);
  const uint16_t flags2 = ImageU16(Vc2Fields::kSettingFlags2.offset);
  // Out0 is on bit 4 and Out6 on bit 10; a set bit selects item 1.
  for (int n = 0; n < kOutputs; ++n) ComboBox_config_out[n]->ItemIndex = PageBit(flag1, kConfigBit0 + n) ? 1 : 0;
  ComboBox_set_bsk_out2_analog2->ItemIndex = PageBit(flags2, kBitOut2Terminal) ? 1 : 0;
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(flags2);
  // The lists must be filled before the selections below, both because filling clears them and
  // because the item count serves as the range check.
  FillFunctionLists();
  // Runs for view 0 alone, and before the codes are selected, so that the combos show the replaced
  // codes.
  if (ViewIndex == 0) RangeTestAtLoad();
  for (int n = 0; n < kOutputs; ++n) {
    const uint16_t code = Code(n);
    // A code beyond the list shows as no selection instead of as some other function.
    ComboBox_outset[n]->ItemIndex = code < ComboBox_outset[n]->Items->Count() ? code : -1;
  }
  for (const auto& e : Editors()) {
    const TWinControl* h = e->Host();
    // These four editors have their captions renewed at load as well; every editor shows its
    // value.
    if (h == FlowPanel_vel0set_win || h == FlowPanel_decel || h == FlowPanel_vel_brake_on ||
        h == FlowPanel_brake_cor_offset)
      e->ShowCaption(ViewIndex);
    e->ShowValue();
  }
  const uint16_t div = ImageU16(Vc2Fields::kDivisorCountEncoder.offset);
  ComboBox_freq_pos_div_out->ItemIndex = div < ComboBox_freq_pos_div_out->Items->Count() ? div : -1;
  Panel_flg_mot_brake_pos_chk->Caption = PageHexWord(ImageU16(Vc2Fields::kSettingFlags2.offset));
  ShowOnOffState(CheckBox_mot_brake_pos_chk, Panel_mot_brake_pos_chk_on_off,
                 PageBit(ImageU16(Vc2Fields::kSettingFlags2.offset), kBitBrakeCheck));
  if (ViewIndex != 0) {
    Panel_digital_output_dat->Caption = kPageNoValue;
    Panel_mot_brake_delta_pos_mis_dat->Caption = kPageNoValue;
  } else {
    // The two shown values are the starting point for TakeLiveWord, which reports a change only
    // against them.
    shownOutputs_ = LiveU16(Vc2Fields::kOutput);
    shownDelta_ = static_cast<int16_t>(LiveU16(Vc2Fields::kChangeOfPosition));
    Panel_digital_output_dat->Caption = OutputStatesText(shownOutputs_);
    Panel_mot_brake_delta_pos_mis_dat->Caption = std::to_wstring(shownDelta_);
  }
}

void TVC2Frame_output::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_Output->Caption = Tx(kTxtOutputTitle);
  GroupBox_configurazione_output->Caption = Tx(kTxtOutputConfigGroup);
  GroupBox_output_setting->Caption = Tx(kTxtOutputSettingGroup);
  const void* flag1 = Field<uint16_t>(Vc2Fields::kDriveFlag1);
  const void* flags2 = Field<uint16_t>(Vc2Fields::kSettingFlags2);
  const uint16_t w1 = ImageU16(Vc2Fields::kDriveFlag1.offset);
  const uint16_t w2 = ImageU16(Vc2Fields::kSettingFlags2.offset);
  for (int n = 0; n < kOutputs; ++n) {
    ShowOutputRowTexts(n, v, flag1, PageBit(w1, kConfigBit0 + n), Panel_config_out[n], ComboBox_config_out[n],
                       Field<uint16_t>(kCode[n]), Panel_outset[n]);
    // The caption number is the zero-based output index, matching Out0 to Out6.
    ShowParamCaption(Field<uint16_t>(kTime[n]), FlowPanel_out_time[n],
                     (std::wstring(Tx(kTimeOut)) + std::to_wstring(n)).c_str(), L"s", v);
  }
  ShowParamCaption(flags2, Panel_set_bsk_out2_analog2, Tx(kOut2Terminal), nullptr, v);
  // The current bit is handed over with the texts, so the selection survives the refill.
  FillCombo2(ComboBox_set_bsk_out2_analog2, kAnalog2, kOutput2, PageBit(w2, kBitOut2Terminal) ? 1 : 0);
  TabSheet_speed0->Caption = Tx(kTabSpeed0);
  TabSheet_motbrake->Caption = Tx(kTabBrake);
  TabSheet_pos_freq->Caption = Tx(kTabPosFreq);
  TabSheet_out_time->Caption = Tx(kTabTime);
  ShowParamCaption(Field<uint16_t>(Vc2Fields::kDivisorCountEncoder), Panel_freq_pos_div_out, Tx(kDivisor), nullptr, v);
  ComboBox_freq_pos_div_out->Items->Clear();
  // The items are the powers of two from 1 to 512, and the stored word is the exponent: 3 stands
  // for the divisor 8.
  for (int i = 0; i < 10; ++i) ComboBox_freq_pos_div_out->Items->Add(std::to_wstring(1 << i));
  const uint16_t div = ImageU16(Vc2Fields::kDivisorCountEncoder.offset);
  // Refilling the list dropped the selection. There are ten items, so a stored 10 or more leaves
  // it empty.
  ComboBox_freq_pos_div_out->ItemIndex = div < 10 ? div : -1;
  ShowParamCaption(_VC2.Live.Bytes + Vc2Fields::kOutput.offset, Panel_digital_output_str, Tx(kOutputWord), nullptr, v);
  TabSheet_mot_brake_set->Caption = Tx(kTabBrakeSet);
  TabSheet_mot_brake_ctrl->Caption = Tx(kTabBrakeCtrl);
  ShowParamCaption(flags2, CheckBox_mot_brake_pos_chk, Tx(kBrakeCheck), nullptr, v);
  ShowParamCaption(_VC2.Live.Bytes + Vc2Fields::kChangeOfPosition.offset, Panel_mot_brake_delta_pos_mis_str,
                   Tx(kChangeOfPos), nullptr, v);
  // The time editors keep the captions above; the others show their labels.
  for (const auto& e : Editors()) {
    // An editor counts as a time editor when its host is one of the seven time panels; showing its
    // label would replace the numbered caption set above.
    bool time = false;
    for (TFlowPanel* p : FlowPanel_out_time) time = time || e->Host() == p;
    if (!time) e->ShowCaption(v);
  }
  // Gives the left column half of the sheet, which is what the right-hand panels' position was
  // calculated for.
  Panel_out_col1->Width = TabSheet_out_time->GetWidth() / 2;
}

void TVC2Frame_output::StatePage(uint16_t rights) {
  const void* flag1 = Field<uint16_t>(Vc2Fields::kDriveFlag1);
  const void* flags2 = Field<uint16_t>(Vc2Fields::kSettingFlags2);
  // All seven configuration combos are passed the same flag word, while each function combo is
  // passed its own code word.
  for (int n = 0; n < kOutputs; ++n) {
    ApplyEditRightsPair(flag1, ComboBox_config_out[n], Panel_config_out[n], rights);
    ApplyEditRightsPair(Field<uint16_t>(kCode[n]), ComboBox_outset[n], Panel_outset[n], rights);
  }
  ApplyEditRightsPair(flags2, ComboBox_set_bsk_out2_analog2, Panel_set_bsk_out2_analog2, rights);
  ApplyEditRightsPair(Field<uint16_t>(Vc2Fields::kDivisorCountEncoder), ComboBox_freq_pos_div_out,
                      Panel_freq_pos_div_out, rights);
  ApplyEditRightsEdit(flags2, CheckBox_mot_brake_pos_chk, rights);
}

// Takes over what the drive reports. Parameters are handled when gate.params is set, live values
// when the link is normal. Each difference is merged bit by bit or word by word, and controls are
// touched only where something changed.
void TVC2Frame_output::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (gate.params) {
    uint16_t fresh;
    if (ReadBackU16(Vc2Fields::kDriveFlag1.offset, fresh)) {
      for (int n = 0; n < kOutputs; ++n) {
        const unsigned bit = kConfigBit0 + n;
        // Read again for every output, since an earlier pass may have written it. With an image of
        // 0x0010 and a read-back of 0x0050, bit 4 agrees and bit 6 differs, so only output 2
        // changes and the image becomes 0x0050.
        const uint16_t w = ImageU16(Vc2Fields::kDriveFlag1.offset);
        if (PageBit(w, bit) == PageBit(fresh, bit)) continue;
        // Only bits 4 to 10 are taken over here. The same word carries the analog output signals
        // in bits 12 to 15, which the analog page merges itself.
        SetImageU16(Vc2Fields::kDriveFlag1.offset, PageWithBit(w, bit, PageBit(fresh, bit)));
        ComboBox_config_out[n]->ItemIndex = PageBit(fresh, bit) ? 1 : 0;
        MarkIoPicture();
        ShowConfigWord();
      }
    }
    if (ReadBackU16(Vc2Fields::kSettingFlags2.offset, fresh)) {
      // One copy is carried through both tests, so that the second write keeps the bit changed by
      // the first.
      uint16_t w = ImageU16(Vc2Fields::kSettingFlags2.offset);
      if (PageBit(w, kBitOut2Terminal) != PageBit(fresh, kBitOut2Terminal)) {
        w = PageWithBit(w, kBitOut2Terminal, PageBit(fresh, kBitOut2Terminal));
        SetImageU16(Vc2Fields::kSettingFlags2.offset, w);
        ComboBox_set_bsk_out2_analog2->ItemIndex = PageBit(w, kBitOut2Terminal) ? 1 : 0;
        Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(w);
        MarkIoPicture();
        vc2frame::LayoutRemoteToolbars();
      }
      if (PageBit(w, kBitBrakeCheck) != PageBit(fresh, kBitBrakeCheck)) {
        w = PageWithBit(w, kBitBrakeCheck, PageBit(fresh, kBitBrakeCheck));
        SetImageU16(Vc2Fields::kSettingFlags2.offset, w);
        Panel_flg_mot_brake_pos_chk->Caption = PageHexWord(w);
        ShowOnOffState(CheckBox_mot_brake_pos_chk, Panel_mot_brake_pos_chk_on_off, PageBit(w, kBitBrakeCheck));
      }
    }
    for (int n = 0; n < kOutputs; ++n) {
      // The order of the two tests matters: `fresh` is meaningful only when a read-back was
      // obtained.
      if (!ReadBackU16(CodeOffset(n), fresh) || fresh == Code(n)) continue;
      SetImageU16(CodeOffset(n), fresh);
      // The item index is the code, so a code beyond this output's list clears the selection.
      ComboBox_outset[n]->ItemIndex = fresh < ComboBox_outset[n]->Items->Count() ? fresh : -1;
      MarkIoPicture();
    }
    if (ReadBackU16(Vc2Fields::kDivisorCountEncoder.offset, fresh) &&
        fresh != ImageU16(Vc2Fields::kDivisorCountEncoder.offset)) {
      SetImageU16(Vc2Fields::kDivisorCountEncoder.offset, fresh);
      // The limit is the number of divisors that TextsPage adds.
      ComboBox_freq_pos_div_out->ItemIndex = fresh < 10 ? fresh : -1;
    }
  }
  if (!gate.linkNormal) return;
  if (TakeLiveWord(*this, Vc2Fields::kOutput, shownOutputs_))
    Panel_digital_output_dat->Caption = OutputStatesText(shownOutputs_);
  if (TakeLiveWord(*this, Vc2Fields::kChangeOfPosition, shownDelta_))
    Panel_mot_brake_delta_pos_mis_dat->Caption = std::to_wstring(shownDelta_);
}

// The model is asked on each call, so the polled list follows a change of model.
PageWatchList* TVC2Frame_output::PolledList() { return LargeModel() ? &g_listB : &g_listA; }

// Both lists are resolved because PolledList may hand out either one.
void TVC2Frame_output::ResolveLists() {
  g_listA.Resolve();
  g_listB.Resolve();
}

// ---- handlers --------------------------------------------------------------------------

void TVC2Frame_output::ComboBox_outsetChange(int output) {
  if (!Ready()) return;
  const int item = ComboBox_outset[output]->ItemIndex;
  if (item < 0) return;
  const uint16_t code = static_cast<uint16_t>(item);
  // Any other output holding the same switch function gives it up before this one takes it.
  ReleaseSwitchFunction(output, code);
  SetImageU16(CodeOffset(output), code);
  MarkIoPicture();
  ShowFunctionTab(code);
  // Sending comes after the image is updated, as the call is given just an offset and no value.
  SendIfLive(CodeOffset(output));
}

void TVC2Frame_output::ComboBox_config_outChange(int output) {
  if (!Ready()) return;
  const int item = ComboBox_config_out[output]->ItemIndex;
  if (item < 0) return;
  const uint16_t w = PageWithBit(ImageU16(Vc2Fields::kDriveFlag1.offset), kConfigBit0 + output, item == 1);
  SetImageU16(Vc2Fields::kDriveFlag1.offset, w);
  ShowConfigWord();
  MarkIoPicture();
  // The function tab is opened only when the output is put back on its function; under the
  // fieldbus its code is not what drives it.
  if (item == 0) ShowFunctionTab(Code(output));
  SendIfLive(Vc2Fields::kDriveFlag1.offset);
}

void TVC2Frame_output::ComboBox_set_bsk_out2_analog2Change(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_set_bsk_out2_analog2->ItemIndex;
  if (item < 0) return;
  const uint16_t w = PageWithBit(ImageU16(Vc2Fields::kSettingFlags2.offset), kBitOut2Terminal, item == 1);
  SetImageU16(Vc2Fields::kSettingFlags2.offset, w);
  Panel_var_flg_set_bsk_out2_analog2->Caption = PageHexWord(w);
  // In other views the edit ends with the image and the hex text; toolbars, picture and sending
  // concern view 0.
  if (ViewIndex != 0) return;
  SendIfLive(Vc2Fields::kSettingFlags2.offset);
  vc2frame::LayoutRemoteToolbars();
  MarkIoPicture();
}

void TVC2Frame_output::CheckBox_mot_brake_pos_chkClick(TObject*) {
  // Also ignores a click that arrives while the box is disabled.
  if (!Ready() || !CheckBox_mot_brake_pos_chk->GetEnabled()) return;
  const bool on = ReadOnOffState(CheckBox_mot_brake_pos_chk, Panel_mot_brake_pos_chk_on_off);
  const uint16_t w = PageWithBit(ImageU16(Vc2Fields::kSettingFlags2.offset), kBitBrakeCheck, on);
  SetImageU16(Vc2Fields::kSettingFlags2.offset, w);
  Panel_flg_mot_brake_pos_chk->Caption = PageHexWord(w);
  SendIfLive(Vc2Fields::kSettingFlags2.offset);
}

void TVC2Frame_output::ComboBox_freq_pos_div_outChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_freq_pos_div_out->ItemIndex;
  if (item < 0) return;
  // The item index is stored as it is, being the exponent: the entry 256 is item 8 and is stored
  // as 8.
  SetImageU16(Vc2Fields::kDivisorCountEncoder.offset, static_cast<uint16_t>(item));
  SendIfLive(Vc2Fields::kDivisorCountEncoder.offset);
}

// Shows the values of the editors on the given panels again, matching them by host. PageReady is
// lowered meanwhile so that handlers which test Ready() do not take this for user input. Setting
// it to 1 afterwards restores the former state, because the method returns at once when the page
// is not ready.
void TVC2Frame_output::ReshowEditors(std::initializer_list<TWinControl*> hosts) {
  if (!Ready()) return;
  Unit()->PageReady = 0;
  for (const auto& e : Editors())
    for (TWinControl* h : hosts)
      if (e->Host() == h) e->ShowValue();
  Unit()->PageReady = 1;
}

void TVC2Frame_output::TabSheet_speed0Show(TObject*) { ReshowEditors({FlowPanel_vel0set_win, FlowPanel_vel0set_dtime}); }
void TVC2Frame_output::TabSheet_mot_brake_setShow(TObject*) {
  ReshowEditors({FlowPanel_time_brake_on, FlowPanel_time_brake_off, FlowPanel_decel, FlowPanel_vel_brake_on,
                 FlowPanel_brake_cor_offset});
}
void TVC2Frame_output::TabSheet_mot_brake_ctrlShow(TObject*) {
  ReshowEditors({FlowPanel_mot_brake_pos, FlowPanel_mot_brake_pos_warning, FlowPanel_mot_brake_limite_cor});
}
// Opening the outer brake sheet renews the editors of both inner sheets, whichever of them is in
// front.
void TVC2Frame_output::TabSheet_motbrakeShow(TObject*) {
  ReshowEditors({FlowPanel_time_brake_on, FlowPanel_time_brake_off, FlowPanel_decel, FlowPanel_vel_brake_on,
                 FlowPanel_brake_cor_offset, FlowPanel_mot_brake_pos, FlowPanel_mot_brake_pos_warning,
                 FlowPanel_mot_brake_limite_cor});
}
void TVC2Frame_output::TabSheet_out_timeShow(TObject*) {
  // The panels are listed one by one, so a change of kOutputs has to be made here as well.
  ReshowEditors({FlowPanel_out_time[0], FlowPanel_out_time[1], FlowPanel_out_time[2], FlowPanel_out_time[3],
                 FlowPanel_out_time[4], FlowPanel_out_time[5], FlowPanel_out_time[6]});
}

// ---- the unit --------------------------------------------------------------------------

namespace Vc2frm_output {
PageUnit& Unit() { return g_unit; }
PageWatchList& ListA() { return g_listA; }
PageWatchList& ListB() { return g_listB; }

void PageCreate(uint8_t view, TWinControl* host) {
  g_unit.PageCreate(view, host);
  TVC2Frame_output* f = VC2Frame_output(view);
  // Without a frame for this view there are no tabs to open, and PageReady is left as the unit set
  // it.
  if (!f) return;
  // The first tabs open; their show handlers wait for the page to be ready.
  g_unit.PageReady = 0;
  f->PageControl_output->ActivePage = f->TabSheet_speed0;
  f->PageControl_mot_brake_par->ActivePage = f->TabSheet_mot_brake_set;
  // Raised only after both tabs are chosen. From here on opening a sheet renews its editors and
  // the change handlers accept input.
  g_unit.PageReady = 1;
}
uint8_t PageDestroy(uint8_t view) { return g_unit.PageDestroy(view); }
void PageLoad(uint8_t view) { g_unit.PageLoad(view); }
void PageTexts(uint8_t view) { g_unit.PageTexts(view); }
void PageState(uint16_t rights) { g_unit.PageState(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) { g_unit.PageSize(view, info); }
}  // namespace Vc2frm_output
