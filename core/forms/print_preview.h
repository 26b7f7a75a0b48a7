// The print preview of the parameter list, and the zoom, scroll layout and
// paper painting it shares with the chart preview.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "core/forms/Fz_print.h"
#include "platform/sys/Str.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

// Resolution at which a 210 mm wide page fills an image of that width,
// less 2 (at least 1).
int PreviewBaseResolution(int imageWidth);
// Zoom position (percent, 20..400) that makes the page fill the image's
// width or height at the base resolution.
int PreviewFitWidthPosition(int imageWidth, int baseResolution);
int PreviewFitHeightPosition(int imageHeight, int baseResolution);
// Target resolution of a zoom position.
int PreviewResolution(int position, int baseResolution);
// Page size in preview pixels at a resolution (the printer's physical
// page, A4 without a printer).
void PreviewPageSize(int resolution, int& width, int& height);

// Scroll layout of the page in the image panel. A bar appears along an
// axis where the page is larger than the image; showing a bar takes its
// thickness from the image, which can make the other bar necessary too.
struct PreviewLayout {
  int ImageWidth, ImageHeight;   // the image inside the panel
  bool BarX, BarY;               // scroll bars shown
  int PosX, PosY;                // scroll positions, kept within range
  int OffsetX, OffsetY;          // page corner on the image
};
PreviewLayout PreviewComputeLayout(int panelWidth, int panelHeight, int barThickness, int pageWidth, int pageHeight,
                                   int posX, int posY);

// Paints the paper: white over the whole image when the page covers it,
// else a silver desk with the white page (black outline) at the offsets and
// a 4-pixel black shadow along its right and bottom edges.
void PreviewPaintPaper(TCanvas* canvas, int imageWidth, int imageHeight, int pageWidth, int pageHeight, int offsetX,
                       int offsetY);

// Name of the job's printer ("" without one).
UnicodeString PreviewPrinterName(const _Prw_Dat& job);

// A preview window's controls and the drawing they share: the list preview
// and the chart preview build on it.
class TPrintPreviewBase : public TForm {
 public:
  TPrintPreviewBase(TComponent* AOwner, _Prw_Dat* job, bool firstLast);
  ~TPrintPreviewBase() override;

  _Prw_Dat* Job;

  TPanel* Panel_toolbar;
  TTrackBar* TrackBar_px_inchx;
  TPanel* Panel_px_inchx;
  TBitBtn* BitBtn_width;
  TBitBtn* BitBtn_height;
  TBitBtn* BitBtn_prn_first_pg;   // null in the chart preview
  TBitBtn* BitBtn_prn_prior_pg;
  TBitBtn* BitBtn_prn_next_pg;
  TBitBtn* BitBtn_prn_last_pg;    // null in the chart preview
  TBitBtn* BitBtn_print;
  TBitBtn* BitBtn_close;
  TPanel* Panel_Img_preview;
  TImage* Image_preview;
  TPanel* Panel_scroll_pg_y;
  TScrollBar* ScrollBar_Y;
  TPanel* Panel_scroll_pg_x;
  TScrollBar* ScrollBar_X;
  TPanel* Panel_scroll_pg_xy;
  TStatusBar* StatusBar_status;
  TTimer* Timer_monitor;

  int BaseResolution = 58;

  void TrackBar_px_inchxChange(TObject* Sender);
  void BitBtn_widthClick(TObject* Sender);
  void BitBtn_heightClick(TObject* Sender);
  void ScrollBar_XChange(TObject* Sender);
  void ScrollBar_YChange(TObject* Sender);
  void Panel_Img_previewResize(TObject* Sender);
  void Timer_monitorTimer(TObject* Sender);

  // The page size, bars and offsets for the current zoom and panel size.
  void Layout();
  // Forgets what was drawn, so the next tick draws again.
  void ResetDrawn();
  // Starts the preview: base resolution from the image width, zoom 100.
  void StartZoom();

 protected:
  // Draws the page on the image (after the paper).
  virtual void DrawPage() = 0;

  int drawnW_ = -1, drawnH_ = -1, drawnX_ = 0, drawnY_ = 0, drawnRes_ = -1;
  uint32_t drawnPage_ = 0;
  bool layingOut_ = false;
};

// The parameter-list preview.
class TForm_print_preview : public TPrintPreviewBase {
 public:
  // Works on the parameter-list job unless given another.
  explicit TForm_print_preview(TComponent* AOwner, _Prw_Dat* job = nullptr);
  ~TForm_print_preview() override;

  // A page before the list (the cam print's chart page); empty for a plain
  // list.
  PrintLeadPageFn Lead;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_printClick(TObject* Sender);
  void BitBtn_prn_first_pgClick(TObject* Sender);
  void BitBtn_prn_prior_pgClick(TObject* Sender);
  void BitBtn_prn_next_pgClick(TObject* Sender);
  void BitBtn_prn_last_pgClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  // Page Up, Page Down, Home and End page through the list.
  void FormShortCut(WORD& Key, TShiftState Shift, bool& Handled);

 protected:
  void DrawPage() override;
};

extern TForm_print_preview* Form_print_preview;
