/*
 * Runs the servo-cylinder page: four combo boxes that edit bits of one flag word, editors for the
 * pressure and pump settings, and the measured pressure. The word steers the rest: its precision
 * bit sets the number format, its sensor and pump bits decide which rows are visible. ShowFlags
 * renews what depends on the word's value, SensorLayout and PumpLayout restack the rows, and
 * laidOut_ remembers the word last shown. LoadPage, the combo handlers and PageRefresh call on
 * these when the word may have changed.
 */
#include "vc2/machine/Vc2frm_pistone.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/GroupRowsLayout.h"

namespace {

using namespace Vc2Fields;

using namespace GroupRowsLayout;

constexpr int kFrameWidth = 500;  // room for the longest caption beside its combo
constexpr int kGroupWidth = GroupWidth(kFrameWidth);
constexpr int kRowWidth = RowWidth(kFrameWidth);
constexpr int kFieldHeight = 30;
constexpr int kComboWidth = 190;

const LangText4 kCylinder = {{L"ServoCilindro", L"ServoCylinder", L"Servo-vérin", L"伺服油缸"}};
const LangText4 kPump = {{L"Pompa", L"Pump", L"Pompe", L"泵"}};
const LangText4 kMeasured = {{L"Pressione misurata", L"Measured pressure", L"Pression mesurée", L"测量压力"}};
const LangText4 kBar = {{L"bar", L"bar", L"bar", L"bar"}};
const LangText4 kBar10 = {{L"bar/10", L"bar/10", L"bar/10", L"bar/10"}};
const LangText4 kPump2 = {{L"Pompa 2-switches", L"2-switches pump", L"Pompe 2 commutateurs", L"双开关泵"}};
const LangText4 kPump4 = {{L"Pompa 4-quadranti", L"4-quadrant pump", L"Pompe 4 quadrants", L"四象限泵"}};
const LangText4 kSw0 = {{L"[0] Switches Off", L"[0] Switches Off", L"[0] Switches Off", L"[0] 开关断开"}};
const LangText4 kSw1 = {{L"[1] Switch+ On", L"[1] Switch+ On", L"[1] Switch+ On", L"[1] 开关+ 接通"}};
const LangText4 kSw2 = {{L"[2] Switch- On", L"[2] Switch- On", L"[2] Switch- On", L"[2] 开关- 接通"}};
const LangText4 kVoltageProbe = {{L"Sonda tensione", L"Voltage probe", L"Sonde de tension", L"电压探头"}};
const LangText4 kCurrentProbe = {
    {L"Sonda corrente (4-20 mA)", L"Current probe (4-20 mA)", L"Sonde de courant (4-20 mA)", L"电流探头 (4-20 mA)"}};
const LangText4 kCapPrecision = {
    {L"Precisione pressione", L"Pressure accuracy", L"Précision de la pression", L"压力精度"}};
const LangText4 kCapPump = {{L"Tipo pompa", L"Pump type", L"Type de pompe", L"泵类型"}};
const LangText4 kCapSwitches = {{L"Stato switches power on", L"Status of switches at power on",
                                 L"Commutateurs à l'allumage", L"上电时开关状态"}};
const LangText4 kCapSensor = {
    {L"Tipo sensore pressione", L"Pressure sensor type", L"Type de capteur de pression", L"压力传感器类型"}};

Vc2WatchList g_watch{
    PageImg(kServoCylinderFlags), PageImg(kMaxPressureReference),         PageImg(kResistor),
    PageImg(kSwitchingTime),      PageImg(kMaximumMeasuredPressure_5738), PageImg(kOffsetMeasuredPressure_5740),
    Vc2MeasuredPressureWatch()};
PageUnit g_unit{"Vc2frm_pistone", MakePageFrame<TVC2Frame_pistone>, {&g_watch}};

const uint32_t kFlags = kServoCylinderFlags.offset;

TFlowPanel* Row(TPageFrame* f, TWinControl* parent) {
  TFlowPanel* p = f->NewFieldPanel(parent, kFieldHeight);
  p->Align = alNone;
  p->SetBounds(kRowLeft, 0, kRowWidth, kFieldHeight);
  return p;
}

// Stacks the shown rows from the top of the group; the group ends 5
// pixels below the last.
int Stack(TGroupBox* group, std::initializer_list<TControl*> rows) {
  int top = kFirstRowTop;
  for (TControl* c : rows) {
    // A hidden row takes no room and those after it move up. The order of the list is the order on
    // screen; two shown rows of 30 pixels give a height of kFirstRowTop + 65.
    if (!c->Visible()) continue;
    c->Top = top;
    top += c->GetHeight();
  }
  group->Height = top + 5;
  return group->GetHeight();
}

}  // namespace

TVC2Frame_pistone::TVC2Frame_pistone(TComponent* owner, uint8_t view) : TVC2MachinePageFrame(owner, view, kFrameWidth, 420) {
  auto group = [this](int top) {
    TGroupBox* g = NewTitleGroup(Panel_frm, 14, alNone);
    g->SetBounds(kGroupLeft, top, kGroupWidth, 80);
    return g;
  };
  auto combo = [this](TWinControl* parent, TComboBox*& c, TPanel*& flag) {
    return NewComboRow(parent, kRowLeft, kRowWidth, kRowHeight, kComboWidth, kFlagWidth, c, flag);
  };
  GroupBox_pistone = group(8);
  Panel_press_precision = combo(GroupBox_pistone, ComboBox_press_precision, Panel_flg_press_precision);
  FlowPanel_rif_press_max = Row(this, GroupBox_pistone);

  // This top is fixed and PumpLayout does not move it, so the first group has to end above 100; a
  // row added there calls for a larger number here. The third group's 200 is provisional, as
  // PumpLayout sets it anew.
  GroupBox_Pompa = group(100);
  Panel_tipo_pompa = combo(GroupBox_Pompa, ComboBox_tipo_pompa, Panel_flg_tipo_pompa);
  Panel_stato_switch_power_on = combo(GroupBox_Pompa, ComboBox_stato_switch_power_on, Panel_flg_stato_switch_power_on);
  FlowPanel_TempoCommutazione = Row(this, GroupBox_Pompa);

  GroupBox_press_mis = group(200);
  Panel_pressure_sensor_type =
      combo(GroupBox_press_mis, ComboBox_list_pressure_sensor_type, Panel_flg_tipo_sonda_pressione);
  FlowPanel_press_mis_FS = Row(this, GroupBox_press_mis);
  FlowPanel_press_mis_Offset = Row(this, GroupBox_press_mis);
  FlowPanel_ResistenzaSondaPress = Row(this, GroupBox_press_mis);
  Panel_press_mis = NewRowPanel(GroupBox_press_mis, kRowHeight);
  Panel_press_mis->Align = alNone;
  Panel_press_mis->SetBounds(kRowLeft, 0, kRowWidth, kRowHeight);
  // The row panel carries the label itself, so both names point to one panel, with the value panel
  // inside it.
  Panel_press_mis_str = Panel_press_mis;
  Panel_press_mis_dat = NewValuePanel(this, Panel_press_mis, 90);
  Stack(GroupBox_pistone, {Panel_press_precision, FlowPanel_rif_press_max});
}

void TVC2Frame_pistone::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_press_mis_FS, kMaximumMeasuredPressure_5738, 70);
  AddEditor<int16_t>(FlowPanel_press_mis_Offset, kOffsetMeasuredPressure_5740, 70);
  AddEditor<uint16_t>(FlowPanel_ResistenzaSondaPress, kResistor, 70);
  AddEditor<uint16_t>(FlowPanel_TempoCommutazione, kSwitchingTime, 70);
  // The upper limit is the same pressure in both formats: 10000 with one decimal reads 1000.0 bar,
  // 1000 with none reads 1000 bar. ShowFlags repeats this choice and has to be changed with it.
  const bool tenths = Tenths();
  MemoMaxPressure = AddEditor<int16_t>(FlowPanel_rif_press_max, Field<int16_t>(kMaxPressureReference),
                                       tenths ? 10000 : 1000, 0, tenths ? 1 : 0, 70);

  // All four combos work on the same word, each through its own mask, here 1 << 8 = 0x0100. Their
  // handlers therefore call ShowFlags, which renews the hexadecimal word in all four rows, not
  // just in the one used.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_press_precision, kFlags, 1u << kCylPrecisionBit,
                                             PageComboItems{&kBar, &kBar10}, nullptr, Panel_flg_press_precision,
                                             Panel_press_precision))
      ->OnUserChange = [this] { ShowFlags(); };
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_list_pressure_sensor_type, kFlags, 1u << kCylSensorBit,
                                             PageComboItems{&kVoltageProbe, &kCurrentProbe}, nullptr,
                                             Panel_flg_tipo_sonda_pressione, Panel_pressure_sensor_type))
      ->OnUserChange = [this] {
    ShowFlags();
    SensorLayout();
  };
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_tipo_pompa, kFlags, 1u << kCylPumpBit,
                                             PageComboItems{&kPump2, &kPump4}, nullptr, Panel_flg_tipo_pompa,
                                             Panel_tipo_pompa))
      ->OnUserChange = [this] {
    ShowFlags();
    PumpLayout();
  };
  // Bits 10-11 at 3 name no item: the combo then shows none rather than
  // an item the drive did not choose.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_stato_switch_power_on, kFlags, kCylSwitchesMask,
                                             PageComboItems{&kSw0, &kSw1, &kSw2}, nullptr,
                                             Panel_flg_stato_switch_power_on, Panel_stato_switch_power_on))
      ->OnUserChange = [this] {
    ShowFlags();
    PumpLayout();
  };
}

void TVC2Frame_pistone::ShowPressure() {
  Panel_press_mis_dat->Caption = Vc2LivePressureText(*this, kMeasuredPressure, Tenths());
}

// Shows again what depends on the flag word, but moves no rows. It stores the word in laidOut_, so
// the next PageRefresh sees no difference, and a caller that may have changed the sensor or pump
// bit must run the matching layout itself. MemoMaxPressure is used unchecked, so CreateEditors has
// to come first.
void TVC2Frame_pistone::ShowFlags() {
  if (ViewIndex == 0) ShowPressure();
  const bool tenths = Tenths();
  // Bind takes the decimals before the limits, the other way round from AddEditor. The stored
  // number is not converted here: a 50 reads 50 in bar and 5.0 in tenths.
  MemoMaxPressure->Bind(Field<int16_t>(kMaxPressureReference), tenths ? 1 : 0, tenths ? 10000 : 1000, 0);
  MemoMaxPressure->ShowValue();
  const UnicodeString hex = PageHexWord(Flags());
  for (TPanel* p : {Panel_flg_press_precision, Panel_flg_tipo_pompa, Panel_flg_stato_switch_power_on,
                    Panel_flg_tipo_sonda_pressione})
    p->Caption = hex;
  laidOut_ = Flags();
}

void TVC2Frame_pistone::SensorLayout() {
  // The resistor row belongs to the current probe (bit 0 set); with a voltage probe it is hidden
  // and the measured value moves up into its place.
  FlowPanel_ResistenzaSondaPress->Visible = PageBit(Flags(), kCylSensorBit);
  Stack(GroupBox_press_mis, {Panel_pressure_sensor_type, FlowPanel_press_mis_FS, FlowPanel_press_mis_Offset,
                             FlowPanel_ResistenzaSondaPress, Panel_press_mis});
}

void TVC2Frame_pistone::PumpLayout() {
  // A clear bit 3 means the 2-switches pump, the type that has a power-on switch state and a
  // switching time. With the bit set both rows vanish, the group shrinks to its type row, and the
  // pressure group and the frame's bottom edge follow.
  const bool twoSwitches = !PageBit(Flags(), kCylPumpBit);
  Panel_stato_switch_power_on->Visible = twoSwitches;
  FlowPanel_TempoCommutazione->Visible = twoSwitches;
  Stack(GroupBox_Pompa, {Panel_tipo_pompa, Panel_stato_switch_power_on, FlowPanel_TempoCommutazione});
  GroupBox_press_mis->Top = GroupBox_Pompa->GetTop() + GroupBox_Pompa->GetHeight() + 6;
  const int height = GroupBox_press_mis->GetTop() + GroupBox_press_mis->GetHeight() + 12;
  Panel_frm->Height = height;
  Height = height;
}

void TVC2Frame_pistone::LoadPage() {
  // The sensor layout goes first: PumpLayout reads the height of the measured-pressure group to
  // size the frame, so that group must already be stacked.
  SensorLayout();
  PumpLayout();
  ShowFlags();
  // In view 0 ShowFlags has already drawn the pressure from the shown slot; seeding puts the last
  // value read into that slot, hence the ShowPressure after it.
  Vc2SeedLivePressure(*this, kMeasuredPressure);
  ShowPressure();
}

void TVC2Frame_pistone::TextsPage() {
  GroupBox_pistone->Caption = Tx(kCylinder);
  GroupBox_Pompa->Caption = Tx(kPump);
  GroupBox_press_mis->Caption = Tx(kMeasured);
  // One word serves four rows, so the field alone cannot tell their captions apart; each row
  // passes its own text.
  const void* field = Field<uint16_t>(kFlags);
  ShowParamCaption(field, Panel_press_precision, Tx(kCapPrecision), nullptr, ViewIndex);
  ShowParamCaption(field, Panel_tipo_pompa, Tx(kCapPump), nullptr, ViewIndex);
  ShowParamCaption(field, Panel_stato_switch_power_on, Tx(kCapSwitches), nullptr, ViewIndex);
  ShowParamCaption(field, Panel_pressure_sensor_type, Tx(kCapSensor), nullptr, ViewIndex);
  ShowParamLabel(Vc2MeasuredPressureShown(), Panel_press_mis_str, ViewIndex);
}

void TVC2Frame_pistone::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  // The bit controls and the editors follow the drive under the follow
  // rule; the layouts and the binding follow whatever bits changed.
  TPageFrame::PageRefresh(gate);
  // The base call may have changed the word, so the comparison comes after it. If the word goes
  // from 0x0000 to 0x0100, the maximum is rebound with one decimal and laidOut_ becomes 0x0100, so
  // later ticks skip the block until the word changes again.
  if (Flags() != laidOut_) {
    ShowFlags();
    SensorLayout();
    PumpLayout();
  }
  // Comes last so that a precision bit changed in this same tick already counts in the text.
  Vc2SyncMeasuredPressure(*this, Panel_press_mis_dat, Tenths());
}

PAGE_UNIT_CALLBACKS(Vc2frm_pistone, g_unit)
