/*
 * Builds the velocity mode page with two tabs, one for telegrams AC1 and AC4 and one for telegram
 * 120. The constructor lays out the panels and live displays, CreateEditors puts an editor into
 * each field panel, and TextsPage and AfterTexts add captions and units. Several drive fields have
 * an editor on both tabs, so each tab's show handler refreshes its own editors through the
 * pointers kept in AcEditors and CustomEditors. BuildCycle asks only for the watch list of the tab
 * in front.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Vel_Mode.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/BusOptionTexts.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldPanelRows.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

#include "core/texts/DriveControlTexts.h"

namespace {

using namespace Vc2Fields;

// The texts stand in the order Italian, English, French, Chinese; a new one has to keep it,
// because the entries are told apart by position alone.
const LangText4 kTxtTitle = {{L"Modo Velocità", L"Velocity Mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kTxtVelocity = drivetext::kVelocity;
const LangText4 kTxtCustomVelocity = {
    {L"Velocità custom", L"Custom velocity", L"Vitesse personnalisée", L"自定义速度"}};
const LangText4 kTxtReference = {{L"Riferimento Velocità", L"Speed Reference", L"Consigne de vitesse", L"速度参考"}};
const LangText4 kTxtTolerance = {{L"Impostazione tollenza riferimento velocità (SW-Bit8)",
                                  L"Setting tolerance speed reference (SW-B8)",
                                  L"Réglage tolérance consigne de vitesse (SW-Bit8)", L"速度参考公差设置 (SW-Bit8)"}};
const LangText4 kTxtReached = {{L"Impostazione rif. velocità raggiunta o superata (SW-Bit10)",
                                L"Setting speed ref. reached or exceeded (SW-Bit10)",
                                L"Réglage consigne vitesse atteinte ou dépassée (SW-Bit10)",
                                L"速度参考达到或超过设置 (SW-Bit10)"}};
const LangText4 kTxtEnableRamps = {{L"Abilita rampe", L"Enable ramp", L"Activer rampes", L"使能斜坡"}};
const LangText4 kTxtVelRefValue = {
    {L"Valore rif. di velocità", L"Velocity reference value", L"Valeur de référence de vitesse", L"速度参考值"}};
const LangText4 kTxtAcceleration = {{L"Accelerazione", L"Acceleration", L"Accélération", L"加速度"}};
const LangText4 kTxtDeceleration = {{L"Decelerazione", L"Deceleration", L"Décélération", L"减速度"}};
const LangText4 kTxtWindow = {{L"Finestra velocità", L"Velocity window", L"Fenêtre de vitesse", L"速度窗口"}};
const LangText4 kTxtThreshold = {{L"Soglia Velocità", L"Velocity threshold", L"Seuil de vitesse", L"速度阈值"}};

Vc2WatchList g_ac{PageImg(kOperatingMode),
                  PageImg(kActiveTelegramNum),
                  PageImg(kVelocityReferenceValue),
                  PageLive(kNSOLLASpeedSetpointA),
                  PageLive(kNSOLLBSpeedSetpointB),
                  PageImg(kTargetVelocityPv),
                  PageImg(kAccelCW),
                  PageImg(kDecelCW),
                  PageImg(kFlag),
                  PageImg(kVelocityWindow_1348),
                  PageImg(kVelWindowTime_1354),
                  PageImg(kVelocityThreshold_7874),
                  PageImg(kVelThresholdTime_7876),
                  PageLive(kNISTASpeedActualValueA),
                  PageLive(kNISTBSpeedActualValueB),
                  PageLive(kMOMREDTorqueLimitation),
                  PageLive(kMELDWStatusWordInterconnection)};
// Operating mode and telegram number stand in both lists because their rows lie above the tabs and
// have to stay current on either. The signal values and kFlag are left to the other list, as only
// that tab shows them, and the actual velocity is read just here.
Vc2WatchList g_custom{PageImg(kOperatingMode),
                      PageImg(kActiveTelegramNum),
                      PageImg(kTargetVelocityPv),
                      PageImg(kAccelCW),
                      PageImg(kDecelCW),
                      PageImg(kVelocityWindow_1348),
                      PageImg(kVelWindowTime_1354),
                      PageImg(kVelocityThreshold_7874),
                      PageImg(kVelThresholdTime_7876),
                      PageLive(kVelocityActualValue_Live1056)};

PageUnit g_unit{"Vc2frm_PrfNet_Vel_Mode", MakePageFrame<TVC2Frame_PrfNet_Vel_Mode>, {&g_ac, &g_custom}};

// Height of one row; the group heights are worked out from it as rows * kRow + 22.
constexpr int kRow = 28;

}  // namespace

// Type 1 gives m/min and any other value rpm, so 0 and 2 both read as rpm. The acceleration unit
// below makes the same test, and the two have to agree or a page would mix m/min with rpm/s.
const wchar_t* Vc2PrfNetSpeedUnit(uint16_t motorType) { return motorType == 1 ? L"m/min" : L"rpm"; }
const wchar_t* Vc2PrfNetAccelUnit(uint16_t motorType) { return motorType == 1 ? L"(m/min)/s" : L"rpm/s"; }

TVC2Frame_PrfNet_Vel_Mode::TVC2Frame_PrfNet_Vel_Mode(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 587, 602, kVc2PageLine) {
  GroupBox_Vel_mode = NewTitleGroup(Panel_frm, 16);
  // Returns the row itself, which later takes the caption, and stores the value panel inside it
  // through the reference. One call thus fills both members of a pair such as Panel_NIST_A_str and
  // Panel_NIST_A_dat.
  auto valueRow = [this](TWinControl* parent, TPanel*& value) {
    TPanel* row = NewRowPanel(parent, kRow);
    value = NewValuePanel(this, row, 100);
    return row;
  };
  Panel_telegram_str = valueRow(GroupBox_Vel_mode, Panel_telegram_dat);
  Panel_modes_of_operation = valueRow(GroupBox_Vel_mode, Panel_modes_of_operation_dat);
  PageControl_velocity = new TPageControl(this);
  PageControl_velocity->Parent = GroupBox_Vel_mode;
  PageControl_velocity->Align = alClient;
  // The order of creation fixes the indices: AC1-AC4 becomes 0 and custom 1, the numbers
  // BuildCycle tests.
  TabSheet_velocity_AC1_AC4 = NewTabSheet(PageControl_velocity);
  TabSheet_velocity_custom = NewTabSheet(PageControl_velocity);

  // AC1-AC4 tab, top to bottom.
  TTabSheet* ac = TabSheet_velocity_AC1_AC4;
  // One row of 28 plus 22 for the group's title and frame gives 50. The groups below use the same
  // sum, so the ramp group with its three rows comes to 106; a row added to a group needs its
  // factor raised too.
  GroupBox_rif_AC1_AC4 = NewTitleGroup(ac, 13, alTop, kRow + 22);
  FlowPanel_VelRefValue = NewFieldPanel(GroupBox_rif_AC1_AC4, kRow);
  GroupBox_rampe_AC1_AC4 = NewTitleGroup(ac, 13, alTop, 3 * kRow + 22);
  NewFieldPanels(*this, GroupBox_rampe_AC1_AC4, kRow,
                 {&FlowPanel_prf_vel_accel_AC1_AC4, &FlowPanel_prf_vel_decel_AC1_AC4});
  Panel_enable_rampe = FieldbusCheckRow(*this, GroupBox_rampe_AC1_AC4, kRow, CheckBox_enable_rampe,
                                        Panel_enable_rampe_on_off, Panel_par_cm_vel_flg_dat_enable_rampe);
  GroupBox_set_tolerance_vel_rif_SW_bit8_AC1_AC4 = NewTitleGroup(ac, 13, alTop, 2 * kRow + 22);
  NewFieldPanels(*this, GroupBox_set_tolerance_vel_rif_SW_bit8_AC1_AC4, kRow,
                 {&FlowPanel_prf_vel_velocity_window_AC1_AC4, &FlowPanel_prf_vel_velocity_window_time_AC1_AC4});
  GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_AC1_AC4 = NewTitleGroup(ac, 13, alTop, 2 * kRow + 22);
  NewFieldPanels(*this, GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_AC1_AC4, kRow,
                 {&FlowPanel_vel_trgt_rchd_thrsld_AC1_AC4, &FlowPanel_vel_trgt_rchd_time_AC1_AC4});
  Panel_NSOLL_A_str = valueRow(ac, Panel_NSOLL_A_dat);
  Panel_NSOLL_B_str = valueRow(ac, Panel_NSOLL_B_dat);
  Panel_MOMRED_str = valueRow(ac, Panel_MOMRED_dat);
  Panel_NIST_A_str = valueRow(ac, Panel_NIST_A_dat);
  Panel_NIST_B_str = valueRow(ac, Panel_NIST_B_dat);
  Panel_MELDW_str = valueRow(ac, Panel_MELDW_dat);

  // Telegram-120 tab.
  TTabSheet* cu = TabSheet_velocity_custom;
  GroupBox_rif_custom = NewTitleGroup(cu, 13, alTop, kRow + 22);
  FlowPanel_prf_vel_rif_speed_custom = NewFieldPanel(GroupBox_rif_custom, kRow);
  // Two rows are enough here, 2 * 28 + 22 = 78, because this tab has no ramp check box.
  GroupBox_rampe_custom = NewTitleGroup(cu, 13, alTop, 2 * kRow + 22);
  NewFieldPanels(*this, GroupBox_rampe_custom, kRow,
                 {&FlowPanel_prf_vel_accel_custom, &FlowPanel_prf_vel_decel_custom});
  GroupBox_set_tolerance_vel_rif_SW_bit8_custom = NewTitleGroup(cu, 13, alTop, 2 * kRow + 22);
  NewFieldPanels(*this, GroupBox_set_tolerance_vel_rif_SW_bit8_custom, kRow,
                 {&FlowPanel_prf_vel_velocity_window_custom, &FlowPanel_prf_vel_velocity_window_time_custom});
  GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_custom = NewTitleGroup(cu, 13, alTop, 2 * kRow + 22);
  NewFieldPanels(*this, GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_custom, kRow,
                 {&FlowPanel_vel_trgt_rchd_thrsld_custom, &FlowPanel_vel_trgt_rchd_time_custom});
  Panel_velocity_actual_value_str = valueRow(cu, Panel_velocity_actual_value_dat);
  // Set before the show handlers are bound, so choosing the first tab here calls neither of them
  // while there are no editors yet.
  PageControl_velocity->ActivePageIndex = 0;
  TabSheet_velocity_AC1_AC4->OnShow = Bind(this, &TVC2Frame_PrfNet_Vel_Mode::TabSheet_velocity_AC1_AC4Show);
  TabSheet_velocity_custom->OnShow = Bind(this, &TVC2Frame_PrfNet_Vel_Mode::TabSheet_velocity_customShow);

  // Only the telegram number is shown unsigned and only MELDW in hexadecimal, since a status word
  // is read by its bits; the others are signed, so that a reversed speed keeps its minus.
  AddLiveDisplay(Panel_telegram_dat, PageImg(kActiveTelegramNum), PageShow::Unsigned, 1, 0, true);
  AddLiveDisplay(Panel_modes_of_operation_dat, PageImg(kOperatingMode), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_NSOLL_A_dat, PageLive(kNSOLLASpeedSetpointA), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_NSOLL_B_dat, PageLive(kNSOLLBSpeedSetpointB), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_MOMRED_dat, PageLive(kMOMREDTorqueLimitation), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_NIST_A_dat, PageLive(kNISTASpeedActualValueA), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_NIST_B_dat, PageLive(kNISTBSpeedActualValueB), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_MELDW_dat, PageLive(kMELDWStatusWordInterconnection), PageShow::Hex, 1, 0, true);
  AddLiveDisplay(Panel_velocity_actual_value_dat, PageLive(kVelocityActualValue_Live1056), PageShow::Signed, 1, 0, true);
}

void TVC2Frame_PrfNet_Vel_Mode::CreateEditors() {
  // Collects plain pointers from the given index to the end of the editor list. The list keeps the
  // ownership, so the pointers are good only as long as the editors stay in it.
  auto keep = [](std::vector<PageEditor*>& into, std::size_t from, const auto& editors) {
    for (std::size_t i = from; i < editors.size(); ++i) into.push_back(editors[i].get());
  };
  AddEditor<float>(FlowPanel_VelRefValue, kVelocityReferenceValue, 100);
  AddEditor<uint32_t>(FlowPanel_prf_vel_accel_AC1_AC4, kAccelCW, 120);
  AddEditor<uint32_t>(FlowPanel_prf_vel_decel_AC1_AC4, kDecelCW, 120);
  AddEditor<uint32_t>(FlowPanel_prf_vel_velocity_window_AC1_AC4, kVelocityWindow_1348, 120);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window_time_AC1_AC4, kVelWindowTime_1354, 70);
  AddEditor<uint16_t>(FlowPanel_vel_trgt_rchd_thrsld_AC1_AC4, kVelocityThreshold_7874, 70);
  AddEditor<uint16_t>(FlowPanel_vel_trgt_rchd_time_AC1_AC4, kVelThresholdTime_7876, 70);
  // Takes everything added so far, so it has to run before the first custom editor is added;
  // otherwise that editor would be refreshed with the wrong tab.
  keep(AcEditors, 0, Editors());
  // The seven editors above put this index at 7 if the list was empty before, and the custom part
  // then covers 7 to 13.
  const std::size_t custom = Editors().size();
  AddEditor<int32_t>(FlowPanel_prf_vel_rif_speed_custom, kTargetVelocityPv, 120);
  AddEditor<uint32_t>(FlowPanel_prf_vel_accel_custom, kAccelCW, 120);
  AddEditor<uint32_t>(FlowPanel_prf_vel_decel_custom, kDecelCW, 120);
  AddEditor<uint32_t>(FlowPanel_prf_vel_velocity_window_custom, kVelocityWindow_1348, 120);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window_time_custom, kVelWindowTime_1354, 70);
  AddEditor<uint16_t>(FlowPanel_vel_trgt_rchd_thrsld_custom, kVelocityThreshold_7874, 70);
  AddEditor<uint16_t>(FlowPanel_vel_trgt_rchd_time_custom, kVelThresholdTime_7876, 70);
  keep(CustomEditors, custom, Editors());
  // Added after both collections, so it is in neither; the AC1-AC4 show handler loads it through
  // EnableRamps instead.
  EnableRamps = AddControl(std::make_unique<Vc2OnOffCheck>(this, CheckBox_enable_rampe, Panel_enable_rampe_on_off,
                                                           kFlag.offset, 1, Panel_par_cm_vel_flg_dat_enable_rampe));
}

void TVC2Frame_PrfNet_Vel_Mode::TextsPage() {
  const uint8_t v = ViewIndex;
  GroupBox_Vel_mode->Caption = Tx(kTxtTitle);
  TabSheet_velocity_AC1_AC4->Caption = UnicodeString(Tx(kTxtVelocity)) + L" AC1 AC4";
  TabSheet_velocity_custom->Caption = UnicodeString(Tx(kTxtCustomVelocity)) + L" (Tel: 120)";
  GroupBox_rif_AC1_AC4->Caption = UnicodeString(L"ProfiDrive-") + Tx(kTxtReference);
  GroupBox_rif_custom->Caption = Tx(kTxtReference);
  GroupBox_rampe_AC1_AC4->Caption = Tx(busoption::kTxtRamps);
  GroupBox_rampe_custom->Caption = Tx(busoption::kTxtRamps);
  GroupBox_set_tolerance_vel_rif_SW_bit8_AC1_AC4->Caption = Tx(kTxtTolerance);
  GroupBox_set_tolerance_vel_rif_SW_bit8_custom->Caption = Tx(kTxtTolerance);
  GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_AC1_AC4->Caption = Tx(kTxtReached);
  GroupBox_set_vel_rif_reached_or_exceeded_SW_bit10_custom->Caption = Tx(kTxtReached);
  // The address is taken from image 0 for either view, and the view goes in as a separate
  // argument.
  Vc2CtrlLabel(_VC2.DriveImage[0] + kActiveTelegramNum.offset, DictNames(kActiveTelegramNum), Panel_telegram_str, v);
  Vc2CtrlLabel(_VC2.DriveImage[0] + kOperatingMode.offset, DictNames(kOperatingMode), Panel_modes_of_operation, v);
  // Joins the field's dictionary name with its PROFIdrive data type, N2 for 16 bits and N4 for 32.
  // MELDW gets an empty suffix, so its caption is the bare name.
  auto signal = [](const DictLiveField& f, const wchar_t* suffix, TPanel* p) {
    p->Caption = UnicodeString(Tx(DictNames(f))) + suffix;
  };
  signal(kNSOLLASpeedSetpointA, L" (N2)", Panel_NSOLL_A_str);
  signal(kNSOLLBSpeedSetpointB, L" (N4)", Panel_NSOLL_B_str);
  signal(kMOMREDTorqueLimitation, L" (N2)", Panel_MOMRED_str);
  signal(kNISTASpeedActualValueA, L" (N2)", Panel_NIST_A_str);
  signal(kNISTBSpeedActualValueB, L" (N4)", Panel_NIST_B_str);
  signal(kMELDWStatusWordInterconnection, L"", Panel_MELDW_str);
  Vc2CtrlLabel(_VC2.Live.Bytes + kVelocityActualValue_Live1056.offset, DictNames(kVelocityActualValue_Live1056),
               Panel_velocity_actual_value_str, v);
  Vc2CtrlCaption(_VC2.DriveImage[0] + kFlag.offset, DictNames(kFlag), Tx(kTxtEnableRamps), CheckBox_enable_rampe, v);
}

void TVC2Frame_PrfNet_Vel_Mode::AfterTexts() {
  // The AC1-AC4 values in the units of the motor type; the custom tab's
  // references without a unit.
  const uint16_t motor = ImageU16(kTypeMotor.offset);
  // The motor type is in neither watch list, so the units follow it only when this method runs
  // again.
  const wchar_t* speed = Vc2PrfNetSpeedUnit(motor);
  const wchar_t* accel = Vc2PrfNetAccelUnit(motor);
  // The rows hold references, which is enough because the table lives only for this call. Panels
  // without a row, such as those of the two times, are not touched here.
  const struct {
    const DictImageField& field;
    TFlowPanel* panel;
    const LangText4& text;
    const wchar_t* unit;
  } rows[] = {{kVelocityReferenceValue, FlowPanel_VelRefValue, kTxtVelRefValue, speed},
              {kAccelCW, FlowPanel_prf_vel_accel_AC1_AC4, kTxtAcceleration, accel},
              {kDecelCW, FlowPanel_prf_vel_decel_AC1_AC4, kTxtDeceleration, accel},
              {kVelocityWindow_1348, FlowPanel_prf_vel_velocity_window_AC1_AC4, kTxtWindow, speed},
              {kVelocityThreshold_7874, FlowPanel_vel_trgt_rchd_thrsld_AC1_AC4, kTxtThreshold, speed},
              {kTargetVelocityPv, FlowPanel_prf_vel_rif_speed_custom, kTxtCustomVelocity, nullptr},
              {kAccelCW, FlowPanel_prf_vel_accel_custom, kTxtAcceleration, nullptr},
              {kDecelCW, FlowPanel_prf_vel_decel_custom, kTxtDeceleration, nullptr}};
  // With motor type 1 the AC1-AC4 acceleration row gets (m/min)/s, while the custom row for the
  // same field passes nullptr.
  for (const auto& r : rows) ShowParamCaption(Field<uint8_t>(r.field), r.panel, Tx(r.text), r.unit, ViewIndex);
}

void TVC2Frame_PrfNet_Vel_Mode::ResolveLists() {
  // Both lists are resolved at once, so that a change of tab only has to pick the other one.
  g_ac.Resolve();
  g_custom.Resolve();
}

void TVC2Frame_PrfNet_Vel_Mode::BuildCycle(PageRequestCycle& cycle) {
  // The list of the tab shown.
  const int tab = PageControl_velocity->ActivePageIndex();
  // An index other than 0 or 1, such as the -1 of a page control with no active page, adds no
  // list.
  if (tab == 0) cycle.List(g_ac);
  if (tab == 1) cycle.List(g_custom);
}

void TVC2Frame_PrfNet_Vel_Mode::TabSheet_velocity_AC1_AC4Show(TObject*) {
  // Fields such as kAccelCW can have been edited on the other tab, so the values are shown afresh
  // each time this tab comes up.
  for (PageEditor* e : AcEditors) e->ShowValue();
  // The test covers a show that comes before CreateEditors has made the control; the editor vector
  // is still empty then.
  if (EnableRamps) EnableRamps->Load();
}

void TVC2Frame_PrfNet_Vel_Mode::TabSheet_velocity_customShow(TObject*) {
  // The ramp check box belongs to the other tab, so the editors are all there is to refresh.
  for (PageEditor* e : CustomEditors) e->ShowValue();
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_Vel_Mode, g_unit)
