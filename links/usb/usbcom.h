// USB transport of the VC2 line (DeviceType 1) and of the AFE line
// (DeviceType 3): opens the chosen drive, finds its pipes, offers bulk
// reads and writes and the vendor control request with a time-out, and
// owns the link thread TRD_WinUSB_COM, which runs the active line's
// exchange cycle (links/usb/UsbExchange.h, links/usb/Afeusbtxrx.h) while LinkState
// is 2.
//
// Devices are reached through the io layer (platform/io/Usb.h): real drives
// through libusb, simulated ones in-process in tests. A "device file" here
// is an open TUsbDevice; claiming interface 0 stands for the WinUSB
// initialisation.
//
// Threads: transfers run only on the link thread, one at a time. The
// user-interface thread opens and closes the device only while the thread
// does not cycle (before LinkState becomes 2, or after the thread ended).
// No lock is held while a transfer waits.
//
// The microcontroller boot mode of the firmware download talks to a boot
// driver through two pipe files and one control code. Those belong to the
// firmware download; the operations are declared here and answer "not
// available" until it supplies them.
#pragma once
#include <cstdint>

#include "core/LinkRecords.h"
#include "platform/io/IoResult.h"
#include "platform/io/Usb.h"
#include "platform/sys/Thread.h"

// Result of every transfer: 0 error, 1 done, 2 time-out, 3 stopped.
using UsbXferResult = IoResult;

// The USB link record (in _VxCm._DrvAfeCm._Comx).
UsbLinkContext& UsbLink();

// Link start and stop (called by the product-line facade for DeviceType 1
// and 3): create the stop event and the suspended thread, make the USB
// backend ready and pick the cycle of the line; stop ends the thread,
// closes the device and the event.
void UsbLinkStart();
void UsbLinkStop();
void UsbLinkCreate();
void UsbLinkDestroy();
void UsbLoadWinUsb();
bool UsbWinUsbLoaded();

// Opens the device at `path` (no suffix: the device itself). Null when it
// cannot be opened. The suffix addresses the boot driver's pipe files and
// is not supported by the io layer (null).
TUsbDevice* UsbOpenFile(const wchar_t* suffix, const wchar_t* path);
void UsbCloseFile(TUsbDevice*& file);

// Opens the selected device of the device list, claims interface 0 and
// finds the bulk IN, bulk OUT and interrupt pipes. Nothing when the backend
// is not ready or no device is selected; Device stays null on failure.
void UsbOpenDevice();
// Frees the interface and closes the device (Device null).
void UsbCloseDevice();
bool UsbDeviceIsOpen();

// Device loss. When the failure limit of the normal exchange closes the
// device, the next cycle tries to reopen it; when that finds it gone (not
// listed, or it no longer opens) the device counts as lost. A device still
// there is reopened and never counts as lost. The state ends when the
// device opens again or the link starts anew (UsbLinkRun); the VC2 main
// frame stops the link on it and clears it. Set on the link thread, read
// and cleared on the user-interface thread.
bool UsbDeviceLost();
void UsbClearDeviceLost();
// The link thread's two steps: the failure limit closed the device; a
// reopen after that closure did not open it.
void UsbNoteClosedAfterFailures();
void UsbNoteReopenFailed();

// Bulk transfers on the open device, with the stop event. The error
// out-parameter gets the io layer's error code (0 unless the result is 0).
// A read lands in the receive buffer (at most 1123 bytes).
UsbXferResult UsbPipeRead(uint32_t& received, int& error, uint32_t ms);
UsbXferResult UsbPipeWrite(const uint8_t* data, uint32_t length, int& error, uint32_t& written, uint32_t ms);
// A control transfer on an open device (the device-information request).
UsbXferResult UsbControlTransfer(TUsbDevice* device, const UsbSetupPacket& setup, void* buffer, uint32_t length,
                                 uint32_t& transferred, int& error, uint32_t ms);
// After a failed exchange: nothing of ours is left pending, but a reply
// that came after its time-out would answer the next request; it is read
// and thrown away.
void UsbAbortPipe(uint8_t pipe);

// ---- boot driver of the microcontroller boot mode (firmware download)
// Opens "PIPE02" (read) and "PIPE01" (write) of the selected path; a pipe
// that cannot be opened stays null.
void UsbOpenPipeFiles();
void UsbClosePipeFiles();
UsbXferResult UsbFileRead(void* buffer, uint32_t count, uint32_t& received, int& error, uint32_t ms);
UsbXferResult UsbFileWrite(const void* buffer, uint32_t count, uint32_t& written, int& error, uint32_t ms);
// The boot driver's one control code (0x22000C); 0 for a null file.
int UsbDriverIoctl(void* file);
// What the firmware download installs to provide the pipe files; without
// it the pipe files never open and the file transfers fail at once.
struct UsbBootDriver {
  void* (*openPipe)(const wchar_t* path, const wchar_t* suffix) = nullptr;
  void (*closePipe)(void* file) = nullptr;
  UsbXferResult (*read)(void* file, void* buffer, uint32_t count, uint32_t& received, int& error, uint32_t ms) =
      nullptr;
  UsbXferResult (*write)(void* file, const void* buffer, uint32_t count, uint32_t& written, int& error,
                         uint32_t ms) = nullptr;
  int (*ioctl)(void* file) = nullptr;
};
UsbBootDriver& UsbBootDriverHooks();

// Free bytes of the terminal text ring (an empty ring has 2048).
uint16_t TerminalRingFree();

// The link thread: runs the cycle while LinkState is 2, else sleeps 1 ms;
// on its way out it closes the device and the pipe files, clears the queue
// and sets LinkState 0.
class TRD_WinUSB_COM : public TThread {
 public:
  TRD_WinUSB_COM() : TThread(true) {}

 protected:
  void Execute() override;
};

// Starts the link thread on the open device (LinkState 2), creating it
// when none exists. Called by the connect after the device was opened.
void UsbLinkRun();
// Ends the link thread (its exit steps run) and frees it; LinkState 0.
void UsbLinkHalt();
