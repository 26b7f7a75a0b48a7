// The VC1 offline drive data editor, reached through the frame's file
// buttons against the simulated VC1 drive: file and modified cells, save,
// the save question with a cancelled name, the print entry, and the send
// with the voltage-class rule read back from the drive.
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "core/UiHooks.h"
#include "core/forms/DevSet_Print.h"
#include "platform/sys/Files.h"
#include "platform/ui/Printer.h"
#include "tests/support/DialogNames.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "tests/vc1/files/Vc1FileFixture.h"
#include "vc1/model/Vc1DataFiles.h"

using namespace vc1frame;

namespace {

// Exercises the offline drive editor on image 1 of _VC1.DriveImage, while image 0 holds the live
// drive's data. Test files come from DriveFile, edits are poked into image 1, and InEditor runs
// the steps of a test while the modal window is up. The class byte at this offset decides how a
// send is built: Vc1BuildOfflineSendImage merges the file with the live data, and the end-to-end
// test follows that result to the simulated drive and back into the live image. Names, answers and
// sendSteps must be set before the click that needs them.
constexpr uint16_t kClassAt = vc1off::VoltageClass;

// Holds what the editor tests share: a folder for drive files, queued dialog names, the hook for
// the send window and counters of the windows shown.
class Vc1OfflineEditor : public Vc1FileTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    folder = GetAppHomeFolder() + L"/vc1_offline";
    ForceDirectories(folder);
    AnswerDialogsFrom(names, titles);
  }
  // Changes a byte of the offline image behind the editor's controls, under the image lock. The
  // window has to notice the difference itself, which is why tests wait for Modified afterwards.
  static void Poke(uint32_t at, uint8_t v) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.DriveImage[1][at] = v;
  }
  // Default data of a class with a pattern the live image does not hold.
  UnicodeString DriveFile(const wchar_t* name, uint8_t sizeCode, uint8_t voltageClass) {
    std::vector<uint8_t> img(kVc1ImageSize);
    Vc1SetDefaultDriveData(img.data(), sizeCode, voltageClass);
    // Bytes 1000 to 1099 get three times their index, cut to eight bits: 1000 * 3 = 3000 becomes
    // 184.
    for (uint32_t i = 1000; i < 1100; ++i) img[i] = static_cast<uint8_t>(i * 3);
    const UnicodeString p = folder + L"/" + name;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(WriteVc1DriveFile(p, img.data()));
    return p;
  }
  // Runs steps for each modal showing of the editor (a refused close shows
  // it again); the send window is handled by sendSteps.
  void InEditor(const std::function<void()>& open, const std::function<void(TVC1Form_load_data_drive&, int)>& steps) {
    // Counts showings of the editor alone; send and print windows opened from its steps pass
    // through the same answerer without raising it.
    int call = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* w = dynamic_cast<TVC1Form_load_data_drive*>(&f)) {
        steps(*w, call++);
      } else if (auto* s = dynamic_cast<TVC1Form_send_drive*>(&f)) {
        if (sendSteps) sendSteps(*s);
        // Closes the send window once sendSteps has returned, so the hook itself must wait for the
        // transfer to finish.
        s->ModalResult = mrOk;
      } else if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
        ++printSelections;
        // The selection is counted and cancelled, so the test does not go on to print.
        UiTest::Click(sel->BitBtn_cancel);
      }
    });
    open();
    editorCalls = call;
  }
  static bool WaitModified(TVC1Form_load_data_drive& w) {
    return PumpUntil([&] { return w.Modified; }, 2000);
  }
  std::vector<uint8_t> SimImage() {
    std::vector<uint8_t> out;
    // Copies the simulated drive's image inside the callback, so callers compare a snapshot and
    // not data still in use.
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) { out = img; });
    return out;
  }

  UnicodeString folder;
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> titles;
  std::function<void(TVC1Form_send_drive&)> sendSteps;
  int editorCalls = 0, printSelections = 0;
};

}  // namespace

TEST_F(Vc1OfflineEditor, TheOpenButtonShowsTheFileAnEditIsMarkedAndSaveWritesIt) {
  ASSERT_NE(Open(0), nullptr);
  const UnicodeString p = DriveFile(L"a.ivt", 1, 0);
  UiTest::MessageBoxRecorder boxes;
  bool checked = false;
  // Queued before the click, as the open button asks for the file before the editor appears.
  names = {p};
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_load_dati_drive); },
           [&](TVC1Form_load_data_drive& w, int) {
             EXPECT_EQ(VC1Form_load_data_drive, &w);
             EXPECT_EQ(w.Caption(), L"Carica Dati Drive");
             EXPECT_EQ(w.FileCellText(), L"File: a.ivt");
             EXPECT_GT(w.TreeView_menu->Items->GetCount(), 0);
             // The view index is 1 while the editor is open and must be 0 again after it closes,
             // or the frame would go on pointing at the offline image.
             EXPECT_EQ(_VxCm.CurrentViewIndex, 1);
             EXPECT_FALSE(w.Modified);
             EXPECT_EQ(w.ModifiedCellText(), L"");
             EXPECT_FALSE(w.BitBtn_salva_dati_drive->Enabled());
             EXPECT_FALSE(w.Menu_Save->Enabled());
             EXPECT_FALSE(w.BitBtn_invia->Enabled()) << "no drive linked";
             // Byte 1050 lies in the file's pattern and holds 1050 * 3 = 3150, cut to 0x4E, so
             // 0x77 is a real change.
             Poke(1050, 0x77);
             EXPECT_TRUE(WaitModified(w));
             EXPECT_EQ(w.ModifiedCellText(), L"Modificato");
             EXPECT_TRUE(w.BitBtn_salva_dati_drive->Enabled());
             EXPECT_TRUE(w.Menu_Save->Enabled());
             // A known file is written without a name dialog.
             UiTest::Click(w.BitBtn_salva_dati_drive);
             EXPECT_FALSE(w.Modified);
             EXPECT_FALSE(w.BitBtn_salva_dati_drive->Enabled());
             checked = true;
             // Nothing is pending after the save, so closing must not ask. The check after the run
             // that the last box is the saved message confirms it.
             w.ModalResult = mrOk;
           });
  EXPECT_TRUE(checked);
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  EXPECT_EQ(VC1Form_load_data_drive, nullptr);
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Dati Salvati !");
  std::vector<uint8_t> back(kVc1ImageSize);
  UnicodeString path = p;
  TSaveDialog d(nullptr);
  // Read back through the program's own loader, which shows that the edit reached the file and not
  // just the image in memory.
  ASSERT_TRUE(Vc1LoadDriveDataFile(path, back.data(), &d));
  EXPECT_EQ(back[1050], 0x77);
}

TEST_F(Vc1OfflineEditor, YesThenACancelledSaveDialogKeepsTheEditorOpenAndModified) {
  ASSERT_NE(Open(0), nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_drive_def); },
           [&](TVC1Form_load_data_drive& w, int call) {
             if (call == 0) {
               EXPECT_EQ(w.FileCellText(), L"");
               EXPECT_FALSE(w.Modified);
               Poke(1200, 0x5A);
               ASSERT_TRUE(WaitModified(w));
               boxes.Clear();
               // The names queue is empty in this test, so the save dialog that follows the Yes is
               // cancelled.
               boxes.Answers = {IDYES};  // "save?" Yes, then no name given
               w.ModalResult = mrOk;
               return;
             }
             if (call == 1) {
               // The close was refused: still modified, nothing written.
               ASSERT_EQ(boxes.Count(), 1);
               EXPECT_EQ(boxes.Last().Text, L"Vuoi Salvare i  Dati su File ?");
               EXPECT_TRUE(w.Modified);
               EXPECT_EQ(w.ModifiedCellText(), L"Modificato");
               EXPECT_TRUE(w.BitBtn_salva_dati_drive->Enabled());
               boxes.Answers = {IDNO};
               w.ModalResult = mrOk;
             }
           });
  // One refused close and one accepted close.
  EXPECT_EQ(editorCalls, 2);
  EXPECT_EQ(VC1Form_load_data_drive, nullptr);
  // Neither the cancelled dialog nor the No may leave a file path behind.
  EXPECT_EQ(_VC1.DriveFilePath, L"");
}

TEST_F(Vc1OfflineEditor, PrintWithoutAPrintListSaysSoAndWithItOpensTheSelection) {
  ASSERT_NE(Open(0), nullptr);
  Printer()->IgnoreSystemPrinters(true);
  auto savedPrint = g_Vc1FrameServices.PrintOfflineDriveParameters;
  ASSERT_NE(savedPrint, nullptr) << "installed with the file services";
  // The service is taken out to reach the message shown when no print function is installed; the
  // steps put it back to test the other way.
  g_Vc1FrameServices.PrintOfflineDriveParameters = nullptr;
  UiTest::MessageBoxRecorder boxes;
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_drive_def); },
           [&](TVC1Form_load_data_drive& w, int) {
             for (TBitBtn* b : {w.BitBtn_print, w.BitBtn_preview}) {
               boxes.Clear();
               UiTest::Click(b);
               ASSERT_EQ(boxes.Count(), 1);
               EXPECT_EQ(boxes.Last().Text, L"Funzione non ancora disponibile");
             }
             EXPECT_EQ(printSelections, 0);
             g_Vc1FrameServices.PrintOfflineDriveParameters = savedPrint;
             boxes.Clear();
             UiTest::Click(w.BitBtn_preview);
             EXPECT_EQ(printSelections, 1);
             EXPECT_EQ(boxes.Count(), 0);
             w.ModalResult = mrOk;
           });
  // Restored here as well, because a failed ASSERT in the steps would leave them before their own
  // restore.
  g_Vc1FrameServices.PrintOfflineDriveParameters = savedPrint;
  Printer()->IgnoreSystemPrinters(false);
}

TEST(Vc1OfflineSendImage, TheDriveKeepsItsClassAndForAnotherClassItsVoltagesAndBraking) {
  struct Case {
    const char* name;
    uint8_t offlineClass, liveClass;
    bool keepsVoltages;
  };
  // The four fields are name, offline class, live class, and whether the drive's voltage data must
  // survive. Both directions of a mismatch are covered.
  for (const Case& c : {Case{"same class", 1, 1, false}, Case{"class 0 to class 1", 0, 1, true},
                        Case{"class 1 to class 0", 1, 0, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> offline(kVc1ImageSize), live(kVc1ImageSize), out(kVc1ImageSize);
    for (std::size_t i = 0; i < kVc1ImageSize; ++i) {
      // The two patterns differ at every index, so an output byte tells which image it came from:
      // at 38 the file has 38 and the drive 217.
      offline[i] = static_cast<uint8_t>(i);
      live[i] = static_cast<uint8_t>(0xFF - i);
    }
    // The class sits in the low two bits; the upper six keep the pattern, so the test can see them
    // come from the file.
    offline[kClassAt] = static_cast<uint8_t>((offline[kClassAt] & ~3) | c.offlineClass);
    live[kClassAt] = static_cast<uint8_t>((live[kClassAt] & ~3) | c.liveClass);
    Vc1BuildOfflineSendImage(offline.data(), live.data(), out.data());
    for (std::size_t i = 0; i < kVc1ImageSize; ++i) {
      const bool kept = c.keepsVoltages && ((i >= 38 && i <= 45) || (i >= 54 && i <= 63));
      // The class byte is checked in two parts because it is mixed: low two bits from the drive,
      // the other six from the file.
      if (i == kClassAt) {
        EXPECT_EQ(out[i] & 3, c.liveClass);
        EXPECT_EQ(out[i] & ~3, offline[i] & ~3);
      } else if (kept) {
        EXPECT_EQ(out[i], live[i]) << i;
      } else {
        EXPECT_EQ(out[i], offline[i]) << i;
      }
    }
  }
}

// End to end: an .ivt of class 0 loaded through the frame's open button,
// sent from the editor to a class-1 drive over the pseudo-terminal.
TEST_F(Vc1OfflineEditor, SendingAFileToADriveOfAnotherClassKeepsTheDrivesVoltagesAndTheRestIsTheFile) {
  // Done before the frame opens and connects, so the live image read from the drive already
  // carries class 1.
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    // Class 1 whichever byte of the field the drive keeps it in.
    img[64] = static_cast<uint8_t>((img[64] & ~3) | 1);
    img[65] = static_cast<uint8_t>((img[65] & ~3) | 1);
  });
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  // A copy from before the send; afterwards image 0 takes the sent data and the drive's original
  // thresholds could not be read from it.
  const std::vector<uint8_t> liveBefore = View(0);
  ASSERT_EQ(liveBefore[kClassAt] & 3, 1);
  // The file takes the drive's own size code and differs in class, so the class rule is what the
  // send has to deal with.
  const UnicodeString p = DriveFile(L"class0.ivt", liveBefore[vc1off::DriveSize], 0);
  std::vector<uint8_t> offline(kVc1ImageSize);
  {
    UnicodeString path = p;
    TSaveDialog d(nullptr);
    // The expected data is loaded the way the editor loads it, so the comparisons start from the
    // same offline image.
    ASSERT_TRUE(Vc1LoadDriveDataFile(path, offline.data(), &d));
  }
  // Requests from connecting are dropped, leaving the block writes of this send to be counted.
  sim->ClearLog();
  UiTest::MessageBoxRecorder boxes;
  bool finished = false;
  std::vector<UnicodeString> sendTexts;
  sendSteps = [&](TVC1Form_send_drive& s) {
    // Captured before the click, while the window still shows its opening texts.
    sendTexts = {s.Panel_dat_send->Caption(), s.RichEdit_dialog->Lines->Strings[1]()};
    UiTest::Click(s.BitBtn_send_all);
    finished = PumpUntil([&s] { return s.Finished; });
    UiTest::ProcessMessagesFor(50);
  };
  names = {p};
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_load_dati_drive); },
           [&](TVC1Form_load_data_drive& w, int) {
             ASSERT_TRUE(PumpUntil([&w] { return w.BitBtn_invia->Enabled(); }, 3000));
             boxes.Clear();
             // Answers the warning about differing voltage classes. It must be queued before the
             // click, which returns after the send window has closed.
             boxes.Answers = {IDOK};
             UiTest::Click(w.BitBtn_invia);
             w.ModalResult = mrOk;
           });
  ASSERT_TRUE(finished);
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Calls[0].Text,
            L"Taglie tensioni differenti!\nVerranno mantenute le soglie di tensione e i dati della resistenza di "
            L"frenatura.");
  ASSERT_EQ(sendTexts.size(), 2u);
  EXPECT_EQ(sendTexts[0], L"Carica dati da file");
  EXPECT_EQ(sendTexts[1], L"Tutti i dati saranno riscritti!");

  // The block is 28..2407 in ten chunks.
  const auto blocks = sim->RequestsOf(simvc1::WRITE_BLOCK);
  // 28 to 2407 is 2380 bytes: nine chunks of 245 make 2205, and the tenth carries the remaining
  // 175.
  ASSERT_EQ(blocks.size(), 10u);
  // Bytes 2 and 3 of a request hold the offset, high byte first.
  EXPECT_EQ((blocks.front()[2] << 8 | blocks.front()[3]), 28);

  // Read back from the drive: equal to what was built for it.
  std::vector<uint8_t> want(kVc1ImageSize);
  Vc1BuildOfflineSendImage(offline.data(), liveBefore.data(), want.data());
  // Merged first, then turned into the drive's byte order, because the merge works on images in
  // the program's order.
  PrepareDriveImageForSend(want.data());
  const std::vector<uint8_t> held = SimImage();
  EXPECT_TRUE(std::equal(want.begin() + 28, want.begin() + 2408, held.begin() + 28));
  // The live image takes the data: the file's pattern, the drive's class,
  // thresholds and braking data; image 1 stays the file's.
  const std::vector<uint8_t> live = View(0);
  for (uint32_t i = 28; i < 2408; ++i) {
    // The same two ranges as in the merge test above: here they must equal the copy taken before
    // the send.
    const bool drives = (i >= 38 && i <= 45) || (i >= 54 && i <= 63);
    if (i == kClassAt) {
      EXPECT_EQ(live[i] & 3, 1);
    } else {
      EXPECT_EQ(live[i], drives ? liveBefore[i] : offline[i]) << i;
    }
  }
  // Views 0 and 2 must agree after a completed send, so nothing is left that differs from what the
  // drive holds.
  EXPECT_EQ(live, View(2));
  EXPECT_EQ(View(1)[kClassAt] & 3, 0);
}
