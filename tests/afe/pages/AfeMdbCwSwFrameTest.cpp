// The AFE Modbus control word page while the drive saves, as the user has
// it: the main form switched to the AFE line, the simulated AFE under
// Modbus connected over USB, the page opened from its tree node. A drive
// maker's table gives "Salva dati" the register its drive knows, so that
// the page reads the save flag at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afe/fieldbus/modbus/Afefrm_mdb_CwSw.h"
#include "afe/tree/AfePageTree.h"
#include "core/DevUserDict.h"
#include "core/DictFields.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/TimerWait.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/support/PaceGaps.h"
#include "tests/support/TimerTap.h"

namespace {

constexpr uint32_t kSave = 476;       // "Salva dati" in the live block
constexpr uint16_t kSaveKey = 0x10EE;  // its register in the maker's table

class AfeMdbCwSwFrameTest : public AfeUsbFrameTest {
 protected:
  void TakeBackHooks() override {
    if (!userTables_) return;
    DevResetUserTables();
    DevSelectAfeDictionary();
  }
  void MakersTable() {
    std::string error;
    uint32_t rows = 0;
    ASSERT_TRUE(DevApplyUserTables({{"dict/afe.dict",
                                     "line=afe\tat=live+476\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=1\tmb=0x10EE"
                                     "\tit=Salva dati\ten=Save data\tfr=x\tzh=x\n"}},
                                   error, rows))
        << error;
    userTables_ = true;
    DevSelectAfeDictionary();
  }
  bool userTables_ = false;
};

// While the drive saves (its save flag 1), the gauge asks for block 1 at
// every refresh of the page, its 40 ms tick, from 100 ms into the save:
// the page's timer keeps that pace, and no tick lets the next one wait
// for another wake-up of the program then. (Here the frame's 20 ms tick
// wakes the program at each of the page's, so a tick let wait would not
// show in the drive's gaps: what the page told its timer is read after
// each tick.)
TEST_F(AfeMdbCwSwFrameTest, WhileTheDriveSavesBlock1IsAskedForEveryTick) {
  MakersTable();
  ASSERT_FALSE(HasFatalFailure());
  sim_.AddVariable(1, kSaveKey, 0, kSave, 2, true);
  ASSERT_TRUE(sim_.WriteLive(kSave, {0, 0}));
  sim_.SetImageU16(AfeFields::kControlSource.offset, 1);  // Modbus
  ASSERT_TRUE(StartConnected());
  ASSERT_TRUE(Pump([this] { return AfeFindTreeNode(Tree(), &AfeModbusControlNode()) != nullptr; }));
  Open(AfeModbusControlNode());
  TAfeFrame_mdb_CwSw* page = AfeFrame_mdb_CwSw(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Pump([page] { return page->Panel_FieldBusSave_dat->Caption() == L"0"; }))
      << WideToUtf8(page->Panel_FieldBusSave_dat->Caption());

  ASSERT_TRUE(sim_.WriteLive(kSave, {1, 0}));
  ASSERT_TRUE(Pump([page] { return page->Panel_FieldBusSave_dat->Caption() == L"1"; }));
  UiTest::ProcessMessagesFor(300);  // past the save's quiet start
  TTimer* timer = page->Timer_com;
  int ticks = 0, letWait = 0;
  const TimerTap tap(timer, [&](const TNotifyEvent& own, TObject* sender) {
    own(sender);
    ++ticks;
    letWait += TimerWaits(timer);
  });
  const SchedulingProbe probe;
  sim_.ClearLog();
  const double windowMs = 3000;
  UiTest::ProcessMessagesFor(static_cast<int>(windowMs));
  EXPECT_GE(ticks, 25);
  EXPECT_EQ(letWait, 0) << "of " << ticks << " ticks";
  std::vector<double> at;
  for (const SimVc2Message& m : sim_.Received(CMD_REQ_BLOCK))
    if (m.bytes.size() > 2 && m.bytes[2] == 1) at.push_back(static_cast<double>(m.ms));
  ExpectPace(at, 40, windowMs, probe);
}

}  // namespace
