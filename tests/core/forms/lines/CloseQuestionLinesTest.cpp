// The question each line's frame asks when the program closes with data the
// drive does not keep yet: each frame connected to its simulated drive, a
// value of the live image changed so that the frame's own tick marks the
// data modified, then the main form's Exit. Yes stores the data in the drive
// and closes; No closes and the drive keeps what it had; Cancel leaves the
// program open with the frame's timers running. Yes with a store the drive
// does not keep (its simulated drive stops confirming the store part way)
// says so and leaves the program open, the data still unsaved. On the VC1
// line a store the drive does not confirm in time is said, and the program
// stays open.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/Settings.h"
#include "afe/files/AfeFormxSend_dat.h"
#include "vc2/files/Vc2SendData.h"
#include "core/forms/FormxMain.h"
#include "links/forms/TransferWaitForm.h"
#include "platform/ui/UiTest.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/PumpUntil.h"

namespace {

// A line: its frame's timers, the byte the test changes in the live image,
// the frame's mark of modified data, what the drive keeps at that byte, the
// icon its question shows, and what the user does in its store window (the
// VC2 and VC1 windows store by themselves; the AFE one on its send button).
struct CloseVc2 : lines::Vc2Line {
  static constexpr uint32_t kByte = 1374;
  static constexpr unsigned kIcon = MB_ICONWARNING;
  static TTimer* ComTimer() { return VC2FrameMain->Timer_com; }
  static TTimer* CtrlTimer() { return VC2FrameMain->Timer_ctrl; }
  static void AutoSaveOff() { Settings.Vc2Options = static_cast<uint8_t>(Settings.Vc2Options & ~OPT_AUTOSAVE); }
  static uint8_t* Live() { return _VC2.DriveImage[0]; }
  static std::mutex& Lock() { return _VC2.ImageLock; }
  static bool Marked() { return Vc2UnsavedData(); }
  uint8_t Kept() { return sim_.SavedImage().at(kByte); }
  static void InStoreWindow(TForm&) {}
  // The drive stops answering the store's block writes and its progress;
  // the store window's own bound on a store that makes no progress.
  void StopConfirmingStores(bool on) {
    sim_.SetSilent(CMD_WRITE_BLOCK, on);
    sim_.SetSilent(CMD_REQ_BLOCK, on);
  }
  static uint32_t& StoreStallBound() { return Vc2StoreStallMs; }
  static constexpr const wchar_t* kNotStored = L"Dati non salvati nel drive: il drive non ha confermato la scrittura.";
};

struct CloseAfe : lines::AfeLine {
  static constexpr uint32_t kByte = 366;
  static constexpr unsigned kIcon = MB_ICONEXCLAMATION;
  static TTimer* ComTimer() { return AfeFrameMain->Timer_com; }
  static TTimer* CtrlTimer() { return AfeFrameMain->Timer_ctrl; }
  static void AutoSaveOff() { Settings.Vc2Options = static_cast<uint8_t>(Settings.Vc2Options & ~OPT_AUTOSAVE); }
  static uint8_t* Live() { return _AFE.DriveImage[0]; }
  static std::mutex& Lock() { return _AFE.ImageLock; }
  static bool Marked() { return AfeDataModified(); }
  uint8_t Kept() { return sim_.SavedImage().at(kByte); }
  // The user sends, waits for the window's end and closes it once the
  // store finished (a failed store closes the window by itself).
  static void InStoreWindow(TForm& form) {
    auto* w = dynamic_cast<TAfeFormSend_dat*>(&form);
    if (!w) return;
    UiTest::Click(w->BitBtn_send_all);
    PumpUntil([w] { return w->Finished || w->Failed; }, 60000);
    if (w->Finished) UiTest::Click(w->BitBtn_close);
  }
  void StopConfirmingStores(bool on) {
    sim_.SetSilent(CMD_WRITE_BLOCK, on);
    sim_.SetSilent(CMD_REQ_BLOCK, on);
  }
  static uint32_t& StoreStallBound() { return TransferStallMs; }
  static constexpr const wchar_t* kNotStored = L"Trasferimento dati non riuscito: il drive non risponde";
};

struct CloseVc1 : lines::Vc1Line {
  static constexpr uint32_t kByte = vc1off::CanNodeId;
  static constexpr unsigned kIcon = MB_ICONQUESTION;
  static TTimer* ComTimer() { return VC1FrameMain->Timer_com; }
  static TTimer* CtrlTimer() { return VC1FrameMain->Timer_ctrl; }
  static void AutoSaveOff() { Settings.Vc1Options = static_cast<uint8_t>(Settings.Vc1Options & ~OPT_AUTOSAVE); }
  static uint8_t* Live() { return _VC1.DriveImage[0]; }
  static std::mutex& Lock() { return _VC1.ImageLock; }
  static bool Marked() { return (_VC1.Vc1RemoteFlags & kVc1ImageChanged) != 0; }
  uint8_t Kept() {
    uint8_t v = 0;
    // The drive keeps its words high byte first.
    sim->Drive().WithImage([&v](std::vector<uint8_t>& img) { v = img.at(kByte ^ 1); });
    return v;
  }
  static void InStoreWindow(TForm&) {}
  // The drive goes on answering, but its count of the image it took stops
  // half way.
  void StopConfirmingStores(bool on) { sim->StopProgressAt(on ? 1000 : 0xFFFF); }
  static uint32_t& StoreStallBound() { return TransferStallMs; }
  static constexpr const wchar_t* kNotStored = L"Dati non salvati nel drive: il programma resta aperto.";
};

template <class Line>
class CloseQuestionLinesTest : public Line {
 protected:
  // Connected, the live byte changed and marked modified by the frame;
  // the value the byte now has.
  uint8_t ConnectWithChange() {
    if (!this->Begin()) ADD_FAILURE() << "the frame started";
    Line::AutoSaveOff();
    if (!this->Connect()) ADD_FAILURE() << "connected";
    uint8_t v;
    {
      std::lock_guard<std::mutex> g(Line::Lock());
      v = Line::Live()[Line::kByte] ^= 0x01;
    }
    EXPECT_TRUE(PumpUntil(&Line::Marked, 5000)) << "the frame marks the data modified";
    return v;
  }
  // The main form's Exit, answering the question with `answer`.
  void Exit(UiTest::MessageBoxRecorder& boxes, int answer) {
    boxes.Answers.push_back(answer);
    UiTest::ModalAnswerer windows(&Line::InStoreWindow);
    UiTest::ClickMenu(this->form_->Menu_Exit);
    UiTest::ProcessMessages();
  }
  bool Open() const { return this->form_ && TComponent::IsAlive(this->form_); }
  void ExpectAsked(const UiTest::MessageBoxRecorder& boxes) {
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Calls[0].Text, L"Salvare i dati?");
    EXPECT_EQ(boxes.Calls[0].Caption, L"Attenzione");
    EXPECT_EQ(boxes.Calls[0].Flags & 0x0F, MB_YESNOCANCEL);
    EXPECT_EQ(boxes.Calls[0].Flags & 0xF0, static_cast<int>(Line::kIcon));
  }
};

using Lines = ::testing::Types<CloseVc2, CloseAfe, CloseVc1>;
TYPED_TEST_SUITE(CloseQuestionLinesTest, Lines);

TYPED_TEST(CloseQuestionLinesTest, YesStoresTheDataInTheDriveAndCloses) {
  const uint8_t edited = this->ConnectWithChange();
  ASSERT_FALSE(this->HasFailure());
  ASSERT_NE(this->Kept(), edited);
  UiTest::MessageBoxRecorder boxes;
  this->Exit(boxes, IDYES);
  this->ExpectAsked(boxes);
  EXPECT_EQ(boxes.Count(), 1) << boxes.Last().Text;
  EXPECT_EQ(this->Kept(), edited);
  EXPECT_FALSE(this->Open());
}

TYPED_TEST(CloseQuestionLinesTest, NoClosesAndTheDriveKeepsWhatItHad) {
  const uint8_t edited = this->ConnectWithChange();
  ASSERT_FALSE(this->HasFailure());
  const uint8_t before = this->Kept();
  ASSERT_NE(before, edited);
  UiTest::MessageBoxRecorder boxes;
  this->Exit(boxes, IDNO);
  this->ExpectAsked(boxes);
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_FALSE(this->Open());
  EXPECT_EQ(this->Kept(), before);
}

TYPED_TEST(CloseQuestionLinesTest, CancelKeepsTheProgramWorking) {
  const uint8_t edited = this->ConnectWithChange();
  ASSERT_FALSE(this->HasFailure());
  const uint8_t before = this->Kept();
  UiTest::MessageBoxRecorder boxes;
  this->Exit(boxes, IDCANCEL);
  this->ExpectAsked(boxes);
  EXPECT_EQ(boxes.Count(), 1);
  ASSERT_TRUE(this->Open());
  EXPECT_TRUE(TypeParam::ComTimer()->Enabled());
  EXPECT_TRUE(TypeParam::CtrlTimer()->Enabled());
  EXPECT_TRUE(TypeParam::Marked());
  EXPECT_EQ(this->Kept(), before);
  EXPECT_NE(before, edited);
}

// A store bound of the window's kept short for a case, as it was after.
class StallBound {
 public:
  StallBound(uint32_t& bound, uint32_t ms) : bound_(bound), was_(bound) { bound = ms; }
  ~StallBound() { bound_ = was_; }
  StallBound(const StallBound&) = delete;
  StallBound& operator=(const StallBound&) = delete;

 private:
  uint32_t& bound_;
  const uint32_t was_;
};

TYPED_TEST(CloseQuestionLinesTest, YesWithAStoreTheDriveDoesNotKeepLeavesTheProgramOpen) {
  this->ConnectWithChange();
  ASSERT_FALSE(this->HasFailure());
  {
    // The window gives up on a store that stopped moving after 1.5 s, not
    // 15 s; a store that moves is never cut short by it.
    StallBound bound(TypeParam::StoreStallBound(), 1500);
    this->StopConfirmingStores(true);
    UiTest::MessageBoxRecorder boxes;
    this->Exit(boxes, IDYES);
    this->StopConfirmingStores(false);
    this->ExpectAsked(boxes);
    ASSERT_GE(boxes.Count(), 2) << "the failed store is said";
    EXPECT_EQ(boxes.Last().Text, TypeParam::kNotStored);
  }
  ASSERT_TRUE(this->Open()) << "the program stays open when the drive did not keep the data";
  EXPECT_TRUE(TypeParam::ComTimer()->Enabled());
  EXPECT_TRUE(TypeParam::CtrlTimer()->Enabled());
  EXPECT_TRUE(TypeParam::Marked()) << "the data are still unsaved";
}

// The VC1 drive goes on answering but its count of the image it took stops
// half way; the stall bound is raised past the frame's wait for this case
// only, so that the wait is what ends the store window.
using CloseVc1Store = CloseQuestionLinesTest<CloseVc1>;
TEST_F(CloseVc1Store, AStoreNotConfirmedInTimeIsSaidAndTheProgramStaysOpen) {
  ConnectWithChange();
  ASSERT_FALSE(HasFailure());
  sim->StopProgressAt(1000);
  const uint32_t stall = TransferStallMs;
  TransferStallMs = kVc1StoreLimitMs + 20000;
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers.push_back(IDYES);
  // No hook on the store window: it runs past the harness's 10 s net, to
  // the frame's own wait.
  UiTest::ClickMenu(form_->Menu_Exit);
  UiTest::ProcessMessages();
  ExpectAsked(boxes);
  ASSERT_EQ(boxes.Count(), 2);
  EXPECT_EQ(boxes.Calls[1].Text,
            L"Il drive non ha confermato il salvataggio in tempo.\nDati non salvati nel drive: il programma resta aperto.");
  TransferStallMs = stall;
  sim->StopProgressAt(0xFFFF);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(ComTimer()->Enabled());
}

}  // namespace
