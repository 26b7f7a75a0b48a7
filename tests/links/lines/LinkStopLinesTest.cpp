// A link that stops while an image read waits for the frame's take-in, on
// each line's main frame connected to its simulated drive: the frame busy
// (none of its ticks runs) from the connect button on, the connection's
// image read done and waiting, then the drive silent until the link gives
// it up (USB after its failed exchanges, Ethernet after its time-outs, the
// VC1 serial line after its unanswered poll). When the frame's ticks run
// again, the image read of the connection that was lost announces nothing:
// its flag stays clear while the drive is away, rather than staying set
// until the next connection starts. Once the drive answers again, a new
// connection reads the image and the frame takes it.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/Settings.h"
#include "links/ImageHandoff.h"
#include "links/LinkMessage.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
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

// VC2 over USB, drive model 2.
struct Vc2UsbLine : Vc2FieldbusFrameTest {
  static constexpr const char* kName = "vc2_usb";
  // The frame up and the drive chosen in its list, not connected.
  bool Choose() {
    sim_.SetDeviceCode(DeviceCodeOf(2));
    if (!sim_.StartUsb()) return false;
    Start(1, 2, L"");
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
  bool Choose() {
    if (!sim_.StartUsb()) return false;
    _VxCm.CommandLine = L"";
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
};

// The VC1 over its serial line, drive model 0.
struct Vc1Line : vc1frame::Vc1FrameTest {
  static constexpr const char* kName = "vc1";
  bool Choose() {
    TVC1FrameMain* f = Open(0, L"");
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

}  // namespace
