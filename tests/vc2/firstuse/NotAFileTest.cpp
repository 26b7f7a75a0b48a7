// What is no file but is named like a data file (a folder, a named pipe, a
// device), reached as a user reaches a data file: dropped on the main
// window of the VC2 and the AFE line (a firmware container before any
// password is asked), dropped on the offline drive window, chosen in the
// VC1 line's open dialog; chosen in a window's own open dialog (the offline
// drive window's and the firmware window's on each line, the offline motor
// window's on the VC1 and VC2 lines, the parameter
// dictionary's and the capture viewer's, the cam editor's
// open and text import, the oscilloscope's settings and captures on each
// line, the factor pages, the EEPROM checksum window each line's drive
// opens);
// or lying in the data folder when the
// program starts (a dictionary, the service access file). It gets the
// message a bad file of that kind gets, once, as a file that cannot be read
// does; nothing is loaded from it, nothing written over it, and the window
// never waits in it (a pipe opened for reading waits for a writer:
// NamedPipe.h lets such a reader go and tells).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "cam/Vc2camx.h"
#include "core/ServiceAccess.h"
#include "platform/sys/WholeFile.h"
#include "core/forms/E2pForms.h"
#include "pages/FactorPage.h"
#include "tests/support/DialogNames.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/vc2/firstuse/FileReach.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "vc1/tools/Vc1E2pForms.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"

namespace {

using filereach::Reach;
using filereach::Way;

enum class NotAFile { Folder, Pipe, Device };

const wchar_t* const kCorrupt = L"Dati Corrotti oppure File non valido !";
const wchar_t* const kScopeFile = L"File Dati Errato!!";
const wchar_t* const kAccessFile = L"File di accesso di servizio non letto, valgono le password di fabbrica: ";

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
    {1, Way::OfflineWindowOpen, L"x.ivt", kCorrupt},
    {3, Way::OfflineWindowOpen, L"x.ivt", kCorrupt},
    {0, Way::OfflineWindowOpen, L"x.ivt", kCorrupt},
    {1, Way::MotorWindowOpen, L"x.mot", kCorrupt},
    {0, Way::MotorWindowOpen, L"x.mot", kCorrupt},
    {3, Way::FirmwareWindow, L"x.mot", kCorrupt},
    {0, Way::FirmwareWindow, L"x.mot", kCorrupt},
    {1, Way::ParameterWindowOpen, L"x.cdi", L"Impossibile leggere il file: "},
    {1, Way::ViewerOpen, L"x.dmg", kScopeFile},
    {1, Way::CamEditorOpen, L"x.cam", kCorrupt},
    {1, Way::CamEditorImport, L"x.txt", kCorrupt},
    {1, Way::ScopeSettings, L"x.scf", kScopeFile},
    {3, Way::ScopeSettings, L"x.scf", kScopeFile},
    {0, Way::ScopeSettings, L"x.scf", kScopeFile},
    {1, Way::ScopeCapture, L"x.dmg", kScopeFile},
    {3, Way::ScopeCapture, L"x.dmg", kScopeFile},
    {0, Way::ScopeCapture, L"x.dmg", kScopeFile},
    {1, Way::FactorPage, L"x.ftl", kCorrupt},
    {0, Way::FactorPage, L"x.ftl", kCorrupt},
    {1, Way::EepromWindow, L"x.ivt", kCorrupt},
    {3, Way::EepromWindow, L"x.ivt", kCorrupt},
    {0, Way::EepromWindow, L"x.ivt", kCorrupt},
    {1, Way::ProgramStart, L"dict/x.dict", L"dict/x.dict: cannot be read"},
    {1, Way::ProgramStart, L"service_access.cfg", kAccessFile},
};

// The ways of a window's own dialog, reached with the line's drive
// connected.
bool WithDrive(Way w) {
  return w == Way::CamEditorOpen || w == Way::CamEditorImport || w == Way::ScopeSettings || w == Way::ScopeCapture ||
         w == Way::FactorPage || w == Way::EepromWindow;
}

class NotAFileTest : public ProgramWalkTest, public ::testing::WithParamInterface<std::tuple<Reach, NotAFile>> {
 protected:
  // The line c names, connected to its drive (the VC2 and VC1 drives under
  // Modbus for a factor page, the VC2 drive under I/O for the cam page).
  bool ConnectFor(const Reach& c) {
    const uint16_t source = c.How == Way::FactorPage ? 1 : 0;
    switch (c.DeviceType) {
      case 0: {
        // A drive that reports its size: its EEPROM window loads a file
        // without a size chosen first.
        simvc1::Vc1Identity id;
        id.flags = 0x02;
        return ConnectVc1(source, id);
      }
      case 1: return ConnectUsb([source](TSimVc2Drive& d) { d.SetImageU16(90, source); });
      default: return ConnectAfe();
    }
  }
  // The line's page of class Page from its tree entry; null when its tree
  // has none.
  template <class Page>
  Page* ShowPage() {
    TTreeView* tree = nullptr;
    TScrollBox* host = nullptr;
    if (auto* vc2 = dynamic_cast<TVC2FrameMain*>(form_->ExistingFrame())) {
      tree = vc2->TreeView_menu;
      host = vc2->ScrollBox_Menu;
    } else if (auto* shell = dynamic_cast<TMainFrameShell*>(form_->ExistingFrame())) {
      tree = shell->TreeView_menu;
      host = shell->ScrollBox_Menu;
    }
    if (!tree || !host) return nullptr;
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (TTreeNode* n : nodes) {
      UiTest::SelectTreeNode(tree, n);
      UiTest::ProcessMessages();
      for (int k = 0; k < host->ControlCount(); ++k)
        if (auto* page = dynamic_cast<Page*>(host->GetControls(k)); page && page->Visible()) return page;
    }
    return nullptr;
  }
  // The drive's status reports its EEPROM checksum error (VC2 and AFE bit
  // 0 of the alarm word, VC1 bit 0 of its own) or no more.
  void EepromError(uint8_t deviceType, bool on) {
    if (deviceType == 0) {
      simvc1::Vc1Status status;
      status.alarmWord = on ? 1u : 0u;
      vc1Sim_->SetStatus(status);
    } else {
      sim_->SetAlarmWord(on ? 1u : 0u);
    }
  }
  // `path` chosen in the dialog of the window c names; the modal windows
  // that opened.
  int ReachInWindow(const Reach& c, const UnicodeString& path) {
    std::deque<UnicodeString> names;
    std::vector<UnicodeString> titles;
    const UiTest::DialogHook previous = UiTest::SetDialogHook(nullptr);
    AnswerDialogsFrom(names, titles);
    int windows = 0;
    auto choose = [&](TControl* opener) {
      names.push_back(path);
      UiTest::Click(opener);
      UiTest::ProcessMessages();
      EXPECT_TRUE(names.empty()) << "the window's dialog was not asked";
      names.clear();
    };
    switch (c.How) {
      case Way::CamEditorOpen:
      case Way::CamEditorImport: {
        TVC2Frame_mdb_cam* page = ShowPage<TVC2Frame_mdb_cam>();
        if (!page) {
          ADD_FAILURE() << "no cam page";
          break;
        }
        UiTest::ModalAnswerer editor([&](TForm& f) {
          ++windows;
          auto* w = dynamic_cast<TVC2Form_Camx*>(&f);
          if (w && c.How == Way::CamEditorOpen) {
            choose(w->BitBtn_open);
          } else if (w) {
            // The import is the developer's, from the File menu.
            names.push_back(path);
            UiTest::ClickMenu(w->Menu_Importa);
            UiTest::ProcessMessages();
            EXPECT_TRUE(names.empty()) << "the import's dialog was not asked";
            names.clear();
          }
          f.ModalResult = mrCancel;
        });
        UiTest::Click(page->BitBtn_cam_table);
        UiTest::ProcessMessages();
        break;
      }
      case Way::ScopeSettings:
      case Way::ScopeCapture: {
        TBitBtn* button = c.DeviceType == 0   ? VC1FrameMain->BitBtn_oscx
                          : c.DeviceType == 1 ? Frame()->BitBtn_oscx
                                              : AfeFrameMain->BitBtn_oscx;
        UiTest::Click(button);
        UiTest::ProcessMessages();
        if (!Form_Oscx || !Form_Oscx->Visible()) {
          ADD_FAILURE() << "no oscilloscope";
          break;
        }
        // A viewer opened on the capture is counted and closed.
        UiTest::ModalAnswerer viewer([&](TForm& f) {
          ++windows;
          f.ModalResult = mrCancel;
        });
        names.push_back(path);
        if (c.How == Way::ScopeSettings)
          UiTest::ClickMenu(Form_Oscx->Menu_ConfigLoad);
        else
          UiTest::Click(Form_Oscx->BitBtn_open);
        UiTest::ProcessMessages();
        EXPECT_TRUE(names.empty()) << "the oscilloscope's dialog was not asked";
        OscxCloseWindow();
        UiTest::ProcessMessages();
        break;
      }
      case Way::FactorPage: {
        TFactorPageFrame* page = ShowPage<TFactorPageFrame>();
        if (!page) {
          ADD_FAILURE() << "no factor page";
          break;
        }
        choose(page->BitBtn_open);
        break;
      }
      case Way::EepromWindow: {
        bool seen = false;
        UiTest::ModalAnswerer window([&](TForm& f) {
          ++windows;
          if (!seen) {
            seen = true;
            TBitBtn* load = nullptr;
            if (auto* w = dynamic_cast<TE2pChecksumForm*>(&f)) load = w->BitBtn_load_dati_drive;
            if (auto* w = dynamic_cast<TVC1Form_e2p_chks*>(&f)) load = w->BitBtn_load_dati_drive;
            if (load)
              choose(load);
            else
              ADD_FAILURE() << "no EEPROM window: " << WideToUtf8(f.Name());
          }
          EepromError(c.DeviceType, false);
          f.ModalResult = mrCancel;
        });
        EepromError(c.DeviceType, true);
        PumpUntil([&] { return seen; }, 10000);
        UiTest::ProcessMessages();
        EXPECT_TRUE(seen) << "the drive's status opened no EEPROM window";
        break;
      }
      default: break;
    }
    UiTest::SetDialogHook(previous);
    return windows;
  }
};

TEST_P(NotAFileTest, GetsTheBadFileMessageAndNeverHangsTheWindow) {
  const Reach& c = std::get<0>(GetParam());
  const NotAFile what = std::get<1>(GetParam());
  if (WithDrive(c.How))
    ASSERT_TRUE(ConnectFor(c));
  else if (c.How == Way::ProgramStart)
    ;  // the program starts once the thing lies in its data folder
  else if (c.How == Way::ParameterWindowOpen)
    Start(1, 2, L"-Y");  // the developer switch shows the dictionary's menu item
  else if (c.DeviceType == 1)
    Start(1, 2);
  else
    ASSERT_TRUE(SwitchLine(c.DeviceType));
  const UnicodeString path = home_ + L"/" + c.Name;
  ASSERT_TRUE(ForceDirectories(ExtractFileDir(path)));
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
  int windows = 0;
  if (WithDrive(c.How)) {
    windows = ReachInWindow(c, path);
  } else if (c.How == Way::ProgramStart) {
    Start(1, 2);
  } else {
    windows = filereach::ReachFile(form_, c, path, path);
  }

  if (pipe) {
    EXPECT_FALSE(pipe->ReaderWasStuck()) << "the window waited in the pipe";
  }
  filereach::ExpectTheMessageOnce(boxes.Texts(), c.Message, path);
  EXPECT_LE(windows, 1);
  const UnicodeString name = c.Name;
  if (name.substr(name.size() - 4) == L".cdx" || name.substr(name.size() - 4) == L".CDX") {
    EXPECT_EQ(windows, 0) << "a password asked, or the firmware window opened, for what is no file";
  }
  if (name.substr(name.size() - 4) == L".dmg" && c.How != Way::ViewerOpen) {
    EXPECT_EQ(windows, 0) << "the capture viewer opened behind the message";
  }
  // The data folder's own files are told once at start, the file named.
  if (c.How == Way::ProgramStart) {
    EXPECT_NE(form_, nullptr);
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

namespace {

class AccessFileAtStart : public ProgramWalkTest {};

// An access file its user cannot read: the start says once that the
// factory passwords apply, naming the file; the site's own password does
// not open, the factory one does, and the file stays as it was.
TEST_F(AccessFileAtStart, AFileItsUserCannotReadIsToldOnceAndLeftAsItWas) {
  if (!ordinaryuser::RunAsOrdinaryUser()) return;
  const UnicodeString path = home_ + L"/" + kServiceAccessFileName;
  ASSERT_TRUE(ForceDirectories(home_));
  const uint8_t salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const std::string text = ServiceKeyLine(SERVICE_KEY_SETUP, L"SiteOwn1", salt) + "\n";
  ASSERT_TRUE(WriteWholeFile(path, text.data(), text.size()));
  ASSERT_EQ(::chmod(WideToUtf8(path).c_str(), 0), 0);
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2);
  filereach::ExpectTheMessageOnce(boxes.Texts(), kAccessFile, path);
  EXPECT_TRUE(ServicePasswordMatches(SERVICE_KEY_SETUP, L"QWM7286"));
  EXPECT_FALSE(ServicePasswordMatches(SERVICE_KEY_SETUP, L"SiteOwn1"));
  ASSERT_EQ(::chmod(WideToUtf8(path).c_str(), 0600), 0);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(ReadWholeFile(path, kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), text);
}

}  // namespace
