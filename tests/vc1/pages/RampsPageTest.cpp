// "Rampe" of the VC1 line: the trapezoid the values give, a ramp changed in
// the drive bringing its tab to front and marking its segment, zero values
// drawn as 1, 1 and 2, the enables writing only their bit of 594, the
// editors' limits, the offline instance that never tracks.
#include <cstring>

#include "Vc1PageFixture.h"
#include "tests/support_pages/RampChecks.h"

using namespace vc1pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kOffAccelCw = 572,
  kOffDecelCw = 576,
  kOffAccelCcw = 580,
  kOffDecelCcw = 584,
  kOffJerk = 588,
  kOffFlags = 594
};

class RampsPage : public Vc1OnePageTest<TVC1Frame_mdb_speed_rampe, &VC1Frm_mdb_speed_rampe::Unit> {
 protected:

  static void SetImg32(int view, uint32_t off, uint32_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(_VC1.DriveImage[view] + off, &v, 4);
  }
  void SetLive32(uint32_t off, uint32_t v) {
    SetImg32(0, off, v);
    link->SetReadBackU32(off, v);
    link->SetDriveU32(off, v);
  }
  void SetUp() override {
    Vc1PageTest::SetUp();
    for (uint32_t off : {kOffAccelCw, kOffDecelCw, kOffAccelCcw, kOffDecelCcw}) SetLive32(off, 1000);
    SetLive32(kOffJerk, 100);
    SetLive(kOffFlags, 0x0008);
  }
  // Lines of the picture drawn now on a recording canvas of the page's size.
  static std::vector<CanvasOp> Draw(TVC1Frame_mdb_speed_rampe* p, TRecordingCanvas& cv) {
    p->DrawRamp(p->HighlightPart, &cv, 375, 211);
    return cv.OfKind(CanvasOp::LineTo);
  }
};

TEST_F(RampsPage, ATrapezoidOfAThousandRampsForOneUnitWithAFlatTopOfASixth) {
  Create();
  TVC1Frame_mdb_speed_rampe* p = Page();
  EXPECT_EQ(p->PageControl_rampe->GetTabIndex(), 0);
  const RampGeometry g = p->Geometry();
  EXPECT_FALSE(g.SShaped);
  EXPECT_DOUBLE_EQ(g.Ta, 1);
  EXPECT_DOUBLE_EQ(g.Td, 1);
  EXPECT_DOUBLE_EQ(g.Plateau, 0.4);
  EXPECT_DOUBLE_EQ(g.Plateau / g.Total, 1.0 / 6);
  // On the canvas: the background first, then the flat top (dotted blue)
  // from h = trunc(339 / 2.4) to trunc(339 * 1.4 / 2.4) at the top speed.
  TRecordingCanvas cv(375, 211);
  p->DrawRamp(RampMark::None, &cv, 375, 211);
  const auto fills = cv.OfKind(CanvasOp::FillRect);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].brushColor, static_cast<TColor>(0x00F1F9FA));
  const int top = 211 - 15 - (211 - 35);
  bool plateau = false;
  for (const CanvasOp& o : cv.OfKind(CanvasOp::LineTo))
    plateau |= o.penStyle == psDot && o.penColor == RGB(0, 0, 255) && o.args == std::vector<int>{18 + 197, top};
  EXPECT_TRUE(plateau);
}

TEST_F(RampsPage, AChangeInTheDriveBringsItsTabToFrontAndMarksItsSegment) {
  Create();
  TVC1Frame_mdb_speed_rampe* p = Page();
  Run(unit, 150);
  const pagetest::RampChange cases[] = {
      {kOffDecelCcw, 500, 1, RampMark::Decel, 2},  // only the CCW deceleration
      {kOffAccelCw, 700, 0, RampMark::Accel, 1},
      {kOffDecelCw, 800, 0, RampMark::Decel, 1},
      {kOffAccelCcw, 900, 1, RampMark::Accel, 2},
      {kOffJerk, 300, 1, RampMark::Jerk, 2},  // the jerk keeps the tab and pair
  };
  for (const pagetest::RampChange& c : cases) {
    link->SetDriveU32(c.field, c.value);
    Run(unit, 250);
    pagetest::ExpectRampChangeShown(p, c);
    uint32_t v = 0;
    std::memcpy(&v, _VC1.DriveImage[0] + c.field, 4);
    EXPECT_EQ(v, c.value) << "the 32-bit value in host order";
  }
  // The CCW deceleration alone: its two solid thirds thick and blue.
  link->SetDriveU32(kOffDecelCcw, 450);
  Run(unit, 250);
  ASSERT_EQ(p->HighlightPart, RampMark::Decel);
  TRecordingCanvas cv(375, 211);
  int thickBlue = 0;
  for (const CanvasOp& o : Draw(p, cv)) thickBlue += o.penWidth == 2 && o.penColor == RGB(0, 0, 255);
  EXPECT_EQ(thickBlue, 2);
  EXPECT_TRUE(Writes().empty()) << "a change read from the drive is not written back";
}

TEST_F(RampsPage, ZeroValuesDrawAsOneOneAndTwo) {
  for (uint32_t off : {kOffAccelCw, kOffDecelCw, kOffJerk}) SetLive32(off, 0);
  SetLive(kOffFlags, 0x0018);
  Create();
  const RampGeometry g = Page()->Geometry();
  const RampGeometry ref = RampSGeometry(1, 1, 2);
  EXPECT_TRUE(g.SShaped);
  EXPECT_DOUBLE_EQ(g.Total, ref.Total);
  EXPECT_DOUBLE_EQ(g.Top, ref.Top);
  TRecordingCanvas cv(375, 211);
  for (const CanvasOp& o : Draw(Page(), cv))
    for (int a : o.args) EXPECT_LT(std::abs(a), 1000);
}

TEST_F(RampsPage, TheEnablesWriteOnlyTheirBitAndTheSBoxRedrawsAtOnce) {
  SetLive(kOffFlags, 0x0004);  // the auxiliary reference's bit stays
  Create();
  TVC1Frame_mdb_speed_rampe* p = Page();
  _VC1.EditRightsWord = 0x09;  // taken over: editable
  VC1Frm_mdb_speed_rampe::PageState(_VC1.EditRightsWord);
  Run(unit, 150);
  link->Clear();
  struct Case {
    TCheckBox* box;
    uint16_t expect;
  };
  for (const Case& c : {Case{p->CheckBox_enable_rampe, 0x000C}, Case{p->CheckBox_enable_rampe_S, 0x001C}}) {
    const uint32_t draws = p->PictureDraws;
    UiTest::Click(c.box);
    EXPECT_EQ(Img(0, kOffFlags), c.expect);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffFlags);
    EXPECT_EQ(w[0].value, c.expect);
    link->Clear();
    if (c.box == p->CheckBox_enable_rampe_S) {
      EXPECT_GT(p->PictureDraws, draws);
      EXPECT_TRUE(p->Geometry().SShaped);
    }
  }
  EXPECT_EQ(p->Panel_par_cm_vel_flg_dat_enable_rampe->Caption(), L"001Ch");
}

TEST_F(RampsPage, TheRampsRefuseZeroAndTheJerkOne) {
  Create();
  const auto& ed = Page()->Editors();
  ASSERT_EQ(ed.size(), 5u);
  struct Case {
    std::size_t editor;
    double min;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}}) {
    auto* e = dynamic_cast<PageEditorT<uint32_t>*>(ed[c.editor].get());
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->Memo()->Minimum, c.min) << c.editor;
    EXPECT_DOUBLE_EQ(e->Memo()->Maximum, 2147483647.0) << c.editor;
  }
}

TEST_F(RampsPage, TheOfflinePageDrawsButNeverTracksNorPolls) {
  SetImg32(1, kOffAccelCw, 1000);
  SetImg32(1, kOffDecelCw, 1000);
  Create(1);
  TVC1Frame_mdb_speed_rampe* p = Page(1);
  EXPECT_GT(p->PictureDraws, 0u);
  const uint32_t draws = p->PictureDraws;
  Run(unit, 300);
  EXPECT_EQ(p->PictureDraws, draws);
  EXPECT_TRUE(link->ReadLists().empty());
  EXPECT_TRUE(link->BlockReads().empty());
}

}  // namespace
