// Values and writes that have no key the drive knows on the bus in force,
// reached as the user reaches them: the frame connected over USB to the
// simulated drive, the page opened from its tree entry. Such a value shows
// "-----" and, under the mouse, the hint that says why and where its key
// comes from; a write that cannot go says so once per page and leaves the
// drive's value on the page; a drive maker's table with the keys makes the
// same values live. The program runs a second time against a drive that
// knows only the given keys (KnownKeys.*).
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "FieldbusFrameFixture.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "links/msg/PageLine.h"
#include "tests/vc2/TraverseMakerTable.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_Dat_Com.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_input.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_torque.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Media.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Pos_Crtl.h"
#include "vc2/machine/Vc2frm_CtrlVelTiro.h"
#include "vc2/machine/Vc2frm_Zettatura.h"
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"
#include "vc2/pages/motor/Vc2frm_motore.h"

namespace {

std::vector<uint8_t> Bytes(int64_t v, std::size_t n) {
  std::vector<uint8_t> b(n);
  std::memcpy(b.data(), &v, n);  // little-endian host
  return b;
}

std::wstring NoKeyHint() { return Tx(PageNoKeyHint()); }

// ---------------------------------------------------------------- live values

// A live value a page shows, the bus whose tree holds the page, and a
// maker's row giving the value a key the drive then knows.
struct LiveCase {
  const char* name;
  uint16_t source;
  std::vector<std::wstring> path;
  std::function<TPanel*()> panel;
  uint32_t live;  // offset in the live block
  uint8_t size;
  int64_t value;
  const wchar_t* shown;  // the value as the page shows it
  const char* makerRow;
  uint8_t simKind;  // the maker's key as the simulated drive knows it
  uint16_t simKey;
};

const LiveCase kLiveCases[] = {
    {"RadiusCanOpen", 2, {L"CanOpen CiA402", L"Profile Velocity", L"Controllo tiro"},
     [] { return VC2Frame_CtrlVelTiro(0)->Panel_raggio_mis; }, 724, 2, 300, L"300",
     "at=live+724\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=0\tmb=0x523\tco=0x2110:0\tpn=1110:0", 2, 0x2110},
    {"RadiusProfidrive", 4, {L"Profidrive", L"Modo Velocità", L"Controllo tiro"},
     [] { return VC2Frame_CtrlVelTiro(0)->Panel_raggio_mis; }, 724, 2, 301, L"301",
     "at=live+724\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=0\tmb=0x523\tco=0x2110:0\tpn=1110:0", 3, 1110},
    {"ModbusTorque", 1, {L"ModBus", L"Coppia"},
     [] { return VC2Frame_mdb_torque(0)->Panel_prf_torque_actual_value_dat; }, 832, 2, -123, L"-12.3",
     "at=live+832\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tdec=1\trw=0\tmb=0x341\tco=0x6077:0", 1, 0x341},
    {"EtherNetIpInputSpeed", 6, {L"Ethernet-IP", L"Ingressi"},
     [] { return VC2Frame_EIP_input(0)->Panel_input_vel_mis_rpm_dat; }, 784, 4, 123456, L"1234.56",
     "at=live+784\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\tdec=2\trw=0\tspan=2\tmb=0x6311\tco=0x20E7:0"
     "\teip=0x66A0:0",
     5, 0x66A0},
    {"ProfibusMeasuredTorque", 5, {L"Profidrive", L"Media mobile"},
     [] { return PageInstance<TVC2Frame_PrfBus_Media>(Vc2frm_PrfBus_Media::Unit(), 0)->Panel_dat[2]; }, 186, 2, -123, L"-123",
     "at=live+186\tsize=2\ttype=I16\tmin=-32768\tmax=32767\trw=0\tmb=0x342", 0, 0x342},
    // The filtered speed is signed, the turn offset unsigned.
    {"ProfibusFilteredSpeed", 5, {L"Profidrive", L"Media mobile"},
     [] { return PageInstance<TVC2Frame_PrfBus_Media>(Vc2frm_PrfBus_Media::Unit(), 0)->Panel_dat[4]; }, 2524, 2,
     0xFFFF, L"-1", "at=live+2524\tsize=2\ttype=I16\tmin=-32768\tmax=32767\trw=0\tpn=230:0\tpb=230:0", 4, 230},
    {"ProfibusTurnOffset", 5, {L"Profidrive", L"Media mobile"},
     [] { return PageInstance<TVC2Frame_PrfBus_Media>(Vc2frm_PrfBus_Media::Unit(), 0)->Panel_dat[8]; }, 2540, 2,
     0xFFFF, L"65535", "at=live+2540\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=0\tpb=1540:0", 4, 1540},
    // The CiA 301 communication page draws its NMT state itself.
    {"CanOpenNmtState", 2, {L"CanOpen CiA301", L"Dati Comunicazione"},
     [] { return VC2Frame_CanDS301_Dat_Com(0)->Panel_NMT_state_dat; }, 160, 1, 5, L"[5] Operational",
     "at=live+160\tsize=1\ttype=UI8\tmin=0\tmax=255\trw=0\tmb=0x1050", 0, 0x1050},
};

class NoKeyLiveValueTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<LiveCase> {
 protected:
  void TearDown() override {
    Vc2FieldbusFrameTest::TearDown();
    DevResetUserTables();
  }
  TPanel* OpenCasePage() {
    const LiveCase& c = GetParam();
    EXPECT_TRUE(sim_.WriteLive(c.live, Bytes(c.value, c.size)));
    if (!StartFieldbus(c.source)) return nullptr;
    const std::vector<std::wstring>& p = c.path;
    const bool opened = p.size() == 2 ? OpenPage({p[0], p[1]}) : OpenPage({p[0], p[1], p[2]});
    return opened ? c.panel() : nullptr;
  }
};

// The built-in tables give the value no key of the drive's on this bus: it
// is never read, shows "-----", and the mouse resting on it shows why.
TEST_P(NoKeyLiveValueTest, AValueWithoutAKeyShowsHyphensAndHoveringItSaysWhy) {
  UiTest::MessageBoxRecorder boxes;
  TPanel* panel = OpenCasePage();
  ASSERT_NE(panel, nullptr);
  UiTest::ProcessMessagesFor(300);  // polls go out, none for the value
  EXPECT_EQ(panel->Caption(), L"-----");
  const std::wstring hint = UiTest::HoverHint(panel);
  EXPECT_EQ(hint, NoKeyHint());
  EXPECT_NE(hint.find(L"README"), std::wstring::npos) << std::string(hint.begin(), hint.end());
  EXPECT_NE(hint.find(L"dict/*.dict"), std::wstring::npos);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// A maker's table that gives the value a key its drive knows: the same
// panel shows the drive's value and no hint.
TEST_P(NoKeyLiveValueTest, AMakersTableWithTheKeyMakesTheValueLive) {
  const LiveCase& c = GetParam();
  std::string error;
  uint32_t rows = 0;
  ASSERT_TRUE(DevApplyUserTables(
      {{"dict/maker.dict", std::string(c.makerRow) + "\tit=x\ten=x\tfr=x\tzh=x\n"}}, error, rows))
      << error;
  sim_.AddVariable(c.simKind, c.simKey, 0, c.live, c.size, true);
  TPanel* panel = OpenCasePage();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return panel->Caption() == c.shown; }, 5000)) << panel->Caption();
  EXPECT_TRUE(UiTest::HoverHint(panel).empty());
}

INSTANTIATE_TEST_SUITE_P(Values, NoKeyLiveValueTest, ::testing::ValuesIn(kLiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a bus that has the key

// A value of a drive page (shown under every bus) that a maker's table
// keys on CANopen only: under Modbus it has no key, under CANopen it is
// read. The page drawing the value itself must take the hint away as well.
struct BusChangeCase {
  const char* name;
  std::vector<std::wstring> path;
  std::function<TPanel*()> panel;
  uint32_t live;
  uint8_t size;
  int64_t value;
  const wchar_t* shown;
  const char* makerRow;
  uint16_t object;
  int feedbackType = -1;  // the drive's feedback type (image 242), when the value needs one
};

const BusChangeCase kBusChangeCases[] = {
    {"MotorMaxDefluxingSpeed", {L"Dati Motore"}, [] { return VC2Frame_motore(0)->Panel_VelMaxdeflux_dat; }, 2276,
     2, 1500, L"1500", "at=live+2276\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=0\tco=0x2160:0", 0x2160},
    {"MotorFilteredVoltage", {L"Dati Motore"}, [] { return VC2Frame_motore(0)->Panel_MotDcVoltflt_dat; }, 2280, 2,
     2305, L"230.5", "at=live+2280\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tdec=1\trw=0\tco=0x2161:0", 0x2161},
    {"FeedbackSerialFrequency", {L"Dati Motore", L"Feedback"},
     [] { return VC2Frame_mot_feedback(0)->Panel_ssi_encod_serial_freq_dat; }, 2324, 4, 2500000, L"2.500000 MHz",
     "at=live+2324\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\trw=0\tco=0x2162:0", 0x2162,
     6},  // a BiSS encoder: a serial one
};

class NoKeyBusChangeTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<BusChangeCase> {
 protected:
  void TearDown() override {
    Vc2FieldbusFrameTest::TearDown();
    DevResetUserTables();
  }
  bool Open() {
    const std::vector<std::wstring>& p = GetParam().path;
    return p.size() == 1 ? OpenPage({p[0]}) : OpenPage({p[0], p[1]});
  }
};

// Seen under Modbus first ("-----" and the hint), the page opened again
// once the drive runs under CANopen shows the drive's value and no hint.
TEST_P(NoKeyBusChangeTest, TheHintGoesOnceThePageLoadsUnderABusWithTheKey) {
  const BusChangeCase& c = GetParam();
  std::string error;
  uint32_t rows = 0;
  ASSERT_TRUE(DevApplyUserTables(
      {{"dict/maker.dict", std::string(c.makerRow) + "\tit=x\ten=x\tfr=x\tzh=x\n"}}, error, rows))
      << error;
  sim_.AddVariable(2, c.object, 0, c.live, c.size, true);
  ASSERT_TRUE(sim_.WriteLive(c.live, Bytes(c.value, c.size)));
  if (c.feedbackType >= 0) sim_.SetImageU16(242, static_cast<uint16_t>(c.feedbackType));
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(Open());
  // (The panel may stand on a tab the page does not show: its hint is read
  // rather than hovered.)
  ASSERT_TRUE(PumpUntil([&] { return c.panel()->Hint() == NoKeyHint() && c.panel()->ShowHint(); }, 5000));
  EXPECT_EQ(c.panel()->Caption(), L"-----");

  UiTest::ModalAnswerer modal([](TForm&) {});  // the transfer window closes itself
  sim_.SetImageU16(90, 2);
  ASSERT_TRUE(PumpUntil(
      [] { return _VxCm._DrvAfeCm.ControlSource[0] == kBusCanOpen && LinkFlagTest(1, LF1_NORMAL_COM); }, 10000));
  ASSERT_TRUE(PumpUntil([&] { return Open(); }, 5000));
  TPanel* panel = c.panel();
  EXPECT_TRUE(PumpUntil([&] { return panel->Caption() == c.shown; }, 5000)) << panel->Caption();
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(panel->Caption(), c.shown);
  EXPECT_NE(panel->Hint(), NoKeyHint());
}

INSTANTIATE_TEST_SUITE_P(Values, NoKeyBusChangeTest, ::testing::ValuesIn(kBusChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- resets

// A reset button that writes a live value of its own, and the bus whose
// tree holds the page.
struct ResetCase {
  const char* name;
  uint16_t source;
  std::vector<std::wstring> path;
  std::function<TControl*()> button;
  std::function<TPanel*()> panel;
  uint32_t live;
  uint8_t size;
  bool needsCommand;  // enabled only while the tool commands the drive
};

const ResetCase kResetCases[] = {
    {"Encoder2Modbus", 1, {L"ModBus", L"Pos. Impostazioni"},
     [] { return VC2Frame_mdb_pos_ctrl(0)->BitBtn_reset_encoder2; },
     [] { return VC2Frame_mdb_pos_ctrl(0)->Panel_Encoder2_dat; }, 824, 2, false},
    {"Encoder2Profinet", 4, {L"Profidrive", L"Posizionatore", L"Pos. Impostazioni"},
     [] { return VC2Frame_PrfNet_Pos_Crtl(0)->BitBtn_reset_encoder2; },
     [] { return VC2Frame_PrfNet_Pos_Crtl(0)->Panel_Encoder2_dat; }, 824, 2, false},
    {"TraverseModbus", 1, {L"ModBus", L"Zettatura"}, [] { return VC2Frame_Zettatura(0)->BitBtn_reset; },
     [] { return VC2Frame_Zettatura(0)->Panel_DistGiriMisMM_dat; }, 2412, 4, true},
};

class NoKeyResetTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<ResetCase> {
 protected:
  bool Open() {
    const std::vector<std::wstring>& p = GetParam().path;
    return p.size() == 2 ? OpenPage({p[0], p[1]}) : OpenPage({p[0], p[1], p[2]});
  }
  // Writes the drive took of the case's value from message `from` on (by
  // any key it resolves to the value's place; a live value has no image
  // bytes to be written by).
  std::size_t Writes(std::size_t from) const {
    std::size_t n = 0;
    for (const SimVc2Message& m : sim_.ReceivedSince(static_cast<unsigned>(from))) {
      if (m.command != CMD_WRITE_VAR || m.bytes.size() < 10) continue;
      TSimVc2Drive::VarRef ref;
      const uint16_t key = static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8);
      const ResetCase& c = GetParam();
      if (sim_.ResolveVariable(m.bytes[5] & 7, key, m.bytes[4], ref) && ref.live && ref.offset < c.live + c.size &&
          c.live < ref.offset + ref.size)
        ++n;
    }
    return n;
  }
};

// Under a bus whose key of the value the drive does not know, "Reset" says
// it cannot send (once for the page, again on the page opened anew), sends
// nothing and leaves "-----" rather than a 0 the drive never got.
TEST_P(NoKeyResetTest, AResetWithoutAKeySaysSoOncePerPageAndSendsNothing) {
  const ResetCase& c = GetParam();
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteLive(c.live, Bytes(4711, c.size)));
  if (c.needsCommand) sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(c.source));
  ASSERT_TRUE(Open());
  ASSERT_TRUE(PumpUntil([&] { return c.button()->Enabled(); }, 5000));
  UiTest::ProcessMessagesFor(200);
  ASSERT_EQ(c.panel()->Caption(), L"-----");
  boxes.Clear();
  const std::size_t mark = sim_.ReceivedTotal();
  UiTest::Click(c.button());
  UiTest::Click(c.button());
  UiTest::ProcessMessagesFor(300);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_NE(std::wstring(boxes.Last().Text).find(L"dict/*.dict"), std::wstring::npos);
  EXPECT_EQ(Writes(mark), 0u);
  EXPECT_EQ(c.panel()->Caption(), L"-----");
  EXPECT_EQ(UiTest::HoverHint(c.panel()), NoKeyHint());
  EXPECT_EQ(sim_.Live().at(c.live), 4711 & 0xFF) << "the drive keeps its value";

  // Another page, then this one again: the page says it once more.
  ASSERT_TRUE(OpenPage({L"Bus di Campo"}));
  ASSERT_TRUE(Open());
  ASSERT_TRUE(PumpUntil([&] { return c.button()->Enabled(); }, 5000));
  UiTest::Click(c.button());
  EXPECT_EQ(boxes.Count(), 2);
  EXPECT_EQ(Writes(mark), 0u);
}

INSTANTIATE_TEST_SUITE_P(Resets, NoKeyResetTest, ::testing::ValuesIn(kResetCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MakerTableFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void TearDown() override {
    Vc2FieldbusFrameTest::TearDown();
    DevResetUserTables();
  }
};

// A maker's table giving the second encoder's count a Modbus register its
// drive knows: the count is read, and "Reset" zeroes the drive's count.
TEST_F(MakerTableFrameTest, AMakersRegisterOfTheSecondEncoderMakesItsCountAndResetLive) {
  std::string error;
  uint32_t rows = 0;
  ASSERT_TRUE(DevApplyUserTables({{"dict/encoder2.dict",
                                   "at=live+824\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=1\tmb=0x344\tco=0x204F:0"
                                   "\tit=x\ten=x\tfr=x\tzh=x\n"}},
                                 error, rows))
      << error;
  sim_.AddVariable(1, 0x344, 0, 824, 2, true);
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteLive(824, Bytes(4711, 2)));
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Pos. Impostazioni"}));
  TVC2Frame_mdb_pos_ctrl* page = VC2Frame_mdb_pos_ctrl(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_Encoder2_dat->Caption() == L"4711"; }, 5000))
      << page->Panel_Encoder2_dat->Caption();
  boxes.Clear();
  UiTest::Click(page->BitBtn_reset_encoder2);
  EXPECT_TRUE(PumpUntil([&] { return sim_.Live().at(824) == 0 && sim_.Live().at(825) == 0; }, 5000));
  EXPECT_EQ(page->Panel_Encoder2_dat->Caption(), L"0");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
