// A first connection says nothing it need not: the program connected to the
// simulated drive under every control source, over USB and over Ethernet,
// shows no message box while the frame reads the drive, fills its monitor,
// its remote bands and its address hints (no page opened but the one the
// frame selects itself). The remote notice the status bar shows after a
// give-back the drive did not follow: the bar drawn whole at every window
// size with it, and its end with the drive it speaks of.
#include <gtest/gtest.h>

#include <cctype>

#include "core/forms/DevSet_Print.h"
#include "core/forms/Stbar.h"
#include "core/forms/StbarRows.h"
#include "core/forms/print_preview.h"
#include "links/usb/Usbdevlist.h"
#include "platform/ui/ScreenText.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/StbarCellText.h"
#include "tests/support/UserWindowSize.h"
#include "tests/vc2/firstuse/FitWalk.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/pages/io/Vc2frm_input_flt.h"

namespace {

class QuietConnectTest : public Vc2FrameTest {
 protected:
  void TearDown() override {
    Vc2FrameTest::TearDown();
    sim_.reset();
  }

  // The drive under `source` (image word 90), reached as a user reaches it:
  // the device list, then the connect button. True once the frame has
  // read the drive and the drive is under the tool's command.
  bool Connect(uint16_t source, bool ethernet, const UnicodeString& commandLine = L"") {
    // The program of the last connection goes first, then its drive.
    if (form_ && TComponent::IsAlive(form_)) delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
    NetWaitDiscoveries(10000);
    sim_.reset();
    sim_ = std::make_unique<TSimVc2Drive>();
    sim_->SetImageU16(90, source);
    if (ethernet) {
      if (!sim_->StartEthernet()) return false;
      NetConfig().DiscoveryPort.store(sim_->DiscoveryPort());
      NetConfig().DataPort.store(sim_->DataPort());
    } else if (!sim_->StartUsb()) {
      return false;
    }
    Start(ethernet ? 2 : 1, 2, commandLine);
    TVC2FrameMain* f = Frame();
    // Over Ethernet the list names a discovered drive as "01-...".
    if (!f || !PumpUntil([&] {
          return f->ComboBox_com->Items->GetCount() > 0 &&
                 (!ethernet || f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0);
        }))
      return false;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    return PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM) && (_VxCm.BusControlState & 0x10) != 0; });
  }

  // The requests of the frame that give the drive back (PROC_REMOTE 1).
  std::size_t GivenBack() const {
    std::size_t n = 0;
    for (const SimProcCall& c : sim_->Procedures()) n += c.code == 3 && c.value == 1;
    return n;
  }

  // Connected with the developer switch (it enables the remote button),
  // the drive taken over and given back while it keeps its remote bit:
  // the bar names the drive that did not give remote control back.
  bool RaiseReleaseNotice(bool ethernet = false) {
    if (!Connect(0, ethernet, L"-Y")) return false;
    oneRow_ = _VC2.Stbar->panel->Height();
    // The frame's own requests at connect end first.
    if (!PumpUntil([&] { return GivenBack() >= 5; }, 10000)) return false;
    UiTest::ProcessMessagesFor(1200);
    TVC2FrameMain* f = Frame();
    if (!f->SpeedButton_bus_remote->Enabled()) return false;
    UiTest::Click(f->SpeedButton_bus_remote);
    UiTest::ProcessMessagesFor(300);
    UiTest::Click(f->SpeedButton_bus_remote);
    return PumpUntil([] { return Vc2FrameState.RemoteNotice == kRemoteNoticeRelease; }, 10000);
  }

  // The status bar as the screen shows it.
  bool ShotOfBar(TBitmap& shot) const {
    const UnicodeString path = Utf8ToWide(testing::TempDir()) + L"/status-bar.png";
    return UiTest::GrabToPng(_VC2.Stbar->panel, path) && shot.LoadFromFile(path);
  }

  // Pixels of one colour inside a rectangle of the shot.
  static int Count(TBitmap& shot, const TRect& r, TColor colour) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += shot.Canvas()->GetPixel(x, y) == colour;
    return n;
  }

  // Whether the screen shows the notice: red ink in the notice's cell.
  bool NoticeOnScreen() const {
    TBitmap shot;
    if (!ShotOfBar(shot)) return false;
    const StbarCell& c = *_VC2.Stbar->cells[kVc2NoticeCell];
    return Count(shot, TRect(c.x, c.y, c.x + c.width, c.y + c.height), clRed) > 0;
  }

  std::unique_ptr<TSimVc2Drive> sim_;
  int oneRow_ = 0;  // the bar's height without a notice
};

std::string Boxes(const UiTest::MessageBoxRecorder& r) {
  std::string out;
  for (const UnicodeString& t : r.Texts()) out += std::string(WideToUtf8(t)) + "\n";
  return out;
}

}  // namespace

// A case per control source, over USB and over Ethernet.
namespace {
class QuietUnderEachSource : public QuietConnectTest, public ::testing::WithParamInterface<uint16_t> {};
}  // namespace

TEST_P(QuietUnderEachSource, NoMessageBox) {
  const uint16_t source = GetParam();
  for (bool ethernet : {false, true}) {
    SCOPED_TRACE(std::string(ethernet ? "Ethernet" : "USB") + ", control source " + std::to_string(source));
    // Each connection starts a fresh program run: a warning shown once in
    // a run would otherwise hide the same warning under the next source.
    DevResetWarningMaskForTest();
    UiTest::MessageBoxRecorder boxes;
    ASSERT_TRUE(Connect(source, ethernet));
    ASSERT_EQ(_VxCm._DrvAfeCm.ControlSource[0], source) << "the frame took the drive's source";
    // Several rounds of the frame's reads: the control-source word and
    // the monitor's list of the source in turn.
    UiTest::ProcessMessagesFor(1500);
    EXPECT_EQ(boxes.Count(), 0) << Boxes(boxes);
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, QuietUnderEachSource, ::testing::Range<uint16_t>(0, 7));

// The input filter page holds fields the dictionary gives no Profinet or
// EtherNet/IP key: opened from the tree on a connected drive under those
// sources, its numeric editors and their edit style take the field's row
// from the bus that has it and show no box.
TEST_F(QuietConnectTest, InputFilterPageOpensWithoutABoxUnderEveryControlSource) {
  for (uint16_t source : {0, 2, 4, 5, 6}) {
    SCOPED_TRACE("control source " + std::to_string(source));
    DevResetWarningMaskForTest();
    DevResetStyleWarnings();
    UiTest::MessageBoxRecorder boxes;
    ASSERT_TRUE(Connect(source, false));
    TTreeNode* node = FindCaption(L"Filtro Ingressi");
    ASSERT_NE(node, nullptr);
    UiTest::SelectTreeNode(Tree(), node);
    ASSERT_NE(VC2Frame_input_flt(0), nullptr) << "the tree entry opened the page";
    UiTest::ProcessMessagesFor(800);
    EXPECT_EQ(boxes.Count(), 0) << Boxes(boxes);
  }
}

// The print lists name every parameter by its address on the bus in
// control; a parameter with no key on that bus is listed from the row
// another bus holds, with no box: the frame's preview button, under every
// control source, on a connected drive.
TEST_F(QuietConnectTest, PrintPreviewShowsNoBoxUnderEveryControlSource) {
  for (uint16_t source = 0; source <= 6; ++source) {
    SCOPED_TRACE("control source " + std::to_string(source));
    DevResetWarningMaskForTest();
    UiTest::MessageBoxRecorder boxes;
    ASSERT_TRUE(Connect(source, false));
    int previews = 0;
    {
      UiTest::ModalAnswerer print([&](TForm& f) {
        if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
          UiTest::Click(sel->BitBtn_preview);
          return;
        }
        if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
          ++previews;
          UiTest::Click(p->BitBtn_close);
          return;
        }
        f.ModalResult = mrCancel;
      });
      UiTest::Click(Frame()->BitBtn_preview);
    }
    UiTest::ProcessMessages();
    EXPECT_EQ(previews, 1) << "the preview was shown";
    EXPECT_EQ(boxes.Count(), 0) << Boxes(boxes);
  }
}

// The simulated drive shows itself under remote control at connect (status
// word bit 9 clear) and never changes hands. The frame asks it, five times,
// to follow its own control source again, but nobody asked for a take-over:
// the status bar says nothing of it. Once the user takes the drive over and
// gives it back, a drive that keeps it is named, in red.
TEST_F(QuietConnectTest, TheRemoteNoticeComesOnlyAfterATakeOverTheUserAskedFor) {
  // A screen that holds the window's default size, whatever the display.
  UiTest::ScreenWorkArea laptop(TRect(0, 0, 1366, 768));
  ASSERT_TRUE(Connect(0, false, L"-Y"));  // the developer switch enables the remote button
  // The user keeps the window at the first start's default size.
  UserSizesWindow(form_, 800, 560);
  Settings.UiLanguage = 1;
  const UnicodeString notice = Vc2RemoteNoticeText(kRemoteNoticeRelease);
  ASSERT_EQ(notice, L"The drive did not give remote control back");
  auto givenBack = [&] { return GivenBack(); };
  auto noticeShown = [&] {
    UiTest::DrawnTextRecorder drawn;
    _VC2.Stbar->Redraw();
    for (const auto& t : drawn.Texts)
      if (t.Text == notice && t.Colour == clRed) return true;
    return false;
  };
  ASSERT_NE(_VC2.Stbar, nullptr);
  const int oneRow = _VC2.Stbar->panel->Height();
  ASSERT_TRUE(PumpUntil([&] { return givenBack() >= 5; }, 10000));
  UiTest::ProcessMessagesFor(1200);  // past the last answer time
  EXPECT_EQ(givenBack(), 5u);
  EXPECT_EQ(Vc2FrameState.RemoteNotice, 0);
  EXPECT_FALSE(noticeShown());
  EXPECT_FALSE(StbarWrapped(_VC2.Stbar));  // without a notice the bar keeps one row
  EXPECT_EQ(_VC2.Stbar->panel->Height(), oneRow);

  TVC2FrameMain* f = Frame();
  ASSERT_TRUE(f->SpeedButton_bus_remote->Enabled());
  UiTest::Click(f->SpeedButton_bus_remote);  // taken over: the drive already agrees
  ASSERT_TRUE(f->SpeedButton_bus_remote->Down());
  UiTest::ProcessMessagesFor(300);
  UiTest::Click(f->SpeedButton_bus_remote);  // given back: the drive keeps it
  ASSERT_FALSE(f->SpeedButton_bus_remote->Down());
  EXPECT_TRUE(PumpUntil([&] { return Vc2FrameState.RemoteNotice == kRemoteNoticeRelease; }, 10000));
  EXPECT_EQ(givenBack(), 10u);
  EXPECT_TRUE(noticeShown());
  // At the window's default size the notice is longer than the room the bar
  // leaves beside its cells: it takes a row of the bar's own and reads whole
  // there in every language (drawn inside its cell, the cell inside the
  // bar), no cell lies past the bar, and the bar's hint shows it too.
  ASSERT_EQ(form_->Width(), 800);
  TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese,
                                   form_->Menu_Cinese};
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    UiTest::ClickMenu(languages[lang]);
    UiTest::ProcessMessages();
    const UnicodeString text = Vc2RemoteNoticeText(kRemoteNoticeRelease);
    EXPECT_TRUE(StbarWrapped(_VC2.Stbar));
    EXPECT_EQ(_VC2.Stbar->panel->Height(), 2 * oneRow);
    EXPECT_TRUE(UiTest::ScrollToShow(_VC2.Stbar->panel));
    const StbarCell& cell = *_VC2.Stbar->cells[kVc2NoticeCell];
    UiTest::DrawnTextRecorder drawn;
    _VC2.Stbar->Redraw();
    int whole = 0;
    for (const auto& t : drawn.Texts)
      if (t.Text == text && t.Colour == clRed) {
        EXPECT_GE(t.X, cell.x);
        EXPECT_LE(t.X + t.Width, cell.x + cell.width) << std::string(WideToUtf8(text.c_str()));
        EXPECT_GE(t.Y, cell.y);
        ++whole;
      }
    EXPECT_EQ(whole, 1);
    EXPECT_LE(cell.x + cell.width, _VC2.Stbar->panel->ClientWidth());
    EXPECT_LE(cell.y + cell.height, _VC2.Stbar->panel->ClientHeight() + 1);
    std::vector<walk::Clipped> found;
    walk::CheckFit(f->PanelMainStb, L"status", found, walk::kNoEdge, walk::kStrict);
    EXPECT_TRUE(found.empty()) << walk::Describe(found);
    EXPECT_EQ(_VC2.Stbar->image->Hint(), text);
  }
  EXPECT_TRUE(UiTest::HintShown(_VC2.Stbar->image));
}

// The bar drawn whole at every size the user gives the window, with the
// notice on the bar's first row or on a row of its own, any number of
// times: every cell's sunken frame on the screen at the cell's full
// height, the cells' texts the same and inked, the notice in red in its
// cell, and the bar one row high, or two when the notice needs its own.
TEST_F(QuietConnectTest, TheStatusBarIsDrawnWholeAtEverySizeWithTheNoticeUp) {
  UiTest::ScreenWorkArea laptop(TRect(0, 0, 1366, 768));
  ASSERT_TRUE(RaiseReleaseNotice());
  UiTest::ClickMenu(form_->Menu_Inglese);
  UiTest::ProcessMessages();
  Stbarx* bar = _VC2.Stbar;
  const std::wstring notice = L"The drive did not give remote control back";
  std::vector<std::wstring> texts;
  struct Size {
    int width, height;
    bool ownRow;  // the notice needs a row of its own
  };
  const Size sizes[] = {{1350, 729, false}, {1000, 600, true}, {1350, 729, false},
                        {1000, 600, true},  {1350, 729, false}};
  int step = 0;
  for (const Size& size : sizes) {
    SCOPED_TRACE("resize " + std::to_string(step++) + ": " + std::to_string(size.width) + " x " +
                 std::to_string(size.height));
    form_->SetBounds(form_->Left(), form_->Top(), size.width, size.height);
    UiTest::ProcessMessagesFor(100);
    ASSERT_EQ(_VC2.Stbar, bar);
    EXPECT_EQ(StbarWrapped(bar), size.ownRow);
    EXPECT_EQ(bar->panel->Height(), (size.ownRow ? 2 : 1) * oneRow_);
    EXPECT_LE(bar->panel->Top() + bar->panel->Height(), bar->panel->GetParent()->ClientHeight());

    std::vector<std::wstring> now;
    for (uint16_t i = 0; i < bar->cellCount; ++i) now.push_back(StbarCellText(bar, i));
    if (texts.empty()) texts = now;
    EXPECT_EQ(now, texts) << "the cells read the same";
    EXPECT_EQ(now.back(), notice);

    TBitmap shot;
    ASSERT_TRUE(ShotOfBar(shot));
    ASSERT_EQ(shot.GetHeight(), bar->panel->Height());
    const TColor face = shot.Canvas()->GetPixel(0, 0);
    for (uint16_t i = 0; i < bar->cellCount; ++i) {
      SCOPED_TRACE("cell " + std::to_string(i));
      const StbarCell& c = *bar->cells[i];
      // Sunken: grey above and on the left, white below and on the right.
      const int L = c.x, T = c.y, R = c.x + c.width - 1;
      const int B = (c.y > 1 ? c.y + c.height - 1 : oneRow_) - 1;
      ASSERT_LT(B, shot.GetHeight());
      ASSERT_LT(R, bar->panel->Width());
      EXPECT_EQ(shot.Canvas()->GetPixel((L + R) / 2, T), clGray);
      EXPECT_EQ(shot.Canvas()->GetPixel(L, (T + B) / 2), clGray);
      EXPECT_EQ(shot.Canvas()->GetPixel((L + R) / 2, B), clWhite);
      EXPECT_EQ(shot.Canvas()->GetPixel(R, (T + B) / 2), clWhite);
      if (now[i].empty()) continue;
      // The text's ink inside the frame.
      int ink = 0;
      for (int y = T + 1; y < B; ++y)
        for (int x = L + 1; x < R; ++x) {
          const TColor p = shot.Canvas()->GetPixel(x, y);
          ink += p != face && p != clGray && p != clWhite;
        }
      EXPECT_GT(ink, 20);
    }
    const StbarCell& n = *bar->cells[kVc2NoticeCell];
    EXPECT_GT(Count(shot, TRect(n.x, n.y, n.x + n.width, n.y + n.height), clRed), 100) << "the notice in red";
  }
}

// The notice speaks of the drive linked when it came: it goes when the
// link drops, when another drive is connected, at a switch to the other
// VC2 link with no drive, and when the drive gives remote control back;
// the bar then leaves its own row and its hint says nothing.
namespace {
struct NoticeEnd {
  const char* event;
  bool ethernet;  // the notice comes over Ethernet
  void (*act)(TVC2FrameMain* f, std::unique_ptr<TSimVc2Drive>& sim);
};
class RemoteNoticeEnd : public QuietConnectTest, public ::testing::WithParamInterface<NoticeEnd> {};

bool Disconnected(TVC2FrameMain* f) {
  UiTest::Click(f->BitBtn_disconnect);
  return PumpUntil([f] { return f->BitBtn_connect->Enabled() && !LinkFlagTest(1, LF1_NORMAL_COM); }, 5000);
}

const NoticeEnd kNoticeEnds[] = {
    {"the drive unplugged", false,
     [](TVC2FrameMain*, std::unique_ptr<TSimVc2Drive>& sim) { sim->Drive().Disconnect(); }},
    {"another drive connected", false,
     [](TVC2FrameMain* f, std::unique_ptr<TSimVc2Drive>& sim) {
       ASSERT_TRUE(Disconnected(f));
       sim.reset();
       sim = std::make_unique<TSimVc2Drive>();
       ASSERT_TRUE(sim->StartUsb());
       // The list shows the drive plugged in now.
       const std::wstring path = Utf8ToWide(sim->UsbPath());
       ASSERT_TRUE(PumpUntil(
           [&] {
             UsbDeviceRecord r{};
             return f->ComboBox_com->Items->GetCount() == 1 && UsbCopyRecord(r, 0) && r.Accessible &&
                    std::wstring(r.Path).find(path) != std::wstring::npos;
           },
           5000));
       f->ComboBox_com->ItemIndex = 0;
       UiTest::Click(f->BitBtn_connect);
       ASSERT_TRUE(PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
     }},
    {"switched to VC2 over USB with no drive", true,
     [](TVC2FrameMain* f, std::unique_ptr<TSimVc2Drive>&) {
       ASSERT_TRUE(Disconnected(f));
       UiTest::SelectComboItem(f->ComboBox_DevType, 1);
       ASSERT_EQ(Settings.DeviceType, kDeviceVc2Usb);
       ASSERT_EQ(VC2FrameMain, f);
     }},
    {"the drive gave remote control back", false,
     [](TVC2FrameMain*, std::unique_ptr<TSimVc2Drive>& sim) { sim->SetStatusBit(9, 1, true); }},
};
}  // namespace

TEST_P(RemoteNoticeEnd, TheNoticeGoes) {
  const NoticeEnd& e = GetParam();
  UiTest::ScreenWorkArea laptop(TRect(0, 0, 1366, 768));
  ASSERT_TRUE(RaiseReleaseNotice(e.ethernet));
  UserSizesWindow(form_, 800, 560);  // the first start's default size
  UiTest::ClickMenu(form_->Menu_Inglese);
  UiTest::ProcessMessages();
  ASSERT_TRUE(NoticeOnScreen());
  ASSERT_TRUE(StbarWrapped(_VC2.Stbar));  // at that size the notice takes a row of its own
  TVC2FrameMain* f = Frame();
  ASSERT_NO_FATAL_FAILURE(e.act(f, sim_));
  EXPECT_TRUE(PumpUntil([] { return Vc2FrameState.RemoteNotice == 0; }, 5000));
  UiTest::ProcessMessagesFor(300);
  EXPECT_FALSE(NoticeOnScreen());
  EXPECT_EQ(StbarCellText(_VC2.Stbar, kVc2NoticeCell), L"");
  EXPECT_FALSE(StbarWrapped(_VC2.Stbar));
  EXPECT_EQ(_VC2.Stbar->panel->Height(), oneRow_);
  EXPECT_EQ(_VC2.Stbar->image->Hint(), L"");
}

INSTANTIATE_TEST_SUITE_P(Events, RemoteNoticeEnd, ::testing::ValuesIn(kNoticeEnds),
                         [](const ::testing::TestParamInfo<NoticeEnd>& i) {
                           std::string name;
                           for (const char* c = i.param.event; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });
