// The AFE control word page, opened from its node in a fieldbus folder:
// both words from the poll reply's state words as bit tables named by the
// AFE's bits and in hexadecimal; "----" once on a link drop and a redraw
// when it comes back; the offline view shows "-----".
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "afe/pages/Afefrm_CwSw.h"
#include "core/ByteOrder.h"
#include "platform/sys/Str.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support_pages/WordBitNames.h"

namespace {

using pagetest::Bit;
using pagetest::Defined;

class AfeCwSwPageTest : public AfePageTest {
 protected:
  void TearDown() override {
    Afefrm_CwSw::PageDestroy(1);
    AfePageTest::TearDown();
  }
  static void SetWords(uint16_t status, uint16_t control) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    byteorder::PutLe16(_AFE._AfeApp.Status.Bytes + 8, status);
    byteorder::PutLe16(_AFE._AfeApp.Status.Bytes + 10, control);
  }
  TAfeFrame_CwSw* OpenUnder(uint16_t source) {
    SetSource(source);
    AfeRebuildControlSubtree(0);
    OpenPage(AfeBusControlNode(), Afefrm_CwSw::Unit());
    return AfeFrame_CwSw(0);
  }
};

TEST_F(AfeCwSwPageTest, StatusWithPowerOnAndRemoteShows0201hAndTheNamedBits) {
  SetWords(0x0201, 0x0001);
  TAfeFrame_CwSw* p = OpenUnder(2);
  ASSERT_NE(p, nullptr);
  Tick(Afefrm_CwSw::Unit(), 20);
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"0201h");
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"0001h");
  ASSERT_EQ(p->Words->Words().size(), 2u);
  EXPECT_EQ(p->Words->Words()[1].shown, 0x0201);
  EXPECT_EQ(Bit(*p->Words, 1, 0), L"Power On");
  EXPECT_EQ(Bit(*p->Words, 1, 9), L"Remote");
  EXPECT_TRUE(Defined(*p->Words, 1, 9));
  EXPECT_FALSE(Defined(*p->Words, 1, 3));
  EXPECT_EQ(Bit(*p->Words, 0, 1), L"Fault reset");
  EXPECT_EQ(p->GroupBox_status_word->Caption(), L"Status word");

  // A changed word is drawn at the next tick; a link drop shows "----"
  // once and the words come back with the link.
  SetWords(0x0003, 0x0000);
  Tick(Afefrm_CwSw::Unit(), 20);
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"0003h");
  LinkFlagClear(1, LF1_NORMAL_COM);
  Tick(Afefrm_CwSw::Unit(), 20);
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"----");
  LinkFlagSet(1, LF1_NORMAL_COM);
  Tick(Afefrm_CwSw::Unit(), 20);
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"0003h");
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfeCwSwPageTest, OfflineViewShowsHyphensAndNoTimer) {
  TAfeFrame_CwSw* p = CreateOffline(&Afefrm_CwSw::PageCreate, &AfeFrame_CwSw);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"-----");
}

}  // namespace
