// Value and address formatters and the row makers the lines' lists share,
// over the VC2 dictionary.
#include "tests/print/PrintFixture.h"

namespace {

// Starts from a zeroed descriptor, so the keys, subindexes and key sources read 0 until a test
// sets them. Size, span and sign are packed into the one attr word, which is where the formatters
// find the width of the value.
VarDescriptor Row(uint32_t size, bool sign, uint32_t span = 0) {
  VarDescriptor d{};
  d.attr = (size << attr::kSizeShift) | (span << attr::kSpanShift) | (sign ? attr::kSigned : 0);
  return d;
}

// The returned wide string is a copy made before buf goes out of scope, so the result may outlive
// the call.
std::wstring Dec(const VarDescriptor& d, const uint8_t* data, uint16_t bus, unsigned decimals) {
  wchar_t buf[70];
  PrintFormatDecValue(d, data, bus, decimals, buf, 70);
  return buf;
}

}  // namespace

TEST_F(PrintListTest, DecimalValuesAreScaledExactlyBySignAndWidth) {
  struct Case {
    uint32_t size;
    bool sign;
    uint32_t raw;
    unsigned decimals;
    const wchar_t* text;
  } cases[] = {
      {2, false, 1234, 2, L"12.34"},      {2, true, 0xFFFB, 1, L"-0.5"},     {2, true, 0xFFFF, 2, L"-0.01"},
      {2, false, 0xFFFF, 2, L"655.35"},   {2, false, 7, 0, L"7"},            {1, true, 0x80, 0, L"-128"},
      {4, true, 0x80000000u, 6, L"-2147.483648"}, {4, false, 0xFFFFFFFFu, 3, L"4294967.295"},
      {2, false, 5, 9, L"0.000005"},  // decimals beyond the table read as 6
      {3, false, 99, 0, L"0"},        // a width other than 1, 2, 4 reads 0
  };
  // PutLe32 fills the four bytes whatever the row's size, and a narrower row reads the low ones.
  // Raw 0xFFFB at 2 bytes signed is -5, shown as -0.5 with one decimal; 0x80 at 1 byte signed is
  // -128.
  for (const Case& c : cases) {
    uint8_t data[4];
    byteorder::PutLe32(data, c.raw);
    EXPECT_EQ(Dec(Row(c.size, c.sign), data, kPrintBusIo, c.decimals), c.text) << c.raw;
  }
  // Set after the table has run, because the separator is global state and the texts above expect
  // a point.
  memo::SetDecimalSeparator(L',');
  uint8_t data[4];
  byteorder::PutLe32(data, 1234);
  EXPECT_EQ(Dec(Row(2, false), data, kPrintBusIo, 2), L"12,34");
}

TEST_F(PrintListTest, HexValuesPadToTheDigitsAndShowNegativeValuesWhole) {
  uint8_t data[4];
  wchar_t buf[70];
  byteorder::PutLe32(data, 255);
  PrintFormatHexValue(Row(2, false), data, kPrintBusCanOpen, 4, buf, 70);
  EXPECT_STREQ(buf, L"00FFh");
  byteorder::PutLe32(data, 0x60400010);
  PrintFormatHexValue(Row(4, false), data, kPrintBusCanOpen, 8, buf, 70);
  EXPECT_STREQ(buf, L"60400010h");
  // The digit count is a minimum and does not cut. 0xFFFF in a signed 2-byte row is -1, widened to
  // 64 bits before printing, so sixteen F digits come out although four were asked for.
  byteorder::PutLe32(data, 0xFFFF);
  PrintFormatHexValue(Row(2, true), data, kPrintBusCanOpen, 4, buf, 70);
  EXPECT_STREQ(buf, L"FFFFFFFFFFFFFFFFh");
}

TEST_F(PrintListTest, AddressTextFollowsTheBus) {
  VarDescriptor d = Row(2, false);
  d.key[kColModbus] = 0x152;
  d.key[kColCanOpen] = 0x2000;
  d.key[kColProfinet] = 302;
  d.key[kColProfibus] = 303;
  // The one subindex that is set. The other buses therefore show 0 after the comma, and Profibus
  // shows 4.
  d.sub[kColProfibus] = 4;
  // A span of 2 makes the Modbus text name two registers. The key is the second of them: key 15Ch
  // gives 015Bh,015Ch.
  VarDescriptor pair = Row(4, false, 2);
  pair.key[kColModbus] = 0x15C;
  // Modbus register of our own numbering, CANopen object given, no PNU.
  VarDescriptor ours = Row(2, false);
  ours.key[kColModbus] = 0x40EC;
  ours.src[kColModbus] = kKeyOurs;
  ours.key[kColCanOpen] = 0x2005;
  ours.src[kColCanOpen] = kKeyGiven;
  // Copied from pair so that the two differ in nothing but the key source, which alone turns the
  // address into dashes.
  VarDescriptor oursPair = pair;
  oursPair.src[kColModbus] = kKeyOurs;
  struct Case {
    const VarDescriptor* d;
    // When true, the lookup moves to the Modbus column whatever the bus. That is why ours on
    // CANopen gives dashes with it, as its Modbus key is marked kKeyOurs, and 2005h without it.
    bool extra;
    uint16_t bus;
    const wchar_t* text;
  } cases[] = {
      {&d, false, kPrintBusIo, L"----"},
      {&d, false, kPrintBusEip, L"----"},
      {&d, false, kPrintBusModbus, L"[0152h]"},
      {&pair, false, kPrintBusModbus, L"[015Bh,015Ch]"},
      {&d, false, kPrintBusCanOpen, L"[2000h,0]"},
      {&d, false, kPrintBusEtherCat, L"[2000h,0]"},
      {&d, false, kPrintBusProfinet, L"[302,0]"},
      {&d, false, kPrintBusProfibus, L"[303,4]"},
      // The extra table keeps its numbers in the Modbus column only.
      {&d, true, kPrintBusCanOpen, L"[0152h,0]"},
      // A key of ours, or none on the bus, is no address of the drive.
      {&ours, false, kPrintBusModbus, L"----"},
      {&oursPair, false, kPrintBusModbus, L"----"},
      {&ours, true, kPrintBusCanOpen, L"----"},
      {&ours, false, kPrintBusCanOpen, L"[2005h,0]"},
      {&ours, false, kPrintBusProfinet, L"----"},
  };
  for (const Case& c : cases) {
    wchar_t buf[30];
    PrintFormatBusAddress(*c.d, c.extra, c.bus, buf, 30);
    EXPECT_STREQ(buf, c.text) << c.bus;
  }
  // A text that does not fit is not written, and the buffer is cleared.
  wchar_t small[8] = L"xxxxxxx";
  // The text needs 13 characters and a terminator, more than the 8 given. The buffer starts full
  // of x, so leaving it untouched would not pass for clearing it.
  PrintFormatBusAddress(pair, false, kPrintBusModbus, small, 8);
  EXPECT_STREQ(small, L"");
}

TEST_F(PrintListTest, TheSecondRegisterOfAPairReadsTheWholeValueOnModbus) {
  VarDescriptor pair = Row(2, false, 2);  // a pair row as stored, read at 4 bytes on Modbus
  uint8_t data[4];
  // 70000 does not fit 16 bits. Modbus widens the read to 4 bytes because of the span, while
  // CANopen keeps the stored 2 bytes and shows 70000 - 65536 = 4464.
  byteorder::PutLe32(data, 70000);
  EXPECT_EQ(Dec(pair, data, kPrintBusModbus, 0), L"70000");
  EXPECT_EQ(Dec(pair, data, kPrintBusCanOpen, 0), L"4464");
}

TEST_F(PrintListTest, LineFieldsKeepTextsThatFitAndDropLongerOnes) {
  // These are the longest texts the fields keep: 14, 68, 68 and 18 characters. One character more
  // in each empties the field instead of truncating it, and the line itself is still added.
  const std::wstring code14(14, L'c'), desc68(68, L'd'), unit18(18, L'u');
  PrintListAddLine(code14.c_str(), desc68.c_str(), desc68.c_str(), unit18.c_str(), 1, 0, 0, 0, 0, 0);
  const std::wstring code15(15, L'c'), desc69(69, L'd'), unit19(19, L'u');
  PrintListAddLine(code15.c_str(), desc69.c_str(), desc69.c_str(), unit19.c_str(), 1, 0, 0, 0, 0, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"0|" + code14 + L"|" + desc68 + L"|" + desc68 + L"|" + unit18 + L"|0");
  EXPECT_EQ(lines[1], L"0|||||0");
}

TEST_F(PrintListTest, RowsTakeTheDictionaryNameUnitAndTheLinearUnit) {
  Put16(220, 3000);
  PrintListAddParam(pc, 220, 0, kPrintBusIo);
  // Field 218 decides the unit: at 1 the same 3000 is printed in mm/s instead of rpm.
  Put16(218, 1);
  PrintListAddParam(pc, 220, 0, kPrintBusIo);
  // The caller's name and unit win over the dictionary's, so rpm stays although field 218 is still
  // 1. One decimal turns 3000 into 300.0.
  PrintListAddParamDesc(pc, 220, 1, kPrintBusIo, L"Speed", L"rpm");
  // An image-header field printed for CANopen shows its Modbus number.
  Put16(56, 2);
  // The four digits give 0002h. The address shown, 0032h, is 50 and so differs from the field's
  // place, 56.
  PrintListAddParamHex(pc, 56, 4, kPrintBusCanOpen);
  PrintListAddParamOnOff(pc, 56, kPrintBusIo, L"Flag", true);
  PrintListAddParamOnOff(pc, 56, kPrintBusIo, L"Flag", false);
  // The name still comes from the dictionary; the caller supplies the value text and the colour,
  // which the dump shows in hex as its sixth part.
  PrintListAddParamChoice(pc, 56, kPrintBusIo, kPrintGreen, L"choice");
  // A table value has no address, name or unit. -5 with one decimal becomes -0.5, and 2, 9 and 4
  // come out unchanged at the end of the dump.
  PrintListAddTableValue(-5, 1, 2, 9, 4);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], L"0|----|Nominal Speed|3000|rpm|0");
  EXPECT_EQ(lines[1], L"0|----|Nominal Speed|3000|mm/s|0");
  EXPECT_EQ(lines[2], L"0|----|Speed|300.0|rpm|0");
  EXPECT_EQ(lines[3], L"0|[0032h,0]|Size options|0002h||0");
  EXPECT_EQ(lines[4], L"0|----|Flag|On||FF");
  EXPECT_EQ(lines[5], L"0|----|Flag|Off||808080");
  EXPECT_EQ(lines[6], L"0|----|Size options|choice||8000");
  EXPECT_EQ(lines[7], L"1|||-0.5||0|2|9|4");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrintListTest, AFieldMissingFromTheDictionaryAddsNoLineAndWarnsOnce) {
  // Two different missing fields are asked for, through two different row makers, yet a single
  // warning is expected below. The warning is thus not repeated per field or per function.
  EXPECT_EQ(PrintListAddParam(pc, 8183, 0, kPrintBusIo), nullptr);
  EXPECT_EQ(PrintListAddParamText(pc, 8182, kPrintBusCanOpen, L"x", 0, L"y"), nullptr);
  EXPECT_EQ(PrintContext.List.Count, 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], L"INDEX NOT EXIST 2");
}

TEST_F(PrintListTest, PickedTextsAreBoundedByTheirList) {
  EXPECT_STREQ(PrintControlSourceName(pc, 1), L"ModBus Remote Control");
  // Indexes past either end of the list give dashes instead of reading outside it.
  EXPECT_STREQ(PrintControlSourceName(pc, 7), L"----");
  EXPECT_STREQ(PrintControlSourceName(pc, -1), L"----");
  EXPECT_EQ(PrintDataTitle(pc, 0), L"Data - Remote Input/OutPut");
  // The language is read from the context at the call, so changing it here is enough to get the
  // Italian title.
  pc.Lang = 0;
  EXPECT_EQ(PrintDataTitle(pc, 3), L"Dati - Controllo Remoto EtherCat");
}
