// Bus-address captions, type texts, bus types of boards and edit styles.
#include "DictTestSupport.h"
#include "core/DevCaption.h"

namespace {

// Checks the labels built for drive parameters, the edit style of their input fields and the bus
// type derived from the fitted board. A test picks a bus for a view, takes a field's address
// inside that view's image and compares the text the dictionary gives for it. Language, device
// type, board, rights and bus state are plain variables the tests set before calling, and problems
// are collected in a warnings list. The style tests switch to a small dictionary of their own, and
// the last test checks which device types reach the dictionary at all.
class DictCaption : public DictTest {
 protected:
  std::wstring Full(uint32_t offset, uint16_t bus, int view = 0) {
    SetViewBus(view, bus);
    return DevGetBusAddressText(At(view, offset), view);
  }
};

// The offset is the field's byte position in the image, and the text is compared exactly,
// including whether a space follows the bracket.
struct FullCase {
  uint32_t offset;
  uint16_t bus;
  const wchar_t* text;
};

TEST_F(DictCaption, FullLabelInEachBusFormat) {
  // Bus 0 shows no address, bus 1 hex registers, and buses 2 and 3 the same hex index with
  // sub-index. Buses 4 and 5 use decimal pairs and differ in the type text, and bus 6 uses a
  // decimal triple. Offset 204 shows both its registers, while 206, two bytes further on, shows
  // just the first. Offset 840 covers registers 031Fh to 0322h, so its ends are joined by a
  // division sign and the type text is left out.
  const FullCase cases[] = {
      {1292, 1, L"[0120h] Braking resistor [Ohm]"},
      {1292, 0, L"Braking resistor [Ohm]"},
      {1292, 2, L"[2046h,0] Braking resistor [Ohm]"},
      {1292, 3, L"[2046h,0] Braking resistor [Ohm]"},
      {1292, 4, L"[417,0](UI16=6)Braking resistor [Ohm]"},
      {1292, 5, L"[417,0]Braking resistor [Ohm]"},
      {1292, 6, L"[128,1,100](UI16)Braking resistor [Ohm]"},
      {204, 1, L"[015Bh,015Ch] Encoder impulses"},
      {204, 2, L"[2032h,0] Encoder impulses"},
      {204, 4, L"[311,0](UI32=7)Encoder impulses"},
      {206, 1, L"[015Bh] Encoder impulses"},
      {840, 1, L"[031Fh\u00F70322h] Application Offset [Counts]"},
      {840, 2, L"[20CDh,0\u00F720CEh,0] Application Offset [Counts]"},
      {840, 4, L"[466,0\u00F7467,0] Application Offset [Counts]"},
      {840, 5, L"[466,0\u00F7467,0] Application Offset [Counts]"},
      {840, 6, L"[102,1,125\u00F7102,1,126] Application Offset [Counts]"},
      // EtherNet/IP elements count from 1, whatever the span.
      {554, 6, L"[100,1,140(1)]Freq. 1 [Hz]"},
      {556, 6, L"[100,1,140(2)]Freq. 2 [Hz]"},
      {556, 4, L"[337,1](UI16=6)Freq. 2 [Hz]"},
      {1283, 2, L"[2059h,4] Name"},
      {600, 6, L"[100,1,171](UI16)Speed Kp"},
  };
  for (const FullCase& c : cases) {
    EXPECT_EQ(Full(c.offset, c.bus), c.text) << "offset " << c.offset << " bus " << c.bus;
  }
  // None of these lookups may report a missing field, even where the text came out right.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DictCaption, NamesFollowTheUiLanguageAndImageOneLabelsLikeImageZero) {
  lang = 0;
  EXPECT_EQ(Full(1292, 1), L"[0120h] Resistenza frenatura [Ohm]");
  lang = 2;
  EXPECT_EQ(Full(1292, 1, 1), L"[0120h] R\u00E9sistance de freinage [Ohm]");
  lang = 3;
  EXPECT_EQ(Full(1292, 5, 1), L"[417,0]\u5236\u52A8\u7535\u963B [Ohm]");
  lang = 1;
  SetBothViewsBus(2);
  // The same field must read alike in both images, so the lookup has to work from the offset
  // within the image and not from the raw address.
  EXPECT_EQ(DevGetBusAddressText(At(1, 204), 1), DevGetBusAddressText(At(0, 204), 0));
  EXPECT_EQ(DevGetParamName(At(1, 600), 1), L"Speed Kp");
}

// The one unit whose name differs by language: encoder counts.
TEST_F(DictCaption, EncoderCountsAreNamedInTheUiLanguage) {
  const std::pair<uint8_t, const wchar_t*> cases[] = {
      {0, L"[Counts]"}, {1, L"[Counts]"}, {2, L"[Points]"}, {3, L"[\u8BA1\u6570]"}};
  for (const auto& [l, unit] : cases) {
    lang = l;
    const std::wstring text = Full(840, 1);
    EXPECT_NE(text.find(unit), std::wstring::npos) << "language " << int(l);
  }
  lang = 2;
  // Other units stay as they are in French; only the counts unit is translated.
  EXPECT_NE(Full(1292, 1).find(L"[Ohm]"), std::wstring::npos);
}

TEST_F(DictCaption, ShortTextIndexedNamedAndOffsetVariants) {
  SetViewBus(0, 1);
  // The short text leaves out name and unit. On buses 1 and 2 it ends with a space so a name can
  // follow directly; on buses 4 to 6 it does not.
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 204), 0), L"[015Bh,015Ch] ");
  // For a spanned field the short text shows one register, the last of 031Fh to 0322h, and not the
  // range.
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 840), 0), L"[0322h] ");
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 204), 0, L"X"), L"[015Bh,015Ch] X");
  // The last argument is added to the start to give the end of the range: 017Bh + 3 = 017Eh. On
  // bus 2 the sub-index is what advances, from 1 to 4.
  EXPECT_EQ(DevGetBusAddressTextOffset(At(0, 554), 0, 3), L"[017Bh\u00F7017Eh]");
  SetViewBus(0, 2);
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 204), 0), L"[2032h,0] ");
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 556), 0, L"X"), L"[209Dh] X");  // no sub-index
  // Here the last argument is a count. Twelve elements run from 1 to 12 on bus 2 but from 0 to 11
  // on buses 4, 5 and 6.
  EXPECT_EQ(DevGetBusAddressTextIndexed(At(0, 1280), 0, 12), L"[2059h,1\u00F712]");
  EXPECT_EQ(DevGetBusAddressTextOffset(At(0, 554), 0, 3), L"[209Dh,1\u00F74]");
  SetViewBus(0, 4);
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 1292), 0), L"[417,0](UI16=6)");
  // The named form drops the sub-index on buses 2, 4 and 5, but bus 6 keeps its element number.
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 1292), 0, L"X"), L"[417](UI16=6) X");
  EXPECT_EQ(DevGetBusAddressTextIndexed(At(0, 1280), 0, 12), L"[423,0\u00F711](UI8=5)");
  EXPECT_EQ(DevGetBusAddressTextOffset(At(0, 554), 0, 3), L"[337,0\u00F73]");
  SetViewBus(0, 5);
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 1292), 0), L"[417,0]");
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 1292), 0, L"X"), L"[417] X");
  EXPECT_EQ(DevGetBusAddressTextIndexedAlt(At(0, 1280), 0, 12), L"[423,0\u00F711]Name");
  SetViewBus(0, 6);
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 556), 0), L"[100,1,140(2)](UI16)");
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 1292), 0), L"[128,1,100](UI16)");
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 556), 0, L"X"), L"[100,1,140(2)](UI16)X");
  // The range shows the sub-indices themselves.
  EXPECT_EQ(DevGetBusAddressTextIndexed(At(0, 1280), 0, 12), L"[101,1,127(0\u00F711)](UI8)");
  EXPECT_EQ(DevGetBusAddressTextOffset(At(0, 554), 0, 3), L"[100,1,140(0\u00F73)]");
  SetViewBus(0, 0);
  EXPECT_EQ(DevGetBusAddressShortText(At(0, 1292), 0), L"");
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 1292), 0, L"X"), L"X");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DictCaption, TypeTextCarriesTheCodeExceptUnderEtherNetIp) {
  // The type name is looked up by row number in a table, not by address, so the row is found from
  // the offset first. The last argument is the bus, which decides whether the numeric code is
  // printed.
  const int row = MainRowNumber(MainRowAt(1292));
  EXPECT_EQ(DevGetTypeName(&Vc2VariableTable, row, 4), "(UI16=6)");
  EXPECT_EQ(DevGetTypeName(&Vc2VariableTable, row, 6), "(UI16)");
  EXPECT_EQ(DevGetTypeName(&Vc2VariableTable, MainRowNumber(MainRowAt(840)), 1), "(I32=4)");
  EXPECT_STREQ(DevTypeCodeName(9), "---");
  EXPECT_STREQ(DevTypeCodeName(10), "STR");
  EXPECT_STREQ(DevTypeCodeName(114), "N4");
  // A code without a name gives dashes and not a null pointer.
  EXPECT_STREQ(DevTypeCodeName(77), "---");
}

TEST_F(DictCaption, MissingFieldGivesEmptyTextAndOneWarning) {
  SetViewBus(0, 1);
  EXPECT_EQ(DevGetBusAddressText(At(0, 7228), 0), L"");
  EXPECT_EQ(DevGetBusAddressTextNamed(At(0, 7228), 0, L"X"), L"");
  // The drive name has no Modbus register.
  EXPECT_EQ(DevGetBusAddressTextIndexed(At(0, 1280), 0, 12), L"");
  // Three failed lookups leave a single warning, so a screen full of such fields does not raise
  // one message per call.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 1");
}

TEST_F(DictCaption, BuffersAreClearedAndCut) {
  SetViewBus(0, 1);
  wchar_t buf[8];
  std::fill(std::begin(buf), std::end(buf), L'Z');
  // The size is in bytes, not characters, so it is scaled by sizeof(wchar_t). Passing the plain
  // count would shrink the usable buffer.
  DevGetBusAddressText(At(0, 1292), 0, buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"[012");  // capacity 5: four characters and the zero
  EXPECT_EQ(buf[5], L'Z');                // nothing written past the size
  // The full text has nine characters plus the zero, which is more than five. Unlike the call
  // above, which cuts, this one leaves an empty string.
  DevGetBusAddressTextNamed(At(0, 1292), 0, L"X", buf, 5 * sizeof(wchar_t));
  EXPECT_EQ(std::wstring(buf), L"");  // does not fit: not copied at all
  DevGetBusAddressTextOffset(At(0, 554), 0, 1, buf, sizeof buf);
  EXPECT_EQ(std::wstring(buf), L"");  // 13 characters do not fit 8
  wchar_t big[64];
  DevGetBusAddressTextNamed(At(0, 1292), 0, L"X", big, sizeof big);
  EXPECT_EQ(std::wstring(big), L"[0120h] X");
  // The buffer still holds the previous label, so an empty result proves it is cleared for a
  // missing field too.
  DevGetParamName(At(0, 7228), 0, big, sizeof big);
  EXPECT_EQ(std::wstring(big), L"");
}

// A small dictionary with what the sample rows lack: access level 1 and a
// linear-motor unit.
const wchar_t* const kNames[4] = {L"Velocita", L"Speed", L"Vitesse", L"\u901F\u5EA6"};
// The first two key columns are the Modbus register and the CANopen index. Compared with 0x0404,
// bit 0x4000 gives level 1 and 0x8000 level 2; 0x108404 is the level 2 word with the gain bit
// 0x100000 added. Only the first row has a second unit, so the others show what happens without
// one.
const VarDescriptor kRows[] = {
    {{0x300, 0, 0, 0, 0}, {}, 3000, 100, 0, 0x4404, kNames, L"rpm", L"mm/s", 0, 0, 6, {}},   // level 1
    {{0x301, 0, 0, 0, 0}, {}, 3002, 100, 0, 0x8404, kNames, L"rpm", nullptr, 0, 0, 6, {}},   // level 2
    {{0x302, 0, 0, 0, 0}, {}, 3004, 100, 0, 0x0404, kNames, nullptr, nullptr, 0, 0, 6, {}},  // level 0
    {{0x303, 0, 0, 0, 0}, {}, 3006, 100, 0, 0x108404, kNames, nullptr, nullptr, 0, 0, 6, {}},  // gain
    {{0, 0x2010, 0, 0, 0}, {}, 3008, 100, 0, 0x4404, kNames, nullptr, nullptr, 0, 0, 6, {}},  // CANopen only
};
const VarDescriptor kExtraRows[] = {
    {{0x44, 0, 0, 0, 0}, {}, 88, 0xFFFF, 0, 0x8404, kNames, nullptr, nullptr, 0, 0, 6, {}},
};
// The row counts are written by hand, so a row added to either array needs its count raised as
// well.
const VariableTable kTable{kRows, 5, false, nullptr, "fixture"};
const VariableTable kExtra{kExtraRows, 1, true, nullptr, "fixture extra"};

class DictStyle : public DictCaption {
 protected:
  VarTableIndex index;
  ExtraIndex extraIndex;
  void SetUp() override {
    DictCaption::SetUp();
    // The base SetUp has already run. The images and live block stay the same and only the tables
    // are exchanged, so addresses from At still work.
    const DictLineTables t{&kTable, &kExtra, Vc2ExtraRanges, kExtraRangeCount, 88, 90, 1};
    DevSelectDictionary(DictActive(), t, {image[0].data(), image[1].data(), live.data(), kVc2LiveBlockSize}, index,
                        extraIndex);
  }
  struct Style {
    // 0xDEAD is none of the expected colours, so an output the call never wrote can be told from
    // one it set.
    uint32_t state = 0xDEAD, text = 0xDEAD;
    bool editable = false;
  };
  Style Of(uint32_t offset, uint16_t rights) {
    Style s;
    DevGetEditStyle(At(0, offset), rights, s.state, s.text, s.editable);
    return s;
  }
};

TEST_F(DictStyle, LinearMotorUnitsOnBothVc2Transports) {
  SetViewBus(0, 1);
  SetViewBus(1, 1);
  const uint16_t linear = 1;
  // Only image 1 gets the linear motor flag at offset 218, so view 1 changes unit while view 0
  // keeps rpm.
  std::memcpy(At(1, 218), &linear, 2);
  EXPECT_EQ(DevGetBusAddressText(At(0, 3000), 0), L"[0300h] Speed [rpm]");
  EXPECT_EQ(DevGetBusAddressText(At(1, 3000), 1), L"[0300h] Speed [mm/s]");
  EXPECT_EQ(DevGetBusAddressText(At(1, 3002), 1), L"[0301h] Speed [rpm]");  // no alternate unit
  deviceType = 2;
  EXPECT_TRUE(DevUseAlternateUnits(1));
  // The flag is still set in the image here; the device type alone switches the alternate units
  // off.
  deviceType = 3;
  EXPECT_FALSE(DevUseAlternateUnits(1));
  deviceType = 0;
  EXPECT_FALSE(DevUseAlternateUnits(1));
}

TEST_F(DictStyle, EditStyleByRightsAndLevel) {
  const uint32_t grey = kDevColourInactiveCaption, black = kDevColourBlack, text = kDevColourWindowText;
  activeBus = 1;
  for (uint32_t off : {3000u, 3002u, 3004u, 3006u}) {
    const Style s = Of(off, 0);
    EXPECT_EQ(s.state, grey);
    EXPECT_EQ(s.text, grey);
    EXPECT_FALSE(s.editable);
    // 9 is bits 0 and 3. With them and neither bit 1 nor bit 2, a field is editable at any level.
    const Style e = Of(off, 9);
    EXPECT_EQ(e.state, black);
    EXPECT_EQ(e.text, text);
    EXPECT_TRUE(e.editable) << off;
  }
  // Bit 1 without bit 2: level 1 stays editable, level 2 is locked.
  EXPECT_TRUE(Of(3000, 0b1011).editable);
  EXPECT_FALSE(Of(3002, 0b1011).editable);
  EXPECT_EQ(Of(3002, 0b1011).text, grey);
  // A lock by level greys only the text colour. The state colour stays black, unlike with no
  // rights at all, where both are grey.
  EXPECT_EQ(Of(3002, 0b1011).state, black);
  EXPECT_TRUE(Of(3004, 0b1011).editable);
  // Bits 1 and 2: level 1 locked too; level 0 never.
  EXPECT_FALSE(Of(3000, 0b1111).editable);
  EXPECT_TRUE(Of(3004, 0b1111).editable);
}

TEST_F(DictStyle, FieldbusControlLocksAllButGainsAndExtraFields) {
  activeBus = 1;
  // Bit 0x20 of the bus state puts the fieldbus in control. A field locked for that reason gets a
  // navy state colour, which sets it apart from the grey and black cases above.
  busState = 0x20;
  const Style locked = Of(3004, 1);
  EXPECT_EQ(locked.state, kDevColourNavy);
  EXPECT_EQ(locked.text, kDevColourInactiveCaption);
  EXPECT_FALSE(locked.editable);
  EXPECT_TRUE(Of(3006, 1).editable);   // regulator gain
  EXPECT_TRUE(Of(88, 1).editable);     // extra-table field, column kind 0
  // Bit 3 of the rights overrides the fieldbus lock, which is why the calls above pass 1 without
  // it.
  EXPECT_TRUE(Of(3004, 1 | 8).editable);  // the tool may command
  busState = 0;
  EXPECT_TRUE(Of(3004, 1).editable);
}

TEST_F(DictStyle, MissingFieldLeavesOutputsAndWarnsOncePerBusAndAddress) {
  // The record of fields already reported outlives a test, so it is emptied before counting;
  // otherwise an earlier report could hide the one expected here.
  DevResetStyleWarnings();
  const std::size_t before = warnings.size();
  const Style s = Of(5000, 9);
  EXPECT_EQ(s.state, 0xDEADu);
  EXPECT_EQ(s.text, 0xDEADu);
  Of(5000, 9);  // the same field again: no second box
  ASSERT_EQ(warnings.size(), before + 1);
  EXPECT_EQ(warnings.back(), L"DevGet_bus_ob_flg: INDEX PAR Not EXIST!");
  Of(5002, 9);  // another missing field is reported
  EXPECT_EQ(warnings.size(), before + 2);
  uint8_t kind = 7;
  uint32_t attr = 7;
  EXPECT_FALSE(DevGet_bus_ob_flg(At(0, 5000), kind, attr));
  activeBus = 1;
  // The address lies in image 1, yet the row is found just as for image 0.
  EXPECT_TRUE(DevGet_bus_ob_flg(At(1, 3002), kind, attr));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(attr, 0x8404u);
  // A field with no Modbus register but a CANopen key: its row's rights,
  // the Modbus column's kind, and no box.
  const std::size_t held = warnings.size();
  EXPECT_TRUE(DevGet_bus_ob_flg(At(1, 3008), kind, attr));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(attr, 0x4404u);
  EXPECT_EQ(warnings.size(), held);
}

TEST_F(DictCaption, BusTypeOfTheFittedBoard) {
  struct Case {
    uint8_t board;
    uint16_t flags;
    uint32_t code;
    uint16_t want;
  } cases[] = {{1, 0x10, 0, 2}, {1, 0, 0, 1},     {2, 0, 787600, 5}, {2, 0, 787603, 0},
               {3, 0, 0, 3},    {4, 0x10, 0, 4},  {0, 0x10, 0, 0},   {9, 0, 0, 0}};
  for (const Case& c : cases) {
    board = c.board;
    deviceCode = c.code;
    // The flags are read from the first image at offset 88, so each case writes them there before
    // asking.
    std::memcpy(At(0, 88), &c.flags, 2);
    EXPECT_EQ(DevBusTypeOfBoard(), c.want) << int(c.board);
  }
  for (bool co : {false, true}) {
    for (bool eip : {false, true}) {
      board = 2;
      // This variant takes the two options as arguments. CANopen matters only for board 1 and
      // EtherNet/IP only for board 4, so the other boards must give the same answer in all four
      // combinations.
      EXPECT_EQ(DevBusTypeForBoard(co, eip), 5);
      board = 0;
      EXPECT_EQ(DevBusTypeForBoard(co, eip), 0);
      board = 1;
      EXPECT_EQ(DevBusTypeForBoard(co, eip), co ? 2 : 1);
      board = 3;
      EXPECT_EQ(DevBusTypeForBoard(co, eip), 3);
      board = 4;
      EXPECT_EQ(DevBusTypeForBoard(co, eip), eip ? 6 : 4);
    }
  }
}

TEST_F(DictCaption, RoutingByDeviceType) {
  SetViewBus(0, 1);
  DevVc1Hooks().busAddressText = [](const void*, int) { return std::wstring(L"vc1"); };
  wchar_t buf[32];
  // Filling with Z tells a buffer that was cleared from one that was never touched.
  auto fill = [&] { std::fill(std::begin(buf), std::end(buf), L'Z'); };
  deviceType = 0;
  fill();
  DevBusAddressText(At(0, 1292), 0, buf, sizeof buf);
  EXPECT_EQ(std::wstring(buf), L"vc1");
  fill();
  DevBusAddressTextIndexed(At(0, 1292), 0, 2, buf, sizeof buf);
  EXPECT_EQ(buf[0], L'Z');  // the VC1 line has no indexed variants
  fill();
  DevBusAddressShortText(At(0, 1292), 0, buf, sizeof buf);
  EXPECT_EQ(buf[0], L'Z');  // no VC1 hook installed: nothing written
  // Device types 1 to 3 all go to the dictionary, and the VC1 hook installed above must not be
  // used for them.
  for (uint8_t t : {1, 2, 3}) {
    deviceType = t;
    EXPECT_EQ(DevBusAddressText(At(0, 1292), 0), L"[0120h] Braking resistor [Ohm]");
  }
  deviceType = 4;
  fill();
  DevBusAddressText(At(0, 1292), 0, buf, sizeof buf);
  // Type 4 has no route, so the buffer and the style outputs below keep what the caller put there.
  EXPECT_EQ(buf[0], L'Z');
  uint32_t st = 1, tx = 1;
  bool ed = true;
  DevEditStyle(At(0, 1292), 9, st, tx, ed);
  EXPECT_EQ(st, 1u);
  deviceType = 1;
  DevEditStyle(At(0, 1292), 9, st, tx, ed);
  EXPECT_EQ(st, kDevColourBlack);
  // The hooks are global, so the lambda would stay in place for later tests.
  DevVc1Hooks() = Vc1DictHooks{};
}

}  // namespace
