// The printing engine: lays the print list out in pages of one table
// layout and draws them on the printer or on a preview picture. The same
// routines serve the parameter-list print, the chart print and the cam
// print (geometry, text styles, header and footer, unit conversions).
//
// Calling order for one list (the print-list builders):
//   PrintClearLines();  PrintListAddLine(...) ...;
//   PrintJobPrepare(_VxCm.PrwDat, fileName);   // 96 dpi, 15 mm margins, now
//   PrintCountPages(_VxCm.PrwDat);
//   then the preview (TForm_print_preview) or the page-range dialog
//   (TForm_printer_data) followed by PrintDocument(_VxCm.PrwDat).
//
// Layouts are computed in floating-point pixels of a resolution: the
// target resolution of the job while counting and previewing, the
// printer's while printing. The page count decides where every page
// starts; preview and print draw exactly the counted pages at their own
// resolution.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/Print_list.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Printer.h"

// ---- list -------------------------------------------------------------------

// Appends a zero-filled line. A text (null: none) is copied only when its
// length plus the terminator is below the field's size (code up to 14
// characters, description and value up to 68, unit up to 18); a longer one
// leaves the field empty rather than cut.
PrintLine* PrintListAddLine(const wchar_t* code, const wchar_t* description, const wchar_t* value,
                            const wchar_t* unit, uint8_t alignment, TColor colour, uint32_t start, uint32_t end,
                            uint16_t columns, uint8_t kind);
// Frees every line and the page index built on them.
void PrintClearLines();

// ---- page index -------------------------------------------------------------

void PrintPageIndexAdd(PrintLine* line, uint32_t page);
void PrintPageIndexClear();
// First line of the page; null when the page is not in the index.
PrintLine* PrintPageFind(uint32_t page);
// The line n positions further, stopping early at the tail.
PrintLine* PrintLineAdvance(PrintLine* line, uint32_t n);
// The same index under the names the cam print uses.
inline void PrintAddImage(PrintLine* line, uint32_t page) { PrintPageIndexAdd(line, page); }
inline PrintLine* PrintFindImage(uint32_t page) { return PrintPageFind(page); }
inline void PrintClearImages() { PrintPageIndexClear(); }

// ---- units and device -------------------------------------------------------

// mm x 10 x dpi / 254 and tenths x dpi / 254, unsigned integer arithmetic.
uint32_t MmToPixels(uint32_t mm, uint32_t dpi);
uint32_t TenthMmToPixels(uint32_t tenths, uint32_t dpi);
float MmToPixelsF(float mm, float dpi);
float TenthMmToPixelsF(float tenths, float dpi);
// The printer's device capability; a fixed A4 page at 360 dpi when there
// is no printer (and no PDF target).
int PrinterDeviceCaps(TPrinter* printer, int index);
// 1 bold, 2 italic, anything else normal.
TFontStyles PrintFontStyle(uint8_t code);
// "hh:mm:ss".
UnicodeString FormatTimeHms(TDateTime t);

// ---- printers ---------------------------------------------------------------

// The printers the dialogs offer: the system's, then the PDF target ("PDF:
// <file>" when a file is set, else "PDF", whose file is asked for when the
// document starts). Empty only when not even a PDF file can be made.
std::vector<UnicodeString> PrintPrinterNames();
// Tests: answers the PDF target's file name instead of the save dialog
// (an empty name cancels).
std::function<UnicodeString()>& PrintPdfFileChooser();
// Index of the system's default printer in that list (the PDF entry when
// it is the only one; 0 when there is none).
uint32_t PrintDefaultPrinterIndex();
// The print and preview commands' check: stores the printer count and the
// default printer in the job; with none (and no PDF target) shows "Nessuna
// Stampante Rilevata !" and answers false.
bool PrintCheckPrinter(_Prw_Dat& job);

// ---- job --------------------------------------------------------------------

enum : uint8_t { PRINT_MODE_PRINT = 0, PRINT_MODE_PREVIEW = 1, PRINT_MODE_COUNT = 2 };

// Fills the job as the list builders do: 96 dpi, 15 mm margins, the time
// and date of now and the file name (empty for the live drive).
void PrintJobPrepare(_Prw_Dat& job, const UnicodeString& fileName);

// ---- engine -----------------------------------------------------------------

// Page geometry at a resolution (dots per inch) from the selected printer.
void PrintPageGeometry(uint32_t dpi, _Prw_Dat& job);
// Line heights and layout metrics at a resolution; the geometry at that
// resolution must have been computed first.
void PrintMeasureFonts(_Prw_Dat& job, uint32_t dpi);
// Page header, footer and model title; each paints only when draw is set
// and returns the height it occupies.
float PrintDrawHeader(TCanvas* canvas, _Prw_Dat& job, float x, float y, bool draw);
float PrintDrawFooter(TCanvas* canvas, _Prw_Dat& job, float x, float y, uint32_t page, bool draw);
float PrintDrawModelTitle(TCanvas* canvas, _Prw_Dat& job, float x, float y, bool draw);
// The text of the model title: the line's product title, or the name of its
// drive model (LineGlobalsOf, core/Globvar.h).
UnicodeString PrintModelTitleText();
// Draws one line when it fits above bottom (y + room < bottom); returns
// whether it fitted. y advances; lastLine receives the last line consumed
// (for table cells the cell with the greatest index drawn). pageEnd, when
// given, is the first line of the next page: a table block stops before it.
bool PrintDrawLine(TCanvas* canvas, PrintLine* line, PrintLine*& lastLine, _Prw_Dat& job, float x, float& y,
                   float bottom, bool draw, const PrintLine* pageEnd = nullptr);
// A page drawn before the list (the cam print's chart page): it draws
// page 1 whole, header and footer included, from the top left of the
// printable area (x, y); footerY is where the footer goes; printer tells a
// printer page from a preview picture.
using PrintLeadPageFn =
    std::function<void(TCanvas* canvas, _Prw_Dat& job, float x, float y, float footerY, uint32_t dpi, bool printer)>;

// Mode 2 counts the pages (rebuilding the page index) and returns the
// count; mode 1 draws the job's page `page` on the job's canvas; mode 0
// prints the job's page range on the printer's canvas. Returns the page
// number reached. With a lead page, page 1 is the lead page (only while
// the list holds a line) and the list starts on page 2.
uint32_t PrintRenderPages(_Prw_Dat& job, uint32_t page, uint8_t mode, const PrintLeadPageFn& lead = {});
// Counts the pages of the list: page count = last page, first page =
// current page = 1. A line that fits on no page ends the count there with
// a message (the pages before it remain).
uint32_t PrintCountPages(_Prw_Dat& job, const PrintLeadPageFn& lead = {});
// Prints the job's page range on the job's printer (or the PDF target).
// False, after a message, when the document could not be started ("Stampa
// non avviata!") or its PDF file not written whole (the failed-write
// message; the file before it stays); an exception while drawing aborts the
// document and is passed on. Printer index, orientation and cursor are
// restored in every case.
bool PrintDocument(_Prw_Dat& job);
// The document frame of every print: the job's printer in portrait with the
// brand's title and the hourglass cursor; `render` draws the pages on
// job.Canvas (the printer's). Same results and restoring as PrintDocument;
// cancelled, when given, tells a PDF file choice the user cancelled (no
// message, false) from a document that failed.
bool PrintRunDocument(_Prw_Dat& job, const std::function<void()>& render, bool* cancelled = nullptr);

// A warning box with the caption "Attenzione" in the UI language: through
// the core message-box hook when one is installed, else the window layer's
// message box.
void PrintWarning(const UnicodeString& text);

// True when the last count stopped at a line that fits on no page.
bool PrintCountStoppedEarly();

// ---- texts ------------------------------------------------------------------

extern const LangText4 kTxtPrintTime;          // "Ore"
extern const LangText4 kTxtPrintDate;          // "Data"
extern const LangText4 kTxtPrintParamName;     // "Nome parametro"
extern const LangText4 kTxtPrintValue;         // "Valore"
extern const LangText4 kTxtPrintUnit;          // "Unità M."
extern const LangText4 kTxtPrintIndex;         // "Indice"
extern const LangText4 kTxtPrintDrive;         // "Azionamento"
extern const LangText4 kTxtPrintNotStarted;    // "Stampa non avviata!"
extern const LangText4 kTxtPrintNoPrinter;     // "Nessuna Stampante Rilevata !"
extern const LangText4 kTxtPrintLineTooLarge;  // a line that fits on no page
