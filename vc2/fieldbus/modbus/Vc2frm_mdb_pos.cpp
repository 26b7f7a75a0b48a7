#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "links/LinkMessage.h"
#include "pages/PageBlocks.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PageWidgets.h"

namespace {

using namespace Vc2Fields;

const LangText4 kModes[5] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Quota analogica", L"Analog position", L"Position analogique", L"模拟位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab ciclica", L"Pos-Tab cyclic", L"Pos-Tab cyclique", L"位置表 循环"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}}};
const LangText4 kPositioner = {{L"Posizionatore", L"Position", L"Positionneur", L"定位器"}};
const LangText4 kSpeedPosition = {{L"Velocità quota", L"Speed position", L"Vitesse position", L"位置速度"}};
const LangText4 kCyclic = {{L"Quote Cicliche", L"Cyclic Positions", L"Positions cycliques", L"循环位置"}};
const LangText4 kTable = {{L"Tabella", L"Table", L"Table", L"表"}};
const LangText4 kPosManagement = {{L"Gestione quote", L"Pos. management", L"Gestion des positions", L"位置管理"}};
const LangText4 kStartType = {{L"Tipo controllo pos.", L"Type pos control", L"Type contrôle pos.", L"位置控制类型"}};
const LangText4 kStartSignal = {{L"Segnale start", L"Start signal", L"Signal de départ", L"启动信号"}};
const LangText4 kContinuous = {{L"Continuo", L"Continuos", L"Continu", L"连续"}};
const LangText4 kSpeedMode = {{L"Modo velocità", L"Velocity mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kTabData = {{L"Dati tab-rec", L"Tab-rec data", L"Données tab-rec", L"表记录数据"}};
const LangText4 kFromAnalog1 = {{L"Da analogico 1", L"From analog 1", L"De l'analogique 1", L"来自模拟 1"}};
const LangText4 kFromAnalog2 = {{L"Da analogico 2", L"From analog 2", L"De l'analogique 2", L"来自模拟 2"}};
const LangText4 kAnalogInput = {
    {L"Input analogico pos.", L"Analog position input", L"Entrée analogique pos.", L"模拟位置输入"}};
const LangText4 kAnalogue1 = {{L"Analogico 1", L"Analogue 1", L"Analogique 1", L"模拟 1"}};
const LangText4 kAnalogue2 = {{L"Analogico 2", L"Analogue 2", L"Analogique 2", L"模拟 2"}};
const LangText4 kAnalog1 = {{L"Analogico 1", L"Analog 1", L"Analogique 1", L"模拟 1"}};
const LangText4 kAnalog2 = {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟 2"}};
const LangText4 kSetAn1 = {{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入 An1"}};
const LangText4 kSetAn2 = {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入 An2"}};
const wchar_t* const kDigitalInput[4] = {L"In. Digitale ", L"Digital Input ", L"Entrée numérique ", L"数字输入 "};
const LangText4 kTxtPositionType = {{L"Tipo Posizione", L"Position type", L"Type de position", L"位置类型"}};
const LangText4 kAbsolute = {{L"Assoluta", L"Absolute", L"Absolue", L"绝对"}};
const LangText4 kRelative = {{L"Relativa", L"Relative", L"Relative", L"相对"}};
const LangText4 kManual = {{L"Manuale", L"Manual", L"Manuel", L"手动"}};
const LangText4 kAutomatic = {{L"Automatico", L"Automatic", L"Automatique", L"自动"}};
const LangText4 kTxtMode = {{L"Modo", L"Mode", L"Mode", L"模式"}};
const LangText4 kCycleTxt = {{L"Ciclo", L"Cycle", L"Cycle", L"循环"}};
const LangText4 kCyclicItem = {{L"Ciclico", L"Cyclic", L"Cyclique", L"循环"}};
const LangText4 kAcyclic = {{L"Aciclico", L"Acyclic", L"Acyclique", L"非循环"}};
const wchar_t* const kThreeDashes = L"---";

constexpr uint32_t kOffMode = 1788;
constexpr uint32_t kOffFlag1 = 1780;
constexpr uint32_t kOffFlag2 = 1782;
constexpr uint32_t kOffDriveFlag1 = 1360;
constexpr int kTableWidth = 985;
constexpr int kTableHeight = 750;
constexpr int kRow = 28;

Vc2WatchList g_single{Vc2Img(kPosManagement_1788), Vc2Img(kPositionFlag1),     Vc2Img(kPositionFlag2),
                      Vc2Img(kDriveFlag1),         Vc2Img(kTargetPosition),    Vc2Img(kPosAnalogMax),
                      Vc2Img(kPosAnalogMin),       Vc2Img(kVelocity_1732),     Vc2Img(kMaximumSpeed_1772),
                      Vc2Img(kAcceleration_1736),  Vc2Img(kDeceleration_1740), Vc2Live(kPosActualValue)};
Vc2WatchList g_table{Vc2Img(kPosManagement_1788), Vc2Img(kPositionFlag1),   Vc2Img(kPositionFlag2),
                     Vc2Img(kDriveFlag1),         Vc2Img(kIndex),           Vc2Img(kMaxCycles),
                     Vc2Img(kMaximumSpeed_1772),  Vc2Live(kPosActualValue), Vc2Live(kSelectionIndex_Live688),
                     Vc2Live(kPosNumber)};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

Vc2PageUnit g_unit{"Vc2frm_mdb_pos",
                   Vc2MakeFrame<TVC2Frame_mdb_pos>,
                   {&g_single, &g_table},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

bool LargeModel() { return Vc2DriveModel() >= 2; }

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
uint16_t LiveU16(const DictLiveField& f) { return byteorder::Le16(LiveBytes(f)); }

TPanel* Plain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  return NewPlainPanel(owner, parent, left, top, width, height);
}

void FillItems(TComboBox* c, std::initializer_list<const LangText4*> items, int index) {
  c->Items->Clear();
  for (const LangText4* t : items) c->Items->Add(Tx(*t));
  c->ItemIndex = index;
}

}  // namespace

TVC2Frame_mdb_pos::TVC2Frame_mdb_pos(TComponent* owner, uint8_t view) : TVC2PageFrame(owner, view, 560, 560) {
  ControlBar_pos = Plain(this, Panel_frm, 0, 0, 550, 34);
  ControlBar_pos->Align = alTop;
  Panel_pos_mode = Plain(this, ControlBar_pos, 4, 2, 420, 30);
  Panel_pos_mode->Font->Style = TFontStyles() << fsBold;
  ComboBox_pos_mode = new TComboBox(this);
  ComboBox_pos_mode->Parent = Panel_pos_mode;
  ComboBox_pos_mode->Style = csDropDownList;
  ComboBox_pos_mode->Align = alRight;
  ComboBox_pos_mode->Width = 230;
  ComboBox_pos_mode->OnChange = Bind(this, &TVC2Frame_mdb_pos::ComboBox_pos_modeChange);

  Panel_common = Plain(this, Panel_frm, 0, 0, 550, 4 * kRow + 4);
  Panel_common->Align = alTop;
  auto row = [this](TWinControl* parent, int top, TPanel*& p, TComboBox*& c, TPanel*& flag, TNotifyEvent change,
                    int width = 540) {
    p = NewComboRow(parent, 4, width, kRow - 2, 200, 60, c, flag);
    p->Top = top;
    c->OnChange = std::move(change);
  };
  row(Panel_common, 2, Panel_tipo_single_inedge_or_cont, ComboBox_tipo_single_inedge_or_cont,
      Panel_flgx_tipo_single_inedge_or_cont, Bind(this, &TVC2Frame_mdb_pos::ComboBox_tipo_single_inedge_or_contChange));
  row(Panel_common, 2 + kRow, Panel_w_dati_or_analog, ComboBox_w_dati_or_analog, Panel_flgx_w_dati_or_analog,
      Bind(this, &TVC2Frame_mdb_pos::ComboBox_w_dati_or_analogChange));
  row(Panel_common, 2 + 2 * kRow, Panel_set_input_an0, ComboBox_set_input_an0, Panel_flgx_set_input_an0,
      Bind(this, &TVC2Frame_mdb_pos::ComboBox_set_input_an0Change));
  row(Panel_common, 2 + 3 * kRow, Panel_set_input_an1, ComboBox_set_input_an1, Panel_flgx_set_input_an1,
      Bind(this, &TVC2Frame_mdb_pos::ComboBox_set_input_an1Change));

  // Tabbed layout.
  Panel_TabSheet_one = Plain(this, Panel_frm, 0, 0, 550, 330);
  Panel_TabSheet_one->Align = alClient;
  GroupBox_posizionatore = NewTitleGroup(Panel_TabSheet_one, 16);
  TabSheet_dati_quota = Plain(this, GroupBox_posizionatore, 6, 20, 536, 2 * kRow + 24);
  GroupBox_singola_quota = new TGroupBox(this);
  GroupBox_singola_quota->Parent = TabSheet_dati_quota;
  GroupBox_singola_quota->Align = alClient;
  GroupBox_singola_quota->Caption = L"Singola quota";
  FlowPanel_pos_rif = NewFieldPanel(GroupBox_singola_quota, kRow);
  FlowPanel_pos_rif->SetBounds(4, 18, 528, kRow);
  // Rows inside the 536 pixels of the single-position sheet.
  row(GroupBox_singola_quota, 18 + kRow, Panel_pos_single_assol_relativ, ComboBox_pos_single_assol_relativ,
      Panel_flgx_pos_single_assol_relativ, Bind(this, &TVC2Frame_mdb_pos::ComboBox_pos_single_assol_relativChange),
      528);
  TabSheet_quota_analog = Plain(this, GroupBox_posizionatore, 6, 20, 536, 3 * kRow + 8);
  FlowPanel_pos_analog_max = NewFieldPanel(TabSheet_quota_analog, kRow);
  FlowPanel_pos_analog_max->SetBounds(0, 2, 536, kRow);
  FlowPanel_pos_analog_min = NewFieldPanel(TabSheet_quota_analog, kRow);
  FlowPanel_pos_analog_min->SetBounds(0, 2 + kRow, 536, kRow);
  row(TabSheet_quota_analog, 2 + 2 * kRow, Panel_input_pos_analog, ComboBox_input_pos_analog,
      Panel_flg_input_pos_analog, Bind(this, &TVC2Frame_mdb_pos::ComboBox_input_pos_analogChange), 528);
  GroupBox_quota_speed = new TGroupBox(this);
  GroupBox_quota_speed->Parent = GroupBox_posizionatore;
  GroupBox_quota_speed->SetBounds(6, 120, 536, 4 * kRow + 24);
  FlowPanel_FS_speed_analog_one = NewFieldPanel(GroupBox_quota_speed, kRow);
  FlowPanel_FS_speed_analog_one->SetBounds(4, 18, 528, kRow);
  FlowPanel_pos_speed = NewFieldPanel(GroupBox_quota_speed, kRow);
  FlowPanel_pos_speed->SetBounds(4, 18 + kRow, 528, kRow);
  FlowPanel_pos_accel = NewFieldPanel(GroupBox_quota_speed, kRow);
  FlowPanel_pos_accel->SetBounds(4, 18 + 2 * kRow, 528, kRow);
  FlowPanel_pos_decel = NewFieldPanel(GroupBox_quota_speed, kRow);
  FlowPanel_pos_decel->SetBounds(4, 18 + 3 * kRow, 528, kRow);
  Panel_mdb_pos_one_mis_str = Plain(this, GroupBox_posizionatore, 6, 270, 536, kRow);
  Panel_mdb_pos_one_mis_dat = Vc2NewValuePanel(this, Panel_mdb_pos_one_mis_str, 140);

  // Table layout.
  Panel_TabSheet_tab = Plain(this, Panel_frm, 0, 0, 550, 600);
  Panel_TabSheet_tab->Align = alClient;
  Panel_TabSheet_tab->Visible = false;
  Panel_set_select_cicli = Plain(this, Panel_TabSheet_tab, 0, 0, 550, 3 * kRow + 4 * kRow + 30);
  Panel_set_select_cicli->Align = alTop;
  Panel_posx_mis = Plain(this, Panel_set_select_cicli, 0, 0, 550, 3 * kRow + 4);
  Panel_posx_mis->Align = alTop;
  Panel_mdb_pos_tab_mis_str = Plain(this, Panel_posx_mis, 4, 2, 540, kRow);
  Panel_mdb_pos_tab_mis_dat = Vc2NewValuePanel(this, Panel_mdb_pos_tab_mis_str, 140);
  Panel_index_select_str = Plain(this, Panel_posx_mis, 4, 2 + kRow, 540, kRow);
  Panel_index_select_dat = Vc2NewValuePanel(this, Panel_index_select_str, 80);
  Panel_pos_num_str = Plain(this, Panel_posx_mis, 4, 2 + 2 * kRow, 540, kRow);
  Panel_pos_num_dat = Vc2NewValuePanel(this, Panel_pos_num_str, 80);
  GroupBox_quote_cicliche = new TGroupBox(this);
  GroupBox_quote_cicliche->Parent = Panel_set_select_cicli;
  GroupBox_quote_cicliche->SetBounds(0, Panel_posx_mis->Height(), 550, 5 * kRow + 24);
  FlowPanel_index_quote_cl = NewFieldPanel(GroupBox_quote_cicliche, kRow);
  FlowPanel_index_quote_cl->SetBounds(4, 18, 540, kRow);
  FlowPanel_cnt_cicli = NewFieldPanel(GroupBox_quote_cicliche, kRow);
  FlowPanel_cnt_cicli->SetBounds(4, 18 + kRow, 540, kRow);
  row(GroupBox_quote_cicliche, 18 + 2 * kRow, Panel_tipo_cicli_man_aut, ComboBox_tipo_cicli_man_or_aut,
      Panel_flgx_tipo_cicli_man_aut, Bind(this, &TVC2Frame_mdb_pos::ComboBox_tipo_cicli_man_or_autChange));
  row(GroupBox_quote_cicliche, 18 + 3 * kRow, Panel_tipo_ciclico_aciclico, ComboBox_tipo_ciclico_or_aciclico,
      Panel_flgx_tipo_ciclico_aciclico, Bind(this, &TVC2Frame_mdb_pos::ComboBox_tipo_ciclico_or_aciclicoChange));
  FlowPanel_FS_speed_analog_tab = NewFieldPanel(GroupBox_quote_cicliche, kRow);
  FlowPanel_FS_speed_analog_tab->SetBounds(4, 18 + 4 * kRow, 540, kRow);
  GroupBox_tabella_quote = NewTitleGroup(Panel_TabSheet_tab, 14);
  Grid = std::make_unique<Vc2PosTableGrid>(this, GroupBox_tabella_quote, kPosGridModbusDesignWidths, 10, 28, true);
  Grid->Context = [this] { return GridContext(); };
  AddLiveDisplay(Panel_mdb_pos_one_mis_dat, Vc2Live(kPosActualValue), Vc2Show::Signed, 1, 0, true);
  AddLiveDisplay(Panel_mdb_pos_tab_mis_dat, Vc2Live(kPosActualValue), Vc2Show::Signed, 1, 0, true);
}

TVC2Frame_mdb_pos::~TVC2Frame_mdb_pos() { Grid.reset(); }

uint16_t TVC2Frame_mdb_pos::Mode() const { return ImageU16(kOffMode); }

PosGridContext TVC2Frame_mdb_pos::GridContext() const {
  PosGridContext c;
  const uint16_t mode = Mode();
  c.Variant = MdbPosTableVariant(mode, ImageU16(kOffFlag2));
  c.State.Marking = PosGridMarkingOf(c.Variant);
  c.State.CycleLength = ImageU16(kIndex.offset);
  c.State.Online = ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP);
  if (mode == 4 && c.State.Online)
    c.State.StartCount = PosTableStartInputCount(Image(), ViewControlSource(), Vc2DriveModel(), 3);
  c.State.ActiveRow = ViewIndex == 0 ? PosGridRowOfNumber(LiveU16(kPosNumber)) : 0;
  c.Model = Vc2DriveModel();
  c.AddressHint = DevBusTypeOfSlot(ViewIndex) == 1;
  return c;
}

void TVC2Frame_mdb_pos::CreateEditors() {
  // The ranges of the rows, given here so that the page opens without a
  // dictionary warning under a bus that has no address for them.
  constexpr double kS32Max = 2147483647.0, kS32Min = -2147483648.0;
  AddEditor<int32_t>(FlowPanel_pos_rif, Field<int32_t>(kTargetPosition), kS32Max, kS32Min, 0, 110);
  AddEditor<int32_t>(FlowPanel_pos_analog_max, Field<int32_t>(kPosAnalogMax), kS32Max, kS32Min, 0, 110);
  AddEditor<int32_t>(FlowPanel_pos_analog_min, Field<int32_t>(kPosAnalogMin), kS32Max, kS32Min, 0, 110);
  AddEditor<uint32_t>(FlowPanel_FS_speed_analog_one, Field<uint32_t>(kMaximumSpeed_1772), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_FS_speed_analog_tab, Field<uint32_t>(kMaximumSpeed_1772), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_speed, Field<uint32_t>(kVelocity_1732), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_accel, Field<uint32_t>(kAcceleration_1736), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_decel, Field<uint32_t>(kDeceleration_1740), kS32Max, 1, 0, 110);
  AddEditor<uint16_t>(FlowPanel_index_quote_cl, Field<uint16_t>(kIndex), 64, 2, 0, 70);
  AddEditor<uint16_t>(FlowPanel_cnt_cicli, Field<uint16_t>(kMaxCycles), 65530, 1, 0, 70);
  int sum = 0;
  for (int w : Grid->DesignColWidths) sum += w;
  Grid->CreateEditors(kTableWidth - sum > 0 ? kTableWidth - sum : 0);
  const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
  const int height = 15 * header;
  GridFitRows = height / header;
  GridFitRest = height % header;
  Grid->OnSettingChanged = [] {};
}

void TVC2Frame_mdb_pos::FillSpeedModeItems() {
  if (!LargeModel()) return;
  const uint16_t f2 = ImageU16(kOffFlag2);
  const bool fromAnalog2 = Mode() == 1 && !Vc2Bit(f2, 5);
  FillItems(ComboBox_w_dati_or_analog, {&kTabData, fromAnalog2 ? &kFromAnalog2 : &kFromAnalog1}, Vc2Bit(f2, 2));
}

void TVC2Frame_mdb_pos::FillInputRoleCombos() {
  const bool large = LargeModel();
  const unsigned lang = UiLang();
  const uint16_t d = ImageU16(kOffDriveFlag1);
  ComboBox_set_input_an0->Items->Clear();
  ComboBox_set_input_an0->Items->Add(Tx(kAnalog1));
  ComboBox_set_input_an0->Items->Add(UnicodeString(kDigitalInput[lang]) + (large ? L"8" : L"6"));
  ComboBox_set_input_an0->ItemIndex = Vc2Bit(d, 2);
  ComboBox_set_input_an1->Items->Clear();
  ComboBox_set_input_an1->Items->Add(Tx(kAnalog2));
  ComboBox_set_input_an1->Items->Add(UnicodeString(kDigitalInput[lang]) + (large ? L"9" : L"7"));
  ComboBox_set_input_an1->ItemIndex = Vc2Bit(d, 3);
  ShowParamCaption(Image() + kOffDriveFlag1, Panel_set_input_an0, Tx(kSetAn1), nullptr, ViewIndex);
  ShowParamCaption(Image() + kOffDriveFlag1, Panel_set_input_an1, Tx(kSetAn2), nullptr, ViewIndex);
}

void TVC2Frame_mdb_pos::ShowFlagWords() {
  const UnicodeString w = Vc2HexWord(ImageU16(kOffFlag2));
  for (TPanel* p : {Panel_flgx_tipo_single_inedge_or_cont, Panel_flgx_w_dati_or_analog, Panel_flgx_tipo_cicli_man_aut,
                    Panel_flgx_tipo_ciclico_aciclico, Panel_flg_input_pos_analog})
    p->Caption = w;
  // Under Modbus the master sets the single position's type itself.
  switch (DevBusTypeOfSlot(ViewIndex)) {
    case 0: Panel_pos_single_assol_relativ->Visible = !Vc2Bit(ImageU16(kOffFlag2), 3); break;
    case 1: Panel_pos_single_assol_relativ->Visible = false; break;
    default: break;
  }
}

void TVC2Frame_mdb_pos::ShowFlagWord1() {
  Panel_flgx_pos_single_assol_relativ->Caption = Vc2HexWord(ImageU16(kOffFlag1));
}

void TVC2Frame_mdb_pos::ShowDriveFlags() {
  const UnicodeString w = Vc2HexWord(ImageU16(kOffDriveFlag1));
  Panel_flgx_set_input_an0->Caption = w;
  Panel_flgx_set_input_an1->Caption = w;
}

void TVC2Frame_mdb_pos::ShowSelectionIndex() {
  const uint16_t mode = Mode();
  if (ViewIndex != 0) {
    Panel_index_select_dat->Caption = kThreeDashes;
    return;
  }
  for (const DictLiveField* f : {&kSelectionIndex_Live688, &kPosNumber})
    if (const void* rb = ReadBack(LiveBytes(*f))) std::memcpy(LiveBytes(*f), rb, 2);
  const UnicodeString number = std::to_wstring(LiveU16(kPosNumber));
  if (Panel_pos_num_dat->Caption() != number) Panel_pos_num_dat->Caption = number;
  if (mode == 2 || mode == 4)
    Panel_index_select_dat->Caption = std::to_wstring(LiveU16(kSelectionIndex_Live688));
  else if (Panel_index_select_dat->Caption() != kThreeDashes)
    Panel_index_select_dat->Caption = kThreeDashes;
}

void TVC2Frame_mdb_pos::LayoutCyclePanel() {
  const uint16_t mode = Mode();
  if (mode < 2 || mode > 4) return;
  const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
  if (mode == 3) {
    Panel_set_select_cicli->Height = GroupBox_quote_cicliche->Top() + GroupBox_quote_cicliche->Height() + 1;
    GroupBox_tabella_quote->Height = header * GridFitRows + GridFitRest;
  } else {
    // The cycle settings are cut off; the grid takes three more rows.
    Panel_set_select_cicli->Height = Panel_posx_mis->Top() + Panel_posx_mis->Height() + 1;
    GroupBox_tabella_quote->Height = header * (GridFitRows + 3) + GridFitRest;
  }
}

void TVC2Frame_mdb_pos::ApplyMode() {
  const uint16_t mode = Mode();
  FillSpeedModeItems();
  const auto& ed = Editors();
  if (mode != 0 && mode != 1) {
    const int sum = Grid->SetColumns();
    Panel_frm->Width = sum + Grid->ExtraWidth;
    SizeMode = 2;
    PageWidth = kTableWidth;
    PageHeight = kTableHeight;
    Align = alNone;
    SetBounds(Left(), Top(), kTableWidth, kTableHeight);
    LayoutCyclePanel();
    GroupBox_tabella_quote->Caption = Vc2TableText(kModes, mode == 2 || mode == 4 ? mode : 3);
    Panel_TabSheet_one->Visible = false;
    Panel_TabSheet_tab->Visible = true;
    for (std::size_t i : {8u, 9u, 4u})
      if (i < ed.size()) ed[i]->ShowValue();
    Grid->ShowValues();
  } else {
    SizeMode = 3;
    PageWidth = TabbedWidth;
    PageHeight = TabbedHeight;
    Align = alNone;
    SetBounds(Left(), Top(), TabbedWidth, TabbedHeight);
    TabSheet_dati_quota->Visible = mode == 0;
    TabSheet_quota_analog->Visible = mode == 1;
    Panel_TabSheet_tab->Visible = false;
    Panel_TabSheet_one->Visible = true;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 7u})
      if (i < ed.size()) ed[i]->ShowValue();
  }
}

void TVC2Frame_mdb_pos::TextsPage() {
  // The page holds its whole frame panel (the sheet inside is narrower).
  TabbedWidth = Panel_frm->Width();
  TabbedHeight = 560;
  GroupBox_posizionatore->Caption = Tx(kPositioner);
  GroupBox_quota_speed->Caption = Tx(kSpeedPosition);
  GroupBox_quote_cicliche->Caption = Tx(kCyclic);
  GroupBox_tabella_quote->Caption = Vc2TableText(kModes, Mode() == 2 || Mode() == 4 ? Mode() : 3);
  ComboBox_pos_mode->Items->Clear();
  for (const LangText4& m : kModes) ComboBox_pos_mode->Items->Add(Tx(m));
  ComboBox_pos_mode->ItemIndex = Mode() <= 4 ? Mode() : -1;
  ShowParamCaption(Image() + kOffMode, Panel_pos_mode, Tx(kPosManagement), nullptr, ViewIndex);
  const uint16_t f2 = ImageU16(kOffFlag2);
  FillItems(ComboBox_tipo_single_inedge_or_cont, {&kStartSignal, &kContinuous}, Vc2Bit(f2, 3));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_single_inedge_or_cont, Tx(kStartType), nullptr, ViewIndex);
  FillInputRoleCombos();
  if (LargeModel()) {
    FillItems(ComboBox_input_pos_analog, {&kAnalogue1, &kAnalogue2}, Vc2Bit(f2, 5));
    ShowParamCaption(Image() + kOffFlag2, Panel_input_pos_analog, Tx(kAnalogInput), nullptr, ViewIndex);
    FillSpeedModeItems();
  } else {
    FillItems(ComboBox_w_dati_or_analog, {&kTabData, &kFromAnalog1}, Vc2Bit(f2, 2));
  }
  ShowParamCaption(Image() + kOffFlag2, Panel_w_dati_or_analog, Tx(kSpeedMode), nullptr, ViewIndex);
  ShowParamCaption(Image() + kOffFlag1, Panel_pos_single_assol_relativ,
                   (UnicodeString(Tx(kTxtPositionType)) + L" (Input)").c_str(), nullptr, ViewIndex);
  FillItems(ComboBox_pos_single_assol_relativ, {&kAbsolute, &kRelative}, Vc2Bit(ImageU16(kOffFlag1), 5));
  FillItems(ComboBox_tipo_cicli_man_or_aut, {&kManual, &kAutomatic}, Vc2Bit(f2, 0));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_cicli_man_aut, Tx(kTxtMode), nullptr, ViewIndex);
  FillItems(ComboBox_tipo_ciclico_or_aciclico, {&kCyclicItem, &kAcyclic}, Vc2Bit(f2, 1));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_ciclico_aciclico, Tx(kCycleTxt), nullptr, ViewIndex);
  Grid->Redraw();
}

void TVC2Frame_mdb_pos::AfterTexts() {
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_mdb_pos_one_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_mdb_pos_tab_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kSelectionIndex_Live688), Panel_index_select_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosNumber), Panel_pos_num_str, ViewIndex);
}

void TVC2Frame_mdb_pos::LoadPage() {
  Panel_input_pos_analog->Visible = LargeModel();
  ComboBox_pos_mode->ItemIndex = Mode() <= 4 ? Mode() : -1;
  FillInputRoleCombos();
  ShowFlagWords();
  ApplyMode();
  const uint16_t f2 = ImageU16(kOffFlag2);
  ComboBox_tipo_single_inedge_or_cont->ItemIndex = Vc2Bit(f2, 3);
  ComboBox_pos_single_assol_relativ->ItemIndex = Vc2Bit(ImageU16(kOffFlag1), 5);
  ComboBox_input_pos_analog->ItemIndex = Vc2Bit(f2, 5);
  ComboBox_w_dati_or_analog->ItemIndex = Vc2Bit(f2, 2);
  ShowDriveFlags();
  ShowFlagWord1();
  Grid->BuildGroups();
  ComboBox_tipo_cicli_man_or_aut->ItemIndex = Vc2Bit(f2, 0);
  ComboBox_tipo_ciclico_or_aciclico->ItemIndex = Vc2Bit(f2, 1);
  LayoutCyclePanel();
  Grid->ShownIndex = static_cast<uint16_t>(~ImageU16(kIndex.offset));
  if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  ShownPosMode = Mode();
  if (ViewIndex != 0) {
    Panel_mdb_pos_one_mis_dat->Caption = kVc2NoValue;
    Panel_mdb_pos_tab_mis_dat->Caption = kVc2NoValue;
    Panel_index_select_dat->Caption = kThreeDashes;
    Panel_pos_num_dat->Caption = kThreeDashes;
    return;
  }
  // The table as the page shows it is the drive's until a half is read.
  g_half1.Seed();
  g_half2.Seed();
  ShowSelectionIndex();
}

void TVC2Frame_mdb_pos::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + kOffMode, ComboBox_pos_mode, Panel_pos_mode, rights);
  for (auto [c, p] : {std::pair{ComboBox_tipo_single_inedge_or_cont, Panel_tipo_single_inedge_or_cont},
                      std::pair{ComboBox_w_dati_or_analog, Panel_w_dati_or_analog},
                      std::pair{ComboBox_input_pos_analog, Panel_input_pos_analog},
                      std::pair{ComboBox_tipo_cicli_man_or_aut, Panel_tipo_cicli_man_aut},
                      std::pair{ComboBox_tipo_ciclico_or_aciclico, Panel_tipo_ciclico_aciclico}})
    ApplyEditRightsPair(img + kOffFlag2, c, p, rights);
  ApplyEditRightsPair(img + kOffDriveFlag1, ComboBox_set_input_an0, Panel_set_input_an0, rights);
  ApplyEditRightsPair(img + kOffDriveFlag1, ComboBox_set_input_an1, Panel_set_input_an1, rights);
  ApplyEditRightsPair(img + kOffFlag1, ComboBox_pos_single_assol_relativ, Panel_pos_single_assol_relativ, rights);
  Grid->ApplyEditRights(rights);
}

void TVC2Frame_mdb_pos::SetBit(uint32_t offset, unsigned bit, int item) {
  SetImageU16(offset, Vc2WithBit(ImageU16(offset), bit, (item & 1) != 0));
}

void TVC2Frame_mdb_pos::ComboBox_pos_modeChange(TObject*) {
  if (!Ready() || ComboBox_pos_mode->ItemIndex < 0) return;
  SetImageU16(kOffMode, static_cast<uint16_t>(ComboBox_pos_mode->ItemIndex));
  ShownPosMode = Mode();
  ApplyMode();
  ShowFlagWords();
  if (ViewIndex != 0) return;
  {
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    std::memcpy(_VC2.DriveImage[4] + kOffMode, _VC2.DriveImage[0] + kOffMode, 2);
  }
  if (VC2FrameMain) {
    if (_VxCm._DrvAfeCm.ControlSource[0] != 0)
      VC2FrameMain->ShowModbusToolbar();
    else
      VC2FrameMain->LayoutRemoteToolbars();
  }
  ShowSelectionIndex();
  SendIfLive(kOffMode);
}

void TVC2Frame_mdb_pos::ComboBox_tipo_single_inedge_or_contChange(TObject*) {
  if (!Ready() || ComboBox_tipo_single_inedge_or_cont->ItemIndex < 0) return;
  SetBit(kOffFlag2, 3, ComboBox_tipo_single_inedge_or_cont->ItemIndex);
  ShowFlagWords();
  if (ViewIndex == 0 && VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::ComboBox_w_dati_or_analogChange(TObject*) {
  if (!Ready() || ComboBox_w_dati_or_analog->ItemIndex < 0) return;
  SetBit(kOffFlag2, 2, ComboBox_w_dati_or_analog->ItemIndex);
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::ComboBox_input_pos_analogChange(TObject*) {
  if (!Ready() || ComboBox_input_pos_analog->ItemIndex < 0) return;
  SetBit(kOffFlag2, 5, ComboBox_input_pos_analog->ItemIndex);
  FillSpeedModeItems();
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::ComboBox_set_input_an0Change(TObject*) {
  if (!Ready() || ComboBox_set_input_an0->ItemIndex < 0) return;
  SetBit(kOffDriveFlag1, 2, ComboBox_set_input_an0->ItemIndex);
  ShowDriveFlags();
  if (ViewIndex == 0 && VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kOffDriveFlag1);
}

void TVC2Frame_mdb_pos::ComboBox_set_input_an1Change(TObject*) {
  if (!Ready() || ComboBox_set_input_an1->ItemIndex < 0) return;
  SetBit(kOffDriveFlag1, 3, ComboBox_set_input_an1->ItemIndex);
  ShowDriveFlags();
  if (ViewIndex == 0 && VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kOffDriveFlag1);
}

void TVC2Frame_mdb_pos::ComboBox_pos_single_assol_relativChange(TObject*) {
  if (!Ready() || ComboBox_pos_single_assol_relativ->ItemIndex < 0) return;
  SetBit(kOffFlag1, 5, ComboBox_pos_single_assol_relativ->ItemIndex);
  ShowFlagWord1();
  SendIfLive(kOffFlag1);
}

void TVC2Frame_mdb_pos::ComboBox_tipo_cicli_man_or_autChange(TObject*) {
  if (!Ready() || ComboBox_tipo_cicli_man_or_aut->ItemIndex < 0) return;
  SetBit(kOffFlag2, 0, ComboBox_tipo_cicli_man_or_aut->ItemIndex);
  // Manual and automatic cycles have different column sets.
  if (Mode() == 3 || Mode() > 4) Panel_frm->Width = Grid->SetColumns() + Grid->ExtraWidth;
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::ComboBox_tipo_ciclico_or_aciclicoChange(TObject*) {
  if (!Ready() || ComboBox_tipo_ciclico_or_aciclico->ItemIndex < 0) return;
  SetBit(kOffFlag2, 1, ComboBox_tipo_ciclico_or_aciclico->ItemIndex);
  ShowFlagWords();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_mdb_pos::PageRefresh(const Vc2RefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  if (gate.params) {
    uint16_t v = 0;
    if (ReadBackU16(kOffMode, v) && (v != Mode() || ShownPosMode != Mode())) {
      SetImageU16(kOffMode, v);
      ShownPosMode = v;
      ComboBox_pos_mode->ItemIndex = v <= 4 ? v : -1;
      ApplyMode();
      ShowFlagWords();
      if (VC2FrameMain) VC2FrameMain->ShowModbusToolbar();
    }
    if (ReadBackU16(kOffFlag2, v) && v != ImageU16(kOffFlag2)) {
      const uint16_t mine = ImageU16(kOffFlag2);
      if (_VxCm._DrvAfeCm.ControlSource[0] == 1 && Vc2Bit(v, 3) != Vc2Bit(mine, 3)) {
        SetImageU16(kOffFlag2, Vc2WithBit(ImageU16(kOffFlag2), 3, Vc2Bit(v, 3)));
        if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
      }
      SetImageU16(kOffFlag2, v);
      if (Vc2Bit(v, 5) != Vc2Bit(mine, 5)) {
        ComboBox_input_pos_analog->ItemIndex = Vc2Bit(v, 5);
        FillSpeedModeItems();
      }
      ComboBox_tipo_cicli_man_or_aut->ItemIndex = Vc2Bit(v, 0);
      ComboBox_tipo_ciclico_or_aciclico->ItemIndex = Vc2Bit(v, 1);
      ComboBox_w_dati_or_analog->ItemIndex = Vc2Bit(v, 2);
      ComboBox_tipo_single_inedge_or_cont->ItemIndex = Vc2Bit(v, 3);
      if (Vc2Bit(v, 0) != Vc2Bit(mine, 0) && Mode() >= 2) Panel_frm->Width = Grid->SetColumns() + Grid->ExtraWidth;
      ShowFlagWords();
    }
    if (ReadBackU16(kOffFlag1, v) && Vc2Bit(v, 5) != Vc2Bit(ImageU16(kOffFlag1), 5)) {
      SetImageU16(kOffFlag1, v);
      ComboBox_pos_single_assol_relativ->ItemIndex = Vc2Bit(v, 5);
      ShowFlagWord1();
    }
    if (ReadBackU16(kOffDriveFlag1, v) && v != ImageU16(kOffDriveFlag1)) {
      SetImageU16(kOffDriveFlag1, v);
      ComboBox_set_input_an0->ItemIndex = Vc2Bit(v, 2);
      ComboBox_set_input_an1->ItemIndex = Vc2Bit(v, 3);
      ShowDriveFlags();
      if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
    }
    for (const auto& e : Editors())
      if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
    if (Mode() >= 2 && Mode() <= 4 && (g_half1.DiffersFromImage() || g_half2.DiffersFromImage())) {
      g_half1.CopyToImage();
      g_half2.CopyToImage();
      Grid->BuildGroups();
      Grid->Redraw();
      Grid->PlaceCellEditor(Grid->StringGrid_pos_dati->Col(), Grid->StringGrid_pos_dati->Row());
    }
    if (_VC2.FrameStateFlags & Vc2InputSettingsChangedFlag) {
      _VC2.FrameStateFlags = static_cast<uint8_t>(_VC2.FrameStateFlags & ~Vc2InputSettingsChangedFlag);
      Grid->Redraw();
    }
  }
  ShowSelectionIndex();
}

void TVC2Frame_mdb_pos::ResolveLists() {
  g_single.Resolve();
  g_table.Resolve();
  g_half1.Resolve();
  g_half2.Resolve();
}

Vc2WatchList* TVC2Frame_mdb_pos::PolledList() { return Mode() <= 1 ? &g_single : &g_table; }

uint8_t TVC2Frame_mdb_pos::PollMode(Vc2WatchList& list) { return Vc2FirstItemBusKind(list); }

void TVC2Frame_mdb_pos::BuildCycle(Vc2RequestCycle& cycle) {
  const uint16_t mode = Mode();
  if (mode <= 1) {
    cycle.List(g_single);
  } else if (mode <= 4) {
    cycle.List(g_table).Object(g_half1).Object(g_half2);
  }
  // A mode the page does not know polls nothing.
}

void TVC2Frame_mdb_pos::PageExtent(int& height, int& width) const {
  height = PageHeight;
  width = PageWidth;
}

namespace Vc2frm_mdb_pos {
Vc2WatchList& SingleList() { return g_single; }
Vc2WatchList& TableList() { return g_table; }
Vc2ObjectRead& TableHalf(unsigned half) { return half ? g_half2 : g_half1; }
}  // namespace Vc2frm_mdb_pos

VC2_PAGE_CALLBACKS(Vc2frm_mdb_pos, g_unit)
