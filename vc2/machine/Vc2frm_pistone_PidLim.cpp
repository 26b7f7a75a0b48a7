/*
 * Builds the page around an editor whose field is not fixed: Binding picks offset, decimals and
 * maximum from the control source and a settings word, CreateEditors makes the editor on that
 * choice, and BindCurrentLimit moves it when the choice changes. The regulator's enable is one bit
 * in a word that other pages also edit, so the refresh merges just that bit into the image.
 * CreateEditors has to run before LoadPage, which uses the editor pointer unchecked.
 */
#include "vc2/machine/Vc2frm_pistone_PidLim.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"

namespace {

using namespace Vc2Fields;

using namespace vc2cyl;

const LangText4 kPidLimits = {{L"Pid-Limiti", L"Pid-Limits", L"PID-Limites", L"PID-限制"}};
const LangText4 kRegulator = {
    {L"Regolatore pressione", L"Pressure regulator", L"Régulateur de pression", L"压力调节器"}};
const LangText4 kEnable = {{L"Abilita regolatore pressione", L"Enable pressure regulator",
                            L"Activer le régulateur de pression", L"启用压力调节器"}};

const uint32_t kFlags = kServoCylinderFlags.offset;

// Polled under control sources 2 and 3. It adds kMaxCurrent to the fields of g_std, so a field
// needed under every source belongs in both lists.
Vc2WatchList g_can{PageImg(kSettingFlags2), PageImg(kServoCylinderFlags),
                   PageImg(kCurrentLimit),  PageImg(kMaxCurrent),
                   PageImg(kPressKp),       PageImg(kPressKi)};
Vc2WatchList g_std{PageImg(kSettingFlags2), PageImg(kServoCylinderFlags), PageImg(kCurrentLimit), PageImg(kPressKp),
                   PageImg(kPressKi)};
PageUnit g_unit{"Vc2frm_pistone_PidLim", MakePageFrame<TVC2Frame_pistone_PidLim>, {&g_std, &g_can}};

// Any source other than 2 or 3, 0 included, leads to g_std.
bool IsCan(uint16_t cs) { return cs == 2 || cs == 3; }

}  // namespace

TVC2Frame_pistone_PidLim::TVC2Frame_pistone_PidLim(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 220, kVc2PageLine) {
  GroupBox_PidLim = NewTitleGroup(Panel_frm, 16);
  FlowPanel_limite_corrente = NewFieldPanel(GroupBox_PidLim, kFieldHeight);
  FlowPanel_limite_corrente->Align = alNone;
  FlowPanel_limite_corrente->SetBounds(kGroupLeft + 8, 24, kInnerWidth, kFieldHeight);

  GroupBox_Reg_PID_pistone = Vc2CylinderCheckGroup(*this, GroupBox_PidLim, 24 + kFieldHeight + 8, Panel_enable_pid,
                                                   CheckBox_enable_pid_pressione, Panel_enable_pid_pressione_on_off,
                                                   Panel_flg_enable_pid_pressione, FlowPanel_press_kp, FlowPanel_press_ki);

  // The check box exists only after Vc2CylinderCheckGroup has filled the member, so the handler is
  // bound last.
  CheckBox_enable_pid_pressione->OnClick = Bind(this, &TVC2Frame_pistone_PidLim::CheckBox_enable_pid_pressioneClick);
}

// A view other than 0 passes source 0, so a change of the drive's control source cannot move its
// field. The settings word counts in both cases.
CurrentLimitField TVC2Frame_pistone_PidLim::Binding() const {
  const uint16_t source = ViewIndex == 0 ? PageControlSource(0) : 0;
  return CurrentLimitBinding(source, ImageU16(kSettingFlags2.offset));
}

void TVC2Frame_pistone_PidLim::CreateEditors() {
  const CurrentLimitField b = Binding();
  MemoCurrentLimit =
      AddEditor<uint16_t>(FlowPanel_limite_corrente, Field<uint16_t>(b.offset), b.maximum, 0, b.decimals, 70);
  MemoKp = AddEditor<uint16_t>(FlowPanel_press_kp, kPressKp, 70);
  MemoKi = AddEditor<uint16_t>(FlowPanel_press_ki, kPressKi, 70);
}

// Keeps the editor and points it at another field. Bind comes first because the caption and the
// value are then shown for the new field. It takes the decimals before the limits, whereas
// AddEditor takes them after.
void TVC2Frame_pistone_PidLim::BindCurrentLimit() {
  const CurrentLimitField b = Binding();
  MemoCurrentLimit->Bind(Field<uint16_t>(b.offset), b.decimals, b.maximum, 0);
  MemoCurrentLimit->ShowCaption(ViewIndex);
  MemoCurrentLimit->ShowValue();
}

void TVC2Frame_pistone_PidLim::ShowRegulator() {
  ShowOnOffState(CheckBox_enable_pid_pressione, Panel_enable_pid_pressione_on_off,
                 PageBit(ImageU16(kFlags), kCylRegulatorBit));
  Panel_flg_enable_pid_pressione->Caption = PageHexWord(ImageU16(kFlags));
}

void TVC2Frame_pistone_PidLim::LoadPage() {
  BindCurrentLimit();
  ShowRegulator();
}

void TVC2Frame_pistone_PidLim::TextsPage() {
  GroupBox_PidLim->Caption = Tx(kPidLimits);
  GroupBox_Reg_PID_pistone->Caption = Tx(kRegulator);
  ShowParamCaption(Field<uint16_t>(kFlags), CheckBox_enable_pid_pressione, Tx(kEnable), nullptr, ViewIndex);
}

void TVC2Frame_pistone_PidLim::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(kFlags), CheckBox_enable_pid_pressione, rights);
}

void TVC2Frame_pistone_PidLim::CheckBox_enable_pid_pressioneClick(TObject*) {
  FlagCheckClicked(*this, kFlags, CheckBox_enable_pid_pressione, Panel_enable_pid_pressione_on_off, kCylRegulatorBit,
                   [this] { Panel_flg_enable_pid_pressione->Caption = PageHexWord(ImageU16(kFlags)); });
}

PageWatchList* TVC2Frame_pistone_PidLim::PolledList() { return IsCan(PageControlSource(0)) ? &g_can : &g_std; }

void TVC2Frame_pistone_PidLim::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.params) return;
  uint16_t fresh;
  // fresh has no initial value and may be read only once ReadBackU16 has returned true, which the
  // order of the && ensures. Only bit 9 is compared and copied: with 0x0300 in the image and
  // 0x0001 read back, the image becomes 0x0100, and the differences in bits 0 and 8 stay.
  if (ReadBackU16(kFlags, fresh) && PageBit(fresh, kCylRegulatorBit) != PageBit(ImageU16(kFlags), kCylRegulatorBit)) {
    SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), kCylRegulatorBit, PageBit(fresh, kCylRegulatorBit)));
    ShowRegulator();
  }
  // A gain that has no read-back yet is skipped. The 2 is the byte size of these uint16_t fields.
  for (MemoUpDwx<uint16_t>* m : {MemoKp, MemoKi})
    if (const void* rb = ReadBack(m->Field)) m->SyncValue(m->Field, rb, 2);
  // The current limit stays out of the loop above because its field itself can change; the helper
  // gets BindCurrentLimit as the way to rebind the editor.
  Vc2FollowCurrentLimit(*this, MemoCurrentLimit, [this] { BindCurrentLimit(); });
}

namespace Vc2frm_pistone_PidLim {
PageWatchList& ListCan() { return g_can; }
PageWatchList& ListStd() { return g_std; }
}  // namespace Vc2frm_pistone_PidLim

PAGE_UNIT_CALLBACKS(Vc2frm_pistone_PidLim, g_unit)
