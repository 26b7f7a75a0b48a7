// USB set-up shared by the device list, the transport and the exchange
// cycles of the VC2 and AFE lines: which line each device code
// (links/msg/DeviceCodes.h) belongs to, the interface-path patterns, the
// vendor device-information request, and the small combo-box interface
// through which the device list shows itself (the window layer adapts its
// own combo box to it).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "links/msg/DeviceCodes.h"
#include "platform/sys/Str.h"

// True when a device with that code may be used on the line of deviceType
// (its link record's codes: the four VC2 codes over USB, the AFE code;
// nothing else).
bool UsbCodeSuitsLine(uint32_t deviceCode, uint8_t deviceType);

// The model tag of a device code in the device combo ("[GAV]", "[QRV]",
// "[ERR]"), empty for lines without tags.
UnicodeString UsbModelTag(uint32_t deviceCode, uint8_t deviceType);

// Interface-path patterns, lower case, matched by substring:
// "#vid_<brand vendor id>&pid_0001#" and the microcontroller's boot mode.
UnicodeString UsbDrivePattern();
extern const wchar_t* const kUsbBootPattern;
// Paths longer than this are not listed.
constexpr std::size_t kUsbMaxPathChars = 128;

// The vendor device-information request: device to host, vendor, endpoint
// recipient; request 0; a 76-byte data stage; 80 ms.
constexpr uint8_t kUsbInfoRequestType = 0xC2;
constexpr uint8_t kUsbInfoRequest = 0;
constexpr uint16_t kUsbInfoLength = 76;
constexpr uint32_t kUsbInfoTimeoutMs = 80;

// Texts of the device list (the system's own, the same in every language).
extern const wchar_t* const kUsbComboEmpty;       // "- - - - -"
extern const wchar_t* const kUsbBootDeviceText;   // "Renesas USB"
extern const char kUsbNameBoot[12];               // "CtrlBoot", zero-padded
extern const char kUsbNameAccessOff[12];          // "Access Off", zero-padded

// A combo box as the device list uses it: its item index and its items.
// The window layer wraps its TComboBox in one of these; UsbComboModel
// keeps the items itself and tells a callback when they change.
class UsbCombo {
 public:
  virtual ~UsbCombo() = default;
  virtual int ItemIndex() const = 0;      // -1: nothing selected
  virtual void SetItemIndex(int index) = 0;
  virtual void SetItems(const std::vector<UnicodeString>& items) = 0;  // clears, then adds
  virtual std::vector<UnicodeString> Items() const = 0;
};

class UsbComboModel : public UsbCombo {
 public:
  // Called after every change of the items or the item index.
  std::function<void(const std::vector<UnicodeString>& items, int itemIndex)> OnChanged;

  int ItemIndex() const override { return index_; }
  void SetItemIndex(int index) override;
  void SetItems(const std::vector<UnicodeString>& items) override;
  std::vector<UnicodeString> Items() const override { return items_; }
  // The item shown, empty when none.
  UnicodeString Text() const;

 private:
  std::vector<UnicodeString> items_;
  int index_ = -1;
};
