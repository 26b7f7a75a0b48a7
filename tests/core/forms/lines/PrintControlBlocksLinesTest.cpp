// The control blocks the VC2 and VC1 parameter lists print alike, reached
// through each line's list builder: the six electric-axis blocks (the I/O
// control set-up and the CiA 402 objects; type fields read as words or, in
// the VC1's CiA 402 objects, as bytes) and the Modbus control setting (a
// code past its list, also one that reads negative, prints "----").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/forms/Fz_print.h"
#include "tests/core/forms/lines/LinesFixture.h"
#include "tests/print/PrintDumpLines.h"
#include "vc1/model/Vc1Dict.h"
#include "vc1/model/Vc1Image.h"
#include "vc1/print/Vc1PrintList.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {

struct ListLine {
  const char* what;
  uint32_t imageSize;
  DrivePrintContext (*makeContext)(const uint8_t* image, uint16_t view);
  void (*build)(const DrivePrintContext& pc, uint16_t choice);
  void (*selectDictionary)();
};

const ListLine kVc2List{"VC2", kDriveImageSize, &Vc2MakePrintContext, &Vc2BuildPrintList, &DevSelectVc2Dictionary};
const ListLine kVc1List{"VC1", kVc1ImageSize, &Vc1MakePrintContext, &Vc1BuildPrintList, [] {
                          Vc1InstallDictionaries();
                          Vc1InitFixedRanges();
                        }};

// The value columns of the first `count` value rows after the group titled
// `title` (the code heading row skipped).
std::vector<std::wstring> GroupValues(const std::vector<std::wstring>& lines, const std::wstring& title, int count) {
  std::vector<std::wstring> out;
  const int at = PrintDumpFind(lines, L"4||" + title + L"|");
  if (at < 0) return out;
  for (int i = at + 1; i < static_cast<int>(lines.size()) && static_cast<int>(out.size()) < count; ++i) {
    if (lines[i].rfind(L"4|", 0) == 0) break;
    if (lines[i].rfind(L"0|", 0) == 0) out.push_back(PrintDumpValueOf(lines[i]));
  }
  return out;
}

using PrintControlBlocksLinesTest = lines::LinesTest;

}  // namespace

TEST_F(PrintControlBlocksLinesTest, ElectricAxisBlocksOfEachList) {
  struct Case {
    const ListLine* line;
    uint16_t choice;
    uint32_t engage, disengage, positionType;
    bool byteTypes;
    const wchar_t* relative;  // the position type's second item as the line words it
  };
  const Case cases[] = {
      {&kVc2List, 0, 1670, 1672, 1664, false, L"Relative"},  // I/O control set-up
      {&kVc2List, 2, 1670, 1672, 1664, false, L"Relative"},  // CiA 402 objects
      {&kVc1List, 0, 734, 736, 728, false, L"[1] Relative"},
      {&kVc1List, 2, 2272, 2273, 2275, true, L"[1] Relative"},
  };
  const wchar_t* const blocks[] = {L"Engaging",    L"Velocity engagement data",    L"Position engagement data",
                                   L"Disengaging", L"Velocity disengagement data", L"Position disengagement data"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line->what) + " choice " + std::to_string(c.choice));
    c.line->selectDictionary();
    std::vector<uint8_t> image(c.line->imageSize, 0);
    if (c.byteTypes) {
      image[c.engage] = 1;
      image[c.disengage] = 2;
      image[c.engage + 2] = 1;  // a word read would not be 1
    } else {
      byteorder::PutLe16(image.data() + c.engage, 1);
      byteorder::PutLe16(image.data() + c.disengage, 2);
    }
    byteorder::PutLe16(image.data() + c.positionType, 1);
    DrivePrintContext pc = c.line->makeContext(image.data(), 1);
    pc.Lang = 1;
    c.line->build(pc, c.choice);
    const std::vector<std::wstring> lines = PrintDumpLines();
    int last = -1;
    for (const wchar_t* block : blocks) {
      const int at = PrintDumpFind(lines, std::wstring(L"4||(GearBox Mode) ") + block + L"|");
      EXPECT_GT(at, last) << "the blocks in order: " << block;
      last = at;
    }
    EXPECT_EQ(GroupValues(lines, L"(GearBox Mode) Engaging", 1), std::vector<std::wstring>{L"[1] Velocity"});
    EXPECT_EQ(GroupValues(lines, L"(GearBox Mode) Disengaging", 1), std::vector<std::wstring>{L"[2] Position"});
    EXPECT_EQ(GroupValues(lines, L"(GearBox Mode) Position disengagement data", 1),
              std::vector<std::wstring>{c.relative});
    // Out of the list: "----" for the code beyond it.
    if (c.byteTypes)
      image[c.engage] = 3;
    else
      byteorder::PutLe16(image.data() + c.engage, 3);
    c.line->build(pc, c.choice);
    EXPECT_EQ(GroupValues(PrintDumpLines(), L"(GearBox Mode) Engaging", 1), std::vector<std::wstring>{L"----"});
  }
  PrintClearLines();
}

TEST_F(PrintControlBlocksLinesTest, ModbusControlSettingOfEachList) {
  struct Case {
    const ListLine* line;
    uint32_t codes[3];  // power off, halt, fault reaction
  };
  const Case cases[] = {
      {&kVc2List, {6412, 6410, 6402}},
      {&kVc1List, {514, 498, 506}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line->what);
    c.line->selectDictionary();
    std::vector<uint8_t> image(c.line->imageSize, 0);
    byteorder::PutLe16(image.data() + c.codes[0], 2);
    byteorder::PutLe16(image.data() + c.codes[1], 0);
    byteorder::PutLe16(image.data() + c.codes[2], 0xFFFF);  // -1 read signed, 65535 unsigned
    DrivePrintContext pc = c.line->makeContext(image.data(), 1);
    pc.Lang = 1;
    c.line->build(pc, 1);
    const std::vector<std::wstring> values = GroupValues(PrintDumpLines(), L"Control Setting", 10);
    ASSERT_EQ(values.size(), 10u);
    EXPECT_EQ(values[1], L"[2] Ramp power on");
    EXPECT_EQ(values[3], L"[0] No action");
    EXPECT_EQ(values[5], L"----");
    // The codes' first items.
    byteorder::PutLe16(image.data() + c.codes[0], 0);
    byteorder::PutLe16(image.data() + c.codes[2], 2);
    c.line->build(pc, 1);
    const std::vector<std::wstring> first = GroupValues(PrintDumpLines(), L"Control Setting", 10);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[1], L"[0] Disable power");
    EXPECT_EQ(first[5], L"[2] Torque limit");
    // The codes are words: 0100h is past the list.
    byteorder::PutLe16(image.data() + c.codes[1], 0x0100);
    c.line->build(pc, 1);
    EXPECT_EQ(GroupValues(PrintDumpLines(), L"Control Setting", 10).at(3), L"----");
  }
  PrintClearLines();
}
