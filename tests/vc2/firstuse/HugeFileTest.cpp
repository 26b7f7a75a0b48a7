// A file far beyond what its kind's format allows (a sparse 40 GiB file,
// taking no disk), reached as a user reaches a file of that kind: dropped on
// the main window of the VC2 and the AFE line, dropped on the offline drive
// window, chosen in the drive-file menu's dialog, chosen in a firmware
// window; and the files the program reads by itself (dictionary, service
// access, firmware keys, boot programs) read where the program reads them.
// Each gets its kind's message once, at once (the bound is generous: it
// guards a freeze of minutes), and the program's memory stays as it was:
// the file is refused unread. Then the parameter files that hold no
// parameter (empty, NULs only, one line of anything else) get the corrupt
// file message instead of an empty window without a word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "cam/CamFile.h"
#include "core/DevUserDict.h"
#include "core/Factor.h"
#include "core/ServiceAccess.h"
#include "core/forms/OfflineDataForm.h"
#include "flash/FirmwareKeys.h"
#include "flash/ShBoot.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "scope/Oscx/OscxFiles.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/support/DialogNames.h"
#include "tests/support/HugeFile.h"
#include "tests/support/NewChild.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "vc1/main/VC1FrmMain.h"

namespace {

enum class Way {
  DropOnFrame,          // dropped on the line's main window
  DropOnOfflineWindow,  // dropped on the offline drive window its default-data button opens
  OpenFromMenu,         // the main menu's drive-file item, its dialog answered
  FirmwareWindow,       // the firmware window from the menu, its load button's dialog answered
};

struct Reach {
  uint8_t DeviceType;  // 0: the VC1 line, 1: VC2, 3: the AFE line, through the line switch
  Way How;
  const wchar_t* Name;
  const wchar_t* Message;  // null: the key file's message for a malformed file
};

void PrintTo(const Reach& c, std::ostream* os) { *os << int{c.DeviceType} << " " << WideToUtf8(c.Name); }

const wchar_t* const kCorrupt = L"Dati Corrotti oppure File non valido !";
const wchar_t* const kScopeFile = L"File Dati Errato!!";

const Reach kReaches[] = {
    {1, Way::DropOnFrame, L"x.ivt", kCorrupt},
    {1, Way::DropOnFrame, L"x.MOT", kCorrupt},
    {1, Way::DropOnFrame, L"x.dmg", kScopeFile},
    {1, Way::DropOnFrame, L"x.cdi", kCorrupt},
    {1, Way::DropOnOfflineWindow, L"x.ivt", kCorrupt},
    {1, Way::OpenFromMenu, L"x.ivt", kCorrupt},
    {3, Way::DropOnFrame, L"x.ivt", kCorrupt},
    {3, Way::DropOnFrame, L"x.dmg", kScopeFile},
    {3, Way::DropOnOfflineWindow, L"x.ivt", kCorrupt},
    {3, Way::OpenFromMenu, L"x.ivt", kCorrupt},
    {3, Way::FirmwareWindow, L"x.mot", kCorrupt},
    {3, Way::FirmwareWindow, L"x.cdx", kCorrupt},
    {3, Way::FirmwareWindow, L"firmware_keys.cfg", nullptr},
    {0, Way::DropOnOfflineWindow, L"x.ivt", kCorrupt},
    {0, Way::OpenFromMenu, L"x.ivt", kCorrupt},
    {0, Way::FirmwareWindow, L"x.mot", kCorrupt},
    {0, Way::FirmwareWindow, L"x.cdx", kCorrupt},
};

using Clock = std::chrono::steady_clock;
// A freeze took minutes; a loaded machine may take a second or two.
constexpr auto kAtOnce = std::chrono::seconds(5);

class HugeFileTest : public ProgramWalkTest {
 protected:
  void TearDown() override {
    DeleteFileW(FirmwareKeyFilePath());
    ProgramWalkTest::TearDown();
  }
  void StartLine(uint8_t deviceType) {
    if (deviceType == 1)
      Start(1, 2);
    else
      ASSERT_TRUE(SwitchLine(deviceType));
  }
  // A file of the program's own keys, so that a container is read at all.
  static void WriteKeys() {
    uint8_t container[16], firmware[16];
    flashtest::RandomKey(container);
    flashtest::RandomKey(firmware);
    flashtest::WriteFirmwareKeyFile(container, firmware);
  }
  // Runs `reach` with the message boxes recorded; expects `want` once and
  // nothing else, within kAtOnce and without the memory growing.
  void ExpectOneMessageAtOnce(const std::function<void()>& reach, const UnicodeString& want, bool namesTheFile,
                              const UnicodeString& path) {
    UiTest::MessageBoxRecorder boxes;
    const int64_t before = hugefile::ResidentBytes();
    const Clock::time_point start = Clock::now();
    reach();
    const Clock::duration took = Clock::now() - start;
    const int64_t grown = hugefile::ResidentBytes() - before;
    const std::vector<UnicodeString> texts = boxes.Texts();
    std::string all;
    for (const UnicodeString& t : texts) all += "\n  " + WideToUtf8(t);
    const auto shown = std::count_if(texts.begin(), texts.end(), [&](const UnicodeString& t) {
      return namesTheFile ? t == want + path : t == want;
    });
    EXPECT_EQ(shown, 1) << "messages:" << all;
    EXPECT_EQ(texts.size(), 1u) << "messages:" << all;
    EXPECT_LT(took, kAtOnce) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_LT(grown, hugefile::kMemorySlack) << grown << " bytes more";
  }
};

class HugeFileReachTest : public HugeFileTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(HugeFileReachTest, GetsItsMessageAtOnceWithoutTakingMemory) {
  const Reach& c = GetParam();
  StartLine(c.DeviceType);
  const bool keyFile = c.Message == nullptr;
  const UnicodeString path = keyFile ? FirmwareKeyFilePath() : home_ + L"/" + c.Name;
  ASSERT_TRUE(ForceDirectories(home_));
  ASSERT_TRUE(hugefile::MakeSparse(WideToUtf8(path)));
  // The key file refused for its size, not for being open to others.
  if (keyFile) {
    ASSERT_EQ(::chmod(WideToUtf8(path).c_str(), 0600), 0);
  }
  if (!keyFile && c.How == Way::FirmwareWindow) WriteKeys();
  // With the key file refused, a container of the right size is chosen.
  const UnicodeString chosen = keyFile ? home_ + L"/x.cdx" : path;
  if (keyFile) {
    const std::vector<uint8_t> some(256 + 260, 0);
    ASSERT_TRUE(WriteWholeFile(chosen, some.data(), some.size()));
  }
  uint8_t* const image = c.DeviceType == 0   ? _VC1.DriveImage[1]
                         : c.DeviceType == 1 ? _VC2.DriveImage[1]
                                             : _AFE.DriveImage[1];
  const uint8_t firstImageByte = image[0];

  std::deque<UnicodeString> names;
  std::vector<UnicodeString> titles;
  AnswerDialogsFrom(names, titles);
  // A window the reach opens (the offline window, the capture viewer, the
  // parameter dictionary, the firmware window) shows its message and is
  // closed; the offline window takes the drop first, the firmware window
  // has its file chosen.
  int windows = 0;
  UiTest::ModalAnswerer close([&](TForm& f) {
    ++windows;
    if (c.How == Way::DropOnOfflineWindow && windows == 1) {
      EXPECT_NE(dynamic_cast<TOfflineDataForm*>(&f), nullptr);
      UiTest::DropFiles(&f, {path});
      UiTest::ProcessMessages();
    }
    if (c.How == Way::FirmwareWindow && windows == 1) {
      TButton* load = nullptr;
      if (auto* w = dynamic_cast<TDevForm_FlashRX*>(&f)) load = w->BitBtn_load;
      if (auto* w = dynamic_cast<TVC1Form_FlashSH*>(&f)) load = w->BitBtn_load;
      EXPECT_NE(load, nullptr) << "no firmware window";
      if (load) {
        names.push_back(chosen);
        UiTest::Click(load);
        UiTest::ProcessMessages();
        EXPECT_TRUE(names.empty()) << "the file dialog was not asked";
      }
    }
    f.ModalResult = mrOk;
  });
  const UnicodeString want = keyFile ? FirmwareKeyFileMessage(KeyFileStatus::Malformed, path) : c.Message;
  ExpectOneMessageAtOnce(
      [&] {
        switch (c.How) {
          case Way::DropOnFrame:
            UiTest::DropFiles(c.DeviceType == 1 ? static_cast<TWinControl*>(Frame()) : AfeFrameMain, {path});
            break;
          case Way::DropOnOfflineWindow:
            UiTest::Click(c.DeviceType == 0   ? VC1FrameMain->BitBtn_open_dati_drive_def
                          : c.DeviceType == 1 ? VC2FrameMain->BitBtn_open_dati_drive_def
                                              : AfeFrameMain->BitBtn_open_dati_afe_def);
            break;
          case Way::OpenFromMenu:
            names.push_back(path);
            UiTest::ClickMenu(form_->Menu_Carica_Drive);
            EXPECT_TRUE(names.empty()) << "the file dialog was not asked";
            break;
          case Way::FirmwareWindow: UiTest::ClickMenu(form_->Menu_FlashWrite); break;
        }
        UiTest::ProcessMessages();
      },
      want, false, path);
  EXPECT_LE(windows, 1);
  // No offline editor opened on data of its own.
  EXPECT_EQ(image[0], firstImageByte);
  UiTest::SetDialogHook(nullptr);
  std::filesystem::remove(WideToUtf8(path));
  if (keyFile) std::filesystem::remove(WideToUtf8(chosen));
}

INSTANTIATE_TEST_SUITE_P(EveryReach, HugeFileReachTest, ::testing::ValuesIn(kReaches),
                         [](const ::testing::TestParamInfo<Reach>& info) {
                           const Reach& r = info.param;
                           std::string name = WideToUtf8(r.Name);
                           std::replace(name.begin(), name.end(), '.', '_');
                           const char* line = r.DeviceType == 0 ? "Vc1_" : r.DeviceType == 1 ? "Vc2_" : "Afe_";
                           const char* way = r.How == Way::DropOnFrame           ? "Dropped_"
                                             : r.How == Way::DropOnOfflineWindow ? "DroppedOnOffline_"
                                             : r.How == Way::OpenFromMenu        ? "Opened_"
                                                                                 : "Firmware_";
                           return std::string(line) + way + name;
                         });

// The files read where the program reads them by itself, and the files a
// window's own button reads after its dialog (oscilloscope settings, factor
// file, cam text): each refused unread with its kind's message (the
// service-access file has none: its defaults stay, as for a file that
// cannot be read).
TEST_F(HugeFileTest, FilesTheProgramReadsByItselfAreRefusedUnread) {
  Start(1, 2);
  struct Kind {
    const char* file;
    std::function<void(const UnicodeString& path)> read;
    UnicodeString message;  // empty: none
    bool namesTheFile;
  };
  ShProgramsStatus boot = ShProgramsStatus::Ok;
  bool factorLoaded = true, camImported = true, accessRead = false;
  const std::vector<Kind> kinds = {
      {"dict/big.dict", [](const UnicodeString&) { DevLoadUserTables(GetAppHomeFolder()); },
       L"dict/big.dict: larger than any dictionary", false},
      {"service_access.cfg", [&](const UnicodeString& p) { accessRead = LoadServiceAccess(p); }, L"", false},
      {"vc1_boot_program.bin",
       [&](const UnicodeString&) {
         UnicodeString problem;
         boot = ShBootLoadPrograms(problem);
       },
       L"", false},
      {"x.scf", [](const UnicodeString& p) { OscxLoadConfigFile(p); }, kScopeFile, false},
      {"x.ftl",
       [&](const UnicodeString& p) {
         FactorAppRecord r{};
         factorLoaded = LoadFactorFile(p, r);
       },
       kCorrupt, false},
      {"x.txt",
       [&](const UnicodeString& p) {
         std::vector<uint8_t> buffer(1 << 16);
         camImported = ImportCamText(p, buffer.data());
       },
       kCorrupt, false},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.file);
    const UnicodeString path = home_ + L"/" + Utf8ToWide(k.file);
    ASSERT_TRUE(ForceDirectories(ExtractFileDir(path)));
    ASSERT_TRUE(hugefile::MakeSparse(WideToUtf8(path)));
    if (k.message.empty()) {
      UiTest::MessageBoxRecorder boxes;
      const int64_t before = hugefile::ResidentBytes();
      const Clock::time_point start = Clock::now();
      k.read(path);
      EXPECT_LT(Clock::now() - start, kAtOnce);
      EXPECT_LT(hugefile::ResidentBytes() - before, hugefile::kMemorySlack);
      EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Texts()[0]) : "");
    } else {
      ExpectOneMessageAtOnce([&] { k.read(path); }, k.message, k.namesTheFile, path);
    }
    std::filesystem::remove(WideToUtf8(path));
  }
  EXPECT_TRUE(accessRead);
  EXPECT_EQ(boot, ShProgramsStatus::WrongSize);
  EXPECT_FALSE(factorLoaded);
  EXPECT_FALSE(camImported);
}

// A parameter file that holds no parameter, dropped on the VC2 window (the
// one line that opens them): the corrupt-file message, nothing loaded. A
// file of one parameter line still loads without a word.
TEST_F(HugeFileTest, AParameterFileWithoutParametersGetsTheCorruptFileMessage) {
  Start(1, 2);
  struct Case {
    const char* what;
    std::string bytes;
    bool refused;
  } cases[] = {
      {"empty", "", true},
      {"line ends only", "\r\n\r\n\n", true},
      {"NULs only", std::string(4096, '\0'), true},
      {"one line of text", "Parametri del drive\r\n", true},
      {"one line of text without its end", "Parametri del drive", true},
      {"a parameter line with a NUL", std::string("2000,1000\r\n\0\r\n", 14), true},
      {"one parameter line", "1,0\r\n", false},
  };
  const UnicodeString path = home_ + L"/p.cdi";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteWholeFile(path, c.bytes.data(), c.bytes.size()));
    UiTest::MessageBoxRecorder boxes;
    int windows = 0;
    UiTest::ModalAnswerer close([&](TForm& f) {
      ++windows;
      f.ModalResult = mrOk;
    });
    UiTest::DropFiles(Frame(), {path});
    UiTest::ProcessMessages();
    EXPECT_EQ(windows, 1);
    const std::vector<UnicodeString> texts = boxes.Texts();
    if (c.refused) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], kCorrupt);
    } else {
      for (const UnicodeString& t : texts) EXPECT_NE(t, kCorrupt);
    }
  }
}

// Memory running out in a window's handler (what a 40 GiB read did): the
// user reads the program's words in the user's language, never the
// library's "std::bad_alloc.".
TEST_F(HugeFileTest, AFaultWithoutWordsOfTheProgramsOwnIsToldInTheUsersLanguage) {
  Start(1, 2);
  auto* b = NewChild<TButton>(form_);
  b->OnClick = [](TObject*) { throw std::bad_alloc(); };
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(b);
  UiTest::ProcessMessages();
  EXPECT_EQ(boxes.Texts(), std::vector<UnicodeString>{L"Operazione non riuscita!"});
}

}  // namespace
