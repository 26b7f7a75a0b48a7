// Shared set-up of the VC1 page tests: the VC1 dictionaries over the global
// images (as the program installs them), the recording fake of the serial
// link (linked, compatible, image read), a hand-driven clock, English
// texts, a shown form with a scroll box as the page host, recorded message
// boxes. Every built VC1 page unit is listed in kUnits; each starts without
// instances, with its read tick at 0 and its lists unresolved.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "Vc1FakeSerial.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/MemoUpDwx.h"
#include "platform/sys/Tick.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support_pages/PageHostTest.h"
#include "vc1/factor/Vc1FactorPages.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Dat_Com.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Emerg_Store.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_RPDO_Map.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_TPDO_Map.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl_Var.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Interp.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Pos_Crtl.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Pos_In1_Tac.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Position.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Profile_Vel.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Torque.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Velocity_Mode.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_input.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_stm.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_control.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl_var.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_input.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_hp.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_in1_tac.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_jog.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_par.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_aux.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_main.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_speed_rampe.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_stm.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_torque.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/pages/VC1Frm_FPB_iq.h"
#include "vc1/pages/VC1Frm_fan_ctrl.h"
#include "vc1/pages/VC1Frm_field_bus.h"
#include "vc1/pages/VC1Frm_filtro_notch.h"
#include "vc1/pages/VC1Frm_inout_control.h"
#include "vc1/pages/VC1Frm_input_flt.h"
#include "vc1/pages/VC1Frm_limiti.h"
#include "vc1/pages/VC1Frm_mem_alarm.h"
#include "vc1/pages/VC1Frm_modo_allarmi.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"
#include "vc1/pages/VC1Frm_motore.h"
#include "vc1/pages/VC1Frm_output.h"
#include "vc1/pages/VC1Frm_pid_cor.h"
#include "vc1/pages/VC1Frm_pid_pos.h"
#include "vc1/pages/VC1Frm_pid_vel.h"
#include "vc1/pages/VC1Frm_resistenza_fren.h"
#include "vc1/pages/VC1Frm_setup_avanzato.h"
#include "vc1/pages/VC1Frm_soglie_tensione.h"
#include "vc1/pages/VC1Frm_taglia_drive.h"
#include "vc1/pages/VC1Frm_test_I2t.h"
#include "vc1/pages/Vc1GearboxPages.h"

namespace vc1pagetest {

// Every built VC1 page unit (a new page joins here).
inline Vc1PageUnit* const kUnits[] = {
    &VC1Frm_limiti::Unit(),         &VC1Frm_fan_ctrl::Unit(),        &VC1Frm_FPB_iq::Unit(),
    &VC1Frm_filtro_notch::Unit(),   &VC1Frm_input_flt::Unit(),       &VC1Frm_pid_cor::Unit(),
    &VC1Frm_pid_pos::Unit(),        &VC1Frm_pid_vel::Unit(),         &VC1Frm_resistenza_fren::Unit(),
    &VC1Frm_setup_avanzato::Unit(), &VC1Frm_soglie_tensione::Unit(), &VC1Frm_taglia_drive::Unit(),
    &VC1Frm_test_I2t::Unit(),       &VC1Frm_motore::Unit(),          &VC1Frm_mot_feedback::Unit(),
    &VC1Frm_output::Unit(),
    &VC1Frm_mdb_speed_rampe::Unit(),
    &VC1Frm_mem_alarm::Unit(),
    &VC1Frm_modo_allarmi::Unit(),
    &VC1Frm_mdb_speed_aux::Unit(),
    &VC1Frm_field_bus::Unit(),
    &VC1Frm_inout_control::Unit(),
    &VC1Frm_mdb_control::Unit(),
    &VC1Frm_CanDS301::Unit(),
    &VC1Frm_CanDS301_Dat_Com::Unit(),
    &VC1Frm_CanDS301_Emerg_Store::Unit(),
    &VC1Frm_CanDS301_RPDO_Map::Unit(),
    &VC1Frm_CanDS301_TPDO_Map::Unit(),
    &VC1Frm_CanDS402_stm::Unit(),
    &VC1Frm_mdb_stm::Unit(),
    &VC1Frm_CanDS402_Ctrl_Var::Unit(),
    &VC1Frm_mdb_ctrl_var::Unit(),
    &VC1Frm_CanDS402_Ctrl::Unit(),
    &VC1Frm_mdb_ctrl::Unit(),
    &VC1Frm_CanDS402_Position::Unit(),
    &VC1Frm_mdb_pos::Unit(),
    &VC1Frm_CanDS402_Homing::Unit(),
    &VC1Frm_CanDS402_Interp::Unit(),
    &VC1Frm_CanDS402_Pos_Crtl::Unit(),
    &VC1Frm_mdb_pos_ctrl::Unit(),
    &VC1Frm_mdb_pos_par::Unit(),
    &VC1Frm_CanDS402_Pos_In1_Tac::Unit(),
    &VC1Frm_mdb_pos_in1_tac::Unit(),
    &VC1Frm_mdb_pos_hp::Unit(),
    &VC1Frm_mdb_pos_jog::Unit(),
    &VC1Frm_mdb_speed_main::Unit(),
    &VC1Frm_mdb_torque::Unit(),
    &VC1Frm_CanDS402_Torque::Unit(),
    &VC1Frm_mdb_gearbox::Unit(),
    &VC1Frm_mdb_gearbox_aggc::Unit(),
    &VC1Frm_mdb_gearbox_sgnc::Unit(),
    &VC1Frm_CanDS402_GearBox::Unit(),
    &VC1Frm_CanDS402_GearBox_aggc::Unit(),
    &VC1Frm_CanDS402_GearBox_sgnc::Unit(),
    &VC1Frm_CanDS402_input::Unit(),
    &VC1Frm_mdb_input::Unit(),
    &VC1Frm_CanDS402_Profile_Vel::Unit(),
    &VC1Frm_CanDS402_Velocity_Mode::Unit(),
    &VC1Frm_CanDS402_Factor::Unit(),
    &VC1Frm_mdb_factor::Unit(),
};

class Vc1PageTest : public PageHostTest<Vc1FakeSerial> {
 protected:
  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    savedSettings_ = Settings;
    Settings.UiLanguage = 1;
    Settings.DeviceType = kDeviceVc1;
    Settings.Vc1Options = OPT_AUTOSAVE;
    memo::SetDecimalSeparator(L'.');
    Vc1InstallDictionaries();
    MakeFakes();
    // The dictionaries' messages reach the recorder as the program shows them.
    savedHook_ = g_MessageBoxHook;
    g_MessageBoxHook = [](const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
      return Application->MessageBox(text, caption, static_cast<int>(flags));
    };
    _VxCm.CurrentViewIndex = 0;
    // Linked with a compatible firmware, power off, the drive commanding
    // itself (the fieldbus), Modbus control: edits and the refresh meet.
    _VC1.EditRightsWord = 0x01;
    SetControlType(1);
    for (Vc1PageUnit* u : kUnits) ForgetReads(*u);
    ShowHost(480);
  }

  void TearDown() override {
    CloseHost(kUnits);
    g_MessageBoxHook = savedHook_;
    DropFakes();
    memo::SetDecimalSeparator(0);
    Settings = savedSettings_;
    GlobvarDone();
  }

  // The bus control type of both views.
  static void SetControlType(uint16_t type) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    Vc1PutImageU16(_VC1.DriveImage[0], vc1off::ControlType, type);
    Vc1PutImageU16(_VC1.DriveImage[1], vc1off::ControlType, type);
  }
  static uint16_t Img(int view, uint32_t off) { return Vc1ImageU16(_VC1.DriveImage[view], off); }
  static void SetImg(int view, uint32_t off, uint16_t v) { Vc1PutImageU16(_VC1.DriveImage[view], off, v); }
  // The same value in image 0, its read-back copy and the drive.
  void SetLive(uint32_t off, uint16_t v) {
    SetImg(0, off, v);
    link->SetReadBackU16(off, v);
    link->SetDriveU16(off, v);
  }

  // Taken over by the user: the page's edits are enabled.
  static void Editable(Vc1PageUnit& unit) {
    _VC1.EditRightsWord = 0x09;
    unit.PageState(_VC1.EditRightsWord);
  }

 private:
  SettingsRecord savedSettings_{};
  decltype(g_MessageBoxHook) savedHook_ = nullptr;
};

// The fixture of one page unit: `unit`, its instance `Page(view)` and
// `Create(view)`, the page created in the host as the frame creates it.
template <class Frame, Vc1PageUnit& (*UnitOf)()>
class Vc1OnePageTest : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = UnitOf();
  Frame* Page(uint8_t view = 0) { return PageInstance<Frame>(unit, view); }
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
  }
};

}  // namespace vc1pagetest
