#include "scope/OscxVc2/OscxVc2Frame.h"

#include <algorithm>

#include "core/Messaggi.h"
#include "links/Debugx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

// As the window's own "defaults" command: show the settings and restart a
// running capture with them, so the drive samples what the window lists.
void ShowTakenSettings() {
  TForm_Oscx* w = Form_Oscx;
  if (!w || !w->Chart) return;
  const OscChannelConfig& c = _OscxVar.LiveConfig;
  // The window keeps the trigger's per mille values beside the live record.
  w->TimePosPermille = static_cast<uint16_t>(std::clamp(c.TriggerPosition, 0.0f, 1.0f) * 1000);
  w->LevelPermille = static_cast<uint16_t>(std::clamp(c.TriggerLevel, 0.0f, 1.0f) * 1000);
  OscxApplyConfig(c);
  if (_OscxVar.CaptureRunning.load() && DevLinkReady()) w->StartCapture();
}

}  // namespace

void OscxInstallVc2FrameServices() {
  g_Vc2FrameServices.ShowOscilloscope = &OscxShowWindow;
  g_Vc2FrameServices.CloseOscilloscope = &OscxCloseWindow;
  g_Vc2FrameServices.OscRunStateChanged = &OscxRunStateChanged;
  g_Vc2FrameServices.OpenScopeFile = &OscxOpenCaptureViewer;
  g_Vc2FrameServices.OscDriveModel = &OscxSelectDriveModel;
  g_Vc2FrameServices.OscDriveDataRead = &OscxDriveDataRead;
  g_Vc2FrameServices.OscSettingsTaken = &ShowTakenSettings;
}

void OscxInstallVc1FrameServices() {
  g_Vc1FrameServices.ShowOscilloscope = &OscxShowWindow;
  g_Vc1FrameServices.CloseOscilloscope = &OscxCloseWindow;
  // The frame's "open oscilloscope file" button: the capture viewer, empty
  // (the user opens a capture in it).
  g_Vc1FrameServices.ShowScopeFile = [] {
    _OscxVar.OscViewerFileName = L"";
    OscxOpenCaptureViewer(L"");
  };
  // The catalogue of the drive model and the scales after an image, as on
  // the VC2 line.
  g_Vc1FrameServices.OscDriveModel = &OscxSelectDriveModel;
  g_Vc1FrameServices.OscDriveDataRead = &OscxDriveDataRead;
  // The window's positioning-test and terminal buttons open the VC1
  // frame's windows on its line, once they are there.
  g_OscOpenVc1PositioningTest = [] {
    if (g_Vc1FrameServices.ShowPositioningTest)
      g_Vc1FrameServices.ShowPositioningTest();
    else
      ShowFunctionNotAvailable();
  };
  g_OscShowVc1Terminal = [] {
    if (g_Vc1FrameServices.ShowTerminal)
      g_Vc1FrameServices.ShowTerminal();
    else
      ShowFunctionNotAvailable();
  };
}
