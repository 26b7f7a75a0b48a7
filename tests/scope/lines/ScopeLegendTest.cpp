// The oscilloscope's legends (over the chart, the signal and unit of each
// value axis) read whole as the chart draws them: nothing drawn after them
// (the value axes' labels, the title, the other legend) covers any of their
// pixels, in the window at its opening size and narrower, and on the print
// preview's chart; on each line, in each language.
#include <gtest/gtest.h>

#include "core/forms/Oscx_print_preview.h"
#include "core/forms/Oscx_set_print.h"
#include "platform/ui/ScreenText.h"
#include "scope/Diagramx/Diagramx.h"
#include "tests/sim/vc1/SimVc1Packed.h"
#include "tests/scope/lines/ScopeLineWalk.h"

namespace {

struct LegendLine {
  const char* Name;
  uint8_t Line;  // 0 VC1, 1 VC2, 2 AFE
};

class ScopeLegends : public ScopeLineWalk, public ::testing::WithParamInterface<LegendLine> {
 protected:
  bool Connect() { return ConnectLine(GetParam().Line); }
  // The oscilloscope from the frame's button, the right axis on channel 2
  // (the left one stays on channel 1), as a user sets them.
  bool OpenScope(unsigned lang) {
    ChooseLanguage(lang);
    UiTest::Click(ScopeButton(GetParam().Line));
    UiTest::ProcessMessages();
    if (!Form_Oscx || !Form_Oscx->Visible()) return false;
    UiTest::SelectComboItem(Form_Oscx->ComboBox_index_asse_y_right, 1);
    UiTest::ProcessMessages();
    return true;
  }
  // The legend of channel ch as the window names its signal.
  static std::wstring Legend(int ch) {
    return L"CH" + std::to_wstring(ch + 1) + L" " + Form_Oscx->Panel_scala_nome[ch]->Caption().c_str();
  }
  // Both legends, as last drawn on `picture`, still shown whole there.
  static void ExpectLegendsWhole(const UiTest::DrawnTextRecorder& drawn, TCanvas* picture, TColor back) {
    for (int ch : {0, 1}) {
      const std::wstring legend = Legend(ch);
      const UiTest::DrawnText* last = nullptr;
      for (const UiTest::DrawnText& t : drawn.Texts)
        if (t.Canvas == picture && t.Text == legend) last = &t;
      ASSERT_NE(last, nullptr) << WideToUtf8(legend);
      EXPECT_EQ(UiTest::PixelsOffDrawnText(*last, *picture, back), 0) << WideToUtf8(legend);
    }
  }
  // What the VC1 drive streams once a capture starts: a ramp on its four
  // channels (the other lines' drives stream their own).
  simvc1::TPackedScope ramp_{[](uint32_t n, int32_t out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = static_cast<int32_t>(n % 1000) * (c + 1);
  }};
};

}  // namespace

// At the opening size, then in a window the user made narrower: the
// legends share their row without the title, then take a row each.
TEST_P(ScopeLegends, TheWindowShowsBothLegendsWhole) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Connect());
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    UiTest::DrawnTextRecorder drawn;
    ASSERT_TRUE(OpenScope(lang));
    const Dgrmx& view = *Form_Oscx->Chart->TimeView;
    ExpectLegendsWhole(drawn, view.Image->Canvas, view.BackColor);
    for (const TPoint size : {TPoint(624, 441), TPoint(504, 361)}) {
      UiTest::ResizeFromFrame(Form_Oscx, size.x, size.y);
      UiTest::ProcessMessages();
      ExpectLegendsWhole(drawn, view.Image->Canvas, view.BackColor);
    }
    OscxCloseWindow();
    UiTest::ProcessMessages();
  }
}

// The chart on the preview's page, drawn from the window's Preview button.
TEST_P(ScopeLegends, ThePrintPreviewShowsBothLegendsWhole) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(Connect());
  if (GetParam().Line == 0) vc1Sim_->SetPackedScope(&ramp_);
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    ASSERT_TRUE(OpenScope(lang));
    // Both axes on a fixed scale: their top labels at the plot's top edge,
    // right below the legends.
    UiTest::SelectTab(Form_Oscx->PageControl_scope, Form_Oscx->TabSheet_scala->PageIndex());
    for (int ch : {0, 1}) UiTest::SelectComboItem(Form_Oscx->ComboBox_scala_aut_fix[ch], 1);
    // A capture from the drive: the preview prints none without one.
    ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
    UiTest::Click(Form_Oscx->BitBtn_cmp_start);
    ASSERT_TRUE(PumpUntil([] { return Form_Oscx->Chart->TimeView->SampleCount() > 100; }));
    UiTest::DrawnTextRecorder drawn;
    int previews = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* settings = dynamic_cast<TForm_Oscx_Set_Print*>(&f)) {
        UiTest::Click(settings->BitBtn_preview);
        return;
      }
      auto* preview = dynamic_cast<TForm_Oscx_print_preview*>(&f);
      ASSERT_NE(preview, nullptr);
      ++previews;
      TCanvas* page = preview->Image_preview->Canvas;
      // The page is drawn once the preview shows.
      EXPECT_TRUE(PumpUntil([&] {
        for (const UiTest::DrawnText& t : drawn.Texts)
          if (t.Canvas == page && t.Text == Legend(1)) return true;
        return false;
      }, 5000));
      ExpectLegendsWhole(drawn, page, clWhite);
      UiTest::Click(preview->BitBtn_close);
    });
    UiTest::Click(Form_Oscx->BitBtn_preview);
    UiTest::ProcessMessages();
    EXPECT_EQ(previews, 1);
    OscxCloseWindow();
    UiTest::ProcessMessages();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ScopeLegends,
                         ::testing::Values(LegendLine{"Vc1", 0}, LegendLine{"Vc2", 1}, LegendLine{"Afe", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });
