// Helpers of the calibration-window tests: the message box's text, and
// the life of a window ticked by hand (shown, closed as the frame would).
#pragma once
#include <string>

#include "ProcFixture.h"

namespace proctest {

// The message box's text without the last line end (lines end in "\r\n").
inline UnicodeString MessageText(const TRichEdit* e) {
  std::wstring t = e->Text().c_str();
  while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r')) t.pop_back();
  return UnicodeString(t.c_str());
}

// Creates the window, stores it where its ticks look for it, stops its
// own timer (the test ticks by hand) and shows it.
template <class W>
W* OpenWindow(W*& instance, TTimer* (*timer)(W*)) {
  instance = new W(nullptr);
  timer(instance)->Enabled = false;
  instance->FormShow(nullptr);
  return instance;
}

// FormClose as the closing frame runs it, then the window goes.
template <class W>
void CloseWindow(W*& w, W*& instance) {
  if (!w) return;
  TCloseAction a = caFree;
  w->FormClose(nullptr, a);
  delete w;
  w = nullptr;
  instance = nullptr;
}

}  // namespace proctest
