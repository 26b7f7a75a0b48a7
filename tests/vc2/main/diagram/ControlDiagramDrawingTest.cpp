// The control block diagrams on the engine: the redraw entry finds the
// host page by the bus kind of the view's control source (terminals or
// Modbus), a control type outside the table draws no diagram, the block
// records are bound at start-up, and the position feedback diagram is
// centred in an image that keeps its size.
#include <gtest/gtest.h>

#include <cstring>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/WindowParts.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/Vc2ControlDiagrams.h"

using namespace cdblocks;

namespace {

TImage* g_image[2] = {nullptr, nullptr};  // by bus kind
TScrollBox* g_box[2] = {nullptr, nullptr};
int g_asked[2] = {0, 0};

template <int Kind>
bool Host(uint8_t view, TImage** image, TScrollBox** box) {
  ++g_asked[Kind];
  if (view != 0) return false;
  *image = g_image[Kind];
  *box = g_box[Kind];
  return true;
}

void SetU16(int view, uint32_t off, uint16_t v) { std::memcpy(_VC2.DriveImage[view] + off, &v, 2); }

class ControlDiagramDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 1;
    Settings.DeviceType = kDeviceVc2Usb;
    DevSelectVc2Dictionary();
    DiagramState = {};
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 1100, 700);
    for (int k = 0; k < 2; ++k) {
      g_box[k] = PlacedControl<TScrollBox>(form, form, 0, 0, 1000, 600);
      g_image[k] = new TImage(form);
      g_image[k]->Parent = g_box[k];
      g_asked[k] = 0;
    }
    SetControlDiagramHost(kControlHostIo, Host<0>);
    SetControlDiagramHost(kControlHostModbus, Host<1>);
    _VxCm.CurrentViewIndex = 0;
  }
  void TearDown() override {
    SetControlDiagramHost(kControlHostIo, nullptr);
    SetControlDiagramHost(kControlHostModbus, nullptr);
    delete form;
    GlobvarDone();
  }
  static void SetControlSource(uint16_t cs) {
    _VxCm._DrvAfeCm.ControlSource[0] = cs;
    SetU16(0, 90, cs);
  }
  TForm* form = nullptr;
};

}  // namespace

TEST_F(ControlDiagramDrawingTest, RedrawFindsTheHostByTheBusKindOfTheViewsControlSource) {
  SetU16(0, kCdOffIoControlType, 1);       // torque on the terminals
  SetU16(0, kCdOffModbusControlType, 8);   // yarn over Modbus
  SetControlSource(1);
  RedrawControlBlockDiagram();
  EXPECT_EQ(g_asked[1], 1);
  EXPECT_EQ(g_asked[0], 0);
  EXPECT_EQ(BlockDiagramTable[8].List[0], &YarnBlock);
  EXPECT_EQ(g_image[1]->Picture->Width, 1000);
  SetControlSource(0);
  RedrawControlBlockDiagram();
  EXPECT_EQ(g_asked[0], 1);
  EXPECT_EQ(BlockDiagramTable[1].List[0], &TorqueSelector);
  // Another fieldbus hosts no control diagram.
  SetControlSource(2);
  RedrawControlBlockDiagram();
  EXPECT_EQ(g_asked[0] + g_asked[1], 2);
  // The offline view has no host here: nothing is drawn for it.
  _VxCm.CurrentViewIndex = 1;
  SetU16(1, 90, 0);
  EXPECT_FALSE(DrawControlDiagramOfHost(kControlHostIo, 1));
}

TEST_F(ControlDiagramDrawingTest, AControlTypeOutsideTheTableLeavesTheImageWhite) {
  SetControlSource(0);
  SetU16(0, kCdOffIoControlType, 9);
  EXPECT_EQ(ControlDiagramDesc(9), nullptr);
  EXPECT_TRUE(DrawControlDiagramOfHost(kControlHostIo, 0));
  TCanvas* c = g_image[0]->Canvas;
  for (int x = 0; x < g_image[0]->Width; x += 97)
    for (int y = 0; y < g_image[0]->Height; y += 89) EXPECT_EQ(c->Pixels[x][y], clWhite) << x << "," << y;
}

TEST_F(ControlDiagramDrawingTest, StartUpBindsPicturesVariablesCallbacksAndCapacities) {
  InitBlockDiagramTables();
  for (uint16_t t = 0; t < kControlTypeCount; ++t)
    EXPECT_EQ(ControlDiagramDesc(t)->Capacity, kControlDiagramCapacity[t]);
  for (DiagramBlock* b : AllControlDiagramBlocks())
    if (b->Kind == BlockPicture || b->Kind == BlockBarePicture) {
      EXPECT_NE(b->Data1, nullptr);
      EXPECT_GT(b->PictureSize, 54u);
    }
  EXPECT_EQ(AuxSpeedSelector.Variable[0], _VC2.DriveImage[0] + kCdOffAuxSpeedType);
  EXPECT_EQ(AuxSpeedSelector.Variable[1], _VC2.DriveImage[1] + kCdOffAuxSpeedType);
  EXPECT_EQ(MainSpeedSelector.SetValue, &BlockSetMainSpeedRef);
  EXPECT_EQ(TorqueSelector.GetValue, &BlockGetBit0);
  EXPECT_EQ(TorqueSelector.Variable[0], _VC2.DriveImage[0] + kCdOffTorqueRefFlags);
}

TEST_F(ControlDiagramDrawingTest, PositionFeedbackDiagramIsCentredInAnImageThatKeepsItsSize) {
  TImage* image = PlacedControl<TImage>(form, form, 0, 0, 800, 400);
  SetU16(0, kCdOffFeedbackType, 10);
  DrawPositionFeedbackDiagram(image, 0, false, L"Ext", 3, false);
  EXPECT_EQ(image->Width, 800);
  EXPECT_EQ(image->Height, 400);
  const TRect b = DiagramBounds(PositionFeedbackList, kPositionFeedbackCapacity);
  const int ox = (800 - (b.Right - b.Left)) >> 1, oy = (400 - (b.Bottom - b.Top)) >> 1;
  // The motor label's band is amber, its panel white, left of its text.
  TCanvas* c = image->Canvas;
  const int lx = ox + MotorFeedbackLabel.X, ly = oy + MotorFeedbackLabel.Y;
  EXPECT_EQ(c->Pixels[lx + 3][ly + 15], kDiagAmber);
  EXPECT_EQ(c->Pixels[lx + 6][ly + 15], clWhite);
  // Outside the diagram the canvas is white.
  EXPECT_EQ(c->Pixels[2][2], clWhite);
}
