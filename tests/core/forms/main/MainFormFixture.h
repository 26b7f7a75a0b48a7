// A main form for each test, created as the program creates it (OnCreate,
// then shown) after the program's start-up wiring, on frames that record
// what the main form asks of them (they replace the lines' frames).
// Settings and the service-access file live in the test's private home.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/ServiceAccess.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "platform/sys/Files.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support_wiring/MainFormHost.h"
#include "tests/support_wiring/ProgramServices.h"

// What the fake frames were asked, in order ("start", "shutdown", ...),
// and how they answer the close query.
struct FrameLog {
  std::vector<std::string> Calls;
  int CanCloseAnswer = 2;
  unsigned LastLanguage = 99;
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : Calls) n += c == call;
    return n;
  }
};
inline FrameLog& Log() {
  static FrameLog log;
  return log;
}

class TFakeFrame : public TMainFrame {
 public:
  TFakeFrame(TComponent* owner, MainFrameLine line) : TMainFrame(owner), Line(line) { Align = alClient; }
  ~TFakeFrame() override { Log().Calls.push_back("destroyed"); }
  MainFrameLine Line;
  void FrameStart() override {
    Log().Calls.push_back("start" + std::to_string(Line));
    FormMain->SetMenuLanguage(UiLang());
  }
  void FrameShutdown() override { Log().Calls.push_back("shutdown"); }
  int FrameCanClose() override {
    Log().Calls.push_back("canclose");
    if (Log().CanCloseAnswer == 2) FrameShutdown();
    return Log().CanCloseAnswer;
  }
  void FrameLanguage(unsigned lang) override {
    Log().Calls.push_back("language");
    Log().LastLanguage = lang;
    FormMain->SetMenuLanguage(lang);
  }
  void FrameModelChanged() override { Log().Calls.push_back("model"); }
  void FrameReloadPage() override { Log().Calls.push_back("reload"); }
  void FrameRevealServiceFolder() override { Log().Calls.push_back("reveal"); }
  void FrameShowServicePanels() override { Log().Calls.push_back("panels"); }
  void FrameResetAnalogRefBlock() override { Log().Calls.push_back("analogref"); }
  void FrameShowParameterDictionary() override { Log().Calls.push_back("dictionary"); }
  void MenuLoadMotor(TObject*) override { Log().Calls.push_back("loadmotor"); }
  void MenuLoadDrive(TObject*) override { Log().Calls.push_back("loaddrive"); }
};

inline TMainFrame* NewFakeVc1(TComponent* o) { return new TFakeFrame(o, LINE_VC1); }
inline TMainFrame* NewFakeVc2(TComponent* o) { return new TFakeFrame(o, LINE_VC2); }
inline TMainFrame* NewFakeAfe(TComponent* o) { return new TFakeFrame(o, LINE_AFE); }

class MainFormTest : public MainFormHostTest {
 protected:
  void SetUp() override {
    MainFormHostTest::SetUp();
    DeleteFileW(home_ + L"/" + kServiceAccessFileName);
    Log() = FrameLog{};
    RegisterMainFrame(LINE_VC1, &NewFakeVc1);
    RegisterMainFrame(LINE_VC2, &NewFakeVc2);
    RegisterMainFrame(LINE_AFE, &NewFakeAfe);
    _VxCm.CommandLine = L"-W";  // no splash unless a test asks for it
    StoreSettings(0, 1);
  }
  void TearDown() override {
    DeleteMainForm();
    wiring_.reset();
    ServiceAccessDefaults();
    GlobvarDone();
  }

  UnicodeString SettingsPath() const { return home_ + L"/set_dat.dat"; }

  // A settings file with this language and product line (defaults otherwise).
  void StoreSettings(uint8_t language, uint8_t deviceType) {
    LoadSettings();
    Settings.UiLanguage = language;
    Settings.DeviceType = deviceType;
    ASSERT_TRUE(SaveSettings());
  }

  std::vector<uint8_t> SettingsBytes() const {
    std::vector<uint8_t> b;
    ReadWholeFile(SettingsPath(), b);
    return b;
  }

  // Created as the program does: OnCreate, then shown (which switches).
  TFormMain* Start() { return CreateMainForm(); }
};

// Every item of a menu tree, depth first.
inline void CollectItems(TMenuItem* item, std::vector<TMenuItem*>& out) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* c = item->GetItems(i);
    out.push_back(c);
    CollectItems(c, out);
  }
}
