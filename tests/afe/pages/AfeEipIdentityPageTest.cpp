// The AFE's EtherNet/IP identity page, opened from its node heading the
// EtherNet/IP list of the AFE frame's tree (ControlSource 6): the revision
// text, and the three reads in turn (identity list, bus times, name
// object) in turn every more than 100 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "afe/fieldbus/eip/Afefrm_EIP_Identity.h"
#include "afe/tree/AfePageTree.h"
#include "core/DictFields.h"
#include "core/Settings.h"
#include "links/msg/Afecomxtx.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

class AfeEipIdentityPageTest : public AfePageTest {
 protected:
  void SetUp() override {
    AfePageTest::SetUp();
    link->AnswerObjects = true;
    Settings.UiLanguage = 1;
    SetSource(6);
    AfeRebuildControlSubtree(0);
  }
  // The read a request is: 'A' list A, 'B' list B, 'O' the name object,
  // 0 another request.
  static char ReadOf(const FakeRequest& r) {
    if (r.command == CMD_READ_LIST) return r.keys.size() == 4 ? 'A' : 'B';
    return r.command == CMD_READ_OBJECT ? 'O' : 0;
  }
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      Tick(Afefrm_EIP_Identity::Unit(), 10);
      link->Pump();
    }
  }
};

TEST_F(AfeEipIdentityPageTest, TheRevisionShowsMajorDotTwoDigitMinor) {
  OpenPage(AfeEipIdentityNode(), Afefrm_EIP_Identity::Unit());
  TAfeFrame_EIP_Identity* page = AfeFrame_EIP_Identity(0);
  ASSERT_NE(page, nullptr);
  struct Case {
    uint16_t revision;
    const wchar_t* text;
  } cases[] = {{0x0203, L"2.03"}, {0x0A0F, L"10.15"}};
  for (const Case& c : cases) {
    link->SetDriveU16(DictPlace(AfeFields::kRevisionNumber_Live970), c.revision);
    Run(400);
    EXPECT_EQ(page->Panel_revision_number_dat->Caption(), c.text) << c.revision;
  }
}

// List A, list B, the name object, in turn, one every more than 100 ms.
TEST_F(AfeEipIdentityPageTest, TheThreeReadsGoOutInTurn) {
  OpenPage(AfeEipIdentityNode(), Afefrm_EIP_Identity::Unit());
  ASSERT_NE(AfeFrame_EIP_Identity(0), nullptr);
  std::string order;
  int minGap = 1000, lastTick = -1;
  for (int i = 0; i < 100 && order.size() < 6; ++i) {
    Tick(Afefrm_EIP_Identity::Unit(), 10);
    for (const FakeRequest& r : link->Pump()) {
      const char read = ReadOf(r);
      if (!read) continue;
      order += read;
      if (lastTick >= 0) minGap = std::min(minGap, i - lastTick);
      lastTick = i;
    }
  }
  ASSERT_EQ(order.size(), 6u);
  EXPECT_NE(std::string("ABOABOAB").find(order), std::string::npos) << order;
  EXPECT_GE(minGap, 11);  // more than 100 ms apart
}

// List A refused (another list read outstanding): the next tick sends list
// B, and list A comes again after the name object.
TEST_F(AfeEipIdentityPageTest, ARefusedReadIsSkippedAndTheRotationKeepsItsOrder) {
  OpenPage(AfeEipIdentityNode(), Afefrm_EIP_Identity::Unit());
  TAfeFrame_EIP_Identity* page = AfeFrame_EIP_Identity(0);
  ASSERT_NE(page, nullptr);
  // Until the name object went out: list A is next.
  bool object = false;
  for (int i = 0; i < 100 && !object; ++i) {
    Tick(Afefrm_EIP_Identity::Unit(), 10);
    for (const FakeRequest& r : link->Pump()) object |= r.command == CMD_READ_OBJECT;
  }
  ASSERT_TRUE(object);
  link->HoldForeignReadList();
  uint32_t refusedAt = 0;
  for (int i = 0; i < 20 && page->Cycle().Position() != 1; ++i) {
    Tick(Afefrm_EIP_Identity::Unit(), 10);
    EXPECT_TRUE(link->Pump().empty());
    refusedAt = clock->Now();
  }
  ASSERT_EQ(page->Cycle().Position(), 1u) << "list A was not tried";
  link->ReleaseForeignReadList();
  std::string order;
  uint32_t firstAt = 0;
  for (int i = 0; i < 100 && order.size() < 4; ++i) {
    Tick(Afefrm_EIP_Identity::Unit(), 10);
    for (const FakeRequest& r : link->Pump()) {
      if (const char read = ReadOf(r)) order += read;
      if (order.size() == 1 && !firstAt) firstAt = clock->Now();
    }
  }
  EXPECT_EQ(order, "BOAB");
  EXPECT_EQ(firstAt - refusedAt, 10u) << "list B goes out on the tick after the refusal";
}

}  // namespace
