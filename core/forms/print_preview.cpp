/*
 * Shows print pages on screen with zoom, scrolling and page buttons. The controls do not draw:
 * they change the print job's resolution, offsets or current page, and the timer compares these
 * with what it drew last and repaints on a difference. The slider sets TargetDpi from
 * BaseResolution, and Layout turns that into page size, scroll bars and offsets. TPrintPreviewBase
 * holds this machinery, and a derived form supplies DrawPage. StartZoom has to run once the window
 * has its size, because 100 % is defined by the image width at that moment.
 */
#include "core/forms/print_preview.h"

#include <algorithm>
#include <memory>

#include "core/Messaggi.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/WindowParts.h"

int PreviewBaseResolution(int imageWidth) {
  // A very narrow image would give 0 or less and zero resolutions later.
  return std::max(1, imageWidth * 254 / 2100 - 2);
}

namespace {

int ClampZoom(int position) { return std::clamp(position, 20, 400); }

}  // namespace

int PreviewFitWidthPosition(int imageWidth, int baseResolution) {
  if (baseResolution < 1) baseResolution = 1;
  // With a base of 85, an image widened to 1080 gives 130 - 2 = 128, and 128 * 100 / 85 is
  // position 150. The clamp keeps the result within the slider's own range, 20 to 400.
  return ClampZoom((imageWidth * 254 / 2100 - 2) * 100 / baseResolution);
}

int PreviewFitHeightPosition(int imageHeight, int baseResolution) {
  if (baseResolution < 1) baseResolution = 1;
  // An image 800 high gives 68, and with a base of 85 that is position 80. No 2 is taken off here,
  // unlike the width.
  return ClampZoom((imageHeight * 254 / 2970) * 100 / baseResolution);
}

// Position 150 on a base of 85 gives 127. The floor of 1 matters for small bases: 20 * 1 / 100
// would be 0.
int PreviewResolution(int position, int baseResolution) { return std::max(1, position * baseResolution / 100); }

void PreviewPageSize(int resolution, int& width, int& height) {
  TPrinter* pr = Printer();
  int p = PrinterDeviceCaps(pr, LOGPIXELSX);
  // A printer that reports no resolution would make the divisions below divide by zero.
  if (p <= 0) p = 360;
  // The physical size is in printer dots, so it is scaled from p dots per inch to the preview's:
  // 4960 dots at 600 per inch become 702 pixels at 85.
  width = PrinterDeviceCaps(pr, PHYSICALWIDTH) * resolution / p;
  height = PrinterDeviceCaps(pr, PHYSICALHEIGHT) * resolution / p;
}

PreviewLayout PreviewComputeLayout(int panelWidth, int panelHeight, int bar, int pageWidth, int pageHeight, int posX,
                                   int posY) {
  // Both bars start hidden and both positions start at 0, which is where the loop begins.
  PreviewLayout l{};
  // Showing a bar narrows the image, which may call for the other bar: at
  // most two changes settle it.
  for (int i = 0; i < 4; ++i) {
    l.ImageWidth = std::max(0, panelWidth - (l.BarY ? bar : 0));
    l.ImageHeight = std::max(0, panelHeight - (l.BarX ? bar : 0));
    // With a panel of 500 x 400, a bar of 16 and a page of 490 x 600, the first pass needs only
    // the vertical bar. That leaves 484 for the width, so the second pass adds the horizontal one,
    // and the third finds nothing to change. A bar only ever shrinks the image, so one that was
    // needed stays needed.
    const bool bx = pageWidth > l.ImageWidth, by = pageHeight > l.ImageHeight;
    if (bx == l.BarX && by == l.BarY) break;
    l.BarX = bx;
    l.BarY = by;
  }
  l.ImageWidth = std::max(0, panelWidth - (l.BarY ? bar : 0));
  l.ImageHeight = std::max(0, panelHeight - (l.BarX ? bar : 0));
  if (l.BarX) {
    // A bar is shown only where the page exceeds the image, so the upper limit is positive. The
    // clamp also pulls back a position left over from a larger zoom.
    l.PosX = std::clamp(posX, 0, pageWidth - l.ImageWidth);
    l.OffsetX = -l.PosX;
  } else {
    // A page that fits is centred: 421 in an image of 500 starts at 39.
    l.OffsetX = (l.ImageWidth - pageWidth) / 2;
  }
  if (l.BarY) {
    l.PosY = std::clamp(posY, 0, pageHeight - l.ImageHeight);
    l.OffsetY = -l.PosY;
  } else {
    l.OffsetY = (l.ImageHeight - pageHeight) / 2;
  }
  return l;
}

void PreviewPaintPaper(TCanvas* c, int imageWidth, int imageHeight, int pageWidth, int pageHeight, int offsetX,
                       int offsetY) {
  if (!c) return;
  c->Pen->Style = psSolid;
  c->Pen->Width = 1;
  c->Brush->Style = bsSolid;
  // A page at least as large as the image in both directions hides the background, so neither
  // border nor shadow is drawn.
  if (pageWidth >= imageWidth && pageHeight >= imageHeight) {
    c->Brush->Color = clWhite;
    c->FillRect(TRect(0, 0, imageWidth, imageHeight));
    return;
  }
  c->Brush->Color = clSilver;
  c->FillRect(TRect(0, 0, imageWidth, imageHeight));
  c->Pen->Color = clBlack;
  c->Brush->Color = clWhite;
  c->Rectangle(offsetX, offsetY, offsetX + pageWidth, offsetY + pageHeight);
  c->Brush->Color = clBlack;
  // The shadow is two strips 4 pixels wide, shifted 4 down and right. For a page of 421 x 300 at
  // (39, 10) the right strip covers x 460 to 464 and y 14 to 314.
  c->FillRect(TRect(offsetX + pageWidth, offsetY + 4, offsetX + pageWidth + 4, offsetY + pageHeight + 4));
  c->FillRect(TRect(offsetX + 4, offsetY + pageHeight, offsetX + pageWidth + 4, offsetY + pageHeight + 4));
  // The page is drawn on this canvas next, so the brush is handed over white instead of shadow
  // black.
  c->Brush->Color = clWhite;
}

// The list preview built last; its constructor sets this, and its destructor clears it unless a
// later form has taken the place.
TForm_print_preview* Form_print_preview = nullptr;

namespace {

const LangText4 kClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kPage = {{L"Pagina", L"Page", L"Page", L"页"}};
const LangText4 kOf = {{L"di", L"of", L"de", L"共"}};
const LangText4 kFitWidth = {{L"Adatta alla larghezza", L"Fit width", L"Ajuster à la largeur", L"适合宽度"}};
const LangText4 kFitHeight = {{L"Adatta all'altezza", L"Fit height", L"Ajuster à la hauteur", L"适合高度"}};

constexpr int kBar = 16;

// Places a button at x and moves x past it with a gap of 4, so the order of the calls is the order
// on the tool bar: from 240, a width of 32 puts the next one at 276.
TBitBtn* ToolButton(TComponent* owner, TWinControl* parent, int& x, int width, const UnicodeString& caption) {
  auto* b = PlacedControl<TBitBtn>(owner, parent, x, 4, width, 28);
  b->Caption = caption;
  x += width + 4;
  return b;
}

TPanel* BarPanel(TComponent* owner, TWinControl* parent) {
  auto* p = new TPanel(owner);
  p->Parent = parent;
  p->BevelOuter = bvNone;
  // Hidden until Layout finds that the page does not fit.
  p->Visible = false;
  return p;
}

}  // namespace

UnicodeString PreviewPrinterName(const _Prw_Dat& job) {
  if (job.PrinterCount < 1) return UnicodeString();
  const auto names = PrintPrinterNames();
  // The names are fetched afresh, so the stored index may lie past the end of the list and is
  // checked against its present size.
  return job.PrinterIndex < names.size() ? names[job.PrinterIndex] : UnicodeString();
}

TPrintPreviewBase::TPrintPreviewBase(TComponent* AOwner, _Prw_Dat* job, bool firstLast) : TForm(AOwner), Job(job) {
  Caption = L"Print Preview";
  ClientWidth = 720;
  ClientHeight = 860;
  KeyPreview = true;

  Panel_toolbar = NewAlignedPanel(this, this, alTop, 36);
  TrackBar_px_inchx = PlacedControl<TTrackBar>(this, Panel_toolbar, 4, 4, 170, 28);
  TrackBar_px_inchx->Min = 20;
  TrackBar_px_inchx->Max = 400;
  TrackBar_px_inchx->LineSize = 5;
  TrackBar_px_inchx->PageSize = 20;
  TrackBar_px_inchx->Frequency = 20;
  TrackBar_px_inchx->Position = 100;
  TrackBar_px_inchx->Hint = L"Zoom";
  TrackBar_px_inchx->ShowHint = true;
  Panel_px_inchx = PlacedControl<TPanel>(this, Panel_toolbar, 178, 6, 56, 24);
  Panel_px_inchx->BevelOuter = bvLowered;
  int x = 240;
  BitBtn_width = ToolButton(this, Panel_toolbar, x, 32, L"\u2194");
  BitBtn_height = ToolButton(this, Panel_toolbar, x, 32, L"\u2195");
  BitBtn_width->Hint = Tx(kFitWidth);
  BitBtn_height->Hint = Tx(kFitHeight);
  BitBtn_width->ShowHint = BitBtn_height->ShowHint = true;
  x += 8;
  // Without the first and last buttons x does not advance, so the buttons after them close up, and
  // both pointers stay null for a derived form to respect.
  BitBtn_prn_first_pg = firstLast ? ToolButton(this, Panel_toolbar, x, 32, L"|\u25C0") : nullptr;
  BitBtn_prn_prior_pg = ToolButton(this, Panel_toolbar, x, 32, L"\u25C0");
  BitBtn_prn_next_pg = ToolButton(this, Panel_toolbar, x, 32, L"\u25B6");
  BitBtn_prn_last_pg = firstLast ? ToolButton(this, Panel_toolbar, x, 32, L"\u25B6|") : nullptr;
  x += 8;
  BitBtn_print = ToolButton(this, Panel_toolbar, x, 80, Tx(kTxtPrintCaption));
  BitBtn_close = ToolButton(this, Panel_toolbar, x, 80, Tx(kClose));

  StatusBar_status = AlignControl<TStatusBar>(this, this, nullptr, alBottom);
  StatusBar_status->Height = 20;
  // Panel 0 takes the page count written by DrawPage and panel 1 the printer name written by
  // FormShow, so the order of these two lines matters.
  StatusBar_status->Panels->Add()->Width = 130;
  StatusBar_status->Panels->Add()->Width = 50;

  // Takes what the tool bar and the status bar leave, and so sets the room Layout works with.
  Panel_Img_preview = NewAlignedPanel(this, this, alClient, 0, bvNone);
  Image_preview = new TImage(this);
  Image_preview->Parent = Panel_Img_preview;
  Panel_scroll_pg_y = BarPanel(this, Panel_Img_preview);
  ScrollBar_Y = AlignControl<TScrollBar>(this, Panel_scroll_pg_y, nullptr, alClient);
  ScrollBar_Y->Kind = sbVertical;
  Panel_scroll_pg_x = BarPanel(this, Panel_Img_preview);
  ScrollBar_X = AlignControl<TScrollBar>(this, Panel_scroll_pg_x, nullptr, alClient);
  ScrollBar_X->Kind = sbHorizontal;
  Panel_scroll_pg_xy = BarPanel(this, Panel_Img_preview);
  for (TScrollBar* s : {ScrollBar_X, ScrollBar_Y}) {
    s->SmallChange = 10;
    s->LargeChange = 100;
  }

  Timer_monitor = new TTimer(this, 50, true);

  // The handlers are attached last: the slider's Min, Max and Position set above could otherwise
  // run Layout before the image and the scroll bars exist.
  TrackBar_px_inchx->OnChange = [this](TObject* s) { TrackBar_px_inchxChange(s); };
  BitBtn_width->OnClick = [this](TObject* s) { BitBtn_widthClick(s); };
  BitBtn_height->OnClick = [this](TObject* s) { BitBtn_heightClick(s); };
  ScrollBar_X->OnChange = [this](TObject* s) { ScrollBar_XChange(s); };
  ScrollBar_Y->OnChange = [this](TObject* s) { ScrollBar_YChange(s); };
  Panel_Img_preview->OnResize = [this](TObject* s) { Panel_Img_previewResize(s); };
  Timer_monitor->OnTimer = [this](TObject* s) { Timer_monitorTimer(s); };
}

TPrintPreviewBase::~TPrintPreviewBase() {
  Timer_monitor->Enabled = false;
  // The job can outlive the window, so it must not keep a canvas that is destroyed with the image.
  // A canvas set by someone else is left alone.
  if (Job && Job->Canvas == Image_preview->Canvas()) Job->Canvas = nullptr;
}

void TPrintPreviewBase::ResetDrawn() {
  // No image has a size of -1 and pages count from 1, so the next timer tick sees a difference and
  // draws. The offsets need no reset, as one difference is enough.
  drawnW_ = drawnH_ = drawnRes_ = -1;
  drawnPage_ = 0;
}

void TPrintPreviewBase::StartZoom() {
  // Layout runs first so that the image has its real width when the base is taken from it.
  Layout();
  BaseResolution = PreviewBaseResolution(Image_preview->Width);
  // Assigning the position it already has need not raise OnChange, so the handler is called
  // directly; otherwise TargetDpi would not pick up the new base. The two fit buttons do the same.
  if (TrackBar_px_inchx->Position() == 100) TrackBar_px_inchxChange(TrackBar_px_inchx);
  else TrackBar_px_inchx->Position = 100;
  ResetDrawn();
}

void TPrintPreviewBase::TrackBar_px_inchxChange(TObject*) {
  const int pos = TrackBar_px_inchx->Position;
  // TargetDpi must be set before Layout, which computes the page size from it. The repaint follows
  // at the next timer tick.
  Job->TargetDpi = static_cast<uint16_t>(PreviewResolution(pos, BaseResolution));
  Panel_px_inchx->Caption = std::to_wstring(pos) + L" %";
  Layout();
}

void TPrintPreviewBase::BitBtn_widthClick(TObject*) {
  const int pos = PreviewFitWidthPosition(Image_preview->Width, BaseResolution);
  if (TrackBar_px_inchx->Position() == pos) TrackBar_px_inchxChange(TrackBar_px_inchx);
  else TrackBar_px_inchx->Position = pos;
}

void TPrintPreviewBase::BitBtn_heightClick(TObject*) {
  const int pos = PreviewFitHeightPosition(Image_preview->Height, BaseResolution);
  if (TrackBar_px_inchx->Position() == pos) TrackBar_px_inchxChange(TrackBar_px_inchx);
  else TrackBar_px_inchx->Position = pos;
}

void TPrintPreviewBase::ScrollBar_XChange(TObject*) { Layout(); }
void TPrintPreviewBase::ScrollBar_YChange(TObject*) { Layout(); }
void TPrintPreviewBase::Panel_Img_previewResize(TObject*) { Layout(); }

void TPrintPreviewBase::Layout() {
  // Setting bounds and scroll positions below can raise OnResize and OnChange, whose handlers call
  // Layout again; the flag stops that recursion. Every path past this line must clear it.
  if (layingOut_ || !Job) return;
  layingOut_ = true;
  int pw, ph;
  PreviewPageSize(Job->TargetDpi > 0 ? Job->TargetDpi : 96, pw, ph);
  const PreviewLayout l = PreviewComputeLayout(Panel_Img_preview->ClientWidth, Panel_Img_preview->ClientHeight, kBar,
                                               pw, ph, ScrollBar_X->Position, ScrollBar_Y->Position);
  Image_preview->SetBounds(0, 0, l.ImageWidth, l.ImageHeight);
  // The bitmap follows the control's size, so that one drawn pixel is one screen pixel.
  Image_preview->Picture->Bitmap->SetSize(l.ImageWidth, l.ImageHeight);
  Panel_scroll_pg_y->SetBounds(l.ImageWidth, 0, kBar, l.ImageHeight);
  Panel_scroll_pg_y->Visible = l.BarY;
  Panel_scroll_pg_x->SetBounds(0, l.ImageHeight, l.ImageWidth, kBar);
  Panel_scroll_pg_x->Visible = l.BarX;
  Panel_scroll_pg_xy->SetBounds(l.ImageWidth, l.ImageHeight, kBar, kBar);
  Panel_scroll_pg_xy->Visible = l.BarX && l.BarY;  // the corner between two bars
  if (l.BarX) {
    // Written back because the position may have been clamped. A hidden bar is not updated: it
    // keeps its old position, which is clamped again when the bar returns.
    ScrollBar_X->SetParams(l.PosX, 0, pw);
    ScrollBar_X->PageSize = l.ImageWidth;
  }
  if (l.BarY) {
    ScrollBar_Y->SetParams(l.PosY, 0, ph);
    ScrollBar_Y->PageSize = l.ImageHeight;
  }
  // The offsets reach the page drawing through the job: negative when scrolled, positive when the
  // page is centred.
  Job->PreviewX = static_cast<float>(l.OffsetX);
  Job->PreviewY = static_cast<float>(l.OffsetY);
  layingOut_ = false;
}

void TPrintPreviewBase::Timer_monitorTimer(TObject*) {
  if (!Job) return;
  const int w = Image_preview->Width, h = Image_preview->Height;
  const int x = static_cast<int>(Job->PreviewX), y = static_cast<int>(Job->PreviewY);
  const int res = Job->TargetDpi;
  const uint32_t page = Job->CurrentPage;
  // These six values decide the picture. Anything else that changes it, such as printing with the
  // same job, needs ResetDrawn.
  if (w == drawnW_ && h == drawnH_ && x == drawnX_ && y == drawnY_ && res == drawnRes_ && page == drawnPage_) return;
  // Recorded before drawing, so that a tick arriving while DrawPage runs finds nothing new and
  // returns.
  drawnW_ = w, drawnH_ = h, drawnX_ = x, drawnY_ = y, drawnRes_ = res, drawnPage_ = page;
  int pw, ph;
  PreviewPageSize(res > 0 ? res : 96, pw, ph);
  TCanvas* c = Image_preview->Canvas();
  // The paper has to come first, as it fills the whole image and would cover the page.
  PreviewPaintPaper(c, w, h, pw, ph, x, y);
  // Set again for each drawing, since other code using the job may have pointed it at another
  // canvas.
  Job->Canvas = c;
  DrawPage();
  Image_preview->Invalidate();
}

// ---------------------------------------------------------------- list preview

TForm_print_preview::TForm_print_preview(TComponent* AOwner, _Prw_Dat* job)
    : TPrintPreviewBase(AOwner, job ? job : &_VxCm.PrwDat, true) {
  Form_print_preview = this;
  Position = poScreenCenter;
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [](TObject*, TCloseAction&) {
    // Closed by the frame as well as by the close button: the list is done.
    PrintClearLines();
  };
  // KeyPreview, set by the base, brings keys here before the focused control gets them.
  OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
    bool handled = false;
    FormShortCut(key, shift, handled);
  };
  BitBtn_print->OnClick = [this](TObject* s) { BitBtn_printClick(s); };
  BitBtn_prn_first_pg->OnClick = [this](TObject* s) { BitBtn_prn_first_pgClick(s); };
  BitBtn_prn_prior_pg->OnClick = [this](TObject* s) { BitBtn_prn_prior_pgClick(s); };
  BitBtn_prn_next_pg->OnClick = [this](TObject* s) { BitBtn_prn_next_pgClick(s); };
  BitBtn_prn_last_pg->OnClick = [this](TObject* s) { BitBtn_prn_last_pgClick(s); };
  BitBtn_close->OnClick = [this](TObject* s) { BitBtn_closeClick(s); };
  // Runs OnCreate, so it has to follow the assignment of the handlers.
  DoCreate();
}

TForm_print_preview::~TForm_print_preview() {
  if (Form_print_preview == this) Form_print_preview = nullptr;
}

void TForm_print_preview::FormCreate(TObject*) {
  Job->Canvas = Image_preview->Canvas();
  Job->CurrentPage = 1;
}

void TForm_print_preview::FormShow(TObject*) {
  // The window has its size by now, so the width taken as 100 % is the one shown.
  StartZoom();
  StatusBar_status->Panels->Items[1]->Text =
      Job->PrinterCount < 1 ? UnicodeString(L"No Printer") : L"Printer: " + PreviewPrinterName(*Job);
  BitBtn_close->Caption = Tx(kClose);
  BitBtn_print->Caption = Tx(kTxtPrintCaption);
}

void TForm_print_preview::DrawPage() {
  // Rendering comes before the status text, which therefore shows PageCount as rendering leaves
  // it.
  PrintRenderPages(*Job, Job->CurrentPage, PRINT_MODE_PREVIEW, Lead);
  StatusBar_status->Panels->Items[0]->Text = UnicodeString(Tx(kPage)) + L": " + std::to_wstring(Job->CurrentPage) +
                                             L" " + Tx(kOf) + L" " + std::to_wstring(Job->PageCount);
}

void TForm_print_preview::BitBtn_printClick(TObject*) {
  std::unique_ptr<TForm_printer_data> form(new TForm_printer_data(this));
  form->Job = Job;
  const TModalResult r = form->ShowModal();
  // The dialog is destroyed before printing starts; its result was saved in r.
  form.reset();
  if (r == mrOk) PrintRunDocument(*Job, [this] { PrintRenderPages(*Job, 0, PRINT_MODE_PRINT, Lead); });
  // The dialog and the print run use the same job, so the page is drawn again even after a cancel.
  ResetDrawn();
}

// The page buttons only change CurrentPage; the timer notices and draws. With no pages, next and
// last leave it as it is.
void TForm_print_preview::BitBtn_prn_first_pgClick(TObject*) { Job->CurrentPage = 1; }

void TForm_print_preview::BitBtn_prn_prior_pgClick(TObject*) {
  if (Job->CurrentPage > 1) --Job->CurrentPage;
}

void TForm_print_preview::BitBtn_prn_next_pgClick(TObject*) {
  if (Job->CurrentPage < Job->PageCount) ++Job->CurrentPage;
}

void TForm_print_preview::BitBtn_prn_last_pgClick(TObject*) {
  if (Job->PageCount >= 1) Job->CurrentPage = Job->PageCount;
}

void TForm_print_preview::BitBtn_closeClick(TObject*) {
  Close();
  // Close has normally run OnClose, which clears the lines too, so PrintClearLines must bear being
  // called on a list already cleared.
  PrintClearLines();
  PrintPageIndexClear();
}

void TForm_print_preview::FormShortCut(WORD& Key, TShiftState, bool& Handled) {
  switch (Key) {
    case VK_PRIOR: BitBtn_prn_prior_pgClick(this); break;
    case VK_NEXT: BitBtn_prn_next_pgClick(this); break;
    case VK_HOME: BitBtn_prn_first_pgClick(this); break;
    case VK_END: BitBtn_prn_last_pgClick(this); break;
    default: return;
  }
  // A zero key is consumed: the focused slider or scroll bar would otherwise also act on Page Up,
  // Page Down, Home or End. Other keys leave through default with Key and Handled unchanged.
  Key = 0;
  Handled = true;
}
