/*
 * Puts questions about device codes to the line's link record, builds the drive's path pattern,
 * and holds a combo's items and selection in memory, passing both to a callback.
 */
#include "links/usb/Usbset.h"

#include <cwchar>

#include "core/Brand.h"
#include "links/msg/LinkLine.h"

const wchar_t* const kUsbBootPattern = L"#vid_045b&pid_0025#";
const wchar_t* const kUsbComboEmpty = L"- - - - -";
const wchar_t* const kUsbBootDeviceText = L"Renesas USB";
const char kUsbNameBoot[12] = {'C', 't', 'r', 'l', 'B', 'o', 'o', 't', 0, 0, 0, 0};
const char kUsbNameAccessOff[12] = {'A', 'c', 'c', 'e', 's', 's', ' ', 'O', 'f', 'f', 0, 0};

bool UsbCodeSuitsLine(uint32_t code, uint8_t deviceType) {
  const LinkLine& line = LinkLineOf(deviceType);
  return line.usbCodeSuits && line.usbCodeSuits(code);
}

UnicodeString UsbModelTag(uint32_t code, uint8_t deviceType) {
  const LinkLine& line = LinkLineOf(deviceType);
  return line.usbModelTag ? line.usbModelTag(code) : UnicodeString();
}

// %04x pads to four lower-case digits, so id 1 gives "0001"; 19 characters plus the terminator fit
// in buf.
UnicodeString UsbDrivePattern() {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"#vid_%04x&pid_%04x#", static_cast<unsigned>(kBrandUsbVendorId),
                static_cast<unsigned>(kBrandUsbProductId));
  return buf;
}

// With three items, index 3 or -5 becomes -1; OnChanged runs even when the index stays the same.
void UsbComboModel::SetItemIndex(int index) {
  index_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
  if (OnChanged) OnChanged(items_, index_);
}

// Drops the selection, so set the index after the items, not before.
void UsbComboModel::SetItems(const std::vector<UnicodeString>& items) {
  items_ = items;
  index_ = -1;
  if (OnChanged) OnChanged(items_, index_);
}

UnicodeString UsbComboModel::Text() const {
  return index_ >= 0 && index_ < static_cast<int>(items_.size()) ? items_[index_] : UnicodeString();
}
