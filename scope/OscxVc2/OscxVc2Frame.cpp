#include "scope/OscxVc2/OscxVc2Frame.h"

#include "scope/Oscx/Oscx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "vc2/main/VC2FrmMain.h"

void OscxInstallVc2FrameServices() {
  g_Vc2FrameServices.ShowOscilloscope = &OscxShowWindow;
  g_Vc2FrameServices.CloseOscilloscope = &OscxCloseWindow;
  g_Vc2FrameServices.OscRunStateChanged = &OscxRunStateChanged;
  g_Vc2FrameServices.OpenScopeFile = &OscxOpenCaptureViewer;
  g_Vc2FrameServices.OscDriveModel = &OscxSelectDriveModel;
  g_Vc2FrameServices.OscDriveDataRead = &OscxDriveDataRead;
}
