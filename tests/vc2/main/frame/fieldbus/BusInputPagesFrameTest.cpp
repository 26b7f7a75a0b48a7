// The inputs pages opened from their tree entries with the frame connected
// over USB to the simulated drive: the functions chosen land in the drive's
// image in the order of the rules, and a Profibus level reaches the drive's setting word.
#include "FieldbusFrameFixture.h"
#include "links/LinkMessage.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_input.h"

namespace {

// The image offsets the drive was written at, in order: CMD_WRITE_VAR by
// its key (resolved as the drive resolves it) or CMD_WRITE_BLOCK by offset.
std::vector<uint32_t> WrittenOffsets(const TSimVc2Drive& sim) {
  std::vector<uint32_t> out;
  for (const SimVc2Message& m : sim.Received()) {
    if (m.command == CMD_WRITE_VAR && m.bytes.size() >= 10) {
      TSimVc2Drive::VarRef ref;
      const uint16_t key = static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8);
      if (sim.ResolveVariable(m.bytes[5] & 7, key, m.bytes[4], ref) && !ref.live) out.push_back(ref.offset);
    } else if (m.command == CMD_WRITE_BLOCK && m.bytes.size() >= 7) {
      out.push_back(static_cast<uint32_t>(m.bytes[2] << 8 | m.bytes[3]));
    }
  }
  return out;
}

class BusInputPagesFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(BusInputPagesFrameTest, ModbusInputFunctionAndClearedInputsLandInTheDriveInRuleOrder) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(6414, 4);  // I.0 "Power/Operat."
  sim_.SetImageU16(6424, 1);  // I.5 "Switch On"
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: functions may be chosen
  ASSERT_TRUE(StartFieldbus(1));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"ModBus", L"Ingressi"}));
  TVC2Frame_mdb_input* page = VC2Frame_mdb_input(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->FunctionCombos[0]->ItemIndex(), 4);
  ASSERT_TRUE(page->FunctionCombos[3]->Enabled());
  sim_.ClearLog();
  UiTest::SelectComboItem(page->FunctionCombos[3], 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(6420) == 1; }, 5000));
  EXPECT_EQ(sim_.ImageU16(6424), 0);
  EXPECT_EQ(sim_.ImageU16(6414), 0);
  EXPECT_EQ(WrittenOffsets(sim_), (std::vector<uint32_t>{6424, 6414, 6420}));

  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
