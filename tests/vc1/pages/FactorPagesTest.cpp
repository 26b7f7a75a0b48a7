// The VC1 factor pages and their result windows: "Calcola fattori" opens
// the window of the page's view, which writes the six factor fields of the
// offline image without asking and sends them to the drive only when it is
// disabled and the user confirms, in field order, then waits for the queue;
// a pair that does not fit is never written. The Modbus page checks the
// computation first and names only the first factor that overflows; its
// reverse bits change only bit 0 of their words.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "Vc1PageFixture.h"
#include "core/Factor.h"
#include "core/FactorUnits.h"
#include "core/forms/FactorToolForm.h"
#include "vc1/factor/Vc1FactorPages.h"
#include "platform/ui/Dialogs.h"
#include "vc1/pages/Vc1PageFrameHooks.h"

using namespace vc1pagetest;

namespace {

// Opens a factor page for one view, presses its button through Calculate and compares the six
// 32-bit fields of that view's image, the link's write requests and the message boxes with what
// Expected computes. View 0 is the live drive and view 1 the offline image, each with its own
// record in Settings. A test sets control type and record before Open, clears the link after it
// and queues its box answers before Calculate, which returns once the window has closed. The wait
// for the send queue is replaced by a hook that reports through two globals. Both offset arrays
// run position, velocity, acceleration, numerator before denominator.
constexpr uint32_t kCan[6] = {2144, 2148, 2156, 2160, 2168, 2172};
// The position pair lies above the velocity pair here, so the array is not in ascending order. The
// tests compare it with the order of the writes; sorting it would break them.
constexpr uint32_t kMdb[6] = {632, 636, 476, 480, 484, 488};

// Shared with the wait hook, whose lambda captures nothing. SetUp resets both, so no count or
// result carries over from an earlier test.
int g_waits = 0;
bool g_waitResult = true;

class FactorPagesTest : public Vc1PageTest {
 protected:
  // The order counts: the images are filled first and then copied to the drive and the read-back
  // values, so that the three agree when a page opens.
  void SetUp() override {
    Vc1PageTest::SetUp();
    savedWait_ = g_Vc1PageWaitSendQueue;
    g_waits = 0;
    g_waitResult = true;
    // Stands in for the wait on the queue: checks that it is called with 4, counts the call and
    // returns at once with the result the test has chosen.
    g_Vc1PageWaitSendQueue = [](uint16_t n) {
      EXPECT_EQ(n, 4);
      ++g_waits;
      return g_waitResult;
    };
    // A rotary motor; angles of a disc axis in degrees, rpm and rpm/s.
    for (int v = 0; v < 2; ++v) {
      FactorAppRecord& r = Settings.FactorApp[v];
      FactorAppDefaults(r);
      r.PositionChoice = 7;
      r.VelocityChoice = 11;
      r.AccelerationChoice = 11;
      SetImg(v, Vc1Fields::kMotorType.offset, 0);
      // 7 is a filler in all twelve fields: a field that still reads 7 was not written.
      for (uint32_t off : kCan) Put32(v, off, 7);
      for (uint32_t off : kMdb) Put32(v, off, 7);
    }
    // The drive holds what its image shows, and so does the read-back copy
    // the page's refresh takes its values from (as after a poll).
    link->LoadDriveFromImage0();
    for (uint32_t off : kCan) link->SetReadBackU32(off, 7);
    for (uint32_t off : kMdb) link->SetReadBackU32(off, 7);
    // Flags 0 count as a disabled drive, which the live window requires; the refusal test sets
    // 0x20 instead.
    _VC1.Status.Flags = 0;
  }
  // The hook is a global, so it must be put back, or later tests would go on using this one.
  void TearDown() override {
    g_Vc1PageWaitSendQueue = savedWait_;
    Vc1PageTest::TearDown();
  }
  // memcpy because the image is a plain byte array: it needs no alignment and stores the value in
  // the host's byte order.
  static void Put32(int view, uint32_t off, uint32_t v) { std::memcpy(_VC1.DriveImage[view] + off, &v, 4); }
  static uint32_t Get32(int view, uint32_t off) {
    uint32_t v;
    std::memcpy(&v, _VC1.DriveImage[view] + off, 4);
    return v;
  }
  // The pairs the calculator gives for the view's record, field order.
  static std::vector<uint32_t> Expected(uint8_t view) {
    // The three calls fill r pairwise: 0 and 1 position, 2 and 3 velocity, 4 and 5 acceleration.
    // The values come from the calculator itself, so a comparison with them proves order and
    // transfer, not the arithmetic; motor type 0 matches the one SetUp stores.
    double r[6] = {};
    EXPECT_TRUE(ComputePositionFactor(r[0], r[1], 0, view));
    EXPECT_TRUE(ComputeVelocityFactor(r[2], r[3], 0, view));
    EXPECT_TRUE(ComputeAccelerationFactor(r[4], r[5], 0, view));
    std::vector<uint32_t> v;
    for (double x : r) v.push_back(static_cast<uint32_t>(FactorShownValue(x)));
    return v;
  }
  static std::vector<uint32_t> Fields(int view, const uint32_t* offs) {
    std::vector<uint32_t> v;
    for (int i = 0; i < 6; ++i) v.push_back(Get32(view, offs[i]));
    return v;
  }
  // Opens a page's view and presses "Calcola fattori"; the window answers
  // with `inWindow` (null: "Aggiorna").
  TFactorPageFrame* Open(PageUnit& unit, uint8_t view) {
    // The application's current view and the page's own view are separate settings; both are given
    // the same value here so that they agree.
    _VxCm.CurrentViewIndex = view;
    unit.PageCreate(view, host);
    // The cast is unchecked, so only units that create a factor page may be passed in.
    return static_cast<TFactorPageFrame*>(unit.Instance(view));
  }
  // The answerer has to exist before the click, because the click does not return while the modal
  // window is open. windowShown_ stays false if no window came up; neither flag is reset here, so
  // a second call in one test would still see the first result.
  void Calculate(TFactorPageFrame* page, std::function<void(TFactorToolForm&)> inWindow = nullptr) {
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* w = dynamic_cast<TFactorToolForm*>(&f);
      ASSERT_NE(w, nullptr);
      windowShown_ = true;
      aggiornaEnabled_ = w->BitBtn_aggiorna->Enabled();
      if (inWindow) {
        inWindow(*w);
      } else {
        UiTest::Click(w->BitBtn_aggiorna);
      }
      // Closes the window if nothing in it set a result; the modal loop would otherwise never end.
      if (f.ModalResult == 0) f.ModalResult = mrCancel;
    });
    UiTest::Click(page->BitBtn_calcola_fattori);
  }
  bool windowShown_ = false;
  bool aggiornaEnabled_ = false;

 private:
  decltype(g_Vc1PageWaitSendQueue) savedWait_ = nullptr;
};

// Success is announced by a single box: no confirmation comes before it, and the wait hook is not
// called because nothing was queued.
TEST_F(FactorPagesTest, OfflineWindowWritesImageOneWithoutAskingAndSendsNothing) {
  SetControlType(2);
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 1);
  ASSERT_NE(page, nullptr);
  link->Clear();
  Calculate(page);
  EXPECT_TRUE(windowShown_);
  EXPECT_TRUE(aggiornaEnabled_);
  EXPECT_EQ(Fields(1, kCan), Expected(1));
  // Guards the comparison above: had the calculator returned the filler 7, an untouched field
  // would have passed it.
  EXPECT_NE(Fields(1, kCan)[0], 7u);
  EXPECT_EQ(Fields(0, kCan), std::vector<uint32_t>(6, 7u));  // the drive's image untouched
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(g_waits, 0);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Factors updated !");
  // The page shows the new values.
  EXPECT_EQ(page->Editors()[0]->FieldAddress(), _VC1.DriveImage[1] + 2144);
}

TEST_F(FactorPagesTest, LiveWindowAsksSendsSixWritesInOrderAndWaits) {
  SetControlType(2);
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 0);
  ASSERT_NE(page, nullptr);
  Writes();
  link->Clear();
  // Queued in advance, since the confirmation opens and is answered inside Calculate.
  boxes->Answers.push_back(kIdOk);  // "Factors data will be overwritten !"
  Calculate(page);
  ASSERT_EQ(boxes->Count(), 2);
  EXPECT_EQ(boxes->Texts()[0], L"Factors data will be overwritten !");
  EXPECT_EQ(boxes->Texts()[1], L"Factors updated !");
  const std::vector<Vc1FakeRequest> w = Writes();
  ASSERT_EQ(w.size(), 6u);
  const std::vector<uint32_t> expected = Expected(0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(w[i].place, kCan[i]) << i;
    EXPECT_EQ(w[i].value, expected[i]) << i;
  }
  // One wait covers the six writes together, not one per field.
  EXPECT_EQ(g_waits, 1);
  EXPECT_EQ(Fields(0, kCan), expected);
}

TEST_F(FactorPagesTest, LiveWindowRefusesWhileTheDriveIsEnabled) {
  SetControlType(2);
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 0);
  // Set after the page was opened: the drive's state counts at the moment of sending, not when the
  // page was loaded.
  _VC1.Status.Flags = 0x20;
  link->Clear();
  Calculate(page);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Disable the drive before sending the factors!");
  EXPECT_TRUE(Writes().empty());
  // The refusal comes before the image is touched, so image and drive still agree.
  EXPECT_EQ(Fields(0, kCan), std::vector<uint32_t>(6, 7u));
}

TEST_F(FactorPagesTest, ALinkLostDuringTheWaitSaysTheFactorsMayNotBeStored) {
  SetControlType(1);
  TFactorPageFrame* page = Open(VC1Frm_mdb_factor::Unit(), 0);
  // Lets the hook report a failed wait. The writes were queued before it, so they are still found
  // below; what changes is the second box, which warns instead of reporting success.
  g_waitResult = false;
  link->Clear();
  boxes->Answers.push_back(kIdOk);
  Calculate(page);
  EXPECT_EQ(g_waits, 1);
  ASSERT_EQ(boxes->Count(), 2);
  EXPECT_EQ(boxes->Last().Text, L"The drive did not confirm the transfer: the factors may not be stored!");
  const std::vector<Vc1FakeRequest> w = Writes();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w[0].place, kMdb[0]);
}

TEST_F(FactorPagesTest, WithoutTheImageReadTheLiveWindowKeepsAggiornaDisabled) {
  SetControlType(2);
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 0);
  link->SetImageRead(false);
  // Starts as true, the opposite of what is expected, so that the test fails if the window never
  // opens.
  bool enabledAfterTick = true;
  Calculate(page, [&](TFactorToolForm& w) {
    // Calls the timer's handler directly instead of waiting for the real interval to pass.
    w.Timer_monitor_serialeTimer(nullptr);
    enabledAfterTick = w.BitBtn_aggiorna->Enabled();
  });
  EXPECT_FALSE(enabledAfterTick);
}

TEST_F(FactorPagesTest, AnOverflowingPairIsShownRedAndNeverWritten) {
  SetControlType(2);
  // One label unit of 65535 motor revolutions: 65536 * 65535 counts do not fit.
  Settings.FactorApp[1].PositionChoice = 1;
  // The product is 4294901760, still below 2^32 = 4294967296, so the pair is refused although an
  // unsigned 32-bit field could hold the number.
  Settings.FactorApp[1].CustomLabelUnits = 1;
  Settings.FactorApp[1].CustomMotorRevs = 65535;
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 1);
  // Both start with the colour that would fail the checks, so a window that never opened cannot
  // pass.
  TColor posColour = clWindowText, velColour = clRed;
  Calculate(page, [&](TFactorToolForm& w) {
    posColour = w.Panel_position_factor_num->Font->Color;
    velColour = w.Panel_vel_enc_factor_num->Font->Color;
    // The button is disabled, so the click must do nothing; the unchanged fields below show it.
    UiTest::Click(w.BitBtn_aggiorna);
  });
  EXPECT_TRUE(windowShown_);
  EXPECT_FALSE(aggiornaEnabled_);
  EXPECT_EQ(posColour, clRed);
  EXPECT_NE(velColour, clRed);
  // One bad pair holds back the whole set: the velocity pair is not red, yet its fields keep 7 as
  // well.
  EXPECT_EQ(Fields(1, kCan), std::vector<uint32_t>(6, 7u));
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FactorPagesTest, ModbusPageNamesOnlyTheFirstOverflowAndOpensNoWindow) {
  SetControlType(1);
  FactorAppRecord& r = Settings.FactorApp[0];
  // The three choices use the same custom label of 65535 revolutions, so the later pairs depend on
  // it too, yet a single box about the position appears.
  r.PositionChoice = r.VelocityChoice = r.AccelerationChoice = 1;
  r.CustomLabelUnits = 1;
  r.CustomMotorRevs = 65535;
  TFactorPageFrame* page = Open(VC1Frm_mdb_factor::Unit(), 0);
  link->Clear();
  Calculate(page);
  EXPECT_FALSE(windowShown_);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Overflow calculation position factors!");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FactorPagesTest, ModbusReverseBitsChangeBitZeroOnlyAndSendTheirWord) {
  SetControlType(1);
  // Bit 0 is clear in both words, so the boxes start unticked and one click sets it: 0x0016
  // becomes 0x0017 and 0x8000 becomes 0x8001, with the remaining bits kept.
  SetLive(670, 0x0016);
  SetLive(464, 0x8000);
  TFactorPageFrame* page = Open(VC1Frm_mdb_factor::Unit(), 0);
  ASSERT_NE(page, nullptr);
  Writes();
  link->Clear();
  UiTest::Click(page->CheckBox_pos_polarity);
  EXPECT_EQ(Img(0, 670), 0x0017);
  EXPECT_EQ(page->Panel_par_pos_flg_dat_pos_polarity->Caption(), L"0017h");
  UiTest::Click(page->CheckBox_vel_polarity);
  EXPECT_EQ(Img(0, 464), 0x8001);
  EXPECT_EQ(page->Panel_par_set_flg_dat_vel_polarity->Caption(), L"8001h");
  const std::vector<Vc1FakeRequest> w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].place, 670u);
  EXPECT_EQ(w[0].value, 0x0017u);
  EXPECT_EQ(w[1].place, 464u);
  EXPECT_EQ(w[1].value, 0x8001u);
}

TEST_F(FactorPagesTest, CiA402PolarityClickOfflineChangesImageOneOnly) {
  SetControlType(2);
  // On this page the position's reverse bit is bit 7 of a byte, not bit 0 of a word: 0x01 becomes
  // 0x81, and the bit already set must survive.
  _VC1.DriveImage[1][2185] = 0x01;
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 1);
  link->Clear();
  UiTest::Click(page->CheckBox_pos_polarity);
  EXPECT_EQ(_VC1.DriveImage[1][2185], 0x81);
  EXPECT_EQ(page->Panel_par_pos_flg_dat_pos_polarity->Caption(), L"81h");
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FactorPagesTest, UnitTextsAndLabelFollowTheRecord) {
  SetControlType(2);
  FactorAppRecord& r = Settings.FactorApp[0];
  r.PositionChoice = 0;
  r.VelocityChoice = 0;
  r.AccelerationChoice = 0;
  // With choice 0 the unit comes from the application: type 2 is linear, and unit index 1 gives
  // mm, from which the speed and acceleration texts follow.
  r.AppType = 2;
  r.LinearUnitIndex = 1;
  TFactorPageFrame* page = Open(VC1Frm_CanDS402_Factor::Unit(), 0);
  EXPECT_EQ(page->Panel_unita_pos_mis_mot->Caption(), L"mm");
  EXPECT_EQ(page->Panel_unita_vel_mis_mot->Caption(), L"mm/s");
  EXPECT_EQ(page->Panel_unita_acc_mis_mot->Caption(), L"mm/s²");
  EXPECT_EQ(page->ComboBox_pos_unit_mis->Items->Count(), 11);
  // The label takes letters only, at most five.
  wchar_t digit = L'7';
  // The handler takes the key by reference and swallows it by setting it to 0; an accepted key
  // comes back unchanged.
  page->Edit_label_unit_mis_strKeyPress(nullptr, digit);
  EXPECT_EQ(digit, 0);
  wchar_t letter = L'q';
  page->Edit_label_unit_mis_strKeyPress(nullptr, letter);
  EXPECT_EQ(letter, L'q');
  // Item 1 selects the custom label; typing one changes the record and the unit text beside the
  // field at once.
  UiTest::SelectComboItem(page->ComboBox_pos_unit_mis, 1);
  UiTest::TypeText(page->Edit_label_unit_mis_str, L"turns");
  EXPECT_EQ(FactorLabelText(r), L"turns");
  EXPECT_EQ(page->Panel_unita_pos_mis_mot->Caption(), L"turns");
  // A linear motor: eight units each, "Step" for counts in English.
  SetImg(0, Vc1Fields::kMotorType.offset, 1);
  Put32(0, Vc1Fields::kPolePitch.offset, 32000);
  r.LinearPositionChoice = 0;
  // The motor type was changed in the image behind the page's back, so the page has to be loaded
  // again to see it. The pole pitch of 32000 is then shown with three decimals.
  VC1Frm_CanDS402_Factor::Unit().PageLoad(0);
  EXPECT_EQ(page->ComboBox_pos_unit_mis->Items->Count(), 8);
  EXPECT_EQ(page->Panel_unita_pos_mis_mot->Caption(), L"Step");
  EXPECT_EQ(page->Panel_passo_polare_dat->Caption(), L"32.000");
  EXPECT_FALSE(page->ComboBox_appl_mot_rotativo->Visible());
}

TEST_F(FactorPagesTest, AFactorFileLoadChangesTheCalculatorOnlyNotTheDrivesFactors) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test runs going on at the same time out of each other's
  // files.
  const fs::path dir = fs::temp_directory_path() / ("fvs_vc1_factor_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "belt.ftl";
  // Zeroed before the defaults are set, because the memcmp below compares the whole record,
  // including bytes the defaults may leave alone.
  FactorAppRecord fileRecord{};
  FactorAppDefaults(fileRecord);
  fileRecord.AppType = 3;
  fileRecord.TeethCount = 40;
  // Four bytes: three letters and the closing zero.
  std::memcpy(fileRecord.Label, "mmx", 4);
  ASSERT_TRUE(SaveFactorFile(file.wstring(), fileRecord));
  // Answers the open dialog without showing it: fills in the file name and returns true for OK.
  // The earlier hook is put back right after the click.
  auto previous = UiTest::SetDialogHook([&](TCommonDialog& d) {
    static_cast<TOpenDialog&>(d).FileName = file.wstring();
    return true;
  });
  SetControlType(1);
  TFactorPageFrame* page = Open(VC1Frm_mdb_factor::Unit(), 0);
  ASSERT_NE(page, nullptr);
  link->Clear();
  UiTest::Click(page->BitBtn_open);
  UiTest::SetDialogHook(previous);
  fs::remove_all(dir);
  EXPECT_EQ(std::memcmp(&Settings.FactorApp[0], &fileRecord, sizeof fileRecord), 0);
  EXPECT_EQ(page->ComboBox_appl_mot_rotativo->ItemIndex(), 3);
  EXPECT_EQ(page->Edit_label_unit_mis_str->Text(), L"mmx");
  EXPECT_EQ(Fields(0, kMdb), std::vector<uint32_t>(6, 7u));  // the drive's factors kept
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
