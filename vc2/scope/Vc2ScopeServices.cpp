#include "vc2/scope/Vc2ScopeServices.h"

#include <mutex>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/Stbar.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/OscTuningLine.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscLine.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2formdattxrx.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/pages/regulators/Vc2frm_pid_cor.h"
#include "vc2/pages/regulators/Vc2frm_pid_pos.h"
#include "vc2/pages/regulators/Vc2frm_pid_vel.h"

namespace {

// The regulator gains in the VC2 image: current Kp, Ki, Kd, speed Kp, Ki,
// Kd, position Kp.
const uint16_t kGainPlaces[7] = {236, 238, 240, 1364, 1366, 1368, 1370};
// Bit 3 of this byte is the drive's PID compatibility.
constexpr uint16_t kCompatibilityByte = 1466;
constexpr uint8_t kCompatibilityBit = 0x08;

StbarCell g_cells[3] = {
    {0, 0, 0, 95, &PaintComCell}, {0, 0, 0, 90, &PaintAlarmCell}, {0, 0, 0, 85, &PaintRunStateCell}};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

const PageLoadFn kRegulatorPages[3] = {&Vc2frm_pid_cor::PageLoad, &Vc2frm_pid_vel::PageLoad,
                                       &Vc2frm_pid_pos::PageLoad};

uint8_t* LiveImage() { return _VC2.DriveImage[0]; }

bool NormalCommunication() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// Drive models 0 and 1 carry the bit, each under its own caption.
int ReadCompatibility(bool* on) {
  const unsigned model = Vc2DriveModel();
  if (model > 1) return -1;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  *on = (_VC2.DriveImage[0][kCompatibilityByte] & kCompatibilityBit) != 0;
  return static_cast<int>(model);
}

bool WriteCompatibility(bool on) {
  uint8_t* byte = _VC2.DriveImage[0] + kCompatibilityByte;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    *byte = static_cast<uint8_t>(on ? (*byte | kCompatibilityBit) : (*byte & ~kCompatibilityBit));
  }
  DrvSendVar(byte);
  return true;
}

// The transfer window until the off request has left the send queue (or
// the link fails or stalls).
void WaitGeneratorOff() { Vc2WaitRequest(CMD_WAVEGEN); }

// What the tuning window takes from the VC2 line.
const OscTuningLine kTuningLine = {&LiveImage,       kGainPlaces,         g_cellTable,       &NormalCommunication,
                                   kRegulatorPages, &ReadCompatibility, &WriteCompatibility, &WaitGeneratorOff};

}  // namespace

namespace {

// The window's positioning-test and terminal buttons open the VC2 frame's
// windows, once they are there.
void ShowPositioningTest() { frameparts::CallService(g_Vc2FrameServices.ShowPositioningTest); }
void ShowTerminal() { frameparts::CallService(g_Vc2FrameServices.Tools.ShowTerminal); }

// What the oscilloscope takes from the VC2 line, over USB and over
// Ethernet alike but for its code: the 100 us time base, a new time base
// stopping the capture, the tuning window, positioning test and terminal;
// catalogue 1, 2 or 3 by drive model.
OscLine ScopeLine(uint8_t deviceType) {
  return {.LineCode = deviceType, .TimeBaseLine = 1, .TimeBaseByIndex = false, .Start = &DrvScopeStart,
          .Stop = &DrvScopeStop, .StopsOnTimeBase = true, .ConfigSlot = 1, .PresetKeepsSlot = true, .ReplyMax = 1023,
          .Tuning = &kTuningLine, .Positioning = &ShowPositioningTest, .Terminal = &ShowTerminal,
          .Identity = &_VC2.CurrentIdentity, .ScfIdentity = &_VC2.CurrentIdentity, .ScaleImageLock = &_VC2.ImageLock,
          .ScaleImage = _VC2.DriveImage[0], .ModelCatalogues = {1, 2, 3, 3},
          .ModelTagVersionMax = kVc1DataVersionMajor};
}

}  // namespace

void Vc2InstallScopeServices() {
  static const OscLine usb = ScopeLine(kDeviceVc2Usb);
  static const OscLine ethernet = ScopeLine(kDeviceVc2Ethernet);
  OscLines().Install(kDeviceVc2Usb, usb);
  OscLines().Install(kDeviceVc2Ethernet, ethernet);
  g_Vc2FrameServices.Tools.ShowOscilloscope = &OscxShowWindow;
  g_Vc2FrameServices.Tools.CloseOscilloscope = &OscxCloseWindow;
  g_Vc2FrameServices.OscRunStateChanged = &OscxRunStateChanged;
  g_Vc2FrameServices.OpenScopeFile = &OscxOpenCaptureViewer;
  g_Vc2FrameServices.OscDriveModel = &OscxSelectDriveModel;
  g_Vc2FrameServices.OscDriveDataRead = &OscxDriveDataRead;
  g_Vc2FrameServices.OscSettingsTaken = &OscxShowTakenSettings;
}
