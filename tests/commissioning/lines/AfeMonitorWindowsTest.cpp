// The shared I2t monitor on the AFE line, against the recording fake of the
// message layer (the main form switched to the AFE line): the window from
// the main menu, the drive and reactance bytes of block 2.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "afe/forms/AfeServiceDialogs.h"
#include "afe/forms/Afemonitor_i2t.h"
#include "core/Settings.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AfeI2tMonitorTest : public AfePageTest {
 protected:
  void SetUp() override {
    AfePageTest::SetUp();
    link->SetFwCompatible(true);
    ASSERT_TRUE(FormMain->Menu_Monitor->Visible());
    UiTest::ClickMenu(FormMain->Menu_MonitorI2t);
    m = AfeForm_monitor_I2t;
    ASSERT_NE(m, nullptr);
    m->Timer_check_i2t->Enabled = false;  // ticks by hand
    link->Pump();
    link->Clear();
  }
  void TearDown() override {
    AfeFreeI2tMonitor();
    AfePageTest::TearDown();
  }
  void Tick() { m->Timer_check_i2tTimer(nullptr); }
  // A block 2 reply as the link thread hands it to the handler.
  static void Deliver(uint8_t drive, uint8_t reactance) {
    Bytes r(3);
    r[2] = 2;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      r.insert(r.end(), _AFE._AfeApp.Status.Bytes, _AFE._AfeApp.Status.Bytes + 44);
    }
    r.push_back(drive);
    r.push_back(reactance);
    MsgPutHeader(r.data(), static_cast<uint16_t>(r.size()), CMD_REQ_BLOCK, Settings.DeviceType);
    ASSERT_TRUE(AfeDispatchReply(r.data(), static_cast<uint32_t>(r.size())));
  }
  std::vector<FakeRequest> Block2Requests() {
    std::vector<FakeRequest> out;
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_REQ_BLOCK && r.code == 2) out.push_back(r);
    return out;
  }
  TAfeForm_monitor_I2t* m = nullptr;
};

TEST_F(AfeI2tMonitorTest, BytesShowPlus25AndNoneShowsThePlaceholder) {
  // The window was shown with both bytes 0: a reactance byte of 255 (their
  // complement) must still reach its panel.
  const struct {
    uint8_t drive, reactance;
    const wchar_t* driveText;
    const wchar_t* reactanceText;
  } cases[] = {{0, 255, L"25 °", L"280 °"}, {40, 1, L"65 °", L"26 °"}};
  for (const auto& k : cases) {
    Deliver(k.drive, k.reactance);
    Tick();
    EXPECT_EQ(m->Panel_I2t_drive->Caption(), k.driveText);
    EXPECT_EQ(m->Panel_I2t_reattanza->Caption(), k.reactanceText);
  }
  // Firmware not compatible: the placeholder; back: the same values again.
  link->SetFwCompatible(false);
  Tick();
  EXPECT_EQ(m->Panel_I2t_drive->Caption(), L"----- °");
  EXPECT_EQ(m->Panel_I2t_reattanza->Caption(), L"----- °");
  link->SetFwCompatible(true);
  Tick();
  EXPECT_EQ(m->Panel_I2t_drive->Caption(), L"65 °");
  EXPECT_EQ(m->Panel_I2t_reattanza->Caption(), L"26 °");
}

TEST_F(AfeI2tMonitorTest, QueuesBlockTwoOnlyWhileVisibleAndFewerThanTenQueued) {
  Tick();
  std::vector<FakeRequest> asked = Block2Requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].bytes, (Bytes{0x03, 0x1C, 0x02}));
  // Ten queued: none of its own.
  for (int i = 0; i < 10; ++i) AfeRequestBlock(1);
  Tick();
  EXPECT_TRUE(Block2Requests().empty());
  // Hidden: none; shown again from the menu: the same window, texts again.
  UiTest::Click(m->BitBtn_close);
  EXPECT_FALSE(m->Visible());
  Tick();
  EXPECT_TRUE(Block2Requests().empty());
  UiTest::ClickMenu(FormMain->Menu_MonitorI2t);
  EXPECT_EQ(AfeForm_monitor_I2t, m);
  EXPECT_TRUE(m->Visible());
  EXPECT_EQ(m->BitBtn_close->Caption(), L"Chiudi");
  Tick();
  EXPECT_EQ(Block2Requests().size(), 1u);
}
}  // namespace
