// Each device type to its line's link record: the one place of the link
// room that names the device types.
#include "links/msg/LinkLine.h"

#include "core/Settings.h"

namespace {
const LinkLine kNoLink{false, UsbCycleKind::None, nullptr, nullptr, nullptr};
}  // namespace

// The VC1 line speaks its own serial protocol (links/serial/sercom): no USB
// link of the VC2 protocol, no Ethernet. Its record sits here, below the
// serial link, so the message layer needs nothing of the transports.
const LinkLine& Vc1LinkLine() {
  static const LinkLine line{false, UsbCycleKind::None, nullptr, nullptr, nullptr};
  return line;
}

const LinkLine& LinkLineOf(uint8_t deviceType) {
  switch (deviceType) {
    case kDeviceVc1: return Vc1LinkLine();
    case kDeviceVc2Usb: return Vc2UsbLinkLine();
    case kDeviceVc2Ethernet: return Vc2EthernetLinkLine();
    case kDeviceAfe: return AfeLinkLine();
    default: return kNoLink;
  }
}

const LinkLine& LinkLineInUse() { return LinkLineOf(Settings.DeviceType); }
