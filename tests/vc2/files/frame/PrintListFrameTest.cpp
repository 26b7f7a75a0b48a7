// The parameter list of the simulated drive through the real frame: the
// print button leads through the selection dialog and the page-range
// dialog to a PDF of exactly the pages the engine counted; the preview
// button shows the same count.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "print/PrintFormat.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/files/print/PrintFrameParts.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

class Vc2PrintListFrameTest : public PdfPrintFrameTest<Vc2FrameTest> {
 protected:
  bool Connect() {
    if (!sim_.StartUsb()) return false;
    Start(1, 2);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    if (!PumpUntil([] { return LinkFlagTest(1, LF1_NORMAL_COM); })) return false;
    // The tool's image holds the drive's once its read has run.
    const std::vector<uint8_t> drive = sim_.ReadImage(196, 64);
    return PumpUntil([&] {
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      return std::equal(drive.begin(), drive.end(), _VC2.DriveImage[0] + 196);
    });
  }
  // Prints the live drive's list for a choice of the selection dialog
  // (0 I/O, 1 Modbus, 2 CANopen) to the PDF target; keeps the list as
  // text and what the page-range dialog named as printer.
  bool PrintToPdf(int choice, const std::filesystem::path& file, std::wstring& dump, std::wstring& printer) {
    std::filesystem::remove(file);
    Printer()->SetPdfOutput(file.wstring());
    {
      const PrintWholeListAnswers answers(choice);
      UiTest::Click(Frame()->BitBtn_print);
      dump = answers.dump;
      printer = answers.printer;
    }
    return std::filesystem::exists(file);
  }
  TSimVc2Drive sim_;
};

std::vector<std::wstring> Lines(const std::wstring& dump) {
  std::vector<std::wstring> lines;
  std::wstringstream in(dump);
  for (std::wstring l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Parameter rows of the drive groups: from "Motor Data" to the end of the
// last drive group, the radiator fan of models 1 and 2.
int DriveGroupRows(const std::wstring& dump) {
  const auto lines = Lines(dump);
  std::size_t i = 0;
  while (i < lines.size() && lines[i].rfind(L"4||Dati Motore|", 0) != 0) ++i;
  int rows = 0;
  bool fan = false;
  for (; i < lines.size(); ++i) {
    const std::wstring& l = lines[i];
    if (l.rfind(L"4||Ventola radiatore|", 0) == 0) {
      fan = true;
      continue;
    }
    if (fan && (l[0] == L'4' || l[0] == L'5')) break;
    if (l.rfind(L"0|", 0) == 0) ++rows;
  }
  return rows;
}

// Modbus register numbers of the table's rows by where they come from.
struct RegisterSources {
  std::set<uint32_t> given, ours;
  RegisterSources() {
    for (const VariableTable* t : {&Vc2VariableTable, &Vc2ExtraTable})
      for (uint32_t r = 0; r < t->count; ++r) {
        const VarDescriptor& d = t->rows[r];
        if (!d.key[kColModbus]) continue;
        (VarKeyIsBusAddress(d, kColModbus) ? given : ours).insert(d.key[kColModbus]);
      }
    for (uint32_t k : given) ours.erase(k);
  }
};

}  // namespace

// What an engineer programs a PLC from: the Modbus list on paper names only
// registers the drive has; a row whose register is of our own numbering
// keeps its line with "----".
TEST_F(Vc2PrintListFrameTest, ModbusPrintShowsOnlyTheDrivesRegisters) {
  sim_.SetImageU16(3260, 0xFFFF);  // cam table 0 claims 65535 points
  sim_.SetImageU16(90, 1);         // Modbus control: the alarm memory shows its register
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(PumpUntil([] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return byteorder::Le16(_VC2.DriveImage[0] + 3260) == 0xFFFF;
  }));
  const auto file = PrintTestFile("vc2-modbus.pdf");
  std::wstring dump, printer;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(PrintToPdf(1, file, dump, printer));
  EXPECT_EQ(printer, L" PDF: " + file.wstring());
  const auto text = UiTest::PdfText(file.wstring());
  ASSERT_FALSE(text.empty());

  const RegisterSources sources;
  const std::wregex code(LR"(\[([0-9A-F]{4,})h(?:,([0-9A-F]{4,})h)?(?: ,\d+)?\])");
  std::multiset<std::wstring> pdfCodes;
  std::set<uint32_t> printed;
  int noAddress = 0, camPoints = 0;
  for (const std::wstring& t : text) {
    std::wsmatch m;
    if (std::regex_match(t, m, code)) {
      pdfCodes.insert(t);
      for (std::size_t g = 1; g < m.size(); ++g)
        if (m[g].matched) printed.insert(static_cast<uint32_t>(std::stoul(m[g].str(), nullptr, 16)));
    }
    if (t == L"----") ++noAddress;
    if (t.find(L"Punto camma[") != std::wstring::npos) ++camPoints;
  }
  // No register of ours reaches the paper; the given ones still do.
  for (uint32_t r : printed) {
    EXPECT_EQ(sources.ours.count(r), 0u) << std::hex << r;
  }
  for (uint32_t r : {0x0003u /* alarm memory */, 0x0032u /* size options */}) {
    EXPECT_EQ(printed.count(r), 1u) << std::hex << r;
  }
  EXPECT_GT(printed.size(), 20u);
  EXPECT_GT(noAddress, 100);
  // The paper shows every code of the list.
  std::multiset<std::wstring> listCodes;
  for (const std::wstring& l : Lines(dump)) {
    const auto a = l.find(L'|'), b = l.find(L'|', a + 1);
    if (l.rfind(L"0|", 0) == 0 && std::regex_match(l.substr(a + 1, b - a - 1), code))
      listCodes.insert(l.substr(a + 1, b - a - 1));
  }
  EXPECT_EQ(pdfCodes, listCodes);
  EXPECT_EQ(dump.find(L"[40ECh]"), std::wstring::npos);
  EXPECT_NE(dump.find(L"0|----|Kp Corrente|"), std::wstring::npos);
  // A stored cam count past the points' pool prints no more than the pool.
  EXPECT_GT(camPoints, 0);
  EXPECT_LE(camPoints, 1024);
  // The drive-size name carries its unit once.
  EXPECT_NE(dump.find(L"|Taglia Drive|6.0-12A||8000"), std::wstring::npos) << dump.substr(0, 2000);
  EXPECT_EQ(boxes.Count(), 0);
}

// Rows without a key on CANopen (the motor and current-regulator rows have
// Modbus registers only) are printed with "----" instead of being dropped
// behind an "INDEX NOT EXIST 2".
TEST_F(Vc2PrintListFrameTest, CanOpenPrintKeepsEveryDriveGroupRowWithoutAMessage) {
  ASSERT_TRUE(Connect());
  std::wstring modbus, canopen, printer;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(PrintToPdf(1, PrintTestFile("vc2-mb.pdf"), modbus, printer));
  ASSERT_TRUE(PrintToPdf(2, PrintTestFile("vc2-co.pdf"), canopen, printer));
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_EQ(DevWarningMask() & (1u << 2), 0u);
  const int rows = DriveGroupRows(modbus);
  EXPECT_GT(rows, 60);
  EXPECT_EQ(DriveGroupRows(canopen), rows);
  EXPECT_NE(canopen.find(L"0|----|Kp Corrente|"), std::wstring::npos);
  EXPECT_NE(canopen.find(L"0|[2005h,0]|"), std::wstring::npos) << "a given object keeps its address";
}

// The PDF target chosen in the selection dialog before any file is named:
// the page-range dialog says "PDF" rather than an empty printer.
TEST_F(Vc2PrintListFrameTest, PageRangeDialogNamesThePdfTarget) {
  ASSERT_TRUE(Connect());
  Printer()->ClearPdfOutput();
  std::wstring printer = L"unset";
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      UiTest::Click(sel->BitBtn_print);
      return;
    }
    if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
      printer = range->Panel_printer->Caption();
      UiTest::Click(range->BitBtn_cancel);
    }
  });
  UiTest::Click(Frame()->BitBtn_print);
  EXPECT_EQ(printer, L" PDF");
}

TEST_F(Vc2PrintListFrameTest, PrintAndPreviewOfTheLiveDriveShowTheCountedPages) {
  ASSERT_TRUE(Connect());
  const auto file = PrintTestFile("vc2-list.pdf");
  std::filesystem::remove(file);
  Printer()->SetPdfOutput(file.wstring());

  uint32_t counted = 0;
  std::wstring firstRow;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, 0);  // I/O
      UiTest::Click(sel->BitBtn_print);
      return;
    }
    if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
      counted = _VxCm.PrwDat.PageCount;
      if (PrintContext.List.Head && PrintContext.List.Head->Next && PrintContext.List.Head->Next->Next)
        firstRow = PrintContext.List.Head->Next->Next->Next->Description;
      UiTest::Click(range->RadioButton_pages_all);
      UiTest::Click(range->BitBtn_print);
    }
  });
  UiTest::Click(Frame()->BitBtn_print);
  ASSERT_GT(counted, 2u);  // the whole list with the position table spans pages
  EXPECT_EQ(firstRow, L"Sorgente di controllo");  // the control-source row, in Italian
  EXPECT_EQ(CountPdfPages(file), static_cast<int>(counted));

  const PreviewListAnswers preview(0);
  UiTest::Click(Frame()->BitBtn_preview);
  EXPECT_EQ(preview.status, L"Pagina: 1 di " + std::to_wstring(counted));
}

TEST_F(Vc2PrintListFrameTest, OfflinePreviewPrintsImageOneWithTheFileNameAndNoAlarmMemory) {
  Start(1, 2);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memset(_VC2.DriveImage[1], 0, kDriveImageSize);
    byteorder::PutLe16(_VC2.DriveImage[1] + 90, 1);   // Modbus control
    byteorder::PutLe16(_VC2.DriveImage[1] + 6404, 4);  // electronic cam
    _VC2.DriveImage[0][4] = 3;                          // the live ring is not printed
  }
  _VxCm.CurrentViewIndex = 1;
  Printer()->SetPdfOutput(PrintTestFile("vc2-offline.pdf").wstring());
  std::wstring fileName, dump;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, 1);  // Modbus
      UiTest::Click(sel->BitBtn_preview);
      return;
    }
    if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
      fileName = _VxCm.PrwDat.FileName;
      dump = PrintListDump();
      UiTest::Click(p->BitBtn_close);
    }
  });
  g_Vc2FrameServices.PrintOfflineDriveParameters(1, home_ + L"/data/second.ivt");
  _VxCm.CurrentViewIndex = 0;
  EXPECT_EQ(fileName, L"second.ivt");
  EXPECT_NE(dump.find(L"5||Dati - Controllo Remoto ModBus|"), std::wstring::npos);
  EXPECT_NE(dump.find(L"|Tipo Controllo|[4]Camma Elettr.||8000"), std::wstring::npos);
  EXPECT_NE(dump.find(L"4||ModBus|"), std::wstring::npos);  // the header's Modbus block
  EXPECT_EQ(dump.find(L"MEM 1:"), std::wstring::npos);
}
