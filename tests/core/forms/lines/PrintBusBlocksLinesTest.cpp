// The field-bus header's ModBus and CanOpen blocks in each line's parameter
// list: the bit-rate by its code (a code past the table prints "----"), its
// description (the VC2 list's in the list's language, the AFE and VC1
// lists' "Bit-rate" as it stands) and the rows' order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afe/print/AfePrintList.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/Fz_print.h"
#include "dict/AfeFields.h"
#include "dict/Vc1Fields.h"
#include "platform/ui/UiTest.h"
#include "print/PrintLineParts.h"
#include "tests/core/forms/lines/LinesFixture.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/print/Vc1PrintList.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {


struct BusLineCase {
  const char* what;
  uint32_t imageSize;
  DrivePrintContext (*makeContext)(const uint8_t* image, uint16_t view);
  void (*header)(const DrivePrintContext& pc);
  uint32_t source;  // the control source to set (its place), or none
  uint32_t modbusRate, canRate;
  const wchar_t* frenchBitRate;
  void (*selectDictionary)();  // the dictionary the line's list reads
};

using PrintBusBlocksLinesTest = lines::LinesTest;

}  // namespace

TEST_F(PrintBusBlocksLinesTest, BitRatesByCodeWithEachLinesDescription) {
  const BusLineCase cases[] = {
      {"VC2", kDriveImageSize, &Vc2MakePrintContext, &Vc2PrintListHeaderSection, 90, 96, 102, L"Débit",
       &DevSelectVc2Dictionary},
      {"AFE", kDriveImageSize, &AfeMakePrintContext, &AfePrintListFieldbusHeader, AfeFields::kControlSource.offset,
       AfeFields::kBitRate_100.offset, AfeFields::kBitRate_106.offset, L"Bit-rate", &DevSelectAfeDictionary},
      {"VC1", kVc1ImageSize, &Vc1MakePrintContext, &Vc1PrintListHeaderSection, 0xFFFFFFFF,
       Vc1Fields::kModbusBitRate.offset, Vc1Fields::kCanBitRate.offset, L"Bit-rate",
       [] {
         Vc1InstallDictionaries();
         Vc1InitFixedRanges();
       }},
  };
  for (const BusLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.selectDictionary) c.selectDictionary();
    std::vector<uint8_t> image(c.imageSize, 0);
    auto print = [&](uint16_t source, unsigned lang) {
      if (c.source != 0xFFFFFFFF) byteorder::PutLe16(image.data() + c.source, source);
      DrivePrintContext pc = c.makeContext(image.data(), 1);
      pc.Lang = lang;
      PrintClearLines();
      c.header(pc);
    };
    // ModBus: code 5 is 115200 Bits/s; French description.
    byteorder::PutLe16(image.data() + c.modbusRate, 5);
    byteorder::PutLe16(image.data() + c.canRate, 9);  // past the CAN table
    print(1, 2);
    std::vector<std::wstring> rates = lines::GrepPrintLines(L"|Bits/s|");
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_NE(rates[0].find(std::wstring(L"|") + c.frenchBitRate + L"|115200|Bits/s|"), std::wstring::npos) << rates[0];
    // CanOpen: code 9 is past the table; code 8 is 1000 Kbits/s.
    print(2, 1);
    rates = lines::GrepPrintLines(L"|Kbits/s|");
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_NE(rates[0].find(L"|Bit-rate|----|Kbits/s|"), std::wstring::npos) << rates[0];
    byteorder::PutLe16(image.data() + c.canRate, 8);
    print(2, 1);
    rates = lines::GrepPrintLines(L"|Kbits/s|");
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_NE(rates[0].find(L"|Bit-rate|1000|Kbits/s|"), std::wstring::npos) << rates[0];
    // Each block printed ends with the enable of its timeout.
    const size_t blocks = lines::GrepPrintLines(L"|Bits/s|").size() + lines::GrepPrintLines(L"|Kbits/s|").size();
    EXPECT_EQ(lines::GrepPrintLines(L"|Timeout Enable|").size(), blocks);
  }
  PrintClearLines();
}

TEST_F(PrintBusBlocksLinesTest, AChoicePastTheLinesSectionsPrintsTheHeaderAlone) {
  struct Case {
    const char* what;
    uint32_t imageSize;
    DrivePrintContext (*makeContext)(const uint8_t* image, uint16_t view);
    void (*header)(const DrivePrintContext& pc);
    void (*build)(const DrivePrintContext& pc, uint16_t choice);
    uint16_t firstPast;  // the first choice without a section
  };
  const Case cases[] = {
      {"VC2", kDriveImageSize, &Vc2MakePrintContext, &Vc2PrintListHeaderSection, &Vc2BuildPrintList, 5},
      {"AFE", kDriveImageSize, &AfeMakePrintContext, &AfePrintListFieldbusHeader, &AfeBuildPrintList, 5},
      {"VC1", kVc1ImageSize, &Vc1MakePrintContext, &Vc1PrintListHeaderSection, &Vc1BuildPrintList, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image(c.imageSize, 0);
    const DrivePrintContext pc = c.makeContext(image.data(), 1);
    PrintClearLines();
    c.header(pc);
    const std::vector<std::wstring> header = lines::PrintLines();
    ASSERT_FALSE(header.empty());
    for (uint16_t choice : {c.firstPast, static_cast<uint16_t>(0xFFFF)}) {
      c.build(pc, choice);  // empties the list first
      EXPECT_EQ(lines::PrintLines(), header) << choice;
    }
    c.build(pc, static_cast<uint16_t>(c.firstPast - 1));
    EXPECT_GT(lines::PrintLines().size(), header.size()) << "the last choice prints its section";
  }
  PrintClearLines();
}
