// What the print tests of the three lines' frames (VC2, AFE, VC1) share:
// the printer held to its PDF target (no system printer), a file in the
// test's home, the pages of a written PDF, and the answers that print or
// preview the whole list through the selection, page-range and preview
// dialogs.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/Globvar.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "platform/ui/Printer.h"
#include "platform/ui/UiTest.h"
#include "print/PrintFormat.h"
#include "tests/support/WaitUntil.h"

// A file of the test's home (FVS_HOME, else the temporary folder).
inline std::filesystem::path PrintTestFile(const char* name) {
  const char* h = std::getenv("FVS_HOME");
  return (h && *h ? std::filesystem::path(h) : std::filesystem::temp_directory_path()) / name;
}

// The pages of a written PDF ("/Type /Page", not "/Type /Pages").
inline int CountPdfPages(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int n = 0;
  const std::string key = "/Type /Page";
  for (auto pos = pdf.find(key); pos != std::string::npos; pos = pdf.find(key, pos + 1))
    if (pos + key.size() >= pdf.size() || pdf[pos + key.size()] != 's') ++n;
  return n;
}

// A line's frame fixture whose prints go to the PDF target only; a print
// left running is aborted and the list emptied at the end.
template <class FrameTest>
class PdfPrintFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Printer()->IgnoreSystemPrinters(true);
    Printer()->ClearPdfOutput();
  }
  void TearDown() override {
    if (Printer()->Printing()) Printer()->Abort();
    Printer()->ClearPdfOutput();
    Printer()->IgnoreSystemPrinters(false);
    PrintClearLines();
    FrameTest::TearDown();
  }
};

// While it lives, prints the whole list: the selection dialog's print
// button (with item `choice` chosen first; below 0 its own choice), then
// all pages in the page-range dialog. Keeps the pages the engine counted,
// the list and the printer the page-range dialog named.
struct PrintWholeListAnswers {
  explicit PrintWholeListAnswers(int choice)
      : answer([this, choice](TForm& f) {
          if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
            if (choice >= 0) UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, choice);
            UiTest::Click(sel->BitBtn_print);
            return;
          }
          if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
            counted = _VxCm.PrwDat.PageCount;
            dump = PrintListDump();
            printer = range->Panel_printer->Caption();
            UiTest::Click(range->RadioButton_pages_all);
            UiTest::Click(range->BitBtn_print);
          }
        }) {}

  uint32_t counted = 0;
  std::wstring dump;
  std::wstring printer;
  UiTest::ModalAnswerer answer;
};

// While it lives, previews the list: item `choice` of the selection dialog
// (below 0 its own choice; `whileSelecting` runs there first), its preview
// button, then the preview once it shows its page status. Keeps the
// selection's item count, the status text, the pages counted and the list.
struct PreviewListAnswers {
  explicit PreviewListAnswers(int choice, std::function<void()> whileSelecting = {})
      : answer([this, choice, whileSelecting](TForm& f) {
          if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
            if (whileSelecting) whileSelecting();
            items = sel->RadioGroup_print_list_select->Items->Count();
            if (choice >= 0) UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, choice);
            UiTest::Click(sel->BitBtn_preview);
            return;
          }
          if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
            const auto statusText = [p] { return p->StatusBar_status->Panels->Items[0]->Text(); };
            WaitUntil([&] { return !statusText().empty(); }, 5000, [] { UiTest::ProcessMessagesFor(5); });
            status = statusText();
            counted = _VxCm.PrwDat.PageCount;
            dump = PrintListDump();
            UiTest::Click(p->BitBtn_close);
          }
        }) {}

  int items = 0;
  std::wstring status;
  uint32_t counted = 0;
  std::wstring dump;
  UiTest::ModalAnswerer answer;
};
