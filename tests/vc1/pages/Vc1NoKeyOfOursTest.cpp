// Every built VC1 page, opened from its tree node under every bus control
// type whose tree offers it, walked through the recording fake: each
// editor's write and each watch list's poll. No CMD_WRITE_VAR and no
// CMD_READ_LIST entry may carry an index that the dictionaries mark as our
// own numbering: a real drive would take it for some other variable.
#include <set>

#include "Vc1PageFixture.h"
#include "vc1/tree/Vc1PageTree.h"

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

// The page nodes the tree offers under a bus control type (root, service
// folder, the type's control subtree, the model pages), children included.
// The root list's control-subtree nodes only hold the subtree's place.
void CollectNodes(const PageNode* const* list, std::vector<const PageNode*>& out, bool fixedOnly = false) {
  for (; list && *list; ++list) {
    if (fixedOnly && PageKind(**list) != 0) continue;
    out.push_back(*list);
    CollectNodes((*list)->Children, out);
  }
}
std::vector<const PageNode*> NodesUnder(uint16_t type) {
  std::vector<const PageNode*> out;
  CollectNodes(Vc1RootPageList(), out, true);
  CollectNodes(Vc1ServicePageList(), out);
  if (type == 2) CollectNodes(Vc1Cia301PageList(), out);
  CollectNodes(Vc1ControlPageList(type), out);
  out.push_back(&Vc1BrakingResistorNode());
  return out;
}

TEST_F(Vc1NoKeyOfOurs, NoPageWritesOrPollsAnIndexOfOurOwnNumbering) {
  std::set<const Vc1PageUnit*> walked;
  for (uint16_t type = 0; type <= 2; ++type) {
    SetControlType(type);
    // Each unit under the types whose tree offers it, opened by its node.
    for (const PageNode* n : NodesUnder(type)) {
      if (!n->PageCreate) continue;
      n->PageCreate(0, host);
      for (Vc1PageUnit* u : kUnits) {
        TPageFrame* f = u->Instance(0);
        if (!f) continue;
        SCOPED_TRACE(u->Name);
        walked.insert(u);
        for (const auto& e : f->Editors()) f->OwnLine().send(e->FieldAddress());
        link->Pump();
        for (PageWatchList* l : u->Lists()) {
          l->ForgetResolution();
          l->Resolve();
          Vc1ForgetReadList();
          EXPECT_TRUE(Vc1ReadList(l->Items(), l->ResolvedCount()));
          link->Pump();
        }
        Check(type);
      }
      if (n->PageDestroy) n->PageDestroy(0);
    }
  }
  for (Vc1PageUnit* u : kUnits) EXPECT_EQ(walked.count(u), 1u) << u->Name << " is reached from no tree node";
  EXPECT_EQ(boxes->Count(), 0) << "every field of the pages is in the dictionaries of every type that shows them";
  EXPECT_GT(byOffset, 0);
}

}  // namespace
