// The AFE frame's remote row and pictures, reached as the program reaches
// them: the main form switched to the AFE line with a developer switch on
// the command line, the frame's Timer_com ticks and its toolbar buttons.
// The link is stood in for by its flags and the send queue, which the test
// empties between ticks as the link thread does; the end-to-end case runs
// against the simulated AFE over the USB layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/main/logic/AfeRemoteRules.h"
#include "afe/pages/AfePowerCommand.h"
#include "core/AfeLiveValues.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/PaintCounter.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/CoreMessageLog.h"
#include "tests/support/LinkStates.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/QueuedSends.h"

namespace {

using namespace queuedsends;

const std::vector<Sent> kTakeOver = {Proc(2, 0), Write(0), Proc(3, 0)};
const std::vector<Sent> kGiveBack = {Proc(2, 1), Write(0), Proc(3, 0)};

class AfeRemoteControlTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    UsbClearDeviceLost();
  }
  void TearDown() override {
    DrvClearQueue();
    StopFrame(connected_);
    _VxCm.VirtualInputWord = 0;
    _VxCm.CommandLine = L"";
    AfeFrameTest::TearDown();
  }

  // The frame started with the command line, its timers stopped (the test
  // ticks Timer_com itself), a link in normal communication with a
  // compatible drive.
  TAfeFrameMain* StartLinked(const wchar_t* commandLine = L"-Y") {
    _VxCm.CommandLine = commandLine;
    TAfeFrameMain* f = StartAfe();
    if (!f) return nullptr;
    f->Timer_com->Enabled = false;
    f->Timer_ctrl->Enabled = false;
    DrvClearQueue();
    LinkInNormalCom();
    return f;
  }
  static void SetStatus(uint32_t at, uint16_t v) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    byteorder::PutLe16(_AFE._AfeApp.Status.Bytes + at, v);
  }
  static void SetAlarms(uint32_t word) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    byteorder::PutLe32(_AFE._AfeApp.Status.Bytes + 4, word);
  }
  static void NotOurs(bool on) { SetStatus(8, on ? 0x0200 : 0); }
  // Image 0 and its read-back copy, as after a read of the drive.
  static void SetImage(uint32_t at, uint16_t v) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    byteorder::PutLe16(_AFE.DriveImage[0] + at, v);
    byteorder::PutLe16(_AFE.DriveImage[4] + at, v);
  }
  static void Source(uint16_t cs) {
    _VxCm._DrvAfeCm.ControlSource[0] = cs;
    SetImage(94, cs);
  }
  void Tick(std::vector<Sent>& sent, FakeTickClock& clock) {
    AfeFrameMain->Timer_comTimer(nullptr);
    Drain(sent);
    clock.Advance(20);
  }
  // The remote button pressed with the drive already under the program's
  // control, so that no take-over is pending.
  void RemoteOn(FakeTickClock& clock) {
    NotOurs(false);
    std::vector<Sent> sent;
    Tick(sent, clock);
    if (!AfeFrameMain->SpeedButton_bus_remote->Down()) UiTest::Click(AfeFrameMain->SpeedButton_bus_remote);
    Tick(sent, clock);
  }

  // Writes of the control word the drive took with bit 0 ("Power On") set.
  std::size_t PowerWrites() const {
    std::size_t n = 0;
    for (const SimVc2Message& m : sim_.Received(CMD_WRITE_VAR)) {
      if (m.bytes.size() < 10 || !(m.bytes[6] & 1)) continue;
      TSimVc2Drive::VarRef ref;
      const uint16_t key = static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8);
      n += sim_.ResolveVariable(m.bytes[5] & 7, key, m.bytes[4], ref) && ref.live && ref.offset == kAfeLiveControlWord;
    }
    return n;
  }

  // The simulated AFE on USB, the frame started with the developer switch
  // and connected to it from its port list; null when a step failed.
  TAfeFrameMain* ConnectSim() {
    if (!sim_.StartUsb()) return nullptr;
    _VxCm.CommandLine = L"-Y";
    TAfeFrameMain* f = StartAfe();
    if (!f) return nullptr;
    if (!PumpUntil([f] { return f->ComboBox_com->Items->GetCount() >= 1 && f->ComboBox_com->Items->Get(0) != L"- - - - -"; },
                   5000))
      return nullptr;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    connected_ = true;
    if (!PumpUntil([f] { return LinkFlagTest(1, LF1_NORMAL_COM) && f->SpeedButton_bus_remote->Enabled(); }))
      return nullptr;
    return f;
  }
  // The simulated AFE under the program's remote control on `source`
  // (image 94), the frame connected to it and its remote button down;
  // null when a step failed.
  TAfeFrameMain* ConnectRemote(uint16_t source) {
    sim_.SetStatusBit(9, 1, true);
    sim_.SetRemoteAccept(true);
    sim_.SetImageU16(94, source);
    TAfeFrameMain* f = ConnectSim();
    if (!f || !PumpUntil([source] { return _VxCm._DrvAfeCm.ControlSource[0] == source; })) return nullptr;
    UiTest::Click(f->SpeedButton_bus_remote);
    return PumpUntil([f] { return f->SpeedButton_bus_power->Enabled(); }) ? f : nullptr;
  }
  // The drive reports `source` (a modal answerer closes the transfer
  // window); true once the frame follows it with the remote button down.
  bool DriveGoesTo(TAfeFrameMain* f, uint16_t source) {
    sim_.SetImageU16(94, source);
    if (!PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[0] == source && LinkFlagTest(1, LF1_NORMAL_COM); }))
      return false;
    if (!f->SpeedButton_bus_remote->Down()) UiTest::Click(f->SpeedButton_bus_remote);
    return PumpUntil([f] { return f->SpeedButton_bus_power->Enabled(); });
  }

  TSimVc2Drive sim_{SimLine::Afe};
  bool connected_ = false;
};

TEST_F(AfeRemoteControlTest, TheRemoteButtonNeedsTheRemoteAccessBit) {
  struct Case {
    const wchar_t* commandLine;
    bool enabled;
  } cases[] = {{L"", false}, {L"-Y", true}, {L"-W", true}, {L"-Y ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.commandLine));
    TAfeFrameMain* f = StartLinked(c.commandLine);
    ASSERT_NE(f, nullptr);
    FakeTickClock clock(1000);
    std::vector<Sent> sent;
    NotOurs(true);
    for (int i = 0; i < 5; ++i) Tick(sent, clock);
    EXPECT_EQ(f->SpeedButton_bus_remote->Enabled(), c.enabled);
    // A disabled button cannot be pressed: nothing is asked of the drive.
    UiTest::Click(f->SpeedButton_bus_remote);
    for (int i = 0; i < 5; ++i) Tick(sent, clock);
    EXPECT_EQ(sent.empty(), !c.enabled);
    f->Shutdown();
    delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
  }
}

TEST_F(AfeRemoteControlTest, TakeOverAndGiveBackAreAskedOnceAtATimeUntilTheStateWordAgrees) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(2);  // CANopen: the control word has its address on the drive
  FakeTickClock clock(20000);
  std::vector<Sent> sent;
  NotOurs(true);
  Tick(sent, clock);
  ASSERT_TRUE(f->SpeedButton_bus_remote->Enabled());
  EXPECT_TRUE(sent.empty());
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(f->SpeedButton_bus_remote->Down());
  // The press itself clears the power and reset bits of the control word.
  EXPECT_EQ(Drain(sent), std::vector<Sent>{Write(0)});
  // One second of ticks against a drive that has not taken it yet: each
  // tick queues at most one set, and a set every answer time at most.
  std::vector<std::vector<Sent>> perTick;
  for (int i = 0; i < 50; ++i) {
    f->Timer_comTimer(nullptr);
    perTick.push_back(Drain(sent));
    clock.Advance(20);
  }
  EXPECT_EQ(perTick[0], kTakeOver);
  std::size_t sets = 0;
  for (const auto& t : perTick) {
    EXPECT_TRUE(t.empty() || t == kTakeOver);
    sets += !t.empty();
  }
  EXPECT_EQ(sets, 2u);
  // The drive takes it: nothing more, ever.
  NotOurs(false);
  sent.clear();
  for (int i = 0; i < 100; ++i) Tick(sent, clock);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(f->SpeedButton_bus_power->Enabled());  // the power and reset buttons act

  // Released: given back until the drive shows bit 9 again, then nothing.
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_FALSE(f->SpeedButton_bus_remote->Down());
  DrvClearQueue();
  sent.clear();
  for (int i = 0; i < 50; ++i) Tick(sent, clock);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::vector<Sent>(sent.begin(), sent.begin() + 3), kGiveBack);
  EXPECT_LE(sent.size(), 6u);
  EXPECT_FALSE(f->SpeedButton_bus_power->Enabled());
  NotOurs(true);
  sent.clear();
  for (int i = 0; i < 100; ++i) Tick(sent, clock);
  EXPECT_TRUE(sent.empty());
}

TEST_F(AfeRemoteControlTest, ARequestStillInTheQueueIsNotRepeated) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(3);
  FakeTickClock clock(20000);
  NotOurs(true);
  f->Timer_comTimer(nullptr);
  UiTest::Click(f->SpeedButton_bus_remote);
  for (int i = 0; i < 150; ++i) {  // three seconds; the link sends nothing
    f->Timer_comTimer(nullptr);
    clock.Advance(20);
  }
  // The press's own control-word write and the take-over's merge into one.
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0), Proc(2, 0), Proc(3, 0)}));
}

TEST_F(AfeRemoteControlTest, ForcingButtonsForceTheirInput) {
  InstallCoreMessageLog();
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(0);
  FakeTickClock clock(20000);
  // The take-over under I/O: the control word has no address on the drive
  // and stays out, without a notice to the user.
  NotOurs(true);
  std::vector<Sent> takeOver;
  Tick(takeOver, clock);
  UiTest::Click(f->SpeedButton_bus_remote);
  Tick(takeOver, clock);
  EXPECT_EQ(takeOver, (std::vector<Sent>{Proc(2, 0), Proc(3, 0)}));
  EXPECT_TRUE(CoreMessages().empty());
  RemoteOn(clock);
  ASSERT_TRUE(f->SpeedButton_io_I[10]->Enabled());
  std::vector<Sent> sent;
  UiTest::Click(f->SpeedButton_io_I[10]);
  EXPECT_EQ(Drain(sent), (std::vector<Sent>{Proc(3, 0x0400)}));
  UiTest::Click(f->SpeedButton_io_I[2]);
  EXPECT_EQ(Drain(sent), (std::vector<Sent>{Proc(3, 0x0404)}));
  UiTest::Click(f->SpeedButton_io_I[10]);
  EXPECT_EQ(Drain(sent), (std::vector<Sent>{Proc(3, 0x0004)}));
  // Remote off: every forcing button goes up and is disabled; the give-back
  // clears the forced inputs in the drive.
  UiTest::Click(f->SpeedButton_bus_remote);
  NotOurs(false);
  Tick(sent, clock);
  EXPECT_FALSE(f->SpeedButton_io_I[2]->Down());
  EXPECT_FALSE(f->SpeedButton_io_I[2]->Enabled());
  EXPECT_EQ(_VxCm.VirtualInputWord, 0);
  EXPECT_EQ(Drain(sent), std::vector<Sent>{});
  EXPECT_EQ(sent.back(), Proc(3, 0));
}

TEST_F(AfeRemoteControlTest, AFaultReleasesThePowerCommand) {
  struct Case {
    const char* name;
    uint16_t cs;
    uint32_t alarms;
    uint16_t modbusInput0;  // function of Modbus input 0
    bool released;
  } cases[] = {
      {"fieldbus, fault", 2, 0x00000004, 0, true},
      {"fieldbus, fault bit 21", 4, 0x00200000, 0, true},
      {"fieldbus, grid voltage fault is not one of them", 2, 0x00000010, 0, false},
      {"fieldbus, under-voltage", 3, 0x00000800, 0, false},
      {"Modbus with a Power input", 1, 0x00000004, 1, true},
      {"Modbus with a Pw/Res input", 1, 0x00000004, 3, false},
  };
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  FakeTickClock clock(20000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source(c.cs);
    SetImage(2154, c.modbusInput0);
    SetAlarms(0);
    if (!f->SpeedButton_bus_remote->Down()) RemoteOn(clock);
    std::vector<Sent> sent;
    Tick(sent, clock);
    ASSERT_TRUE(f->SpeedButton_bus_power->Enabled());
    if (!f->SpeedButton_bus_power->Down()) UiTest::Click(f->SpeedButton_bus_power);
    ASSERT_TRUE(f->SpeedButton_bus_power->Down());
    ASSERT_TRUE(AfeMainFrameFlags() & kAfeMffPower);
    SetAlarms(c.alarms);
    Tick(sent, clock);
    EXPECT_EQ(f->SpeedButton_bus_power->Down(), !c.released);
    EXPECT_EQ((AfeMainFrameFlags() & kAfeMffPower) != 0, !c.released);
  }
}

// The power button forces input 0 only while the I2t test page has the
// drive's I2t test on; released, it takes the forcing back.
TEST_F(AfeRemoteControlTest, ThePowerButtonForcesInputZeroOnlyDuringTheI2tTest) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(2);
  FakeTickClock clock(20000);
  RemoteOn(clock);
  std::vector<Sent> sent;
  Drain(sent);
  AfeLayer().I2tTestEnable.store(0);
  UiTest::Click(f->SpeedButton_bus_power);
  EXPECT_EQ(Drain(sent), std::vector<Sent>{});
  EXPECT_TRUE(AfeMainFrameFlags() & kAfeMffPower);
  UiTest::Click(f->SpeedButton_bus_power);
  EXPECT_FALSE(AfeMainFrameFlags() & kAfeMffPower);
  Drain(sent);
  AfeLayer().I2tTestEnable.store(1);
  UiTest::Click(f->SpeedButton_bus_power);
  EXPECT_EQ(Drain(sent), (std::vector<Sent>{Proc(3, 0x0001)}));
  UiTest::Click(f->SpeedButton_bus_power);
  EXPECT_EQ(Drain(sent), (std::vector<Sent>{Proc(3, 0x0000)}));
  AfeLayer().I2tTestEnable.store(0);
}

TEST_F(AfeRemoteControlTest, UnderIoAFaultReleasesAForcedPowerInputOfTheTerminals) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(0);
  // Power on terminal input 4; the Modbus map names input 1, which has no
  // say under I/O control.
  for (unsigned n = 0; n < 11; ++n) {
    SetImage(162 + 2 * n, n == 4 ? 1 : 0);
    SetImage(2154 + 2 * n, n == 1 ? 1 : 0);
  }
  FakeTickClock clock(20000);
  RemoteOn(clock);
  std::vector<Sent> sent;
  UiTest::Click(f->SpeedButton_io_I[4]);
  UiTest::Click(f->SpeedButton_io_I[1]);
  Drain(sent);
  ASSERT_EQ(_VxCm.VirtualInputWord, 0x0012);
  SetAlarms(0x00000100);
  Tick(sent, clock);
  EXPECT_FALSE(f->SpeedButton_io_I[4]->Down());
  EXPECT_TRUE(f->SpeedButton_io_I[1]->Down());
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0002);
  EXPECT_EQ(sent.back(), Proc(3, 0x0002));
  // Once released it stays so: no further sends while the fault lasts.
  sent.clear();
  for (int i = 0; i < 10; ++i) Tick(sent, clock);
  EXPECT_TRUE(sent.empty());
}

// After a read of the drive's image the remote row shows the toolbar of
// its ControlSource with the functions of its inputs.
TEST_F(AfeRemoteControlTest, TheRemoteRowFollowsTheControlSourceAfterARead) {
  struct Case {
    const char* name;
    uint16_t cs;
    unsigned input;
    uint16_t code;  // Modbus function of that input (I/O: terminal function)
    bool io, resetVisible;
    const wchar_t *power, *reset, *forcing;
  } cases[] = {
      {"I/O", 0, 3, 3, true, false, nullptr, nullptr, L"[I.3] Reset"},
      {"Modbus Pw/Res", 1, 6, 3, false, false, L"[I.6] Pw/Res", nullptr, nullptr},
      {"Modbus Power", 1, 2, 1, false, true, L"[I.2] Power On", L"Reset", nullptr},
      {"CANopen", 2, 0, 0, false, true, L"Power On", L"Reset", nullptr},
  };
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Settings.UiLanguage = 1;
  FakeTickClock clock(20000);
  std::vector<Sent> sent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned n = 0; n < 11; ++n) {
      SetImage(162 + 2 * n, c.cs == 0 && n == c.input ? c.code : 0);
      SetImage(2154 + 2 * n, c.cs == 1 && n == c.input ? c.code : 0);
    }
    SetImage(94, c.cs);
    LinkFlagSet(1, LF1_IMAGE_READ);  // the link has read the whole image
    Tick(sent, clock);
    Tick(sent, clock);
    EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[0], c.cs);
    EXPECT_EQ(f->ToolBar_io_power_operational->Visible(), c.io);
    EXPECT_EQ(f->ToolBar_bus_power_operational->Visible(), !c.io);
    if (c.io) {
      EXPECT_EQ(std::wstring(f->SpeedButton_io_I[c.input]->Caption()), c.forcing);
      EXPECT_EQ(std::wstring(f->SpeedButton_io_I[0]->Caption()), L"[I.0] ---");
      continue;
    }
    EXPECT_EQ(std::wstring(f->SpeedButton_bus_power->Caption()), c.power);
    EXPECT_EQ(f->BitBtn_bus_reset_alarm->Visible(), c.resetVisible);
    if (c.resetVisible) {
      EXPECT_EQ(std::wstring(f->BitBtn_bus_reset_alarm->Caption()), c.reset);
      EXPECT_EQ(f->BitBtn_bus_reset_alarm->Left(),
                f->SpeedButton_bus_power->Left() + f->SpeedButton_bus_power->Width());
    }
  }
}

TEST_F(AfeRemoteControlTest, ThePicturesShowElevenInputLampsAndSevenOutputLampsFromTheStatus) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(0);
  SetImage(224, 0x000E);  // inputs 8..10 fitted as digital inputs
  for (unsigned n = 0; n < 11; ++n) SetImage(162 + 2 * n, n == 0 ? 1 : n == 5 ? 3 : 0);
  for (unsigned n = 0; n < 7; ++n) SetImage(274 + 2 * n, n == 1 ? 1 : n == 2 ? 2 : 0);
  FakeTickClock clock(20000);
  std::vector<Sent> sent;
  const IoImageLayout in = f->InputLayout, out = f->OutputLayout;
  ASSERT_GT(in.RowHeight, 0);
  EXPECT_EQ(f->Image_Input->Picture->GetBitmap()->GetHeight(), 11 * in.RowHeight + 1);
  EXPECT_EQ(f->Image_Output->Picture->GetBitmap()->GetHeight(), 7 * out.RowHeight + 1);
  // The centre of lamp n and a point of its outer ring.
  auto lamp = [](TImage* image, const IoImageLayout& lay, unsigned n, bool ring) {
    const int right = lay.ImageWidth - 1;
    const int left = right - lay.RowHeight + 1;
    const int y = static_cast<int>(n) * lay.RowHeight + lay.RowHeight / 2;
    return static_cast<uint32_t>(image->GetCanvas()->GetPixel(ring ? left + 2 : (left + right - 1) / 2, y));
  };
  struct Case {
    uint16_t inputs, forced;
    uint8_t outputs;
  } cases[] = {{0x0000, 0x0000, 0x00}, {0x07FF, 0x0000, 0x7F}, {0x0021, 0x0401, 0x06}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputs);
    SetStatus(28, c.inputs);
    SetStatus(30, c.forced);
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      _AFE._AfeApp.Status.Bytes[2] = c.outputs;
    }
    Tick(sent, clock);
    for (unsigned n = 0; n < 11; ++n) {
      const bool on = (c.inputs >> n) & 1;
      const uint32_t colour = !on ? 0x808080 : n == 0 ? 0x4080FF : n == 5 ? 0x00FF00 : 0x808080;
      EXPECT_EQ(lamp(f->Image_Input, in, n, false), colour) << "input " << n;
      if ((c.forced >> n) & 1) {
        EXPECT_EQ(lamp(f->Image_Input, in, n, true), 0x0000FFu) << "forced " << n;
      }
    }
    for (unsigned n = 0; n < 7; ++n) {
      const bool on = (c.outputs >> n) & 1;
      const uint32_t colour = !on ? 0x808080 : n == 2 ? 0x0000FF : 0x00FF00;
      EXPECT_EQ(lamp(f->Image_Output, out, n, false), colour) << "output " << n;
    }
  }
}

// An input that changes draws its own row of the input picture again, not
// both pictures whole: the frame keeps what each row shows.
TEST_F(AfeRemoteControlTest, AChangedInputDrawsItsOwnRowOfThePictureAlone) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(0);
  SetImage(224, 0x000E);  // inputs 8..10 fitted as digital inputs
  for (unsigned n = 0; n < 11; ++n) SetImage(162 + 2 * n, 1);  // each input's lamp lights when on
  FakeTickClock clock(20000);
  std::vector<Sent> sent;
  SetStatus(28, 0);
  Tick(sent, clock);
  UiTest::ProcessMessagesFor(300);
  const IoImageLayout in = f->InputLayout;
  ASSERT_GT(in.RowHeight, 0);
  uint16_t inputs = 0;
  for (unsigned n : {0u, 1u, 4u, 9u}) {
    SCOPED_TRACE(n);
    UiTest::PaintCounter paints;
    inputs = static_cast<uint16_t>(inputs | (1u << n));
    SetStatus(28, inputs);
    Tick(sent, clock);
    UiTest::ProcessMessagesFor(100);
    if (n == 0) continue;  // the first change after the first drawing may draw more
    const std::vector<TRect> rects = paints.PaintedRectsOf(f->Image_Input);
    ASSERT_EQ(rects.size(), 1u) << paints.Describe();
    EXPECT_EQ(rects[0].Top, static_cast<int>(n) * in.RowHeight) << paints.Describe();
    EXPECT_LE(rects[0].Bottom - rects[0].Top, in.RowHeight) << paints.Describe();
    EXPECT_TRUE(paints.PaintedRectsOf(f->Image_Output).empty()) << paints.Describe();
  }
}

TEST_F(AfeRemoteControlTest, TheLanguageMenuRetextsTheFrameAndTheOpenAlarmWindow) {
  TAfeFrameMain* f = StartLinked();
  ASSERT_NE(f, nullptr);
  Source(0);
  SetImage(162, 1);  // terminal input 0: power on
  UiTest::Click(f->BitBtn_stato);
  ASSERT_NE(AfeForm_allarmi, nullptr);
  ASSERT_TRUE(AfeForm_allarmi->Visible());
  struct Case {
    TMenuItem* item;
    const wchar_t *remote, *inputs, *forcing0, *system, *close, *archive;
  } cases[] = {
      {form_->Menu_Inglese, L"Local control", L"Inputs", L"[I.0] Power", L"SYSTEM STATE", L"Close", L"&QRV archive"},
      {form_->Menu_Francese, L"Commande locale", L"Entrées", L"[I.0] Puissance", L"ÉTAT SYSTÈME", L"Fermer",
       L"&Archive QRV"},
      {form_->Menu_Italiano, L"Controllo locale", L"Ingressi", L"[I.0] Power", L"STATO SISTEMA", L"Chiudi",
       L"&Archivio QRV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.remote));
    UiTest::ClickMenu(c.item);
    UiTest::ProcessMessages();
    EXPECT_EQ(std::wstring(f->SpeedButton_bus_remote->Hint()), c.remote);
    EXPECT_EQ(std::wstring(f->GroupBox_Input->Caption()), c.inputs);
    EXPECT_EQ(std::wstring(f->SpeedButton_io_I[0]->Caption()), c.forcing0);
    EXPECT_EQ(std::wstring(AfeForm_allarmi->Caption()), c.system);
    EXPECT_EQ(std::wstring(AfeForm_allarmi->GroupBox_Allarme->Caption()), c.system);
    EXPECT_EQ(std::wstring(AfeForm_allarmi->BitBtn_chiudi->Caption()), c.close);
    EXPECT_EQ(std::wstring(form_->Menu_ArchivioDrive->Caption()), c.archive);
  }
}

TEST_F(AfeRemoteControlTest, EndToEndTheSimulatedAfeTakesControlAndGetsItBack) {
  sim_.SetStatusBit(9, 1, true);  // under its own control source
  sim_.SetRemoteAccept(true);
  TAfeFrameMain* f = ConnectSim();
  ASSERT_NE(f, nullptr);
  auto simRemote = [this] { return (sim_.Status()[9] & 0x02) == 0; };
  auto requests = [this](uint16_t value) {
    std::size_t n = 0;
    for (const SimVc2Message& m : sim_.Received())
      n += m.command == CMD_SET_PROC && m.bytes.size() >= 5 && m.bytes[2] == 2 &&
           (m.bytes[3] | m.bytes[4] << 8) == value;
    return n;
  };
  EXPECT_FALSE(simRemote());
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil(simRemote));
  // The frame sees it: the program controls the drive.
  EXPECT_TRUE(PumpUntil([] { return (AfeMainFrameFlags() & kAfeMffLocalControl) != 0; }));
  UiTest::ProcessMessagesFor(300);
  EXPECT_LE(requests(0), 2u);
  EXPECT_EQ(requests(1), 0u);
  // Released: the drive goes back to its own control, and the frame asks
  // nothing more.
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return !simRemote(); }));
  ASSERT_TRUE(PumpUntil([] { return (AfeMainFrameFlags() & kAfeMffLocalControl) == 0; }));
  UiTest::ProcessMessagesFor(100);
  const std::size_t takes = requests(0), gives = requests(1);
  EXPECT_GE(gives, 1u);
  UiTest::ProcessMessagesFor(1000);
  EXPECT_EQ(requests(0), takes);
  EXPECT_EQ(requests(1), gives);
}

// ---- the Modbus power command, run by Timer_com from the table the page
// library fills at start-up

class AfePowerCommandTest : public AfeRemoteControlTest {
 protected:
  // Under Modbus with the given Modbus input functions (2154 + 2n), the
  // remote button down and the power command installed as the program
  // installs it.
  TAfeFrameMain* StartModbus(const std::vector<uint16_t>& functions, FakeTickClock& clock) {
    TAfeFrameMain* f = StartLinked();
    if (!f) return nullptr;
    Source(1);
    for (std::size_t n = 0; n < 11; ++n)
      SetImage(2154 + 2 * static_cast<uint32_t>(n), n < functions.size() ? functions[n] : 0);
    SetStatus(8, 0);
    SetStatus(30, 0);
    SetAlarms(0);
    RemoteOn(clock);
    return f;
  }
  static uint16_t HostControlWord() {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    return byteorder::Le16(AfeControlWordField());
  }
  static std::size_t Count(const std::vector<Sent>& v, const Sent& s) {
    return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
  }
  // A reset pulse that starts now: what the cycles 800 ms and 801 ms later
  // sent, then what a cycle 2 s after those sent.
  struct PulseCycles {
    std::vector<Sent> at800, at801, later;
  };
  PulseCycles PulseEnd(TAfeFrameMain* f, FakeTickClock& clock) {
    PulseCycles c;
    AfeLayer().LastResetTick.store(GetTickCount());
    for (auto [ms, out] : {std::pair{800u, &c.at800}, std::pair{1u, &c.at801}, std::pair{2000u, &c.later}}) {
      clock.Advance(ms);
      f->Timer_comTimer(nullptr);
      Drain(*out);
    }
    return c;
  }
};

// Power through a forced "Power On" input: sent each cycle until the AFE
// reports it forced, then not again; a fault clears it, sends the word and
// drops the frame's power bits.
TEST_F(AfePowerCommandTest, APowerInputIsForcedUntilReportedAndAFaultReleasesIt) {
  FakeTickClock clock(50000);
  TAfeFrameMain* f = StartModbus({0, 0, 0, 1}, clock);
  ASSERT_NE(f, nullptr);
  UiTest::Click(f->SpeedButton_bus_power);
  ASSERT_TRUE(AfeMainFrameFlags() & kAfeMffPower);
  std::vector<Sent> sent;
  Tick(sent, clock);
  Tick(sent, clock);
  EXPECT_EQ(Count(sent, Proc(3, 0x0008)), 2u);
  SetStatus(30, 0x0008);  // the AFE holds input 3 forced
  sent.clear();
  for (int i = 0; i < 3; ++i) Tick(sent, clock);
  EXPECT_TRUE(sent.empty());
  SetStatus(8, kAfeStatusFault);
  Tick(sent, clock);
  EXPECT_EQ(sent, (std::vector<Sent>{Proc(3, 0)}));
  EXPECT_EQ(AfeMainFrameFlags() & 0x07, 0);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0);
}

// Reset through a forced "Fault reset" input whose polarity bit is set:
// the pulse the reset button started ends 801 ms after its tick, not at
// 800; with the polarity bit clear a clear bit is set instead.
TEST_F(AfePowerCommandTest, TheResetPulseEndsAfterMoreThan800Ms) {
  FakeTickClock clock(50000);
  TAfeFrameMain* f = StartModbus({0, 0, 0, 0, 0, 2}, clock);
  ASSERT_NE(f, nullptr);
  for (bool high : {true, false}) {
    SCOPED_TRACE(high ? "active high" : "active low");
    SetImage(332, high ? 0x0020 : 0x0000);
    _VxCm.VirtualInputWord = high ? 0x0020 : 0x0000;
    const PulseCycles c = PulseEnd(f, clock);
    EXPECT_TRUE(c.at800.empty()) << "still running at 800 ms";
    EXPECT_EQ(c.at801, (std::vector<Sent>{Proc(3, high ? 0x0000 : 0x0020)}));
    EXPECT_TRUE(c.later.empty()) << "ended once";
  }
}

// ---- the power command over a fieldbus (ControlSources 2..6), from the
// same table

class AfeFieldbusPowerCommandTest : public AfePowerCommandTest {
 protected:
  TAfeFrameMain* StartFieldbus(uint16_t cs, FakeTickClock& clock) {
    TAfeFrameMain* f = StartLinked();
    if (!f) return nullptr;
    Source(cs);
    SetStatus(8, 0);
    SetStatus(30, 0);
    SetAlarms(0);
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      byteorder::PutLe16(AfeControlWordField(), 0);
    }
    RemoteOn(clock);
    return f;
  }
  static std::size_t Writes(const std::vector<Sent>& v) {
    return static_cast<std::size_t>(
        std::count_if(v.begin(), v.end(), [](const Sent& s) { return s.Command == CMD_WRITE_VAR; }));
  }
};

// Bit 0 is written each cycle until the status word shows "Power On"
// (the queue drained between ticks as the link thread does), none after;
// withdrawn while the AFE is still on, bit 0 is cleared each cycle until
// the status bit falls. (Profibus gives the control word no key: below.)
TEST_F(AfeFieldbusPowerCommandTest, Bit0IsWrittenUntilPowerOnAndClearedUntilTheAfeIsOff) {
  FakeTickClock clock(50000);
  TAfeFrameMain* f = StartFieldbus(2, clock);
  ASSERT_NE(f, nullptr);
  for (uint16_t cs : {2, 3, 4, 6}) {
    SCOPED_TRACE(cs);
    Source(cs);
    UiTest::Click(f->SpeedButton_bus_power);
    ASSERT_TRUE(AfeMainFrameFlags() & kAfeMffPower);
    std::vector<Sent> sent;
    for (int i = 0; i < 3; ++i) Tick(sent, clock);
    EXPECT_EQ(HostControlWord() & 1, 1);
    EXPECT_EQ(Writes(sent), 3u);
    EXPECT_EQ(sent.back(), Write(0x0001));
    SetStatus(8, kAfeStatusPowerOn);
    sent.clear();
    for (int i = 0; i < 3; ++i) Tick(sent, clock);
    EXPECT_EQ(Writes(sent), 0u) << "nothing once the AFE is on";

    UiTest::Click(f->SpeedButton_bus_power);
    for (int i = 0; i < 2; ++i) Tick(sent, clock);
    EXPECT_EQ(HostControlWord() & 1, 0);
    EXPECT_EQ(Writes(sent), 2u) << "again while the status still shows Power On";
    SetStatus(8, 0);
    sent.clear();
    for (int i = 0; i < 3; ++i) Tick(sent, clock);
    EXPECT_EQ(Writes(sent), 0u);
  }
}

// Where the power command cannot reach the AFE the Power button says so
// and does not stay down as if it had worked: under Modbus with no input
// of a power function (the default; the control word has no key there)
// and under Profibus (none either). The notice comes once per page (a
// second click says nothing more); no cycle sends a write or forces an
// input, and power is not asked for again by itself.
TEST_F(AfeFieldbusPowerCommandTest, WhereThePowerCannotGoTheButtonSaysSoAndComesBackUp) {
  FakeTickClock clock(50000);
  TAfeFrameMain* f = StartFieldbus(5, clock);
  ASSERT_NE(f, nullptr);
  for (uint32_t n = 0; n < 11; ++n) SetImage(2154 + 2 * n, 0);
  for (uint16_t cs : {5, 1}) {
    SCOPED_TRACE(cs);
    Source(cs);
    std::vector<Sent> sent;
    Tick(sent, clock);
    ASSERT_TRUE(f->SpeedButton_bus_power->Enabled());
    ASSERT_EQ(AfePowerInputs.PowerInput, kAfeNoInput);
    UiTest::MessageBoxRecorder boxes;
    ComxResetNoAddressNotice();  // as a page opening starts it over
    sent.clear();
    for (int click = 0; click < 2; ++click) {
      UiTest::Click(f->SpeedButton_bus_power);
      EXPECT_FALSE(f->SpeedButton_bus_power->Down());
      EXPECT_EQ(AfeMainFrameFlags() & kAfeMffPower, 0);
      for (int i = 0; i < 50; ++i) Tick(sent, clock);
      EXPECT_FALSE(f->SpeedButton_bus_power->Down());
    }
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().Text.find(L"non ha un indirizzo noto al drive sul bus in uso"), UnicodeString::npos)
        << WideToUtf8(boxes.Last().Text.c_str());
    EXPECT_EQ(Writes(sent), 0u);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent& s) { return s.Command == CMD_SET_PROC; }), 0);
    EXPECT_EQ(HostControlWord() & 1, 0);
    EXPECT_EQ(_VxCm.VirtualInputWord, 0);
  }
}

// A "Fault" while power is asked for clears bit 0 and drops the request:
// power has to be asked for again once the fault is gone.
TEST_F(AfeFieldbusPowerCommandTest, AFaultDropsThePowerRequest) {
  FakeTickClock clock(50000);
  TAfeFrameMain* f = StartFieldbus(2, clock);
  ASSERT_NE(f, nullptr);
  UiTest::Click(f->SpeedButton_bus_power);
  std::vector<Sent> sent;
  Tick(sent, clock);
  SetStatus(8, kAfeStatusPowerOn | kAfeStatusFault);
  sent.clear();
  Tick(sent, clock);
  EXPECT_EQ(sent, (std::vector<Sent>{Write(0x0000)}));
  EXPECT_EQ(_VxCm.BusControlState & 0x01, 0);
  SetStatus(8, 0);
  sent.clear();
  for (int i = 0; i < 3; ++i) Tick(sent, clock);
  EXPECT_EQ(Writes(sent), 0u) << "not asked for again by itself";
}

// The fault-reset pulse: bit 1 is taken back at the first cycle more than
// 800 ms after it began, also across a wrap of the tick counter; with no
// pulse pending nothing is written.
TEST_F(AfeFieldbusPowerCommandTest, TheResetBitEndsAfterMoreThan800MsAlsoAcrossAWrap) {
  FakeTickClock clock(0xFFFFFE00u);
  TAfeFrameMain* f = StartFieldbus(6, clock);
  ASSERT_NE(f, nullptr);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    byteorder::PutLe16(AfeControlWordField(), 0x0002);
  }
  const PulseCycles c = PulseEnd(f, clock);
  EXPECT_TRUE(c.at800.empty()) << "still running at 800 ms";
  EXPECT_EQ(c.at801, (std::vector<Sent>{Write(0x0000)}));
  EXPECT_EQ(HostControlWord(), 0);
  EXPECT_TRUE(c.later.empty()) << "no pulse pending";
}

// End to end, a power-on that cannot reach the AFE: under Profibus the
// control word has no key of the drive's, so the Power button says so and
// comes up. The drive then reports CANopen, whose key it knows: nothing
// powers the AFE by itself, under the remote button kept or pressed again;
// only a new press of Power sends bit 0.
TEST_F(AfeRemoteControlTest, APowerOnThatCouldNotGoIsNotSentLaterUnderABusWithTheKey) {
  TAfeFrameMain* f = ConnectRemote(5);  // Profibus
  ASSERT_NE(f, nullptr);
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(f->SpeedButton_bus_power);
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 5000));
  EXPECT_NE(boxes.Last().Text.find(L"non ha un indirizzo noto al drive sul bus in uso"), UnicodeString::npos)
      << WideToUtf8(boxes.Last().Text.c_str());
  EXPECT_TRUE(PumpUntil([f] { return !f->SpeedButton_bus_power->Down(); }, 2000));

  UiTest::ModalAnswerer modal([](TForm&) {});  // the transfer window closes itself
  ASSERT_TRUE(DriveGoesTo(f, 2));  // CANopen
  // Many cycles of the 20 ms power command.
  UiTest::ProcessMessagesFor(1500);
  EXPECT_EQ(PowerWrites(), 0u);
  EXPECT_FALSE(f->SpeedButton_bus_power->Down());

  UiTest::Click(f->SpeedButton_bus_power);
  EXPECT_TRUE(PumpUntil([&] { return PowerWrites() > 0; }, 5000)) << "Power asked for again goes out";
}

// End to end, a power-on asked for under CANopen that the AFE has not yet
// reported when the drive goes over to a bus where the command cannot go:
// Profibus (no key of the control word; the fieldbus steps) and Modbus with
// no input of a power function (the Modbus steps). The cycle says so and
// drops the request, and the Power button comes up; once the drive reports
// CANopen again, nothing powers the AFE by itself.
struct KeylessBus {
  const char* name;
  uint16_t source;
};
void PrintTo(const KeylessBus& b, std::ostream* os) { *os << b.name; }

class AfePowerRequestTest : public AfeRemoteControlTest, public ::testing::WithParamInterface<KeylessBus> {};

TEST_P(AfePowerRequestTest, APowerOnCutOffByABusChangeIsDroppedAndNotSentLater) {
  TAfeFrameMain* f = ConnectRemote(2);  // CANopen
  ASSERT_NE(f, nullptr);
  UiTest::Click(f->SpeedButton_bus_power);
  // The AFE does not report "Power On": bit 0 goes out cycle after cycle.
  ASSERT_TRUE(PumpUntil([&] { return PowerWrites() > 1; }, 5000));

  UiTest::MessageBoxRecorder boxes;
  UiTest::ModalAnswerer modal([](TForm&) {});  // the transfer window closes itself
  ASSERT_TRUE(DriveGoesTo(f, GetParam().source));
  ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 5000));
  EXPECT_NE(boxes.Last().Text.find(L"non ha un indirizzo noto al drive sul bus in uso"), UnicodeString::npos)
      << WideToUtf8(boxes.Last().Text.c_str());
  EXPECT_TRUE(PumpUntil([f] { return !f->SpeedButton_bus_power->Down(); }, 2000));

  ASSERT_TRUE(DriveGoesTo(f, 2));
  const std::size_t before = PowerWrites();
  // Many cycles of the 20 ms power command.
  UiTest::ProcessMessagesFor(1500);
  EXPECT_EQ(PowerWrites(), before);
  EXPECT_FALSE(f->SpeedButton_bus_power->Down());
}

INSTANTIATE_TEST_SUITE_P(Buses, AfePowerRequestTest,
                         ::testing::Values(KeylessBus{"Profibus", 5}, KeylessBus{"ModbusWithoutPowerInput", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// End to end under Modbus: the simulated AFE with I.3 as its "Power On"
// input. With the frame's remote button down the power button forces I.3
// until the AFE reports it, and the AFE powers on; released, the remote
// button gives the drive back with no input forced, and "Power On" falls.
TEST_F(AfeRemoteControlTest, EndToEndTheSimulatedAfePowersOnFromItsForcedPowerInputUnderModbus) {
  sim_.SetStatusBit(9, 1, true);
  sim_.SetRemoteAccept(true);
  sim_.SetImageU16(94, 1);             // Modbus control
  sim_.SetImageU16(2154 + 2 * 3, 1);   // I.3 "Power On"
  TAfeFrameMain* f = ConnectSim();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(PumpUntil([] { return _VxCm._DrvAfeCm.ControlSource[0] == kBusModbus; }));
  // The AFE's status word is status bytes 8..9.
  auto simOn = [this] { return (sim_.Status()[8] & kAfeStatusPowerOn) != 0; };
  auto forcing = [this](uint16_t value) {
    std::size_t n = 0;
    for (const SimVc2Message& m : sim_.Received())
      n += m.command == CMD_SET_PROC && m.bytes.size() >= 5 && m.bytes[2] == 3 &&
           (m.bytes[3] | m.bytes[4] << 8) == value;
    return n;
  };
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_power->Enabled(); }));
  EXPECT_FALSE(simOn());
  UiTest::Click(f->SpeedButton_bus_power);
  ASSERT_TRUE(PumpUntil(simOn));
  // The frame sees it too, and asks nothing more once the AFE reports I.3.
  EXPECT_TRUE(PumpUntil([] {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    return (byteorder::Le16(_AFE._AfeApp.Status.Bytes + 8) & kAfeStatusPowerOn) != 0;
  }));
  UiTest::ProcessMessagesFor(200);
  const std::size_t forced = forcing(0x0008);
  EXPECT_GE(forced, 1u);
  UiTest::ProcessMessagesFor(500);
  EXPECT_EQ(forcing(0x0008), forced) << "I.3 is not forced again once the AFE holds it";
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return !simOn(); }));
  EXPECT_EQ(sim_.Status()[30], 0);
}

}  // namespace
