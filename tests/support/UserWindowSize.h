// The user drags a window's frame until the window is width x height
// outside (the size the settings store for the main window).
//
// Header-only; user-interface thread.
#pragma once
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

inline void UserSizesWindow(TForm* form, int width, int height) {
  UiTest::ResizeFromFrame(form, width - form->FrameWidth(), height - form->FrameHeight());
}
