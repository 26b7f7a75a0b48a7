// The AFE variant of the simulated drive over USB.
#include <gtest/gtest.h>

#include "tests/sim/vc2/SimAfeGridPhase.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/selftest/ToolSide.h"
#include "tests/sim/vc2/selftest/UsbToolFixture.h"

using namespace simvc2;

namespace {

using SimAfeUsb = SimUsbToolTest<SimLine::Afe>;

TEST_F(SimAfeUsb, IdentityAndStatusAreThoseOfTheAfe) {
  const Bytes r = X({0x03, 0x28, 0x08});
  ASSERT_EQ(r.size(), 59u);
  EXPECT_EQ(W32(r, 10), kDeviceAfe);
  EXPECT_EQ(r[18], 4);

  sim_.SetWriteHold(true);
  sim_.SetAlarmWord(0x80000001u);
  const Bytes s = X({0x02, 0x00});
  ASSERT_EQ(s.size(), 46u);
  EXPECT_EQ(s[0], 0x2E);
  EXPECT_EQ(s[2], 0x02) << "write-hold is bit 1 on the AFE";
  EXPECT_EQ(W32(s, 6), 0x80000001u);

  // The idle block request of the AFE (code 2): whole 44-byte status, then
  // the two I2t bytes.
  sim_.SetResultBlock(2, {0x12, 0x34});
  const Bytes b = X({0x03, 0x1C, 0x02});
  ASSERT_EQ(b.size(), 49u);
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[3], 0x02);
  EXPECT_EQ(b[47], 0x12);
  EXPECT_EQ(b[48], 0x34);
}

TEST_F(SimAfeUsb, ImageReadAndBlockWriteUseTheUsbChunks) {
  std::vector<std::size_t> sizes;
  uint16_t offset = 0;
  while (offset < kImageSize) {
    const uint16_t ask = static_cast<uint16_t>(kImageSize - offset);
    const Bytes r = X({0x06, 0x0C, static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
                       static_cast<uint8_t>(ask), static_cast<uint8_t>(ask >> 8)});
    ASSERT_GE(r.size(), 6u);
    sizes.push_back(W16(r, 4));
    offset = static_cast<uint16_t>(offset + W16(r, 4));
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1017, 1017, 1017, 1017, 1017, 1017, 1017, 1017, 48}));

  std::size_t done = 0;
  for (std::size_t len : {1014u, 986u}) {
    Bytes req(7 + len, static_cast<uint8_t>(len));
    PutLe16(&req[0], HeaderWord(HeaderLayout::Usb, CMD_WRITE_BLOCK, req.size()));
    PutBe16(&req[2], static_cast<uint32_t>(5000 + done));
    PutBe16(&req[4], static_cast<uint32_t>(len));
    req[6] = done == 0 ? 0x01 : 0x02;
    EXPECT_EQ(X(req).at(6), 0);
    done += len;
  }
  EXPECT_EQ(sim_.ImageU8(5000), static_cast<uint8_t>(1014));
  EXPECT_EQ(sim_.ImageU8(6999), static_cast<uint8_t>(986));
  EXPECT_EQ(sim_.SavedImage()[5000], 0) << "no store flag";
}

TEST_F(SimAfeUsb, WritesItsOwnExtraTableAndAnswersDictionaryEntries) {
  // Bus flags word of the AFE image (offset 92, extra key 47h).
  EXPECT_EQ(X({0x0A, 0x10, 0x47, 0x00, 0x00, 0x10, 0x10, 0x00, 0, 0}).at(2), 0);
  EXPECT_EQ(sim_.ImageU16(92), 0x10);
  // Extra key 30h names no AFE variable.
  EXPECT_EQ(X({0x0A, 0x10, 0x30, 0x00, 0x00, 0x10, 0x10, 0x00, 0, 0}).at(2), 1);

  // A dictionary entry the drive does not have: flags 0, full length.
  const Bytes r = X({0x05, 0x70, 0xFF, 0x0F, 0x00});
  ASSERT_EQ(r.size(), 143u);
  EXPECT_EQ(r[1] >> 2, CMD_READ_DICT_ENTRY);
  EXPECT_EQ(r[2] & 1, 0);
}

TEST_F(SimAfeUsb, TextsGoOneMessagePerReply) {
  sim_.QueueText("a");
  sim_.QueueText("b");
  EXPECT_EQ(X({0x02, 0x00}), (Bytes{0x04, 0x04, 'a', 0}));
  EXPECT_EQ(X({0x02, 0x00}), (Bytes{0x04, 0x04, 'b', 0}));
  EXPECT_EQ(X({0x02, 0x00}).size(), 46u);
}

TEST(SimVc2Line, DictionaryEntryRequestIsUnknownToVc2) {
  TSimVc2Drive sim;
  ASSERT_TRUE(sim.StartUsb());
  UsbTool tool(sim.UsbPath());
  ASSERT_TRUE(tool.ok());
  EXPECT_EQ(tool.Exchange({0x05, 0x70, 0xFF, 0x0F, 0x00}).size(), 50u) << "answered with the status";
}

}  // namespace

namespace {

// The AFE's control request is procedure 2 (0 take, 1 give back); it
// reports the word of procedure 3 as its forced inputs.
TEST_F(SimAfeUsb, ControlRequestAndForcedInputsOfTheAfe) {
  sim_.SetStatusBit(9, 1, true);
  sim_.SetRemoteAccept(true);
  X({0x05, CMD_SET_PROC << 2, 3, 0x00, 0x04});
  EXPECT_EQ(sim_.Status()[9] & 0x02, 0x02) << "procedure 3 is not the control request on the AFE";
  EXPECT_EQ(sim_.Status()[31], 0x04);
  X({0x05, CMD_SET_PROC << 2, 2, 0x00, 0x00});
  EXPECT_EQ(sim_.Status()[9] & 0x02, 0x00);
  const Bytes s = X({0x02, 0x00});
  ASSERT_EQ(s.size(), 46u);
  EXPECT_EQ(s[2 + 9] & 0x02, 0x00);
  EXPECT_EQ(s[2 + 30] | s[2 + 31] << 8, 0x0400);
  X({0x05, CMD_SET_PROC << 2, 2, 0x01, 0x00});
  EXPECT_EQ(sim_.Status()[9] & 0x02, 0x02);
}

}  // namespace

namespace {

// The grid phase procedure (6) steps block 7 from running (state 1, no
// result) to finished (state 2 with the result flags); with the block's
// answers switched off only block 7 goes unanswered.
TEST_F(SimAfeUsb, GridPhaseProcedureStepsBlock7AndCanStopAnsweringIt) {
  auto block7 = [&](uint32_t ms = kWait) { return X({0x03, CMD_REQ_BLOCK << 2, 7}, ms); };
  // Reply: header, code, 44 status bytes, then two bytes, flags, x, y, V, state.
  constexpr std::size_t kAt = 3 + 44;
  X({0x05, CMD_SET_PROC << 2, 6, 0x01, 0x00});
  EXPECT_TRUE(sim_.ProcRunning());
  EXPECT_EQ(sim_.Status()[0] & 0x20, 0) << "no test-mode bit on the AFE";
  std::vector<uint32_t> states;
  uint8_t flags = 0;
  for (int i = 0; i < 6; ++i) {
    const Bytes r = block7();
    ASSERT_EQ(r.size(), kAt + 19);
    states.push_back(W32(r, kAt + 15));
    flags = r[kAt + 2];
  }
  EXPECT_EQ(states, (std::vector<uint32_t>{1, 1, 1, 1, 2, 2}));
  EXPECT_EQ(flags, 0x22) << "phase index 2, inverted";

  sim_.SetProcScript(6, GridPhaseScript(1, false, 1));
  sim_.SetProcBlockSilentAt(1);
  X({0x05, CMD_SET_PROC << 2, 6, 0x01, 0x00});
  EXPECT_EQ(block7().size(), kAt + 19);
  EXPECT_TRUE(block7(300).empty());
  EXPECT_EQ(X({0x02, 0x00}).size(), 46u) << "the poll is still answered";
  X({0x05, CMD_SET_PROC << 2, 6, 0x00, 0x00});
  EXPECT_FALSE(sim_.ProcRunning());
}

}  // namespace

// The slave-controller registers the AFE mirrors (keys 100h..127h of the
// extra table, kind 0) answer a read list from the live block, where a
// test sets them.
TEST_F(SimAfeUsb, MirroredEscRegistersAnswerAKind0ReadList) {
  ASSERT_TRUE(sim_.WriteLive(16, {0x03}));                    // 105h DC activation
  ASSERT_TRUE(sim_.WriteLive(108, {0x05, 0x00, 0x00, 0x80}));  // 124h system time difference
  ASSERT_TRUE(sim_.WriteLive(36, {0x26}));                    // 109h SM0 control
  ASSERT_TRUE(sim_.WriteLive(92, {0xE8, 0x03}));              // 11Fh watchdog time PDI
  Bytes req{0, 0, 4, 0, 0x05, 0x01, 0x00, 0x24, 0x01, 0x00, 0x09, 0x01, 0x00, 0x1F, 0x01, 0x00};
  const uint16_t w = HeaderWord(HeaderLayout::Usb, CMD_READ_LIST, req.size());
  req[0] = static_cast<uint8_t>(w);
  req[1] = static_cast<uint8_t>(w >> 8);
  const Bytes r = X(req);
  ASSERT_EQ(r.size(), 6u + 1 + 4 + 1 + 2);
  EXPECT_EQ(W32(r, 2), 0x0Fu);
  EXPECT_EQ(Bytes(r.begin() + 6, r.end()), (Bytes{0x03, 0x05, 0x00, 0x00, 0x80, 0x26, 0xE8, 0x03}));
}
