// Every built VC1 page walked through the recording fake under every bus
// control type: each editor's write and each watch list's poll. No
// CMD_WRITE_VAR and no CMD_READ_LIST entry may carry an index that the
// dictionaries mark as our own numbering: a real drive would take it for
// some other variable.
#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

const Vc1DictTable* TableOfSelector(uint8_t selector) {
  return selector == 2 ? &Vc1CanOpenDictionary : &Vc1ModbusDictionary;
}

class Vc1NoKeyOfOurs : public Vc1PageTest {
 protected:
  // The rows an index names in the selector's table and the generic one;
  // false when one of them is not known to the drive.
  static bool AllGiven(uint8_t selector, uint16_t index, uint8_t sub, int& found) {
    found = 0;
    bool ok = true;
    for (const Vc1DictTable* t : {TableOfSelector(selector), &Vc1GenericDictionary}) {
      for (uint32_t i = 0; i < t->count; ++i) {
        const Vc1VarDescriptor& d = t->rows[i];
        if (d.index != index || d.sub != sub) continue;
        ++found;
        ok &= d.src == kKeyGiven;
      }
    }
    return ok;
  }

  void Check(uint16_t type) {
    const uint8_t selector = type == 2 ? 2 : 1;
    for (const Vc1FakeRequest& r : link->Requests()) {
      int found = 0;
      if (r.command == CMD_WRITE_VAR) {
        EXPECT_TRUE(AllGiven(selector, r.index, r.sub, found))
            << "type " << type << " write of " << std::hex << r.index;
        EXPECT_GT(found, 0) << "type " << type << " write of " << std::hex << r.index;
        ++byIndex;
      }
      if (r.command == CMD_READ_LIST) {
        for (const auto& k : r.keys) {
          EXPECT_TRUE(AllGiven(r.dictionary, k.first, k.second, found))
              << "type " << type << " poll of " << std::hex << k.first;
          EXPECT_GT(found, 0) << "type " << type << " poll of " << std::hex << k.first;
          ++byIndex;
        }
      }
      if (r.command == CMD_WRITE_BLOCK || r.command == CMD_READ_BLOCK) ++byOffset;
    }
    link->Clear();
  }

  int byIndex = 0, byOffset = 0;
};

TEST_F(Vc1NoKeyOfOurs, NoPageWritesOrPollsAnIndexOfOurOwnNumbering) {
  for (uint16_t type = 0; type <= 2; ++type) {
    SetControlType(type);
    for (Vc1PageUnit* u : kUnits) {
      SCOPED_TRACE(u->Name);
      u->PageCreate(0, host);
      TVC2PageFrame* f = u->Instance(0);
      ASSERT_NE(f, nullptr);
      for (const auto& e : f->Editors()) f->OwnLine().send(e->FieldAddress());
      link->Pump();
      for (Vc2WatchList* l : u->Lists()) {
        l->ForgetResolution();
        l->Resolve();
        Vc1ForgetReadList();
        EXPECT_TRUE(Vc1ReadList(l->Items(), l->ResolvedCount()));
        link->Pump();
      }
      Check(type);
      u->PageDestroy(0);
    }
  }
  EXPECT_EQ(boxes->Count(), 0) << "every field of the pages is in the dictionaries of every type";
  EXPECT_GT(byOffset, 0);
}

}  // namespace
