// The printer object in VCL terms: the system's printers (CUPS, through
// Qt), the selected one, documents of pages drawn on a canvas, and the
// device capabilities the page layouts are computed from. A PDF file can
// stand in for the printer (tests, "print to file").
//
// Failures: BeginDoc returns false (and Printing stays false) when there is
// no printer to print on, when a document is already open or when the PDF
// file's folder is missing; a PDF file that cannot be written whole when
// the document ends leaves Aborted and WriteFailed set. It never throws.
// Callers written in the VCL way may ignore the result and test Printing
// afterwards.
#pragma once
#include <memory>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/sys/Str.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Property.h"

// GetDeviceCaps indices (the values of the system's header).
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90,
              PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinter : NonCopyable {
 public:
  TPrinter();
  ~TPrinter();

  // Names of the installed printers (empty when there is none; never a
  // made-up entry). Read once and kept; Refresh reads the list again.
  std::vector<UnicodeString> GetPrinters() const;
  void Refresh();
  // Index of the system's default printer, -1 when there is no printer.
  int DefaultPrinterIndex() const;

  // Selected printer; -1 (or any value out of range) selects the default
  // printer. Reads -1 only when there is no printer.
  int GetPrinterIndex() const;
  void SetPrinterIndex(int i);
  TPrinterOrientation GetOrientation() const { return orientation_; }
  void SetOrientation(TPrinterOrientation o);
  UnicodeString GetTitle() const { return title_; }
  void SetTitle(UnicodeString t) { title_ = std::move(t); }

  FVS_READ_PROPERTY(TPrinter, std::vector<UnicodeString>, Printers);
  FVS_PROPERTY(TPrinter, int, PrinterIndex);
  FVS_PROPERTY(TPrinter, TPrinterOrientation, Orientation);
  FVS_PROPERTY(TPrinter, UnicodeString, Title);

  // Starts a document on the selected printer or, when set, the PDF file.
  // The canvas then draws on page 1 with its origin at the printable
  // corner (PHYSICALOFFSETX/Y from the paper's edge).
  bool BeginDoc();
  void NewPage();
  void EndDoc();
  // Drops the document (a PDF being made is not written).
  void Abort();
  bool GetPrinting() const { return printing_; }
  bool GetAborted() const { return aborted_; }
  // The last document was a PDF whose file could not be written (full disk,
  // read-only folder or file): the file before it stays as it was.
  bool WriteFailed() const { return writeFailed_; }
  int GetPageNumber() const { return pageNumber_; }
  FVS_READ_PROPERTY(TPrinter, bool, Printing);
  FVS_READ_PROPERTY(TPrinter, bool, Aborted);
  FVS_READ_PROPERTY(TPrinter, int, PageNumber);

  // The page canvas; outside a document it only measures text (its font
  // resolution is the printer's).
  TCanvas* GetCanvas() const;
  FVS_READ_PROPERTY(TPrinter, TCanvas*, Canvas);
  // Printable area in device pixels (HORZRES, VERTRES).
  int GetPageWidth() const { return GetDeviceCaps(HORZRES); }
  int GetPageHeight() const { return GetDeviceCaps(VERTRES); }
  FVS_READ_PROPERTY(TPrinter, int, PageWidth);
  FVS_READ_PROPERTY(TPrinter, int, PageHeight);

  // Capabilities of the current target (the PDF file when set, else the
  // selected printer, in the current orientation). With neither, an A4
  // page at 360 dpi with 42-pixel offsets answers. Unknown indices give 0.
  int GetDeviceCaps(int index) const;

  // The next documents go to this PDF file (A4, the given resolution in
  // dots per inch, printable offsets of 42/360 inch on every side) until
  // ClearPdfOutput returns to the selected printer.
  void SetPdfOutput(const UnicodeString& path, int dpi = 360);
  void ClearPdfOutput();
  bool HasPdfOutput() const { return !pdfPath_.empty(); }
  UnicodeString PdfOutputPath() const { return pdfPath_; }

  // Tests: act as if no printer were installed (the PDF target still works).
  void IgnoreSystemPrinters(bool ignore);
  // A PDF file can always be written; tests switch that off to see the
  // program with nothing at all to print on.
  bool PdfTargetAvailable() const { return pdfAvailable_; }
  void SetPdfTargetAvailableForTest(bool available) { pdfAvailable_ = available; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  TPrinterOrientation orientation_ = poPortrait;
  UnicodeString title_;
  bool printing_ = false;
  bool aborted_ = false;
  bool writeFailed_ = false;
  int pageNumber_ = 0;
  UnicodeString pdfPath_;
  int pdfDpi_ = 360;
  bool pdfAvailable_ = true;
};

// The one printer object.
TPrinter* Printer();

inline int GetDeviceCaps(TPrinter* p, int index) { return p ? p->GetDeviceCaps(index) : 0; }
