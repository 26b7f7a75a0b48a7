// The VC1 frame's six file buttons and their main-menu items, reached
// through the main form's device selector: files load into image 1 or the
// motor editor's record and open the editor entry (which says the function
// is not available yet while unset), the live data are saved as files, and
// a corrupt file changes nothing.
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>

#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"
#include "tests/vc1/files/Vc1FileFixture.h"
#include "vc1/model/Vc1DataFiles.h"
#include "platform/sys/WholeFile.h"

using namespace vc1frame;

namespace {

const wchar_t* const kNotAvailable = L"Funzione non ancora disponibile";

// The view starts at 0xFFFF, so an editor that never ran cannot be taken for one that ran on view
// 0 or 1.
struct EditorSeen {
  int calls = 0;
  uint16_t view = 0xFFFF;
  uint8_t byte1000 = 0;
};
EditorSeen g_seen;

// Stands in for the editor and samples the state at the moment of the call. The view index must be
// read here, because the tests expect it to be 0 again once the command returns.
void RecordEditor() {
  ++g_seen.calls;
  g_seen.view = _VxCm.CurrentViewIndex;
  g_seen.byte1000 = _VC1.DriveImage[1][1000];
}

class Vc1FileButtons : public Vc1FileTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    g_seen = EditorSeen{};
    folder = GetAppHomeFolder() + L"/vc1_buttons";
    ForceDirectories(folder);
    // Answers each file dialog with the next queued name. With the queue empty it returns false
    // and leaves the dialog unanswered, so a test must fill names before each click. The save
    // dialogs are served too, since TSaveDialog derives from TOpenDialog.
    UiTest::SetDialogHook([this](TCommonDialog& d) {
      auto* od = dynamic_cast<TOpenDialog*>(&d);
      if (!od || names.empty()) return false;
      od->FileName = names.front();
      names.pop_front();
      return true;
    });
  }
  // A file that cannot be opened gives an empty vector, so callers check the size before they
  // index into it.
  static std::vector<uint8_t> ReadAll(const UnicodeString& path) {
    std::ifstream in(WideToUtf8(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  UnicodeString folder;
  std::deque<UnicodeString> names;
};

TEST_F(Vc1FileButtons, OpenDriveDataLoadsImage1AndOpensTheEditorEntry) {
  ASSERT_NE(Open(0), nullptr);
  std::vector<uint8_t> img(kVc1ImageSize);
  Vc1SetDefaultDriveData(img.data(), 1, 0);
  // A marker byte that shows later whether image 1 came from this file.
  img[1000] = 0x42;
  const UnicodeString good = folder + L"/good.ivt";
  ASSERT_TRUE(WriteVc1DriveFile(good, img.data()));

  // The editor not built: the data are loaded, the entry says so.
  g_Vc1FrameServices.ShowOfflineDriveEditor = nullptr;
  {
    UiTest::MessageBoxRecorder boxes;
    names = {good};
    UiTest::Click(VC1FrameMain->BitBtn_load_dati_drive);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, kNotAvailable);
    EXPECT_EQ(View(1)[1000], 0x42);
    EXPECT_EQ(_VC1.DriveFilePath, good);
    EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  }
  // With the editor: it runs on view 1 (the main menu's item as well).
  g_Vc1FrameServices.ShowOfflineDriveEditor = &RecordEditor;
  {
    UiTest::MessageBoxRecorder boxes;
    names = {good};
    UiTest::ClickMenu(form_->Menu_Carica_Drive);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(g_seen.calls, 1);
    EXPECT_EQ(g_seen.view, 1);
    EXPECT_EQ(g_seen.byte1000, 0x42);
    EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
  }
  // A corrupt file: said, image 1 and the path unchanged, no editor.
  std::vector<uint8_t> bytes = ReadAll(good);
  // Guards the index used in the next step.
  ASSERT_EQ(bytes.size(), kVc1DriveFileBytes);
  // The save test shows image bytes starting at file byte 28, so byte 1028 belongs to image offset
  // 1000. One flipped bit is enough, as the XOR over a whole file must be 0.
  bytes[1028] ^= 0x01;
  const UnicodeString bad = folder + L"/bad.ivt";
  ASSERT_TRUE(WriteWholeFile(bad, bytes.data(), bytes.size()));
  {
    // The images are shared under this mutex. The inner scope releases it before the click,
    // because a std::mutex must not be locked twice by the same thread.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // Differs from the 0x42 loaded before, so a load that wrote to the image in spite of the error
    // would be seen.
    _VC1.DriveImage[1][1000] = 0x11;
  }
  UiTest::MessageBoxRecorder boxes;
  names = {bad};
  UiTest::Click(VC1FrameMain->BitBtn_load_dati_drive);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Dati Corrotti oppure File non valido !");
  // Still the one call from the menu item above; the corrupt file must not add another.
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(View(1)[1000], 0x11);
  EXPECT_EQ(_VC1.DriveFilePath, good);
}

TEST_F(Vc1FileButtons, SaveButtonsWriteTheLiveImageAndMotorRecord) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  // Copied before saving, as the reference for both files.
  const std::vector<uint8_t> live = View(0);
  struct Case {
    const char* name;
    // A pointer to member, so that one loop can drive both buttons; it is applied to the frame
    // with ->* below.
    TBitBtn* TVC1FrameMain::*button;
    const wchar_t* file;
    std::size_t size;
    std::size_t from;  // image offset of file byte 28
  };
  for (const Case& c :
       {Case{"drive", &TVC1FrameMain::BitBtn_salva_dati_drive, L"/live.ivt", kVc1DriveFileBytes, 0},
        Case{"motor", &TVC1FrameMain::BitBtn_salva_dati_motor, L"/live.mot", kVc1MotorFileBytes, 120}}) {
    SCOPED_TRACE(c.name);
    TBitBtn* b = VC1FrameMain->*c.button;
    ASSERT_TRUE(b->Enabled());
    UiTest::MessageBoxRecorder boxes;
    names = {folder + c.file};
    UiTest::Click(b);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Dati Salvati !");
    const std::vector<uint8_t> f = ReadAll(folder + c.file);
    ASSERT_EQ(f.size(), c.size);
    // The checksum makes the XOR of all bytes zero, so the test needs no knowledge of where it is
    // stored.
    uint8_t x = 0;
    for (uint8_t v : f) x ^= v;
    EXPECT_EQ(x, 0);
    for (std::size_t i = 28; i < c.size; ++i) {
      const std::size_t at = c.from + i - 28;
      // Maps a file byte back to the image: byte 30 of the motor file is offset 120 + 30 - 28 =
      // 122. In the drive file, image offsets 4 to 19, which are file bytes 32 to 47, must be zero
      // instead of the live values.
      const uint8_t want = (c.from == 0 && at >= 4 && at < 20) ? 0 : live[at];
      ASSERT_EQ(f[i], want) << "file byte " << i;
    }
  }
}

TEST_F(Vc1FileButtons, DefaultButtonsOpenTheEditorsOnDefaultData) {
  ASSERT_NE(Open(0), nullptr);
  g_Vc1FrameServices.ShowOfflineDriveEditor = &RecordEditor;
  // A leftover path, so that the check for an empty one proves that the command cleared it.
  _VC1.DriveFilePath = L"old.ivt";
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // Filling with 0xEE makes a byte that the command fails to set stand out against the defaults,
    // which are built in a zeroed buffer.
    std::memset(_VC1.DriveImage[1], 0xEE, kVc1ImageSize);
  }
  UiTest::Click(VC1FrameMain->BitBtn_open_dati_drive_def);
  EXPECT_EQ(g_seen.calls, 1);
  EXPECT_EQ(g_seen.view, 1);
  std::vector<uint8_t> defaults(kVc1ImageSize);
  Vc1SetDefaultDriveData(defaults.data(), 0, 0);
  EXPECT_EQ(View(1), defaults);
  EXPECT_TRUE(_VC1.DriveFilePath.empty());

  // The motor editor: default record, its saved copy the same.
  std::memset(&Vc1MotorEditRecord, 0xEE, sizeof Vc1MotorEditRecord);
  _VC1.MotorFilePath = L"old.mot";
  g_Vc1FrameServices.ShowMotorEditor = nullptr;  // the fallback of an editor not built
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(VC1FrameMain->BitBtn_open_dati_motor_def);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, kNotAvailable);
  Vc1MotorRecord want;
  // Starts from the same 0xEE fill as the editor's record. memcmp looks at every byte, so bytes
  // that the defaults do not write, such as padding, have to match as well.
  std::memset(&want, 0xEE, sizeof want);
  Vc1SetDefaultMotorData(want);
  EXPECT_EQ(std::memcmp(&Vc1MotorEditRecord, &want, sizeof want), 0);
  EXPECT_EQ(std::memcmp(&Vc1MotorEditSaved, &want, sizeof want), 0);
  EXPECT_TRUE(_VC1.MotorFilePath.empty());
}

TEST_F(Vc1FileButtons, OpenMotorDataFillsTheEditorsRecord) {
  ASSERT_NE(Open(0), nullptr);
  // Static because a lambda without captures can use it only then. It outlives the test body,
  // hence the reset on the next line.
  static int motorCalls;
  motorCalls = 0;
  g_Vc1FrameServices.ShowMotorEditor = [] { ++motorCalls; };
  Vc1MotorRecord r{};
  Vc1SetDefaultMotorData(r);
  // A marker value that tells the loaded file from plain default data.
  r.RatedSpeed = 4321;
  const UnicodeString path = folder + L"/m.mot";
  ASSERT_TRUE(WriteVc1MotorFile(path, r));
  names = {path};
  UiTest::ClickMenu(form_->Menu_Carica_Motore);
  EXPECT_EQ(motorCalls, 1);
  EXPECT_EQ(Vc1MotorEditRecord.RatedSpeed, 4321);
  // The saved copy must equal the record right after loading, as it does for default data.
  EXPECT_EQ(std::memcmp(&Vc1MotorEditSaved, &Vc1MotorEditRecord, sizeof r), 0);
  EXPECT_EQ(_VC1.MotorFilePath, path);
  EXPECT_EQ(_VxCm.CurrentViewIndex, 0);
}

}  // namespace
