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
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "tests/support/NamedPipe.h"
#include "tests/vc2/firstuse/FileReach.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

using filereach::Reach;
using filereach::Way;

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
  uint8_t* const image = filereach::LineImage(c.DeviceType);
  const uint8_t firstImageByte = image[0];

  UiTest::MessageBoxRecorder boxes;
  const int windows = filereach::ReachFile(form_, c, path, path);

  if (pipe) {
    EXPECT_FALSE(pipe->ReaderWasStuck()) << "the window waited in the pipe";
  }
  filereach::ExpectTheMessageOnce(boxes.Texts(), c.Message, path);
  EXPECT_LE(windows, 1);
  const UnicodeString name = c.Name;
  if (name.substr(name.size() - 4) == L".cdx" || name.substr(name.size() - 4) == L".CDX") {
    EXPECT_EQ(windows, 0) << "a password asked, or the firmware window opened, for what is no file";
  }
  if (name.substr(name.size() - 4) == L".dmg") {
    EXPECT_EQ(windows, 0) << "the capture viewer opened behind the message";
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
                           const NotAFile w = std::get<1>(info.param);
                           return filereach::ReachName(std::get<0>(info.param)) +
                                  (w == NotAFile::Folder ? "_Folder"
                                   : w == NotAFile::Pipe ? "_Pipe"
                                                         : "_Device");
                         });

}  // namespace
