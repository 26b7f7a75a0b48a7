// The IPM identification window: the two result forms and the guard on
// 16-bit results.
#include "CalibFixture.h"
#include "vc2/commissioning/Vc2formxmotipmtar.h"

namespace proctest {
namespace {

// Feeds the window a complete run through Identify and checks where the results go: byte 621 of
// the image decides between 16-bit fields that are also sent and 32-bit fields that stay in the
// host image.
class IpmTest : public ProcWindowTest<TVC2FormMotIpmTar, VC2FormMotIpmTar> {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    DevSelectVc2Dictionary();
    SetImg16(0, 222, 1000);
  }
  static Bytes F32(float f) {
    Bytes b;
    PutF32(b, f);
    return b;
  }
  // A run through phases 1..3 with the given values, then completion.
  void Identify(float rs, float ld, float lq, float flux) {
    Tick();
    // The start click asks a question, so its answer is queued first.
    boxes->Answers.push_back(IDOK);
    UiTest::Click(w->BitBtn_start);
    ASSERT_EQ(ProcCalls(), (std::vector<std::pair<uint8_t, uint16_t>>{{17, 1}}));
    SetTestMode(true);
    Bytes p0 = F32(rs);
    p0.insert(p0.end(), 8, 0);
    PutLe16(p0, 0);
    p0.push_back(2);
    p0.push_back(0x11);
    p0.push_back(0x22);
    for (int k = 0; k < 2; ++k) {  // the first block of a run names the procedure
      Deliver(16, IdentBlock(1, 12, 0, 0, p0));
      Tick();
    }
    Deliver(16, IdentBlock(2, 12, 1, 0, F32(ld)));
    Tick();
    Deliver(16, IdentBlock(3, 12, 2, 0, F32(lq)));
    Tick();
    // The 1 in the fourth place completes the run, and the results are written then.
    Deliver(16, IdentBlock(4, 12, 3, 1, F32(flux)));
    Tick();
  }
};

TEST_F(IpmTest, OneSynchronousInductanceGoesToThe16BitFieldsAndToTheDrive) {
  SetImg32(0, 808, 77);
  Open();
  EXPECT_FALSE(w->Panel_Lq_str->Visible());
  EXPECT_EQ(w->Panel_Ld_str->Caption(), L"Synchrony Inductance [mH]");
  Identify(1.25f, 0.002f, 0.003f, 0.25f);
  // (2 mH + 3 mH) / 2 = 2.5 mH is shown and stored as 250; the resistance 1.25 is stored times 100
  // and the flux 0.25 times 1000.
  EXPECT_EQ(w->Panel_Ld_dat->Caption(), L"2.50000");
  EXPECT_EQ(Img16(0, 230), 125);
  EXPECT_EQ(Img16(0, 232), 250);
  EXPECT_EQ(Img16(0, 244), 250);
  EXPECT_EQ(Img32(0, 808), 77u) << "the 32-bit fields keep their values";
  EXPECT_EQ(_VC2.DriveImage[0][5473], 0x22);
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{230, 232, 244}));
  EXPECT_FALSE(w->Run.S.Running);
}

TEST_F(IpmTest, SeparateLdLqGoTo32BitFieldsOnlyInTheHostImage) {
  // Byte 621 is the high byte of the 16-bit field at 620, so this sets its bit 8.
  _VC2.DriveImage[0][621] = 0x01;
  SetImg16(0, 230, 11);
  SetImg16(0, 232, 22);
  SetImg16(0, 244, 33);
  Open();
  EXPECT_TRUE(w->Panel_Lq_str->Visible());
  Identify(1.25f, 0.002f, 0.003f, 0.25f);
  EXPECT_EQ(w->Panel_Ld_dat->Caption(), L"2.00000");
  EXPECT_EQ(w->Panel_Lq_dat->Caption(), L"3.00000");
  EXPECT_EQ(Img32(0, 804), 12500u);
  // 0.002f is not exactly 0.002, so times 10^8 the result may be one off; 1.25 and 0.25 are exact
  // in a float and are compared exactly.
  EXPECT_NEAR(Img32(0, 808), 200000u, 1);
  EXPECT_NEAR(Img32(0, 812), 300000u, 1);
  EXPECT_EQ(Img32(0, 816), 25000u);
  EXPECT_EQ(Img16(0, 230), 11);
  EXPECT_EQ(Img16(0, 232), 22);
  EXPECT_EQ(Img16(0, 244), 33);
  EXPECT_TRUE(WritePlaces().empty());
}

TEST_F(IpmTest, ResultsBeyondThe16BitFieldsAreNeitherWrittenNorSent) {
  SetImg16(0, 230, 11);
  SetImg16(0, 232, 22);
  SetImg16(0, 244, 33);
  Open();
  // The limit is 65535. The other two results, 250 each, would fit but are held back too, so the
  // three fields never mix values of two runs.
  Identify(700.0f, 0.002f, 0.003f, 0.25f);  // 70000 does not fit 230
  EXPECT_EQ(Img16(0, 230), 11);
  EXPECT_EQ(Img16(0, 232), 22);
  EXPECT_EQ(Img16(0, 244), 33);
  EXPECT_TRUE(WritePlaces().empty());
  EXPECT_EQ(boxes->Last().Text, IpmOutOfRangeText());
  EXPECT_EQ(w->Panel_Rs_dat->Caption(), L"700.00000") << "the measured value stays on show";
}

}  // namespace
}  // namespace proctest
