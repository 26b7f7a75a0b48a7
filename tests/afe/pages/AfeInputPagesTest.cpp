// The AFE terminal input set-up page and the Modbus inputs page, each
// opened from its node of the control-source subtree: conflicting
// functions cleared in order before the chosen input is written, each
// input written once, the whole level word written, codes outside the
// list selecting nothing, loading never taken for a choice, the Modbus
// page following the drive, and the offline view sending nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "afe/fieldbus/modbus/Afefrm_mdb_input.h"
#include "afe/pages/Afefrm_inout_input.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

constexpr uint32_t kIoCode0 = 162;
constexpr uint32_t kIoLevels = 184;
constexpr uint32_t kFlagsQrv = 224;
constexpr uint32_t kMdbCode0 = 2154;
constexpr uint32_t kMdbLevels = 332;

using Written = std::vector<std::pair<uint32_t, uint32_t>>;

class AfeInputPagesTest : public AfePageTest {
 protected:
  void TearDown() override {
    Afefrm_inout_input::PageDestroy(1);
    AfePageTest::TearDown();
  }
  static void SetCodes(int view, uint32_t base, const std::vector<uint16_t>& codes) {
    for (std::size_t n = 0; n < codes.size(); ++n) SetImg(view, base + 2 * static_cast<uint32_t>(n), codes[n]);
  }
  // The image, the read-back copy and the drive agree.
  void Agree(uint32_t base, const std::vector<uint16_t>& codes) {
    SetCodes(0, base, codes);
    for (std::size_t n = 0; n < codes.size(); ++n) {
      link->SetReadBackU16(base + 2 * static_cast<uint32_t>(n), codes[n]);
      link->SetDriveU16(base + 2 * static_cast<uint32_t>(n), codes[n]);
    }
  }
  TAfeFrame_inout_input* OpenIo() {
    SetSource(0);
    OpenPage(AfeIoInputNode(), Afefrm_inout_input::Unit());
    return AfeFrame_inout_input(0);
  }
  TAfeFrame_mdb_input* OpenModbus() {
    SetSource(1);
    AfeRebuildControlSubtree(0);
    OpenPage(AfeModbusInputsNode(), Afefrm_mdb_input::Unit());
    return AfeFrame_mdb_input(0);
  }
  Written Sent() {
    link->Pump();
    Written out;
    for (const FakeRequest& w : link->Writes()) out.emplace_back(w.place, w.value & 0xFFFF);
    return out;
  }
};

TEST_F(AfeInputPagesTest, PowerOnResetOnI3ClearsPowerThenResetThenWritesI3) {
  SetCodes(0, kIoCode0, {0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0});
  TAfeFrame_inout_input* p = OpenIo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_input[1]->Caption(), L" Power on");
  link->Clear();
  UiTest::SelectComboItem(p->FunctionCombos[3], 2);
  EXPECT_EQ(Sent(), (Written{{kIoCode0 + 2, 0}, {kIoCode0 + 10, 0}, {kIoCode0 + 6, 2}}));
  EXPECT_EQ(Img(0, kIoCode0 + 2), 0);
  EXPECT_EQ(Img(0, kIoCode0 + 10), 0);
  EXPECT_EQ(Img(0, kIoCode0 + 6), 2);
  EXPECT_EQ(p->FunctionCombos[1]->ItemIndex(), 0);
  EXPECT_EQ(p->FunctionCombos[5]->ItemIndex(), 0);
  EXPECT_EQ(p->Panel_input[3]->Caption(), L" Power on / Reset");
  EXPECT_EQ(p->Panel_input[1]->Caption(), L" -----");
}

TEST_F(AfeInputPagesTest, PowerOnLeavesResetAndNullOffRewritesEveryOtherZeroOnce) {
  SetCodes(0, kIoCode0, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0});
  SetImg(0, kFlagsQrv, 0x000E);  // I.8..I.10 digital
  TAfeFrame_inout_input* p = OpenIo();
  ASSERT_NE(p, nullptr);
  link->Clear();
  UiTest::SelectComboItem(p->FunctionCombos[2], 1);
  EXPECT_EQ(Sent(), (Written{{kIoCode0 + 4, 1}}));
  EXPECT_EQ(Img(0, kIoCode0 + 10), 3);

  // Five inputs hold 0 (I.1, I.3, I.4, I.6 and I.7); the others carry
  // functions. Null-Off on I.0 writes the five, then I.0.
  SetCodes(0, kIoCode0, {3, 0, 1, 0, 0, 3, 0, 0, 3, 3, 3});
  Afefrm_inout_input::PageLoad(0);
  link->Clear();
  UiTest::SelectComboItem(p->FunctionCombos[0], 0);
  EXPECT_EQ(Sent(), (Written{{kIoCode0 + 2, 0},
                             {kIoCode0 + 6, 0},
                             {kIoCode0 + 8, 0},
                             {kIoCode0 + 12, 0},
                             {kIoCode0 + 14, 0},
                             {kIoCode0 + 0, 0}}));
}

TEST_F(AfeInputPagesTest, LevelOfI10ChangesTheHighByteAndWritesTheWordOnce) {
  SetImg(0, kIoLevels, 0x00A5);
  TAfeFrame_inout_input* p = OpenIo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ComboBox_input_polarity[0]->ItemIndex(), 1);
  EXPECT_EQ(p->ComboBox_input_polarity[1]->ItemIndex(), 0);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_input_polarity[10], 1);
  EXPECT_EQ(Img(0, kIoLevels), 0x04A5);
  EXPECT_EQ(Sent(), (Written{{kIoLevels, 0x04A5}}));
}

// A code the list does not offer (from the drive or a file) selects no
// item, is named "-----" in grey and is neither corrected nor written;
// loading the page sets every combo without running a change handler.
TEST_F(AfeInputPagesTest, CodesOutsideTheListSelectNothingAndLoadingWritesNothing) {
  SetCodes(0, kIoCode0, {7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  TAfeFrame_inout_input* p = OpenIo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->FunctionCombos[0]->ItemIndex(), -1);
  EXPECT_EQ(p->Panel_input[0]->Caption(), L" -----");
  EXPECT_EQ(p->Panel_input[0]->Font->Color, static_cast<TColor>(kAfeInputColourGrey));
  EXPECT_EQ(p->FunctionCombos[0]->Items->GetCount(), 4);
  link->Clear();
  SetCodes(0, kIoCode0, {2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0});
  SetImg(0, kIoLevels, 0x07FF);
  SetImg(0, kFlagsQrv, 0x000E);
  Afefrm_inout_input::PageLoad(0);
  Afefrm_inout_input::PageTexts(0);
  EXPECT_EQ(p->FunctionCombos[0]->ItemIndex(), 2);
  EXPECT_EQ(p->ComboBox_set_input_an[2]->ItemIndex(), 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Img(0, kIoCode0), 2);
}

TEST_F(AfeInputPagesTest, AnalogUseOfAn2NamesI9AndKeepsItsCode) {
  SetCodes(0, kIoCode0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0});
  SetImg(0, kFlagsQrv, 0x0100);
  TAfeFrame_inout_input* p = OpenIo();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_input[9]->Caption(), L"In. Analogico 2");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_set_input_an[1], 1);
  EXPECT_EQ(Img(0, kFlagsQrv), 0x0104);
  EXPECT_EQ(p->Panel_input[9]->Caption(), L" Reset Allarmi");
  EXPECT_EQ(Sent(), (Written{{kFlagsQrv, 0x0104}}));
  UiTest::SelectComboItem(p->ComboBox_set_input_an[1], 0);
  EXPECT_EQ(p->Panel_input[9]->Caption(), L"In. Analogico 2");
  EXPECT_EQ(Img(0, kIoCode0 + 18), 3);
}

TEST_F(AfeInputPagesTest, OfflineViewEditsImage1AndSendsNothing) {
  SetCodes(1, kIoCode0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  SetCodes(0, kIoCode0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Afefrm_inout_input::PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_inout_input* p = AfeFrame_inout_input(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_digital_inputs_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_adc_dat[0]->Caption(), L"-----");
  link->Clear();
  UiTest::SelectComboItem(p->FunctionCombos[4], 2);
  EXPECT_EQ(Img(1, kIoCode0), 0);
  EXPECT_EQ(Img(1, kIoCode0 + 8), 2);
  EXPECT_EQ(Img(0, kIoCode0 + 8), 0);
  EXPECT_TRUE(Sent().empty());
}

// Under I/O control the converters and the input word have no key the
// drive knows: they are not read by list but follow the drive's status
// record, drawn only when they change.
TEST_F(AfeInputPagesTest, MonitorFollowsTheStatusRecordWhereTheBusGivesNoKey) {
  TAfeFrame_inout_input* p = OpenIo();
  ASSERT_NE(p, nullptr);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    const int16_t adc1 = -1234;
    const uint16_t inputs = 0x0201;
    std::memcpy(_AFE._AfeApp.Status.Bytes + 32, &adc1, 2);
    std::memcpy(_AFE._AfeApp.Status.Bytes + 28, &inputs, 2);
  }
  for (int i = 0; i < 6; ++i) {
    Tick(Afefrm_inout_input::Unit(), 20);
    link->Pump();
  }
  EXPECT_EQ(p->Panel_adc_dat[0]->Caption(), L"-1234");
  EXPECT_EQ(p->Panel_digital_inputs_dat->Caption(), L"0201h");
  for (const FakeRequest& r : link->ReadLists()) EXPECT_EQ(r.entries, 0) << "no item of ours on the wire";
}

TEST_F(AfeInputPagesTest, ModbusPowerOnForI4ClearsPowerResetOnI2ThenWritesI4) {
  Agree(kMdbCode0, {0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0});
  TAfeFrame_mdb_input* p = OpenModbus();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_input[2]->Caption(), L" Power/Reset");
  EXPECT_EQ(p->Panel_flgx_set_input_an[0]->Caption(), L"0000h");
  const uint8_t status2 = _AFE._AfeApp.Status.Bytes[2];
  AfeFrameMain->StatusShown.Bytes[2] = status2;
  link->Clear();
  UiTest::SelectComboItem(p->FunctionCombos[4], 1);
  // Fault reset (I.1) stays beside Power On.
  EXPECT_EQ(Sent(), (Written{{kMdbCode0 + 4, 0}, {kMdbCode0 + 8, 1}}));
  EXPECT_EQ(Img(0, kMdbCode0 + 2), 2);
  EXPECT_EQ(p->Panel_input[4]->Caption(), L" Potenza On/Off");
  EXPECT_EQ(AfeFrameMain->StatusShown.Bytes[2], static_cast<uint8_t>(~status2));
}

TEST_F(AfeInputPagesTest, ModbusPageFollowsTheDriveAndNamesTheLevelWordsAddress) {
  SetCodes(0, kMdbCode0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int n = 0; n < 11; ++n) link->SetDriveU16(kMdbCode0 + 2 * n, 0);
  link->SetDriveU16(kMdbLevels, 0);
  link->SetDriveU16(kFlagsQrv, 0);
  TAfeFrame_mdb_input* p = OpenModbus();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->Panel_input_polarity[10]->Hint().find(L" (Bit 10)"), std::wstring::npos);
  EXPECT_EQ(p->Panel_input_polarity[10]->Hint().rfind(L"Indirizzo ModBus: ", 0), 0u);
  for (int i = 0; i < 6; ++i) {
    Tick(Afefrm_mdb_input::Unit(), 20);
    link->Pump();
  }
  link->Clear();
  link->SetDriveU16(kMdbCode0 + 6, 3);
  link->SetDriveU16(kMdbLevels, 0x0402);
  link->SetDriveU16(kFlagsQrv, 0x0002);
  for (int i = 0; i < 12; ++i) {
    Tick(Afefrm_mdb_input::Unit(), 20);
    link->Pump();
  }
  EXPECT_EQ(Img(0, kMdbCode0 + 6), 3);
  EXPECT_EQ(p->FunctionCombos[3]->ItemIndex(), 3);
  EXPECT_EQ(p->Panel_input[3]->Caption(), L" Power/Reset");
  EXPECT_EQ(p->ComboBox_input_polarity[10]->ItemIndex(), 1);
  EXPECT_EQ(p->ComboBox_input_polarity[1]->ItemIndex(), 1);
  EXPECT_EQ(p->ComboBox_set_input_an[0]->ItemIndex(), 1);
  EXPECT_EQ(p->Panel_flgx_set_input_an[2]->Caption(), L"0002h");
  EXPECT_TRUE(link->Writes().empty());
  ASSERT_FALSE(link->ReadLists().empty());
  // The monitor's four items have no Modbus key the drive knows.
  EXPECT_EQ(link->ReadLists().back().entries, 13);
}

}  // namespace
