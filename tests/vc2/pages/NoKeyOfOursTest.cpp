// Every built page walked through the recording fake under every control
// source: each editor's write, each watched field's write and each watch
// list's poll. No CMD_WRITE_VAR and no CMD_READ_LIST entry may carry a key
// that the dictionary marks as our own numbering (or inferred): a real
// drive would take it for some other variable.
#include "PageFixture.h"
#include "links/forms/Frm_IP_Drv_Set.h"

using namespace pagetest;

namespace {

class NoKeyOfOurs : public PageTest {
 protected:
  // The rows of the active dictionary that a request's (column kind, key,
  // sub-index) names; false when one of them is not known to the drive.
  static bool AllOnWire(uint8_t kind, uint16_t key, uint8_t sub, int& found) {
    const DictContext& ctx = DictActive();
    const VariableTable* t = kind == 0 ? ctx.extraTable : ctx.table;
    const int col = kind == 0 ? kColModbus : kind - 1;
    found = 0;
    bool ok = true;
    for (uint32_t r = 0; t && r < t->count; ++r) {
      const VarDescriptor& d = t->rows[r];
      if (d.key[col] != key || d.sub[col] != sub) continue;
      ++found;
      ok &= VarKeyOnWire(d, col);
    }
    return ok;
  }

  void CheckRequests(uint16_t cs) {
    for (const FakeRequest& r : link->Requests()) {
      if (r.command == CMD_WRITE_VAR) {
        const uint16_t key = r.pair ? static_cast<uint16_t>(r.key + 1) : r.key;
        int found = 0;
        EXPECT_TRUE(AllOnWire(r.kind, key, r.sub, found)) << "source " << cs << " write of key " << std::hex << key;
        EXPECT_GT(found, 0) << "source " << cs << " write of key " << std::hex << key;
        ++writesByKey;
      }
      if (r.command == CMD_READ_LIST) {
        for (std::size_t i = 0; i < r.keys.size(); ++i) {
          int found = 0;
          const bool ok = AllOnWire(r.mode, r.keys[i].first, r.keys[i].second, found);
          // In Modbus lists the entry after a pair is its first register.
          const bool pairTail = r.mode == 1 && i > 0 && r.keys[i].first + 1 == r.keys[i - 1].first;
          EXPECT_TRUE(ok) << "source " << cs << " poll of key " << std::hex << r.keys[i].first;
          if (!pairTail) { EXPECT_GT(found, 0) << "source " << cs << " poll of key " << std::hex << r.keys[i].first; }
          ++entriesByKey;
        }
      }
      if (r.command == CMD_READ_OBJECT) {
        int found = 0;
        EXPECT_TRUE(AllOnWire(r.mode, r.key, r.sub, found)) << "source " << cs << " object " << std::hex << r.key;
        EXPECT_GT(found, 0) << "source " << cs << " object " << std::hex << r.key;
        ++entriesByKey;
      }
      if (r.command == CMD_WRITE_BLOCK) ++writesByOffset;
      if (r.command == CMD_READ_BLOCK) ++readsByOffset;
    }
    link->Clear();
  }

  int writesByKey = 0, entriesByKey = 0, writesByOffset = 0, readsByOffset = 0;
};

TEST_F(NoKeyOfOurs, NoPageWritesOrPollsAKeyOfOurOwnNumbering) {
  for (uint16_t cs = 0; cs <= 6; ++cs) {
    SetControlSource(cs);
    for (Vc2PageUnit* u : kUnits) {
      u->PageCreate(0, host);
      TVC2PageFrame* f = u->Instance(0);
      ASSERT_NE(f, nullptr) << u->Name;
      for (const auto& e : f->Editors()) TVC2PageFrame::SendField(e->FieldAddress());
      for (Vc2WatchList* l : u->Lists()) {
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
        const Vc2Request& r = f->Cycle().Step(i);
        if (r.kind != Vc2Request::kObject) continue;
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
  EXPECT_GT(writesByKey, 0);
  EXPECT_GT(entriesByKey, 0);
  EXPECT_GT(writesByOffset, 0);
  EXPECT_GT(readsByOffset, 0);
}

}  // namespace
