/*
 * Shows the auxiliary speed reference of a drive as a type combo, an enable check box and a tab
 * control whose sheets hold the value editors. LoadPage fills the controls from the view's
 * parameter image. A change by the user goes into the image first, then to the block diagram and
 * last to SendIfLive, which gets only the offset and so depends on the image being written before.
 * PageRefresh takes the opposite path, from the drive's read-back into the image and the controls.
 * Type value, combo item, tab and poll list share one numbering, 0 to 2, which has to stay the
 * same in every place.
 */
#include "vc1/pages/VC1Frm_mdb_speed_aux.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PageParts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kAuxSpeed = {{L"Velocità Aux", L"Aux Speed", L"Vitesse aux.", L"辅助速度"}};
const LangText4 kEnable = {{L"Abilita", L"Enable", L"Activer", L"启用"}};
const LangText4 kTypes[3] = {{{L"Velocità Analogica", L"Analog Speed", L"Vitesse analogique", L"模拟速度"}},
                             {{L"Velocità  Interna", L"Inside Speed", L"Vitesse interne", L"内部速度"}},
                             {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限值"}}};
const LangText4 kTabs[3] = {{{L"Analogica", L"Analog", L"Analogique", L"模拟"}},
                            {{L"Interna", L"Inside", L"Interne", L"内部"}},
                            {{L"Limite coppia", L"Torque limit", L"Limite de couple", L"转矩限值"}}};

// A bit number counted from 0, not a mask: the enable is 0x0004 in the flag word.
constexpr unsigned kEnableBit = 2;
const uint32_t kType = kType_598.offset;
const uint32_t kFlags = kModbusOutputFlags.offset;

// Each 32-bit value goes out as its two registers; the pattern crosses
// their read-back places so that the copy holds it in host order.
Vc1WatchList g_analog{Vc1Img(kType_598), Vc1Img(kMaximumAnalogSpeed_560), Vc1Img(kSpeedOffset_564),
                      Vc1Img(kModbusOutputFlags)};
// The type and the flag word are in all three lists because PageRefresh reads both back whichever
// tab is being polled.
Vc1WatchList g_internal{Vc1Img(kType_598), Vc1Img(kInsideSpeed_568), Vc1Img(kModbusOutputFlags)};
Vc1WatchList g_torque{Vc1Img(kType_598), Vc1Img(kMaxTorqueLimit), Vc1Img(kTorqueLimitOffset),
                      Vc1Img(kModbusOutputFlags)};
Vc1PageUnit g_unit{"VC1Frm_mdb_speed_aux", Vc1MakeFrame<TVC1Frame_mdb_speed_aux>, {&g_analog, &g_internal, &g_torque}};

// Maps a stored type to a combo item: 0, 1 and 2 map to themselves, and anything higher, such as
// 7, gives -1, which leaves the combo without a selection instead of showing a wrong type.
int TypeItem(uint16_t type) { return type < 3 ? type : -1; }

}  // namespace

TVC1Frame_mdb_speed_aux::TVC1Frame_mdb_speed_aux(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 443, 260) {
  GroupBox_rif_speed = NewTitleGroup(Panel_frm, 16);
  Panel_enable_aux = NewPlainPanel(this, GroupBox_rif_speed, 6, 22, 425, 26);
  CheckBox_enable_aux_speed = new TCheckBox(this);
  CheckBox_enable_aux_speed->Parent = Panel_enable_aux;
  CheckBox_enable_aux_speed->SetBounds(2, 4, 240, 18);
  CheckBox_enable_aux_speed->Font->Name = L"Arial";
  CheckBox_enable_aux_speed->Font->Height = -13;
  CheckBox_enable_aux_speed->OnClick = Bind(this, &TVC1Frame_mdb_speed_aux::CheckBox_enable_aux_speedClick);
  Panel_dato_enable_aux_on_off = NewPlainPanel(this, Panel_enable_aux, 290, 3, 40, 20);
  Panel_dato_enable_aux_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_vel_flg_dat_enable_aux_speed = NewFlagPanel(Panel_enable_aux, 60);
  Panel_par_cm_vel_flg_dat_enable_aux_speed->SetBounds(350, 3, 60, 20);

  // NewComboRow hands back a flag panel through its last argument. The type is a whole word with
  // no flags to show, so this panel is hidden and no member keeps it.
  TPanel* unusedFlag = nullptr;
  Panel_tipo_aux_speed = NewComboRow(GroupBox_rif_speed, 6, 425, 28, 180, 1, ComboBox_rif_aux_vel, unusedFlag);
  unusedFlag->Visible = false;
  Panel_tipo_aux_speed->Top = 52;
  // The items must exist before TextsPage runs, since it replaces their strings by index and adds
  // none.
  for (const LangText4& t : kTypes) ComboBox_rif_aux_vel->Items->Add(t.Text[0]);
  ComboBox_rif_aux_vel->OnChange = Bind(this, &TVC1Frame_mdb_speed_aux::ComboBox_rif_aux_velChange);

  PageControl_rif_aux_vel = new TPageControl(this);
  PageControl_rif_aux_vel->Parent = GroupBox_rif_speed;
  PageControl_rif_aux_vel->SetBounds(6, 86, 425, 100);
  auto sheet = [this](const wchar_t* caption) {
    auto* s = new TTabSheet(this);
    s->PageControl = PageControl_rif_aux_vel;
    s->Caption = caption;
    return s;
  };
  // Assigning PageControl appends a sheet, so the order of these three calls gives the tab indexes
  // 0, 1 and 2. LoadPage, the combo handler and PolledList all use them as type numbers; a
  // reordering here would show and poll the wrong values.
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
  TabSheet_rif_aux_speed_analog->OnShow = Bind(this, &TVC1Frame_mdb_speed_aux::TabSheet_rif_aux_speed_analogShow);
  TabSheet_rif_aux_speed_interno->OnShow = Bind(this, &TVC1Frame_mdb_speed_aux::TabSheet_rif_aux_speed_internoShow);
  TabSheet_rif_aux_lim_coppia->OnShow = Bind(this, &TVC1Frame_mdb_speed_aux::TabSheet_rif_aux_lim_coppiaShow);
}

// The order of these calls sets the positions in Editors() that the OnShow handlers name: 0 and 1
// for the analog tab, 2 for the internal one, 3 and 4 for the torque limit. An editor added in
// between shifts those numbers. Mind the arguments too: the first form takes the lower bound
// before the upper, the TVC2PageFrame form the upper bound first, as in 1000, -1000.
void TVC1Frame_mdb_speed_aux::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_vel_aux_analog_FS, kMaximumAnalogSpeed_560, 0, 1, 2147483647, 100);
  TVC2PageFrame::AddEditor<int32_t>(FlowPanel_vel_aux_analog_Offset, Field<int32_t>(kSpeedOffset_564.offset),
                                    2147483647, -2147483648.0, 1, 100);
  TVC2PageFrame::AddEditor<int32_t>(FlowPanel_vel_aux_interna, Field<int32_t>(kInsideSpeed_568.offset), 2147483647,
                                    -2147483648.0, 0, 100);
  AddEditor<uint16_t>(FlowPanel_coppia_lim_FS, kMaxTorqueLimit, 1, 0, 2500, 70);
  TVC2PageFrame::AddEditor<int16_t>(FlowPanel_coppia_lim_Offset, Field<int16_t>(kTorqueLimitOffset.offset), 1000, -1000,
                                    1, 70);
}

// Fills everything from the image, including the editors on the tabs that are not in front, so a
// later tab change finds them already loaded.
void TVC1Frame_mdb_speed_aux::LoadPage() {
  const uint16_t type = ImageU16(kType);
  ComboBox_rif_aux_vel->ItemIndex = TypeItem(type);
  // A type the combo has no item for shows the first tab.
  PageControl_rif_aux_vel->ActivePageIndex = type < 3 ? type : 0;
  for (const auto& e : Editors()) e->ShowValue();
  ShowOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off, Vc2Bit(ImageU16(kFlags), kEnableBit));
  Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = Vc2HexWord(ImageU16(kFlags));
}

void TVC1Frame_mdb_speed_aux::TextsPage() {
  GroupBox_rif_speed->Caption = Tx(kAuxSpeed);
  TabSheet_rif_aux_speed_analog->Caption = Tx(kTabs[0]);
  TabSheet_rif_aux_speed_interno->Caption = Tx(kTabs[1]);
  TabSheet_rif_aux_lim_coppia->Caption = Tx(kTabs[2]);
  // The three items keep their places; only their texts change.
  for (int i = 0; i < 3; ++i) ComboBox_rif_aux_vel->Items->Strings[i] = Tx(kTypes[i]);
  ShowParamLabel(Field<uint16_t>(kType), Panel_tipo_aux_speed, ViewIndex);
  // Replacing the string of the selected item can drop the selection, so the index is set again
  // from the image.
  ComboBox_rif_aux_vel->ItemIndex = TypeItem(ImageU16(kType));
  ShowParamCaption(Field<uint16_t>(kFlags), CheckBox_enable_aux_speed, Tx(kEnable), nullptr, ViewIndex);
}

void TVC1Frame_mdb_speed_aux::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(kType), ComboBox_rif_aux_vel, Panel_tipo_aux_speed, rights);
  ApplyEditRightsEdit(Field<uint16_t>(kFlags), CheckBox_enable_aux_speed, rights);
}

// The tab follows the pick even when the type is already the stored one. That matters after
// PageRefresh has moved only the combo: with type 2 from the drive and tab 0 still open, picking
// item 2 opens its tab and returns without sending anything.
void TVC1Frame_mdb_speed_aux::ComboBox_rif_aux_velChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_rif_aux_vel->ItemIndex;
  // An index of -1 means no item is selected; it must not reach the image as an unsigned type.
  if (item < 0 || item > 2) return;
  PageControl_rif_aux_vel->ActivePageIndex = item;
  if (item == ImageU16(kType)) return;
  SetImageU16(kType, static_cast<uint16_t>(item));
  Vc1DrawPageDiagram();
  SendIfLive(kType);
}

// Changes one bit and sends the whole word, so the other flags have to be carried over from the
// image: 0x0001 switched on becomes 0x0005. The hex panel is written after the image because it
// shows the new word.
void TVC1Frame_mdb_speed_aux::CheckBox_enable_aux_speedClick(TObject*) {
  if (!Ready() || !CheckBox_enable_aux_speed->Enabled) return;
  const bool on = ReadOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off);
  SetImageU16(kFlags, Vc2WithBit(ImageU16(kFlags), kEnableBit, on));
  Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = Vc2HexWord(ImageU16(kFlags));
  Vc1DrawPageDiagram();
  SendIfLive(kFlags);
}

// Editors are named by position, and a position not yet filled is skipped, so a sheet shown before
// CreateEditors has run does no harm.
void TVC1Frame_mdb_speed_aux::ShowTabEditors(std::initializer_list<std::size_t> editors) {
  const auto& ed = Editors();
  for (std::size_t i : editors)
    if (i < ed.size()) ed[i]->ShowValue();
}

void TVC1Frame_mdb_speed_aux::TabSheet_rif_aux_speed_analogShow(TObject*) { ShowTabEditors({0, 1}); }
void TVC1Frame_mdb_speed_aux::TabSheet_rif_aux_speed_internoShow(TObject*) { ShowTabEditors({2}); }
void TVC1Frame_mdb_speed_aux::TabSheet_rif_aux_lim_coppiaShow(TObject*) { ShowTabEditors({3, 4}); }

// The read-back part is for view 0 only, and only when the gate lets parameters through. A
// read-back that returns false leaves image and controls as they were.
void TVC1Frame_mdb_speed_aux::PageRefresh(const Vc2RefreshGate& gate) {
  if (ViewIndex == 0 && gate.params) {
    uint16_t fresh;
    // A type from the drive moves the combo only: the tab and its list stay
    // until the user picks a type or the page is loaded again.
    if (ReadBackU16(kType, fresh) && fresh != ImageU16(kType)) {
      SetImageU16(kType, fresh);
      ComboBox_rif_aux_vel->ItemIndex = TypeItem(fresh);
    }
    // Only the enable bit is compared and taken over; other bits of the drive's word are ignored
    // here. With 0x0001 in the image and 0x0006 read back, the image becomes 0x0005.
    if (ReadBackU16(kFlags, fresh) && Vc2Bit(fresh, kEnableBit) != Vc2Bit(ImageU16(kFlags), kEnableBit)) {
      SetImageU16(kFlags, Vc2WithBit(ImageU16(kFlags), kEnableBit, Vc2Bit(fresh, kEnableBit)));
      ShowOnOffState(CheckBox_enable_aux_speed, Panel_dato_enable_aux_on_off, Vc2Bit(fresh, kEnableBit));
      Panel_par_cm_vel_flg_dat_enable_aux_speed->Caption = Vc2HexWord(ImageU16(kFlags));
    }
  }
  // Called outside the condition above, so the base class does its refresh for every view and
  // gate.
  TVC2PageFrame::PageRefresh(gate);
}

// All three lists are resolved together, although only one is polled at a time, so a tab change
// can switch lists without another resolve.
void TVC1Frame_mdb_speed_aux::ResolveLists() {
  g_analog.Resolve();
  g_internal.Resolve();
  g_torque.Resolve();
}

// Decided anew on each call, so no tab handler has to switch lists. The tab index equals the sheet
// order as no sheet is hidden; with no tab selected the result is null, meaning no list.
Vc2WatchList* TVC1Frame_mdb_speed_aux::PolledList() {
  switch (PageControl_rif_aux_vel->GetTabIndex()) {
    case 0: return &g_analog;
    case 1: return &g_internal;
    case 2: return &g_torque;
    default: return nullptr;
  }
}

namespace VC1Frm_mdb_speed_aux {
// Unlike PolledList this never yields null: a tab number other than 1 or 2 gives the analog list.
Vc2WatchList& List(unsigned tab) { return tab == 1 ? g_internal : tab == 2 ? g_torque : g_analog; }
}  // namespace VC1Frm_mdb_speed_aux

VC1_PAGE_CALLBACKS(VC1Frm_mdb_speed_aux, g_unit)
