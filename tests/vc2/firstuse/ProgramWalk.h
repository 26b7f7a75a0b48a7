// The whole VC2 program opened as a user opens it, once per language: the
// main window with its menus, every page from its tree entry, the terminal
// from its button, the firmware window from its menu item, the
// oscilloscope and the capture viewer from their buttons, the offline drive
// and motor windows from the default-data buttons, and the print dialogs
// (selection, page range, preview) from the print and preview buttons. The
// visitor sees each window or page while it is shown.
#pragma once
#include <functional>
#include <set>
#include <string>

#include "afe/files/AfeFileCommands.h"
#include "afe/files/AfeFormxTerminal.h"
#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/AfeFrmMain.h"
#include "cam/Vc2camx.h"
#include "core/ByteOrder.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Form_ImgLogo.h"
#include "core/forms/MainFrameShell.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/forms/TransferWaitForm.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscHooks.h"
#include "tests/sim/vc1/SimVc1.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/firstuse/ScreenWalk.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/main/Vc1AlarmList.h"
#include "vc1/main/Vc1FormComOff.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/tools/Vc1pos_quote_test.h"
#include "vc2/commissioning/VC2PID_corrente.h"
#include "vc2/commissioning/VC2Terminal.h"
#include "vc2/commissioning/VC2monitor_i2t.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/commissioning/Vc2pos_quote_test.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_MapCustom.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapCustom.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapExtend.h"
#include "vc2/files/Form_DrvDizObj.h"
#include "vc2/files/Vc2AlarmList.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/main/Vc2Commissioning.h"

// A remote-control band: the drive's control source, Modbus mode and wave
// generator, connected as ProgramWalkTest::ConnectUnder connects it.
struct BandCase {
  uint16_t Source, ModbusMode;
  bool WaveGen;
};
inline std::string BandName(const BandCase& c) {
  return std::to_string(c.Source) + "/" + std::to_string(c.ModbusMode) + (c.WaveGen ? " generator" : "");
}

// Drive set-ups under which the pages show every button that opens a
// calibration window: the motor's feedback sensor (image 242), the motor
// type (218), the external position sensor (1510) and its linear flag
// (bit 5 of byte 1467), as a drive reports them; and the control source
// (90): under Modbus the windows' captions carry the registers. `Key`
// names a walk's case; `Windows` (names apart by spaces) are the
// calibration windows the set-up's walk reaches, the first set-up's also
// the frame's windows (it alone walks them); together they are every
// calibration window (CalibrationWindows).
struct CalibrationSetUp {
  const char* Name;
  const char* Key;
  uint16_t Feedback, MotorType, ExternalSensor;
  bool Linear;
  uint16_t ControlSource;
  const wchar_t* Windows;
};
inline constexpr CalibrationSetUp kCalibrationSetUps[] = {
    {"encoder+halls, brushless, analog sensor, I/O", "EncoderHallsIo", 1, 0, 3, false, 0,
     L"modal:VC2FormDeadTimeCmp modal:VC2FormMotIpmTar modal:VC2Form_Azzera_Enc modal:VC2Form_Azzera_Sensor_Ck "
     L"modal:VC2Form_cog_dat modal:VC2Form_tar_cog modal:VC2Form_tar_cog_ck modal:VC2Form_tar_pos_est_linear "
     L"modal:VC2Form_tar_pos_sensor modal:VC2Form_tar_pos_sensor_ck "
     L"about alarms i2t-monitor oscilloscope parameters password positioning-test print-preview print-range "
     L"print-select pwm-check send:VC2Form_send_drive transfer tuning"},
    {"sin/cos encoder, induction motor, resolver sensor, Modbus", "SinCosInductionModbus", 10, 4, 17, false, 1,
     L"modal:VC2FormDeadTimeCmp modal:VC2FormMotImTar modal:VC2Form_resolv_ext_set modal:VC2Form_tar_pos_sensor "
     L"modal:VC2Form_tar_pos_sensor_ck"},
    {"resolver, linear serial sensor, Modbus", "ResolverLinearModbus", 5, 0, 4, true, 1,
     L"modal:VC2FormDeadTimeCmp modal:VC2FormMotIpmTar modal:VC2Form_Azzera_Resolv modal:VC2Form_Azzera_Sensor_Ck "
     L"modal:VC2Form_cog_dat modal:VC2Form_tar_cog modal:VC2Form_tar_cog_ck modal:VC2Form_tar_pos_est_linear "
     L"modal:VC2Form_tar_pos_sensor modal:VC2Form_tar_pos_sensor_ck"},
    {"SSI sin/cos, Modbus", "SsiModbus", 11, 0, 0, false, 1,
     L"modal:VC2FormDeadTimeCmp modal:VC2FormMotIpmTar modal:VC2Form_Azzera_Enc_ABS modal:VC2Form_Azzera_Sensor_Ck "
     L"modal:VC2Form_cog_dat modal:VC2Form_tar_cog modal:VC2Form_tar_cog_ck modal:VC2Form_tar_pos_sensor "
     L"modal:VC2Form_tar_pos_sensor_ck modal:VC2Form_tar_sin_cos"},
    {"BiSS sin/cos, I/O", "BissIo", 8, 0, 0, false, 0,
     L"modal:VC2FormDeadTimeCmp modal:VC2FormMotIpmTar modal:VC2Form_Azzera_Enc_ABS modal:VC2Form_Azzera_Sensor_Ck "
     L"modal:VC2Form_cog_dat modal:VC2Form_tar_cog modal:VC2Form_tar_cog_ck modal:VC2Form_tar_pos_sensor "
     L"modal:VC2Form_tar_pos_sensor_ck modal:VC2Form_tar_sin_cos"},
    {"encoder+halls, brushless, analog sensor, Modbus", "EncoderHallsModbus", 1, 0, 3, false, 1,
     L"modal:VC2FormDeadTimeCmp modal:VC2FormMotIpmTar modal:VC2Form_Azzera_Enc modal:VC2Form_Azzera_Sensor_Ck "
     L"modal:VC2Form_cog_dat modal:VC2Form_tar_cog modal:VC2Form_tar_cog_ck modal:VC2Form_tar_pos_est_linear "
     L"modal:VC2Form_tar_pos_sensor modal:VC2Form_tar_pos_sensor_ck"},
};
// The names of a list apart by spaces.
inline std::set<std::wstring> Names(const wchar_t* list) {
  std::set<std::wstring> names;
  std::wstring name;
  for (const wchar_t* c = list;; ++c) {
    if (*c && *c != L' ') {
      name.push_back(*c);
      continue;
    }
    if (!name.empty()) names.insert(name);
    name.clear();
    if (!*c) return names;
  }
}
// Every calibration window those set-ups reach (the position-sensor pair
// from the frame's button, the rest from page buttons).
inline std::set<std::wstring> CalibrationWindows() {
  return {L"modal:VC2FormDeadTimeCmp",       L"modal:VC2FormMotImTar",           L"modal:VC2FormMotIpmTar",
          L"modal:VC2Form_Azzera_Enc",       L"modal:VC2Form_Azzera_Enc_ABS",    L"modal:VC2Form_Azzera_Resolv",
          L"modal:VC2Form_Azzera_Sensor_Ck", L"modal:VC2Form_cog_dat",           L"modal:VC2Form_resolv_ext_set",
          L"modal:VC2Form_tar_cog",          L"modal:VC2Form_tar_cog_ck",        L"modal:VC2Form_tar_pos_est_linear",
          L"modal:VC2Form_tar_pos_sensor",   L"modal:VC2Form_tar_pos_sensor_ck", L"modal:VC2Form_tar_sin_cos"};
}
// The windows of a walk not among `reached`, as one text.
inline std::string Missing(const std::set<std::wstring>& expected, const std::set<std::wstring>& reached) {
  std::wstring out;
  for (const auto& w : expected)
    if (!reached.count(w)) out += w + L" ";
  return std::string(WideToUtf8(out));
}

class ProgramWalkTest : public Vc2FrameTest {
 protected:
  // root: the window or page host; where: its name in the walk.
  using Visitor = std::function<void(TWinControl* root, TForm* form, const std::wstring& where)>;

  void SetUp() override {
    Vc2FrameTest::SetUp();
    // File dialogs are cancelled: the windows show what they show without
    // a file.
    UiTest::SetDialogHook([](TCommonDialog&) { return false; });
  }
  void TearDown() override {
    OscxCloseWindow();
    UiTest::SetDialogHook({});
    if (vc1Sim_) {
      // The program goes before the serial link it runs, then the drive.
      if (form_ && TComponent::IsAlive(form_)) delete form_;
      form_ = nullptr;
      UiTest::ProcessMessages();
      SerialClose();
      vc1Sim_.reset();
      SerialClearTestPorts();
    }
    Vc2FrameTest::TearDown();
    sim_.reset();
  }

  // The windows the last walk reached (pages not listed).
  std::set<std::wstring> reached_;

  // Every walk's start: the reached windows forgotten, the language chosen
  // from its menu, the main window visited. The visitor returned records
  // the windows it is shown.
  Visitor StartWalk(unsigned lang, const Visitor& visitor) {
    reached_.clear();
    const Visitor visit = [this, visitor](TWinControl* root, TForm* form, const std::wstring& where) {
      if (form) reached_.insert(where);
      visitor(root, form, where);
    };
    ChooseLanguage(lang);
    DefaultSize();
    visit(form_, form_, L"main");
    return visit;
  }

  // The language chosen from its menu item (0 Italian, 1 English, 2 French,
  // 3 Chinese).
  void ChooseLanguage(unsigned lang) {
    TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese,
                                     form_->Menu_Cinese};
    UiTest::ClickMenu(languages[lang]);
    UiTest::ProcessMessages();
  }

  // The main window at the size the walk measures: the one it opens with
  // (a user may have made it larger; a page larger than its host scrolls
  // there), or the size `mainSize_` names (a 1366 x 768 laptop's).
  void DefaultSize() {
    form_->Width = mainSize_.x;
    form_->Height = mainSize_.y;
    UiTest::ProcessMessages();
  }
  TPoint mainSize_{800, 560};

  // A page in the walk: its place in the tree and its frame's class.
  static std::wstring PageName(TWinControl* host, std::size_t i) {
    std::wstring name = L"page" + std::to_wstring(i);
    for (int k = 0; k < host->ControlCount(); ++k)
      if (host->GetControls(k)->Visible()) return name + L":" + walk::ClassOf(host->GetControls(k));
    return name;
  }

  // Every page of the frame's tree from its entry, at the default size;
  // with `windows`, also the windows the pages' buttons open (the telegram
  // map editors, the cam editor), each seen and closed.
  void WalkPages(const Visitor& visit, bool windows = false) {
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      UiTest::SelectTreeNode(Tree(), nodes[i]);
      UiTest::ProcessMessages();
      DefaultSize();
      visit(Frame()->ScrollBox_Menu, nullptr, PageName(Frame()->ScrollBox_Menu, i));
      if (windows) WalkPageWindows(visit);
    }
  }

  void WalkPageWindows(const Visitor& visit) {
    std::vector<std::pair<TBitBtn*, const wchar_t*>> buttons;
    TScrollBox* host = Frame()->ScrollBox_Menu;
    for (int k = 0; k < host->ControlCount(); ++k) {
      TControl* page = host->GetControls(k);
      if (auto* p = dynamic_cast<TVC2Frame_EIP_MapCustom*>(page)) buttons.push_back({p->BitBtn_map_set, L"map-editor"});
      if (auto* p = dynamic_cast<TVC2Frame_PrfNet_MapCustom*>(page))
        buttons.push_back({p->BitBtn_map_set, L"map-editor"});
      if (auto* p = dynamic_cast<TVC2Frame_PrfNet_MapExtend*>(page))
        buttons.push_back({p->BitBtn_map_set, L"map-editor"});
      if (auto* p = dynamic_cast<TVC2Frame_mdb_cam*>(page)) buttons.push_back({p->BitBtn_cam_table, L"cam-editor"});
    }
    for (const auto& [b, name] : buttons) {
      if (!b->Enabled()) continue;
      UiTest::ModalAnswerer modal([&](TForm& f) {
        UiTest::ProcessMessages();
        visit(&f, &f, name);
        f.ModalResult = mrCancel;
      });
      UiTest::Click(b);
      UiTest::ProcessMessages();
    }
  }

  void Walk(unsigned lang, const Visitor& visitor) {
    const Visitor visit = StartWalk(lang, visitor);
    WalkPages(visit);
    WalkProgramWindows(visit);
  }

  // The walk's windows: the terminal, the firmware window, the parameter
  // window, the menus' and the tool bar's windows.
  void WalkProgramWindows(const Visitor& visit) {
    UiTest::Click(Frame()->BitBtn_Terminal);  // the developer tool bar's terminal button
    UiTest::ProcessMessages();
    if (VC2Form_terminal) {
      visit(VC2Form_terminal, VC2Form_terminal, L"terminal");
      VC2Form_terminal->Close();
    }
    {
      UiTest::ModalAnswerer firmware([&](TForm& f) {
        visit(&f, &f, L"firmware");
        f.ModalResult = mrCancel;
      });
      UiTest::ClickMenu(form_->Menu_FlashWrite);
    }
    UiTest::ProcessMessages();
    WalkParameterWindow(visit);
    WalkMenuWindows(visit);
    WalkWindows(visit);
  }

  // The about box and the password dialog from their menu items, the I2t
  // monitor from its menu item and the alarm window from the frame's state
  // button.
  void WalkMenuWindows(const Visitor& visit) {
    SeeMenuWindows(visit, {{form_->Menu_Ver_Drive, L"about"}, {form_->Menu_Password, L"password"}});
    UiTest::ClickMenu(form_->Menu_MonitorI2t);
    UiTest::ProcessMessages();
    if (VC2Form_monitor_I2t && VC2Form_monitor_I2t->Visible()) {
      visit(VC2Form_monitor_I2t, VC2Form_monitor_I2t, L"i2t-monitor");
      VC2Form_monitor_I2t->Close();
    }
    UiTest::Click(Frame()->BitBtn_stato);
    UiTest::ProcessMessages();
    if (VC2Form_allarmi && VC2Form_allarmi->Visible()) {
      visit(VC2Form_allarmi, VC2Form_allarmi, L"alarms");
      VC2Form_allarmi->Close();
    }
    UiTest::ProcessMessages();
  }

  // The parameter dictionary window ("Parameters from file") from its menu
  // item: every parameter by its Modbus register.
  // The modal window `open` opens, shown to `visit` as `where` when
  // `wanted` takes it (any window without it), then cancelled.
  using Opener = std::function<void()>;
  void SeeModal(const Visitor& visit, const wchar_t* where, const Opener& open, bool (*wanted)(TForm&) = nullptr) {
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (!wanted || wanted(f)) visit(&f, &f, where);
      f.ModalResult = mrCancel;
    });
    open();
    UiTest::ProcessMessages();
  }
  static Opener OpenMenu(TMenuItem* item) {
    return [item] { UiTest::ClickMenu(item); };
  }
  static Opener Press(TBitBtn* button) {
    return [button] { UiTest::Click(button); };
  }
  // The windows of the main form's menu items, each seen and cancelled.
  void SeeMenuWindows(const Visitor& visit, std::initializer_list<std::pair<TMenuItem*, const wchar_t*>> items) {
    for (const auto& [item, where] : items) SeeModal(visit, where, OpenMenu(item));
  }

  void WalkParameterWindow(const Visitor& visit) {
    SeeModal(visit, L"parameters", OpenMenu(form_->Menu_Parametridafile),
             [](TForm& f) { return dynamic_cast<TForm_DrvDizObj*>(&f) != nullptr; });
  }

  // The windows the frame's tool bar opens without a drive; the print
  // dialogs from the offline drive window's print and preview buttons.
  void WalkWindows(const Visitor& visit) {
    {
      UiTest::ModalAnswerer viewer([&](TForm& f) {
        if (dynamic_cast<TForm_Oscx_load_dat*>(&f)) visit(&f, &f, L"viewer");
        f.ModalResult = mrCancel;
      });
      UiTest::Click(Frame()->BitBtn_oscx_open);
    }
    for (TBitBtn* open : {Frame()->BitBtn_open_dati_drive_def, Frame()->BitBtn_open_dati_motor_def}) {
      bool preview = true;
      UiTest::ModalAnswerer offline([&](TForm& f) {
        if (auto* w = dynamic_cast<TOfflineDataForm*>(&f)) {
          visit(&f, &f, std::wstring(L"offline/") + open->Name().c_str());
          if (open == Frame()->BitBtn_open_dati_drive_def) {
            preview = true;
            UiTest::Click(w->BitBtn_preview);
            preview = false;
            UiTest::Click(w->BitBtn_print);
          } else if (w->Menu_Visualizza && w->Menu_Visualizza->Visible()) {
            UiTest::ClickMenu(w->Menu_Visualizza);  // the current-loop gains of the file
          }
          f.ModalResult = mrOk;
          return;
        }
        if (dynamic_cast<TVC2Form_PID_corrente*>(&f)) {
          visit(&f, &f, L"current-loop");
          f.ModalResult = mrCancel;
          return;
        }
        PrintDialogs(f, preview, visit);
      });
      UiTest::Click(open);
    }
    UiTest::ProcessMessages();
  }

  // The program connected to the simulated drive over USB (the windows
  // that need a drive: oscilloscope, calibrations, the frame's print). The
  // set-up writes the drive's own image before the program reads it; a
  // second connection replaces the first program and drive.
  using DriveSetUp = std::function<void(TSimVc2Drive&)>;
  bool ConnectUsb(const DriveSetUp& setUp = {}, const UnicodeString& commandLine = L"-Y") {
    if (form_ && TComponent::IsAlive(form_)) delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
    sim_ = std::make_unique<TSimVc2Drive>();
    if (setUp) setUp(*sim_);
    if (!sim_->StartUsb()) return false;
    Start(1, 2, commandLine);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  // The drive under a control source (image word 90) and Modbus mode
  // (6404), with its wave generator running or not (status byte 0 bit 4),
  // connected over USB as a user starts the program (no developer switch);
  // true once the drive is under the tool's command, when the
  // remote-control bands show. `first` sets the drive up before these.
  bool ConnectUnder(uint16_t source, uint16_t modbusMode, bool waveGen = false, const DriveSetUp& first = {}) {
    return ConnectUsb(
               [&](TSimVc2Drive& d) {
                 if (first) first(d);
                 d.SetImageU16(90, source);
                 d.SetImageU16(6404, modbusMode);
                 d.SetStatusBit(0, 4, waveGen);
               },
               L"") &&
           PumpUntil([] { return (_VxCm.BusControlState & 0x10) != 0; });
  }

  bool ConnectUnder(const BandCase& c) { return ConnectUnder(c.Source, c.ModbusMode, c.WaveGen); }

  // The splash as the program's start shows it, with the settings in
  // `lang`; the program is left started.
  void WalkSplash(unsigned lang, const Visitor& visitor) {
    reached_.clear();
    startLanguage_ = static_cast<uint8_t>(lang);
    Start(1, 2, L"", [&](TForm& f) {
      if (!dynamic_cast<TForm_ImgLogox*>(&f)) return;
      reached_.insert(L"splash");
      visitor(&f, &f, L"splash");
    });
    startLanguage_ = 0;
  }

  static DriveSetUp SetUpFor(const CalibrationSetUp& c) {
    return [c](TSimVc2Drive& d) {
      d.SetImageU16(242, c.Feedback);
      d.SetImageU16(218, c.MotorType);
      d.SetImageU16(1510, c.ExternalSensor);
      const uint8_t mode = d.ImageU8(1467);
      d.SetImageU8(1467, static_cast<uint8_t>(c.Linear ? mode | 0x20 : mode & ~0x20));
      d.SetImageU16(90, c.ControlSource);
    };
  }

  // With the drive connected, in one language: the oscilloscope from its
  // button, the print dialogs from the frame's print and preview buttons,
  // the position-sensor calibration from its button and every calibration
  // window a page's button opens. Each modal window is seen once and left
  // with OK, so a check window leads on to its calibration window. Without
  // `frameWindows` only the calibrations are walked.
  void WalkConnected(unsigned lang, const Visitor& visitor, bool frameWindows = true) {
    const Visitor visit = StartWalk(lang, visitor);
    if (frameWindows) WalkFrameWindows(visit);
    WalkCalibrations(visit);
    if (frameWindows) WalkTransfer(visit);
  }

  // The transfer progress window: the drive reports another control source
  // (as after a choice on its field bus page), and the frame reads the
  // whole image again behind the window; then the drive's first source
  // again, read the same way. The window is seen while it is up and closes
  // itself once the read is done.
  // `sourceWord`: the image word of the control source (VC2 90, AFE 94).
  void WalkTransfer(const Visitor& visit, std::size_t sourceWord = 90) {
    const uint16_t first = sim_->ImageU16(sourceWord);
    for (uint16_t source : {static_cast<uint16_t>(first == 1 ? 0 : 1), first}) {
      bool seen = false;
      UiTest::ModalAnswerer transfer([&](TForm& f) {
        if (dynamic_cast<TQueueWaitForm*>(&f) && !seen) {
          seen = true;
          visit(&f, &f, L"transfer");
        }
      });
      sim_->SetImageU16(sourceWord, source);
      if (!PumpUntil([&] { return seen && !QueueWaitForm && LinkFlagTest(1, LF1_NORMAL_COM); }, 10000))
        ADD_FAILURE() << "no transfer window for control source " << source;
    }
    UiTest::ProcessMessages();
  }

  // The oscilloscope from the frame's `button` with its tool windows:
  // regulator tuning and the positioning test (`posTest` gives the line's
  // window). With `waitTuning` the tuning button is waited for until it can
  // act; `closePosTest` closes the positioning test where the line does so
  // apart from the oscilloscope.
  template <class PosTest>
  void WalkOscilloscope(const Visitor& visit, TBitBtn* button, PosTest posTest, bool waitTuning = false,
                        void (*closePosTest)() = nullptr) {
    UiTest::Click(button);
    UiTest::ProcessMessages();
    if (Form_Oscx && Form_Oscx->Visible()) {
      visit(Form_Oscx, Form_Oscx, L"oscilloscope");
      if (waitTuning) PumpUntil([] { return Form_Oscx->BitBtn_PID->Enabled(); }, 5000);
      UiTest::Click(Form_Oscx->BitBtn_PID);
      UiTest::ProcessMessages();
      if (Form_Oscx_PID && Form_Oscx_PID->Visible()) visit(Form_Oscx_PID, Form_Oscx_PID, L"tuning");
      OscPidCloseWindow();
      UiTest::ProcessMessages();
      UiTest::Click(Form_Oscx->BitBtn_pos_test);
      UiTest::ProcessMessages();
      if (posTest() && posTest()->Visible()) visit(posTest(), posTest(), L"positioning-test");
      if (closePosTest) {
        closePosTest();
        UiTest::ProcessMessages();
      }
    }
    OscxCloseWindow();
    UiTest::ProcessMessages();
  }

  void WalkFrameWindows(const Visitor& visit) {
    WalkParameterWindow(visit);
    WalkMenuWindows(visit);
    WalkOscilloscope(visit, Frame()->BitBtn_oscx, [] { return VC2Form_pos_quote_test; });
    for (bool preview : {true, false}) {
      UiTest::ModalAnswerer print([&](TForm& f) { PrintDialogs(f, preview, visit); });
      UiTest::Click(preview ? Frame()->BitBtn_preview : Frame()->BitBtn_print);
    }
    // The send windows from the offline windows' Send button, once it can
    // act; each is seen and cancelled, so nothing is sent.
    for (TBitBtn* open : {Frame()->BitBtn_open_dati_drive_def, Frame()->BitBtn_open_dati_motor_def}) {
      UiTest::ModalAnswerer offline([&](TForm& f) {
        auto* w = dynamic_cast<TOfflineDataForm*>(&f);
        if (!w) {
          visit(&f, &f, std::wstring(L"send:") + f.Name().c_str());
          f.ModalResult = mrCancel;
          return;
        }
        PumpUntil([&] { return w->BitBtn_invia->Enabled(); }, 5000);
        UiTest::Click(w->BitBtn_invia);
        UiTest::ProcessMessages();
        f.ModalResult = mrOk;
      });
      UiTest::Click(open);
      UiTest::ProcessMessages();
    }
    WalkPwmCheck(visit);
  }

  // The PWM check dialog: a drive data file whose PWM frequency (image 54,
  // tenths of kHz) is above the connected size's rated one, opened in the
  // offline drive window and sent; the dialog is seen and cancelled.
  void WalkPwmCheck(const Visitor& visit) {
    std::vector<uint8_t> image(kDriveImageSize, 0);
    Vc2SetDefaultDriveData(image.data(), Vc2ConnectedSizeCode(), Vc2ConnectedVoltageClass());
    image[54] = 200;  // 20.0 kHz
    image[55] = 0;
    const UnicodeString path = GetAppHomeFolder() + L"/walk-pwm.ivt";
    if (!WriteVc2DriveFile(path, image.data())) {
      ADD_FAILURE() << "no data file for the PWM check";
      return;
    }
    const UiTest::DialogHook previous = UiTest::SetDialogHook([path](TCommonDialog& d) {
      auto* open = dynamic_cast<TOpenDialog*>(&d);
      if (!open || dynamic_cast<TSaveDialog*>(&d)) return false;
      open->FileName = path;
      return true;
    });
    UiTest::ModalAnswerer offline([&](TForm& f) {
      auto* w = dynamic_cast<TOfflineDataForm*>(&f);
      if (!w) {
        if (f.Name() == L"VC2Form_freq_pwm_chk") visit(&f, &f, L"pwm-check");
        f.ModalResult = mrCancel;
        return;
      }
      UiTest::Click(w->BitBtn_open);
      UiTest::ProcessMessages();
      PumpUntil([&] { return w->BitBtn_invia->Enabled(); }, 5000);
      UiTest::Click(w->BitBtn_invia);
      UiTest::ProcessMessages();
      f.ModalResult = mrOk;
    });
    UiTest::Click(Frame()->BitBtn_open_dati_drive_def);
    UiTest::ProcessMessages();
    UiTest::SetDialogHook(previous);
  }

  void WalkCalibrations(const Visitor& visit) {
    const UiTest::ModalHook any = [&](TForm& f) {
      visit(&f, &f, std::wstring(L"modal:") + f.Name().c_str());
      f.ModalResult = mrOk;
    };
    {
      UiTest::ModalAnswerer calibration(any);
      UiTest::Click(Frame()->BitBtn_tar_sensor_pos);
    }
    static const std::set<std::wstring> kOpeners = {L"BitBtn_deadtime",
                                                    L"BitBtn_cmp_cog_encoder_only",
                                                    L"BitBtn_cmp_cog_encoder_and_hall",
                                                    L"BitBtn_cmp_cog_SSI",
                                                    L"BitBtn_cmp_cog_encoder_biss",
                                                    L"BitBtn_encoder_only_tar_sin_cos",
                                                    L"BitBtn_encoder_ssi_tar_sin_cos",
                                                    L"BitBtn_encoder_biss_tar_sin_cos",
                                                    L"BitBtn_azzera_encoder_and_hall",
                                                    L"BitBtn_azzera_encoder_only_hall",
                                                    L"BitBtn_azzera_resolv",
                                                    L"BitBtn_azzera_encoder_SSI",
                                                    L"BitBtn_azzera_encoder_biss",
                                                    L"BitBtn_tar_pos_est_analog",
                                                    L"BitBtn_resolver_setting",
                                                    L"BitBtn_mot_im_tar",
                                                    L"BitBtn_mot_brushless_tar",
                                                    L"BitBtn10",
                                                    L"BitBtn_cog_dat_encoder_only",
                                                    L"BitBtn_cog_dat_encoder_and_hall",
                                                    L"BitBtn_cog_dat_SSI",
                                                    L"BitBtn_cog_dat_resolv",
                                                    L"BitBtn_cog_dat_encoder_biss",
                                                    L"BitBtn_tar_pos_est_linear"};
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (TTreeNode* n : nodes) {
      UiTest::SelectTreeNode(Tree(), n);
      UiTest::ProcessMessages();
      std::vector<TBitBtn*> buttons;
      FindOpeners(Frame()->ScrollBox_Menu, kOpeners, buttons);
      for (TBitBtn* b : buttons) {
        UiTest::ModalAnswerer calibration(any);
        UiTest::Click(b);
        UiTest::ProcessMessages();
      }
    }
  }

  // The EEPROM error windows the frame opens when the drive reports a
  // checksum (bit 0) or offset (bit 1) error in its status, in one
  // language. Closing one disconnects, so each takes a connection of its
  // own; the drive clears the error once the window is seen.
  void WalkEepromWindows(unsigned lang, const Visitor& visitor) {
    for (uint32_t bit : {1u, 2u}) {
      if (!ConnectUsb()) {
        ADD_FAILURE() << "no connection for the EEPROM windows";
        return;
      }
      ChooseLanguage(lang);
      bool seen = false;
      UiTest::ModalAnswerer eeprom([&](TForm& f) {
        const std::wstring where = std::wstring(L"eeprom:") + f.Name().c_str();
        if (!seen) {
          reached_.insert(where);
          visitor(&f, &f, where);
        }
        seen = true;
        sim_->SetAlarmWord(0);
        f.ModalResult = mrCancel;
      });
      sim_->SetAlarmWord(bit);
      PumpUntil([&] { return seen; }, 5000);
      UiTest::ProcessMessages();
    }
  }

  // The VC1 and AFE lines (0, 3), reached through the main form's line
  // switch from the VC2 line: their main window, in one language, with the
  // about box, the password dialog and the line's firmware window from
  // their menu items.
  bool SwitchLine(uint8_t deviceType) {
    // The developer switch shows the firmware item and the frames' tool rows.
    Start(1, 2, L"-Y");
    Settings.DeviceType = deviceType;
    form_->Timer_check->Enabled = true;
    return PumpUntil([&] { return form_->Frame(deviceType == 0 ? LINE_VC1 : LINE_AFE) != nullptr; }, 5000);
  }
  // The program on `deviceType`'s line as a user reaches it: the VC2 line
  // (USB, 1) started with the developer switch, the others through the
  // line switch.
  bool OpenLine(uint8_t deviceType) {
    if (deviceType != 1) return SwitchLine(deviceType);
    Start(1, 2, L"-Y");
    return true;
  }
  void WalkLine(unsigned lang, const Visitor& visitor) {
    const Visitor visit = StartWalk(lang, visitor);
    WalkLinePages(visit);
    SeeMenuWindows(visit, {{form_->Menu_Ver_Drive, L"about"}, {form_->Menu_Password, L"password"}});
    // The line's firmware window from its menu item.
    SeeModal(visit, L"firmware", OpenMenu(form_->Menu_FlashWrite),
             [](TForm& f) { return dynamic_cast<TVC1Form_FlashSH*>(&f) || dynamic_cast<TDevForm_FlashRX*>(&f); });
  }

  // Every page of the line's tree, from its entry.
  void WalkLinePages(const Visitor& visitor) {
    TTreeView* tree = nullptr;
    TScrollBox* host = nullptr;
    if (auto* shell = dynamic_cast<TMainFrameShell*>(form_->ExistingFrame())) {
      tree = shell->TreeView_menu;
      host = shell->ScrollBox_Menu;
    } else if (auto* afe = dynamic_cast<TAfeFrameMain*>(form_->ExistingFrame())) {
      tree = afe->TreeView_menu;
      host = afe->ScrollBox_Menu;
    }
    if (tree && host) {
      std::vector<TTreeNode*> nodes;
      for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        UiTest::SelectTreeNode(tree, nodes[i]);
        UiTest::ProcessMessages();
        DefaultSize();
        visitor(host, nullptr, PageName(host, i));
      }
      linePages_ = nodes.size();
    }
  }

  // The AFE line connected to the simulated AFE over USB: the program
  // switched to the line by its line switch, the device chosen in the
  // frame's list and connected with its button.
  bool ConnectAfe(const DriveSetUp& setUp = {}) {
    sim_ = std::make_unique<TSimVc2Drive>(SimLine::Afe);
    if (setUp) setUp(*sim_);
    if (!sim_->StartUsb() || !SwitchLine(3) || !AfeFrameMain) return false;
    TComboBox* devices = AfeFrameMain->ComboBox_com;
    if (!PumpUntil([&] { return devices->Items->GetCount() > 0 && devices->Items->Get(0) != L"- - - - -"; }, 5000))
      return false;
    devices->ItemIndex = 0;
    UiTest::Click(AfeFrameMain->BitBtn_connect);
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); });
  }

  // The connected AFE line in one language: its main window, every page
  // with the drive's values, the alarm window from the state button, the
  // firmware window from its menu item and the transfer window of a
  // control source the drive reports.
  void WalkAfeConnected(unsigned lang, const Visitor& visitor) {
    const Visitor visit = StartWalk(lang, visitor);
    WalkLinePages(visit);
    UiTest::Click(AfeFrameMain->BitBtn_stato);
    UiTest::ProcessMessages();
    if (AfeForm_allarmi && AfeForm_allarmi->Visible()) {
      visit(AfeForm_allarmi, AfeForm_allarmi, L"alarms");
      AfeForm_allarmi->Close();
    }
    UiTest::ProcessMessages();
    // The firmware window from its menu item, with the drive's data.
    SeeModal(visit, L"firmware", OpenMenu(form_->Menu_FlashWrite),
             [](TForm& f) { return dynamic_cast<TDevForm_FlashRX*>(&f) != nullptr; });
    // The send window from the send button, answered before it sends.
    SeeModal(visit, L"send", Press(AfeFrameMain->BitBtn_invia));
    // The terminal from the developer panel.
    UiTest::Click(AfeFrameMain->BitBtn_Terminal);
    UiTest::ProcessMessages();
    if (AfeForm_terminal && AfeForm_terminal->Visible()) {
      visit(AfeForm_terminal, AfeForm_terminal, L"terminal");
      AfeForm_terminal->Close();
      UiTest::ProcessMessages();
    }
    WalkTransfer(visit, 94);
  }

  // The VC1 line connected to the simulated VC1 drive on a pseudo-terminal
  // listed as a serial port: the program started as its start does for the
  // line, switched to the line by its line switch, the port chosen in the
  // frame's list and connected with its button; true once the frame has
  // read the drive's image. The drive holds the default data of a size in
  // its own byte order, its data version that of its firmware, under the
  // control type `controlType` (0 I/O, 1 Modbus, 2 CANopen) and with the
  // identity `id`; it reports a warning.
  // `setUp` may change the drive's image first (in host order).
  using Vc1ImageSetUp = std::function<void(uint8_t* hostImage)>;
  bool ConnectVc1(uint16_t controlType = 0, const simvc1::Vc1Identity& id = {}, const Vc1ImageSetUp& setUp = {}) {
    return StartVc1(controlType, id, setUp) &&
           PumpUntil([] { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; });
  }
  // The program ended, then the serial link it ran and the simulated VC1
  // drive, before a new start.
  void EndProgramAndVc1Drive() {
    if (form_ && TComponent::IsAlive(form_)) delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
    if (vc1Sim_) {
      SerialClose();
      vc1Sim_.reset();
      SerialClearTestPorts();
    }
  }
  // As ConnectVc1, up to the connect button.
  bool StartVc1(uint16_t controlType, const simvc1::Vc1Identity& id, const Vc1ImageSetUp& setUp = {}) {
    EndProgramAndVc1Drive();
    vc1Sim_ = std::make_unique<simvc1::TSimVc1>();
    vc1Sim_->SetIdentity(id);
    // A warning the alarm window lists (bit 14, no fault).
    simvc1::Vc1Status status;
    status.alarmWord = 1u << 14;
    vc1Sim_->SetStatus(status);
    vc1Sim_->Drive().WithImage([&](std::vector<uint8_t>& img) {
      Vc1SetDefaultDriveData(img.data(), 1, 0);
      img[vc1off::DataVersionMajor] = id.major;
      img[vc1off::DataVersionMinor] = id.minor;
      byteorder::PutLe16(img.data() + vc1off::ControlType, controlType);
      if (setUp) setUp(img.data());
      PrepareDriveImageForSend(img.data());
    });
    if (!vc1Sim_->Start(kVc1Port) || !SwitchLine(0) || !VC1FrameMain) return false;
    TComboBox* ports = VC1FrameMain->ComboBox_porta_com;
    int index = -1;
    for (int i = 0; i < ports->Items->Count(); ++i)
      if (ports->Items->Strings[i]() == L"ttyVC1SIM") index = i;
    if (index < 0) return false;
    UiTest::SelectComboItem(ports, index);
    UiTest::Click(VC1FrameMain->BitBtn_connect);
    return true;
  }
  static constexpr const char* kVc1Port = "ttyVC1SIM";

  // The connected VC1 line in one language: its main window, every page
  // with the drive's values, the main window with the drive under the
  // program's control, the alarm window from the state button with
  // the drive's warnings listed, the oscilloscope from its button with its
  // tuning window, the firmware window with the drive's data, the about
  // box and the password dialog from their menu items.
  void WalkVc1Connected(unsigned lang, const Visitor& visitor) {
    const Visitor visit = StartWalk(lang, visitor);
    WalkLinePages(visit);
    // The remote-control bars with the drive under the program's control,
    // then the control given back.
    if (VC1FrameMain->SpeedButton_bus_remote->Enabled()) {
      UiTest::Click(VC1FrameMain->SpeedButton_bus_remote);
      if (PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1PcControl) != 0; }, 5000))
        visit(form_, form_, L"main-remote");
      UiTest::Click(VC1FrameMain->SpeedButton_bus_remote);
      PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1PcControl) == 0; }, 5000);
    }
    UiTest::Click(VC1FrameMain->BitBtn_stato);
    UiTest::ProcessMessages();
    if (VC1Form_allarmi && VC1Form_allarmi->Visible()) {
      PumpUntil([] { return Vc1AlarmList.Count > 0; }, 5000);
      visit(VC1Form_allarmi, VC1Form_allarmi, L"alarms");
      VC1Form_allarmi->Close();
    }
    UiTest::ProcessMessages();
    WalkOscilloscope(visit, VC1FrameMain->BitBtn_oscx, [] { return VC1Form_pos_quote_test; }, true,
                     &Vc1ClosePosQuoteTest);
    SeeMenuWindows(visit, {{form_->Menu_Ver_Drive, L"about"},
                           {form_->Menu_Password, L"password"},
                           {form_->Menu_FlashWrite, L"firmware"}});
    // The drive-data send window from the send button, answered before it
    // sends.
    SeeModal(visit, L"send", Press(VC1FrameMain->BitBtn_invia));
  }

  // A line's pages only, with the drive's values, in one language: the main
  // window and every page from its tree entry (the VC2 frame's or the line
  // frame's).
  void WalkConnectedPages(unsigned lang, const Visitor& visitor) {
    const Visitor visit = StartWalk(lang, visitor);
    if (dynamic_cast<TVC2FrameMain*>(form_->ExistingFrame()))
      WalkPages(visit);
    else
      WalkLinePages(visit);
  }

  // The incompatible-firmware dialog the VC1 frame opens for a drive whose
  // firmware is older than the program's, in one language; its button
  // drops the link.
  void WalkVc1ComOff(unsigned lang, const Visitor& visitor) {
    reached_.clear();
    simvc1::Vc1Identity old;
    old.major = 2;
    old.minor = 10;
    startLanguage_ = static_cast<uint8_t>(lang);
    bool seen = false;
    UiTest::ModalAnswerer dialog([&](TForm& f) {
      if (auto* d = dynamic_cast<TVC1Form_com_off*>(&f)) {
        if (!seen) {
          reached_.insert(L"incompatible-firmware");
          visitor(&f, &f, L"incompatible-firmware");
        }
        seen = true;
        UiTest::Click(d->BitBtn_disconnect);
        return;
      }
      f.ModalResult = mrCancel;
    });
    if (!StartVc1(0, old)) ADD_FAILURE() << "no VC1 frame for the incompatible drive";
    startLanguage_ = 0;
    PumpUntil([&] { return seen; }, 5000);
    UiTest::ProcessMessages();
  }

  std::unique_ptr<simvc1::TSimVc1> vc1Sim_;
  std::size_t linePages_ = 0;  // pages the last line walk opened

  static void FindOpeners(TWinControl* w, const std::set<std::wstring>& names, std::vector<TBitBtn*>& out) {
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->GetControls(i);
      if (!c->Visible()) continue;
      if (auto* b = dynamic_cast<TBitBtn*>(c))
        if (b->Enabled() && names.count(std::wstring(b->Name().c_str()))) out.push_back(b);
      if (auto* child = dynamic_cast<TWinControl*>(c)) FindOpeners(child, names, out);
    }
  }

  std::unique_ptr<TSimVc2Drive> sim_;

  // The print path: the selection dialog leads to the preview or to the
  // page range; each is seen and then left.
  static void PrintDialogs(TForm& f, bool preview, const Visitor& visit) {
    if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      visit(&f, &f, L"print-select");
      UiTest::Click(preview ? sel->BitBtn_preview : sel->BitBtn_print);
      return;
    }
    if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
      visit(&f, &f, L"print-preview");
      UiTest::Click(p->BitBtn_close);
      return;
    }
    if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
      visit(&f, &f, L"print-range");
      UiTest::Click(range->BitBtn_cancel);
      return;
    }
    f.ModalResult = mrCancel;
  }
};
