// A link that stops while an image read waits for the frame's take-in, on
// each line's main frame connected to its simulated drive, the frame busy
// (none of its ticks runs) from the connect button on, the connection's
// image read done and waiting:
//   - the drive silent until the link gives it up (USB after its failed
//     exchanges, Ethernet after its time-outs, the VC1 serial line after
//     its unanswered poll); once the drive answers again, a new connection
//     reads the image and the frame takes it;
//   - a firmware download run to its end from the firmware window, the
//     drive slow to answer after its restart.
// When the frame's ticks run again, the image read of the connection that
// stopped announces nothing: its flag stays clear, rather than set until
// the next connection starts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/Settings.h"
#include "flash/DevFlashFile.h"
#include "flash/FirmwareKeys.h"
#include "flash/Vc1FlashFile.h"
#include "flash/Vc1FlashLink.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/WholeFile.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/WaitUntil.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"

namespace {

// The VC2 and AFE link record (one for both lines).
bool Vc2AfeImageRead() { return LinkFlagTest(1, LF1_IMAGE_READ); }
bool Vc2AfeLinkUp() { return LinkFlagTest(0, LF0_LINK_UP); }
bool Vc2AfeOnline() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// The firmware download of the VC2 and AFE lines: one window, one engine
// for the boot loader over USB. A container of four records for the drive,
// and the drive that, back from its loader with the new firmware, takes its
// time to answer the program's identity request.
struct UsbDownload {
  static constexpr std::size_t kRecords = 4;
  static std::vector<uint8_t> Prepare(TSimVc2Drive& sim, uint32_t deviceCode, const uint8_t (&key)[16]) {
    sim.SetHardwareVersion(2);
    return flashtest::NumberedContainer(kRecords, deviceCode, 2, key);
  }
  static void RestartSlowly(TSimVc2Drive& sim, std::atomic<bool>& restarting) {
    sim.SetReplyHook([&sim, &restarting](const SimVc2Message& m, std::vector<std::vector<uint8_t>>& replies) {
      if (m.command == CMD_FW_CONTAINER && m.bytes.size() >= 3 && (m.bytes[2] & 0x0F) == 2 &&
          sim.FirmwareRecords() > 0)
        restarting = true;
      if (m.command == CMD_CONNECT && restarting) replies.clear();
    });
  }
  static bool TakeWindow(TForm& f, TBitBtn*& load, TBitBtn*& prog) {
    auto* w = dynamic_cast<TDevForm_FlashRX*>(&f);
    if (!w) return false;
    load = w->BitBtn_load;
    prog = w->BitBtn_prog;
    return true;
  }
  static bool Ended() { return (_VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashStatusFlags.load() & 0x10) != 0; }
};

// VC2 over USB, drive model 2.
struct Vc2UsbLine : Vc2FieldbusFrameTest {
  static constexpr const char* kName = "vc2_usb";
  static constexpr uint32_t kDeviceCode = 787600;  // model 2
  // The frame up and the drive chosen in its list, not connected.
  bool Choose(const UnicodeString& commandLine = L"") {
    sim_.SetDeviceCode(kDeviceCode);
    if (!sim_.StartUsb()) return false;
    Start(1, 2, commandLine);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    return true;
  }
  void ClickConnect() { UiTest::Click(Frame()->BitBtn_connect); }
  void Silence() { sim_.Drive().DropReplies(1u << 30); }
  void Answer() { sim_.Drive().ClearFaults(); }
  static ImageHandoff& Handoff() { return Vc2ImageHandoff(); }
  static bool ImageRead() { return Vc2AfeImageRead(); }
  static bool Linked() { return Vc2AfeLinkUp(); }
  static bool Online() { return Vc2AfeOnline(); }
  // The firmware download.
  std::vector<uint8_t> PrepareDownload(const uint8_t (&key)[16]) {
    return UsbDownload::Prepare(sim_, kDeviceCode, key);
  }
  void RestartSlowly() { UsbDownload::RestartSlowly(sim_, restarting_); }
  void RestartAtOnce() { sim_.SetReplyHook({}); }
  std::size_t Programmed() const { return sim_.FirmwareRecords(); }
  static constexpr std::size_t kRecords = UsbDownload::kRecords;
  static bool TakeWindow(TForm& f, TBitBtn*& load, TBitBtn*& prog) { return UsbDownload::TakeWindow(f, load, prog); }
  static bool DownloadEnded() { return UsbDownload::Ended(); }
  std::atomic<bool> restarting_{false};
};

// VC2 over USB, its drive taking a firmware download over the running
// link rather than through its boot loader.
struct Vc2OverLinkLine : Vc2UsbLine {
  static constexpr const char* kName = "vc2_usb_over_link";
  bool Choose(const UnicodeString& commandLine = L"") {
    sim_.SetIdentityFlags(0x28);  // Ethernet controller fitted, loader over the link
    return Vc2UsbLine::Choose(commandLine);
  }
};

// VC2 over Ethernet on loopback, found by the frame's search.
struct Vc2EthernetLine : Vc2UsbLine {
  static constexpr const char* kName = "vc2_ethernet";
  bool Choose() {
    if (!sim_.StartEthernet()) return false;
    NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
    NetConfig().DataPort.store(sim_.DataPort());
    // The frame, busy from the click on, has seen no answer when it ticks
    // again; it waits this bound's 20 s for one before it gives the drive
    // up, and a claim of the drive once it is back ends at its answer.
    NetConfig().ClaimWaitMs.store(4000);
    Start(2, 2, L"");
    TVC2FrameMain* f = Frame();
    if (!PumpUntil([&] {
          return f->ComboBox_com->Items->GetCount() > 0 && f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
        }))
      return false;
    f->ComboBox_com->ItemIndex = 0;
    return true;
  }
  // Its datagrams go unanswered.
  void Silence() { sim_.Drive().Disconnect(); }
  void Answer() { sim_.Drive().Reconnect(); }
};

// The AFE over USB, entered through the main form's line switch.
struct AfeLine : AfeUsbFrameTest {
  static constexpr const char* kName = "afe";
  static constexpr uint32_t kDeviceCode = kAfeDeviceCode;
  bool Choose(const UnicodeString& commandLine = L"") {
    sim_.SetDeviceCode(kDeviceCode);
    if (!sim_.StartUsb()) return false;
    _VxCm.CommandLine = commandLine;
    {
      UiTest::ModalAnswerer logo([](TForm& f) { f.ModalResult = mrOk; });
      if (!StartAfe()) return false;
    }
    TAfeFrameMain* f = AfeFrameMain;
    auto listed = [f] {
      return f->ComboBox_com->Items->GetCount() == 1 && f->ComboBox_com->Items->Get(0) != L"- - - - -";
    };
    if (!Pump(listed)) return false;
    f->ComboBox_com->ItemIndex = 0;
    return true;
  }
  void ClickConnect() { UiTest::Click(AfeFrameMain->BitBtn_connect); }
  void Silence() { sim_.Drive().DropReplies(1u << 30); }
  void Answer() { sim_.Drive().ClearFaults(); }
  static ImageHandoff& Handoff() { return AfeImageHandoff(); }
  static bool ImageRead() { return Vc2AfeImageRead(); }
  static bool Linked() { return Vc2AfeLinkUp(); }
  static bool Online() { return Vc2AfeOnline(); }
  // The firmware download.
  std::vector<uint8_t> PrepareDownload(const uint8_t (&key)[16]) {
    return UsbDownload::Prepare(sim_, kDeviceCode, key);
  }
  void RestartSlowly() { UsbDownload::RestartSlowly(sim_, restarting_); }
  void RestartAtOnce() { sim_.SetReplyHook({}); }
  std::size_t Programmed() const { return sim_.FirmwareRecords(); }
  static constexpr std::size_t kRecords = UsbDownload::kRecords;
  static bool TakeWindow(TForm& f, TBitBtn*& load, TBitBtn*& prog) { return UsbDownload::TakeWindow(f, load, prog); }
  static bool DownloadEnded() { return UsbDownload::Ended(); }
  std::atomic<bool> restarting_{false};
};

// The VC1 over its serial line, drive model 0.
struct Vc1Line : vc1frame::Vc1FrameTest {
  static constexpr const char* kName = "vc1";
  bool Choose(const UnicodeString& commandLine = L"") {
    TVC1FrameMain* f = Open(0, commandLine);
    if (!f) return false;
    for (int i = 0; i < f->ComboBox_porta_com->Items->Count(); ++i)
      if (f->ComboBox_porta_com->Items->Strings[i]() == L"ttyVC1SIM") UiTest::SelectComboItem(f->ComboBox_porta_com, i);
    return f->ComboBox_porta_com->ItemIndex >= 0;
  }
  void ClickConnect() { UiTest::Click(VC1FrameMain->BitBtn_connect); }
  void Silence() { sim->Drive().DropReplies(1u << 30); }
  void Answer() { sim->Drive().ClearFaults(); }
  static ImageHandoff& Handoff() { return Vc1ImageHandoff(); }
  static bool ImageRead() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_IMAGE_READ) != 0; }
  static bool Linked() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
  static bool Online() { return ImageValid(); }
  // The firmware download: a drive with a boot loader, running its
  // application, and a container of four records for it; back from its
  // loader (the second end frame) with the new firmware, the drive takes
  // its time to answer the program's connect frames.
  static constexpr std::size_t kRecords = 4;
  std::vector<uint8_t> PrepareDownload(const uint8_t (&key)[16]) {
    simvc1::Vc1Identity id;
    id.deviceCode = Vc1DeviceCodeTable[0];
    sim->SetIdentity(id);
    sim->SetLoader(true, false);
    std::vector<Vc1FlashRecord> r(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
      r[i].Address = static_cast<uint32_t>(0x1000 + 128 * i);
      for (int k = 0; k < 128; ++k) r[i].Data[k] = static_cast<uint8_t>(i * 5 + k);
    }
    std::vector<uint8_t> header(128, 0);
    byteorder::PutBe32(header.data() + 64, Vc1DeviceCodeTable[0]);
    return BuildVc1CdxBytes(r.data(), static_cast<uint32_t>(kRecords), header.data(), key);
  }
  void RestartSlowly() {
    sim->SetSilence([this](const std::vector<uint8_t>& f) {
      if (f.size() > 2 && f[1] == simvc1::FW_CONTAINER && (f[2] & 0x0F) == 2) ++ends_;
      return f.size() > 1 && f[1] == simvc1::CONNECT && ends_.load() >= 2;
    });
  }
  void RestartAtOnce() { sim->SetSilence({}); }
  std::size_t Programmed() const { return sim->LoaderRecords().size(); }
  static bool TakeWindow(TForm& f, TBitBtn*& load, TBitBtn*& prog) {
    auto* w = dynamic_cast<TVC1Form_FlashSH*>(&f);
    if (!w) return false;
    load = w->BitBtn_load;
    prog = w->BitBtn_prog;
    return true;
  }
  static bool DownloadEnded() {
    return _VC1.Link.LinkMode.load() == 1 && (_VC1.Vc1FlashData.FlashStatusBits.load() & VC1_FS_WRITTEN) != 0;
  }
  std::atomic<int> ends_{0};
};

template <class Line>
class LinkStopLinesTest : public Line {};

using Lines = ::testing::Types<Vc2UsbLine, Vc2EthernetLine, AfeLine, Vc1Line>;
TYPED_TEST_SUITE(LinkStopLinesTest, Lines, LineTypeName);

TYPED_TEST(LinkStopLinesTest, AnImageReadWaitingWhenTheDriveIsLostIsNeverAnnounced) {
  using L = TypeParam;
  UiTest::MessageBoxRecorder boxes;  // whatever the frame says of the lost drive
  ASSERT_TRUE(this->Choose());
  // A user's moment before the click: the frame's ticks run and take the
  // link's writes in from now on.
  UiTest::ProcessMessagesFor(300);
  this->ClickConnect();
  // No tick of the frame runs from here: the connection's image read waits.
  ASSERT_TRUE(WaitUntil([] { return L::Handoff().Waiting(); }, 15000)) << "the connection's image read is done";
  ASSERT_TRUE(L::Linked());
  this->Silence();
  ASSERT_TRUE(WaitUntil([] { return !L::Linked(); }, 15000)) << "the link gave the drive up";

  // The frame's ticks again, the drive still away.
  bool announced = false;
  PumpUntil(
      [&] {
        announced = announced || L::ImageRead();
        return false;
      },
      500);
  EXPECT_FALSE(announced) << "the image read of the lost connection set its flag";
  EXPECT_FALSE(L::Handoff().Waiting());
  EXPECT_FALSE(L::Online());

  // The drive back: a new connection, its own image read taken in.
  this->Answer();
  EXPECT_TRUE(PumpUntil([] { return L::Online(); }, 20000)) << "connected again";
}

// A firmware download on each line's loader (the VC2 and AFE boot loader
// over USB, the VC2 drive that takes it over the running link, the VC1
// boot loader over its serial line): the window opened from the main menu,
// a container for the drive chosen with its "..." button, then the frame's
// connect button and, the connection's image read waiting, the window's
// program button, the frame busy all along. The drive, back from its loader
// with the new firmware, takes its time to answer again. When the frame's
// ticks run again, the image read of the connection before the download
// announces nothing.
template <class Line>
class FirmwareEndLinesTest : public Line {};

using LoaderLines = ::testing::Types<Vc2UsbLine, Vc2OverLinkLine, AfeLine, Vc1Line>;
TYPED_TEST_SUITE(FirmwareEndLinesTest, LoaderLines, LineTypeName);

TYPED_TEST(FirmwareEndLinesTest, AnImageReadWaitingWhenTheDownloadEndsIsNeverAnnounced) {
  using L = TypeParam;
  uint8_t containerKey[16], firmwareKey[16];
  flashtest::RandomKey(containerKey);
  flashtest::RandomKey(firmwareKey);
  flashtest::WriteFirmwareKeyFile(containerKey, firmwareKey);
  const std::vector<uint8_t> bytes = this->PrepareDownload(containerKey);
  ASSERT_TRUE(this->Choose(L"-W"));  // the firmware window's menu item
  const UnicodeString path = GetAppHomeFolder() + L"/fw.cdx";
  ASSERT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
  UiTest::ProcessMessagesFor(300);
  this->RestartSlowly();

  UiTest::MessageBoxRecorder boxes;
  UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = path;
    return true;
  });
  bool shown = false, waited = false, ended = false, announced = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    TBitBtn* load = nullptr;
    TBitBtn* prog = nullptr;
    if (!shown && L::TakeWindow(f, load, prog)) {
      shown = true;
      UiTest::Click(load);
      // No tick of the frame runs from the connect button to the end of
      // the download.
      this->ClickConnect();
      waited = WaitUntil([] { return L::Handoff().Waiting() && L::Linked(); }, 15000);
      if (waited) {
        UiTest::Click(prog);
        ended = WaitUntil([] { return L::DownloadEnded(); }, 30000);
      }
      PumpUntil(
          [&] {
            announced = announced || L::ImageRead();
            return false;
          },
          500);
    }
    f.ModalResult = mrCancel;
  });
  UiTest::ClickMenu(this->form_->Menu_FlashWrite);
  UiTest::SetDialogHook([](TCommonDialog&) { return false; });
  this->RestartAtOnce();
  ASSERT_TRUE(shown) << "the firmware window opened from its menu item";
  ASSERT_TRUE(waited) << "the connection's image read is done";
  ASSERT_TRUE(ended) << "the download ended";
  EXPECT_EQ(this->Programmed(), L::kRecords);
  EXPECT_FALSE(announced) << "the image read of the connection before the download set its flag";
}

}  // namespace
