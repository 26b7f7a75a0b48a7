// The VC1 frame's windows on the program's start-up wiring: the capture
// viewer of the "open oscilloscope file" button, the windows the
// incompatible-firmware dialog closes before it opens, the communication
// check of the firmware check, and the oscilloscope's signal catalogue
// following the drive's model (the frame entered from the AFE line, as the
// fixture enters it).
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Oscx_print_preview.h"
#include "core/forms/Oscx_set_print.h"
#include "core/forms/Password.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "flash/ShBoot.h"
#include "flash/Vc1FlashLink.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscSignals.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1formdattxrx.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "vc1/main/Vc1FormComOff.h"
#include "vc1/tools/Vc1tar_pos_sensor.h"
#include "vc1/tools/Vc1tar_pos_sensor_ck.h"

using namespace vc1frame;

namespace {

const wchar_t* const kNotAvailable = L"Funzione non ancora disponibile";

class Vc1FrameWindows : public Vc1FrameTest {
 protected:
  void TearDown() override {
    OscPidCloseWindow();
    OscxCloseWindow();
    Vc1FrameTest::TearDown();
  }
  // The windows that would stand in front of the incompatible-firmware
  // dialog, by name, that exist now.
  static std::vector<std::string> WindowsInTheWay() {
    const std::pair<const char*, TForm*> windows[] = {
        {"offline editor", VC1Form_load_data_drive},
        {"capture viewer", Form_Oscx_load_dat},
        {"oscilloscope print preview", Form_Oscx_print_preview},
        {"oscilloscope print selection", Form_Oscx_Set_Print},
        {"oscilloscope", Form_Oscx},
        {"tuning window", Form_Oscx_PID},
        {"password dialog", Form_Password},
        {"printer dialog", Form_printer_data},
        {"print selection", DevForm_Set_Print},
        {"print preview", Form_print_preview},
        {"drive data send", VC1Form_send_drive},
        {"motor data send", VC1Form_send_motor},
        {"position-sensor calibration", VC1Form_tar_pos_sensor},
        {"position-sensor settings", VC1Form_tar_pos_sensor_ck},
    };
    std::vector<std::string> open;
    for (const auto& [name, form] : windows)
      if (form) open.push_back(name);
    return open;
  }
  static std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& n : v) s += n + "; ";
    return s;
  }
  // The answer to the incompatible-firmware dialog: counted in `dialogs`,
  // the windows still in its way noted in `open`, then its disconnect
  // clicked; any other window goes to `other`.
  static UiTest::ModalHook AnswerComOff(int& dialogs, std::vector<std::string>& open, UiTest::ModalHook other) {
    return [&dialogs, &open, other](TForm& form) {
      if (auto* d = dynamic_cast<TVC1Form_com_off*>(&form)) {
        ++dialogs;
        open = WindowsInTheWay();
        UiTest::Click(d->BitBtn_disconnect);
        return;
      }
      other(form);
    };
  }
  // The simulated drive with another firmware major: linked, never
  // compatible.
  void IncompatibleDrive() {
    simvc1::Vc1Identity id;
    id.major = 4;
    sim->SetIdentity(id);
  }
};

TEST_F(Vc1FrameWindows, TheOpenOscilloscopeFileButtonOpensTheCaptureViewer) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  int viewers = 0;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (dynamic_cast<TForm_Oscx_load_dat*>(&form) && &form == Form_Oscx_load_dat) ++viewers;
    form.ModalResult = mrCancel;
  });
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(f->BitBtn_oscx_open);
  EXPECT_EQ(viewers, 1);
  for (const auto& t : boxes.Texts()) EXPECT_NE(t, kNotAvailable);
  EXPECT_EQ(Form_Oscx_load_dat, nullptr) << "freed when it closes";
}

// A window the user opened while the link came up with an incompatible
// drive: the frame closes it first, and the dialog opens on a later tick
// with none of the windows in its way open.
TEST_F(Vc1FrameWindows, TheIncompatibleFirmwareDialogFindsNoneOfItsWindowsOpen) {
  struct Case {
    const char* name;
    std::function<void(TVC1FrameMain*, TFormMain*)> open;
    std::function<TForm*()> window;
  };
  const Case cases[] = {
      {"capture viewer", [](TVC1FrameMain* f, TFormMain*) { UiTest::Click(f->BitBtn_oscx_open); },
       [] { return static_cast<TForm*>(Form_Oscx_load_dat); }},
      {"offline editor", [](TVC1FrameMain* f, TFormMain*) { UiTest::Click(f->BitBtn_open_dati_drive_def); },
       [] { return static_cast<TForm*>(VC1Form_load_data_drive); }},
      {"password dialog", [](TVC1FrameMain*, TFormMain* m) { UiTest::ClickMenu(m->Menu_Password); },
       [] { return static_cast<TForm*>(Form_Password); }},
  };
  IncompatibleDrive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVC1FrameMain* f = Open(0);
    ASSERT_NE(f, nullptr);
    bool shown = false;
    int dialogs = 0;
    std::vector<std::string> open;
    UiTest::MessageBoxRecorder boxes;
    UiTest::ModalAnswerer modal(AnswerComOff(dialogs, open, [&](TForm& form) {
      // The user's window stays open: the frame is to close it.
      if (&form == c.window()) {
        shown = true;
        return;
      }
      form.ModalResult = mrCancel;
    }));
    Connect();
    c.open(f, form_);
    ASSERT_TRUE(PumpUntil([&] { return dialogs == 1; }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(open.empty()) << Joined(open);
    CloseFrame();
  }
}

// Connected to a drive of this firmware, the oscilloscope and its tuning
// window open; the drive comes back with another firmware.
TEST_F(Vc1FrameWindows, TheIncompatibleFirmwareDialogClosesTheOscilloscopeAndFreesTheTuningWindow) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(PumpUntil([f] { return f->BitBtn_oscx->Enabled(); }, 5000));
  UiTest::Click(f->BitBtn_oscx);
  ASSERT_NE(Form_Oscx, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_PID->Enabled(); }, 5000));
  UiTest::Click(Form_Oscx->BitBtn_PID);
  ASSERT_NE(Form_Oscx_PID, nullptr);
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([f] { return f->BitBtn_connect->Enabled(); }, 5000));
  IncompatibleDrive();
  int dialogs = 0;
  std::vector<std::string> open;
  UiTest::ModalAnswerer modal(AnswerComOff(dialogs, open, [](TForm& form) { form.ModalResult = mrCancel; }));
  UiTest::Click(f->BitBtn_connect);
  ASSERT_TRUE(PumpUntil([&] { return dialogs == 1; }));
  EXPECT_TRUE(open.empty()) << Joined(open);
}

// The firmware check of an S-record image starts the link in its check
// mode; while it looks for the drive the frame shows the communication
// check, which closes by itself when the check gives up.
TEST_F(Vc1FrameWindows, TheFirmwareCheckShowsTheCommunicationCheckUntilItEnds) {
  // The four boot programs the boot mode needs, and an application image.
  const auto write = [](const UnicodeString& path, const std::string& bytes) {
    std::ofstream(WideToUtf8(path), std::ios::binary) << bytes;
  };
  for (const ShBootProgramFile& p : kShBootProgramFiles)
    write(GetAppHomeFolder() + L"/" + p.Name, std::string(p.Size, '\x5A'));
  std::string image;
  for (uint32_t a = 0; a < 0x100; a += 16) {
    // Byte count (address, data, check), address, 16 data bytes, check.
    std::vector<uint8_t> rec{21, 0, 0, 0, 0};
    for (int i = 3; i >= 0; --i) rec[4 - i] = static_cast<uint8_t>(a >> (8 * i));
    for (uint32_t i = 0; i < 16; ++i) rec.push_back(static_cast<uint8_t>(a + i));
    unsigned sum = 0;
    for (uint8_t x : rec) sum += x;
    rec.push_back(static_cast<uint8_t>(~sum));
    image += "S3";
    for (uint8_t x : rec) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", x);
      image += hex;
    }
    image += "\r\n";
  }
  image += "S70500000000FA\r\n";
  const UnicodeString path = GetAppHomeFolder() + L"/app.mot";
  write(path, image);

  sim->SetSilent(true);
  TVC1FrameMain* f = Open(0, L"-W");
  ASSERT_NE(f, nullptr);
  // The port the check opens is the frame's.
  for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
    if (f->ComboBox_porta_com->Items->Strings[i]() == L"ttyVC1SIM") UiTest::SelectComboItem(f->ComboBox_porta_com, i);
  UiTest::SetDialogHook([&](TCommonDialog& d) {
    if (auto* od = dynamic_cast<TOpenDialog*>(&d)) od->FileName = path;
    return true;
  });
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers.push_back(IDNO);  // no boot mode when the drive stays silent
  int checks = 0;
  UnicodeString caption;
  int maximum = 0;
  bool closedItself = false;
  std::unique_ptr<FakeTickClock> later;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    if (auto* d = dynamic_cast<TVC1Form_DatChk*>(&form)) {
      ++checks;
      caption = d->Caption();
      maximum = d->ProgressBar_DatChk->Max();
      // Six seconds pass on the clock the link thread reads: the check
      // gives up, and the window closes by itself.
      later = std::make_unique<FakeTickClock>(GetTickCount() + 6000);
      return;
    }
    if (auto* w = dynamic_cast<TVC1Form_FlashSH*>(&form)) {
      UiTest::Click(w->BitBtn_load);
      UiTest::Click(w->BitBtn_prog);
      // Within the window system's 10 s for a hooked window: the check's
      // own end closes it, not the test.
      closedItself = PumpUntil([&] { return checks == 1 && !VC1Form_DatChk; }, 8000);
      PumpUntil([&] { return boxes.Count() > 0; }, 5000);
      w->ModalResult = mrCancel;
      return;
    }
    form.ModalResult = mrCancel;
  });
  UiTest::ClickMenu(form_->Menu_FlashWrite);
  UiTest::SetDialogHook({});
  EXPECT_EQ(checks, 1);
  EXPECT_TRUE(closedItself);
  EXPECT_EQ(caption, L"Verifica comunicazione");
  EXPECT_EQ(maximum, 5000);
}

// The oscilloscope offers the catalogue of the drive's model: the model
// follows the drive's product code at each image, from the AFE line's
// catalogue the fixture entered from. The model-1 catalogue holds 142
// signals, the model-0 one 141; the start-up sort drops those of no group.
TEST_F(Vc1FrameWindows, TheOscilloscopeOffersTheCatalogueOfTheDrivesModel) {
  struct Case {
    const char* name;
    uint8_t settingsModel;
    uint32_t productCode;
    int catalogue;
    uint16_t stored;
  };
  const Case cases[] = {
      {"model-1 drive, model 0 chosen", 0, 787557, 2, 142},
      {"model-0 drive, model 1 chosen", 1, 787544, 1, 141},
      {"model-0 drive, model 0 chosen", 0, 787544, 1, 141},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    simvc1::Vc1Identity id;
    id.deviceCode = c.productCode;
    sim->SetIdentity(id);
    TVC1FrameMain* f = Open(c.settingsModel);
    ASSERT_NE(f, nullptr);
    ConnectOnline();
    EXPECT_EQ(OscCatalogueNumber(_OscxVar.Catalogue), c.catalogue);
    EXPECT_EQ(OscCatalogueStored[c.catalogue - 1], c.stored);
    EXPECT_EQ(_OscxVar.CatalogueCount, OscCatalogueCount(c.catalogue));
    ASSERT_TRUE(PumpUntil([f] { return f->BitBtn_oscx->Enabled(); }, 5000));
    UiTest::Click(f->BitBtn_oscx);
    ASSERT_NE(Form_Oscx, nullptr);
    EXPECT_EQ(Form_Oscx->ComboBox_CH[0]->Items->Count(), OscCatalogueCount(c.catalogue));
    OscxCloseWindow();
    CloseFrame();
  }
}

// At each image the signals' decimals follow the catalogue again, also
// for a channel whose decimals went astray since the last one.
TEST_F(Vc1FrameWindows, EachImageRefreshesTheSignalScales) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  OscChannelRecord& ch = _OscxVar.LiveConfig.Channel[0];
  ASSERT_LT(ch.SignalIndex, _OscxVar.CatalogueCount);
  const uint8_t decimals = _OscxVar.Catalogue[ch.SignalIndex].Decimals;
  EXPECT_EQ(ch.Decimals, decimals);
  ch.Decimals = static_cast<uint8_t>((decimals + 1) % 5);
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([] { return !ImageValid(); }, 5000));
  UiTest::Click(f->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(ImageValid));
  EXPECT_EQ(ch.Decimals, decimals);
}

}  // namespace
