// The program connected to the simulated drive and idle: the page timers
// and the frame's refresh draw nothing again while no value changes, on
// every built page opened from its tree entry, and disconnected; a value
// the drive changes is still drawn.
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "FrameFixture.h"
#include "dict/Vc2Fields.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/forms/Frm_EthernetSet.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/PageLine.h"
#include "platform/sys/Str.h"
#include "platform/sys/Tick.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/TimerWait.h"
#include "tests/links/KeepAliveGaps.h"
#include "tests/links/RestTiming.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/TimerTap.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2IoImage.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/motor/Vc2frm_motore.h"
#include "vc2/pages/regulators/Vc2frm_limiti.h"

namespace {

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// The built pages of the frame's tree, in tree order.
std::vector<const PageNode*> BuiltPages(TTreeView* tree) {
#define IDLE_STUB(unit) &unit::PageLoad,
  static const PageLoadFn kStubs[] = {VC2_PAGE_STUBS(IDLE_STUB) nullptr};
  std::vector<const PageNode*> v;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
    const auto* page = static_cast<const PageNode*>(n->GetData());
    if (!page || !page->PageLoad || std::find(v.begin(), v.end(), page) != v.end()) continue;
    if (std::find(std::begin(kStubs), std::end(kStubs), page->PageLoad) == std::end(kStubs)) v.push_back(page);
  }
  return v;
}

// The built page the tree opens with `load`, null when none.
const PageNode* BuiltPage(TTreeView* tree, PageLoadFn load) {
  for (const PageNode* p : BuiltPages(tree))
    if (p->PageLoad == load) return p;
  return nullptr;
}

TTreeNode* NodeOf(TTreeView* tree, const PageNode* page) {
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
    if (n->GetData() == page) return n;
  return nullptr;
}

}  // namespace

class Vc2IdleTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    sim_.SetStatusBit(9, 1, true);  // not under remote control
    sim_.SetImageU16(90, 1);        // Modbus: parameters follow the drive
  }

  bool StartEthernetAndConnect(uint8_t model) {
    if (!sim_.StartEthernet()) return false;
    NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
    NetConfig().DataPort.store(sim_.DataPort());
    Start(2, model);
    if (!PumpUntil([&] {
          return Frame()->ComboBox_com->Items->GetCount() > 0 &&
                 Frame()->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
        }))
      return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil(NormalCom);
  }

  bool StartUsbAndConnect(uint8_t model) {
    if (!sim_.StartUsb()) return false;
    Start(1, model);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil(NormalCom);
  }

  // Selects the page from its tree entry and lets what it shows be drawn
  // and its first reads come back.
  void Open(const PageNode* page) {
    TTreeNode* n = NodeOf(Tree(), page);
    ASSERT_NE(n, nullptr);
    UiTest::SelectTreeNode(Tree(), n);
    UiTest::ProcessMessagesFor(300);
  }

  // Idle for a while: the gaps before the bare keep-alives, by their median
  // (a loaded machine delays a few).
  void ExpectKeepAlivesOneTickApart(bool ethernet) {
    UiTest::ProcessMessagesFor(300);
    sim_.ClearLog();
    UiTest::ProcessMessagesFor(1500);
    const std::vector<double> gaps = KeepAliveGaps(sim_.Received(), ethernet);
    ASSERT_GE(gaps.size(), 10u);
    EXPECT_GE(Median(gaps), 15.0);
    EXPECT_LE(Median(gaps), 25.0);
  }

  TSimVc2Drive sim_;
};

// Each page takes most of a second: the built pages are walked in shares
// (every kIdleShares-th page from the share's own first), a case each.
namespace {
constexpr int kIdleShares = 6;
class Vc2IdlePagesTest : public Vc2IdleTest, public ::testing::WithParamInterface<int> {};
}  // namespace

TEST_P(Vc2IdlePagesTest, ConnectedAndIdleNoBuiltPageDrawsAgain) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  const std::vector<const PageNode*> pages = BuiltPages(Tree());
  ASSERT_GE(pages.size(), 20u);
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < pages.size(); i += kIdleShares) {
    const PageNode* page = pages[i];
    Open(page);
    if (!NodeOf(Tree(), page)) continue;  // the page rebuilt its part of the tree
    const std::string caption = WideToUtf8(NodeOf(Tree(), page)->Text());
    UiTest::PaintCounter counter;
    UiTest::ProcessMessagesFor(400);
    // Several ticks of the page (10 ms), of the frame (20 ms) and page reads
    // (50 ms) came and went; nothing the window shows changed.
    EXPECT_EQ(counter.Paints(), 0) << caption << "\n" << counter.Describe();
    EXPECT_EQ(counter.Layouts(), 0) << caption;
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, Vc2IdlePagesTest, ::testing::Range(0, kIdleShares));

TEST_F(Vc2IdleTest, AValueTheDriveChangesIsStillDrawn) {
  // The counter above sees paints: the same page draws a changed value.
  ASSERT_TRUE(StartUsbAndConnect(2));
  const PageNode* limits = BuiltPage(Tree(), &Vc2frm_limiti::PageLoad);
  ASSERT_NE(limits, nullptr);
  Open(limits);
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(counter.PaintsOf(Frame()->ScrollBox_Menu), 0);
  // The current limit, at the top of the page (a field scrolled out of
  // sight is not drawn at all).
  const uint16_t limit = 500;
  sim_.SetImageU16(Vc2Fields::kCurrentLimit.offset, limit);
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return ImgU16(_VC2.DriveImage[0], Vc2Fields::kCurrentLimit.offset) == limit;
  }));
  UiTest::ProcessMessagesFor(100);
  EXPECT_GT(counter.PaintsOf(Frame()->ScrollBox_Menu), 0);
}

TEST_F(Vc2IdleTest, OverEthernetThePeriodicSearchForDrivesDrawsNothingWhenItFindsTheSameOnes) {
  // Every search must find the drive: on a loaded machine the simulated
  // drive's answer can come after the usual window, and a search that
  // misses it rightly draws the list again.
  NetConfig().DiscoveryWaitMs.store(1500);
  ASSERT_TRUE(sim_.StartEthernet());
  NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
  NetConfig().DataPort.store(sim_.DataPort());
  Start(2, 2);
  ASSERT_TRUE(PumpUntil([&] {
    return Frame()->ComboBox_com->Items->GetCount() > 0 && Frame()->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
  }));
  Frame()->ComboBox_com->ItemIndex = 0;
  UiTest::Click(Frame()->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  const PageNode* ethernet = BuiltPage(Tree(), &Vc2frm_EthernetSet::PageLoad);
  ASSERT_NE(ethernet, nullptr);
  const uint64_t opened = MonotonicMs();
  Open(ethernet);
  // The page opens with its list cleared: the first search after it fills
  // the grid.
  ASSERT_TRUE(PumpUntil([&] { return NetLastFinishedDiscoveryStart() > opened; }, 10000));
  UiTest::ProcessMessagesFor(300);
  UiTest::PaintCounter counter;
  // Long enough for the frame's and the page's searches to come and go.
  UiTest::ProcessMessagesFor(2500);
  EXPECT_EQ(counter.Paints(), 0) << counter.Describe();
  EXPECT_GT(Frame()->ComboBox_com->Items->GetCount(), 0);
}

// A search that misses the connected drive (it did not answer in time) does
// not take its entry from the frame's drive list while the link holds it,
// also when the Ethernet page's timer takes the search's end.
TEST_F(Vc2IdleTest, WhileConnectedASearchThatMissesTheDriveLeavesItsEntryInTheFramesList) {
  ASSERT_TRUE(StartEthernetAndConnect(2));
  const PageNode* ethernet = BuiltPage(Tree(), &Vc2frm_EthernetSet::PageLoad);
  ASSERT_NE(ethernet, nullptr);
  Open(ethernet);
  const UnicodeString entry = Frame()->ComboBox_com->Items->Get(0);
  ASSERT_EQ(entry.rfind(L"01-", 0), 0u) << WideToUtf8(entry);
  sim_.SetDiscoveryAnswers(false);
  const uint64_t since = MonotonicMs();
  ASSERT_TRUE(PumpUntil([&] { return NetLastFinishedDiscoveryStart() > since && NetDiscoveredDrives().empty(); }, 5000));
  UiTest::ProcessMessagesFor(200);
  ASSERT_TRUE(NormalCom());
  ASSERT_EQ(Frame()->ComboBox_com->Items->GetCount(), 1);
  EXPECT_EQ(Frame()->ComboBox_com->Items->Get(0), entry);
  EXPECT_EQ(Frame()->ComboBox_com->ItemIndex, 0);
}

TEST_F(Vc2IdleTest, DisconnectedTheFirstPageDrawsNothingAgain) {
  Start(1, 2);
  UiTest::ProcessMessagesFor(300);
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(400);
  EXPECT_EQ(counter.Paints(), 0) << counter.Describe();
  EXPECT_EQ(counter.Layouts(), 0);
}

// The frame's and the first page's reads go at their own pace; in the
// gaps the link rests and sends the keep-alive one frame tick after the
// exchange before it, not back to back.
TEST_F(Vc2IdleTest, OverUsbTheKeepAliveComesOneFrameTickAfterTheExchangeBefore) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  ExpectKeepAlivesOneTickApart(false);
}

TEST_F(Vc2IdleTest, OverEthernetTheKeepAliveComesOneFrameTickAfterTheExchangeBefore) {
  ASSERT_TRUE(StartEthernetAndConnect(2));
  ExpectKeepAlivesOneTickApart(true);
}

// The frame's tool-bar read is a read list and three block reads (the items
// the drive takes by image offset): over Ethernet they go in one datagram.
// Queued one by one, a link that was waiting took the list alone, and the
// blocks followed in a datagram of their own.
TEST_F(Vc2IdleTest, OverEthernetAReadListAndItsBlockReadsGoInOneDatagram) {
  ASSERT_TRUE(StartEthernetAndConnect(2));
  UiTest::ProcessMessagesFor(300);
  sim_.ClearLog();
  UiTest::ProcessMessagesFor(2500);
  const std::vector<SimVc2Message> log = sim_.Received();
  int lists = 0;
  for (std::size_t i = 0; i + 3 < log.size(); ++i) {
    if (log[i].command != CMD_READ_LIST || log[i].bytes.size() != 16) continue;  // the tool-bar list of model 2
    ++lists;
    for (std::size_t k = i + 1; k <= i + 3; ++k) {
      EXPECT_EQ(log[k].command, CMD_READ_BLOCK) << "message " << k - i << " after the list at " << log[i].ms << " ms";
      EXPECT_EQ(log[k].sequence, log[i].sequence) << "message " << k - i << " after the list at " << log[i].ms << " ms";
    }
  }
  EXPECT_GE(lists, 10);
}

// The Motor Data page's looks (its V/Hz curve, its estimate column, its
// grid editor's place) ride on the page's own tick: with it open, a tick of
// the frame's timer takes no more firings of the thread's timers than with
// a page that has nothing but its tick. Timers of their own would fire in
// every pass the frame's and the page's ticks make.
TEST_F(Vc2IdleTest, TheMotorPageAddsNoTimerOfItsOwnToTheFramesTicks) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  auto firingsATick = [this](const PageNode* page) {
    Open(page);
    int seen = 0;
    TimerTap tap(Frame()->Timer_com, [&seen](const TNotifyEvent& own, TObject* sender) {
      own(sender);
      ++seen;
    });
    PumpUntil([&seen] { return seen >= 1; }, 5000);
    const int seen0 = seen;
    const uint64_t firings0 = TimerFirings();
    EXPECT_TRUE(PumpUntil([&] { return seen >= seen0 + 30; }, 20000));
    return seen > seen0 ? static_cast<double>(TimerFirings() - firings0) / (seen - seen0) : 1e9;
  };
  const PageNode* limits = BuiltPage(Tree(), &Vc2frm_limiti::PageLoad);
  const PageNode* motor = BuiltPage(Tree(), &Vc2frm_motore::PageLoad);
  ASSERT_NE(limits, nullptr);
  ASSERT_NE(motor, nullptr);
  const double tickOnly = firingsATick(limits);
  const double withLooks = firingsATick(motor);
  ASSERT_NE(VC2Frame_motore(0), nullptr);
  EXPECT_LT(withLooks, tickOnly + 1.0) << "the limits page: " << tickOnly;
}

// A reply that brings a new value is shown by the first tick of the page's
// own timer that finds it in the read-back copy, over Ethernet: a tick may
// keep its copy of the read-back values when no reply came since the tick
// before, never when one did. A parameter of the Motor Data page's polled
// list, in its editor.
TEST_F(Vc2IdleTest, OverEthernetAReplyIsShownByThePageTickThatFindsIt) {
  ASSERT_TRUE(StartEthernetAndConnect(2));
  const PageNode* motor = BuiltPage(Tree(), &Vc2frm_motore::PageLoad);
  ASSERT_NE(motor, nullptr);
  Open(motor);
  TVC2Frame_motore* page = VC2Frame_motore(0);
  ASSERT_NE(page, nullptr);
  PageWatchList& list = Vc2frm_motore::ListSync();
  ASSERT_EQ(page->PolledList(), &list);
  uint16_t i = 0;
  while (i < list.Count() && list.Field(i).offset != Vc2Fields::kNominalSpeed.offset) ++i;
  ASSERT_LT(i, list.Count());
  const auto* readBack = static_cast<const uint8_t*>(list.ReadBackSlot(i));
  ASSERT_NE(readBack, nullptr);
  auto shown = [page] { return page->E16(page->FlowPanel_vel_nom_mot_sincr)->Memo->Text(); };
  // Several values in turn, each a reply the page has not shown yet.
  for (uint16_t value : {2900, 1480, 3010}) {
    SCOPED_TRACE(value);
    ASSERT_NE(shown(), std::to_wstring(value));
    int judged = 0;
    UnicodeString shownAfter;
    {
      TimerTap tap(page->Timer_com, [&](const TNotifyEvent& own, TObject* sender) {
        bool arrived = false;
        {
          std::lock_guard<std::mutex> lk(_VC2.ImageLock);
          arrived = ImgU16(readBack, 0) == value;
        }
        own(sender);
        if (!arrived || judged++ > 0) return;
        shownAfter = shown();
      });
      sim_.SetImageU16(Vc2Fields::kNominalSpeed.offset, value);
      ASSERT_TRUE(PumpUntil([&] { return judged > 0; }, 5000));
    }
    EXPECT_EQ(shownAfter, std::to_wstring(value));
  }
}

// The pages reach the frame only through its page entries: set while the
// frame stands, cleared when it goes.
TEST_F(Vc2IdleTest, ThePagesEntriesIntoTheFrameStandWithItAndGoWithIt) {
  const auto empty = [] {
    const auto* slot = reinterpret_cast<void* const*>(&g_Vc2PageFrame);
    return std::count(slot, slot + sizeof g_Vc2PageFrame / sizeof(void*), nullptr);
  };
  Start(1, 2);
  EXPECT_EQ(empty(), 0);
  DeleteMainForm();
  EXPECT_EQ(empty(), static_cast<std::ptrdiff_t>(sizeof g_Vc2PageFrame / sizeof(void*)));
}

// Idle, the I/O pictures are judged on the drive's status and drawn again
// only for what they show: an input the drive switches on is drawn at the
// frame's next ticks (the input marks: a red ring whatever the input's
// function), an analog value moved on a terminal used as a
// digital input is not, one shown as a value is.
TEST_F(Vc2IdleTest, TheIoPicturesDrawWhatTheDriveChangesAndNothingElse) {
  // Terminals x1 and x2 used as digital inputs, x3 shown as a value.
  sim_.SetImageU16(kVc2OffDriveFlag1, (1u << 2) | (1u << 3));
  ASSERT_TRUE(StartUsbAndConnect(2));
  const unsigned model = Vc2DriveModel();
  ASSERT_TRUE(Vc2AnalogValueShown(nullptr, model, 2)) << "the model has a third analog terminal";
  UiTest::ProcessMessagesFor(300);
  // The status's input marks (24 + 4) and analog values (24 + 6, two bytes
  // each).
  struct Case {
    const char* what;
    std::size_t offset;
    std::vector<uint8_t> bytes;
    bool drawn;
  } cases[] = {
      {"nothing", 0, {}, false},
      {"inputs 0 to 7 marked", 28, {0xFF}, true},
      {"x1 moved, a digital input", 30, {0x34, 0x12}, false},
      {"x2 moved, a digital input", 32, {0x78, 0x06}, false},
      {"x3 moved, a value", 34, {0x10, 0x02}, true},
      {"their marks gone", 28, {0x00}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiTest::PaintCounter counter;
    if (!c.bytes.empty()) {
      ASSERT_TRUE(sim_.SetStatusBytes(c.offset, c.bytes));
      ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> lk(_VC2.ImageLock);
        return std::memcmp(_VC2.Status.Bytes24 + (c.offset - 24), c.bytes.data(), c.bytes.size()) == 0;
      }));
    }
    // Several ticks of the frame after the status came.
    UiTest::ProcessMessagesFor(200);
    EXPECT_EQ(counter.PaintsOf(Frame()->Image_Input) > 0, c.drawn) << counter.Describe();
    EXPECT_EQ(counter.PaintsOf(Frame()->Image_Output), 0) << counter.Describe();
  }
}

// A part of its display that a page marks stale is taken as changed by the
// frame and drawn again at its next tick.
TEST_F(Vc2IdleTest, APartAPageMarksStaleIsDrawnAgainAtTheFramesNextTick) {
  ASSERT_TRUE(StartUsbAndConnect(2));
  struct Part {
    Vc2FrameRedraw part;
    const char* name;
    std::function<bool()> shownAsTheDriveHasIt;
  };
  const auto same = [](auto shown, auto drive) { return [=] {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      return shown() == drive();
    };
  };
  const DriveStatusRecord& shadow = Vc2FrameState.StatusShadow;
  const Part parts[] = {
      {Vc2FrameRedraw::OutputImage, "output image", same([&] { return shadow.Byte2; }, [] { return _VC2.Status.Byte2; })},
      {Vc2FrameRedraw::InputOutputImages, "input and output images",
       same([&] { return shadow.Byte2 | shadow.Byte3 << 8; }, [] { return _VC2.Status.Byte2 | _VC2.Status.Byte3 << 8; })},
      {Vc2FrameRedraw::PositionMonitor, "position monitor",
       same([&] { return shadow.Bytes24[4] | shadow.Bytes24[5] << 8; },
            [] { return _VC2.Status.Bytes24[4] | _VC2.Status.Bytes24[5] << 8; })},
      {Vc2FrameRedraw::ControlMode, "control mode",
       same([] { return Vc2FrameState.RememberedMode; }, [] { return _VC2.Status.Byte3; })},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(PumpUntil(p.shownAsTheDriveHasIt));
    g_Vc2PageFrame.Redraw(p.part);
    EXPECT_FALSE(p.shownAsTheDriveHasIt());
    EXPECT_TRUE(PumpUntil(p.shownAsTheDriveHasIt));
  }
  // The machine alarm names are redone for the live control source.
  g_Vc2PageFrame.Redraw(Vc2FrameRedraw::MachineAlarms);
  EXPECT_EQ(Vc2FrameState.MachineAlarmSource, static_cast<uint16_t>(~PageControlSource(0)));
}
