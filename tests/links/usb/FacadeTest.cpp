// The product-line facade, the rate meter, link start and stop, and the
// transfer rules of the USB transport.
#include "UsbFixture.h"

// The reset is a pulse on bit 0x20 of the control word: 0x0103 goes out first, then 0x0123, then
// 0x0103 again. Nine polls at positions 2 to 10 hold the bit up for a while before the last
// request drops it, which gives the twelve messages.
TEST_F(UsbTest, ResetAlarmQueuesTwelveRequestsInOrder) {
  struct Case {
    uint8_t deviceType;
    uint8_t procedure;
  } cases[] = {{1, 10}, {3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceType);
    Start(c.deviceType);
    LinkReady();
    // Each line keeps its own remote control word.
    if (c.deviceType == 3)
      AfeLayer().RemoteControlWord.store(0x0103);
    else
      _VC2.RemoteControlWord = 0x0103;
    DevResetAlarm();
    const auto q = Queued();
    ASSERT_EQ(q.size(), 12u);
    const uint16_t values[] = {0x0103, 0x0123, 0x0103};
    const int procs[] = {0, 1, 11};
    for (int k = 0; k < 3; ++k) {
      const Bytes& m = q[procs[k]];
      ASSERT_EQ(MsgType(m.data(), c.deviceType), CMD_SET_PROC);
      EXPECT_EQ(m[2], c.procedure);
      EXPECT_EQ(Le16(m, 3), values[k]);
    }
    for (int k = 2; k <= 10; ++k) EXPECT_EQ(MsgType(q[k].data(), c.deviceType), CMD_POLL) << k;
    EXPECT_EQ(DevControlWord() & 0x20, 0);
    DevUsbDisconnect();
    DevLinkStop();
    // The link is already stopped here, so TearDown must not stop it a second time; the next pass
    // sets the flag again through Start.
    started_ = false;
  }
}

// What was queued for a drive is no request of the next connection: the
// USB link's end clears the send queue on both lines that use it.
TEST_F(UsbTest, DisconnectLeavesNoRequestQueued) {
  for (uint8_t deviceType : {uint8_t{1}, uint8_t{3}}) {
    SCOPED_TRACE(deviceType == 1 ? "VC2" : "AFE");
    // Both lines run through the same steps, since a request left behind by either would reach
    // whichever drive connects next.
    Start(deviceType);
    LinkReady();
    DevResetAlarm();
    ASSERT_EQ(Queued().size(), 12u);
    DevUsbDisconnect();
    EXPECT_EQ(DrvQueueCount(), 0);
    EXPECT_TRUE(Queued().empty());
    DevLinkStop();
    started_ = false;
  }
}

TEST_F(UsbTest, ControlWordBitsAreSetAndSent) {
  Start(1);
  LinkReady();
  // A bit outside the two under test is set beforehand to show that it survives: 0x10 becomes
  // 0x11, then 0x13, and clearing bit 0 leaves 0x12. Each call queues a message with the whole
  // word, not just the changed bit.
  _VC2.RemoteControlWord = 0x10;
  DevControlWordBit0(true);
  DevControlWordBit1(true);
  DevControlWordBit0(false);
  const auto q = Queued();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(Le16(q[0], 3), 0x11);
  EXPECT_EQ(Le16(q[1], 3), 0x13);
  EXPECT_EQ(Le16(q[2], 3), 0x12);
  EXPECT_EQ(DevControlWord(), 0x12);
}

// Device types 1 and 2 report test mode from bit 0x20 and wave generation from 0x10, while type 3
// uses 0x08 and 0x04. The same byte 0x30 therefore sets both answers on type 2 and neither on type
// 3; type 7 answers 0 even with every bit set.
TEST_F(UsbTest, StatusQueriesReadTheBitsOfTheActiveLine) {
  Start(1);
  struct Case {
    uint8_t deviceType;
    uint8_t statusByte;
    uint8_t testMode;
    uint8_t waveGen;
  } cases[] = {
      {1, 0x20, 1, 0}, {1, 0x10, 0, 1}, {2, 0x30, 1, 1}, {3, 0x08, 1, 0}, {3, 0x04, 0, 1}, {3, 0x30, 0, 0},
      {7, 0xFF, 0, 0},
  };
  for (const Case& c : cases) {
    // Type and status byte share one number in the trace, so type 3 with 0x08 shows as 3008.
    SCOPED_TRACE(c.deviceType * 1000 + c.statusByte);
    Settings.DeviceType = c.deviceType;
    DrvLink().StatusFlags.store(c.statusByte);
    EXPECT_EQ(DevTestModeActive(), c.testMode);
    EXPECT_EQ(DevWaveGenActive(), c.waveGen);
  }
  // A device type without a line reports state 0 and not ready, although the link record itself
  // says running.
  Settings.DeviceType = 7;
  DrvLink().LinkState.store(kLinkRunning);
  EXPECT_EQ(DevLinkState(), 0);
  EXPECT_FALSE(DevLinkReady());
  // This type answers from its own link record in _VC1, not from the one set to running above.
  Settings.DeviceType = kDeviceVc1;
  _VC1.Link.LinkState.store(kLinkCreated);
  EXPECT_EQ(DevLinkState(), 1);
  // TearDown disconnects and stops by the current device type, so the type has to be that of the
  // started link again.
  Settings.DeviceType = kDeviceVc2Usb;
}

TEST_F(UsbTest, FactorValueOfTheAfeLineIsTheVc2Field) {
  Settings.DeviceType = kDeviceAfe;
  // The two images hold different values, so a read from the wrong one shows.
  const uint32_t v0 = 0x11223344, v1 = 0x55667788;
  std::memcpy(_VC2.DriveImage[0] + 200, &v0, 4);
  std::memcpy(_VC2.DriveImage[1] + 200, &v1, 4);
  EXPECT_EQ(DevFactorValue(1), v1);
  EXPECT_EQ(DevFactorValue(0), v0);
  // An image index outside 0 and 1 yields 0 instead of reading beyond the images.
  EXPECT_EQ(DevFactorValue(2), 0u);
  EXPECT_EQ(DevFactorValue(-1), 0u);
}

// The lowest set bit decides the code, and some bits add the mark 0x80: bits 16 and 20 together
// give 0x90, bits 19 and 21 give plain 19. Bit 0 yields 0x80, which keeps it apart from the 0 of a
// word without alarms.
TEST_F(UsbTest, FirstAfeAlarmMarksFaults) {
  struct Case {
    uint32_t word;
    uint8_t code;
  } cases[] = {{0, 0}, {1, 0x80}, {1u << 14, 14}, {(1u << 16) | (1u << 20), 0x80 | 16}, {(1u << 19) | (1u << 21), 19}, {1u << 22, 22},
               {1u << 21, 0x80 | 21}};
  for (const Case& c : cases) EXPECT_EQ(AfeFirstAlarmCode(c.word), c.code) << c.word;
}

TEST_F(UsbTest, RateMeterCountsWindowsLongerThan199Ms) {
  FakeTickClock clock(5000);
  LinkRateReset();
  LinkRateMeter& m = DevRateMeter();
  m.ExchangeCount.store(50);
  // At 199 ms the window stays open, so count and rate keep their values. The reply length is
  // smoothed on every call all the same: a tenth of 100 added to nine tenths of 0 gives 10.
  clock.Advance(199);
  LinkRateUpdate(100);
  EXPECT_EQ(m.ExchangeCount.load(), 50u);
  EXPECT_FLOAT_EQ(m.Rate.load(), 0.0f);
  EXPECT_FLOAT_EQ(m.SmoothedReplyLength.load(), 10.0f);

  clock.Advance(51);  // 250 ms after the window start
  LinkRateUpdate(100);
  // 50 exchanges in 250 ms make 200 a second, and the smoothed rate is the mean of the old 0 and
  // the new 200. Closing the window clears the count and starts the next one at the current tick.
  // The reply length moves on to 0.9 * 10 + 0.1 * 100 = 19.
  EXPECT_FLOAT_EQ(m.Rate.load(), 200.0f);
  EXPECT_FLOAT_EQ(m.SmoothedRate.load(), 100.0f);
  EXPECT_EQ(m.ExchangeCount.load(), 0u);
  EXPECT_EQ(m.WindowStart.load(), clock.Now());
  EXPECT_FLOAT_EQ(m.SmoothedReplyLength.load(), 19.0f);
  Settings.DeviceType = kDeviceVc2Usb;
  EXPECT_EQ(DevReplyLengthAvg(), 19);
}

TEST_F(UsbTest, LinkStartAndStopLeaveNothingBehind) {
  Start(1);
  // State 1 means created but not yet running; the queue, the device list and the thread object
  // exist from here on.
  EXPECT_EQ(DevLinkState(), 1);
  ASSERT_NE(LinkQueue().Lock, nullptr);
  ASSERT_NE(LinkQueue().PollMessage, nullptr);
  ASSERT_NE(UsbDevices().Lock, nullptr);
  ASSERT_NE(UsbLink().LinkThread, nullptr);
  EXPECT_TRUE(UsbWinUsbLoaded());
  // The thread was never started: stopping starts it, lets it run its exit
  // steps and leaves LinkState 0.
  DevLinkStop();
  started_ = false;
  EXPECT_EQ(DevLinkState(), 0);
  EXPECT_EQ(UsbLink().LinkThread, nullptr);
  EXPECT_EQ(LinkQueue().Lock, nullptr);
  EXPECT_EQ(LinkQueue().PollMessage, nullptr);
  EXPECT_EQ(UsbDevices().Lock, nullptr);
  EXPECT_FALSE(UsbWinUsbLoaded());
}

TEST_F(UsbTest, ConnectRefusesWithoutAUsableDevice) {
  Start(1);
  // No device is plugged in, so the list has nothing to select; the refused connect must leave the
  // link in its created state.
  UsbListPrepare(&combo_);
  EXPECT_FALSE(DevUsbConnect(&combo_));
  EXPECT_EQ(DevLinkState(), 1);
  Settings.DeviceType = kDeviceVc2Ethernet;
  EXPECT_FALSE(DevUsbConnect(&combo_));
  Settings.DeviceType = kDeviceVc2Usb;
}

TEST_F(UsbTest, TerminalRingFreeCountsTheGap) {
  TerminalTextRing& ring = DrvLink().TerminalRing;
  // Equal positions mean an empty ring with all 2048 places free. With read 10 and write 20, ten
  // are taken and 2038 remain; once the writer has wrapped to 10 behind a reader at 20, only the
  // gap of 10 is left.
  struct Case {
    uint16_t read, write, free;
  } cases[] = {{10, 10, 2048}, {10, 20, 2038}, {20, 10, 10}};
  for (const Case& c : cases) {
    ring.ReadPos.store(c.read);
    ring.WritePos.store(c.write);
    EXPECT_EQ(TerminalRingFree(), c.free);
  }
}

TEST_F(UsbTest, TransfersNeedTheirPipeAndMoveBytes) {
  Start(1);
  FakeUsbDrive d("232-1", kDevCodeGav, "PIPES");
  ASSERT_TRUE(d.Plug());
  UsbListPrepare(&combo_);
  combo_.SetItemIndex(0);
  UsbDeviceRecord r;
  ASSERT_TRUE(UsbSelectDevice(r, &combo_));
  UsbOpenDevice();
  ASSERT_TRUE(UsbDeviceIsOpen());
  // Bit 0x80 of an endpoint address marks the IN direction, so the two pipes differ in that bit
  // alone.
  EXPECT_EQ(UsbLink().BulkInPipe, 0x81);
  EXPECT_EQ(UsbLink().BulkOutPipe, 0x01);

  uint32_t n = 0;
  int error = 0;
  const uint8_t msg[2] = {2, 0};
  EXPECT_EQ(UsbPipeWrite(msg, 2, error, n, 400), UsbXferResult::Done);
  EXPECT_EQ(n, 2u);

  d.QueueIn(0x81, {1, 2, 3});
  EXPECT_EQ(UsbPipeRead(n, error, 400), UsbXferResult::Done);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(UsbLink().ReceiveBuffer[2], 3);

  // A transfer that completes without a byte is an error.
  d.QueueIn(0x81, {});
  EXPECT_EQ(UsbPipeRead(n, error, 400), UsbXferResult::Error);
  // Nothing is queued any more, so this read ends by its own 50 ms limit and must be told apart
  // from the error before it.
  EXPECT_EQ(UsbPipeRead(n, error, 50), UsbXferResult::Timeout);
  UsbCloseDevice();

  // A device without a bulk IN pipe: every read fails at once.
  d.Unplug();
  d.outOnly_ = true;
  ASSERT_TRUE(d.Plug());
  // The device is not selected again: opening works from the earlier selection, as the location is
  // unchanged.
  UsbOpenDevice();
  ASSERT_TRUE(UsbDeviceIsOpen());
  EXPECT_EQ(UsbLink().BulkInPipe, 0);
  // The limit of 2000 ms is far above the allowed 1000 ms, so a read that waited for its time-out
  // would fail here.
  const uint64_t t0 = MonotonicMs();
  EXPECT_EQ(UsbPipeRead(n, error, 2000), UsbXferResult::Error);
  EXPECT_LT(MonotonicMs() - t0, 1000u);
  UsbCloseDevice();
}

TEST_F(UsbTest, BootDriverPipesAreUnavailableUntilSupplied) {
  Start(1);
  // Opening leaves both files null, and a read or write without its file ends as an error, not as
  // a time-out.
  UsbOpenPipeFiles();
  EXPECT_EQ(UsbLink().Pipe01File, nullptr);
  EXPECT_EQ(UsbLink().Pipe02File, nullptr);
  uint8_t buf[4];
  uint32_t n = 0;
  int error = 0;
  EXPECT_EQ(UsbFileRead(buf, 4, n, error, 500), UsbXferResult::Error);
  EXPECT_EQ(UsbFileWrite(buf, 4, n, error, 500), UsbXferResult::Error);
  EXPECT_EQ(UsbDriverIoctl(nullptr), 0);
}
