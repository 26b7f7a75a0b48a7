// The brand row of this build: program title, model names and tags,
// device-type selector entries, print title, address and web lines, logo
// and the drive's USB ids. Texts do not depend on the language; nothing
// chooses a brand at run time.
#pragma once
#include <cstddef>
#include <cstdint>

enum BrandTextIndex : unsigned {
  BRAND_PROGRAM_TITLE = 0,
  BRAND_PRINT_TITLE = 1,
  BRAND_WEB_LINE = 2,
  BRAND_ADDRESS_LINE = 3,
  // VC2 drive models 0..3: title tag, text of Menu_Ver_Drive.
  BRAND_MODEL_TAG_0 = 4,       // "[TOR060] " .. "[YOL] " (4..7)
  BRAND_VER_DRIVE_0 = 8,       // "TOR060 Drive" .. "YOL Drive" (8..11)
  // Captions of Menu_KELVO, Menu_BRASKY, Menu_ZEB (12..14).
  BRAND_MODEL_MENU_0 = 12,
  // Model names by device code (16..20): TOR060, TOR, GAV, YOL, QRV.
  BRAND_MODEL_NAME_0 = 16,
  // Model tags of the USB device list by device code (24..28), then the
  // tag of an unknown code.
  BRAND_DEVICE_TAG_0 = 24,
  BRAND_DEVICE_TAG_ERR = 28,
  // Device-type selector entries: old serial line, USB line, Ethernet line.
  BRAND_DEVICE_TYPE_0 = 63,
  BRAND_AFE_TAG = 74,          // "[QRV]"
  BRAND_TEXT_COUNT = 80,
};

// Every entry is a string (unused ones empty).
extern const wchar_t* const* const BrandTextTable;

inline const wchar_t* BrandText(unsigned index) {
  return index < BRAND_TEXT_COUNT ? BrandTextTable[index] : L"";
}

// The brand logo: a JPEG picture and its byte length.
extern const uint8_t kBrandLogoJpeg[];
extern const std::size_t kBrandLogoJpegSize;

// USB ids of the drives (product id 1) as they appear in device paths.
constexpr uint16_t kBrandUsbVendorId = 0x1209;
constexpr uint16_t kBrandUsbProductId = 0x0001;
// The maker's EtherCAT vendor id (object 1018h.1 of an EtherCAT drive; the
// CANopen one is kEdsVendorId of core/DevEds.h).
constexpr uint32_t kBrandEtherCatVendorId = 0x00000A5Eu;
// USB ids of the drives' microcontroller in its boot mode (the boot device
// of the firmware download); links/usb/Usbset's device-path pattern matches them.
constexpr uint16_t kBootUsbVendorId = 0x045B;
constexpr uint16_t kBootUsbProductId = 0x0025;

// The program's own data versions, stamped into identity records and sent
// to the drives: VC2 4.39 revision 2, VC1 3.22, and the AFE line's own,
// released together with the VC2 data (4.39 revision 2).
constexpr uint8_t kVc2DataVersionMajor = 4;
constexpr uint8_t kVc2DataVersionMinor = 39;
constexpr uint8_t kVc2DataVersionRevision = 2;
constexpr uint8_t kVc1DataVersionMajor = 3;
constexpr uint8_t kVc1DataVersionMinor = 22;
constexpr uint8_t kAfeDataVersionMajor = 4;
constexpr uint8_t kAfeDataVersionMinor = 39;
constexpr uint8_t kAfeDataVersionRevision = 2;
