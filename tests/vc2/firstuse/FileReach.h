// The ways a user reaches a file of a kind, for the tests that hand the
// program what is no good file of that kind: dropped on the main window of
// the VC2 and the AFE line, dropped on the offline drive window its
// default-data button opens or chosen in that window's open dialog or in
// the offline motor window's, chosen in the drive-file menu's dialog, or
// chosen in the load or open dialog of the firmware window, the parameter
// dictionary or the capture viewer. A window the reach opens (the offline
// window, the capture viewer, the parameter dictionary, the firmware
// window) is closed once it has shown what it shows.
//
// Header-only, used on the test's thread with the program started.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/Globvar.h"
#include "core/forms/FormxMain.h"
#include "core/forms/OfflineDataForm.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "flash/forms/VC1FlashSH7047.h"
#include "platform/ui/UiTest.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "tests/support/DialogNames.h"
#include "vc1/files/Vc1load_motor.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc2/files/Form_DrvDizObj.h"
#include "vc2/main/VC2FrmMain.h"

namespace filereach {

enum class Way {
  DropOnFrame,          // dropped on the line's main window
  DropOnOfflineWindow,  // dropped on the offline drive window its default-data button opens
  OfflineWindowOpen,    // the same window: its open button's dialog answered
  MotorWindowOpen,      // the offline motor window its motor-default button opens: its open button's dialog
  OpenFromMenu,         // the main menu's drive-file item, its dialog answered
  FirmwareWindow,       // the firmware window from the menu, its load button's dialog answered
  ParameterWindowOpen,  // the parameter dictionary from the menu: its open button's dialog answered
  ViewerOpen,           // the capture viewer from the frame's button: its open button's dialog answered
  // A window's own open dialog, answered (the test that has the drive
  // reaches these itself):
  CamEditorOpen,      // the cam editor from the cam page's button: its open button
  CamEditorImport,    // the same: its text import
  ScopeSettings,      // the oscilloscope from the frame's button: its settings load
  ScopeCapture,       // the same: its open button, a capture for the viewer
  FactorPage,         // a factor page from its tree entry: its open button
  EepromWindow,       // the EEPROM checksum window the drive's status opens: its drive-data load
  ProgramStart,       // read by the program itself at its start (in the data folder)
};

struct Reach {
  uint8_t DeviceType;  // 0: the VC1 line, 1: VC2, 3: the AFE line, through the line switch
  Way How;
  const wchar_t* Name;
  const wchar_t* Message;  // the whole message, or its start when it names the file after it
};

inline void PrintTo(const Reach& c, std::ostream* os) { *os << int{c.DeviceType} << " " << WideToUtf8(c.Name); }

// "Vc2_Dropped_x_ivt".
inline std::string ReachName(const Reach& r) {
  std::string name = WideToUtf8(r.Name);
  std::replace(name.begin(), name.end(), '.', '_');
  const char* line = r.DeviceType == 0 ? "Vc1_" : r.DeviceType == 1 ? "Vc2_" : "Afe_";
  static const char* const kWays[] = {"Dropped_",      "DroppedOnOffline_", "OfflineOpened_", "MotorOpened_", "Opened_",
                                      "Firmware_",     "ParametersOpened_", "ViewerOpened_",     "CamOpened_",        "CamImported_",   "ScopeLoaded_",
                                      "ScopeOpened_",  "FactorOpened_",     "EepromLoaded_",  "AtStart_"};
  std::replace(name.begin(), name.end(), '/', '_');
  return std::string(line) + kWays[static_cast<int>(r.How)] + name;
}

// The live image of the offline windows' line, to see that no offline
// editor opened on data of its own.
inline uint8_t* LineImage(uint8_t deviceType) {
  return deviceType == 0 ? _VC1.DriveImage[1] : deviceType == 1 ? _VC2.DriveImage[1] : _AFE.DriveImage[1];
}

// Reaches `path` as c says through the main form `form` (the firmware
// window is given `chosen`, the offline window and the others `path`) and
// returns how many windows opened.
inline int ReachFile(TFormMain* form, const Reach& c, const UnicodeString& path, const UnicodeString& chosen) {
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> titles;
  const UiTest::DialogHook previous = UiTest::SetDialogHook(nullptr);
  AnswerDialogsFrom(names, titles);
  int windows = 0;
  {
    UiTest::ModalAnswerer close([&](TForm& f) {
      ++windows;
      if (c.How == Way::DropOnOfflineWindow && windows == 1) {
        EXPECT_NE(dynamic_cast<TOfflineDataForm*>(&f), nullptr);
        UiTest::DropFiles(&f, {path});
        UiTest::ProcessMessages();
      }
      if ((c.How == Way::ParameterWindowOpen || c.How == Way::ViewerOpen) && windows == 1) {
        TBitBtn* open = nullptr;
        if (auto* w = dynamic_cast<TForm_DrvDizObj*>(&f)) open = w->BitBtn3;
        if (auto* w = dynamic_cast<TForm_Oscx_load_dat*>(&f)) open = w->BitBtn_open;
        EXPECT_NE(open, nullptr) << "no parameter window or viewer";
        if (open) {
          names.push_back(path);
          UiTest::Click(open);
          UiTest::ProcessMessages();
          EXPECT_TRUE(names.empty()) << "the window's dialog was not asked";
        }
      }
      if ((c.How == Way::OfflineWindowOpen || c.How == Way::MotorWindowOpen) && windows == 1) {
        TBitBtn* open = nullptr;
        if (auto* w = dynamic_cast<TOfflineDataForm*>(&f)) open = w->BitBtn_open;
        if (auto* w = dynamic_cast<TVC1Form_load_motor*>(&f)) open = w->BitBtn_load_dati_motor;
        EXPECT_NE(open, nullptr) << "no offline window";
        if (open) {
          names.push_back(path);
          UiTest::Click(open);
          UiTest::ProcessMessages();
          EXPECT_TRUE(names.empty()) << "the offline window's dialog was not asked";
        }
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
    switch (c.How) {
      case Way::DropOnFrame:
        UiTest::DropFiles(c.DeviceType == 1 ? static_cast<TWinControl*>(VC2FrameMain) : AfeFrameMain, {path});
        break;
      case Way::DropOnOfflineWindow:
      case Way::OfflineWindowOpen:
        UiTest::Click(c.DeviceType == 0   ? VC1FrameMain->BitBtn_open_dati_drive_def
                      : c.DeviceType == 1 ? VC2FrameMain->BitBtn_open_dati_drive_def
                                          : AfeFrameMain->BitBtn_open_dati_afe_def);
        break;
      case Way::OpenFromMenu:
        names.push_back(path);
        UiTest::ClickMenu(form->Menu_Carica_Drive);
        EXPECT_TRUE(names.empty()) << "the file dialog was not asked";
        break;
      case Way::FirmwareWindow: UiTest::ClickMenu(form->Menu_FlashWrite); break;
      case Way::MotorWindowOpen:
        UiTest::Click(c.DeviceType == 0 ? VC1FrameMain->BitBtn_open_dati_motor_def
                                        : VC2FrameMain->BitBtn_open_dati_motor_def);
        break;
      case Way::ParameterWindowOpen: UiTest::ClickMenu(form->Menu_Parametridafile); break;
      case Way::ViewerOpen: UiTest::Click(VC2FrameMain->BitBtn_oscx_open); break;
      default: ADD_FAILURE() << "a window's own dialog is reached by the test that has its drive"; break;
    }
    UiTest::ProcessMessages();
  }
  if (c.How == Way::OfflineWindowOpen || c.How == Way::MotorWindowOpen || c.How == Way::FirmwareWindow || c.How == Way::ParameterWindowOpen ||
      c.How == Way::ViewerOpen) {
    EXPECT_GE(windows, 1) << "the window whose dialog is asked did not open";
  }
  UiTest::SetDialogHook(previous);
  return windows;
}

// The message boxes shown: `want` once and nothing else. A message that
// ends in a blank names the file after it.
inline void ExpectTheMessageOnce(const std::vector<UnicodeString>& texts, const UnicodeString& want,
                                 const UnicodeString& path) {
  const bool namesTheFile = !want.empty() && want.back() == L' ';
  const auto shown = std::count_if(texts.begin(), texts.end(),
                                   [&](const UnicodeString& t) { return namesTheFile ? t == want + path : t == want; });
  std::string all;
  for (const UnicodeString& t : texts) all += "\n  " + WideToUtf8(t);
  EXPECT_EQ(shown, 1) << "messages:" << all;
  EXPECT_EQ(texts.size(), 1u) << "messages:" << all;
}

}  // namespace filereach
