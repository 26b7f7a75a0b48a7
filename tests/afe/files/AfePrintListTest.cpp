// The AFE parameter list: the row makers on the AFE line (address forms),
// the sections over crafted images, and the print command reached from the
// main form's print menu with the frame connected to the simulated AFE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "afe/print/AfePrintList.h"
#include "core/DictFields.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "dict/AfeFields.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Printer.h"
#include "tests/afe/files/AfeFilesFrameFixture.h"
#include "tests/print/PrintFixture.h"
#include "tests/vc2/files/print/PrintFrameParts.h"

namespace {

class AfePrintListTest : public PrintListTest {
 protected:
  void SetUp() override {
    PrintListTest::SetUp();
    DevSelectAfeDictionary();
    pc.Line = PrintDriveLine::Afe;
    savedFlags_ = DrvLink().LinkFlags[0].load();
  }
  void TearDown() override {
    DrvLink().LinkFlags[0].store(savedFlags_);
    PrintListTest::TearDown();
  }
  // The code column of a dump line.
  static std::wstring CodeOf(const std::wstring& line) {
    const size_t a = line.find(L'|') + 1;
    return line.substr(a, line.find(L'|', a) - a);
  }

 private:
  uint8_t savedFlags_ = 0;
};

std::wstring Address(const VarDescriptor& d, bool extra, uint16_t bus) {
  wchar_t buf[30];
  PrintFormatBusAddress(d, extra, bus, buf, 30, PrintDriveLine::Afe);
  return buf;
}

}  // namespace

// The code column of every bus, for a row of the AFE dictionary (the
// braking resistor) and a two-register Modbus value.
TEST_F(AfePrintListTest, BusAddressFormsOfTheAfeLine) {
  const VarDescriptor* resistor = DictRowAt(DictTableId::AfeMain, 364);
  ASSERT_NE(resistor, nullptr);
  const struct {
    uint16_t bus;
    const wchar_t* text;
  } cases[] = {{kPrintBusIo, L"----"},           {kPrintBusModbus, L"[0080h]"},
               {kPrintBusCanOpen, L"[2046h,0]"}, {kPrintBusEtherCat, L"[2046h,0]"},
               {kPrintBusProfinet, L"[417,0]"},  {kPrintBusProfibus, L"[417,0]"},
               {kPrintBusEip, L"----"}};
  for (const auto& c : cases) EXPECT_EQ(Address(*resistor, false, c.bus), c.text) << c.bus;

  // A 32-bit value over two registers: the first register and the sub-index.
  VarDescriptor wide = *resistor;
  wide.key[kColModbus] = 0x104;
  wide.sub[kColModbus] = 0;
  wide.attr = (wide.attr & ~(3u << attr::kSpanShift)) | (2u << attr::kSpanShift);
  EXPECT_EQ(Address(wide, false, kPrintBusModbus), L"[0103h,0000h]");
  // The VC2 keeps its own form for the same row.
  wchar_t vc2[30];
  PrintFormatBusAddress(wide, false, kPrintBusModbus, vc2, 30);
  EXPECT_EQ(std::wstring(vc2), L"[0103h,0104h]");
}

// Newest entry first, wrapping round the ring; faults and warnings in their
// forms; a code without a name and an empty entry print dashes.
TEST_F(AfePrintListTest, AlarmMemoryListsTheRingNewestFirst) {
  image[4] = 2;
  image[5 + 2] = 0x80 | 7;  // fault 7
  image[5 + 1] = 15;        // warning 15
  image[5 + 0] = 0;         // empty
  image[5 + 15] = 0x80 | 40;  // a code without a name
  for (unsigned k = 3; k < 15; ++k) image[5 + k] = static_cast<uint8_t>(k);
  AfePrintListDriveParams(pc, kPrintBusIo);
  const auto rows = Grep(L"|MEM ");
  ASSERT_EQ(rows.size(), 16u);
  const std::wstring alarm7 = AfePrintAlarmName(pc, 7), alarm15 = AfePrintAlarmName(pc, 15);
  EXPECT_EQ(rows[0], L"0|----|MEM 1: AL - " + alarm7 + L"|FA - [07]||FF");
  EXPECT_EQ(rows[1], L"0|----|MEM 2: WR - " + alarm15 + L"|F  - [15]||FF");
  EXPECT_EQ(rows[2], L"0|----|MEM 3: -----|-----||FF");
  EXPECT_EQ(rows[3], L"0|----|MEM 4: AL - -----|FA - [40]||FF");
  EXPECT_EQ(ValueOf(rows[4]), L"F  - [14]");
  EXPECT_EQ(ValueOf(rows[15]), L"F  - [03]");
  EXPECT_EQ(alarm7, L"QRV-Overvoltage");

  // Under a field bus the code names the ring's register and the position.
  PrintClearLines();
  Put16(94, 1);
  AfePrintListDriveParams(pc, kPrintBusModbus);
  const auto bus = Grep(L"|MEM ");
  ASSERT_EQ(bus.size(), 16u);
  EXPECT_EQ(CodeOf(bus[0]), L"[0003h ,1]");
  EXPECT_EQ(CodeOf(bus[15]), L"[0003h ,16]");

  // The offline copy has no alarm memory.
  PrintClearLines();
  pc.View = 1;
  AfePrintListDriveParams(pc, kPrintBusIo);
  EXPECT_TRUE(Grep(L"|MEM ").empty());
  EXPECT_TRUE(Grep(L"Alarm Memory").empty());
}

// The QRV flags' bits 1..3 choose each analog input's use: the analog
// input itself or digital input 8, 9, 10, worded as the input page offers
// them.
TEST_F(AfePrintListTest, AnalogInputRowsNameEachUseAsTheInputPage) {
  const uint32_t qrv = AfeFields::kFlagsQRV.offset;
  struct Case {
    unsigned lang;
    uint16_t flags;
    const wchar_t* rows[3];
  };
  const Case cases[] = {
      {1, 0x0, {L"|Set input An1|Analog 1|", L"|Set input An2|Analog 2|", L"|Set input An3|Analog 3|"}},
      {1, 0xE, {L"|Set input An1|Digital Input 8|", L"|Set input An2|Digital Input 9|",
                L"|Set input An3|Digital Input 10|"}},
      {1, 0xA, {L"|Set input An1|Digital Input 8|", L"|Set input An2|Analog 2|",
                L"|Set input An3|Digital Input 10|"}},
      {0, 0x4, {L"|Imposta input An1|Analogico 1|", L"|Imposta input An2|In. Digitale 9|",
                L"|Imposta input An3|Analogico 3|"}},
  };
  for (const Case& c : cases) {
    pc.Lang = c.lang;
    Put16(qrv, c.flags);
    PrintClearLines();
    AfePrintListInputs(pc, kPrintBusIo);
    for (const wchar_t* row : c.rows) EXPECT_EQ(Grep(row).size(), 1u) << row << " flags " << c.flags;
  }
}

TEST_F(AfePrintListTest, ReservedSetupShowsTheLiveFirmwareOnly) {
  pc.DriveAnswered = true;
  pc.FwMajor = 1;
  pc.FwMinor = 2;
  pc.FwBuild = 7;
  image[1] = 200;  // a size code outside the table
  AfePrintListReservedSetup(pc, kPrintBusModbus);
  ASSERT_EQ(Grep(L"|Software version|").size(), 1u);
  EXPECT_EQ(ValueOf(Grep(L"|Software version|")[0]), L"Version 1.02.07");
  EXPECT_EQ(ValueOf(Grep(L"|Current size|")[0]), L"-----");
  EXPECT_EQ(ValueOf(Grep(L"|Voltage size|")[0]), L"230 V");

  for (const auto& [view, answered] : {std::pair{1, true}, std::pair{0, false}}) {
    PrintClearLines();
    pc.View = static_cast<uint16_t>(view);
    pc.DriveAnswered = answered;
    AfePrintListReservedSetup(pc, kPrintBusModbus);
    EXPECT_EQ(ValueOf(Grep(L"|Software version|")[0]), L"----") << view;
  }
  EXPECT_TRUE(warnings.empty());
}

// The fieldbus block follows the board of the live drive (when enabled) or
// the ControlSource of the offline copy.
TEST_F(AfePrintListTest, FieldbusHeaderBlockByBoardOrControlSource) {
  const uint8_t ip[4] = {10, 1, 168, 192};
  std::memcpy(image.data() + 116, ip, 4);
  const char name[] = "qrv-7";
  std::memcpy(image.data() + 3292, name, sizeof name);
  Put16(100, 9);  // a Modbus bit rate beyond the list
  struct Case {
    uint16_t view, source, flags;
    uint8_t board;
    const wchar_t* group;  // the block's title, or null for none
  } cases[] = {
      {1, 4, 0, 0, L"4||Profinet|"},    {1, 1, 0, 0, L"4||ModBus|"},    {1, 2, 0, 0, L"4||CanOpen|"},
      {1, 3, 0, 0, L"4||EtherCat|"},    {1, 5, 0, 0, nullptr},          {0, 4, 0, 4, nullptr},
      {0, 0, 0x08, 4, L"4||Profinet|"}, {0, 0, 0x08, 1, L"4||ModBus|"}, {0, 0, 0x18, 1, L"4||CanOpen|"},
      {0, 0, 0x08, 3, L"4||EtherCat|"}, {0, 0, 0x08, 2, nullptr},
  };
  for (const Case& c : cases) {
    PrintClearLines();
    pc.View = c.view;
    pc.FieldbusBoard = c.board;
    Put16(94, c.source);
    Put16(92, c.flags);
    AfePrintListFieldbusHeader(pc);
    const auto lines = Lines();
    // Title, group, heading, the control-mode row, then the block.
    ASSERT_GE(lines.size(), 4u);
    if (!c.group) {
      EXPECT_EQ(lines.size(), 4u) << c.view << " " << c.source;
      continue;
    }
    EXPECT_EQ(lines[4].rfind(c.group, 0), 0u) << lines[4];
  }
  PrintClearLines();
  pc.View = 1;
  Put16(94, 4);
  AfePrintListFieldbusHeader(pc);
  EXPECT_EQ(ValueOf(Grep(L"|IP address|")[0]), L"192.168.1.10");
  EXPECT_EQ(ValueOf(Grep(L"|Device name|")[0]), L"qrv-7");
  PrintClearLines();
  Put16(94, 1);
  AfePrintListFieldbusHeader(pc);
  EXPECT_EQ(ValueOf(Grep(L"|Bit-rate|")[0]), L"----");
  EXPECT_NE(Grep(L"|ModBus Remote Control|").size(), 0u);
}

// I/O print: every code is "----"; Modbus print: no title before the drive
// part, the code column named "Address"; Profibus: the header alone.
TEST_F(AfePrintListTest, SectionsByPrintChoice) {
  image[4] = 1;
  image[5] = 0x83;
  AfeBuildPrintList(pc, 0);
  int rows = 0;
  for (const auto& l : Lines())
    if (l.rfind(L"0|", 0) == 0) {
      ++rows;
      EXPECT_EQ(CodeOf(l), L"----") << l;
    }
  EXPECT_GT(rows, 80);
  EXPECT_EQ(Grep(L"5||Data - Remote Input/OutPut|").size(), 1u);
  EXPECT_EQ(Grep(L"|Input IN10|").size(), 1u);
  EXPECT_EQ(Grep(L"|Polarity IN10|").size(), 1u);
  EXPECT_TRUE(warnings.empty());

  AfeBuildPrintList(pc, 1);
  const auto mb = Lines();
  const int qrv = Find(mb, L"4||[QRV]|");
  ASSERT_GT(qrv, 0);
  EXPECT_EQ(Find(mb, L"5||"), 0);              // the header's title only
  EXPECT_EQ(Find(mb, L"5||", 1), Find(mb, L"5||Reserved Setup|"));
  EXPECT_EQ(mb[qrv + 1].rfind(L"2|Address|", 0), 0u);
  EXPECT_EQ(Grep(L"|Polarity IN").size(), 0u);
  EXPECT_EQ(Grep(L"|Input IN10|").size(), 1u);
  EXPECT_NE(Find(mb, L"0|[0"), -1);
  EXPECT_TRUE(warnings.empty());

  AfeBuildPrintList(pc, 5);
  EXPECT_EQ(Find(Lines(), L"4||[QRV]|"), -1);
  EXPECT_EQ(Lines().size(), 4u);
}

// The CiA 301 part: PDO transmission types and mappings, the emergency
// history named by code, the identity only from the connected drive.
TEST_F(AfePrintListTest, CanOpenSectionPrintsPdosAndTheErrorHistory) {
  image[AfeFields::kCobID_2272.offset + 4] = 255;            // RPDO1 transmission type
  Put32(AfeFields::kPDOMappingEntry1_2304.offset, 0x60400010);  // RPDO1 entry 1
  image[AfeFields::kCobID_2448.offset + 8 + 12] = 1;          // TPDO2 transmission type
  Put32(AfeFields::kStoredError1.offset, 0x2340);
  Put32(AfeFields::kStoredError1.offset + 4, 0x1234);
  AfeBuildPrintList(pc, 2);
  EXPECT_EQ(Grep(L"5||Data - CanOpen Remote Control|").size(), 1u);
  EXPECT_EQ(Grep(L"5||CanOpen CiA301|").size(), 1u);
  EXPECT_EQ(Grep(L"|255 - (Async-Device)|").size(), 1u);
  EXPECT_EQ(Grep(L"|1 - (Cyclic-Sync)|").size(), 1u);
  const auto map = Grep(L"|RPDO MAP 1|");
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(ValueOf(map[0]), L"60400010h");
  EXPECT_EQ(Grep(L"|TPDO MAP 8|").size(), 4u);
  const auto mem1 = Grep(L"|MEM 1: ");
  ASSERT_FALSE(mem1.empty());
  EXPECT_NE(mem1.back().find(L"|MEM 1: Overcurrent|00002340h||FF"), std::wstring::npos) << mem1.back();
  EXPECT_NE(Grep(L"|MEM 2: -----|00001234h||0").size(), 0u);
  // Offline copy: the identity texts are dashes in black.
  pc.View = 1;
  AfeBuildPrintList(pc, 2);
  const auto lines = Lines();
  const int info = Find(lines, L"4||Drive information|");
  ASSERT_GT(info, 0);
  EXPECT_EQ(ValueOf(lines[info + 3]), L"-----");
  EXPECT_EQ(Find(lines, L"4||Alarm Memory|"), -1);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AfePrintListTest, EtherCatAndProfinetSectionsFindEveryRow) {
  AfeBuildPrintList(pc, 3);
  EXPECT_EQ(Grep(L"4||Sync Manager PDO|").size(), 1u);
  EXPECT_EQ(Grep(L"|Sync Manager type[4]|").size(), 1u);
  EXPECT_EQ(Grep(L"4||Synchronization - Input|").size(), 1u);
  EXPECT_EQ(Grep(L"5||CanOpen CiA301|").size(), 1u);

  // Profinet, reached by its builder: the control setting has its row, the
  // custom maps name the parameters by Profinet number.
  Put16(AfeFields::kControlSetting.offset, 1);
  Put16(AfeFields::kReferences_3324.offset + 2, 922);  // active telegram number
  PrintClearLines();
  AfePrintListProfinetSection(pc);
  EXPECT_EQ(Grep(L"|Control Setting|Ramp power off||8000").size(), 1u);
  EXPECT_EQ(Grep(L"0|-----|Map 0|0||0").size(), 2u);
  EXPECT_EQ(Grep(L"0|-----|Map 1: Active telegram num.|922||0").size(), 1u);
  EXPECT_EQ(Grep(L"0|[922,0]|Active telegram num.|").size(), 1u);
  Put16(AfeFields::kControlSetting.offset, 5);
  PrintClearLines();
  AfePrintListProfinetSection(pc);
  EXPECT_EQ(Grep(L"|Control Setting|----|").size(), 1u);
  EXPECT_TRUE(warnings.empty());
}

// ---- through the frame ------------------------------------------------------

namespace {

class AfePrintFrameTest : public PdfPrintFrameTest<AfeFilesFrameTest> {
 protected:
  // Connected, and the tool's image holds the drive's.
  bool Connect() {
    if (!StartConnected()) return false;
    const std::vector<uint8_t> drive = sim_.ReadImage(196, 64);
    return Pump([&] {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      return std::equal(drive.begin(), drive.end(), _AFE.DriveImage[0] + 196);
    });
  }
};

}  // namespace

TEST_F(AfePrintFrameTest, PrintMenuWritesThePdfWithTheCountedPages) {
  sim_.SetImageU8(4, 0);
  sim_.SetImageU8(5, 0x80 | 7);
  ASSERT_TRUE(Connect());
  const auto file = PrintTestFile("afe-list.pdf");
  std::filesystem::remove(file);
  Printer()->SetPdfOutput(file.wstring());
  UiTest::MessageBoxRecorder boxes;
  const PrintWholeListAnswers answers(0);  // I/O
  form_->Menu_StampaClick(nullptr);
  const uint32_t counted = answers.counted;
  const std::wstring& dump = answers.dump;
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_GT(counted, 1u);
  EXPECT_EQ(CountPdfPages(file), static_cast<int>(counted));
  EXPECT_NE(dump.find(L"|MEM 1: AL - QRV-Sovratens.|FA - [07]|"), std::wstring::npos) << dump.substr(0, 3000);
  EXPECT_NE(dump.find(L"4||[QRV]|"), std::wstring::npos);
  EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(AfePrintFrameTest, PreviewMenuWithoutASystemPrinterShowsTheCountedPages) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(Printer()->GetPrinters().empty());
  Printer()->SetPdfOutput(PrintTestFile("afe-preview.pdf").wstring());
  const PreviewListAnswers preview(1);  // Modbus when the board offers it
  form_->Menu_AnteprimadiStampaClick(nullptr);
  const uint32_t counted = preview.counted;
  const std::wstring& status = preview.status;
  const std::wstring& dump = preview.dump;
  ASSERT_GT(counted, 0u);
  EXPECT_EQ(status, L"Pagina: 1 di " + std::to_wstring(counted));
  EXPECT_NE(dump.find(L"5||Setup Riservato|"), std::wstring::npos);
}
