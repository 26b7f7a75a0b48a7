// The functions of the six VC1 inputs by control types, as the digital
// input pages name them, and the layout of the Modbus-family input page.
#include <gtest/gtest.h>

#include <string>

#include "vc1/main/logic/Vc1InputRules.h"

namespace {

// Slot 0 of a name is the Italian text and slot 1 the English one.
std::wstring It(const Vc1InputFunctionRecord& r) { return r.Name.Text[0]; }
std::wstring En(const Vc1InputFunctionRecord& r) { return r.Name.Text[1]; }

// One control-type combination with its expected names and used marks, both indexed by input
// number, I.0 to I.5.
struct RowCase {
  uint16_t bus, io, mdb;
  const wchar_t* it[6];
  bool active[6];
};

TEST(Vc1InputRules, EachControlTypeNamesItsSixInputs) {
  // The 9 marks a control type that must not matter for that bus. It lies beyond both mode tables,
  // so a lookup that consulted it by mistake would give unused inputs instead of the expected
  // names.
  const RowCase cases[] = {
      {0, 0, 9,
       {L"Power On/Off", L"Abilita Riferimento", L"Fine Corsa CW", L"Fine Corsa CCW", L"Inverte Rif.", L"Reset Allarmi"},
       {true, true, true, true, true, true}},
      {0, 1, 9, {L"Power On/Off", L"Abilita Riferimento", L"Non Usato", L"Non Usato", L"Non Usato", L"Reset Allarmi"},
       {true, true, false, false, false, true}},
      {0, 2, 9,
       {L"Power On/Off", L"Abilita Riferimento", L"Fine Corsa CW", L"Fine Corsa CCW", L"Non Usato", L"Reset Allarmi"},
       {true, true, true, true, false, true}},
      {1, 9, 0, {L"Non Usato", L"Non Usato", L"Fine Corsa CW", L"Fine Corsa CCW", L"Non Usato", L"Misura posizione"},
       {false, false, true, true, false, true}},
      {1, 9, 1, {L"Non Usato", L"Non Usato", L"Non Usato", L"Non Usato", L"Non Usato", L"Misura posizione"},
       {false, false, false, false, false, true}},
      {1, 9, 2, {L"Non Usato", L"Non Usato", L"Fine Corsa CW", L"Fine Corsa CCW", L"Non Usato", L"Misura posizione"},
       {false, false, true, true, false, true}},
      {1, 9, 3, {L"Non Usato", L"Posizione - Input 1", L"Fine Corsa CW", L"Fine Corsa CCW", L"Fine Corsa Home",
                 L"Misura posizione"},
       {false, true, true, true, true, true}},
      {2, 9, 9, {L"Nullo/Off", L"Nullo/Off", L"Fine Corsa CW", L"Fine Corsa CCW", L"Sensore Home", L"Nullo/Off"},
       {false, false, true, true, true, false}},
  };
  // Eight combinations of six inputs make 48 lookups; EXPECT rather than ASSERT lets one run
  // report every wrong cell.
  for (const RowCase& c : cases) {
    for (unsigned n = 0; n < 6; ++n) {
      const Vc1InputFunctionRecord& r = Vc1InputFunctionOf(c.bus, c.io, c.mdb, n);
      EXPECT_EQ(It(r), c.it[n]) << c.bus << "/" << c.io << "/" << c.mdb << " I." << n;
      EXPECT_EQ(r.Used, c.active[n]) << c.bus << "/" << c.io << "/" << c.mdb << " I." << n;
      // The colour is worked out from the record's used mark alone: black for a used input, grey
      // for an unused one.
      EXPECT_EQ(Vc1InputColour(r), c.active[n] ? 0x000000u : 0x808080u);
    }
  }
}

TEST(Vc1InputRules, TheCiA402RowNamesThePositionerInputsAndKeepsItsItalianNullInEnglish) {
  // Read straight from the table, because the lookup by control types gives bus type 2 the other
  // CANopen row, where I.1 and I.5 are "Nullo/Off" instead of position inputs.
  const Vc1InputFunctionRow& row = Vc1InputFunctionTable[kVc1InputsCanOpenPositioner];
  // The English slot really holds the Italian wording. Translating it in the table breaks this
  // check, while the row checked last does carry "Null/Off".
  EXPECT_EQ(En(*row.Input[0]), L"Nullo/Off");
  EXPECT_FALSE(row.Input[0]->Used);
  EXPECT_EQ(En(*row.Input[1]), L"Position - Input 1");
  EXPECT_EQ(En(*row.Input[4]), L"Home Switch");
  EXPECT_EQ(En(*row.Input[5]), L"Measuring position");
  // The Modbus-family page's CANopen row says it in English.
  EXPECT_EQ(En(*Vc1InputFunctionTable[kVc1InputsCanOpen].Input[0]), L"Null/Off");
}

// A control type beyond its table, or an input beyond I.5, names no row
// outside the table: the input is shown unused.
TEST(Vc1InputRules, AControlTypeBeyondItsTableGivesUnusedInputs) {
  // Each limit is tried at its first value outside: I/O type 3 after 0..2, Modbus type 4 after
  // 0..3, input 6 after I.5. 0xFFFF and 99 stand for values far outside.
  struct {
    uint16_t bus, io, mdb;
    unsigned input;
  } cases[] = {{0, 3, 0, 0}, {0, 0xFFFF, 0, 5}, {1, 0, 4, 2}, {1, 0, 0xFFFF, 5}, {0, 0, 0, 6}, {2, 0, 0, 99}};
  for (const auto& c : cases) {
    // The lookup returns a reference, so there is no null to test for: out-of-range arguments must
    // still yield a real record, the unused one.
    const Vc1InputFunctionRecord& r = Vc1InputFunctionOf(c.bus, c.io, c.mdb, c.input);
    EXPECT_EQ(It(r), L"Non Usato") << c.bus << "/" << c.io << "/" << c.mdb << " I." << c.input;
    EXPECT_FALSE(r.Used);
  }
  // Any bus control type beyond 1 takes the CANopen row.
  EXPECT_EQ(It(Vc1InputFunctionOf(7, 0, 0, 4)), L"Sensore Home");
}

TEST(Vc1InputRules, TheModbusFamilyLayoutFollowsTheControlTypes) {
  // With bus 0 the Modbus type is 3 in three rows and home stays false, so it is ignored there.
  // I/O type 5 is beyond the table yet keeps the power mode panel, with limits and reverse off.
  // The text of input 4 is Empty only beside the reverse choice and Captioned only beside the home
  // contact.
  struct Case {
    uint16_t bus, io, mdb;
    bool limits, limitFlags, power, reverse, home;
    Vc1Input4Text input4;
    bool measure;
  } cases[] = {
      {0, 0, 3, true, false, true, true, false, Vc1Input4Text::Empty, false},
      {0, 1, 3, false, false, true, false, false, Vc1Input4Text::Function, false},
      {0, 2, 3, true, false, true, false, false, Vc1Input4Text::Function, false},
      {0, 5, 0, false, false, true, false, false, Vc1Input4Text::Function, false},
      {1, 0, 0, true, true, false, false, false, Vc1Input4Text::Function, true},
      {1, 0, 1, false, false, false, false, false, Vc1Input4Text::Function, true},
      {1, 0, 2, true, true, false, false, false, Vc1Input4Text::Function, true},
      {1, 0, 3, true, true, false, false, true, Vc1Input4Text::Captioned, true},
      {2, 0, 1, false, false, false, false, false, Vc1Input4Text::Function, true},
  };
  for (const Case& c : cases) {
    const Vc1MdbInputLayoutState s = Vc1MdbInputLayoutOf(c.bus, c.io, c.mdb);
    SCOPED_TRACE(testing::Message() << c.bus << "/" << c.io << "/" << c.mdb);
    EXPECT_EQ(s.limitsSettable, c.limits);
    EXPECT_EQ(s.limitsFlagPanels, c.limitFlags);
    EXPECT_EQ(s.powerMode, c.power);
    EXPECT_EQ(s.reverse, c.reverse);
    EXPECT_EQ(s.homeContact, c.home);
    EXPECT_EQ(s.input4, c.input4);
    // Both measuring fields are checked against one column: they go on and off together, off for
    // bus 0 and on for buses 1 and 2.
    EXPECT_EQ(s.measureSettable, c.measure);
    EXPECT_EQ(s.measureData, c.measure);
  }
}

}  // namespace
