// The firmware file in the firmware window of each line (VC1, VC2, AFE),
// the window opened from the main menu as a user opens it:
//   - a container remembered while the key file is missing or open to
//     other users is kept (its path shown, still remembered) and the start
//     of the download names the key file; with the key file back the start
//     programs it into the simulated drive;
//   - a container chosen with the window's "..." button while the key file
//     is missing or open to other users is remembered all the same (the
//     choice names the key file), and programmed once the key file is back;
//   - an empty S-record file chosen again and again with the window's
//     "..." button, each message box up as long as a user takes to read it
//     (the window's and the frame's timers run meanwhile), says so once
//     each time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/FirmwareKeys.h"
#include "flash/Vc1FlashFile.h"
#include "platform/sys/WholeFile.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

struct LineCase {
  const char* Name;
  uint8_t DeviceType;  // 0 VC1 (serial), 1 VC2 (USB), 3 AFE (USB)
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }
const LineCase kLines[] = {{"Vc1", kDeviceVc1}, {"Vc2", kDeviceVc2Usb}, {"Afe", kDeviceAfe}};

// What the test reads and presses in either firmware window.
struct FirmwareWindow {
  TBitBtn* Prog = nullptr;
  TBitBtn* Load = nullptr;
  TPanel* Line2 = nullptr;
  UnicodeString Success;
};
bool Take(TForm& f, FirmwareWindow& w) {
  if (auto* v = dynamic_cast<TVC1Form_FlashSH*>(&f)) {
    w = {v->BitBtn_prog, v->BitBtn_load, v->Panel_riga_2, Vc1FlashText(V1F_SUCCESS)};
    return true;
  }
  if (auto* d = dynamic_cast<TDevForm_FlashRX*>(&f)) {
    w = {d->BitBtn_prog, d->BitBtn_load, d->Panel_riga_2, DevFlashText(DFT_SUCCESS)};
    return true;
  }
  return false;
}

class FirmwareFileTest : public ProgramWalkTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  void SetUp() override {
    ProgramWalkTest::SetUp();
    flashtest::RandomKey(container_);
    flashtest::RandomKey(firmware_);
  }
  void TearDown() override {
    DeleteFileW(FirmwareKeyFilePath());
    ProgramWalkTest::TearDown();
  }

  void WriteKeys(unsigned mode = 0600) { flashtest::WriteFirmwareKeyFile(container_, firmware_, mode); }

  // The line's program started with its simulated drive present but not
  // connected (its port or device chosen in the frame), and a container of
  // `records_` records for that drive written with this test's keys.
  UnicodeString StartLineWithContainer(uint8_t deviceType) {
    // A second start replaces the program first, then its drives.
    EndProgramAndVc1Drive();
    sim_.reset();
    std::vector<uint8_t> bytes;
    if (deviceType == kDeviceVc1) {
      vc1Sim_ = std::make_unique<simvc1::TSimVc1>();
      simvc1::Vc1Identity id;
      id.deviceCode = Vc1DeviceCodeTable[0];
      vc1Sim_->SetIdentity(id);
      vc1Sim_->SetLoader(true, false);
      EXPECT_TRUE(vc1Sim_->Start(kVc1Port));
      EXPECT_TRUE(OpenLine(kDeviceVc1));
      TComboBox* ports = VC1FrameMain->ComboBox_porta_com;
      for (int i = 0; i < ports->Items->Count(); ++i)
        if (ports->Items->Strings[i]() == L"ttyVC1SIM") UiTest::SelectComboItem(ports, i);
      std::vector<Vc1FlashRecord> r(records_);
      for (uint32_t i = 0; i < records_; ++i) {
        r[i].Address = 0x1000 + 128 * i;
        for (int k = 0; k < 128; ++k) r[i].Data[k] = static_cast<uint8_t>(i * 5 + k);
      }
      std::vector<uint8_t> h(128, 0);
      byteorder::PutBe32(h.data() + 64, Vc1DeviceCodeTable[0]);
      bytes = BuildVc1CdxBytes(r.data(), records_, h.data(), container_);
    } else {
      const bool afe = deviceType == kDeviceAfe;
      sim_ = std::make_unique<TSimVc2Drive>(afe ? SimLine::Afe : SimLine::Vc2);
      const uint32_t code = afe ? kAfeDeviceCode : 787600u;
      sim_->SetDeviceCode(code);
      sim_->SetHardwareVersion(2);
      EXPECT_TRUE(sim_->StartUsb());
      EXPECT_TRUE(OpenLine(deviceType));
      TComboBox* devices = afe ? AfeFrameMain->ComboBox_com : VC2FrameMain->ComboBox_com;
      EXPECT_TRUE(
          PumpUntil([&] { return devices->Items->GetCount() > 0 && devices->Items->Get(0) != L"- - - - -"; }, 5000));
      devices->ItemIndex = 0;
      bytes = flashtest::NumberedContainer(records_, code, 2, container_);
    }
    const UnicodeString path = GetAppHomeFolder() + L"/fw.cdx";
    EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
    return path;
  }

  // The records the simulated drive took.
  std::size_t Programmed(uint8_t deviceType) const {
    return deviceType == kDeviceVc1 ? vc1Sim_->LoaderRecords().size() : sim_->FirmwareRecords();
  }
  static UnicodeString Remembered(uint8_t deviceType) {
    return deviceType == kDeviceVc1 ? Vc1FirmwarePath() : DevFirmwarePath();
  }

  // The firmware window opened from the main menu, shown to `inside`, then closed.
  void InFirmwareWindow(const std::function<void(FirmwareWindow&)>& inside) {
    bool shown = false;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      FirmwareWindow w;
      if (!shown && Take(f, w)) {
        shown = true;
        UiTest::ProcessMessagesFor(50);
        inside(w);
      }
      f.ModalResult = mrCancel;
    });
    UiTest::ClickMenu(form_->Menu_FlashWrite);
    UiTest::ProcessMessages();
    EXPECT_TRUE(shown) << "the firmware window opened from its menu item";
  }

  uint32_t records_ = 4;
  uint8_t container_[16];
  uint8_t firmware_[16];
};

// The key file at the opening: missing, or readable by other users.
struct KeyFault {
  const char* Name;
  KeyFileStatus Status;
};
const KeyFault kKeyFaults[] = {{"missing", KeyFileStatus::Missing}, {"open to others", KeyFileStatus::OpenToOthers}};

TEST_P(FirmwareFileTest, AContainerKeptForItsKeyFileIsToldAtTheStartAndProgrammedOnceTheKeyIsBack) {
  const uint8_t line = GetParam().DeviceType;
  for (const KeyFault& fault : kKeyFaults) {
    SCOPED_TRACE(fault.Name);
    WriteKeys();
    const UnicodeString path = StartLineWithContainer(line);
    // Chosen with the window's "..." button while the key file is there.
    UiTest::SetDialogHook([path](TCommonDialog& d) {
      static_cast<TOpenDialog&>(d).FileName = path;
      return true;
    });
    InFirmwareWindow([](FirmwareWindow& w) { UiTest::Click(w.Load); });
    UiTest::SetDialogHook([](TCommonDialog&) { return false; });
    ASSERT_EQ(Remembered(line), path);

    if (fault.Status == KeyFileStatus::Missing)
      DeleteFileW(FirmwareKeyFilePath());
    else
      WriteKeys(0644);
    UiTest::MessageBoxRecorder boxes;
    bool enabled = false, programmed = false;
    std::vector<UnicodeString> atStart;
    InFirmwareWindow([&](FirmwareWindow& w) {
      EXPECT_EQ(boxes.Count(), 0) << "the opening says nothing";
      EXPECT_EQ(Remembered(line), path) << "kept at the opening";
      if (Remembered(line) != path) return;
      enabled = w.Prog->Enabled();
      UiTest::Click(w.Prog);
      UiTest::ProcessMessagesFor(200);
      atStart = boxes.Texts();
      EXPECT_EQ(Programmed(line), 0u);
      EXPECT_EQ(Remembered(line), path) << "kept after the start";
      // The key file back: the same start programs the container.
      WriteKeys();
      boxes.Clear();
      UiTest::Click(w.Prog);
      programmed = PumpUntil([&] { return w.Line2->Caption() == w.Success; }, 20000);
      PumpUntil([&] { return w.Prog->Enabled(); }, 5000);
    });
    EXPECT_TRUE(enabled) << "the program button starts a container kept for its key file";
    EXPECT_EQ(atStart, std::vector<UnicodeString>{FirmwareKeyFileMessage(fault.Status, FirmwareKeyFilePath())});
    EXPECT_TRUE(programmed);
    EXPECT_EQ(Programmed(line), records_);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text) : std::string());
    EXPECT_EQ(Remembered(line), path);
  }
}

TEST_P(FirmwareFileTest, AContainerChosenWhileItsKeyFileIsRefusedIsRememberedAndProgrammedOnceTheKeyIsBack) {
  const uint8_t line = GetParam().DeviceType;
  for (const KeyFault& fault : kKeyFaults) {
    SCOPED_TRACE(fault.Name);
    WriteKeys();
    const UnicodeString path = StartLineWithContainer(line);
    if (fault.Status == KeyFileStatus::Missing)
      DeleteFileW(FirmwareKeyFilePath());
    else
      WriteKeys(0644);
    // Chosen with the window's "..." button while the key file is refused.
    UiTest::SetDialogHook([path](TCommonDialog& d) {
      static_cast<TOpenDialog&>(d).FileName = path;
      return true;
    });
    UiTest::MessageBoxRecorder boxes;
    bool startable = false;
    InFirmwareWindow([&](FirmwareWindow& w) {
      UiTest::Click(w.Load);
      EXPECT_EQ(Remembered(line), path) << "remembered at the choice";
      // The window's and the frame's timers run (the file watch among them).
      startable = PumpUntil([&] { return w.Prog->Enabled(); }, 5000);
      UiTest::ProcessMessagesFor(400);
      EXPECT_EQ(Remembered(line), path) << "still remembered while the window is open";
    });
    UiTest::SetDialogHook([](TCommonDialog&) { return false; });
    EXPECT_EQ(boxes.Texts(), std::vector<UnicodeString>{FirmwareKeyFileMessage(fault.Status, FirmwareKeyFilePath())})
        << "the choice tells why the container is not loaded";
    EXPECT_TRUE(startable) << "the program button starts a container kept for its key file";
    ASSERT_EQ(Remembered(line), path) << "kept once the window closed";

    // The key file back: the window opened again programs the container.
    WriteKeys();
    boxes.Clear();
    bool programmed = false;
    InFirmwareWindow([&](FirmwareWindow& w) {
      EXPECT_EQ(Remembered(line), path) << "kept at the opening";
      UiTest::Click(w.Prog);
      programmed = PumpUntil([&] { return w.Line2->Caption() == w.Success; }, 20000);
      PumpUntil([&] { return w.Prog->Enabled(); }, 5000);
    });
    EXPECT_TRUE(programmed);
    EXPECT_EQ(Programmed(line), records_);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text) : std::string());
    EXPECT_EQ(Remembered(line), path);
  }
}

TEST_P(FirmwareFileTest, AnEmptyFileChosenAgainAndAgainIsToldOnceEachTime) {
  const uint8_t line = GetParam().DeviceType;
  ASSERT_TRUE(OpenLine(line));
  const UnicodeString path = GetAppHomeFolder() + L"/empty.mot";
  ASSERT_TRUE(WriteWholeFile(path, "", 0));
  UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = path;
    return true;
  });
  // Each box stays up for longer than the file watch's 301 ms while the
  // program's timers run, as a user reading it leaves it.
  std::vector<UnicodeString> texts;
  const UiTest::MessageBoxHook previous = UiTest::SetMessageBoxHook([&](const UiTest::MessageBoxCall& c) {
    texts.push_back(c.Text);
    UiTest::ProcessMessagesFor(350);
    return UiTest::DefaultAnswer(c.Flags);
  });
  std::vector<std::size_t> perChoice;
  InFirmwareWindow([&](FirmwareWindow& w) {
    for (int i = 0; i < 20; ++i) {
      const std::size_t before = texts.size();
      UiTest::Click(w.Load);
      UiTest::ProcessMessagesFor(20);
      perChoice.push_back(texts.size() - before);
    }
  });
  UiTest::SetMessageBoxHook(previous);
  EXPECT_EQ(perChoice, std::vector<std::size_t>(20, 1));
  for (const UnicodeString& t : texts) EXPECT_EQ(t, LangText(TXT_DATI_CORROTTI));
  EXPECT_EQ(Remembered(line), UnicodeString());
}

INSTANTIATE_TEST_SUITE_P(EveryLine, FirmwareFileTest, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

}  // namespace
