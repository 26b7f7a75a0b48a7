// The one writer of the VC1 positioning flag fields: each flag changes only
// its own bit of the field as the view's image holds it, and the whole
// field goes out (view 0) or stays in the offline image (view 1).
#include <gtest/gtest.h>

#include "Vc1PageFixture.h"
#include "vc1/pages/Vc1PositionFlags.h"
#include "tests/support/NewChild.h"

namespace vc1pagetest {
namespace {

// A page frame with no controls of its own: it only gives the flag writer a view number, 0 or 1,
// to work on. Its owner is the test's host, yet each test deletes it itself, so frames do not pile
// up from one round to the next.
class BareFrame : public TVC1PageFrame {
 public:
  BareFrame(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 200, 100) {}
};

struct FlagCase {
  Vc1PositionFlag flag;
  uint32_t offset;
  unsigned bit;
  uint8_t size;
};

// The two buses number their bits differently: rounding is bit 3 of the Modbus word but bit 2 of
// the CiA 402 byte, and input 1 is bit 4 against bit 3. A flag therefore cannot be carried from
// one field to the other by its bit number.
const FlagCase kFlags[] = {
    {Vc1PositionFlag::MdbReversed, 670, 0, 2},
    {Vc1PositionFlag::MdbLimits, 670, 1, 2},
    {Vc1PositionFlag::MdbPositionTorqueLimit, 670, 2, 2},
    {Vc1PositionFlag::MdbRounding, 670, 3, 2},
    {Vc1PositionFlag::MdbInput1, 670, 4, 2},
    {Vc1PositionFlag::Cia402Limits, 2265, 0, 1},
    {Vc1PositionFlag::Cia402PositionTorqueLimit, 2265, 1, 1},
    {Vc1PositionFlag::Cia402Rounding, 2265, 2, 1},
    {Vc1PositionFlag::Cia402Input1, 2265, 3, 1},
};

class PositionFlagsTest : public Vc1PageTest {
 protected:
  // The byte field is read alone, since a 16-bit read at 2265 would bring in the neighbouring byte
  // at 2266 as well.
  static uint16_t Field(int view, const FlagCase& c) {
    return c.size == 1 ? _VC1.DriveImage[view][c.offset] : Img(view, c.offset);
  }
  static void SetField(int view, const FlagCase& c, uint16_t v) {
    if (c.size == 1)
      _VC1.DriveImage[view][c.offset] = static_cast<uint8_t>(v);
    else
      SetImg(view, c.offset, v);
  }
};

TEST_F(PositionFlagsTest, EachFlagChangesOnlyItsOwnBitOfTheSentField) {
  for (const FlagCase& c : kFlags) {
    // Each field under the bus whose pages edit it: Modbus (1), CiA 402 (2).
    const uint16_t control = c.size == 1 ? 2 : 1;
    SetControlType(control);
    const uint16_t all = c.size == 1 ? 0xFF : 0xFFFF;
    // All zeros shows a stray bit being set, all ones a stray bit being cleared. Two of the four
    // rounds leave the field as it was, such as setting a bit of 0xFFFF, and these too must send
    // one write.
    for (uint16_t start : {uint16_t{0}, all}) {
      for (bool on : {true, false}) {
        SCOPED_TRACE(testing::Message() << "control " << control << " offset " << c.offset << " bit " << c.bit
                                        << " from " << start << (on ? " set" : " cleared"));
        link->Clear();
        auto* frame = new BareFrame(host, 0);
        SetField(0, c, start);
        const uint16_t mask = static_cast<uint16_t>(1u << c.bit);
        // Bit 3 cleared from 0xFFFF gives 0xFFF7, and bit 2 set from 0 gives 0x0004. The cast
        // drops the upper bits that ~ brings in when the mask is widened to int.
        const uint16_t want = static_cast<uint16_t>(on ? (start | mask) : (start & ~mask));
        EXPECT_EQ(Vc1SetPositionFlag(frame, c.flag, on), want);
        EXPECT_EQ(Field(0, c), want);
        const auto writes = Writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].place, c.offset);
        EXPECT_EQ(writes[0].value, want);
        delete frame;
      }
    }
  }
}

TEST_F(PositionFlagsTest, TheOfflineViewKeepsTheChangeInItsImageAndSendsNothing) {
  for (const FlagCase& c : kFlags) {
    SCOPED_TRACE(c.offset * 10 + c.bit);
    SetControlType(c.size == 1 ? 2 : 1);
    link->Clear();
    auto* frame = new BareFrame(host, 1);
    // The images start out different, so a write to the wrong one shows. 0x55 has bits 0, 2 and 4
    // set already: those flags leave it at 0x55, while bit 1 gives 0x57 and bit 3 gives 0x5D.
    SetField(0, c, 0);
    SetField(1, c, 0x55);
    const uint16_t want = static_cast<uint16_t>(0x55 | (1u << c.bit));
    EXPECT_EQ(Vc1SetPositionFlag(frame, c.flag, true), want);
    EXPECT_EQ(Field(1, c), want);
    EXPECT_EQ(Field(0, c), 0);
    EXPECT_TRUE(Writes().empty());
    delete frame;
  }
}

TEST_F(PositionFlagsTest, AFlagControlOnTheFieldShowsTheNewValue) {
  auto* frame = new BareFrame(host, 0);
  auto* check = NewChild<TCheckBox>(frame);
  auto* onOff = NewChild<TPanel>(frame);
  auto* flag = NewChild<TPanel>(frame);
  SetImg(0, 670, 0x0008);
  auto* ctl = frame->AddControl(std::make_unique<PageFlagBit>(
      frame, Vc1PositionFlagConfig(Vc1PositionFlag::MdbLimits), nullptr, check, onOff, flag));
  ctl->Load();
  EXPECT_EQ(flag->Caption, UnicodeString(L"0008h"));
  EXPECT_FALSE(check->Checked);
  // The flag is set past the check box, so the new caption and tick can only come from the writer
  // refreshing the frame's controls. Bit 1 added to 0x0008 gives 0x000A.
  Vc1SetPositionFlag(frame, Vc1PositionFlag::MdbLimits, true);
  EXPECT_EQ(flag->Caption, UnicodeString(L"000Ah"));
  EXPECT_TRUE(check->Checked);
  delete frame;
}

}  // namespace
}  // namespace vc1pagetest
