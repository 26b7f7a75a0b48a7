// The capture viewer without a drive: the empty viewer's defaults, files
// shown at once or refused (keeping what was shown), names, units and FFT
// sources of a capture, its controls, the text export, print refusals and
// dropped files.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "core/UiHooks.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printer.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "tests/scope/files/CaptureFileFixture.h"

using namespace capturetest;
using namespace scopetest;

namespace {

// Texts of the message boxes in the order shown; tests clear it to count only what a later step
// says.
std::vector<UnicodeString> g_texts;
int Record(const UnicodeString& text, const UnicodeString&, unsigned) {
  g_texts.push_back(text);
  return kIdOk;
}

// Opens the viewer without its modal loop on capture files built in memory. Put writes a file,
// Open makes the window with that file pending, and the tests then drive its controls and read the
// chart through Time. The viewer keeps its state in the global _OscxVar, so SetUp fixes the
// language, the device type and the live configurations first.
class Viewer : public ScopeTest {
 protected:
  void SetUp() override {
    ScopeTest::SetUp();
    UiTest::EnsureApplication();
    g_texts.clear();
    g_MessageBoxHook = Record;
    Settings.UiLanguage = 0;
    Settings.DeviceType = kDeviceVc2Usb;
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    OscDefaultFftConfig(&_OscxVar.LiveFft);
    dir_ = GetAppHomeFolder() + L"/viewer";
    ForceDirectories(dir_);
  }
  void TearDown() override {
    UiTest::SetDialogHook(nullptr);
    // Deletes the window before the base class ends its own set-up. A test that deletes it earlier
    // must set v_ to null, or it would be deleted twice here.
    delete v_;
    g_MessageBoxHook = nullptr;
    ScopeTest::TearDown();
  }
  // The window as its opener prepares it, without the modal loop.
  TForm_Oscx_load_dat* Open(const UnicodeString& pending = L"") {
    // Set before the window is made and shown, as that is when the pending file gets read and its
    // name cleared.
    _OscxVar.PendingCaptureFile = pending;
    // Replaces v_ without deleting the former window, so a test that opens a second one has to
    // delete the first itself.
    v_ = new TForm_Oscx_load_dat(Application);
    Form_Oscx_load_dat = v_;
    v_->FormShow(nullptr);
    return v_;
  }
  UnicodeString Put(const char* name, const std::vector<uint8_t>& bytes) {
    const UnicodeString p = dir_ + L"/" + Utf8ToWide(name);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(WriteWholeFile(p, bytes.data(), bytes.size()));
    return p;
  }
  // Builds a sealed version 3 file image. Each channel has a 400-byte block of names from byte
  // 150, with 100 bytes per language: the English name of channel index 2 goes to 150 + 800 + 100
  // = 1050. Slot 0 keeps the name that Version23File gave it.
  std::vector<uint8_t> V3(const std::vector<OscSample>& s, int languages = 4, uint8_t unitBits = 0) {
    OscChannelConfig c = Config();
    // The unit variant sits in bits 3 and 4: 1 becomes 0x08 and 2 becomes 0x10. A value above 3
    // would spill into the bits beyond.
    c.TriggerFlags = static_cast<uint8_t>((c.TriggerFlags & ~0x18) | (unitBits << 3));
    OscFftConfig f;
    OscDefaultFftConfig(&f);
    std::vector<uint8_t> b = Version23File(3, c, f, s);
    b[148] = static_cast<uint8_t>(languages);
    for (int ch = 0; ch < 4; ++ch) {
      PutU16Text(b, 150 + 400 * ch + 100 * 1, u"English" + std::u16string(1, u'0' + ch));
      // The trailing zeros overwrite what a longer text in this slot could leave behind the two
      // characters.
      PutU16Text(b, 150 + 400 * ch + 100 * 3, std::u16string(u"\u4e2d\u6587") + std::u16string(4, u'\0'));
      // The alternate unit, in 40-byte steps per channel; it is shown for unit variant 1.
      PutU16Text(b, 1770 + 40 * ch, u"mm/s");
    }
    // Has to come last: a byte changed after the sealing makes the checksum wrong, which
    // RefusedFilesKeepWhatWasShown uses on purpose.
    SealCrc(b);
    return b;
  }
  // Usable only while a window is open, as it goes through v_.
  Dgrmx& Time() { return *v_->Chart->TimeView; }
  TForm_Oscx_load_dat* v_ = nullptr;
  UnicodeString dir_;
};

TEST_F(Viewer, EmptyViewerShowsTheDefaults) {
  TForm_Oscx_load_dat* v = Open();
  EXPECT_EQ(v->Caption(), L"Oscilloscopio");
  // TColor holds blue in its high byte and red in its low one, so these are green, blue, dark red
  // and red.
  const TColor colours[4] = {0x008000, 0xFF0000, 0x000080, 0x0000FF};
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(v->Shape_color_CH[ch]->Brush->Color, colours[ch]);
    EXPECT_EQ(_OscxVar.ViewerConfig.Channel[ch].SignalIndex, ch);
    EXPECT_EQ(v->Panel_nome_CH[ch]->Caption(), _OscxVar.Catalogue[ch].Name[0]);
    EXPECT_TRUE(v->SpeedButton_CH[ch]->Down);
  }
  EXPECT_EQ(v->ComboBox_index_asse_y_left->Text(), L"CH 1");
  EXPECT_EQ(v->ComboBox_index_asse_y_right->Text(), L"CH 2");
  EXPECT_FALSE(v->BitBtn_save->Enabled);
  EXPECT_FALSE(v->BitBtn_print->Enabled);
  EXPECT_FALSE(v->BitBtn_preview->Enabled);
  EXPECT_FALSE(v->Menu_Save->Enabled);
  EXPECT_FALSE(v->Panel_debug->Visible);
  EXPECT_EQ(Time().SampleCount(), 0);
  EXPECT_EQ(v->Panel_cursor_time_t1->Caption(), L"-----");
}

TEST_F(Viewer, PendingFileIsShownAtOnceAndAMissingOneOpensEmpty) {
  const UnicodeString p = Put("a.dmg", V3({Sample(1, 2, 3, 4), Sample(5, 6, 7, 8)}));
  TForm_Oscx_load_dat* v = Open(p);
  EXPECT_TRUE(_OscxVar.PendingCaptureFile.empty());
  EXPECT_EQ(v->Caption(), L"Oscilloscopio [BRASKY EVO]");
  ASSERT_EQ(Time().SampleCount(), 2);
  EXPECT_EQ(Time().Samples[1].Value[2], 7.0);
  EXPECT_EQ(Time().SamplePeriod, 0.0005);
  EXPECT_TRUE(v->BitBtn_save->Enabled);
  EXPECT_TRUE(v->Menu_AnteprimadiStampa->Enabled);
  EXPECT_EQ(_OscxVar.OscViewerFileName, p);
  EXPECT_EQ(_OscxVar.OscPrintModelCode, 6);
  // The first window goes before the second opens. The missing file must then leave an empty chart
  // without any message.
  delete v_;
  v_ = nullptr;
  Open(dir_ + L"/missing.dmg");
  EXPECT_TRUE(g_texts.empty());
  EXPECT_EQ(Time().SampleCount(), 0);
}

// Every text of the viewer in the UI language, the tool buttons drawn
// pictures rather than letters, each with its hint.
TEST_F(Viewer, TextsFollowTheUiLanguageAndToolButtonsCarryPictures) {
  struct Case {
    uint8_t lang;
    const wchar_t *open, *cursorY, *cursorF;
  } cases[] = {{0, L"Apri", L"Cursori Asse Y", L"Cursori Asse F"},
               {1, L"Open", L"Cursors Axis Y", L"Cursors Axis F"},
               {2, L"Ouvrir", L"Curseurs axe Y", L"Curseurs axe F"},
               {3, L"打开", L"Y轴光标", L"F轴光标"}};
  for (const auto& k : cases) {
    // Set before the window is made, so that its texts come up in this language.
    Settings.UiLanguage = k.lang;
    TForm_Oscx_load_dat* v = Open();
    EXPECT_EQ(v->BitBtn_open->Hint(), k.open);
    EXPECT_EQ(v->CheckBox_fft_cursor_asseY->Caption(), k.cursorY);
    EXPECT_EQ(v->CheckBox_fft_cursor_asseF->Caption(), k.cursorF);
    for (TBitBtn* b : {v->BitBtn_open, v->BitBtn_save, v->BitBtn_print, v->BitBtn_preview, v->BitBtn_unzoom}) {
      EXPECT_TRUE(b->Caption().empty());
      EXPECT_FALSE(b->Hint().empty());
      // An ASSERT, because the loops below read a full 16 by 16 picture.
      ASSERT_EQ(b->Glyph->Width(), 16);
      int drawn = 0;
      // Counts the pixels that differ from fuchsia, the background colour. More than 20 of the 256
      // must be drawn, so an empty picture fails.
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) drawn += b->Glyph->Canvas()->GetPixel(x, y) != clFuchsia;
      EXPECT_GT(drawn, 20);
    }
    delete v_;
    v_ = nullptr;
    Form_Oscx_load_dat = nullptr;
  }
}

// A capture whose values shrank to about 1e-42 (saved against a drive that
// gave no usable scale) shows plain numbers on the axis.
TEST_F(Viewer, ValuesNearTheSmallestDoublesGiveReadableAxisLabels) {
  TForm_Oscx_load_dat* v = Open();
  std::vector<OscSample> s;
  // The first trace jumps between 0 and -1.4e-42; the second climbs in steps of 1.4e-45 to about
  // 2.8e-43 at the last sample.
  for (int i = 0; i < 200; ++i) s.push_back(Sample(i % 2 ? -1.4e-42 : 0.0, 1.4e-45 * i));
  v->ReadDmgFile(Put("tiny.dmg", V3(s)));
  TRecordingCanvas rec(900, 500);
  // Sends the drawing to a canvas that records its operations, so the axis texts can be read back.
  Time().RedirectDrawing(&rec, 900, 500);
  Time().Redraw();
  ASSERT_GT(Time().LeftGridCount, 1);
  for (int i = 0; i < Time().LeftGridCount; ++i) EXPECT_TRUE(std::isfinite(Time().LeftGrid[i].Value));
  int labels = 0;
  for (const auto& op : rec.Ops)
    if (op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) {
      // Looks for the exponent of scientific notation, as in 1e-42, which an axis label must not
      // show.
      EXPECT_EQ(op.text.find(L"e-"), UnicodeString::npos) << op.text;
      ++labels;
    }
  // Keeps the test from passing just because no text was drawn at all.
  EXPECT_GT(labels, 2);
  delete v_;  // before the canvas it draws on
  v_ = nullptr;
  Form_Oscx_load_dat = nullptr;
}

TEST_F(Viewer, CaptionNamesTheModelOfTheCapture) {
  TForm_Oscx_load_dat* v = Open();
  const struct {
    uint8_t code;
    const wchar_t* caption;
  } cases[] = {{1, L"Oscilloscopio [KVN]"},
               {2, L"Oscilloscopio [KELVO]"},
               {3, L"Oscilloscopio [BRASKY]"},
               {4, L"Oscilloscopio [KELVO EVO]"},
               {6, L"Oscilloscopio [BRASKY EVO]"},
               {7, L"Oscilloscopio"},
               {9, L"Oscilloscopio"}};
  for (const auto& k : cases) {
    v->OscViewerSetCaption(k.code);
    // Cast to int because a uint8_t would be printed as a character.
    EXPECT_EQ(v->Caption(), k.caption) << int(k.code);
  }
  Settings.UiLanguage = 1;
  // The caption is composed at the call, so a new language takes effect in the open window.
  v->OscViewerSetCaption(4);
  EXPECT_EQ(v->Caption(), L"Scope [KELVO EVO]");
}

TEST_F(Viewer, RefusedFilesKeepWhatWasShown) {
  TForm_Oscx_load_dat* v = Open();
  const UnicodeString good = Put("good.dmg", V3({Sample(1), Sample(2), Sample(3)}));
  v->ReadDmgFile(good);
  std::vector<uint8_t> crc = V3({Sample(9)});
  // One bit flipped after the sealing, so the content no longer fits its checksum.
  crc[500] ^= 1;
  // The temporary array lives to the end of this statement, long enough for the pointer that
  // KvnFile takes.
  std::vector<uint8_t> kvn = KvnFile(std::array<uint8_t, 4>{1, 2, 3, 4}.data(), 0, {Sample(9)});
  kvn[0] ^= 1;
  OscChannelConfig c = Config();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const wchar_t* message;  // null: none
  } cases[] = {
      {"crc.dmg", crc, L"File Dati Errato!!"},
      {"short.dmg", std::vector<uint8_t>(144, 3), L"File Dati Errato!!"},
      {"kvn.dmg", kvn, L"Dati incompatibili!"},
      {"newer.dmg", ModelTagFile(2, "KELVO", 4, c, {Sample(9)}), nullptr},
  };
  // Taken after the good file was read; the refused files are compared with it byte by byte.
  const OscChannelConfig shown = _OscxVar.ViewerConfig;
  // The good file has three samples while the bad ones were built with one or are far too short,
  // so a file taken in by mistake would change the count. The caption, file name and configuration
  // must hold as well.
  for (const Case& k : cases) {
    g_texts.clear();
    v->ReadDmgFile(Put(k.name, k.bytes));
    if (k.message) {
      ASSERT_EQ(g_texts.size(), 1u) << k.name;
      EXPECT_EQ(g_texts[0], k.message);
    } else {
      EXPECT_TRUE(g_texts.empty()) << k.name;
    }
    EXPECT_EQ(Time().SampleCount(), 3) << k.name;
    EXPECT_EQ(v->Caption(), L"Oscilloscopio [BRASKY EVO]");
    EXPECT_EQ(_OscxVar.OscViewerFileName, good);
    EXPECT_EQ(std::memcmp(&shown, &_OscxVar.ViewerConfig, sizeof shown), 0);
  }
}

TEST_F(Viewer, NamesFollowTheUiLanguageWhenTheFileHasIt) {
  struct Case {
    uint8_t ui;
    int languages;
    const wchar_t* name;
  } cases[] = {{3, 2, L"English0"}, {3, 4, L"\u4e2d\u6587"}, {0, 4, L"Name0"}, {0, 0, L"English0"}};
  // Slot 0 answers to language 0, slot 1 is English and slot 3 Chinese. Language 3 needs a file
  // with four languages; with two, the English name is shown. A file that counts no languages
  // gives English even for language 0.
  for (const Case& k : cases) {
    Settings.UiLanguage = k.ui;
    // Deleting null in the first round is harmless.
    delete v_;
    v_ = nullptr;
    Open(Put("l.dmg", V3({Sample(1)}, k.languages)));
    EXPECT_EQ(v_->Panel_nome_CH[0]->Caption(), k.name) << int(k.ui) << "/" << k.languages;
    // The wstring makes this a comparison of text rather than of addresses.
    EXPECT_EQ(std::wstring(Time().Channels[0].Name), k.name);
  }
}

TEST_F(Viewer, UnitVariantOneShowsTheAlternateUnits) {
  Open(Put("u.dmg", V3({Sample(1)}, 4, 1)));
  EXPECT_EQ(std::wstring(Time().Channels[0].Unit), L"mm/s");
  EXPECT_EQ(v_->Panel_cursor_nome[0]->Caption(), L"Name0 [mm/s]");
  delete v_;
  v_ = nullptr;
  // Variant 2 falls back to the ordinary unit, so only variant 1 selects the mm/s that V3 wrote.
  Open(Put("u.dmg", V3({Sample(1)}, 4, 2)));
  EXPECT_EQ(std::wstring(Time().Channels[0].Unit), L"rpm");
}

TEST_F(Viewer, MoreRecordsThanTheChartHoldsAreCutAndSaid) {
  // Ten records more than a round 40000, while the chart holds 40001: nine are cut, and the
  // message has to name the number kept.
  Open(Put("big.dmg", V3(std::vector<OscSample>(40010, Sample(1)))));
  EXPECT_EQ(Time().SampleCount(), 40001);
  ASSERT_EQ(g_texts.size(), 1u);
  EXPECT_NE(g_texts[0].find(L"40001"), std::wstring::npos);
}

TEST_F(Viewer, FftSourcesNameTheTraces) {
  TForm_Oscx_load_dat* v = Open();
  // The FFT tab is not the one shown: the boxes are set as a user would there.
  v->ComboBox_fft_ch_real[0]->UserSelect(0);
  // Item 0 of either box stands for a constant zero, giving 0+j0. The channels start at item 1, so
  // the second trace below reads CH1+j0.
  v->ComboBox_fft_ch_imgx[0]->UserSelect(0);
  EXPECT_EQ(v->Panel_fft_nome[0]->Caption(), L"0+j0");
  EXPECT_EQ(v->Panel_fft_cursor_nome[0]->Caption(), L"0+j0");
  // The scale panels list the four channels first, which puts the first FFT trace at index 4.
  EXPECT_EQ(v->Panel_scala_nome[4]->Caption(), L"0+j0");
  EXPECT_EQ(std::wstring(v->Chart->FftView->Channels[0].Name), L"0+j0");
  v->ComboBox_fft_ch_real[1]->UserSelect(1);
  v->ComboBox_fft_ch_imgx[1]->UserSelect(0);
  EXPECT_EQ(v->Panel_fft_nome[1]->Caption(), L"CH1+j0");
  EXPECT_EQ(uint32_t{_OscxVar.ViewerFft.Trace[1].ImagChannel}, 0u);
  EXPECT_EQ(v->Chart->FftView->Channels[1].FftRealSource, 1);
}

TEST_F(Viewer, ScaleModeEnablesTheEditorsAndLimitsFollow) {
  TForm_Oscx_load_dat* v = Open(Put("s.dmg", V3({Sample(1), Sample(2)})));
  // Item 1 means a fixed scale and item 0 an automatic one. The editors come in pairs, maximum
  // before minimum, so channel index 1 owns editors 2 and 3.
  v->ComboBox_scala_aut_fix[1]->UserSelect(1);
  EXPECT_TRUE(v->ScaleEditors[2]->Memo->Enabled);
  EXPECT_TRUE(v->ScaleEditors[3]->Memo->Enabled);
  EXPECT_EQ(Time().Channels[1].Fixed, 1);
  EXPECT_EQ(_OscxVar.ViewerConfig.Channel[1].Flags & 2, 2);
  // The max editor takes no value at or below the min.
  _OscxVar.ViewerConfig.Channel[1].ScaleMin = 100;
  // Stands for the user finishing an entry in the minimum editor. It carries the 100 to the trace
  // and raises the lowest value the maximum editor accepts to at least 101.
  v->ScaleEditors[3]->Send();
  EXPECT_GE(v->ScaleEditors[2]->Minimum, 101.0);
  EXPECT_EQ(Time().Channels[1].FixedMin, 100.0);
  v->ComboBox_scala_aut_fix[1]->UserSelect(0);
  EXPECT_FALSE(v->ScaleEditors[2]->Memo->Enabled);
  EXPECT_EQ(Time().Channels[1].Fixed, 0);
}

TEST_F(Viewer, ChannelToggleAndCursorReadouts) {
  TForm_Oscx_load_dat* v = Open(Put("c.dmg", V3({Sample(1), Sample(2)})));
  UiTest::Click(v->SpeedButton_CH[2]);
  EXPECT_FALSE(v->SpeedButton_CH[2]->Down);
  EXPECT_EQ(Time().Visible[2], 0);
  // A hidden channel has its button text in grey, and in black again once shown.
  EXPECT_EQ(v->SpeedButton_CH[2]->Font->Color, TColor(0x808080));
  UiTest::Click(v->SpeedButton_CH[2]);
  EXPECT_EQ(Time().Visible[2], 1);
  EXPECT_EQ(v->SpeedButton_CH[2]->Font->Color, TColor(clBlack));

  UiTest::Click(v->CheckBox_cursor_asseT);
  EXPECT_TRUE(v->CheckBox_rms->Enabled);
  EXPECT_EQ(Time().ShowTimeCursors, 1);
  // RMS is switched on first, so that turning the time cursors off is seen to disable it and to
  // blank its readouts too.
  UiTest::Click(v->CheckBox_rms);
  UiTest::Click(v->CheckBox_cursor_asseT);
  EXPECT_FALSE(v->CheckBox_rms->Enabled);
  // A sample of the readouts: time, difference, RMS and one of the last channel, all back to grey
  // dashes.
  for (TPanel* p : {v->Panel_cursor_time_t1, v->Panel_cursor_time_dt, v->Panel_cursor_rms[0], v->Panel_cursor_md[3]}) {
    EXPECT_EQ(p->Caption(), L"-----");
    EXPECT_EQ(p->Font->Color, TColor(0x808080));
  }
}

TEST_F(Viewer, FftToggleShowsTheSpectrumOfTheCapture) {
  std::vector<OscSample> s;
  // At 0.3 rad per sample one period takes about 21 samples, so 2000 samples hold some 95 periods.
  // The test asks only that a spectrum appears, not where its peak lies.
  for (int i = 0; i < 2000; ++i) s.push_back(Sample(std::sin(i * 0.3), std::cos(i * 0.3), 0, 0));
  TForm_Oscx_load_dat* v = Open(Put("f.dmg", V3(s)));
  UiTest::Click(v->SpeedButton_FFTx);
  EXPECT_TRUE(v->Chart->FftShown());
  EXPECT_GT(v->Chart->FftView->SampleCount(), 0);
  UiTest::Click(v->SpeedButton_FFTx);
  EXPECT_FALSE(v->Chart->FftShown());
}

TEST_F(Viewer, ChangesStayInTheViewer) {
  TForm_Oscx_load_dat* v = Open(Put("k.dmg", V3({Sample(1)})));
  // The scope window's own configuration, copied before the changes. The viewer edits
  // ViewerConfig, and the comparison at the end shows that nothing leaked into the live one.
  const OscChannelConfig live = _OscxVar.LiveConfig;
  // Picks a colour in place of the user. The cast relies on the colour button opening a colour
  // dialog.
  UiTest::SetDialogHook([](TCommonDialog& d) {
    static_cast<TColorDialog&>(d).Color = 0x123456;
    return true;
  });
  v->SpeedButton_color_CHClick(0);
  v->ComboBox_scala_aut_fix[0]->UserSelect(1);
  EXPECT_EQ(uint32_t{_OscxVar.ViewerConfig.Channel[0].Colour}, 0x123456u);
  EXPECT_EQ(v->Shape_scala[0]->Brush->Color, TColor(0x123456));
  EXPECT_EQ(Time().Colors[0], TColor(0x123456));
  EXPECT_EQ(std::memcmp(&live, &_OscxVar.LiveConfig, sizeof live), 0);
}

TEST_F(Viewer, ExportNamesColumnsFromTheCaptureShown) {
  TForm_Oscx_load_dat* v = Open();
  v->BitBtn_saveClick(nullptr);
  ASSERT_EQ(g_texts.size(), 1u);
  EXPECT_EQ(g_texts[0], L"Nessun dato da salvare!");
  v->ReadDmgFile(Put("e.dmg", V3({Sample(1.5, 2, 3, 4)})));
  const UnicodeString out = dir_ + L"/e.txt";
  // False is the user's cancel: no file may be written and no message shown.
  UiTest::SetDialogHook([](TCommonDialog&) { return false; });
  g_texts.clear();
  v->BitBtn_saveClick(nullptr);
  EXPECT_TRUE(g_texts.empty());
  EXPECT_FALSE(FileExists(out));
  UiTest::SetDialogHook([out](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = out;
    return true;
  });
  v->BitBtn_saveClick(nullptr);
  ASSERT_EQ(g_texts.size(), 1u);
  EXPECT_EQ(g_texts[0], L"Dati salvati!");
  std::vector<uint8_t> b;
  ASSERT_TRUE(ReadWholeFile(out, b));
  const std::string t(b.begin(), b.end());
  // The column names are the English ones although the interface language is 0, for which the
  // panels show Name0. Each name is followed by its unit in brackets.
  EXPECT_EQ(t.substr(0, t.find("\r\n")),
            "\"Time [s]\",\"English0 [rpm]\",\"English1 [-]\",\"English2 [-]\",\"English3 [-]\"");
  // The leading line break ties the match to the start of a row: the first sample has time zero,
  // and numbers carry ten decimals.
  EXPECT_NE(t.find("\r\n0.0000000000,1.5000000000,2.0000000000,"), std::string::npos);
}

TEST_F(Viewer, PrintWithoutSamplesIsRefused) {
  // Keeps the printers of the machine out of the test, leaving the PDF target as the one thing to
  // print on.
  Printer()->IgnoreSystemPrinters(true);
  Printer()->SetPdfTargetAvailableForTest(true);
  TForm_Oscx_load_dat* v = Open();
  v->BitBtn_printClick(nullptr);
  v->BitBtn_previewClick(nullptr);
  ASSERT_EQ(g_texts.size(), 2u);
  EXPECT_EQ(g_texts[0], L"Nessun dato da stampare!");
  EXPECT_EQ(g_texts[1], L"Nessun dato da stampare!");
  // With no printer left the message changes although the viewer is still empty, so the printer is
  // checked before the samples.
  Printer()->SetPdfTargetAvailableForTest(false);
  v->BitBtn_printClick(nullptr);
  EXPECT_EQ(g_texts.back(), L"Nessuna Stampante Rilevata !");
  // The printer object is shared, so both settings are put back for the tests that follow.
  Printer()->IgnoreSystemPrinters(false);
  Printer()->SetPdfTargetAvailableForTest(true);
}

TEST_F(Viewer, DropReadsTheFirstCaptureOnly) {
  TForm_Oscx_load_dat* v = Open();
  // The upper-case extension shows that letter case does not matter when a capture is recognised.
  const UnicodeString a = Put("first.DMG", V3({Sample(1)}));
  const UnicodeString b = Put("second.dmg", V3({Sample(1), Sample(2)}));
  v->DropFiles(v, {dir_ + L"/notes.txt"});
  EXPECT_EQ(Time().SampleCount(), 0);
  // The text file is passed over and the first capture read. The second has two samples, so a
  // count of 1 tells which of them was shown.
  v->DropFiles(v, {dir_ + L"/notes.txt", a, b});
  EXPECT_EQ(Time().SampleCount(), 1);
  EXPECT_EQ(_OscxVar.OscViewerFileName, a);
}

// The real opening path: modal, the pending file read, everything freed.
TEST_F(Viewer, OpenerShowsModallyAndFreesTheWindow) {
  const UnicodeString p = Put("m.dmg", V3({Sample(1), Sample(2)}));
  // Stays at -1 if no window came up at all; -2 means that one did, but without the viewer's
  // global pointer set.
  int32_t shown = -1;
  UnicodeString caption;
  // Reads the count and the caption inside the modal loop, because the opener frees the window
  // before it returns.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown = Form_Oscx_load_dat ? Form_Oscx_load_dat->Chart->TimeView->SampleCount() : -2;
    caption = f.Caption;
    f.ModalResult = mrCancel;
  });
  // Returns after the modal loop has ended. The opener owns this window, so v_ stays null and
  // TearDown has nothing to delete.
  OscxOpenCaptureViewer(p);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(caption, L"Oscilloscopio [BRASKY EVO]");
  EXPECT_EQ(Form_Oscx_load_dat, nullptr);
  EXPECT_EQ(_OscxVar.ViewerChart, nullptr);
  EXPECT_TRUE(_OscxVar.PendingCaptureFile.empty());
}

}  // namespace
