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
  return {.LineCode = kDeviceVc1, .TimeBaseLine = 0, .TimeBaseByIndex = true, .Start = Vc1ScopeToggle,
          .Stop = Vc1Stop, .StopsOnTimeBase = false, .ConfigSlot = 0, .PresetKeepsSlot = true, .ReplyMax = 256,
          .Tuning = &g_OscTuningVc1, .Positioning = &g_OscOpenVc1PositioningTest, .Terminal = &g_OscShowVc1Terminal,
          .Identity = &_VC1.CurrentIdentity, .ScfIdentity = &_VC2.CurrentIdentity, .ScaleImageLock = &_VC2.ImageLock,
          .ScaleImage = _VC2.DriveImage[0]};
}

OscLine Vc2Line() {
  return {.LineCode = kDeviceVc2Usb, .TimeBaseLine = 1, .TimeBaseByIndex = false, .Start = DrvScopeStart,
          .Stop = DrvScopeStop, .StopsOnTimeBase = true, .ConfigSlot = 1, .PresetKeepsSlot = true, .ReplyMax = 1023,
          .Tuning = &g_OscTuningVc2, .Positioning = &g_OscOpenPositioningTest, .Terminal = &g_OscShowTerminal,
          .Identity = &_VC2.CurrentIdentity, .ScfIdentity = &_VC2.CurrentIdentity, .ScaleImageLock = &_VC2.ImageLock,
          .ScaleImage = _VC2.DriveImage[0]};
}

OscLine Vc2EthernetLine() {
  OscLine l = Vc2Line();
  l.LineCode = kDeviceVc2Ethernet;
  return l;
}

// The AFE drive answers through the VC2 record's identity; it has no
// tuning, positioning test or terminal, and its defaults are not kept.
OscLine AfeLine() {
  return {.LineCode = kDeviceAfe, .TimeBaseLine = 1, .TimeBaseByIndex = false, .Start = AfeScopeStart,
          .Stop = AfeScopeStop, .StopsOnTimeBase = true, .ConfigSlot = 2, .PresetKeepsSlot = false, .ReplyMax = 1464,
          .Tuning = nullptr, .Positioning = nullptr, .Terminal = nullptr, .Identity = &_VC2.CurrentIdentity,
          .ScfIdentity = &_VC2.CurrentIdentity, .ScaleImageLock = &_VC2.ImageLock, .ScaleImage = _VC2.DriveImage[0]};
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
