// The control block diagram as a control page drives it: registered with
// the engine, drawn through the pages' redraw entry, the mouse over a
// selector's rows, a click committing the row (written and sent once live,
// only the image offline), the rows closed without a compatible drive, the
// auxiliary selector re-laying the diagram, and no write for a click while
// no row is under the mouse.
#include "Vc1PageFixture.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"
#include "vc1/pages/Vc1PageParts.h"

using namespace vc1pagetest;
using namespace vc1diag;

namespace {

class Vc1BlockDiagramEngine : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    Vc1DiagramState = {};
    image = new TImage(form);
    image->Parent = host;
    for (int v = 0; v < 2; ++v) {
      SetImg(v, kVc1OffMdbControlMode, 0);
      SetImg(v, kVc1OffSpeedFlags, 0x04);
      SetImg(v, kVc1OffFilterFlags, 0);
      SetImg(v, kVc1OffAuxSpeedRef, 0);
      SetImg(v, kVc1OffMainSpeedRef, 0);
      // The Modbus control page of both views shows this image.
      Vc1SetControlDiagramPage(static_cast<uint8_t>(v), 1, image, host);
    }
  }
  void TearDown() override {
    for (uint8_t v = 0; v < 2; ++v) Vc1SetControlDiagramPage(v, 1, nullptr, nullptr);
    _VxCm.CurrentViewIndex = 0;
    Vc1PageTest::TearDown();
  }

  uint8_t View() const { return static_cast<uint8_t>(_VxCm.CurrentViewIndex); }
  Vc1BlockDiagramDesc* Desc() { return Vc1ControlDiagramFor(Img(View(), kVc1OffMdbControlMode)); }
  // The mouse at (dx, dy) inside a block, in bitmap coordinates.
  void MoveTo(const Vc1DiagramBlock& b, int dx, int dy) {
    const uint8_t v = View();
    Vc1BlockDiagramMouseMove(image->Canvas, Desc(), Vc1DiagramState.OriginX[v] + b.X + dx,
                             Vc1DiagramState.OriginY[v] + b.Y + dy);
  }
  // Over the middle of a selector's row k.
  void OverRow(const Vc1DiagramBlock& b, int k) {
    const double band = (b.Height - 26) / static_cast<double>(b.CaptionRows);
    MoveTo(b, b.Width / 2, 21 + static_cast<int>(band * k + band / 2));
  }
  void Click() { Vc1BlockDiagramRefresh(image, host, Desc(), View()); }
  bool Listed(const Vc1DiagramBlock* b) {
    Vc1BlockDiagramDesc* d = Desc();
    for (uint16_t i = 0; i < d->Capacity && d->List[i]; ++i)
      if (d->List[i] == b) return true;
    return false;
  }

  TImage* image = nullptr;
};

TEST_F(Vc1BlockDiagramEngine, TheRedrawEntryDrawsTheRegisteredControlPageCentred) {
  Vc1DrawPageDiagram();
  // 626 by 290 plus the margins fits 520 by 480 in height only: the image
  // grows to the diagram's width and starts 10 pixels in.
  EXPECT_EQ(Vc1DiagramState.OriginX[0], 10);
  EXPECT_GT(Vc1DiagramState.OriginY[0], 10);
  EXPECT_EQ(image->Picture->Bitmap->Width, 646);
  EXPECT_EQ(Vc1DiagramState.OriginY[0], (host->Height() - 310) / 2 + 10);
  EXPECT_TRUE(Listed(&JSum));
  // Another control type has no control page of this kind: nothing drawn.
  SetControlType(2);
  Vc1DiagramState.OriginX[0] = -1;
  Vc1DrawPageDiagram();
  EXPECT_EQ(Vc1DiagramState.OriginX[0], -1);
}

TEST_F(Vc1BlockDiagramEngine, AControlModeOutsideTheTableDrawsTheSpeedDiagramGrey) {
  for (uint16_t mode : {0, 7}) {
    SetImg(0, kVc1OffMdbControlMode, mode);
    Vc1DrawPageDiagram();
    // Inside the shaft of the LIMV -> JV arrow on the main line.
    const int x = Vc1DiagramState.OriginX[0] + LimV.X + LimV.Width + 8;
    const int y = Vc1DiagramState.OriginY[0] + 130;
    EXPECT_EQ(ColorToRGB(image->Canvas->Pixels[x][y]), mode == 0 ? kVc1Forward : kVc1ArrowOff) << mode;
    EXPECT_EQ(Vc1ControlDiagramFor(mode)->List[0], &Aux);
  }
  // Drawing grey ends with the draw.
  EXPECT_FALSE(Vc1DiagramInk::Greyed);
}

TEST_F(Vc1BlockDiagramEngine, ALiveRowClickWritesTheFieldAndSendsItOnce) {
  Vc1DrawPageDiagram();
  OverRow(Main, 2);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], &Main);
  EXPECT_EQ(Main.HoverRow, 2);
  Click();
  EXPECT_EQ(Img(0, kVc1OffMainSpeedRef), 2);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kVc1OffMainSpeedRef);
  EXPECT_EQ(link->DriveU16(kVc1OffMainSpeedRef), 2);
  // The main speed selector does not change the shape: only it is redrawn.
  EXPECT_TRUE(Listed(&JSum));
}

TEST_F(Vc1BlockDiagramEngine, AnOfflineRowClickChangesOnlyTheOfflineImage) {
  _VxCm.CurrentViewIndex = 1;
  Vc1DrawPageDiagram();
  OverRow(Aux, 1);
  Click();
  EXPECT_EQ(Img(1, kVc1OffAuxSpeedRef), 1);
  EXPECT_EQ(Img(0, kVc1OffAuxSpeedRef), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(Vc1BlockDiagramEngine, TheTorqueSelectorChangesOnlyBitZero) {
  SetImg(0, kVc1OffMdbControlMode, 1);
  SetLive(kVc1OffTorqueRef, 0xABCE);
  Vc1DrawPageDiagram();
  OverRow(Torque, 1);
  Click();
  EXPECT_EQ(Img(0, kVc1OffTorqueRef), 0xABCF);
  ASSERT_EQ(Writes().size(), 1u);
  EXPECT_EQ(link->DriveU16(kVc1OffTorqueRef), 0xABCF);
  OverRow(Torque, 0);
  Click();
  EXPECT_EQ(Img(0, kVc1OffTorqueRef), 0xABCE);
}

TEST_F(Vc1BlockDiagramEngine, TheAuxiliarySelectorLaysTheDiagramOutAgain) {
  Vc1DrawPageDiagram();
  ASSERT_TRUE(Listed(&JSum));
  OverRow(Aux, 2);  // torque limit
  Click();
  EXPECT_EQ(Img(0, kVc1OffAuxSpeedRef), 2);
  EXPECT_FALSE(Listed(&JSum)) << "the summing junction goes with the torque-limit row";
}

TEST_F(Vc1BlockDiagramEngine, WithoutACompatibleDriveTheRowsStayClosed) {
  link->SetCompatible(false);
  Vc1DrawPageDiagram();
  OverRow(Main, 1);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], &Main) << "the block still takes the highlight";
  Click();
  EXPECT_EQ(Img(0, kVc1OffMainSpeedRef), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(Vc1BlockDiagramEngine, AClickWithNoRowUnderTheMouseWritesNothing) {
  Vc1DrawPageDiagram();
  OverRow(Main, 1);
  // Out of the block (the hover row is forgotten), back onto its title.
  MoveTo(Main, -40, 10);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], nullptr);
  EXPECT_EQ(Main.HoverRow, -1);
  MoveTo(Main, 50, 8);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], &Main);
  Click();
  EXPECT_EQ(Img(0, kVc1OffMainSpeedRef), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(Vc1BlockDiagramEngine, ARightsChangeClosesAndReopensTheRowUnderTheMouse) {
  Vc1DrawPageDiagram();
  OverRow(Aux, 1);
  ASSERT_EQ(Aux.HoverRow, 1);
  // The rights go: the row closes, a click writes nothing.
  link->SetCompatible(false);
  Vc1BlockDiagramRedrawActive(image->Canvas, false);
  EXPECT_EQ(Aux.HoverRow, -1);
  Click();
  EXPECT_TRUE(Writes().empty());
  // They come back: the row under the mouse is taken up again.
  link->SetCompatible(true);
  Vc1BlockDiagramRedrawActive(image->Canvas, true);
  EXPECT_EQ(Aux.HoverRow, 1);
  Click();
  EXPECT_EQ(Img(0, kVc1OffAuxSpeedRef), 1);
}

TEST_F(Vc1BlockDiagramEngine, MovingBetweenBlocksMovesTheHighlightAndTheSensorNeverTakesIt) {
  Vc1DrawPageDiagram();
  MoveTo(Power, 40, 40);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], &Power) << "clickable without a page";
  MoveTo(Motor, 40, 40);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], &Motor);
  MoveTo(Sensor, 30, 20);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], nullptr);
  // A double click on the power stage (no page, no action) opens nothing.
  MoveTo(Power, 40, 40);
  Vc1BlockDiagramClick(image->Canvas);
  EXPECT_EQ(Vc1BlockPage, nullptr);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], &Power);
}

}  // namespace
