// The oscilloscope on the VC2 lines (USB and Ethernet): the main frame's
// oscilloscope entries of g_Vc2FrameServices (its window, the capture
// viewer, the run state, the catalogue of the drive model, the scales
// after a connection, the settings taken back from the dictionary window)
// and the line's OscLine on both device types, with the regulator-tuning
// window's VC2 record in it (the gains in the VC2 image, the VC2 status
// cells, the VC2 regulator pages, the drive's PID compatibility bit, the
// wait for the generator's off request on close) and the positioning test
// and terminal of the frame. Called once by the program's start-up wiring
// (app/wiring); the oscilloscope reaches the line only through what this
// fills.
#pragma once

void Vc2InstallScopeServices();
