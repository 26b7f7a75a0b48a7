// The page pattern on the VC1 line, on a page of given indices made for
// these tests: the read list and its timing, a 32-bit Modbus value polled
// as both registers, the refresh gate, the hold after a write, the offline
// instance, the rights, a page's read forgotten when it goes.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// A page over two fields the drive knows by their given indices: a 16-bit
// value and a 32-bit one that Modbus carries in two registers.
class TVC1Frame_pattern_probe : public TVC1PageFrame {
 public:
  TVC1Frame_pattern_probe(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 392, 160) {
    GroupBox = NewTitleGroup(Panel_frm, 16);
    FlowPanel_speed = NewFieldPanel(GroupBox, 36, 15);
    FlowPanel_decel = NewFieldPanel(GroupBox, 36, 15);
  }
  void CreateEditors() override {
    MemoSpeed = AddEditor<uint16_t>(FlowPanel_speed, Vc1Fields::kNominalSpeed, 0, 0, 20000, 70);
    MemoDecel = AddEditor<uint32_t>(FlowPanel_decel, Vc1Fields::kDecelOperat, 0, 0, 4000000000.0, 100);
  }
  TGroupBox* GroupBox;
  TFlowPanel* FlowPanel_speed;
  TFlowPanel* FlowPanel_decel;
  MemoUpDwx<uint16_t>* MemoSpeed = nullptr;
  MemoUpDwx<uint32_t>* MemoDecel = nullptr;
};

Vc1WatchList g_probeList{Vc1Img(Vc1Fields::kNominalSpeed), Vc1Img(Vc1Fields::kDecelOperat)};
Vc1PageUnit g_probe{"VC1Frm_pattern_probe", MakePageFrame<TVC1Frame_pattern_probe>, {&g_probeList}};

constexpr uint32_t kSpeed = Vc1Fields::kNominalSpeed.offset;
constexpr uint32_t kDecel = Vc1Fields::kDecelOperat.offset;

class Vc1Pattern : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    g_probe.PageReadTick = 0;
    g_probeList.ForgetResolution();
  }
  void TearDown() override {
    g_probe.PageDestroy(0);
    g_probe.PageDestroy(1);
    Vc1PageTest::TearDown();
  }
  TVC1Frame_pattern_probe* Page(uint8_t view = 0) { return PageInstance<TVC1Frame_pattern_probe>(g_probe, view); }
  void Create(uint8_t view = 0) {
    link->LoadDriveFromImage0();
    g_probe.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
  }
};

TEST_F(Vc1Pattern, TheListNamesBothRegistersOfA32BitModbusValueAndReadsItBackInHostOrder) {
  SetImg(0, kSpeed, 1500);
  Create();
  link->SetDriveU16(kSpeed, 3200);
  link->SetDriveU32(kDecel, 0x12345678);
  Tick(g_probe);
  const auto taken = link->Pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].command, CMD_READ_LIST);
  EXPECT_EQ(taken[0].dictionary, 1);
  EXPECT_EQ(taken[0].keys, (std::vector<std::pair<uint16_t, uint8_t>>{{0x0152, 0}, {0x0402, 0}, {0x0403, 0}}));
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    EXPECT_EQ(Vc1ImageU32(_VC1.DriveImage[4], kDecel), 0x12345678u);
    EXPECT_EQ(Vc1ImageU16(_VC1.DriveImage[4], kSpeed), 3200);
  }
  Tick(g_probe);
  EXPECT_EQ(Vc1ImageU32(_VC1.DriveImage[0], kDecel), 0x12345678u);
  EXPECT_EQ(Page()->MemoDecel->Memo->Text(), L"305419896");
  EXPECT_EQ(Page()->MemoSpeed->Memo->Text(), L"3200");
  // Taking the drive's values over sends nothing back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(Vc1Pattern, UnderCanOpenThe32BitValueIsOneItemOfFourBytes) {
  SetControlType(2);
  // A CiA 402 value of 32 bits on the same probe layout: the list item is
  // the object itself, not two registers.
  Vc1WatchList list{Vc1Img(Vc1Fields::kSoftwarePositionLimitMin)};
  list.Resolve();
  EXPECT_EQ(list.ItemCount(), 1u);
  SetControlType(1);
  Vc1WatchList pair{Vc1Img(Vc1Fields::kDecelOperat)};
  pair.Resolve();
  ASSERT_EQ(pair.ItemCount(), 2u);
  // The first register (high half) lands in the upper half of the field.
  EXPECT_EQ(pair.Items()[0].readBack, _VC1.DriveImage[4] + kDecel + 2);
  EXPECT_EQ(pair.Items()[1].readBack, _VC1.DriveImage[4] + kDecel);
}

TEST_F(Vc1Pattern, AnEditIsHeldAgainstTheOldReadBackUntilAReadAfterItWasAnswered) {
  SetLive(kSpeed, 1500);
  Create();
  Run(g_probe, 30);
  UiTest::TypeText(Page()->MemoSpeed->Memo, L"2500");
  EXPECT_EQ(Img(0, kSpeed), 2500);
  // The drive has not taken it yet and the read-back copy still says 1500.
  link->ApplyWrites = false;
  link->AnswerReadLists = false;
  Tick(g_probe, 200);
  link->Pump();
  Tick(g_probe);
  EXPECT_EQ(Img(0, kSpeed), 2500);
  EXPECT_EQ(Page()->MemoSpeed->Memo->Text(), L"2500");
  // Once the drive holds it and a later read answered, the drive's own
  // changes are followed again.
  link->ApplyWrites = true;
  link->AnswerReadLists = true;
  link->SetDriveU16(kSpeed, 2500);
  Vc1ForgetReadList();
  Run(g_probe, 300);
  link->SetDriveU16(kSpeed, 2700);
  Run(g_probe, 300);
  EXPECT_EQ(Img(0, kSpeed), 2700);
}

TEST_F(Vc1Pattern, AnItemTheDictionaryDoesNotHoldIsNeverAskedForUnderIndexZero) {
  SetControlType(2);  // the CANopen dictionary holds neither probe field
  Create();
  Tick(g_probe);
  link->Pump();
  for (const Vc1FakeRequest& r : link->ReadLists())
    for (const auto& k : r.keys) EXPECT_NE(k.first, 0) << "index 0 asked for";
  EXPECT_GT(boxes->Count(), 0) << "the missing fields are reported";
}

TEST_F(Vc1Pattern, APageGoingAwayForgetsItsListButNotAnotherOne) {
  Create();
  Tick(g_probe);
  EXPECT_TRUE(Vc1ReadListOutstanding());
  g_probe.PageDestroy(0);
  EXPECT_FALSE(Vc1ReadListOutstanding());
  SerialClearQueue();

  Create();
  link->HoldForeignReadList();
  g_probe.PageDestroy(0);
  EXPECT_TRUE(Vc1ReadListOutstanding()) << "another window's list stays";
  link->ReleaseForeignReadList();
}

TEST_F(Vc1Pattern, TheRightsComeFromTheLinesWordAndReachOnlyTheLiveInstance) {
  _VC1.EditRightsWord = 0;
  Create();
  EXPECT_FALSE(Page()->MemoSpeed->Memo->Enabled());
  _VC1.EditRightsWord = 0x01;
  g_probe.PageState(0x01);
  EXPECT_TRUE(Page()->MemoSpeed->Memo->Enabled());
  // The offline instance keeps its state whatever the word.
  _VxCm.CurrentViewIndex = 1;
  g_probe.PageCreate(1, host);
  _VC1.EditRightsWord = 0;
  g_probe.PageState(0);
  EXPECT_FALSE(Page(0)->MemoSpeed->Memo->Enabled());
  EXPECT_TRUE(Page(1)->MemoSpeed->Memo->Enabled());
  _VxCm.CurrentViewIndex = 0;
}

}  // namespace
