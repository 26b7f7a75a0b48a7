// The two input-function tables: rows, names, colours and glyphs.
#include <cstring>
#include <string>

#include "Vc2LogicFixture.h"

namespace {

// The classes each row is valid in, as listed for the drives.
struct ExpectedRow {
  unsigned code;
  // MaskOf turns this text into the expected ValidityMask: numbers and inclusive ranges joined by
  // commas, or the word all.
  const char* classes;  // "0..6,8..13,15,16", "all"
  // Names are compared exactly in Italian (index 0) and English (index 1); for the other two
  // languages CheckRows only asks for a filled, terminated text.
  const wchar_t* it;
  const wchar_t* en;
  const wchar_t* shortEn;
  uint32_t width;
  uint32_t colour;
  char glyph;
};

constexpr uint32_t O = 0x4080FF, Y = 0x00FFFF, Gn = 0x00FF00, Gy = 0x808080;

// A function added to the table needs a row here as well, because CheckRows compares the row
// counts first. The codes run from 0 without a gap, so every slot from the count upwards is
// unused.
const ExpectedRow kInputRows[] = {
    {0, "all", L"Null-Off", L"Null-Off", L"---", 60, Gy, 'A'},
    {1, "all", L"Power on", L"Power on", L"Power", 90, O, 'B'},
    {2, "all", L"Power on / Reset", L"Power on / Reset", L"Power/Res", 115, O, 'C'},
    {3, "0..6,8..13,15,16", L"Abilita Rif.", L"Enable Ref.", L"Enable Ref.", 105, Y, 'D'},
    {4, "all", L"Reset Allarmi", L"Reset Alarm", L"Reset", 80, Gn, 'E'},
    {5, "0,2..16", L"Fine Corsa CW", L"Limit Switch CW", L"CW", 75, Gn, 'A'},
    {6, "0,2..16", L"Fine Corsa CCW", L"Limit Switch CCW", L"CCW", 75, Gn, 'A'},
    {7, "0,2..9,12..16", L"Sensore Home", L"Home Switch", L"Home", 85, Gn, 'A'},
    {8, "all", L"Limite Corrente 1", L"Current Limit 1", L"Limit-Cur 1", 105, Gn, 'A'},
    {9, "all", L"Limite Corrente 2", L"Current Limit 2", L"Limit-Cur 2", 105, Gn, 'A'},
    {10, "0", L"Inverte Velocità", L"Reverse Speed", L"Rev.-Vel.", 105, Gn, 'A'},
    {11, "2..8,12..16", L"Ricerca Home", L"Home Position", L"Home Pos.", 115, Gn, 'F'},
    {12, "2..8,12..15", L"Jog+", L"Jog+", L"Jog+", 80, Gn, 'G'},
    {13, "2..8,12..15", L"Jog-", L"Jog-", L"Jog-", 80, Gn, 'H'},
    {14, "5,7,9,13,14", L"Selez./Start", L"Selec./Start", L"Sel/St", 100, Gn, 'I'},
    {15, "6", L"Reset Index", L"Reset Index", L"Res-Index", 105, Gn, 'A'},
    {16, "3..7", L"Posiz. su Input x", L"Position on Input x", L"Pos-Input", 105, Gn, 'A'},
    {17, "8", L"Selezione Cam", L"Selection Cam", L"Select.", 105, Gn, 'I'},
    {18, "8", L"Input Sync Camma", L"Input Sync Cam", L"Cam-Sync", 105, Gn, 'A'},
    {19, "8", L"Input Sync Slave", L"Input Sync Slave", L"Slave-Sync", 105, Gn, 'A'},
    {20, "2", L"Sfasamento Pos.", L"Pos. Phase Shift", L"Phase Shift", 105, Gn, 'A'},
    {21, "2,8,15", L"Sfasamento Vel+", L"Velocity Shift+", L"Vel+", 110, Gn, 'A'},
    {22, "2,8,15", L"Sfasamento Vel-", L"Velocity Shift-", L"Vel-", 110, Gn, 'A'},
    {23, "0..10,12..15", L"Halt", L"Halt", L"Halt", 70, Gn, 'J'},
    {24, "0..10,12..15", L"Verifica freno motore", L"Check motor brake", L"Brake Mot", 110, Gn, 'A'},
    {25, "all", L"Selezione FielBus/IO", L"FielBus/IO selection", L"FielBus/IO", 110, Gn, 'A'},
    {26, "11", L"Crtl-Press ON", L"Crtl-Press ON", L"Press-ON", 100, Gn, 'A'},
    {27, "2..8", L"Jog-Analogico", L"Jog-Analog", L"Jog-An", 100, Gn, 'K'},
    {28, "15", L"Start Guidafilo", L"Start Wire-guide", L"Wire-guide", 100, Gn, 'A'},
    {29, "all", L"Input velocità mis.", L"Input meas. speed", L"In-Speed m.", 100, Gn, 'A'},
    {30, "10,11", L"Set modo Press/Vel", L"Set mode Press/Vel", L"Press/Vel", 100, Gn, 'A'},
    {31, "15", L"Jog+[Guidafilo]", L"Jog+[Wire-guide]", L"Jog+[Wire-g.]", 100, Gn, 'A'},
    {32, "15", L"Jog-[Guidafilo]", L"Jog-[Wire-guide]", L"Jog-[Wire-g.]", 100, Gn, 'A'},
};

// Bus codes have their own numbering: Jog+ is 12 in the list above and 13 here. Classes and widths
// can differ too: Selec./Start is valid in 5, 7, 9, 13 and 14 above, but only in 7 and 14 here.
const ExpectedRow kBusRows[] = {
    {0, "all", L"Null-Off", L"Null-Off", L"---", 65, Gy, 'A'},
    {1, "all", L"Potenza On/Off", L"Switch On", L"Switch On", 100, O, 'B'},
    {2, "all", L"Modo Operativo On/Off", L"Enable Operation", L"Operation", 100, Y, 'L'},
    {3, "all", L"Fault reset", L"Fault reset", L"Reset", 80, Gn, 'E'},
    {4, "all", L"Power/Operat.", L"Power/Operat.", L"Power-Oper.", 120, O, 'B'},
    {5, "all", L"Power/Operat./Reset", L"Power/Operat./Reset", L"Pw/Op/Res", 115, O, 'C'},
    {6, "all", L"Halt", L"Halt", L"Halt", 70, Gn, 'J'},
    {7, "0,2..16", L"Fine Corsa CW", L"Limit Switch CW", L"CW", 70, Gn, 'A'},
    {8, "0,2..16", L"Fine Corsa CCW", L"Limit Switch CCW", L"CCW", 70, Gn, 'A'},
    {9, "0,2..9,12..16", L"Sensore Home", L"Home Switch", L"Home", 80, Gn, 'A'},
    {10, "2..6,8,10..13,15,16", L"Start Riferimento", L"Start Reference", L"Start Ref.", 100, Gn, 'M'},
    {11, "3,12", L"Posizione Ass./Rel.", L"Position Abs./Rel.", L"Abs./Rel.", 100, Gn, 'A'},
    {12, "2..8,12..16", L"Ricerca Home", L"Home Position", L"Home P.", 90, Gn, 'F'},
    {13, "2..8,12..15", L"Jog+", L"Jog+", L"Jog+", 75, Gn, 'G'},
    {14, "2..8,12..15", L"Jog-", L"Jog-", L"Jog-", 75, Gn, 'H'},
    {15, "5,9,13", L"Rif Selez-In. 0", L"Rif Select-In. 0", L"B0", 50, Gn, 'I'},
    {16, "5,9,13", L"Rif Selez-In. 1", L"Rif Select-In. 1", L"B1", 50, Gn, 'I'},
    {17, "5,9,13", L"Rif Selez-In. 2", L"Rif Select-In. 2", L"B2", 50, Gn, 'I'},
    {18, "5,9,13", L"Rif Selez-In. 3", L"Rif Select-In. 3", L"B3", 50, Gn, 'I'},
    {19, "5,9,13", L"Rif Selez-In. 4", L"Rif Select-In. 4", L"B4", 50, Gn, 'I'},
    {20, "5,9,13", L"Rif Selez-In. 5", L"Rif Select-In. 5", L"B5", 50, Gn, 'I'},
    {21, "6", L"Reset Index", L"Reset Index", L"Res-Index", 100, Gn, 'N'},
    {22, "3..7", L"Posiz. su Input x", L"Position on Input x", L"Pos-Input", 105, Gn, 'A'},
    {23, "0..15", L"Misura Pos. In x", L"Meas. Position In x", L"Pos-Meas.", 105, Gn, 'A'},
    {24, "8", L"Cam Selez-In. 0", L"Cam Select-In. 0", L"B0", 50, Gn, 'I'},
    {25, "8", L"Cam Selez-In. 1", L"Cam Select-In. 1", L"B1", 50, Gn, 'I'},
    {26, "8", L"Cam Selez-In. 2", L"Cam Select-In. 2", L"B2", 50, Gn, 'I'},
    {27, "8", L"Input Sync Camma", L"Input Sync Cam", L"Cam-Sync", 105, Gn, 'A'},
    {28, "8", L"Input Sync Slave", L"Input Sync Slave", L"Slave-Sync", 105, Gn, 'A'},
    {29, "2", L"Sfasamento Pos.", L"Pos. Phase Shift", L"Phase Shift", 105, Gn, 'M'},
    {30, "2,8,15", L"Sfasamento Vel+", L"Velocity Shift+", L"Vel+", 100, Gn, 'A'},
    {31, "2,8,15", L"Sfasamento Vel-", L"Velocity Shift-", L"Vel-", 100, Gn, 'A'},
    {32, "7,14", L"Selez./Start", L"Selec./Start", L"Sel/St", 100, Gn, 'I'},
    {33, "all", L"Verifica freno motore", L"Check motor brake", L"Brake Mot", 110, Gn, 'A'},
    {34, "all", L"Selezione FielBus/IO", L"FielBus/IO selection", L"FielBus/IO", 110, Gn, 'A'},
    {35, "0", L"Inverte velocità", L"Reverse speed", L"Vel Reverse", 110, Gn, 'O'},
    {36, "11", L"Crtl-Press ON", L"Crtl-Press ON", L"Press-ON", 100, Gn, 'A'},
    {37, "2..8", L"Jog-Analogico", L"Jog-Analog", L"Jog-An", 100, Gn, 'K'},
    {38, "15", L"Start Guidafilo", L"Start Wire-guide", L"Wire-guide", 100, Gn, 'A'},
    {39, "all", L"Input velocità mis.", L"Input Meas. speed", L"In-Speed m.", 100, Gn, 'A'},
    {40, "10,11", L"Set modo Press/Vel", L"Set mode Press/Vel", L"Press/Vel", 100, Gn, 'A'},
    {41, "15", L"Jog+[Guidafilo]", L"Jog+[Wire-guide]", L"Jog+[Wire-g.]", 100, Gn, 'A'},
    {42, "15", L"Jog-[Guidafilo]", L"Jog-[Wire-guide]", L"Jog-[Wire-g.]", 100, Gn, 'A'},
};

// Sets bit k for class k. For "0,2..4" the parts give 0x01 | 0x1C = 0x1D. An empty text gives 0;
// an empty or non-numeric part between commas makes std::stoi throw.
uint32_t MaskOf(const std::string& classes) {
  if (classes == "all") return 0x1FFFF;
  uint32_t m = 0;
  size_t i = 0;
  while (i < classes.size()) {
    size_t end = classes.find(',', i);
    if (end == std::string::npos) end = classes.size();
    const std::string part = classes.substr(i, end - i);
    const size_t dots = part.find("..");
    // Without dots the position is npos, and substr(0, npos) takes the whole part, so a single
    // number and the lower end of a range are read by the same call.
    const int lo = std::stoi(part.substr(0, dots));
    const int hi = dots == std::string::npos ? lo : std::stoi(part.substr(dots + 2));
    // Both ends belong to the range, so "8..13" sets six bits. Classes must stay below 32 for the
    // shift.
    for (int k = lo; k <= hi; ++k) m |= 1u << k;
    i = end + 1;
  }
  return m;
}

// Letter -> width, height, bits per pixel.
struct GlyphSize {
  char letter;
  int w, h, bpp;
};
// Each letter used in the row lists needs an entry, since CheckRows compares sizes only for a
// letter it finds here.
const GlyphSize kGlyphSizes[] = {
    {'A', 32, 16, 4},  {'B', 46, 22, 24}, {'C', 46, 22, 24}, {'D', 38, 16, 24}, {'E', 36, 18, 4},
    {'F', 32, 16, 4},  {'G', 38, 16, 24}, {'H', 38, 15, 24}, {'I', 19, 19, 4},  {'J', 32, 16, 4},
    {'K', 26, 15, 24}, {'L', 38, 16, 24}, {'M', 32, 16, 4},  {'N', 32, 16, 4},  {'O', 38, 17, 4},
};

// Stops at the first zero or after n units, whichever comes first, so a field without a terminator
// is not read past its end.
std::wstring Field(const char16_t* f, size_t n) {
  std::wstring s;
  for (size_t i = 0; i < n && f[i]; ++i) s.push_back(static_cast<wchar_t>(f[i]));
  return s;
}

// Compares the rows in use, then the slots from count up to room. It returns void because a
// failing ASSERT leaves it with a plain return; that ends this function, not the calling test.
void CheckRows(const StateIndicatorRecord* table, uint32_t count, uint32_t room, const ExpectedRow* expected, size_t n,
               InputGlyphInfo (*glyph)(uint32_t)) {
  ASSERT_EQ(count, n);
  const uint8_t* firstA = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const StateIndicatorRecord& r = table[expected[i].code];
    SCOPED_TRACE(testing::Message() << "code " << expected[i].code);
    EXPECT_EQ(r.ValidityMask, MaskOf(expected[i].classes));
    EXPECT_EQ(Field(r.LongName[0], 30), expected[i].it);
    EXPECT_EQ(Field(r.LongName[1], 30), expected[i].en);
    EXPECT_EQ(Field(r.ShortName[1], 20), expected[i].shortEn);
    EXPECT_EQ(r.Width, expected[i].width);
    EXPECT_EQ(r.ActiveColour, expected[i].colour);
    EXPECT_EQ(r.InactiveColour, 0x808080u);
    for (int lang = 0; lang < 4; ++lang) {
      // Every language has both names, each ending inside its field.
      EXPECT_NE(r.LongName[lang][0], 0) << lang;
      EXPECT_NE(r.ShortName[lang][0], 0) << lang;
      // The last of 30 units must be zero, so a long name has at most 29 characters; the next line
      // limits a short name to 19.
      EXPECT_EQ(r.LongName[lang][29], 0) << lang;
      EXPECT_EQ(r.ShortName[lang][19], 0) << lang;
    }
    // The glyph is a complete BMP of the letter's size and depth.
    ASSERT_TRUE(IndicatorGlyphValid(r));
    EXPECT_EQ(glyph(expected[i].code).Letter, expected[i].glyph);
    for (const auto& g : kGlyphSizes) {
      if (g.letter != expected[i].glyph) continue;
      // Offsets 18, 22 and 28 hold width, height and bits per pixel in a BMP header. The depth is
      // a 16-bit field, but 4 and 24 fit in its low byte.
      EXPECT_EQ(static_cast<int32_t>(byteorder::Le32(r.Glyph + 18)), g.w);
      EXPECT_EQ(static_cast<int32_t>(byteorder::Le32(r.Glyph + 22)), g.h);
      EXPECT_EQ(r.Glyph[28], g.bpp);
      // BMP rows are padded to whole 4-byte units. For letter I, 19 pixels of 4 bits are 76 bits,
      // and (76 + 31) / 32 = 3 units make 12 bytes, not the 10 that hold the pixels.
      const size_t stride = ((static_cast<size_t>(g.w) * g.bpp + 31) / 32) * 4;
      // The headers take 14 + 40 = 54 bytes, and a 4-bit image adds 16 palette entries of 4 bytes.
      // Letter A gives 54 + 64 + 16 * 16 = 374 bytes.
      EXPECT_EQ(r.GlyphSize, 54 + (g.bpp == 4 ? 64 : 0) + stride * g.h);
    }
    // Compares addresses, not pixels, so an identical second copy of the bitmap fails. Row 0 of
    // both lists has letter A and sets the reference.
    if (expected[i].glyph == 'A') {
      if (!firstA) firstA = r.Glyph;
      EXPECT_EQ(r.Glyph, firstA);  // rows with one letter share one bitmap
    }
  }
  // Slots behind the last code must still carry the English name of code 0, so an unused code
  // within the array reads as Null-Off.
  for (uint32_t c = count; c < room; ++c) {
    EXPECT_EQ(Field(table[c].LongName[1], 30), L"Null-Off") << c;
  }
}

}  // namespace

TEST_F(Vc2LogicTest, InputFunctionTableRows) {
  CheckRows(InputFunctionTable, InputFunctionCount, kInputFunctionRows, kInputRows, std::size(kInputRows),
            &InputFunctionGlyph);
}

TEST_F(Vc2LogicTest, BusInputFunctionTableRows) {
  CheckRows(BusInputFunctionTable, BusInputFunctionCount, kBusInputFunctionRows, kBusRows, std::size(kBusRows),
            &BusInputFunctionGlyph);
}

TEST_F(Vc2LogicTest, ValidityNeedsACodeInUseAndTheClassBit) {
  // Code 0 is refused although its row lists all classes, so the mask alone does not decide.
  EXPECT_FALSE(Vc2InputFunctionValid(0, 0));
  EXPECT_TRUE(Vc2InputFunctionValid(10, 0));
  EXPECT_FALSE(Vc2InputFunctionValid(10, 1));
  EXPECT_FALSE(Vc2InputFunctionValid(33, 0));    // a filler slot
  // 17 is the first class past the mask 0x1FFFF. 40 exceeds 32 bits, where a bare shift would be
  // undefined, so the class has to be checked before shifting.
  EXPECT_FALSE(Vc2InputFunctionValid(1, 17));
  EXPECT_FALSE(Vc2InputFunctionValid(1, 40));
  // 42 is the last bus code and valid in class 15 only; 43 is the first past the rows and must
  // fail in that same class.
  EXPECT_TRUE(Vc2BusInputFunctionValid(42, 15));
  EXPECT_FALSE(Vc2BusInputFunctionValid(43, 15));
  EXPECT_FALSE(Vc2BusInputFunctionValid(0, 3));
}

TEST_F(Vc2LogicTest, LayoutsAndFieldsOfTheModels) {
  EXPECT_EQ(Vc2InputLayout(0).DigitalOnly, 6);
  EXPECT_EQ(Vc2InputLayout(1).Total, 8);
  // Shared lists the terminals that can also be analog inputs. Model 1 has no third one, which
  // kNoInput marks, while model 2 has it at index 10.
  EXPECT_EQ(Vc2InputLayout(1).Shared[2], kNoInput);
  EXPECT_EQ(Vc2InputLayout(2).Shared[2], 10);
  EXPECT_EQ(Vc2InputLayout(3).DigitalOnly, 8);
  EXPECT_EQ(Vc2InputLayout(7).Total, 11);
  // The Modbus level mask lies between the function words of inputs 7 and 8.
  EXPECT_EQ(Vc2InputFields[7].Modbus + 2, kVc2OffModbusInputLevelMask);
  // The mask takes the two bytes after input 7's word, so input 8 lies 4 bytes further on, not 2.
  // Offsets have to come from Vc2InputFields, not from a fixed step.
  EXPECT_EQ(Vc2InputFields[8].Modbus, kVc2OffModbusInputLevelMask + 2);
  EXPECT_EQ(Vc2InputFields[6].Profinet, 7878);
}
