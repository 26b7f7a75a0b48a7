// Digital-input function rules: operating class, input texts, duplicate
// rule, FieldBus/IO selection coupling and level bits.
#include <string>

#include "Vc2LogicFixture.h"
#include "core/LinkRecords.h"

namespace {

using W = RecordedWrite;
// Stands in the second member of a recorded write. In the lists below an input's digital function
// word carries it when a function is assigned and 0 when one is cleared, so an expected list tells
// the two apart even at the same offset.
constexpr int kDef = -1;  // default bus selector

}  // namespace

// ---- Operating class -------------------------------------------------------------

TEST_F(Vc2LogicTest, OperatingClassOfAnOfflineImage) {
  // Control source 1 or 6 takes the control type from modbusType instead of ioType: the row with
  // source 1, ioType 9 and modbusType 3 still gives class 4. With source 6 bit 15 of sel decides
  // as well: posMgmt 2 gives class 3 for 0x8000 but 5 for 0x7FFF.
  const struct {
    uint16_t source, ioType, modbusType, speedRef, posMgmt, press, cyl, sel, viewSource;
    unsigned want;
  } cases[] = {
      // source ioType mbType speedRef pos press cyl sel viewSrc
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},        {0, 0, 0, 3, 0, 0, 0, 0, 0, 9},
      {0, 1, 0, 0, 0, 0, 0, 0, 0, 1},        {0, 2, 0, 0, 0, 0, 0, 0, 0, 2},
      {0, 3, 0, 0, 0, 0, 0, 0, 0, 3},        {0, 3, 0, 0, 2, 0, 0, 0, 0, 5},
      {0, 3, 0, 0, 4, 0, 0, 0, 0, 7},        {0, 3, 0, 0, 5, 0, 0, 0, 0, 0},
      {0, 3, 0, 0, 2, 0, 0, 0, 6, 3},        // the view's bus subtree is EtherNet/IP
      {6, 0, 3, 0, 2, 0, 0, 0x8000, 0, 3},   {6, 0, 3, 0, 2, 0, 0, 0x7FFF, 0, 5},
      {1, 9, 3, 0, 1, 0, 0, 0, 0, 4},        // Modbus: the Modbus control type counts
      {0, 4, 0, 0, 0, 0, 0, 0, 0, 8},        {0, 5, 0, 0, 0, 0, 0, 0, 0, 10},
      {0, 5, 0, 0, 0, 2, 0, 0, 0, 11},       {0, 5, 0, 0, 0, 3, 0, 0, 0, 0},
      {0, 6, 0, 0, 0, 0, 1, 0, 0, 13},       {0, 6, 0, 0, 0, 0, 2, 0, 0, 14},
      {0, 6, 0, 0, 0, 0, 3, 0, 0, 0},        {6, 0, 6, 0, 0, 0, 2, 0x8000, 0, 13},
      {6, 0, 6, 0, 0, 0, 2, 0, 0, 12},       {0, 7, 0, 0, 0, 0, 0, 0, 0, 15},
      {0, 8, 0, 0, 0, 0, 0, 0, 0, 16},       {0, 9, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Clears whatever else the image holds; the columns themselves are all written again for each
    // row, so no row depends on the one before.
    std::memset(Img(1), 0, kDriveImageSize);
    Put16(1, 90, c.source);
    Put16(1, 140, c.ioType);
    Put16(1, 6404, c.modbusType);
    Put16(1, 1592, c.speedRef);
    Put16(1, 1788, c.posMgmt);
    Put16(1, 5450, c.press);
    Put16(1, 5732, c.cyl);
    Put16(1, 7330, c.sel);
    // The only input that is not in the image. It is set for every row, as a 6 left over from the
    // EtherNet/IP row would change the classes of later positioner rows.
    _VxCm._DrvAfeCm.ControlSource[1] = c.viewSource;
    EXPECT_EQ(Vc2OperatingClass(Img(1)), c.want)
        << "source " << c.source << " io " << c.ioType << " mb " << c.modbusType << " pos " << c.posMgmt;
  }
}

TEST_F(Vc2LogicTest, OperatingClassOfTheLiveImageFollowsTheDriveOnceCompatible) {
  // Control type 0 makes the image's own class 0, so the 8 expected further down can only come
  // from the drive's status byte.
  Put16(0, 140, 0);
  _VC2.Status.Byte3 = 4;
  EXPECT_EQ(Vc2OperatingClass(Img(0)), 0u);  // firmware not yet known compatible: the image
  // Status byte 3 now replaces the image's control type and goes through the same mapping: mode 4
  // gives class 8, as ioType 4 does in the table above.
  _VxCm._DrvAfeCm._Comx.LinkFlags[0].store(LF0_LINK_UP | LF0_FW_COMPATIBLE);
  EXPECT_EQ(Vc2OperatingClass(Img(0)), 8u);
  // The byte is read as signed, so 0xFF is mode -1, which has no class of its own and ends as 0.
  _VC2.Status.Byte3 = 0xFF;  // a negative mode of operation
  EXPECT_EQ(Vc2OperatingClass(Img(0)), 0u);
  // The offline image never takes the drive's mode.
  _VC2.Status.Byte3 = 4;
  EXPECT_EQ(Vc2OperatingClass(Img(1)), 0u);
  // On the live image the view's subtree source is entry 0.
  _VC2.Status.Byte3 = 3;
  // The drive gives only the mode. The subdivision still comes from the image: mode 3 with
  // position management 2 is class 5, until the EtherNet/IP source below turns it into 3.
  Put16(0, 1788, 2);
  EXPECT_EQ(Vc2OperatingClass(Img(0)), 5u);
  _VxCm._DrvAfeCm.ControlSource[0] = 6;
  EXPECT_EQ(Vc2OperatingClass(Img(0)), 3u);
}

// ---- Texts ---------------------------------------------------------------------------

namespace {

// The size argument counts bytes, not characters, hence sizeof(buf). The result is copied into the
// string on return, so the local buffer may go.
std::wstring Text(int view, unsigned n, uint32_t& colour) {
  wchar_t buf[64];
  Vc2FormatInputFunctionName(_VC2.DriveImage[view], view, n, colour, buf, sizeof(buf));
  return buf;
}
// Same as Text, but for the function mapped on the bus, which is looked up in the bus function
// table and not in the digital one.
std::wstring BusText(int view, unsigned n, uint32_t& colour) {
  wchar_t buf[64];
  Vc2FormatBusInputFunctionName(_VC2.DriveImage[view], view, n, colour, buf, sizeof(buf));
  return buf;
}

}  // namespace

// Whether a code is valid depends on the operating class: code 10 has a text under speed control
// (class 0) and shows grey dashes for the positioner (class 3). Codes with no function, such as 0
// or 0xFFFF, get the same dashes.
TEST_F(Vc2LogicTest, InputTextShowsValidFunctionsAndGreysTheRest) {
  SetModel(2);
  const struct {
    uint16_t code;
    uint16_t ioType;   // 0 speed control, 3 positioner
    const wchar_t* text;
    uint32_t colour;
  } cases[] = {
      {1, 0, L" Power on", 0},            {25, 3, L" FielBus/IO selection", 0},
      {10, 0, L" Reverse Speed", 0},      {10, 3, L" -----", 0x808080},
      {0, 0, L" -----", 0x808080},        {33, 0, L" -----", 0x808080},
      {39, 0, L" -----", 0x808080},       {0xFFFF, 0, L" -----", 0x808080},
      {29, 0, L" Input meas. speed", 0},
  };
  for (const auto& c : cases) {
    Put16(1, 140, c.ioType);
    Put16(1, 142, c.code);
    // A start value that no case expects, so a call that left the colour alone for a valid
    // function would fail against the expected 0.
    uint32_t colour = 12345;
    EXPECT_EQ(Text(1, 0, colour), c.text) << c.code;
    EXPECT_EQ(colour, c.colour) << c.code;
  }
  Settings.UiLanguage = 0;
  Put16(1, 140, 0);
  Put16(1, 142, 4);
  uint32_t colour;
  EXPECT_EQ(Text(1, 0, colour), L" Reset Allarmi");
}

TEST_F(Vc2LogicTest, InputSevenOfModelOneMayBeAnOutput) {
  SetModel(1);
  Put16(1, 156, 1);           // I7: Power on
  Put16(1, 1360, 1u << 3);    // x2 used as digital input
  uint32_t colour;
  EXPECT_EQ(Text(1, 7, colour), L" Power on");
  // Bit 6 of this word makes I7 an output on model 1. The function code 1 is still stored in word
  // 156, yet the text turns to grey dashes.
  Put16(1, 1466, 0x40);
  EXPECT_EQ(Text(1, 7, colour), L" -----");
  EXPECT_EQ(colour, 0x808080u);
  // With the flag gone the terminal would show its analog name; the dashes show that the output
  // bit is tested first.
  Put16(1, 1360, 0);          // also while the terminal is analog
  EXPECT_EQ(Text(1, 7, colour), L" -----");
  SetModel(2);                // other models ignore the bit
  EXPECT_EQ(Text(1, 7, colour), L" Power on");
}

// Which inputs share a terminal with an analog one depends on the model: from I6 on model 0, from
// I10 on model 3. A flag in word 1360 hands a terminal over to digital use, and until then the
// stored function code is not shown.
TEST_F(Vc2LogicTest, SharedTerminalsShowTheAnalogInputUntilUsedAsDigital) {
  SetModel(0);
  Put16(1, 154, 4);  // I6: Reset Alarm
  uint32_t colour = 99;
  Settings.UiLanguage = 0;
  EXPECT_EQ(Text(1, 6, colour), L"In. Analogico 1");
  EXPECT_EQ(colour, 0u);
  // Bit 2 frees only the terminal of I6, so I7 still shows its analog name. Inputs past the
  // model's last terminal give an empty text in colour 0, not the grey dashes.
  Put16(1, 1360, 1u << 2);
  EXPECT_EQ(Text(1, 6, colour), L" Reset Allarmi");
  EXPECT_EQ(Text(1, 7, colour), L"In. Analogico 2");
  EXPECT_EQ(Text(1, 8, colour), L"");
  EXPECT_EQ(colour, 0u);
  EXPECT_EQ(Text(1, 11, colour), L"");
  SetModel(3);
  Settings.UiLanguage = 2;
  EXPECT_EQ(Text(1, 10, colour), L"Entrée Analogique 3");
  Put16(1, 1360, 1u << 11);
  // Function words are not evenly spaced: I0 to I7 lie at 142 + 2n, so I7 is 156, but 158 is the
  // level mask and I9 and I10 follow at 174 and 176.
  Put16(1, 176, 4);
  Settings.UiLanguage = 1;
  EXPECT_EQ(Text(1, 10, colour), L" Reset Alarm");
  // Inputs below the first column are digital whatever the flags say.
  Put16(1, 1360, 0);
  Put16(1, 156, 4);
  EXPECT_EQ(Text(1, 7, colour), L" Reset Alarm");
}

// The bit number in the suffix is the count of lower inputs that hold the same function, not the
// input's own number. With the function on I0, I2 and I3 the input I2 is therefore Bit1.
TEST_F(Vc2LogicTest, SelectionInputsAreNumberedInInputOrder) {
  SetModel(2);
  Put16(1, 140, 3);
  Put16(1, 1788, 2);  // position table, input selection: class 5
  for (unsigned n : {0u, 2u, 3u}) Put16(1, Vc2InputFields[n].Digital, FUNC_SELECT_START);
  uint32_t colour;
  EXPECT_EQ(Text(1, 0, colour), L" Selec./Start: Bit0/In0");
  EXPECT_EQ(Text(1, 2, colour), L" Selec./Start: Bit1/In1");
  EXPECT_EQ(Text(1, 3, colour), L" Selec./Start: Bit2/In2");

  // The start selection codes of I0, I2 and I3 stay in the image, yet I1 gets Bit0 and I4 Bit1:
  // only inputs with the same function are counted.
  Put16(1, 140, 4);  // cam: class 8
  Put16(1, Vc2InputFields[1].Digital, FUNC_CAM_SELECT);
  Put16(1, Vc2InputFields[4].Digital, FUNC_CAM_SELECT);
  EXPECT_EQ(Text(1, 1, colour), L" Selection Cam: Bit0");
  EXPECT_EQ(Text(1, 4, colour), L" Selection Cam: Bit1");
}

// The Modbus function words lie at 6414 + 2n. Source 1 makes word 6404 the control type, so 3
// there and position management 4 give class 7, which decides the codes that are valid.
TEST_F(Vc2LogicTest, BusInputTextUsesTheModbusTable) {
  SetModel(2);
  Put16(1, 90, 1);
  Put16(1, 6404, 3);
  Put16(1, 1788, 4);  // class 7
  Put16(1, 6414, BUS_FUNC_SELECT_START);
  Put16(1, 6416, 1);
  Put16(1, 6418, BUS_FUNC_SELECT_START);
  Put16(1, 6420, 15);  // a reference selection bit: not valid in class 7
  uint32_t colour;
  EXPECT_EQ(BusText(1, 0, colour), L" Selec./Start: Bit0/In0");
  EXPECT_EQ(BusText(1, 1, colour), L" Switch On");
  EXPECT_EQ(BusText(1, 2, colour), L" Selec./Start: Bit1/In1");
  EXPECT_EQ(BusText(1, 3, colour), L" -----");
  // The same code 15 in I3 becomes valid by the change of class alone; its text already names the
  // bit, so no number is appended.
  Put16(1, 1788, 2);  // class 5: valid, and no suffix
  EXPECT_EQ(BusText(1, 3, colour), L" Rif Select-In. 0");
  EXPECT_EQ(colour, 0u);
  Put16(1, 6420, 43);
  EXPECT_EQ(BusText(1, 3, colour), L" -----");
  // Shared terminals follow the same rule as the digital inputs.
  EXPECT_EQ(BusText(1, 8, colour), L"Analog Input 1");
}

// The size is in bytes and includes the terminator: room for five characters yields four and a
// null, room for one yields just the null. A size of 0 leaves the buffer unwritten, and a null
// buffer comes back as null.
TEST_F(Vc2LogicTest, InputTextIsCutToTheBuffer) {
  SetModel(2);
  Put16(1, 142, 1);
  uint32_t colour;
  wchar_t small[5];
  std::wmemset(small, L'#', 5);
  EXPECT_EQ(Vc2FormatInputFunctionName(Img(1), 1, 0, colour, small, sizeof(small)), small);
  EXPECT_EQ(std::wstring(small), L" Pow");
  wchar_t one[1] = {L'#'};
  Vc2FormatInputFunctionName(Img(1), 1, 0, colour, one, sizeof(one));
  EXPECT_EQ(one[0], L'\0');
  wchar_t untouched[2] = {L'#', L'#'};
  Vc2FormatInputFunctionName(Img(1), 1, 0, colour, untouched, 0);
  EXPECT_EQ(untouched[0], L'#');
  EXPECT_EQ(Vc2FormatInputFunctionName(Img(1), 1, 0, colour, nullptr, 64), nullptr);
}

// ---- Duplicate rule -------------------------------------------------------------------

class DuplicateTest : public Vc2LogicTest {
 protected:
  // The CANopen-profile setting bytes of inputs 0, 1, 5, 6, 7 in a view.
  void Bind(int view) {
    const uint16_t offs[5] = {7204, 7205, 7206, 7207, 7208};
    // An entry index is not an input number: entry 2 is I5 at 7206. Bind has to run before Set,
    // Codes or Run, which all go through these pointers.
    for (int e = 0; e < 5; ++e) fields[e] = Img(view) + offs[e];
  }
  // Fills the entries in order from the first. At most five codes may be given, as there is no
  // check against the end of fields; fewer leave the remaining entries as they were.
  void Set(std::initializer_list<uint8_t> codes) {
    int e = 0;
    for (uint8_t c : codes) *fields[e++] = c;
  }
  std::vector<uint8_t> Codes() const {
    std::vector<uint8_t> v;
    for (auto* f : fields) v.push_back(*f);
    return v;
  }
  // The changed entry is passed by its address and keeps its code while the others give way. The
  // callback collects entry indexes, not input numbers. Only this list starts afresh on each run;
  // the recorded writes add up over the whole test.
  void Run(int changedEntry, int view = 0) {
    cleared.clear();
    Vc2RemoveDuplicateInputFunctions(fields, fields[changedEntry], [this](int e) { cleared.push_back(e); }, view);
  }
  uint8_t* fields[5] = {};
  std::vector<int> cleared;
};

// Codes 3, 4 and 9 may stand several times in entries 0 to 2, that is I0, I1 and I5. Other codes
// must be unique over all five entries, and the entry just changed wins.
TEST_F(DuplicateTest, LargeModelsProtectTheFirstThreeEntriesForCodes349) {
  SetModel(2);
  Bind(0);
  Set({3, 3, 3, 5, 3});
  Run(0);  // protected entry holding 3: nothing
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{3, 3, 3, 5, 3}));
  EXPECT_TRUE(Writes().empty());
  Run(4);  // entry 4 is not protected: the protected 3s stay
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{3, 3, 3, 5, 3}));
  Set({3, 3, 3, 3, 5});
  Run(3);
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{3, 3, 3, 3, 5}));
  Set({7, 7, 5, 7, 7});
  Run(1);  // code 7 may not repeat anywhere
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{0, 7, 5, 0, 0}));
  EXPECT_EQ(cleared, (std::vector<int>{0, 3, 4}));
  // The list covers the whole test, so it also proves that the runs with code 3 wrote nothing.
  // Entry 2 holds 5 and therefore has no write.
  EXPECT_EQ(Writes(), (std::vector<W>{{7204, kDef}, {7207, kDef}, {7208, kDef}}));
}

// On model 1 entries 3 and 4 lie outside the rule and keep their codes even when equal. With 4
// everywhere and entry 1 changed, entry 0 is protected and only entry 2 is cleared; with 6, which
// has no protection, entries 1 and 2 both go.
TEST_F(DuplicateTest, SmallModelsExamineThreeEntriesAndProtectTheFirst) {
  SetModel(1);
  Bind(0);
  Set({4, 4, 4, 4, 4});
  Run(1);
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{4, 4, 0, 4, 4}));
  EXPECT_EQ(cleared, (std::vector<int>{2}));
  Set({6, 6, 6, 6, 6});
  Run(0);  // 6 is not protected
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{6, 0, 0, 6, 6}));
  // 0 means no function, so equal zeros are not duplicates and neither the callback nor a write
  // may follow from them.
  Set({0, 0, 0, 0, 0});
  Run(2);  // a cleared entry changes nothing
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

TEST_F(DuplicateTest, OfflineViewChangesTheImageOnly) {
  SetModel(3);
  Bind(1);
  Set({8, 8, 0, 0, 8});
  Run(0, 1);
  EXPECT_EQ(Codes(), (std::vector<uint8_t>{8, 0, 0, 0, 0}));
  // The callback runs for the offline view too, so a caller can refresh its display although
  // nothing goes to the drive.
  EXPECT_EQ(cleared, (std::vector<int>{1, 4}));
  EXPECT_TRUE(Writes().empty());
}

// ---- FieldBus/IO selection -------------------------------------------------------------

TEST_F(Vc2LogicTest, FieldbusIoSelectInputNeedsTheFittedBusToMapItToo) {
  SetModel(2);
  auto& board = _VxCm._DrvAfeCm._Comx.FieldbusBoardCode;
  Put16(0, 146, FUNC_FIELDBUS_IO_SELECT);  // I2: no CANopen or Profinet byte
  board.store(4);
  EXPECT_FALSE(Vc2HasFieldbusIoSelectInput());
  Put16(0, 152, FUNC_FIELDBUS_IO_SELECT);  // I5
  Img(0)[7383] = 6;                        // Profinet byte of I5
  EXPECT_TRUE(Vc2HasFieldbusIoSelectInput());
  board.store(3);                          // EtherCAT: the CANopen-profile byte
  EXPECT_FALSE(Vc2HasFieldbusIoSelectInput());
  Img(0)[7206] = 6;
  EXPECT_TRUE(Vc2HasFieldbusIoSelectInput());
  board.store(1);                          // Modbus unless bit 4 of the bus flags
  EXPECT_FALSE(Vc2HasFieldbusIoSelectInput());
  Put16(0, 6418, 34);                      // Modbus word of I2
  EXPECT_TRUE(Vc2HasFieldbusIoSelectInput());
  // Removes the Modbus mapping so that the next true can only come from the CANopen-profile byte
  // of I5, which still holds 6 from the EtherCAT step.
  Put16(0, 6418, 0);
  Put16(0, 88, 0x10);                      // CANopen
  EXPECT_TRUE(Vc2HasFieldbusIoSelectInput());
  board.store(2);                          // Profibus
  _VxCm._DrvAfeCm._Comx.Identity.DeviceCode = 787600;
  EXPECT_FALSE(Vc2HasFieldbusIoSelectInput());
  board.store(0);
  EXPECT_FALSE(Vc2HasFieldbusIoSelectInput());
}

// The digital words lose the function whatever the source is, but only the bus mapping that
// belongs to the source is cleared with them. Inputs with another function, like I1 here, keep it.
TEST_F(Vc2LogicTest, ClearFieldbusIoSelectPairsSourceOneWithCanOpenAndTwoWithModbus) {
  SetModel(2);
  for (uint16_t source : {0, 1, 2}) {
    std::memset(Img(0), 0, kDriveImageSize);
    RecordedWrites().clear();
    Put16(0, 90, source);
    Put16(0, 142, 25);     // I0
    Put16(0, 174, 25);     // I9
    Put16(0, 144, 4);      // I1 keeps its function
    Img(0)[7204] = 6;      // CANopen I0
    Img(0)[7206] = 6;      // CANopen I5
    Img(0)[7205] = 3;
    Put16(0, 6416, 34);    // Modbus I1
    Put16(0, 6432, 34);    // Modbus I8: not below the digital-only count
    Vc2ClearFieldbusIoSelectInputs(0);
    EXPECT_EQ(Get16(0, 142), 0);
    // I9 is cleared although its terminal is shared with an analog input; the Modbus pass, in
    // contrast, ends below I8 on this model.
    EXPECT_EQ(Get16(0, 174), 0);
    EXPECT_EQ(Get16(0, 144), 4);
    EXPECT_EQ(Img(0)[7205], 3);
    EXPECT_EQ(Get16(0, 6432), 34);
    // The order matters in the comparison: digital words first, then the bus settings, those of
    // the CANopen profile with selector 2 and the Modbus words with 1.
    std::vector<W> want = {{142, 0}, {174, 0}};
    if (source == 1) {
      EXPECT_EQ(Img(0)[7204], 0);
      EXPECT_EQ(Img(0)[7206], 0);
      EXPECT_EQ(Get16(0, 6416), 34);
      want.insert(want.end(), {{7204, 2}, {7206, 2}});
    } else if (source == 2) {
      EXPECT_EQ(Img(0)[7204], 6);
      EXPECT_EQ(Get16(0, 6416), 0);
      want.push_back({6416, 1});
    } else {
      EXPECT_EQ(Img(0)[7204], 6);
      EXPECT_EQ(Get16(0, 6416), 34);
    }
    EXPECT_EQ(Writes(), want) << "source " << source;
  }
}

TEST_F(Vc2LogicTest, AssignFieldbusIoSelectMakesOneInputTheSelector) {
  SetModel(2);
  // I/O control: only the digital function and the level mask.
  Put16(0, 146, 25);
  // Bit 0 belongs to I0 and must survive: setting the level of I6 adds 1 << 6, so 0x0001 becomes
  // 0x0041.
  Put16(0, 158, 0x0001);
  Vc2AssignFieldbusIoSelectInput(0, 6, true);
  EXPECT_EQ(Get16(0, 146), 0);
  EXPECT_EQ(Get16(0, 154), 25);
  EXPECT_EQ(Get16(0, 158), 0x0041);
  EXPECT_EQ(Img(0)[7207], 0);
  EXPECT_EQ(Get16(0, 6426), 0);
  EXPECT_EQ(Writes(), (std::vector<W>{{146, 0}, {154, kDef}, {158, kDef}}));

  // Source 1: the CANopen-profile byte and level flag of I6 (7202 bit 2).
  RecordedWrites().clear();
  Put16(0, 90, 1);
  // I6 is already the selector, yet it is cleared and assigned again, which is why 154 is written
  // twice. The level false takes bit 6 out of the mask, back to 0x0001.
  Vc2AssignFieldbusIoSelectInput(0, 6, false);
  EXPECT_EQ(Get16(0, 158), 0x0001);
  EXPECT_EQ(Img(0)[7207], 6);
  EXPECT_EQ(Img(0)[7202] & 0x04, 0);
  EXPECT_EQ(Writes(), (std::vector<W>{{154, 0}, {154, kDef}, {158, kDef}, {7202, 2}, {7207, 2}}));
  // Moving it to I0 clears the CANopen-profile byte of I6 as well.
  RecordedWrites().clear();
  // The old selector is removed completely, digital word and bus byte, before the new one is set,
  // so two inputs do not hold the function at once. For the new input the level goes out before
  // the bus mapping.
  Vc2AssignFieldbusIoSelectInput(0, 0, true);
  EXPECT_EQ(Img(0)[7207], 0);
  EXPECT_EQ(Img(0)[7204], 6);
  EXPECT_EQ(Img(0)[7202], 0x01);
  EXPECT_EQ(Writes(), (std::vector<W>{{154, 0}, {7207, 2}, {142, kDef}, {158, kDef}, {7202, 2}, {7204, 2}}));

  // Source 2: the Modbus word and level bit of I3.
  RecordedWrites().clear();
  Put16(0, 90, 2);
  Vc2AssignFieldbusIoSelectInput(0, 3, true);
  EXPECT_EQ(Get16(0, 142), 0);
  EXPECT_EQ(Get16(0, 148), 25);
  EXPECT_EQ(Get16(0, 6420), 34);
  EXPECT_EQ(Get16(0, 6430), 0x0008);
  EXPECT_EQ(Img(0)[7204], 6);  // the CANopen-profile mapping belongs to source 1
  EXPECT_EQ(Writes(), (std::vector<W>{{142, 0}, {148, kDef}, {158, kDef}, {6430, 1}, {6420, 1}}));
}

// The level lives in mask 158 at bit n and is copied to the bus of the source: for source 2 to the
// same bit of 6430, for source 1 to the flag of the CANopen profile, which for I5 is bit 6 of
// 7186. Source 4 has no copy here.
TEST_F(Vc2LogicTest, FieldbusIoSelectLevelIsMirroredOnTheBus) {
  SetModel(2);
  Put16(0, 90, 2);
  Vc2SetFieldbusIoSelectLevel(0, 9, true);
  EXPECT_EQ(Get16(0, 158), 1u << 9);
  EXPECT_EQ(Get16(0, 6430), 1u << 9);
  EXPECT_EQ(Writes(), (std::vector<W>{{158, kDef}, {6430, 1}}));
  RecordedWrites().clear();
  Put16(0, 90, 1);
  Vc2SetFieldbusIoSelectLevel(0, 5, true);
  EXPECT_EQ(Img(0)[7186], 0x40);
  EXPECT_EQ(Writes(), (std::vector<W>{{158, kDef}, {7186, 2}}));
  RecordedWrites().clear();
  Put16(0, 90, 4);
  Vc2SetFieldbusIoSelectLevel(0, 5, false);
  // Clearing I5 leaves the bit of I9 from the first call, so the mask is changed bit by bit and
  // not rewritten.
  EXPECT_EQ(Get16(0, 158), 1u << 9);
  EXPECT_EQ(Writes(), (std::vector<W>{{158, kDef}}));
}

// I3 has no Profinet byte and I4 no CANopen-profile one, so those calls change neither function
// nor level. For I7 the level flag, bit 3 of 7378, is written before the function byte.
TEST_F(Vc2LogicTest, ProfinetFieldbusIoSelectOnlyWhereMapped) {
  Vc2SetProfinetFieldbusIoSelect(0, 7, true);
  EXPECT_EQ(Img(0)[7879], 6);
  EXPECT_EQ(Img(0)[7378], 0x08);
  EXPECT_EQ(Writes(), (std::vector<W>{{7378, 4}, {7879, 4}}));
  RecordedWrites().clear();
  Vc2SetProfinetFieldbusIoSelect(0, 3, true);
  Vc2SetCanOpenFieldbusIoSelect(0, 4, true, 3);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Img(0)[7380], 0);
  EXPECT_EQ(Img(0)[7186], 0);
}

// ---- Level bits -------------------------------------------------------------------------

TEST_F(Vc2LogicTest, BusLevelFlagsSitWhereEachBusKeepsThem) {
  const struct {
    unsigned n;
    uint32_t off;
    uint8_t mask;
  } can[] = {{0, 7202, 0x01}, {1, 7202, 0x02}, {5, 7186, 0x40}, {6, 7202, 0x04}, {7, 7202, 0x08}};
  // Setting starts from zero and clearing from 0xFF, so a change to a neighbouring bit would show
  // in either direction. The last argument of the CANopen setter is the selector that the write is
  // recorded with.
  for (const auto& c : can) {
    std::memset(Img(0), 0, kDriveImageSize);
    RecordedWrites().clear();
    Vc2SetCanOpenInputLevel(0, c.n, true, 3);
    EXPECT_EQ(Img(0)[c.off], c.mask) << c.n;
    EXPECT_EQ(Vc2GetCanOpenInputLevel(0, c.n), 1) << c.n;
    EXPECT_EQ(Writes(), (std::vector<W>{{static_cast<long>(c.off), 3}}));
    Img(0)[c.off] = 0xFF;
    Vc2SetCanOpenInputLevel(0, c.n, false, 2);
    EXPECT_EQ(Img(0)[c.off], static_cast<uint8_t>(~c.mask)) << c.n;

    std::memset(Img(0), 0, kDriveImageSize);
    RecordedWrites().clear();
    // Profinet uses the same masks in other bytes: 7378 takes the place of 7202 and 7380 that of
    // 7186, so I5 is again 0x40.
    const uint32_t pnOff = c.off == 7202 ? 7378 : 7380;
    Vc2SetProfinetInputLevel(0, c.n, true);
    EXPECT_EQ(Img(0)[pnOff], c.mask) << c.n;
    EXPECT_EQ(Vc2GetProfinetInputLevel(0, c.n), 1) << c.n;
    EXPECT_EQ(Writes(), (std::vector<W>{{static_cast<long>(pnOff), 4}}));
  }
}

TEST_F(Vc2LogicTest, InputsTwoToFourAreReadButNeverWritten) {
  for (unsigned n : {2u, 3u, 4u, 8u}) {
    Vc2SetProfinetInputLevel(0, n, true);
    Vc2SetCanOpenInputLevel(0, n, true, 2);
  }
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Img(0)[7380], 0);
  EXPECT_EQ(Img(0)[7186], 0);
  // I2, I3 and I4 are read from bits 1, 3 and 4, so 0x1A sets all three. In the CANopen byte 0x08
  // is bit 3 alone, which makes I3 read 1 and I4 read 0.
  Img(0)[7380] = 0x1A;  // bits 1, 3, 4
  Img(0)[7186] = 0x08;  // bit 3
  EXPECT_EQ(Vc2GetProfinetInputLevel(0, 2), 1);
  EXPECT_EQ(Vc2GetProfinetInputLevel(0, 3), 1);
  EXPECT_EQ(Vc2GetProfinetInputLevel(0, 4), 1);
  EXPECT_EQ(Vc2GetCanOpenInputLevel(0, 3), 1);
  EXPECT_EQ(Vc2GetCanOpenInputLevel(0, 4), 0);
  // Even with every bit set I8 reads 0, since it has no flag in this byte. A view other than 0 and
  // 1 also reads 0.
  Img(0)[7378] = 0xFF;
  EXPECT_EQ(Vc2GetProfinetInputLevel(0, 8), 0);
  EXPECT_EQ(Vc2GetProfinetInputLevel(2, 0), 0);
}

// Bus type 1 sets the level twice, in the Modbus word and in the CANopen-profile byte, with
// selectors 1 and 2. Type 3 changes the CANopen-profile byte alone, type 4 the Profinet one, and 0
// and 5 nothing.
TEST_F(Vc2LogicTest, BusInputLevelByBusType) {
  Vc2SetBusInputLevel(0, 1, true, 1);
  EXPECT_EQ(Get16(0, 6430), 0x0002);
  EXPECT_EQ(Img(0)[7202], 0x02);
  EXPECT_EQ(Writes(), (std::vector<W>{{6430, 1}, {7202, 2}}));
  RecordedWrites().clear();
  Vc2SetBusInputLevel(0, 1, false, 3);
  EXPECT_EQ(Img(0)[7202], 0);
  EXPECT_EQ(Writes(), (std::vector<W>{{7202, 3}}));
  RecordedWrites().clear();
  Vc2SetBusInputLevel(0, 0, true, 4);
  EXPECT_EQ(Writes(), (std::vector<W>{{7378, 4}}));
  RecordedWrites().clear();
  Vc2SetBusInputLevel(0, 0, true, 5);
  Vc2SetBusInputLevel(0, 0, true, 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(Vc2LogicTest, OfflineViewNeverWrites) {
  SetModel(2);
  Put16(1, 90, 1);
  Put16(1, 142, 25);
  // Moves the selector from I0 to I5, which is what clears word 142 for the check below.
  Vc2AssignFieldbusIoSelectInput(1, 5, true);
  Vc2SetFieldbusIoSelectLevel(1, 5, false);
  Vc2SetBusInputLevel(1, 0, true, 1);
  Vc2SetProfinetFieldbusIoSelect(1, 0, true);
  Vc2ClearFieldbusIoSelectInputs(1);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Get16(1, 142), 0);
  EXPECT_EQ(Get16(1, 152), 0);        // cleared again by the last call
  EXPECT_EQ(Img(1)[7206], 0);
  EXPECT_EQ(Get16(1, 6430), 0x0001);
  // The Profinet byte of I0 outlives the clearing call, because source 1 pairs only with the
  // CANopen-profile bytes.
  EXPECT_EQ(Img(1)[7381], 6);
  // The live image was not touched.
  for (uint32_t off : {142u, 152u, 158u, 6430u}) EXPECT_EQ(Get16(0, off), 0) << off;
  // Views other than 0 and 1 are refused.
  Vc2AssignFieldbusIoSelectInput(2, 0, true);
  Vc2SetModbusInputLevel(-1, 0, true);
  EXPECT_TRUE(Writes().empty());
}
