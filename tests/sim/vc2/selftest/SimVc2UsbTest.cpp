// The simulated VC2 drive over the in-process USB device, driven with
// hand-built request bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/selftest/ToolSide.h"
#include "tests/sim/vc2/selftest/UsbToolFixture.h"

using namespace simvc2;

namespace {

class SimVc2Usb : public SimUsbToolTest<SimLine::Vc2> {
 protected:
  static Bytes ReadBlock(uint16_t offset, uint16_t count) {
    return {0x06, 0x0C, static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(count),
            static_cast<uint8_t>(count >> 8)};
  }
};

TEST_F(SimVc2Usb, DeviceInfoRequestGivesIdentityAndName) {
  UsbSetupPacket setup{0xC2, 0, 0, 0, 76};
  Bytes info(76);
  std::size_t n = 0;
  ASSERT_EQ(tool_->Device().Control(setup, info.data(), n, kWait), IoResult::Done);
  ASSERT_EQ(n, 76u);
  EXPECT_EQ(W16(info, 0), 0);  // running its firmware
  EXPECT_EQ(Bytes(info.begin() + 4, info.begin() + 60), sim_.Identity());
  EXPECT_EQ(W32(info, 12), kDeviceGav);  // device code at identity offset 8
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&info[60]), 7), "SIM-VC2");

  sim_.SetBootLoader(true);
  sim_.SetUsbAccessBits(3);
  ASSERT_EQ(tool_->Device().Control(setup, info.data(), n, kWait), IoResult::Done);
  EXPECT_EQ(W16(info, 0), 0x7);
  EXPECT_EQ(info[4 + 18] & 1, 1);

  // Other requests, and a drive told to stay silent, run into the time-out.
  EXPECT_EQ(tool_->Device().Control({0xC2, 1, 0, 0, 76}, info.data(), n, kQuiet), IoResult::Timeout);
  sim_.SetUsbInfoAnswers(false);
  EXPECT_EQ(tool_->Device().Control(setup, info.data(), n, kQuiet), IoResult::Timeout);
}

TEST_F(SimVc2Usb, ConnectAnswersTheIdentityAndBoardCode) {
  const Bytes r = X({0x05, 0x28, 0x04, 0x27, 0x02});
  ASSERT_EQ(r.size(), 59u);
  EXPECT_EQ(r[0], 0x3B);
  EXPECT_EQ(r[1], 0x28);
  EXPECT_EQ(W32(r, 10), kDeviceGav);
  EXPECT_EQ(r[18], 4);   // firmware major = the program's data-version major
  EXPECT_EQ(r[19], 39);
  EXPECT_EQ(r[20] & 1, 0);
  EXPECT_EQ(r[58], 1);   // CANopen/Modbus board

  sim_.SetFirmware(5, 2, 7);
  sim_.SetFieldbusBoard(3);
  sim_.SetDeviceCode(kDeviceYol);
  const Bytes r2 = X({0x05, 0x28, 0x04, 0x27, 0x02});
  ASSERT_EQ(r2.size(), 59u);
  EXPECT_EQ(r2[18], 5);
  EXPECT_EQ(r2[56], 7);
  EXPECT_EQ(r2[58], 3);
  EXPECT_EQ(W32(r2, 10), kDeviceYol);
  ASSERT_EQ(sim_.Received(CMD_CONNECT).size(), 2u);
  EXPECT_EQ(sim_.Received(CMD_CONNECT)[0].bytes, (Bytes{0x05, 0x28, 0x04, 0x27, 0x02}));
}

TEST_F(SimVc2Usb, ImageReadsInEightChunksOf1017AndOneOf48) {
  sim_.SetImageU16(1374, 2750);
  sim_.SetImageU32(8180, 0xA5B6C7D8u);
  Bytes image;
  std::vector<std::size_t> sizes;
  uint16_t offset = 0;
  while (offset < kImageSize) {
    const uint16_t ask = static_cast<uint16_t>(kImageSize - offset);  // the whole rest, as the tool asks
    const Bytes r = X(ReadBlock(offset, ask));
    ASSERT_GE(r.size(), 6u);
    ASSERT_EQ(r[1] >> 2, CMD_READ_BLOCK);
    ASSERT_EQ(HeaderLength(HeaderLayout::Usb, r.data()), r.size());
    ASSERT_EQ(W16(r, 2), offset);
    const std::size_t count = W16(r, 4);
    ASSERT_EQ(r.size(), 6 + count);
    sizes.push_back(count);
    image.insert(image.end(), r.begin() + 6, r.end());
    offset = static_cast<uint16_t>(offset + count);
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1017, 1017, 1017, 1017, 1017, 1017, 1017, 1017, 48}));
  EXPECT_EQ(image, sim_.ReadImage(0, kImageSize));
  EXPECT_EQ(W16(image, 1374), 2750);
  EXPECT_EQ(image[2], 4);  // data version in the image header
  EXPECT_EQ(image[3], 39);
}

TEST_F(SimVc2Usb, ReadBlockCountsAreBoundedByChunkAndImage) {
  struct Case {
    uint16_t offset, ask;
    std::size_t given;
  } cases[] = {{0, 8184, 1017}, {8136, 1017, 48}, {8000, 100, 100}, {8184, 10, 0}, {9000, 4, 0}, {100, 0, 0}};
  for (const auto& c : cases) {
    const Bytes r = X(ReadBlock(c.offset, c.ask));
    ASSERT_GE(r.size(), 6u) << c.offset;
    EXPECT_EQ(W16(r, 4), c.given) << c.offset << "+" << c.ask;
    EXPECT_EQ(r.size(), 6 + c.given);
  }
}

TEST_F(SimVc2Usb, WriteVarPutsTheValueAtTheVariablesPlace) {
  // Encoder impulses under Modbus: first register of the pair 0x015B, flags
  // kind 1, size 4, pair bit; value 4096.
  Bytes r = X({0x0A, 0x10, 0x5B, 0x01, 0x00, 0x61, 0x00, 0x10, 0x00, 0x00});
  EXPECT_EQ(r, (Bytes{0x05, 0x10, 0x00, 0x5B, 0x01}));
  EXPECT_EQ(sim_.ImageU32(204), 4096u);
  EXPECT_EQ(W32(sim_.SavedImage(), 204), 2048u) << "no store flag: permanent copy unchanged";

  // The same variable under CANopen, with the store flag.
  r = X({0x0A, 0x10, 0x32, 0x20, 0x00, 0xA2, 0x00, 0x20, 0x00, 0x00});
  EXPECT_EQ(r.at(2), 0);
  EXPECT_EQ(sim_.ImageU32(204), 8192u);
  EXPECT_EQ(W32(sim_.SavedImage(), 204), 8192u);

  struct Case {
    Bytes desc;
    uint8_t result;
    std::size_t offset;
    uint32_t value;  // expected 16-bit value at offset afterwards
  } cases[] = {
      {{0x20, 0x01, 0x00, 0x11, 0x2C, 0x01, 0, 0}, 0, 1292, 300},      // braking resistor, Modbus
      {{0xAB, 0x64, 0x00, 0x15, 0x37, 0x00, 0, 0}, 0, 600, 55},        // speed Kp, EtherNet/IP
      {{0x51, 0x01, 0x00, 0x14, 0x90, 0x01, 0, 0}, 0, 554, 400},       // Freq. 1, Profibus PNU 337 el. 0
      {{0x9D, 0x20, 0x02, 0x12, 0x88, 0x13, 0, 0}, 0, 556, 5000},      // Freq. 2, CANopen 209Dh,2
      {{0x2C, 0x00, 0x00, 0x10, 0x05, 0x00, 0, 0}, 0, 88, 5},          // extra table: bus flags word 44
      {{0xDC, 0xFE, 0x00, 0x11, 0x01, 0x00, 0, 0}, 1, 1292, 300},      // no such register
      {{0x20, 0x01, 0x00, 0x21, 0x07, 0x00, 0, 0}, 2, 1292, 300},      // wrong size
      {{0x9D, 0x20, 0x00, 0x0A, 0x09, 0, 0, 0}, 3, 1292, 300},         // number of entries: read only
  };
  for (const auto& c : cases) {
    r = X(Cat({0x0A, 0x10}, c.desc));
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2], c.result) << std::hex << W16(c.desc, 0);
    EXPECT_EQ(sim_.ImageU16(c.offset), c.value) << c.offset;
  }

  // A variable the tables do not hold, added by the test.
  sim_.AddVariable(2, 0x3000, 5, 7000, 2);
  r = X({0x0A, 0x10, 0x00, 0x30, 0x05, 0x12, 0xCD, 0xAB, 0, 0});
  EXPECT_EQ(r.at(2), 0);
  EXPECT_EQ(sim_.ImageU16(7000), 0xABCD);
}

// Like a real drive, the known-keys-only drive answers a key of our own
// numbering as an unknown variable; keys the tables mark as given and the
// test's own variables stay known.
TEST_F(SimVc2Usb, KnownKeysOnlyAnswersOurKeysAsUnknown) {
  sim_.SetKnownKeysOnly(true);
  EXPECT_TRUE(sim_.KnownKeysOnly());
  sim_.SetImageU16(1374, 3000);
  // Bus-flag word, extra-table key 44 (ours): no such variable.
  Bytes r = X({0x0A, 0x10, 0x2C, 0x00, 0x00, 0x10, 0x05, 0x00, 0, 0});
  EXPECT_EQ(r, (Bytes{0x05, 0x10, 0x01, 0x2C, 0x00}));
  // Braking resistor, Modbus 120h (given): written.
  r = X({0x0A, 0x10, 0x20, 0x01, 0x00, 0x11, 0x2C, 0x01, 0, 0});
  EXPECT_EQ(r.at(2), 0);
  EXPECT_EQ(sim_.ImageU16(1292), 300);
  // Modbus list: speed limit 455Eh (ours) and 120h: only the second.
  r = X({0x0A, 0x78, 0x42, 0x00, 0x5E, 0x45, 0x00, 0x20, 0x01, 0x00});
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(W32(r, 2), 0x2u);
  EXPECT_EQ(W16(r, 6), 300);
  // The speed limit by its CANopen object (given) is known.
  r = X({0x07, 0x78, 0x81, 0x00, 0x05, 0x20, 0x00});
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(W16(r, 6), 3000);
  sim_.AddVariable(1, 0x4444, 0, 7000, 2);
  r = X({0x0A, 0x10, 0x44, 0x44, 0x00, 0x11, 0x34, 0x12, 0, 0});
  EXPECT_EQ(r.at(2), 0);
  EXPECT_EQ(sim_.ImageU16(7000), 0x1234);
  // Back to knowing every key of the tables.
  sim_.SetKnownKeysOnly(false);
  r = X({0x0A, 0x10, 0x2C, 0x00, 0x00, 0x10, 0x05, 0x00, 0, 0});
  EXPECT_EQ(r.at(2), 0);
  EXPECT_EQ(sim_.ImageU16(88), 5);
}

TEST_F(SimVc2Usb, ReadListAnswersBitmapAndValues) {
  sim_.SetImageU16(1292, 0x0120);
  sim_.SetImageU32(204, 0x00012345);
  // Modbus list of two items, one of them 32-bit: header 0x43, entries
  // 0x120, 0x15C and the pair's first register 0x15B.
  Bytes r = X({0x0D, 0x78, 0x43, 0x00, 0x20, 0x01, 0x00, 0x5C, 0x01, 0x00, 0x5B, 0x01, 0x00});
  EXPECT_EQ(r, (Bytes{0x0C, 0x78, 0x07, 0, 0, 0, 0x20, 0x01, 0x45, 0x23, 0x01, 0x00}));

  // CANopen (mode 2) with an unknown object in the middle: its bit stays clear.
  r = X({0x0D, 0x78, 0x83, 0x00, 0x46, 0x20, 0x00, 0xFF, 0x0F, 0x00, 0x9D, 0x20, 0x02});
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(W32(r, 2), 0x5u);
  EXPECT_EQ(W16(r, 6), 0x0120);
  EXPECT_EQ(W16(r, 8), 1000);

  // EtherNet/IP (mode 5: top bits 01, bit 0 of the second byte set).
  r = X({0x07, 0x78, 0x41, 0x01, 0x8C, 0x64, 0x01});
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(W32(r, 2), 1u);
  EXPECT_EQ(W16(r, 6), 1000);

  // A list whose length does not match its header is not answered.
  EXPECT_TRUE(X({0x0A, 0x78, 0x43, 0x00, 0x20, 0x01, 0x00, 0x5C, 0x01, 0x00}, kQuiet).empty());
  EXPECT_EQ(sim_.MalformedCount(), 1u);
}

TEST_F(SimVc2Usb, ReadListOfMoreThan32EntriesAnswersTheFirst32) {
  Bytes req{0, 0, 0x40 | 40, 0};
  for (int i = 0; i < 40; ++i) req.insert(req.end(), {0x20, 0x01, 0x00});
  const uint16_t w = HeaderWord(HeaderLayout::Usb, CMD_READ_LIST, req.size());
  req[0] = static_cast<uint8_t>(w);
  req[1] = static_cast<uint8_t>(w >> 8);
  const Bytes r = X(req);
  ASSERT_EQ(r.size(), 6u + 32 * 2);
  EXPECT_EQ(W32(r, 2), 0xFFFFFFFFu);
}

TEST_F(SimVc2Usb, WriteBlockTakesBigEndianOffsetAndLength) {
  // Offset 1374 = 0x055E, length 4, flags first|last|store: speed limit
  // 3000 and current limit 1000.
  Bytes r = X({0x0B, 0x18, 0x05, 0x5E, 0x00, 0x04, 0x07, 0xB8, 0x0B, 0xE8, 0x03});
  EXPECT_EQ(r, (Bytes{0x07, 0x18, 0x05, 0x5E, 0x00, 0x04, 0x00}));
  EXPECT_EQ(sim_.ImageU16(1374), 3000);
  EXPECT_EQ(sim_.ImageU16(1376), 1000);
  EXPECT_EQ(W16(sim_.SavedImage(), 1376), 1000);

  // 2000 bytes in chunks of 1014 and 986, store asked in the last one: the
  // whole range reaches the permanent copy and result block 1 counts it.
  Bytes data(2000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  const uint16_t start = 3000;
  const std::size_t chunks[2] = {1014, 986};
  std::size_t done = 0;
  for (int k = 0; k < 2; ++k) {
    const uint16_t off = static_cast<uint16_t>(start + done);
    const std::size_t len = chunks[k];
    Bytes req(7 + len);
    const uint16_t w = HeaderWord(HeaderLayout::Usb, CMD_WRITE_BLOCK, req.size());
    req[0] = static_cast<uint8_t>(w);
    req[1] = static_cast<uint8_t>(w >> 8);
    PutBe16(&req[2], off);
    PutBe16(&req[4], static_cast<uint32_t>(len));
    req[6] = k == 0 ? 0x01 : 0x06;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), len, req.begin() + 7);
    r = X(req);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[6], 0);
    done += len;
  }
  EXPECT_EQ(sim_.ReadImage(start, 2000), data);
  const Bytes saved = sim_.SavedImage();
  EXPECT_EQ(Bytes(saved.begin() + start, saved.begin() + start + 2000), data);
  EXPECT_EQ(sim_.ResultBlock(1), (Bytes{0xD0, 0x07, 0xD0, 0x07}));

  // A length that disagrees with the message, or a range past the image,
  // is refused and writes nothing.
  r = X({0x0B, 0x18, 0x05, 0x5E, 0x00, 0x05, 0x03, 0x11, 0x11, 0x11, 0x11});
  EXPECT_EQ(r.at(6), 1);
  r = X({0x0B, 0x18, 0x1F, 0xF6, 0x00, 0x04, 0x03, 0x11, 0x11, 0x11, 0x11});  // 8182 + 4
  EXPECT_EQ(r.at(6), 1);
  EXPECT_EQ(sim_.ImageU16(1374), 3000);
}

TEST_F(SimVc2Usb, RequestBlockCarriesStatusOfTheModelAndTheBlock) {
  sim_.SetStatusBytes(0, {0x80, 1, 2, 3});
  sim_.SetResultBlock(8, {1, 2, 0xAA, 0xBB, 0xCC, 0xDD});
  struct Case {
    uint32_t device;
    uint8_t code;
    std::size_t status, block;
  } cases[] = {
      {kDeviceGav, 3, 40, 2}, {kDeviceYol, 8, 40, 6}, {kDeviceTor060, 3, 32, 2}, {kDeviceTor, 0, 32, 0}, {kDeviceGav, 11, 40, 0},
  };
  for (const auto& c : cases) {
    sim_.SetDeviceCode(c.device);
    const Bytes r = X({0x03, 0x1C, c.code});
    ASSERT_EQ(r.size(), 3 + c.status + c.block) << c.device << "/" << int(c.code);
    EXPECT_EQ(r[1] >> 2, CMD_REQ_BLOCK);
    EXPECT_EQ(r[2], c.code);
    EXPECT_EQ(r[3], 0x80);
    if (c.code == 8) {
      EXPECT_EQ(Bytes(r.begin() + 3 + 40, r.end()), (Bytes{1, 2, 0xAA, 0xBB, 0xCC, 0xDD}));
    }
  }
}

TEST_F(SimVc2Usb, StoreParametersWithSaveRaisesWriteHoldAndReportsProgressInBlock6) {
  sim_.SetStoreDuration(100);
  sim_.SetImageU16(222, 55);  // the store keeps what the image holds now
  // 1010h.1 under CANopen (kind 2, size 4): any value but "save" stores nothing.
  Bytes r = X({0x0A, 0x10, 0x10, 0x10, 0x01, 0x22, 0x01, 0x00, 0x00, 0x00});
  EXPECT_EQ(r, (Bytes{0x05, 0x10, 0x00, 0x10, 0x10}));
  EXPECT_FALSE(sim_.Storing());
  r = X({0x0A, 0x10, 0x10, 0x10, 0x01, 0x22, 's', 'a', 'v', 'e'});
  EXPECT_EQ(r, (Bytes{0x05, 0x10, 0x00, 0x10, 0x10}));
  EXPECT_TRUE(sim_.Storing());
  EXPECT_EQ(X({0x02, 0x00})[2] & 0x08, 0x08) << "write hold while storing";
  r = X({0x03, 0x1C, 6});
  ASSERT_EQ(r.size(), 3u + 40 + 8);
  EXPECT_EQ(W32(r, 43), 0x65766173u);
  EXPECT_LT(W16(r, 47), 100u);
  EXPECT_EQ(W16(r, 49), 100u);
  // Block 6 is asked for until the store ends: full progress, flag down.
  for (int i = 0; i < 300 && W16(r, 47) < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    r = X({0x03, 0x1C, 6});
  }
  EXPECT_EQ(W16(r, 47), 100u);
  EXPECT_EQ(r[3] & 0x08, 0);
  EXPECT_FALSE(sim_.Storing());
  EXPECT_EQ(W16(sim_.SavedImage(), 222), 55u);
}

TEST_F(SimVc2Usb, PollAnswersStatusOrAPendingText) {
  sim_.SetAlarmWord(0x11223344);
  sim_.SetWriteHold(true);
  Bytes r = X({0x02, 0x00});
  ASSERT_EQ(r.size(), 50u);
  EXPECT_EQ(r[0], 0x32);
  EXPECT_EQ(r[1], 0x00);
  EXPECT_EQ(r[2], 0x08);  // write-hold is bit 3
  EXPECT_EQ(W32(r, 6), 0x11223344u);

  sim_.QueueText(SimDriveText("T=%d V=%f").Int(5).Float(1.5f));
  r = X({0x02, 0x00});
  const Bytes text{'T', '=', '%', 'd', ' ', 'V', '=', '%', 'f', 0, 5, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F};
  EXPECT_EQ(r, Cat({0x14, 0x04}, text));
  EXPECT_EQ(X({0x02, 0x00}).size(), 50u) << "the text went once";

  // A drive text for the drive text file, and its close.
  sim_.QueueFileStream(0, SimDriveText::Plain("line"));
  sim_.QueueFileStream(1);
  EXPECT_EQ(X({0x02, 0x00}), (Bytes{0x08, 0x70, 0x00, 'l', 'i', 'n', 'e', 0}));
  EXPECT_EQ(X({0x02, 0x00}), (Bytes{0x03, 0x70, 0x01}));
}

TEST_F(SimVc2Usb, TerminalRecordsTypedCharactersAndAnswersText) {
  EXPECT_EQ(X({0x03, 0x04, 'A'}), (Bytes{0x03, 0x04, 0x00}));
  sim_.SetTerminalEcho(true);
  EXPECT_EQ(X({0x03, 0x04, '%'}), (Bytes{0x05, 0x04, '%', '%', 0}));
  sim_.QueueText("ready\r\n");
  EXPECT_EQ(X({0x03, 0x04, 'b'}), (Bytes{0x0A, 0x04, 'r', 'e', 'a', 'd', 'y', '\r', '\n', 0}));
  EXPECT_EQ(sim_.TypedCharacters(), "A%b");
}

TEST_F(SimVc2Usb, ModelYolPacksSeveralTextsWithLengthBytes) {
  sim_.SetDeviceCode(kDeviceYol);
  sim_.QueueText("ab");
  sim_.QueueText(SimDriveText("%s/%s").Str("ab").Str("abcdef"));
  const Bytes r = X({0x02, 0x00});
  const Bytes expected = Cat({0x17, 0x04, 3, 'a', 'b', 0, 16}, {'%', 's', '/', '%', 's', 0, 'a', 'b', 0, 'a', 'b', 'c', 'd', 'e', 'f', 0});
  EXPECT_EQ(r, expected);
  EXPECT_EQ(sim_.PendingTexts(), 0u);
}

TEST_F(SimVc2Usb, ProceduresAndGeneratorAreAnsweredWithStatus) {
  Bytes r = X({0x05, 0x20, 0x0A, 0x34, 0x12});
  EXPECT_EQ(r.size(), 50u);
  EXPECT_EQ(r[1] >> 2, CMD_POLL);
  r = X({0x05, 0x38, 0x01, 0x00, 0x01});
  EXPECT_EQ(r.size(), 50u);
  ASSERT_EQ(sim_.Procedures().size(), 1u);
  EXPECT_EQ(sim_.Procedures()[0].code, 10);
  EXPECT_EQ(sim_.Procedures()[0].value, 0x1234);
  ASSERT_EQ(sim_.WaveGenRequests().size(), 1u);
  EXPECT_EQ(sim_.WaveGenRequests()[0], (Bytes{0x01, 0x00, 0x01}));
  // The alarm memory is image bytes 4..20.
  sim_.WriteImage(4, Bytes(17, 0x5A));
  r = X({0x02, 0x14});
  EXPECT_EQ(r, Cat({0x13, 0x14}, Bytes(17, 0x5A)));
}

// A test marks the log with ReceivedTotal() and reads what came after: the
// log keeps only its newest messages, and once it is full a mark still
// names the same messages (a position in Received() would not).
TEST_F(SimVc2Usb, AMarkNamesTheMessagesAfterItOnceTheLogIsFull) {
  const unsigned early = sim_.ReceivedTotal();
  ASSERT_EQ(X(ReadBlock(0, 2)).size(), 8u);
  // The log full: more messages than it keeps.
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(X(ReadBlock(0, 2)).size(), 8u);
  const unsigned mark = sim_.ReceivedTotal();
  for (uint16_t offset : {4, 8, 12}) ASSERT_EQ(X(ReadBlock(offset, 2)).size(), 8u);
  std::vector<uint16_t> offsets;
  for (const SimVc2Message& m : sim_.ReceivedSince(mark)) offsets.push_back(W16(m.bytes, 2));
  EXPECT_EQ(offsets, (std::vector<uint16_t>{4, 8, 12}));
  // What the log no longer holds is not made up.
  EXPECT_EQ(sim_.ReceivedSince(early).size(), sim_.Received().size());
  EXPECT_TRUE(sim_.ReceivedSince(sim_.ReceivedTotal()).empty());
}

TEST_F(SimVc2Usb, UnknownAndMalformedRequests) {
  // Unknown command: the status, or nothing when the drive is told so.
  EXPECT_EQ(X({0x02, 0x50}).size(), 50u);
  sim_.SetUnknownPolicy(TSimVc2Drive::UnknownPolicy::NoReply);
  EXPECT_TRUE(X({0x02, 0x50}, kQuiet).empty());
  // A length field that disagrees with the transfer, and a request of the
  // wrong size for its command, get no reply.
  EXPECT_TRUE(X({0x07, 0x0C, 0, 0, 10, 0}, kQuiet).empty());
  EXPECT_TRUE(X({0x05, 0x0C, 0, 0, 10}, kQuiet).empty());
  EXPECT_EQ(sim_.MalformedCount(), 2u);
  // A silenced command.
  sim_.SetSilent(CMD_READ_BLOCK, true);
  EXPECT_TRUE(X(ReadBlock(0, 4), kQuiet).empty());
  sim_.SetSilent(CMD_READ_BLOCK, false);
  EXPECT_EQ(X(ReadBlock(0, 4)).size(), 10u);
  // Every message that arrived whole is logged, the misfit one included.
  EXPECT_EQ(sim_.ReceivedCount(CMD_READ_BLOCK), 3u);
}

TEST_F(SimVc2Usb, HarnessFaultsAndReplyHooksReachTheTool) {
  sim_.Drive().DropReplies(1);
  EXPECT_TRUE(X({0x02, 0x00}, kQuiet).empty());
  EXPECT_EQ(X({0x02, 0x00}).size(), 50u);
  sim_.Drive().TruncateNextReply(30);
  EXPECT_EQ(X({0x02, 0x00}).size(), 30u);

  // A hook gives a chunk reply with the right offset and a smaller count.
  sim_.SetReplyHook([](const SimVc2Message& req, std::vector<Bytes>& replies) {
    if (req.command != CMD_READ_BLOCK || replies.empty()) return;
    Bytes& r = replies[0];
    r.resize(6 + 10);
    PutLe16(&r[4], 10);
    const uint16_t w = HeaderWord(HeaderLayout::Usb, CMD_READ_BLOCK, r.size());
    PutLe16(&r[0], w);
  });
  const Bytes r = X(ReadBlock(1017, 1017));
  EXPECT_EQ(r.size(), 16u);
  EXPECT_EQ(W16(r, 2), 1017);
  EXPECT_EQ(W16(r, 4), 10);
  sim_.SetReplyHook(nullptr);

  // Unplugged: the device is gone; plugged again it answers a new handle.
  sim_.Drive().Disconnect();
  EXPECT_TRUE(X({0x02, 0x00}, kQuiet).empty());
  sim_.Drive().Reconnect();
  UsbTool again(sim_.UsbPath());
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.Exchange({0x02, 0x00}).size(), 50u);
}

TEST_F(SimVc2Usb, BootLoaderTakesTheFirmwareAndLeaves) {
  sim_.SetBootLoader(true);
  sim_.SetStatusBytes(4, {1, 2, 3, 4});
  Bytes r = X({0x05, 0x28, 0x04, 0x27, 0x02});
  ASSERT_EQ(r.size(), 59u);
  EXPECT_EQ(r[20] & 1, 1);
  r = X({0x02, 0x00});
  EXPECT_EQ(r.at(2) & 1, 1);
  // Image reads are not served by the loader: the status comes back.
  r = X(ReadBlock(0, 100));
  EXPECT_EQ(r.at(1) >> 2, CMD_POLL);

  // Start step 4, one record, end.
  r = X({0x04, 0x08, 0x00, 0x04});
  EXPECT_EQ(r.at(2), 0x21) << "boot loader, step result 2";
  Bytes rec(263, 0);
  const uint16_t w = HeaderWord(HeaderLayout::Usb, CMD_FW_CONTAINER, rec.size());
  rec[0] = static_cast<uint8_t>(w);
  rec[1] = static_cast<uint8_t>(w >> 8);
  rec[2] = 0x11;
  r = X(rec);
  EXPECT_EQ(r.at(2) & 0x30, 0x20);
  sim_.SetBootStepResult(3);
  r = X(rec);
  EXPECT_EQ(r.at(2) & 0x30, 0x30);
  EXPECT_TRUE(X({0x03, 0x08, 0x02}, kQuiet).empty()) << "the end message has no reply";
  EXPECT_FALSE(sim_.BootLoader());
  EXPECT_EQ(sim_.FirmwareRecords(), 2u);
  EXPECT_EQ(sim_.FirmwareUpdates(), 1u);

  // Running firmware: an end message alone is the restart request.
  EXPECT_TRUE(X({0x03, 0x08, 0x02}, kQuiet).empty());
  EXPECT_TRUE(sim_.BootLoader());
}

TEST_F(SimVc2Usb, FirmwareThroughTheRunningDrivesLoader) {
  sim_.SetIdentityFlags(0x28);  // Ethernet, loader over the running link
  EXPECT_EQ(X({0x04, 0x08, 0x00, 0x00}), (Bytes{0x03, 0x08, 0x01}));
  EXPECT_EQ(X({0x03, 0x08, 0x03}), (Bytes{0x03, 0x08, 0x01}));
  sim_.SetLoaderStatus(0);
  EXPECT_EQ(X({0x03, 0x08, 0x03}), (Bytes{0x03, 0x08, 0x00}));
  EXPECT_TRUE(X({0x03, 0x08, 0x02}, kQuiet).empty());
  EXPECT_FALSE(sim_.BootLoader());
  EXPECT_EQ(sim_.FirmwareUpdates(), 1u);
}

TEST_F(SimVc2Usb, ScopeStartDataAndStop) {
  sim_.SetScopeChannel(0, 1000, 0x0010);
  Bytes r = X({0x08, 0x30, 0x01, 0x02, 0x03, 0x04, 0x00, 0x0A});
  ASSERT_EQ(r.size(), 36u);
  EXPECT_EQ(r[2], 0x10);  // ring 4096, big-endian
  EXPECT_EQ(r[3], 0x00);
  EXPECT_EQ(W32(r, 4), 1000u);
  EXPECT_EQ(W16(r, 8), 0x0010);
  EXPECT_TRUE(sim_.ScopeRunning());
  EXPECT_EQ(sim_.ScopeTimeBase(), 10);

  sim_.SetScopeSamplesPerReply(3);
  sim_.QueueText("x");
  r = X({0x04, 0x2C, 0x0F, 0xFF});  // position 4095: wraps
  ASSERT_EQ(r.size(), 5u + 3 * 16);
  EXPECT_EQ(r[2], 0x0F);
  EXPECT_EQ(r[3], 0xFF);
  EXPECT_EQ(r[4], 0x80 | 3) << "count, and bit 7 for the pending text";
  EXPECT_EQ(W32(r, 5), 4095u);
  EXPECT_EQ(W32(r, 5 + 4), 2 * 4095u);
  EXPECT_EQ(W32(r, 5 + 16), 0u);
  EXPECT_EQ(W32(r, 5 + 32 + 12), 4u);

  r = X({0x08, 0x34, 0x01, 0x02, 0x03, 0x04, 0x00, 0x0A});
  ASSERT_EQ(r.size(), 34u);
  EXPECT_FALSE(sim_.ScopeRunning());
  EXPECT_EQ(X({0x04, 0x2C, 0, 0}).size(), 5u);
}

TEST_F(SimVc2Usb, DumpsOfFlashAndEeprom) {
  sim_.SetFlashSize(300);
  Bytes r = X({0x06, 0x68, 0x00, 0x00, 0xF8, 0xFF});
  ASSERT_EQ(r.size(), 8u + 256);
  EXPECT_EQ(W32(r, 2), kFlashBase);
  EXPECT_EQ(W16(r, 6), 256);
  r = X({0x06, 0x68, 0x00, 0x01, 0xF8, 0xFF});
  EXPECT_EQ(W16(r, 6), 44);
  r = X({0x06, 0x68, 0x2C, 0x01, 0xF8, 0xFF});
  EXPECT_EQ(r.size(), 8u) << "past the end: a short reply ends the dump";

  r = X({0x06, 0x74, 0x00, 0x00, 0x10, 0x00});
  ASSERT_EQ(r.size(), 8u + 256);
  const Bytes saved = sim_.SavedImage();
  EXPECT_EQ(Bytes(r.begin() + 8, r.end()), Bytes(saved.begin(), saved.begin() + 256));
  r = X({0x06, 0x74, 0x00, 0x7F, 0x10, 0x00});
  EXPECT_EQ(W16(r, 6), 256);
  EXPECT_EQ(r[8], 0xFF);
  EXPECT_EQ(X({0x06, 0x74, 0x00, 0x80, 0x10, 0x00}).size(), 8u);
}

TEST_F(SimVc2Usb, ReadObjectReturnsTheBytesFromTheObjectsPlace) {
  sim_.SetDriveName("AXIS-7");
  // CANopen (mode 2) object 2059h sub 1, 12 bytes: the drive name.
  Bytes r = X({0x09, 0x7C, 0x80, 0x00, 0x59, 0x20, 0x01, 0x0C, 0x00});
  ASSERT_EQ(r.size(), 16u);
  EXPECT_EQ(W16(r, 2), 12);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[4]), 6), "AXIS-7");
  // Extra-table live value (mode 0): the 24-byte actual IP record.
  sim_.WriteLive(0, {127, 0, 0, 9});
  r = X({0x09, 0x7C, 0x00, 0x00, 0x00, 0x10, 0x00, 0x18, 0x00});
  ASSERT_EQ(r.size(), 28u);
  EXPECT_EQ(r[4], 127);
  EXPECT_EQ(r[7], 9);
  // The number of entries of 2059h.
  EXPECT_EQ(X({0x09, 0x7C, 0x80, 0x00, 0x59, 0x20, 0x00, 0x04, 0x00}), (Bytes{0x05, 0x7C, 1, 0, 12}));
  // Unknown object: length 0.
  EXPECT_EQ(X({0x09, 0x7C, 0x80, 0x00, 0xFF, 0x0F, 0x00, 0x04, 0x00}), (Bytes{0x04, 0x7C, 0, 0}));
}

TEST_F(SimVc2Usb, LogWaitsForAndCountsCommands) {
  EXPECT_FALSE(sim_.WaitForCommand(CMD_POLL, 1, 50));
  X({0x02, 0x00});
  X({0x02, 0x00});
  EXPECT_TRUE(sim_.WaitForCommand(CMD_POLL, 2, kWait));
  EXPECT_EQ(sim_.ReceivedTotal(), 2u);
  EXPECT_EQ(sim_.Received()[1].transport, SimTransport::Usb);
  sim_.ClearLog();
  EXPECT_EQ(sim_.ReceivedCount(CMD_POLL), 0u);
  EXPECT_TRUE(sim_.Received().empty());
}

TEST(SimDriveText, PacksArgumentsAsTheDriveDoes) {
  EXPECT_EQ(SimDriveText("%ld %d").Long(-2).Int(3).Bytes(),
            (Bytes{'%', 'l', 'd', ' ', '%', 'd', 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}));
  EXPECT_EQ(SimDriveText("%s").Str("").Bytes(), (Bytes{'%', 's', 0, 0}));
  EXPECT_EQ(SimDriveText::Plain("100%").Bytes(), (Bytes{'1', '0', '0', '%', '%', 0}));
  Bytes d = SimDriveText("%lf").Double(1.0).Bytes();
  EXPECT_EQ(Bytes(d.begin() + 4, d.end()), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

}  // namespace
