/*
 * Runs the main speed page: a source combo, one tab of parameters per source and the measured
 * speed below. The constructor builds the controls and both combos, CreateEditors adds the number
 * editors, and ShowTab fills one tab from them by position. A source picked by the user moves the
 * page control, and PolledList then takes its list from the tab in front. LoadPage fills the three
 * tabs at once, while PageRefresh adds the measured speed to the base class's refresh.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_main.h"

#include <cstddef>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"
#include "pages/PageBlocks.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kMainSpeed = {{L"Velocità Principale", L"Main Speed", L"Vitesse Principal", L"主要速度"}};
// The order is the stored source value: 0 analog, 1 internal, 2 frequency. The combo items and the
// tab captions share these texts, so a new order here would have to be followed by the tabs,
// ShowTab and PolledList.
const LangText4 kSources[3] = {paramtext::kAnalog, paramtext::kInside, paramtext::kFrequency};
const LangText4 kFreqMode = paramtext::kFreqMode;

// The measured speed is a bus object and not a field of the drive image, so its watch entry names
// the place in Vc1BusObjects where the read-back goes. It stands in all three lists because the
// value is shown below the tabs, whichever is in front.
PageWatchField Measured() {
  return Vc1BusWatch(kMeasuredSpeed, static_cast<uint32_t>(offsetof(Vc1BusObjects, MeasuredSpeedReadBack)));
}

// Each 32-bit value goes out as its two registers; the pattern crosses
// their read-back places so that the copy holds it in host order.
Vc1WatchList g_analog{Vc1Img(kType_596),  Vc1Img(kMaximumAnalogSpeed_548), Vc1Img(kSpeedOffset_552),
                      Vc1Img(kLPFilter),  Vc1Img(kModbusOutputFlags),      Measured()};
Vc1WatchList g_internal{Vc1Img(kType_596), Vc1Img(kInsideSpeed_556), Measured()};
Vc1WatchList g_frequency{Vc1Img(kType_596), Vc1Img(kPulsesRevolution), Vc1Img(kModbusOutputFlags), Measured()};
Vc1PageUnit g_unit{"VC1Frm_mdb_speed_main", MakePageFrame<TVC1Frame_mdb_speed_main>,
                   {&g_analog, &g_internal, &g_frequency}};

}  // namespace

TVC1Frame_mdb_speed_main::TVC1Frame_mdb_speed_main(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 443, 300) {
  GroupBox_rif_speed = NewTitleGroup(Panel_frm, 16);
  Panel_tipo_main_speed = NewStackedComboRow(this, GroupBox_rif_speed, 150, 0, ComboBox_rif_main_vel);
  TPanel* pcRow = NewRowPanel(GroupBox_rif_speed, 170);
  PageControl_rif_main_vel = new TPageControl(this);
  PageControl_rif_main_vel->Parent = pcRow;
  PageControl_rif_main_vel->Align = alClient;
  TabSheet_vel_analog = NewTabSheet(PageControl_rif_main_vel);
  TabSheet_vel_interno = NewTabSheet(PageControl_rif_main_vel);
  TabSheet_frequenza = NewTabSheet(PageControl_rif_main_vel);
  NewFieldPanels(*this, TabSheet_vel_analog, 32,
                 {&FlowPanel_vel_main_analog_FS, &FlowPanel_vel_main_analog_Offset, &FlowPanel_filtro_PB});
  FlowPanel_vel_main_interna = NewFieldPanel(TabSheet_vel_interno, 32);
  FlowPanel_freq_main_imp_giro = NewFieldPanel(TabSheet_frequenza, 32);
  Panel_rif_freq_modo =
      NewStackedComboRow(this, TabSheet_frequenza, 150, 56, ComboBox_rif_freq_modo, &Panel_par_cm_vel_flg_dat_freq_modo);
  Panel_vel_speed_mis_str = NewStackedValueRow(this, GroupBox_rif_speed, 110, Panel_vel_speed_mis_dat);
  TabSheet_vel_analog->OnShow = Bind(this, &TVC1Frame_mdb_speed_main::TabSheet_vel_analogShow);
  TabSheet_vel_interno->OnShow = Bind(this, &TVC1Frame_mdb_speed_main::TabSheet_vel_internoShow);
  TabSheet_frequenza->OnShow = Bind(this, &TVC1Frame_mdb_speed_main::TabSheet_frequenzaShow);

  // The mask 0xFFFF makes the whole word the source, so a drive can hold a value beyond the three
  // items. The users of Bits() here therefore check the range before taking it as a tab index.
  Source = AddControl(std::make_unique<Vc1FieldCombo>(this, ComboBox_rif_main_vel, kType_596, 0xFFFF,
                                                      std::vector<const LangText4*>{&kSources[0], &kSources[1],
                                                                                    &kSources[2]},
                                                      Panel_tipo_main_speed));
  // The chosen source's tab comes to the front; its list is polled next.
  Source->OnUserChange = [this] {
    const int tab = Source->Bits();
    if (tab > 2) return;
    PageControl_rif_main_vel->ActivePageIndex = tab;
    ShowTab(tab);
  };
  // The mask 0x0003 confines this combo to bits 0 and 1 of a word shared with other pages, which
  // keep the auxiliary speed and ramp enables in it. A word of 0x001E, for example, holds mode 2
  // and three enables.
  FrequencyMode = AddControl(std::make_unique<Vc1FieldCombo>(
      this, ComboBox_rif_freq_modo, kModbusOutputFlags, 0x0003,
      std::vector<const LangText4*>{&kVc1EncoderInputItems[0], &kVc1EncoderInputItems[1], &kVc1EncoderInputItems[2]}, Panel_rif_freq_modo,
      Panel_par_cm_vel_flg_dat_freq_modo));
}

void TVC1Frame_mdb_speed_main::CreateEditors() {
  // The order of these calls is what ShowTab counts on: editors 0 to 2 are the analog tab, 3 the
  // internal value, 4 the pulses. Insert a new editor elsewhere than at the end and those indexes
  // must follow.
  AddEditor<uint32_t>(FlowPanel_vel_main_analog_FS, kMaximumAnalogSpeed_548, 0, 1, 2147483647, 100);
  // The TPageFrame form takes maximum, minimum, decimals, whereas the form with a field takes
  // decimals, minimum, maximum. Mixing them up would still compile, as the arguments are all
  // numbers.
  MemoOffset = TPageFrame::AddEditor<int32_t>(FlowPanel_vel_main_analog_Offset,
                                                 Field<int32_t>(kSpeedOffset_552.offset), 2147483647, -2147483648.0,
                                                 1, 100);
  // Limits are in stored units: 1000 with three decimals reads 1.000.
  MemoFilter = AddEditor<uint16_t>(FlowPanel_filtro_PB, kLPFilter, 3, 0, 1000, 70);
  TPageFrame::AddEditor<int32_t>(FlowPanel_vel_main_interna, Field<int32_t>(kInsideSpeed_556.offset), 2147483647,
                                    -2147483648.0, 0, 100);
  MemoPulses = AddEditor<uint16_t>(FlowPanel_freq_main_imp_giro, kPulsesRevolution, 0, 128, 16384, 0);
}

void TVC1Frame_mdb_speed_main::ShowTab(int tab) {
  PageUnit* unit = Unit();
  // The former value is kept and put back instead of a plain 1, so a call made while the page is
  // not yet ready does not mark it ready too soon. Without a unit there is no flag to hold.
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  const auto& ed = Editors();
  // The size check lets a tab be shown before CreateEditors has run; the missing editors are
  // skipped.
  auto show = [&ed](std::size_t i) {
    if (i < ed.size()) ed[i]->ShowValue();
  };
  switch (tab) {
    case 0: show(0), show(1), show(2); break;
    case 1: show(3); break;
    case 2: show(4), FrequencyMode->Load(); break;
    default: break;
  }
  if (unit) unit->PageReady = ready;
}

// The three OnShow handlers do nothing until the page is ready, because the tabs can come to the
// front while it is still being built or loaded.
void TVC1Frame_mdb_speed_main::TabSheet_vel_analogShow(TObject*) {
  if (Ready()) ShowTab(0);
}
void TVC1Frame_mdb_speed_main::TabSheet_vel_internoShow(TObject*) {
  if (Ready()) ShowTab(1);
}
void TVC1Frame_mdb_speed_main::TabSheet_frequenzaShow(TObject*) {
  if (Ready()) ShowTab(2);
}

void TVC1Frame_mdb_speed_main::LoadPage() {
  const uint16_t source = Source->Bits();
  // A source the combo has no item for shows the first tab.
  PageControl_rif_main_vel->ActivePageIndex = source < 3 ? source : 0;
  // The hidden tabs are filled as well, so the page does not depend on OnShow, which is held back
  // until the page is ready.
  for (int tab = 0; tab < 3; ++tab) ShowTab(tab);
  Vc1ShowSigned32(&_VC1.Bus.MeasuredSpeed, Panel_vel_speed_mis_dat);
}

void TVC1Frame_mdb_speed_main::TextsPage() {
  GroupBox_rif_speed->Caption = Tx(kMainSpeed);
  TabSheet_vel_analog->Caption = Tx(kSources[0]);
  TabSheet_vel_interno->Caption = Tx(kSources[1]);
  TabSheet_frequenza->Caption = Tx(kSources[2]);
  ShowParamLabel(Field<uint16_t>(kType_596), Panel_tipo_main_speed, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kModbusOutputFlags), Panel_rif_freq_modo, Tx(kFreqMode), nullptr, ViewIndex);
  ShowParamLabel(&_VC1.Bus.MeasuredSpeed, Panel_vel_speed_mis_str, ViewIndex);
}

void TVC1Frame_mdb_speed_main::PageRefresh(const PageRefreshGate& gate) {
  // The source combo follows the drive; the tab shown stays.
  TPageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  // No read-back means nothing new to show, and the panel keeps its last text.
  if (const void* rb = ReadBack(&_VC1.Bus.MeasuredSpeed))
    SyncShowSigned(&_VC1.Bus.MeasuredSpeed, rb, Panel_vel_speed_mis_dat, 4);
}

// All three lists are resolved up front, because the user can change tabs, and with them the
// polled list, at any moment.
void TVC1Frame_mdb_speed_main::ResolveLists() {
  g_analog.Resolve();
  g_internal.Resolve();
  g_frequency.Resolve();
}

// Goes by the tab in front and not by the stored source, so the values on screen are the ones
// polled. With no tab selected the index is -1 and no list is given.
PageWatchList* TVC1Frame_mdb_speed_main::PolledList() {
  switch (PageControl_rif_main_vel->GetTabIndex()) {
    case 0: return &g_analog;
    case 1: return &g_internal;
    case 2: return &g_frequency;
    default: return nullptr;
  }
}

namespace VC1Frm_mdb_speed_main {
PageWatchList& List(unsigned tab) { return tab == 1 ? g_internal : tab == 2 ? g_frequency : g_analog; }
}  // namespace VC1Frm_mdb_speed_main

VC1_PAGE_CALLBACKS(VC1Frm_mdb_speed_main, g_unit)
