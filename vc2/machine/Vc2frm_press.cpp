/*
 * Builds the servo-press settings page and keeps it in step with the drive. The constructor makes
 * each panel once, CreateEditors ties them to parameter fields, and PressRowsFor decides from
 * mode, control source, drive model and speed bit which rows apply. Layout then moves the same
 * panels between a fieldbus group and three tab sheets and stacks everything below them. LoadPage
 * shows units, rows and live pressures for the first time; PageRefresh repeats the first two steps
 * when the flags or the mode differ from those last laid out. The editors must exist before
 * ShowFlags runs, because it rebinds four of them.
 */
#include "vc2/machine/Vc2frm_press.h"

#include <algorithm>

#include "core/forms/ParamDisplay.h"
#include "pages/GroupRowsLayout.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

using namespace Vc2Fields;

using namespace GroupRowsLayout;

constexpr int kFrameWidth = 500;  // room for the longest caption beside its combo
constexpr int kGroupWidth = GroupWidth(kFrameWidth);
// Each nesting level gives up 8 pixels on both sides: a block sits at Left 8 in its group, and a
// row at Left 8 in its block.
constexpr int kBlockWidth = kGroupWidth - 16;
constexpr int kRowWidth = kBlockWidth - 16;
constexpr int kFieldHeight = 30;
constexpr int kComboWidth = 200;

const LangText4 kPress = {{L"ServoPressa", L"ServoPress", L"Servo-presse", L"伺服压机"}};
const LangText4 kReferences = {{L"Riferimenti", L"References", L"Consignes", L"参考"}};
const LangText4 kSpeedRef = {{L"Riferimento Velocità", L"Speed Reference", L"Consigne de vitesse", L"速度参考"}};
const LangText4 kPressRef = {{L"Riferimento pressione", L"Pressure reference", L"Consigne de pression", L"压力参考"}};
const LangText4 kMeasured = {{L"Pressione misurata", L"Measured pressure", L"Pression mesurée", L"测量压力"}};
const LangText4 kBar = {{L"bar", L"bar", L"bar", L"bar"}};
const LangText4 kBar10 = {{L"bar/10", L"bar/10", L"bar/10", L"bar/10"}};
const LangText4 kMode0 = {
    {L"0 - Controllo pressione", L"0 - Pressure control", L"0 - Contrôle de pression", L"0 - 压力控制"}};
const LangText4 kMode1 = {{L"1 - Automatico (2 soglie)", L"1 - Automatic (2 thresholds)", L"1 - Automatique (2 seuils)",
                           L"1 - 自动 (2 个阈值)"}};
const LangText4 kMode2 = {
    {L"2 - Automatico (isteresi)", L"2 - Automatic (hysteresis)", L"2 - Automatique (hystérésis)", L"2 - 自动 (滞后)"}};
const LangText4 kPump2 = {{L"Pompa 2-quadranti", L"2-quadrant pump", L"Pompe 2 quadrants", L"双象限泵"}};
const LangText4 kPump4 = {{L"Pompa 4-quadranti", L"4-quadrant pump", L"Pompe 4 quadrants", L"四象限泵"}};
const LangText4 kAnalog = {{L"0 - Analogica", L"0 - Analog", L"0 - Analogique", L"0 - 模拟"}};
const LangText4 kDigital = {{L"1 - Digitale", L"1 - Digital", L"1 - Numérique", L"1 - 数字"}};
const LangText4 kVoltageProbe = {{L"Sonda tensione", L"Voltage probe", L"Sonde de tension", L"电压探头"}};
const LangText4 kCurrentProbe = {
    {L"Sonda corrente (4-20 mA)", L"Current probe (4-20 mA)", L"Sonde de courant (4-20 mA)", L"电流探头 (4-20 mA)"}};
const LangText4 kCapPrecision = {
    {L"Precisione pressione", L"Pressure accuracy", L"Précision de la pression", L"压力精度"}};
const LangText4 kCapMode = {{L"Gestione pressa", L"ServoPress management", L"Gestion presse", L"伺服压机管理"}};
const LangText4 kCapPump = {{L"Tipo pompa", L"Pump type", L"Type de pompe", L"泵类型"}};
const LangText4 kCapSpeedMode = {{L"Modo Velocità", L"Velocity Mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kCapSensor = {
    {L"Tipo sensore pressione", L"Pressure sensor type", L"Type de capteur de pression", L"压力传感器类型"}};

// One flags word holds four of the page's settings (pressure precision, speed mode, pump type,
// sensor type), one bit each, so every combo on it is given a mask for its own bit.
const uint32_t kFlags = kPressureFlags.offset;
const uint32_t kModeWord = kServoPressManagement.offset;

Vc2WatchList g_watch{PageImg(kPressureReference),
                     PageImg(kPressureFlags),
                     PageImg(kMaximumAnalogSpeed_5386),
                     PageImg(kSpeedOffset_5388),
                     PageImg(kMaximumPressure_5390),
                     PageImg(kPressureOffset),
                     PageImg(kMaximumMeasuredPressure_5394),
                     PageImg(kOffsetMeasuredPressure_5396),
                     PageImg(kSpeedReference_5446),
                     PageImg(kServoPressManagement),
                     PageImg(kUpperPressure),
                     PageImg(kLowerPressure),
                     PageImg(kPressureRange),
                     PageImg(kShutdownTime),
                     PageImg(kResistor),
                     PageLive(kPressureRefInputRamps),
                     PageLive(kPressureRefSet),
                     PageLive(kMeasuredPressure)};
PageUnit g_unit{"Vc2frm_press", MakePageFrame<TVC2Frame_press>, {&g_watch}, {.textsBeforeLoad = true}};

// The speed-mode bit follows the drive on the models whose layout shows
// the speed mode (2 and 3); on models 0 and 1 the page leaves it alone.
class SpeedModeCombo : public PageBitsCombo {
 public:
  using PageBitsCombo::PageBitsCombo;
  // The model is asked for on each refresh and not once at construction, so a change in what it
  // reports takes effect at the next pass.
  void Refresh(const PageRefreshGate& gate) override {
    if (Vc2DriveModel() >= 2) PageBitsCombo::Refresh(gate);
  }
};

// A row's width inside `parent`'s frame on both sides (the reference groups
// are a row's width wide).
int RowWidthIn(TWinControl* parent) { return std::min(kRowWidth, parent->ClientWidth() - 16); }

// `row` moved into `parent` at its left margin, as wide as its rows there.
void MoveRowInto(TControl* row, TWinControl* parent) {
  // The same row is handed from one container to another as the layout changes; its Left and width
  // are those of the new parent, so both are set again on every move.
  row->Parent = parent;
  row->Left = 8;
  // A field row takes the row width of where it goes; a group keeps its own.
  if (dynamic_cast<TFlowPanel*>(row)) row->Width = RowWidthIn(parent);
}

// A field row starts unaligned at Top 0. An aligned panel would be placed by its parent and would
// ignore the Top that the layout code gives it.
TFlowPanel* FieldRow(TPageFrame* f, TWinControl* parent) {
  TFlowPanel* p = f->NewFieldPanel(parent, kFieldHeight);
  p->Align = alNone;
  p->SetBounds(8, 0, RowWidthIn(parent), kFieldHeight);
  return p;
}

// Puts the rows into `parent` one under the other from `top`, shows them
// and hides `hidden`; returns the bottom of the last.
int StackIn(TWinControl* parent, int top, const std::vector<TControl*>& rows, const std::vector<TControl*>& hidden) {
  // Hiding comes first, so a control named in both lists ends up visible. Hidden controls keep
  // their old parent and position until a later layout shows them again.
  for (TControl* c : hidden) c->Visible = false;
  for (TControl* c : rows) {
    MoveRowInto(c, parent);
    c->Top = top;
    c->Visible = true;
    // The real height is added because rows can be groups of varying height. Two 30-pixel field
    // rows from top 18 return 78.
    top += c->GetHeight();
  }
  return top;
}

// Hands the value panel back through `value`, so that the live text can be written apart from the
// row's label. Top stays 0 until Layout places the row under the sensor group.
TPanel* LiveRow(TPageFrame* f, TWinControl* parent, TPanel*& value) {
  TPanel* row = f->NewRowPanel(parent, kRowHeight);
  row->Align = alNone;
  row->SetBounds(kGroupLeft + 8, 0, kBlockWidth, kRowHeight);
  value = NewValuePanel(f, row, 90);
  return row;
}

}  // namespace

// Depends on its arguments alone. A fieldbus source wins over the model: fieldbus in mode 2 gives
// speedRef, pressRef, range and shutdown in the bus group. Model 3 without fieldbus, mode 1 and
// analog speed gives the speed group with full scale and offset, then upper, lower and shutdown.
PressRows PressRowsFor(uint16_t mode, bool fieldbus, unsigned model, bool digitalSpeed) {
  PressRows r;
  if (fieldbus) {
    r.busGroup = true;
    r.speedRef = true;
  } else if (model >= 2) {
    r.speedGroup = true;
    // Digital speed shows the reference itself, analog speed the full scale and offset of the
    // input; the two sets exclude each other.
    r.speedRef = digitalSpeed;
    r.speedFullScale = r.speedOffset = !digitalSpeed;
  } else {
    r.speedRef = true;
  }
  switch (mode) {
    // Over fieldbus the pressure reference is a single value; otherwise the group with the full
    // scale and offset takes its place.
    case 0: (fieldbus ? r.pressRef : r.pressGroup) = true; break;
    case 1: r.upper = r.lower = r.shutdown = true; break;
    case 2:
      (fieldbus ? r.pressRef : r.pressGroup) = true;
      r.range = r.shutdown = true;
      break;
    // A mode above 2 adds no pressure rows, so only the speed part chosen above remains.
    default: break;
  }
  return r;
}

// Creates every panel for all layouts at once. Most heights and tops given here are provisional:
// SensorLayout and Layout replace them from the rows that are shown.
TVC2Frame_press::TVC2Frame_press(TComponent* owner, uint8_t view) : TVC2MachinePageFrame(owner, view, kFrameWidth, 600) {
  auto combo = [this](TWinControl* parent, int left, int width, TComboBox*& c, TPanel*& flag) {
    return NewComboRow(parent, left, width, kRowHeight, kComboWidth, kFlagWidth, c, flag);
  };
  GroupBox_press = NewTitleGroup(Panel_frm, 14, alNone);
  GroupBox_press->SetBounds(kGroupLeft, 8, kGroupWidth, 300);
  Panel_press_precision = combo(GroupBox_press, 8, kBlockWidth, ComboBox_press_precision, Panel_flg_press_precision);
  Panel_press_precision->Top = 20;
  Panel_CrtlMode = combo(GroupBox_press, 8, kBlockWidth, ComboBox_CrtlMode, Panel_flg_CrtlMode);
  Panel_CrtlMode->Top = 20 + kRowHeight;
  // The mode fills its whole word, so there is no flags word to show beside it; CreateEditors
  // likewise passes no flag panel for this combo.
  Panel_flg_CrtlMode->Visible = false;
  Panel_tipo_pompa = combo(GroupBox_press, 8, kBlockWidth, ComboBox_tipo_pompa, Panel_flg_tipo_pompa);
  Panel_tipo_pompa->Top = 20 + 2 * kRowHeight;

  // The bus group and the page control share this position below the three combo rows, since
  // Layout shows just one of them at a time.
  const int blockTop = 20 + 3 * kRowHeight + 4;
  GroupBox_riferimenti_bus = NewTitleGroup(GroupBox_press, 14, alNone);
  GroupBox_riferimenti_bus->SetBounds(8, blockTop, kBlockWidth, 100);
  PageCtrl_press_inout = new TPageControl(this);
  PageCtrl_press_inout->Parent = GroupBox_press;
  PageCtrl_press_inout->SetBounds(8, blockTop, kBlockWidth, 100);
  // The tabs stay hidden because the mode picks the sheet; Layout switches by setting ActivePage.
  for (TTabSheet** sheet : {&TabSheet_press_ctrl, &TabSheet_press_aut_2soglie, &TabSheet_press_aut_isteresi}) {
    *sheet = NewTabSheet(PageCtrl_press_inout);
    (*sheet)->TabVisible = false;
  }

  GroupBox_rif_vel = NewTitleGroup(TabSheet_press_ctrl, 13, alNone);
  GroupBox_rif_vel->SetBounds(8, 4, kRowWidth, 100);
  Panel_vel_mode = combo(GroupBox_rif_vel, 8, kRowWidth - 16, ComboBox_vel_mode, Panel_flgx_vel_mode);
  Panel_vel_mode->Top = 18;
  FlowPanel_rif_vel_FS = FieldRow(this, GroupBox_rif_vel);
  FlowPanel_rif_vel_Offset = FieldRow(this, GroupBox_rif_vel);
  GroupBox_rif_press = NewTitleGroup(TabSheet_press_ctrl, 13, alNone);
  // This group's height is final, 18 + 2 * 30 + 4 = 82. Layout moves the group as a whole and
  // never restacks its two rows, which get their tops here.
  GroupBox_rif_press->SetBounds(8, 0, kRowWidth, 18 + 2 * kFieldHeight + 4);
  FlowPanel_rif_press_FS = FieldRow(this, GroupBox_rif_press);
  FlowPanel_rif_press_FS->Top = 18;
  FlowPanel_rif_press_Offset = FieldRow(this, GroupBox_rif_press);
  FlowPanel_rif_press_Offset->Top = 18 + kFieldHeight;
  // The bus group is only the first parent of these six rows; StackIn or the speed group takes
  // them over as the layout requires.
  FlowPanel_rif_vel = FieldRow(this, GroupBox_riferimenti_bus);
  FlowPanel_rif_press = FieldRow(this, GroupBox_riferimenti_bus);
  FlowPanel_press_upper = FieldRow(this, GroupBox_riferimenti_bus);
  FlowPanel_press_lower = FieldRow(this, GroupBox_riferimenti_bus);
  FlowPanel_press_range = FieldRow(this, GroupBox_riferimenti_bus);
  FlowPanel_time_wait_off = FieldRow(this, GroupBox_riferimenti_bus);

  GroupBox_press_mis = NewTitleGroup(Panel_frm, 14, alNone);
  GroupBox_press_mis->SetBounds(kGroupLeft, 320, kGroupWidth, 150);
  Panel_pressure_sensor_type =
      combo(GroupBox_press_mis, 8, kBlockWidth, ComboBox_list_pressure_sensor_type, Panel_flg_tipo_sonda_pressione);
  Panel_pressure_sensor_type->Top = 20;
  FlowPanel_press_mis_FS = FieldRow(this, GroupBox_press_mis);
  FlowPanel_press_mis_FS->Top = 20 + kRowHeight;
  FlowPanel_press_mis_Offset = FieldRow(this, GroupBox_press_mis);
  FlowPanel_press_mis_Offset->Top = 20 + kRowHeight + kFieldHeight;
  // No Top is set here: SensorLayout puts this row below the offset row and shows it for the
  // current probe only.
  FlowPanel_ResistenzaSondaPress = FieldRow(this, GroupBox_press_mis);

  Panel_press_rif_in_str = LiveRow(this, Panel_frm, Panel_press_rif_in_dat);
  Panel_press_rif_set_str = LiveRow(this, Panel_frm, Panel_press_rif_set_dat);
  Panel_press_mis_str = LiveRow(this, Panel_frm, Panel_press_mis_dat);
}

// Gives each field row its editor. The four pressure editors are kept in members because their
// decimals follow the precision setting and ShowFlags must rebind them; the others keep what they
// get here.
void TVC2Frame_press::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_rif_vel_FS, kMaximumAnalogSpeed_5386, 70);
  AddEditor<int16_t>(FlowPanel_rif_vel_Offset, kSpeedOffset_5388, 70);
  AddEditor<uint16_t>(FlowPanel_rif_press_FS, kMaximumPressure_5390, 70);
  AddEditor<int16_t>(FlowPanel_rif_press_Offset, kPressureOffset, 70);
  AddEditor<uint16_t>(FlowPanel_press_mis_FS, kMaximumMeasuredPressure_5394, 70);
  AddEditor<int16_t>(FlowPanel_press_mis_Offset, kOffsetMeasuredPressure_5396, 70);
  AddEditor<uint16_t>(FlowPanel_ResistenzaSondaPress, kResistor, 70);
  // One decimal when pressures are in tenths. The reference limit grows with it, so 10000 tenths
  // and 1000 bar are the same pressure. AddEditor takes maximum, minimum, decimals, while Bind in
  // ShowFlags takes decimals, maximum, minimum; a changed limit has to be changed in both places.
  const uint16_t p = Tenths() ? 1 : 0;
  MemoPressRef =
      AddEditor<int16_t>(FlowPanel_rif_press, Field<int16_t>(kPressureReference), p ? 10000 : 1000, 0, p, 70);
  MemoUpper = AddEditor<uint16_t>(FlowPanel_press_upper, Field<uint16_t>(kUpperPressure), 10000, 0, p, 70);
  MemoLower = AddEditor<uint16_t>(FlowPanel_press_lower, Field<uint16_t>(kLowerPressure), 10000, 0, p, 70);
  MemoRange = AddEditor<uint16_t>(FlowPanel_press_range, Field<uint16_t>(kPressureRange), 10000, 5, p, 70);
  AddEditor<uint16_t>(FlowPanel_time_wait_off, kShutdownTime, 70);
  AddEditor<int16_t>(FlowPanel_rif_vel, kSpeedReference_5446, 70);

  // The mask 0xFFFF makes the whole word the mode value, unlike the single-bit combos below.
  auto* mode = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_CrtlMode, kModeWord, 0xFFFF,
                                                          PageComboItems{&kMode0, &kMode1, &kMode2}, nullptr, nullptr,
                                                          Panel_CrtlMode));
  // A new mode needs other rows at once. Layout also records the mode, so the next PageRefresh
  // does not lay out again for the same change.
  mode->OnUserChange = [this] {
    Layout();
    // The main frame redoes its control-source display (machine alarm
    // names) on its next cycle.
    if (ViewIndex == 0) vc2frame::Redraw(Vc2FrameRedraw::MachineAlarms);
  };
  // A change of unit alters no rows, so ShowFlags is enough: it rebinds the pressure editors with
  // the new decimals and updates the hex words.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_press_precision, kFlags, 1u << kPressPrecisionBit,
                                             PageComboItems{&kBar, &kBar10}, nullptr, Panel_flg_press_precision,
                                             Panel_press_precision))
      ->OnUserChange = [this] { ShowFlags(); };
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_list_pressure_sensor_type, kFlags, 1u << kPressSensorBit,
                                             PageComboItems{&kVoltageProbe, &kCurrentProbe}, nullptr,
                                             Panel_flg_tipo_sonda_pressione, Panel_pressure_sensor_type))
      ->OnUserChange = [this] {
    // ShowFlags records the new flags word, then SensorLayout adds or removes the resistor row and
    // moves what lies below it.
    ShowFlags();
    SensorLayout();
  };
  // The items stand in the order of the bit's value: a set bit is the second item, digital, which
  // is also how Rows reads it.
  AddControl(std::make_unique<SpeedModeCombo>(this, ComboBox_vel_mode, kFlags, 1u << kPressSpeedDigitalBit,
                                              PageComboItems{&kAnalog, &kDigital}, nullptr, Panel_flgx_vel_mode,
                                              Panel_vel_mode))
      ->OnUserChange = [this] {
    ShowFlags();
    // The speed bit swaps the reference row for full scale and offset, so the rows must be stacked
    // again.
    Layout();
  };
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_tipo_pompa, kFlags, 1u << kPressPumpBit,
                                             PageComboItems{&kPump2, &kPump4}, nullptr, Panel_flg_tipo_pompa,
                                             Panel_tipo_pompa))
      ->OnUserChange = [this] { ShowFlags(); };
}

PressRows TVC2Frame_press::Rows() const {
  // The layout follows the control source stored in the view's own image
  // (the offline view lays out as the loaded file says).
  const bool fieldbus = ImageU16(kControlSource.offset) != 0;
  return PressRowsFor(Mode(), fieldbus, Vc2DriveModel(), PageBit(Flags(), kPressSpeedDigitalBit));
}

// Writes all three live captions in the unit now in force. ShowFlags calls it for view 0 only,
// LoadPage for whichever view is loaded.
void TVC2Frame_press::ShowLive() {
  struct Live {
    const DictLiveField& f;
    TPanel* panel;
  };
  for (const Live& l : {Live{kPressureRefInputRamps, Panel_press_rif_in_dat},
                        Live{kPressureRefSet, Panel_press_rif_set_dat}, Live{kMeasuredPressure, Panel_press_mis_dat}})
    l.panel->Caption = Vc2LivePressureText(*this, l.f, Tenths());
}

// Brings everything that depends on the flags word, apart from the row layout, up to date. It uses
// the editors made by CreateEditors, so it must not run before that.
void TVC2Frame_press::ShowFlags() {
  if (ViewIndex == 0) ShowLive();
  const uint16_t p = Tenths() ? 1 : 0;
  // The binding is renewed before ShowValue, so the value is drawn with the decimals of the
  // current unit and not with the previous ones.
  MemoPressRef->Bind(Field<int16_t>(kPressureReference), p, p ? 10000 : 1000, 0);
  MemoUpper->Bind(Field<uint16_t>(kUpperPressure), p, 10000, 0);
  MemoLower->Bind(Field<uint16_t>(kLowerPressure), p, 10000, 0);
  MemoRange->Bind(Field<uint16_t>(kPressureRange), p, 10000, 5);
  for (auto* m : {MemoUpper, MemoLower, MemoRange}) m->ShowValue();
  MemoPressRef->ShowValue();
  // All four flag panels show the same complete word, so a change of one bit changes the text of
  // each.
  const UnicodeString hex = PageHexWord(Flags());
  for (TPanel* f :
       {Panel_flg_press_precision, Panel_flgx_vel_mode, Panel_flg_tipo_pompa, Panel_flg_tipo_sonda_pressione})
    f->Caption = hex;
  // PageRefresh compares against this copy; without it every refresh would take the flags as
  // changed and lay the page out again.
  laidOutFlags_ = Flags();
}

// Sizes the measured-pressure group to its last visible row: the resistor row with a current
// probe, else the offset row, which makes the group 30 pixels shorter. It ends in Layout because
// the live rows hang below this group, so callers need no Layout call of their own.
void TVC2Frame_press::SensorLayout() {
  const bool current = PageBit(Flags(), kPressSensorBit);
  FlowPanel_ResistenzaSondaPress->Visible = current;
  FlowPanel_ResistenzaSondaPress->Top = FlowPanel_press_mis_Offset->GetTop() + FlowPanel_press_mis_Offset->GetHeight();
  const TControl* last = current ? static_cast<TControl*>(FlowPanel_ResistenzaSondaPress) : FlowPanel_press_mis_Offset;
  GroupBox_press_mis->Height = last->GetTop() + last->GetHeight() + 5;
  Layout();
}

// Works from the inside out: the speed group first, then the list of rows, the container that
// holds them, and last the groups and live rows below. It can be repeated at will, since parents,
// tops and visibility are set anew on each pass.
void TVC2Frame_press::Layout() {
  const PressRows r = Rows();
  const uint16_t m = Mode();
  // The speed block: the speed group with its mode, or the speed reference
  // alone.
  std::vector<TControl*> speedRows = {Panel_vel_mode};
  // The speed group is stacked here by hand, because it is itself a single row for StackIn, which
  // needs its final height.
  if (r.speedGroup) {
    if (r.speedRef) speedRows.push_back(FlowPanel_rif_vel);
    if (r.speedFullScale) speedRows.push_back(FlowPanel_rif_vel_FS);
    if (r.speedOffset) speedRows.push_back(FlowPanel_rif_vel_Offset);
    std::vector<TControl*> off;
    if (!r.speedRef) off.push_back(FlowPanel_rif_vel);
    if (!r.speedFullScale) off.push_back(FlowPanel_rif_vel_FS);
    if (!r.speedOffset) off.push_back(FlowPanel_rif_vel_Offset);
    // Within the group the rows start below its caption.
    for (TControl* c : speedRows)
      if (c != Panel_vel_mode) MoveRowInto(c, GroupBox_rif_vel);
    int top = 18;
    for (TControl* c : off) c->Visible = false;
    for (TControl* c : speedRows) {
      c->Visible = true;
      c->Top = top;
      top += c->GetHeight();
    }
    GroupBox_rif_vel->Height = top + 4;
  }
  // Needed for the layouts without a speed group: the branch above is skipped there, and these two
  // rows are not in the list of hidden controls below.
  FlowPanel_rif_vel_FS->Visible = r.speedFullScale;
  FlowPanel_rif_vel_Offset->Visible = r.speedOffset;

  // The order of the pushes is the order on screen, from top to bottom.
  std::vector<TControl*> rows;
  if (r.speedGroup)
    rows.push_back(GroupBox_rif_vel);
  else if (r.speedRef)
    rows.push_back(FlowPanel_rif_vel);
  if (r.pressRef) rows.push_back(FlowPanel_rif_press);
  if (r.pressGroup) rows.push_back(GroupBox_rif_press);
  if (r.upper) rows.push_back(FlowPanel_press_upper);
  if (r.lower) rows.push_back(FlowPanel_press_lower);
  if (r.range) rows.push_back(FlowPanel_press_range);
  if (r.shutdown) rows.push_back(FlowPanel_time_wait_off);
  // Collects the listed controls that are not in `rows`, so that rows left over from the previous
  // mode disappear.
  std::vector<TControl*> hidden;
  for (TControl* c : std::initializer_list<TControl*>{GroupBox_rif_vel, GroupBox_rif_press, FlowPanel_rif_press,
                                                      FlowPanel_press_upper, FlowPanel_press_lower,
                                                      FlowPanel_press_range, FlowPanel_time_wait_off}) {
    bool shown = false;
    for (TControl* s : rows) shown = shown || s == c;
    if (!shown) hidden.push_back(c);
  }
  // Kept out of the list above on purpose: with digital speed this row is visible inside the speed
  // group without being in `rows`, and the loop would hide it.
  if (!r.speedRef) hidden.push_back(FlowPanel_rif_vel);

  TControl* block;
  if (r.busGroup) {
    PageCtrl_press_inout->Visible = false;
    GroupBox_riferimenti_bus->Visible = true;
    // The stack starts at 18 to clear the caption. In mode 0 the speed and pressure references end
    // at 18 + 30 + 30 = 78, and the group becomes 93 high.
    GroupBox_riferimenti_bus->Height = StackIn(GroupBox_riferimenti_bus, 18, rows, hidden) + 15;
    block = GroupBox_riferimenti_bus;
  } else {
    GroupBox_riferimenti_bus->Visible = false;
    PageCtrl_press_inout->Visible = true;
    TTabSheet* sheets[3] = {TabSheet_press_ctrl, TabSheet_press_aut_2soglie, TabSheet_press_aut_isteresi};
    // An unknown mode falls back to the first sheet, which keeps the index inside the array.
    TTabSheet* sheet = sheets[m < 3 ? m : 0];
    PageCtrl_press_inout->ActivePage = sheet;
    const int bottom = StackIn(sheet, 4, rows, hidden);
    // The difference between control and sheet height is the page control's own border, added so
    // the sheet keeps room for the rows. In mode 2 on model 0 the rows end at 4 + 30 + 82 + 30 +
    // 30 = 176, so 191 plus the border is set.
    PageCtrl_press_inout->Height = bottom + 15 + (PageCtrl_press_inout->GetHeight() - sheet->GetHeight());
    block = PageCtrl_press_inout;
  }
  for (TControl* c : rows) {
    // The two groups host no editor themselves; the editors of the rows inside them are redrawn by
    // the next loop.
    if (c == GroupBox_rif_vel || c == GroupBox_rif_press) continue;
    for (const auto& e : Editors())
      if (e->Host() == c) e->ShowValue();
  }
  for (const auto& e : Editors())
    if (e->Host() == FlowPanel_rif_vel_FS || e->Host() == FlowPanel_rif_vel_Offset ||
        e->Host() == FlowPanel_rif_press_FS || e->Host() == FlowPanel_rif_press_Offset ||
        e->Host() == FlowPanel_rif_vel)
      e->ShowValue();
  // From here each position builds on the one before: the height of the press group sets the top
  // of the sensor group, that one the live rows, and those the frame. The order must stay.
  GroupBox_press->Height = block->GetTop() + block->GetHeight() + 2;
  GroupBox_press_mis->Top = GroupBox_press->GetTop() + GroupBox_press->GetHeight() + 4;
  int top = GroupBox_press_mis->GetTop() + GroupBox_press_mis->GetHeight() + 4;
  for (TPanel* live : {Panel_press_rif_in_str, Panel_press_rif_set_str, Panel_press_mis_str}) {
    live->Top = top;
    top += live->GetHeight();
  }
  Panel_frm->Height = Panel_press_mis_str->GetTop() + 30;
  Height = Panel_frm->GetHeight() + 1;
  // Recorded at the end for PageRefresh, which lays out again only when the mode differs from this
  // one.
  laidOutMode_ = m;
}

// ShowFlags sets units and hex words, and SensorLayout covers the whole layout through Layout. The
// live pressures are seeded afterwards, so ShowLive runs once more to show the seeded values.
void TVC2Frame_press::LoadPage() {
  ShowFlags();
  SensorLayout();
  for (const DictLiveField* f : {&kPressureRefInputRamps, &kPressureRefSet, &kMeasuredPressure})
    Vc2SeedLivePressure(*this, *f);
  ShowLive();
}

void TVC2Frame_press::TextsPage() {
  GroupBox_press->Caption = Tx(kPress);
  GroupBox_riferimenti_bus->Caption = Tx(kReferences);
  GroupBox_rif_vel->Caption = Tx(kSpeedRef);
  GroupBox_rif_press->Caption = Tx(kPressRef);
  GroupBox_press_mis->Caption = Tx(kMeasured);
  // Four captions below refer to this one word, so each is given its own text to tell the settings
  // apart.
  const void* flags = Field<uint16_t>(kFlags);
  ShowParamCaption(flags, Panel_press_precision, Tx(kCapPrecision), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kModeWord), Panel_CrtlMode, Tx(kCapMode), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_tipo_pompa, Tx(kCapPump), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_vel_mode, Tx(kCapSpeedMode), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_pressure_sensor_type, Tx(kCapSensor), nullptr, ViewIndex);
  ShowParamLabel(Vc2LivePressureShown(kPressureRefInputRamps), Panel_press_rif_in_str, ViewIndex);
  ShowParamLabel(Vc2LivePressureShown(kPressureRefSet), Panel_press_rif_set_str, ViewIndex);
  ShowParamLabel(Vc2LivePressureShown(kMeasuredPressure), Panel_press_mis_str, ViewIndex);
}

// Only view 0 with a normal link follows the drive; other views keep what LoadPage and the user's
// changes left on the page.
void TVC2Frame_press::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  TPageFrame::PageRefresh(gate);
  // Catches changes that did not come through the combos, such as a mode going from 0 to 1, which
  // swaps the pressure group for the two thresholds. The whole word is compared, so a change of
  // the pump bit also passes through here, though it moves no row.
  if (Flags() != laidOutFlags_ || Mode() != laidOutMode_) {
    ShowFlags();
    SensorLayout();
  }
  // Read after the base refresh and the check above, so the three values use the same unit as the
  // editors.
  const bool tenths = Tenths();
  Vc2SyncLivePressure(*this, kPressureRefInputRamps, Panel_press_rif_in_dat, tenths);
  Vc2SyncLivePressure(*this, kPressureRefSet, Panel_press_rif_set_dat, tenths);
  Vc2SyncLivePressure(*this, kMeasuredPressure, Panel_press_mis_dat, tenths);
}

PAGE_UNIT_CALLBACKS(Vc2frm_press, g_unit)
