// The remote-control toolbars of the VC2 main frame: the bands of each
// control source and their layout. Until the bands exist the frame has only
// SpeedButton_bus_remote, so there is nothing to show or lay out; the power
// logic and the edit rights call these at the points where the bands follow
// the drive.
#include "vc2/main/VC2FrmMain.h"

void TVC2FrameMain::ShowRemoteToolbars(int) {}

void TVC2FrameMain::LayoutRemoteToolbars() {}
