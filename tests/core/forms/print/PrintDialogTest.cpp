// The print dialogs and the previews, driven as a user would.
#include <algorithm>

#include "PrintFixture.h"
#include "StubChart.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Oscx_print_preview.h"
#include "core/forms/Oscx_set_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "platform/ui/UiTest.h"

namespace {

// Runs the message loop until cond holds (the preview draws on its timer),
// at most a few seconds.
template <class F>
bool PumpUntil(F cond) {
  // The condition is tested before each wait, so one that already holds costs no time. 150 rounds
  // of 20 ms give up after about three seconds, and the call after the loop still counts a
  // condition met in the last round.
  for (int i = 0; i < 150 && !cond(); ++i) UiTest::ProcessMessagesFor(20);
  return cond();
}

// Adds to the print fixture what forms need: an application that exists before the base set-up
// runs, and a search through the captured messages.
class DialogTest : public PrintTest {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    PrintTest::SetUp();
  }
  // Matches the whole text anywhere in the list. Earlier messages stay in it, so a second
  // identical message can be told only by the count.
  bool HasMessage(const UnicodeString& text) const {
    for (const auto& m : CoreMessages())
      if (m.Text == text) return true;
    return false;
  }
};

// ---------------------------------------------------------------- page range

TEST_F(DialogTest, RangeTwoToOneIsRefusedAndTheDialogStaysOpen) {
  job().PageCount = 5;
  job().PreviewRequested = 0;
  int round = 0;
  // The answerer has to exist before ShowModal, which blocks until the dialog closes. It receives
  // the open form, and the clicks below run while that form is modal.
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto& d = dynamic_cast<TForm_printer_data&>(f);
    ++round;
    EXPECT_FALSE(d.RadioButtonl_page_current->Visible());  // not from the preview
    EXPECT_EQ(d.Memo_page_end->Text(), L"5");
    UiTest::Click(d.RadioButtonl_page_interval);
    EXPECT_TRUE(d.Memo_page_start->Enabled());
    UiTest::TypeText(d.Memo_page_start, L"2");
    UiTest::TypeText(d.Memo_page_end, L"1");
    UiTest::Click(d.BitBtn_print);
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_TRUE(HasMessage(L"Intervallo di Stampa errato!"));
    d.Memo_page_start->Text = L"";
    UiTest::TypeText(d.Memo_page_end, L"3");
    UiTest::Click(d.BitBtn_print);  // an empty start counts as 0
    EXPECT_EQ(d.ModalResult(), mrNone);
    // The end page is still 3 from the step before, so 2 to 3 is a valid range and the next click
    // closes the dialog.
    UiTest::TypeText(d.Memo_page_start, L"2");
    UiTest::Click(d.BitBtn_print);
  });
  TForm_printer_data d(Application);
  EXPECT_EQ(d.ShowModal(), mrOk);
  // One call for three clicks on Print: the refusals kept the same dialog open instead of showing
  // a new one.
  EXPECT_EQ(round, 1);
  // One message for each refused click and none for the accepted one. The text search above could
  // not show this, since it would find the first message again.
  EXPECT_EQ(CoreMessages().size(), 2u);
  EXPECT_EQ(CoreMessages()[0].Caption, L"Attenzione");
  EXPECT_EQ(job().FirstPage, 2u);
  EXPECT_EQ(job().LastPage, 3u);
}

TEST_F(DialogTest, RangeDialogFromThePreviewOffersTheCurrentPage) {
  job().PageCount = 7;
  job().CurrentPage = 4;
  job().PreviewRequested = 1;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto& d = dynamic_cast<TForm_printer_data&>(f);
    EXPECT_TRUE(d.RadioButtonl_page_current->Visible());
    EXPECT_TRUE(d.RadioButton_pages_all->Checked());
    UiTest::PressChar(d.Memo_page_start, L'x');  // dropped by the key filter
    UiTest::Click(d.RadioButtonl_page_interval);
    EXPECT_TRUE(d.Memo_page_end->Enabled());
    UiTest::Click(d.RadioButtonl_page_current);
    EXPECT_FALSE(d.RadioButton_pages_all->Checked());
    EXPECT_FALSE(d.RadioButtonl_page_interval->Checked());  // leaving the interval locks its pages again
    EXPECT_FALSE(d.Memo_page_start->Enabled());
    EXPECT_FALSE(d.Memo_page_end->Enabled());
    UiTest::Click(d.BitBtn_print);
  });
  TForm_printer_data d(Application);
  EXPECT_EQ(d.ShowModal(), mrOk);
  // The current page becomes a range of one page, with 4 as both first and last.
  EXPECT_EQ(job().FirstPage, 4u);
  EXPECT_EQ(job().LastPage, 4u);
  Settings.UiLanguage = 1;
  wchar_t key = L'x';
  // The filter is called directly here. It takes the character by reference and refuses it by
  // setting it to 0.
  d.Memo_page_startKeyPress(nullptr, key);
  EXPECT_EQ(key, 0);
}

// ---------------------------------------------------------------- selection

TEST_F(DialogTest, EtherCatBoardOffersTwoSectionsAndTheSecondPrintsEtherCat) {
  // The PDF target stands in the printer list, so the command finds something to print on and
  // opens the dialog.
  Printer()->SetPdfOutput(TempFile("sel.pdf").wstring());
  _VxCm._DrvAfeCm._Comx.FieldbusBoardCode = 3;
  _VxCm.CurrentViewIndex = 0;
  job().PreviewRequested = 0;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto& d = dynamic_cast<TDevForm_Set_Print&>(f);
    EXPECT_EQ(d.Caption(), L"Stampa");
    ASSERT_EQ(d.RadioGroup_print_list_select->Items->Count(), 2);
    EXPECT_EQ(d.RadioGroup_print_list_select->Items->Strings[1], L"Stampa dati modo controllo Ethercat");
    EXPECT_TRUE(d.BitBtn_print->Visible());
    EXPECT_FALSE(d.BitBtn_preview->Visible());
    EXPECT_EQ(d.ComboBox_list_printer->Items->Count(), 1);  // the PDF file
    // With board code 3 the list holds sections 0 and 3. Position 1 therefore means section 3, and
    // a command that passed on the bare position would report 1.
    UiTest::SelectRadioItem(d.RadioGroup_print_list_select, 1);
    UiTest::Click(d.BitBtn_print);
  });
  // 99 is neither a section nor a flag value, so the checks at the end also prove that the
  // callback ran.
  uint16_t choice = 99;
  uint8_t preview = 99;
  EXPECT_TRUE(DevPrintCommand(false, nullptr, 0, L"",
                              [&](uint8_t*, uint16_t, uint16_t c, uint8_t p, const UnicodeString&) {
                                choice = c;
                                preview = p;
                              }));
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(preview, 0);
}

TEST_F(DialogTest, DataFileWindowOffersFourSectionsAndPreviewShowsOnlyPreview) {
  Printer()->SetPdfOutput(TempFile("sel4.pdf").wstring());
  // View 1 offers sections 0 to 3 without the board code having to be set.
  _VxCm.CurrentViewIndex = 1;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto& d = dynamic_cast<TDevForm_Set_Print&>(f);
    EXPECT_EQ(d.RadioGroup_print_list_select->Items->Count(), 4);
    EXPECT_TRUE(d.BitBtn_preview->Visible());
    EXPECT_FALSE(d.BitBtn_print->Visible());
    UiTest::Click(d.BitBtn_cancel);
  });
  bool called = false;
  EXPECT_FALSE(DevPrintCommand(true, nullptr, 1, L"x.ivt",
                               [&](uint8_t*, uint16_t, uint16_t, uint8_t, const UnicodeString&) { called = true; }));
  EXPECT_FALSE(called);
  // The command's first argument asks for a preview. The flag stays set in the job although the
  // dialog was cancelled.
  EXPECT_EQ(job().PreviewRequested, 1);
}

TEST_F(DialogTest, PrintCommandWithoutPrinterRefuses) {
  Printer()->SetPdfTargetAvailableForTest(false);
  // Present to turn an unexpected dialog into a failure.
  UiTest::ModalAnswerer answer([&](TForm&) { ADD_FAILURE() << "no dialog expected"; });
  // A null callback will do, because the refusal comes before the dialog that would lead to it.
  EXPECT_FALSE(DevPrintCommand(false, nullptr, 0, L"", nullptr));
  EXPECT_TRUE(HasMessage(L"Nessuna Stampante Rilevata !"));
  EXPECT_EQ(answer.Calls, 0);
}

TEST_F(DialogTest, WithoutTheCoreHookWarningsUseTheWindowLayersBox) {
  // Without the hook the warning goes to a real message box, which the recorder catches in place
  // of a user.
  g_MessageBoxHook = nullptr;
  Printer()->SetPdfTargetAvailableForTest(false);
  UiTest::MessageBoxRecorder boxes;
  EXPECT_FALSE(DevPrintCommand(true, nullptr, 0, L"", nullptr));
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Nessuna Stampante Rilevata !");
  EXPECT_EQ(boxes.Last().Caption, L"Attenzione");
  // The mask picks out the icon bits, since the flags can carry others, such as the buttons.
  EXPECT_EQ(boxes.Last().Flags & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- preview

TEST_F(DialogTest, PreviewPagesThroughTheCountedListAndPrintsFromThere) {
  Printer()->SetPdfOutput(TempFile("preview-print.pdf").wstring());
  PrintCheckPrinter(job());
  AddRows(150);
  AddTable(60, 4);
  // Counting builds the page index from which pages are looked up, so it has to come before the
  // preview opens.
  const uint32_t pages = PrintCountPages(job());
  // Three pages or more give page 2 a neighbour on both sides, so that Next and End lead to
  // different pages.
  ASSERT_GE(pages, 3u);
  job().PreviewRequested = 1;
  std::vector<UnicodeString> status;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    // One answerer serves both dialogs. Print in the preview opens the range dialog from inside
    // this callback, which then runs a second time, nested, for that form. The pointer cast gives
    // null for the preview and so tells the two apart.
    if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
      EXPECT_TRUE(range->RadioButtonl_page_current->Visible());
      UiTest::Click(range->RadioButtonl_page_current);
      UiTest::Click(range->BitBtn_print);
      return;
    }
    auto& p = dynamic_cast<TForm_print_preview&>(f);
    EXPECT_EQ(p.BaseResolution, PreviewBaseResolution(p.Image_preview->Width()));
    EXPECT_EQ(p.Panel_px_inchx->Caption(), L"100 %");
    EXPECT_EQ(p.BitBtn_close->Caption(), L"Chiudi");
    EXPECT_EQ(p.StatusBar_status->Panels->Items[1]->Text().rfind(L"Printer: PDF", 0), 0u);
    EXPECT_TRUE(PumpUntil([&] { return !p.StatusBar_status->Panels->Items[0]->Text().empty(); }));
    status.push_back(p.StatusBar_status->Panels->Items[0]->Text());
    UiTest::Click(p.BitBtn_prn_prior_pg);  // page 1: nothing changes
    EXPECT_EQ(job().CurrentPage, 1u);
    UiTest::Click(p.BitBtn_prn_next_pg);
    // Waiting for a text other than that of page 1 makes sure that the new page has been drawn
    // before its status is noted.
    EXPECT_TRUE(PumpUntil([&] { return p.StatusBar_status->Panels->Items[0]->Text() != status[0]; }));
    status.push_back(p.StatusBar_status->Panels->Items[0]->Text());
    // Pictures for a look by eye: FVS_SHOT_DIR=/some/folder.
    if (const char* dir = std::getenv("FVS_SHOT_DIR"))
      UiTest::GrabToPng(&p, (std::filesystem::path(dir) / "preview-page2.png").wstring());
    // The keys are sent to the Close button and must still turn the pages. VK_NEXT further down is
    // Page Down.
    UiTest::PressKey(p.BitBtn_close, VK_END);
    EXPECT_EQ(job().CurrentPage, pages);
    UiTest::Click(p.BitBtn_prn_next_pg);  // last page: nothing changes
    EXPECT_EQ(job().CurrentPage, pages);
    UiTest::PressKey(p.BitBtn_close, VK_HOME);
    EXPECT_EQ(job().CurrentPage, 1u);
    UiTest::PressKey(p.BitBtn_close, VK_NEXT);
    EXPECT_EQ(job().CurrentPage, 2u);
    // Zoom and fit.
    UiTest::Scroll(p.TrackBar_px_inchx, 200);
    // The track bar's position is the zoom in percent, so 200 doubles the base resolution. The
    // page is then taller than the picture and needs its vertical bar.
    EXPECT_EQ(job().TargetDpi, 2 * p.BaseResolution);
    EXPECT_TRUE(p.Panel_scroll_pg_y->Visible());
    UiTest::Click(p.BitBtn_width);
    EXPECT_EQ(p.TrackBar_px_inchx->Position(), PreviewFitWidthPosition(p.Image_preview->Width(), p.BaseResolution));
    // This returns once the nested range dialog has been answered. The preview is still open then
    // and needs its own click on Close.
    UiTest::Click(p.BitBtn_print);  // the range dialog, current page
    UiTest::Click(p.BitBtn_close);
  });
  PrintPreviewOrDocument(job());
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[0], L"Pagina: 1 di " + std::to_wstring(pages));
  EXPECT_EQ(status[1], L"Pagina: 2 di " + std::to_wstring(pages));
  // Page Down had left the preview on page 2, so printing the current page puts a single page into
  // the file.
  EXPECT_EQ(CountPdfPages(ReadAll(TempFile("preview-print.pdf"))), 1);
  if (const char* dir = std::getenv("FVS_SHOT_DIR"))
    std::filesystem::copy_file(TempFile("preview-print.pdf"), std::filesystem::path(dir) / "preview-print.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(PrintContext.List.Head, nullptr);  // closing frees the list
  EXPECT_EQ(PrintPageFind(1), nullptr);
}

// ---------------------------------------------------------------- chart print

TEST_F(DialogTest, ChartPrintRefusesWithoutPrinterOrWithoutSamples) {
  StubChart chart(2);
  Printer()->SetPdfTargetAvailableForTest(false);
  UiTest::ModalAnswerer answer([&](TForm&) { ADD_FAILURE() << "no dialog expected"; });
  EXPECT_FALSE(OscPrintCommand(&chart, false));
  EXPECT_TRUE(HasMessage(L"Nessuna Stampante Rilevata !"));
  // The target now exists, which gets the command past its first refusal and on to the check for
  // samples.
  Printer()->SetPdfOutput(TempFile("nodata.pdf").wstring());
  chart.time.samples = 0;
  EXPECT_FALSE(OscPrintCommand(&chart, true));
  EXPECT_TRUE(HasMessage(L"Nessun dato da stampare!"));
  EXPECT_EQ(answer.Calls, 0);
}

TEST_F(DialogTest, ChartSettingsChooseSpanAndFftPageThenPrint) {
  const auto file = TempFile("chart-dialog.pdf");
  Printer()->SetPdfOutput(file.wstring());
  StubChart chart(4);
  // Set to 1 beforehand so that the check inside the dialog can show that opening it goes back to
  // 0.
  OscPrintCompleteChart = 1;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto& d = dynamic_cast<TForm_Oscx_Set_Print&>(f);
    EXPECT_EQ(OscPrintCompleteChart, 0);  // the shown part unless chosen
    EXPECT_TRUE(d.RadioButton_grafico_visualiz->Checked());
    EXPECT_EQ(d.RadioButton_grafico_visualiz->Caption(), L"Grafico Visulizzato");
    EXPECT_FALSE(d.CheckBox_FFtPrintEnable->Checked());
    EXPECT_TRUE(d.BitBtn_print->Visible());
    EXPECT_FALSE(d.BitBtn_preview->Visible());
    UiTest::Click(d.RadioButton_grafico_completo);
    UiTest::Click(d.CheckBox_FFtPrintEnable);
    UiTest::Click(d.BitBtn_print);
  });
  EXPECT_TRUE(OscPrintCommand(&chart, false));
  EXPECT_EQ(OscPrintCompleteChart, 1);
  EXPECT_EQ(chart.printFft, 1);
  // The choice made in the dialog has to reach the chart itself at the moment it is drawn, not
  // just the global.
  EXPECT_EQ(chart.time.wholeWhileDrawing, 1);
  EXPECT_EQ(CountPdfPages(ReadAll(file)), 2);
}

TEST_F(DialogTest, ChartPreviewShowsTimeAndFftPages) {
  Printer()->SetPdfOutput(TempFile("chart-preview.pdf").wstring());
  // The preview is opened directly below and not through the print command, so the printer check
  // is made here.
  PrintCheckPrinter(_OscxVar.PrwDat);
  for (uint8_t fft : {0, 1}) {
    // A new chart for each pass starts with its draw counters at zero.
    StubChart chart(2);
    chart.printFft = fft;
    UiTest::ModalAnswerer answer([&](TForm& f) {
      auto& p = dynamic_cast<TForm_Oscx_print_preview&>(f);
      // This preview has no first-page button; the pointer is null and must be tested before use.
      EXPECT_EQ(p.BitBtn_prn_first_pg, nullptr);
      EXPECT_EQ(p.BitBtn_prn_next_pg->Enabled(), fft == 1);
      EXPECT_EQ(p.StatusBar_status->Panels->Items[0]->Text().rfind(L" Printer: PDF", 0), 0u);
      EXPECT_TRUE(PumpUntil([&] { return chart.time.draws > 0; }));
      EXPECT_EQ(chart.time.draws, 1);
      if (fft) {
        UiTest::Click(p.BitBtn_prn_next_pg);
        EXPECT_TRUE(PumpUntil([&] { return chart.fft.draws > 0; }));
        EXPECT_EQ(chart.fft.draws, 1);
        if (const char* dir = std::getenv("FVS_SHOT_DIR"))
          UiTest::GrabToPng(&p, (std::filesystem::path(dir) / "chart-preview-fft.png").wstring());
      }
      UiTest::Click(p.BitBtn_close);
    });
    ShowOscPrintPreview(&chart);
    // The checks sit inside the callback, so a preview that did not open would otherwise pass
    // without a single one being made.
    EXPECT_EQ(answer.Calls, 1);
    EXPECT_EQ(_OscxVar.PrwDat.MarginHorzMm, 13);
  }
}

}  // namespace
