// The fieldbus, alarm memory and CiA 301 pages open under every control source
// without a dictionary warning or a message box; the raw data page under
// every bus that gives the block an address (EtherNet/IP gives none).
#include "PageFixture.h"
#include "vc2/pages/alarms/Vc2frm_mem_alarm.h"
#include "vc2/pages/control/Vc2frm_field_bus.h"
#include "vc2/pages/service/Vc2frm_data_var.h"

using namespace pagetest;

namespace {

class NewPagesAnyBusTest : public PageTest, public ::testing::WithParamInterface<uint16_t> {
 protected:
  void TearDown() override {
    for (PageUnit* u : Units()) {
      u->PageDestroy(0);
      u->PageDestroy(1);
    }
    PageTest::TearDown();
  }
  std::vector<PageUnit*> Units() const {
    std::vector<PageUnit*> units{&Vc2frm_field_bus::Unit(), &Vc2frm_mem_alarm::Unit()};
    units.insert(units.end(), std::begin(kAnyBusUnits), std::end(kAnyBusUnits));
    if (GetParam() != 6) units.push_back(&Vc2frm_data_var::Unit());
    return units;
  }
};

TEST_P(NewPagesAnyBusTest, OpensAndTicksQuietly) {
  SetControlSource(GetParam());
  _VxCm.ServiceModeFlags = 1;
  for (PageUnit* u : Units()) {
    for (uint8_t view : {0, 1}) {
      u->PageCreate(view, host);
      u->PageTexts(view);
      u->PageState(0x09);
    }
    for (int i = 0; i < 5; ++i) Tick(*u, 30);
    link->Pump();
    std::string seen;
    for (const auto& w : warnings) seen += std::string(w.begin(), w.end()) + "; ";
    EXPECT_TRUE(warnings.empty()) << u->Name << ": " << seen;
    warnings.clear();
    DevResetWarningMaskForTest();
  }
  form->Repaint();
  UiTest::ProcessMessagesFor(20);
  _VxCm.ServiceModeFlags = 0;
  EXPECT_EQ(boxes->Count(), 0) << (boxes->Count() ? boxes->Last().Text : L"");
}

INSTANTIATE_TEST_SUITE_P(Sources, NewPagesAnyBusTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

}  // namespace
