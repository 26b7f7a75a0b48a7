// A cogging run end to end: the window, the real USB link and its thread,
// the simulated drive sending the table in chunks with block 9.
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/sim/vc2/SimVc2Calib.h"
#include "vc2/commissioning/Vc2CalibCog.h"

namespace {

// Takes the cogging window through a good run and a failed zero search over the USB link. SetUp
// connects first and only then patches the host's image; each test scripts procedure 8, opens the
// window and ticks it until the run ends or a box shows. The link's thread and the window share
// _VC2.DriveImage[0], so the fixture reads and writes it under ImageLock. TearDown closes the
// window before the link goes down.
class CoggingUsb : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    UiTest::EnsureApplication();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(ConnectAndRead());
    {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      _VC2.DriveImage[0][242] = 1;  // incremental encoder
      // Offset 242 is read as 16 bits, low byte first, so the high byte is cleared as well to make
      // the value exactly 1.
      _VC2.DriveImage[0][243] = 0;
    }
    table_.resize(256);
    // The inner cast keeps the sign pattern: i=6 gives 222 % 200 - 100 = -78, stored as 0xB2.
    for (int i = 0; i < 256; ++i) table_[i] = static_cast<uint8_t>(static_cast<int8_t>((i * 37) % 200 - 100));
  }
  void Open() {
    w_ = new TVC2Form_tar_cog(nullptr);
    VC2Form_tar_cog = w_;
    w_->Timer_monitor_seriale->Enabled = false;  // ticked below, on this thread
    w_->FormShow(nullptr);
  }
  void TearDown() override {
    // A test whose SetUp failed never reached Open, and then there is no window to close.
    if (w_) {
      TCloseAction a = caFree;
      w_->FormClose(nullptr, a);
      delete w_;
      VC2Form_tar_cog = nullptr;
    }
    boxes_.reset();
    UsbTest::TearDown();
  }
  // Ticks the window every few milliseconds (its other timers run too)
  // until cond holds.
  bool TickUntil(const std::function<bool()>& cond, uint32_t ms = 20000) {
    return WaitUntil(cond, ms, [this] {
      w_->Timer_monitor_serialeTimer(nullptr);
      UiTest::ProcessMessages();
      Sleep(2);
    });
  }
  Bytes ImageTable() {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return Bytes(_VC2.DriveImage[0] + 264, _VC2.DriveImage[0] + 520);
  }
  unsigned Stops() {
    unsigned n = 0;
    // Adds one for each call that carries code 8 with value 0; a start carries value 1 and is not
    // counted.
    for (const auto& p : sim_.Procedures()) n += p.code == 8 && p.value == 0;
    return n;
  }

  TSimVc2Drive sim_;
  TVC2Form_tar_cog* w_ = nullptr;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
  Bytes table_;
};

TEST_F(CoggingUsb, ARunLeavesTheDrivesTableInTheImage) {
  sim_.SetProcScript(8, simvc2::CoggingScript(table_, 16));
  Open();
  ASSERT_TRUE(TickUntil([this] { return w_->BitBtn_start->Enabled(); }));
  UiTest::Click(w_->BitBtn_start);
  ASSERT_TRUE(w_->Run.S.Running);
  ASSERT_TRUE(TickUntil([this] { return !w_->Run.S.Running; }));
  EXPECT_EQ(ImageTable(), table_);
  std::wstring t = w_->RichEdit_taratura->Text().c_str();
  EXPECT_NE(t.find(L"Acquisizione cogging motore Ok!"), std::wstring::npos);
  EXPECT_DOUBLE_EQ(w_->LargestMagnitude, 100.0);
  EXPECT_EQ(sim_.Procedures().back().code, 8);
  // The start is still the last call the drive got: a run that completes by itself is not followed
  // by a stop.
  EXPECT_EQ(sim_.Procedures().back().value, 1);
}

TEST_F(CoggingUsb, AFailedZeroSearchStopsTheDriveOnceAndShowsTheError) {
  const Bytes before = ImageTable();
  sim_.SetProcScript(8, simvc2::CoggingScript(table_, 16, true));
  Open();
  ASSERT_TRUE(TickUntil([this] { return w_->BitBtn_start->Enabled(); }));
  UiTest::Click(w_->BitBtn_start);
  ASSERT_TRUE(TickUntil([this] { return boxes_->Count() > 0; }));
  EXPECT_EQ(boxes_->Last().Text, L"Errore: Ricerca dello zero del sensore!");
  ASSERT_TRUE(TickUntil([this] { return Stops() >= 1; }));
  const uint64_t until = MonotonicMs() + 300;
  // Its result does not matter; the extra 300 ms of ticks give a repeated stop or a second box the
  // chance to show up.
  TickUntil([until] { return MonotonicMs() >= until; });
  EXPECT_EQ(Stops(), 1u);
  EXPECT_EQ(boxes_->Count(), 1);
  EXPECT_FALSE(sim_.ProcRunning());
  EXPECT_EQ(ImageTable(), before);
}

}  // namespace
