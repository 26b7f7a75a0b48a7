/*
 * Stops the USB link and resets its shared records, blinks a phase bit at a limited rate, and
 * tells whether the drive can be worked with.
 */
#include "links/FrameLinkSteps.h"

#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/usbcom.h"

void DevUsbStopLink() {
  LinkRecords& l = DrvLink();
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  UsbLinkHalt();
  l.LinkState.store(kLinkStopped);
  l.LinkRate.store(0.0f);
  DevRateMeter().SmoothedRate.store(0.0f);
  LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_OK | LF0_FW_COMPATIBLE);
  LinkFlagClear(1, LF1_NORMAL_COM);
  l.ModeChanged.store(1);
}

bool LinkFlagBlinkStep(uint32_t now, uint32_t& lastStep, int byte, uint8_t phase) {
  // With lastStep 1000, tick 1500 is refused and 1501 flips the bit.
  if (now - lastStep <= 500) return false;
  lastStep = now;
  DrvLink().LinkFlags[byte & 1].fetch_xor(phase);
  return true;
}

bool DrvFirmwareLinked() { return LinkFlagTest(0, LF0_FW_COMPATIBLE) && LinkFlagTest(0, LF0_LINK_UP); }
