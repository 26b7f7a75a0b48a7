/*
 * Builds and runs the page that chooses where the main speed reference comes from and edits the
 * parameters behind each choice. The source word in the parameter image drives it: value 3 shows a
 * table layout, any other value a tabbed one, and the polled watch list follows the same word. The
 * constructor lays out the widgets, CreateEditors fills them in an order that other methods rely
 * on by number, and LoadPage shows the image. User changes go into the image first, then to the
 * screen, then out through SendIfLive; PageRefresh brings values read back the other way. A bus
 * record passed in supplies the lists, the table halves and the choice of a selection word.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/WindowParts.h"  // NewSheet
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/position/Vc2IoPosPage.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

// The position is the value of the source word and also the combo box item, so the order is fixed.
// Entry 3 names the table, which has a layout of its own instead of a tab.
const LangText4 kSources[5] = {paramtext::kAnalog,
                               paramtext::kInside,
                               paramtext::kFrequency,
                               {{L"Tab-Vel", L"Tab-Speed", L"Tab-Vit", L"速度表"}},
                               {{L"Controllo tiro", L"Traction control", L"Contrôle de traction", L"张力控制"}}};
const LangText4 kMainSpeed = {{L"Velocità Principale", L"Main Speed", L"Vitesse principale", L"主速度"}};
const LangText4 kVelocity = drivetext::kVelocity;
const LangText4 kTractionRef = {{L"Riferimento tiro", L"Traction reference", L"Référence de traction", L"张力参考"}};
const LangText4 kRadius = {{L"Raggio", L"Radius", L"Rayon", L"半径"}};
const LangText4 kSetAn1 = {{L"Imposta input An1", L"Set input An1", L"Régler entrée An1", L"设置输入 An1"}};
const LangText4 kVelocityType = {{L"Tipo velocità", L"Velocity type", L"Type de vitesse", L"速度类型"}};
const LangText4 kTractionType = {{L"Tipo tiro", L"Traction type", L"Type de traction", L"张力类型"}};
const LangText4 kFreqMode = paramtext::kFreqMode;
const LangText4 kOffset = {{L"Offset", L"Offset", L"Offset", L"偏移"}};
const LangText4 kMaxAdcRadius = {{L"Raggio max-adc", L"Max-adc radius", L"Rayon max-adc", L"最大 ADC 半径"}};
const LangText4 kRadiusFilter = {{L"Filtro raggio", L"Radius filter", L"Filtre rayon", L"半径滤波"}};
const LangText4 kReference = {{L"Riferimento", L"Reference", L"Référence", L"参考"}};
// Indexed by the two low bits of kDriveFlag3. The value 3 has no text here, so the combo box shows
// no item for it.
const LangText4 kFreqModes[3] = {{{L"Canale A - B", L"Channel A - B", L"Canal A - B", L"通道 A - B"}},
                                 {{L"Frequenza direz.", L"Freq. direction", L"Fréq. direction", L"频率方向"}},
                                 {{L"Impulsi CW/CCW", L"Impulses CW/CCW", L"Impulsions CW/CCW", L"脉冲 CW/CCW"}}};
// Indexed by bit 7 of kDriveFlag3: 0 takes the analog input, 1 the internal value.
const LangText4 kVelTypes[2] = {{{L"Analogica ADC1", L"Analog ADC1", L"Analogique ADC1", L"模拟 ADC1"}},
                                paramtext::kInside};
// Indexed by bit 6 of kDriveFlag3. The choice is offered on the larger models alone, see
// TractionGroupRule.
const LangText4 kForceTypes[2] = {{{L"Analogica ADC2", L"Analog ADC2", L"Analogique ADC2", L"模拟 ADC2"}},
                                  {{L"Parametro", L"Parameter", L"Paramètre", L"参数"}}};
const wchar_t* const kThreeDashes = L"---";
const LangText4 kSelection = {{L"Indice selezione", L"Selection index", L"Index de sélection", L"选择索引"}};
const LangText4 kSelectionChk = {
    {L"Indice selezione-chk", L"Selection index-chk", L"Index de sélection-chk", L"选择索引-chk"}};
const wchar_t* const kBits0to5 = L" [b0..5]";

// The one source that switches the page to the table layout and adds the two table halves to the
// polling.
constexpr uint16_t kSourceTable = 3;
constexpr int kTableWidth = 731;
constexpr int kTableHeight = 750;
constexpr int kRow = 30;
// These three are byte offsets into the parameter image, used with ImageU16, SetImageU16 and
// SendIfLive.
const uint32_t kSourceOff = kType_1592.offset;
const uint32_t kFlags3 = kDriveFlag3.offset;
const uint32_t kFlags1 = kDriveFlag1.offset;
const int kGridWidths[5] = {42, 120, 135, 149, 141};

// One list per source. Each of the five carries the source word, kDriveFlag3 and the measured
// speed, so a source changed on the drive is noticed whichever list is being polled. A new list
// must keep the source word for that reason.
Vc2WatchList g_analog{PageImg(kType_1592), PageImg(kDriveFlag1), PageImg(kMaximumSpeed_1544), PageImg(kSpeedOffset_1548),
                      PageImg(kLPFilter),  PageImg(kDriveFlag3), PageLive(kMeasuredSpeed)};
Vc2WatchList g_internal{PageImg(kType_1592), PageImg(kTargetVelocityPv), PageLive(kMeasuredSpeed), PageImg(kDriveFlag3)};
Vc2WatchList g_frequency{PageImg(kType_1592), PageImg(kPulsesRevolution_1588), PageImg(kDriveFlag3),
                         PageLive(kMeasuredSpeed)};
Vc2WatchList g_table{PageImg(kType_1592), PageImg(kMaximumSpeed_1544), PageLive(kMeasuredSpeed),
                     PageLive(kSelectionIndex_Live688), PageImg(kDriveFlag3)};
Vc2WatchList g_tension{PageImg(kType_1592),
                       PageImg(kDriveFlag1),
                       PageImg(kMaximumSpeed_1544),
                       PageImg(kSpeedOffset_1548),
                       PageImg(kMaxAdcTractionReference),
                       PageImg(kSpeedOffset_5388),
                       PageImg(kTractionReference),
                       PageImg(kMaximumPressure_5390),
                       PageImg(kPressureOffset),
                       PageImg(kDriveFlag3),
                       PageLive(kMeasuredSpeed),
                       PageLive(kTractionMeasured),
                       PageLive(kTractionRayMeasured)};
// The speed table is read as two objects of equal size, outside the watch lists. BuildCycle
// requests them together and PageRefresh copies them together.
Vc2ObjectRead g_half1{kPosition_1800, kPosTableHalfBytes};
Vc2ObjectRead g_half2{kPosition_2440, kPosTableHalfBytes};

// The lists stand in source order, 0 to 4, the same order SourceList gives.
PageUnit g_unit{"Vc2frm_mdb_speed_main",
                   MakePageFrame<TVC2Frame_mdb_speed_main>,
                   {&g_analog, &g_internal, &g_frequency, &g_table, &g_tension},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

// Splits the models in two: from 2 up the traction type can be chosen and the analog scale divides
// by 32768 instead of 2048.
bool LargeModel() { return Vc2DriveModel() >= 2; }
// Returns a pointer into the shared live bytes, not a copy. PageRefresh writes values read back
// through it.
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

TPanel* Plain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  return NewPlainPanel(owner, parent, left, top, width, height);
}

// The index is set last because clearing the list drops the selection. Pass -1 to leave nothing
// selected.
void FillItems(TComboBox* c, const LangText4* items, int count, int index) {
  c->Items->Clear();
  for (int i = 0; i < count; ++i) c->Items->Add(Tx(items[i]));
  c->ItemIndex = index;
}

// The tab of a source: 0, 1, 2 and 4 have one each, any other value shows
// the analog tab.
int TabOf(uint16_t source) {
  switch (source) {
    case 1: return 1;
    case 2: return 2;
    // Source 4 lands on tab 3 because source 3 has no tab.
    case 4: return 3;
    default: return 0;
  }
}

int16_t AnalogInput1() {
  // The lock keeps the two bytes of the reading together. They are little-endian and signed, so FE
  // FF gives -2.
  std::lock_guard<std::mutex> lock(_VC2.ImageLock);
  return static_cast<int16_t>(byteorder::Le16(_VC2.Status.Bytes24 + 6));
}

UnicodeString FloatText(float v) {
  // The longest float needs a sign, 39 digits, the point, three decimals and the terminator, 45
  // characters, so 48 are enough.
  wchar_t buf[48];
  std::swprintf(buf, 48, L"%.3f", static_cast<double>(v));
  return buf;
}

}  // namespace

TVC2Frame_mdb_speed_main::TVC2Frame_mdb_speed_main(TComponent* owner, uint8_t view)
    : TVC2Frame_mdb_speed_main(owner, view, Vc2frm_mdb_speed_main::Bus()) {}

// The bus record is stored before the body runs, because Bus.SelectionWord decides below which
// widgets the table layout gets.
TVC2Frame_mdb_speed_main::TVC2Frame_mdb_speed_main(TComponent* owner, uint8_t view, const Vc2SpeedMainBus& bus)
    : TPageFrame(owner, view, 731, 552, kVc2PageLine), Bus(bus) {
  ControlBar_vel = Plain(this, Panel_frm, 0, 0, 700, 36);
  ControlBar_vel->Align = alTop;
  // NewComboRow hands back a flag panel through its last argument. This row shows no flag word, so
  // the panel is hidden at once.
  TPanel* unusedFlag = nullptr;
  Panel_tipo_main_speed = NewComboRow(ControlBar_vel, 4, 420, 30, 190, 1, ComboBox_rif_main_vel, unusedFlag);
  unusedFlag->Visible = false;
  Panel_tipo_main_speed->Top = 3;
  Panel_tipo_main_speed->Font->Style = TFontStyles() << fsBold;
  ComboBox_rif_main_vel->OnChange = Bind(this, &TVC2Frame_mdb_speed_main::ComboBox_rif_main_velChange);

  // Tabbed layout.
  Panel_TabSheet_velx = Plain(this, Panel_frm, 0, 36, 560, 460);
  // Both layout panels fill the same area of Panel_frm, so one of them must be hidden at a time.
  // ApplyLayout takes care of that.
  Panel_TabSheet_velx->Align = alClient;
  GroupBox_rif_speed = NewTitleGroup(Panel_TabSheet_velx, 16);
  Panel_set_input_an0 =
      NewComboRow(GroupBox_rif_speed, 6, 540, kRow - 2, 170, 60, ComboBox_set_input_an0, Panel_flgx_set_input_an0);
  Panel_set_input_an0->Top = 22;
  ComboBox_set_input_an0->OnChange = Bind(this, &TVC2Frame_mdb_speed_main::ComboBox_set_input_an0Change);
  PageControl_vel = new TPageControl(this);
  PageControl_vel->Parent = GroupBox_rif_speed;
  PageControl_vel->SetBounds(6, 56, 544, 390);  // ends inside the group's frame
  auto sheet = [this](const wchar_t* caption) {
    return NewSheet(this, PageControl_vel, true, caption);
  };
  // The order of creation gives the page index that TabOf returns: 0 analog, 1 internal, 2
  // frequency, 3 tension control. The captions given here stand until TextsPage sets the
  // translated ones.
  TabSheet_vel_analog = sheet(L"Analogica (ADC0)");
  TabSheet_vel_interno = sheet(L"Interna");
  TabSheet_frequenza = sheet(L"Frequenza");
  TabSheet_ctrl_tiro = sheet(L"Controllo tiro");
  // Makes an empty row of fixed height. CreateEditors later puts the editor into it.
  auto field = [this](TWinControl* parent, int left, int top, int width) {
    return NewFieldPanelAt(*this, parent, left, top, width, kRow);
  };
  FlowPanel_vel_main_analog_FS = field(TabSheet_vel_analog, 2, 4, 530);
  FlowPanel_vel_main_analog_Offset = field(TabSheet_vel_analog, 2, 4 + kRow, 530);
  FlowPanel_filtro_PB = field(TabSheet_vel_analog, 2, 4 + 2 * kRow, 530);
  Panel_vel_speed_ang_mis_str = Plain(this, TabSheet_vel_analog, 2, 8 + 3 * kRow, 530, kRow);
  Panel_vel_speed_ang_mis_dat = NewValuePanel(this, Panel_vel_speed_ang_mis_str, 110);
  FlowPanel_vel_main_interna = field(TabSheet_vel_interno, 2, 4, 530);
  FlowPanel_freq_main_imp_giro = field(TabSheet_frequenza, 2, 4, 530);
  Panel_rif_freq_modo = NewComboRow(TabSheet_frequenza, 2, 530, kRow - 2, 170, 60, ComboBox_rif_freq_modo,
                                    Panel_par_cm_vel_flg_dat_freq_modo);
  Panel_rif_freq_modo->Top = 4 + kRow;
  ComboBox_rif_freq_modo->OnChange = Bind(this, &TVC2Frame_mdb_speed_main::ComboBox_rif_freq_modoChange);

  GroupBox_rif_vel = new TGroupBox(this);
  GroupBox_rif_vel->Parent = TabSheet_ctrl_tiro;
  // The group positions set here are a start only. SpeedGroupRule and TractionGroupRule restack
  // the three groups once it is known which rows are visible.
  GroupBox_rif_vel->SetBounds(2, 0, 530, 4 * kRow + 24);
  Panel_TiroTypeVel =
      NewComboRow(GroupBox_rif_vel, 4, 520, kRow - 2, 150, 60, ComboBox_TiroTypeVel, Panel_flg_TiroTypeVel);
  Panel_TiroTypeVel->Top = 18;
  ComboBox_TiroTypeVel->OnChange = Bind(this, &TVC2Frame_mdb_speed_main::ComboBox_TiroTypeVelChange);
  FlowPanel_vel_main_analog_FS_tiro = field(GroupBox_rif_vel, 4, 18 + kRow, 520);
  FlowPanel_vel_main_analog_Offset_tiro = field(GroupBox_rif_vel, 4, 18 + 2 * kRow, 520);
  // Shares its place with the full-scale row above, as bit 7 of kDriveFlag3 shows one or the
  // other.
  FlowPanel_vel_main_interna_tiro = field(GroupBox_rif_vel, 4, 18 + kRow, 520);
  GroupBox_rif_tiro = new TGroupBox(this);
  GroupBox_rif_tiro->Parent = TabSheet_ctrl_tiro;
  GroupBox_rif_tiro->SetBounds(2, 4 * kRow + 26, 530, 4 * kRow + 24);
  Panel_TiroTypeForza =
      NewComboRow(GroupBox_rif_tiro, 4, 520, kRow - 2, 150, 60, ComboBox_TiroTypeForza, Panel_flg_TiroTypeForza);
  ComboBox_TiroTypeForza->OnChange = Bind(this, &TVC2Frame_mdb_speed_main::ComboBox_TiroTypeForzaChange);
  FlowPanel_rif_tiro_FS = field(GroupBox_rif_tiro, 4, 18 + kRow, 520);
  FlowPanel_rif_tiro_Offset = field(GroupBox_rif_tiro, 4, 18 + 2 * kRow, 520);
  // Stands in the same place as the full-scale row; TractionGroupRule shows one of the two.
  FlowPanel_rif_tiro = field(GroupBox_rif_tiro, 4, 18 + kRow, 520);
  // The measured values stand in the rows of their full-scale editors.
  Panel_tiro_mis = NewValuePanel(this, FlowPanel_rif_tiro_FS, 90);
  GroupBox_raggio = new TGroupBox(this);
  GroupBox_raggio->Parent = TabSheet_ctrl_tiro;
  GroupBox_raggio->SetBounds(2, 8 * kRow + 52, 530, 3 * kRow + 24);
  FlowPanel_raggio_FS = field(GroupBox_raggio, 4, 18, 520);
  FlowPanel_raggio_Offset = field(GroupBox_raggio, 4, 18 + kRow, 520);
  FlowPanel_filtro_PB_raggio = field(GroupBox_raggio, 4, 18 + 2 * kRow, 520);
  Panel_raggio_mis = NewValuePanel(this, FlowPanel_raggio_FS, 70);
  // Should a sheet be shown before CreateEditors has run, ShowTabEditors finds no editors and does
  // nothing.
  TabSheet_vel_analog->OnShow = Bind(this, &TVC2Frame_mdb_speed_main::TabSheet_vel_analogShow);
  TabSheet_vel_interno->OnShow = Bind(this, &TVC2Frame_mdb_speed_main::TabSheet_vel_internoShow);
  TabSheet_frequenza->OnShow = Bind(this, &TVC2Frame_mdb_speed_main::TabSheet_frequenzaShow);
  TabSheet_ctrl_tiro->OnShow = Bind(this, &TVC2Frame_mdb_speed_main::TabSheet_ctrl_tiroShow);

  // Table layout.
  Panel_TabSheet_tab = Plain(this, Panel_frm, 0, 36, 720, 700);
  Panel_TabSheet_tab->Align = alClient;
  Panel_TabSheet_tab->Visible = false;
  Panel_tab_values = Plain(this, Panel_TabSheet_tab, 0, 0, 720, 4 * kRow + 8);
  Panel_tab_values->Align = alTop;
  Panel_vel_speed_tab_mis_str = Plain(this, Panel_tab_values, 4, 2, 540, kRow);
  Panel_vel_speed_tab_mis_dat = NewValuePanel(this, Panel_vel_speed_tab_mis_str, 110);
  Panel_vel_speed_tab_rif_str = Plain(this, Panel_tab_values, 4, 2 + kRow, 540, kRow);
  Panel_vel_speed_tab_rif_dat = NewValuePanel(this, Panel_vel_speed_tab_rif_str, 110);
  Panel_index_select_str = Plain(this, Panel_tab_values, 4, 2 + 2 * kRow, 540, kRow);
  Panel_index_select_dat = NewValuePanel(this, Panel_index_select_str, 80);
  FlowPanel_FS_speed_analog_tab = field(Panel_tab_values, 4, 2 + 3 * kRow, 540);
  // FlowPanel_pos_num_set is created under this condition alone. Code that touches it must test
  // Bus.SelectionWord or Selection first, as CreateEditors and AfterTexts do.
  if (Bus.SelectionWord) {
    // The selection word's editor stands where the reference would, the
    // check value where the entry in use would.
    Panel_vel_speed_tab_rif_str->Visible = false;
    FlowPanel_pos_num_set = field(Panel_tab_values, 4, 2 + kRow, 540);
    // A second name for the same panel, not a second widget: whatever is written to one shows in
    // the other.
    Panel_pos_prog_num = Panel_index_select_dat;
  }
  GroupBox_tab_vel = NewTitleGroup(Panel_TabSheet_tab, 14);
  Grid = std::make_unique<Vc2PosTableGrid>(this, GroupBox_tab_vel, kGridWidths, 5, 26, false);
  // The grid asks for its context through this call instead of keeping a copy, so link state,
  // model and active row are those of the moment. The lambda holds this, so the grid must not
  // outlive the frame.
  Grid->Context = [this] { return GridContext(); };

  // The measured traction is missing from these live displays because it is a float: ShowTraction
  // formats it and PageRefresh follows it.
  AddLiveDisplay(Panel_vel_speed_ang_mis_dat, PageLive(kMeasuredSpeed), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_vel_speed_tab_mis_dat, PageLive(kMeasuredSpeed), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_raggio_mis, PageLive(kTractionRayMeasured), PageShow::Unsigned, 1, 0, true);

  // The tabbed size, taken once.
  TabbedWidth = 560;
  // With the control bar at its built height this gives 460 + 36 + 40 = 536. ApplyLayout restores
  // this size whenever it leaves the table layout.
  TabbedHeight = 460 + ControlBar_vel->Height() + 40;
}

// Both helpers were built on this frame and its panels, so they go first, while the frame still
// exists, and in this order whatever the order of the members.
TVC2Frame_mdb_speed_main::~TVC2Frame_mdb_speed_main() {
  Grid.reset();
  Selection.reset();
}

// Picks the live word that stands for the entry in use: the check word when the bus selects by
// word, the plain index otherwise. Showing, polling and marking all go through here, so they agree
// on the word.
const DictLiveField& TVC2Frame_mdb_speed_main::SelectionLive() const {
  return Bus.SelectionWord ? kSelectionIndexChk : kSelectionIndex_Live688;
}


// Read from the image on each call, so a source just picked by the user counts at once for layout
// and polling, before the drive has confirmed it.
uint16_t TVC2Frame_mdb_speed_main::Source() const { return ImageU16(kSourceOff); }

// Views other than 0 have no live index and get 0xFFFF, which stands for no entry. With a
// selection word the upper six bits are dropped: 0x8405 gives entry 5.
uint16_t TVC2Frame_mdb_speed_main::SelectionIndex() const {
  if (ViewIndex != 0) return 0xFFFF;
  const uint16_t v = byteorder::Le16(LiveBytes(SelectionLive()));
  // The check value is bits 0..9 of its word.
  return Bus.SelectionWord ? static_cast<uint16_t>(v & 0x3FFu) : v;
}

PosGridContext TVC2Frame_mdb_speed_main::GridContext() const {
  PosGridContext c;
  c.Variant = PosGridVariant::SpeedTable;
  c.State.Marking = PosGridMarking::Plain;
  // View 1 counts as online without a link; the others depend on the link flag.
  c.State.Online = ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP);
  // An index past the table names no entry: nothing is marked.
  c.State.ActiveRow = ViewIndex == 0 ? PosGridRowOfIndex(SelectionIndex()) : 0;
  c.Model = Vc2DriveModel();
  c.AddressHint = DevBusTypeOfSlot(ViewIndex) == kBusModbus;
  return c;
}

// The numbers in the margin are a contract. ShowTabEditors uses 0..4 and 6..14, ApplyLayout 5,
// TractionGroupRule 9..11 and StatePage 3, so an editor inserted in the middle means changing all
// of them. The grid's and the selection word's editors come last so as not to shift these numbers.
// Some fields have several editors, such as kMaximumSpeed_1544 in 0, 5 and 6.
void TVC2Frame_mdb_speed_main::CreateEditors() {
  // Editor order: the tabs, the table layout, then the tension groups.
  AddEditor<uint32_t>(FlowPanel_vel_main_analog_FS, kMaximumSpeed_1544, 100);       // 0
  AddEditor<int32_t>(FlowPanel_vel_main_analog_Offset, kSpeedOffset_1548, 100);     // 1
  AddEditor<uint16_t>(FlowPanel_filtro_PB, kLPFilter, 70);                          // 2
  // StatePage casts this editor to PageEditorT<int32_t>, so its value type and its place must not
  // change alone.
  AddEditor<int32_t>(FlowPanel_vel_main_interna, kTargetVelocityPv, 100);           // 3
  AddEditor<uint16_t>(FlowPanel_freq_main_imp_giro, kPulsesRevolution_1588, 80);    // 4
  AddEditor<uint32_t>(FlowPanel_FS_speed_analog_tab, kMaximumSpeed_1544, 80);       // 5
  AddEditor<uint32_t>(FlowPanel_vel_main_analog_FS_tiro, kMaximumSpeed_1544, 100);  // 6
  AddEditor<int32_t>(FlowPanel_vel_main_analog_Offset_tiro, kSpeedOffset_1548, 100);
  AddEditor<int32_t>(FlowPanel_vel_main_interna_tiro, kTargetVelocityPv, 100);
  AddEditor<float>(FlowPanel_rif_tiro_FS, kMaxAdcTractionReference, 100);  // 9
  AddEditor<int16_t>(FlowPanel_rif_tiro_Offset, kSpeedOffset_5388, 70);
  AddEditor<uint32_t>(FlowPanel_rif_tiro, kTractionReference, 100);
  AddEditor<uint16_t>(FlowPanel_raggio_FS, kMaximumPressure_5390, 70);  // 12
  AddEditor<int16_t>(FlowPanel_raggio_Offset, kPressureOffset, 70);
  AddEditor<uint16_t>(FlowPanel_filtro_PB_raggio, kLPFilter, 70);  // 14
  // The in-cell editors of the grid.
  Grid->CreateEditors(0);
  Grid->SetColumns();
  if (Bus.SelectionWord) {
    Selection = std::make_unique<Vc2SelectionWordEditor>(this, FlowPanel_pos_num_set, 45);
    SelectEditor = Selection->Editor();
  }
}

// Matches by the address of the field, so each editor on the same parameter is redrawn, including
// those on tabs not shown now.
void TVC2Frame_mdb_speed_main::ShowEditorsOf(const void* field) {
  for (const auto& e : Editors())
    if (e->FieldAddress() == field) e->ShowValue();
}

void TVC2Frame_mdb_speed_main::ShowTabEditors(int tab) {
  // Editors 0..2 analog, 3 internal, 4 frequency, 6..14 tension control.
  static const std::size_t kFirst[4] = {0, 3, 4, 6};
  // One past the last editor of each tab. Tab 2 runs from 4 to below 5, one editor; tab 3 runs
  // from 6 to below 15, nine editors. Editor 5 belongs to the table layout and is left out.
  static const std::size_t kEnd[4] = {3, 4, 5, 15};
  if (tab < 0 || tab > 3) return;
  const auto& ed = Editors();
  for (std::size_t i = kFirst[tab]; i < kEnd[tab] && i < ed.size(); ++i) ed[i]->ShowValue();
}

// Takes the source from the image, so the image must be updated before the call. LoadPage, the
// source combo box and PageRefresh each do so. Besides switching panels it sets the size that
// PageExtent reports.
void TVC2Frame_mdb_speed_main::ApplyLayout() {
  const uint16_t source = Source();
  if (source == kSourceTable) {
    WindowBorderStyle = 2;
    PageWidth = kTableWidth;
    PageHeight = kTableHeight;
    // The page keeps the table's size: the page host scrolls it.
    Align = alNone;
    SetBounds(Left(), Top(), kTableWidth, kTableHeight);
    // The frame panel holds what each layout shows, no more and no less.
    Panel_frm->SetBounds(0, 0, kTableWidth, kTableHeight);
    Panel_TabSheet_velx->Visible = false;
    Panel_TabSheet_tab->Visible = true;
    if (Editors().size() > 5) Editors()[5]->ShowValue();
    if (SelectEditor) SelectEditor->ShowValue();
    Grid->ShowValues();
    // The in-cell editor is put back on the current cell after the values have been shown.
    Grid->PlaceCellEditor(Grid->StringGrid_pos_dati->Col(), Grid->StringGrid_pos_dati->Row());
    return;
  }
  WindowBorderStyle = 3;
  PageWidth = TabbedWidth;
  PageHeight = TabbedHeight;
  Align = alNone;
  SetBounds(Left(), Top(), TabbedWidth, TabbedHeight);
  Panel_frm->SetBounds(0, 0, TabbedWidth, TabbedHeight);
  // An unknown source, such as 7, also ends on the analog tab.
  PageControl_vel->ActivePageIndex = TabOf(source);
  Panel_TabSheet_tab->Visible = false;
  // The in-cell editor belongs to the table layout and must not stay open under the tabs.
  Grid->HideInCell();
  Panel_TabSheet_velx->Visible = true;
  // Shows the values directly instead of relying on the sheet's OnShow, which need not come when
  // the tab stays the same. For an unknown source the editors are left as they are.
  if (source <= 4) ShowTabEditors(TabOf(source));
}

// Stacks the visible rows under the type choice, then moves the two groups below to close the gap.
// With the built sizes the type row ends at 18 + 28 = 46. The internal row makes the group 46 + 30
// + 4 = 80 high, the two analog rows 110, and the traction group starts two pixels further down.
void TVC2Frame_mdb_speed_main::SpeedGroupRule() {
  const bool internal = PageBit(ImageU16(kFlags3), 7);
  const int below = Panel_TiroTypeVel->Top() + Panel_TiroTypeVel->Height();
  TWinControl* last = nullptr;
  if (internal) {
    FlowPanel_vel_main_interna_tiro->Visible = true;
    FlowPanel_vel_main_analog_FS_tiro->Visible = false;
    FlowPanel_vel_main_analog_Offset_tiro->Visible = false;
    FlowPanel_vel_main_interna_tiro->Top = below;
    last = FlowPanel_vel_main_interna_tiro;
  } else {
    FlowPanel_vel_main_interna_tiro->Visible = false;
    FlowPanel_vel_main_analog_FS_tiro->Top = below;
    FlowPanel_vel_main_analog_Offset_tiro->Top = below + FlowPanel_vel_main_analog_FS_tiro->Height();
    FlowPanel_vel_main_analog_FS_tiro->Visible = true;
    FlowPanel_vel_main_analog_Offset_tiro->Visible = true;
    last = FlowPanel_vel_main_analog_Offset_tiro;
  }
  GroupBox_rif_vel->Height = last->Top() + last->Height() + 4;
  GroupBox_rif_tiro->Top = GroupBox_rif_vel->Top() + GroupBox_rif_vel->Height() + 2;
  GroupBox_raggio->Top = GroupBox_rif_tiro->Top() + GroupBox_rif_tiro->Height() + 2;
}

// Chooses between the analog rows and the single parameter row from the model and bit 6 of
// kDriveFlag3. Below model 2 the bit is ignored and the parameter row is shown. The radius group
// is moved after the height is known.
void TVC2Frame_mdb_speed_main::TractionGroupRule() {
  const bool parameter = PageBit(ImageU16(kFlags3), 6);
  const auto& ed = Editors();
  if (LargeModel()) {
    Panel_TiroTypeForza->Visible = true;
    Panel_TiroTypeForza->Top = 0 + 18;
  } else {
    // Without the type choice the traction reference is the parameter.
    Panel_TiroTypeForza->Visible = false;
  }
  // A hidden type row takes no height, so the first row moves up to where it would have stood.
  const int below = Panel_TiroTypeForza->Top() + (Panel_TiroTypeForza->Visible() ? Panel_TiroTypeForza->Height() : 0);
  if (LargeModel() && !parameter) {
    FlowPanel_rif_tiro->Visible = false;
    FlowPanel_rif_tiro_FS->Top = below;
    FlowPanel_rif_tiro_Offset->Top = below + FlowPanel_rif_tiro_FS->Height();
    FlowPanel_rif_tiro_FS->Visible = true;
    FlowPanel_rif_tiro_Offset->Visible = true;
    GroupBox_rif_tiro->Height = FlowPanel_rif_tiro_Offset->Top() + FlowPanel_rif_tiro_Offset->Height() + 4;
    // Editors 9 and 10 are the full scale and the offset. They are shown again here because their
    // rows may have been hidden when the values changed.
    for (std::size_t i : {9u, 10u})
      if (i < ed.size()) ed[i]->ShowValue();
  } else {
    FlowPanel_rif_tiro_FS->Visible = false;
    FlowPanel_rif_tiro_Offset->Visible = false;
    FlowPanel_rif_tiro->Top = below;
    FlowPanel_rif_tiro->Visible = true;
    GroupBox_rif_tiro->Height = FlowPanel_rif_tiro->Top() + FlowPanel_rif_tiro->Height() + 4;
    if (ed.size() > 11) ed[11]->ShowValue();
  }
  GroupBox_raggio->Top = GroupBox_rif_tiro->Top() + GroupBox_rif_tiro->Height() + 2;
}

// Three choices share kDriveFlag3, so a change made through one of them has to update the hex word
// beside the other two as well. That is why all four panels are written on each call.
void TVC2Frame_mdb_speed_main::ShowFlagPanels() {
  const UnicodeString f1 = PageHexWord(ImageU16(kFlags1));
  const UnicodeString f3 = PageHexWord(ImageU16(kFlags3));
  Panel_flgx_set_input_an0->Caption = f1;
  Panel_flg_TiroTypeVel->Caption = f3;
  Panel_flg_TiroTypeForza->Caption = f3;
  Panel_par_cm_vel_flg_dat_freq_modo->Caption = f3;
}

// A source above 4 leaves the combo box without a selection rather than showing a wrong name.
void TVC2Frame_mdb_speed_main::FillCombos() {
  const uint16_t source = Source();
  FillItems(ComboBox_rif_main_vel, kSources, 5, source <= 4 ? source : -1);
  Vc2FillAnalogRoleCombo(ComboBox_set_input_an0, 0, ImageU16(kFlags1));
}

// The combo items are translated texts, so the lists are rebuilt here and each selection is taken
// again from the image. The ADC names are added after the translation and stay the same in each
// language.
void TVC2Frame_mdb_speed_main::TextsPage() {
  GroupBox_rif_speed->Caption = Tx(kMainSpeed);
  TabSheet_vel_analog->Caption = UnicodeString(Tx(kSources[0])) + L" (ADC0)";
  TabSheet_vel_interno->Caption = Tx(kSources[1]);
  TabSheet_frequenza->Caption = Tx(kSources[2]);
  TabSheet_ctrl_tiro->Caption = Tx(kSources[4]);
  GroupBox_rif_vel->Caption = Tx(kVelocity);
  GroupBox_rif_tiro->Caption = UnicodeString(Tx(kTractionRef)) + L" (ADC2)";
  GroupBox_raggio->Caption = UnicodeString(Tx(kRadius)) + L" (ADC0)";
  GroupBox_tab_vel->Caption = Tx(kSources[3]);
  uint8_t* img = Image();
  ShowParamCaption(img + kFlags1, Panel_set_input_an0, Tx(kSetAn1), nullptr, ViewIndex);
  ShowParamLabel(img + kSourceOff, Panel_tipo_main_speed, ViewIndex);
  ShowParamCaption(img + kFlags3, Panel_TiroTypeVel, Tx(kVelocityType), nullptr, ViewIndex);
  ShowParamCaption(img + kFlags3, Panel_TiroTypeForza, Tx(kTractionType), nullptr, ViewIndex);
  ShowParamCaption(img + kFlags3, Panel_rif_freq_modo, Tx(kFreqMode), nullptr, ViewIndex);
  FillCombos();
  const uint16_t f3 = ImageU16(kFlags3);
  FillItems(ComboBox_TiroTypeVel, kVelTypes, 2, PageBit(f3, 7));
  FillItems(ComboBox_TiroTypeForza, kForceTypes, 2, PageBit(f3, 6));
  // The low two bits can hold 0 to 3 but there are three modes, so 3 becomes -1 and nothing is
  // selected.
  FillItems(ComboBox_rif_freq_modo, kFreqModes, 3, (f3 & 3u) < 3 ? (f3 & 3u) : -1);
  Grid->Redraw();
}

void TVC2Frame_mdb_speed_main::AfterTexts() {
  // Captions with the unit the tension function gives these rows.
  uint8_t* img = Image();
  ShowParamCaption(img + kSpeedOffset_5388.offset, FlowPanel_rif_tiro_Offset, Tx(kOffset), L"N", ViewIndex);
  ShowParamCaption(img + kMaximumPressure_5390.offset, FlowPanel_raggio_FS, Tx(kMaxAdcRadius), L"mm", ViewIndex);
  ShowParamCaption(img + kPressureOffset.offset, FlowPanel_raggio_Offset, Tx(kOffset), L"mm", ViewIndex);
  // The same parameter has a row on the analog tab too. Here it filters the radius, so this row
  // gets its own caption.
  ShowParamCaption(img + kLPFilter.offset, FlowPanel_filtro_PB_raggio, Tx(kRadiusFilter), L"s", ViewIndex);
  ShowParamLabel(LiveBytes(kMeasuredSpeed), Panel_vel_speed_ang_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kMeasuredSpeed), Panel_vel_speed_tab_mis_str, ViewIndex);
  Panel_vel_speed_tab_rif_str->Caption = Tx(kReference);
  // Without a selection word the page ends here, as FlowPanel_pos_num_set was not created.
  if (!Bus.SelectionWord) {
    ShowParamLabel(LiveBytes(kSelectionIndex_Live688), Panel_index_select_str, ViewIndex);
    return;
  }
  // The bits the selection words carry.
  const std::wstring word = DevGetBusAddressShortText(img + kSelectionIndex_7330.offset, ViewIndex).substr(0, 80);
  const std::wstring chk = DevGetBusAddressShortText(LiveBytes(kSelectionIndexChk), ViewIndex).substr(0, 80);
  FlowPanel_pos_num_set->Caption = UnicodeString(word) + Tx(kSelection) + kBits0to5;
  Panel_index_select_str->Caption = UnicodeString(chk) + Tx(kSelectionChk) + kBits0to5;
}

void TVC2Frame_mdb_speed_main::ShowTraction() {
  if (ViewIndex != 0) {
    Panel_tiro_mis->Caption = kPageNoValue;
    return;
  }
  float v;
  // Copied byte by byte because the live buffer is plain bytes and gives no promise of float
  // alignment.
  std::memcpy(&v, LiveBytes(kTractionMeasured), 4);
  Panel_tiro_mis->Caption = FloatText(v);
}

// Shows the reference of the table entry in use. The entry's setting decides: either the first
// analog input scaled by the maximum speed, or the value stored in the record. ShownTableRef
// remembers what stands on the panel so that repeated calls do not rewrite it.
void TVC2Frame_mdb_speed_main::ShowTableReference() {
  PosTableRecord rec;
  const uint16_t index = SelectionIndex();
  if (Bus.SelectionWord) return;  // no reference row
  // The drive may name an entry past the table: no record, no reference.
  if (ViewIndex != 0 || !PosTableRead(Image() + kPosTableOffset, index, rec)) {
    if (Panel_vel_speed_tab_rif_dat->Caption() != kPageNoValue) Panel_vel_speed_tab_rif_dat->Caption = kPageNoValue;
    // INT64_MIN marks that no reference is shown, so the next valid value is written even if it
    // equals the last one.
    ShownTableRef = INT64_MIN;
    return;
  }
  int64_t ref;
  if (PosSettingGet(rec.Setting, PosSettingField::SpeedSource)) {
    const uint32_t maxSpeed = byteorder::Le32(Image() + kMaximumSpeed_1544.offset);
    // For a maximum speed of 3000 this is about 1.465 on the small models and about 0.0916 on the
    // large ones. The reference itself is computed by the call below from the raw input.
    AnalogScale = static_cast<float>(maxSpeed) / (LargeModel() ? 32768.0f : 2048.0f);
    ref = SpeedTableAnalogReference(AnalogInput1(), maxSpeed, Vc2DriveModel());
  } else {
    ref = rec.Position;
  }
  if (ref == ShownTableRef) return;
  ShownTableRef = ref;
  Panel_vel_speed_tab_rif_dat->Caption = std::to_wstring(ref);
}

// Fills the whole page from the image. ShownSource is recorded with the layout so that PageRefresh
// can tell later whether the layout still fits the source. Views other than 0 get dashes for the
// live values and return before the table halves are seeded.
void TVC2Frame_mdb_speed_main::LoadPage() {
  FillCombos();
  ShownSource = Source();
  ApplyLayout();
  const uint16_t f3 = ImageU16(kFlags3);
  ComboBox_TiroTypeVel->ItemIndex = PageBit(f3, 7);
  ComboBox_TiroTypeForza->ItemIndex = PageBit(f3, 6);
  ComboBox_rif_freq_modo->ItemIndex = (f3 & 3u) < 3 ? (f3 & 3u) : -1;
  ShowFlagPanels();
  SpeedGroupRule();
  TractionGroupRule();
  // Forgets the reference on the panel, so ShowTableReference writes it again.
  ShownTableRef = INT64_MIN;
  if (Selection) Selection->Load();
  if (ViewIndex != 0) {
    Panel_index_select_dat->Caption = kThreeDashes;
    Panel_vel_speed_tab_rif_dat->Caption = kPageNoValue;
    Panel_tiro_mis->Caption = kPageNoValue;
    return;
  }
  // The table as the page shows it is the drive's until a half is read.
  Bus.Half(0).Seed();
  Bus.Half(1).Seed();
  Panel_index_select_dat->Caption = std::to_wstring(SelectionIndex());
  ShowTableReference();
  ShowTraction();
}

// Each combo box follows the edit rights of the parameter word it changes, so the three on
// kDriveFlag3 are judged by the same word.
void TVC2Frame_mdb_speed_main::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  ApplyEditRightsPair(img + kFlags1, ComboBox_set_input_an0, Panel_set_input_an0, rights);
  ApplyEditRightsPair(img + kSourceOff, ComboBox_rif_main_vel, Panel_tipo_main_speed, rights);
  ApplyEditRightsPair(img + kFlags3, ComboBox_TiroTypeVel, Panel_TiroTypeVel, rights);
  ApplyEditRightsPair(img + kFlags3, ComboBox_TiroTypeForza, Panel_TiroTypeForza, rights);
  ApplyEditRightsPair(img + kFlags3, ComboBox_rif_freq_modo, Panel_rif_freq_modo, rights);
  Grid->ApplyEditRights(rights);
  // The selection editor has no row of its own: it looks like the
  // internal-speed editor.
  if (Selection && Editors().size() > 3)
    Selection->LookLike(*static_cast<PageEditorT<int32_t>*>(Editors()[3].get())->Memo());
}

// Replaces one bit group of an image word and keeps the rest. With the word 0x00C1, mask 0x0080,
// shift 7 and item 0 the result is 0x0041. The second use of the mask stops a large item from
// spilling into other bits. It changes the image alone; sending is left to the caller.
void TVC2Frame_mdb_speed_main::SetBits(uint32_t offset, uint16_t mask, unsigned shift, int item) {
  const uint16_t w = ImageU16(offset);
  SetImageU16(offset, static_cast<uint16_t>((w & ~mask) | ((static_cast<unsigned>(item) << shift) & mask)));
}

void TVC2Frame_mdb_speed_main::ComboBox_rif_main_velChange(TObject*) {
  const int item = ComboBox_rif_main_vel->ItemIndex;
  if (!Ready() || item < 0) return;
  // The image must be written before ApplyLayout, which reads the source from there.
  SetImageU16(kSourceOff, static_cast<uint16_t>(item));
  ShownSource = Source();
  ApplyLayout();
  if (_VxCm._DrvAfeCm.ControlSource[0] != kBusIo)
    vc2frame::ShowModbusToolbar(1);
  else
    vc2frame::LayoutRemoteToolbars();
  // Other views keep the change in their image: nothing is sent and the main frame is not redrawn.
  if (ViewIndex != 0) return;
  SendIfLive(kSourceOff);
  // The main frame takes the drive's mode as changed and shows the control
  // type again.
  vc2frame::Redraw(Vc2FrameRedraw::ControlMode);
}

void TVC2Frame_mdb_speed_main::ComboBox_rif_freq_modoChange(TObject*) {
  const int item = ComboBox_rif_freq_modo->ItemIndex;
  if (!Ready() || item < 0) return;
  SetBits(kFlags3, 0x0003, 0, item);
  ShowFlagPanels();
  // SendIfLive is given just the offset, so the image has to hold the new bits by now. The other
  // flag handlers keep the same order.
  SendIfLive(kFlags3);
}

void TVC2Frame_mdb_speed_main::ComboBox_set_input_an0Change(TObject*) {
  const int item = ComboBox_set_input_an0->ItemIndex;
  if (!Ready() || item < 0) return;
  // Item 1 sets bit 2, 0x0004, of kDriveFlag1, item 0 clears it.
  SetBits(kFlags1, 0x0004, 2, item);
  ShowFlagPanels();
  if (ViewIndex == 0) vc2frame::LayoutRemoteToolbars();
  SendIfLive(kFlags1);
}

// Bit 7 decides which rows stand in the speed group, so the rows are stacked again after the bit
// is stored and before it is sent.
void TVC2Frame_mdb_speed_main::ComboBox_TiroTypeVelChange(TObject*) {
  const int item = ComboBox_TiroTypeVel->ItemIndex;
  if (!Ready() || item < 0) return;
  SetBits(kFlags3, 0x0080, 7, item);
  ShowFlagPanels();
  SpeedGroupRule();
  SendIfLive(kFlags3);
}

// Stores bit 6 first, because TractionGroupRule reads it from the image to choose the rows.
void TVC2Frame_mdb_speed_main::ComboBox_TiroTypeForzaChange(TObject*) {
  const int item = ComboBox_TiroTypeForza->ItemIndex;
  if (!Ready() || item < 0) return;
  SetBits(kFlags3, 0x0040, 6, item);
  ShowFlagPanels();
  TractionGroupRule();
  SendIfLive(kFlags3);
}

void TVC2Frame_mdb_speed_main::TabSheet_vel_analogShow(TObject*) { ShowTabEditors(0); }
void TVC2Frame_mdb_speed_main::TabSheet_vel_internoShow(TObject*) { ShowTabEditors(1); }
// The mode and its flag word are not editors, so ShowTabEditors does not cover them and they are
// taken from the image here.
void TVC2Frame_mdb_speed_main::TabSheet_frequenzaShow(TObject*) {
  ShowTabEditors(2);
  const uint16_t f3 = ImageU16(kFlags3);
  ComboBox_rif_freq_modo->ItemIndex = (f3 & 3u) < 3 ? (f3 & 3u) : -1;
  Panel_par_cm_vel_flg_dat_freq_modo->Caption = PageHexWord(f3);
}
void TVC2Frame_mdb_speed_main::TabSheet_ctrl_tiroShow(TObject*) { ShowTabEditors(3); }

// Brings values read from the drive into the image and onto the page, for view 0 alone. Parameters
// are compared when gate.params is set; the live index, the reference and the traction are
// followed on each call with a normal link. Widgets are touched when something differs, so an
// unchanged page is not redrawn.
void TVC2Frame_mdb_speed_main::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  if (!gate.linkNormal) {
    // As the live displays: hyphens once while the link is down, the value
    // again when it is back.
    if (!TractionHyphens) Panel_tiro_mis->Caption = kPageNoValue;
    TractionHyphens = true;
    return;
  }
  if (TractionHyphens) {
    TractionHyphens = false;
    // The value may not have changed while the link was down, in which case the comparison at the
    // end would leave the hyphens standing.
    ShowTraction();
  }
  if (gate.params) {
    uint16_t v = 0;
    // The second test covers an image that already holds the drive's source while the page was
    // laid out for another: with image 3, read back 3 and ShownSource 0, the layout is still
    // redone.
    if (ReadBackU16(kSourceOff, v) && (v != Source() || ShownSource != v)) {
      SetImageU16(kSourceOff, v);
      ShownSource = v;
      ComboBox_rif_main_vel->ItemIndex = v <= 4 ? v : -1;
      vc2frame::ShowModbusToolbar(1);
      ApplyLayout();
    }
    if (Selection && ReadBackU16(kSelectionIndex_7330.offset, v)) Selection->Follow(v);
    // Bit 2 alone is compared and taken over. Against an image of 0x0001, reading 0x0005 stores
    // 0x0005, while 0x0009 changes nothing.
    if (ReadBackU16(kFlags1, v) && PageBit(v, 2) != PageBit(ImageU16(kFlags1), 2)) {
      SetImageU16(kFlags1, PageWithBit(ImageU16(kFlags1), 2, PageBit(v, 2)));
      ComboBox_set_input_an0->ItemIndex = PageBit(v, 2);
      ShowFlagPanels();
      vc2frame::LayoutRemoteToolbars();
    }
    if (ReadBackU16(kFlags3, v)) {
      // Kept as it was before the three checks, so each compares with the old state. The stores
      // read the image again to keep what an earlier check wrote: with 0x0001 in the image and
      // 0x0082 read, it becomes 0x0002 and then 0x0082.
      const uint16_t mine = ImageU16(kFlags3);
      if ((v & 3u) != (mine & 3u)) {
        SetBits(kFlags3, 0x0003, 0, v & 3u);
        ComboBox_rif_freq_modo->ItemIndex = (v & 3u) < 3 ? (v & 3u) : -1;
        ShowFlagPanels();
      }
      if (PageBit(v, 7) != PageBit(mine, 7)) {
        SetImageU16(kFlags3, PageWithBit(ImageU16(kFlags3), 7, PageBit(v, 7)));
        ComboBox_TiroTypeVel->ItemIndex = PageBit(v, 7);
        SpeedGroupRule();
        ShowFlagPanels();
      }
      if (PageBit(v, 6) != PageBit(mine, 6)) {
        SetImageU16(kFlags3, PageWithBit(ImageU16(kFlags3), 6, PageBit(v, 6)));
        ComboBox_TiroTypeForza->ItemIndex = PageBit(v, 6);
        TractionGroupRule();
        ShowFlagPanels();
      }
    }
    // A field shown by several editors: every one of them shows the new value.
    std::vector<const void*> changed;
    for (const auto& e : Editors()) {
      const void* rb = ReadBack(e->FieldAddress());
      // No read-back for the field means it is skipped, not cleared.
      if (!rb || std::memcmp(rb, e->FieldAddress(), e->FieldSize()) == 0) continue;
      changed.push_back(e->FieldAddress());
      e->SyncValue(rb);
    }
    // Done after the loop and by address, because once a field has been brought up to date a
    // second editor on it compares equal and would not be listed.
    for (const void* f : changed) ShowEditorsOf(f);
    PageObjectRead& half1 = Bus.Half(0);
    PageObjectRead& half2 = Bus.Half(1);
    // Both halves are copied when either differs, so the grid shows one state of the table.
    // Outside the table source they are not requested and not compared.
    if (Source() == kSourceTable && (half1.DiffersFromImage() || half2.DiffersFromImage())) {
      half1.CopyToImage();
      half2.CopyToImage();
      ShownTableRef = INT64_MIN;
      Grid->Redraw();
      Grid->PlaceCellEditor(Grid->StringGrid_pos_dati->Col(), Grid->StringGrid_pos_dati->Row());
    }
  }
  // The entry the drive uses, its reference and the measured traction.
  uint8_t* sel = LiveBytes(SelectionLive());
  if (const void* rb = ReadBack(sel); rb && std::memcmp(rb, sel, 2) != 0) {
    // Stored before the caption, because SelectionIndex reads the live bytes. The whole word is
    // compared, so with a selection word a change in the masked bits also redraws.
    std::memcpy(sel, rb, 2);
    Panel_index_select_dat->Caption = std::to_wstring(SelectionIndex());
    ShownTableRef = INT64_MIN;
    Grid->Redraw();
  }
  // Called even when the index is the same, since an entry that follows the analog input can
  // change its reference at any time.
  ShowTableReference();
  uint8_t* traction = LiveBytes(kTractionMeasured);
  // Compares the bytes and not the float values, so a NaN that stays the same is not taken for a
  // change.
  if (const void* rb = ReadBack(traction); rb && std::memcmp(rb, traction, 4) != 0) {
    std::memcpy(traction, rb, 4);
    ShowTraction();
  }
}

// Resolves all five lists and both halves at once, as the source, and with it the polled list, can
// change while the page is open.
void TVC2Frame_mdb_speed_main::ResolveLists() {
  for (unsigned source = 0; source <= 4; ++source) Bus.List(source).Resolve();
  Bus.Half(0).Resolve();
  Bus.Half(1).Resolve();
}

// Returns null for a source above 4. SourceList would give the analog list for it, so the range
// has to be tested here.
PageWatchList* TVC2Frame_mdb_speed_main::PolledList() {
  const auto source = Source();
  return source <= 4 ? &Bus.List(source) : nullptr;
}

void TVC2Frame_mdb_speed_main::BuildCycle(PageRequestCycle& cycle) {
  // A source the page does not know polls nothing.
  PageWatchList* list = PolledList();
  if (!list) return;
  cycle.List(*list);
  // The halves follow the list in the same cycle, so the source word is still polled while the
  // table is shown.
  if (Source() == kSourceTable) cycle.Object(Bus.Half(0)).Object(Bus.Half(1));
}

// Reports the size set by the last ApplyLayout, height first.
void TVC2Frame_mdb_speed_main::PageExtent(int& height, int& width) const {
  height = PageHeight;
  width = PageWidth;
}

namespace Vc2frm_mdb_speed_main {
// Sources 0..4; the page polls nothing for another.
PageWatchList& SourceList(unsigned source) {
  switch (source) {
    case 1: return g_internal;
    case 2: return g_frequency;
    case 3: return g_table;
    case 4: return g_tension;
    default: return g_analog;
  }
}
// Any value other than 0 gives the second half.
PageObjectRead& TableHalf(unsigned half) { return half ? g_half2 : g_half1; }
// Built on the first call and kept until the program ends, so it does not depend on the order in
// which globals are set up. The false means that this bus has no selection word: the page shows
// the plain index and a reference row.
const Vc2SpeedMainBus& Bus() {
  static const Vc2SpeedMainBus bus{false, &SourceList, &TableHalf};
  return bus;
}
}  // namespace Vc2frm_mdb_speed_main

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_speed_main, g_unit)
