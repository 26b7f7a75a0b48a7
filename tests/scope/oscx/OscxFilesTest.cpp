// The oscilloscope window's files: saving the chart's capture as .dmg and
// .txt through the save dialog, and saving and loading the configuration
// as .scf with its refusals and the question for another drive model.
#include <gtest/gtest.h>

#include <deque>

#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx/OscxFiles.h"
#include "scope/core/OscCapture.h"
#include "scope/files/CaptureFiles.h"
#include "tests/scope/ScopeFixture.h"
#include "tests/support/Bytes.h"

using namespace scopetest;

namespace {

// Runs the window's save and load handlers with nobody at the screen. NextDialog installs a hook
// that answers file dialogs, and Answer stands in for message boxes, keeping each one in g_boxes
// and taking its replies from g_answers. SetUp puts the shared settings and the live configuration
// in a known state before it opens the window, because the tests read results back from those
// globals as well as from the written bytes. Call NextDialog before the handler that opens a
// dialog, and clear g_boxes before counting boxes again.
struct Box {
  UnicodeString Text;
  unsigned Flags;
};
std::vector<Box> g_boxes;
std::deque<int> g_answers;
// An empty queue answers OK, so a test queues a reply only where it wants something else. Replies
// are used up in the order they were queued.
int Answer(const UnicodeString& text, const UnicodeString&, unsigned flags) {
  g_boxes.push_back({text, flags});
  if (g_answers.empty()) return kIdOk;
  const int a = g_answers.front();
  g_answers.pop_front();
  return a;
}

// Everything but the model code stays zero; that code is what the tests look for at byte 4 of a
// saved file.
IdentityRecord Identity(uint8_t code) {
  IdentityRecord r{};
  r.FamilyCode = code;
  return r;
}

class OscxFiles : public ScopeTest {
 protected:
  // The window is opened last, so it starts from the defaults set above it. Language 0 gives the
  // Italian texts the tests compare with.
  void SetUp() override {
    ScopeTest::SetUp();
    UiTest::EnsureApplication();
    g_boxes.clear();
    g_answers.clear();
    g_MessageBoxHook = Answer;
    Settings.UiLanguage = 0;
    Settings.DeviceType = kDeviceVc2Usb;
    vc2_ = Identity(4);
    // The global points into this fixture, so TearDown has to clear it before the fixture is
    // destroyed.
    _VC2.CurrentIdentity = &vc2_;
    g_OscCapture = OscCaptureState{};
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    OscDefaultFftConfig(&_OscxVar.LiveFft);
    dir_ = GetAppHomeFolder() + L"/oscx-files";
    ForceDirectories(dir_);
    OscxShowWindow();
    w_ = Form_Oscx;
  }
  // The window closes while the message hook and the identity are still set; both are cleared only
  // afterwards.
  void TearDown() override {
    UiTest::SetDialogHook(nullptr);
    OscxCloseWindow();
    g_MessageBoxHook = nullptr;
    _VC2.CurrentIdentity = nullptr;
    ScopeTest::TearDown();
  }
  // The next file dialog answers OK with this name and filter (or Cancel).
  void NextDialog(const UnicodeString& name, int filter = 1, bool ok = true) {
    // The count starts again here, but the hook stays for every later dialog: one call can serve
    // several handlers, and dialogs_ then counts them together.
    dialogs_ = 0;
    UiTest::SetDialogHook([this, name, filter, ok](TCommonDialog& d) {
      ++dialogs_;
      // The save dialog passes this cast too; the save tests depend on that to get their file name
      // in.
      if (auto* o = dynamic_cast<TOpenDialog*>(&d)) {
        o->FileName = name;
        o->FilterIndex = filter;
      }
      return ok;
    });
  }
  // Channel 0 carries the sample's own index, so a sample read back from a file tells its position
  // in the sequence.
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      const double v[4] = {double(i), -double(i), 0.5 * i, 1.0};
      w_->Chart->TimeView->AddSample(v);
    }
  }
  // ASSERT macros need a void function, so a failed read is only recorded and the caller goes on
  // with what b holds. Callers that index into the result assert its size first.
  std::vector<uint8_t> ReadBack(const UnicodeString& path) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(ReadWholeFile(path, b));
    return b;
  }
  IdentityRecord vc2_{};
  UnicodeString dir_;
  TForm_Oscx* w_ = nullptr;
  int dialogs_ = 0;
};

// The hook would accept the dialog with a valid name, so a zero count and no file show that the
// sample check comes before the dialog.
TEST_F(OscxFiles, EmptyChartSaysSoWithoutADialog) {
  NextDialog(dir_ + L"/never.dmg");
  w_->BitBtn_saveClick(nullptr);
  EXPECT_EQ(dialogs_, 0);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].Text, L"Nessun dato da salvare!");
  EXPECT_FALSE(FileExists(dir_ + L"/never.dmg"));
}

// A chart whose ring went round once: the file holds what the chart shows,
// oldest first, and reads back the same.
TEST_F(OscxFiles, WrappedChartSavesAsDmgAndReadsBack) {
  Settings.DeviceType = kDeviceAfe;  // AFE: the VC2 model code is stamped
  Fill(40010);
  const Dgrmx& v = *w_->Chart->TimeView;
  // Makes sure the ring really wrapped; otherwise the oldest-first order would not be tested. Of
  // 40010 samples the ring keeps 40001, so indices 0 to 8 are overwritten.
  ASSERT_GT(v.RingStart, v.RingEnd);
  NextDialog(dir_ + L"/c.dmg");
  w_->BitBtn_saveClick(nullptr);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].Text, L"Dati salvati!");
  EXPECT_EQ(g_boxes[0].Flags & kMbIconInformation, kMbIconInformation);
  const std::vector<uint8_t> f = ReadBack(dir_ + L"/c.dmg");
  // Each sample takes 32 bytes, eight for each of four channels: 2016 + 40001 * 32 = 1282048.
  ASSERT_EQ(f.size(), 2016u + 40001u * 32u);
  EXPECT_EQ(f[4], 4);
  DmgCapture cap;
  ASSERT_EQ(ReadDmgBytes(f.data(), f.size(), cap), DmgReadStatus::Accepted);
  ASSERT_EQ(cap.Samples.size(), 40001u);
  EXPECT_EQ(cap.Samples.front().Value[0], 9.0);  // 40010 - 40001
  EXPECT_EQ(cap.Samples.back().Value[0], 40009.0);
  EXPECT_EQ(double{cap.TimeBase.Period}, v.SamplePeriod);
}

TEST_F(OscxFiles, TextExportNamesTheLiveSignalsInEnglish) {
  Fill(3);
  NextDialog(dir_ + L"/c.txt", 2);
  w_->BitBtn_saveClick(nullptr);
  EXPECT_EQ(g_boxes.back().Text, L"Dati salvati!");
  const std::vector<uint8_t> f = ReadBack(dir_ + L"/c.txt");
  const std::string text(f.begin(), f.end());
  UnicodeString names[4];
  OscLiveColumnNames(names);
  // Name[1] is expected although the window runs in language 0: the export's column names do not
  // follow the user's language.
  EXPECT_EQ(names[0], _OscxVar.Catalogue[_OscxVar.LiveConfig.Channel[0].SignalIndex].Name[1]);
  // The comparison stops at the opening bracket, so the signal's unit is left open.
  const std::string head = "\"Time [s]\",\"" + WideToCp1252(names[0]) + " [";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // Sample 0 has time 0 and channel 0 value 0, both written with ten decimals after a CR LF.
  EXPECT_NE(text.find("\r\n0.0000000000,0.0000000000,"), std::string::npos);
}

// The hook fills in a file name even when it cancels, so the handlers must go by the dialog's
// result and not by the name. The count of three shows that each handler did ask.
TEST_F(OscxFiles, CancelledDialogWritesAndShowsNothing) {
  Fill(3);
  NextDialog(dir_ + L"/x.dmg", 1, false);
  w_->BitBtn_saveClick(nullptr);
  w_->Menu_ConfigSaveClick(nullptr);
  w_->Menu_ConfigLoadClick(nullptr);
  EXPECT_EQ(dialogs_, 3);
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_FALSE(FileExists(dir_ + L"/x.dmg"));
}

// No file can be created under /proc, so the write fails after the dialog was accepted. The
// error's wording is left open; it only must not be the success text.
TEST_F(OscxFiles, UnwritableFileIsReportedNotSaved) {
  Fill(3);
  NextDialog(L"/proc/no-such/c.dmg");
  w_->BitBtn_saveClick(nullptr);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].Text, L"Dati salvati!");
}

TEST_F(OscxFiles, ConfigurationSavesAndLoadsBack) {
  _OscxVar.LiveConfig.SampleTimeIndex = 7;
  _OscxVar.LiveConfig.TriggerPosition = 0.25f;
  _OscxVar.LiveFft.Trace[1].RealChannel = 2;
  NextDialog(dir_ + L"/a.scf");
  w_->Menu_ConfigSaveClick(nullptr);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].Text, L"Dati Salvati !");
  const std::vector<uint8_t> f = ReadBack(dir_ + L"/a.scf");
  ASSERT_EQ(f.size(), 208u);
  EXPECT_EQ(f[4], 4);

  // Back to the defaults, so that the values checked below can only come from the file.
  OscDefaultChannelConfig(&_OscxVar.LiveConfig);
  OscDefaultFftConfig(&_OscxVar.LiveFft);
  NextDialog(dir_ + L"/a.scf");
  w_->Menu_ConfigLoadClick(nullptr);
  // g_boxes still holds the box from the save. The file's code 4 equals the current identity's, so
  // loading adds none.
  EXPECT_EQ(g_boxes.size(), 1u);  // applied without a question
  EXPECT_EQ(_OscxVar.LiveConfig.SampleTimeIndex, 7);
  EXPECT_EQ(w_->ComboBox_time_cmp->ItemIndex, 7);
  // The marker position is the trigger position in thousandths: 0.25 gives 250.
  EXPECT_EQ(w_->TimePosPermille, 250);
  EXPECT_EQ(uint32_t{_OscxVar.LiveFft.Trace[1].RealChannel}, 2u);
}

// What each line stamps into the files it saves: the .dmg carries the model
// code of the line's own identity (the AFE line reads the VC2 record's), the
// .scf that of the VC2 identity on every line; the rest of both files is
// pinned whole by its checksum, so a change in a line's time base or header
// shows here.
uint64_t Fnv1a(const std::vector<uint8_t>& b) {
  // The sums in the case table hold only for this start value and multiplier. The product wraps
  // modulo 2^64, which is defined for unsigned types.
  uint64_t h = 1469598103934665603ull;
  for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST_F(OscxFiles, EachLineStampsItsModelCodeIntoDmgAndScf) {
  struct Case {
    uint8_t Line;
    uint8_t DmgModel;
    uint8_t ScfModel;
    uint64_t DmgSum;
    uint64_t ScfSum;
  };
  const Case cases[] = {
      {kDeviceVc1, 9, 4, 399024333068281895ull, 12687370899374542596ull},
      {kDeviceVc2Usb, 4, 4, 16462442639904308359ull, 12687370899374542596ull},
      {kDeviceAfe, 4, 4, 16462442639904308359ull, 12687370899374542596ull},
  };
  const IdentityRecord vc1 = Identity(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.Line});
    // The window is opened anew for each line with default configurations, so the files differ
    // only by what the line itself contributes. Closing ends the old form, so w_ has to be taken
    // again.
    OscxCloseWindow();
    Settings.DeviceType = c.Line;
    _VC1.CurrentIdentity = &vc1;
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    OscDefaultFftConfig(&_OscxVar.LiveFft);
    OscxShowWindow();
    w_ = Form_Oscx;
    Fill(50);
    g_boxes.clear();
    NextDialog(dir_ + L"/line.dmg");
    w_->BitBtn_saveClick(nullptr);
    NextDialog(dir_ + L"/line.scf");
    w_->Menu_ConfigSaveClick(nullptr);
    const std::vector<uint8_t> dmg = ReadBack(dir_ + L"/line.dmg");
    const std::vector<uint8_t> scf = ReadBack(dir_ + L"/line.scf");
    ASSERT_EQ(dmg.size(), 2016u + 50u * 32u);
    ASSERT_EQ(scf.size(), 208u);
    EXPECT_EQ(dmg[2], 3);
    EXPECT_EQ(dmg[4], c.DmgModel);
    EXPECT_EQ(scf[2], 1);
    EXPECT_EQ(scf[4], c.ScfModel);
    EXPECT_EQ(Fnv1a(dmg), c.DmgSum);
    EXPECT_EQ(Fnv1a(scf), c.ScfSum);
  }
  // The record is a local of this test, so the global must not keep its address.
  _VC1.CurrentIdentity = nullptr;
}

TEST_F(OscxFiles, DamagedConfigurationFilesAreRefused) {
  const auto good = BuildScfFile(_OscxVar.LiveConfig, _OscxVar.LiveFft, 4);
  std::vector<uint8_t> shortFile(good.begin(), good.end() - 1), longFile(good.begin(), good.end()),
      changed(good.begin(), good.end());
  longFile.push_back(0);
  // One flipped bit keeps the length right, so only a check of the content can refuse this copy.
  changed[100] ^= 1;
  const OscChannelConfig before = _OscxVar.LiveConfig;
  for (const auto* f : {&shortFile, &longFile, &changed}) {
    g_boxes.clear();
    const UnicodeString p = dir_ + L"/bad.scf";
    ASSERT_TRUE(WriteWholeFile(p, f->data(), f->size()));
    OscxLoadConfigFile(p);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].Text, L"File Dati Errato!!");
  }
  // Compares the whole structure, so a refused file may not have changed even part of the live
  // configuration.
  EXPECT_EQ(std::memcmp(&before, &_OscxVar.LiveConfig, sizeof before), 0);
  g_boxes.clear();
  // A file that cannot be found is passed over without a box, unlike a damaged one.
  OscxLoadConfigFile(dir_ + L"/missing.scf");
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(OscxFiles, AnotherModelAsksAndAnUnknownOneIsRefused) {
  OscChannelConfig filed = _OscxVar.LiveConfig;
  filed.SampleTimeIndex = 9;
  // Captures filed by reference, so a later change to its sample time goes into the next file
  // written.
  auto write = [&](uint8_t code) {
    const auto f = BuildScfFile(filed, _OscxVar.LiveFft, code);
    const UnicodeString p = dir_ + L"/m.scf";
    EXPECT_TRUE(WriteWholeFile(p, f.data(), f.size()));
    return p;
  };
  // Only the first load uses this Cancel; the second finds the queue empty and gets OK.
  g_answers = {kIdCancel};
  OscxLoadConfigFile(write(6));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].Text,
            L"File di configurazione relativo al drive TOR\nCaricando il file gli indici dei segnali non "
            L"corrispoderanno a quelli del drive attuale TOR060");
  EXPECT_EQ(g_boxes[0].Flags & kMbOkCancel, kMbOkCancel);
  EXPECT_NE(_OscxVar.LiveConfig.SampleTimeIndex, 9);  // cancelled

  g_boxes.clear();
  OscxLoadConfigFile(write(6));  // OK
  EXPECT_EQ(_OscxVar.LiveConfig.SampleTimeIndex, 9);

  g_boxes.clear();
  // A value other than the live 9, so the last check can tell a refused file from an applied one.
  filed.SampleTimeIndex = 3;
  OscxLoadConfigFile(write(9));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].Text, L"Dati incompatibili!");
  EXPECT_EQ(_OscxVar.LiveConfig.SampleTimeIndex, 9);
}

TEST_F(OscxFiles, LoadedConfigurationStopsARunningCapture) {
  // The file holds the settings already live, so the stop must come from loading as such, not from
  // a changed value.
  const auto f = BuildScfFile(_OscxVar.LiveConfig, _OscxVar.LiveFft, 4);
  const UnicodeString p = dir_ + L"/run.scf";
  ASSERT_TRUE(WriteWholeFile(p, f.data(), f.size()));
  Settings.DeviceType = kDeviceVc1;  // VC1: the stop clears the running flag itself
  _OscxVar.CaptureRunning.store(1);
  OscxLoadConfigFile(p);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
}

// The ampersand marks the menu's access key and is part of the caption.
TEST_F(OscxFiles, ConfigurationMenuCaptions) {
  EXPECT_EQ(w_->Menu_Config->Caption(), L"&Configurazione");
  EXPECT_EQ(w_->Menu_ConfigSave->Caption(), L"&Salva");
  EXPECT_EQ(w_->Menu_ConfigLoad->Caption(), L"&Apri");
}

}  // namespace
