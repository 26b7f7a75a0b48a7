// The parameter list of the simulated drive through the real frame: the
// print button leads through the selection dialog and the page-range
// dialog to a PDF of exactly the pages the engine counted; the preview
// button shows the same count.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>
#include <algorithm>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2PrintFormat.h"
#include "vc2/main/frame/FrameFixture.h"

namespace {

std::filesystem::path TempFile(const char* name) {
  const char* h = std::getenv("FVS_HOME");
  return (h && *h ? std::filesystem::path(h) : std::filesystem::temp_directory_path()) / name;
}

int CountPdfPages(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int n = 0;
  const std::string key = "/Type /Page";
  for (auto pos = pdf.find(key); pos != std::string::npos; pos = pdf.find(key, pos + 1))
    if (pos + key.size() >= pdf.size() || pdf[pos + key.size()] != 's') ++n;
  return n;
}

class Vc2PrintListFrameTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    Printer()->IgnoreSystemPrinters(true);
    Printer()->ClearPdfOutput();
    Vc2InstallFileServices();
  }
  void TearDown() override {
    if (Printer()->Printing()) Printer()->Abort();
    Printer()->ClearPdfOutput();
    Printer()->IgnoreSystemPrinters(false);
    PrintClearLines();
    Vc2FrameTest::TearDown();
  }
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
  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(Vc2PrintListFrameTest, PrintAndPreviewOfTheLiveDriveShowTheCountedPages) {
  ASSERT_TRUE(Connect());
  const auto file = TempFile("vc2-list.pdf");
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

  std::wstring status;
  UiTest::ModalAnswerer preview([&](TForm& f) {
    if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, 0);
      UiTest::Click(sel->BitBtn_preview);
      return;
    }
    if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
      PumpUntil([&] { return !p->StatusBar_status->Panels->Items[0]->Text().empty(); }, 5000);
      status = p->StatusBar_status->Panels->Items[0]->Text();
      UiTest::Click(p->BitBtn_close);
    }
  });
  UiTest::Click(Frame()->BitBtn_preview);
  EXPECT_EQ(status, L"Pagina: 1 di " + std::to_wstring(counted));
}

TEST_F(Vc2PrintListFrameTest, OfflinePreviewPrintsImageOneWithTheFileNameAndNoAlarmMemory) {
  Start(1, 2);
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    std::memset(_VC2.DriveImage[1], 0, kVc2ImageSize);
    byteorder::PutLe16(_VC2.DriveImage[1] + 90, 1);   // Modbus control
    byteorder::PutLe16(_VC2.DriveImage[1] + 6404, 4);  // electronic cam
    _VC2.DriveImage[0][4] = 3;                          // the live ring is not printed
  }
  _VxCm.CurrentViewIndex = 1;
  Printer()->SetPdfOutput(TempFile("vc2-offline.pdf").wstring());
  std::wstring fileName, dump;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, 1);  // Modbus
      UiTest::Click(sel->BitBtn_preview);
      return;
    }
    if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
      fileName = _VxCm.PrwDat.FileName;
      dump = Vc2PrintListDump();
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
