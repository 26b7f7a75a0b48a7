// "Feedback": the list polled for each feedback type, bus group and
// sensorless tab, the poll interval, the SSI bit sum and its message, the
// resolution display, the Hall sensor view drawn on recording canvases,
// the application offset under I/O control, the "Home" button, and the
// zeroing and cogging buttons through the commissioning openers.
#include <cmath>
#include <functional>
#include <set>

#include "Vc1PageFixture.h"
#include "core/DevWatch.h"
#include "core/forms/HallDial.h"
#include "core/forms/PhaseWheel.h"
#include "tests/support/WaitUntil.h"
#include "vc1/main/Vc1Commissioning.h"

using namespace vc1pagetest;

namespace {

// Byte offsets into the drive image, also compared with the place of a recorded write. The
// application offset and the pulses are 32-bit values, covering 120 to 123 and 152 to 155, so they
// go through SetU32 and ImgU32; the others are handled as 16-bit words.
enum : uint32_t {
  kOffAppOffset = 120,
  kOffEncoderOffset = 128,
  kOffFlags = 130,
  kOffMotorType = 132,
  kOffPulses = 152,
  kOffType = 162,
  kOffSingleTurn = 164,
  kOffMultiTurn = 166,
};
// Register and object numbers of the live drive variables.
constexpr uint16_t kAngleKeys[2] = {0x0312, 0x204B};     // Modbus, CANopen
// Both key arrays are indexed by protocol: entry 1 when the control type is 2, entry 0 otherwise.
constexpr uint16_t kPositionKeys[2] = {0x030C, 0x2045};

// A test sets the fields it needs, calls Create, then moves time on with Run or Tick and looks at
// the image, the controls, the recorded requests or the recorded drawing. Tests that loop over
// cases destroy the page at the end of each one, so the next case starts from a new frame.
class FeedbackPage : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = VC1Frm_mot_feedback::Unit();
  // Looked up at each call rather than kept, because a test may destroy the frame and create
  // another.
  TVC1Frame_mot_feedback* Page(uint8_t view = 0) { return VC1Frame_mot_feedback(view); }
  // The page draws on these through plain pointers set in Create, so they belong to the fixture.
  // AngleOf relies on their 160 x 160 size for its centre at 80, 80.
  TRecordingCanvas canvas[2] = {TRecordingCanvas(160, 160), TRecordingCanvas(160, 160)};

  void SetUp() override {
    Vc1PageTest::SetUp();
    // The openers are a global table. It is emptied here so that each test begins with none set,
    // and TearDown puts the saved one back for whatever runs next.
    saved_ = g_Vc1Commissioning;
    g_Vc1Commissioning = Vc1CommissioningServices{};
    SetLive(kOffMotorType, 0);
    SetLive(kOffType, 0);
    SetLive(kOffFlags, 0);
    SetLive(kOffEncoderOffset, 0);
    // 8 and 12 bits are the starting point of the SSI sum test: they add up to 20, which leaves 11
    // bits before the limit of 31.
    SetLive(kOffSingleTurn, 8);
    SetLive(kOffMultiTurn, 12);
    SetU32(kOffPulses, 2500);
    SetU32(kOffAppOffset, 0);
    // Comes after the fields are set, so the drive starts with these values, and before the lock
    // is taken, which then covers just the live bus and status variables.
    link->LoadDriveFromImage0();
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.Bus.ElectricalAngle = _VC1.Bus.ElectricalAngleReadBack = 0;
    _VC1.Bus.EncoderPosition = _VC1.Bus.EncoderPositionReadBack = 0;
    _VC1.Status.AlarmWord = 0;
  }
  void TearDown() override {
    g_Vc1Commissioning = saved_;
    Vc1PageTest::TearDown();
  }
  // Writes the same value to view 0, the read-back copy and the drive. If one of them differed,
  // the page could take the difference for a change made on the other side. The copy through
  // memcpy needs no alignment of the offset.
  void SetU32(uint32_t off, uint32_t v) {
    std::memcpy(_VC1.DriveImage[0] + off, &v, 4);
    link->SetReadBackU32(off, v);
    link->SetDriveU32(off, v);
  }
  static uint32_t ImgU32(int view, uint32_t off) {
    uint32_t v;
    std::memcpy(&v, _VC1.DriveImage[view] + off, 4);
    return v;
  }
  // The canvases are attached after PageCreate, so drawing done during creation is not recorded on
  // them. A failed ASSERT here leaves this helper but not the calling test.
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
    Page(view)->DialCanvas[0] = &canvas[0];
    Page(view)->DialCanvas[1] = &canvas[1];
  }
  // The Hall code and the electrical angle as the link thread leaves them.
  void DriveReports(unsigned hall, uint16_t angle) {
    // The Hall code sits in the status word from bit 12 upwards: code 5 gives 0x5000.
    link->SetStatusFlags(static_cast<uint16_t>(hall << 12));
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // As a reply writes it: counted, so that the page's tick copies it.
    CopyToReadBack(&_VC1.Bus.ElectricalAngleReadBack, &angle, sizeof angle);
  }
  // A poll may go out as a keyed read list or as a block read, so both are counted.
  std::size_t Polls() const { return link->ReadLists().size() + link->BlockReads().size(); }

 private:
  Vc1CommissioningServices saved_{};
};

// ---------------------------------------------------------------- polling

TEST_F(FeedbackPage, ThePolledListFollowsTypeBusGroupAndSensorlessTab) {
  // The image fields each list's poll fills in the read-back copy, and
  // whether it reads the electrical angle and the encoder position.
  const uint32_t candidates[] = {120, 128, 130, 152, 164, 166, 224, 226, 228, 230,
                                 232, 234, 236, 238, 240, 242, 244, 246, 248};
  // The tab matters for type 4 alone; the other types leave the tab control untouched. The set
  // holds the image offsets the poll must fill, and every candidate outside it must stay unread.
  struct Case {
    uint16_t bus, type;
    int tab;
    std::set<uint32_t> fields;
    bool angle, position;
  };
  // The three sensorless lists belong to tabs 1, 2 and 0 in this order. The flag word at 130 is in
  // each of them.
  const std::set<uint32_t> start = {130, 234, 236, 240, 242, 244, 248};
  const std::set<uint32_t> settings = {130, 232, 246, 238};
  const std::set<uint32_t> covar = {130, 224, 226, 228, 230};
  // The same feedback type can poll different fields on different buses: type 2 reads the encoder
  // offset at 128 with bus 2 but not with bus 1, and type 3 reads 128 with bus 2 where bus 1 reads
  // 152.
  const Case cases[] = {
      {2, 0, 0, {130, 152}, false, false},
      {2, 1, 0, {130, 152, 128}, true, false},
      {2, 2, 0, {130, 128}, false, false},
      {2, 3, 0, {130, 128, 164, 166, 120}, false, true},
      {2, 4, 0, covar, false, false},
      {2, 4, 1, start, false, false},
      {2, 4, 2, settings, false, false},
      {1, 0, 0, {130, 152}, false, false},
      {1, 1, 0, {130, 128, 152}, true, false},
      {1, 2, 0, {130}, false, false},
      {1, 3, 0, {130, 152, 120, 164, 166}, false, true},
      {1, 4, 0, covar, false, false},
      {0, 4, 1, start, false, false},
      {0, 4, 2, settings, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bus " + std::to_string(c.bus) + " type " + std::to_string(c.type) + " tab " + std::to_string(c.tab));
    SetControlType(c.bus);
    // Image, read-back copy and drive agree on every field.
    for (uint32_t o : candidates) SetLive(o, 5);
    // These two are 32 bits wide, so they are written again at full width after the loop over
    // single offsets.
    SetU32(kOffAppOffset, 5);
    SetU32(kOffPulses, 5);
    SetLive(kOffType, c.type);
    // The unit and its lists outlive the page, so what they resolved for the previous case's bus
    // has to be dropped before this one.
    for (PageWatchList* l : unit.Lists()) l->ForgetResolution();
    // Clears the time of the last poll, so that the previous case does not delay the first poll of
    // this one.
    unit.PageReadTick = 0;
    Create();
    if (c.type == 4) UiTest::SelectTab(Page()->PageControl_klm, c.tab);
    // 0xBEEF marks a field as unread. The drive holds 5 in the candidates, so a poll that covers a
    // field replaces the marker there. This comes after the tab is chosen, and the request log is
    // cleared next, so what is seen belongs to the run that follows.
    for (uint32_t o : candidates) link->SetReadBackU16(o, 0xBEEF);
    link->Clear();
    // 110 ms is enough for a poll even of the types that wait more than 100 ms.
    Run(unit, 110);
    ASSERT_GT(Polls(), 0u);
    // Compares in both directions: a field that is expected but not read fails, and so does one
    // that is read but not expected.
    for (uint32_t o : candidates) EXPECT_EQ(Img(4, o) != 0xBEEF, c.fields.count(o) == 1) << o;
    // The angle and the position are live variables rather than candidate fields, so the marker
    // cannot show them. They are recognised by their key in the recorded read lists.
    bool angle = false, position = false;
    for (const Vc1FakeRequest& r : link->ReadLists())
      for (const auto& k : r.keys) {
        angle |= k.first == kAngleKeys[c.bus == 2 ? 1 : 0];
        position |= k.first == kPositionKeys[c.bus == 2 ? 1 : 0];
      }
    EXPECT_EQ(angle, c.angle);
    EXPECT_EQ(position, c.position);
    unit.PageDestroy(0);
  }
}

// Polls can start only on a tick. With 10 ms ticks, a wait of more than 100 ms ends at 110 and one
// of more than 40 ms ends at 50, which are the intervals in the table.
TEST_F(FeedbackPage, TheEncoderWithHallsPollsEvery40MsTheOthersAfterMoreThan100AndABadTypeNever) {
  const struct {
    uint16_t type;
    int interval;  // ms between two polls on 10 ms ticks; 0: none
  } cases[] = {{1, 50}, {0, 110}, {3, 110}, {4, 110}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SetLive(kOffType, c.type);
    link->LoadDriveFromImage0();
    unit.PageReadTick = 0;
    Create();
    link->Clear();
    Run(unit, 10);
    if (c.interval == 0) {
      // 300 ms is well over two of the longest intervals, so a page that polled for type 7 would
      // be noticed.
      Run(unit, 300);
      EXPECT_EQ(Polls(), 0u);
      EXPECT_EQ(Page()->ComboBox_feedback_type->ItemIndex(), -1);
    } else {
      ASSERT_GT(Polls(), 0u);
      const uint32_t first = unit.PageReadTick;
      int waited = 0;
      // Waits for the poll time to move. The 300 ms cap ends the loop if no second poll comes; the
      // difference is then 0 and the check below fails.
      while (unit.PageReadTick == first && waited < 300) {
        Run(unit, 10);
        waited += 10;
      }
      EXPECT_EQ(static_cast<int>(unit.PageReadTick - first), c.interval);
    }
    unit.PageDestroy(0);
  }
}

// ---------------------------------------------------------------- editors

TEST_F(FeedbackPage, TheSsiBitCountsMayNotSumToMoreThan31) {
  // Fixes the language, because the message is compared word for word in Italian.
  Settings.UiLanguage = 0;
  SetLive(kOffType, 3);
  link->LoadDriveFromImage0();
  Create();
  link->Clear();
  // With the 12 multi-turn bits from SetUp, 20 makes 32 and is refused, so the image keeps 8.
  // Further down, 19 makes exactly 31 and is accepted.
  UiTest::TypeText(Page()->MemoSingleTurn->Memo, L"20");
  EXPECT_EQ(Img(0, kOffSingleTurn), 8);
  // The refused count writes nothing.
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(boxes->Count(), 0) << "the message follows 50 ms later";
  EXPECT_TRUE(Page()->Timer_chk->Enabled());
  EXPECT_EQ(Page()->Timer_chk->Interval(), 50u);
  // The timer fires only while messages are processed, so the condition pumps them itself. The
  // 5000 ms are an upper limit, not the expected delay.
  ASSERT_TRUE(WaitUntil(
      [&] {
        UiTest::ProcessMessages();
        return boxes->Count() == 1;
      },
      5000));
  EXPECT_EQ(boxes->Last().Text,
            L"La somma di 'Bit singolo giro'  e  'Bit multi giro'\n non deve superare il valore 31!");
  EXPECT_EQ(boxes->Last().Caption, L"Attenzione");
  // The timer has to stop after its message, otherwise the box would come back every 50 ms.
  EXPECT_FALSE(Page()->Timer_chk->Enabled());

  link->Clear();
  UiTest::TypeText(Page()->MemoSingleTurn->Memo, L"19");
  EXPECT_EQ(Img(0, kOffSingleTurn), 19);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffSingleTurn);
  // The other way round: 13 multi-turn bits with 19 single-turn ones.
  UiTest::TypeText(Page()->MemoMultiTurn->Memo, L"13");
  // 19 + 13 is 32, so the multi-turn count is refused as well and stays at 12.
  EXPECT_EQ(Img(0, kOffMultiTurn), 12);
}

TEST_F(FeedbackPage, TypedPulsesShowFourTimesAsResolutionOnBothSheets) {
  Create();
  // 2500 pulses from SetUp, times four.
  EXPECT_EQ(Page()->Panel_encoder_risoluzione_giro_dat_increment_only->Caption(), L"10000");
  link->Clear();
  // Typed on one sheet, yet the resolution on both must follow, since they show the same stored
  // value.
  UiTest::TypeText(Page()->MemoPulses[0]->Memo, L"1000");
  EXPECT_EQ(ImgU32(0, kOffPulses), 1000u);
  EXPECT_EQ(Page()->Panel_encoder_risoluzione_giro_dat_increment_only->Caption(), L"4000");
  EXPECT_EQ(Page()->Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption(), L"4000");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffPulses);
  EXPECT_EQ(link->DriveU32(kOffPulses), 1000u);
}

TEST_F(FeedbackPage, CaptionsOfALinearMotorNameTheMagnetPitch) {
  Settings.UiLanguage = 0;
  SetLive(kOffMotorType, 1);
  Create();
  EXPECT_EQ(Page()->Panel_encoder_risoluzione_giro_increment_only->Caption(), L"Risoluzione/passo polare");
  const std::wstring pulses = Page()->FlowPanel_encoder_imp_increment_only->Caption();
  EXPECT_NE(pulses.find(L"Impulsi/passo polare"), std::wstring::npos) << pulses;
  const std::wstring single = Page()->FlowPanel_encoder_bit_single_turn->Caption();
  EXPECT_NE(single.find(L"Bit singolo passo polare"), std::wstring::npos) << single;
}

// The cases build on each other, so their order matters. From 0x8001, reverse adds 0x0002, cogging
// 0x0004, input item 1 adds 0x0008 and phasing item 2 adds 0x0020, ending at 0x802F. Bits 0 and 15
// belong to none of these controls and must survive every write.
TEST_F(FeedbackPage, FlagControlsWriteTheirBitsAndLeaveTheOthers) {
  SetLive(kOffFlags, 0x8001);
  link->LoadDriveFromImage0();
  Create();
  const struct {
    const char* what;
    std::function<void()> act;
    uint16_t flags;
  } cases[] = {
      {"reverse", [&] { UiTest::Click(Page()->CheckBox_feedback_reverse); }, 0x8003},
      {"cogging", [&] { UiTest::Click(Page()->CheckBox_cogging_compensa_encoder_only); }, 0x8007},
      {"input", [&] { UiTest::SelectComboItem(Page()->ComboBox_enc_type_input_no_hall, 1); }, 0x800F},
      {"phasing", [&] { UiTest::SelectComboItem(Page()->ComboBox_modo_fasa_mot_enc, 2); }, 0x802F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    link->Clear();
    c.act();
    EXPECT_EQ(Img(0, kOffFlags), c.flags);
    EXPECT_EQ(Page()->Panel_par_mot_flg_dat_feedback_reverse->Caption(), PageHexWord(c.flags));
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(link->DriveU16(kOffFlags), c.flags);
  }
  // Choosing the type already stored sends nothing.
  link->Clear();
  // SetUp stored type 0, so this selection changes nothing. Type 3 below is a real change: it
  // turns to its sheet and sends one write.
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 0);
  EXPECT_TRUE(Writes().empty());
  link->Clear();
  UiTest::SelectComboItem(Page()->ComboBox_feedback_type, 3);
  EXPECT_EQ(Page()->PageControl_feedback_type->ActivePageIndex(), 3);
  EXPECT_EQ(Writes().size(), 1u);
}

// ---------------------------------------------------------------- Hall view

// Clockwise angle from 12 o'clock of a point on a 160 x 160 dial.
double AngleOf(int x, int y) {
  // The arguments are swapped compared with the usual atan2(y, x), and y grows downwards on a
  // canvas, so 0 is at the top and angles run clockwise. The point 160, 80 gives 90; 0, 80 gives
  // -90 and is returned as 270.
  double a = std::atan2(x - 80, 80 - y) * 180.0 / 3.14159265358979323846;
  return a < 0 ? a + 360.0 : a;
}
// The shorter way round the circle, from 0 to 180: 359 and 1 are 2 apart. Angles beyond a full
// turn are accepted, as with a centre of 390 compared with 30.
double AngleDistance(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Sector k has its centre at the offset plus 60 degrees times k. The offset is in hundredths of a
// degree, so 9000 turns the dial by 90, and code 1 in sector 2 must light at 90 + 120 = 210.
TEST_F(FeedbackPage, TheHallCodeLightsItsSectorTurnedByTheEncoderOffset) {
  SetLive(kOffType, 1);
  link->LoadDriveFromImage0();
  Create();
  const struct {
    unsigned code;
    int sector;
  } lit[] = {{1, 2}, {2, 4}, {3, 3}, {4, 0}, {5, 1}, {6, 5}};
  for (uint16_t offset : {0, 9000}) {
    SetLive(kOffEncoderOffset, offset);
    for (const auto& c : lit) {
      SCOPED_TRACE("offset " + std::to_string(offset) + " code " + std::to_string(c.code));
      // Cleared before every code, so that the fills counted below come from this one redraw.
      canvas[0].Clear();
      DriveReports(c.code, 0);
      Tick(unit);
      const double centre = offset / 100.0 + 60.0 * c.sector;
      int red = 0;
      // The recorded point of a flood fill is where it starts. Exactly one red fill may occur, and
      // it must start within 2 degrees of the sector's centre line.
      for (const CanvasOp& op : canvas[0].OfKind(CanvasOp::FloodFill)) {
        if (op.brushColor != RGB(255, 0, 0)) continue;
        ++red;
        EXPECT_LT(AngleDistance(AngleOf(op.args[0], op.args[1]), centre), 2.0);
      }
      EXPECT_EQ(red, 1);
      EXPECT_EQ(Page()->Panel_encoder_and_hall_indice_hall_dat->Caption(), std::to_wstring(c.code));
      EXPECT_EQ(Page()->Panel_hall_only_dat->Caption(), std::to_wstring(c.code));
    }
    // The labels: the Hall code of each sector on its centre line.
    const std::wstring labels[6] = {L"4", L"5", L"1", L"3", L"2", L"6"};
    const auto texts = canvas[0].OfKind(CanvasOp::TextOut);
    for (int k = 0; k < 6; ++k) {
      bool found = false;
      // TextOut takes the top left corner of the text, so 3 and 6 pixels are added to get near the
      // middle of a digit. That is approximate, hence 12 degrees of tolerance here against 2 for
      // the fill.
      for (const CanvasOp& op : texts)
        if (op.text == labels[k] &&
            AngleDistance(AngleOf(op.args[0] + 3, op.args[1] + 6), offset / 100.0 + 60 * k) < 12)
          found = true;
      EXPECT_TRUE(found) << "sector " << k;
    }
  }
  // The background, and the rotor of the encoder-with-Halls dial only.
  bool background = false;
  for (const CanvasOp& op : canvas[0].OfKind(CanvasOp::FillRect)) background |= op.brushColor == kHallDialBackground;
  EXPECT_TRUE(background);
  // TColor keeps red in its low byte, so this is red 0xF9, green 0xFE and blue 0xE2.
  EXPECT_EQ(kHallDialBackground, TColor(0xE2FEF9));
  EXPECT_EQ(canvas[0].OfKind(CanvasOp::Polygon).size(), 1u);
  // The second canvas is not cleared during this test, so this covers every code and both offsets.
  EXPECT_TRUE(canvas[1].OfKind(CanvasOp::Polygon).empty());
}

// A full turn is 65536 counts: 16384 gives 90.00. The text is rounded to two decimals: 1 count is
// 0.0055 and shows as 0.01, 65535 is 359.9945 and shows as 359.99. Codes 0 and 7 name no sector,
// so the angle is hidden whatever its value.
TEST_F(FeedbackPage, TheAngleTextAndTheNeutralCodes) {
  Create();
  const struct {
    unsigned code;
    uint16_t angle;
    const wchar_t* text;
    bool lit;
  } cases[] = {
      {4, 16384, L"90.00 °", true}, {4, 1, L"0.01 °", true},   {2, 65535, L"359.99 °", true},
      {0, 16384, L"-----", false},  {7, 100, L"-----", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    canvas[0].Clear();
    DriveReports(c.code, c.angle);
    Tick(unit);
    EXPECT_EQ(Page()->Panel_angolo_elettrico_dat->Caption(), c.text);
    int red = 0;
    for (const CanvasOp& op : canvas[0].OfKind(CanvasOp::FloodFill)) red += op.brushColor == RGB(255, 0, 0);
    EXPECT_EQ(red, c.lit ? 1 : 0);
    if (!c.lit) {
      EXPECT_EQ(Page()->Panel_hall_only_dat->Caption(), L"-----");
      EXPECT_TRUE(canvas[0].OfKind(CanvasOp::Polygon).empty()) << "no rotor";
    }
  }
  EXPECT_EQ(HallSectorOf(0), kNoHallSector);
  EXPECT_EQ(HallSectorOf(7), kNoHallSector);
}

// Each change alters one input and keeps the others from the step before: code 3 to 5, then angle
// 1000 to 2000, then offset 0 to 1234. A redraw can therefore be put down to that input.
TEST_F(FeedbackPage, TheDialsAreDrawnOnlyWhenCodeAngleOrOffsetChange) {
  Create();
  DriveReports(3, 1000);
  Tick(unit);
  const unsigned drawn = Page()->DialDraws;
  Run(unit, 500);
  EXPECT_EQ(Page()->DialDraws, drawn);
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"code", [&] { DriveReports(5, 1000); }},
      {"angle", [&] { DriveReports(5, 2000); }},
      {"offset", [&] { SetLive(kOffEncoderOffset, 1234); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const unsigned before = Page()->DialDraws;
    c.change();
    Tick(unit);
    EXPECT_EQ(Page()->DialDraws, before + 1);
    // The page has to remember what it has just drawn; if it did not, the same difference would
    // cause another draw on the following ticks.
    Run(unit, 200);
    EXPECT_EQ(Page()->DialDraws, before + 1);
  }
}

TEST_F(FeedbackPage, TheOfflineViewShowsEmptyDialsAndDashes) {
  Create();
  // View 1 is made the current one just while its page is created, then the global index goes back
  // to 0.
  _VxCm.CurrentViewIndex = 1;
  unit.PageCreate(1, host);
  _VxCm.CurrentViewIndex = 0;
  ASSERT_NE(Page(1), nullptr);
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
  EXPECT_EQ(Page(1)->Panel_angolo_elettrico_dat->Caption(), L"-----");
  EXPECT_EQ(Page(1)->Panel_pos_encoder_mis_dat->Caption(), L"-----");
  // The button does not exist in this view, so code shared by the views must test the pointer
  // before using it.
  EXPECT_EQ(Page(1)->BitBtn_home, nullptr);
  EXPECT_FALSE(Page(1)->BitBtn_cmp_cog_encoder_only->Enabled());
  EXPECT_FALSE(Page(1)->BitBtn_azzera_encoder_and_hall->Visible());
}

// ---------------------------------------------------------------- refresh

TEST_F(FeedbackPage, TheApplicationOffsetFollowsUnderIoControlOnlyAfter41Ticks) {
  const struct {
    uint16_t bus;
    int ticks;  // ticks of a held difference until the page takes it
  } cases[] = {{0, 41}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bus);
    SetControlType(c.bus);
    SetLive(kOffType, 3);
    SetU32(kOffAppOffset, 100);
    link->LoadDriveFromImage0();
    Create();
    // Lets the page run with equal values first, so that the ticks counted below start with the
    // new difference.
    Run(unit, 200);  // settled on the equal value
    ASSERT_EQ(ImgU32(0, kOffAppOffset), 100u);
    // The drive and the read-back copy both get 500. With the copy alone, the next poll would
    // bring 100 back and end the difference.
    link->SetDriveU32(kOffAppOffset, 500);
    link->SetReadBackU32(kOffAppOffset, 500);
    int ticks = 0;
    // The cap of 100 ends the loop if the page never takes the value.
    while (ImgU32(0, kOffAppOffset) == 100u && ticks < 100) {
      Tick(unit);
      link->Pump();
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(Page()->MemoAppOffset->Memo->Text(), L"500");
    // A value taken over from the drive must not be sent back to it.
    EXPECT_TRUE(link->Writes().empty());
    unit.PageDestroy(0);
  }
}

TEST_F(FeedbackPage, HomeCopiesTheEncoderPositionIntoTheApplicationOffset) {
  SetLive(kOffType, 3);
  link->LoadDriveFromImage0();
  Create();
  ASSERT_NE(Page()->BitBtn_home, nullptr);
  EXPECT_EQ(Page()->BitBtn_home->Caption(), L"Home");
  {
    // The block ends the lock before the click. A std::mutex is not recursive, so page code that
    // takes it on this thread would otherwise hang.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    // A negative value with both 16-bit halves in use, 0xFFFE1DC0, shows that the sign and the
    // full width survive the copy.
    _VC1.Bus.EncoderPosition = -123456;
  }
  link->Clear();
  UiTest::Click(Page()->BitBtn_home);
  EXPECT_EQ(static_cast<int32_t>(ImgU32(0, kOffAppOffset)), -123456);
  EXPECT_EQ(Page()->MemoAppOffset->Memo->Text(), L"-123456");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffAppOffset);
  EXPECT_EQ(static_cast<int32_t>(link->DriveU32(kOffAppOffset)), -123456);
}

// ---------------------------------------------------------------- procedures

int g_opened[4];
// Each opener counts its calls in its own slot. The slot numbers are those in Button::opener and
// follow the order in which the service table is filled below.
void OpenEncoder() { ++g_opened[0]; }
void OpenAbsolute() { ++g_opened[1]; }
void OpenCogging() { ++g_opened[2]; }
void OpenTable(uint8_t) { ++g_opened[3]; }

TEST_F(FeedbackPage, TheZeroingAndCoggingButtonsTestLinkAndAlarmThenOpenTheirWindow) {
  _VxCm.ServiceModeFlags |= 1;  // the zeroing buttons are the service level's
  struct Button {
    const char* name;
    uint16_t type;
    // A pointer to member, because the table is built before any page exists and each button is
    // looked up on the frame created for its turn.
    TBitBtn* TVC1Frame_mot_feedback::*button;
    int opener;
  };
  // The type is the one whose sheet shows the button. Both Hall buttons share the encoder opener,
  // while SSI has the absolute one.
  const Button buttons[] = {
      {"zero encoder+Halls", 1, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_and_hall, 0},
      {"zero Halls", 2, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_only_hall, 0},
      {"zero SSI", 3, &TVC1Frame_mot_feedback::BitBtn_azzera_encoder_SSI, 1},
      {"cogging encoder", 0, &TVC1Frame_mot_feedback::BitBtn_cmp_cog_encoder_only, 2},
      {"cogging encoder+Halls", 1, &TVC1Frame_mot_feedback::BitBtn_cmp_cog_encoder_and_hall, 2},
      {"cogging SSI", 3, &TVC1Frame_mot_feedback::BitBtn_cmp_cog_SSI, 2},
      {"cogging table", 1, &TVC1Frame_mot_feedback::BitBtn_cog_dat_encoder_and_hall, 3},
  };
  enum Situation { kUnset, kSet, kAlarm, kLinkDown };
  for (const Button& b : buttons) {
    SetLive(kOffType, b.type);
    link->LoadDriveFromImage0();
    Create();
    for (Situation s : {kUnset, kSet, kAlarm, kLinkDown}) {
      SCOPED_TRACE(std::string(b.name) + " situation " + std::to_string(s));
      // The openers change while the page stays open, so the page must look at the table when the
      // button is clicked, not when it is created.
      g_Vc1Commissioning = Vc1CommissioningServices{};
      if (s != kUnset) g_Vc1Commissioning = {&OpenEncoder, &OpenAbsolute, &OpenCogging, &OpenTable};
      link->SetLinked(s != kLinkDown);
      {
        std::lock_guard<std::mutex> g(_VC1.ImageLock);
        _VC1.Status.AlarmWord = s == kAlarm ? 0x10 : 0;
      }
      std::fill(std::begin(g_opened), std::end(g_opened), 0);
      boxes->Clear();
      TBitBtn* button = Page()->*b.button;
      ASSERT_TRUE(button->Visible());
      UiTest::Click(button);
      // The cogging table needs neither link nor quiet drive.
      const bool table = b.opener == 3;
      // An ordinary button opens its window in kSet alone. The table button opens in kSet, kAlarm
      // and kLinkDown, that is, whenever its opener is set.
      const bool opens = s == kSet || (table && s != kUnset);
      EXPECT_EQ(g_opened[b.opener], opens ? 1 : 0);
      if (s == kUnset) {
        // With no opener set, the click must end in a message instead of a call through a null
        // pointer.
        ASSERT_EQ(boxes->Count(), 1);
        EXPECT_EQ(boxes->Last().Text, L"Function not available yet");
      } else if (s == kAlarm && !table) {
        ASSERT_EQ(boxes->Count(), 1);
        EXPECT_EQ(boxes->Last().Text, L"Alarm System  !");
      } else {
        // This also covers the link being down: an ordinary button then neither opens its window
        // nor shows a message.
        EXPECT_EQ(boxes->Count(), 0);
      }
    }
    // The last situation left the link down, so it is restored before the next button's page is
    // created.
    link->SetLinked(true);
    unit.PageDestroy(0);
  }
}

}  // namespace
