// The program's start-up wiring: every service record through which a
// frame, a page or a window reaches the windows and behaviour of units it
// does not link (g_Vc2FrameServices, g_Vc1FrameServices, g_AfeFrameServices,
// the commissioning records, g_MainFormServices, the oscilloscope's hooks,
// the link hooks of the firmware and dictionary units), the three lines'
// main frames and the message box of the units without windows.
//
// One function fills them all, so that main() and the tests' frame fixtures
// start from the same wiring a user gets; a fixture may then replace single
// entries for its case. An entry this leaves empty is a defect, apart from
// the hooks a window sets while it is open. User-interface thread, after
// GlobvarInit and before the main form is created; calling it again puts
// every entry back to the program's own.
#pragma once

void InstallProgramServices();
