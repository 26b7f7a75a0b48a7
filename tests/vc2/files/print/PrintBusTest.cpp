// The fieldbus sections of the VC2 list: CANopen (CiA 301 objects, PDO
// blocks), CiA 402 objects, EtherCAT and PROFIdrive, on crafted images.
#include "core/Vc2LiveValues.h"
#include "tests/print/PrintFixture.h"
#include "vc2/files/Vc2PrintSections.h"

namespace {

// What a value beyond its list prints.
const std::wstring kOut = kTxtPrintOutOfList.Text[1];

// The fields of a dump line: kind, code, description, value, unit, colour.
std::vector<std::wstring> Fields(const std::wstring& line) {
  // Splits on each bar and keeps empty fields, so positions stay fixed. "0|[6060h,0]|Modes of
  // operation|[1]Position Mode||8000" gives six fields: index 1 is the code, 3 the value, 4 the
  // empty unit and 5 the colour.
  std::vector<std::wstring> out;
  size_t from = 0;
  for (size_t bar; (bar = line.find(L'|', from)) != std::wstring::npos; from = bar + 1)
    out.push_back(line.substr(from, bar - from));
  // The text behind the last bar has no closing bar, so the loop leaves it over. Without this push
  // a row would come out with five fields and Row would pass it by, since it asks for six.
  out.push_back(line.substr(from));
  return out;
}

// Fixture for crafted drive data: a test puts bytes into the stored image or the live values, sets
// view, model or language in `pc`, runs a section builder and reads the resulting lines back as
// text. Row, ValueOf and Count do the reading; Rebuild repeats the run after a change.
class PrintBusTest : public PrintListTest {
 protected:
  // Points into the global live values and is no copy, so a write through it is seen by the next
  // section that runs. These values are separate from `image`, which holds the stored parameters.
  uint8_t* live = _VC2.Live.Bytes;

  // Live values are stored low byte first whatever the host, so tests go through these two helpers
  // instead of casting the pointer.
  void LivePut16(uint32_t off, uint16_t v) { byteorder::PutLe16(live + off, v); }
  void LivePut32(uint32_t off, uint32_t v) { byteorder::PutLe32(live + off, v); }

  // The first row whose code column is `code`, after the line holding
  // `after`; empty when there is none.
  static std::vector<std::wstring> Row(const std::wstring& code, const std::wstring& after = L"") {
    const auto lines = Lines();
    const int from = after.empty() ? 0 : Find(lines, after);
    // A missing anchor ends the search instead of falling back to the top of the list. Otherwise a
    // row of the same code in an earlier group could pass for the one asked for.
    if (from < 0) return {};
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i) {
      auto f = Fields(lines[i]);
      // The size check comes first because lines with fewer bars have no code at index 1 or colour
      // at index 5. The line kind is not looked at, so the code alone decides.
      if (f.size() >= 6 && f[1] == code) return f;
    }
    return {};
  }
  // Value and colour of that row, "value|colour".
  static std::wstring ValueOf(const std::wstring& code, const std::wstring& after = L"") {
    const auto f = Row(code, after);
    return f.empty() ? L"<none>" : f[3] + L"|" + f[5];
  }
  static size_t Count(const std::wstring& part) { return Grep(part).size(); }

  // Takes a plain function pointer, so a builder with a second parameter is passed through a
  // lambda without captures. `pc` is read at the call, which lets a test change view, model or
  // language just before.
  void Rebuild(void (*section)(const DrivePrintContext&)) {
    // Row returns the first match, so a line left from the previous run would hide the new one.
    PrintClearLines();
    section(pc);
  }
};

}  // namespace

// ---- CANopen: frame, CiA 301 objects and PDO blocks -----------------------------------

TEST_F(PrintBusTest, CanOpenSectionRunsFromItsTitleThroughCiA301PdosAndCiA402) {
  Vc2PrintListCanOpenSection(pc);
  const auto lines = Lines();
  // Ends the test early on a short list, as the fixed indexes below would read past its end.
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(lines[0], L"5||Data - CanOpen Remote Control|||0");
  EXPECT_EQ(lines[1], L"4||Control In Out|||0");
  EXPECT_EQ(lines[2], L"2|Index/Sub.||||0");
  EXPECT_EQ(lines[3], L"0|[6060h,0]|Modes of operation|[1]Position Mode||8000");
  int at = Find(lines, L"5||CanOpen CiA301|");
  ASSERT_GT(at, 3);
  for (const wchar_t* part :
       {L"4||Drive information|", L"4||Comunication Data|", L"4||CiA301 Alarms|", L"4||DS301 RPDO1|",
        L"4||DS301 RPDO4|", L"4||DS301 TPDO1|", L"4||DS301 TPDO4|", L"5||CanOpen CiA402|", L"4||GearBox Mode|"}) {
    // The search starts at the previous hit, so the titles must come in this order; a title that
    // is present but too early counts as missing.
    const int next = Find(lines, part, at);
    EXPECT_GT(next, at) << part;
    at = next;
  }
  // Every CiA 301 and PDO row is in the dictionary: three groups of 6, 6
  // and 10 rows and eight PDO blocks of 11, each group with its title and
  // heading (the drive groups before them may lack CANopen rows).
  EXPECT_EQ(Find(lines, L"5||CanOpen CiA402|") - Find(lines, L"5||CanOpen CiA301|") - 1, 3 * 2 + 22 + 8 * 13);
}

TEST_F(PrintBusTest, TransmissionTypesPrintTheirNumberAndText) {
  // The values sit on both edges of the ranges: 1 and 240 enclose the cyclic types, 241 and 251
  // the numbers without a meaning, and 252 to 255 have a text each. A limit that is off by one
  // changes one of these rows.
  const struct {
    uint8_t type;
    const wchar_t* text;
  } cases[] = {
      {0, L"0 - (Acyclic-Sync)"},
      {1, L"1 - (Cyclic-Sync)"},
      {240, L"240 - (Cyclic-Sync)"},
      {241, L"241 - ---"},
      {251, L"251 - ---"},
      {252, L"252 - (Sync-RTR)"},
      {253, L"253 - (Async-RTR)"},
      {254, L"254 - (Async-Munfact)"},
      {255, L"255 - (Async-Device)"},
  };
  for (const auto& c : cases) {
    image[6532] = c.type;       // RPDO1
    // A TPDO record is 12 bytes long with its type at byte 8: TPDO1 starts at 6704, and TPDO3,
    // used in the next test, at 6704 + 2 * 12 = 6728.
    image[6704 + 8] = c.type;   // TPDO1, behind its inhibit time and event timer
    Rebuild(PrintListCanOpen);
    EXPECT_EQ(ValueOf(L"[1400h,2]"), std::wstring(c.text) + L"|8000") << int{c.type};
    EXPECT_EQ(ValueOf(L"[1800h,2]"), std::wstring(c.text) + L"|8000") << int{c.type};
  }
}

TEST_F(PrintBusTest, PdoBlocksPrintCobIdCountAndWholeMappingEntries) {
  Put32(6544, 0x405);                 // RPDO3 COB-ID
  // A mapping block takes 36 bytes: eight entries of 4 bytes, then the count at byte 32. For
  // RPDO3, entry 1 is at 6560 + 72 = 6632 and the count at 6664. The entry itself packs index,
  // subindex and bit length: 60400010h is object 6040h, subindex 0, 16 bits.
  Put32(6560 + 2 * 36, 0x60400010);   // RPDO3 entry 1
  image[6560 + 2 * 36 + 32] = 1;      // RPDO3 mapped objects
  Put32(6728, 0x385);                 // TPDO3 COB-ID
  Put16(6728 + 4, 0x00FE);            // its inhibit time, not printed
  image[6728 + 8] = 254;
  // Entry 8 is the last of its block, at 7 * 4 = 28 bytes, so a loop that stops one entry early
  // loses this row.
  Put32(6752 + 2 * 36 + 28, 0x60410010);  // TPDO3 entry 8
  Vc2PrintListCanOpenSection(pc);
  EXPECT_EQ(ValueOf(L"[1402h,1]"), L"00000405h|0");
  EXPECT_EQ(ValueOf(L"[1602h,0]"), L"1|0");
  auto entry = Row(L"[1602h,1]");
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(entry[2], L"RPDO MAP 1");
  EXPECT_EQ(entry[3], L"60400010h");
  entry = Row(L"[1A02h,8]");
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(entry[2], L"TPDO MAP 8");
  EXPECT_EQ(entry[3], L"60410010h");
  EXPECT_EQ(ValueOf(L"[1802h,2]"), L"254 - (Async-Munfact)|8000");
  // Eleven rows per PDO: COB-ID, type, count and eight entries.
  EXPECT_EQ(Count(L"|RPDO MAP "), 32u);
  // Four PDOs with eight entries each give 32 rows. Unused entries are counted too, as this test
  // fills just one entry per direction.
  EXPECT_EQ(Count(L"|TPDO MAP "), 32u);
  EXPECT_EQ(Count(L"|[1803h,"), 2u);  // COB-ID and type: no inhibit time, no event timer
}

TEST_F(PrintBusTest, ErrorHistoryNamesTheAlarmOfEachEmergencyCode) {
  // The history has eight slots of 4 bytes from 6476 on, followed by the count at 6476 + 32 =
  // 6508.
  Put32(6476, 0);
  Put32(6480, 0x3210);      // alarm 3, Overvoltage
  Put32(6484, 0xFF0B);      // alarm 6, Pos Sensor Fault
  Put32(6488, 0x1234);      // no alarm
  Put32(6492, 0x00018130);  // additional information: no alarm
  image[6472] = 0x81;
  // The count is printed but does not cut the list: with 4 stored here, slots 5 and 8 are still
  // expected below.
  image[6508] = 4;
  Vc2PrintListCanOpenSection(pc);
  EXPECT_EQ(ValueOf(L"[1001h,0]"), L"81h|0");
  EXPECT_EQ(ValueOf(L"[1003h,0]"), L"4|0");
  // An alarm is named when the whole 32-bit entry equals its code, and the row then takes colour
  // FF. Any other entry keeps its number but gets dashes for a name and colour 0, and so does an
  // empty slot, printed as 00000000h.
  const struct {
    const wchar_t* code;
    const wchar_t* description;
    const wchar_t* value;
  } cases[] = {
      {L"[1003h,1]", L"MEM 1: -----", L"00000000h|0"},
      {L"[1003h,2]", L"MEM 2: Overvoltage", L"00003210h|FF"},
      {L"[1003h,3]", L"MEM 3: Pos Sensor Fault", L"0000FF0Bh|FF"},
      {L"[1003h,4]", L"MEM 4: -----", L"00001234h|0"},
      {L"[1003h,5]", L"MEM 5: -----", L"00018130h|0"},
      {L"[1003h,8]", L"MEM 8: -----", L"00000000h|0"},
  };
  for (const auto& c : cases) {
    const auto f = Row(c.code);
    // Stops before the fields are indexed, as Row returns an empty vector for a missing code.
    ASSERT_FALSE(f.empty()) << c.code;
    EXPECT_EQ(f[2], c.description);
    EXPECT_EQ(f[3] + L"|" + f[5], c.value) << c.code;
  }
}

TEST_F(PrintBusTest, IdentityRowsComeFromTheConnectedDriveOnly) {
  LivePut32(kVc2LiveDeviceType, 0x00020192);
  LivePut32(kVc2LiveCobIdSync, 0x80);
  // Copies five characters without a terminator, so the end of the name depends on the byte that
  // already stands behind them.
  std::memcpy(live + kVc2LiveCanDeviceName, "Axis1", 5);
  LivePut32(kVc2LiveCanIdentity, 0x1234);          // vendor id
  LivePut32(kVc2LiveCanIdentity + 4, 0x12345678);  // product code
  // A revision of zero counts as not known and prints dashes, unlike an empty slot of the error
  // history, which prints its zeros.
  LivePut32(kVc2LiveCanIdentity + 8, 0);           // revision number
  Vc2PrintListCanOpenSection(pc);
  EXPECT_EQ(ValueOf(L"[1000h,0]"), L"00020192h|0");
  EXPECT_EQ(ValueOf(L"[1008h,0]"), L"Axis1|8000");
  EXPECT_EQ(ValueOf(L"[100Ah,0]"), L"-----|0");  // empty
  EXPECT_EQ(ValueOf(L"[1018h,1]"), L"00001234h|0");
  EXPECT_EQ(ValueOf(L"[1018h,2]"), L"12345678h|0");
  EXPECT_EQ(ValueOf(L"[1018h,3]"), L"-----|0");
  EXPECT_EQ(ValueOf(L"[1005h,0]"), L"00000080h|0");

  // The offline copy has no name, version, product code or revision.
  pc.View = 1;
  // The live bytes are unchanged here; the view alone makes the difference. Device type, sync
  // COB-ID and vendor id are still expected, while the name and the product code turn to dashes.
  Rebuild(Vc2PrintListCanOpenSection);
  EXPECT_EQ(ValueOf(L"[1000h,0]"), L"00020192h|0");
  EXPECT_EQ(ValueOf(L"[1008h,0]"), L"-----|0");
  EXPECT_EQ(ValueOf(L"[1018h,1]"), L"00001234h|0");
  EXPECT_EQ(ValueOf(L"[1018h,2]"), L"-----|0");
  EXPECT_EQ(ValueOf(L"[1005h,0]"), L"00000080h|0");
}

TEST_F(PrintBusTest, ItalianTitlesAndLanguageFreeCanOpenNames) {
  // Language 0 is Italian. The titles follow it, but the CiA 301, DS301 and "RPDO MAP" names must
  // read as they do in English.
  pc.Lang = 0;
  Settings.UiLanguage = 0;
  Vc2PrintListCanOpenSection(pc);
  const auto lines = Lines();
  EXPECT_EQ(lines[0], L"5||Dati - Controllo Remoto CanOpen|||0");
  EXPECT_EQ(lines[1], L"4||Controllo In Out|||0");
  EXPECT_GE(Find(lines, L"5||CanOpen CiA301|"), 0);
  EXPECT_GE(Find(lines, L"4||DS301 RPDO1|"), 0);
  EXPECT_GE(Find(lines, L"|RPDO MAP 1|"), 0);
  EXPECT_GE(Find(lines, L"4||Dati Comunicazione|"), 0);
}

// ---- CiA 402 objects ---------------------------------------------------------------------

TEST_F(PrintBusTest, ModeAndOptionCodeListsAreBounded) {
  // Values beyond a list end in different ways: mode 99 falls back to "[1]Position Mode", option
  // codes print the out-of-list text, homing method 16 prints its bare number, and ramp type 7
  // prints the "[-1]" entry.
  const struct {
    uint32_t offset;
    int size;
    int32_t value;
    const wchar_t* code;
    std::wstring text;
  } cases[] = {
      {7128, 1, -1, L"[6060h,0]", L"[-1]GearBox Mode"},
      {7128, 1, 10, L"[6060h,0]", L"[10]Cyclic Sync Torque Mode"},
      {7128, 1, 99, L"[6060h,0]", L"[1]Position Mode"},
      {7128, 1, -30, L"[6060h,0]", L"-----"},  // the customer axis mode has no text
      {7124, 2, 5, L"[605Ah,0]", L"[5] Slow stop ramp(Q.S.)"},
      {7124, 2, 6, L"[605Ah,0]", L"[6] Quick stop ramp(Q.S.)"},
      {7124, 2, 3, L"[605Ah,0]", kOut},
      {7124, 2, -1, L"[605Ah,0]", kOut},
      {7084, 2, 3, L"[6007h,0]", L"[3] Quick stop"},
      {7084, 2, 4, L"[6007h,0]", kOut},
      {7126, 2, 2, L"[605Dh,0]", L"[2] Quick stop ramp"},
      {7126, 2, 3, L"[605Dh,0]", kOut},
      {7188, 2, 3, L"[605Eh,0]", L"[3] Torque limit"},
      {7152, 1, 20, L"[6098h,0]", L"20-Home Switch"},
      {7152, 1, -4, L"[6098h,0]", L"[-4]-Mech. stop CW"},
      {7152, 1, 16, L"[6098h,0]", L"16"},
      {7138, 2, 3, L"[6086h,0]", L"[ 3] Jerk-limited ramp"},
      {7138, 2, 7, L"[6086h,0]", L"[-1] Linear ramp(limit)"},
      {7144, 2, 0, L"[6088h,0]", L"[ 0] Linear ramp"},
      {1674, 2, 2, L"[2204h,0]", L"Impulses CW/CCW"},
      {1674, 2, 3, L"[2204h,0]", kOut},
      {1672, 2, 1, L"[2203h,0]", L"[1] Velocity"},
  };
  for (const auto& c : cases) {
    // The width matters because fields are neighbours: the option code at 7126 fills two bytes and
    // the mode starts at 7128. A negative mode is stored as its low byte, so -1 becomes FFh and
    // must be read back as signed.
    if (c.size == 1)
      image[c.offset] = static_cast<uint8_t>(c.value);
    else
      Put16(c.offset, static_cast<uint16_t>(c.value));
    PrintClearLines();
    Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
    // The modes row of the CiA 402 block follows its "Control" group.
    EXPECT_EQ(ValueOf(c.code, L"4||Control|"), c.text + L"|8000") << c.code << " " << c.value;
    // Puts the field back to zero, so the next case is printed without this case's value in the
    // image.
    if (c.size == 1)
      image[c.offset] = 0;
    else
      Put16(c.offset, 0);
  }
}

TEST_F(PrintBusTest, DigitalInputRowsFollowTheDriveModel) {
  // Models 0 and 1 share the short input set and models 2 and 3 the long one. The Out2 row belongs
  // to model 1 alone, so it can't be derived from the input count.
  const struct {
    unsigned model;
    size_t functions, polarities, filters;
    bool out2;
  } cases[] = {{0, 6, 6, 8, false}, {1, 6, 6, 8, true}, {2, 8, 8, 11, false}, {3, 8, 8, 11, false}};
  for (const auto& c : cases) {
    pc.Model = c.model;
    PrintClearLines();
    Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
    // Functions of I.0, I.1, I.5 (I.6, I.7) plus the three rows of 201Bh.
    EXPECT_EQ(Count(L"|Setting I.") + 3, c.functions) << c.model;
    EXPECT_EQ(Count(L"|Polarity "), c.polarities) << c.model;
    EXPECT_EQ(Count(L"|Filter time input"), c.filters) << c.model;
    EXPECT_EQ(Count(L"Setting Out2/(Analog2-In. Digit7)") > 0, c.out2) << c.model;
    EXPECT_TRUE(warnings.empty()) << c.model;
  }
}

TEST_F(PrintBusTest, DigitalInputTextsAndValues) {
  // The byte is A3h. Bits left clear are checked as well: input 3 prints "Off" in colour 808080
  // and I.3 prints "Active low".
  image[7186] = 0x01 | 0x02 | 0x20 | 0x80;  // CW limit on, I.2 active high, measuring on, one shot
  Put16(7202, 0x0001);
  image[7205] = 3;
  pc.Model = 0;
  Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
  EXPECT_EQ(Count(L"0|[201Bh,0]|Input 2: Limit Switch CW|On||FF"), 1u);
  EXPECT_EQ(Count(L"0|[201Bh,0]|Input 3: Limit Switch CCW|Off||808080"), 1u);
  EXPECT_EQ(Count(L"0|[201Bh,0]|Input 4: Measuring position|||0"), 1u);
  EXPECT_EQ(Count(L"0|[2076h,0]|Polarity I.0|Active high||8000"), 1u);
  EXPECT_EQ(Count(L"0|[201Bh,0]|Polarity I.2|Active high||8000"), 1u);
  EXPECT_EQ(Count(L"0|[201Bh,0]|Polarity I.3|Active low||8000"), 1u);
  EXPECT_EQ(Count(L"0|[2078h,0]|Setting I.1|3)Touch probe 1||8000"), 1u);  // list B on models 0, 1
  EXPECT_EQ(Count(L"4||(Digital Input) Polarity|"), 1u);
  EXPECT_EQ(Count(L"4||(Digital Input) Position measurement  settings|"), 1u);
  EXPECT_EQ(Count(L"|Measuring position Enable|On|"), 1u);
  EXPECT_EQ(Count(L"|Measuring position mode|One Shot|"), 1u);

  // The bytes for the polarities stay as they were; from here on the model changes the wording,
  // "Polarity I.0" becoming "Polarity Input 0".
  pc.Model = 2;
  image[7205] = 9;  // beyond the list
  Rebuild([](const DrivePrintContext& p) { Vc2PrintListCia402Objects(p, kPrintBusCanOpen); });
  EXPECT_EQ(Count(L"|Polarity Input 0|Active high|"), 1u);
  EXPECT_EQ(Count(L"0|[2078h,0]|Setting I.1|" + kOut + L"||8000"), 1u);

  // Italian: models 2 and 3 translate "Input", models 0 and 1 keep it.
  pc.Lang = 0;
  Rebuild([](const DrivePrintContext& p) { Vc2PrintListCia402Objects(p, kPrintBusCanOpen); });
  EXPECT_EQ(Count(L"|Ingresso 2: Fine Corsa CW|"), 1u);
  EXPECT_EQ(Count(L"|Polarità Ingresso 0|"), 1u);
  EXPECT_EQ(Count(L"4||(Ingressi Digitali) Polarità|"), 1u);
  pc.Model = 0;
  Rebuild([](const DrivePrintContext& p) { Vc2PrintListCia402Objects(p, kPrintBusCanOpen); });
  EXPECT_EQ(Count(L"|Input 2: Fine Corsa CW|"), 1u);
}

TEST_F(PrintBusTest, TouchProbeResultsAndControlWordsOfTheLiveDrive) {
  // The touch probe function is a stored parameter, while status, positions and control words are
  // live values. That is why 60B8h keeps its value in the offline view below and the probe results
  // don't.
  Put16(7154, 0x0011);
  LivePut16(kVc2LiveTouchProbeStatus, 0x0203);
  // Stored as two's complement, FFFFFC18h, and expected as the signed decimal -1000.
  LivePut32(kVc2LiveTouchProbe1Pos, static_cast<uint32_t>(-1000));
  LivePut16(kVc2LiveCiA402ControlWord, 0x000F);
  LivePut16(kVc2LiveCiA402StatusWord, 0x0237);
  Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
  EXPECT_EQ(ValueOf(L"[60B8h,0]"), L"0011h|0");
  EXPECT_EQ(ValueOf(L"[60B9h,0]"), L"0203h|0");
  EXPECT_EQ(ValueOf(L"[60BAh,0]"), L"-1000|0");
  // A live position of zero is a valid reading and prints as 0; dashes are left for the offline
  // view.
  EXPECT_EQ(ValueOf(L"[60BBh,0]"), L"0|0");
  EXPECT_EQ(ValueOf(L"[6040h,0]"), L"000Fh|0");
  EXPECT_EQ(ValueOf(L"[6041h,0]"), L"0237h|0");

  pc.View = 1;
  Rebuild([](const DrivePrintContext& p) { Vc2PrintListCia402Objects(p, kPrintBusCanOpen); });
  EXPECT_EQ(ValueOf(L"[60B8h,0]"), L"0011h|0");
  for (const wchar_t* code : {L"[60B9h,0]", L"[60BAh,0]", L"[60BBh,0]", L"[60BCh,0]", L"[60BDh,0]"})
    EXPECT_EQ(ValueOf(code), L"-----|8000") << code;
}

TEST_F(PrintBusTest, RoundingRowsFollowTheirOwnBits) {
  // Both rows have the same description, so the two runs set the bits opposite to each other:
  // first Time and Jerk, then Jerk and Time. A row that read the other's bit would fail in both.
  image[7185] = 0x04;  // 201Ah bit 2: time
  Put16(1780, 0x0000);  // 245Bh bit 3: jerk
  Vc2PrintListCia402Objects(pc, kPrintBusCanOpen);
  EXPECT_EQ(Count(L"0|[201Ah,0]|Mode rounding|Time||8000"), 1u);
  EXPECT_EQ(Count(L"0|[245Bh,0]|Mode rounding|Jerk||8000"), 1u);
  image[7185] = 0;
  Put16(1780, 0x0008);
  Rebuild([](const DrivePrintContext& p) { Vc2PrintListCia402Objects(p, kPrintBusCanOpen); });
  EXPECT_EQ(Count(L"0|[201Ah,0]|Mode rounding|Jerk||8000"), 1u);
  EXPECT_EQ(Count(L"0|[245Bh,0]|Mode rounding|Time||8000"), 1u);
}

// ---- EtherCAT ------------------------------------------------------------------------------

TEST_F(PrintBusTest, EtherCatSectionPrintsItsGroupsThenTheWholeCanOpenList) {
  // Gives the four sync managers the types 1 to 4, so that a row's value equals its subindex and a
  // shifted offset shows at once.
  for (uint32_t i = 0; i < 4; ++i) image[6896 + i] = static_cast<uint8_t>(i + 1);
  // The count follows the assigned objects: four words from 6900 on end at 6908. The TPDO side
  // repeats this from 6910, with its count at 6918.
  image[6908] = 2;
  Put16(6900, 0x1600);
  Put16(6902, 0x1601);
  image[6918] = 1;
  Put16(6910, 0x1A00);
  Put16(6920, 2);
  // The input sync block lies 32 bytes behind the output one at 6920. Type 7 is beyond the list
  // and must print the out-of-list text.
  Put16(6952, 7);
  Put32(6924, 1000000);
  Vc2PrintListEtherCatSection(pc);
  const auto lines = Lines();
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], L"5||Data - EtherCat Remote Control|||0");
  EXPECT_EQ(lines[1], L"4||Control In Out|||0");
  EXPECT_EQ(lines[3], L"0|[6060h,0]|Modes of operation|[1]Position Mode||8000");
  EXPECT_EQ(lines[4], L"5||EtherCat|||0");
  EXPECT_EQ(lines[5], L"4||Sync Manager PDO|||0");
  EXPECT_EQ(lines[7], L"0|[1C00h,0]|Sync Manager Communication Type|4||0");
  EXPECT_EQ(lines[10], L"0|[1C00h,3]|Sync Manager type[3]|3||0");
  EXPECT_EQ(lines[12], L"4||RPDO assignation|||0");
  EXPECT_EQ(lines[14], L"0|[1C12h,0]|Number of assigned RPDOs|2||0");
  EXPECT_EQ(lines[15], L"0|[1C12h,1]|Assigned RPDO[1]|1600h||0");
  EXPECT_EQ(lines[16], L"0|[1C12h,2]|Assigned RPDO[2]|1601h||0");
  const int tpdo = Find(lines, L"4||TPDO assignation|");
  ASSERT_GT(tpdo, 0);
  EXPECT_EQ(lines[tpdo + 2], L"0|[1C13h,0]|Number of assigned TPDOs|1||0");
  EXPECT_EQ(lines[tpdo + 3], L"0|[1C13h,1]|Assigned TPDO[1]|1A00h||0");
  EXPECT_EQ(Count(L"4||Synchronization - Output|"), 1u);
  EXPECT_EQ(ValueOf(L"[1C32h,1]"), L"[2] DC Sync0|0");
  EXPECT_EQ(ValueOf(L"[1C32h,2]"), L"1000000|0");
  EXPECT_EQ(ValueOf(L"[1C32h,4]"), L"0000h|0");
  EXPECT_EQ(ValueOf(L"[1C33h,1]"), kOut + L"|0");
  const int input = Find(lines, L"4||Synchronization - Input|");
  const int cia301 = Find(lines, L"5||CanOpen CiA301|");
  EXPECT_GT(input, tpdo);
  EXPECT_GT(cia301, input);
  // Searches from the CiA 301 title on, so the match has to lie in the CANopen part that follows
  // the EtherCAT groups.
  EXPECT_GT(Find(lines, L"4||DS301 TPDO4|", cia301), cia301);
  EXPECT_GT(Find(lines, L"5||CanOpen CiA402|", cia301), cia301);
  // Every EtherCAT object row is in the dictionary.
  EXPECT_EQ(Count(L"|[1C"), 27u);
}

// ---- PROFIdrive ----------------------------------------------------------------------------

TEST_F(PrintBusTest, ProfidriveOperatingModeAndControlWords) {
  // The mode is a signed 16-bit number: -6 is stored as FFFAh. Numbers without a text, such as -9
  // and 0, print as velocity mode 1.
  const struct {
    int16_t mode;
    const wchar_t* text;
  } cases[] = {{-6, L"[-6]GearBox Mode"},
               {3, L"[3]Velocity mode 3"},
               {2, L"[2]Positioner"},
               {-9, L"[1]Velocity mode 1"},
               {0, L"[1]Velocity mode 1"}};
  // Set once before the loop, because the cases rewrite just the mode; the two words are checked
  // on the list of the last case.
  LivePut16(kVc2LivePrfControlWord1, 0x047F);
  LivePut16(kVc2LivePrfStatusWord2, 0x8001);
  for (const auto& c : cases) {
    Put16(7328, static_cast<uint16_t>(c.mode));
    Rebuild(Vc2PrintListProfidriveSection);
    // Printed in the frame and again in the "Control" group.
    EXPECT_EQ(Count(L"0|[930,0]|Operating mode|" + std::wstring(c.text) + L"||8000"), 2u) << c.mode;
  }
  EXPECT_EQ(ValueOf(L"[967,0]"), L"047Fh|0");
  EXPECT_EQ(ValueOf(L"[801,0]"), L"8001h|0");
  const auto lines = Lines();
  EXPECT_EQ(lines[0], L"5||Data - Profinet Remote Control|||0");
  // The length check below counts from this title: ten groups with two lines each and 89 rows make
  // 109 lines behind it.
  EXPECT_GE(Find(lines, L"5||Profidrive|||0"), 0);
  // The section's own part is whole: control 6, control setting 6,
  // time-out 2, fault reaction 3, two maps of 25, factors 8, inputs 6,
  // polarity 6, measurement 2 rows, each group with title and heading.
  EXPECT_EQ(static_cast<int>(Lines().size()) - Find(Lines(), L"5||Profidrive|") - 1,
            10 * 2 + 6 + 6 + 2 + 3 + 50 + 8 + 6 + 6 + 2);
}

TEST_F(PrintBusTest, ProfidriveMapRowsNameTheirParameters) {
  // Each map holds 24 words, so the references run from 7772 to 7820, where the actual values
  // start. These end at 7868, followed by the two counts at 7868 and 7870.
  Put16(7772, 967);        // reference 0: control word 1
  Put16(7772 + 2 * 7, 0);  // reference 7: empty
  Put16(7772 + 2 * 9, 59999);  // reference 9: a number the dictionary does not know
  Put16(7820, 968);        // actual value 0: status word 1
  Put16(7868, 1);
  Put16(7870, 1);
  Vc2PrintListProfidriveSection(pc);
  const auto lines = Lines();
  const int refs = Find(lines, L"4||(Custom map) References|");
  const int actual = Find(lines, L"4||(Custom map) Actual value|");
  ASSERT_GT(refs, 0);
  ASSERT_GT(actual, refs);
  // Rows start two lines below the title, behind the heading, so entry n is at refs + 2 + n and
  // the count takes the place after entry 23. An entry of 0 or an unknown number keeps its row
  // without a name.
  EXPECT_EQ(lines[refs + 2], L"0|-----|Map 0: Control word 1|967||0");
  EXPECT_EQ(lines[refs + 2 + 7], L"0|-----|Map 7|0||0");
  EXPECT_EQ(lines[refs + 2 + 9], L"0|-----|Map 9|59999||0");
  EXPECT_EQ(lines[refs + 2 + 24], L"0|[514,0]|References Number|1||0");
  EXPECT_EQ(lines[actual + 2], L"0|-----|Map 0: Status word 1|968||0");
  EXPECT_EQ(lines[actual + 2 + 24], L"0|[516,0]|Number actual value|1||0");
  EXPECT_EQ(Count(L"0|-----|Map "), 48u);
}

TEST_F(PrintBusTest, ProfidriveInputsFollowTheModelAndEndTheSection) {
  const struct {
    unsigned model;
    size_t polarities;
    bool out2;
    const wchar_t* first;
  } cases[] = {{0, 6, false, L"|Polarity I.0|"}, {1, 6, true, L"|Polarity I.0|"}, {2, 8, false, L"|Polarity Input 0|"}};
  // Switches on the CW limit and the one-shot mode but leaves the measurement itself off, which
  // the last two lines of the section must show.
  image[7380] = 0x01 | 0x80;
  for (const auto& c : cases) {
    pc.Model = c.model;
    Rebuild(Vc2PrintListProfidriveSection);
    // The polarity rows are spread over two parameters, so neither count alone gives the number
    // for the model.
    EXPECT_EQ(Count(L"[437,0]|Polarity") + Count(L"[203,0]|Polarity"), c.polarities) << c.model;
    EXPECT_EQ(Count(c.first), 1u) << c.model;
    EXPECT_EQ(Count(L"Setting Out2/(Analog2-In. Digit7)") > 0, c.out2) << c.model;
    EXPECT_EQ(Count(L"|Input 2: Limit Switch CW|On|"), 1u);
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    // The section ends with the position-measurement rows.
    EXPECT_EQ(lines[lines.size() - 2], L"0|[203,0]|Measuring position Enable|Off||808080");
    EXPECT_EQ(lines.back(), L"0|[203,0]|Measuring position mode|One Shot||8000");
    // The five rows besides the polarities include the two measurement rows checked above.
    EXPECT_EQ(Count(L"|[203,0]|") + Count(L"|[437,0]|"), c.polarities + 5) << c.model;
  }
  // The model is still 2 from the last case. On that model the CiA 402 section prints "Ingresso
  // 2:", so the two sections differ here on purpose of this check.
  pc.Lang = 0;
  Rebuild(Vc2PrintListProfidriveSection);
  EXPECT_EQ(Count(L"4||(Impost. Controllo) Timeout comunicazione|"), 1u);
  EXPECT_EQ(Count(L"|Input 2: Fine Corsa CW|"), 1u);  // the prefix is never translated here
}

// ---- the whole list --------------------------------------------------------------------

TEST_F(PrintBusTest, PrintChoicesTwoToFourAppendTheFieldbusSectionsAfterTheHeader) {
  const struct {
    uint16_t choice;
    const wchar_t* title;
    const wchar_t* last;  // a line of the section's last part
  } cases[] = {
      {2, L"5||Data - CanOpen Remote Control|||0", L"5||CanOpen CiA402|||0"},
      {3, L"5||Data - EtherCat Remote Control|||0", L"5||CanOpen CiA402|||0"},
      {4, L"5||Data - Profinet Remote Control|||0", L"|Measuring position mode|"},
  };
  for (const auto& c : cases) {
    Vc2BuildPrintList(pc, c.choice);
    const auto lines = Lines();
    const int title = Find(lines, c.title);
    // Index 0 would mean that no header lines precede the section, and a negative one that its
    // title is missing.
    EXPECT_GT(title, 0) << c.choice;  // after the field-bus header
    // Starting at the title keeps a match in the header or the drive groups from counting as the
    // section's last part.
    EXPECT_GT(Find(lines, c.last, title), title) << c.choice;
  }
}
