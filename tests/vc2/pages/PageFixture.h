// Shared set-up of the VC2 page tests: the real VC2 dictionary over the
// global images, the recording fake of the message layer (link up, normal
// communication), a hand-driven clock, English texts, a shown form with a
// scroll box as the page host, recorded message boxes and dictionary
// warnings. Every page unit starts without instances and with its read
// tick at 0.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/DictFields.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "pages/PageWidgets.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support_fieldbus/Vc2DemoFieldbusPage.h"
#include "tests/support_pages/FakeMessageLayer.h"
#include "tests/support_pages/PageHostTest.h"
#include "tests/support_pages/WordBitNames.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Dat_Com.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SMSyncro.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_ECat_SyncMan_PDO.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Emerg_Store.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_PDO_Map.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl_Var.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_GearBox.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Homing.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Interp.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Crtl.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Inx_Tac.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Position.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Profile_Vel.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Torque.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_TouchProbe.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Velocity_Mode.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_input.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_modulo.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_stm.h"
#include "vc2/fieldbus/canopen/Vc2frm_Can_jog.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_DC_Sync.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_SyncManager.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_WatchDog.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_bus.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Ctrl.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Identity.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_MapCustom.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Position.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Speed_main.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_input.h"
#include "vc2/fieldbus/eip/Vc2frm_Eip_MapActive.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_agg.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_set.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam_sga.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_control.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl_var.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_gearbox.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_input.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_Dg.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_jog_DgAn.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_hp.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_par.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_tac.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_aux.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_rampe.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_stm.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_torque.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_DU_Ident.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Media.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos_Crtl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos_Inx_Tac.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Torque.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Vel.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_input.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_stm.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_FaultBuf.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_PosFdBInter_stm.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_SensorFormat.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_Sensor_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_TouchProbe.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_jog.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_ComDat.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_IM.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ident.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapActive.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapCustom.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapExtend.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Crtl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Inx_Tac.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Vel_Mode.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_input.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_stm.h"
#include "vc2/fieldbus/profi/Vc2frm_Prf_Ctrl_Var.h"
#include "vc2/machine/Vc2frm_CtrlVelTiro.h"
#include "vc2/machine/Vc2frm_Zet_HomePos.h"
#include "vc2/machine/Vc2frm_Zettatura.h"
#include "vc2/machine/Vc2frm_pistone.h"
#include "vc2/machine/Vc2frm_pistone_PidLim.h"
#include "vc2/machine/Vc2frm_pistone_alarm.h"
#include "vc2/machine/Vc2frm_pistone_pos_ecat.h"
#include "vc2/machine/Vc2frm_pistone_pos_iomdb.h"
#include "vc2/machine/Vc2frm_press.h"
#include "vc2/machine/Vc2frm_press_limit.h"
#include "vc2/machine/Vc2frm_press_set.h"
#include "vc2/machine/Vc2frm_winder.h"
#include "vc2/machine/Vc2frm_winder_alarm.h"
#include "vc2/machine/Vc2frm_winder_ctrlremote.h"
#include "vc2/machine/Vc2frm_winder_set.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/alarms/Vc2frm_alarmbits.h"
#include "vc2/pages/alarms/Vc2frm_modo_allarmi.h"
#include "vc2/pages/control/Vc2FactorPages.h"
#include "vc2/pages/io/Vc2frm_input_analog.h"
#include "vc2/pages/io/Vc2frm_input_flt.h"
#include "vc2/pages/regulators/Vc2frm_limiti.h"
#include "vc2/pages/service/Vc2frm_fan_ctrl.h"

namespace pagetest {

// The pages that open under every control source without a warning or a
// message box (NewPagesAnyBusTest).
inline PageUnit* const kAnyBusUnits[] = {&Vc2frm_CanDS301::Unit(),
                                            &Vc2frm_CanDS301_Dat_Com::Unit(),
                                            &Vc2frm_CanDS301_Emerg_Store::Unit(),
                                            &Vc2frm_CanDS301_RPDO_Map::Unit(),
                                            &Vc2frm_CanDS301_TPDO_Map::Unit(),
                                            &Vc2frm_CanDS402_Ctrl::Unit(),
                                            &Vc2frm_mdb_ctrl::Unit(),
                                            &Vc2frm_EIP_Ctrl::Unit(),
                                            &Vc2frm_Ecat_bus::Unit(),
                                            &Vc2frm_Ecat_WatchDog::Unit(),
                                            &Vc2frm_Ecat_DC_Sync::Unit(),
                                            &Vc2frm_Ecat_SyncManager::Unit(),
                                            &Vc2frm_CanDS301_ECat_SyncMan_PDO::Unit(),
                                            &Vc2frm_CanDS301_ECat_SMSyncro::Unit(),
                                            &Vc2frm_CanDS402_Ctrl_Var::Unit(),
                                            &Vc2frm_mdb_ctrl_var::Unit(),
                                            &Vc2frm_mdb_input::Unit(),
                                            &Vc2frm_mdb_control::Unit(),
                                            &Vc2frm_mdb_pos::Unit(),
                                            &Vc2frm_PrfBus_Ctrl::Unit(),
                                            &Vc2frm_PrfNet_Ctrl::Unit(),
                                            &Vc2frm_PrfBus_Ctrl_Var::Unit(),
                                            &Vc2frm_PrfNet_Ctrl_Var::Unit(),
                                            &Vc2frm_PrfBus_Vel_Analog::Unit(),
                                            &Vc2frm_PrfBus_Vel_Digit::Unit(),
                                            &Vc2frm_PrfNet_Vel_Mode::Unit(),
                                            &Vc2frm_PrfBus_Media::Unit(),
                                            &Vc2frm_PrfBus_input::Unit(),
                                            &Vc2frm_PrfNet_input::Unit(),
                                            &Vc2frm_CanDS402_Interp::Unit(),
                                            &Vc2frm_CanDS402_modulo::Unit(),
                                            &Vc2frm_CanDS402_Profile_Vel::Unit(),
                                            &Vc2frm_CanDS402_Velocity_Mode::Unit(),
                                            &Vc2frm_CanDS402_Torque::Unit(),
                                            &Vc2frm_mdb_torque::Unit(),
                                            &Vc2frm_PrfBus_Torque::Unit(),
                                            &Vc2frm_CtrlVelTiro::Unit(),
                                            &Vc2frm_CanDS402_input::Unit(),
                                            &Vc2frm_EIP_input::Unit(),
                                            &Vc2frm_CanDS402_TouchProbe::Unit(),
                                            &Vc2frm_PrfDrv_TouchProbe::Unit(),
                                            &Vc2frm_PrfNet_Pos::Unit(),
                                            &Vc2frm_EIP_Position::Unit()};

// Every page unit the fixture resets: those above and these.
inline PageUnit* const kOtherUnits[] = {&Vc2frm_fan_ctrl::Unit(),
                                           &Vc2frm_Input_Analog::Unit(),
                                           &Vc2frm_input_flt::Unit(),
                                           &Vc2frm_limiti::Unit(),
                                           &Vc2frm_modo_allarmi::Unit(),
                                           &Vc2frm_AlarmBits::Unit(),
                                           &Vc2frm_demo_fieldbus::Unit(),
                                           &Vc2frm_demo_fieldbus_table::Unit(),
                                           &Vc2frm_CanDS402_stm::Unit(),
                                           &Vc2frm_mdb_stm::Unit(),
                                           &Vc2frm_PrfBus_stm::Unit(),
                                           &Vc2frm_PrfNet_stm::Unit(),
                                           &Vc2frm_PrfNet_MapActive::Unit(),
                                           &Vc2frm_PrfNet_MapCustom::Unit(),
                                           &Vc2frm_PrfNet_MapExtend::Unit(),
                                           &Vc2frm_mdb_speed_main::Unit(),
                                           &Vc2frm_mdb_speed_aux::Unit(),
                                           &Vc2frm_mdb_speed_rampe::Unit(),
                                           &Vc2frm_mdb_gearbox::Unit(),
                                           &Vc2frm_mdb_gearbox_aggc::Unit(),
                                           &Vc2frm_mdb_gearbox_sgnc::Unit(),
                                           &Vc2frm_CanDS402_GearBox::Unit(),
                                           &Vc2frm_CanDS402_GearBox_aggc::Unit(),
                                           &Vc2frm_CanDS402_GearBox_sgnc::Unit(),
                                           &Vc2frm_mdb_cam::Unit(),
                                           &Vc2frm_mdb_cam_set::Unit(),
                                           &Vc2frm_mdb_cam_agg::Unit(),
                                           &Vc2frm_mdb_cam_sga::Unit(),
                                           &Vc2frm_pistone::Unit(),
                                           &Vc2frm_pistone_alarm::Unit(),
                                           &Vc2frm_press_alarm::Unit(),
                                           &Vc2frm_pistone_PidLim::Unit(),
                                           &Vc2frm_press::Unit(),
                                           &Vc2frm_press_set::Unit(),
                                           &Vc2frm_press_limit::Unit(),
                                           &Vc2frm_press_pid::Unit(),
                                           &Vc2frm_press_ramp::Unit(),
                                           &Vc2frm_press_out::Unit(),
                                           &Vc2frm_PrfDrv_FaultBuf::Unit(),
                                           &Vc2frm_PrfDrv_PosFdBInter_stm::Unit(),
                                           &Vc2frm_PrfDrv_Sensor_Ctrl::Unit(),
                                           &Vc2frm_PrfDrv_SensorFormat::Unit(),
                                           &Vc2frm_mdb_factor::Unit(),
                                           &Vc2frm_CanDS402_Factor::Unit(),
                                           &Vc2frm_PrfDrv_factor::Unit(),
                                           &Vc2frm_CanDS402_Homing::Unit(),
                                           &Vc2frm_mdb_pos_hp::Unit(),
                                           &Vc2frm_mdb_pos_par::Unit(),
                                           &Vc2frm_PrfBus_Pos::Unit(),
                                           &Vc2frm_mdb_pos_ctrl::Unit(),
                                           &Vc2frm_mdb_pos_tac::Unit(),
                                           &Vc2frm_PrfBus_Pos_Crtl::Unit(),
                                           &Vc2frm_PrfBus_Pos_Inx_Tac::Unit(),
                                           &Vc2frm_PrfNet_Pos_Crtl::Unit(),
                                           &Vc2frm_PrfNet_Pos_Inx_Tac::Unit(),
                                           &Vc2frm_mdb_jog_DgAn::Unit(),
                                           &Vc2frm_mdb_jog_Dg::Unit(),
                                           &Vc2frm_Can_jog::Unit(),
                                           &Vc2frm_PrfDrv_jog::Unit(),
                                           &Vc2frm_CanDS402_Position::Unit(),
                                           &Vc2frm_CanDS402_Pos_Crtl::Unit(),
                                           &Vc2frm_CanDS402_Pos_Inx_Tac::Unit(),
                                           &Vc2frm_Zettatura::Unit(),
                                           &Vc2frm_Winder::Unit(),
                                           &Vc2frm_Winder_CtrlRemote::Unit(),
                                           &Vc2frm_Winder_AvvolgSet::Unit(),
                                           &Vc2frm_Winder_EncoderLinea::Unit(),
                                           &Vc2frm_Winder_AlarmMode::Unit(),
                                           &Vc2frm_Winder_PID::Unit(),
                                           &Vc2frm_Winder_AlarmRemote::Unit(),
                                           &Vc2frm_Zet_Setting::Unit(),
                                           &Vc2frm_Zet_HomePos::Unit(),
                                           &Vc2frm_PrfBus_DU_Ident::Unit(),
                                           &Vc2frm_PrfNet_ComDat::Unit(),
                                           &Vc2frm_PrfNet_IM::Unit(),
                                           &Vc2frm_PrfNet_DU_Ident::Unit(),
                                           &Vc2frm_PrfNet_DO_Ident::Unit(),
                                           &Vc2frm_PrfNet_AccServ::Unit(),
                                           &Vc2frm_EIP_Identity::Unit(),
                                           &Vc2frm_Eip_MapActive::Unit(),
                                           &Vc2frm_EIP_MapCustom::Unit(),
                                           &Vc2frm_EIP_Speed_main::Unit(),
                                           &Vc2frm_pistone_pos_iomdb::Unit(),
                                           &Vc2frm_pistone_pos_ecat::Unit()};

// Joins the two arrays once at program start, the any-bus units first. Both arrays stand above
// this line in the header, so they are initialised before it. SetUp forgets the reads of the units
// listed here and TearDown passes the same list to CloseHost, so a page unit left out of both
// arrays gets neither from PageTest.
inline const std::vector<PageUnit*> kUnits = [] {
  std::vector<PageUnit*> all(std::begin(kAnyBusUnits), std::end(kAnyBusUnits));
  all.insert(all.end(), std::begin(kOtherUnits), std::end(kOtherUnits));
  return all;
}();

// The parts of its display the frame was asked to draw again: no frame runs
// under the page tests, so the fixture stands in for its entry.
inline std::vector<Vc2FrameRedraw>& FrameRedrawsAsked() {
  // A local static of an inline function is one object for the whole test program, so the hook set
  // in SetUp and the checks in any test source see the same vector. It also outlives a test, which
  // is why SetUp has to clear it.
  static std::vector<Vc2FrameRedraw> asked;
  return asked;
}
// Whether the page asked for that part and for no other (asking twice
// costs nothing: the frame draws each part at most once a tick).
inline bool FrameAskedOnlyToRedraw(Vc2FrameRedraw part) {
  const std::vector<Vc2FrameRedraw>& asked = FrameRedrawsAsked();
  // all_of is true for an empty range, so the first condition is what makes "nothing asked" fail.
  // For part A, the lists {A} and {A, A} pass, while {} and {A, B} do not.
  return !asked.empty() && std::all_of(asked.begin(), asked.end(), [part](Vc2FrameRedraw a) { return a == part; });
}

// Page tests share process-wide state: the settings, the line record, the images, the dictionary
// and the page units. SetUp saves what it replaces, installs recorders and fakes and then shows
// the host. TearDown closes the pages first and puts the saved state back afterwards. A derived
// fixture with its own SetUp or TearDown has to call these, the base set-up first and the base
// tear-down last.
class PageTest : public PageHostTest<FakeMessageLayer> {
 protected:
  // Filled by the warning hook that SetUp installs, in the order the texts arrive. A test that
  // expects a quiet page checks that it is empty.
  std::vector<std::wstring> warnings;

  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    // The copy is taken before the first change to Settings below, so that TearDown can put back
    // the whole record, including fields a test changes itself.
    savedSettings_ = Settings;
    Settings.UiLanguage = 1;
    Settings.DeviceType = kDeviceVc2Usb;
    // The model number starts at bit 3 of the options, so model 2 is stored as 2 << 3 = 16 beside
    // the auto-save bit. SetModel uses the same shift.
    Settings.DriveOptions = OPT_AUTOSAVE | (2u << 3);  // model 2
    // Fixes the separator, so texts such as "150.5" are read the same way whatever the regional
    // settings of the machine.
    memo::SetDecimalSeparator(L'.');
    savedHost_ = DevHost();
    savedFrame_ = g_Vc2PageFrame;
    FrameRedrawsAsked().clear();
    // The lambda captures nothing, since the list it fills is static. The former hooks were copied
    // to savedFrame_ just before and come back in TearDown.
    g_Vc2PageFrame.Redraw = [](Vc2FrameRedraw what) { FrameRedrawsAsked().push_back(what); };
    // This hook holds a pointer to the fixture, which is gone after the test. TearDown must
    // therefore put the saved host back, or a later warning would write into a destroyed object.
    DevHost().warning = [this](const std::wstring& t) { warnings.push_back(t); };
    DevResetWarningMaskForTest();
    DevSelectVc2Dictionary();
    MakeFakes();
    _VxCm.CurrentViewIndex = 0;
    // A fieldbus controls the drive and the parameters stay editable: the
    // case of the parameters a fieldbus leaves to the tool (regulator
    // gains), where edits and the refresh from the drive meet.
    _VxCm.EditRightsWord = 0x09;
    // With a fieldbus as control source, 0x20 lets the values read from the drive reach image 0.
    // With 0x30 the tool commands the drive and the refresh stops, as the cases of RefreshGateTest
    // show.
    _VxCm.BusControlState = 0x20;
    // Modbus is the starting point. A test for another bus calls SetControlSource again, before it
    // opens its page.
    SetControlSource(1);
    // Page units live as long as the program, so their read tick would otherwise carry over from
    // the test before. With the tick at 0 and the clock well past it, the first tick of a polling
    // page reads at once.
    for (PageUnit* u : kUnits) ForgetReads(*u);
    // The demo page's settings and its resolved objects are static too. They go back to their
    // defaults here, so that what an earlier test configured or resolved does not decide what this
    // one shows.
    Vc2DemoSettings() = Vc2DemoConfig{};
    Vc2DemoObject().ForgetResolution();
    Vc2DemoTable(0).ForgetResolution();
    Vc2DemoTable(1).ForgetResolution();
    ShowHost(640);
  }

  void TearDown() override {
    // The flag is set only by GiveMakersTable, so the other tests skip this rebuild. The tables
    // are reset first and the dictionary is selected after that, the same order as when the
    // maker's table was applied.
    if (makersTables_) {
      DevResetUserTables();
      DevSelectVc2Dictionary();
    }
    // The pages go while the fake link and the clock still exist. Dropping the fakes first would
    // leave open pages with timers and editors that refer to objects already gone.
    CloseHost(kUnits);
    DropFakes();
    // From here on no callback leads into this fixture: the host loses the lambda that captured
    // it, and the frame hooks return to what they were.
    DevHost() = savedHost_;
    g_Vc2PageFrame = savedFrame_;
    DevResetWarningMaskForTest();
    memo::SetDecimalSeparator(0);
    Settings = savedSettings_;
    GlobvarDone();
  }

  // ControlSource of both views, in the line record and in both images.
  static void SetControlSource(uint16_t cs) {
    // The source is kept in four places, and all are written so that code reading the line record
    // and code reading an image agree. Only memory changes: no page is told, so a page that is
    // already open keeps the fields it bound when it was created.
    _VxCm._DrvAfeCm.ControlSource[0] = cs;
    _VxCm._DrvAfeCm.ControlSource[1] = cs;
    SetImg(0, 90, cs);
    SetImg(1, 90, cs);
  }
  static void SetModel(unsigned model) {
    // Clears the old model bits and keeps the other options, auto-save among them. Model 1 puts 1
    // << 3 = 8 where set-up had 16. The argument is not masked, so it must fit the model bits, or
    // it would spill into the options next to them.
    Settings.DriveOptions = static_cast<uint8_t>((Settings.DriveOptions & ~OPT_MODEL_MASK) | (model << 3));
  }
  static uint16_t Img(int view, uint32_t off) {
    uint16_t v;
    // The offset counts bytes and may be odd, so the value is copied rather than read through a
    // cast pointer, which would break alignment and aliasing rules. Neither the view (0 or 1) nor
    // the offset is checked.
    std::memcpy(&v, _VC2.DriveImage[view] + off, 2);
    return v;
  }
  // Changes the image alone. The read-back copy and the drive keep their old value, so a refresh
  // may later overwrite this one. Use SetLive where the three must agree.
  static void SetImg(int view, uint32_t off, uint16_t v) { std::memcpy(_VC2.DriveImage[view] + off, &v, 2); }
  // Covers the four bytes from off to off + 3, so it also replaces the 16-bit value at off + 2.
  static void SetImg32(int view, uint32_t off, uint32_t v) { std::memcpy(_VC2.DriveImage[view] + off, &v, 4); }
  // The same value in image 0, its read-back copy and the drive.
  void SetLive(uint32_t off, uint16_t v) {
    // With the three copies equal, a refresh finds nothing to change. A test can then alter one of
    // them and see that change alone: after SetLive(1614, 100), setting the drive to 777 shows up
    // in the image once a poll has been answered.
    SetImg(0, off, v);
    link->SetReadBackU16(off, v);
    link->SetDriveU16(off, v);
  }
  void SetLive32(uint32_t off, uint32_t v) {
    // The 32-bit form of SetLive. All three copies must be written with the same width, or the
    // upper half would differ and look like a change made by the drive.
    SetImg32(0, off, v);
    link->SetReadBackU32(off, v);
    link->SetDriveU32(off, v);
  }
  static uint32_t Img32(int view, uint32_t off) {
    uint32_t v;
    // Copied for the same reason as in Img. A value written with SetImg32 comes back unchanged, as
    // both use the byte order of the machine.
    std::memcpy(&v, _VC2.DriveImage[view] + off, 4);
    return v;
  }
  // The edit control of a page's editor `i` (the page's order of rows).
  template <class T>
  static MemoUpDwx<T>* Editor(TPageFrame* page, size_t i) {
    // at() throws when the page has no editor i. The cast is not checked, so T must be the type
    // the page built that editor with: a wrong T compiles and is undefined behaviour. The control
    // belongs to the page and is gone once the page is destroyed.
    return static_cast<PageEditorT<T>*>(page->Editors().at(i).get())->Memo();
  }

  // A request the page queued, with the hand clock's time the link took it.
  struct Sent {
    uint8_t command;
    uint32_t place;
    uint16_t length;
    // Clock time in milliseconds, read when the link took the request and not when the page queued
    // it. Requests taken after the same tick share one time.
    uint32_t at;
  };
  // `ticks` ticks of `unit`, the link taking the queue after each.
  std::vector<Sent> TickAndRecord(PageUnit& unit, int ticks) {
    // The link is pumped after each tick, so a request is stamped with the time of the tick that
    // queued it, and the answer is there for the next one. A tick moves the clock 10 ms by
    // default, so the times are as coarse as that: a gap of more than 25 ms shows up as at least
    // 30.
    std::vector<Sent> sent;
    for (int t = 0; t < ticks; ++t) {
      Tick(unit);
      for (const FakeRequest& r : link->Pump()) sent.push_back({r.command, r.place, r.length, clock->Now()});
    }
    return sent;
  }
  // The cycle of a table read in two 640-byte halves (at 1800 and 2440):
  // the list, then each half, each step more than 25 ms after the last;
  // checked over the first six steps.
  static void ExpectListThenBothHalves(const std::vector<Sent>& steps) {
    // The second half starts where the first ends: 1800 + 640 = 2440. The zeros in the list entry
    // and in the last column are fillers that are not compared.
    const Sent order[3] = {{CMD_READ_LIST, 0, 0, 0}, {CMD_READ_OBJECT, 1800, 640, 0}, {CMD_READ_OBJECT, 2440, 640, 0}};
    // Six steps are two full rounds, so i % 3 maps step 4 to order[1], the half at 1800, and shows
    // that the cycle starts over. With fewer steps just those present are compared, and an empty
    // record passes, so the caller has to check the number of steps itself.
    for (std::size_t i = 0; i < 6 && i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].command, order[i % 3].command) << i;
      if (order[i % 3].command == CMD_READ_OBJECT) {
        EXPECT_EQ(steps[i].place, order[i % 3].place) << i;
        EXPECT_EQ(steps[i].length, 640) << i;
      }
      // The first step has no predecessor to measure from. The difference is unsigned, so it stays
      // right when the clock wraps: from 0xFFFFFFF0 to 0x18 is 40 ms. A gap of exactly 25 fails.
      if (i) { EXPECT_GT(steps[i].at - steps[i - 1].at, 25u) << i; }
    }
  }

  // Opens `view` of `unit` as the frame does, with the drive and its
  // read-back copy holding image 0.
  void Create(PageUnit& unit, uint8_t view = 0) {
    // Both copies are loaded before the page opens, so the first refresh brings no difference. The
    // source is image 0 even when view 1 is opened. Values a test gave the drive or the read-back
    // copy earlier are overwritten, so a drive that should differ from the image has to be changed
    // after this call.
    link->CopyImage0ToReadBack();
    link->LoadDriveFromImage0();
    unit.PageCreate(view, host);
    // A failed ASSERT leaves just this helper. The test body goes on, so a test that uses the page
    // at once should be sure it exists.
    ASSERT_NE(unit.Instance(view), nullptr);
  }
  // Opens `view` of `unit` as the images stand; its page.
  template <class F>
  F* Open(PageUnit& unit, uint8_t view = 0) {
    // Unlike Create, this leaves the drive and the read-back copy alone, so a difference prepared
    // beforehand survives and the first refresh can bring it in. The result is not checked here,
    // and F must be the page class of that unit.
    unit.PageCreate(view, host);
    return PageInstance<F>(unit, view);
  }
  // What the drive reports with every poll reply: mode of operation or
  // control type (byte 3), status word (+8) and control word (+10).
  void SetStatus(uint8_t byte3, uint16_t status, uint16_t control) {
    // Fields not named below stay zero, and each call replaces the whole record, not single bytes
    // of it. The words are split low byte first: status 0x1237 gives Byte8 = 0x37 and Byte9 =
    // 0x12.
    DriveStatusRecord s{};
    s.Byte3 = byte3;
    s.Byte8 = static_cast<uint8_t>(status);
    s.Byte9 = static_cast<uint8_t>(status >> 8);
    s.Byte10 = static_cast<uint8_t>(control);
    s.Byte11 = static_cast<uint8_t>(control >> 8);
    link->SetStatus(s);
  }
  // A live value as the drive holds it.
  void SetDriveLive(uint32_t off, const void* v, uint32_t n) { link->SetDrive(kPlaceLive + off, v, n); }
  // Hands over the first f.size bytes of v. On a little-endian machine these are the low ones, so
  // a two-byte field given 0x00012345 receives 0x2345. The size must not exceed 4. As only the
  // drive is changed, the page sees the value after a read has been answered.
  void SetDriveLive(const DictLiveField& f, uint32_t v) { link->SetDrive(DictPlace(f), &v, f.size); }
  // A drive maker's table `file` of `rows`; the built-in tables come back at
  // tear-down.
  void GiveMakersTable(const char* file, const std::string& rows) {
    std::string error;
    uint32_t count = 0;
    // On failure the macro reports the parser's text and returns, so the dictionary is selected
    // again and the flag set only for a table that was accepted.
    ASSERT_TRUE(DevApplyUserTables({{file, rows}}, error, count)) << error;
    // The selection is repeated after the tables changed, so call this before opening the page
    // that should use the new rows.
    DevSelectVc2Dictionary();
    makersTables_ = true;
  }

 private:
  // Tells TearDown that the built-in tables have to come back. GoogleTest builds a new fixture for
  // each test, so it starts false every time.
  bool makersTables_ = false;
  SettingsRecord savedSettings_{};
  DictHost savedHost_;
  Vc2PageFrameHooks savedFrame_;
};

// The tests of one page unit (`UnitOf` gives it, `Frame` is its page): the
// unit's read tick and watch lists start afresh, both views go at tear-down,
// and Create(view) opens a view as PageTest::Create does.
template <class Frame, PageUnit& (*UnitOf)()>
class OnePageTest : public PageTest {
 protected:
  // Bound when the fixture is constructed, before SetUp runs, so derived fixtures can use it in
  // their own member initialisers.
  PageUnit& unit = UnitOf();
  Frame* Page(uint8_t view = 0) { return PageInstance<Frame>(unit, view); }

  void SetUp() override {
    // The base comes first, as it installs the fakes and the clock. The reset after it repeats the
    // base's work for a unit in kUnits and is needed for one that is not listed there.
    PageTest::SetUp();
    ForgetReads(unit);
  }
  void TearDown() override {
    // The views are destroyed before the base drops the host and the fakes, which matters for a
    // unit that CloseHost is not given. Destroying a view that was never opened changes nothing,
    // so tests need not keep track of which views they used.
    unit.PageDestroy(0);
    unit.PageDestroy(1);
    PageTest::TearDown();
  }
  // This name hides the base's two-argument Create, so the qualifier is needed: a plain
  // Create(unit, view) would find just this overload and not compile.
  void Create(uint8_t view = 0) { PageTest::Create(unit, view); }
  // Opens a view without touching the drive or the read-back copy.
  void CreateAsTheImagesStand(uint8_t view = 0) {
    // For tests where the images, the read-back copy and the drive differ on purpose. Create would
    // level that difference before the page could react to it.
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
  }
};

}  // namespace pagetest
