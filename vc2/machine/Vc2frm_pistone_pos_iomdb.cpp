#include "vc2/machine/Vc2frm_pistone_pos_iomdb.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/LinkMessage.h"
#include "pages/PageBlocks.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PageWidgets.h"

namespace {

using namespace Vc2Fields;

const LangText4 kModes[3] = {
    {{L"Quota singola", L"Single position", L"Position unique", L"单一位置"}},
    {{L"Pos-Tab input-selezione", L"Pos-Tab input-selection", L"Pos-Tab entrée-sélection", L"位置表 输入选择"}},
    {{L"Pos-Tab input-start", L"Pos-Tab input-start", L"Pos-Tab entrée-start", L"位置表 输入启动"}}};
const LangText4 kUniquePosition = {{L"Quota singola", L"Unique position", L"Position unique", L"单一位置"}};
const LangText4 kPosManagement = {{L"Gestione quote", L"Pos. management", L"Gestion des positions", L"位置管理"}};
const LangText4 kStartType = {{L"Tipo controllo pos.", L"Type pos control", L"Type contrôle pos.", L"位置控制类型"}};
const LangText4 kStartSignal = {{L"Segnale start", L"Start signal", L"Signal de départ", L"启动信号"}};
const LangText4 kContinuous = {{L"Continuo", L"Continuos", L"Continu", L"连续"}};
const LangText4 kAnalog1 = {{L"Analogico 1", L"Analog 1", L"Analogique 1", L"模拟 1"}};
const LangText4 kAnalog2 = {{L"Analogico 2", L"Analog 2", L"Analogique 2", L"模拟 2"}};
const LangText4 kSetAn1 = {{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入 An1"}};
const LangText4 kSetAn2 = {{L"Imposta input An2", L"Set input An2", L"Régler entrée An2", L"设置输入 An2"}};
const wchar_t* const kDigitalInput[4] = {L"In. Digitale ", L"Digital Input ", L"Entrée numérique ", L"数字输入 "};
const LangText4 kPosTypeCaption = {{L"Tipo Posizione", L"Position type", L"Type de position", L"位置类型"}};
const LangText4 kAbsolute = {{L"Assoluta", L"Absolute", L"Absolue", L"绝对"}};
const LangText4 kRelative = {{L"Relativa", L"Relative", L"Relative", L"相对"}};
const wchar_t* const kThreeDashes = L"---";

constexpr uint32_t kOffMode = kPosManagement_5732.offset;
constexpr uint32_t kOffFlag1 = kPositionFlag1.offset;
constexpr uint32_t kOffFlag2 = kPositionFlag2.offset;
constexpr uint32_t kOffDriveFlag1 = kDriveFlag1.offset;
constexpr uint32_t kOffCylFlags = kServoCylinderFlags.offset;
constexpr int kTableWidth = 985;
constexpr int kTableHeight = 750;
constexpr int kSingleFrameWidth = 540;
constexpr int kRow = 28;
// The servo-cylinder control type of the I/O and Modbus control-type words.
constexpr uint16_t kCylinderControlType = 6;

Vc2WatchList g_single{Vc2Img(kServoCylinderFlags), Vc2Img(kPosManagement_5732), Vc2Img(kPositionFlag1),
                      Vc2Img(kPositionFlag2),      Vc2Img(kDriveFlag1),         Vc2Img(kTargetPosition),
                      Vc2Img(kVelocity_1732),      Vc2Img(kAcceleration_1736),  Vc2Img(kDeceleration_1740),
                      Vc2Live(kPosActualValue),    Vc2MeasuredPressureWatch()};
Vc2WatchList g_table{Vc2Img(kServoCylinderFlags),   Vc2Img(kPosManagement_5732), Vc2Img(kPositionFlag1),
                     Vc2Img(kPositionFlag2),        Vc2Img(kDriveFlag1),         Vc2Live(kPosActualValue),
                     Vc2Live(kSelectionIndex_Live688), Vc2Live(kPosNumber),      Vc2MeasuredPressureWatch()};
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

Vc2PageUnit g_unit{"Vc2frm_pistone_pos_iomdb",
                   Vc2MakeFrame<TVC2Frame_pistone_pos_iomdb>,
                   {&g_single, &g_table},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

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

TVC2Frame_pistone_pos_iomdb::TVC2Frame_pistone_pos_iomdb(TComponent* owner, uint8_t view)
    : TVC2PageFrame(owner, view, kSingleFrameWidth, 420) {
  const int w = kSingleFrameWidth - 10;
  ControlBar_pos = Plain(this, Panel_frm, 0, 0, w, 34);
  ControlBar_pos->Align = alTop;
  Panel_pos_mode = Plain(this, ControlBar_pos, 4, 2, 420, 30);
  Panel_pos_mode->Font->Style = TFontStyles() << fsBold;
  ComboBox_pos_mode = new TComboBox(this);
  ComboBox_pos_mode->Parent = Panel_pos_mode;
  ComboBox_pos_mode->Style = csDropDownList;
  ComboBox_pos_mode->Align = alRight;
  ComboBox_pos_mode->Width = 230;
  ComboBox_pos_mode->OnChange = Bind(this, &TVC2Frame_pistone_pos_iomdb::ComboBox_pos_modeChange);

  auto row = [this, w](TWinControl* parent, int top, TPanel*& p, TComboBox*& c, TPanel*& flag, TNotifyEvent change) {
    p = NewComboRow(parent, 4, w - 12, kRow - 2, 200, 60, c, flag);
    p->Top = top;
    c->OnChange = std::move(change);
  };
  auto field = [this, w](TWinControl* parent, int top) {
    TFlowPanel* p = NewFieldPanel(parent, kRow);
    p->Align = alNone;
    p->SetBounds(4, top, w - 12, kRow);
    return p;
  };

  // Single mode.
  Panel_TabSheet_one = Plain(this, Panel_frm, 0, 0, w, 12 * kRow + 20);
  Panel_TabSheet_one->Align = alClient;
  GroupBox_singola_quota = NewTitleGroup(Panel_TabSheet_one, 14);
  int y = 18;
  row(GroupBox_singola_quota, y, Panel_tipo_single_inedge_or_cont, ComboBox_tipo_single_inedge_or_cont,
      Panel_flgx_tipo_single_inedge_or_cont,
      Bind(this, &TVC2Frame_pistone_pos_iomdb::ComboBox_tipo_single_inedge_or_contChange));
  row(GroupBox_singola_quota, y += kRow, Panel_set_input_an0, ComboBox_set_input_an0, Panel_flgx_set_input_an0,
      Bind(this, &TVC2Frame_pistone_pos_iomdb::ComboBox_set_input_an0Change));
  row(GroupBox_singola_quota, y += kRow, Panel_set_input_an1, ComboBox_set_input_an1, Panel_flgx_set_input_an1,
      Bind(this, &TVC2Frame_pistone_pos_iomdb::ComboBox_set_input_an1Change));
  row(GroupBox_singola_quota, y += kRow, Panel_pos_single_assol_relativ, ComboBox_pos_single_assol_relativ,
      Panel_flgx_pos_single_assol_relativ,
      Bind(this, &TVC2Frame_pistone_pos_iomdb::ComboBox_pos_single_assol_relativChange));
  FlowPanel_pos_rif = field(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_speed = field(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_accel = field(GroupBox_singola_quota, y += kRow);
  FlowPanel_pos_decel = field(GroupBox_singola_quota, y += kRow);
  Panel_pistone_pos_one_mis_str = Plain(this, GroupBox_singola_quota, 4, y += kRow + 6, w - 12, kRow);
  Panel_pistone_pos_one_mis_str->Alignment = taLeftJustify;
  Panel_pistone_pos_one_mis_dat = Vc2NewValuePanel(this, Panel_pistone_pos_one_mis_str, 130);
  Panel_press_mis_one_str = Plain(this, GroupBox_singola_quota, 4, y += kRow, w - 12, kRow);
  Panel_press_mis_one_str->Alignment = taLeftJustify;
  Panel_press_mis_one_dat = Vc2NewValuePanel(this, Panel_press_mis_one_str, 130);

  // Table modes.
  Panel_TabSheet_tab = Plain(this, Panel_frm, 0, 0, w, 600);
  Panel_TabSheet_tab->Align = alClient;
  Panel_TabSheet_tab->Visible = false;
  Panel_set_select_cicli = Plain(this, Panel_TabSheet_tab, 0, 0, w, 4 * kRow + 10);
  Panel_set_select_cicli->Align = alTop;
  Panel_posx_mis = Plain(this, Panel_set_select_cicli, 0, 0, w, 4 * kRow + 4);
  Panel_posx_mis->Align = alTop;
  auto value = [this, w](int top, TPanel*& dat, int width) {
    TPanel* p = Plain(this, Panel_posx_mis, 4, top, w - 12, kRow);
    p->Alignment = taLeftJustify;
    dat = Vc2NewValuePanel(this, p, width);
    return p;
  };
  Panel_pistone_pos_tab_mis_str = value(2, Panel_pistone_pos_tab_mis_dat, 130);
  Panel_press_mis_tab_str = value(2 + kRow, Panel_press_mis_tab_dat, 130);
  Panel_index_select_str = value(2 + 2 * kRow, Panel_index_select_dat, 80);
  Panel_pos_num_str = value(2 + 3 * kRow, Panel_pos_num_dat, 80);
  GroupBox_tabella_quote = NewTitleGroup(Panel_TabSheet_tab, 14);
  Grid = std::make_unique<Vc2PosTableGrid>(this, GroupBox_tabella_quote, kPosGridModbusDesignWidths, 9, 28, true);
  Grid->Context = [this] { return GridContext(); };
  for (TPanel* p : {Panel_pistone_pos_one_mis_dat, Panel_pistone_pos_tab_mis_dat})
    AddLiveDisplay(p, Vc2Live(kPosActualValue), Vc2Show::Signed, 1, 0, true);
}

TVC2Frame_pistone_pos_iomdb::~TVC2Frame_pistone_pos_iomdb() { Grid.reset(); }

uint16_t TVC2Frame_pistone_pos_iomdb::Mode() const { return ImageU16(kOffMode); }

bool TVC2Frame_pistone_pos_iomdb::Tenths() const { return Vc2Bit(ImageU16(kOffCylFlags), 8); }

PosGridContext TVC2Frame_pistone_pos_iomdb::GridContext() const {
  PosGridContext c;
  const uint16_t mode = Mode();
  // Mode 1 has no "Output" column; only mode 2 greys by start inputs.
  c.Variant = mode == 1 ? PosGridVariant::CylinderSelect : PosGridVariant::CylinderStart;
  c.State.Marking = mode == 2 ? PosGridMarking::StartGroups : PosGridMarking::Groups;
  c.State.Online = ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP);
  // The offline copy counts the I/O inputs whatever bus the drive uses.
  if (mode == 2)
    c.State.StartCount = PosTableStartInputCount(Image(), ViewIndex == 0 ? ViewControlSource() : 0, Vc2DriveModel(),
                                                 kCylinderControlType);
  c.State.ActiveRow = ViewIndex == 0 ? PosGridRowOfNumber(LiveU16(kPosNumber)) : 0;
  c.Model = Vc2DriveModel();
  c.AddressHint = true;
  return c;
}

void TVC2Frame_pistone_pos_iomdb::CreateEditors() {
  constexpr double kS32Max = 2147483647.0, kS32Min = -2147483648.0;
  AddEditor<int32_t>(FlowPanel_pos_rif, Field<int32_t>(kTargetPosition), kS32Max, kS32Min, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_speed, Field<uint32_t>(kVelocity_1732), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_accel, Field<uint32_t>(kAcceleration_1736), kS32Max, 1, 0, 110);
  AddEditor<uint32_t>(FlowPanel_pos_decel, Field<uint32_t>(kDeceleration_1740), kS32Max, 1, 0, 110);
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += Grid->DesignColWidths[i];
  Grid->CreateEditors(kTableWidth - sum > 0 ? kTableWidth - sum : 0);
  const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
  const int height = 15 * header;
  GridFitRows = height / header;
  GridFitRest = height % header;
  SingleWidth = kSingleFrameWidth;
  SingleHeight = Panel_TabSheet_one->Height() + ControlBar_pos->Height() + 40;
}

void TVC2Frame_pistone_pos_iomdb::SetBit(uint32_t offset, unsigned bit, int item) {
  SetImageU16(offset, Vc2WithBit(ImageU16(offset), bit, (item & 1) != 0));
}

void TVC2Frame_pistone_pos_iomdb::RelayoutToolbars() const {
  if (ViewIndex != 0 || !VC2FrameMain) return;
  if (_VxCm._DrvAfeCm.ControlSource[0] != 0)
    VC2FrameMain->ShowModbusToolbar();
  else
    VC2FrameMain->LayoutRemoteToolbars();
}

void TVC2Frame_pistone_pos_iomdb::FillInputChoices() {
  const bool large = Vc2DriveModel() >= 2;
  const unsigned lang = UiLang();
  const uint16_t d = ImageU16(kOffDriveFlag1);
  ComboBox_set_input_an0->Items->Clear();
  ComboBox_set_input_an0->Items->Add(Tx(kAnalog1));
  ComboBox_set_input_an0->Items->Add(UnicodeString(kDigitalInput[lang & 3]) + (large ? L"8" : L"6"));
  ComboBox_set_input_an0->ItemIndex = Vc2Bit(d, 2);
  ComboBox_set_input_an1->Items->Clear();
  ComboBox_set_input_an1->Items->Add(Tx(kAnalog2));
  ComboBox_set_input_an1->Items->Add(UnicodeString(kDigitalInput[lang & 3]) + (large ? L"9" : L"7"));
  ComboBox_set_input_an1->ItemIndex = Vc2Bit(d, 3);
}

void TVC2Frame_pistone_pos_iomdb::ShowFlagWord2() {
  Panel_flgx_tipo_single_inedge_or_cont->Caption = Vc2HexWord(ImageU16(kOffFlag2));
  // Under Modbus the master sets the single position's type itself.
  switch (DevBusTypeOfSlot(ViewIndex)) {
    case 0: Panel_pos_single_assol_relativ->Visible = !Vc2Bit(ImageU16(kOffFlag2), 3); break;
    case 1: Panel_pos_single_assol_relativ->Visible = false; break;
    default: break;
  }
}

void TVC2Frame_pistone_pos_iomdb::ShowDriveFlags() {
  const UnicodeString w = Vc2HexWord(ImageU16(kOffDriveFlag1));
  Panel_flgx_set_input_an0->Caption = w;
  Panel_flgx_set_input_an1->Caption = w;
  Panel_flgx_pos_single_assol_relativ->Caption = Vc2HexWord(ImageU16(kOffFlag1));
}

void TVC2Frame_pistone_pos_iomdb::ShowSelectionIndex() {
  if (ViewIndex != 0) {
    Panel_index_select_dat->Caption = kThreeDashes;
    Panel_pos_num_dat->Caption = kThreeDashes;
    return;
  }
  for (const DictLiveField* f : {&kSelectionIndex_Live688, &kPosNumber})
    if (const void* rb = ReadBack(LiveBytes(*f))) std::memcpy(LiveBytes(*f), rb, 2);
  const UnicodeString number = std::to_wstring(static_cast<int16_t>(LiveU16(kPosNumber)));
  if (Panel_pos_num_dat->Caption() != number) Panel_pos_num_dat->Caption = number;
  if (TableMode())
    Panel_index_select_dat->Caption = std::to_wstring(static_cast<int16_t>(LiveU16(kSelectionIndex_Live688)));
  else if (Panel_index_select_dat->Caption() != kThreeDashes)
    Panel_index_select_dat->Caption = kThreeDashes;
}

void TVC2Frame_pistone_pos_iomdb::ShowPressure() {
  const UnicodeString text = Vc2LivePressureText(*this, kMeasuredPressure, Tenths());
  Panel_press_mis_one_dat->Caption = text;
  Panel_press_mis_tab_dat->Caption = text;
}

void TVC2Frame_pistone_pos_iomdb::ApplyMode() {
  const uint16_t mode = Mode();
  const auto& ed = Editors();
  if (mode != 0) {
    // The column set follows the mode: mode 1 has no "Output" column.
    const int sum = Grid->SetColumns();
    Panel_frm->Width = sum + Grid->ExtraWidth;
    SizeMode = 2;
    PageWidth = kTableWidth;
    PageHeight = kTableHeight;
    Align = alNone;
    SetBounds(Left(), Top(), kTableWidth, kTableHeight);
    if (TableMode()) {
      // The inputs choose the rows: the grid takes three more rows.
      const int header = Grid->StringGrid_pos_dati->RowHeights[0] + 1;
      Panel_set_select_cicli->Height = Panel_posx_mis->Top() + Panel_posx_mis->Height() + 1;
      GroupBox_tabella_quote->Height = header * (GridFitRows + 3) + GridFitRest;
      GroupBox_tabella_quote->Caption = Tx(kModes[mode]);
    }
    Panel_TabSheet_one->Visible = false;
    Panel_TabSheet_tab->Visible = true;
    Grid->ShowValues();
  } else {
    SizeMode = 3;
    PageWidth = SingleWidth;
    PageHeight = SingleHeight;
    Align = alNone;
    SetBounds(Left(), Top(), SingleWidth, SingleHeight);
    Panel_TabSheet_tab->Visible = false;
    Panel_TabSheet_one->Visible = true;
    for (const auto& e : ed) e->ShowValue();
  }
}

void TVC2Frame_pistone_pos_iomdb::TextsPage() {
  GroupBox_singola_quota->Caption = Tx(kUniquePosition);
  GroupBox_tabella_quote->Caption = TableMode() ? Tx(kModes[Mode()]) : UnicodeString(L"Tabella");
  ComboBox_pos_mode->Items->Clear();
  for (const LangText4& m : kModes) ComboBox_pos_mode->Items->Add(Tx(m));
  ComboBox_pos_mode->ItemIndex = Mode() <= 2 ? Mode() : -1;
  ShowParamCaption(Image() + kOffMode, Panel_pos_mode, Tx(kPosManagement), nullptr, ViewIndex);
  FillItems(ComboBox_tipo_single_inedge_or_cont, {&kStartSignal, &kContinuous}, Vc2Bit(ImageU16(kOffFlag2), 3));
  ShowParamCaption(Image() + kOffFlag2, Panel_tipo_single_inedge_or_cont, Tx(kStartType), nullptr, ViewIndex);
  FillInputChoices();
  ShowParamCaption(Image() + kOffDriveFlag1, Panel_set_input_an0, Tx(kSetAn1), nullptr, ViewIndex);
  ShowParamCaption(Image() + kOffDriveFlag1, Panel_set_input_an1, Tx(kSetAn2), nullptr, ViewIndex);
  ShowParamCaption(Image() + kOffFlag1, Panel_pos_single_assol_relativ,
                   (UnicodeString(Tx(kPosTypeCaption)) + L" (Input)").c_str(), nullptr, ViewIndex);
  FillItems(ComboBox_pos_single_assol_relativ, {&kAbsolute, &kRelative}, Vc2Bit(ImageU16(kOffFlag1), 5));
  Grid->Redraw();
}

void TVC2Frame_pistone_pos_iomdb::AfterTexts() {
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_pistone_pos_one_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosActualValue), Panel_pistone_pos_tab_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kSelectionIndex_Live688), Panel_index_select_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosNumber), Panel_pos_num_str, ViewIndex);
  ShowParamLabel(Vc2MeasuredPressureShown(), Panel_press_mis_one_str, ViewIndex);
  ShowParamLabel(Vc2MeasuredPressureShown(), Panel_press_mis_tab_str, ViewIndex);
}

void TVC2Frame_pistone_pos_iomdb::LoadPage() {
  ComboBox_pos_mode->ItemIndex = Mode() <= 2 ? Mode() : -1;
  FillInputChoices();
  ShowFlagWord2();
  ApplyMode();
  ComboBox_tipo_single_inedge_or_cont->ItemIndex = Vc2Bit(ImageU16(kOffFlag2), 3);
  ComboBox_pos_single_assol_relativ->ItemIndex = Vc2Bit(ImageU16(kOffFlag1), 5);
  ShowDriveFlags();
  Grid->BuildGroups();
  if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  ShownPosMode = Mode();
  if (ViewIndex != 0) {
    Panel_pistone_pos_one_mis_dat->Caption = kVc2NoValue;
    Panel_pistone_pos_tab_mis_dat->Caption = kVc2NoValue;
    Panel_press_mis_one_dat->Caption = kThreeDashes;
    Panel_press_mis_tab_dat->Caption = kThreeDashes;
    ShowSelectionIndex();
    return;
  }
  // The table as the page shows it is the drive's until a half is read.
  g_half1.Seed();
  g_half2.Seed();
  Vc2SeedLivePressure(*this, kMeasuredPressure);
  ShowPressure();
  ShowSelectionIndex();
}

void TVC2Frame_pistone_pos_iomdb::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + kOffMode, ComboBox_pos_mode, Panel_pos_mode, rights);
  ApplyEditRightsPair(img + kOffFlag2, ComboBox_tipo_single_inedge_or_cont, Panel_tipo_single_inedge_or_cont, rights);
  ApplyEditRightsPair(img + kOffDriveFlag1, ComboBox_set_input_an0, Panel_set_input_an0, rights);
  ApplyEditRightsPair(img + kOffDriveFlag1, ComboBox_set_input_an1, Panel_set_input_an1, rights);
  ApplyEditRightsPair(img + kOffFlag1, ComboBox_pos_single_assol_relativ, Panel_pos_single_assol_relativ, rights);
  Grid->ApplyEditRights(rights);
}

void TVC2Frame_pistone_pos_iomdb::ComboBox_pos_modeChange(TObject*) {
  if (!Ready() || ComboBox_pos_mode->ItemIndex < 0) return;
  SetImageU16(kOffMode, static_cast<uint16_t>(ComboBox_pos_mode->ItemIndex));
  ShownPosMode = Mode();
  ApplyMode();
  ShowFlagWord2();
  if (ViewIndex != 0) return;
  RelayoutToolbars();
  ShowSelectionIndex();
  SendIfLive(kOffMode);
}

void TVC2Frame_pistone_pos_iomdb::ComboBox_tipo_single_inedge_or_contChange(TObject*) {
  if (!Ready() || ComboBox_tipo_single_inedge_or_cont->ItemIndex < 0) return;
  SetBit(kOffFlag2, 3, ComboBox_tipo_single_inedge_or_cont->ItemIndex);
  ShowFlagWord2();
  if (ViewIndex == 0 && VC2FrameMain && _VxCm._DrvAfeCm.ControlSource[0] == 1) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kOffFlag2);
}

void TVC2Frame_pistone_pos_iomdb::ComboBox_set_input_an0Change(TObject*) {
  if (!Ready() || ComboBox_set_input_an0->ItemIndex < 0) return;
  SetBit(kOffDriveFlag1, 2, ComboBox_set_input_an0->ItemIndex);
  ShowDriveFlags();
  if (ViewIndex == 0 && VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kOffDriveFlag1);
}

void TVC2Frame_pistone_pos_iomdb::ComboBox_set_input_an1Change(TObject*) {
  if (!Ready() || ComboBox_set_input_an1->ItemIndex < 0) return;
  SetBit(kOffDriveFlag1, 3, ComboBox_set_input_an1->ItemIndex);
  ShowDriveFlags();
  if (ViewIndex == 0 && VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
  SendIfLive(kOffDriveFlag1);
}

void TVC2Frame_pistone_pos_iomdb::ComboBox_pos_single_assol_relativChange(TObject*) {
  if (!Ready() || ComboBox_pos_single_assol_relativ->ItemIndex < 0) return;
  SetBit(kOffFlag1, 5, ComboBox_pos_single_assol_relativ->ItemIndex);
  ShowDriveFlags();
  SendIfLive(kOffFlag1);
}

void TVC2Frame_pistone_pos_iomdb::PageRefresh(const Vc2RefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  if (gate.params) {
    uint16_t v = 0;
    if (ReadBackU16(kOffMode, v) && (v != Mode() || ShownPosMode != Mode())) {
      SetImageU16(kOffMode, v);
      ShownPosMode = v;
      ComboBox_pos_mode->ItemIndex = v <= 2 ? v : -1;
      // The mode decides the columns: the layout rebuilds them.
      ApplyMode();
      ShowFlagWord2();
      if (VC2FrameMain) VC2FrameMain->ShowModbusToolbar();
    }
    if (ReadBackU16(kOffFlag2, v) && v != ImageU16(kOffFlag2)) {
      const uint16_t mine = ImageU16(kOffFlag2);
      if (_VxCm._DrvAfeCm.ControlSource[0] == 1 && Vc2Bit(v, 3) != Vc2Bit(mine, 3)) {
        SetImageU16(kOffFlag2, Vc2WithBit(mine, 3, Vc2Bit(v, 3)));
        if (VC2FrameMain) VC2FrameMain->LayoutRemoteToolbars();
      }
      SetImageU16(kOffFlag2, v);
      ComboBox_tipo_single_inedge_or_cont->ItemIndex = Vc2Bit(v, 3);
      if (Vc2Bit(v, 0) != Vc2Bit(mine, 0) && Mode() != 0) Panel_frm->Width = Grid->SetColumns() + Grid->ExtraWidth;
      ShowFlagWord2();
    }
    if (ReadBackU16(kOffFlag1, v) && Vc2Bit(v, 5) != Vc2Bit(ImageU16(kOffFlag1), 5)) {
      SetImageU16(kOffFlag1, v);
      ComboBox_pos_single_assol_relativ->ItemIndex = Vc2Bit(v, 5);
      ShowDriveFlags();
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
    if (TableMode() && (g_half1.DiffersFromImage() || g_half2.DiffersFromImage())) {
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
  // The pressure's precision follows the drive under every control source.
  uint16_t flags = 0;
  const bool precision = ReadBackU16(kOffCylFlags, flags) && Vc2Bit(flags, 8) != Tenths();
  if (precision) SetImageU16(kOffCylFlags, Vc2WithBit(ImageU16(kOffCylFlags), 8, Vc2Bit(flags, 8)));
  if (Vc2SyncMeasuredPressure(*this, Panel_press_mis_one_dat, Tenths()) || precision) ShowPressure();
  ShowSelectionIndex();
}

void TVC2Frame_pistone_pos_iomdb::ResolveLists() {
  g_single.Resolve();
  g_table.Resolve();
  g_half1.Resolve();
  g_half2.Resolve();
}

Vc2WatchList* TVC2Frame_pistone_pos_iomdb::PolledList() { return Mode() == 0 ? &g_single : &g_table; }

uint8_t TVC2Frame_pistone_pos_iomdb::PollMode(Vc2WatchList& list) { return Vc2FirstItemBusKind(list); }

void TVC2Frame_pistone_pos_iomdb::BuildCycle(Vc2RequestCycle& cycle) {
  const uint16_t mode = Mode();
  if (mode == 0)
    cycle.List(g_single);
  else if (mode <= 2)
    cycle.List(g_table).Object(g_half1).Object(g_half2);
  // A mode the page does not know polls nothing.
}

void TVC2Frame_pistone_pos_iomdb::PageExtent(int& height, int& width) const {
  height = PageHeight;
  width = PageWidth;
}

namespace Vc2frm_pistone_pos_iomdb {
Vc2WatchList& SingleList() { return g_single; }
Vc2WatchList& TableList() { return g_table; }
Vc2ObjectRead& TableHalf(unsigned half) { return half ? g_half2 : g_half1; }
}  // namespace Vc2frm_pistone_pos_iomdb

VC2_PAGE_CALLBACKS(Vc2frm_pistone_pos_iomdb, g_unit)
