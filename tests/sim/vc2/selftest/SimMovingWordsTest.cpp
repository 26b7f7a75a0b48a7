// The running drive's moving words on both lines the simulated drive
// serves, as the tool's end of the USB wire reads them from poll replies:
// the upper six bits of the status and control words count the odd polls,
// at the even polls the top bit of one group of four (3, 7, 11, 15) changes
// alone, the groups in turn; the other lower bits stay as set, the moving
// values are left alone.
#include <gtest/gtest.h>

#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/sim/vc2/selftest/ToolSide.h"
#include "tests/sim/vc2/selftest/UsbToolFixture.h"

using namespace simvc2;

namespace {

// What n polls changed in a word: the count of the odd polls in bits
// 10..15; the top bit of group g changed at the even polls 2 (g + 1),
// 2 (g + 5), ... and stands changed after an odd number of them.
uint16_t MovedBy(uint32_t n) {
  auto w = static_cast<uint16_t>(((n + 1) / 2 % 64) << 10);
  for (uint32_t g = 0; g < 4; ++g)
    if ((n / 2 + 3 - g) / 4 % 2) w = static_cast<uint16_t>(w ^ (0x0008u << (4 * g)));
  return w;
}

template <class Fixture>
void ExpectWordsCountThePolls(Fixture& t, TSimVc2Drive& sim) {
  // Status word 0237h (bit 9: remote), control word 0003h.
  ASSERT_TRUE(sim.SetStatusBytes(8, {0x37, 0x02, 0x03, 0x00}));
  ASSERT_TRUE(sim.SetStatusBytes(12, {0x11, 0x22, 0x33, 0x44}));
  sim.SetWordsMoveEveryPoll(true);
  for (uint32_t n = 1; n <= 70; ++n) {
    const Bytes s = t.Poll();
    ASSERT_GE(s.size(), 18u);
    const uint16_t status = static_cast<uint16_t>(s[2 + 8] | s[2 + 9] << 8);
    const uint16_t control = static_cast<uint16_t>(s[2 + 10] | s[2 + 11] << 8);
    EXPECT_EQ(status, 0x0237 ^ MovedBy(n)) << n;
    EXPECT_EQ(control, 0x0003 ^ MovedBy(n)) << n;
    EXPECT_EQ(W32(s, 2 + 12), 0x44332211u) << "the values stay " << n;
  }
  // A word set while the words move is taken as it stands; the next poll
  // steps the count from there (poll 71, the count 35 to 36: bits 10..12).
  ASSERT_TRUE(sim.SetStatusBytes(8, {0x37, 0x12}));
  const Bytes s = t.Poll();
  EXPECT_EQ(static_cast<uint16_t>(s[2 + 8] | s[2 + 9] << 8), 0x0E37);
  sim.SetWordsMoveEveryPoll(false);
  const Bytes still1 = t.Poll(), still2 = t.Poll();
  EXPECT_EQ(Bytes(still1.begin() + 10, still1.begin() + 14), Bytes(still2.begin() + 10, still2.begin() + 14));
}

template <SimLine Line>
class SimMovingWordsUsb : public SimUsbToolTest<Line> {
 public:
  Bytes Poll() { return this->X({0x02, 0x00}); }
};

using SimVc2MovingWords = SimMovingWordsUsb<SimLine::Vc2>;
using SimAfeMovingWords = SimMovingWordsUsb<SimLine::Afe>;

TEST_F(SimVc2MovingWords, TheStateWordsCountThePollsAndTheirOtherBitsStay) { ExpectWordsCountThePolls(*this, sim_); }
TEST_F(SimAfeMovingWords, TheStateWordsCountThePollsAndTheirOtherBitsStay) { ExpectWordsCountThePolls(*this, sim_); }

}  // namespace
