// The remote-control bands of the VC2 main frame: texts and band choice for
// the drive's control source, the down states set from the command words,
// and what each button sends to the drive.
#include <mutex>

#include "FrameFixture.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "tests/support/LinkStates.h"
#include "tests/support/QueuedSends.h"
#include "vc2/main/logic/Vc2BusControl.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/main/logic/Vc2RemoteRules.h"

namespace {

using namespace queuedsends;

// The fixture starts the frame as if the user had already taken remote control, and each test then
// calls the layout, refresh or click path directly. Results are read from three places: the
// buttons, the command words held by the tool, and the queue of messages that have not yet gone to
// the drive.
class RemoteToolbarsTest : public Vc2FrameTest {
 protected:
  // Opens the frame for control source cs and operating mode. Both timers are stopped first, so
  // that no tick changes buttons or queues messages between a test's action and its checks. The
  // queue is emptied last, because the set-up steps before it may have queued requests of their
  // own.
  TVC2FrameMain* Open(uint16_t cs, int8_t mode = 0) {
    Start(1, 2);
    Frame()->Timer_com->Enabled = false;
    Frame()->Timer_ctrl->Enabled = false;
    LinkInNormalCom();
    _VxCm._DrvAfeCm.ControlSource[0] = cs;
    _VxCm.BusControlState = 0x10;  // the tool commands the drive
    SetMode(mode);
    Frame()->SpeedButton_bus_remote->Enabled = true;
    Frame()->SpeedButton_bus_remote->Down = true;
    DrvClearQueue();
    return Frame();
  }
  // Empties the queue before the base class takes the frame down, so that requests a test left
  // unsent do not reach the next test.
  void TearDown() override {
    DrvClearQueue();
    Vc2FrameTest::TearDown();
  }
  // Modes may be negative and are kept as a two's complement byte: -30 is stored as 0xE2, -6 as
  // 0xFA. The image lock guards the status, which other code reads too.
  static void SetMode(int8_t mode) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Byte3 = static_cast<uint8_t>(mode);
  }
  static void Put16(uint32_t off, uint16_t v, int image = 0) {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    ImgPutU16(_VC2.DriveImage[image], off, v);
  }
  // Gives the word exactly the value v: the bits of v are the set mask and their complement the
  // clear mask, so no old bit survives. For 0x010F the clear mask is 0xFEF0. With false as the
  // last argument nothing is queued, and tests rely on this when they compare Queued() straight
  // after a click.
  static void Word(Vc2CmdWord w, uint16_t v) { Vc2ChangeCommandWord(w, v, static_cast<uint16_t>(~v), false); }
  // A user click on an enabled button.
  static void Click(TSpeedButton* b) {
    // Enabling first makes the click work even if the band was never laid out or its buttons are
    // disabled, so click tests need no layout call.
    b->Enabled = true;
    b->UserClick();
  }
  static std::wstring Text(TControl* c) { return c->Caption(); }
};

// The ordinal counts the inputs that carry the selector function, in input order, and is not the
// input number: I.2, I.4 and I.5 become 0, 1 and 2 although I.3 lies between them.
TEST_F(RemoteToolbarsTest, IoBandShowsSelectorInputsWithOrdinals) {
  TVC2FrameMain* f = Open(0);
  // Speed control with preset references: a class in which code 14 is valid.
  Put16(kVc2OffSpeedRefType, 3);
  for (unsigned n : {2u, 4u, 5u}) Put16(Vc2InputFields[n].Digital, 14);
  f->LayoutRemoteToolbars();
  EXPECT_EQ(Text(f->SpeedButton_io_I2), L"[I.2]Sel/St: B0/I0");
  EXPECT_EQ(Text(f->SpeedButton_io_I4), L"[I.4]Sel/St: B1/I1");
  EXPECT_EQ(Text(f->SpeedButton_io_I5), L"[I.5]Sel/St: B2/I2");
  EXPECT_EQ(std::wstring(f->SpeedButton_io_I5->Hint()), L"[I.5] Selez./Start: B2/I2");  // Italian UI
  EXPECT_TRUE(f->ToolBar_io_power_operational->Visible());
  EXPECT_FALSE(f->ToolBar_bus_power_operational->Visible());
  EXPECT_TRUE(f->SpeedButton_io_I10->Visible());  // model 2
}

// With source 1, function 5 on an input's Modbus field joins power, operation and reset in the
// power button, whose caption then names the input. The two buttons it replaces disappear, while
// halt stays.
TEST_F(RemoteToolbarsTest, ModbusCombinedPowerFunctionHidesOperationAndReset) {
  TVC2FrameMain* f = Open(1, 1);
  Put16(Vc2InputFields[3].Modbus, 5);
  f->LayoutRemoteToolbars();
  EXPECT_EQ(Text(f->SpeedButton_bus_power), L"[I.3]Pw/Op/Res");
  EXPECT_FALSE(f->SpeedButton_bus_operative->Visible());
  EXPECT_FALSE(f->BitBtn_bus_reset_alarm->Visible());
  EXPECT_TRUE(f->SpeedButton_bus_halt->Visible());
  EXPECT_TRUE(f->ToolBar_bus_power_operational->Visible());
  // Without the function the four plain buttons come back.
  Put16(Vc2InputFields[3].Modbus, 0);
  // The layout reads the functions from the drive image when it is called, so it must run again
  // after a change, and it must also show again what an earlier run hid.
  f->LayoutRemoteToolbars();
  EXPECT_TRUE(f->SpeedButton_bus_operative->Visible());
  EXPECT_TRUE(f->BitBtn_bus_reset_alarm->Visible());
}

TEST_F(RemoteToolbarsTest, ModbusPositionBandPacksItsSubModeButtons) {
  TVC2FrameMain* f = Open(1, 3);
  Put16(6404, 3);
  Put16(kVc2OffPosManagement, 3);
  f->LayoutRemoteToolbars();
  ASSERT_TRUE(f->ToolBar_mdb_pos->Visible());
  std::vector<std::wstring> shown;
  std::vector<TSpeedButton*> order;
  // Walks the band in child order and keeps the visible speed buttons, so the comparison below
  // checks both which buttons are shown and their sequence.
  for (int i = 0; i < f->ToolBar_mdb_pos->ControlCount(); ++i) {
    auto* b = dynamic_cast<TSpeedButton*>(f->ToolBar_mdb_pos->GetControls(i));
    if (b && b->Visible()) order.push_back(b);
  }
  const std::vector<TSpeedButton*> expected = {f->SpeedButton_mdb_pos_start_quota, f->SpeedButton_mdb_pos_reset_index,
                                               f->SpeedButton_mdb_pos_jog_piu,     f->SpeedButton_mdb_pos_jog_meno,
                                               f->SpeedButton_mdb_pos_jog_analog,  f->SpeedButton_mdb_pos_set_home};
  EXPECT_EQ(order, expected);
  // Strictly rising left edges show that no two visible buttons start at the same place.
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_GT(order[i]->Left(), order[i - 1]->Left());
  EXPECT_TRUE(order[0]->Enabled());
  // No drive answering: the band's buttons are disabled.
  LinkFlagClear(0, LF0_LINK_UP);
  // Clearing the link flag changes no button by itself; the next call of ShowRemoteToolbars
  // applies it.
  f->ShowRemoteToolbars(0);
  EXPECT_FALSE(f->SpeedButton_mdb_pos_start_quota->Enabled());
}

TEST_F(RemoteToolbarsTest, ProfinetVelocityBandNeedsTelegram120) {
  TVC2FrameMain* f = Open(4, 1);
  // The telegram number is taken from image 4, not from image 0 where the other tests write.
  // Telegram 1 keeps the velocity band hidden, and 120 further down shows it.
  Put16(7334, 1, 4);
  f->ShowRemoteToolbars(1);
  EXPECT_FALSE(f->ToolBar_prfnet_vel->Visible());
  EXPECT_EQ(Text(f->SpeedButton_bus_halt), L"Quick S.");
  EXPECT_TRUE(f->SpeedButton_prf_no_coast_stop->Visible());
  Put16(7334, 120, 4);
  f->ShowRemoteToolbars(1);
  EXPECT_TRUE(f->ToolBar_prfnet_vel->Visible());
  // The band may touch the right edge of the power band but must not overlap it.
  EXPECT_GE(f->ToolBar_prfnet_vel->Left(),
            f->ToolBar_bus_power_operational->Left() + f->ToolBar_bus_power_operational->Width());
}

TEST_F(RemoteToolbarsTest, CustomerAxisBandReplacesThePowerBandOnCanOpenOnly) {
  TVC2FrameMain* f = Open(2, -30);
  // The customer mode is put into the drive image as well as into the status byte that Open has
  // set, again as a signed byte.
  _VC2.DriveImage[0][7128] = static_cast<uint8_t>(-30);
  f->ShowRemoteToolbars(1);
  EXPECT_TRUE(f->ToolBar_can_pos_custom->Visible());
  EXPECT_FALSE(f->ToolBar_bus_power_operational->Visible());
  // Mode and image stay as they are and the source alone changes, so the swap of the two bands can
  // come from nothing else.
  _VxCm._DrvAfeCm.ControlSource[0] = 3;
  f->ShowRemoteToolbars(1);
  EXPECT_FALSE(f->ToolBar_can_pos_custom->Visible());
  EXPECT_TRUE(f->ToolBar_bus_power_operational->Visible());
}

TEST_F(RemoteToolbarsTest, LeavingRemoteControlReleasesModeButtonsButHomingAndSpeed) {
  TVC2FrameMain* f = Open(2, 1);
  // The buttons are put down directly, without a click, so no command is sent. The first must come
  // up when remote control ends; the homing and speed buttons must stay down.
  f->SpeedButton_can_pos_start_quota->Down = true;
  f->SpeedButton_can_hp_start->Down = true;
  f->SpeedButton_mdb_vel_BitSel0->Down = true;
  // Clears bit 4, which marks that the tool commands the drive, together with the request bits.
  _VxCm.BusControlState = 0;
  f->ShowRemoteToolbars(0);
  EXPECT_FALSE(f->ToolBar_can_pos->Visible());
  EXPECT_FALSE(f->SpeedButton_can_pos_start_quota->Down());
  EXPECT_TRUE(f->SpeedButton_can_hp_start->Down());
  EXPECT_TRUE(f->SpeedButton_mdb_vel_BitSel0->Down());
}

// The refresh drops the four low bits of the control word and keeps the rest, so 0x010F becomes
// 0x0100. The button states come from BusControlState: 0x13 has bit 0 for power and bit 1 for
// operation set, and the clear bit 3 shows as halt pressed.
TEST_F(RemoteToolbarsTest, RefreshClearsTheLowCiA402BitsAndWritesThem) {
  TVC2FrameMain* f = Open(2, 1);
  Word(Vc2CmdWord::CiA402, 0x010F);
  _VxCm.VirtualInputWord = 0x0405;
  _VxCm.BusControlState = 0x13;
  f->RefreshRemoteButtons();
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::CiA402), 0x0100);
  // The virtual inputs go out first, unchanged, and the control word follows.
  EXPECT_EQ(Queued(), (std::vector<Sent>{Proc(4, 0x0405), Write(0x0100)}));
  EXPECT_TRUE(f->SpeedButton_bus_halt->Down());
  EXPECT_TRUE(f->SpeedButton_bus_power->Down());
  EXPECT_TRUE(f->SpeedButton_bus_operative->Down());
  // 0x0405 has bits 0, 2 and 10 set, and bit n of the word belongs to input button n.
  for (unsigned n = 0; n < 11; ++n) EXPECT_EQ(f->InputButtons[n]->Down(), n == 0 || n == 2 || n == 10) << n;
}

TEST_F(RemoteToolbarsTest, RemoteButtonClearsRequestsAndTheWord) {
  TVC2FrameMain* f = Open(2, 1);
  Word(Vc2CmdWord::CiA402, 0x000F);
  _VxCm.BusControlState = 0x13;
  // A click toggles the button, so it has to be up before the click for it to go down.
  f->SpeedButton_bus_remote->Down = false;
  Click(f->SpeedButton_bus_remote);  // goes down
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::CiA402), 0x0000);
  // Just the last message is compared, as the click may queue others before it; what counts is
  // that the cleared word is the final one.
  EXPECT_EQ(Queued().back(), Write(0x0000));
  EXPECT_FALSE(f->SpeedButton_bus_power->Down());
  EXPECT_FALSE(f->SpeedButton_bus_operative->Down());
  EXPECT_EQ(_VxCm.BusControlState & 0x0F, 0);
}

TEST_F(RemoteToolbarsTest, SyncSetsCanOpenButtonsFromTheWord) {
  TVC2FrameMain* f = Open(2, 2);
  _VC2.DriveImage[0][7128] = 2;
  // 0x0050 has bits 4 and 6 set and bit 5 clear, so the outer two of the three ramp buttons go
  // down and the lock button stays up.
  Word(Vc2CmdWord::CiA402, 0x0050);
  f->SyncCanOpenButtons();
  EXPECT_TRUE(f->SpeedButton_can_vel_mode_RFG_on_off->Down());
  EXPECT_FALSE(f->SpeedButton_can_vel_mode_lock_on_off->Down());
  EXPECT_TRUE(f->SpeedButton_can_vel_mode_Ref_on_off->Down());
}

TEST_F(RemoteToolbarsTest, CanOpenButtonsWriteTheirBitOnce) {
  TVC2FrameMain* f = Open(2, 1);
  Word(Vc2CmdWord::CiA402, 0x000F);
  // The relative button is set without a click and so sends nothing. The start click then reads
  // its state and puts both bits in one write: 0x000F with 0x0010 and 0x0040 gives 0x005F.
  f->SpeedButton_can_pos_ass_rel->Down = true;
  Click(f->SpeedButton_can_pos_start_quota);
  EXPECT_EQ(Queued(), std::vector<Sent>{Write(0x005F)});
  DrvClearQueue();
  Click(f->SpeedButton_can_grbx_sfasa);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::CiA402) & 0x0200, 0x0200);
  Click(f->SpeedButton_can_grbx_sfasa);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::CiA402) & 0x0200, 0);
}

TEST_F(RemoteToolbarsTest, ModbusJogPartnersReleaseEachOther) {
  TVC2FrameMain* f = Open(1, 3);
  // Function 13 on I.2 moves jog plus from the Modbus word to virtual input bit 2, which is
  // 0x0004. Jog minus has no input assigned and keeps bit 5 of the word, 0x0020, so the two
  // partners travel in different messages.
  Put16(Vc2InputFields[2].Modbus, 13);
  Word(Vc2CmdWord::Modbus, 0);
  _VxCm.VirtualInputWord = 0;
  Click(f->SpeedButton_mdb_pos_jog_piu);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0004);
  EXPECT_EQ(Queued(), std::vector<Sent>{Proc(4, 0x0004)});
  DrvClearQueue();
  Click(f->SpeedButton_mdb_pos_jog_meno);
  EXPECT_FALSE(f->SpeedButton_mdb_pos_jog_piu->Down());
  EXPECT_EQ(_VxCm.VirtualInputWord, 0);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), 0x0020);
  // The release of the partner goes out before the new command.
  EXPECT_EQ(Queued(), (std::vector<Sent>{Proc(4, 0x0000), Write(0x0020)}));
}

// Here both buttons live in the Modbus word, so the take-over clears bit 5 and sets bit 14, and
// 0x0020 becomes 0x4000.
TEST_F(RemoteToolbarsTest, AnalogJogTakesOverFromJogMinusOfItsGroup) {
  TVC2FrameMain* f = Open(1, 3);
  Word(Vc2CmdWord::Modbus, 0);
  Click(f->SpeedButton_mdb_pos_jog_meno);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), 0x0020);
  Click(f->SpeedButton_mdb_pos_jog_analog);
  EXPECT_FALSE(f->SpeedButton_mdb_pos_jog_meno->Down());
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), 0x4000);
}

TEST_F(RemoteToolbarsTest, EtherNetIpUsesTheFixedWordBits) {
  TVC2FrameMain* f = Open(6, 3);
  Put16(Vc2InputFields[2].Modbus, 11);  // ignored off Modbus control
  Word(Vc2CmdWord::Modbus, 0);
  Click(f->SpeedButton_mdb_pos_ass_relativ);
  EXPECT_EQ(Queued(), std::vector<Sent>{Write(0x0100)});
  DrvClearQueue();
  Click(f->SpeedButton_mdb_pos_jog_analog);
  // The relative bit 0x0100 from the first click is kept and 0x4000 is added to it.
  EXPECT_EQ(Queued(), std::vector<Sent>{Write(0x4100)});
  // Electric axis: no partner release on EtherNet/IP.
  Word(Vc2CmdWord::Modbus, 0);
  Click(f->SpeedButton_mdb_grbx_jog_meno);
  Click(f->SpeedButton_mdb_grbx_jog_piu);
  EXPECT_TRUE(f->SpeedButton_mdb_grbx_jog_meno->Down());
  // Bits 10 and 11 stand together, because the second jog click leaves the first button down.
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), 0x0C00);
}

// One message carries the state of all virtual inputs, so a click must change its own bit and keep
// the others: 0x0001 with bit 3 added is 0x0009, and the second click restores 0x0001.
TEST_F(RemoteToolbarsTest, VirtualInputButtonSendsTheWholeWord) {
  TVC2FrameMain* f = Open(0);
  _VxCm.VirtualInputWord = 0x0001;
  Click(f->SpeedButton_io_I3);
  EXPECT_EQ(Queued(), std::vector<Sent>{Proc(4, 0x0009)});
  Click(f->SpeedButton_io_I3);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0001);
}

TEST_F(RemoteToolbarsTest, ProfidriveBands) {
  TVC2FrameMain* f = Open(4, -6);
  Word(Vc2CmdWord::Profidrive, 0);
  Click(f->SpeedButton_mdb_grbx_set_home);
  // Bit 13 is the button's own; bit 10, control by PLC, is set along with it.
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x2400);

  // Positioner "St.Q.": selection index first, then the word.
  Word(Vc2CmdWord::Profidrive, 0);
  Put16(kVc2OffSelectionIndex, 0x0003);
  DrvClearQueue();
  // The index must reach the drive before the start bit that makes use of it. The word gets bits
  // 4, 5 and 6, and the first two show as the two buttons checked below. The second click takes
  // back bit 6 alone, leaving 0x0030.
  Click(f->SpeedButton_prfnet_pos_start_quota);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x0070);
  EXPECT_EQ(Queued(), (std::vector<Sent>{Write(0x0003), Write(0x0070)}));
  EXPECT_TRUE(f->SpeedButton_prfnet_Not_Reject_T->Down());
  EXPECT_TRUE(f->SpeedButton_prfnet_No_Int_Stop->Down());
  Click(f->SpeedButton_prfnet_pos_start_quota);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x0030);

  // Profibus: "Ramp off" and the jog pair in one write.
  _VxCm._DrvAfeCm.ControlSource[0] = 5;
  Word(Vc2CmdWord::Profidrive, 0);
  // The button and bit 3 of BusControlState run opposite to each other: pressed sets bit 0 of the
  // word and clears bit 3, released does the reverse. Bit 10 stays set both times.
  Click(f->SpeedButton_prf_no_coast_stop);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x0401);
  EXPECT_EQ(_VxCm.BusControlState & 0x08, 0);
  Click(f->SpeedButton_prf_no_coast_stop);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x0400);
  EXPECT_EQ(_VxCm.BusControlState & 0x08, 0x08);
  // The button and the word are seeded to agree that jog 2 is running. Both jog bits share one
  // word, so a single write can drop 0x0200 and set 0x0100.
  f->SpeedButton_prfbus_pos_jog2->Down = true;
  Word(Vc2CmdWord::Profidrive, 0x0200);
  DrvClearQueue();
  Click(f->SpeedButton_prfbus_pos_jog1);
  EXPECT_FALSE(f->SpeedButton_prfbus_pos_jog2->Down());
  EXPECT_EQ(Queued(), std::vector<Sent>{Write(0x0100)});
}

TEST_F(RemoteToolbarsTest, PowerOnProfibusSetsStopsUnlessTheDriveFaults) {
  TVC2FrameMain* f = Open(5, 1);
  Word(Vc2CmdWord::Profidrive, 0);
  // Bits 2 and 3 are set beforehand to show that power on clears them: the low half goes from 0xC
  // to 0x1, and with bit 3 clear the halt button shows down.
  _VxCm.BusControlState = 0x1C;
  // Both writes under control by PLC (bit 10), which the drive needs to
  // take them.
  Click(f->SpeedButton_bus_power);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x0405);
  EXPECT_EQ(_VxCm.BusControlState & 0x0F, 0x01);
  EXPECT_TRUE(f->SpeedButton_bus_halt->Down());
  Click(f->SpeedButton_bus_power);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Profidrive), 0x0400);
  EXPECT_FALSE(f->SpeedButton_prf_no_coast_stop->Down());
  // A faulted drive: only the request bit.
  _VxCm._DrvAfeCm.ControlSource[0] = 4;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Byte8 = 0x08;
  }
  DrvClearQueue();
  // The previous click left the button up, so this one requests power again. With the fault bit in
  // Byte8 the request is remembered in bit 0, but no command word is queued.
  Click(f->SpeedButton_bus_power);
  EXPECT_EQ(_VxCm.BusControlState & 0x01, 0x01);
  EXPECT_TRUE(Queued().empty());
}

TEST_F(RemoteToolbarsTest, WinderPairsOnCanOpenAndNothingOnProfibus) {
  TVC2FrameMain* f = Open(2, -4);
  Word(Vc2CmdWord::CiA402, 0);
  Click(f->SpeedButton_winder_guidafilo_sfasa_vel_meno);
  DrvClearQueue();
  Click(f->SpeedButton_winder_guidafilo_sfasa_vel_piu);
  EXPECT_FALSE(f->SpeedButton_winder_guidafilo_sfasa_vel_meno->Down());
  // The partner's bit is dropped in the same write that sets 0x0400, so no separate release
  // message appears.
  EXPECT_EQ(Queued(), std::vector<Sent>{Write(0x0400)});
  _VxCm._DrvAfeCm.ControlSource[0] = 5;
  Word(Vc2CmdWord::Profidrive, 0);
  DrvClearQueue();
  Click(f->SpeedButton_winder_jog_pos);
  EXPECT_TRUE(Queued().empty());
  // Unlike the jog button, this one does have a bit on Profibus, bit 13 of the word.
  Click(f->SpeedButton_winder_gdf_continuo_step);
  EXPECT_EQ(Queued(), std::vector<Sent>{Write(0x2000)});
}

TEST_F(RemoteToolbarsTest, ModbusPresetSelectorOnABusInput) {
  TVC2FrameMain* f = Open(1, 0);
  Put16(Vc2InputFields[2].Modbus, 18);
  Word(Vc2CmdWord::Modbus, 0);
  // Function 18 on I.2 belongs to selector bit 3, so the click sets virtual input bit 2 and leaves
  // the Modbus word at zero.
  Click(f->SpeedButton_mdb_vel_BitSel3);
  EXPECT_EQ(_VxCm.VirtualInputWord, 0x0004);
  EXPECT_EQ(Vc2CommandWord(Vc2CmdWord::Modbus), 0);
}

TEST_F(RemoteToolbarsTest, PowerAlarmReleasesPowerAndOperation) {
  TVC2FrameMain* f = Open(2, 1);
  _VxCm.ServiceModeFlags |= 4;
  _VxCm.BusControlState = 0x13;
  const uint32_t mask = Vc2PowerAlarmMask();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    _VC2.Status.Byte9 = 0;
    // A mask ANDed with its two's complement leaves its lowest set bit: 0x0C would give 0x04. This
    // way the test raises one power alarm without depending on which bits the mask holds.
    _VC2.Status.AlarmWord = mask & (~mask + 1);  // the lowest power alarm
  }
  f->SpeedButton_bus_power->Down = true;
  f->SpeedButton_bus_operative->Down = true;
  f->UpdatePowerControl(true);
  EXPECT_FALSE(f->SpeedButton_bus_power->Down());
  EXPECT_FALSE(f->SpeedButton_bus_operative->Down());
  EXPECT_EQ(_VxCm.BusControlState & 0x03, 0);
}

TEST_F(RemoteToolbarsTest, LanguageChangeRenamesTheBandButtons) {
  TVC2FrameMain* f = Open(0);
  Put16(Vc2InputFields[0].Digital, 3);
  Settings.UiLanguage = 0;
  f->SetLanguageTexts(0);
  EXPECT_EQ(Text(f->SpeedButton_can_pos_fly_change), L"Cambio immediato");
  EXPECT_EQ(Text(f->SpeedButton_winder_enable_rif), L"Rif.[W]");
  // The six buttons of the power band.
  const std::vector<TControl*> power = {f->SpeedButton_bus_remote,       f->SpeedButton_bus_power,
                                        f->SpeedButton_bus_power_custom, f->SpeedButton_bus_operative,
                                        f->BitBtn_bus_reset_alarm,       f->SpeedButton_bus_halt};
  // The hints are read anew at each call, so the same list serves for both languages.
  auto hints = [&] {
    std::vector<std::wstring> v;
    for (TControl* c : power) v.push_back(std::wstring(c->Hint()));
    return v;
  };
  EXPECT_EQ(hints(), (std::vector<std::wstring>{L"Controllo locale", L"Abilita potenza", L"Abilita potenza",
                                                L"Abilita operazioni", L"Reset Allarmi", L"Halt"}));
  // A copy is taken now, because the next SetLanguageTexts call replaces the hint. The input's
  // text is built from its function code, 3, in the chosen language.
  const std::wstring ioItalian = f->SpeedButton_io_I0->Hint();
  Settings.UiLanguage = 1;
  f->SetLanguageTexts(1);
  EXPECT_EQ(Text(f->SpeedButton_can_pos_fly_change), L"Immediate change");
  EXPECT_EQ(Text(f->SpeedButton_winder_enable_rif), L"Ref.[W]");
  EXPECT_EQ(hints(), (std::vector<std::wstring>{L"Local control", L"Switched on", L"Switched on", L"Operation enable",
                                                L"Alarms Reset", L"Halt"}));
  EXPECT_EQ(ioItalian, L"[I.0] Abilita Rif.");
  EXPECT_EQ(std::wstring(f->SpeedButton_io_I0->Hint()), L"[I.0] Enable Ref.");
  Settings.UiLanguage = 3;
  f->SetLanguageTexts(3);
  EXPECT_EQ(std::wstring(f->SpeedButton_mdb_grbx_set_home->Hint()), L"回原点");
}

}  // namespace
