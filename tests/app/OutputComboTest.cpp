// A digital output the drive has under bus control shows "Bus Control" in
// its configuration combo, on every line whose outputs page shows one: the
// line chosen as the user chooses it, connected to the simulated drive
// with that output's bit set, the page opened from its tree entry; the
// combo keeps it when the texts change language from the main menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProgramStartFixture.h"
#include "afe/pages/Afefrm_output.h"
#include "pages/OutputRows.h"
#include "vc2/pages/io/Vc2frm_output.h"

namespace {

struct OutputLine {
  const char* name;
  uint8_t deviceType;
  SimLine sim;
  uint32_t flagsAt;      // the configuration word in the drive's image
  unsigned firstBit;     // output 0's bit in it
  PageLoadFn load;       // the outputs page, as its tree entry names it
  OutputPageRows* (*page)();
};

const OutputLine kLines[] = {
    {"Vc2", kDeviceVc2Usb, SimLine::Vc2, 1360, 4, &Vc2frm_output::PageLoad,
     [] { return static_cast<OutputPageRows*>(VC2Frame_output(0)); }},
    {"Afe", kDeviceAfe, SimLine::Afe, 228, 0, &Afefrm_output::PageLoad,
     [] { return static_cast<OutputPageRows*>(AfeFrame_output(0)); }},
};

class OutputComboTest : public ProgramStartTest, public ::testing::WithParamInterface<OutputLine> {};

TEST_P(OutputComboTest, AnOutputUnderBusControlShowsBusControlAfterLoadAndLanguageChange) {
  const OutputLine& l = GetParam();
  constexpr int kOutput = 2;
  TSimVc2Drive* sim = PlugUsbDrive(l.sim);
  ASSERT_NE(sim, nullptr);
  sim->SetImageU16(l.flagsAt, static_cast<uint16_t>(1u << (l.firstBit + kOutput)));
  ASSERT_TRUE(StartConnected(l.deviceType));

  UiTest::ClickMenu(form_->Menu_Italiano);
  TTreeNode* entry = EntryOf(l.load);
  ASSERT_NE(entry, nullptr);
  // Looked at as the page first shows, before any refresh of its own.
  UiTest::SelectTreeNode(Pages().tree, entry);
  OutputPageRows* page = l.page();
  ASSERT_NE(page, nullptr);
  TComboBox* combo = page->ComboBox_config_out[kOutput];
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), L"Controllo Bus");
  // An output not under bus control stays on its setting.
  EXPECT_EQ(page->ComboBox_config_out[kOutput + 1]->Text(), L"Impostazione Out 3");

  UiTest::ClickMenu(form_->Menu_Inglese);
  page = l.page();
  ASSERT_NE(page, nullptr);
  combo = page->ComboBox_config_out[kOutput];
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), L"Bus Control");
  EXPECT_EQ(page->ComboBox_config_out[kOutput + 1]->Text(), L"Out setting 3");
}

INSTANTIATE_TEST_SUITE_P(Lines, OutputComboTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
