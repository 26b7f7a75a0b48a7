// The offline drive data and motor data windows in the real main window:
// file cell, modified marker, save, the save question and its Cancel paths,
// defaults after a load, dropped files, print without the print list.
#include <deque>
#include <functional>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/FileRecords.h"
#include "core/forms/DevSet_Print.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/DialogNames.h"
#include "vc2/commissioning/Vc2formxmotimtar.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2LoadData.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/frame/FrameFixture.h"
#include "vc2/pages/motor/Vc2frm_motore.h"

namespace {

class Vc2OfflineWindowTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    AnswerDialogsFrom(names, dialogs);
  }
  void TearDown() override {
    UiTest::SetDialogHook({});
    Vc2FrameTest::TearDown();
  }
  UnicodeString DriveFile(const UnicodeString& name, uint8_t fill) {
    std::vector<uint8_t> img(kDriveImageSize, fill);
    img[2] = 4;
    img[3] = 39;
    const UnicodeString p = home_ + L"/" + name;
    EXPECT_TRUE(WriteVc2DriveFile(p, img.data()));
    return p;
  }
  static std::vector<uint8_t> Read(const UnicodeString& p) {
    std::vector<uint8_t> d;
    ReadWholeFile(p, d);
    return d;
  }
  static void Poke(uint32_t off, uint8_t v) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.DriveImage[1][off] = v;
  }
  // Runs `steps` inside the window's modal loop: one call per time the
  // window is asked to run (a refused close asks again); the last one
  // must end it.
  void InWindow(std::function<void(TOfflineDataForm&, int call)> steps) {
    int call = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      auto* w = dynamic_cast<TOfflineDataForm*>(&f);
      if (!w) return;  // other windows close themselves
      steps(*w, call++);
    });
    body();
  }
  std::function<void()> body;
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> dialogs;
};

bool WaitModified(TOfflineDataForm& w) {
  return PumpUntil([&] { return w.Modified; }, 3000);
}

}  // namespace

TEST_F(Vc2OfflineWindowTest, OpenShowsTheFileAnEditMarksModifiedAndSaveWritesAValidFile) {
  Start(1, 1);
  const UnicodeString p = DriveFile(L"a.ivt", 0x11);
  UiTest::MessageBoxRecorder boxes;
  bool checked = false;
  g_Vc2FrameServices.Files.OpenDriveFile(L"");  // cancelled open dialog: nothing
  EXPECT_EQ(Vc2OfflineDataWindow, nullptr);
  body = [&] { g_Vc2FrameServices.Files.OpenDriveFile(p); };
  InWindow([&](TOfflineDataForm& w, int) {
    EXPECT_EQ(w.FileCellText(), L"File: a.ivt");
    EXPECT_EQ(w.Caption(), L"Carica Dati Drive");
    EXPECT_GT(w.TreeView_menu->Items->GetCount(), 0);
    EXPECT_EQ(_VxCm.CurrentViewIndex, 1);
    EXPECT_FALSE(w.Modified);
    EXPECT_FALSE(w.BitBtn_save->Enabled());
    Poke(300, 0x77);
    EXPECT_TRUE(WaitModified(w));
    EXPECT_EQ(w.ModifiedCellText(), L"Modificato");
    EXPECT_TRUE(w.BitBtn_save->Enabled());
    UiTest::Click(w.BitBtn_save);
    EXPECT_FALSE(w.Modified);
    checked = true;
    w.ModalResult = mrOk;
  });
  EXPECT_TRUE(checked);
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  const std::vector<uint8_t> f = Read(p);
  ASSERT_EQ(f.size(), kVc2DriveFileBytes);
  EXPECT_EQ(XorBytes(f.data(), f.size()), 0);
  EXPECT_EQ(f[28 + 300], 0x77);
  ASSERT_GE(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Dati Salvati !");
}

TEST_F(Vc2OfflineWindowTest, YesWithACancelledNameKeepsTheWindowOpenAndTheDataUnsaved) {
  Start(1, 1);
  UiTest::MessageBoxRecorder boxes;
  body = [&] { UiTest::Click(Frame()->BitBtn_open_dati_drive_def); };
  InWindow([&](TOfflineDataForm& w, int call) {
    if (call == 0) {
      Poke(400, 0x12);
      ASSERT_TRUE(WaitModified(w));
      boxes.Answers = {IDYES};  // "save?" Yes, then no name
      w.ModalResult = mrOk;
      return;
    }
    // The close was refused: still modified, nothing saved.
    EXPECT_TRUE(w.Modified);
    EXPECT_EQ(boxes.Last().Text, L"Vuoi Salvare i  Dati su File ?");
    boxes.Answers = {IDNO};
    w.ModalResult = mrOk;
  });
  EXPECT_EQ(Vc2OfflineDataWindow, nullptr);
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0], L"Salva");
}

TEST_F(Vc2OfflineWindowTest, DefaultsAfterALoadNeverOverwriteThatFileUnasked) {
  Start(1, 1);
  const UnicodeString p = DriveFile(L"keep.ivt", 0x22);
  const std::vector<uint8_t> before = Read(p);
  UiTest::MessageBoxRecorder boxes;
  body = [&] { g_Vc2FrameServices.Files.OpenDriveFile(p); };
  InWindow([&](TOfflineDataForm& w, int) {
    UiTest::Click(w.BitBtn_default);  // OK to the question
    EXPECT_EQ(boxes.Last().Text, L"Dati Default Impostati !");
    EXPECT_EQ(w.FileCellText(), L"");
    EXPECT_EQ(_VC2.DriveImage[1][112], 10);
    Poke(500, 0x33);
    ASSERT_TRUE(WaitModified(w));
    UiTest::Click(w.BitBtn_save);  // asks for a name: cancelled
    EXPECT_TRUE(w.Modified);
    names = {home_ + L"/new.ivt"};
    UiTest::Click(w.BitBtn_save);
    EXPECT_FALSE(w.Modified);
    EXPECT_EQ(w.FileCellText(), L"File: new.ivt");
    w.ModalResult = mrOk;
  });
  EXPECT_EQ(Read(p), before);
  EXPECT_EQ(Read(home_ + L"/new.ivt")[28 + 112], 10);
}

TEST_F(Vc2OfflineWindowTest, DroppedFilesPrintAndPreviewThroughTheSelectionDialog) {
  Start(1, 1);
  const UnicodeString first = DriveFile(L"first.ivt", 0x01);
  const UnicodeString second = DriveFile(L"second.IVT", 0x02);
  UiTest::MessageBoxRecorder boxes;
  body = [&] { g_Vc2FrameServices.Files.OpenDriveFile(first); };
  InWindow([&](TOfflineDataForm& w, int) {
    w.DropFiles(nullptr, {home_ + L"/notes.txt", second, first});
    EXPECT_EQ(w.FileCellText(), L"File: second.IVT");
    EXPECT_EQ(_VC2.DriveImage[1][300], 0x02);
    EXPECT_EQ(boxes.Last().Text, L"Dati Caricati !");
    // Print and preview lead through the selection dialog of the data-file
    // window (its four sections).
    std::vector<int> offered;
    {
      UiTest::ModalAnswerer select([&](TForm& f) {
        auto* d = dynamic_cast<TDevForm_Set_Print*>(&f);
        if (!d) return;
        offered.push_back(d->RadioGroup_print_list_select->Items->Count());
        UiTest::Click(d->BitBtn_cancel);
      });
      const int n = boxes.Count();
      UiTest::Click(w.BitBtn_print);
      UiTest::Click(w.BitBtn_preview);
      EXPECT_EQ(boxes.Count(), n);
    }
    EXPECT_EQ(offered, (std::vector<int>{4, 4}));
    w.ModalResult = mrOk;
  });
}

TEST_F(Vc2OfflineWindowTest, MotorWindowSavesTheBlockAndMayRefuseToCloseWithUnsavedData) {
  Start(1, 1);
  std::vector<uint8_t> block(kVc2MotorBlockSize, 0x44);
  const UnicodeString p = home_ + L"/m.mot";
  ASSERT_TRUE(WriteVc2MotorFile(p, block.data()));
  UiTest::MessageBoxRecorder boxes;
  body = [&] { g_Vc2FrameServices.Files.OpenMotorFile(p); };
  InWindow([&](TOfflineDataForm& w, int call) {
    if (call == 0) {
      EXPECT_EQ(w.Caption(), L"Dati Motore");
      EXPECT_EQ(w.FileCellText(), L"File: m.mot");
      Poke(kVc2MotorBlockOffset + 10, 0x55);
      Poke(2000, 0x66);  // outside the block: not the window's data
      ASSERT_TRUE(WaitModified(w));
      boxes.Answers = {IDCANCEL};
      w.ModalResult = mrOk;
      return;
    }
    EXPECT_TRUE(w.Modified);
    boxes.Answers = {IDYES};  // save to the file, then close
    w.ModalResult = mrOk;
  });
  const std::vector<uint8_t> f = Read(p);
  ASSERT_EQ(f.size(), kVc2MotorFileBytes);
  EXPECT_EQ(XorBytes(f.data(), f.size()), 0);
  EXPECT_EQ(f[28 + 10], 0x55);
  EXPECT_EQ(boxes.Calls[boxes.Count() - 1].Text, L"Vuoi Salvare le Modifiche al File : m.mot ?");
}

// The motor window's "Visualizza" opens the current-loop gains of the
// offline image (view 1); the drive window has no such menu.
TEST_F(Vc2OfflineWindowTest, MotorWindowViewMenuOpensTheCurrentLoopWindowOnTheOfflineImage) {
  Start(1, 1);
  static int opened = -1;
  opened = -1;
  g_Vc2Commissioning.CurrentLoopWindow = [](uint8_t view) { opened = view; };
  std::vector<uint8_t> block(kVc2MotorBlockSize, 0x44);
  const UnicodeString p = home_ + L"/v.mot";
  ASSERT_TRUE(WriteVc2MotorFile(p, block.data()));
  body = [&] { g_Vc2FrameServices.Files.OpenMotorFile(p); };
  InWindow([&](TOfflineDataForm& w, int) {
    ASSERT_NE(w.Menu_Visualizza, nullptr);
    EXPECT_EQ(w.Menu_Visualizza->Caption(), L"&Visualizza");
    UiTest::ClickMenu(w.Menu_Visualizza);
    w.ModalResult = mrOk;
  });
  EXPECT_EQ(opened, 1);
}

// In the motor window the identification button of an induction motor
// opens its window at once on the file's values: no question, no drive.
TEST_F(Vc2OfflineWindowTest, MotorWindowOpensTheIdentificationOnTheFilesValuesWithoutADrive) {
  Start(1, 1);
  std::vector<uint8_t> block(kVc2MotorBlockSize, 0);
  byteorder::PutLe16(&block[218 - kVc2MotorBlockOffset], 4);    // induction motor, FOC
  byteorder::PutLe32(&block[656 - kVc2MotorBlockOffset], 450);  // magnetising current 4.50 A, set by hand
  const UnicodeString p = home_ + L"/im.mot";
  ASSERT_TRUE(WriteVc2MotorFile(p, block.data()));
  ASSERT_FALSE(LinkFlagTest(0, LF0_LINK_UP));
  UiTest::MessageBoxRecorder boxes;
  int identWindows = 0;
  UnicodeString shown;
  bool startVisible = true;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* w = dynamic_cast<TOfflineDataForm*>(&f)) {
      TVC2Frame_motore* page = VC2Frame_motore(1);
      ASSERT_NE(page, nullptr);
      boxes.Clear();
      UiTest::Click(page->BitBtn_mot_im_tar);
      EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
      w->ModalResult = mrOk;
      return;
    }
    if (auto* w = dynamic_cast<TVC2FormMotImTar*>(&f)) {
      ++identWindows;
      EXPECT_EQ(_VxCm.CurrentViewIndex, 1);
      ASSERT_NE(w->ImEditor(), nullptr);
      shown = w->ImEditor()->Memo->Text();
      startVisible = w->BitBtn_start->Visible();
      w->ModalResult = mrOk;
    }
  });
  g_Vc2FrameServices.Files.OpenMotorFile(p);
  EXPECT_EQ(identWindows, 1);
  EXPECT_EQ(shown, L"4.50");
  EXPECT_FALSE(startVisible);
}
