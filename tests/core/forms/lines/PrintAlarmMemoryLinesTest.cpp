// The alarm memory rows of the three lines' parameter lists: the ring read
// newest first from the head, a head beyond the ring, the code column with
// and without a key, and each line's alarm names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afe/print/AfePrintList.h"
#include "core/forms/Fz_print.h"
#include "platform/ui/UiTest.h"
#include "print/PrintLineParts.h"
#include "tests/core/forms/lines/LinesFixture.h"
#include "vc1/main/logic/Vc1RemoteRules.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {


struct AlarmMemoryCase {
  const char* what;
  std::wstring (*name)(const DrivePrintContext& pc, unsigned code);
  const wchar_t* name7;   // code 7 in English
  const wchar_t* name40;  // a code past the line's names
};

const AlarmMemoryCase kCases[] = {
    {"VC2", [](const DrivePrintContext& pc, unsigned code) { return std::wstring(Vc2PrintAlarmText(pc, code)); },
     L"Pos Sensor Fault", L"----"},
    {"AFE", &AfePrintAlarmName, L"QRV-Overvoltage", L"-----"},
    {"VC1", [](const DrivePrintContext& pc, unsigned code) { return Vc1AlarmName(code - 1, pc.Lang); },
     L"Pos Sensor Fault", L"-----"},
};

using PrintAlarmMemoryLinesTest = lines::LinesTest;

}  // namespace

TEST_F(PrintAlarmMemoryLinesTest, TheRingNewestFirstWithEachLinesNames) {
  for (const AlarmMemoryCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image(64, 0);
    DrivePrintContext pc;
    pc.Image = image.data();
    pc.ImageSize = static_cast<uint32_t>(image.size());
    pc.Lang = 1;
    const uint32_t ring = 10;
    for (unsigned slot = 0; slot < 16; ++slot) image[ring + slot] = static_cast<uint8_t>(slot + 1);  // warnings
    image[ring + 3] = 0x87;  // newest: a fault of code 7
    image[ring + 2] = 0;     // an empty slot
    image[ring + 4] = 0x80 | 40;
    PrintClearLines();
    PrintAlarmMemoryRows(pc, ring, 3, L"", c.name);
    std::vector<std::wstring> mem = lines::PrintLines();
    ASSERT_EQ(mem.size(), 16u);
    EXPECT_EQ(mem[0], std::wstring(L"0|----|MEM 1: AL - ") + c.name7 + L"|FA - [07]||FF");
    EXPECT_EQ(mem[1], L"0|----|MEM 2: -----|-----||FF");
    EXPECT_NE(mem[2].find(L"|MEM 3: WR - "), std::wstring::npos) << mem[2];
    EXPECT_NE(mem[2].find(L"|F  - [02]|"), std::wstring::npos) << mem[2];
    // Slot 0, then 15 down to 4: the oldest.
    EXPECT_NE(mem[3].find(L"|F  - [01]|"), std::wstring::npos) << mem[3];
    EXPECT_NE(mem[4].find(L"|F  - [16]|"), std::wstring::npos) << mem[4];
    EXPECT_EQ(mem[15], std::wstring(L"0|----|MEM 16: AL - ") + c.name40 + L"|FA - [40]||FF");

    // A head beyond the ring names no entry; a key fills the code column.
    PrintClearLines();
    PrintAlarmMemoryRows(pc, ring, 20, L"0003", c.name);
    mem = lines::PrintLines();
    ASSERT_EQ(mem.size(), 16u);
    EXPECT_EQ(mem[0], L"0|[0003h ,1]|MEM 1: -----|-----||FF");
    EXPECT_NE(mem[5].find(L"|F  - [16]|"), std::wstring::npos) << mem[5];  // slot 15
    EXPECT_EQ(mem[4], L"0|[0003h ,5]|MEM 5: -----|-----||FF");  // slot 16
    EXPECT_NE(mem[6].find(L"|F  - [15]|"), std::wstring::npos) << mem[6];  // slot 14
  }
  PrintClearLines();
}
