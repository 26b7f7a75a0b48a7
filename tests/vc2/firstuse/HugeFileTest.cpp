// A file far beyond what its kind's format allows (a sparse 40 GiB file,
// taking no disk), reached as a user reaches a file of that kind: dropped on
// the main window of the VC2 and the AFE line, dropped on the offline drive
// window, chosen in the drive-file menu's dialog, chosen in a firmware
// window; and the files the program reads by itself (dictionary, service
// access, firmware keys, boot programs, the developer's CAN trace) read
// where the program reads them.
// Each gets its kind's message once, at once (the bound is generous: it
// guards a freeze of minutes), and the program's memory stays as it was:
// the file is refused unread. Then the parameter files that hold no
// parameter (empty, NULs only, one line of anything else) get the corrupt
// file message instead of an empty window without a word.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "cam/CamFile.h"
#include "core/DevUserDict.h"
#include "core/Factor.h"
#include "flash/FirmwareKeys.h"
#include "flash/ShBoot.h"
#include "scope/Oscx/OscxFiles.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/support/HugeFile.h"
#include "tests/support/NewChild.h"
#include "tests/vc2/firstuse/FileReach.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

using filereach::Reach;
using filereach::Way;

// A null Message: the key file's message for a malformed file.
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
  void ExpectOneMessageAtOnce(const std::function<void()>& reach, const UnicodeString& want,
                              const UnicodeString& path) {
    UiTest::MessageBoxRecorder boxes;
    const int64_t before = hugefile::ResidentBytes();
    const Clock::time_point start = Clock::now();
    reach();
    const Clock::duration took = Clock::now() - start;
    const int64_t grown = hugefile::ResidentBytes() - before;
    filereach::ExpectTheMessageOnce(boxes.Texts(), want, path);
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
  uint8_t* const image = filereach::LineImage(c.DeviceType);
  const uint8_t firstImageByte = image[0];

  const UnicodeString want = keyFile ? FirmwareKeyFileMessage(KeyFileStatus::Malformed, path) : c.Message;
  int windows = 0;
  ExpectOneMessageAtOnce([&] { windows = filereach::ReachFile(form_, c, path, chosen); }, want, path);
  EXPECT_LE(windows, 1);
  if (std::wstring(c.Name).ends_with(L".dmg")) {
    EXPECT_EQ(windows, 0) << "the capture viewer opened behind the message";
  }
  // No offline editor opened on data of its own.
  EXPECT_EQ(image[0], firstImageByte);
  std::filesystem::remove(WideToUtf8(path));
  if (keyFile) std::filesystem::remove(WideToUtf8(chosen));
}

INSTANTIATE_TEST_SUITE_P(EveryReach, HugeFileReachTest, ::testing::ValuesIn(kReaches),
                         [](const ::testing::TestParamInfo<Reach>& info) { return filereach::ReachName(info.param); });

// The files read where the program reads them by itself (the service
// access file at the program's start, its factory passwords then told),
// the developer's CAN trace its button converts, and the files a window's
// own button reads after its dialog (oscilloscope settings, factor file,
// cam text): each refused unread with its kind's message.
TEST_F(HugeFileTest, FilesTheProgramReadsByItselfAreRefusedUnread) {
  // The developer switch shows the CAN trace's button.
  Start(1, 2, L"-Y");
  struct Kind {
    const char* file;
    std::function<void(const UnicodeString& path)> read;
    UnicodeString message;  // empty: none
  };
  ShProgramsStatus boot = ShProgramsStatus::Ok;
  bool factorLoaded = true, camImported = true;
  const std::vector<Kind> kinds = {
      {"dict/big.dict", [](const UnicodeString&) { DevLoadUserTables(GetAppHomeFolder()); },
       L"dict/big.dict: larger than any dictionary"},
      {"service_access.cfg", [&](const UnicodeString&) { Start(1, 2, L"-Y"); },
       L"File di accesso di servizio non letto, valgono le password di fabbrica: "},
      {"can_trace.txt", [&](const UnicodeString&) { UiTest::Click(Frame()->BitBtn_F2); },
       L"File più grande di qualsiasi traccia CAN, non convertito: "},
      {"vc1_boot_program.bin",
       [&](const UnicodeString&) {
         UnicodeString problem;
         boot = ShBootLoadPrograms(problem);
       },
       L""},
      {"x.scf", [](const UnicodeString& p) { OscxLoadConfigFile(p); }, kScopeFile},
      {"x.ftl",
       [&](const UnicodeString& p) {
         FactorAppRecord r{};
         factorLoaded = LoadFactorFile(p, r);
       },
       kCorrupt},
      {"x.txt",
       [&](const UnicodeString& p) {
         std::vector<uint8_t> buffer(1 << 16);
         camImported = ImportCamText(p, buffer.data());
       },
       kCorrupt},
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
      ExpectOneMessageAtOnce([&] { k.read(path); }, k.message, path);
    }
    std::filesystem::remove(WideToUtf8(path));
  }
  EXPECT_FALSE(FileExists(home_ + L"/can_trace_conv.txt")) << "a table was written from the refused trace";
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
