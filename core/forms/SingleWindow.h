// A window the program keeps at most one of, reached through its global
// pointer: made on first use, and freed with the pointer cleared first so
// that nothing the window's destruction runs finds it half gone.
//
// User-interface thread only.
#pragma once
#include "platform/ui/Forms.h"

// Makes the window owned by the application unless it exists; true when
// it was made now.
template <class W>
bool CreateSingleWindow(W*& instance) {
  if (instance) return false;
  instance = new W(Application);
  return true;
}

// Frees the window, if any, after clearing its pointer.
template <class W>
void FreeSingleWindow(W*& instance) {
  W* w = instance;
  instance = nullptr;
  delete w;
}
