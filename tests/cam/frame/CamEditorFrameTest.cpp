// The cam editor as the user reaches it: the frame connected over USB to
// the simulated drive, "ModBus > Camma Elettronica", its "Cam table" button
// or a double-click in the cam grid, the editor shown modally. The editor's
// entries are installed by the program's own start-up function.
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "cam/CamData.h"
#include "cam/CamExchange.h"
#include "cam/Vc2camx.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "cam/CamPrint.h"
#include "links/forms/TransferWaitForm.h"
#include "platform/sys/Tick.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/Printer.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/files/Vc2SendData.h"

namespace {

// Byte offset of the cam block in the drive image. Eight 16-bit point counts fill the first 16
// bytes and the shared pool of 1024 points follows at 3276, so the block is 16 + 2048 = 2064 bytes
// and ends before 5324. The bare 3260, 3276 and 5324 in the tests below are these same places.
constexpr uint32_t kCams = 3260;

// The tests share one order of steps: SetDriveCams fills the simulated drive, OpenCamPage connects
// and waits for those cams to arrive, then InEditor opens the editor and runs the checks inside
// its modal loop. Cams set later would reach the editor through the running link, which only the
// bus-owned test relies on.
class CamEditorFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void TearDown() override {
    // The bound is a program-wide variable. One test lowers it to 400 ms and another asserts the
    // 15000, so it is put back here whatever way a test ended.
    TransferStallMs = 15000;
    Vc2FieldbusFrameTest::TearDown();
  }

  // The record the editor works on, read directly so that a test can compare it with what the grid
  // and the chart show.
  static AppCamRecord& Cam() { return _VC2._DrvApp._AppCam; }

  // Counts of the drive's eight cams and pool values 1000 + i (or fill at
  // every point).
  void SetDriveCams(std::initializer_list<uint16_t> counts, int fill = -1) {
    // A list shorter than eight leaves the remaining counts as the drive had them. The sum of the
    // counts is not checked against the pool.
    unsigned k = 0;
    for (uint16_t c : counts) sim_.SetImageU16(kCams + 2 * k++, c);
    // The pool is one run of points with the cams packed in order. With counts 100, 16, ... point
    // 0 of cam 2 is pool point 100 and holds 1100, so a value read in the editor tells which pool
    // point it came from. A negative fill selects this ramp, which leaves 0 usable as a fill.
    for (unsigned i = 0; i < kCamPoolPoints; ++i)
      sim_.SetImageU16(kCams + 16 + 2 * i, static_cast<uint16_t>(fill >= 0 ? fill : 1000 + i));
  }
  // Point i of the drive's pool.
  uint16_t DrivePoint(unsigned i) { return static_cast<uint16_t>(sim_.ImageU16(kCams + 16 + 2 * i)); }

  // Connected over Modbus (the tool commands the drive unless busOwned),
  // the cam page open with the drive's cams in image 0.
  TVC2Frame_mdb_cam* OpenCamPage(bool busOwned = false, const UnicodeString& commandLine = L"") {
    // Set before the connection starts, so the first status the tool reads already carries it.
    if (!busOwned) sim_.SetStatusBit(9, 1, false);
    sim_.SetImageU16(90, 1);
    if (!StartFieldbus(1, 2, commandLine)) return nullptr;
    if (!OpenPage({L"ModBus", L"Camma Elettronica"})) return nullptr;
    // The expected count is taken from the simulated drive, not from a constant, so this also
    // works for a test that never called SetDriveCams.
    const uint16_t first = static_cast<uint16_t>(sim_.ImageU16(kCams));
    // An open page does not yet mean that the cams were read. Without this wait the editor could
    // load its working copy from an image still lacking them.
    if (!PumpUntil([&] { return byteorder::Le16(_VC2.DriveImage[0] + kCams) == first; }, 5000)) return nullptr;
    // Waited for with busOwned as well; who commands the drive is a separate matter, which the
    // bus-owned test asserts through CamBusOwnedNow.
    if (!PumpUntil([&] { return (_VxCm.EditRightsWord & 1) != 0; }, 5000)) return nullptr;
    // A failed step above gives nullptr instead of an assertion, because gtest's ASSERT macros
    // need a function returning void. Callers therefore check the result with ASSERT_NE before
    // using the page.
    return VC2Frame_mdb_cam(0);
  }

  // Runs body on the editor once it is shown, then closes it. Nested modal
  // windows (the send window) go to onSend.
  void InEditor(const std::function<void()>& open, const std::function<void(TVC2Form_Camx&)>& body,
                const std::function<void(TVC2Form_send_drive&)>& onSend = {}) {
    // Counts how often the editor comes up. body runs the first time only; if a close question
    // keeps the window, the next showing just closes it again instead of repeating the edits.
    int shown = 0;
    // Installed before open(), since that call does not return until the modal window is gone. The
    // handler is entered again while body still runs: a click on the send button inside body shows
    // the send window, which lands in the branch just below.
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* s = dynamic_cast<TVC2Form_send_drive*>(&f)) {
        if (onSend) onSend(*s);
        s->ModalResult = mrOk;
        return;
      }
      auto* e = dynamic_cast<TVC2Form_Camx*>(&f);
      if (!e) return;
      if (shown++ == 0) body(*e);
      // Set even when an ASSERT in body failed, because that leaves the lambda only. Closing with
      // unsent edits asks a question, so tests that leave such edits queue IDYES for it.
      e->ModalResult = mrOk;
    });
    open();
    EXPECT_EQ(shown >= 1, true) << "the editor was not shown";
  }

  // The cell holds the typed text, then Enter (the cell editor closed
  // before and after, as after a user's Enter).
  static void TypeCell(TVC2Form_Camx& e, int row, const UnicodeString& text) {
    // row is the grid row, with row 0 as the heading, so row r is point r - 1 of the cam: row 3
    // writes EditPoints[2].
    UiTest::ClickCell(e.StringGrid_cam, 1, row);
    e.StringGrid_cam->EditorMode = false;
    e.StringGrid_cam->Cells[1][row] = text;
    UiTest::PressKey(e.StringGrid_cam, VK_RETURN);
    e.StringGrid_cam->EditorMode = false;
  }
  static void TypeCount(TVC2Form_Camx& e, const UnicodeString& n) {
    // The carriage return applies the count. Text typed without it changes PointCount when the
    // field is left, but the table and chart keep their old length, as a later test shows.
    UiTest::TypeText(e.CountEditor->Memo, n + L"\r", false);
  }
  // The curve tab with curves on, law item chosen, the range typed (the
  // intermediate index only when inter >= 0), then "Imposta".
  static void RunLaw(TVC2Form_Camx& e, int item, int start, int end, int inter = -1) {
    UiTest::SelectTab(e.PageControl_cam, 2);
    // The click toggles the box, so it is made only while curves are off. A second RunLaw in the
    // same editor would otherwise disable them again.
    if (!e.CheckBox_cam_index_fz_enable->Checked()) UiTest::Click(e.CheckBox_cam_index_fz_enable);
    // The law comes before the indices because the intermediate editor is enabled only for item 2,
    // the parabola.
    UiTest::SelectComboItem(e.ComboBox_type_curve, item);
    // Indices are zero-based points, not grid rows: start 10 is the point shown in row 11.
    UiTest::TypeText(e.CurveIndexEditor[0]->Memo, std::to_wstring(start) + L"\r", false);
    UiTest::TypeText(e.CurveIndexEditor[2]->Memo, std::to_wstring(end) + L"\r", false);
    if (inter >= 0) UiTest::TypeText(e.CurveIndexEditor[1]->Memo, std::to_wstring(inter) + L"\r", false);
    UiTest::Click(e.BitBtn_set_curva);
  }
  // The send window: "Send All", then wait for the drive's confirmation.
  static bool SendAll(TVC2Form_send_drive& s) {
    UiTest::Click(s.BitBtn_send_all);
    // Messages have to be pumped while the transfer runs. False means that the confirmation did
    // not come within ten seconds.
    return PumpUntil([&] { return s.Finished; }, 10000);
  }
};

// Answers the editor's file dialogs with one path while it lives.
class FileDialogAnswer {
 public:
  // The path is captured by value, so the hook stays valid after the caller's string is gone.
  // TSaveDialog derives from TOpenDialog, so the one cast serves both the save and the open
  // dialog.
  explicit FileDialogAnswer(const UnicodeString& path)
      : previous_(UiTest::SetDialogHook([path](TCommonDialog& d) {
          if (auto* o = dynamic_cast<TOpenDialog*>(&d)) o->FileName = path;
          return true;
        })) {}
  // Puts back the hook found at construction, so an instance inside a loop or a nested scope
  // leaves the outer state as it was.
  ~FileDialogAnswer() { UiTest::SetDialogHook(previous_); }

 private:
  UiTest::DialogHook previous_;
};

TEST_F(CamEditorFrameTest, CamTableOpensCamOneAndADoubleClickOnCamPointsOpensThatCam) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  // The results are copied out of the editor because the form is freed once it closes; -1 is an
  // index that a shown cam cannot have.
  int combo = -1;
  UnicodeString caption, firstValue;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); },
           [&](TVC2Form_Camx& e) {
             combo = e.ComboBox_cam->ItemIndex;
             caption = e.Caption;
             firstValue = e.StringGrid_cam->Cells[1][1];
             EXPECT_FALSE(e.Menu_Importa->Visible()) << "the text import needs the developer switch";
           });
  EXPECT_EQ(combo, 0);
  EXPECT_EQ(caption, L"Camma");
  EXPECT_EQ(firstValue, L"1000");
  EXPECT_EQ(VC2Form_Camx, nullptr) << "freed after it closed";

  // Taken between the two openings, so repaints caused by the first one do not count for the check
  // at the end.
  const uint32_t repaints = page->GridRepaints;
  int cam = -1;
  UnicodeString value;
  InEditor(
      [&] {
        // Row 5 of the page's grid is cam 5, which the record numbers from zero as CurrentCam 4.
        UiTest::ClickCell(page->StringGrid_cam_dati, 1, 5);
        UiTest::DblClick(page->StringGrid_cam_dati);
      },
      [&](TVC2Form_Camx& e) {
        cam = Cam().CurrentCam;
        value = e.StringGrid_cam->Cells[1][1];
      });
  EXPECT_EQ(cam, 4);
  EXPECT_EQ(value, L"1148") << "cam 5 starts after 100 + 3 x 16 points";
  EXPECT_GT(page->GridRepaints, repaints) << "the page repaints its grid after the editor";
}

TEST_F(CamEditorFrameTest, TheCountEditorGrowsAndShrinksGridAndChartWithinTheFreePoints) {
  // These counts use 100 + 7 x 16 = 212 of the 1024 points, leaving the 812 free ones that the
  // panel shows.
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    EXPECT_EQ(e.CountEditor->Minimum, 16.0);
    // The cam's own 100 points plus the 812 free ones. The upper limit therefore depends on the
    // other seven cams, while the lower one is 16 here.
    EXPECT_EQ(e.CountEditor->Maximum, 912.0);
    EXPECT_EQ(e.Panel_free_dat->Caption(), L"812");
    const uint32_t samples = e.Graph->SampleCount();

    // Above 912 but below the pool's 1024, so it is the space taken by the other cams that refuses
    // it. The old count must survive the refusal.
    TypeCount(e, L"950");
    EXPECT_EQ(Cam().PointCount, 100);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Punti camma deve essere tra : [16  e  912] !");

    TypeCount(e, L"120");
    EXPECT_EQ(Cam().PointCount, 120);
    // One row more than the points, for the heading.
    EXPECT_EQ(e.StringGrid_cam->RowCount(), 121);
    // Row 120 is point 119, one of the twenty added. In the pool the place after the old last
    // point holds cam 2's 1100; the zero shows that growing does not take over the neighbour's
    // values.
    EXPECT_EQ(e.StringGrid_cam->Cells[1][120](), L"0");
    EXPECT_EQ(e.StringGrid_cam->Cells[1][100](), L"1099");
    EXPECT_GT(e.Graph->SampleCount(), samples);
    EXPECT_EQ(e.Graph->GetKeyValue(119), 0);
    // The panel is waited for rather than read at once. It goes to 1024 - 120 - 112 = 792.
    EXPECT_TRUE(PumpUntil([&] { return e.Panel_free_dat->Caption() == L"792"; }, 2000));

    TypeCount(e, L"100");
    EXPECT_EQ(e.StringGrid_cam->RowCount(), 101);
    // Exactly the first figure again, so cutting the cam removes the samples of the added points
    // and nothing else.
    EXPECT_EQ(e.Graph->SampleCount(), samples);
    EXPECT_TRUE(PumpUntil([&] { return e.Panel_free_dat->Caption() == L"812"; }, 2000));
  });
}

TEST_F(CamEditorFrameTest, ACellAboveTheRangeIsRefusedAndSwitchingCamsStoresTheEdits) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    // One more than a 16-bit point can hold. The refusal has to restore the cell's text as well as
    // leave the buffer alone, or the table would show a value the cam lacks.
    TypeCell(e, 3, L"65536");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Il valore deve essere compreso tra : [0  e  65535] !");
    EXPECT_EQ(e.StringGrid_cam->Cells[1][3](), L"1002");
    EXPECT_EQ(Cam().EditPoints[2], 1002);

    // The upper limit itself is accepted, and it must reach the buffer and the chart alike.
    TypeCell(e, 3, L"65535");
    EXPECT_EQ(Cam().EditPoints[2], 65535);
    EXPECT_EQ(e.Graph->GetKeyValue(2), 65535);
    TypeCount(e, L"120");

    // Choosing another cam is the moment when the edited one is written back into WorkCamData, so
    // both the value and the longer count are still pending here.
    UiTest::SelectComboItem(e.ComboBox_cam, 1);
    EXPECT_EQ(Cam().CurrentCam, 1);
    // Cam 2 now begins at pool point 120 instead of 100, yet its first value is still 1100: the
    // points were moved along with the start.
    EXPECT_EQ(e.StringGrid_cam->Cells[1][1](), L"1100") << "cam 2 starts where it did";
    EXPECT_EQ(Cam().WorkCamData.PointCounts[0], 120);
    EXPECT_EQ(Cam().CurrentCamStart, 120) << "the later cams moved up by 20";

    // Coming back reloads cam 1 from the working copy, not from the drive's image, where point 2
    // is still 1002 and the count 100.
    UiTest::SelectComboItem(e.ComboBox_cam, 0);
    EXPECT_EQ(Cam().PointCount, 120);
    EXPECT_EQ(e.StringGrid_cam->Cells[1][3](), L"65535");
    EXPECT_EQ(e.StringGrid_cam->RowCount(), 121);
  });
}

TEST_F(CamEditorFrameTest, TheSendFillsTheCamBlockAndAConfirmedSendBringsEverythingInStep) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  CamData work{};
  bool sent = false;
  InEditor(
      [&] { UiTest::Click(page->BitBtn_cam_table); },
      [&](TVC2Form_Camx& e) {
        TypeCount(e, L"130");
        TypeCell(e, 2, L"4242");
        // The flag follows the edit a little later, not within the key press, so it is waited for.
        ASSERT_TRUE(PumpUntil([&] { return Cam().CamModified != 0; }, 2000));
        // Raised by hand so that the check after the send proves that the confirmed transfer
        // cleared it.
        Vc2SetUnsavedData(true);
        // Returns after the nested send window has closed, so sent already holds the outcome on
        // the next line.
        UiTest::Click(e.BitBtn_cam_send);
        EXPECT_TRUE(sent);
        // Copied while the editor is still open, to be compared afterwards with both the live
        // image and the drive.
        work = Cam().WorkCamData;
        EXPECT_EQ(Cam().CamModified, 0);
      },
      [&](TVC2Form_send_drive& s) {
        // Looked at before "Send All" is clicked, so these are the values the editor prepared and
        // not something the transfer changed.
        const TransferDescriptor& t = _VC2.Transfer;
        EXPECT_EQ(s.Panel_dat_send->Caption(), L"Invia dati camma");
        EXPECT_EQ(t.Flags.load() & 0x07, 0x01);
        // The range is half open: 3260 + 2064 = 5324, the first byte no longer sent.
        EXPECT_EQ(t.StartOffset, 3260u);
        EXPECT_EQ(t.EndOffset, 5324u);
        EXPECT_EQ(t.TotalLength, 2064u);
        EXPECT_EQ(t.LengthCopy, 2064u);
        EXPECT_EQ(t.Done.load(), 0);
        bool cleared = true;
        // Outside the cam block the staging buffer has to be zero, so the loop visits the whole
        // image and skips just 3260 to 5323.
        for (uint32_t i = 0; i < kDriveImageSize; ++i)
          if ((i < 3260 || i >= 5324) && t.Staging[i] != 0) cleared = false;
        EXPECT_TRUE(cleared);
        EXPECT_EQ(byteorder::Le16(t.Staging + 3260), 130);
        // Points start at 3276, two bytes each, little-endian; + 2 is point 1, which TypeCell
        // wrote as row 2.
        EXPECT_EQ(byteorder::Le16(t.Staging + 3276 + 2), 4242);
        UiTest::Click(s.BitBtn_send_all);
        sent = PumpUntil([&] { return s.Finished; }, 10000);
      });
  ASSERT_TRUE(sent);
  // The working copy, the tool's live image and the drive must agree after a confirmed send. This
  // compares the first two; the loop below reads the simulated drive itself.
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 3260, &work, sizeof work), 0);
  EXPECT_FALSE(Vc2UnsavedData());
  std::vector<uint8_t> drive(sizeof work);
  for (uint32_t i = 0; i < sizeof work; ++i) drive[i] = static_cast<uint8_t>(sim_.ImageU8(3260 + i));
  EXPECT_EQ(std::memcmp(drive.data(), &work, sizeof work), 0) << "the drive holds the editor's cams";
  // The page shows the new count through its own refresh, so it may lag behind the closed editor.
  EXPECT_TRUE(PumpUntil([&] { return page->CellText(1, 1) == L"130"; }, 5000));
  // No box at all also means that closing raised no question, as the send had cleared CamModified.
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CamEditorFrameTest, ASendTheDriveNeverConfirmsEndsWithTheFailureTextAndStaysModified) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  // Shortened from 15000 so that the stall bound ends the transfer well inside the five seconds
  // waited for below.
  TransferStallMs = 400;
  bool stopped = false;
  uint8_t modifiedAfter = 0;
  InEditor(
      [&] { UiTest::Click(page->BitBtn_cam_table); },
      [&](TVC2Form_Camx& e) {
        TypeCell(e, 2, L"4242");
        ASSERT_TRUE(PumpUntil([&] { return Cam().CamModified != 0; }, 2000));
        // Only block writes go unanswered. The rest of the link keeps working, so it is the stall
        // bound that ends this send and not a lost connection.
        sim_.SetSilent(CMD_WRITE_BLOCK, true);
        UiTest::Click(e.BitBtn_cam_send);
        // Read before the close, while the result of the send is the last thing that touched it.
        modifiedAfter = Cam().CamModified;
        // Queued after the send has ended, so the answer belongs to the close question and not to
        // the failure box shown before it.
        boxes.Answers.push_back(IDYES);  // quit with unsent edits
      },
      [&](TVC2Form_send_drive& s) {
        UiTest::Click(s.BitBtn_send_all);
        stopped = PumpUntil([&] { return !s.Running; }, 5000);
        EXPECT_FALSE(s.Finished);
      });
  EXPECT_TRUE(stopped);
  EXPECT_EQ(modifiedAfter, 1);
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Calls[0].Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_EQ(boxes.Calls[0].Caption, L"Attenzione");
  // Point 1 still has the drive's 1000 + 1. An unconfirmed send must not write the edited 4242
  // into the live image, or the later comparison would find nothing left to send.
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[0] + 3276 + 2), 1001) << "the live image keeps the drive's cams";
}

// The cable pulled while the cams go out: the send window stops as soon as
// the link gives up, long before the program's own stall bound, and says
// the transfer failed.
TEST_F(CamEditorFrameTest, ASendWhoseLinkDropsFailsAtOnceNotAfterTheStall) {
  // A precondition of the time check below: with a shorter bound, an end within ten seconds would
  // no longer tell a lost link from a stall.
  ASSERT_EQ(TransferStallMs, 15000u) << "the program's own stall bound";
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  // From the first chunk on, the drive answers nothing (the hook owns its
  // state: the drive's thread may call it after the test).
  auto silent = std::make_shared<std::atomic<bool>>(false);
  bool stopped = false;
  uint64_t took = 0;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); },
           [&](TVC2Form_Camx& e) {
             TypeCell(e, 2, L"4242");
             ASSERT_TRUE(PumpUntil([&] { return Cam().CamModified != 0; }, 2000));
             // The first block write flips the flag, and from then on replies to every command are
             // dropped, not just those to writes. That makes the link itself fail, unlike the
             // silent write command in the previous test.
             sim_.SetReplyHook([silent](const SimVc2Message& m, std::vector<std::vector<uint8_t>>& replies) {
               if (m.command == CMD_WRITE_BLOCK) silent->store(true);
               if (silent->load()) replies.clear();
             });
             UiTest::Click(e.BitBtn_cam_send);
             boxes.Answers.push_back(IDYES);  // quit with unsent edits
           },
           [&](TVC2Form_send_drive& s) {
             const uint64_t start = MonotonicMs();
             UiTest::Click(s.BitBtn_send_all);
             // Waits longer than the 15000 ms bound, so a send that ended by the stall would still
             // be timed and fail the limit below with its real figure.
             stopped = PumpUntil([&] { return !s.Running; }, 20000);
             took = MonotonicMs() - start;
             EXPECT_FALSE(s.Finished);
           });
  // Shows that a block write did go out; otherwise the window might have stopped for another
  // reason.
  EXPECT_TRUE(*silent);
  ASSERT_TRUE(stopped);
  // The link gives up within a few of its 400 ms exchanges.
  EXPECT_LT(took, 10000u);
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Calls[0].Text, L"Trasferimento dati non riuscito: il drive non risponde");
  EXPECT_EQ(Cam().CamModified, 1) << "the edits stay unsent";
}

TEST_F(CamEditorFrameTest, ModifiedFollowsEditsReloadClosingAsksAndSavingSaysSo) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  const UnicodeString file = GetAppHomeFolder() + L"/saved.cam";
  UiTest::DialogHook previous = UiTest::SetDialogHook([&](TCommonDialog& d) {
    if (auto* s = dynamic_cast<TSaveDialog*>(&d)) s->FileName = file;
    return true;
  });
  int shown = 0;
  // InEditor acts on the first showing only, but here the second one matters too, so the test
  // installs its own handler.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* e = dynamic_cast<TVC2Form_Camx*>(&f);
    if (!e) return;
    if (++shown == 1) {
      EXPECT_EQ(Cam().CamModified, 0);
      TypeCell(*e, 2, L"4242");
      EXPECT_TRUE(PumpUntil([&] { return Cam().CamModified != 0; }, 2000));
      // Queued before the click because the question comes up, and takes its answer, inside that
      // click.
      boxes.Answers.push_back(IDYES);
      UiTest::Click(e->BitBtn_cam_load);
      EXPECT_EQ(boxes.Last().Text, L"Ripristinare i Dati Camme?");
      EXPECT_EQ(Cam().CamModified, 0);
      EXPECT_EQ(e->StringGrid_cam->Cells[1][2](), L"1001");
      // Gives the comparison with the drive time to run again; a reload that left a difference
      // would raise the flag during this wait.
      UiTest::ProcessMessagesFor(50);
      EXPECT_EQ(Cam().CamModified, 0) << "the reloaded cams equal the drive's";

      TypeCell(*e, 2, L"4343");
      UiTest::Click(e->BitBtn_save);
      EXPECT_EQ(boxes.Last().Text, L"Dati Salvati !");
      EXPECT_TRUE(FileExists(file));
      // Writing a file does not bring the cams in step with the drive, so the flag still rises
      // after "Dati Salvati !".
      EXPECT_TRUE(PumpUntil([&] { return Cam().CamModified != 0; }, 2000));
      boxes.Answers.push_back(IDNO);
      e->ModalResult = mrOk;  // the close asks; No keeps the window
      return;
    }
    if (shown == 2) {
      // The question was asked between the two showings, so its text can first be checked here.
      EXPECT_EQ(boxes.Last().Text, L"I dati sono diversi rispeto a quelli del drive! Uscire?");
      boxes.Answers.push_back(IDYES);
    }
    e->ModalResult = mrOk;
  });
  UiTest::Click(page->BitBtn_cam_table);
  // The hook refers to this test's locals and must be gone before they are.
  UiTest::SetDialogHook(previous);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(VC2Form_Camx, nullptr);
}

TEST_F(CamEditorFrameTest, BusOwnedTheEditorIsGreyedAndFollowsTheDrive) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage(true);
  ASSERT_NE(page, nullptr);
  // Makes sure that the controls are grey because the bus owns the drive, before their states are
  // checked.
  ASSERT_TRUE(CamBusOwnedNow()) << "rights " << _VxCm.EditRightsWord;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    EXPECT_FALSE(e.StringGrid_cam->Enabled());
    EXPECT_FALSE(e.BitBtn_cam_send->Enabled());
    EXPECT_FALSE(e.BitBtn_cam_load->Enabled());
    EXPECT_FALSE(e.BitBtn_open->Enabled());
    EXPECT_FALSE(e.CountEditor->Memo->Enabled());
    EXPECT_FALSE(e.CheckBox_cam_index_fz_enable->Enabled());
    EXPECT_EQ(e.Graph->pointsDraggable, 0);
    // The drive changes under the open editor: point 1 gets 4321 and cam 1 shrinks to 90. The
    // table has to take both, in row 2 and as 91 rows with the heading.
    sim_.SetImageU16(3276 + 2, 4321);
    sim_.SetImageU16(3260, 90);
    EXPECT_TRUE(PumpUntil([&] { return e.StringGrid_cam->Cells[1][2]() == L"4321"; }, 5000));
    EXPECT_EQ(e.StringGrid_cam->RowCount(), 91);
    // Values taken over from the drive are not edits, so they must not mark the cams as modified.
    EXPECT_EQ(Cam().CamModified, 0);
  });
}

TEST_F(CamEditorFrameTest, APointDraggedOnTheChartReachesTheGridAndTheEditBuffer) {
  SetDriveCams({40, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    // The button may start in either state, so the first click is checked against the state found
    // here, and a second click follows if the first one switched the points off.
    const bool shown = e.SpeedButton_points_show->Down();
    UiTest::Click(e.SpeedButton_points_show);
    EXPECT_EQ(e.SpeedButton_points_show->Caption(), shown ? L"Off" : L"On");
    EXPECT_EQ(e.Graph->showMarkers, shown ? 0 : 1);
    if (shown) UiTest::Click(e.SpeedButton_points_show);
    EXPECT_EQ(e.SpeedButton_points_show->Caption(), L"On");
    EXPECT_EQ(Settings.CamChartFlags & 1, 1);
    CMxGraph& g = *e.Graph;
    g.Redraw();
    // The marker is looked up by its point number, since the place in the marker list need not
    // equal the point.
    int marker = -1;
    for (int i = 0; i < g.MarkerCount(); ++i)
      if (g.Marker(i).keyNo == 5) marker = i;
    ASSERT_GE(marker, 0);
    // Copied, because redrawing during the drag may rebuild the list that the marker comes from.
    const CamPointMarker m = g.Marker(marker);
    TShiftState held;
    held << ssLeft;
    g.OnChartMouseDown(nullptr, mbLeft, held, m.x, m.y);
    // Confirms that the press caught the marker; without that the move below would not drag the
    // point.
    ASSERT_EQ(g.DragMode(), 2);
    g.OnChartMouseMove(nullptr, held, m.x, m.y - 20);
    // The timer's handler is called by hand between the move and the release, so the drag takes
    // effect without waiting for a real tick.
    g.OnDragTimer(nullptr);
    g.OnChartMouseUp(nullptr, mbLeft, TShiftState(), m.x, m.y - 20);
    // Screen y grows downwards, so 20 pixels up raises the value. How far depends on the chart's
    // scale, so the test asks only for more than 1005 and for the same number in chart, buffer and
    // grid, where point 5 is row 6.
    const int32_t v = g.GetKeyValue(5);
    EXPECT_GT(v, 1005);
    EXPECT_EQ(Cam().EditPoints[5], v);
    EXPECT_EQ(Cam().SelectedPoint, 5);
    EXPECT_EQ(e.StringGrid_cam->Cells[1][6](), std::to_wstring(v));
  });
}

// The window made larger and smaller again: each time the chart's picture
// takes the chart's new size and the whole of it is shown, not only the
// part the old size covered.
TEST_F(CamEditorFrameTest, AfterAResizeTheChartShowsItsWholeNewArea) {
  SetDriveCams({40, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    // Lets the first layout finish, so the sizes below come from the resize and not from the
    // opening.
    UiTest::ProcessMessages();
    TImage* chart = e.Graph->ChartImage();
    // First 160 wider and 80 higher, then 100 narrower and 50 lower, so both directions are
    // covered in one editor.
    for (const int grow : {160, -100}) {
      SCOPED_TRACE(grow);
      // A new counter for each size, so paints made for the previous one cannot satisfy the check.
      UiTest::PaintCounter counter;
      e.Width = e.Width() + grow;
      e.Height = e.Height() + grow / 2;
      UiTest::ProcessMessagesFor(200);
      ASSERT_GT(chart->Width(), 0);
      EXPECT_EQ(chart->Picture->GetWidth(), chart->Width());
      EXPECT_EQ(chart->Picture->GetHeight(), chart->Height());
      // The painted part of the chart covers it whole.
      int right = 0, bottom = 0;
      for (const TRect& r : counter.PaintedRectsOf(chart)) {
        // Only rectangles starting at the chart's top left corner count. One that covers just the
        // newly gained strip reaches the far edge too, but does not show that the whole picture
        // was painted.
        if (r.Left <= 0 && r.Top <= 0) right = std::max(right, r.Right), bottom = std::max(bottom, r.Bottom);
      }
      EXPECT_GE(right, chart->Width());
      EXPECT_GE(bottom, chart->Height());
      // The chart's background reaches its new corner.
      EXPECT_EQ(chart->Canvas->GetPixel(chart->Width() - 2, chart->Height() - 2), e.Graph->scale.background);
    }
  });
}

TEST_F(CamEditorFrameTest, InTheDrivesTestStateSendingIsOffAndEditingStaysPossible) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    EXPECT_TRUE(e.BitBtn_cam_send->Enabled());
    sim_.SetStatusBit(0, 5, true);  // the state in which the send window refuses too
    EXPECT_TRUE(PumpUntil([&] { return !e.BitBtn_cam_send->Enabled(); }, 5000));
    // The state blocks the transfer alone: table, reload and count editor stay usable, unlike when
    // the bus owns the drive.
    EXPECT_TRUE(e.StringGrid_cam->Enabled());
    EXPECT_TRUE(e.BitBtn_cam_load->Enabled());
    EXPECT_TRUE(e.CountEditor->Memo->Enabled());
    sim_.SetStatusBit(0, 5, false);
    EXPECT_TRUE(PumpUntil([&] { return e.BitBtn_cam_send->Enabled(); }, 5000));
  });
}

TEST_F(CamEditorFrameTest, TheDeveloperSwitchShowsTheTextImport) {
  // No cams are set, as only the menu entry's visibility is looked at.
  TVC2Frame_mdb_cam* page = OpenCamPage(false, L"-W");
  ASSERT_NE(page, nullptr);
  bool visible = false;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); },
           [&](TVC2Form_Camx& e) { visible = e.Menu_Importa->Visible(); });
  EXPECT_TRUE(visible);
}

TEST_F(CamEditorFrameTest, PreviewShowsItsPagesAndPrintWritesAPdf) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  // Keeps the result independent of the printers installed on the machine; switched back below
  // because the printer object is shared with other tests.
  Printer()->IgnoreSystemPrinters(true);
  const UnicodeString pdf = GetAppHomeFolder() + L"/cam.pdf";
  // A file left from an earlier run would make the final existence check pass by itself.
  DeleteFileW(pdf);
  // The chooser refers to the local path and outlives this function unless it is cleared, which
  // happens right after the editor closes.
  PrintPdfFileChooser() = [&] { return pdf; };
  UnicodeString status;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* setup = dynamic_cast<TVC2Form_Camx_Set_Print*>(&f)) {
      // The same set-up window appears for preview and for print; which of its buttons is visible
      // tells the two apart.
      UiTest::Click(setup->BitBtn_preview->Visible() ? setup->BitBtn_preview : setup->BitBtn_print);
      return;
    }
    if (auto* p = dynamic_cast<TForm_Camx_print_preview*>(&f)) {
      PumpUntil([&] { return !p->StatusBar_status->Panels->Items[0]->Text().empty(); }, 3000);
      status = p->StatusBar_status->Panels->Items[0]->Text();
      UiTest::Click(p->BitBtn_close);
      return;
    }
    if (auto* r = dynamic_cast<TForm_printer_data*>(&f)) {
      UiTest::Click(r->BitBtn_print);
      return;
    }
    if (auto* e = dynamic_cast<TVC2Form_Camx*>(&f)) {
      // An empty status marks the first showing of the editor. Each menu click runs its own modal
      // windows through this same handler, and the preview fills the status.
      if (status.empty()) {
        UiTest::ClickMenu(e->Menu_Anteprima);
        UiTest::ClickMenu(e->Menu_Stampa);
      }
      e->ModalResult = mrOk;
    }
  });
  UiTest::Click(page->BitBtn_cam_table);
  PrintPdfFileChooser() = nullptr;
  Printer()->IgnoreSystemPrinters(false);
  // Twelve characters, up to "di"; the total number of pages after it is left open.
  EXPECT_EQ(status.substr(0, 12), L"Pagina: 1 di");
  EXPECT_TRUE(FileExists(pdf));
}

}  // namespace

namespace {

TEST_F(CamEditorFrameTest, TheCurveTabFillsTheRangeByTheChosenLaw) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;  // the close asks: the edits were not sent
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    UiTest::SelectTab(e.PageControl_cam, 2);
    EXPECT_FALSE(e.BitBtn_set_curva->Enabled()) << "curves start disabled";
    // The range starts as the whole cam, with the end as the last index, 99, and not the count.
    EXPECT_EQ(Cam().CurveStart, 0);
    EXPECT_EQ(Cam().CurveEnd, 99);
    UiTest::Click(e.CheckBox_cam_index_fz_enable);
    EXPECT_TRUE(e.BitBtn_set_curva->Enabled());
    EXPECT_FALSE(e.CurveIndexEditor[1]->Memo->Enabled()) << "the intermediate point is the parabola's";
    UiTest::SelectComboItem(e.ComboBox_type_curve, 2);
    EXPECT_TRUE(e.CurveIndexEditor[1]->Memo->Enabled());
    UiTest::SelectComboItem(e.ComboBox_type_curve, 0);

    UiTest::TypeText(e.CurveIndexEditor[0]->Memo, L"10\r", false);
    UiTest::TypeText(e.CurveIndexEditor[2]->Memo, L"20\r", false);
    EXPECT_EQ(Cam().CurveStart, 10);
    EXPECT_EQ(Cam().CurveEnd, 20);
    // The value editors write the point they stand for.
    UiTest::Focus(e.CurveValueEditor[0]->Memo);
    UiTest::TypeText(e.CurveValueEditor[0]->Memo, L"1000\r", false);
    UiTest::Focus(e.CurveValueEditor[2]->Memo);
    UiTest::TypeText(e.CurveValueEditor[2]->Memo, L"2000\r", false);
    EXPECT_EQ(Cam().EditPoints[10], 1000);
    EXPECT_EQ(Cam().EditPoints[20], 2000);
    UiTest::Click(e.BitBtn_set_curva);
    for (int i = 11; i < 20; ++i) {
      // The straight line from 1000 at point 10 to 2000 at point 20 rises by 1000 / 10 = 100 a
      // point: 1100 at 11, 1900 at 19. The ends themselves keep the typed values.
      EXPECT_EQ(Cam().EditPoints[i], 1000 + 100 * (i - 10)) << i;
      EXPECT_EQ(e.StringGrid_cam->Cells[1][i + 1](), std::to_wstring(1000 + 100 * (i - 10))) << i;
    }
    EXPECT_EQ(Cam().EditPoints[21], 1021) << "outside the range nothing moves";

    // Fewer points than the end pulls the range back inside the cam.
    TypeCount(e, L"16");
    // With 16 points the last index is 15, so the old end of 20 no longer exists. The three
    // indices must also stay strictly ordered after the cut.
    EXPECT_EQ(Cam().CurveEnd, 15);
    EXPECT_LT(Cam().CurveStart, Cam().CurveInter);
    EXPECT_LT(Cam().CurveInter, Cam().CurveEnd);
  });
}

// Works without a connected drive: the data lies in image 1, while the tests above use image 0.
class CamEditorOfflineTest : public Vc2FrameTest {};

TEST_F(CamEditorOfflineTest, OnTheOfflineDataEditsMarkTheWindowAndGoIntoItsImageAtClose) {
  Start(1, 1);
  UiTest::MessageBoxRecorder boxes;
  bool editorShown = false, sendHidden = false, windowMarked = false;
  int offlineCalls = 0;
  // The offline data window comes first. Its branch below opens the cam page and clicks the
  // button, which shows the editor nested inside, so this handler is entered again for the upper
  // branch.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* e = dynamic_cast<TVC2Form_Camx*>(&f)) {
      // Edits are made on the first showing only; later ones just close the window.
      if (!editorShown) {
        editorShown = true;
        sendHidden = !e->BitBtn_cam_send->Visible();
        // The offline data may hold a cam shorter than the minimum, even an empty one. Growing it
        // to 16 makes sure that row 2 exists.
        if (_VC2._DrvApp._AppCam.PointCount < 16) UiTest::TypeText(e->CountEditor->Memo, L"16\r", false);
        // The same steps as TypeCell, which belongs to the other fixture.
        UiTest::ClickCell(e->StringGrid_cam, 1, 2);
        e->StringGrid_cam->EditorMode = false;
        e->StringGrid_cam->Cells[1][2] = L"4242";
        UiTest::PressKey(e->StringGrid_cam, VK_RETURN);
        e->StringGrid_cam->EditorMode = false;
        windowMarked = PumpUntil([] { return Vc2OfflineDataWindow && Vc2OfflineDataWindow->Modified; }, 3000);
      }
      e->ModalResult = mrOk;  // no question on the offline data
      return;
    }
    auto* w = dynamic_cast<TOfflineDataForm*>(&f);
    if (!w) return;
    if (offlineCalls++ == 0) {
      TTreeNode* cam = nullptr;
      // The entry is found by its text over the whole tree, so its place in the menu does not
      // matter.
      for (TTreeNode* n = w->TreeView_menu->Items->GetFirstNode(); n && !cam; n = n->GetNext())
        if (n->Text() == L"Camma Elettronica") cam = n;
      ASSERT_NE(cam, nullptr);
      UiTest::SelectTreeNode(w->TreeView_menu, cam);
      UiTest::ProcessMessages();
      TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(1);
      ASSERT_NE(page, nullptr);
      UiTest::Click(page->BitBtn_cam_table);
    }
    // Assigned rather than appended, so this is the sole answer waiting when the window closes.
    boxes.Answers = {IDNO};  // do not save the data file
    w->ModalResult = mrOk;
  });
  UiTest::Click(Frame()->BitBtn_open_dati_drive_def);
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(sendHidden);
  EXPECT_TRUE(windowMarked);
  // Row 2 is point 1, at 3276 + 2. It is read from image 1 after the editor has closed, the point
  // at which the edits go in.
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[1] + 3276 + 2), 4242);
}

}  // namespace

namespace {

TEST_F(CamEditorFrameTest, ASaveToAPlaceThatCannotBeWrittenSaysSoAndNeverSaysSaved) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  // An ordinary file that the first case uses as if it were a folder, which makes the path below
  // it impossible to create. Its single byte is compared at the end.
  const UnicodeString plain = GetAppHomeFolder() + L"/plain.bin";
  const uint8_t one = 0x5A;
  ASSERT_TRUE(WriteWholeFile(plain, &one, 1));
  const UnicodeString folder = GetAppHomeFolder() + L"/folder.cam";
  ASSERT_TRUE(ForceDirectories(folder));
  struct Case {
    UnicodeString path;
    uint8_t language;
    const wchar_t* text;
    const wchar_t* caption;
  };
  const Case cases[] = {
      {plain + L"/x.cam", 0, L"Impossibile scrivere il file!", L"Attenzione"},  // a folder that is a file
      {folder, 1, L"The file could not be written!", L"Attention"},            // a folder of that name
  };
  for (const Case& c : cases) {
    // Changed for each case, so the text and caption are checked in two languages; set back after
    // the loop.
    Settings.UiLanguage = c.language;
    UiTest::MessageBoxRecorder boxes;
    FileDialogAnswer answer(c.path);
    InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
      UiTest::Click(e.BitBtn_save);
      ASSERT_EQ(boxes.Count(), 1) << c.text;
      EXPECT_EQ(boxes.Last().Text, c.text);
      EXPECT_EQ(boxes.Last().Caption, c.caption);
      // 0xF0 masks the icon bits of the message box flags and ignores buttons and defaults.
      EXPECT_EQ(boxes.Last().Flags & 0xF0, MB_ICONWARNING);
    });
    // Still the one warning after the close: nothing was edited, so leaving the editor asks
    // nothing.
    EXPECT_EQ(boxes.Count(), 1) << "no saved message, no close question";
  }
  Settings.UiLanguage = 0;
  std::vector<uint8_t> left;
  ASSERT_TRUE(ReadWholeFile(plain, left));
  EXPECT_EQ(left, std::vector<uint8_t>{one}) << "the file in the way is untouched";
}

TEST_F(CamEditorFrameTest, LawsBeyondTheThousandthPointKeepALevelCamLevelAndTheDriveGetsIt) {
  // One cam takes the whole pool, all at 30000. A law between two equal ends must give that same
  // value at each point, so any slip in its arithmetic or indexing shows as a different number.
  SetDriveCams({1024, 0, 0, 0, 0, 0, 0, 0}, 30000);
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  bool sent = false;
  InEditor(
      [&] { UiTest::Click(page->BitBtn_cam_table); },
      [&](TVC2Form_Camx& e) {
        ASSERT_EQ(Cam().PointCount, 1024);
        struct Law {
          int item, start, end, inter;
        };
        // Each range crosses index 1000, the parabola with its intermediate point exactly there.
        // The order is law item, start, end, intermediate.
        const Law laws[] = {{1, 985, 1015, -1}, {2, 980, 1020, 1000}, {0, 990, 1010, -1}};
        for (const Law& l : laws) {
          RunLaw(e, l.item, l.start, l.end, l.inter);
          ASSERT_EQ(Cam().CurveStart, l.start);
          ASSERT_EQ(Cam().CurveEnd, l.end);
          for (int i = l.start; i <= l.end; ++i) {
            EXPECT_EQ(Cam().EditPoints[i], 30000) << "law " << l.item << " point " << i;
            EXPECT_EQ(e.Graph->GetKeyValue(static_cast<uint32_t>(i)), 30000) << "law " << l.item << " point " << i;
            EXPECT_EQ(e.StringGrid_cam->Cells[1][i + 1](), L"30000") << "law " << l.item << " point " << i;
          }
        }
        UiTest::Click(e.BitBtn_cam_send);
      },
      [&](TVC2Form_send_drive& s) { sent = SendAll(s); });
  ASSERT_TRUE(sent);
  // Covers 980 to 1020, the widest of the three ranges, read back from the drive itself.
  for (unsigned i = 980; i <= 1020; ++i) EXPECT_EQ(DrivePoint(i), 30000) << i;
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(CamEditorFrameTest, ALawOnPointsOfACountNotYetAppliedStartsFromThoseVeryPoints) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    // Point 110 of a longer cam earlier in this selection keeps its value
    // in the edit buffer after the cam is cut back to 100.
    TypeCount(e, L"120");
    // Row 111 is point 110, which lies beyond the drive's 100 points and will serve as the end of
    // the curve.
    TypeCell(e, 111, L"5000");
    TypeCount(e, L"100");
    // 120 typed and left: the table and the chart stay at 100 points.
    UiTest::TypeText(e.CountEditor->Memo, L"120", true);
    // The state under test: the record already counts 120 points while the table still has the 101
    // rows of 100.
    ASSERT_EQ(Cam().PointCount, 120);
    ASSERT_EQ(e.StringGrid_cam->RowCount(), 101);
    RunLaw(e, 0, 90, 110);
    ASSERT_EQ(Cam().CurveEnd, 110);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
    // From 1090 at 90 to 5000 at 110: a step of 195.5, truncated.
    const struct {
      int point;
      uint16_t value;
    } expected[] = {{90, 1090}, {91, 1285}, {99, 2849}, {100, 3045}, {109, 4804}, {110, 5000}};
    // Point 91 is 1090 + 195.5 = 1285.5, stored as 1285; point 99 is 1090 + 9 x 195.5 = 2849.5,
    // stored as 2849; point 100 is exactly 3045. Fractions are cut at each point and do not add up
    // along the curve.
    for (const auto& x : expected) EXPECT_EQ(Cam().EditPoints[x.point], x.value) << x.point;
    // Point 99 is the last one the table and chart show at this moment; the later points exist
    // only in the edit buffer so far.
    EXPECT_EQ(e.StringGrid_cam->Cells[1][100](), L"2849");
    EXPECT_EQ(e.Graph->GetKeyValue(99), 2849);
    TypeCount(e, L"120");
    // Applying the count shows points 100 and 109 as the law left them, not as the zeros of newly
    // added points.
    EXPECT_EQ(e.StringGrid_cam->Cells[1][101](), L"3045");
    EXPECT_EQ(e.StringGrid_cam->Cells[1][110](), L"4804");
    EXPECT_EQ(e.Graph->GetKeyValue(109), 4804);
    boxes.Answers.push_back(IDYES);  // quit with unsent edits
  });
}

TEST_F(CamEditorFrameTest, GrowingACamAfterASaveOrASendAddsZeroRows) {
  SetDriveCams({100, 16, 16, 16, 16, 16, 16, 16});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  FileDialogAnswer answer(GetAppHomeFolder() + L"/grown.cam");
  UiTest::MessageBoxRecorder boxes;
  // Once after a save and once after a send, since both store the cam before it grows and must not
  // leave values behind in the places beyond its end.
  for (const bool send : {false, true}) {
    bool sent = false;
    InEditor(
        [&] { UiTest::Click(page->BitBtn_cam_table); },
        [&](TVC2Form_Camx& e) {
          UiTest::Click(send ? e.BitBtn_cam_send : e.BitBtn_save);
          if (send) { ASSERT_TRUE(sent); }
          TypeCount(e, L"120");
          ASSERT_EQ(e.StringGrid_cam->RowCount(), 121) << send;
          // Points 100 to 119 are the new ones. Table, buffer and chart are checked separately,
          // because zeros in one do not prove zeros in the others.
          for (int i = 100; i < 120; ++i) {
            EXPECT_EQ(e.StringGrid_cam->Cells[1][i + 1](), L"0") << send << " point " << i;
            EXPECT_EQ(Cam().EditPoints[i], 0) << send << " point " << i;
            EXPECT_EQ(e.Graph->GetKeyValue(static_cast<uint32_t>(i)), 0) << send << " point " << i;
          }
          EXPECT_EQ(e.StringGrid_cam->Cells[1][100](), L"1099");
          // Switching cams stores the grown cam: cam 2 keeps its points.
          UiTest::SelectComboItem(e.ComboBox_cam, 1);
          // 1100 again although the cam before it grew by 20: cam 2 moved along and was not
          // overwritten by the zeros.
          EXPECT_EQ(e.StringGrid_cam->Cells[1][1](), L"1100") << send;
          boxes.Answers.push_back(IDYES);  // quit with unsent edits
        },
        [&](TVC2Form_send_drive& s) { sent = SendAll(s); });
  }
}

TEST_F(CamEditorFrameTest, ACamOfTheWholePoolSavedAndOpenedAgainLoadsDrawsAndEditsWithoutAWarning) {
  SetDriveCams({1024, 0, 0, 0, 0, 0, 0, 0});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  const UnicodeString file = GetAppHomeFolder() + L"/whole.cam";
  FileDialogAnswer answer(file);
  UiTest::MessageBoxRecorder boxes;
  InEditor([&] { UiTest::Click(page->BitBtn_cam_table); }, [&](TVC2Form_Camx& e) {
    // Row 1024 is point 1023, the last of the pool, and 7 is far from its ramp value of 2023.
    TypeCell(e, 1024, L"7");
    UiTest::Click(e.BitBtn_save);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Dati Salvati !");
    boxes.Answers.push_back(IDYES);
    UiTest::Click(e.BitBtn_cam_load);  // back to the drive's cams
    // Proves that the reload dropped the 7, so the 7 found after opening can only have come from
    // the file.
    ASSERT_EQ(Cam().EditPoints[1023], 2023);

    UiTest::Click(e.BitBtn_open);
    // The two boxes are the saved message and the reload question; opening the file must add none.
    EXPECT_EQ(boxes.Count(), 2) << boxes.Last().Text;
    ASSERT_EQ(Cam().PointCount, 1024);
    EXPECT_EQ(Cam().EditPoints[1023], 7);
    EXPECT_EQ(e.StringGrid_cam->RowCount(), 1025);
    EXPECT_EQ(e.StringGrid_cam->Cells[1][1024](), L"7");
    const CamSampleStore& store = e.Graph->Store();
    EXPECT_FALSE(store.Overflowed());
    EXPECT_EQ(store.KeyCount(), 1024u);
    // Twenty samples for each of the 1023 intervals between points, plus the last point: 20461.
    EXPECT_EQ(store.SampleCount(), 1023u * 20 + 1);
    // The first point, both sides of index 1000 and the last one but one, which still follow the
    // ramp.
    for (uint32_t i : {0u, 999u, 1000u, 1022u}) EXPECT_EQ(e.Graph->GetKeyValue(i), static_cast<int32_t>(1000 + i)) << i;
    EXPECT_EQ(e.Graph->GetKeyValue(1023), 7);
    // Every point has its marker on the whole-cam view, the last one too.
    e.Graph->ShowAll();
    ASSERT_EQ(e.Graph->MarkerCount(), 1024);
    EXPECT_EQ(e.Graph->Marker(1023).keyNo, 1023);
    EXPECT_EQ(e.Graph->Marker(1023).keyValue, 7);

    // Editing has to work near the end of a full pool as well: row 1020 is point 1019.
    TypeCell(e, 1020, L"4242");
    EXPECT_EQ(Cam().EditPoints[1019], 4242);
    EXPECT_EQ(e.Graph->GetKeyValue(1019), 4242);
    boxes.Answers.push_back(IDYES);  // quit with unsent edits
  });
  // Looks through the boxes of the whole session, including any shown while the editor was
  // closing.
  const auto texts = boxes.Texts();
  for (const UnicodeString& t : texts) EXPECT_EQ(t.find(L"OverFlow"), UnicodeString::npos) << t;
}

}  // namespace

namespace {

TEST_F(CamEditorFrameTest, ACamOfTheWholePoolPrintsEveryPoint) {
  SetDriveCams({1024, 0, 0, 0, 0, 0, 0, 0});
  TVC2Frame_mdb_cam* page = OpenCamPage();
  ASSERT_NE(page, nullptr);
  Printer()->IgnoreSystemPrinters(true);
  const UnicodeString pdf = GetAppHomeFolder() + L"/whole.pdf";
  DeleteFileW(pdf);
  PrintPdfFileChooser() = [&] { return pdf; };
  UiTest::MessageBoxRecorder boxes;
  bool printed = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* setup = dynamic_cast<TVC2Form_Camx_Set_Print*>(&f)) {
      // The setting for the complete graph is chosen, as the test wants the whole cam on paper.
      UiTest::Click(setup->RadioButton_grafico_completo);
      UiTest::Click(setup->BitBtn_print);
      return;
    }
    if (auto* r = dynamic_cast<TForm_printer_data*>(&f)) {
      UiTest::Click(r->BitBtn_print);
      return;
    }
    if (auto* e = dynamic_cast<TVC2Form_Camx*>(&f)) {
      if (!printed) {
        // Set before the menu click, because the click runs the print windows through this same
        // handler.
        printed = true;
        UiTest::ClickMenu(e->Menu_Stampa);
      }
      e->ModalResult = mrOk;
    }
  });
  UiTest::Click(page->BitBtn_cam_table);
  PrintPdfFileChooser() = nullptr;
  Printer()->IgnoreSystemPrinters(false);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
  // The text is read back from the finished PDF, so it shows what was printed and not merely that
  // a file came out.
  const std::vector<UnicodeString> texts = UiTest::PdfText(pdf);
  bool first = false, last = false;
  for (const UnicodeString& t : texts) {
    // Whole texts are compared, so the value must stand by itself: 1000 is point 0, the first of
    // the ramp.
    first = first || t == L"1000";
    last = last || t == L"2023";  // point 1023, the pool's last
  }
  EXPECT_TRUE(first);
  EXPECT_TRUE(last);
}

}  // namespace
