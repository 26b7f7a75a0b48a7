// The recording fake of the message layer itself, where the page tests do
// not reach it: 32-bit values in register pairs, read lists with them, and
// the builders' guards seen through it.
#include "PageFixture.h"

using namespace pagetest;

namespace {

class FakeLayerTest : public PageTest {};

// Encoder impulses: UI32 in two Modbus registers the drive gives (15Bh, 15Ch).
constexpr uint32_t kHomeOffset = 204;

TEST_F(FakeLayerTest, ARegisterPairWriteIsDecodedWithItsField) {
  SetControlSource(1);
  int32_t v = -123456;
  std::memcpy(_VC2.DriveImage[0] + kHomeOffset, &v, 4);
  DrvSendVar(_VC2.DriveImage[0] + kHomeOffset);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_TRUE(w[0].pair);
  EXPECT_EQ(w[0].key, 0x15B);  // the first register
  EXPECT_EQ(w[0].place, kHomeOffset);
  EXPECT_EQ(static_cast<int32_t>(w[0].value), -123456);
  EXPECT_EQ(link->DriveU32(kHomeOffset), static_cast<uint32_t>(-123456));
}

TEST_F(FakeLayerTest, ReadListsAreAnsweredFromTheDriveValues) {
  SetControlSource(1);
  Vc2WatchList list{PageImg(kHomeOffset, 4), PageImg(1466, 2)};
  list.Resolve();
  ASSERT_EQ(list.ResolvedCount(), 2);
  link->SetDriveU32(kHomeOffset, 0x01020304);
  link->SetDriveU16(1466, 4321);
  ASSERT_EQ(DrvReadList(list.Items(), list.Count(), DevBusKind(1)), 1);
  EXPECT_TRUE(DrvReadListOutstanding());
  const auto taken = link->Pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].places, (std::vector<uint32_t>{kHomeOffset, 1466}));
  EXPECT_EQ(taken[0].entries, 3);  // the pair takes two entries
  EXPECT_FALSE(DrvReadListOutstanding());
  uint32_t a;
  std::memcpy(&a, _VC2.DriveImage[4] + kHomeOffset, 4);
  EXPECT_EQ(a, 0x01020304u);
  EXPECT_EQ(Img(4, 1466), 4321);
  EXPECT_EQ(Img(0, 1466), 0) << "only the read-back copy";
}

TEST_F(FakeLayerTest, TheBuildersGuardsFollowTheLinkState) {
  link->SetLinkUp(false);
  DrvSendVar(_VC2.DriveImage[0] + 1374);
  link->SetLinkUp(true);
  link->SetStatusFlags(0x01);  // boot loader
  DrvSendVar(_VC2.DriveImage[0] + 1374);
  link->SetStatusFlags(0);
  _VxCm.CurrentViewIndex = 1;  // a file window is open
  DrvSendVar(_VC2.DriveImage[0] + 1374);
  _VxCm.CurrentViewIndex = 0;
  EXPECT_TRUE(Writes().empty());
  DrvSendVar(_VC2.DriveImage[0] + 1374);
  EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(FakeLayerTest, AForeignReadListHoldsThePagesOff) {
  Vc2WatchList list{PageImg(1374, 2)};
  list.Resolve();
  link->HoldForeignReadList();
  EXPECT_EQ(DrvReadList(list.Items(), 1, DevBusKind(1)), 0);
  EXPECT_FALSE(link->AnswerOutstandingReadList());
  link->ReleaseForeignReadList();
  EXPECT_EQ(DrvReadList(list.Items(), 1, DevBusKind(1)), 1);
}

}  // namespace
