// The AFE offline data editor opened the program's way (the AFE frame's
// "defaults" and file-open tool buttons, the frame reached through the
// main form's line switch, the windows as the program's start-up wiring
// installs them): its own page tree over image 1, the modification mark of the
// 20 ms check after an edit on a view-1 page, the save question whose
// cancelled name keeps the data unsaved, defaults that forget the file,
// print without a print list, and the send into the simulated AFE with the
// voltage-class and PWM rules, the drive's own values kept and image 1
// left as the user made it.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "afe/files/AfeDataFiles.h"
#include "afe/forms/AfeFormxLoad_data.h"
#include "afe/forms/AfeFormx_freq_pwm_chk.h"
#include "afe/forms/AfeServiceDialogs.h"
#include "afe/model/AfeDefaultData.h"
#include "afe/model/AfeSizeTable.h"
#include "afe/pages/Afefrm_resistenza_fren.h"
#include "core/ByteOrder.h"
#include "core/forms/DevSet_Print.h"
#include "pages/PagePattern.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printer.h"
#include "tests/afe/files/AfeFilesFrameFixture.h"
#include "tests/support/DialogNames.h"
#include "tests/support/StbarCellText.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::deque<int>& Answers() {
  static std::deque<int> a;
  return a;
}

// Records every box; answers from Answers(), else OK to a notice and No to
// a question (so that an unplanned save question never blocks a close).
int AnswerBox(const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
  CoreMessages().push_back({text, caption, flags});
  if (!Answers().empty()) {
    const int a = Answers().front();
    Answers().pop_front();
    return a;
  }
  const unsigned buttons = flags & 0x0F;
  return buttons == kMbYesNo || buttons == kMbYesNoCancel ? kIdNo : kIdOk;
}

class AfeOfflineEditorTest : public AfeFilesFrameTest {
 protected:
  void SetUp() override {
    AfeFilesFrameTest::SetUp();
    Answers().clear();
    g_MessageBoxHook = &AnswerBox;
    AnswerDialogsFrom(names, dialogs);
  }
  void TearDown() override {
    UiTest::SetDialogHook({});
    Answers().clear();
    AfeFilesFrameTest::TearDown();
  }

  UnicodeString WriteFile(const UnicodeString& name, const Bytes& image) {
    const UnicodeString p = _VxCm.HomeFolder + L"/" + name;
    EXPECT_TRUE(WriteAfeDriveFile(p, image.data()));
    return p;
  }
  static Bytes Read(const UnicodeString& p) {
    Bytes d;
    ReadWholeFile(p, d);
    return d;
  }
  static Bytes Image(int index) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    return Bytes(_AFE.DriveImage[index], _AFE.DriveImage[index] + kDriveImageSize);
  }
  static void Poke(uint32_t off, uint8_t v) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE.DriveImage[1][off] = v;
  }

  // Runs `steps` inside the editor's modal loop, once per time the editor
  // is asked to run (a refused close asks again); the last call must end
  // it. The send window is answered by pressing its send button and closed
  // once the write is finished; the PWM check takes `pwmAnswer`.
  void InEditor(const std::function<void()>& open, std::function<void(TAfeForm_load_data&, int call)> steps) {
    int call = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* w = dynamic_cast<TAfeForm_load_data*>(&f)) {
        steps(*w, call++);
        return;
      }
      if (auto* p = dynamic_cast<TAfeForm_freq_pwm_chk*>(&f)) {
        ++pwmChecks;
        UiTest::Click(pwmAnswer == mrOk ? p->BitBtn_ok : p->BitBtn_canc);
        return;
      }
      if (auto* s = dynamic_cast<TAfeFormSend_dat*>(&f)) {
        ++sends;
        sendCaption = s->Panel_dat_send->Caption();
        UiTest::Click(s->BitBtn_send_all);
        const uint64_t start = MonotonicMs();
        auto* t = new TTimer(&f);
        t->Interval = 20;
        t->OnTimer = [s, t, start](TObject*) {
          if (s->Finished || s->Failed || MonotonicMs() - start > 20000) {
            t->Enabled = false;
            UiTest::Click(s->BitBtn_close);
          }
        };
        t->Enabled = true;
        return;
      }
      if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
        ++printSelections;
        UiTest::Click(sel->BitBtn_cancel);
      }
    });
    open();
    ASSERT_GE(call, 1) << "the editor was not shown";
  }

  static bool WaitModified(TAfeForm_load_data& w) {
    return Pump([&] { return w.Modified; }, 3000);
  }

  std::deque<UnicodeString> names;
  std::vector<UnicodeString> dialogs;
  int pwmChecks = 0, sends = 0, printSelections = 0;
  int pwmAnswer = mrOk;
  UnicodeString sendCaption;
};

MemoUpDwx<uint16_t>* Editor(TPageFrame* f, std::size_t i) {
  return static_cast<PageEditorT<uint16_t>*>(f->Editors().at(i).get())->Memo();
}

}  // namespace

TEST_F(AfeOfflineEditorTest, DefaultsButtonOpensTheEditorOnImageOneAndAnEditOnItsOwnTreeMarksModified) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE.DriveImage[0][1] = 2;
    _AFE.DriveImage[0][56] = 0x02;  // class 1
    _AFE.DriveImage[0][366] = 77;
  }
  _AFE.DriveFilePath = _VxCm.HomeFolder + L"/earlier.ivt";
  // No image was read: the defaults are those of size 0 and class 0,
  // whatever image 0 holds now.
  Bytes defaults(kDriveImageSize);
  AfeSetDefaultDriveData(defaults.data(), 0, 0);
  {
    Bytes ofImage0(kDriveImageSize);
    AfeSetDefaultDriveData(ofImage0.data(), 2, 1);
    ASSERT_NE(ofImage0, defaults);
  }
  bool checked = false;
  InEditor([&] { UiTest::Click(f->BitBtn_open_dati_afe_def); },
           [&](TAfeForm_load_data& w, int) {
             EXPECT_EQ(AfeForm_load_data, &w);
             EXPECT_EQ(w.Caption(), L"Carica Dati Drive");
             EXPECT_EQ(_VxCm.CurrentViewIndex, 1);
             EXPECT_EQ(Image(1), defaults);
             EXPECT_EQ(w.FileCellText(), L"") << "defaults have no file";
             EXPECT_EQ(AfePageTreeView(1), w.TreeView_menu);
             EXPECT_FALSE(w.Modified);
             EXPECT_FALSE(w.BitBtn_salva_dati_drive->Enabled());
             EXPECT_EQ(w.Timer_run->Interval(), 20u);
             // The braking-resistor page from the editor's own tree, on view 1.
             TTreeNode* n = AfeFindTreeNode(w.TreeView_menu, &AfeBrakingResistorNode());
             ASSERT_NE(n, nullptr);
             w.TreeView_menu->Selected = n;
             UiTest::ProcessMessages();
             TAfeFrame_resistenza_fren* p = AfeFrame_resistenza_fren(1);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->Parent(), w.ScrollBox_Menu);
             UiTest::TypeText(Editor(p, 1)->Memo, L"250");
             EXPECT_EQ(Image(1)[366], 250);
             EXPECT_EQ(Image(0)[366], 77);
             // The next 20 ms tick marks it.
             w.Timer_runTimer(nullptr);
             EXPECT_TRUE(w.Modified);
             bool bold = false;
             EXPECT_EQ(StbarCellText(w.StatusBar(), 2, &bold), L"Modificato");
             EXPECT_TRUE(bold);
             EXPECT_TRUE(w.BitBtn_salva_dati_drive->Enabled());
             EXPECT_TRUE(w.Menu_Save->Enabled());
             checked = true;
             w.ModalResult = mrOk;  // the save question: No
           });
  EXPECT_TRUE(checked);
  EXPECT_EQ(MessagesWith(L"Vuoi Salvare i  Dati su File ?"), 1u);
  EXPECT_EQ(AfeForm_load_data, nullptr);
  EXPECT_EQ(AfePageTreeView(1), nullptr);
  EXPECT_EQ(AfeFrame_resistenza_fren(1), nullptr);
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
}

TEST_F(AfeOfflineEditorTest, YesWithACancelledNameKeepsTheDataUnsavedAndDefaultsThenSaveAsksForAName) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  const UnicodeString file = WriteFile(L"a.ivt", Bytes(kDriveImageSize, 0x11));
  const Bytes before = Read(file);
  names = {file};
  InEditor([&] { UiTest::Click(f->BitBtn_load_dati_afe); },
           [&](TAfeForm_load_data& w, int call) {
             if (call == 0) {
               EXPECT_EQ(w.FileCellText(), L"File: a.ivt");
               EXPECT_EQ(Image(1)[300], 0x11);
               // Defaults (OK to the question) forget the file ...
               UiTest::Click(w.BitBtn_open_dati_drive_def);
               EXPECT_EQ(MessagesWith(L"Dati Default Impostati !"), 1u);
               EXPECT_EQ(w.FileCellText(), L"");
               Poke(500, 0x33);
               EXPECT_TRUE(WaitModified(w));
               // ... so Save asks for a name; a cancelled one saves nothing.
               const std::size_t asked = dialogs.size();
               UiTest::Click(w.BitBtn_salva_dati_drive);
               EXPECT_EQ(dialogs.size(), asked + 1);
               EXPECT_TRUE(w.Modified);
               EXPECT_EQ(MessagesWith(L"Dati Salvati !"), 0u);
               // Closing: Yes to the question, then no name.
               Answers() = {kIdYes};
               w.ModalResult = mrOk;
               return;
             }
             // The close was refused: still unsaved, the window still open.
             EXPECT_TRUE(w.Modified);
             EXPECT_EQ(w.ModifiedCellText(), L"Modificato");
             EXPECT_EQ(dialogs.back(), L"Salva");
             Answers() = {kIdNo};
             w.ModalResult = mrOk;
           });
  EXPECT_EQ(MessagesWith(L"Vuoi Salvare i  Dati su File ?"), 2u);
  EXPECT_EQ(Read(file), before) << "the opened file is never overwritten by the defaults";
  EXPECT_EQ(AfeForm_load_data, nullptr);
}

// Files dropped on the editor: the first .ivt (any case) is loaded with
// the AFE reader; Save writes the AFE file back; a write that fails says
// so and leaves the data unsaved.
TEST_F(AfeOfflineEditorTest, ADroppedFileLoadsAndSaveWritesItBackOrSaysWhyNot) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  const UnicodeString b = WriteFile(L"b.IVT", Bytes(kDriveImageSize, 0x22));
  const UnicodeString c = WriteFile(L"c.ivt", Bytes(kDriveImageSize, 0x33));
  const UnicodeString folder = _VxCm.HomeFolder + L"/a-folder.ivt";
  ForceDirectories(folder);
  InEditor([&] { UiTest::Click(f->BitBtn_open_dati_afe_def); },
           [&](TAfeForm_load_data& w, int) {
             UiTest::DropFiles(&w, {_VxCm.HomeFolder + L"/a.txt", b, c});
             EXPECT_EQ(MessagesWith(L"Dati Caricati !"), 1u);
             EXPECT_EQ(w.FileCellText(), L"File: b.IVT");
             EXPECT_EQ(Image(1)[300], 0x22);
             Poke(300, 0x44);
             ASSERT_TRUE(WaitModified(w));
             UiTest::Click(w.BitBtn_salva_dati_drive);
             EXPECT_FALSE(w.Modified);
             EXPECT_EQ(MessagesWith(L"Dati Salvati !"), 1u);
             Poke(301, 0x55);
             ASSERT_TRUE(WaitModified(w));
             names = {folder};
             w.Menu_Save_as->Click();
             EXPECT_EQ(MessagesWith(L"Impossibile scrivere il file!"), 1u);
             EXPECT_TRUE(w.Modified) << "a failed write is not a save";
             EXPECT_EQ(w.FileCellText(), L"File: b.IVT");
             Answers() = {kIdNo};
             w.ModalResult = mrOk;
           });
  const Bytes saved = Read(b);
  ASSERT_EQ(saved.size(), kAfeDriveFileBytes);
  EXPECT_EQ(saved[kAfeFileHeaderBytes + 300], 0x44);
  Bytes back(kDriveImageSize);
  EXPECT_TRUE(AfeLoadDriveDataFile(b, back.data()));
}

TEST_F(AfeOfflineEditorTest, PrintWithoutAPrintListSaysSoAndWithItOpensTheSelection) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  Printer()->IgnoreSystemPrinters(true);
  auto savedPrint = g_AfeFrameServices.PrintOfflineDriveParameters;
  ASSERT_NE(savedPrint, nullptr) << "installed with the file services";
  g_AfeFrameServices.PrintOfflineDriveParameters = nullptr;
  InEditor([&] { UiTest::Click(f->BitBtn_open_dati_afe_def); },
           [&](TAfeForm_load_data& w, int) {
             UiTest::Click(w.BitBtn_print);
             UiTest::Click(w.BitBtn_preview);
             EXPECT_EQ(MessagesWith(L"Funzione non ancora disponibile"), 2u);
             EXPECT_EQ(printSelections, 0);
             g_AfeFrameServices.PrintOfflineDriveParameters = savedPrint;
             UiTest::Click(w.BitBtn_preview);
             EXPECT_EQ(printSelections, 1);
             EXPECT_EQ(MessagesWith(L"Funzione non ancora disponibile"), 2u);
             w.ModalResult = mrOk;
           });
  Printer()->IgnoreSystemPrinters(false);
}

// ---------------------------------------------------------------- the send

TEST(AfeOfflineSendImage, KeepsWhatMustStayTheDrivesOwn) {
  struct Case {
    const char* what;
    uint8_t class0, class1;
    uint16_t source;
    bool thresholdsKept, canOpenBit;
  } cases[] = {
      {"same class, I/O", 1, 1, 0, false, false},
      {"other class, CANopen", 1, 0, 2, true, true},
      {"other class, Modbus", 0, 1, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes live(kDriveImageSize, 0xA0), offline(kDriveImageSize, 0x0B), out(kDriveImageSize);
    live[56] = static_cast<uint8_t>(0xF9 | (c.class0 << 1));
    offline[56] = static_cast<uint8_t>(0x01 | (c.class1 << 1));
    byteorder::PutLe16(offline.data() + 94, c.source);
    offline[92] = c.canOpenBit ? 0x00 : 0xFF;  // the bit the other way round
    AfeOfflineSendInputs in;
    in.Offline = offline.data();
    in.Live = live.data();
    in.Pwm = 80;
    in.I2tTime = 123;
    AfeBuildOfflineSendImage(in, out.data());
    EXPECT_EQ(byteorder::Le16(out.data() + 54), 80);
    EXPECT_EQ(byteorder::Le16(out.data() + 46), 123);
    EXPECT_EQ(out[56], static_cast<uint8_t>(0x01 | (c.class0 << 1))) << "the drive's class, the rest the file's";
    EXPECT_EQ((out[92] & 0x10) != 0, c.canOpenBit);
    EXPECT_EQ(out[92] | 0x10, offline[92] | 0x10) << "the other bits of 92 stay";
    for (uint32_t i = 38; i < 46; ++i) EXPECT_EQ(out[i], c.thresholdsKept ? 0xA0 : 0x0B) << i;
    for (uint32_t i = 364; i < 374; ++i) EXPECT_EQ(out[i], c.thresholdsKept ? 0xA0 : 0x0B) << i;
    for (uint32_t i = 348; i < 364; ++i) EXPECT_EQ(out[i], 0xA0) << "energy counters " << i;
    for (uint32_t i : {28u, 100u, 374u, 3659u}) EXPECT_EQ(out[i], 0x0B) << i;
  }
}

// A class-0 file with a PWM frequency above the drive's nominal one, sent
// to a class-1 AFE: the class warning, the PWM check, the drive's own
// values kept, nothing written outside 28..3659, image 1 as loaded.
TEST_F(AfeOfflineEditorTest, AClassZeroFileSentToAClassOneAfeKeepsTheDrivesOwnValues) {
  const uint8_t size = 2;
  const AfeSizeRow* row = AfeFindSizeRow(size);
  ASSERT_NE(row, nullptr);
  const uint16_t nominal = AfeSizeRowPwm(*row);
  sim_.SetImageU8(1, size);
  sim_.SetImageU8(56, 0x02);  // class 1
  for (uint32_t off : {38u, 40u, 42u, 44u}) sim_.SetImageU16(off, static_cast<uint16_t>(7000 + off));
  for (uint32_t off : {348u, 352u, 356u, 360u}) sim_.SetImageU32(off, 0x01020304u + off);
  sim_.SetImageU16(364, 555);
  const Bytes outsideBefore = sim_.ReadImage(3660, 200);
  const Bytes headBefore = sim_.ReadImage(0, 28);

  Bytes img(kDriveImageSize);
  for (uint32_t i = 0; i < kDriveImageSize; ++i) img[i] = static_cast<uint8_t>(i * 7 + 3);
  img[1] = size;
  img[56] = 0x00;  // class 0
  byteorder::PutLe16(img.data() + 54, static_cast<uint16_t>(nominal + 20));
  byteorder::PutLe16(img.data() + 94, 2);  // CANopen
  img[92] &= static_cast<uint8_t>(~0x10);  // its bit not set in the file
  ASSERT_TRUE(StartConnected());
  const UnicodeString file = WriteFile(L"class0.ivt", img);
  const Bytes written = Read(file);
  ASSERT_EQ(written.size(), kAfeDriveFileBytes);
  const Bytes loaded(written.begin() + kAfeFileHeaderBytes, written.end());
  TAfeFrameMain* f = AfeFrameMain;
  InEditor([&] { UiTest::DropFiles(f, {file}); },
           [&](TAfeForm_load_data& w, int) {
             ASSERT_TRUE(Pump([&] { return w.BitBtn_invia->Enabled(); }, 5000));
             Answers() = {kIdOk};  // the class warning
             UiTest::Click(w.BitBtn_invia);
             w.ModalResult = mrOk;
           });
  EXPECT_EQ(MessagesWith(L"Taglie tensioni differenti!\nVerranno mantenute le soglie di tensione e i dati della "
                         L"resistenza di frenatura."),
            1u);
  EXPECT_EQ(pwmChecks, 1);
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(sendCaption, L"Carica dati da file");

  const Bytes drive = sim_.ReadImage(0, kDriveImageSize);
  EXPECT_EQ(drive[56] & 0x06, 0x02) << "the drive keeps its class";
  for (uint32_t off : {38u, 40u, 42u, 44u}) EXPECT_EQ(byteorder::Le16(drive.data() + off), 7000 + off);
  for (uint32_t off : {348u, 352u, 356u, 360u}) EXPECT_EQ(byteorder::Le32(drive.data() + off), 0x01020304u + off);
  EXPECT_EQ(byteorder::Le16(drive.data() + 364), 555);
  EXPECT_EQ(byteorder::Le16(drive.data() + 54), nominal) << "the PWM check's value";
  EXPECT_EQ(byteorder::Le16(drive.data() + 46), AfeSizeRowI2tTime(*row));
  EXPECT_EQ(drive[92] & 0x10, 0x10) << "CANopen bit of what was sent";
  EXPECT_EQ(sim_.ReadImage(3660, 200), outsideBefore);
  EXPECT_EQ(sim_.ReadImage(0, 28), headBefore);
  EXPECT_EQ(Image(1), loaded) << "image 1 stays as loaded (bit 4 of 92 too)";
  // The frame took what the drive now holds.
  const Bytes image0 = Image(0);
  EXPECT_EQ(Bytes(image0.begin() + 28, image0.begin() + 3660), Bytes(drive.begin() + 28, drive.begin() + 3660));
}

TEST_F(AfeOfflineEditorTest, EndToEndTheEditorOpensAFileAndTheDriveThenHoldsItsBytes) {
  const uint8_t size = 2;
  const AfeSizeRow* row = AfeFindSizeRow(size);
  ASSERT_NE(row, nullptr);
  sim_.SetImageU8(1, size);
  sim_.SetImageU8(56, 0x02);
  Bytes img(kDriveImageSize);
  for (uint32_t i = 0; i < kDriveImageSize; ++i) img[i] = static_cast<uint8_t>(i * 5 + 1);
  img[1] = size;
  img[56] = 0x02;
  byteorder::PutLe16(img.data() + 54, AfeSizeRowPwm(*row));
  byteorder::PutLe16(img.data() + 46, AfeSizeRowI2tTime(*row));
  byteorder::PutLe16(img.data() + 94, 1);  // Modbus
  img[92] &= static_cast<uint8_t>(~0x10);
  ASSERT_TRUE(StartConnected());
  const UnicodeString file = WriteFile(L"e2e.ivt", img);
  const Bytes energy = sim_.ReadImage(348, 16);
  names = {file};
  InEditor([&] { UiTest::Click(AfeFrameMain->BitBtn_load_dati_afe); },
           [&](TAfeForm_load_data& w, int) {
             ASSERT_TRUE(Pump([&] { return w.BitBtn_invia->Enabled(); }, 5000));
             UiTest::Click(w.BitBtn_invia);
             w.ModalResult = mrOk;
           });
  EXPECT_EQ(pwmChecks, 0) << "a frequency at the nominal one goes unchanged";
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(MessagesWith(L"Taglie tensioni differenti!\nVerranno mantenute le soglie di tensione e i dati della "
                         L"resistenza di frenatura."),
            0u);
  Bytes want(img.begin() + 28, img.begin() + 3660);
  std::memcpy(want.data() + (348 - 28), energy.data(), 16);  // the drive's counters stay
  EXPECT_EQ(sim_.ReadImage(28, 3632), want);
}
