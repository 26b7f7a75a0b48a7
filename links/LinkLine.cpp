// Each device type to its line's link record: the one place of the link
// room that names the device types.
#include "links/LinkLine.h"

#include "core/Settings.h"

namespace {
const LinkLine kNoLink{false, nullptr, nullptr, nullptr, nullptr};
}  // namespace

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
