/*
 * Draws the oscilloscope chart as a one- or two-page document, on the printer or in a modal
 * preview. Both routes end in OscRenderChartPages, which works out resolution and origin for the
 * canvas in the job and has DrawChartPage lay out each page from top to bottom. The preview form
 * and the print command share one job and the pointer OscChartToPrint. The form copies that
 * pointer in its constructor, so the pointer must be set and the job prepared before the form is
 * made.
 */
#include "core/forms/Oscx_print_preview.h"

#include <memory>

#include "core/Utx.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Forms.h"

uint8_t OscPrintCompleteChart = 0;
OscPrintChart* OscChartToPrint = nullptr;

const LangText4 kTxtOscNoData = {
    {L"Nessun dato da stampare!", L"No Data to print!", L"Aucune donnée à imprimer !", L"没有可打印的数据！"}};

// Codes without a case, such as 5 and 8, give an empty string; DrawChartPage then draws the title
// frame with nothing in it.
UnicodeString OscModelTitleText(uint8_t code) {
  const wchar_t* name = nullptr;
  switch (code) {
    case 1: name = L"KVN"; break;
    case 2: name = L"KELVO"; break;
    case 3: name = L"BRASKY"; break;
    case 4: name = L"KELVO EVO"; break;
    case 6: name = L"BRASKY EVO"; break;
    case 7: name = L"ZEB"; break;
    case 9: name = L"YOL"; break;
    default: return UnicodeString();
  }
  return UnicodeString(Tx(kTxtPrintDrive)) + L" " + name;
}

void OscPrintJobPrepare(_Prw_Dat& job) {
  job.TargetDpi = 96;
  // The clock is read once, so time and date belong to the same instant even around midnight.
  const TDateTime now = NowDateTime();
  job.TimeText = FormatTimeHms(now);
  job.DateText = FormatDateDmy(now);
  job.MarginHorzMm = 13;
  job.MarginVertMm = 13;
}

namespace {

void ApplyStyle(TCanvas* c, const PrintFontRecord& r) {
  UnicodeString name;
  // The name may fill its array without a closing zero, so the loop stops at the array's size as
  // well. Going through unsigned char keeps bytes above 127 positive: 0xE9 becomes 0x00E9, where a
  // signed char would widen to 0xFFE9.
  for (std::size_t i = 0; i < sizeof r.FontName && r.FontName[i]; ++i)
    name.push_back(static_cast<wchar_t>(static_cast<unsigned char>(r.FontName[i])));
  c->Font->Name = name;
  c->Font->Size = r.Size;
  c->Font->Style = PrintFontStyle(r.Style);
  c->Font->Color = r.Colour;
}

void GreyRule(TCanvas* c, int x1, int x2, int y) {
  c->Pen->Color = clGray;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->MoveTo(x1, y);
  c->LineTo(x2, y);
}

// FrameRect draws its border with the brush, not the pen, hence the black brush. It is left white
// for the text cells that follow.
void Frame(TCanvas* c, const TRect& r) {
  c->Brush->Style = bsSolid;
  c->Brush->Color = clBlack;
  c->FrameRect(r);
  c->Brush->Color = clWhite;
}

// One page of the chart print at (x, y) with the printable width W and
// height H; vmY is the top of the printable area.
void DrawChartPage(TCanvas* c, _Prw_Dat& job, OscPrintView* view, uint32_t page, int res, int x, int y, int W,
                   int H, int printableTop) {
  const int mm1 = static_cast<int>(MmToPixels(1, res));
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;

  // Header band.
  ApplyStyle(c, PrintContext.Fonts[PRINT_FONT_HEADER]);
  const UnicodeString timeText = UnicodeString(Tx(kTxtPrintTime)) + L": " + job.TimeText;
  const UnicodeString dateText = UnicodeString(Tx(kTxtPrintDate)) + L": " + job.DateText;
  const int band = c->TextHeight(timeText) + 2 * mm1;
  // Separate cells: an opaque text cell paints its whole rectangle.
  const int tw = c->TextWidth(timeText) + 2, dw = c->TextWidth(dateText);
  DrawTextInRect(c, TRect(x, y, x + tw, y + band), TEXT_ALIGN_LEFT, timeText);
  DrawTextInRect(c, TRect(x + W - dw, y, x + W, y + band), TEXT_ALIGN_RIGHT, dateText);
  GreyRule(c, x, x + W, y + band);
  y += band + mm1;

  // Footer: a rule only.
  ApplyStyle(c, PrintContext.Fonts[PRINT_FONT_FOOTER]);
  const int footBand = c->TextHeight(L"File: ") + 2 * mm1;
  // Measured from printableTop, because y has already moved below the header.
  GreyRule(c, x, x + W, printableTop + H - footBand);

  // Model title on page 1.
  if (page == 1) {
    ApplyStyle(c, PrintContext.Fonts[PRINT_FONT_MODEL_TITLE]);
    const UnicodeString title = OscModelTitleText(_OscxVar.OscPrintModelCode);
    // An empty title is measured as "A", so the band keeps a text line's height and the chart does
    // not move up.
    const int tb = c->TextHeight(title.empty() ? UnicodeString(L"A") : title) +
                   2 * static_cast<int>(MmToPixels(5, res));
    c->Brush->Color = clWhite;
    if (!title.empty()) DrawTextInRect(c, TRect(x, y, x + W, y + tb), TEXT_ALIGN_CENTER, title);
    Frame(c, TRect(x, y, x + W, y + tb));
    y += tb;
  }
  y += mm1;

  // The chart, framed.
  const int boxH = H * 60 / 100;
  const int mm3 = static_cast<int>(MmToPixels(3, res));
  if (view) {
    // The view's own settings are changed for the drawing, so they are saved here and put back
    // both after a normal draw and before an exception is passed on. OscPrintCompleteChart = 0
    // does not force the span to 0; the view keeps the one it has.
    const TColor back = view->GetBackColour();
    const uint8_t whole = view->GetWholeSpan();
    if (OscPrintCompleteChart == 1) view->SetWholeSpan(1);
    view->SetBackColour(clWhite);
    try {
      view->DrawChart(c, x + mm3, y + mm3, W - 2 * mm3, boxH - 2 * mm3);
    } catch (...) {
      view->SetBackColour(back);
      view->SetWholeSpan(whole);
      throw;
    }
    view->SetBackColour(back);
    view->SetWholeSpan(whole);
  }
  // Drawn even without a view: such a page shows an empty frame and no legend.
  Frame(c, TRect(x, y, x + W, y + boxH));

  // Legend, two entries a row.
  if (!view) return;
  c->Font->Name = L"Arial";
  c->Font->Size = 10;
  c->Font->Color = clBlack;
  c->Font->Style = TFontStyles{};
  // Two columns with a 2 mm gap. With W = 700 and a gap of 8 pixels each is 346 wide; the second
  // starts at x + 354 and ends at x + 700, flush with the chart frame.
  const int colW = (W - static_cast<int>(MmToPixels(2, res))) / 2;
  const int L = c->TextHeight(L"A");
  // The spacing follows the text height: L = 15 gives s = 5, a 15 by 15 colour sample and an entry
  // 25 high.
  const int s = L / 3;
  const int bevel = static_cast<int>(TenthMmToPixels(7, res));
  int lx = x, ly = y + boxH + mm3;
  const int n = view->ChannelCount();
  for (int ch = 0; ch < n; ++ch) {
    const int boxBottom = ly + L + 2 * s;
    const TRect sample(lx + s, ly + s, lx + s + L, ly + s + L);
    DrawButtonFace(c, sample, view->ChannelColour(ch), bevel, true, true, TEXT_ALIGN_LEFT, UnicodeString());
    int tx = sample.Right + s;
    c->Brush->Color = clWhite;
    c->Font->Color = clBlack;
    if (page == 1) {
      // Bold is set before the label is measured, since the cell width must fit the bold text.
      c->Font->Style = TFontStyles{fsBold};
      const UnicodeString label = L"CH " + std::to_wstring(ch + 1);
      const int lw = c->TextWidth(label) + s;
      DrawTextInRect(c, TRect(tx, ly, tx + lw, boxBottom), TEXT_ALIGN_CENTER, label);
      tx += lw;
      c->Font->Style = TFontStyles{};
    }
    tx += mm1;
    const UnicodeString text =
        page == 1 ? view->ChannelName(ch) + L" [" + view->ChannelUnit(ch) + L"]" : view->ChannelName(ch);
    DrawTextInRect(c, TRect(tx, ly, lx + colW - s, boxBottom), TEXT_ALIGN_LEFT, text);
    Frame(c, TRect(lx, ly, lx + colW, boxBottom));  // after the opaque text cells
    // An odd index closes the row: of three channels, 0 and 1 share the first row and 2 starts the
    // second.
    if (ch % 2 == 1) {
      lx = x;
      ly += static_cast<int>(MmToPixels(2, res)) + L + 2 * s;
    } else {
      lx += static_cast<int>(MmToPixels(2, res)) + colW;
    }
  }
}

}  // namespace

void OscRenderChartPages(_Prw_Dat& job, OscPrintChart* chart, uint32_t page, uint8_t mode) {
  TCanvas* c = job.Canvas;
  if (!c || !chart) return;
  TPrinter* pr = Printer();
  // Printing must be under way and the canvas must be the printer's own; any other canvas takes
  // its resolution and offset from the job.
  const bool printer = pr->Printing() && c == pr->Canvas();
  int res, ox = 0, oy = 0;
  if (printer) {
    res = PrinterDeviceCaps(pr, LOGPIXELSX);
    FillCanvas(c, clWhite);
  } else {
    res = job.TargetDpi > 0 ? job.TargetDpi : 96;
    // Font sizes are in points, so the font needs the target resolution to scale with the rest of
    // the page: 10 points at 96 dpi are about 13 pixels.
    c->Font->PixelsPerInch = res;
    ox = static_cast<int>(job.PreviewX);
    oy = static_cast<int>(job.PreviewY);
  }
  // Only the printer branch can get here without a positive value.
  if (res <= 0) res = 360;
  PrintPageGeometry(static_cast<uint32_t>(res), job);
  const int W = static_cast<int>(job.PrintableWidth), H = static_cast<int>(job.PrintableHeight);
  int hm = static_cast<int>(job.MarginHorz), vm = static_cast<int>(job.MarginVert);
  // The printer canvas starts at the corner of the printable area, not of the sheet. A margin of
  // 300 pixels with 100 unprintable is therefore drawn at 200.
  if (printer) {
    hm -= static_cast<int>(job.UnprintableLeft);
    vm -= static_cast<int>(job.UnprintableTop);
  }
  const int x = hm + ox, y = vm + oy;
  if (mode != PRINT_MODE_PRINT) {
    // Any page number other than 2 previews the time chart.
    const uint32_t p = page == 2 ? 2 : 1;
    DrawChartPage(c, job, p == 1 ? chart->TimeView() : chart->FftView(), p, res, x, y, W, H, y);
    return;
  }
  DrawChartPage(c, job, chart->TimeView(), 1, res, x, y, W, H, y);
  if (!chart->GetPrintFft()) return;
  if (printer) {
    pr->NewPage();
    // The canvas is fetched again after the page change and stored in the job too, so both refer
    // to the new page.
    c = job.Canvas = pr->Canvas();
  }
  DrawChartPage(c, job, chart->FftView(), 2, res, x, y, W, H, y);
}

bool PrintOscChart(_Prw_Dat& job, OscPrintChart* chart) {
  OscPrintJobPrepare(job);
  return PrintRunDocument(job, [&] {
    OscChartToPrint = chart;
    OscRenderChartPages(job, chart, 1, PRINT_MODE_PRINT);
  });
}

TForm_Oscx_print_preview* Form_Oscx_print_preview = nullptr;

namespace {

const LangText4 kOscClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kOscPrint = {{L"Stampa", L"Print", L"Imprimer", L"打印"}};

}  // namespace

TForm_Oscx_print_preview::TForm_Oscx_print_preview(TComponent* AOwner)
    : TPrintPreviewBase(AOwner, &_OscxVar.PrwDat, false), Chart(OscChartToPrint) {
  Form_Oscx_print_preview = this;
  Position = poDesktopCenter;
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
  BitBtn_prn_prior_pg->OnClick = [this](TObject* s) { BitBtn_prn_prior_pgClick(s); };
  BitBtn_prn_next_pg->OnClick = [this](TObject* s) { BitBtn_prn_next_pgClick(s); };
  BitBtn_close->OnClick = [this](TObject* s) { BitBtn_closeClick(s); };
  // Comes last, because it fires OnCreate, which has to be assigned by then.
  DoCreate();
}

TForm_Oscx_print_preview::~TForm_Oscx_print_preview() {
  // Cleared only if it still points here, so a newer form's pointer survives.
  if (Form_Oscx_print_preview == this) Form_Oscx_print_preview = nullptr;
}

void TForm_Oscx_print_preview::FormCreate(TObject*) {
  const bool fft = Chart && Chart->GetPrintFft();
  BitBtn_prn_prior_pg->Enabled = fft;
  BitBtn_prn_next_pg->Enabled = fft;
  Job->Canvas = Image_preview->Canvas();
  Job->CurrentPage = 1;
}

void TForm_Oscx_print_preview::FormShow(TObject*) {
  BitBtn_close->Caption = Tx(kOscClose);
  BitBtn_print->Caption = Tx(kOscPrint);
  StartZoom();
  StatusBar_status->Panels->Items[0]->Text =
      Job->PrinterCount < 1 ? UnicodeString(L" No Printer") : L" Printer: " + PreviewPrinterName(*Job);
}

void TForm_Oscx_print_preview::DrawPage() { OscRenderChartPages(*Job, Chart, Job->CurrentPage, PRINT_MODE_PREVIEW); }

void TForm_Oscx_print_preview::BitBtn_printClick(TObject*) {
  PrintOscChart(*Job, Chart);
  ResetDrawn();
}

// Paging only stores the number; DrawPage reads it at the next drawing.
void TForm_Oscx_print_preview::BitBtn_prn_prior_pgClick(TObject*) { Job->CurrentPage = 1; }
void TForm_Oscx_print_preview::BitBtn_prn_next_pgClick(TObject*) { Job->CurrentPage = 2; }
void TForm_Oscx_print_preview::BitBtn_closeClick(TObject*) { Close(); }

void ShowOscPrintPreview(OscPrintChart* chart) {
  OscPrintJobPrepare(_OscxVar.PrwDat);
  OscChartToPrint = chart;
  // The form is freed when this function ends, after the modal loop; on deletion it also leaves
  // Application's list of owned components.
  std::unique_ptr<TForm_Oscx_print_preview> form(new TForm_Oscx_print_preview(Application));
  form->ShowModal();
}
