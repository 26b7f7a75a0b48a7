// The AFE inputs-over-bus page, opened from its node of each fieldbus
// folder: eight inputs with the one fieldbus function, a choice that
// writes its own input only, a level change that writes the whole word and
// asks the main frame for no redraw, codes outside the list selecting
// nothing, the drive followed only while the program may take parameters,
// and the offline view sending nothing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "afe/pages/Afefrm_bus_input.h"
#include "core/Settings.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

constexpr uint32_t kCode0 = 316;
constexpr uint32_t kLevels = 332;

using Written = std::vector<std::pair<uint32_t, uint32_t>>;

class AfeBusInputPageTest : public AfePageTest {
 protected:
  void TearDown() override {
    Afefrm_bus_input::PageDestroy(1);
    Settings.UiLanguage = 0;
    AfePageTest::TearDown();
  }
  static void SetCodes(int view, const std::vector<uint16_t>& codes) {
    for (std::size_t n = 0; n < codes.size(); ++n) SetImg(view, kCode0 + 2 * static_cast<uint32_t>(n), codes[n]);
  }
  // Image 0, the read-back copy and the drive agree (the page follows the
  // drive from its first read).
  void Agree(uint32_t offset, uint16_t value) {
    SetImg(0, offset, value);
    link->SetReadBackU16(offset, value);
    link->SetDriveU16(offset, value);
  }
  void AgreeCodes(const std::vector<uint16_t>& codes) {
    for (std::size_t n = 0; n < codes.size(); ++n) Agree(kCode0 + 2 * static_cast<uint32_t>(n), codes[n]);
  }
  TAfeFrame_bus_input* OpenUnder(uint16_t source) {
    Bus(source);
    OpenPage(AfeBusInputNode(), Afefrm_bus_input::Unit());
    return AfeFrame_bus_input(0);
  }
  Written Sent() {
    link->Pump();
    Written out;
    for (const FakeRequest& w : link->Writes()) out.emplace_back(w.place, w.value & 0xFFFF);
    return out;
  }
};

TEST_F(AfeBusInputPageTest, EachFieldbusFolderOpensThePageWithEightInputs) {
  ExpectEachOpensFromItsNode({{2, AfeBusInputNode(), Afefrm_bus_input::Unit()},
                              {3, AfeBusInputNode(), Afefrm_bus_input::Unit()},
                              {4, AfeBusInputNode(), Afefrm_bus_input::Unit()},
                              {6, AfeBusInputNode(), Afefrm_bus_input::Unit()}});
  TAfeFrame_bus_input* p = AfeFrame_bus_input(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_In[7]->Caption(), L"I.7");
  EXPECT_EQ(p->Panel_In[8], nullptr);
  EXPECT_FALSE(p->Panel_set_input_anx->Visible());
  EXPECT_EQ(p->FunctionCombos[0]->Items->GetCount(), 1);
  EXPECT_EQ(p->ComboBox_input_polarity[7]->Items->GetCount(), 2);
}

// "Null-Off" on an input whose code lies outside the list (a file or the
// drive) writes that input alone: no other input holding 0 is touched.
TEST_F(AfeBusInputPageTest, AChoiceWritesItsOwnInputOnlyAndCodesOutsideSelectNothing) {
  AgreeCodes({0, 0, 0, 2, 0, 0, 0, 0});
  TAfeFrame_bus_input* p = OpenUnder(2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->FunctionCombos[3]->ItemIndex(), -1);
  EXPECT_EQ(p->FunctionCombos[2]->ItemIndex(), 0);
  EXPECT_EQ(p->Panel_input[3]->Caption(), L" -----");
  const uint8_t status2 = _AFE._AfeApp.Status.Bytes[2];
  AfeFrameMain->StatusShown.Bytes[2] = status2;
  link->Clear();
  UiTest::SelectComboItem(p->FunctionCombos[3], 0);
  EXPECT_EQ(Sent(), (Written{{kCode0 + 6, 0}}));
  EXPECT_EQ(Img(0, kCode0 + 6), 0);
  EXPECT_EQ(AfeFrameMain->StatusShown.Bytes[2], static_cast<uint8_t>(~status2)) << "I/O pictures redrawn";
}

TEST_F(AfeBusInputPageTest, LevelOfI3WritesTheWholeWordOnceAndAsksNoRedraw) {
  Agree(kLevels, 0x0401);
  TAfeFrame_bus_input* p = OpenUnder(3);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ComboBox_input_polarity[0]->ItemIndex(), 1);
  const uint8_t status2 = _AFE._AfeApp.Status.Bytes[2];
  AfeFrameMain->StatusShown.Bytes[2] = status2;
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_input_polarity[3], 1);
  EXPECT_EQ(Img(0, kLevels), 0x0409);
  EXPECT_EQ(Sent(), (Written{{kLevels, 0x0409}}));
  EXPECT_EQ(AfeFrameMain->StatusShown.Bytes[2], status2);
}

TEST_F(AfeBusInputPageTest, HintsNameTheModbusAddressAndTheBitInEnglish) {
  Settings.UiLanguage = 1;
  TAfeFrame_bus_input* p = OpenUnder(2);
  ASSERT_NE(p, nullptr);
  const std::wstring hint = p->Panel_input_polarity[5]->Hint();
  EXPECT_EQ(hint.rfind(L"ModBus address: ", 0), 0u) << hint;
  EXPECT_EQ(hint.size() - hint.rfind(L" (Bit 5)"), 8u) << hint;
  EXPECT_EQ(p->Panel_input_set[0]->Hint().rfind(L"ModBus address: ", 0), 0u);
}

// A code or level changed in the drive is taken while the AFE is in
// remote; while the program commands it (bit 4) the image stays.
TEST_F(AfeBusInputPageTest, FollowsTheDriveOnlyWhileTheProgramMayTakeParameters) {
  AgreeCodes({0, 0, 0, 0, 0, 0, 0, 0});
  Agree(kLevels, 0);
  TAfeFrame_bus_input* p = OpenUnder(2);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_bus_input::Unit(), 6);
  link->SetDriveU16(kCode0 + 10, 2);
  link->SetDriveU16(kLevels, 0x0020);
  _VxCm.BusControlState = 0x10;
  Poll(Afefrm_bus_input::Unit(), 12);
  EXPECT_EQ(Img(0, kCode0 + 10), 0);
  EXPECT_EQ(p->FunctionCombos[5]->ItemIndex(), 0);
  _VxCm.BusControlState = 0;
  Poll(Afefrm_bus_input::Unit(), 12);
  EXPECT_EQ(Img(0, kCode0 + 10), 2);
  EXPECT_EQ(p->FunctionCombos[5]->ItemIndex(), -1);
  EXPECT_EQ(p->ComboBox_input_polarity[5]->ItemIndex(), 1);
  EXPECT_EQ(Img(0, kLevels), 0x0020);
  EXPECT_TRUE(link->Writes().empty()) << "taking the drive's values writes nothing";
}

TEST_F(AfeBusInputPageTest, OfflineViewEditsImage1AndSendsNothing) {
  SetSource(6);
  SetImg(1, kLevels, 0);
  SetImg(0, kLevels, 0);
  Afefrm_bus_input::PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_bus_input* p = AfeFrame_bus_input(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_digital_inputs_dat->Caption(), L"-----");
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_input_polarity[7], 1);
  EXPECT_EQ(Img(1, kLevels), 0x0080);
  EXPECT_EQ(Img(0, kLevels), 0);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
