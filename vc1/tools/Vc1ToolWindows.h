// Start-up of the VC1 terminal and positioning test: their entries of
// g_Vc1FrameServices (terminal created, shown, ticked and freed with the
// frame; positioning test shown, hidden and closed), the oscilloscope's
// close of the positioning test, and the redraw of their status bars with
// the frame's other windows; and the frame's closing of the windows that
// would stand in front of the incompatible-firmware dialog (the offline
// editor, the capture viewer, the print previews and dialogs, the password
// dialog, the send windows, the position-sensor calibration, then the
// oscilloscope; the tuning window is freed). Called once by the program's
// start-up wiring (app/wiring).
#pragma once

void Vc1InstallToolWindows();
