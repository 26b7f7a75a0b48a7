// The cam print as the editor starts it: refusals, the set-up dialog, the
// page-range dialog, printing to the PDF target and the preview.
#include <cmath>
#include <memory>
#include <vector>

#include "cam/CamPrint.h"
#include "core/forms/Printer_Data.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTest.h"
#include "tests/core/forms/print/PrintFixture.h"
#include "tests/support_wiring/ProgramServices.h"

namespace {

// Drives the cam print command on a chart filled with a sine-shaped table and checks its result,
// the logged messages, the dialogs and the pages produced. The dialogs are modal, so a test sets
// up its ModalAnswerer first; the lambda runs while the command is still executing, clicks through
// each form and leaves what it saw in locals checked afterwards. One test skips the command and
// renders a page straight into a bitmap. The tests share the program-wide print job, printer and
// PDF file chooser.
template <class F>
bool PumpUntil(F cond) {
  // The bound turns a condition that never holds into a false result instead of a hang; one that
  // already holds pumps nothing.
  for (int i = 0; i < 150 && !cond(); ++i) UiTest::ProcessMessagesFor(20);
  return cond();
}

class CamPrintTest : public PrintTest {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    PrintTest::SetUp();
    // The cam editor's line, as the program installs it; the messages
    // still go to the test's log.
    wiring = std::make_unique<testwiring::ProgramServices>();
    InstallCoreMessageLog();
    form = std::make_unique<TForm>(Application);
    panel = new TPanel(form.get());
    panel->Parent = form.get();
    panel->SetBounds(0, 0, 800, 600);
    chart = std::make_unique<CMxGraph>(panel, 2, 20002);
  }
  void TearDown() override {
    // The chart was built on the panel, which the form owns, so it has to go before the form.
    chart.reset();
    form.reset();
    // A test may have pointed this global at the chart just destroyed.
    CamPrintGraph = nullptr;
    wiring.reset();
    PrintTest::TearDown();
  }
  // Gives points and the chart the same n samples, with the index as x; n = 0 leaves both empty.
  void Load(uint16_t n) {
    points.assign(n, 0);
    chart->Clear();
    for (uint16_t i = 0; i < n; ++i) {
      // Stays within 10000 to 50000, so the cast to uint16_t cannot overflow; i = 0 gives 30000.
      points[i] = static_cast<uint16_t>(30000 + 20000 * std::sin(i * 0.2));
      chart->AppendKey(points[i], i, i + 1 == n);
    }
    chart->InterpolateLinearAll();
    chart->InterpolateCubicAll();
  }
  bool HasMessage(const UnicodeString& text) const {
    for (const auto& m : CoreMessages())
      if (m.Text == text) return true;
    return false;
  }
  // Returned by reference, so a test can set the job's canvas and read the page count the command
  // left in it.
  static _Prw_Dat& cam() { return CamPrintJob(); }

  std::unique_ptr<testwiring::ProgramServices> wiring;
  std::unique_ptr<TForm> form;
  TPanel* panel = nullptr;
  std::unique_ptr<CMxGraph> chart;
  std::vector<uint16_t> points;
};

TEST_F(CamPrintTest, RefusedWithoutAnyPrinterOrWithoutPoints) {
  Load(20);
  Printer()->SetPdfTargetAvailableForTest(false);
  UiTest::ModalAnswerer answer([&](TForm&) { ADD_FAILURE() << "no dialog expected"; });
  EXPECT_FALSE(CamPrintCommand(chart.get(), points.data(), 20, false));
  EXPECT_TRUE(HasMessage(L"Nessuna Stampante Rilevata !"));
  // Back on, so that only the empty table can cause the second refusal.
  Printer()->SetPdfTargetAvailableForTest(true);
  Load(0);
  EXPECT_FALSE(CamPrintCommand(chart.get(), points.data(), 0, true));
  EXPECT_TRUE(HasMessage(L"Nessun dato da stampare!"));
  EXPECT_EQ(answer.Calls, 0);
}

TEST_F(CamPrintTest, ATableOfOnePagePrintsTheChartPageAndTheTablePageToPdf) {
  Load(20);
  const auto file = TempFile("cam-print.pdf");
  // A file left by an earlier run must not be the one counted below.
  std::filesystem::remove(file);
  PrintPdfFileChooser() = [&] { return UnicodeString(file.wstring()); };
  std::vector<UnicodeString> forms;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* setup = dynamic_cast<TVC2Form_Camx_Set_Print*>(&f)) {
      forms.push_back(L"setup");
      EXPECT_EQ(setup->ClientWidth(), 388);
      EXPECT_TRUE(setup->BitBtn_print->Visible());
      EXPECT_EQ(setup->RadioButton_grafico_completo->Caption(), L"Grafico Completo");
      UiTest::Click(setup->RadioButton_grafico_completo);
      UiTest::Click(setup->BitBtn_print);
    } else if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
      forms.push_back(L"range");
      EXPECT_EQ(range->ClientWidth(), 383);
      EXPECT_EQ(range->Memo_page_end->Text(), L"2");
      UiTest::Click(range->RadioButtonl_page_interval);
      // An interval running backwards, 2 to 1, must be refused with the form still open:
      // ModalResult stays mrNone, and the same call can go on to choose all pages.
      UiTest::TypeText(range->Memo_page_start, L"2");
      UiTest::TypeText(range->Memo_page_end, L"1");
      UiTest::Click(range->BitBtn_print);
      EXPECT_EQ(range->ModalResult(), mrNone);
      EXPECT_TRUE(HasMessage(L"Intervallo di Stampa errato!"));
      UiTest::Click(range->RadioButton_pages_all);
      UiTest::Click(range->BitBtn_print);
    }
  });
  ASSERT_TRUE(CamPrintCommand(chart.get(), points.data(), 20, false));
  // The refused interval did not open the range form a second time.
  EXPECT_EQ(forms, (std::vector<UnicodeString>{L"setup", L"range"}));
  EXPECT_EQ(_VC2._DrvApp._AppCam.CamPrintWholeGraph, 1);
  EXPECT_EQ(cam().PageCount, 2u);
  EXPECT_EQ(CountPdfPages(ReadAll(file)), 2);
  const auto texts = UiTest::PdfPageTexts(file.wstring());
  ASSERT_EQ(texts.size(), 2u);
  bool title = false, table = false;
  for (const auto& t : texts[0]) title = title || t == L"Azionamento" || t == L"CAMMA";
  for (const auto& t : texts[1]) table = table || t.find(L"Tabella camma") != UnicodeString::npos;
  EXPECT_TRUE(title);
  EXPECT_TRUE(table);
}

TEST_F(CamPrintTest, APrinterThatDoesNotStartIsReportedAndPrintsNothing) {
  Load(20);
  PrintPdfFileChooser() = [] { return UnicodeString(L"/nonexistent-folder/cam.pdf"); };
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* setup = dynamic_cast<TVC2Form_Camx_Set_Print*>(&f)) UiTest::Click(setup->BitBtn_print);
    if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) UiTest::Click(range->BitBtn_print);
  });
  // True although nothing was printed: in these tests false comes only from refusals made before
  // any dialog.
  EXPECT_TRUE(CamPrintCommand(chart.get(), points.data(), 20, false));
  EXPECT_TRUE(HasMessage(L"Stampa non avviata!"));
  EXPECT_FALSE(Printer()->Printing());
  // A PDF file choice the user cancels is no failure to report.
  CoreMessages().clear();
  PrintPdfFileChooser() = [] { return UnicodeString(); };
  EXPECT_TRUE(CamPrintCommand(chart.get(), points.data(), 20, false));
  EXPECT_TRUE(CoreMessages().empty());
}

TEST_F(CamPrintTest, TheChartPageDrawsTheCurvesInsideItsBox) {
  Load(40);
  PrintClearLines();
  PrintListAddLine(L"", L"x", L"", L"", 0, clBlack, 0, 0, 0, 1);
  // Set by hand because the command is not run here.
  CamPrintGraph = chart.get();
  TBitmap page;
  page.SetSize(900, 1300);
  cam().Canvas = page.Canvas();
  cam().TargetDpi = 96;
  CamPrintRenderPages(cam(), 1, PRINT_MODE_PREVIEW);
  // The bitmap dies with this test while the job lives on, so its canvas must not stay behind.
  cam().Canvas = nullptr;
  int curve = 0;
  // Looks at every second pixel both ways, 650 x 450 = 292500 points, and counts exact colour
  // matches only.
  for (int y = 0; y < 1300; y += 2)
    for (int x = 0; x < 900; x += 2)
      if (page.Canvas()->GetPixel(x, y) == chart->curveColor[0]) ++curve;
  EXPECT_GT(curve, 20);
}

TEST_F(CamPrintTest, ThePreviewPagesThroughTheDocument) {
  // Enough rows for the table to need at least two pages after the chart page.
  Load(900);
  std::vector<UnicodeString> status;
  int base = 0, width = 0;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* setup = dynamic_cast<TVC2Form_Camx_Set_Print*>(&f)) {
      EXPECT_TRUE(setup->BitBtn_preview->Visible());
      EXPECT_FALSE(setup->BitBtn_print->Visible());
      UiTest::Click(setup->BitBtn_preview);
      return;
    }
    // The reference cast throws on any other form, which is why the set-up branch returns early.
    auto& p = dynamic_cast<TForm_Camx_print_preview&>(f);
    base = p.BaseResolution;
    width = p.Image_preview->Width();
    EXPECT_EQ(p.Caption(), L"Print Preview");
    EXPECT_TRUE(PumpUntil([&] { return !p.StatusBar_status->Panels->Items[0]->Text().empty(); }));
    status.push_back(p.StatusBar_status->Panels->Items[0]->Text());
    UiTest::Click(p.BitBtn_prn_next_pg);
    // Waits for a text other than the first page's, since the old one may still be showing just
    // after the click.
    EXPECT_TRUE(PumpUntil([&] { return p.StatusBar_status->Panels->Items[0]->Text() != status[0]; }));
    status.push_back(p.StatusBar_status->Panels->Items[0]->Text());
    UiTest::Click(p.BitBtn_close);
  });
  ASSERT_TRUE(CamPrintCommand(chart.get(), points.data(), 900, true));
  ASSERT_GE(cam().PageCount, 3u);
  ASSERT_EQ(status.size(), 2u);
  const std::wstring of = L" di " + std::to_wstring(cam().PageCount);
  EXPECT_EQ(status[0], L"Pagina: 1" + of);
  EXPECT_EQ(status[1], L"Pagina: 2" + of);
  // Integer arithmetic, multiplied first: a width of 800 would give 203200 / 2100 = 96, less 2 is
  // 94.
  EXPECT_EQ(base, width * 254 / 2100 - 2);
}

}  // namespace
