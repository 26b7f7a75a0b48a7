// A folder named like a data file, dropped on the main window of the VC2 and
// the AFE line: it gets the message a bad file of that kind gets, once, as
// a file that cannot be read does; nothing is loaded from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "afe/main/AfeFrmMain.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

struct DropCase {
  uint8_t DeviceType;  // 1: the VC2 line; 3: the AFE line, through the line switch
  const wchar_t* Name;
  const wchar_t* Message;  // the whole message, or its start when it names the file after it
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << int{c.DeviceType} << " " << WideToUtf8(c.Name); }

const wchar_t* const kCorrupt = L"Dati Corrotti oppure File non valido !";
const wchar_t* const kScopeFile = L"File Dati Errato!!";

const DropCase kDrops[] = {
    {1, L"x.ivt", kCorrupt},
    {1, L"x.MOT", kCorrupt},
    {1, L"x.dmg", kScopeFile},
    {1, L"x.cdi", L"Impossibile leggere il file: "},
    {3, L"x.ivt", kCorrupt},
    {3, L"x.dmg", kScopeFile},
};

class DroppedFolderTest : public ProgramWalkTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedFolderTest, AFolderNamedLikeADataFileGetsTheBadFileMessage) {
  const DropCase& c = GetParam();
  if (c.DeviceType == 1)
    Start(1, 2);
  else
    ASSERT_TRUE(SwitchLine(c.DeviceType));
  TWinControl* frame = c.DeviceType == 1 ? static_cast<TWinControl*>(Frame()) : AfeFrameMain;
  ASSERT_NE(frame, nullptr);
  const UnicodeString folder = home_ + L"/" + c.Name;
  ASSERT_TRUE(ForceDirectories(folder));
  const uint8_t firstImageByte = c.DeviceType == 1 ? _VC2.DriveImage[1][0] : _AFE.DriveImage[1][0];

  UiTest::MessageBoxRecorder boxes;
  // A window the kind opens (the capture viewer, the parameter dictionary)
  // shows its message and is closed.
  int windows = 0;
  UiTest::ModalAnswerer close([&](TForm& f) {
    ++windows;
    f.ModalResult = mrOk;
  });
  UiTest::DropFiles(frame, {folder});
  UiTest::ProcessMessages();

  const std::vector<UnicodeString> texts = boxes.Texts();
  const UnicodeString want = c.Message;
  const bool namesTheFile = want.back() == L' ';
  const auto shown = std::count_if(texts.begin(), texts.end(), [&](const UnicodeString& t) {
    return namesTheFile ? t == want + folder : t == want;
  });
  std::string all;
  for (const UnicodeString& t : texts) all += "\n  " + WideToUtf8(t);
  EXPECT_EQ(shown, 1) << "messages:" << all;
  EXPECT_EQ(texts.size(), 1u) << "messages:" << all;
  EXPECT_LE(windows, 1);
  // No offline editor opened on data of its own.
  EXPECT_EQ(c.DeviceType == 1 ? _VC2.DriveImage[1][0] : _AFE.DriveImage[1][0], firstImageByte);
  EXPECT_TRUE(DirectoryExists(folder));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DroppedFolderTest, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                           std::string name = WideToUtf8(info.param.Name);
                           std::replace(name.begin(), name.end(), '.', '_');
                           return std::string(info.param.DeviceType == 1 ? "Vc2_" : "Afe_") + name;
                         });

}  // namespace
