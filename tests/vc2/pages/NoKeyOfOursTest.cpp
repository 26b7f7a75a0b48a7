// Every built page walked through the recording fake under every control
// source: each editor's write, each watched field's write and each watch
// list's poll. No CMD_WRITE_VAR and no CMD_READ_LIST entry may carry a key
// that the dictionary marks as our own numbering (or inferred): a real
// drive would take it for some other variable.
#include "PageFixture.h"
#include "tests/support_pages/KeyOfOursCheck.h"
#include "links/forms/Frm_IP_Drv_Set.h"

using namespace pagetest;

namespace {

class NoKeyOfOurs : public PageTest {
 protected:
  void CheckRequests(uint16_t cs) {
    CheckNoKeyOfOurs(link->Requests(), cs, true, counts);
    link->Clear();
  }

  KeyRequestCounts counts;
};

TEST_F(NoKeyOfOurs, NoPageWritesOrPollsAKeyOfOurOwnNumbering) {
  for (uint16_t cs = 0; cs <= 6; ++cs) {
    SetControlSource(cs);
    for (PageUnit* u : kUnits) {
      u->PageCreate(0, host);
      TPageFrame* f = u->Instance(0);
      ASSERT_NE(f, nullptr) << u->Name;
      for (const auto& e : f->Editors()) Vc2SendField(e->FieldAddress());
      for (PageWatchList* l : u->Lists()) {
        l->ForgetResolution();
        l->Resolve();
        for (uint16_t i = 0; i < l->ResolvedCount(); ++i) DrvSendVar(l->Shown(i));
        DrvForgetReadList();
        // With the kind the page polls it with (the slave-controller
        // registers of the EtherCAT pages are read as kind 0).
        EXPECT_EQ(DrvReadList(l->Items(), l->ResolvedCount(), f->PollMode(*l)), 1) << u->Name;
        link->Pump();
      }
      // The objects of its request cycle, as its timer sends them.
      for (std::size_t i = 0; i < f->Cycle().Count(); ++i) {
        const PageRequest& r = f->Cycle().Step(i);
        if (r.kind != PageRequest::kObject) continue;
        r.object->ForgetResolution();
        r.object->Resolve();
        DrvForgetObjectRead();
        EXPECT_EQ(DrvReadObject(r.object->Item(), r.object->Item()->kind), 1) << u->Name;
        link->Pump();
      }
      link->Pump();
      u->PageDestroy(0);
      CheckRequests(cs);
    }
    // The drive IP page: address, mask, gateway and the DHCP choice.
    Vc2frm_IP_Drv_Set::PageCreate(0, form);
    TFrame_IP_Drv_Set* ip = Frame_IP_Drv_Set[0];
    ASSERT_NE(ip, nullptr);
    UiTest::Click(ip->BitBtn_save_ip_address);
    UiTest::SelectComboItem(ip->ComboBox_EthernetIPSet, 1);
    UiTest::ProcessMessagesFor(50);
    link->Pump();
    Vc2frm_IP_Drv_Set::PageDestroy(0);
    CheckRequests(cs);
  }
  // The walk did reach the wire both ways.
  EXPECT_GT(counts.writesByKey, 0);
  EXPECT_GT(counts.entriesByKey + counts.objectsByKey, 0);
  EXPECT_GT(counts.writesByOffset, 0);
  EXPECT_GT(counts.readsByOffset, 0);
}

}  // namespace
