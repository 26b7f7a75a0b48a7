// Rules of the AFE frame's remote row and pictures: the function each
// forcing button shows, the Modbus power and reset inputs and buttons, the
// forced inputs a fault releases (the terminals' own map under I/O), and
// what the input and output picture rows show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afe/model/AfeInputFunctions.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "afe/main/logic/AfeRemoteRules.h"

namespace {

class AfeRemoteRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    image_.assign(8184, 0);
    std::memset(status_, 0, sizeof status_);
  }
  void TearDown() override { GlobvarDone(); }

  void Put(uint32_t at, uint16_t v) { byteorder::PutLe16(image_.data() + at, v); }
  void Io(unsigned n, uint16_t code) { Put(kAfeImgIoInputMap + 2 * n, code); }
  void Mdb(unsigned n, uint16_t code) { Put(kAfeImgModbusInputMap + 2 * n, code); }
  void St(uint32_t at, uint16_t v) { byteorder::PutLe16(status_ + at, v); }
  // Inputs 8..10 fitted as digital inputs: bits 1..3 of the hardware flags.
  void Fitted(uint16_t bits) { Put(kAfeImgHardwareFlags, static_cast<uint16_t>(bits << 1)); }

  AfeIoSnapshot Snap(uint16_t cs, unsigned lang = 1, bool data = true) {
    AfeIoSnapshot s;
    s.Image = image_.data();
    s.Status = status_;
    s.ControlSource = cs;
    s.Lang = lang;
    s.Data = data;
    return s;
  }

  std::vector<uint8_t> image_;
  uint8_t status_[44];
};

TEST_F(AfeRemoteRulesTest, ForcingButtonsShowTheTerminalFunctionOfAFittedInput) {
  Io(0, 1);
  Io(3, 3);
  Io(4, 9);   // not offered: shown as none
  Io(8, 2);   // not fitted: none
  Io(9, 1);   // fitted
  Fitted(0b010);
  struct Case {
    unsigned n;
    bool fixed;
    uint16_t code;
  } cases[] = {{0, false, 1},
               {3, false, 3},
               {4, false, 0},
               {8, false, 0},
               {9, false, 1},
               {11, false, 0},
               // The drive's fixed assignment: power on 0, reset on 5, 1..4 none, 6..10 from the map.
               {0, true, 1},
               {3, true, 0},
               {5, true, 3},
               {9, true, 1},
               {8, true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(AfeForcingButtonCode(image_.data(), c.n, c.fixed), c.code) << c.n << " fixed " << c.fixed;
  const AfeButtonTexts t = AfeFunctionTexts(AfeIoInputFunctions[2], 1, 10);
  EXPECT_EQ(t.Caption, u"[I.10] Power/Res");
  EXPECT_EQ(t.Hint, u"[I.10] Power on / Reset");
  EXPECT_EQ(AfeFunctionTexts(AfeIoInputFunctions[0], 0, 8).Caption, u"[I.8] ---");
  EXPECT_EQ(AfeFunctionTexts(AfeModbusInputFunctions[1], 0, -1).Hint, u"Potenza On/Off");
}

TEST_F(AfeRemoteRulesTest, ModbusPowerInputsAndButtons) {
  struct Case {
    const char* name;
    std::vector<std::pair<unsigned, uint16_t>> map;
    bool fixed;
    uint8_t mode, power, resetMode, reset;
    uint16_t powerCode;
    uint8_t powerInput;
    bool resetVisible;
    uint8_t resetInput;
  } cases[] = {
      {"none", {}, false, 0, 15, 0, 15, 1, 15, true, 15},
      {"power and reset", {{2, 1}, {6, 2}}, false, 1, 2, 1, 6, 1, 2, true, 6},
      {"Pw/Res wins and hides reset", {{1, 1}, {10, 3}, {4, 2}}, false, 2, 10, 1, 4, 3, 10, false, 15},
      {"fixed assignment: plain buttons", {{10, 3}}, true, 2, 10, 0, 15, 1, 15, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.assign(8184, 0);
    for (auto [n, code] : c.map) Mdb(n, code);
    const AfePowerInputsRecord r = AfeChooseModbusPowerInputs(image_.data());
    EXPECT_EQ(r.PowerMode, c.mode);
    EXPECT_EQ(r.PowerInput, c.power);
    EXPECT_EQ(r.ResetMode, c.resetMode);
    EXPECT_EQ(r.ResetInput, c.reset);
    const AfeModbusPowerButtons b = AfeChooseModbusPowerButtons(image_.data(), c.fixed);
    EXPECT_EQ(b.PowerCode, c.powerCode);
    EXPECT_EQ(b.PowerInput, c.powerInput);
    EXPECT_EQ(b.ResetVisible, c.resetVisible);
    EXPECT_EQ(b.ResetInput, c.resetInput);
  }
  // The frame's record hands the reset input to the alarm-reset pulse.
  image_.assign(8184, 0);
  Mdb(7, 2);
  AfeFindModbusPowerInputs(image_.data());
  EXPECT_EQ(_AFE._AfeApp.AlarmResetMode, 1);
  EXPECT_EQ(_AFE._AfeApp.AlarmResetBit, 7);
  // Widths: with a prefix the record's (input 10 wider), without it 15 less.
  EXPECT_EQ(AfeModbusButtonWidth(AfeModbusInputFunctions[1], 3), 100);
  EXPECT_EQ(AfeModbusButtonWidth(AfeModbusInputFunctions[1], 10), 108);
  EXPECT_EQ(AfeModbusButtonWidth(AfeModbusInputFunctions[2], kAfeNoInput), 65);
}

TEST_F(AfeRemoteRulesTest, AFaultReleasesTheForcedPowerInputsOfTheTerminalMap) {
  // The terminal map has power on 4 and power/reset on 9 (fitted); the
  // Modbus map names other inputs, which must not count under I/O.
  Io(4, 1);
  Io(9, 2);
  Fitted(0b010);
  Mdb(1, 1);
  Mdb(2, 2);
  const uint16_t allForced = 0x07FF;
  AfeFaultRelease r = AfeFaultReleasedInputs(image_.data(), allForced);
  ASSERT_EQ(r.Count, 2);
  EXPECT_EQ(r.Input[0], 4);
  EXPECT_EQ(r.Input[1], 9);
  // Only forced inputs are released; an unfitted input 9 is no digital input.
  r = AfeFaultReleasedInputs(image_.data(), 0x0200);
  ASSERT_EQ(r.Count, 1);
  EXPECT_EQ(r.Input[0], 9);
  Fitted(0);
  EXPECT_EQ(AfeFaultReleasedInputs(image_.data(), allForced).Count, 1);
  // The fault mask leaves out grid voltage, grid phase and under-voltage.
  EXPECT_EQ(kAfePowerFaultMask & ((1u << 4) | (1u << 5) | (1u << 11)), 0u);
  EXPECT_EQ(kAfePowerFaultMask | (1u << 4) | (1u << 5) | (1u << 11), 0x273FFFu);
  // Power is dropped on every fieldbus source but Modbus with a Pw/Res input.
  EXPECT_TRUE(AfeFaultDropsPower(2, 2));
  EXPECT_TRUE(AfeFaultDropsPower(1, 1));
  EXPECT_FALSE(AfeFaultDropsPower(1, 2));
}

TEST_F(AfeRemoteRulesTest, InputRowsByCase) {
  Io(0, 1);
  Io(1, 3);
  Io(2, 7);  // invalid code
  Mdb(0, 3);
  Fitted(0b001);  // input 8 digital, 9 and 10 analog
  St(kAfeStInputs, 0x0003);
  St(kAfeStForced, 0x0002);
  St(kAfeStAnalog + 2, static_cast<uint16_t>(-125));
  struct Case {
    const char* name;
    uint16_t cs;
    bool fixed;
    unsigned n;
    IoRowKind kind;
    std::wstring name_;
    uint32_t nameColour, outer, inner;
    std::wstring value;
  } cases[] = {
      {"io power, active", 0, false, 0, IoRowKind::Lamp, L"Power on", 0, kIoBtnFace, 0x4080FF, L""},
      {"io reset, forced and active", 0, false, 1, IoRowKind::Lamp, L"Reset Alarm", 0, 0x0000FF, 0x00FF00, L""},
      {"io invalid code", 0, false, 2, IoRowKind::Lamp, L"-----", 0x808080, kIoBtnFace, 0x808080, L""},
      {"io fitted input 8", 0, false, 8, IoRowKind::Lamp, L"-----", 0x808080, kIoBtnFace, 0x808080, L""},
      {"io analog input 9", 0, false, 9, IoRowKind::Analog, L"Analog Input 2", 0, 0, 0, L"-125"},
      {"modbus Pw/Res", 1, false, 0, IoRowKind::Lamp, L"Power/Reset", 0, kIoBtnFace, 0x4080FF, L""},
      {"fieldbus", 3, false, 1, IoRowKind::Lamp, L"Null/Off", 0x808080, 0x0000FF, 0x00FF00, L""},
      {"fieldbus: 8 is analog even when fitted", 3, false, 8, IoRowKind::Analog, L"Analog Input 1", 0, 0, 0, L"0"},
      {"fixed assignment", 0, true, 1, IoRowKind::Lamp, L"Enable Reference", 0, 0x0000FF, 0x00FFFF, L""},
      {"fixed assignment row 8 reads Nullo in English", 0, true, 8, IoRowKind::Lamp, L"Nullo/Off", 0x808080, kIoBtnFace,
       0x808080, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    status_[kAfeStFlags] = c.fixed ? 0x04 : 0;
    const IoRowView v = AfeInputRowView(Snap(c.cs), c.n);
    EXPECT_EQ(v.Kind, c.kind);
    EXPECT_EQ(v.Name, c.name_);
    EXPECT_EQ(v.NameColour, c.nameColour);
    if (c.kind == IoRowKind::Lamp) {
      EXPECT_EQ(v.OuterColour, c.outer);
      EXPECT_EQ(v.InnerColour, c.inner);
    } else {
      EXPECT_EQ(v.Value, c.value);
    }
  }
  // Without data: grey " ----" and button-face lamps; analog rows stay analog.
  const IoRowView none = AfeInputRowView(Snap(0, 1, false), 0);
  EXPECT_EQ(none.Name, L" ----");
  EXPECT_EQ(none.InnerColour, kIoBtnFace);
  EXPECT_EQ(AfeInputRowView(Snap(0, 1, false), 10).Kind, IoRowKind::Analog);
  // The other languages.
  status_[kAfeStFlags] = 0;
  EXPECT_EQ(AfeInputRowView(Snap(0, 0), 9).Name, L"In. Analogico 2");
  EXPECT_EQ(AfeInputRowView(Snap(0, 0), 1).Name, L"Reset Allarmi");
  // Which analog values count for a redraw.
  EXPECT_FALSE(AfeAnalogValueShown(image_.data(), 0, 0));
  EXPECT_TRUE(AfeAnalogValueShown(image_.data(), 1, 1));
  EXPECT_TRUE(AfeAnalogValueShown(image_.data(), 4, 0));
}

TEST_F(AfeRemoteRulesTest, OutputRowsByCase) {
  Put(kAfeImgOutputMap + 0, 1);
  Put(kAfeImgOutputMap + 2, 2);
  Put(kAfeImgOutputMap + 4, 5);  // one past the rows
  Put(kAfeImgOutputMap + 6, 0);
  Put(kAfeImgBusOutputs, 0x0008);  // output 3 driven by the fieldbus
  status_[kAfeStOutputs] = 0x0B;   // outputs 0, 1 and 3 on
  struct Case {
    uint16_t cs;
    unsigned n;
    std::wstring name;
    uint32_t nameColour, lamp;
  } cases[] = {
      {0, 0, L"Precharge", 0, 0x00FF00},         {0, 1, L"Max current", 0, 0x0000FF},
      {0, 2, L" ----", 0x808080, kIoBtnFace},    {0, 3, L"Reserved", 0x808080, 0x00FF00},
      {2, 3, L"Bus control out 3", 0, 0x00FF00}, {1, 3, L"Bus control out 3", 0, 0x00FF00},
      {2, 4, L"Reserved", 0x808080, 0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cs) + "/" + std::to_string(c.n));
    const IoRowView v = AfeOutputRowView(Snap(c.cs), c.n);
    EXPECT_EQ(v.Name, c.name);
    EXPECT_EQ(v.NameColour, c.nameColour);
    EXPECT_EQ(v.InnerColour, c.lamp);
  }
  EXPECT_EQ(AfeOutputRowView(Snap(0, 0), 0).Name, L"Precarica");
  EXPECT_EQ(AfeOutputRowView(Snap(0, 1, false), 5).Name, L" ----");
}

}  // namespace
