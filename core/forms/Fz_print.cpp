/*
 * Builds a printable document as a linked list of lines, splits it into pages, and draws those
 * pages on a preview canvas or the printer. Callers append lines, count pages, then preview or
 * print. Counting records the first line of each page in an index, and drawing follows that index
 * instead of deciding page breaks again. The same drawing functions serve both passes: without
 * drawing they just advance y. The lines, the page index and the font table live in the global
 * PrintContext, while _Prw_Dat carries the job's geometry, page range and canvas. Geometry is set
 * up before fonts are measured, because the column widths depend on the printable width.
 */
#include "core/forms/Fz_print.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/Utx.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

// ---------------------------------------------------------------- texts

const LangText4 kTxtPrintTime = {{L"Ore", L"Time", L"Heure", L"时间"}};
// Each text lists Italian, English, French and Chinese in that order; a new text has to follow it,
// since the entries are told apart by position alone.
const LangText4 kTxtPrintDate = {{L"Data", L"Date", L"Date", L"日期"}};
const LangText4 kTxtPrintParamName = {{L"Nome parametro", L"Parameter name", L"Nom du paramètre", L"参数名称"}};
const LangText4 kTxtPrintValue = {{L"Valore", L"Value", L"Valeur", L"数值"}};
const LangText4 kTxtPrintUnit = {{L"Unità M.", L"Unit", L"Unité", L"单位"}};
const LangText4 kTxtPrintIndex = {{L"Indice", L"Index", L"Indice", L"索引"}};
const LangText4 kTxtPrintDrive = {{L"Azionamento", L"Drive", L"Variateur", L"驱动器"}};
const LangText4 kTxtPrintNotStarted = {
    {L"Stampa non avviata!", L"Printing could not start!", L"L'impression n'a pas pu démarrer !", L"无法开始打印！"}};
const LangText4 kTxtPrintNoPrinter = {
    {L"Nessuna Stampante Rilevata !", L"No Printer Present !", L"Aucune imprimante détectée !", L"未检测到打印机 !"}};
const LangText4 kTxtPrintLineTooLarge = {
    {L"Una riga è troppo alta per una pagina: la stampa termina prima di essa.",
     L"A line is too tall for a page: printing ends before it.",
     L"Une ligne est trop haute pour une page : l'impression s'arrête avant elle.",
     L"某一行高度超过一页：打印在该行之前结束。"}};

// ---------------------------------------------------------------- context

namespace {

// The record starts zeroed, so the bytes after the copied name stay zero and end the string for
// Latin1. At most 49 characters of the name are copied.
constexpr PrintFontRecord MakeFont(const char* name, uint16_t size, uint16_t spacing, TColor colour,
                                   uint8_t style) {
  PrintFontRecord r{};
  for (int i = 0; name[i] && i < 49; ++i) r.FontName[i] = name[i];
  r.Size = size;
  r.SpacingMm = spacing;
  r.Colour = colour;
  r.Style = style;
  return r;
}

// The third argument is the spacing in millimetres that PrintMeasureFonts adds both above and
// below the text. The last one is the style code read by PrintFontStyle: 1 is bold, 0 is plain.
PrintContextRecord MakeContext() {
  PrintContextRecord c{};
  c.Fonts[PRINT_FONT_MODEL_TITLE] = MakeFont("Arial", 18, 5, clRed, 1);
  c.Fonts[PRINT_FONT_SECTION] = MakeFont("Arial", 14, 1, clMaroon, 1);
  c.Fonts[PRINT_FONT_TITLE] = MakeFont("Arial", 12, 1, clMaroon, 1);
  c.Fonts[PRINT_FONT_ROW] = MakeFont("Arial", 10, 1, clBlack, 0);
  c.Fonts[PRINT_FONT_HEADING] = MakeFont("Times New Roman", 10, 1, clBlack, 1);
  c.Fonts[PRINT_FONT_INDEX] = MakeFont("Times New Roman", 10, 1, clMaroon, 0);
  c.Fonts[PRINT_FONT_HEADER] = MakeFont("Arial", 10, 1, clBlack, 0);
  c.Fonts[PRINT_FONT_FOOTER] = MakeFont("Arial", 10, 1, clBlack, 0);
  return c;
}

}  // namespace

// Shared by the whole print code, so there is one document at a time. The Measured pointers stay
// null until PrintMeasureFonts binds them.
PrintContextRecord PrintContext = MakeContext();

namespace {

// The measured styles, in the order model title, section, title, row,
// heading, header, footer.
void BindMeasured() {
  // The index font is left out, so its heights are never measured: DrawTableBlock gives the index
  // cells the row font's height.
  static const unsigned order[7] = {PRINT_FONT_MODEL_TITLE, PRINT_FONT_SECTION, PRINT_FONT_TITLE, PRINT_FONT_ROW,
                                    PRINT_FONT_HEADING,     PRINT_FONT_HEADER,  PRINT_FONT_FOOTER};
  // The pointers lead into PrintContext itself, so heights written through Measured show up in
  // Fonts, where Font() reads them.
  for (int i = 0; i < 7; ++i) PrintContext.Measured[i] = &PrintContext.Fonts[order[i]];
  PrintContext.MeasuredCount = 7;
}

// The index is not checked; callers pass the PRINT_FONT_ constants.
PrintFontRecord& Font(unsigned i) { return PrintContext.Fonts[i]; }

// Widens bytes one to one, stopping at a zero or after n bytes. The step through unsigned char
// matters where char is signed: byte 0xE9 has to become U+00E9, not a sign-extended value.
UnicodeString Latin1(const char* s, std::size_t n) {
  UnicodeString w;
  for (std::size_t i = 0; i < n && s[i]; ++i) w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(s[i])));
  return w;
}

// Sets name, size, style and colour together, so it also undoes any size or colour change made for
// an earlier cell.
void ApplyFont(TCanvas* c, const PrintFontRecord& r) {
  c->Font->Name = Latin1(r.FontName, sizeof r.FontName);
  c->Font->Size = r.Size;
  c->Font->Style = PrintFontStyle(r.Style);
  c->Font->Color = r.Colour;
}

// Copies text into a field when it fits with its terminator, else leaves
// the field empty.
template <std::size_t N>
void CopyField(wchar_t (&field)[N], const wchar_t* text) {
  // A null text leaves the field empty, as the zeroed PrintLine already has it.
  if (!text) return;
  const std::size_t len = std::wcslen(text);
  if (len + 1 < N) std::wmemcpy(field, text, len + 1);
}

// Set by CountPages when a line fits on no page. It describes the last count and is cleared when
// the next one starts.
bool g_countStoppedEarly = false;

// Drops the fraction, so 56.69 becomes 56. Cells that share a float edge therefore land on the
// same pixel column.
int Trunc(float v) { return static_cast<int>(v); }

// The print list and the page index are singly linked lists with a head,
// a tail and a count: a node goes in at the tail; clearing deletes them all.
template <class List, class Node>
void AppendNode(List& l, Node* n) {
  // An empty list has no tail, so the first node becomes the head. The node must arrive with Next
  // null, or the list would not end at the new tail.
  if (l.Tail)
    l.Tail->Next = n;
  else
    l.Head = n;
  l.Tail = n;
  ++l.Count;
}

template <class List>
void DeleteNodes(List& l) {
  for (auto* n = l.Head; n;) {
    // Next is read before the node is deleted, as it cannot be read afterwards.
    auto* next = n->Next;
    delete n;
    n = next;
  }
  // Resets head, tail and count together, so the next append starts a new list instead of writing
  // to a deleted tail.
  l = List{};
}

}  // namespace

// ---------------------------------------------------------------- list

PrintLine* PrintListAddLine(const wchar_t* code, const wchar_t* description, const wchar_t* value,
                            const wchar_t* unit, uint8_t alignment, TColor colour, uint32_t start, uint32_t end,
                            uint16_t columns, uint8_t kind) {
  // Value initialisation zeroes Next and the text fields, which AppendNode and CopyField rely on.
  // The list owns the line; the returned pointer is valid until PrintClearLines.
  auto* line = new PrintLine{};
  CopyField(line->Code, code);
  CopyField(line->Description, description);
  CopyField(line->Value, value);
  CopyField(line->Unit, unit);
  line->Alignment = alignment;
  line->Colour = colour;
  // For table cells, Start is the cell's own index and End is one past the table's last index.
  // DrawTableBlock expects the cells of a table to follow one another in the list with Start
  // rising by one.
  line->Start = start;
  line->End = end;
  line->Columns = columns;
  line->Kind = kind;
  AppendNode(PrintContext.List, line);
  return line;
}

void PrintClearLines() {
  // The page index points into the list: it goes with it.
  PrintPageIndexClear();
  // This also points into the list and would dangle once the lines are deleted.
  PrintContext.CountEndLine = nullptr;
  DeleteNodes(PrintContext.List);
}

// ---------------------------------------------------------------- page index

void PrintPageIndexAdd(PrintLine* line, uint32_t page) {
  // The entry borrows the line and does not own it; clearing the index leaves the lines alone.
  AppendNode(PrintContext.Pages, new PrintPageEntry{nullptr, line, page});
}

void PrintPageIndexClear() {
  DeleteNodes(PrintContext.Pages);
}

// Null means the page was not counted. The render code uses that both to refuse a page and to
// notice that no page follows.
PrintLine* PrintPageFind(uint32_t page) {
  for (PrintPageEntry* e = PrintContext.Pages.Head; e; e = e->Next)
    if (e->Page == page) return e->Line;
  return nullptr;
}

PrintLine* PrintLineAdvance(PrintLine* line, uint32_t n) {
  // Stops at the tail when fewer than n lines follow, so the result is null only for a null line.
  // A caller that needs exactly n steps has to check the range first, as DrawTableBlock does with
  // End.
  while (line && n > 0 && line->Next) {
    line = line->Next;
    --n;
  }
  return line;
}

// ---------------------------------------------------------------- units

uint32_t MmToPixels(uint32_t mm, uint32_t dpi) { return mm * 10 * dpi / 254; }
uint32_t TenthMmToPixels(uint32_t tenths, uint32_t dpi) { return tenths * dpi / 254; }
float MmToPixelsF(float mm, float dpi) { return mm * 10.0f * dpi / 254.0f; }
float TenthMmToPixelsF(float tenths, float dpi) { return tenths * dpi / 254.0f; }

// Without a printer object the figures describe an A4 sheet at 360 dpi: 2976 / 360 inches is about
// 210 mm and 4209 / 360 inches about 297 mm. Layout therefore still has a page to work with.
int PrinterDeviceCaps(TPrinter* printer, int index) {
  if (printer) return printer->GetDeviceCaps(index);
  switch (index) {
    case HORZSIZE: return 204;
    case VERTSIZE: return 280;
    case HORZRES: return 2892;
    case VERTRES: return 3969;
    case LOGPIXELSX: return 360;
    case PHYSICALWIDTH: return 2976;
    case PHYSICALHEIGHT: return 4209;
    case PHYSICALOFFSETX: return 42;
    case PHYSICALOFFSETY: return 42;
    default: return 0;
  }
}

// Any code other than 1 or 2 gives plain text.
TFontStyles PrintFontStyle(uint8_t code) {
  if (code == 1) return TFontStyles{fsBold};
  if (code == 2) return TFontStyles{fsItalic};
  return TFontStyles{};
}

UnicodeString FormatTimeHms(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
  return Latin1(buf, sizeof buf);
}

std::vector<UnicodeString> PrintPrinterNames() {
  // The PDF entry's index equals the number of system printers. PrintRunDocument recognises it by
  // that position, so nothing may be inserted between them.
  std::vector<UnicodeString> names = Printer()->Printers();
  // The PDF target is always there after the system's printers, so that a
  // machine without any printer still previews and prints (to a file).
  if (Printer()->HasPdfOutput())
    names.push_back(L"PDF: " + Printer()->PdfOutputPath());
  else if (Printer()->PdfTargetAvailable())
    names.push_back(L"PDF");
  return names;
}

// Returns a reference to the one stored function, so a caller can install its own way of naming
// the file. While it is set, AskPdfFileName calls it instead of opening the dialog.
std::function<UnicodeString()>& PrintPdfFileChooser() {
  static std::function<UnicodeString()> chooser;
  return chooser;
}

namespace {

// The file the PDF target writes, asked for when none is set yet; empty
// when the user cancels.
UnicodeString AskPdfFileName() {
  if (PrintPdfFileChooser()) return PrintPdfFileChooser()();
  TSaveDialog dialog(nullptr);
  dialog.Filter = L"PDF|*.pdf";
  dialog.DefaultExt = L"pdf";
  dialog.Options = TOpenOptions{ofHideReadOnly, ofEnableSizing, ofOverwritePrompt};
  if (!dialog.Execute()) return UnicodeString();
  return dialog.FileName;
}

}  // namespace

uint32_t PrintDefaultPrinterIndex() {
  const int i = Printer()->DefaultPrinterIndex();
  // A negative index means no default printer. Falling back to 0 picks the first system printer
  // or, when there is none, the PDF entry, which then sits at index 0.
  if (i >= 0) return static_cast<uint32_t>(i);
  return 0;
}

bool PrintCheckPrinter(_Prw_Dat& job) {
  // The count includes the PDF entry, so the warning appears only when there is neither a system
  // printer nor a PDF target.
  job.PrinterCount = static_cast<uint32_t>(PrintPrinterNames().size());
  if (job.PrinterCount < 1) {
    PrintWarning(Tx(kTxtPrintNoPrinter));
    return false;
  }
  job.PrinterIndex = PrintDefaultPrinterIndex();
  return true;
}

void PrintJobPrepare(_Prw_Dat& job, const UnicodeString& fileName) {
  job.TargetDpi = 96;
  job.MarginHorzMm = 15;
  job.MarginVertMm = 15;
  // The clock is read once, so time and date belong to the same moment and stay the same on every
  // page.
  const TDateTime now = NowDateTime();
  job.TimeText = FormatTimeHms(now);
  job.DateText = FormatDateDmy(now);
  job.FileName = fileName;
}

// ---------------------------------------------------------------- geometry

namespace {

int PrinterDpi() {
  const int p = PrinterDeviceCaps(Printer(), LOGPIXELSX);
  // A resolution of zero or less would break the divisions in PrintPageGeometry and
  // PrintMeasureFonts. The fallback matches the A4 figures in PrinterDeviceCaps.
  return p > 0 ? p : 360;
}

}  // namespace

void PrintPageGeometry(uint32_t dpi, _Prw_Dat& job) {
  TPrinter* pr = Printer();
  const double p = PrinterDpi();
  // A dpi of 0 means the printer's own resolution, which makes the scale 1.
  const double d = dpi > 0 ? dpi : p;
  // The driver reports sizes in printer pixels, and s turns them into target pixels. At 96 dpi for
  // a 360 dpi printer, a page 2976 wide becomes 793.6.
  const double s = d / p;
  const double pw = PrinterDeviceCaps(pr, PHYSICALWIDTH), ph = PrinterDeviceCaps(pr, PHYSICALHEIGHT);
  const double ox = PrinterDeviceCaps(pr, PHYSICALOFFSETX), oy = PrinterDeviceCaps(pr, PHYSICALOFFSETY);
  const double hr = PrinterDeviceCaps(pr, HORZRES), vr = PrinterDeviceCaps(pr, VERTRES);
  job.PageWidth = static_cast<float>(pw * s);
  job.PageHeight = static_cast<float>(ph * s);
  job.UnprintableLeft = static_cast<float>(ox * s);
  job.UnprintableTop = static_cast<float>(oy * s);
  // The driver gives only the left and top offsets; the right and bottom strips are what remains
  // of the sheet after the offset and the printable size.
  job.UnprintableRight = static_cast<float>((pw - ox - hr) * s);
  job.UnprintableBottom = static_cast<float>((ph - oy - vr) * s);

  float hm = MmToPixelsF(job.MarginHorzMm, static_cast<float>(d));
  // One margin serves both sides, so it grows to the wider of the two unprintable strips;
  // otherwise the text could run into one of them.
  if (hm < job.UnprintableLeft) hm = job.UnprintableLeft;
  if (hm < job.UnprintableRight) hm = job.UnprintableRight;
  float vm = MmToPixelsF(job.MarginVertMm, static_cast<float>(d));
  if (vm < job.UnprintableTop) vm = job.UnprintableTop;
  job.MarginHorz = hm;
  job.MarginVert = vm;

  job.PrintableWidth = job.PageWidth - 2 * hm;
  job.PrintableHeight = job.PageHeight - 2 * vm;
  // The top margin is not raised for the bottom strip, so the height is cut here instead. With the
  // A4 figures at 96 dpi, the strip is 52.8 pixels: a 15 mm margin (56.7) clears it, while a 10 mm
  // one (37.8) shortens the height.
  if (job.PageHeight - job.UnprintableBottom < vm + job.PrintableHeight)
    job.PrintableHeight = job.PageHeight - (vm + job.UnprintableBottom);
  job.PrintableHeight -= 1;
}

// Needs job.PrintableWidth, so PrintPageGeometry must have run for the same dpi. Everything is
// measured at printer resolution and then scaled, so preview and print keep the same proportions.
void PrintMeasureFonts(_Prw_Dat& job, uint32_t dpi) {
  BindMeasured();
  const int pInt = PrinterDpi();
  const float p = static_cast<float>(pInt);
  const float d = dpi > 0 ? static_cast<float>(dpi) : p;
  const float s = d / p;
  TBitmap scratch;
  scratch.SetSize(1, 1);
  TCanvas* c = scratch.Canvas();
  // The scratch canvas takes the printer's resolution, so TextHeight comes back in printer pixels.
  c->Font->PixelsPerInch = pInt;
  for (uint32_t i = 0; i < PrintContext.MeasuredCount; ++i) {
    PrintFontRecord& r = *PrintContext.Measured[i];
    ApplyFont(c, r);
    const float spacing = MmToPixelsF(r.SpacingMm, p);
    // Spacing counts twice, above and below the text: 1 mm at 360 dpi is 14.2 pixels, adding about
    // 28.3 to the height.
    r.HeightPrinter = static_cast<float>(c->TextHeight(L"A")) + 2 * spacing;
    r.HeightTarget = r.HeightPrinter * s;
  }
  job.LineGap = TenthMmToPixelsF(5, p) * s;
  job.TitleGap = MmToPixelsF(4, p) * s;
  job.HeaderGap = MmToPixelsF(1, p) * s;
  job.CellInset = TenthMmToPixelsF(15, p) * s;
  job.ColumnGap = TenthMmToPixelsF(5, p) * s;
  job.CodeWidth = MmToPixelsF(25, p) * s;
  job.ValueWidth = MmToPixelsF(50, p) * s;
  job.UnitWidth = MmToPixelsF(15, p) * s;

  const float row = Font(PRINT_FONT_ROW).HeightTarget;
  const float title = Font(PRINT_FONT_TITLE).HeightTarget;
  const float section = Font(PRINT_FONT_SECTION).HeightTarget;
  job.RowPitch = row + job.LineGap;
  // The keep heights are the room a heading needs below y before it is placed, so that it does not
  // end a page alone. Kind 2 reserves two rows, kind 4 adds a title, and kind 5 adds a section as
  // well.
  job.KeepHeightKind2 = 2 * (row + job.LineGap);
  job.KeepHeightKind4 = job.KeepHeightKind2 + title + job.LineGap;
  job.KeepHeightKind5 = 2 * (row + job.LineGap) + section + job.LineGap + title + job.LineGap;
  job.HeaderHeight = Font(PRINT_FONT_HEADER).HeightTarget + job.HeaderGap;
  job.FooterHeight = Font(PRINT_FONT_FOOTER).HeightTarget + job.HeaderGap;
  // The description takes whatever the fixed columns and three gaps leave: of 180 mm printable, 25
  // + 50 + 15 + 1.5 are used and 88.5 remain. Wider margins therefore narrow this column alone.
  job.DescriptionWidth = job.PrintableWidth - (3 * job.ColumnGap + job.CodeWidth + job.UnitWidth + job.ValueWidth);
}

// ---------------------------------------------------------------- header, footer, title

namespace {

// The smallest size a text is shrunk to so that it fits its cell.
constexpr int kPrintSmallestFontSize = 4;

// A text cell: the text (inset on the side it is aligned to), then an
// optional one-pixel black frame around the whole cell. A text wider than
// its room is drawn in a smaller size of its font, as measured on the
// canvas it is drawn on, so that it shows whole: the columns keep their
// widths, whatever the language's wording.
void Cell(TCanvas* c, float l, float t, float r, float b, const UnicodeString& text, int align, float inset,
          bool framed) {
  const TRect cell(Trunc(l), Trunc(t), Trunc(r), Trunc(b));
  TRect tr = cell;
  if (align == TEXT_ALIGN_LEFT) tr.Left = Trunc(l + inset);
  if (align == TEXT_ALIGN_RIGHT) tr.Right = Trunc(r - inset);
  c->Brush->Style = bsSolid;
  c->Brush->Color = clWhite;
  if (!text.empty()) {
    // A left-aligned text starts a pixel inside its rectangle.
    const int room = tr.Right - tr.Left - (align == TEXT_ALIGN_LEFT ? 1 : 0);
    const int size = c->Font->Size;
    while (c->Font->Size > kPrintSmallestFontSize && c->TextWidth(text) > room) c->Font->Size = c->Font->Size - 1;
    DrawTextInRect(c, tr, align, text);
    // The caller's size comes back, so one long text does not shrink the cells drawn after it.
    c->Font->Size = size;
  }
  if (framed) {
    // FrameRect paints with the brush, not the pen, so the brush turns black for the frame and
    // then white again for the next background.
    c->Brush->Color = clBlack;
    c->FrameRect(cell);
    c->Brush->Color = clWhite;
  }
}

void GreyLine(TCanvas* c, float x1, float x2, float y) {
  c->Pen->Color = clGray;
  c->Pen->Width = 1;
  c->Pen->Style = psSolid;
  c->MoveTo(Trunc(x1), Trunc(y));
  c->LineTo(Trunc(x2), Trunc(y));
}

}  // namespace

float PrintDrawHeader(TCanvas* canvas, _Prw_Dat& job, float x, float y, bool draw) {
  const PrintFontRecord& f = Font(PRINT_FONT_HEADER);
  if (draw && canvas) {
    ApplyFont(canvas, f);
    canvas->Brush->Color = clWhite;
    const UnicodeString left = UnicodeString(Tx(kTxtPrintTime)) + L": " + job.TimeText;
    const UnicodeString right = UnicodeString(Tx(kTxtPrintDate)) + L": " + job.DateText;
    // Two extra pixels: Cell keeps one for the left start, and the other is slack so that the text
    // is not shrunk in a cell sized for it.
    const float lw = static_cast<float>(canvas->TextWidth(left)) + 2;
    const float rw = static_cast<float>(canvas->TextWidth(right));
    const float end = x + job.PrintableWidth;
    Cell(canvas, x, y, x + lw, y + f.HeightTarget, left, TEXT_ALIGN_LEFT, 0, false);
    Cell(canvas, end - rw, y, end, y + f.HeightTarget, right, TEXT_ALIGN_RIGHT, 0, false);
    GreyLine(canvas, x, end, y + f.HeightTarget);
  }
  // The height is the same whether or not anything was drawn, so counting and drawing start their
  // lines at the same y.
  return f.HeightTarget + job.HeaderGap;
}

float PrintDrawFooter(TCanvas* canvas, _Prw_Dat& job, float x, float y, uint32_t page, bool draw) {
  const PrintFontRecord& f = Font(PRINT_FONT_FOOTER);
  if (draw && canvas) {
    ApplyFont(canvas, f);
    canvas->Brush->Color = clWhite;
    // The gap lies above the grey rule here, whereas in the header it lies below. Both return the
    // same sum of text height and gap.
    const float top = y + job.HeaderGap;
    const float end = x + job.PrintableWidth;
    if (!job.FileName.empty()) {
      const UnicodeString left = L"File: " + job.FileName;
      const float lw = static_cast<float>(canvas->TextWidth(left)) + 2;
      // A long file name is held to the printable width, and Cell then shrinks it to fit.
      Cell(canvas, x, top, std::min(x + lw, end), top + f.HeightTarget, left, TEXT_ALIGN_LEFT, 0, false);
    }
    const UnicodeString right = L"Pag.: " + std::to_wstring(page);
    const float rw = static_cast<float>(canvas->TextWidth(right));
    Cell(canvas, end - rw, top, end, top + f.HeightTarget, right, TEXT_ALIGN_RIGHT, 0, false);
    GreyLine(canvas, x, end, top);
  }
  return f.HeightTarget + job.HeaderGap;
}

UnicodeString PrintModelTitleText() {
  const LineGlobals* line = LineGlobalsOf(Settings.DeviceType);
  // An unknown device type gives an empty title; the title box is still drawn and takes its
  // height.
  if (!line) return UnicodeString();
  if (line->PrintTitle) return Tx(*line->PrintTitle);
  // The shift moves the masked model bits down to form an offset from the first drive text: a
  // masked value of 16 selects the third one, offset 2.
  return BrandText(BRAND_VER_DRIVE_0 + ((*line->Options & OPT_MODEL_MASK) >> 3));
}

float PrintDrawModelTitle(TCanvas* canvas, _Prw_Dat& job, float x, float y, bool draw) {
  const PrintFontRecord& f = Font(PRINT_FONT_MODEL_TITLE);
  if (draw && canvas) {
    ApplyFont(canvas, f);
    Cell(canvas, x, y, x + job.PrintableWidth, y + f.HeightTarget, PrintModelTitleText(), TEXT_ALIGN_CENTER, 0,
         true);
  }
  return f.HeightTarget;
}

// ---------------------------------------------------------------- lines

namespace {

// Left and right edges of the four columns, shared by parameter rows and their headings so that
// the two line up.
struct RowCells {
  float codeL, codeR, descL, descR, valL, valR, unitL, unitR;
};

RowCells RowLayout(const _Prw_Dat& job, float x) {
  RowCells c;
  c.codeL = x;
  c.codeR = x + job.CodeWidth;
  c.descL = c.codeR + job.ColumnGap;
  c.descR = c.descL + job.DescriptionWidth;
  c.valL = c.descR + job.ColumnGap;
  c.valR = c.valL + job.ValueWidth;
  c.unitL = c.valR + job.ColumnGap;
  // With the DescriptionWidth from PrintMeasureFonts, this edge falls on x + PrintableWidth.
  c.unitR = c.unitL + job.UnitWidth;
  return c;
}

float TableCellWidth(const _Prw_Dat& job, unsigned columns) {
  // The gaps between columns come off first: 680 pixels, 3 columns and a gap of 2 give (680 - 4) /
  // 3 = 225.3. Columns must not be 0; callers replace 0 with 1.
  return (job.PrintableWidth - (columns - 1) * job.ColumnGap) / columns;
}

void DrawParameterRow(TCanvas* c, const PrintLine* line, const _Prw_Dat& job, float x, float y) {
  const PrintFontRecord& f = Font(PRINT_FONT_ROW);
  const RowCells k = RowLayout(job, x);
  const float b = y + f.HeightTarget;
  ApplyFont(c, f);
  // The code is printed two sizes smaller, 8 instead of 10. The test keeps the unsigned size from
  // reaching zero or wrapping.
  c->Font->Size = f.Size > 2 ? f.Size - 2 : f.Size;
  Cell(c, k.codeL, y, k.codeR, b, line->Code, TEXT_ALIGN_CENTER, 0, true);
  // Restores the full row size after the smaller code cell.
  ApplyFont(c, f);
  Cell(c, k.descL, y, k.descR, b, line->Description, TEXT_ALIGN_LEFT, job.CellInset, true);
  c->Font->Color = line->Colour;
  Cell(c, k.valL, y, k.valR, b, line->Value, TEXT_ALIGN_RIGHT, job.CellInset, true);
  c->Font->Color = f.Colour;
  Cell(c, k.unitL, y, k.unitR, b, line->Unit, TEXT_ALIGN_CENTER, 0, true);
}

// Only the first cell's text comes from the line; the other three are fixed headings.
void DrawColumnHeading(TCanvas* c, const PrintLine* line, const _Prw_Dat& job, float x, float y) {
  const PrintFontRecord& f = Font(PRINT_FONT_HEADING);
  const RowCells k = RowLayout(job, x);
  const float b = y + f.HeightTarget;
  ApplyFont(c, f);
  Cell(c, k.codeL, y, k.codeR, b, line->Code, TEXT_ALIGN_CENTER, 0, true);
  Cell(c, k.descL, y, k.descR, b, Tx(kTxtPrintParamName), TEXT_ALIGN_LEFT, job.CellInset, true);
  Cell(c, k.valL, y, k.valR, b, Tx(kTxtPrintValue), TEXT_ALIGN_RIGHT, job.CellInset, true);
  Cell(c, k.unitL, y, k.unitR, b, Tx(kTxtPrintUnit), TEXT_ALIGN_CENTER, 0, true);
}

void DrawTableHeading(TCanvas* c, const PrintLine* line, const _Prw_Dat& job, float x, float y) {
  const PrintFontRecord& f = Font(PRINT_FONT_HEADING);
  const unsigned columns = line->Columns ? line->Columns : 1;
  const float cw = TableCellWidth(job, columns);
  const float b = y + f.HeightTarget;
  ApplyFont(c, f);
  const UnicodeString valore = Tx(kTxtPrintValue);
  for (unsigned col = 0; col < columns; ++col) {
    const float l = x + col * (cw + job.ColumnGap);
    const float ir = l + job.CodeWidth;
    const float r = l + cw;
    // The previous column may have left another colour in the font, so each column sets it again
    // before the index cell.
    c->Font->Color = f.Colour;
    Cell(c, l, y, ir, b, Tx(kTxtPrintIndex), TEXT_ALIGN_CENTER, 0, true);
    // Starts one pixel inside the index cell, so the two frames overlap in a single line instead
    // of doubling it.
    const float vl = ir - 1;
    if (line->Unit[0] == 0) {
      c->Font->Color = line->Colour;
      Cell(c, vl, y, r, b, valore, TEXT_ALIGN_RIGHT, job.CellInset, true);
      continue;
    }
    // "Value [unit]": the unit in navy, the closing bracket in black.
    const UnicodeString parts[4] = {valore, L" [", line->Unit, L"]"};
    const TColor colours[4] = {line->Colour, line->Colour, clNavy, clBlack};
    float end = r - job.CellInset;
    // The parts are laid from right to left, each ending where the one after it begins, so the
    // closing bracket sits at the inset. When room runs out, start is held at vl and Cell shrinks
    // the part.
    for (int i = 3; i >= 0; --i) {
      const float w = static_cast<float>(c->TextWidth(parts[i]));
      const float start = std::max(end - w, vl);
      c->Font->Color = colours[i];
      Cell(c, start, y, end, b, parts[i], TEXT_ALIGN_RIGHT, 0, false);
      end = start;
    }
    // The parts were drawn without frames, so one frame now closes the whole value cell.
    c->Brush->Color = clBlack;
    c->FrameRect(TRect(Trunc(vl), Trunc(y), Trunc(r), Trunc(b)));
    c->Brush->Color = clWhite;
  }
}

void DrawTitle(TCanvas* c, const PrintLine* line, const _Prw_Dat& job, float x, float y, unsigned font, int align) {
  const PrintFontRecord& f = Font(font);
  ApplyFont(c, f);
  const float r = x + job.PrintableWidth;
  const float b = y + f.HeightTarget;
  const TRect cell(Trunc(x), Trunc(y), Trunc(r), Trunc(b));
  TRect tr = cell;
  if (align == TEXT_ALIGN_LEFT || align == TEXT_ALIGN_RIGHT) tr.Left = Trunc(x + job.CellInset);
  if (align == TEXT_ALIGN_RIGHT) tr.Right = Trunc(r - job.CellInset);
  c->Brush->Color = clWhite;
  if (line->Description[0]) DrawTextInRect(c, tr, align, line->Description);
  c->Brush->Color = clBlack;
  c->FrameRect(cell);
  c->Brush->Color = clWhite;
}

// A table laid out column by column from line; see PrintDrawLine.
bool DrawTableBlock(TCanvas* c, PrintLine* line, PrintLine*& lastLine, _Prw_Dat& job, float x, float& y,
                    float bottom, bool draw, const PrintLine* pageEnd) {
  // Returns false when not even one row fits, which sends the table to the next page. The pitch
  // test also guards the division below.
  if (!(y + job.RowPitch < bottom) || job.RowPitch <= 0) return false;
  const unsigned columns = line->Columns ? line->Columns : 1;
  const uint32_t cells = line->End > line->Start ? line->End - line->Start : 1;
  double rows = std::floor((static_cast<double>(bottom) - y) / job.RowPitch);
  // Rounds up: 10 cells in 3 columns need (10 + 2) / 3 = 4 rows. The 64-bit sum cannot wrap for a
  // large cell count.
  const double needed = static_cast<double>((static_cast<uint64_t>(cells) + columns - 1) / columns);
  rows = std::min(rows, needed);
  // The first line of the next page may lie inside this table: the block
  // stops in front of it.
  if (pageEnd && pageEnd->Kind == PRINT_KIND_TABLE_CELL && pageEnd->End == line->End &&
      pageEnd->Columns == line->Columns && pageEnd->Start > line->Start)
    rows = std::min(rows, std::max(1.0, std::floor(static_cast<double>(pageEnd->Start - line->Start) / columns)));
  // Converted only after the limit by needed, since a drawing pass has an almost endless bottom
  // and the raw quotient would not fit an integer.
  const uint32_t nRows = static_cast<uint32_t>(std::max(1.0, rows));

  const PrintFontRecord& rowFont = Font(PRINT_FONT_ROW);
  const PrintFontRecord& indexFont = Font(PRINT_FONT_INDEX);
  const float cw = TableCellWidth(job, columns);
  const float h = rowFont.HeightTarget;
  PrintLine* best = line;
  PrintLine* rowFirst = line;
  // Each pass draws one row across, while indices run down the columns. With 10 cells, 3 columns
  // and 4 rows, the first row holds 0, 4 and 8 and the second 1, 5 and 9.
  for (uint32_t r = 0; r < nRows && rowFirst && rowFirst->Kind == PRINT_KIND_TABLE_CELL; ++r) {
    PrintLine* cell = rowFirst;
    for (unsigned col = 0; col < columns && cell; ++col) {
      if (cell->Kind != PRINT_KIND_TABLE_CELL) break;
      // Tracks the highest index reached, here 9. The last cell visited would not do, as the final
      // row holds just 3 and 7.
      if (cell->Start > best->Start) best = cell;
      if (draw && c) {
        const float l = x + col * (cw + job.ColumnGap);
        const float ir = l + job.CodeWidth;
        ApplyFont(c, indexFont);
        Cell(c, l, y, ir, y + h, std::to_wstring(cell->Start), TEXT_ALIGN_CENTER, 0, true);
        ApplyFont(c, rowFont);
        c->Font->Color = rowFirst->Colour;
        Cell(c, ir - 1, y, l + cw, y + h, cell->Value, TEXT_ALIGN_RIGHT, job.CellInset, true);
      }
      if (col + 1 == columns) break;
      // Stops before stepping past the table: from cell 6 with 4 rows, 6 + 4 reaches End 10, so
      // that row has two cells.
      if (static_cast<uint64_t>(cell->Start) + nRows >= cell->End) break;
      cell = PrintLineAdvance(cell, nRows);
    }
    y += h + job.LineGap;
    rowFirst = rowFirst->Next;
  }
  lastLine = best;
  return true;
}

}  // namespace

// Places one line, or a whole block of table cells, and moves y below it. It returns false, with y
// unchanged, when there is no room above bottom. The caller continues from lastLine->Next, which
// for a table may be many lines further on.
bool PrintDrawLine(TCanvas* canvas, PrintLine* line, PrintLine*& lastLine, _Prw_Dat& job, float x, float& y,
                   float bottom, bool draw, const PrintLine* pageEnd) {
  if (!line) return false;
  // The default for kinds that consume one line; DrawTableBlock overwrites it with the last cell
  // it covered.
  lastLine = line;
  const bool paint = draw && canvas;
  switch (line->Kind) {
    case PRINT_KIND_ROW:
      if (!(y + job.RowPitch < bottom)) return false;
      if (paint) DrawParameterRow(canvas, line, job, x, y);
      y += Font(PRINT_FONT_ROW).HeightTarget + job.LineGap;
      break;
    case PRINT_KIND_COLUMN_HEADING:
      // The test asks for more room than y then advances by, so that a row can follow the heading
      // on the same page.
      if (!(y + job.KeepHeightKind2 < bottom)) return false;
      if (paint) DrawColumnHeading(canvas, line, job, x, y);
      y += Font(PRINT_FONT_HEADING).HeightTarget + job.LineGap;
      break;
    case PRINT_KIND_TABLE_HEADING:
      if (!(y + job.KeepHeightKind2 < bottom)) return false;
      if (paint) DrawTableHeading(canvas, line, job, x, y);
      y += Font(PRINT_FONT_HEADING).HeightTarget + job.LineGap;
      break;
    case PRINT_KIND_TITLE:
      if (!(y + job.KeepHeightKind4 < bottom)) return false;
      // An alignment above 2 falls back to 0.
      if (paint) DrawTitle(canvas, line, job, x, y, PRINT_FONT_TITLE, line->Alignment <= 2 ? line->Alignment : 0);
      y += Font(PRINT_FONT_TITLE).HeightTarget + job.LineGap;
      break;
    case PRINT_KIND_SECTION:
      if (!(y + job.KeepHeightKind5 < bottom)) return false;
      if (paint) DrawTitle(canvas, line, job, x, y, PRINT_FONT_SECTION, TEXT_ALIGN_CENTER);
      y += Font(PRINT_FONT_SECTION).HeightTarget + job.LineGap;
      break;
    case PRINT_KIND_TABLE_CELL:
      if (!DrawTableBlock(canvas, line, lastLine, job, x, y, bottom, draw, pageEnd)) return false;
      break;
    default:
      // Unknown kinds are never appended by the builders: consumed unseen.
      return true;
  }
  const PrintLine* next = lastLine->Next;
  if (next) {
    const bool rowLike = line->Kind == PRINT_KIND_ROW || line->Kind == PRINT_KIND_TABLE_CELL;
    // The extra space comes before any section and before a title that follows data. A title
    // straight after a section gets none, so the two stay together.
    if ((next->Kind == PRINT_KIND_TITLE && rowLike) || next->Kind == PRINT_KIND_SECTION) y += job.TitleGap;
  }
  return true;
}

// ---------------------------------------------------------------- render

namespace {

// Where one page is laid out, in pixels of the canvas in use; x0 and y0 already include the
// preview offset or the printer's own origin.
struct PageFrame {
  TCanvas* canvas;
  bool printer;
  uint32_t dpi;
  float x0, y0;          // top left of the printable area
  float bottom;          // limit for lines
  float footerY;
};

PageFrame SetUpFrame(_Prw_Dat& job) {
  PageFrame f{};
  f.canvas = job.Canvas;
  TPrinter* pr = Printer();
  // Both tests are needed: a preview may be drawn on another canvas while the printer is busy.
  f.printer = pr->Printing() && job.Canvas == pr->Canvas();
  float ox = 0, oy = 0;
  if (f.printer) {
    f.dpi = static_cast<uint32_t>(PrinterDpi());
    FillCanvas(f.canvas, clWhite);
  } else {
    f.dpi = job.TargetDpi > 0 ? job.TargetDpi : 96;
    if (f.canvas) f.canvas->Font->PixelsPerInch = static_cast<int>(f.dpi);
    ox = job.PreviewX;
    oy = job.PreviewY;
  }
  PrintPageGeometry(f.dpi, job);
  const float ph = static_cast<float>(Trunc(job.PrintableHeight));
  float hm = static_cast<float>(Trunc(job.MarginHorz));
  float vm = static_cast<float>(Trunc(job.MarginVert));
  if (f.printer) {
    // A printer canvas has its origin at the corner of the printable area, not of the sheet, so
    // the unprintable strip is taken off the margins. A preview shows the whole sheet and keeps
    // them.
    hm -= job.UnprintableLeft;
    vm -= job.UnprintableTop;
  }
  // Runs after PrintPageGeometry, whose width it uses, and before the bottom limit, which needs
  // FooterHeight.
  PrintMeasureFonts(job, f.dpi);
  f.x0 = hm + ox;
  f.y0 = vm + oy;
  f.bottom = f.y0 + ph - job.FooterHeight;
  f.footerY = vm + oy + ph - job.FooterHeight;
  return f;
}

// Header and footer, and the model title on page 1; returns the y where
// lines start.
float StartPage(const PageFrame& f, _Prw_Dat& job, uint32_t page, bool draw) {
  float y = f.y0;
  y += PrintDrawHeader(f.canvas, job, f.x0, y, draw);
  PrintDrawFooter(f.canvas, job, f.x0, f.footerY, page, draw);
  if (page == 1) y += PrintDrawModelTitle(f.canvas, job, f.x0, y, draw) + job.TitleGap;
  return y;
}

// Pages are counted by fitting lines at the job's resolution. A line that
// fits neither on the page it comes to nor on the next, empty one can
// never fit: the count ends in front of it.
uint32_t CountPages(_Prw_Dat& job, const PageFrame& f, uint32_t firstPage) {
  PrintPageIndexClear();
  PrintContext.CountEndLine = nullptr;
  g_countStoppedEarly = false;
  PrintLine* cur = PrintContext.List.Head;
  uint32_t page = firstPage;
  // The first page is indexed at once, even if no line turns out to fit below its title. The same
  // line is then indexed for the next page too, and DrawCountedPage draws the first one without
  // lines.
  if (cur) PrintPageIndexAdd(cur, firstPage);
  bool newPage = true, placed = false;
  float y = f.y0;
  while (cur) {
    if (newPage) {
      y = StartPage(f, job, page, false);
      newPage = false;
      placed = false;
    }
    PrintLine* last = cur;
    if (PrintDrawLine(f.canvas, cur, last, job, f.x0, y, f.bottom, false)) {
      // Later pages are indexed when their first line is really placed, so a page that takes no
      // line gets no entry.
      if (!placed && page > firstPage) PrintPageIndexAdd(cur, page);
      placed = true;
      cur = last->Next;
      continue;
    }
    // On the first page an unplaced line gets another try, because the next page has no model
    // title and so more room.
    if (!placed && page > firstPage) {
      PrintContext.CountEndLine = cur;
      g_countStoppedEarly = true;
      return page - 1;
    }
    // cur stays as it is, so the line that did not fit is tried again on the new page.
    ++page;
    newPage = true;
  }
  return page;
}

// Draws one counted page: from its first line up to the first line of the
// next page (or where the count ended).
bool DrawCountedPage(_Prw_Dat& job, const PageFrame& f, uint32_t page) {
  PrintLine* cur = PrintPageFind(page);
  if (!cur) return false;
  PrintLine* end = PrintPageFind(page + 1);
  if (!end) end = PrintContext.CountEndLine;
  float y = StartPage(f, job, page, true);
  // There is no bottom limit here: the count has already chosen the breaks, and rounding at
  // another resolution must not drop a line from its page.
  constexpr float kNoLimit = std::numeric_limits<float>::max();
  while (cur && cur != end) {
    PrintLine* last = cur;
    PrintDrawLine(f.canvas, cur, last, job, f.x0, y, kNoLimit, true, end);
    cur = last->Next;
  }
  return true;
}

}  // namespace

// Counting must come first, since preview and print look pages up in the index. Count returns the
// last page number, preview returns the page asked for, and print returns the last page reached,
// or 0 for an invalid range.
uint32_t PrintRenderPages(_Prw_Dat& job, uint32_t page, uint8_t mode, const PrintLeadPageFn& lead) {
  PageFrame f = SetUpFrame(job);
  // With a lead page the list starts on page 2; the lead page is produced
  // only while the list holds a line.
  const uint32_t firstListPage = lead ? 2 : 1;
  auto draw = [&](uint32_t p) {
    if (lead && p == 1) {
      if (!PrintContext.List.Head) return false;
      lead(f.canvas, job, f.x0, f.y0, f.footerY, f.dpi, f.printer);
      return true;
    }
    return DrawCountedPage(job, f, p);
  };
  if (mode == PRINT_MODE_COUNT) return CountPages(job, f, firstListPage);
  if (mode == PRINT_MODE_PREVIEW) {
    draw(page);
    return page;
  }
  // The page argument is not used for printing; the range comes from the job.
  if (job.FirstPage == 0 || job.FirstPage > job.LastPage) return 0;
  page = job.FirstPage;
  for (;;) {
    if (!draw(page)) break;
    // Looks ahead before asking the printer for a new page, so no blank sheet follows the last
    // one.
    if (page >= job.LastPage || !PrintPageFind(page + 1)) break;
    ++page;
    if (f.printer) {
      Printer()->NewPage();
      // Takes the canvas again after the page change; draw holds f by reference, so the next page
      // uses it.
      f.canvas = job.Canvas = Printer()->Canvas();
    }
  }
  return page;
}

void PrintWarning(const UnicodeString& text) {
  // An installed hook replaces the application's own box. With neither hook nor Application, the
  // warning is dropped.
  if (g_MessageBoxHook) {
    CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
    return;
  }
  if (Application) Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_OK | MB_ICONEXCLAMATION);
}

bool PrintCountStoppedEarly() { return g_countStoppedEarly; }

uint32_t PrintCountPages(_Prw_Dat& job, const PrintLeadPageFn& lead) {
  TBitmap image;
  image.SetSize(600, 600);
  // The count needs a canvas to work with but draws nothing, so the bitmap's size does not affect
  // the page breaks.
  job.Canvas = image.Canvas();
  const uint32_t pages = PrintRenderPages(job, 0, PRINT_MODE_COUNT, lead);
  job.Canvas = nullptr;  // the image goes now
  job.PageCount = pages;
  job.LastPage = pages;
  // A fresh count selects the whole document; a narrower range has to be set afterwards.
  job.FirstPage = 1;
  job.CurrentPage = 1;
  if (g_countStoppedEarly)
    PrintWarning(Tx(kTxtPrintLineTooLarge));
  return pages;
}

// Runs render between BeginDoc and EndDoc on the chosen printer, then puts back the printer
// selection, orientation and cursor on each way out. The result is false when the user cancels,
// the printer does not start or the document is aborted.
bool PrintRunDocument(_Prw_Dat& job, const std::function<void()>& render, bool* cancelled) {
  if (cancelled) *cancelled = false;
  TPrinter* pr = Printer();
  const TPrinterOrientation savedOrientation = pr->Orientation;
  const int savedIndex = pr->PrinterIndex;
  if (Screen) Screen->Cursor = crHourGlass;
  auto restore = [&] {
    pr->PrinterIndex = savedIndex;
    pr->Orientation = savedOrientation;
    if (Screen) Screen->Cursor = crDefault;
  };
  // The entry after the system's printers is the PDF target: without a
  // file set yet, the user names one for this document.
  bool pdfChosenHere = false;
  if (job.PrinterIndex >= pr->Printers().size() && !pr->HasPdfOutput()) {
    const UnicodeString file = pr->PdfTargetAvailable() ? AskPdfFileName() : UnicodeString();
    // No file name, or no PDF target at all, counts as cancelled and shows no warning.
    if (file.empty()) {
      if (cancelled) *cancelled = true;
      restore();
      return false;
    }
    pr->SetPdfOutput(file);
    pdfChosenHere = true;
  }
  auto dropPdf = [&] {
    // Forgets the file only if it was asked for here, so the next document asks again while a file
    // set beforehand stays.
    if (pdfChosenHere) pr->ClearPdfOutput();
  };
  pr->PrinterIndex = static_cast<int>(job.PrinterIndex);
  pr->Orientation = poPortrait;
  pr->Title = BrandText(BRAND_PRINT_TITLE);
  if (!pr->BeginDoc() || !pr->Printing()) {
    dropPdf();
    restore();
    // A printer that does not start is said, not passed over in silence.
    PrintWarning(Tx(kTxtPrintNotStarted));
    return false;
  }
  try {
    job.Canvas = pr->Canvas();
    render();
    pr->EndDoc();
  } catch (...) {
    // An exception from render discards the document and clears the job's canvas before going on
    // to the caller, so the printer is not left in the middle of a document.
    pr->Abort();
    pr->EndDoc();
    job.Canvas = nullptr;
    dropPdf();
    restore();
    throw;
  }
  job.Canvas = nullptr;
  dropPdf();
  restore();
  // A PDF that could not be written whole left the file before it: the
  // user hears it as from every other failed write.
  if (pr->WriteFailed()) PrintWarning(Tx(kTxtFileWriteFailed));
  return !pr->Aborted();
}

bool PrintDocument(_Prw_Dat& job) {
  // No lead page is passed, so the list must have been counted without one as well; otherwise the
  // index would start at page 2 and page 1 would not be found.
  return PrintRunDocument(job, [&] { PrintRenderPages(job, 0, PRINT_MODE_PRINT); });
}
