/*
 * Prints or previews the cam chart together with the table of its points. CamPrintCommand checks
 * the printer and the chart and runs the set-up dialog, then PrintCamTable lists the points,
 * counts the pages and opens the preview or prints. Counting, preview and printing share the page
 * function from LeadPage, which finds its chart through the global CamPrintGraph, so that pointer
 * has to be set before any of them runs. The job and the print choices live in the line's cam
 * record.
 */
#include "cam/CamPrint.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "cam/CamExchange.h"
#include "cam/CamLine.h"
#include "core/forms/Oscx_print_preview.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/Utxgraph.h"
#include "print/PrintWordTable.h"

// Borrowed, not owned: PrintCamTable and CamPrintDocument set it and neither clears it, so the
// chart must outlive any drawing through LeadPage.
CMxGraph* CamPrintGraph = nullptr;
TVC2Form_Camx_Set_Print* VC2Form_Camx_Set_Print = nullptr;
TForm_Camx_print_preview* Form_Camx_print_preview = nullptr;

namespace {

PrintLeadPageFn LeadPage() {
  // CamPrintGraph is read when a page is drawn, not when this function is made, so a page shows
  // the chart that was set last.
  return [](TCanvas* canvas, _Prw_Dat& job, float x, float y, float footerY, uint32_t dpi, bool) {
    CamPrintGraphPage(job, CamPrintGraph, canvas, dpi, x, y, footerY, true);
  };
}

}  // namespace

namespace {
// The editor's record of the line, or one of its own while no line is
// installed (its print choices then reach no line).
AppCamRecord& CamOfLine() {
  // Static, so the returned reference stays valid and choices made without a line last from one
  // call to the next.
  static AppCamRecord none{};
  const CamLineRecords* r = CamRecords();
  return r ? r->Cam : none;
}
}  // namespace

_Prw_Dat& CamPrintJob() { return CamOfLine().PrwDat; }

// Returns the height of the box so the caller can place what comes below it. The font is set even
// when draw is false, because the height depends on it: a text 40 pixels high with a pad of 50
// gives 140.
float CamPrintTitleBox(TCanvas* canvas, _Prw_Dat& job, float x, float y, uint32_t dpi, bool draw) {
  const PrintFontRecord& f = PrintContext.Fonts[0];
  // strnlen stops at the end of the array, so a name that fills it without a terminating zero is
  // not read past its end.
  canvas->Font->Name = Utf8ToWide(std::string(f.FontName, strnlen(f.FontName, sizeof f.FontName)));
  canvas->Font->Size = f.Size;
  canvas->Font->Style = PrintFontStyle(f.Style);
  canvas->Font->Color = f.Colour;
  const UnicodeString text = Tx(kTxtPrintDrive);
  const float pad = MmToPixelsF(5, static_cast<float>(dpi));
  const float h = static_cast<float>(canvas->TextHeight(text)) + 2 * pad;
  if (draw) {
    const TRect box(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + job.PrintableWidth),
                    static_cast<int>(y + h));
    canvas->Brush->Style = bsClear;
    DrawTextInRect(canvas, box, TEXT_ALIGN_CENTER, text);
    canvas->Brush->Style = bsSolid;
    // FrameRect draws the border with the brush, not the pen, so the brush is made black for it
    // and white again afterwards.
    canvas->Brush->Color = clBlack;
    canvas->FrameRect(box);
    canvas->Brush->Color = clWhite;
  }
  return h;
}

// Works down the page by adding to y the header's height, the title box's height and a gap of 1
// mm, then puts the chart box there. Without a usable graph the header and footer are still
// handled, but no chart is drawn.
void CamPrintGraphPage(_Prw_Dat& job, CMxGraph* graph, TCanvas* canvas, uint32_t dpi, float x, float y, float footerY,
                       bool draw) {
  y += PrintDrawHeader(canvas, job, x, y, draw);
  PrintDrawFooter(canvas, job, x, footerY, 1, draw);
  if (!draw || !graph || graph->Inert()) return;
  y += CamPrintTitleBox(canvas, job, x, y, dpi, true);
  const int m = static_cast<int>(MmToPixels(3, dpi));
  y += static_cast<float>(MmToPixels(1, dpi));
  const int boxW = static_cast<int>(job.PrintableWidth);
  const int boxH = static_cast<int>(job.PrintableHeight * 0.7f);
  // The print scale is a copy of the screen's: the page shows what the
  // screen shows, or everything.
  CamGraphScale print = graph->scale;
  // When the whole graph is not asked for, the copied flag stands, so a screen already in full
  // view prints in full as well.
  if (CamOfLine().CamPrintWholeGraph) print.fullView = 1;
  print.background = clWhite;
  CamRegion region;
  region.canvas = canvas;
  // The chart is inset by m on each side of its frame: a box 1000 wide with m at 30 leaves a
  // region 940 wide.
  region.left = static_cast<int>(x) + m;
  region.top = static_cast<int>(y) + m;
  region.width = boxW - 2 * m;
  region.height = boxH - 2 * m;
  graph->DrawCamChart(region, print);
  canvas->Brush->Style = bsSolid;
  canvas->Brush->Color = clBlack;
  canvas->FrameRect(
      TRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + boxW, static_cast<int>(y) + boxH));
  canvas->Brush->Color = clWhite;
}

uint32_t CamPrintRenderPages(_Prw_Dat& job, uint32_t page, uint8_t mode) {
  return PrintRenderPages(job, page, mode, LeadPage());
}

uint32_t CamPrintCountPages(_Prw_Dat& job) { return PrintCountPages(job, LeadPage()); }

bool CamPrintDocument(_Prw_Dat& job, CMxGraph* graph) {
  CamPrintGraph = graph;
  return PrintRunDocument(job, [&job] { CamPrintRenderPages(job, 0, PRINT_MODE_PRINT); });
}

void PrintCamTable(uint8_t mode, CMxGraph* graph, const uint16_t* points, uint16_t count) {
  _Prw_Dat& job = CamPrintJob();
  // Removes the lines an earlier preview left, since that path returns below without clearing
  // them; otherwise the new table would be added to the old one.
  PrintClearLines();
  PrintListWordTable(points, count);
  PrintJobPrepare(job, L"");
  // Set before the count, because counting is handed the lead page, which draws this chart.
  CamPrintGraph = graph;
  CamPrintCountPages(job);
  if (mode == PRINT_MODE_PREVIEW) {
    std::unique_ptr<TForm_Camx_print_preview> preview(new TForm_Camx_print_preview(Application));
    preview->ShowModal();
    return;
  }
  std::unique_ptr<TForm_printer_data> range(new TForm_printer_data(Application));
  range->Job = &job;
  range->ClientWidth = 383;
  range->ClientHeight = 283;
  const TModalResult r = range->ShowModal();
  // The range dialog is destroyed before printing begins; its result is already held in r.
  range.reset();
  if (r == mrOk) CamPrintDocument(job, graph);
  // Only now, since the document printed above still needs the lines.
  PrintClearLines();
}

// True means that the set-up dialog was accepted and PrintCamTable ran. It does not mean that
// paper was printed: a cancelled page range also ends in true.
bool CamPrintCommand(CMxGraph* graph, const uint16_t* points, uint16_t count, bool preview) {
  _Prw_Dat& job = CamPrintJob();
  if (!PrintCheckPrinter(job)) return false;
  if (!graph || graph->SampleCount() == 0) {
    PrintWarning(Tx(kTxtOscNoData));
    return false;
  }
  job.PreviewRequested = preview ? PRINT_MODE_PREVIEW : PRINT_MODE_PRINT;
  std::unique_ptr<TVC2Form_Camx_Set_Print> form(new TVC2Form_Camx_Set_Print(Application));
  const TModalResult r = form->ShowModal();
  form.reset();
  if (r != mrOk) return false;
  PrintCamTable(preview ? PRINT_MODE_PREVIEW : PRINT_MODE_PRINT, graph, points, count);
  return true;
}

// ---------------------------------------------------------------- set-up dialog

TVC2Form_Camx_Set_Print::TVC2Form_Camx_Set_Print(TComponent* AOwner) : TPrintSetupForm(AOwner) {
  VC2Form_Camx_Set_Print = this;
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ClientWidth = 388;
  BuildPrinterGroup();
  // The group gets the address of the field that CamPrintGraphPage reads, so the choice needs no
  // copying back when the dialog closes.
  BuildModeGroup(64, 380, &CamOfLine().CamPrintWholeGraph);
  BuildButtons(140);
  // Both buttons close the dialog with the same result. Whether a preview or a print follows was
  // fixed by the argument of CamPrintCommand, not by the button pressed.
  BitBtn_print->ModalResult = mrOk;
  BitBtn_preview->ModalResult = mrOk;
  BitBtn_cancel->ModalResult = mrCancel;
  StatusBar_print->Align = alBottom;
  StatusBar_print->Height = 20;
  ClientHeight = 225;

  OnShow = [this](TObject* s) { FormShow(s); };
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
  BitBtn_preview->OnClick = [this](TObject* s) { BitBtn_previewClick(s); };
}

TVC2Form_Camx_Set_Print::~TVC2Form_Camx_Set_Print() {
  // Cleared only while it still points to this dialog, so destroying an older one does not wipe
  // the pointer to a newer one.
  if (VC2Form_Camx_Set_Print == this) VC2Form_Camx_Set_Print = nullptr;
}

void TVC2Form_Camx_Set_Print::FormShow(TObject*) {
  _Prw_Dat& job = CamPrintJob();
  ShowPrinters(job);
  ShowModeGroup();
  ShowCommonTexts();
  ShowStartButton(job);
}

void TVC2Form_Camx_Set_Print::BitBtn_printClick(TObject*) {
  const int i = ComboBox_list_printer->ItemIndex;
  // With nothing selected the index is -1, which would become 4294967295 as unsigned; the job then
  // keeps its earlier printer.
  if (i >= 0) CamPrintJob().PrinterIndex = static_cast<uint32_t>(i);
}

void TVC2Form_Camx_Set_Print::BitBtn_previewClick(TObject*) { BitBtn_printClick(this); }

// ---------------------------------------------------------------- preview

TForm_Camx_print_preview::TForm_Camx_print_preview(TComponent* AOwner) : TForm_print_preview(AOwner, &CamPrintJob()) {
  Form_Camx_print_preview = this;
  Caption = L"Print Preview";
  ClientWidth = 777;
  ClientHeight = 718;
  // The same page function that the count and the print use, so the preview's chart page is laid
  // out as the printed one.
  Lead = LeadPage();
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
}

void TForm_Camx_print_preview::BitBtn_printClick(TObject*) {
  std::unique_ptr<TForm_printer_data> range(new TForm_printer_data(this));
  range->Job = Job;
  range->ClientWidth = 383;
  range->ClientHeight = 283;
  const TModalResult r = range->ShowModal();
  range.reset();
  if (r == mrOk) CamPrintDocument(*Job, CamPrintGraph);
  // Runs after a cancel too, as the range dialog worked on the preview's own job.
  ResetDrawn();
}

TForm_Camx_print_preview::~TForm_Camx_print_preview() {
  if (Form_Camx_print_preview == this) Form_Camx_print_preview = nullptr;
}
