// The developer dumps of the dictionary per bus: line format, gaps between
// bus keys and the EtherNet/IP class breaks.
#include <gtest/gtest.h>

#include "core/DevDict.h"
#include "tests/support/DescriptorRows.h"
#include "vc2/main/logic/Vc2BusDump.h"

namespace {

// One name per language; the expected dumps below show the first.
const wchar_t* const kNameA[4] = {L"Velocità", L"Speed", L"Vitesse", L"速度"};

// Fills the Modbus column through DescriptorRow and then adds the EtherNet/IP key and subindex by
// hand, so one helper serves both tests. The other bus columns get no key here.
VarDescriptor Row(uint32_t modbus, uint32_t eip, uint8_t eipSub, uint32_t attrWord, uint32_t min, uint32_t max,
                  const wchar_t* const* names) {
  VarDescriptor d = DescriptorRow(kColModbus, modbus, 0, 100, min, max, attrWord, 0, names);
  d.key[kColEip] = eip;
  d.sub[kColEip] = eipSub;
  return d;
}

TEST(BusDump, ModbusGapsAreCountedBetweenTheLines) {
  // The signed flag makes the minimum print as -5; read as unsigned, the same 32 bits would be
  // 4294967291.
  const uint32_t signedWord = attr::kSigned | (2u << attr::kSizeShift);
  // The highest key comes first on purpose: the dump follows the index list, so the lines must
  // come out in key order. The row without names prints dashes, and 4000000000 must not turn
  // negative.
  const VarDescriptor rows[] = {
      Row(0x0105, 0, 0, 0, 0, 10, nullptr),
      Row(0x0100, 0, 0, signedWord, static_cast<uint32_t>(-5), 5, kNameA),
      Row(0x0101, 0, 0, 0, 0, 4000000000u, kNameA),
  };
  const VariableTable table{rows, 3, false, nullptr, "fixture"};
  VarTableIndex index;
  DevBuildVariableIndexLists(table, index);
  const std::string text = Vc2BusDictionaryDump(table, index.keys[kColModbus], kColModbus);
  // Between 0x0101 and 0x0105 the keys 0x0102 to 0x0104 are absent, hence the count of 3. Line
  // numbers run on across the gap.
  EXPECT_EQ(text,
            "   1)Idx: 0x0100,   256;Sub:  0;Max:            5;Min:           -5;str Velocità\n"
            "   2)Idx: 0x0101,   257;Sub:  0;Max:   4000000000;Min:            0;str Velocità\n"
            "\n-ParAddressNull:      3\n\n"
            "\n"
            "   3)Idx: 0x0105,   261;Sub:  0;Max:           10;Min:            0;str -----\n");
  EXPECT_TRUE(Vc2BusDictionaryDump(table, index.keys[kColCanOpen], kColCanOpen).empty());
}

TEST(BusDump, EtherNetIpBreaksOnAClassChangeAndCountsArrayElementsFromOne) {
  // The key holds the class in its high byte and the attribute in its low byte: 0x6403 is class
  // 100, attribute 3. Element 2 of the array prints as subindex 3, while the scalar rows stay at
  // 0.
  const VarDescriptor rows[] = {
      Row(0, 0x6401, 0, 0, 0, 1, kNameA),
      Row(0, 0x6403, 2, 1 /* array element */, 0, 1, kNameA),
      Row(0, 0x6501, 0, 0, 0, 1, kNameA),
  };
  const VariableTable table{rows, 3, false, nullptr, "fixture"};
  VarTableIndex index;
  DevBuildVariableIndexLists(table, index);
  const std::string text = Vc2BusDictionaryDump(table, index.keys[kColEip], kColEip);
  // The missing attribute 2 leaves no mark, unlike a Modbus gap; only the step from class 100 to
  // 101 adds an empty line.
  EXPECT_EQ(text,
            "   1)Cl: 100;Ist 1;Attrib:   1;Sub:  0;Max:            1;Min:            0;str Velocità\n"
            "   2)Cl: 100;Ist 1;Attrib:   3;Sub:  3;Max:            1;Min:            0;str Velocità\n"
            "\n"
            "   3)Cl: 101;Ist 1;Attrib:   1;Sub:  0;Max:            1;Min:            0;str Velocità\n");
  EXPECT_EQ(std::wstring(Vc2BusDumpFileName(kColEip)), L"DrvDizEipBus.txt");
  EXPECT_EQ(std::wstring(Vc2BusDumpFileName(9)), L"");
}

}  // namespace
