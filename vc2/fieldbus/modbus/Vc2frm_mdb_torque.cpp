/*
 * Lets the user pick the torque reference source and the role of analog input 1, each held as one
 * bit of a shared word, and edit the values behind them. The constructor builds the widgets,
 * CreateEditors attaches editors and bit lists to them, and LoadPage brings the lists and the tab
 * in line with the view's image. After that the tab follows the source bit, whether the user or a
 * refresh changed it.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_torque.h"

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldBusTexts.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtAnalog = paramtext::kAnalog;
const LangText4 kTxtInside = paramtext::kInside;
const LangText4 kTxtSetAn1 = {{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入 An1"}};
// Entry 0 is the text for a clear bit; entries 1 and 2 are alternatives for a set bit, chosen by
// drive model in FillInput6.
const LangText4 kAn1Roles[3] = {
    {{L"Analogico 1", L"Analog 1", L"Analogique 1", L"模拟 1"}},
    {{L"In. Digitale 6", L"Digital Input 6", L"Entrée numérique 6", L"数字输入 6"}},
    {{L"In. Digitale 8", L"Digital Input 8", L"Entrée numérique 8", L"数字输入 8"}},
};
const LangText4 kTxtMeasured = {{L"Coppia misurata", L"Measured torque", L"Couple mesuré", L"测量转矩"}};

// Bit numbers, not masks: CreateEditors shifts them into the masks 1 and 4, while PageBit takes
// the number itself.
constexpr unsigned kSourceBit = 0;
constexpr unsigned kAn1Bit = 2;
constexpr uint16_t kEtherNetIp = 6;

Vc2WatchList g_watch{PageImg(kType_5364),    PageImg(kDriveFlag1),    PageImg(kMaximumTorqueValue),
                     PageImg(kTorqueOffset), PageImg(kInsideTorque), PageLive(kTorqueActualValue)};
PageUnit g_unit{"Vc2frm_mdb_torque", MakePageFrame<TVC2Frame_mdb_torque>, {&g_watch}};

constexpr int kRow = 30;

void LayoutRemote() {
  vc2frame::LayoutRemoteToolbars();
}

}  // namespace

TVC2Frame_mdb_torque::TVC2Frame_mdb_torque(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 520, 330, kVc2PageLine) {
  GroupBox_rif_torque = NewTitleGroup(Panel_frm, 16);
  Panel_tipo_coppia = NewComboRow(GroupBox_rif_torque, 2, 500, kRow, 190, 60, ComboBox_rif_coppia,
                                  Panel_par_cm_trq_flg_dat_rif_torque);
  Panel_tipo_coppia->SetTop(24);
  Panel_tipo_coppia->Align = alTop;
  Panel_set_type_input_6 = NewComboRow(GroupBox_rif_torque, 2, 500, kRow, 190, 60, ComboBox_set_type_input_6,
                                       Panel_flgx_set_type_input_6);
  // Both rows are aligned to the top, so the larger Top, 24 + 30 = 54, keeps this one below the
  // source row.
  Panel_set_type_input_6->SetTop(24 + kRow);
  Panel_set_type_input_6->Align = alTop;
  Panel_torque_actual_value_str = NewRowPanel(GroupBox_rif_torque, kRow);
  Panel_torque_actual_value_str->Align = alBottom;
  Panel_prf_torque_actual_value_dat = NewValuePanel(this, Panel_torque_actual_value_str, 80);
  // Fills the tab members inherited from TorqueSourceTabs, so it has to run before the OnShow
  // handlers are bound below.
  NewTorqueSourceTabs(*this, GroupBox_rif_torque, kRow, *this);
  TabSheet_Analog->OnShow = Bind(this, &TVC2Frame_mdb_torque::TabSheet_AnalogShow);
  TabSheet_Interna->OnShow = Bind(this, &TVC2Frame_mdb_torque::TabSheet_InternaShow);
  // The live value counts tenths of a percent, so a raw 1000 reads 100.0.
  AddLiveDisplay(Panel_prf_torque_actual_value_dat, PageLive(kTorqueActualValue), PageShow::Scaled, 10, 1);
}

void TVC2Frame_mdb_torque::CreateEditors() {
  // The order of these three calls matters: the tab handlers reach the editors by index, 0 and 1
  // for the analog tab and 2 for the internal one. An editor inserted before them would make the
  // handlers show the wrong values.
  AddEditor<uint16_t>(FlowPanel_coppia_analog_FS, kMaximumTorqueValue, 60);
  AddEditor<int16_t>(FlowPanel_coppia_analog_Offset, kTorqueOffset, 60);
  AddEditor<int16_t>(FlowPanel_coppia_interna, kInsideTorque, 60);
  const PageComboItems sources{&fieldbustext::kTorqueSources[0], &fieldbustext::kTorqueSources[1]};
  Source = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_rif_coppia, kType_5364.offset, 1u << kSourceBit,
                                                      sources, nullptr, Panel_par_cm_trq_flg_dat_rif_torque,
                                                      Panel_tipo_coppia));
  Source->OnUserChange = [this] { ShowSourceTab(); };
  // Items by drive model (FillInput6).
  An1Role = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_set_type_input_6, kDriveFlag1.offset,
                                                       1u << kAn1Bit, PageComboItems{}, nullptr,
                                                       Panel_flgx_set_type_input_6, Panel_set_type_input_6));
  // The remote bands are laid out again only for a change made in view 0.
  An1Role->OnUserChange = [this] {
    if (ViewIndex == 0) LayoutRemote();
  };
}

// Rebuilds both items and then selects by the image bit, since clearing the list also drops its
// selection. For example, model 3 with bit 2 set gets "Analog 1" and "Digital Input 8", with item
// 1 selected; model 1 would get "Digital Input 6" as the second item.
void TVC2Frame_mdb_torque::FillInput6() {
  const unsigned model = Vc2DriveModel();
  ComboBox_set_type_input_6->Items->Clear();
  ComboBox_set_type_input_6->Items->Add(Tx(kAn1Roles[0]));
  ComboBox_set_type_input_6->Items->Add(Tx(kAn1Roles[model == 2 || model == 3 ? 2 : 1]));
  ComboBox_set_type_input_6->ItemIndex = PageBit(ImageU16(kDriveFlag1.offset), kAn1Bit) ? 1 : 0;
}

void TVC2Frame_mdb_torque::ShowSourceTab() {
  const int tab = PageBit(ImageU16(kType_5364.offset), kSourceBit) ? 1 : 0;
  // The page is assigned only when it differs, so a tab that is already right is left alone.
  if (PageControl_rif_coppia->ActivePageIndex() != tab) PageControl_rif_coppia->ActivePageIndex = tab;
}

void TVC2Frame_mdb_torque::LoadPage() {
  // Decided at each load from the bus type of the view's slot, as the same page serves several
  // buses.
  Panel_set_type_input_6->Visible = DevBusTypeOfSlot(ViewIndex) != kEtherNetIp;
  FillInput6();
  ShowSourceTab();
}

void TVC2Frame_mdb_torque::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_rif_torque->Caption = Tx(fieldbustext::kTorqueReference);
  TabSheet_Analog->Caption = Tx(kTxtAnalog);
  TabSheet_Interna->Caption = Tx(kTxtInside);
  ShowParamCaption(Field<uint16_t>(kType_5364), Panel_tipo_coppia, Tx(kFbTxtType), nullptr, v);
  ShowParamCaption(Field<uint16_t>(kDriveFlag1), Panel_set_type_input_6, Tx(kTxtSetAn1), nullptr, v);
  // The items are translated texts, so a language change has to rebuild the list as well as the
  // captions.
  FillInput6();
  ShowParamCaption(_VC2.Live.Bytes + kTorqueActualValue.offset, Panel_torque_actual_value_str, Tx(kTxtMeasured), L"%",
                   v);
}

void TVC2Frame_mdb_torque::PageRefresh(const PageRefreshGate& gate) {
  // Both choices are read before the base refresh, which can bring in new values from the drive;
  // read afterwards, old and new would be equal and no change would be noticed. The null checks
  // cover a refresh before CreateEditors has set the pointers.
  const uint16_t source = Source ? Source->Bits() : 0;
  const uint16_t an1 = An1Role ? An1Role->Bits() : 0;
  TPageFrame::PageRefresh(gate);
  // The drive's choices move the tab and the remote bands as the user's do;
  // otherwise the tab the user looks at stays.
  if (Source && Source->Bits() != source) ShowSourceTab();
  if (An1Role && An1Role->Bits() != an1) LayoutRemote();
}

void TVC2Frame_mdb_torque::TabSheet_AnalogShow(TObject*) {
  // The indexes below need the editors made by CreateEditors, so a show event that comes before
  // the page is ready is dropped.
  if (!Ready()) return;
  Editors()[0]->ShowValue();
  Editors()[1]->ShowValue();
}

void TVC2Frame_mdb_torque::TabSheet_InternaShow(TObject*) {
  if (!Ready()) return;
  Editors()[2]->ShowValue();
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_torque, g_unit)
