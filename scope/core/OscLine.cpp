// The lines' oscilloscope records. The VC1 record's .scf identity and scale
// image are the VC2 drive's: the catalogues those scales serve and the
// configuration files' model codes are the VC2 drive's on every line.
#include "scope/core/OscLine.h"

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/Afecomxtx.h"
#include "links/Drvcomxtx.h"
#include "links/sercom.h"
#include "scope/OscxPid/OscTuningLine.h"

OscTuningLine g_OscTuningVc1;
OscTuningLine g_OscTuningVc2;
void (*g_OscOpenPositioningTest)() = nullptr;
void (*g_OscShowTerminal)() = nullptr;
void (*g_OscOpenVc1PositioningTest)() = nullptr;
void (*g_OscShowVc1Terminal)() = nullptr;

namespace {

// The VC1 drive toggles its capture: the stop is sent only while one runs.
void Vc1Stop() {
  if (!_OscxVar.CaptureRunning.load()) return;
  _OscxVar.CaptureRunning.store(0);
  Vc1ScopeToggle();
}

OscLine Vc1Line() {
  return {kDeviceVc1, 0, true, Vc1ScopeToggle, Vc1Stop, false, 0, true, 256, &g_OscTuningVc1, &g_OscOpenVc1PositioningTest,
          &g_OscShowVc1Terminal, &_VC1.CurrentIdentity, &_VC2.CurrentIdentity, &_VC2.ImageLock, _VC2.DriveImage[0]};
}

OscLine Vc2Line() {
  return {kDeviceVc2Usb, 1, false, DrvScopeStart, DrvScopeStop, true, 1, true, 1023, &g_OscTuningVc2, &g_OscOpenPositioningTest,
          &g_OscShowTerminal, &_VC2.CurrentIdentity, &_VC2.CurrentIdentity, &_VC2.ImageLock, _VC2.DriveImage[0]};
}

OscLine Vc2EthernetLine() {
  OscLine l = Vc2Line();
  l.LineCode = kDeviceVc2Ethernet;
  return l;
}

// The AFE drive answers through the VC2 record's identity; it has no
// tuning, positioning test or terminal, and its defaults are not kept.
OscLine AfeLine() {
  return {kDeviceAfe, 1, false, AfeScopeStart, AfeScopeStop, true, 2, false, 1464, nullptr, nullptr,
          nullptr, &_VC2.CurrentIdentity, &_VC2.CurrentIdentity, &_VC2.ImageLock, _VC2.DriveImage[0]};
}

// A device type no line has: the VC2 record that sends nothing.
OscLine NoLine() {
  OscLine l = Vc2Line();
  l.Start = l.Stop = nullptr;
  return l;
}

}  // namespace

const OscLine& OscCurrentLine() {
  // Built on first use: the line records (_VC1, _VC2) exist by then.
  static const OscLine lines[5] = {Vc1Line(), Vc2Line(), Vc2EthernetLine(), AfeLine(), NoLine()};
  return lines[Settings.DeviceType < 4 ? Settings.DeviceType : 4];
}
