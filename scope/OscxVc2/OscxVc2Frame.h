// The oscilloscope's services for the VC2 main frame: its window, the
// capture viewer, the run state, the catalogue of the drive model and the
// scales after a connection. The program's start installs them once; the
// frame calls them through g_Vc2FrameServices.
#pragma once

void OscxInstallVc2FrameServices();
// The VC1 main frame's oscilloscope window (its open and close entries of
// g_Vc1FrameServices), whose positioning-test and terminal buttons then
// open the VC1 frame's windows; its capture viewer, the catalogue of its
// drive model and the scales after an image (the code the VC2 frame's
// entries run); installed once by the program's start.
void OscxInstallVc1FrameServices();
