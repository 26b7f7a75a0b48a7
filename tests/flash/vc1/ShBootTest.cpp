// The boot-mode download against the simulated microcontroller: the frames
// in order, the bit rates and RTS pulses, retries and restarts, erasure,
// programming and verification; and the boot programs the user supplies.
#include <memory>

#include "sim/vc1/SimVc1Boot.h"
#include "tests/flash/vc1/Vc1FlashFixture.h"

namespace {

using simvc1::BootUnit;
using simvc1::TSimShBoot;
using Bytes = std::vector<uint8_t>;

class ShBoot : public Vc1FlashWithSim<Vc1FlashFixture, TSimShBoot> {
 protected:
  void SetUp() override {
    Vc1FlashFixture::SetUp();
    StartSim("ttyVC1BT");
    WriteBootPrograms();
    UnicodeString problem;
    ASSERT_EQ(ShBootLoadPrograms(problem), ShProgramsStatus::Ok);
  }
  void Run() {
    Vc1ResetFlashState();
    ASSERT_EQ(SerialConnect(0), 1);
  }
  bool Done() { return img().Finished.load() && _VC1.Link.LinkMode.load() == 1; }
  uint16_t Status() { return img().FlashStatusBits.load(); }
  // The units after the boot program, at the baud rate they came at.
  static std::vector<Bytes> CommandUnits(const std::vector<BootUnit>& units, std::size_t from) {
    std::vector<Bytes> out;
    for (std::size_t i = from; i < units.size(); ++i) out.push_back(units[i].Bytes);
    return out;
  }
  static Bytes WithSum(Bytes b) {
    b.push_back(ShBootSum(b.data(), b.size()));
    return b;
  }

};

// The receive thread hands every read to the step's matcher, an empty one
// too: it answers no step.
class ShBootMatchers : public Vc1FlashFixture {};
TEST_F(ShBootMatchers, AnEmptyReadAnswersNoStep) {
  for (uint16_t step = 0; step < kShBootSteps; ++step) {
    for (uint8_t sub : {0, 1}) {
      img().BootStep.store(step);
      img().SubState.store(sub);
      uint16_t count = 0;
      ShBootRxStep(nullptr, count);
      EXPECT_FALSE(_VC1.Link.ReplySemaphore->Wait(0)) << "step " << step << " sub-state " << int(sub);
    }
  }
  img().BootStep.store(0);
}

TEST_F(ShBoot, AWholeRunSendsThePartsFramesInOrder) {
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return Done(); }, kLong));
  // A loaded machine may make a step try again: the run that succeeded
  // starts at the last bit-rate matching, and a frame sent again follows
  // itself (single-byte commands aside, where 4F 4F is the sequence).
  std::vector<BootUnit> units;
  for (const auto& u : sim->Units()) {
    if (u.Bytes == Bytes{0, 0, 0}) units.clear();
    if (u.Bytes.size() > 1 && !units.empty() && units.back().Bytes == u.Bytes) continue;
    units.push_back(u);
  }
  ASSERT_GE(units.size(), 3u);
  EXPECT_EQ(units[0].Bytes, (Bytes{0, 0, 0}));
  EXPECT_EQ(units[1].Bytes, Bytes{0x55});
  EXPECT_EQ(units[2].Bytes, (Bytes{0x08, 0x7C}));
  // The boot program: 155 echoed chunks of 14 and one of 2, at 9600 baud.
  std::size_t i = 3, bytes = 0;
  std::vector<std::size_t> chunks;
  for (; i < units.size() && bytes < 2172; ++i) {
    chunks.push_back(units[i].Bytes.size());
    bytes += units[i].Bytes.size();
    EXPECT_EQ(units[i].Baud, 9600u);
  }
  std::vector<std::size_t> expected(155, 14);
  expected.push_back(2);
  EXPECT_EQ(chunks, expected);
  const auto cmds = CommandUnits(units, i);
  ASSERT_GE(cmds.size(), 10u);
  EXPECT_EQ(cmds[0], Bytes{0x27});
  EXPECT_EQ(cmds[1], (Bytes{0x11, 0x01, 0x03, 0xEB}));
  EXPECT_EQ(cmds[2], WithSum({0x3F, 0x07, 0x02, 0x40, 0x04, 0xB0, 0x02, 0x04, 0x02}));
  EXPECT_EQ(units[i + 2].Baud, 9600u);
  EXPECT_EQ(units[i + 3].Baud, 57600u);
  std::vector<Bytes> rest(cmds.begin() + 3, cmds.end());
  std::vector<Bytes> want = {{0x4F}, {0x4F}, {0x40}};
  ASSERT_GE(rest.size(), 25u);
  EXPECT_EQ(std::vector<Bytes>(rest.begin(), rest.begin() + 3), want);
  EXPECT_EQ(rest[3].size(), 985u + 5);
  EXPECT_EQ(rest[4], Bytes{0x48});
  EXPECT_EQ(rest[5].size(), 1297u + 5);
  for (int b = 0; b < 13; ++b) EXPECT_EQ(rest[6 + b], WithSum({0x48, 0x01, static_cast<uint8_t>(b < 12 ? b : 0xFF)}));
  EXPECT_EQ(rest[19], Bytes{0x43});
  EXPECT_EQ(rest[20].size(), 1429u + 5);
  // Three 134-byte programming frames, then the closing status inquiry.
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(rest[21 + r].size(), 134u);
    EXPECT_EQ(rest[21 + r][0], 0x43);
    EXPECT_EQ(comx::Be32(rest[21 + r].data() + 1), 128u * r);
  }
  EXPECT_EQ(rest[24], Bytes{0x4F});
  EXPECT_EQ(rest.size(), 25u);
  // The drive holds the image; the line is back at the configured rate
  // with RTS released; with verification off no memory was read.
  const Bytes flash = sim->Flash(0, 300);
  for (uint32_t a = 0; a < 300; ++a) ASSERT_EQ(flash[a], Pattern(a)) << a;
  EXPECT_EQ(sim->Line().Baud(), 57600u);
  EXPECT_FALSE(sim->Line().Rts());
  EXPECT_TRUE(Status() & VC1_FS_WRITTEN);
  EXPECT_FALSE(Status() & VC1_FS_VERIFIED);
  EXPECT_EQ(img().FlashPhase.load(), 0);
  EXPECT_EQ(img().FlashErrorBits.load(), 0u);
}

TEST_F(ShBoot, TheSetUpProgressReaches164BeforeTheStageProgram) {
  // The stage program is never acknowledged: the run waits in step 10.
  sim->SetSilence([](const Bytes& u) { return u.size() == 985 + 5; });
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return img().BootStep.load() == 10; }, kLong));
  EXPECT_EQ(img().FlashProgress.Position.load(), kShSetupSteps);
  EXPECT_EQ(img().FlashProgress.Total.load(), kShSetupSteps);
  EXPECT_EQ(img().FlashProgress.Colour.load(), kVc1ProgressSetup);
  EXPECT_EQ(img().FlashPhase.load(), 1);
}

TEST_F(ShBoot, ARefusedBitRateRestartsAt9600WithAnRtsPulse) {
  sim->RefuseBaud(1);
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashErrorBits.load() & VC1_FE_BITRATE) != 0; }, kLong));
  // The second attempt is taken and the run ends normally.
  ASSERT_TRUE(WaitUntil([&] { return Done(); }, kLong));
  std::vector<uint64_t> rateFrames;
  for (const auto& u : sim->Units())
    if (!u.Bytes.empty() && u.Bytes[0] == 0x3F && u.Bytes.size() == 10) rateFrames.push_back(u.Ms);
  ASSERT_EQ(rateFrames.size(), 2u);
  // Between the refusal and the second attempt: an RTS reset and 9600 baud only.
  std::vector<uint32_t> rts;
  for (const auto& e : sim->Line().Events()) {
    if (e.Ms < rateFrames[0] || e.Ms >= rateFrames[1]) continue;
    if (e.Event == SerialLineEvent::Rts) rts.push_back(e.Value);
    if (e.Event == SerialLineEvent::Baud) {
      EXPECT_EQ(e.Value, 9600u);
    }
  }
  ASSERT_GE(rts.size(), 2u);
  EXPECT_EQ(rts[0], 0u);
  EXPECT_EQ(rts[1], 1u);
  EXPECT_TRUE(Status() & VC1_FS_WRITTEN);
}

TEST_F(ShBoot, AStepTimingOutThreeTimesRestartsAtStepZero) {
  // The filters own their counts: the simulated device's thread may call
  // them after the test body has returned.
  sim->SetSilence([silenced = 0](const Bytes& u) mutable { return u == Bytes{0x27} && silenced++ < 3; });
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return Done(); }, kLong));
  const auto units = sim->Units();
  std::vector<std::size_t> status, matching;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units[i].Bytes == Bytes{0x27}) status.push_back(i);
    if (units[i].Bytes == Bytes{0, 0, 0}) matching.push_back(i);
  }
  ASSERT_EQ(status.size(), 4u);
  // A new bit-rate matching between the third and the fourth attempt only.
  auto between = [&](std::size_t a, std::size_t b) {
    return std::count_if(matching.begin(), matching.end(), [&](std::size_t m) { return m > a && m < b; });
  };
  EXPECT_EQ(between(status[0], status[2]), 0);
  EXPECT_EQ(between(status[2], status[3]), 1);
  EXPECT_EQ(ShBootRestarts(), 1u);
}

TEST_F(ShBoot, RestartsAreLimitedToThreeThenTheRunIsGivenUp) {
  sim->SetSilence([](const Bytes&) { return true; });
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashErrorBits.load() & VC1_FE_GIVEN_UP) != 0; }, kLong));
  EXPECT_EQ(ShBootRestarts(), kShBootMaxRestarts);
  const std::size_t seen = sim->Units().size();
  Sleep(300);
  EXPECT_EQ(sim->Units().size(), seen);  // nothing more goes out
  EXPECT_FALSE(Status() & VC1_FS_WRITTEN);
}

TEST_F(ShBoot, ADriveSilentMidWriteEndsIncompleteNeverWritten) {
  sim->SetSilence([frames = 0](const Bytes& u) mutable { return u.size() == 134 && ++frames > 1; });
  ASSERT_TRUE(LoadImage(0, 0x400));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashErrorBits.load() & VC1_FE_INCOMPLETE) != 0; }, kLong));
  EXPECT_EQ(img().FlashErrorBits.load() & VC1_FE_GIVEN_UP, 0u);
  EXPECT_FALSE(Status() & VC1_FS_WRITTEN);
}

TEST_F(ShBoot, VerificationReadsEveryByteUpToTheLastAndFindsRecordsByAddress) {
  Settings.Vc1Options |= OPT_VC1_VERIFY;
  struct Case {
    const char* name;
    std::string text;
    uint32_t start, end;
    std::size_t records;
  };
  const Case cases[] = {
      {"300 bytes from 0", SData(0, 300), 0, 299, 3},
      {"two runs with a gap", SData(0, 256) + SData(0x1000, 0x1080), 0, 0x107F, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SerialDisconnect();
    WriteText(Path(L"vc1.mot"), c.text + "S70500000000FA\r\n");
    ASSERT_EQ(Vc1ReadSRecordFile(Path(L"vc1.mot")), 1);
    ASSERT_EQ(img().RecordCount.load(), c.records);
    const std::size_t before = sim->Units().size();
    Run();
    ASSERT_TRUE(WaitUntil([&] { return Done(); }, kLong));
    EXPECT_TRUE(Status() & VC1_FS_VERIFIED);
    EXPECT_EQ(img().FlashErrorBits.load(), 0u);
    EXPECT_EQ(img().FlashProgress.Position.load(), c.end - c.start + 1);
    std::size_t frames = 0;
    std::vector<Bytes> reads;
    const auto units = sim->Units();
    for (std::size_t i = before; i < units.size(); ++i) {
      if (units[i].Bytes.size() == 134 && units[i].Bytes[0] == 0x43) ++frames;
      if (units[i].Bytes.size() == 12 && units[i].Bytes[0] == 0x52) reads.push_back(units[i].Bytes);
    }
    EXPECT_EQ(frames, c.records);  // gap slots are never programmed
    // Reads of at most 2048 bytes, back to back, the last byte included.
    ASSERT_EQ(reads.size(), (c.end - c.start + 1 + 2047) / 2048);
    uint32_t next = c.start;
    for (const Bytes& r : reads) {
      EXPECT_EQ(comx::Be32(r.data() + 3), next);
      EXPECT_LE(comx::Be32(r.data() + 7), 2048u);
      next += comx::Be32(r.data() + 7);
    }
    EXPECT_EQ(next, c.end + 1);
  }
}

TEST_F(ShBoot, AMismatchInTheLastByteIsAVerifyError) {
  Settings.Vc1Options |= OPT_VC1_VERIFY;
  sim->CorruptReadAt(299);
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  ASSERT_TRUE(WaitUntil([&] { return (img().FlashErrorBits.load() & VC1_FE_VERIFY) != 0; }, kLong));
  EXPECT_FALSE(Status() & VC1_FS_VERIFIED);
  EXPECT_EQ(img().BootStep.load(), 17);
}

TEST_F(ShBoot, TheLongFrameWaitIsTwiceTheLineTimePlus500) {
  EXPECT_EQ(ShBootLongWaitMs(2048, 57600), 1211u);
  EXPECT_EQ(ShBootLongWaitMs(990, 9600), 2562u);
  EXPECT_EQ(ShBootLongWaitMs(0, 57600), 500u);
}

TEST_F(ShBoot, BootProgramsMustBeThereWithTheirSizes) {
  UnicodeString problem;
  ShBootForgetPrograms();
  WriteBootPrograms(2);
  EXPECT_EQ(ShBootLoadPrograms(problem), ShProgramsStatus::WrongSize);
  EXPECT_EQ(problem, Path(kShBootProgramFiles[2].Name));
  EXPECT_NE(ShBootProgramsMessage(ShProgramsStatus::WrongSize, problem).find(L"1297"), UnicodeString::npos);
  EXPECT_FALSE(ShBootProgramsLoaded());
  DeleteFileW(Path(kShBootProgramFiles[3].Name));
  WriteBootPrograms(-1);
  DeleteFileW(Path(kShBootProgramFiles[1].Name));
  EXPECT_EQ(ShBootLoadPrograms(problem), ShProgramsStatus::Missing);
  EXPECT_EQ(problem, Path(kShBootProgramFiles[1].Name));
  EXPECT_NE(ShBootProgramsMessage(ShProgramsStatus::Missing, problem).find(problem), UnicodeString::npos);
  // Without the programs a run sends nothing.
  ASSERT_TRUE(LoadImage(0, 300));
  Run();
  Sleep(300);
  EXPECT_TRUE(sim->Units().empty());
}

}  // namespace
