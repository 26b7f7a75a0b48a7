// The oscilloscope on the VC1 line: the main frame's oscilloscope entries
// of g_Vc1FrameServices (its window, the empty capture viewer of the "open
// oscilloscope file" button, the catalogue of the drive model, the scales
// after an image), and the line's OscLine: the window's positioning-test
// and terminal buttons (the VC1 frame's windows) and the regulator-tuning
// window's VC1 record (the gains in the VC1 image, the status cells, the
// VC1 regulator pages; a VC1 drive has no PID compatibility bit and the
// window closes without waiting). Called once by the program's start-up
// wiring (app/wiring);
// the oscilloscope reaches the line only through what this fills.
#pragma once

void Vc1InstallScopeServices();
