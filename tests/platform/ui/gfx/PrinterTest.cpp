// The printer object with its PDF target, and the behaviour without any
// printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sys/WholeFile.h"
#include "platform/ui/Printer.h"

namespace {

std::filesystem::path TempDir() {
  const char* h = std::getenv("FVS_HOME");
  return h && *h ? std::filesystem::path(h) : std::filesystem::temp_directory_path();
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Page objects of a PDF ("/Type /Page", not "/Type /Pages").
int CountPdfPages(const std::string& pdf) {
  int n = 0;
  const std::string key = "/Type /Page";
  for (std::size_t pos = pdf.find(key); pos != std::string::npos; pos = pdf.find(key, pos + 1)) {
    char next = pos + key.size() < pdf.size() ? pdf[pos + key.size()] : ' ';
    if (next != 's') ++n;
  }
  return n;
}

class PrinterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    p = Printer();
    p->IgnoreSystemPrinters(true);
    p->ClearPdfOutput();
    p->Orientation = poPortrait;
  }
  void TearDown() override {
    SetFileWriteLimitForTests(-1);
    if (p->Printing()) p->Abort();
    p->ClearPdfOutput();
    p->IgnoreSystemPrinters(false);
  }
  TPrinter* p = nullptr;
};

TEST_F(PrinterFixture, ThreePagesGoToThePdfFile) {
  auto file = TempDir() / "three-pages.pdf";
  std::filesystem::remove(file);
  p->SetPdfOutput(file.wstring());
  p->Title = L"Parameter list";
  ASSERT_TRUE(p->BeginDoc());
  EXPECT_TRUE(p->Printing());
  EXPECT_EQ(p->PageNumber(), 1);
  TCanvas* c = p->Canvas();
  EXPECT_EQ(c->Font->PixelsPerInch(), 360);
  EXPECT_EQ(c->Width(), p->PageWidth());
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) p->NewPage();
    c->Font->Name = L"Arial";
    c->Font->Size = 12;
    c->TextOut(100, 100, L"Pagina " + std::to_wstring(page) + L" \u4e3b\u52a8\u524d\u7aef");
    c->Rectangle(50, 50, p->PageWidth() - 50, p->PageHeight() - 50);
    c->MoveTo(0, 0);
    c->LineTo(500, 500);
  }
  EXPECT_EQ(p->PageNumber(), 3);
  p->EndDoc();
  EXPECT_FALSE(p->Printing());
  EXPECT_FALSE(p->Aborted());
  std::string pdf = ReadAll(file);
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_EQ(CountPdfPages(pdf), 3);
}

TEST_F(PrinterFixture, PdfDeviceCapsDescribeAnA4PageConsistently) {
  p->SetPdfOutput((TempDir() / "caps.pdf").wstring());
  EXPECT_EQ(p->GetDeviceCaps(LOGPIXELSX), 360);
  EXPECT_EQ(p->GetDeviceCaps(LOGPIXELSY), 360);
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALWIDTH), 2976);   // 210 mm
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALHEIGHT), 4209);  // 297 mm
  int ox = p->GetDeviceCaps(PHYSICALOFFSETX), oy = p->GetDeviceCaps(PHYSICALOFFSETY);
  EXPECT_EQ(ox, 42);
  EXPECT_EQ(oy, 42);
  EXPECT_EQ(p->GetDeviceCaps(HORZRES), p->GetDeviceCaps(PHYSICALWIDTH) - 2 * ox);
  EXPECT_EQ(p->GetDeviceCaps(VERTRES), p->GetDeviceCaps(PHYSICALHEIGHT) - 2 * oy);
  EXPECT_EQ(p->PageWidth(), p->GetDeviceCaps(HORZRES));
  EXPECT_EQ(p->GetDeviceCaps(HORZSIZE), 204);
  EXPECT_EQ(p->GetDeviceCaps(12345), 0);

  p->Orientation = poLandscape;
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALWIDTH), 4209);
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALHEIGHT), 2976);
  EXPECT_EQ(p->GetDeviceCaps(HORZRES), 4209 - 2 * 42);

  p->Orientation = poPortrait;
  p->SetPdfOutput((TempDir() / "caps.pdf").wstring(), 600);
  EXPECT_EQ(p->GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALWIDTH), 4961);
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALOFFSETX), 70);
  EXPECT_EQ(p->GetDeviceCaps(HORZRES), 4961 - 140);
}

TEST_F(PrinterFixture, WithoutPrinterOrPdfBeginDocFailsCleanly) {
  EXPECT_TRUE(p->Printers().empty());
  EXPECT_EQ(p->PrinterIndex(), -1);
  EXPECT_EQ(p->DefaultPrinterIndex(), -1);
  EXPECT_FALSE(p->BeginDoc());
  EXPECT_FALSE(p->Printing());
  p->NewPage();  // harmless outside a document
  p->EndDoc();
  p->Abort();
  EXPECT_FALSE(p->Aborted());
  // The fixed A4 page at 360 dpi still answers for layouts.
  EXPECT_EQ(p->GetDeviceCaps(LOGPIXELSX), 360);
  EXPECT_EQ(p->GetDeviceCaps(HORZRES), 2892);
  EXPECT_EQ(p->GetDeviceCaps(VERTRES), 3969);
  EXPECT_EQ(p->GetDeviceCaps(PHYSICALOFFSETY), 42);
  // The canvas measures text at the printer's resolution.
  TCanvas* c = p->Canvas();
  c->Font->Name = L"Arial";
  c->Font->Size = 10;
  EXPECT_GT(c->TextHeight(L"A"), 45);
  c->TextOut(10, 10, L"nothing to draw on");  // no document: ignored
}

// A PDF is written beside its file and replaces it only when whole: an
// aborted document leaves the file printed before as it was, and no other
// file; a finished one replaces it.
TEST_F(PrinterFixture, AnAbortedPdfLeavesTheFileBeforeIt) {
  const auto dir = TempDir() / "pdf-before";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "list.pdf";
  { std::ofstream(file, std::ios::binary) << "the list printed before"; }
  p->SetPdfOutput(file.wstring());
  ASSERT_TRUE(p->BeginDoc());
  p->Canvas()->TextOut(10, 10, L"x");
  p->Abort();
  EXPECT_EQ(ReadAll(file), "the list printed before");
  ASSERT_TRUE(p->BeginDoc());
  p->Canvas()->TextOut(10, 10, L"y");
  p->EndDoc();
  EXPECT_FALSE(p->Aborted());
  EXPECT_EQ(CountPdfPages(ReadAll(file)), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// A PDF is a file as every other: written whole or not at all. A disk that
// fills at any point of the document (before its first byte, inside it,
// one byte short) leaves the file before it and no other, and the document
// ends dropped with the failed write named; with room it is written.
TEST_F(PrinterFixture, APdfThatCannotBeWrittenWholeLeavesTheFileBeforeIt) {
  const auto dir = TempDir() / "pdf-full";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "list.pdf";
  { std::ofstream(file, std::ios::binary) << "the list printed before"; }
  p->SetPdfOutput(file.wstring());
  const auto print = [&] {
    ASSERT_TRUE(p->BeginDoc());
    p->Canvas()->TextOut(10, 10, L"first page");
    p->NewPage();
    p->Canvas()->TextOut(10, 10, L"second page");
    p->EndDoc();
  };
  ASSERT_NO_FATAL_FAILURE(print());
  const std::size_t whole = ReadAll(file).size();
  { std::ofstream(file, std::ios::binary) << "the list printed before"; }
  for (const int64_t room : {int64_t{0}, int64_t{200}, static_cast<int64_t>(whole) - 1}) {
    SCOPED_TRACE(room);
    SetFileWriteLimitForTests(room);
    ASSERT_NO_FATAL_FAILURE(print());
    SetFileWriteLimitForTests(-1);
    EXPECT_TRUE(p->Aborted());
    EXPECT_TRUE(p->WriteFailed());
    EXPECT_FALSE(p->Printing());
    EXPECT_EQ(ReadAll(file), "the list printed before");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  }
  SetFileWriteLimitForTests(static_cast<int64_t>(whole) + 4096);
  ASSERT_NO_FATAL_FAILURE(print());
  SetFileWriteLimitForTests(-1);
  EXPECT_FALSE(p->Aborted());
  EXPECT_FALSE(p->WriteFailed());
  EXPECT_EQ(CountPdfPages(ReadAll(file)), 2);
}

TEST_F(PrinterFixture, AbortDropsTheDocument) {
  auto file = TempDir() / "aborted.pdf";
  p->SetPdfOutput(file.wstring());
  ASSERT_TRUE(p->BeginDoc());
  EXPECT_FALSE(p->BeginDoc());  // one document at a time
  p->Canvas()->TextOut(10, 10, L"x");
  p->Abort();
  EXPECT_TRUE(p->Aborted());
  EXPECT_FALSE(p->Printing());
  EXPECT_FALSE(std::filesystem::exists(file));
  p->EndDoc();  // after Abort, as the print code's error path does: no effect

  // The next document starts afresh.
  ASSERT_TRUE(p->BeginDoc());
  EXPECT_FALSE(p->Aborted());
  p->EndDoc();
  EXPECT_EQ(CountPdfPages(ReadAll(file)), 1);
}

TEST_F(PrinterFixture, AnOutputThatCannotBeOpenedFailsBeginDoc) {
  p->SetPdfOutput((TempDir() / "no-such-folder" / "x.pdf").wstring());
  EXPECT_FALSE(p->BeginDoc());
  EXPECT_FALSE(p->Printing());
}

}  // namespace
