// The VC1 parameter list: the VC1 row lookup (code texts, widths, signs),
// the sections over crafted images, and the print command reached from the
// main form's print menu with the frame connected to the simulated VC1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ByteOrder.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/FormxMain.h"
#include "core/forms/MemoUpDwx.h"
#include "core/forms/Printer_Data.h"
#include "core/forms/print_preview.h"
#include "platform/ui/Printer.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/main/FrameFixture.h"
#include "core/Vc1Records.h"
#include "dict/Vc1Fields.h"
#include "vc1/main/logic/Vc1RemoteRules.h"
#include "tests/print/PrintDumpLines.h"
#include "tests/vc2/files/print/PrintFrameParts.h"
#include "vc1/print/Vc1PrintList.h"

using namespace vc1frame;

namespace {

class Vc1PrintTest : public PdfPrintFrameTest<Vc1FrameTest> {
 protected:
  void SetUp() override {
    PdfPrintFrameTest::SetUp();
    memo::SetDecimalSeparator(L'.');
    PrintClearLines();
    pc.Line = PrintDriveLine::Vc1;
    pc.Image = image.data();
    pc.ImageSize = kVc1ImageSize;
    pc.Resolve = &Vc1PrintResolve;
    pc.Lang = 1;
  }
  void TearDown() override {
    memo::SetDecimalSeparator(0);
    PdfPrintFrameTest::TearDown();
  }
  void Put16(uint32_t at, uint16_t v) { byteorder::PutLe16(image.data() + at, v); }

  // The row of a field as the list prints it: code and value.
  std::pair<std::wstring, std::wstring> Row(uint32_t at, unsigned decimals, uint16_t bus) {
    PrintClearLines();
    const PrintLine* l = PrintListAddParam(pc, at, decimals, bus);
    if (!l) return {};
    return {l->Code, l->Value};
  }
  static std::vector<std::wstring> Lines() { return PrintDumpLines(); }
  static std::vector<std::wstring> Grep(const std::wstring& part) { return PrintDumpGrep(part); }
  // Each part stands in exactly one printed line.
  static void ExpectOnce(std::initializer_list<const wchar_t*> parts) {
    for (const wchar_t* part : parts) EXPECT_EQ(Grep(part).size(), 1u) << part;
  }
  static std::wstring ValueOf(const std::wstring& line) { return PrintDumpValueOf(line); }

  // The main form's "Anteprima di Stampa" with selection item `item`; the
  // list as the preview showed it. `whileOpen` runs in the selection dialog.
  std::wstring PreviewFromMenu(int item, const std::function<void()>& whileOpen = {}) {
    const PreviewListAnswers preview(item, whileOpen);
    form_->Menu_AnteprimadiStampaClick(nullptr);
    return preview.dump;
  }

  // The preview of one bus's whole list from the main form's menu holds the
  // given blocks and the bus's code header, and every printed field has its
  // dictionary row (no message box). Gives what the preview showed.
  struct PreviewSeen {
    int items = 0;
    uint32_t counted = 0;
    std::wstring status;
  };
  PreviewSeen ExpectBusPreview(int item, std::initializer_list<const wchar_t*> blocks, const wchar_t* codeHeader) {
    UiTest::MessageBoxRecorder boxes;
    const PreviewListAnswers preview(item);
    form_->Menu_AnteprimadiStampaClick(nullptr);
    for (const wchar_t* block : blocks) EXPECT_NE(preview.dump.find(block), std::wstring::npos) << block;
    EXPECT_NE(preview.dump.find(codeHeader), std::wstring::npos);
    EXPECT_EQ(boxes.Count(), 0) << "every printed field has its dictionary row";
    return {preview.items, preview.counted, preview.status};
  }

  std::vector<uint8_t> image = std::vector<uint8_t>(kVc1ImageSize, 0);
  DrivePrintContext pc;
};

}  // namespace

// Code texts by bus, widths of a register pair, signs and decimals.
TEST_F(Vc1PrintTest, RowLookupGivesTheBusCodesAndValues) {
  Put16(2004, 0xFFFF);  // signed, CANopen dictionary
  Put16(196, 0xFFFF);   // unsigned
  byteorder::PutLe32(image.data() + 476, 0x00012345);  // a register pair
  byteorder::PutLe32(image.data() + 2120, 10);
  const struct {
    uint32_t at;
    unsigned decimals;
    uint16_t bus;
    const wchar_t* code;
    const wchar_t* value;
  } cases[] = {
      {2004, 1, kPrintBusCanOpen, L"[6042h,0]", L"-0.1"},
      {196, 1, kPrintBusModbus, L"----", L"6553.5"},  // a register of our own numbering
      {476, 0, kPrintBusModbus, L"[0406h,0407h]", L"74565"},
      {476, 0, kPrintBusIo, L"----", L"74565"},
      {2120, 0, kPrintBusCanOpen, L"[6083h,0]", L"10"},
  };
  for (const auto& c : cases) {
    const auto [code, value] = Row(c.at, c.decimals, c.bus);
    EXPECT_EQ(code, c.code) << c.at;
    EXPECT_EQ(value, c.value) << c.at;
  }
  PrintClearLines();
  const PrintLine* hex = PrintListAddParamHex(pc, 2120, 2, kPrintBusCanOpen);
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(std::wstring(hex->Value), L"0Ah");
}

TEST_F(Vc1PrintTest, AlarmMemoryNewestFirstAndUnnamedCodes) {
  image[3] = 0;
  image[4 + 0] = 0x80 | 7;
  image[4 + 15] = 40;  // beyond the name table
  for (unsigned k = 1; k < 15; ++k) image[4 + k] = static_cast<uint8_t>(k);
  Vc1PrintListDriveSections(pc, kPrintBusIo);
  const auto rows = Grep(L"|MEM ");
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(ValueOf(rows[0]), L"FA - [07]");
  EXPECT_NE(rows[1].find(L"|MEM 2: WR - -----|F  - [40]|"), std::wstring::npos) << rows[1];
  EXPECT_EQ(ValueOf(rows[2]), L"F  - [14]");
  EXPECT_EQ(ValueOf(rows[15]), L"F  - [01]");
  EXPECT_EQ(rows[0].substr(0, 7), L"0|----|");
}

// Each output's function by model at the ends of its list: O.1 has Secure
// Disable only on model 1, and O.2 (model 1 only) says Reserved where O.1
// has Speed-Freq out.
TEST_F(Vc1PrintTest, OutputRowsNameTheFunctionOfEachModelsList) {
  struct Case {
    unsigned model;
    unsigned output;
    uint16_t selector;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {0, 0, 0, L"Drive OK"},       {0, 0, 1, L"Pos-Freq out"},   {0, 1, 0, L"Torque lim."},
      {0, 1, 5, L"Speed-Freq out"}, {0, 1, 6, L"Out of range!"},  {1, 1, 6, L"Secure Disable"},
      {1, 1, 7, L"Out of range!"},  {1, 2, 4, L"Mot brake"},      {1, 2, 5, L"Reserved"},
      {1, 2, 6, L"Secure Disable"}, {1, 2, 7, L"Out of range!"},
  };
  const uint32_t places[3] = {Vc1Fields::kOut0Function.offset, Vc1Fields::kOut1Function.offset,
                              Vc1Fields::kOut2Function.offset};
  for (const Case& c : cases) {
    pc.Model = c.model;
    Put16(places[c.output], c.selector);
    PrintClearLines();
    Vc1PrintListDriveSections(pc, kPrintBusIo);
    const std::wstring row = L"|Setting out " + std::to_wstring(c.output) + L"|" + c.shown + L"|";
    EXPECT_EQ(Grep(row).size(), 1u) << row << " model " << c.model;
  }
}

TEST_F(Vc1PrintTest, OutputFunctionsAndModelOneBlocks) {
  Put16(Vc1Fields::kOut0Function.offset, 2);  // the list's length
  Put16(Vc1Fields::kOut1Function.offset, 5);
  Vc1PrintListDriveSections(pc, kPrintBusIo);
  EXPECT_EQ(Grep(L"|Setting out 0|Out of range!||808080").size(), 1u);
  EXPECT_EQ(Grep(L"|Setting out 1|Speed-Freq out||8000").size(), 1u);
  EXPECT_TRUE(Grep(L"|Setting out 2|").empty());
  EXPECT_TRUE(Grep(L"|Secure Disable|").empty());
  PrintClearLines();
  Vc1PrintListReservedSection(pc, kPrintBusIo);
  EXPECT_TRUE(Grep(L"4||Braking resistor|").empty());

  pc.Model = 1;
  Put16(Vc1Fields::kOut1Function.offset, 7);
  Put16(Vc1Fields::kFanTempMax.offset, 455);
  PrintClearLines();
  Vc1PrintListDriveSections(pc, kPrintBusIo);
  EXPECT_EQ(Grep(L"|Setting out 1|Out of range!|").size(), 1u);
  EXPECT_EQ(Grep(L"|Setting out 2|").size(), 1u);
  PrintClearLines();
  Vc1PrintListReservedSection(pc, kPrintBusIo);
  const auto lines = Lines();
  int resistor = -1, fan = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].rfind(L"4||Braking resistor|", 0) == 0) resistor = i;
    if (lines[i].rfind(L"4||Radiator fan|", 0) == 0) fan = i;
  }
  ASSERT_GT(resistor, 0);
  ASSERT_EQ(fan, resistor + 7);  // title, heading, five rows
  EXPECT_EQ(ValueOf(lines[fan + 2]), L"45.5");
}

// The motor block prints the pole count (twice the stored pole pairs; a
// linear motor always "2", then its pole pitch), the feedback block the
// resolution (four times the pulses) for the two encoder types only, each
// labelled per revolution or per magnet pitch by the motor type.
TEST_F(Vc1PrintTest, MotorAndFeedbackRowsDoubleThePolePairsAndQuadrupleThePulses) {
  const struct Case {
    uint16_t motor, feedback, pairs;
    uint32_t pulses;
    const wchar_t* poles;
    const wchar_t* resolution;  // null: no resolution row
    bool pitchLabels;
  } cases[] = {
      {0, 0, 1, 100, L"2", L"400", false},
      {0, 0, 4, 1024, L"8", L"4096", false},
      {0, 1, 25, 16777216, L"50", L"67108864", false},
      {2, 0, 0xFFFF, 0x80000000u, L"131070", L"8589934592", false},  // unsigned both
      {1, 0, 4, 2500, L"2", L"10000", true},
      {1, 1, 7, 1, L"2", L"4", true},
      {0, 2, 3, 1000, L"6", nullptr, false},
      {0, 3, 3, 1000, L"6", nullptr, false},
      {0, 4, 3, 1000, L"6", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "motor " << c.motor << " feedback " << c.feedback << " pairs " << c.pairs);
    Put16(Vc1Fields::kMotorType.offset, c.motor);
    Put16(Vc1Fields::kFeedbackType.offset, c.feedback);
    Put16(Vc1Fields::kMotorPolePairs.offset, c.pairs);
    byteorder::PutLe32(image.data() + Vc1Fields::kEncoderPulses.offset, c.pulses);
    for (const uint16_t bus : {kPrintBusIo, kPrintBusModbus}) {
      PrintClearLines();
      Vc1PrintListDriveSections(pc, bus);
      const auto poles = Grep(L"|Motor poles|");
      ASSERT_EQ(poles.size(), 1u) << bus;
      EXPECT_EQ(ValueOf(poles[0]), c.poles) << bus;
      EXPECT_EQ(Grep(L"|Pole pitch|").size(), c.motor == 1 ? 1u : 0u) << bus;
      const auto perRev = Grep(L"|Resolution/revolution|");
      const auto perPitch = Grep(L"|Resolution/magnet pitch|");
      const auto& rows = c.pitchLabels ? perPitch : perRev;
      EXPECT_TRUE((c.pitchLabels ? perRev : perPitch).empty()) << bus;
      if (!c.resolution) {
        EXPECT_TRUE(rows.empty()) << bus;
        continue;
      }
      ASSERT_EQ(rows.size(), 1u) << bus;
      EXPECT_EQ(ValueOf(rows[0]), c.resolution) << bus;
      EXPECT_EQ(rows[0].substr(0, 7), L"0|----|");
      const auto pulses = Grep(c.pitchLabels ? L"|Pulses/magnet pitch|" : L"|Pulses/revolution|");
      ASSERT_EQ(pulses.size(), 1u) << bus;
      EXPECT_EQ(ValueOf(pulses[0]), std::to_wstring(c.pulses)) << bus;
    }
  }
}

// The encoder output's divisor prints 2 to the power of the stored value
// plus one.
TEST_F(Vc1PrintTest, TheEncoderDivisorPrintsTwoToTheStoredValuePlusOne) {
  const struct Case {
    uint16_t stored;
    const wchar_t* shown;
  } cases[] = {{0, L"2"}, {1, L"4"}, {2, L"8"}, {15, L"65536"}, {61, L"4611686018427387904"}};
  for (const Case& c : cases) {
    Put16(Vc1Fields::kEncoderOutputDivider.offset, c.stored);
    PrintClearLines();
    Vc1PrintListDriveSections(pc, kPrintBusIo);
    const auto rows = Grep(L"|Divisor count encoder|");
    ASSERT_EQ(rows.size(), 1u) << c.stored;
    EXPECT_EQ(ValueOf(rows[0]), c.shown) << c.stored;
  }
}

// The input rows follow the control set: I/O speed control names every
// input and its switches, Modbus positioning the bit rows with IN4's contact.
TEST_F(Vc1PrintTest, InputRowsByControlSet) {
  Put16(118, 0);
  Put16(Vc1Fields::kSettingInputs.offset, 0x0223);  // bits 0, 1, 5 and 9
  Vc1PrintListControlSection(pc, kPrintBusIo);
  ExpectOnce({L"4||Input: [0]Speed|", L"|Setting Inputs|223h|", L"|IN0: Power On/Off|Level input||8000",
              L"|IN2: Limit Switch CW|On||FF", L"|IN2: Type Contact|24 V||8000", L"|IN4: Reverse Ref.|Off||808080",
              L"|IN5: Reset Alarm|-----|"});

  Put16(118, 1);  // torque: no switches
  PrintClearLines();
  Vc1PrintListControlSection(pc, kPrintBusIo);
  EXPECT_EQ(Grep(L"|IN2: Not Used|-----|").size(), 1u);
  EXPECT_TRUE(Grep(L"Type Contact").empty());

  Put16(Vc1Fields::kModbusControlMode.offset, 3);
  PrintClearLines();
  Vc1PrintListControlSection(pc, kPrintBusModbus);
  ExpectOnce({L"4||Input: [3]Position|", L"|Bit 4 - IN4: Type Contact|0 V|",
              L"|Bit 9 - IN5: Measuring position mode|One Shot|", L"|Bit 8 - IN5: Type Contact|0 V|"});

  // The Modbus choice adds the control setting with its option texts.
  Put16(514, 2);
  Put16(506, 7);
  PrintClearLines();
  Vc1PrintListModbusSection(pc);
  ExpectOnce({L"4||Control Setting|", L"|[2] Ramp power on||8000", L"|[0] No action||8000"});
  EXPECT_EQ(ValueOf(Grep(L"0|[0415h]|")[0]), L"----");  // a fault reaction beyond the list
}

TEST_F(Vc1PrintTest, ModbusPreviewFromTheMainFormMenu) {
  ASSERT_NE(Open(), nullptr);
  ConnectOnline();
  ASSERT_TRUE(Printer()->GetPrinters().empty());
  Printer()->SetPdfOutput(PrintTestFile("vc1-preview.pdf").wstring());
  const PreviewSeen seen = ExpectBusPreview(1,  // Modbus
                                            {L"5||Bus di Campo|", L"4||ModBus|", L"5||Controllo Remoto MODBUS|",
                                             L"4||Controllo ModBus|", L"5||Setup Riservato|", L"4||Memoria Allarmi|"},
                                            L"2|Indirizzo|");
  EXPECT_EQ(seen.items, 3);
  ASSERT_GT(seen.counted, 0u);
  EXPECT_EQ(seen.status, L"Pagina: 1 di " + std::to_wstring(seen.counted));
}

TEST_F(Vc1PrintTest, PrintMenuWritesThePdfWithTheCountedPages) {
  ASSERT_NE(Open(), nullptr);
  ConnectOnline();
  const auto file = PrintTestFile("vc1-list.pdf");
  std::filesystem::remove(file);
  Printer()->SetPdfOutput(file.wstring());
  const PrintWholeListAnswers answers(-1);  // I/O, the dialog's own choice
  form_->Menu_StampaClick(nullptr);
  const uint32_t counted = answers.counted;
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_GT(counted, 1u);
  EXPECT_EQ(CountPdfPages(file), static_cast<int>(counted));
}

// The control section carries the aux speed and the electric axis; the
// Modbus choice adds the positioner, homing and jog blocks.
TEST_F(Vc1PrintTest, AuxSpeedElectricAxisAndPositionerBlocks) {
  Put16(598, 2);
  Put16(Vc1Fields::kModbusOutputFlags.offset, 1u << 2);
  Put16(734, 1);
  Put16(736, 3);  // beyond the list
  Put16(728, 1);
  Vc1PrintListControlSection(pc, kPrintBusIo);
  const auto lines = Lines();
  int aux = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind(L"4||Aux Speed|", 0) == 0) aux = i;
  ASSERT_GT(aux, 0);
  EXPECT_EQ(ValueOf(lines[aux + 2]), L"Frequency");
  EXPECT_EQ(ValueOf(lines[aux + 8]), L"On");  // the enable bit, after five parameters
  EXPECT_EQ(Grep(L"4||GearBox Mode|").size(), 1u);
  EXPECT_EQ(Grep(L"|Engagement type|[1] Velocity||8000").size(), 1u);
  EXPECT_EQ(Grep(L"|Disengagement type|----|").size(), 1u);  // beyond the list
  EXPECT_EQ(Grep(L"|Position type|[1] Relative||8000").size(), 1u);
  EXPECT_EQ(Grep(L"4||(GearBox Mode) Position disengagement data|").size(), 1u);
  EXPECT_TRUE(Grep(L"4||Position Jog|").empty());

  image[712] = 35;
  Put16(668, 1);
  Put16(670, 1u << 3);
  PrintClearLines();
  Vc1PrintListModbusSection(pc);
  ExpectOnce({L"5||Position|", L"|35-Current Pos||8000", L"|[1] Profile Trap.||8000", L"|Mode rounding|Time||8000",
              L"4||Position Jog|", L"4||Aux Speed|"});
}

// The homing method prints as the homing pages' combo shows it, through
// the same method table: a method the list does not hold (a mechanical
// stop, a reserved or unknown one, a 16-bit value whose low byte alone
// would name a method) prints its number, never a neighbour's name or
// "0-No Homing".
TEST_F(Vc1PrintTest, HomingMethodPrintsAsTheCombosItem) {
  const struct {
    uint32_t at;  // the Modbus register (16 bits) or object 6098h (8 bits)
    int16_t method;
    const wchar_t* printed;
  } kCases[] = {
      {712, 20, L"20-Home Switch"},
      {712, 33, L"33-Index Pulse CCW"},
      {712, 0, L"0-No Homing"},
      {712, 15, L"15"},
      {712, 16, L"16"},
      {712, -2, L"-2"},
      {712, 0x0123, L"291"},
      {2184, 14, L"14-Home Switch (i.p.)"},
      {2184, 31, L"31"},
      {2184, 32, L"32"},
      {2184, -4, L"-4"},
      {2184, -5, L"-5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.at) + " holds " + std::to_string(c.method));
    image.assign(image.size(), 0);
    if (c.at == 712)
      Put16(c.at, static_cast<uint16_t>(c.method));
    else
      image[c.at] = static_cast<uint8_t>(c.method);
    PrintClearLines();
    if (c.at == 712)
      Vc1PrintListModbusSection(pc);
    else
      Vc1BuildPrintList(pc, 2);
    EXPECT_EQ(Grep(L"|" + std::wstring(c.printed) + L"||8000").size(), 1u);
  }
}

// The CANopen choice over a crafted image and drive objects: PDO blocks,
// the error history named through the VC1 emergency codes, the CiA 402
// option texts and the identity only the connected drive has.
TEST_F(Vc1PrintTest, CanOpenListPdoBlocksErrorHistoryAndIdentity) {
  Vc1BusObjects objects{};
  objects.Identity.DeviceType = 0x00020192;
  std::strcpy(objects.Identity.DeviceName, "VC1 DRIVE");
  objects.Identity.VendorId = 0x0000ABCD;
  objects.CanStatusWord = 0x0637;
  pc.Live = reinterpret_cast<const uint8_t*>(&objects);
  pc.LiveSize = sizeof objects;
  image[1600] = 255;                                      // RPDO1 transmission type
  byteorder::PutLe32(image.data() + 1628, 0x60400010);    // RPDO1 first entry
  image[1660] = 1;                                        // RPDO1 mapped objects
  image[1776] = 1;                                        // TPDO1 transmission type
  Put16(1778, 25);                                        // TPDO1 inhibit time
  byteorder::PutLe32(image.data() + 1540, 0x3210);        // a VC1 emergency code
  byteorder::PutLe32(image.data() + 1544, 0x1234);        // none of the VC1's
  Put16(2048, 5);
  image[2052] = 6;
  image[2184] = 35;
  Vc1BuildPrintList(pc, 2);
  const auto lines = Lines();
  const auto first = [&](const std::wstring& head) {
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].rfind(head, 0) == 0) return i;
    return -1;
  };
  const int rpdo = first(L"4||DS301 RPDO1|"), tpdo = first(L"4||DS301 TPDO1|");
  ASSERT_GT(rpdo, 0);
  ASSERT_GT(tpdo, 0);
  EXPECT_EQ(lines[rpdo + 1].substr(0, 13), L"2|Index/Sub.|");
  EXPECT_EQ(ValueOf(lines[rpdo + 3]), L"255 - (Async-Device)");
  EXPECT_NE(lines[rpdo + 5].find(L"|RPDO MAP 1|60400010h|"), std::wstring::npos) << lines[rpdo + 5];
  EXPECT_EQ(ValueOf(lines[tpdo + 3]), L"1 - (Cyclic-Sync)");
  EXPECT_EQ(ValueOf(lines[tpdo + 4]), L"2.5");  // the inhibit time only a transmit PDO has
  EXPECT_NE(lines[tpdo + 6].find(L"|TPDO MAP 1|"), std::wstring::npos) << lines[tpdo + 6];
  EXPECT_EQ(first(L"4||DS301 TPDO2|") - tpdo, first(L"4||DS301 RPDO2|") - rpdo + 1);

  // (The drive's alarm memory prints its own "MEM n" rows, empty here.)
  EXPECT_EQ(Grep(L"|MEM 1: " + Vc1AlarmName(3, 1) + L"|00003210h||FF").size(), 1u);
  EXPECT_EQ(Grep(L"|MEM 2: -----|00001234h||0").size(), 1u);

  ExpectOnce({L"|[5] Slow stop ramp(Q.S.)||8000", L"|[6]Homing Mode||8000", L"|35-Current Pos||8000", L"|00020192h|",
              L"|VC1 DRIVE||8000", L"[6041h,0]|Status word|0637h|", L"5||CanOpen CiA402|", L"5||Reserved Setup|"});

  // A quick-stop code the VC1 does not list reads as the first; the offline
  // copy has no identity of a connected drive.
  Put16(2048, 3);
  Put16(2050, 1);  // halt and fault reaction off the first text
  Put16(2308, 2);
  pc.View = 1;
  Vc1BuildPrintList(pc, 2);
  EXPECT_EQ(Grep(L"|[0] Disable drive||8000").size(), 1u);
  EXPECT_TRUE(Grep(L"|VC1 DRIVE|").empty());
  EXPECT_EQ(Grep(L"|00020192h|").size(), 1u);
  EXPECT_EQ(Grep(L"|0000ABCDh|").size(), 1u);
}

TEST_F(Vc1PrintTest, CanOpenPreviewFromTheMainFormMenu) {
  ASSERT_NE(Open(), nullptr);
  ConnectOnline();
  Printer()->SetPdfOutput(PrintTestFile("vc1-canopen.pdf").wstring());
  ExpectBusPreview(2,  // CANopen
                   {L"5||Bus di Campo|", L"5||CanOpen CiA301|", L"4||DS301 TPDO4|", L"5||CanOpen CiA402|",
                    L"4||Memoria Allarmi|", L"5||Setup Riservato|"},
                   L"2|Index/Sub.|");
}

// The print command asks the drive for its alarm memory before the
// selection: an entry the drive logged after the connect is printed.
TEST_F(Vc1PrintTest, PrintCommandPrintsTheAlarmMemoryAskedForAgain) {
  ASSERT_NE(Open(), nullptr);
  ConnectOnline();
  std::vector<uint8_t> log(17, 0);
  log[0] = 0x80 | 9;  // a fault with code 9 at position 0, the newest
  sim->SetAlarmLog(log);
  Printer()->SetPdfOutput(PrintTestFile("vc1-alarms.pdf").wstring());
  bool answered = false;
  const std::wstring dump = PreviewFromMenu(0, [&] {
    answered = PumpUntil(
        [] {
          std::lock_guard<std::mutex> g(_VC1.ImageLock);
          return _VC1.DriveImage[0][4] == (0x80 | 9);
        },
        5000);
  });
  EXPECT_TRUE(answered) << "the alarm memory was asked for while the selection was open";
  EXPECT_NE(dump.find(L"|FA - [09]|"), std::wstring::npos);
}
