// The main window's connection list follows a language switch: a drive
// reached at a known address (the Ethernet page's "Specific IP" with the
// address typed there) reads in the language chosen from the main menu,
// while connected and after Disconnect, and stays the one chosen.
#include <gtest/gtest.h>

#include "core/Utx.h"
#include "links/forms/Frm_EthernetSet.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/main/frame/FrameFixture.h"

namespace {

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

class ConnectionComboTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    sim_.SetStatusBit(9, 1, true);
  }
  std::vector<UnicodeString> Items() const {
    std::vector<UnicodeString> v;
    TComboBox* c = Frame()->ComboBox_com;
    for (int i = 0; i < c->Items->GetCount(); ++i) v.push_back(c->Items->Get(i));
    return v;
  }
  // Each language from the main menu: the list holds the one item in it,
  // chosen.
  void EveryLanguageShows(const std::string& address) {
    struct Language {
      TMenuItem* Item;
      const wchar_t* Text;
    } languages[] = {{form_->Menu_Inglese, L"Specific IP"},
                     {form_->Menu_Francese, L"IP spécifique"},
                     {form_->Menu_Cinese, L"具体IP"},
                     {form_->Menu_Italiano, L"IP specifico"}};
    for (const Language& l : languages) {
      SCOPED_TRACE(WideToUtf8(l.Text));
      UiTest::ClickMenu(l.Item);
      UiTest::ProcessMessages();
      EXPECT_EQ(Items(), (std::vector<UnicodeString>{UnicodeString(l.Text) + L"[" + Utf8ToWide(address) + L"]"}));
      EXPECT_EQ(Frame()->ComboBox_com->ItemIndex, 0);
    }
  }
  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(ConnectionComboTest, TheSpecificIpItemFollowsTheLanguageConnectedAndAfterDisconnect) {
  ASSERT_TRUE(sim_.StartEthernet());
  NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
  NetConfig().DataPort.store(sim_.DataPort());
  Start(2, 2);
  TVC2FrameMain* f = Frame();
  // The drive's address typed on the Ethernet page, opened from its entry.
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Ethernet"));
  TFrame_EthernetSet* page = Frame_EthernetSet[0];
  ASSERT_NE(page, nullptr);
  UiTest::SelectComboItem(page->ComboBox_Connection, 1);
  char ip[20] = {};
  FormatIpAddress(sim_.Address(), ip, sizeof ip);
  const std::string address = ip;
  ASSERT_EQ(address, "127.0.0.1");
  UiTest::TypeText(page->MaskEdit_IpDrvAlias, L"127.  0.  0.  1");
  ASSERT_EQ(Items(), (std::vector<UnicodeString>{L"IP specifico[127.0.0.1]"}));

  UiTest::Click(f->BitBtn_connect);
  ASSERT_TRUE(PumpUntil(NormalCom));
  {
    SCOPED_TRACE("connected");
    EveryLanguageShows(address);
  }
  UiTest::ClickMenu(form_->Menu_Francese);
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(PumpUntil([&] { return f->BitBtn_connect->Enabled(); }, 5000));
  UiTest::ProcessMessages();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"IP spécifique[127.0.0.1]"}));
  {
    SCOPED_TRACE("after Disconnect");
    EveryLanguageShows(address);
  }
}
