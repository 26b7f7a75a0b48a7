// The VC1 frame's status cells, remote-control toolbars, monitor panel, I/O
// images, language texts and alarm window, reached as the user reaches
// them: the frame opened through the device selector, connected to the
// simulated drive, buttons clicked.
#include <algorithm>

#include "FrameFixture.h"
#include "core/forms/Stbar.h"
#include "sim/SimSerialLine.h"
#include "vc1/main/Vc1AlarmList.h"
#include "vc1/main/Vc1stbarcmx.h"
#include "tests/support/NewChild.h"

using namespace vc1frame;

namespace {

const wchar_t* const kNotAvailable = L"Funzione non ancora disponibile";

// A CMD_WRITE_VAR of a 16-bit variable: its index and value.
struct VarWrite {
  // The index travels in bytes 2 and 3 of the request and the value in bytes 8 and 9, high byte
  // first in both. A request with 0x60 and 0x40 in bytes 2 and 3 is therefore a write to index
  // 0x6040.
  uint16_t index;
  uint16_t value;
};
// Keeps the order in which the drive received the writes, so the tests can ask for the second
// press by position or for the latest with back(). The log also holds what connecting and taking
// control wrote, so a test that means its own clicks clears the log first.
std::vector<VarWrite> VarWrites(const simvc1::TSimVc1& sim, uint16_t index) {
  std::vector<VarWrite> v;
  for (const auto& f : sim.RequestsOf(simvc1::WRITE_VAR)) {
    const uint16_t i = static_cast<uint16_t>(f[2] << 8 | f[3]);
    if (i == index) v.push_back({i, static_cast<uint16_t>(f[8] << 8 | f[9])});
  }
  return v;
}
// CMD_SET_PROC requests as (procedure, value).
std::vector<std::pair<uint8_t, uint8_t>> Procs(const simvc1::TSimVc1& sim) {
  std::vector<std::pair<uint8_t, uint8_t>> v;
  for (const auto& f : sim.RequestsOf(simvc1::SET_PROC)) v.emplace_back(f[2], f[3]);
  return v;
}

struct Drawn {
  UnicodeString text;
  TColor colour;
};
// Empty texts are dropped, so a cell that blanks its text leaves no entry here. The colour is the
// font colour recorded with the drawing operation, not the colour of the lamp or the background.
std::vector<Drawn> Texts(const TRecordingCanvas& rec) {
  std::vector<Drawn> v;
  for (const CanvasOp& op : rec.Ops)
    if ((op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) && !op.text.empty())
      v.push_back({op.text, op.fontColor});
  return v;
}
// Text and colour must belong to the same drawing operation. The same text in another colour does
// not count, which is how the tests tell a red alarm from a black state.
bool Shows(const TRecordingCanvas& rec, const UnicodeString& text, TColor colour) {
  for (const Drawn& d : Texts(rec))
    if (d.text == text && d.colour == colour) return true;
  return false;
}
bool ShowsText(const TRecordingCanvas& rec, const UnicodeString& text) {
  for (const Drawn& d : Texts(rec))
    if (d.text == text) return true;
  return false;
}
// The colour of the last filled rectangle (the lamp of a cell).
TColor LastLamp(const TRecordingCanvas& rec) {
  const auto r = rec.OfKind(CanvasOp::Rectangle);
  // With no rectangle recorded the result is -1, which equals none of the colours the tests
  // compare with, so a cell that was not drawn cannot pass for a lit or a dark lamp.
  return r.empty() ? static_cast<TColor>(-1) : r.back().brushColor;
}

// Fixture for a frame whose drive is described by st_. The helpers change parts of that status and
// send the whole of it, so a field a test sets directly, such as the bus voltage, stays in later
// reports.
class Vc1Remote : public Vc1FrameTest {
 protected:
  void TearDown() override {
    // The status bar holds a plain pointer to rec_, a member of this fixture. Its own canvas goes
    // back before the base class takes the frame down, so nothing drawn from then on lands in the
    // recorder.
    if (_VC1.Stbar && savedCanvas_) _VC1.Stbar->canvas = savedCanvas_;
    Vc1FrameTest::TearDown();
  }
  // The drive's control type (image u16 at 110, big-endian on the drive).
  void ControlType(uint16_t type) {
    // Type 2 is stored as 0 in byte 110 and 2 in byte 111. The frame learns the type from the
    // image it reads when connecting, so the tests set it before they go online.
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      img[110] = static_cast<uint8_t>(type >> 8);
      img[111] = static_cast<uint8_t>(type);
    });
  }
  // Alarms and flags default to 0, so a call that leaves them out also clears what an earlier call
  // raised. Speed, current, voltage and the other fields of st_ go out unchanged.
  void DriveStatus(uint16_t statusWord, int8_t mode, uint32_t alarms = 0, uint16_t flags = 0) {
    st_.statusWord = statusWord;
    st_.mode = mode;
    st_.alarmWord = alarms;
    st_.flags = flags;
    sim->SetStatus(st_);
  }
  // The frame online with a drive of control type `type` in mode `mode`.
  TVC1FrameMain* Online(uint16_t type, int8_t mode, uint16_t statusWord = 0x0200) {
    // Type and status are in place before the link starts, so the first image and the first status
    // already carry them. The default status word 0x0200 has bit 9 set, which means the drive
    // holds control itself. When the frame does not open the result is null, and the callers
    // assert on it.
    ControlType(type);
    DriveStatus(statusWord, mode);
    TVC1FrameMain* f = Open(0);
    if (!f) return nullptr;
    ConnectOnline();
    return f;
  }
  // The remote button pressed, and the drive handing over control.
  bool TakeControl(TVC1FrameMain* f) {
    if (!PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000)) return false;
    // Connecting itself sends procedure 4 with value 0. Without clearing the log here, that
    // earlier request would satisfy the wait below at once, before the take-over had begun.
    sim->ClearLog();
    UiTest::Click(f->SpeedButton_bus_remote);
    // The take-over ends with the inputs sent (after the control word 0).
    if (!PumpUntil(
            [this] {
              const auto p = Procs(*sim);
              return std::find(p.begin(), p.end(), std::make_pair<uint8_t, uint8_t>(4, 0)) != p.end();
            },
            5000))
      return false;
    // The requests having been sent does not yet mean that the drive agreed. The flag shows that
    // the frame has seen the drive hand over control, and the remote toolbars are tested only
    // after that.
    return PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1PcControl) != 0; }, 5000);
  }
  // Needs an open frame, since it reaches into its status bar, and may be called once per test. A
  // second call would save the recorder as the canvas to restore, and the teardown would then
  // leave the bar pointing at it.
  TRecordingCanvas& Record() {
    savedCanvas_ = _VC1.Stbar->canvas;
    _VC1.Stbar->canvas = &rec_;
    return rec_;
  }
  simvc1::Vc1Status st_;
  TRecordingCanvas rec_{2000, 40};
  TCanvas* savedCanvas_ = nullptr;
};

// ---------------------------------------------------------------- status bar

TEST_F(Vc1Remote, TheMessageCellBlinksTheFirstAlarmWithItsNameAndKind) {
  // Stays in st_ and reaches the drive with the first DriveStatus call below; the DC-bus cell is
  // checked against it at the end.
  st_.busVoltage = 325;
  ASSERT_NE(Open(0), nullptr);
  // Alarm 21 opens the current-offset window (E2pWindowsTest); here the
  // cell alone.
  g_Vc1FrameServices.ShowOffsetErrorWindow = nullptr;
  UiTest::ClickMenu(form_->Menu_Inglese);
  ConnectOnline();
  TRecordingCanvas& rec = Record();
  // The number in brackets is the bit position plus one: 0x00100000 is bit 20 and shows [21],
  // 0x00004000 is bit 14 and shows [15]. The text is red for both, so the lamp alone tells a fault
  // (red) from a warning (yellow).
  struct Case {
    uint32_t word;
    const wchar_t* text;
    TColor lamp;
  };
  for (const Case& c : {Case{0x00100000, L" AL - Sign of Life fault [21]", clRed},
                        Case{0x00004000, L" WR - WR-I2t Drive [15]", clYellow}}) {
    SCOPED_TRACE(WideToUtf8(c.text));
    DriveStatus(0x0200, 0, c.word);
    rec.Clear();
    ASSERT_TRUE(PumpUntil([&] { return Shows(rec, c.text, clRed); }, 5000));
    EXPECT_EQ(LastLamp(rec), c.lamp);
    // Half a second later the text is gone and the lamp is dark.
    rec.Clear();
    ASSERT_TRUE(PumpUntil([&] { return !rec.Ops.empty() && LastLamp(rec) == clBtnFace; }, 5000));
    // Looks at all that was recorded since the clear, so the name must be absent from the whole
    // dark phase and not just from its last drawing.
    EXPECT_FALSE(ShowsText(rec, c.text));
  }
  // The window cells: the state of a stopped drive, the alarm in red.
  DriveStatus(0x0200, 0, 0, 0x20);
  rec.Clear();
  ASSERT_TRUE(PumpUntil([&] { return Shows(rec, L"Power On", clBlack); }, 5000));
  rec.Clear();
  // Draws the whole bar at once, so cells whose content has not changed are recorded too. No
  // messages are processed before the checks, which therefore see this one drawing.
  _VC1.Stbar->Redraw();
  EXPECT_TRUE(Shows(rec, L"COM-Ok", clBlack));
  EXPECT_TRUE(ShowsText(rec, L"[57600]"));
  EXPECT_TRUE(ShowsText(rec, L"3.22")) << "firmware cell";
  // A TColor keeps red in its low byte, so 0x000080 is a dark red, distinct from the clRed of an
  // alarm.
  EXPECT_TRUE(Shows(rec, L"[mot]", static_cast<TColor>(0x000080)));
  EXPECT_TRUE(Shows(rec, L"325", clBlue)) << "DC-bus cell";
  EXPECT_TRUE(Shows(rec, L"DC-Bus", clBlack));
}

// Bit 30 has no entry among the alarm names, yet the cell must still show that something is
// raised. Grey dashes take the place of the name and number, both on the canvas and in the cell's
// text.
TEST_F(Vc1Remote, AnAlarmBitWithoutANameShowsDashesInGrey) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  TRecordingCanvas& rec = Record();
  DriveStatus(0x0200, 0, 0x40000000);
  ASSERT_TRUE(PumpUntil([&] { return Shows(rec, L"-----", static_cast<TColor>(0x808080)); }, 5000));
  EXPECT_EQ(Vc1MessageCellText(), L"-----");
}

// ---------------------------------------------------------------- toggles

TEST_F(Vc1Remote, ModbusPositioningJogsExcludeEachOtherAndWriteTheWholeWord) {
  TVC1FrameMain* f = Online(1, 3);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(TakeControl(f));
  // Type 1 and mode 3 together choose the toolbar: the Modbus positioning bar shows, the Modbus
  // gearbox bar does not, and the power buttons are those of the bus and not of the I/O.
  ASSERT_TRUE(PumpUntil([f] { return f->ToolBar_mdb_pos->Visible() && f->SpeedButton_mdb_pos_jog_meno->Enabled(); }));
  EXPECT_FALSE(f->ToolBar_mdb_grbx->Visible());
  EXPECT_TRUE(f->ToolBar_bus_power_operational->Visible());
  EXPECT_FALSE(f->ToolBar_io_power_operational->Visible());
  // The control word 0 of the take-over has gone; from here only presses.
  ASSERT_TRUE(PumpUntil([&] { return !VarWrites(*sim, 0x0300).empty(); }, 5000));
  sim->ClearLog();
  UiTest::Click(f->SpeedButton_mdb_pos_start_quota);
  UiTest::Click(f->SpeedButton_mdb_pos_jog_meno);
  ASSERT_TRUE(PumpUntil([&] { return VarWrites(*sim, 0x0300).size() >= 2; }, 5000));
  // The start button sets bit 4, so the first write is 0x0010. Jog- adds bit 5 and the second
  // write, at position 1, is 0x0030: a press sends the whole word with the bits still held, not
  // its own bit alone.
  EXPECT_EQ(VarWrites(*sim, 0x0300)[1].value, 0x0030);
  UiTest::Click(f->SpeedButton_mdb_pos_jog_piu);
  EXPECT_FALSE(f->SpeedButton_mdb_pos_jog_meno->Down()) << "Jog+ releases Jog-";
  EXPECT_TRUE(f->SpeedButton_mdb_pos_jog_piu->Down());
  ASSERT_TRUE(PumpUntil([&] { return VarWrites(*sim, 0x0300).size() >= 3; }, 5000));
  // The wait above ends as soon as a third write is there. This extra time lets a surplus fourth
  // one arrive, for instance a separate write for the release of Jog-, so that the exact count
  // below can catch it.
  UiTest::ProcessMessagesFor(200);
  const auto w = VarWrites(*sim, 0x0300);
  ASSERT_EQ(w.size(), 3u) << "one message per press";
  EXPECT_EQ(w.back().value, 0x0050) << "bit 6 set, bit 5 clear, start bit 4 kept";
}

// One case of a bus button: the control type and mode the drive reports, the variable the press
// must write, and the value. The gearbox test takes the value as the entire word, the halt test as
// a mask.
struct SfasaCase {
  uint16_t type;
  int8_t mode;
  uint16_t index;
  uint16_t value;
};
class Vc1Sfasa : public Vc1Remote, public ::testing::WithParamInterface<SfasaCase> {};

TEST_P(Vc1Sfasa, GearboxShiftWritesTheBitOfItsBus) {
  const SfasaCase& c = GetParam();
  TVC1FrameMain* f = Online(c.type, c.mode);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(TakeControl(f));
  TSpeedButton* b = c.type == 1 ? f->SpeedButton_mdb_grbx_sfasa : f->SpeedButton_can_grbx_sfasa;
  // The button can be enabled while its toolbar is still hidden, so both are awaited before the
  // click, as a user could not press it earlier.
  ASSERT_TRUE(PumpUntil([b] { return b->Enabled() && b->Parent()->Visible(); }));
  sim->ClearLog();
  UiTest::Click(b);
  ASSERT_TRUE(PumpUntil([&] { return !VarWrites(*sim, c.index).empty(); }, 5000));
  // The whole word is compared, so no other bit may be set. Under Modbus the shift is bit 7
  // (0x0080) of 0x0300, under type 2 it is bit 9 (0x0200) of 0x6040.
  EXPECT_EQ(VarWrites(*sim, c.index).front().value, c.value);
  // Released, the bit goes again.
  sim->ClearLog();
  UiTest::Click(b);
  ASSERT_TRUE(PumpUntil([&] { return !VarWrites(*sim, c.index).empty(); }, 5000));
  EXPECT_EQ(VarWrites(*sim, c.index).front().value, 0);
}
INSTANTIATE_TEST_SUITE_P(Buses, Vc1Sfasa,
                         ::testing::Values(SfasaCase{1, 2, 0x0300, 0x0080}, SfasaCase{2, -1, 0x6040, 0x0200}));

class Vc1Halt : public Vc1Remote, public ::testing::WithParamInterface<SfasaCase> {};

TEST_P(Vc1Halt, HaltSetsTheHaltBitOfTheControlType) {
  const SfasaCase& c = GetParam();
  TVC1FrameMain* f = Online(c.type, c.mode);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(TakeControl(f));
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_halt->Enabled(); }));
  sim->ClearLog();
  UiTest::Click(f->SpeedButton_bus_halt);
  ASSERT_TRUE(PumpUntil([&] { return !VarWrites(*sim, c.index).empty(); }, 5000));
  // Only the halt bit is looked at, because other bits of the control word may be set beside it:
  // bit 3 (0x0008) under type 1, bit 8 (0x0100) under type 2.
  EXPECT_EQ(VarWrites(*sim, c.index).back().value & c.value, c.value);
}
INSTANTIATE_TEST_SUITE_P(Buses, Vc1Halt,
                         ::testing::Values(SfasaCase{1, 0, 0x0300, 0x0008}, SfasaCase{2, 1, 0x6040, 0x0100}));

TEST_F(Vc1Remote, EveryInputToggleSendsTheWholeInputByte) {
  TVC1FrameMain* f = Online(0, 0);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(TakeControl(f));
  EXPECT_TRUE(f->ToolBar_io_power_operational->Visible());
  EXPECT_FALSE(f->ToolBar_bus_power_operational->Visible());
  TSpeedButton* const io[] = {f->SpeedButton_io_I0_power, f->SpeedButton_io_I1_operative,
                              f->SpeedButton_io_I2_CW,    f->SpeedButton_io_I3_CCW,
                              f->SpeedButton_io_I4_input, f->SpeedButton_io_I5_reset_alarm};
  ASSERT_TRUE(PumpUntil([&] { return io[5]->Enabled(); }));
  sim->ClearLog();
  uint8_t expected = 0;
  std::vector<std::pair<uint8_t, uint8_t>> want;
  // Input 2 is clicked twice, so the last click must clear its bit and leave the others. The bytes
  // expected are 0x01, 0x05, 0x25 and 0x21, one message per click.
  for (int n : {0, 2, 5, 2}) {
    UiTest::Click(io[n]);
    expected = static_cast<uint8_t>(expected ^ (1u << n));
    want.emplace_back(4, expected);
  }
  ASSERT_TRUE(PumpUntil([&] { return Procs(*sim).size() >= want.size(); }, 5000));
  // Comparing the complete list fails on a missing, repeated or reordered message, and on a press
  // that sent its own bit instead of the whole byte.
  EXPECT_EQ(Procs(*sim), want);
  EXPECT_EQ(Vc1IoInputs, 0x21);
}

// ---------------------------------------------------------------- PC control

TEST_F(Vc1Remote, AHeldRemoteButtonAsksForControlOnceWhileTheDriveKeepsIt) {
  // Set before connecting, so the drive keeps control from the first request on. The button then
  // stays pressed without success, the situation in which a request sent on each tick would flood
  // the link.
  sim->SetPcControlRefused(true);
  TVC1FrameMain* f = Online(1, 0);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  sim->ClearLog();
  UiTest::Click(f->SpeedButton_bus_remote);
  // About 33 ticks; the link empties its queue between them.
  UiTest::ProcessMessagesFor(1000);
  const auto procs = Procs(*sim);
  // Procedure 3 with value 0 asks for control and with value 1 gives it back; procedure 4 carries
  // the input byte. One of each means that the take-over ran through a single time and was not
  // begun again.
  EXPECT_EQ(std::count(procs.begin(), procs.end(), std::make_pair<uint8_t, uint8_t>(3, 0)), 1);
  EXPECT_EQ(std::count(procs.begin(), procs.end(), std::make_pair<uint8_t, uint8_t>(4, 0)), 1);
  EXPECT_EQ(VarWrites(*sim, 0x0300).size(), 1u) << "the control word 0, once";
  EXPECT_EQ(_VC1.Vc1RemoteFlags & kVc1PcControl, 0) << "the drive kept control";
  EXPECT_FALSE(f->ToolBar_mdb_pos->Visible());
}

TEST_F(Vc1Remote, RemoteThenPowerSwitchesTheDriveOnAndTheCellsFollow) {
  // The drive starts under PC control: the frame gives it back first.
  TVC1FrameMain* f = Online(1, 0, 0x0000);
  ASSERT_NE(f, nullptr);
  // Status word 0 has bit 9 clear, so the drive starts out as controlled by the PC although nobody
  // pressed the remote button. Bit 9 coming back in the simulator proves that the drive accepted
  // the return of control.
  ASSERT_TRUE(PumpUntil([&] { return (sim->StatusWord() & 0x0200) != 0; }, 5000)) << "control given back";
  auto procs = Procs(*sim);
  EXPECT_NE(std::find(procs.begin(), procs.end(), std::make_pair<uint8_t, uint8_t>(3, 1)), procs.end());
  // The frame must have noticed the return as well. TakeControl ends by waiting for this flag, and
  // one still set from the start would let it succeed before the drive had handed over anything.
  ASSERT_TRUE(PumpUntil([] { return (_VC1.Vc1RemoteFlags & kVc1PcControl) == 0; }, 5000));
  ASSERT_TRUE(TakeControl(f));
  EXPECT_EQ(sim->StatusWord() & 0x0200, 0);
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_power->Enabled(); }));
  EXPECT_EQ(f->EditStateByte() & 0x09, 0x09) << "compatible, PC control";
  sim->ClearLog();
  UiTest::Click(f->SpeedButton_bus_power);
  // The Modbus profile's first step: switch on.
  ASSERT_TRUE(PumpUntil(
      [&] {
        const auto w = VarWrites(*sim, 0x0300);
        return !w.empty() && (w.back().value & 0x0001);
      },
      5000));
  // The drive reports power on: the state cell and the edit state follow.
  TRecordingCanvas& rec = Record();
  DriveStatus(0x0001, 0, 0, 0x20);
  // Flag 0x20 is what reports power, giving state 3 here, while bit 9 of the status word stays
  // clear so that PC control continues. The edit state gains its bit 1 (0x02) on top of the 0x09
  // checked above.
  ASSERT_TRUE(PumpUntil([&] { return Shows(rec, L"Power On", clBlack); }, 5000));
  EXPECT_EQ(Vc1DriveStateIndicator, 3);
  EXPECT_TRUE(PumpUntil([f] { return (f->EditStateByte() & 0x02) != 0; }));
  // A fault drops the power request and releases the button.
  DriveStatus(0x0001, 0, 1u << 2, 0x20);
  // The status still reports power through flag 0x20, so it is the alarm bit, not a loss of power,
  // that releases the button and clears the two low request flags.
  EXPECT_TRUE(PumpUntil([f] { return !f->SpeedButton_bus_power->Down(); }));
  EXPECT_EQ(_VC1.Vc1RemoteFlags & 0x03, 0);
}

// ---------------------------------------------------------------- monitor panel

TEST_F(Vc1Remote, TheMonitorFollowsTheDriveAndBlanksWithoutIt) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Panel_speed->Caption(), L"-----");
  ControlType(1);
  // Chosen to show scale and sign: current 1234 reads 12.34, temperature 415 reads 41.5. Turn -1
  // with offset 65535 makes the position -1, since -65536 + 65535 = -1; an offset taken as signed
  // would come out differently.
  st_.speed = -1500;
  st_.current = 1234;
  st_.positionTurns = -1;
  st_.positionOffset = 65535;
  st_.temperature = 415;
  st_.mode = 3;
  st_.statusWord = 0x0200;
  sim->SetStatus(st_);
  ConnectOnline();
  EXPECT_TRUE(PumpUntil([f] { return f->Panel_speed->Caption() == L"-1500"; }));
  EXPECT_EQ(f->Panel_corr->Caption(), L"12.34");
  EXPECT_EQ(f->Panel_giri->Caption(), L"-1");
  EXPECT_EQ(f->Panel_offset_giro->Caption(), L"65535");
  EXPECT_EQ(f->Panel_pos_mis->Caption(), L"-1");
  EXPECT_EQ(f->Panel_radtemp->Caption(), L"41.5");
  EXPECT_EQ(f->Panel_bus_control_type->Caption(), L"MODBUS");
  EXPECT_EQ(f->Panel_crtl_type_dat->Caption(), L"[3]Posizionatore");
  // Mode 2: only a change is redrawn, and it is.
  st_.speed = 10;
  sim->SetStatus(st_);
  EXPECT_TRUE(PumpUntil([f] { return f->Panel_speed->Caption() == L"10"; }));
  // Mode 0 at disconnect.
  UiTest::Click(f->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([f] { return f->Panel_speed->Caption() == L"-----"; }));
  EXPECT_EQ(f->Panel_pos_mis->Caption(), L"-----");
}

// The panel's texts are made only on a tick where a value moved: each
// value that moves alone still reaches its panel.
TEST_F(Vc1Remote, EachMonitorValueThatMovesAloneIsShown) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ControlType(1);
  sim->SetStatus(st_);
  ConnectOnline();
  // Waits until the zeros are on the panels, so the cases below start from values already shown
  // and what they see is a change, not the first drawing.
  ASSERT_TRUE(PumpUntil([f] { return f->Panel_speed->Caption() == L"0"; }));
  struct Case {
    const char* what;
    void (*move)(simvc1::Vc1Status&);
    TPanel* TVC1FrameMain::*panel;
    const wchar_t* text;
  } const cases[] = {
      {"speed", [](simvc1::Vc1Status& s) { s.speed = 321; }, &TVC1FrameMain::Panel_speed, L"321"},
      {"current", [](simvc1::Vc1Status& s) { s.current = 250; }, &TVC1FrameMain::Panel_corr, L"2.50"},
      {"turns", [](simvc1::Vc1Status& s) { s.positionTurns = 7; }, &TVC1FrameMain::Panel_giri, L"7"},
      {"offset", [](simvc1::Vc1Status& s) { s.positionOffset = 99; }, &TVC1FrameMain::Panel_offset_giro, L"99"},
      {"temperature", [](simvc1::Vc1Status& s) { s.temperature = 305; }, &TVC1FrameMain::Panel_radtemp, L"30.5"},
  };
  // The changes add up in st_: the current is sent with the speed still at 321, and so on. Between
  // two reports a single field differs, so a panel left out of the change check would keep its old
  // text and fail its case.
  for (const Case& c : cases) {
    c.move(st_);
    sim->SetStatus(st_);
    EXPECT_TRUE(PumpUntil([&] { return (f->*c.panel)->Caption() == c.text; }, 3000))
        << c.what << " shows " << WideToUtf8((f->*c.panel)->Caption());
  }
}

TEST_F(Vc1Remote, IoModeOneShowsTheUnusedInputsInGrey) {
  sim->Drive().WithImage([](std::vector<uint8_t>& img) {
    img[110] = 0;
    img[111] = 0;  // I/O control
    img[118] = 0;
    img[119] = 1;  // control mode 1
  });
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  TRecordingCanvas in(400, 200), out(400, 200);
  // The recorders are attached before connecting, so that the drawing made for the drive's mode is
  // caught from its start.
  f->InputCanvas = &in;
  f->OutputCanvas = &out;
  ConnectOnline();
  ASSERT_TRUE(PumpUntil([&] { return ShowsText(in, L"Power On/Off"); }));
  // The rows I.2..I.4, grey; the others black.
  const auto texts = Texts(in);
  int unused = 0;
  // Counts in all that was recorded since the recorders were attached, so three also means that
  // these rows were not drawn a second time.
  for (const Drawn& d : texts) unused += d.text == L"Non Usato" && d.colour == static_cast<TColor>(0x808080);
  EXPECT_EQ(unused, 3);
  EXPECT_TRUE(Shows(in, L"Reset Allarmi", clBlack));
  EXPECT_TRUE(ShowsText(in, L"I.5"));
  // Model 0 has two outputs.
  EXPECT_TRUE(ShowsText(out, L"O.1"));
  EXPECT_FALSE(ShowsText(out, L"O.2"));
  // Both recorders are locals of this test while the frame lives on into the teardown, so the
  // frame must let go of them first.
  f->InputCanvas = nullptr;
  f->OutputCanvas = nullptr;
}

// ---------------------------------------------------------------- alarm window

TEST_F(Vc1Remote, TheStateButtonShowsTheActiveAlarmsWithTheirCodes) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  // Alarm 1 opens the EEPROM window (E2pWindowsTest); here the list alone.
  g_Vc1FrameServices.ShowChecksumErrorWindow = nullptr;
  ConnectOnline();
  DriveStatus(0x0200, 0, (1u << 0) | (1u << 14) | (1u << 26));
  ASSERT_NE(VC1Form_allarmi, nullptr) << "created hidden with the frame";
  EXPECT_FALSE(VC1Form_allarmi->Visible());
  UiTest::Click(f->BitBtn_stato);
  ASSERT_TRUE(VC1Form_allarmi->Visible());
  ASSERT_TRUE(PumpUntil([] { return Vc1AlarmList.Count == 3; }, 5000));
  // Three alarms and the heading make four rows, which is why the cells below are asked for at r +
  // 1.
  EXPECT_EQ(VC1Form_allarmi->StringGrid_alarm->RowCount(), 4);
  struct Row {
    const wchar_t* name;
    const wchar_t* code;
    const wchar_t* kind;
    TColor lamp;
  };
  // The codes are again bit plus one: bits 0, 14 and 26 give 01, 15 and 27. A fault is marked FA
  // with a red lamp, a warning F with a yellow one, and the list runs from the lowest bit up.
  const Row rows[] = {{L"E2prom", L"FA - [01]", L"Allarme", clRed},
                      {L"WR-I2t Drive", L"F  - [15]", L"Warning", clYellow},
                      {L"AL-I2t Drive", L"FA - [27]", L"Allarme", clRed}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(AlarmCell(kVc1AlarmListLine, Vc1AlarmList, 0, r + 1).Text, std::to_wstring(r + 1));
    EXPECT_EQ(AlarmCell(kVc1AlarmListLine, Vc1AlarmList, 1, r + 1).Text, rows[r].name);
    EXPECT_EQ(AlarmCell(kVc1AlarmListLine, Vc1AlarmList, 2, r + 1).Text, rows[r].code);
    const AlarmGridCell kind = AlarmCell(kVc1AlarmListLine, Vc1AlarmList, 3, r + 1);
    EXPECT_EQ(kind.Text, rows[r].kind);
    EXPECT_EQ(kind.LampColour, rows[r].lamp);
  }
  // An unchanged word never rebuilds; a link loss and the same word do.
  const unsigned rebuilds = VC1Form_allarmi->Rebuilds;
  // Longer than one 500 ms blink phase, so the status line changes at least once meanwhile and
  // shows that blinking alone does not rebuild the list. Either phase may be current afterwards,
  // hence the two texts accepted below.
  UiTest::ProcessMessagesFor(700);
  EXPECT_EQ(VC1Form_allarmi->Rebuilds, rebuilds);
  EXPECT_TRUE(VC1Form_allarmi->Panel_alarm->Caption() == L"ALLARME" || VC1Form_allarmi->Panel_alarm->Caption().empty())
      << "the frame writes the window's status line";
  // Bit 27 is a fault and is listed; bits above are not.
  DriveStatus(0x0200, 0, (1u << 27) | (1u << 30));
  ASSERT_TRUE(PumpUntil([] { return Vc1AlarmList.Count == 1; }, 5000));
  EXPECT_EQ(AlarmCell(kVc1AlarmListLine, Vc1AlarmList, 2, 1).Text, L"FA - [28]");
  // No alarm: one empty row.
  DriveStatus(0x0200, 0, 0);
  ASSERT_TRUE(PumpUntil([] { return Vc1AlarmList.Count == 0; }, 5000));
  EXPECT_EQ(VC1Form_allarmi->StringGrid_alarm->RowCount(), 2);
}

// ---------------------------------------------------------------- language

TEST_F(Vc1Remote, TheLanguageMenuRecaptionsToolbarsAndTheAlarmWindow) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  // The alarm window is opened before any switch, so the test covers recaptioning a window that is
  // already on screen.
  UiTest::Click(f->BitBtn_stato);
  ASSERT_NE(VC1Form_allarmi, nullptr);
  EXPECT_EQ(VC1Form_allarmi->Caption(), L"STATO SISTEMA");
  const int narrow = f->SpeedButton_can_pos_fly_change->Width();
  struct Case {
    TMenuItem* TFormMain::*item;
    const wchar_t* state;
    const wchar_t* power;
    const wchar_t* io1;
    const wchar_t* inputs;
  };
  const Case cases[] = {
      {&TFormMain::Menu_Inglese, L"SYSTEM STATE", L"Switch On", L"I.1 Enable Ref.", L"Inputs"},
      {&TFormMain::Menu_Francese, L"ÉTAT SYSTÈME", L"Marche", L"I.1 Activer réf.", L"Entrées"},
      {&TFormMain::Menu_Cinese, L"系统状态", L"上电", L"I.1 使能参考", L"输入"},
      {&TFormMain::Menu_Italiano, L"STATO SISTEMA", L"Power", L"I.1 Abilta Rif.", L"Ingressi"},
  };
  // Joins the texts of all nodes in tree order, so a change in a single entry changes the result.
  auto treeTexts = [f] {
    UnicodeString all;
    for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext()) all += n->Text() + L"|";
    return all;
  };
  const UnicodeString italianTree = treeTexts();
  ASSERT_FALSE(italianTree.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.state));
    UiTest::ClickMenu(form_->*c.item);
    if (c.item == &TFormMain::Menu_Inglese) {
      EXPECT_EQ(form_->Menu_File->Caption(), L"&File");
      EXPECT_EQ(form_->Menu_Exit->Caption(), L"&Exit");
      EXPECT_NE(treeTexts(), italianTree) << "the tree follows";
    }
    EXPECT_EQ(VC1Form_allarmi->Caption(), c.state);
    EXPECT_EQ(VC1Form_allarmi->GroupBox_Allarme->Caption(), c.state);
    EXPECT_EQ(f->SpeedButton_bus_power->Caption(), c.power);
    EXPECT_EQ(f->SpeedButton_io_I1_operative->Caption(), c.io1);
    EXPECT_EQ(f->GroupBox_Input->Caption(), c.inputs);
  }
  // A longer caption widens its button: "Changement immédiat" in French.
  UiTest::ClickMenu(form_->Menu_Francese);
  EXPECT_GT(f->SpeedButton_can_pos_fly_change->Width(), narrow);
  EXPECT_EQ(f->SpeedButton_can_pos_fly_change->Caption(), L"Changement immédiat");
  EXPECT_EQ(form_->Menu_KELVO->Caption().find(L'&'), UnicodeString::npos) << "the model item has no accelerator";
}

// ---------------------------------------------------------------- tool windows' cells

// A tool window's status bar with the three shared cells, drawn by Stbarx
// as the windows draw theirs.
TEST_F(Vc1Remote, ToolWindowCellsShowLinkStateAndAlarmOfTheFrame) {
  ASSERT_NE(Open(0), nullptr);
  UiTest::ClickMenu(form_->Menu_Inglese);
  static StbarCell link{0, 0, 0, 115, &DrawVc1WindowLinkCell};
  static StbarCell state{0, 0, 0, 85, &DrawVc1WindowStateCell};
  static StbarCell alarm{0, 0, 0, 115, &DrawVc1WindowAlarmCell};
  // The null ends the list. A cell's position in it is the number RedrawCell takes: 0 for the
  // link, 1 for the state, 2 for the alarm.
  static StbarCell* cells[] = {&link, &state, &alarm, nullptr};
  TForm window(Application);
  window.ClientWidth = 400;
  window.ClientHeight = 60;
  auto* panel = NewChild<TPanel>(&window);
  panel->Align = alBottom;
  panel->Height = 23;
  Stbarx bar(panel, cells, false);
  TRecordingCanvas rec(600, 40);
  bar.canvas = &rec;
  // Clearing first makes the recorder hold the one cell just drawn, so LastLamp cannot return the
  // lamp of a neighbour.
  auto draw = [&](uint16_t cell) {
    rec.Clear();
    bar.RedrawCell(cell);
  };
  draw(0);
  EXPECT_TRUE(Shows(rec, L"COM-Off", clBlack));
  EXPECT_EQ(LastLamp(rec), clBtnFace);
  ConnectOnline();
  draw(0);
  EXPECT_TRUE(Shows(rec, L"COM-Ok", clBlack));
  EXPECT_EQ(LastLamp(rec), clLime);
  draw(1);
  EXPECT_TRUE(Shows(rec, L"Stop", clBlack));
  EXPECT_EQ(LastLamp(rec), clLime);
  draw(2);
  EXPECT_TRUE(Shows(rec, L"COM-Ok", clBlack)) << "no alarm";
  // A warning and a fault while the alarm phase is on.
  struct Case {
    uint32_t word;
    TColor lamp;
  };
  for (const Case& c : {Case{1u << 15, clYellow}, Case{1u << 3, clRed}}) {
    DriveStatus(0x0200, 0, c.word);
    // Once the drive's word has arrived and the phase is on.
    EXPECT_TRUE(PumpUntil(
        [&] {
          // The cell is drawn again on each poll, because the text and lamp depend on the blink
          // phase at the moment of drawing; a single drawing might fall into the dark half.
          draw(2);
          return Shows(rec, L"ALARM", clRed) && LastLamp(rec) == c.lamp;
        },
        5000))
        << c.word;
  }
}

// ---------------------------------------------------------------- other buttons

TEST_F(Vc1Remote, SaveAllScopeAndSameLineChoices) {
  TVC1FrameMain* f = Open(0);
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  {
    // The send button without its transfer window.
    g_Vc1FrameServices.SendDriveData = nullptr;
    UiTest::MessageBoxRecorder boxes;
    // Zeroed so that the match below can come only from the click. The copy is prepared even
    // though no transfer window is there to send it.
    std::memset(_VC1.DriveImage[6], 0, kVc1ImageSize);
    ASSERT_TRUE(f->BitBtn_invia->Enabled());
    UiTest::Click(f->BitBtn_invia);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, kNotAvailable);
  }
  {
    // The live image became the send copy in the drive's order.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // The copy is compared from byte 28 over 2380 bytes, which ends at 2408. The transfer's end
    // offset is thus the first byte no longer sent.
    EXPECT_EQ(std::memcmp(_VC1.DriveImage[6] + 28, driveImage.data() + 28, 2380), 0);
    EXPECT_EQ(_VC1.Link.Transfer.StartOffset.load(), 28);
    EXPECT_EQ(_VC1.Link.Transfer.EndOffset.load(), 2408);
  }
  static int scopes = 0;
  // The counter is static because the hook's lambda captures nothing, so it is set back here in
  // case the test runs more than once in a process.
  scopes = 0;
  g_Vc1FrameServices.Tools.ShowOscilloscope = [] { ++scopes; };
  ASSERT_TRUE(f->BitBtn_oscx->Enabled());
  UiTest::Click(f->BitBtn_oscx);
  EXPECT_EQ(scopes, 1);
  // The line already shown: nothing is stored, nothing switches.
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([f] { return f->ComboBox_DevType->Enabled(); }, 5000));
  // Entry 0 is the line the frame was opened with. Choosing it again must keep the same frame
  // object and leave the timer off.
  UiTest::SelectComboItem(f->ComboBox_DevType, 0);
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(VC1FrameMain, f);
  EXPECT_FALSE(form_->Timer_check->Enabled());
}

TEST_F(Vc1Remote, TheRtsResetOnAPortWithoutModemLinesSaysItCouldNotPulse) {
  TVC1FrameMain* f = Online(1, 0);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(TakeControl(f));
  // The debug panel stays hidden in the program; a developer shows it.
  EXPECT_FALSE(f->Panel_debug->Visible());
  f->Panel_debug->Visible = true;
  {
    // A bare pseudo-terminal has no modem lines.
    UiTest::MessageBoxRecorder boxes;
    UiTest::Click(f->BitBtn_Reset);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Reset non possibile: la porta non ha la linea RTS.");
    EXPECT_TRUE(f->SpeedButton_bus_remote->Down()) << "nothing else changes";
    EXPECT_TRUE(ImageValid());
  }
  // A line with modem lines takes the pulse, after remote control is let go.
  TSimSerialLine line(kPort);
  UiTest::MessageBoxRecorder boxes;
  UiTest::Click(f->BitBtn_Reset);
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_FALSE(f->SpeedButton_bus_remote->Down());
  const auto rts = line.Values(SerialLineEvent::Rts);
  // At least three levels are expected on the line, with a high among them and a low at the end: a
  // pulse, not a line left raised.
  ASSERT_GE(rts.size(), 3u);
  EXPECT_NE(std::find(rts.begin(), rts.end(), 1u), rts.end()) << "RTS went high";
  EXPECT_EQ(rts.back(), 0u) << "and back to rest";
}

}  // namespace
