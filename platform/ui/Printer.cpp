/*
 * Prints documents on a system printer or into an A4 PDF, through one painter and one lasting
 * canvas. BeginDoc picks the target, opens the painter on it and hands it to the canvas; EndDoc or
 * Abort closes the device and leaves the canvas without a painter. Page measures come from a fixed
 * page, the PDF arithmetic or a QPrinter, and are held for as long as a document is open.
 * printing_ tells the two states apart, and the calls that would disturb an open document test it
 * first.
 */
#include "platform/ui/Printer.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/qt/CanvasQt.h"

namespace {

// Page geometry in device pixels, as the page layouts read it.
struct Geometry {
  // The fixed page agrees with A4: 210 mm * 360 / 25.4 gives 2976. Its printable height of 3969
  // leaves 42 pixels above and 198 below, unlike the even margins of PdfGeometry.
  int dpi = 360;
  int physW = 2976, physH = 4209;
  int offX = 42, offY = 42;
  int horzRes = 2892, vertRes = 3969;
  int horzSizeMm = 204, vertSizeMm = 280;

  void Swap() {
    std::swap(physW, physH);
    std::swap(offX, offY);
    std::swap(horzRes, vertRes);
    std::swap(horzSizeMm, vertSizeMm);
  }
};

int Round(double v) { return static_cast<int>(std::lround(v)); }

// With no printer at all: a fixed A4 page at 360 dpi.
Geometry FallbackGeometry(TPrinterOrientation o) {
  Geometry g;
  if (o == poLandscape) g.Swap();
  return g;
}

// The PDF target: A4 at `dpi`, the same small printable offset (42/360 inch)
// on every side.
Geometry PdfGeometry(int dpi, TPrinterOrientation o) {
  Geometry g;
  g.dpi = dpi;
  // At 300 dpi: 2480 x 3508 pixels of paper, offset 35, printable 2410 x 3438, which is 204 x 291
  // mm.
  g.physW = Round(210.0 * dpi / 25.4);
  g.physH = Round(297.0 * dpi / 25.4);
  g.offX = g.offY = Round(42.0 * dpi / 360.0);
  g.horzRes = g.physW - 2 * g.offX;
  g.vertRes = g.physH - 2 * g.offY;
  g.horzSizeMm = Round(g.horzRes * 25.4 / dpi);
  g.vertSizeMm = Round(g.vertRes * 25.4 / dpi);
  if (o == poLandscape) g.Swap();
  return g;
}

// Needs no Swap for landscape: the rectangles follow the orientation already set on p, so callers
// set that first.
Geometry PrinterGeometry(QPrinter& p) {
  Geometry g;
  g.dpi = p.resolution();
  QRectF paper = p.paperRect(QPrinter::DevicePixel);
  QRectF page = p.pageRect(QPrinter::DevicePixel);
  g.physW = Round(paper.width());
  g.physH = Round(paper.height());
  g.offX = Round(page.left() - paper.left());
  g.offY = Round(page.top() - paper.top());
  g.horzRes = Round(page.width());
  g.vertRes = Round(page.height());
  // A printer reporting no resolution gets 0 mm instead of a division by zero.
  g.horzSizeMm = g.dpi > 0 ? Round(g.horzRes * 25.4 / g.dpi) : 0;
  g.vertSizeMm = g.dpi > 0 ? Round(g.vertRes * 25.4 / g.dpi) : 0;
  return g;
}

}  // namespace

struct TPrinter::Impl {
  bool listed = false;
  bool ignoreSystem = false;
  QList<QPrinterInfo> infos;
  std::vector<UnicodeString> names;
  int defaultIndex = -1;
  int index = -1;

  // Geometry of the selected system printer, kept per index/orientation
  // because layouts ask for it many times.
  int cachedIndex = -2;
  TPrinterOrientation cachedOrientation = poPortrait;
  Geometry cached;

  // The open document: on the system printer, or a PDF made in memory and
  // written whole as every file is (WriteWholeFile) when it ends, so a full
  // disk or a read-only folder leaves the file before it.
  std::unique_ptr<QPrinter> printer;
  // The writer writes into the buffer and the buffer into these bytes, so they are declared in
  // this order and destroyed in reverse.
  QByteArray pdfBytes;
  std::unique_ptr<QBuffer> pdfBuffer;
  std::unique_ptr<QPdfWriter> pdf;
  // Not owned: points at printer or pdf, whichever the document uses.
  QPagedPaintDevice* device = nullptr;
  std::unique_ptr<QPainter> painter;
  Geometry doc;
  UnicodeString docPdfFile;

  // Takes things down from the user to the used: painter before its device, writer before buffer,
  // buffer before bytes.
  void DropDevice() {
    painter.reset();
    device = nullptr;
    printer.reset();
    pdf.reset();
    pdfBuffer.reset();
    pdfBytes.clear();
  }

  // Outlives the documents; DropDevice leaves it, so callers must take the ended painter off it
  // themselves.
  std::unique_ptr<TPainterCanvas> canvas;

  void List() {
    if (listed) return;
    // Set before reading, so an empty list is remembered too and not asked for again until
    // Refresh.
    listed = true;
    infos.clear();
    names.clear();
    defaultIndex = -1;
    if (ignoreSystem) return;
    EnsureQtApplication();
    infos = QPrinterInfo::availablePrinters();
    QString def = QPrinterInfo::defaultPrinterName();
    for (int i = 0; i < infos.size(); ++i) {
      names.push_back(infos[i].printerName().toStdWString());
      if (infos[i].printerName() == def) defaultIndex = i;
    }
    // With printers but no default among them, the first one serves; -1 is left to mean that there
    // are none.
    if (defaultIndex < 0 && !infos.isEmpty()) defaultIndex = 0;
  }

  // The index is checked against the present list: a stored 3 falls back to the default once
  // Refresh finds only two printers.
  int Selected() {
    List();
    if (index >= 0 && index < static_cast<int>(infos.size())) return index;
    return defaultIndex;
  }
};

TPrinter::TPrinter() : impl_(std::make_unique<Impl>()) {}

TPrinter::~TPrinter() {
  if (printing_) Abort();
}

std::vector<UnicodeString> TPrinter::GetPrinters() const {
  impl_->List();
  return impl_->names;
}

void TPrinter::Refresh() {
  impl_->listed = false;
  // No selected index equals -2, so the next GetDeviceCaps asks the printer again.
  impl_->cachedIndex = -2;
}

int TPrinter::DefaultPrinterIndex() const {
  impl_->List();
  return impl_->defaultIndex;
}

int TPrinter::GetPrinterIndex() const { return impl_->Selected(); }

void TPrinter::SetPrinterIndex(int i) {
  if (printing_) return;  // the document keeps its printer
  impl_->List();
  impl_->index = (i >= 0 && i < static_cast<int>(impl_->infos.size())) ? i : -1;
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
  if (printing_) return;
  orientation_ = o;
}

void TPrinter::IgnoreSystemPrinters(bool ignore) {
  impl_->ignoreSystem = ignore;
  Refresh();
}

// May be called during a document: that one keeps its own copy of path and geometry, and the new
// values count from the next BeginDoc. A resolution outside 72 to 2400, such as 50, becomes 360.
void TPrinter::SetPdfOutput(const UnicodeString& path, int dpi) {
  pdfPath_ = path;
  pdfDpi_ = dpi >= 72 && dpi <= 2400 ? dpi : 360;
}

void TPrinter::ClearPdfOutput() { pdfPath_.clear(); }

int TPrinter::GetDeviceCaps(int index) const {
  Geometry g;
  // An open document answers first, so a layout sees unchanged measures even if the PDF target is
  // set or cleared meanwhile.
  if (printing_) {
    g = impl_->doc;
  } else if (!pdfPath_.empty()) {
    g = PdfGeometry(pdfDpi_, orientation_);
  } else {
    int sel = impl_->Selected();
    if (sel < 0) {
      g = FallbackGeometry(orientation_);
    } else {
      // Orientation is part of the key because the printer's widths, heights and offsets change
      // with it.
      if (impl_->cachedIndex != sel || impl_->cachedOrientation != orientation_) {
        QPrinter p(impl_->infos[sel], QPrinter::HighResolution);
        p.setPageOrientation(orientation_ == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        impl_->cached = PrinterGeometry(p);
        impl_->cachedIndex = sel;
        impl_->cachedOrientation = orientation_;
      }
      g = impl_->cached;
    }
  }
  switch (index) {
    case HORZSIZE: return g.horzSizeMm;
    case VERTSIZE: return g.vertSizeMm;
    case HORZRES: return g.horzRes;
    case VERTRES: return g.vertRes;
    case LOGPIXELSX:
    case LOGPIXELSY: return g.dpi;
    case PHYSICALWIDTH: return g.physW;
    case PHYSICALHEIGHT: return g.physH;
    case PHYSICALOFFSETX: return g.offX;
    case PHYSICALOFFSETY: return g.offY;
    default: return 0;
  }
}

TCanvas* TPrinter::GetCanvas() const {
  if (!impl_->canvas) impl_->canvas = std::make_unique<TPainterCanvas>(nullptr, 0, 0);
  // Outside a document the measures are renewed at each call, as target or orientation may have
  // changed. During one the canvas must be left alone, or it would lose its painter.
  if (!printing_) {
    impl_->canvas->SetPainter(nullptr, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    impl_->canvas->Font->PixelsPerInch = GetDeviceCaps(LOGPIXELSY);
  }
  return impl_->canvas.get();
}

// printing_ is set only at the end, so each early return leaves no document open.
bool TPrinter::BeginDoc() {
  if (printing_) return false;
  EnsureQtApplication();
  aborted_ = false;
  writeFailed_ = false;
  auto& d = *impl_;
  QPageLayout::Orientation qo = orientation_ == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  const bool pdf = !pdfPath_.empty();
  if (pdf) {
    // A file in a folder that is not there cannot be made.
    const UnicodeString dir = ExtractFileDir(pdfPath_);
    // A bare file name has no folder to check and passes.
    if (!dir.empty() && !DirectoryExists(dir)) return false;
    d.pdfBuffer = std::make_unique<QBuffer>(&d.pdfBytes);
    d.pdfBuffer->open(QIODevice::WriteOnly);
    d.pdf = std::make_unique<QPdfWriter>(d.pdfBuffer.get());
    d.pdf->setResolution(pdfDpi_);
    d.pdf->setPageSize(QPageSize(QPageSize::A4));
    d.pdf->setPageOrientation(qo);
    // Zero margins put the painter's origin at the paper's corner; the translate below then moves
    // it by the printable offset.
    d.pdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    d.pdf->setTitle(QString::fromStdWString(title_));
    d.pdf->setCreator(QStringLiteral("FVS Configurator"));
    d.device = d.pdf.get();
    d.docPdfFile = pdfPath_;
    d.doc = PdfGeometry(pdfDpi_, orientation_);
  } else {
    int sel = d.Selected();
    if (sel < 0) return false;
    d.printer = std::make_unique<QPrinter>(d.infos[sel], QPrinter::HighResolution);
    d.printer->setPageOrientation(qo);
    // Without full page, the origin is already the printable corner, so only the PDF is
    // translated.
    d.printer->setFullPage(false);
    d.printer->setDocName(QString::fromStdWString(title_));
    d.printer->setCreator(QStringLiteral("FVS Configurator"));
    d.device = d.printer.get();
    d.doc = PrinterGeometry(*d.printer);
    d.docPdfFile.clear();
  }
  d.painter = std::make_unique<QPainter>();
  if (!d.painter->begin(d.device)) {
    d.DropDevice();
    return false;
  }
  // The canvas origin is the printable corner, as on a printer's page.
  if (pdf) d.painter->translate(d.doc.offX, d.doc.offY);
  // Called to make sure the canvas exists. As printing_ is still false it also sets a null
  // painter, so the real one has to follow.
  GetCanvas();
  d.canvas->SetPainter(d.painter.get(), d.doc.horzRes, d.doc.vertRes);
  d.canvas->Font->PixelsPerInch = d.doc.dpi;
  printing_ = true;
  pageNumber_ = 1;
  return true;
}

void TPrinter::NewPage() {
  if (!printing_) return;
  auto& d = *impl_;
  // Carries the transform over to the new page, including the PDF's shift to the printable corner.
  QTransform t = d.painter->worldTransform();
  d.device->newPage();
  d.painter->setWorldTransform(t);
  ++pageNumber_;
}

void TPrinter::EndDoc() {
  if (!printing_) return;
  auto& d = *impl_;
  // Ending the painter completes the PDF, so the bytes may be measured and written only after
  // this.
  bool written = d.painter->end();
  // A PDF takes the file's place only whole; otherwise the file before it
  // stays and the document counts as dropped.
  if (!d.docPdfFile.empty()) {
    const auto size = static_cast<std::size_t>(d.pdfBytes.size());
    written = written && WriteWholeFile(d.docPdfFile, d.pdfBytes.constData(), size);
    if (!written) aborted_ = writeFailed_ = true;
  }
  // Clears the PDF bytes, so it comes after the write.
  d.DropDevice();
  d.canvas->SetPainter(nullptr, d.doc.horzRes, d.doc.vertRes);
  printing_ = false;
}

void TPrinter::Abort() {
  if (!printing_) return;
  auto& d = *impl_;
  // Aborted before the painter ends, since ending it normally would finish the print job.
  if (d.printer) d.printer->abort();
  if (d.painter->isActive()) d.painter->end();
  // A PDF being made is dropped; a file of that name from before stays.
  d.DropDevice();
  d.canvas->SetPainter(nullptr, d.doc.horzRes, d.doc.vertRes);
  printing_ = false;
  aborted_ = true;
}

TPrinter* Printer() {
  // Never destroyed: it may hold Qt objects that must not outlive the
  // application object.
  static TPrinter* p = new TPrinter();
  return p;
}
