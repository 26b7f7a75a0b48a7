/*
 * Edits a filter time through an editor and one bit of a shared flags word through a check box. A
 * click travels from the box to the image, then to the hexadecimal text and the diagram, and last
 * to the drive. A refresh goes the other way, from the read-back copy to the image and the
 * controls. Both paths merge only this page's bit into the image's word, so the other bits stay as
 * the image holds them.
 */
#include "vc2/pages/Vc2frm_FPB_iq.h"

#include "core/forms/ParamDisplay.h"
#include "vc2/main/Vc2ControlDiagrams.h"

namespace {

const LangText4 kTitle = {{L"Filtro Iq", L"Iq Filter", L"Filtre Iq", L"Iq 滤波器"}};
const LangText4 kEnable = {{L"Abilita Filtro Iq", L"Enable Filter Iq", L"Activer Filtre Iq", L"始能Iq滤波器"}};

Vc2WatchList g_watch{Vc2Img(Vc2Fields::kTimeFilterIq), Vc2Img(Vc2Fields::kDriveFlag1)};
Vc2PageUnit g_unit{"Vc2frm_FPB_iq", Vc2MakeFrame<TVC2Frame_FPB_iq>, {&g_watch}};

// A bit number, not a mask: flags 0x0005 with the filter switched on become 0x0007.
constexpr unsigned kBit = 1;

}  // namespace

TVC2Frame_FPB_iq::TVC2Frame_FPB_iq(TComponent* owner, uint8_t view) : TVC2PageFrame(owner, view, 418, 321) {
  GroupBox_FPB_iq = NewTitleGroup(Panel_frm, 16);
  Panelx1 = new TPanel(this);
  Panelx1->Parent = GroupBox_FPB_iq;
  Panelx1->SetBounds(2, 0, 400, 34);
  Panelx1->Align = alTop;
  Panelx1->BevelOuter = bvNone;
  Panelx1->Caption = L"";
  CheckBox_enable_FPB_iq = new TCheckBox(this);
  CheckBox_enable_FPB_iq->Parent = Panelx1;
  CheckBox_enable_FPB_iq->SetBounds(6, 8, 250, 18);
  CheckBox_enable_FPB_iq->Font->Name = L"Arial";
  CheckBox_enable_FPB_iq->Font->Height = -13;
  CheckBox_enable_FPB_iq->OnClick = Bind(this, &TVC2Frame_FPB_iq::CheckBox_enable_FPB_iqClick);
  Panel_FPB_iq_off = new TPanel(this);
  Panel_FPB_iq_off->Parent = Panelx1;
  Panel_FPB_iq_off->SetBounds(272, 7, 40, 20);
  Panel_FPB_iq_off->BevelOuter = bvNone;
  Panel_FPB_iq_off->Font->Name = L"Arial";
  Panel_FPB_iq_off->Font->Height = -13;
  Panel_FPB_iq_off->Font->Style = TFontStyles() << fsBold;
  Panel_FPB_iq_off->Caption = L"";
  Panel_par_cm_var_flg_dat = NewFlagPanel(Panelx1, 53);
  Panel_par_cm_var_flg_dat->SetBounds(320, 7, 53, 20);
  FlowPanel_time_FPB_iq = NewFieldPanel(GroupBox_FPB_iq, 34);
}

void TVC2Frame_FPB_iq::CreateEditors() {
  // The time has an editor of its own, so the load, click and refresh code below handles the flag
  // alone.
  MemoTime = AddEditor<uint16_t>(FlowPanel_time_FPB_iq, Vc2Fields::kTimeFilterIq, 0);
}

void TVC2Frame_FPB_iq::LoadPage() {
  const uint16_t flags = ImageU16(Vc2Fields::kDriveFlag1.offset);
  ShowOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off, Vc2Bit(flags, kBit));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(flags);
}

void TVC2Frame_FPB_iq::TextsPage() {
  GroupBox_FPB_iq->Caption = Tx(kTitle);
  ShowParamCaption(Field<uint16_t>(Vc2Fields::kDriveFlag1), CheckBox_enable_FPB_iq, Tx(kEnable), nullptr, ViewIndex);
}

void TVC2Frame_FPB_iq::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(Vc2Fields::kDriveFlag1), CheckBox_enable_FPB_iq, rights);
}

void TVC2Frame_FPB_iq::CheckBox_enable_FPB_iqClick(TObject*) {
  // Keeps out changes the page makes to its own box, which would otherwise be taken for a user's
  // click, and clicks on a box the edit rights have disabled.
  if (!Ready() || !CheckBox_enable_FPB_iq->Enabled) return;
  const uint16_t flags = ImageU16(Vc2Fields::kDriveFlag1.offset);
  // The image must hold the new word before SendIfLive runs, since that call is given only the
  // offset and no value.
  SetImageU16(Vc2Fields::kDriveFlag1.offset,
              Vc2WithBit(flags, kBit, ReadOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off)));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(ImageU16(Vc2Fields::kDriveFlag1.offset));
  RedrawControlBlockDiagram();
  SendIfLive(Vc2Fields::kDriveFlag1.offset);
}

void TVC2Frame_FPB_iq::PageRefresh(const Vc2RefreshGate& gate) {
  // Runs before the gate test, so the base frame's refresh is not held back by this page's early
  // returns.
  TVC2PageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // Shown and kept, not sent back: the check box runs no handler here.
  uint16_t fresh;
  // fresh has a value only when the read succeeds; otherwise image and controls stay as they are.
  if (!ReadBackU16(Vc2Fields::kDriveFlag1.offset, fresh)) return;
  const uint16_t flags = ImageU16(Vc2Fields::kDriveFlag1.offset);
  // Only bit 1 counts: fresh 0x0006 against 0x0004 in the image is taken, fresh 0x0003 against
  // 0x0002 is not.
  if (Vc2Bit(fresh, kBit) == Vc2Bit(flags, kBit)) return;
  SetImageU16(Vc2Fields::kDriveFlag1.offset, Vc2WithBit(flags, kBit, Vc2Bit(fresh, kBit)));
  ShowOnOffState(CheckBox_enable_FPB_iq, Panel_FPB_iq_off, Vc2Bit(fresh, kBit));
  Panel_par_cm_var_flg_dat->Caption = Vc2HexWord(ImageU16(Vc2Fields::kDriveFlag1.offset));
  RedrawControlBlockDiagram();
}

VC2_PAGE_CALLBACKS(Vc2frm_FPB_iq, g_unit)
