// The winder pages reached as the user reaches them, with the frame
// connected over USB to the simulated drive: "Avv/Svol/Guida" and its six
// winder children open built pages; the role chosen on the main page lands
// in the drive; the remote-alarm grid follows an alarm word of the drive
// (with a maker's table that gives the word a key the drive knows).
#include <cstring>
#include <functional>
#include <string>

#include "FieldbusFrameFixture.h"
#include "tests/vc2/WinderMakerTable.h"
#include "core/Globvar.h"
#include "vc2/machine/Vc2frm_winder.h"
#include "vc2/machine/Vc2frm_winder_alarm.h"
#include "vc2/machine/Vc2frm_winder_ctrlremote.h"
#include "vc2/machine/Vc2frm_winder_set.h"

namespace {

std::vector<uint8_t> U32(uint32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

class WinderFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    sim_.SetImageU16(5772, 0);
    sim_.SetImageU16(5774, 0);
    sim_.SetImageU16(5814, 0);
  }
};

// Opens the folder and each of its six winder children under a root.
void OpensAll(const wchar_t* root, const std::function<bool(std::initializer_list<std::wstring>)>& open) {
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida"}));
  EXPECT_NE(VC2Frame_Winder(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Controllo remoto"}));
  EXPECT_NE(VC2Frame_Winder_CtrlRemote(0), nullptr);
  EXPECT_EQ(VC2Frame_Winder(0), nullptr) << "the page shown before goes away";
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Imposta avvolgitore"}));
  EXPECT_NE(VC2Frame_Winder_AvvolgSet(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Encoder linea"}));
  EXPECT_NE(VC2Frame_Winder_EncoderLinea(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Modo Allarmi"}));
  EXPECT_NE(VC2Frame_Winder_AlarmMode(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"PID Avvolg./Svolg."}));
  EXPECT_NE(VC2Frame_Winder_PID(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Allarmi remoti"}));
  EXPECT_NE(VC2Frame_Winder_AlarmRemote(0), nullptr);
}

TEST_F(WinderFrameTest, UnderModbusTheWinderFolderAndItsSixChildrenOpenBuiltPages) {
  ASSERT_TRUE(StartFieldbus(1));
  OpensAll(L"ModBus", [this](std::initializer_list<std::wstring> p) { return OpenPage(p); });
}

TEST_F(WinderFrameTest, UnderTheTerminalsTheWinderFolderAndItsSixChildrenOpenBuiltPages) {
  ASSERT_TRUE(StartFieldbus(0));
  OpensAll(L"Tipo Controllo", [this](std::initializer_list<std::wstring> p) { return OpenPage(p); });
}

TEST_F(WinderFrameTest, TheRoleChosenOnThePageIsTheDrivesAndItsSheetFollows) {
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: its parameters may be edited
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Avv/Svol/Guida"}));
  TVC2Frame_Winder* page = VC2Frame_Winder(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_Winder_Mode->Enabled(); }, 5000));
  UiTest::SelectComboItem(page->ComboBox_Winder_Mode, 2);
  EXPECT_EQ(page->PageControl_winder->ActivePageIndex(), 2);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(5774) == 2; }, 5000));
  // Back under its fieldbus, the drive's own change comes to the page.
  sim_.SetStatusBit(9, 1, true);
  sim_.SetImageU16(5774, 1);
  EXPECT_TRUE(PumpUntil([&] { return page->PageControl_winder->ActivePageIndex() == 1; }, 5000));
}

class WinderMakerTableFrameTest : public WinderFrameTest {
 protected:
  void SetUp() override {
    WinderFrameTest::SetUp();
    std::string error;
    ASSERT_TRUE(ApplyWinderMakerTable(error)) << error;
    for (uint16_t reg : {kWinderUnwinderAlarmRegister, kWinderWireGuideAlarmRegister}) {
      const uint32_t at = reg == kWinderUnwinderAlarmRegister ? 2476 : 2484;
      sim_.AddVariable(1, reg - 1, 0, at, 4, true);
      sim_.AddVariable(1, reg, 0, at, 4, true);
    }
  }
  void TearDown() override {
    WinderFrameTest::TearDown();
    DevResetUserTables();
  }
};

TEST_F(WinderMakerTableFrameTest, TheRemoteAlarmGridFollowsTheDrivesAlarmWord) {
  ASSERT_TRUE(sim_.WriteLive(2476, U32(1u << 5)));
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Avv/Svol/Guida", L"Allarmi remoti"}));
  TVC2Frame_Winder_AlarmRemote* page = VC2Frame_Winder_AlarmRemote(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_SvolgitoreAlarm_dat->Caption() == L"00000020h"; }, 5000));
  EXPECT_EQ(page->Cell(0, 2, 6).Colour, clRed);
  EXPECT_EQ(page->Cell(0, 2, 5).Colour, clGreen);
  ASSERT_TRUE(sim_.WriteLive(2476, U32(1u << 0)));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_SvolgitoreAlarm_dat->Caption() == L"00000001h"; }, 5000));
  EXPECT_EQ(page->Cell(0, 2, 1).Colour, clRed);
  EXPECT_EQ(page->Cell(0, 2, 6).Colour, clGreen);
}

}  // namespace
