// The PROFIdrive diagnostic pages reached from their tree entries under
// Profinet control, the frame connected over USB to the simulated drive:
// each entry opens its built page, and the fault buffer the drive holds
// shows on the page opened through "Fault Buffer".
#include <vector>

#include "FieldbusFrameFixture.h"
#include "core/ByteOrder.h"
#include "core/Vc2LiveValues.h"
#include "platform/ui/Graphics.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_FaultBuf.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_PosFdBInter_stm.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_SensorFormat.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfDrv_Sensor_Ctrl.h"
#include "vc2/main/logic/PrfDrvRecords.h"

namespace {

class PrfDrvPagesFrameTest : public Vc2FieldbusFrameTest {};

std::wstring CellText(TVC2Frame_PrfDrv_FaultBuf* p, int column, int row) {
  TRecordingCanvas c(400, 100);
  p->DrawFaultCell(&c, column, row, TRect(0, 0, 120, 20));
  const auto texts = c.OfKind(CanvasOp::TextRect);
  return texts.empty() ? L"" : texts.back().text;
}

TEST_F(PrfDrvPagesFrameTest, TheDrivesFaultBufferShowsOnThePageOpenedThroughItsEntry) {
  std::vector<uint8_t> block(kPrfFaultBufferBytes, 0);
  byteorder::PutLe16(block.data(), 6);
  byteorder::PutLe16(block.data() + kPrfFaultCodesAt + 2 * 5, 0x1A2B);
  byteorder::PutLe16(block.data() + kPrfFaultNumbersAt + 2 * 5, 812);
  ASSERT_TRUE(sim_.WriteLive(kVc2LivePrfFaultBuffer, block));
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Fault Buffer"}));
  auto* page = VC2Frame_PrfDrv_FaultBuf(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_fault_counter_dat->Caption() == L"6"; }, 5000))
      << page->Panel_fault_counter_dat->Caption();
  EXPECT_EQ(CellText(page, 3, 6), L"1A2Bh");
  EXPECT_EQ(CellText(page, 2, 6), L"812");
  EXPECT_EQ(CellText(page, 0, 6), L"1");
  EXPECT_EQ(CellText(page, 1, 6), L"6");
  EXPECT_GE(sim_.ReceivedCount(CMD_READ_OBJECT), 1u);
}

TEST_F(PrfDrvPagesFrameTest, EachDiagnosticEntryOpensItsBuiltPage) {
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Pos-FeedBack Inter."}));
  EXPECT_NE(VC2Frame_PrfDrv_PosFdBInter_stm(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Pos-FeedBack Inter.", L"Controllo sensore"}));
  EXPECT_NE(VC2Frame_PrfDrv_Sensor_Ctrl(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Pos-FeedBack Inter.", L"Formato sensore"}));
  auto* format = VC2Frame_PrfDrv_SensorFormat(0);
  ASSERT_NE(format, nullptr);
  // The drive's record as the whole-image read brought it (the simulated
  // drive's image holds zeros there unless a test sets it).
  EXPECT_EQ(format->Panel_header_dat->Caption(), L"00000000h");
  sim_.SetImageU16(7908, 0x5112);
  EXPECT_TRUE(PumpUntil([&] { return format->Panel_header_dat->Caption() == L"00005112h"; }, 5000))
      << format->Panel_header_dat->Caption();
}

}  // namespace
