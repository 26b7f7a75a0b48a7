// The AFE map page tests: the map editor opened by a custom page's button,
// a body run in it; any other modal window (the wait for the send queue)
// goes to `other`.
#pragma once
#include <tuple>
#include <vector>

#include "afe/tree/AfePageTree.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Settings.h"
#include "links/msg/Afecomxtx.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "tests/afe/pages/AfePageFixture.h"

template <class Page, class F, class G>
bool RunMapEditor(Page* page, F body, G other) {
  bool seen = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
    if (!e) {
      other(f);
      return;
    }
    seen = true;
    body(*e);
    f.ModalResult = mrOk;
  });
  UiTest::Click(page->BitBtn_map_set);
  return seen;
}
template <class Page, class F>
bool RunMapEditor(Page* page, F body) {
  return RunMapEditor(page, body, [](TForm&) {});
}

// The map pages of a bus: the AFE frame's tree under its control source
// (Profinet 4, EtherNet/IP 6), English texts; the custom page opened from
// its node.
template <uint16_t kSource, class CustomFrame, const PageNode& (*kCustomNode)(), PageUnit& (*kCustomUnit)()>
class AfeMapPagesTest : public AfePageTest {
 protected:
  void SetUp() override {
    AfePageTest::SetUp();
    Settings.UiLanguage = 1;
    SetSource(kSource);
    AfeRebuildControlSubtree(0);
  }
  CustomFrame* OpenCustom() {
    OpenPage(kCustomNode(), kCustomUnit());
    return PageInstance<CustomFrame>(kCustomUnit(), 0);
  }
  // The editor's send from the custom page: what the link took while the
  // send waited for the queue (the fake never confirms: the wait is given
  // up), as (command, offset, length) of each block write and (command,
  // place, 0) of each variable write. False when the editor never opened
  // or the send never waited.
  using Write = std::tuple<uint8_t, uint32_t, uint16_t>;
  bool SendFromEditor(CustomFrame* page, std::vector<Write>& writes) {
    link->Pump();
    link->Clear();
    std::vector<FakeRequest> sent;
    bool waited = false;
    const bool opened = RunMapEditor(
        page, [&](TTelegramMapEditor& e) { UiTest::Click(e.BitBtn_invia); },
        [&](TForm& f) {
          waited = true;
          for (const FakeRequest& r : link->Pump()) sent.push_back(r);
          f.ModalResult = mrCancel;
        });
    for (const FakeRequest& r : sent) {
      if (r.command == CMD_WRITE_BLOCK) writes.emplace_back(r.command, r.offset, r.length);
      if (r.command == CMD_WRITE_VAR) writes.emplace_back(r.command, r.place, 0);
    }
    return opened && waited;
  }
  // Ticks the page until its cycle reaches its object read; false when it
  // never does.
  bool TickUntilObjectRead(PageUnit& unit) {
    for (int i = 0; i < 20; ++i) {
      Tick(unit, 60);
      link->Pump();
      if (AfeObjectReadOutstanding()) return true;
    }
    return false;
  }
};

// Every candidate of both lists is a variable of the AFE's table in use
// that goes on the wire under the bus column.
inline void ExpectAfeCandidatesOnWire(TTelegramMapEditor& e, int column) {
  for (int list = 0; list < 2; ++list)
    for (const MapCandidate& c : e.Candidates(list)) {
      const VarDescriptor* d = DevRow(&AfeMainTableInUse(), c.row);
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(VarKeyOnWire(*d, column)) << c.id;
    }
}
