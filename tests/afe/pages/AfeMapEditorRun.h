// The AFE map page tests: the map editor opened by a custom page's button,
// a body run in it; any other modal window (the wait for the send queue)
// goes to `other`.
#pragma once
#include "tests/afe/pages/AfePageFixture.h"
#include "vc2/pages/TelegramMapEditor.h"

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
