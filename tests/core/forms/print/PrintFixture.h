// Fresh records, an empty print list and a printer without system printers
// for every print test; helpers to read what a page drew and PDF files.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/Fz_print.h"
#include "tests/support/CoreMessageLog.h"

// GlobvarInit must come first in SetUp: job() refers to a record inside _VxCm, and the later steps
// write into it. TearDown undoes the printer, chooser and hook settings, because they outlive the
// test object and would leak into the next test.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    // Clears every byte, so the language and device type have to be set after it.
    std::memset(&Settings, 0, sizeof(Settings));
    Settings.UiLanguage = 0;
    Settings.DeviceType = kDeviceVc2Usb;
    InstallCoreMessageLog();
    Printer()->IgnoreSystemPrinters(true);
    Printer()->ClearPdfOutput();
    PrintClearLines();
    PrintJobPrepare(job(), L"");
    // Fixed time and date are stored after PrintJobPrepare, so texts drawn from them do not depend
    // on the clock.
    job().TimeText = L"10:20:30";
    job().DateText = L"05-06-2026";
  }
  void TearDown() override {
    // A test that stopped halfway may still have a document open; it is aborted before the output
    // is cleared.
    if (Printer()->Printing()) Printer()->Abort();
    Printer()->ClearPdfOutput();
    Printer()->IgnoreSystemPrinters(false);
    Printer()->SetPdfTargetAvailableForTest(true);
    PrintPdfFileChooser() = nullptr;
    PrintClearLines();
    g_MessageBoxHook = nullptr;
    GlobvarDone();
  }


 public:
  static _Prw_Dat& job() { return _VxCm.PrwDat; }

  static std::filesystem::path TempFile(const char* name) {
    const char* h = std::getenv("FVS_HOME");
    // An unset or empty FVS_HOME falls back to the system's temporary directory. Only a path is
    // built; no file is created.
    return (h && *h ? std::filesystem::path(h) : std::filesystem::temp_directory_path()) / name;
  }

  static std::string ReadAll(const std::filesystem::path& p) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string.
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

  // Page objects of a PDF ("/Type /Page", not "/Type /Pages").
  static int CountPdfPages(const std::string& pdf) {
    int n = 0;
    const std::string key = "/Type /Page";
    for (auto pos = pdf.find(key); pos != std::string::npos; pos = pdf.find(key, pos + 1)) {
      // A key at the very end of the data has no next character; the blank makes it count as a
      // page. "/Type /Pages /Type /Page" gives 1.
      const char next = pos + key.size() < pdf.size() ? pdf[pos + key.size()] : ' ';
      if (next != 's') ++n;
    }
    return n;
  }

  // Renders one page in preview mode on a recording canvas.
  static std::vector<CanvasOp> PreviewOps(uint32_t page, uint16_t dpi = 96) {
    TRecordingCanvas c(2000, 3000);
    job().Canvas = &c;
    job().TargetDpi = dpi;
    PrintRenderPages(job(), page, PRINT_MODE_PREVIEW);
    // The canvas is a local object, so the job must drop its pointer before this returns.
    job().Canvas = nullptr;
    job().TargetDpi = 96;
    return c.Ops;
  }

  static std::vector<UnicodeString> Texts(const std::vector<CanvasOp>& ops) {
    std::vector<UnicodeString> out;
    for (const auto& op : ops)
      if (op.kind == CanvasOp::TextRect) out.push_back(op.text);
    return out;
  }

  // Texts that start with prefix, in drawing order.
  static std::vector<UnicodeString> TextsWith(const std::vector<CanvasOp>& ops, const UnicodeString& prefix) {
    // rfind with position 0 can match only at the start of the text; an empty prefix matches every
    // text.
    std::vector<UnicodeString> out;
    for (const auto& t : Texts(ops))
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }

  // AddRows(3, 2) adds R0002, R0003 and R0004, so a second call can continue the numbering.
  static void AddRows(int n, int from = 0) {
    for (int i = from; i < from + n; ++i) {
      wchar_t code[16];
      std::swprintf(code, 16, L"R%04d", i);
      PrintListAddLine(code, L"Parametro", L"12.5", L"V", 1, 0, 0, 0, 0, PRINT_KIND_ROW);
    }
  }

  // Each cell carries its index, the total and the column count. AddTable(4, 2) adds six lines:
  // title, heading and v0 to v3. With no cells, title and heading remain.
  static void AddTable(uint32_t cells, uint16_t columns, const wchar_t* title = L"Tabella") {
    PrintListAddLine(nullptr, title, nullptr, nullptr, 0, 0, 0, 0, 0, PRINT_KIND_TITLE);
    PrintListAddLine(nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, columns, PRINT_KIND_TABLE_HEADING);
    for (uint32_t i = 0; i < cells; ++i) {
      wchar_t v[16];
      std::swprintf(v, 16, L"v%u", i);
      PrintListAddLine(nullptr, nullptr, v, nullptr, 1, 0, i, cells, columns, PRINT_KIND_TABLE_CELL);
    }
  }
};
