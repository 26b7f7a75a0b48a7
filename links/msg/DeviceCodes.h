// Device codes of the message lines' drives, as the identity reply and the
// USB device information report them (constants only; links/usb/Usbset.h
// says which line each suits).
#pragma once
#include <cstdint>

// Device codes reported in the identity and the device information.
constexpr uint32_t kDevCodeTor0 = 787556;
constexpr uint32_t kDevCodeTord = 787587;
constexpr uint32_t kDevCodeGav = 787600;
constexpr uint32_t kDevCodeYol = 787603;
constexpr uint32_t kDevCodeAfe = 0xAFEC0490u;
