#include "vc1/scope/Vc1ScopeServices.h"

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/MainFrameShell.h"
#include "core/forms/Stbar.h"
#include "links/serial/sercom.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/OscTuningLine.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscLine.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc1/pages/VC1Frm_pid_cor.h"
#include "vc1/pages/VC1Frm_pid_pos.h"
#include "vc1/pages/VC1Frm_pid_vel.h"

namespace {

// The regulator gains in the VC1 image: current Kp, Ki, Kd, speed Kp, Ki,
// Kd, position Kp.
const uint16_t kGainPlaces[7] = {156, 158, 160, 186, 188, 190, 192};

// The tuning window's status cells until the line's own painters exist:
// the shell's.
StbarCell g_cells[3] = {{0, 0, 0, 95, &TMainFrameShell::PaintLinkState},
                        {0, 0, 0, 90, &TMainFrameShell::PaintEmpty},
                        {0, 0, 0, 85, &TMainFrameShell::PaintEmpty}};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

const PageLoadFn kRegulatorPages[3] = {&VC1Frm_pid_cor::PageLoad, &VC1Frm_pid_vel::PageLoad,
                                       &VC1Frm_pid_pos::PageLoad};

uint8_t* LiveImage() { return _VC1.DriveImage[0]; }

// The serial link lets the frame read its lists: the drive answers.
bool NormalCommunication() { return (_VC1.Link.LinkFlags[1].load() & VC1_LF1_READ_LISTS) != 0; }

// A VC1 drive has no PID compatibility bit: the panel stays hidden, and a
// write (never offered) is refused.
int ReadCompatibility(bool*) { return -1; }
bool WriteCompatibility(bool) { return false; }

// The VC1 window closes at its first check: no transfer window waits for
// the off request.
void WaitGeneratorOff() {}

// What the tuning window takes from the VC1 line.
const OscTuningLine kTuningLine = {&LiveImage,       kGainPlaces,         g_cellTable,       &NormalCommunication,
                                   kRegulatorPages, &ReadCompatibility, &WriteCompatibility, &WaitGeneratorOff};

// The VC1 drive toggles its capture: the stop is sent only while one runs.
void StopCapture() {
  if (!_OscxVar.CaptureRunning.load()) return;
  _OscxVar.CaptureRunning.store(0);
  Vc1ScopeToggle();
}

// The window's positioning-test and terminal buttons open the VC1 frame's
// windows on its line, once they are there.
void ShowPositioningTest() { frameparts::CallService(g_Vc1FrameServices.ShowPositioningTest); }
void ShowTerminal() { frameparts::CallService(g_Vc1FrameServices.Tools.ShowTerminal); }

// What the oscilloscope takes from the VC1 line: the 1 ms time base whose
// word is the row index, a capture the next start takes a new time base
// into, catalogue 1 for the first drive model and 2 for the others. The
// .scf identity and the scales' image are the VC2 drive's: the catalogues
// those scales serve and the configuration files' model codes are the VC2
// drive's on every line.
const OscLine& ScopeLine() {
  static const OscLine line{.LineCode = kDeviceVc1, .TimeBaseLine = 0, .TimeBaseByIndex = true,
                            .Start = &Vc1ScopeToggle, .Stop = &StopCapture, .StopsOnTimeBase = false,
                            .ConfigSlot = 0, .PresetKeepsSlot = true, .ReplyMax = 256, .Tuning = &kTuningLine,
                            .Positioning = &ShowPositioningTest, .Terminal = &ShowTerminal,
                            .Identity = &_VC1.CurrentIdentity, .ScfIdentity = &_VC2.CurrentIdentity,
                            .ScaleImageLock = &_VC2.ImageLock, .ScaleImage = _VC2.DriveImage[0],
                            .ModelCatalogues = {1, 2, 2, 2}, .ModelTagVersionMax = kVc1DataVersionMajor};
  return line;
}

}  // namespace

void Vc1InstallScopeServices() {
  OscLines().Install(kDeviceVc1, ScopeLine());
  g_Vc1FrameServices.Tools.ShowOscilloscope = &OscxShowWindow;
  g_Vc1FrameServices.Tools.CloseOscilloscope = &OscxCloseWindow;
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
}
