/*
 * Shows one enable bit of a shared flag word, that whole word in hexadecimal, and two numeric
 * editors. The image is the common ground: LoadPage paints from it, a click changes the bit in it,
 * and a refresh takes that bit into it from the drive. The hexadecimal text is made anew from the
 * image after such a change, so the two stay in step.
 */
#include "vc2/pages/motor/Vc2frm_ObserverPos.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/SwitchRow.h"

namespace {

const LangText4 kTitle = {{L"Observer posizione", L"Position observer", L"Observateur de position", L"位置观测器"}};
const LangText4 kEnable = {{L"Abilita", L"Enable", L"Activer", L"始能"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kGain), PageImg(Vc2Fields::kBandwidth), PageImg(Vc2Fields::kDriveFlag2)};
PageUnit g_unit{"Vc2frm_ObserverPos", MakePageFrame<TVC2Frame_ObserverPos>, {&g_watch}};

// The page edits this bit alone; the other bits of the word are displayed but not changed here.
constexpr unsigned kBit = 0;
const uint32_t kFlags = Vc2Fields::kDriveFlag2.offset;

}  // namespace

TVC2Frame_ObserverPos::TVC2Frame_ObserverPos(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 400, 321, kVc2PageLine) {
  GroupBox_ObserverPos = NewTitleGroup(Panel_frm, 16);
  Panelx1 = NewSwitchRow(*this, GroupBox_ObserverPos, 0, 380, 262, CheckBox_enable_ObserverPos, Panel_ObserverPos_off,
                         Panel_par_cm_var_flg_dat);
  // A placeholder until TextsPage puts in the caption of the chosen language.
  CheckBox_enable_ObserverPos->Caption = L"Abilita";
  CheckBox_enable_ObserverPos->OnClick = Bind(this, &TVC2Frame_ObserverPos::CheckBox_enable_ObserverPosClick);
  FlowPanel_observ_pos_gain = NewFieldPanel(GroupBox_ObserverPos, 34);
  FlowPanel_observ_pos_gain->Caption = L"Observ Gain";
  FlowPanel_observ_pos_bpHz = NewFieldPanel(GroupBox_ObserverPos, 34);
  FlowPanel_observ_pos_bpHz->Caption = L"BandWith";
}

void TVC2Frame_ObserverPos::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_observ_pos_gain, Vc2Fields::kGain, 0);
  AddEditor<uint16_t>(FlowPanel_observ_pos_bpHz, Vc2Fields::kBandwidth, 0);
}

void TVC2Frame_ObserverPos::LoadPage() {
  const uint16_t flags = ImageU16(kFlags);
  ShowOnOffState(CheckBox_enable_ObserverPos, Panel_ObserverPos_off, PageBit(flags, kBit));
  Panel_par_cm_var_flg_dat->Caption = PageHexWord(flags);
}

void TVC2Frame_ObserverPos::TextsPage() {
  GroupBox_ObserverPos->Caption = Tx(kTitle);
  ShowParamCaption(Field<uint16_t>(kFlags), CheckBox_enable_ObserverPos, Tx(kEnable), nullptr, ViewIndex);
}

void TVC2Frame_ObserverPos::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(kFlags), CheckBox_enable_ObserverPos, rights);
}

void TVC2Frame_ObserverPos::CheckBox_enable_ObserverPosClick(TObject*) {
  // The lambda goes along so that the hexadecimal text can be made again from the image once the
  // bit has been changed there.
  FlagCheckClicked(*this, kFlags, CheckBox_enable_ObserverPos, Panel_ObserverPos_off, kBit,
                   [this] { Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(kFlags)); });
}

void TVC2Frame_ObserverPos::PageRefresh(const PageRefreshGate& gate) {
  // The base class refreshes whatever the gate says; the flag word below waits for gate.params.
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Only the enable bit is taken; the check box runs no handler here.
  if (FlagCheckTakeBit(*this, kFlags, CheckBox_enable_ObserverPos, Panel_ObserverPos_off, kBit))
    Panel_par_cm_var_flg_dat->Caption = PageHexWord(ImageU16(kFlags));
}

PAGE_UNIT_CALLBACKS(Vc2frm_ObserverPos, g_unit)
