// What is no file but is named like a data file (a folder, a named pipe, a
// device), reached as a user reaches a data file: dropped on the main
// window of the VC2 and the AFE line (a firmware container before any
// password is asked), dropped on the offline drive window,
// chosen in the VC1 line's open dialog. It gets the message a bad file of
// that kind gets, once, as a file that cannot be read does; nothing is
// loaded from it, and the window never waits in it (a pipe opened for
// reading waits for a writer: NamedPipe.h lets such a reader go and tells).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "afe/main/AfeFrmMain.h"
#include "core/forms/OfflineDataForm.h"
#include "vc1/main/VC1FrmMain.h"
#include "tests/support/DialogNames.h"
#include "tests/support/NamedPipe.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

enum class Way {
  DropOnFrame,          // dropped on the line's main window
  DropOnOfflineWindow,  // dropped on the offline drive window its default-data button opens
  OpenFromMenu,         // the main menu's drive-file item, its dialog answered
};

struct Reach {
  uint8_t DeviceType;  // 0: the VC1 line, 1: VC2, 3: the AFE line, through the line switch
  Way How;
  const wchar_t* Name;
  const wchar_t* Message;  // the whole message, or its start when it names the file after it
};

void PrintTo(const Reach& c, std::ostream* os) { *os << int{c.DeviceType} << " " << WideToUtf8(c.Name); }

enum class NotAFile { Folder, Pipe, Device };

const wchar_t* const kCorrupt = L"Dati Corrotti oppure File non valido !";
const wchar_t* const kScopeFile = L"File Dati Errato!!";

const Reach kReaches[] = {
    {1, Way::DropOnFrame, L"x.ivt", kCorrupt},
    {1, Way::DropOnFrame, L"x.MOT", kCorrupt},
    {1, Way::DropOnFrame, L"x.dmg", kScopeFile},
    {1, Way::DropOnFrame, L"x.cdi", L"Impossibile leggere il file: "},
    {1, Way::DropOnFrame, L"x.cdx", kCorrupt},
    {1, Way::DropOnOfflineWindow, L"x.ivt", kCorrupt},
    {1, Way::OpenFromMenu, L"x.ivt", kCorrupt},
    {3, Way::DropOnFrame, L"x.ivt", kCorrupt},
    {3, Way::DropOnFrame, L"x.dmg", kScopeFile},
    {3, Way::DropOnFrame, L"x.CDX", kCorrupt},
    {3, Way::DropOnOfflineWindow, L"x.ivt", kCorrupt},
    {3, Way::OpenFromMenu, L"x.ivt", kCorrupt},
    {0, Way::DropOnOfflineWindow, L"x.ivt", kCorrupt},
    {0, Way::OpenFromMenu, L"x.ivt", kCorrupt},
};

class NotAFileTest : public ProgramWalkTest, public ::testing::WithParamInterface<std::tuple<Reach, NotAFile>> {};

TEST_P(NotAFileTest, GetsTheBadFileMessageAndNeverHangsTheWindow) {
  const Reach& c = std::get<0>(GetParam());
  const NotAFile what = std::get<1>(GetParam());
  if (c.DeviceType == 1)
    Start(1, 2);
  else
    ASSERT_TRUE(SwitchLine(c.DeviceType));
  const UnicodeString path = home_ + L"/" + c.Name;
  ASSERT_TRUE(ForceDirectories(home_));
  std::filesystem::remove_all(WideToUtf8(path));
  std::unique_ptr<NamedPipe> pipe;
  switch (what) {
    case NotAFile::Folder: ASSERT_TRUE(ForceDirectories(path)); break;
    case NotAFile::Pipe:
      pipe = std::make_unique<NamedPipe>(WideToUtf8(path));
      ASSERT_TRUE(pipe->Made());
      break;
    case NotAFile::Device:
      // A device is reached through a link here: making one takes rights.
      ASSERT_EQ(symlink("/dev/zero", WideToUtf8(path).c_str()), 0);
      break;
  }
  uint8_t* const image = c.DeviceType == 0   ? _VC1.DriveImage[1]
                         : c.DeviceType == 1 ? _VC2.DriveImage[1]
                                             : _AFE.DriveImage[1];
  const uint8_t firstImageByte = image[0];

  UiTest::MessageBoxRecorder boxes;
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> titles;
  AnswerDialogsFrom(names, titles);
  // A window the reach opens (the offline window, the capture viewer, the
  // parameter dictionary) shows its message and is closed; the offline
  // window takes the drop first.
  int windows = 0;
  UiTest::ModalAnswerer close([&](TForm& f) {
    ++windows;
    if (c.How == Way::DropOnOfflineWindow && windows == 1) {
      EXPECT_NE(dynamic_cast<TOfflineDataForm*>(&f), nullptr);
      UiTest::DropFiles(&f, {path});
      UiTest::ProcessMessages();
    }
    f.ModalResult = mrOk;
  });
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
  }
  UiTest::ProcessMessages();

  if (pipe) {
    EXPECT_FALSE(pipe->ReaderWasStuck()) << "the window waited in the pipe";
  }
  const std::vector<UnicodeString> texts = boxes.Texts();
  const UnicodeString want = c.Message;
  const bool namesTheFile = want.back() == L' ';
  const auto shown = std::count_if(texts.begin(), texts.end(),
                                   [&](const UnicodeString& t) { return namesTheFile ? t == want + path : t == want; });
  std::string all;
  for (const UnicodeString& t : texts) all += "\n  " + WideToUtf8(t);
  EXPECT_EQ(shown, 1) << "messages:" << all;
  EXPECT_EQ(texts.size(), 1u) << "messages:" << all;
  EXPECT_LE(windows, 1);
  const UnicodeString name = c.Name;
  if (name.substr(name.size() - 4) == L".cdx" || name.substr(name.size() - 4) == L".CDX") {
    EXPECT_EQ(windows, 0) << "a password asked, or the firmware window opened, for what is no file";
  }
  // No offline editor opened on data of its own.
  EXPECT_EQ(image[0], firstImageByte);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(WideToUtf8(path))));
  pipe.reset();
  std::filesystem::remove_all(WideToUtf8(path));
}

INSTANTIATE_TEST_SUITE_P(EveryReach, NotAFileTest,
                         ::testing::Combine(::testing::ValuesIn(kReaches),
                                            ::testing::Values(NotAFile::Folder, NotAFile::Pipe, NotAFile::Device)),
                         [](const ::testing::TestParamInfo<std::tuple<Reach, NotAFile>>& info) {
                           const Reach& r = std::get<0>(info.param);
                           std::string name = WideToUtf8(r.Name);
                           std::replace(name.begin(), name.end(), '.', '_');
                           const char* line = r.DeviceType == 0 ? "Vc1_" : r.DeviceType == 1 ? "Vc2_" : "Afe_";
                           const char* way = r.How == Way::DropOnFrame           ? "Dropped_"
                                             : r.How == Way::DropOnOfflineWindow ? "DroppedOnOffline_"
                                                                                 : "Opened_";
                           const NotAFile w = std::get<1>(info.param);
                           return std::string(line) + way + name +
                                  (w == NotAFile::Folder ? "_Folder"
                                   : w == NotAFile::Pipe ? "_Pipe"
                                                         : "_Device");
                         });

}  // namespace
