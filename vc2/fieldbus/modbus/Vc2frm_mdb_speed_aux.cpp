#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_aux.h"

#include <mutex>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

using namespace Vc2Fields;

const LangText4 kAuxSpeed = {{L"Velocità Aux", L"Aux Speed", L"Vitesse aux.", L"辅助速度"}};
const LangText4 kSetAn2 = {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入 An2"}};
const LangText4 kAnalog2 = {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟 2"}};
const wchar_t* const kDigitalInput[4] = {L"In. Digitale ", L"Digital Input ", L"Entrée numérique ", L"数字输入 "};
const LangText4 kEnable = {{L"Abilita", L"Enable", L"Activer", L"启用"}};
const LangText4 kTypes[3] = {{{L"Velocità Analogica", L"Analog Speed", L"Vitesse analogique", L"模拟速度"}},
                             {{L"Velocità  Interna", L"Inside Speed", L"Vitesse interne", L"内部速度"}},
                             {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限值"}}};
const LangText4 kTabs[3] = {{{L"Analogica", L"Analog", L"Analogique", L"模拟"}},
                            {{L"Interna", L"Inside", L"Interne", L"内部"}},
                            {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限值"}}};

constexpr unsigned kEnableBit = 2;
constexpr unsigned kAn2Bit = 3;
const uint32_t kType = kType_1594.offset;
const uint32_t kFlags3 = kDriveFlag3.offset;
const uint32_t kFlags1 = kDriveFlag1.offset;

Vc2WatchList g_analog{Vc2Img(kType_1594), Vc2Img(kDriveFlag1), Vc2Img(kMaximumSpeed_1556), Vc2Img(kSpeedOffset_1560),
                      Vc2Img(kDriveFlag3)};
// The type is read once; a second entry of it would only lengthen the request.
Vc2WatchList g_internal{Vc2Img(kType_1594), Vc2Img(kDriveFlag1), Vc2Img(kInsideSpeed), Vc2Img(kDriveFlag3)};
Vc2WatchList g_torque{Vc2Img(kType_1594), Vc2Img(kDriveFlag1), Vc2Img(kMaxTorqueLimit), Vc2Img(kTorqueLimitOffset),
                      Vc2Img(kDriveFlag3)};
Vc2PageUnit g_unit{"Vc2frm_mdb_speed_aux", Vc2MakeFrame<TVC2Frame_mdb_speed_aux>, {&g_analog, &g_internal, &g_torque}};

TPanel* Plain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  return NewPlainPanel(owner, parent, left, top, width, height);
}

// The main frame compares the outputs byte with the one it drew last: the
// complement makes it redraw its input and output images on its next run.
void MarkInOutImagesForRedraw() {
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  Vc2FrameState.StatusShadow.Byte2 = static_cast<uint8_t>(~_VC2.Status.Byte2);
}

int TypeItem(uint16_t type) { return type < 3 ? type : -1; }

}  // namespace

TVC2Frame_mdb_speed_aux::TVC2Frame_mdb_speed_aux(TComponent* owner, uint8_t view)
    : TVC2PageFrame(owner, view, 443, 326) {
  GroupBox_rif_speed = NewTitleGroup(Panel_frm, 16);
  TPanel* unusedFlag = nullptr;
  Panel_tipo_aux_speed = NewComboRow(GroupBox_rif_speed, 6, 425, 28, 180, 1, ComboBox_rif_aux_vel, unusedFlag);
  unusedFlag->Visible = false;
  Panel_tipo_aux_speed->Top = 22;
  ComboBox_rif_aux_vel->OnChange = Bind(this, &TVC2Frame_mdb_speed_aux::ComboBox_rif_aux_velChange);
  for (const LangText4& t : kTypes) ComboBox_rif_aux_vel->Items->Add(t.Text[0]);

  Panel_enable_aux = Plain(this, GroupBox_rif_speed, 6, 52, 425, 26);
  CheckBox_enable_aux_speed = new TCheckBox(this);
  CheckBox_enable_aux_speed->Parent = Panel_enable_aux;
  CheckBox_enable_aux_speed->SetBounds(2, 4, 240, 18);
  CheckBox_enable_aux_speed->Font->Name = L"Arial";
  CheckBox_enable_aux_speed->Font->Height = -13;
  CheckBox_enable_aux_speed->OnClick = Bind(this, &TVC2Frame_mdb_speed_aux::CheckBox_enable_aux_speedClick);
  Panel_dato_enable_aux_on_off = Plain(this, Panel_enable_aux, 290, 3, 40, 20);
  Panel_dato_enable_aux_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_vel_flg_dat_enable_aux_speed = NewFlagPanel(Panel_enable_aux, 60);
  Panel_par_cm_vel_flg_dat_enable_aux_speed->SetBounds(350, 3, 60, 20);

  Panel_set_type_input_7 =
      NewComboRow(GroupBox_rif_speed, 6, 425, 28, 150, 60, ComboBox_set_type_input_7, Panel_flgx_set_type_input_7);
  Panel_set_type_input_7->Top = 80;
  ComboBox_set_type_input_7->OnChange = Bind(this, &TVC2Frame_mdb_speed_aux::ComboBox_set_type_input_7Change);

  PageControl_rif_aux_vel = new TPageControl(this);
  PageControl_rif_aux_vel->Parent = GroupBox_rif_speed;
  PageControl_rif_aux_vel->SetBounds(6, 114, 425, 100);
  auto sheet = [this](const wchar_t* caption) {
    auto* s = new TTabSheet(this);
    s->PageControl = PageControl_rif_aux_vel;
    s->Caption = caption;
    return s;
  };
  TabSheet_rif_aux_speed_analog = sheet(kTabs[0].Text[0]);
  TabSheet_rif_aux_speed_interno = sheet(kTabs[1].Text[0]);
  TabSheet_rif_aux_lim_coppia = sheet(kTabs[2].Text[0]);
  auto field = [this](TWinControl* parent, int top) {
    TFlowPanel* p = NewFieldPanel(parent, 30);
    p->SetBounds(2, top, 414, 30);
    return p;
  };
  FlowPanel_vel_aux_analog_FS = field(TabSheet_rif_aux_speed_analog, 2);
  FlowPanel_vel_aux_analog_Offset = field(TabSheet_rif_aux_speed_analog, 34);
  FlowPanel_vel_aux_interna = field(TabSheet_rif_aux_speed_interno, 2);
  FlowPanel_coppia_lim_FS = field(TabSheet_rif_aux_lim_coppia, 2);
  FlowPanel_coppia_lim_Offset = field(TabSheet_rif_aux_lim_coppia, 34);
  TabSheet_rif_aux_speed_analog->OnShow = Bind(this, &TVC2Frame_mdb_speed_aux::TabSheet_rif_aux_speed_analogShow);
  TabSheet_rif_aux_speed_interno->OnShow = Bind(this, &TVC2Frame_mdb_speed_aux::TabSheet_rif_aux_speed_internoShow);
  TabSheet_rif_aux_lim_coppia->OnShow = Bind(this, &TVC2Frame_mdb_speed_aux::TabSheet_rif_aux_lim_coppiaShow);
}

void TVC2Frame_mdb_speed_aux::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_vel_aux_analog_FS, kMaximumSpeed_1556, 100);
  AddEditor<int32_t>(FlowPanel_vel_aux_analog_Offset, kSpeedOffset_1560, 100);
  AddEditor<int32_t>(FlowPanel_vel_aux_interna, kInsideSpeed, 100);
  AddEditor<uint16_t>(FlowPanel_coppia_lim_FS, kMaxTorqueLimit, 70);
  AddEditor<int16_t>(FlowPanel_coppia_lim_Offset, kTorqueLimitOffset, 70);
}

void TVC2Frame_mdb_speed_aux::FillInputItems() {
  // The second analog input is digital input 9 on the large models, as the
  // other pages that set its role name it.
  ComboBox_set_type_input_7->Items->Clear();
  ComboBox_set_type_input_7->Items->Add(Tx(kAnalog2));
  ComboBox_set_type_input_7->Items->Add(UnicodeString(kDigitalInput[UiLang() & 3u]) +
                                        (Vc2DriveModel() >= 2 ? L"9" : L"7"));
  ComboBox_set_type_input_7->ItemIndex = Vc2Bit(ImageU16(kFlags1), kAn2Bit);
}

void TVC2Frame_mdb_speed_aux::LoadPage() {
  Panel_set_type_input_7->Visible = DevBusTypeOfSlot(ViewIndex) != 6;
  const uint16_t type = ImageU16(kType);
  ComboBox_rif_aux_vel->ItemIndex = TypeItem(type);
  // A type the combo has no item for shows the first tab.
  PageControl_rif_aux_vel->ActivePageIndex = type < 3 ? type : 0;
  if (ComboBox_set_type_input_7->Items->Count == 0) FillInputItems();
  ComboBox_set_type_input_7->ItemIndex = Vc2Bit(ImageU16(kFlags1), kAn2Bit);
  Panel_flgx_set_type_input_7->Caption = Vc2HexWord(ImageU16(kFlags1));
  ShowOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off, Vc2Bit(ImageU16(kFlags3), kEnableBit));
  Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = Vc2HexWord(ImageU16(kFlags3));
  MarkInOutImagesForRedraw();
}

void TVC2Frame_mdb_speed_aux::TextsPage() {
  GroupBox_rif_speed->Caption = Tx(kAuxSpeed);
  ShowParamCaption(Field<uint16_t>(kFlags1), Panel_set_type_input_7, Tx(kSetAn2), nullptr, ViewIndex);
  FillInputItems();
  TabSheet_rif_aux_speed_analog->Caption = Tx(kTabs[0]);
  TabSheet_rif_aux_speed_interno->Caption = Tx(kTabs[1]);
  TabSheet_rif_aux_lim_coppia->Caption = Tx(kTabs[2]);
  // The three items keep their places; only their texts change.
  for (int i = 0; i < 3; ++i) ComboBox_rif_aux_vel->Items->Strings[i] = Tx(kTypes[i]);
  ShowParamLabel(Field<uint16_t>(kType), Panel_tipo_aux_speed, ViewIndex);
  ComboBox_rif_aux_vel->ItemIndex = TypeItem(ImageU16(kType));
  ShowParamCaption(Field<uint16_t>(kFlags3), CheckBox_enable_aux_speed, Tx(kEnable), nullptr, ViewIndex);
}

void TVC2Frame_mdb_speed_aux::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(kType), ComboBox_rif_aux_vel, Panel_tipo_aux_speed, rights);
  ApplyEditRightsPair(Field<uint16_t>(kFlags1), ComboBox_set_type_input_7, Panel_set_type_input_7, rights);
  ApplyEditRightsEdit(Field<uint16_t>(kFlags3), CheckBox_enable_aux_speed, rights);
}

void TVC2Frame_mdb_speed_aux::ComboBox_rif_aux_velChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_rif_aux_vel->ItemIndex;
  if (item < 0 || item > 2) return;
  PageControl_rif_aux_vel->ActivePageIndex = item;
  if (item == ImageU16(kType)) return;
  SetImageU16(kType, static_cast<uint16_t>(item));
  RedrawControlBlockDiagram();
  SendIfLive(kType);
}

void TVC2Frame_mdb_speed_aux::CheckBox_enable_aux_speedClick(TObject*) {
  if (!Ready() || !CheckBox_enable_aux_speed->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off);
  SetImageU16(kFlags3, Vc2WithBit(ImageU16(kFlags3), kEnableBit, on));
  Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = Vc2HexWord(ImageU16(kFlags3));
  MarkInOutImagesForRedraw();
  RedrawControlBlockDiagram();
  SendIfLive(kFlags3);
}

void TVC2Frame_mdb_speed_aux::ComboBox_set_type_input_7Change(TObject*) {
  if (!Ready() || ComboBox_set_type_input_7->ItemIndex < 0) return;
  SetImageU16(kFlags1, Vc2WithBit(ImageU16(kFlags1), kAn2Bit, ComboBox_set_type_input_7->ItemIndex == 1));
  Panel_flgx_set_type_input_7->Caption = Vc2HexWord(ImageU16(kFlags1));
  if (ViewIndex == 0 && VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kFlags1);
}

void TVC2Frame_mdb_speed_aux::ShowTabEditors(std::initializer_list<std::size_t> editors) {
  const auto& ed = Editors();
  for (std::size_t i : editors)
    if (i < ed.size()) ed[i]->ShowValue();
}

void TVC2Frame_mdb_speed_aux::TabSheet_rif_aux_speed_analogShow(TObject*) { ShowTabEditors({0, 1}); }
void TVC2Frame_mdb_speed_aux::TabSheet_rif_aux_speed_internoShow(TObject*) { ShowTabEditors({2}); }
void TVC2Frame_mdb_speed_aux::TabSheet_rif_aux_lim_coppiaShow(TObject*) { ShowTabEditors({3, 4}); }

void TVC2Frame_mdb_speed_aux::PageRefresh(const Vc2RefreshGate& gate) {
  if (ViewIndex != 0 || !gate.params) return;
  uint16_t fresh;
  // A type from the drive moves the combo only: the tab and its list stay
  // until the user picks a type or the page is loaded again.
  if (ReadBackU16(kType, fresh) && fresh != ImageU16(kType)) {
    SetImageU16(kType, fresh);
    ComboBox_rif_aux_vel->ItemIndex = TypeItem(fresh);
  }
  if (ReadBackU16(kFlags1, fresh) && Vc2Bit(fresh, kAn2Bit) != Vc2Bit(ImageU16(kFlags1), kAn2Bit)) {
    SetImageU16(kFlags1, Vc2WithBit(ImageU16(kFlags1), kAn2Bit, Vc2Bit(fresh, kAn2Bit)));
    ComboBox_set_type_input_7->ItemIndex = Vc2Bit(fresh, kAn2Bit);
    Panel_flgx_set_type_input_7->Caption = Vc2HexWord(ImageU16(kFlags1));
    if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  }
  if (ReadBackU16(kFlags3, fresh) && Vc2Bit(fresh, kEnableBit) != Vc2Bit(ImageU16(kFlags3), kEnableBit)) {
    SetImageU16(kFlags3, Vc2WithBit(ImageU16(kFlags3), kEnableBit, Vc2Bit(fresh, kEnableBit)));
    ShowOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off, Vc2Bit(fresh, kEnableBit));
    Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = Vc2HexWord(ImageU16(kFlags3));
    MarkInOutImagesForRedraw();
  }
  TVC2PageFrame::PageRefresh(gate);
}

void TVC2Frame_mdb_speed_aux::ResolveLists() {
  g_analog.Resolve();
  g_internal.Resolve();
  g_torque.Resolve();
}

Vc2WatchList* TVC2Frame_mdb_speed_aux::PolledList() {
  switch (PageControl_rif_aux_vel->GetTabIndex()) {
    case 0: return &g_analog;
    case 1: return &g_internal;
    case 2: return &g_torque;
    default: return nullptr;
  }
}

namespace Vc2frm_mdb_speed_aux {
Vc2WatchList& List(unsigned tab) { return tab == 1 ? g_internal : tab == 2 ? g_torque : g_analog; }
}  // namespace Vc2frm_mdb_speed_aux

VC2_PAGE_CALLBACKS(Vc2frm_mdb_speed_aux, g_unit)
