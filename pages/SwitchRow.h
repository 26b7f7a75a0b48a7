// The switch row of a page: a panel aligned to its parent's top holding a
// check box on one bit of a flag word (Arial 13 pixels, at its left), the
// box's on/off panel (bold, "On" / "Off") and, beside it, the flag panel
// showing the word (a switch the page keeps in a word of its own, as the
// I2t test, has none). The page gives the box its caption and click handler.
// User-interface thread only.
#pragma once

#include "platform/ui/Vcl.h"

class TPageFrame;

// The row at (2, top), `width` pixels wide and 34 high; the on/off panel at
// onOffLeft, the flag panel (53 pixels) 8 pixels after it.
TPanel* NewSwitchRow(TPageFrame& page, TWinControl* parent, int top, int width, int onOffLeft, TCheckBox*& box,
                     TPanel*& onOff, TPanel*& flag);
// The same row without the flag panel.
TPanel* NewSwitchRow(TPageFrame& page, TWinControl* parent, int top, int width, int onOffLeft, TCheckBox*& box,
                     TPanel*& onOff);
