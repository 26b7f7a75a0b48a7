// The page pattern on the AFE line beyond editors and one list, as the AFE
// fieldbus pages will use it: a request cycle of a list and an object read,
// a live display, and a page going away with its object read in flight.
// Everything must land in the AFE records, never in the VC2 ones. Also the
// fake's view of the AFE control word.
#include <gtest/gtest.h>

#include <cstring>

#include "afe/pages/AfePagePattern.h"
#include "core/AfeLiveValues.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

AfeWatchList g_status{AfeLive(AfeFields::kStatusWord)};
AfeObjectRead g_name{AfeFields::kName_212, 16};

// A page of the test only: the status word in a live display, the drive's
// name by an object read, taken into image 0 when the gate allows.
class TAfeFrame_lineDemo : public TAfePageFrame {
 public:
  TAfeFrame_lineDemo(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, 300, 120) {
    Panel_status = new TPanel(this);
    Panel_status->Parent = Panel_frm;
  }
  TPanel* Panel_status;
  void CreateEditors() override { AddLiveDisplay(Panel_status, AfeLive(AfeFields::kStatusWord), PageShow::Hex); }
  void BuildCycle(PageRequestCycle& cycle) override { cycle.List(g_status).Object(g_name); }
  void PageRefresh(const PageRefreshGate& gate) override {
    TPageFrame::PageRefresh(gate);
    if (gate.params && g_name.DiffersFromImage()) g_name.CopyToImage();
  }
};

AfePageUnit g_unit{"AfeLineDemo", MakePageFrame<TAfeFrame_lineDemo>, {&g_status}};

const char kName[16] = "AFE-LINE-TEST";

class AfeLinePatternTest : public AfePageTest {
 protected:
  void TearDown() override {
    g_unit.PageDestroy(0);
    AfePageTest::TearDown();
  }
  TAfeFrame_lineDemo* Open() {
    g_unit.PageReadTick = 0;
    g_unit.PageCreate(0, AfeFrameMain->ScrollBox_Menu);
    link->Pump();
    link->Clear();
    return static_cast<TAfeFrame_lineDemo*>(g_unit.Instance(0));
  }
};

TEST_F(AfeLinePatternTest, ListObjectAndLiveDisplayWorkOnTheAfeRecords) {
  SetSource(2);  // CANopen: the refresh takes parameters
  link->AnswerObjects = true;
  link->SetDrive(212, kName, sizeof kName);
  const uint16_t status = 0x1234;
  link->SetDrive(kPlaceLive + AfeFields::kStatusWord.offset, &status, 2);
  uint8_t vc2Before[2][16];
  std::memcpy(vc2Before[0], _VC2.DriveImage[0] + 212, 16);
  std::memcpy(vc2Before[1], _VC2.DriveImage[4] + 212, 16);
  std::memset(_AFE.DriveImage[0] + 212, 0, 16);

  TAfeFrame_lineDemo* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(&f->OwnLine(), &kAfePageLine);
  // One request per more than 50 ms: the list, then the object; each
  // answered as the link thread would.
  for (int i = 0; i < 8; ++i) {
    Tick(g_unit);
    link->Pump();
  }
  ASSERT_EQ(link->ReadLists().size(), 1u);
  ASSERT_EQ(link->ObjectReads().size(), 1u);
  const FakeRequest o = link->ObjectReads()[0];
  EXPECT_EQ(o.place, 212u);
  EXPECT_EQ(o.length, 16u);
  EXPECT_FALSE(AfeObjectReadOutstanding());

  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + 212, kName, sizeof kName), 0) << "the object reached AFE image 0";
  EXPECT_EQ(std::wstring(f->Panel_status->Caption), L"1234h");
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 212, vc2Before[0], 16), 0) << "nothing in VC2 image 0";
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[4] + 212, vc2Before[1], 16), 0) << "nothing in the VC2 read-back copy";

  // The link leaves normal communication: hyphens once.
  link->SetNormalCom(false);
  Tick(g_unit);
  EXPECT_EQ(std::wstring(f->Panel_status->Caption), L"-----");
}

TEST_F(AfeLinePatternTest, APageGoingAwayForgetsItsObjectReadInFlight) {
  SetSource(2);
  link->AnswerObjects = false;  // the reply has not come yet
  Open();
  for (int i = 0; i < 14 && link->ObjectReads().empty(); ++i) {
    Tick(g_unit);
    link->Pump();
  }
  ASSERT_EQ(link->ObjectReads().size(), 1u);
  ASSERT_TRUE(AfeObjectReadOutstanding());
  g_unit.PageDestroy(0);
  EXPECT_FALSE(AfeObjectReadOutstanding()) << "no reply is taken for a page that is gone";
  // A late reply writes nothing into the AFE read-back copy.
  std::memset(_AFE.DriveImage[4] + 212, 0, 16);
  link->SendObjectReply(std::vector<uint8_t>(kName, kName + 16));
  EXPECT_EQ(_AFE.DriveImage[4][212], 0);
}

TEST_F(AfeLinePatternTest, TheControlWordIsAWriteOfItsLiveValue) {
  SetSource(2);
  AfeWriteControlWord(0x0A05);
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  const FakeRequest w = link->Writes()[0];
  EXPECT_EQ(w.command, CMD_WRITE_VAR);
  EXPECT_EQ(w.place, kPlaceLive + kAfeLiveControlWord);
  EXPECT_EQ(w.value & 0xFFFF, 0x0A05u);
}

}  // namespace
