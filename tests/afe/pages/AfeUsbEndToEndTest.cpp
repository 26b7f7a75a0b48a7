// The braking-resistor page end to end: the main form switched to the AFE
// line, the simulated AFE plugged into the USB layer and connected, the
// page opened from its tree node. The frame's own connect button starts
// the link and its first-read work grants the edit rights. The page shows
// the drive's 364, and a typed value reaches the drive's image. The suite
// runs once more with the simulated AFE knowing only the keys a real one
// knows (KnownKeys.*).
#include <gtest/gtest.h>

#include <functional>

#include "afe/fieldbus/canopen/Afefrm_Ecat_bus.h"
#include "afe/pages/Afefrm_field_bus.h"
#include "afe/pages/Afefrm_mem_alarm.h"
#include "afe/pages/Afefrm_resistenza_fren.h"
#include "afe/pages/Afefrm_taglia_power.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"

namespace {

using AfeUsbEndToEnd = AfeUsbFrameTest;

TEST_F(AfeUsbEndToEnd, TheBrakingPageShowsTheDrivesValueAndSendsATypedOne) {
  sim_.SetImageU16(AfeFields::kBrakingResistor.offset, 4321);
  ASSERT_TRUE(StartConnected());
  Settings.DriveOptions = 0;
  // The frame composed the rights: firmware compatible, the tool in control.
  EXPECT_EQ(_VxCm.EditRightsWord & 0x09, 0x09);

  Open(AfeBrakingResistorNode());
  TAfeFrame_resistenza_fren* p = AfeFrame_resistenza_fren(0);
  ASSERT_NE(p, nullptr);
  auto* editor = static_cast<PageEditorT<uint16_t>*>(p->Editors().at(0).get())->Memo();
  EXPECT_EQ(std::wstring(editor->Memo->Text()), L"4321");
  // The page polls its list over the link while shown.
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(20);
    return !sim_.Received(CMD_READ_LIST).empty();
  }));

  UiTest::TypeText(editor->Memo, L"120");
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(5);
    return SimU16(AfeFields::kBrakingResistor.offset) == 120;
  })) << "the drive holds "
      << SimU16(AfeFields::kBrakingResistor.offset);
}

// The reserved drive size page, its node shown because the program was
// started with the "-Y" switch: the drive's size is marked, and a size
// applied with Enter reaches the drive's image with its over-temperature
// threshold.
TEST_F(AfeUsbEndToEnd, ASizeAppliedWithEnterReachesTheDrive) {
  _VxCm.CommandLine = L"-Y";
  sim_.SetImageU8(AfeFields::kCurrentSize.offset, 5);
  sim_.SetImageU16(AfeFields::kVoltageSize.offset, 0x0002);  // 460 V class
  sim_.SetImageU16(AfeFields::kOverTemperatureAlarm.offset, 111);
  ASSERT_TRUE(StartConnected());
  Settings.DriveOptions = 0;
  ASSERT_TRUE(_VxCm.ServiceModeFlags & 0x01);

  Open(AfeReservedSetupNode());
  TAfeFrame_taglia_power* p = AfeFrame_taglia_power(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"20-40A ");
  UiTest::ClickCell(p->StringGrid_taglia_corrente, 2, 1);
  UiTest::PressChar(p->StringGrid_taglia_corrente, L'\r');
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(5);
    return sim_.ReadImage(AfeFields::kCurrentSize.offset, 1) == std::vector<uint8_t>{0} &&
           SimU16(AfeFields::kOverTemperatureAlarm.offset) == 750;
  })) << "the drive holds size "
      << int(sim_.ReadImage(AfeFields::kCurrentSize.offset, 1).at(0)) << " and "
      << SimU16(AfeFields::kOverTemperatureAlarm.offset);
}

// The field bus page end to end: the bus chosen on the live AFE goes out as
// the flags word alone; the simulated AFE takes its ControlSource from the
// flags and its CAN board, the frame sees the new source in its poll, reads
// the image again and then rebuilds the tree's bus folder.
TEST_F(AfeUsbEndToEnd, ABusChosenOnTheFieldBusPageRebuildsTheFolderOnceTheAfeReportsIt) {
  sim_.SetFieldbusBoard(1);
  sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x0002);
  sim_.SetImageU16(AfeFields::kControlSource.offset, 0);
  ASSERT_TRUE(StartConnected());
  Settings.DriveOptions = 0;

  Open(AfeFieldBusNode());
  TAfeFrame_field_bus* p = AfeFrame_field_bus(0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->ComboBox_bus_control_type->Items->GetCount(), 3);
  EXPECT_EQ(p->ComboBox_bus_control_type->ItemIndex(), 0);
  const PageNode* canopenFolder = AfeControlPageList(2)[0];
  ASSERT_NE(canopenFolder, nullptr);
  ASSERT_EQ(AfeFindTreeNode(Tree(), canopenFolder), nullptr);

  UiTest::SelectComboItem(p->ComboBox_bus_control_type, 2);
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(5);
    return SimU16(AfeFields::kFieldbusFlags.offset) == 0x001A;
  })) << "the drive holds "
      << std::hex << SimU16(AfeFields::kFieldbusFlags.offset);
  // The tool never wrote the source: the AFE derived it.
  EXPECT_EQ(SimU16(AfeFields::kControlSource.offset), 2);
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(5);
    return _VxCm._DrvAfeCm.ControlSource[0] == kBusCanOpen && AfeFindTreeNode(Tree(), canopenFolder) != nullptr;
  })) << "ControlSource "
      << _VxCm._DrvAfeCm.ControlSource[0];
  // The page is still the one shown, and shows the bus the AFE runs.
  ASSERT_NE(AfeFrame_field_bus(0), nullptr);
  EXPECT_EQ(AfeFrame_field_bus(0)->ComboBox_bus_control_type->ItemIndex(), 2);
  EXPECT_EQ(AfeFrame_field_bus(0)->PageControl_filed_bus->ActivePage(), AfeFrame_field_bus(0)->TabSheet_CanOpen);
}

// The alarm memory page opened from its tree node shows the AFE's log,
// newest first, follows a new entry through its 200 ms reads and, in
// service mode, clears the record: the cleared log comes back with the next
// read.
TEST_F(AfeUsbEndToEnd, TheAlarmMemoryShowsTheAfesLogNewestFirstAndClearsIt) {
  _VxCm.CommandLine = L"-Y";
  // Index 2: entry 0 oldest, entry 2 newest.
  sim_.WriteImage(4, {2, 0x81, 0x0C, 0x85});
  ASSERT_TRUE(StartConnected());
  Settings.UiLanguage = 1;
  Open(AfeAlarmMemoryNode());
  TAfeFrame_mem_alarm* p = AfeFrame_mem_alarm(0);
  ASSERT_NE(p, nullptr);
  auto row = [&](int r, int col) {
    uint8_t block[kAlarmLogSize];
    p->Block(block);
    return std::wstring(AlarmLogCellOf(kAfeAlarmMemoryLine, col, r, block, p->ShowsLive()).Text);
  };
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(20);
    return row(1, 1) == L"Fault Voltage";
  })) << WideToUtf8(row(1, 1));
  EXPECT_EQ(row(1, 2), L"FA - [05]");
  EXPECT_EQ(row(2, 1), L"Undervoltage");
  EXPECT_EQ(row(2, 2), L"F  - [12]");
  EXPECT_EQ(row(3, 2), L"FA - [01]");
  EXPECT_EQ(row(4, 2), L"-----");

  // A new warning at entry 3 becomes row 1.
  sim_.WriteImage(4, {3});
  sim_.WriteImage(8, {0x0F});
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(20);
    return row(1, 1) == L"WR-I2t Drive";
  }));
  EXPECT_EQ(row(2, 1), L"Fault Voltage");

  ASSERT_TRUE(p->BitBtn_canc_mem_alarm->Visible());
  UiTest::Click(p->BitBtn_canc_mem_alarm);
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(20);
    return row(1, 1) == L"-----" && sim_.ReadImage(5, 1) == std::vector<uint8_t>{0};
  }));
}

}  // namespace

// The EtherCAT bus state page end to end: the simulated AFE commanded over
// EtherCAT (ControlSource 3) mirrors its slave controller's AL Status; the
// frame shows the EtherCAT list after connecting, the page is opened from
// its node and follows the drive's AL Status from Pre-Operational to
// Operational at the next poll.
TEST_F(AfeUsbEndToEnd, TheEtherCatBusPageFollowsTheDrivesAlStatus) {
  sim_.SetImageU16(94, 3);
  ASSERT_TRUE(sim_.WriteLive(AfeFields::kALStatus.offset, {0x02}));
  ASSERT_TRUE(sim_.WriteLive(AfeFields::kALStatusCode.offset, {0x1B, 0x00}));
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([] { return _VxCm._DrvAfeCm.ControlSource[0] == kBusEtherCat; }));
  AfeRebuildControlSubtree(0);
  Open(AfeEcatBusNode());
  TAfeFrame_Ecat_bus* p = AfeFrame_Ecat_bus(0);
  ASSERT_NE(p, nullptr);
  // The code's text shows that the drive's registers came in (an AL
  // Status of 0 would read Pre-Operational too).
  EXPECT_TRUE(Pump([&] { return std::wstring(p->Panel_AlStatusCode2_dat->Caption()) == L"Sync manager watchdog"; }))
      << std::wstring(p->Panel_AlStatusCode2_dat->Caption());
  EXPECT_EQ(std::wstring(p->Panel_AlStatus_dat->Caption()), L"02h");
  EXPECT_EQ(std::wstring(p->Panel_state_machine_dat->Caption()), L"Pre-Operational");
  EXPECT_EQ(p->DiagramState, 1);

  ASSERT_TRUE(sim_.WriteLive(AfeFields::kALStatus.offset, {0x08}));
  EXPECT_TRUE(Pump([&] { return std::wstring(p->Panel_state_machine_dat->Caption()) == L"Operational"; }));
  EXPECT_EQ(std::wstring(p->Panel_AlStatus_dat->Caption()), L"08h");
  EXPECT_EQ(p->DiagramState, 3);
  EXPECT_TRUE(p->DiagramActive);
}
