// Start-up of the VC1 terminal and positioning test: their entries of
// g_Vc1FrameServices (terminal created, shown, ticked and freed with the
// frame; positioning test shown, hidden and closed), the oscilloscope's
// close of the positioning test, and the redraw of their status bars with
// the frame's other windows. Called once by app/main.cpp.
#pragma once

void Vc1InstallToolWindows();
