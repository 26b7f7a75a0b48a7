// The list of USB drives plugged in (VC2 line, DeviceType 1, and AFE line,
// DeviceType 3): enumeration of the USB device interfaces, the devices
// whose interface path matches the drive's vendor and product id (or the
// microcontroller's boot-mode device while the firmware download chose the
// boot mode), the device-information request to each new drive, and the
// texts of the device combo box.
//
// The list is shared by the user-interface thread (timers, connect,
// rename) and the USB link thread (UsbMarkInUse). Every operation on the
// nodes, the counts or the selected record takes the list lock: up to
// three waits of 20 ms; when they all fail it does nothing and answers
// "nothing found". The combo box is touched only by operations that run on
// the user-interface thread.
//
// Devices are told apart by their whole interface path: one path can be a
// prefix of another ("…#1-1" and "…#1-10").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/LinkRecords.h"
#include "links/usb/Usbset.h"

// The list record (in _VxCm._DrvAfeCm._Comx).
UsbDeviceList& UsbDevices();

void UsbListCreate();
void UsbListDestroy();
void UsbListClear();

// Enumerates and updates the list; refills the combo (may be null) when a
// device came, went or changed its accessibility, or when the combo has
// not been filled since ListFlags bit 0 was cleared.
void UsbEnumDevices(const UnicodeString& pattern, UsbCombo* combo);
// The main frames' timer entry: at most one enumeration per 401 ms; keeps
// the connected device's node in step with what the drive reports.
void UsbRefreshDevices(UsbCombo* combo);
// The main frames' line set-up: the device remembered in the settings
// becomes the selected record, the combo is filled afresh and the list is
// enumerated.
void UsbListPrepare(UsbCombo* combo);

// Copies the node at position index (0-based) into out (cleared first).
// When it is accessible, it becomes the remembered device of the settings
// (saved). Returns its accessible byte (0 when there is no such node).
uint8_t UsbGetDevice(UsbDeviceRecord& out, int index);
bool UsbCopyRecord(UsbDeviceRecord& out, int index);
// The device chosen in the combo, when it can be opened and suits the line
// (or is a boot-mode device): marked in use and copied into out and into
// the selected record. False when it has gone, cannot be opened (then it
// shows as "Access denied") or belongs to another line.
bool UsbSelectDevice(UsbDeviceRecord& out, UsbCombo* combo);
// Renames the node at the combo's item index and the selected record.
bool UsbSetDeviceName(const char name[12], UsbCombo* combo);
// True when the node with the record's path is accessible and suits the
// line; it is then marked in use. Link thread, before reopening a device.
bool UsbMarkInUse(const UsbDeviceRecord& record);
void UsbClearInUse();
// Rebuilds the combo's items (list lock held).
void UsbFillDeviceCombo(UsbCombo* combo);
// Keeps the connected device's node in step with the identity and status
// the drive reports; its position, 0 without a matching node.
uint16_t UsbSyncConnectedDevice(UsbCombo* combo);
// The vendor request on one record: fills its information, accessible byte
// and name. Returns whether the device is kept in the list.
uint8_t UsbQueryDeviceInfo(UsbDeviceRecord& record);

// A copy of the selected record / its path (false when the lock could not
// be taken).
bool UsbCopySelected(UsbDeviceRecord& out);
bool UsbSelectedPath(wchar_t out[260]);
// A copy of every node, head first.
std::vector<UsbDeviceRecord> UsbListSnapshot();
// The 12-byte name of an information record as text (up to its first zero).
std::string UsbInfoName(const UsbDeviceInfo& info);

// The firmware window's device combo while that window exists (else null):
// every filling is copied into it.
UsbCombo*& UsbFlashCombo();
