// The control-word page of a VC2 or AFE drive while the drive changes the
// bus it follows, one row per line and bus: the frame connected to the
// line's simulated drive, the page opened from its tree entry, then the
// drive switched to another bus (or to its terminals) as its own panel or
// its master does, the words it reports moving at the same time. The frame
// reads the drive again and rebuilds its tree for the new bus: the page of
// the bus that went goes with its node, the tree's top page is shown, no
// box comes up and the drive is no longer asked for anything under the old
// bus. Switched back, the page opened again shows the words the drive
// reports then. A save the page follows is no longer asked for once the
// page went. Default data of the terminals' type, sent from the frame's
// button under the open page (on every line, the VC1 included), go through
// and take the page away the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "platform/sys/Str.h"
#include "tests/pages/lines/CtrlWordLines.h"

namespace {

using namespace ctrlwordlines;

template <class Row>
class CtrlWordBusChangeLinesTest : public ShownWords<Row> {
 protected:
  // The drive switched to `source` with new words; true once the frame
  // reads it again and its tree is the new bus's.
  bool SwitchTo(uint16_t source, uint16_t status, uint16_t control) {
    this->DriveWords(status, control);
    this->DriveSource(source);
    return PumpUntil([&] { return this->TreeFor(source); }, 15000);
  }
  // The tree's top node is the selected one and its page the one shown.
  ::testing::AssertionResult TopShown() {
    TTreeView* tree = this->Tree();
    TTreeNode* top = tree ? tree->Items->GetFirstNode() : nullptr;
    if (!top) return ::testing::AssertionFailure() << "no tree";
    if (tree->GetSelected() != top)
      return ::testing::AssertionFailure() << "selected: "
                                           << (tree->GetSelected() ? WideToUtf8(tree->GetSelected()->Text()) : "none");
    if (this->CurrentPage() != static_cast<const PageNode*>(top->GetData()))
      return ::testing::AssertionFailure() << "the page shown is not the top node's";
    return ::testing::AssertionSuccess();
  }
};

using Rows = ::testing::Types<Vc2Modbus, Vc2Cia402, AfeModbus, AfeCanOpen>;
struct RowName {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
TYPED_TEST_SUITE(CtrlWordBusChangeLinesTest, Rows, RowName);

// To the other fieldbus (its own control-word page under another node) and
// to the terminals (no fieldbus folder at all); the words at their widest
// while the page is open, their low bits moving with the switch.
TYPED_TEST(CtrlWordBusChangeLinesTest, TheDrivesNewBusTakesThePageAwayAndItsNodeWithIt) {
  using R = TypeParam;
  const uint16_t other = R::kSource == 1 ? 2 : 1;
  constexpr uint16_t kWide = 0xFFFF;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(this->OpenPage(kWide, kWide)) << "the page opened from its tree entry";
  ASSERT_TRUE(this->Shows(kWide, kWide));
  ASSERT_TRUE(this->TablesAsDrawnWhole()) << "opened";
  const struct {
    uint16_t to;
    uint16_t status, control;  // what the drive reports from the switch on
  } kCases[] = {{other, 0xFFFE, 0x0001}, {0, 0x0201, 0x0003}};
  const wchar_t* const kBusNames[] = {L"Input/OutPut", L"MODBUS", L"CanOpen"};
  for (const auto& c : kCases) {
    SCOPED_TRACE("to source " + std::to_string(c.to));
    ASSERT_TRUE(this->PageAlive()) << "the page is shown before the switch";
    ASSERT_TRUE(this->SwitchTo(c.to, c.status, c.control)) << "the tree rebuilt for the new bus";
    EXPECT_FALSE(this->PageAlive()) << "the page of the bus that went is gone";
    EXPECT_TRUE(this->TopShown());
    EXPECT_EQ(std::wstring(this->BusPanel()->Caption().c_str()), kBusNames[c.to]) << "the frame names the new bus";
    UiTest::ProcessMessagesFor(300);
    // Whatever the frame and the page shown now read, they read under the
    // new bus: no list goes out in the column of the bus that went (the
    // terminals read the Modbus registers' column).
    this->ClearDriveLog();
    UiTest::ProcessMessagesFor(800);
    const std::vector<uint8_t> columns = this->ListReadColumns();
    if (DevBusKind(c.to) != DevBusKind(R::kSource)) {
      EXPECT_EQ(std::count(columns.begin(), columns.end(), DevBusKind(R::kSource)), 0)
          << "list reads in the column of the bus that went";
    }
    EXPECT_FALSE(this->PageAlive());
    EXPECT_TRUE(this->TopShown()) << "settled";

    // Back to the page's bus: its node is there again; opened, the page
    // shows what the drive reports now, not what it showed before.
    const uint16_t status = static_cast<uint16_t>(c.status ^ 0x0006), control = static_cast<uint16_t>(c.control ^ 1);
    ASSERT_TRUE(this->SwitchTo(R::kSource, status, control)) << "the tree rebuilt for the page's bus";
    EXPECT_FALSE(this->PageAlive()) << "the top page stays until the user opens the page";
    ASSERT_TRUE(this->ReopenPage()) << "the page opened again from its tree entry";
    ASSERT_TRUE(this->Shows(status, control));
    ASSERT_TRUE(this->TablesAsDrawnWhole()) << "reopened";
    EXPECT_EQ(this->Tables()[0].table->Shown(), control) << "the control word's table";
    EXPECT_EQ(this->Tables()[1].table->Shown(), status) << "the status word's table";
    ASSERT_TRUE(this->Shows(kWide, kWide));
  }
  EXPECT_EQ(boxes.Count(), 0) << WideToUtf8(boxes.Count() ? boxes.Last().Text : L"");
}

// The pages that follow a save of the drive's (the AFE's save flag has no
// register of the AFE's own: its page follows none).
template <class Row>
class CtrlWordSaveBusChangeLinesTest : public CtrlWordBusChangeLinesTest<Row> {};
using SavingRows = ::testing::Types<Vc2Modbus>;
TYPED_TEST_SUITE(CtrlWordSaveBusChangeLinesTest, SavingRows, RowName);

// A save the drive runs while the page shows its progress: the page asks
// for the progress at every tick; once the bus changed and the page went,
// nothing asks for it any more, though the drive goes on saving.
TYPED_TEST(CtrlWordSaveBusChangeLinesTest, ASaveFollowedByThePageIsNoLongerAskedForOnceThePageWent) {
  using R = TypeParam;
  constexpr uint16_t kControl = 0x0003;
  const uint16_t other = R::kSource == 1 ? 2 : 1;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(this->OpenPage(R::kStatus, kControl)) << "the page opened from its tree entry";
  for (const uint16_t to : {other, uint16_t{0}}) {
    SCOPED_TRACE("to source " + std::to_string(to));
    ASSERT_TRUE(this->Shows(R::kStatus, kControl));
    ASSERT_TRUE(this->DriveSaving(true));
    this->ClearDriveLog();
    ASSERT_TRUE(PumpUntil([&] { return this->SaveProgressReads() >= 5; }, 5000)) << "the page follows the save";
    ASSERT_TRUE(this->SwitchTo(to, R::kStatus, kControl));
    EXPECT_FALSE(this->PageAlive());
    UiTest::ProcessMessagesFor(300);
    this->ClearDriveLog();
    UiTest::ProcessMessagesFor(800);
    EXPECT_EQ(this->SaveProgressReads(), 0u) << "the save's progress asked for after the page went";
    ASSERT_TRUE(this->DriveSaving(false));
    ASSERT_TRUE(this->SwitchTo(R::kSource, R::kStatus, kControl));
    ASSERT_TRUE(this->ReopenPage());
  }
  EXPECT_EQ(boxes.Count(), 0) << WideToUtf8(boxes.Count() ? boxes.Last().Text : L"");
}

// Default data sent from the frame's button while the page is open: the
// defaults are of the terminals' control type, so the frame rebuilds its
// tree for them. (The VC1 reads its control type with the whole image at
// connection only: its tree changes under an open page this way.)
template <class Row>
class CtrlWordDefaultsLinesTest : public CtrlWordBusChangeLinesTest<Row> {};
using DefaultsRows = ::testing::Types<Vc2Modbus, Vc2Cia402, AfeModbus, AfeCanOpen, Vc1Modbus, Vc1Cia402>;
TYPED_TEST_SUITE(CtrlWordDefaultsLinesTest, DefaultsRows, RowName);

TYPED_TEST(CtrlWordDefaultsLinesTest, DefaultDataOfTheTerminalsTakeThePageAwayAndItsNode) {
  using R = TypeParam;
  constexpr uint16_t kWideControl = 0xFFFF;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(this->OpenPage(R::kToolStatus, kWideControl)) << "the page opened from its tree entry";
  ASSERT_TRUE(this->Shows(R::kToolStatus, kWideControl));
  ASSERT_TRUE(this->TreeFor(R::kSource));
  ASSERT_TRUE(PumpUntil([&] { return this->DefaultsButton()->Enabled(); }, 5000)) << "data may be sent";
  bool sent = false;
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<typename R::SendWindow*>(&form);
    if (!f) return;  // the frame's wait for the data read again closes itself
    // The words move while the data go.
    this->DriveWords(static_cast<uint16_t>(R::kToolStatus ^ 0x0001), 0x0001);
    UiTest::Click(f->BitBtn_send_all);
    sent = PumpUntil([f] { return f->Finished; }, 30000);
    f->ModalResult = mrOk;
  });
  UiTest::Click(this->DefaultsButton());
  ASSERT_TRUE(sent) << "the default data sent";
  EXPECT_TRUE(PumpUntil([&] { return this->TreeFor(0); }, 10000)) << "the tree of the terminals";
  EXPECT_FALSE(this->PageAlive()) << "the page of the bus that went is gone";
  EXPECT_TRUE(this->TopShown());
  UiTest::ProcessMessagesFor(500);
  EXPECT_FALSE(this->PageAlive());
  EXPECT_TRUE(this->TopShown()) << "settled";
  EXPECT_EQ(boxes.Count(), 0) << WideToUtf8(boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
