// The commissioning windows as their tests handle them: the message box's
// text, and closing a window the test made itself as the closing frame
// closes it (FormClose with caFree, then the window goes). UI thread only.
#pragma once
#include <string>

#include "platform/ui/Vcl.h"

// The message box's text without the last line end (lines end in "\r\n").
inline UnicodeString MessageText(const TRichEdit* e) {
  std::wstring t = e->Text().c_str();
  while (!t.empty() && (t.back() == L'\n' || t.back() == L'\r')) t.pop_back();
  return UnicodeString(t.c_str());
}

template <class W>
void FreeWindow(W* w) {
  TCloseAction a = caFree;
  w->FormClose(nullptr, a);
  delete w;
}

// FreeWindow for the test's pointer `w` and the window's instance pointer,
// both cleared after; nothing when no window is open.
template <class W>
void CloseWindow(W*& w, W*& instance) {
  if (!w) return;
  FreeWindow(w);
  w = nullptr;
  instance = nullptr;
}
