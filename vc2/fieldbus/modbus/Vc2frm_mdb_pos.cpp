/*
 * Runs a positioner page that switches between a single-position layout and a position-table
 * layout. The constructor builds both once; the Lay methods then adapt items, captions and sheets
 * to the mode, while LoadLine, TextsPage and RefreshFlag2 set the combos from the flag word at
 * kOffFlag2. A user's choice goes the other way: the handler sets its bit, refreshes the flag
 * panels and hands the word to SendIfLive. The table grid fetches its state through GridContext.
 * Editors are addressed by list position, so the order in CreateEditors is binding.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"

namespace {

using namespace Vc2Fields;

// The index is the mode number, so the order must not change: mode 3, for example, is the cyclic
// table.
const LangText4 kModes[5] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Quota analogica", L"Analog position", L"Position analogique", L"模拟位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab ciclica", L"Pos-Tab cyclic", L"Pos-Tab cyclique", L"位置表 循环"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}}};
const LangText4 kSpeedPosition = {{L"Velocità quota", L"Speed position", L"Vitesse position", L"位置速度"}};
const LangText4 kCyclic = {{L"Quote Cicliche", L"Cyclic Positions", L"Positions cycliques", L"循环位置"}};
const LangText4 kTable = {{L"Tabella", L"Table", L"Table", L"表"}};
const LangText4 kSpeedMode = {{L"Modo velocità", L"Velocity mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kTabData = {{L"Dati tab-rec", L"Tab-rec data", L"Données tab-rec", L"表记录数据"}};
const LangText4 kFromAnalog1 = {{L"Da analogico 1", L"From analog 1", L"De l'analogique 1", L"来自模拟 1"}};
const LangText4 kFromAnalog2 = {{L"Da analogico 2", L"From analog 2", L"De l'analogique 2", L"来自模拟 2"}};
const LangText4 kAnalogInput = {
    {L"Input analogico pos.", L"Analog position input", L"Entrée analogique pos.", L"模拟位置输入"}};
const LangText4 kAnalogue1 = {{L"Analogico 1", L"Analogue 1", L"Analogique 1", L"模拟 1"}};
const LangText4 kAnalogue2 = {{L"Analogico 2", L"Analogue 2", L"Analogique 2", L"模拟 2"}};
const LangText4 kManual = tooltext::kManual;
const LangText4 kAutomatic = {{L"Automatico", L"Automatic", L"Automatique", L"自动"}};
const LangText4 kTxtMode = drivetext::kMode;
const LangText4 kCycleTxt = {{L"Ciclo", L"Cycle", L"Cycle", L"循环"}};
const LangText4 kCyclicItem = {{L"Ciclico", L"Cyclic", L"Cyclique", L"循环"}};
const LangText4 kAcyclic = {{L"Aciclico", L"Acyclic", L"Acyclique", L"非循环"}};

constexpr uint32_t kOffMode = 1788;
// The page's own combos use four bits of this word: bit 0 manual or automatic cycles, bit 1 cyclic
// or acyclic, bit 2 speed from the record or from an analog input, bit 5 analog input 1 or 2 for
// the position. The value 0x0024 has bits 2 and 5 set, so the speed is analog and the position
// comes from input 2.
constexpr uint32_t kOffFlag2 = 1782;
constexpr int kRow = TVC2IoPosFrame::kRow;

// Fields watched for the single-position layout. The mode, the flag words, the 1772 speed and the
// actual position are also in the table list, because both layouts show or depend on them.
Vc2WatchList g_single{PageImg(kPosManagement_1788), PageImg(kPositionFlag1),     PageImg(kPositionFlag2),
                      PageImg(kDriveFlag1),         PageImg(kTargetPosition),    PageImg(kPosAnalogMax),
                      PageImg(kPosAnalogMin),       PageImg(kVelocity_1732),     PageImg(kMaximumSpeed_1772),
                      PageImg(kAcceleration_1736),  PageImg(kDeceleration_1740), PageLive(kPosActualValue)};
Vc2WatchList g_table{PageImg(kPosManagement_1788), PageImg(kPositionFlag1),   PageImg(kPositionFlag2),
                     PageImg(kDriveFlag1),         PageImg(kIndex),           PageImg(kMaxCycles),
                     PageImg(kMaximumSpeed_1772),  PageLive(kPosActualValue), PageLive(kSelectionIndex_Live688),
                     PageLive(kPosNumber)};
// The position table is read as two blocks of equal length, one from kPosition_1800 and one from
// kPosition_2440.
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

// Sorts the five modes into groups: 0 and 1 are single positions, mode 3 is in the cycle mask (8),
// and modes 2 and 4 are in the index mask (4 + 16 = 20). A further mode needs an entry in kModes,
// a higher ModeCount and a place in one of these groups.
const IoPosLine kLine{.ModeOffset = kOffMode, .Modes = kModes, .ModeCount = 5, .SingleModes = 2,
                      .CycleModes = 1u << 3, .IndexModes = (1u << 2) | (1u << 4),
                      .SignedCounters = false, .KeepsSentMode = true,
                      .StartTypeOnlyUnderModbus = false, .GridColumns = 10,
                      .SingleList = &g_single, .TableList = &g_table, .Half1 = &g_half1, .Half2 = &g_half2};

PageUnit g_unit{"Vc2frm_mdb_pos",
                   MakePageFrame<TVC2Frame_mdb_pos>,
                   {&g_single, &g_table},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

// Models from 2 up have the choice of the analog position input; for the models below, that row is
// hidden and the speed items are fixed.
bool LargeModel() { return Vc2DriveModel() >= 2; }

}  // namespace

TVC2Frame_mdb_pos::TVC2Frame_mdb_pos(TComponent* owner, uint8_t view)
    : TVC2IoPosFrame(owner, view, kLine, 560, 560, 550) {
  Panel_common = NewPlainPanel(this, Panel_frm, 0, 0, 550, 4 * kRow + 4);
  Panel_common->Align = alTop;
  AddComboRow(Panel_common, 2, 540, Panel_tipo_single_inedge_or_cont, ComboBox_tipo_single_inedge_or_cont,
              Panel_flgx_tipo_single_inedge_or_cont,
              Shared(&TVC2IoPosFrame::ComboBox_tipo_single_inedge_or_contChange));
  AddComboRow(Panel_common, 2 + kRow, 540, Panel_w_dati_or_analog, ComboBox_w_dati_or_analog,
              Panel_flgx_w_dati_or_analog, Bind(this, &TVC2Frame_mdb_pos::ComboBox_w_dati_or_analogChange));
  AddComboRow(Panel_common, 2 + 2 * kRow, 540, Panel_set_input_an0, ComboBox_set_input_an0, Panel_flgx_set_input_an0,
              Shared(&TVC2IoPosFrame::ComboBox_set_input_an0Change));
  AddComboRow(Panel_common, 2 + 3 * kRow, 540, Panel_set_input_an1, ComboBox_set_input_an1, Panel_flgx_set_input_an1,
              Shared(&TVC2IoPosFrame::ComboBox_set_input_an1Change));

  // Tabbed layout.
  Panel_TabSheet_one = NewPlainPanel(this, Panel_frm, 0, 0, 550, 330);
  Panel_TabSheet_one->Align = alClient;
  GroupBox_posizionatore = NewTitleGroup(Panel_TabSheet_one, 16);
  // This sheet and TabSheet_quota_analog start at the same point of the group box, so at most one
  // of them may be visible; LaySingle sees to that.
  TabSheet_dati_quota = NewPlainPanel(this, GroupBox_posizionatore, 6, 20, 536, 2 * kRow + 24);
  GroupBox_singola_quota = new TGroupBox(this);
  GroupBox_singola_quota->Parent = TabSheet_dati_quota;
  GroupBox_singola_quota->Align = alClient;
  GroupBox_singola_quota->Caption = L"Singola quota";
  FlowPanel_pos_rif = NewFieldPanelAt(*this, GroupBox_singola_quota, 4, 18, 528, kRow);
  // Rows inside the 536 pixels of the single-position sheet.
  AddComboRow(GroupBox_singola_quota, 18 + kRow, 528, Panel_pos_single_assol_relativ,
              ComboBox_pos_single_assol_relativ, Panel_flgx_pos_single_assol_relativ,
              Shared(&TVC2IoPosFrame::ComboBox_pos_single_assol_relativChange));
  TabSheet_quota_analog = NewPlainPanel(this, GroupBox_posizionatore, 6, 20, 536, 3 * kRow + 8);
  FlowPanel_pos_analog_max = NewFieldPanelAt(*this, TabSheet_quota_analog, 0, 2, 536, kRow);
  FlowPanel_pos_analog_min = NewFieldPanelAt(*this, TabSheet_quota_analog, 0, 2 + kRow, 536, kRow);
  AddComboRow(TabSheet_quota_analog, 2 + 2 * kRow, 528, Panel_input_pos_analog, ComboBox_input_pos_analog,
              Panel_flg_input_pos_analog, Bind(this, &TVC2Frame_mdb_pos::ComboBox_input_pos_analogChange));
  GroupBox_quota_speed = new TGroupBox(this);
  GroupBox_quota_speed->Parent = GroupBox_posizionatore;
  GroupBox_quota_speed->SetBounds(6, 120, 536, 4 * kRow + 24);
  FlowPanel_FS_speed_analog_one = NewFieldPanelAt(*this, GroupBox_quota_speed, 4, 18, 528, kRow);
  FlowPanel_pos_speed = NewFieldPanelAt(*this, GroupBox_quota_speed, 4, 18 + kRow, 528, kRow);
  FlowPanel_pos_accel = NewFieldPanelAt(*this, GroupBox_quota_speed, 4, 18 + 2 * kRow, 528, kRow);
  FlowPanel_pos_decel = NewFieldPanelAt(*this, GroupBox_quota_speed, 4, 18 + 3 * kRow, 528, kRow);
  Panel_mdb_pos_one_mis_str = NewPlainPanel(this, GroupBox_posizionatore, 6, 270, 536, kRow);
  Panel_mdb_pos_one_mis_dat = NewValuePanel(this, Panel_mdb_pos_one_mis_str, 140);

  // Table layout.
  Panel_TabSheet_tab = NewPlainPanel(this, Panel_frm, 0, 0, 550, 600);
  Panel_TabSheet_tab->Align = alClient;
  // The table panel fills the same client area as the single-position panel, so it starts hidden.
  Panel_TabSheet_tab->Visible = false;
  // As high as the measures and the whole cycle group below them: a mode the
  // page does not know keeps this height.
  Panel_set_select_cicli = NewPlainPanel(this, Panel_TabSheet_tab, 0, 0, 550, (3 * kRow + 4) + (5 * kRow + 24) + 1);
  Panel_set_select_cicli->Align = alTop;
  Panel_posx_mis = NewPlainPanel(this, Panel_set_select_cicli, 0, 0, 550, 3 * kRow + 4);
  Panel_posx_mis->Align = alTop;
  Panel_mdb_pos_tab_mis_str = NewPlainPanel(this, Panel_posx_mis, 4, 2, 540, kRow);
  Panel_mdb_pos_tab_mis_dat = NewValuePanel(this, Panel_mdb_pos_tab_mis_str, 140);
  Panel_index_select_str = NewPlainPanel(this, Panel_posx_mis, 4, 2 + kRow, 540, kRow);
  Panel_index_select_dat = NewValuePanel(this, Panel_index_select_str, 80);
  Panel_pos_num_str = NewPlainPanel(this, Panel_posx_mis, 4, 2 + 2 * kRow, 540, kRow);
  Panel_pos_num_dat = NewValuePanel(this, Panel_pos_num_str, 80);
  GroupBox_quote_cicliche = new TGroupBox(this);
  GroupBox_quote_cicliche->Parent = Panel_set_select_cicli;
  GroupBox_quote_cicliche->SetBounds(0, Panel_posx_mis->Height(), 550, 5 * kRow + 24);
  CycleSettings = GroupBox_quote_cicliche;
  FlowPanel_index_quote_cl = NewFieldPanelAt(*this, GroupBox_quote_cicliche, 4, 18, 540, kRow);
  FlowPanel_cnt_cicli = NewFieldPanelAt(*this, GroupBox_quote_cicliche, 4, 18 + kRow, 540, kRow);
  AddComboRow(GroupBox_quote_cicliche, 18 + 2 * kRow, 540, Panel_tipo_cicli_man_aut, ComboBox_tipo_cicli_man_or_aut,
              Panel_flgx_tipo_cicli_man_aut, Bind(this, &TVC2Frame_mdb_pos::ComboBox_tipo_cicli_man_or_autChange));
  AddComboRow(GroupBox_quote_cicliche, 18 + 3 * kRow, 540, Panel_tipo_ciclico_aciclico,
              ComboBox_tipo_ciclico_or_aciclico, Panel_flgx_tipo_ciclico_aciclico,
              Bind(this, &TVC2Frame_mdb_pos::ComboBox_tipo_ciclico_or_aciclicoChange));
  FlowPanel_FS_speed_analog_tab = NewFieldPanelAt(*this, GroupBox_quote_cicliche, 4, 18 + 4 * kRow, 540, kRow);
  GroupBox_tabella_quote = NewTitleGroup(Panel_TabSheet_tab, 14);
  Grid = std::make_unique<Vc2PosTableGrid>(this, GroupBox_tabella_quote, kPosGridModbusDesignWidths,
                                           kLine.GridColumns, 28, true);
  // A callback instead of a stored copy: each call reads the mode, the flag word and the live
  // table number anew.
  Grid->Context = [this] { return GridContext(); };
  // The same live position feeds two panels, one in each layout, so the measure is there whichever
  // layout is shown.
  AddLiveDisplay(Panel_mdb_pos_one_mis_dat, PageLive(kPosActualValue), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_mdb_pos_tab_mis_dat, PageLive(kPosActualValue), PageShow::Signed, 1, 0, true);
  // The flag panels of the four rows whose bits lie in the word at kOffFlag2, here in the order
  // bit 2, 0, 1, 5.
  Flag2Panels = {Panel_flgx_w_dati_or_analog, Panel_flgx_tipo_cicli_man_aut, Panel_flgx_tipo_ciclico_aciclico,
                 Panel_flg_input_pos_analog};
}

// Collects what the grid needs to choose its columns and mark its rows. The variant comes first,
// since the marking is derived from it.
PosGridContext TVC2Frame_mdb_pos::GridContext() const {
  PosGridContext c;
  const uint16_t mode = Mode();
  c.Variant = MdbPosTableVariant(mode, ImageU16(kOffFlag2));
  c.State.Marking = PosGridMarkingOf(c.Variant);
  c.State.CycleLength = ImageU16(kIndex.offset);
  // View 1 counts as online without a link; every other view needs the link-up flag.
  c.State.Online = ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP);
  // Start inputs are counted just for the input-start mode (4) and when online; otherwise
  // StartCount keeps its default.
  if (mode == 4 && c.State.Online)
    c.State.StartCount = PosTableStartInputCount(Image(), ViewControlSource(), Vc2DriveModel(), 3);
  // The active row follows the live table number in view 0 alone; the other views pass 0.
  c.State.ActiveRow = ViewIndex == 0 ? PosGridRowOfNumber(LiveU16(kPosNumber)) : 0;
  c.Model = Vc2DriveModel();
  c.AddressHint = DevBusTypeOfSlot(ViewIndex) == kBusModbus;
  return c;
}

void TVC2Frame_mdb_pos::CreateEditors() {
  // The ranges of the rows, given here so that the page opens without a
  // dictionary warning under a bus that has no address for them.
  constexpr double kS32Max = 2147483647.0, kS32Min = -2147483648.0;
  // The upper limit is passed before the lower one. The list positions that follow from these
  // calls are 0 target, 1 and 2 analog maximum and minimum, 3 and 4 the 1772 speed in the single
  // and table layouts, 5 speed, 6 and 7 ramps, 8 index, 9 cycles. ShowModeEditors uses these
  // numbers.
  AddEditor<int32_t>(FlowPanel_pos_rif, Field<int32_t>(kTargetPosition), kS32Max, kS32Min, 0, 110);
  AddEditor<int32_t>(FlowPanel_pos_analog_max, Field<int32_t>(kPosAnalogMax), kS32Max, kS32Min, 0, 110);
  AddEditor<int32_t>(FlowPanel_pos_analog_min, Field<int32_t>(kPosAnalogMin), kS32Max, kS32Min, 0, 110);
  // The unsigned speeds and ramps are limited to 1..2147483647, the positive signed 32-bit range,
  // so zero is outside it.
  AddEditor<uint32_t>(FlowPanel_FS_speed_analog_one, Field<uint32_t>(kMaximumSpeed_1772), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_FS_speed_analog_tab, Field<uint32_t>(kMaximumSpeed_1772), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_speed, Field<uint32_t>(kVelocity_1732), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_accel, Field<uint32_t>(kAcceleration_1736), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_decel, Field<uint32_t>(kDeceleration_1740), kS32Max, 1, 0, 110);
  AddEditor<uint16_t>(FlowPanel_index_quote_cl, Field<uint16_t>(kIndex), 64, 2, 0, 70);
  AddEditor<uint16_t>(FlowPanel_cnt_cicli, Field<uint16_t>(kMaxCycles), 65530, 1, 0, 70);
  // Comes after the ten row editors, so that nothing it adds can shift their positions.
  CreateGridEditors();
  Grid->OnSettingChanged = [] {};
}

// Refills the speed source items, because the name of the analog entry depends on the mode and on
// bit 5. In mode 1 the speed is offered from the input that the position does not use: bit 5 clear
// means position from analog 1 and speed from analog 2, bit 5 set the reverse. In the other modes
// it is analog 1. Small models return at once and keep the items given in TextsPage.
void TVC2Frame_mdb_pos::FillSpeedModeItems() {
  if (!LargeModel()) return;
  const uint16_t f2 = ImageU16(kOffFlag2);
  const bool fromAnalog2 = Mode() == 1 && !PageBit(f2, 5);
  FillItems(ComboBox_w_dati_or_analog, {&kTabData, fromAnalog2 ? &kFromAnalog2 : &kFromAnalog1}, PageBit(f2, 2));
}

void TVC2Frame_mdb_pos::LayTable(uint16_t mode) {
  FillSpeedModeItems();
  LayoutCyclePanel();
  // Modes 2 and 4 have their own title; any other value takes that of mode 3, which also keeps the
  // index inside kModes for an unknown mode.
  GroupBox_tabella_quote->Caption = PageTableText(kModes, mode == 2 || mode == 4 ? mode : 3);
}

// Mode 0 shows the fixed position sheet and mode 1 the analog one; for any other mode both are
// hidden.
void TVC2Frame_mdb_pos::LaySingle(uint16_t mode) {
  FillSpeedModeItems();
  TabSheet_dati_quota->Visible = mode == 0;
  TabSheet_quota_analog->Visible = mode == 1;
}

// Refreshes the row editors of the layout in use, by their position in CreateEditors. The 1772
// speed has two editors on one field, number 4 for the table and number 3 for the single layout,
// so each branch takes its own. The size tests cover a call before the editors exist.
void TVC2Frame_mdb_pos::ShowModeEditors(bool table) {
  const auto& ed = Editors();
  if (table) {
    for (std::size_t i : {8u, 9u, 4u})
      if (i < ed.size()) ed[i]->ShowValue();
  } else {
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u})
      if (i < ed.size()) ed[i]->ShowValue();
  }
}

void TVC2Frame_mdb_pos::TextsPage() {
  // The page holds its whole frame panel (the sheet inside is narrower).
  SingleWidth = Panel_frm->Width();
  SingleHeight = 560;
  GroupBox_posizionatore->Caption = Tx(fieldbustext::kPositioner);
  GroupBox_quota_speed->Caption = Tx(kSpeedPosition);
  GroupBox_quote_cicliche->Caption = Tx(kCyclic);
  GroupBox_tabella_quote->Caption = PageTableText(kModes, Mode() == 2 || Mode() == 4 ? Mode() : 3);
  ShowCommonTexts();
  const uint16_t f2 = ImageU16(kOffFlag2);
  // Large models get the analog input row and speed items that depend on it. For small models
  // FillSpeedModeItems does nothing, so their two items must be filled here, or the combo would
  // stay without texts.
  if (LargeModel()) {
    FillItems(ComboBox_input_pos_analog, {&kAnalogue1, &kAnalogue2}, PageBit(f2, 5));
    ShowParamCaption(Image() + kOffFlag2, Panel_input_pos_analog, Tx(kAnalogInput), nullptr, ViewIndex);
    FillSpeedModeItems();
  } else {
    FillItems(ComboBox_w_dati_or_analog, {&kTabData, &kFromAnalog1}, PageBit(f2, 2));
  }
  ShowParamCaption(Image() + kOffFlag2, Panel_w_dati_or_analog, Tx(kSpeedMode), nullptr, ViewIndex);
  FillItems(ComboBox_tipo_cicli_man_or_aut, {&kManual, &kAutomatic}, PageBit(f2, 0));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_cicli_man_aut, Tx(kTxtMode), nullptr, ViewIndex);
  FillItems(ComboBox_tipo_ciclico_or_aciclico, {&kCyclicItem, &kAcyclic}, PageBit(f2, 1));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_ciclico_aciclico, Tx(kCycleTxt), nullptr, ViewIndex);
  // Comes last, when the captions and items are already in the new language.
  Grid->Redraw();
}

void TVC2Frame_mdb_pos::AfterTexts() {
  TVC2IoPosFrame::AfterTexts();
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_mdb_pos_one_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_mdb_pos_tab_mis_str, ViewIndex);
}

// Loads the four combos from the flag word of the image, using each bit value directly as the item
// index.
void TVC2Frame_mdb_pos::LoadLine() {
  Panel_input_pos_analog->Visible = LargeModel();
  const uint16_t f2 = ImageU16(kOffFlag2);
  ComboBox_input_pos_analog->ItemIndex = PageBit(f2, 5);
  ComboBox_w_dati_or_analog->ItemIndex = PageBit(f2, 2);
  ComboBox_tipo_cicli_man_or_aut->ItemIndex = PageBit(f2, 0);
  ComboBox_tipo_ciclico_or_aciclico->ItemIndex = PageBit(f2, 1);
  LayoutCyclePanel();
  // The complement can never equal the index itself (5 gives 65530), so ShownIndex is sure to
  // differ from the image value after a load.
  Grid->ShownIndex = static_cast<uint16_t>(~ImageU16(kIndex.offset));
}

void TVC2Frame_mdb_pos::ShowNoLiveValues() {
  Panel_mdb_pos_one_mis_dat->Caption = kPageNoValue;
  Panel_mdb_pos_tab_mis_dat->Caption = kPageNoValue;
}

// The base class handles the shared rows first. The four combos added here all take their rights
// from the one parameter at kOffFlag2, so they are enabled or locked alike.
void TVC2Frame_mdb_pos::StatePage(uint16_t rights) {
  TVC2IoPosFrame::StatePage(rights);
  uint8_t* img = Image();
  for (auto [c, p] : {std::pair{ComboBox_w_dati_or_analog, Panel_w_dati_or_analog},
                      std::pair{ComboBox_input_pos_analog, Panel_input_pos_analog},
                      std::pair{ComboBox_tipo_cicli_man_or_aut, Panel_tipo_cicli_man_aut},
                      std::pair{ComboBox_tipo_ciclico_or_aciclico, Panel_tipo_ciclico_aciclico}})
    ApplyEditRightsPair(img + kOffFlag2, c, p, rights);
}

// Without a selection ItemIndex is -1, which is no bit value, so the handler leaves before
// touching the word. The bit is set before ShowFlagWords and SendIfLive, so that both work with
// the new word; the other three handlers keep this order.
void TVC2Frame_mdb_pos::ComboBox_w_dati_or_analogChange(TObject*) {
  if (!Ready() || ComboBox_w_dati_or_analog->ItemIndex < 0) return;
  SetBit(kOffFlag2, 2, ComboBox_w_dati_or_analog->ItemIndex);
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::ComboBox_input_pos_analogChange(TObject*) {
  if (!Ready() || ComboBox_input_pos_analog->ItemIndex < 0) return;
  SetBit(kOffFlag2, 5, ComboBox_input_pos_analog->ItemIndex);
  // Must follow SetBit, since the refill reads bit 5 from the image. In mode 1, a change from
  // input 1 to input 2 turns the speed entry from analog 2 into analog 1.
  FillSpeedModeItems();
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

// Besides setting bit 0, rebuilds the grid columns when the cyclic table is in use. Modes above 4
// are treated like mode 3 here, as they are for the table title.
void TVC2Frame_mdb_pos::ComboBox_tipo_cicli_man_or_autChange(TObject*) {
  if (!Ready() || ComboBox_tipo_cicli_man_or_aut->ItemIndex < 0) return;
  SetBit(kOffFlag2, 0, ComboBox_tipo_cicli_man_or_aut->ItemIndex);
  // Manual and automatic cycles have different column sets.
  if (Mode() == 3 || Mode() > 4) SetGridColumns();
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::ComboBox_tipo_ciclico_or_aciclicoChange(TObject*) {
  if (!Ready() || ComboBox_tipo_ciclico_or_aciclico->ItemIndex < 0) return;
  SetBit(kOffFlag2, 1, ComboBox_tipo_ciclico_or_aciclico->ItemIndex);
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

// Brings the combos in line with the flag word v; mine is the word it is compared with. Setting
// the item indexes here sends nothing by itself.
void TVC2Frame_mdb_pos::RefreshFlag2(uint16_t v, uint16_t mine) {
  // The speed items are rebuilt just when bit 5 differs, as their names do not depend on the other
  // bits.
  if (PageBit(v, 5) != PageBit(mine, 5)) {
    ComboBox_input_pos_analog->ItemIndex = PageBit(v, 5);
    FillSpeedModeItems();
  }
  ComboBox_tipo_cicli_man_or_aut->ItemIndex = PageBit(v, 0);
  ComboBox_tipo_ciclico_or_aciclico->ItemIndex = PageBit(v, 1);
  // Stays after the possible refill, which selects an item from the image word; this line then
  // sets the one that v asks for.
  ComboBox_w_dati_or_analog->ItemIndex = PageBit(v, 2);
}

namespace Vc2frm_mdb_pos {
PageWatchList& SingleList() { return g_single; }
PageWatchList& TableList() { return g_table; }
// Half 0 is the block from kPosition_1800; any other value gives the block from kPosition_2440.
PageObjectRead& TableHalf(unsigned half) { return half ? g_half2 : g_half1; }
}  // namespace Vc2frm_mdb_pos

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_pos, g_unit)
