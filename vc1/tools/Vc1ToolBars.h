// The frame redraws every open tool window's status bar through one entry
// (`g_Vc1FrameServices.RepaintOtherStatusBars`); each window family joins
// that entry with its own redraw, once, however often it is installed.
#pragma once

void Vc1JoinStatusBarRedraw(void (*redraw)());
