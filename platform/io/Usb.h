// USB devices on libusb-1.0, plus in-process simulated devices for tests.
//
// Device list and interface paths
//   UsbEnumDevices() lists every USB device (real ones only while
//   IoRealDevicesEnabled(), see IoConfig.h; simulated ones always) with its
//   interface path, built as
//       usb#vid_xxxx&pid_yyyy#<bus>-<port path>
//   in lower case, e.g. "usb#vid_1a2b&pid_0001#3-1.4" for bus 3, port 1 of
//   the root hub, port 4 of the hub behind it. A pattern such as
//   "#vid_1a2b&pid_0001#" therefore finds a maker's devices by substring.
//   Note that one path can be a prefix of another ("#1-1" and "#1-10"):
//   compare whole paths to tell devices apart.
//   Without USB support (no libusb, a container without /dev/bus/usb) the
//   list of real devices is simply empty.
//
// Talking to a device (TUsbDevice)
//   Open(path)            opens the device with that exact path (case does
//                         not matter); no interface is claimed yet.
//   ClaimInterface(n)     claims interface n (a kernel driver bound to it
//                         is detached while we hold it).
//   QueryInterface(info)  endpoints of the claimed interface (alternate
//                         setting 0), in descriptor order, with the first
//                         bulk IN, bulk OUT and interrupt IN addresses.
//   BulkRead / BulkWrite  one transfer on an endpoint, with a time-out and
//                         an optional stop event.
//   Control               a control transfer; the data stage is
//                         setup.wLength bytes, its direction bit 7 of
//                         setup.bmRequestType.
//   ClearHalt(ep)         clears a stalled endpoint (a pipe reset).
//   Every transfer returns an IoResult (IoResult.h): Done when it completed
//   and moved at least one byte (a control transfer without data stage is
//   Done when it completed); a transfer that completes with no byte is an
//   Error. Time-out and stop cancel the transfer before returning, so
//   nothing is left pending; a transfer that completed in the same instant
//   is reported Done rather than losing its data. LastError() holds the
//   libusb error code (negative, e.g. LIBUSB_ERROR_NO_DEVICE = -4 after an
//   unplug, LIBUSB_ERROR_PIPE = -9 for a stall) of the last failure.
//
// Simulated devices
//   Derive from TUsbSimDevice and register it with UsbSimRegister(): it is
//   listed by UsbEnumDevices() under usb#vid_..&pid_..#<Location()> and is
//   reached through TUsbDevice exactly like real hardware:
//     - a bulk OUT transfer calls OnBulkOut() on the writing thread;
//     - bulk IN data is whatever the device queued with QueueIn() (from any
//       thread, e.g. from OnBulkOut or from a thread of its own); a read
//       waits for it and times out when nothing comes; one QueueIn packet
//       is one transfer (a packet longer than the reader's buffer is handed
//       out over several reads);
//     - a control transfer calls OnControl() on the calling thread.
//   The handlers answer with a UsbSimReply: Ok (after delayMs), Stall
//   (the transfer fails) or Silent (the device never answers: the host
//   runs into its time-out). UsbSimUnregister() is an unplug: the device
//   leaves the list, open handles fail with LIBUSB_ERROR_NO_DEVICE and
//   pending reads end at once; registering again is a re-plug (handles
//   must be opened again, as with real hardware). Handlers must not
//   unregister their own device (unplug from another thread). A derived
//   class must
//   unregister itself in its destructor (the base destructor does it too,
//   but by then the derived part is gone).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/io/IoResult.h"
#include "platform/sys/NonCopyable.h"

class TEvent;
struct libusb_device_handle;

struct UsbSetupPacket {
  uint8_t bmRequestType = 0;
  uint8_t bRequest = 0;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;
  uint16_t wLength = 0;
};

enum class UsbEndpointType : uint8_t { Control = 0, Isochronous = 1, Bulk = 2, Interrupt = 3 };

struct UsbEndpointInfo {
  uint8_t address = 0;  // bit 7 set: IN
  UsbEndpointType type = UsbEndpointType::Bulk;
  uint16_t maxPacketSize = 64;
};

struct UsbInterfaceInfo {
  uint8_t interfaceNumber = 0;
  uint8_t interfaceClass = 0xFF;
  std::vector<UsbEndpointInfo> endpoints;
  // First endpoint of each kind, 0 when there is none.
  uint8_t bulkIn = 0;
  uint8_t bulkOut = 0;
  uint8_t interruptIn = 0;
  uint16_t bulkInMaxPacket = 0;
  uint16_t bulkOutMaxPacket = 0;
  // Fills the three addresses and sizes above from `endpoints`.
  void FindPipes();
};

struct UsbDeviceEntry {
  std::string path;      // interface path, lower case
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string location;  // "<bus>-<port path>"
  std::string serial;    // simulated devices only (reading it needs an open)
  bool simulated = false;
};

// "usb#vid_xxxx&pid_yyyy#<location>", lower case.
std::string UsbMakeInterfacePath(uint16_t vendorId, uint16_t productId, const std::string& location);
// "<bus>-<p1>.<p2>..."; a root hub (no ports) gives "<bus>-0".
std::string UsbMakeLocation(uint8_t bus, const uint8_t* ports, int count);

std::vector<UsbDeviceEntry> UsbEnumDevices();
// True when libusb could be initialised (and real devices are enabled).
bool UsbRealBackendAvailable();

// ---------------------------------------------------------------------------

enum class UsbSimStatus : uint8_t { Ok, Stall, Silent };

struct UsbSimReply {
  UsbSimStatus status = UsbSimStatus::Ok;
  uint32_t delayMs = 0;  // Ok only: the transfer completes this much later
};

namespace io_detail {
struct UsbSimEntry;
}

class TUsbSimDevice : NonCopyable {
 public:
  TUsbSimDevice() = default;
  virtual ~TUsbSimDevice();

  virtual uint16_t VendorId() const = 0;
  virtual uint16_t ProductId() const = 0;
  // "<bus>-<port path>", e.g. "250-1"; unique among registered devices.
  virtual std::string Location() const = 0;
  virtual std::string Serial() const { return {}; }
  // Interface 0: bulk IN 0x81 and bulk OUT 0x01 of 64 bytes unless overridden.
  virtual UsbInterfaceInfo Interface() const;

  virtual UsbSimReply OnBulkOut(uint8_t endpoint, const uint8_t* data, std::size_t size) = 0;
  // IN requests fill `data` (at most setup.wLength bytes are used); OUT
  // requests find the data stage in it.
  virtual UsbSimReply OnControl(const UsbSetupPacket& setup, std::vector<uint8_t>& data) = 0;

  // Makes one IN packet available on the endpoint. False while not
  // registered (the packet is dropped).
  bool QueueIn(uint8_t endpoint, std::vector<uint8_t> packet);
  // Drops every queued IN packet.
  void ClearIn();
  bool Registered() const;

 private:
  friend bool UsbSimRegister(TUsbSimDevice* device);
  friend void UsbSimUnregister(TUsbSimDevice* device);
  mutable std::mutex entryMutex_;
  std::shared_ptr<io_detail::UsbSimEntry> entry_;
};

// False when the device is null, already registered, or its path is taken.
bool UsbSimRegister(TUsbSimDevice* device);
void UsbSimUnregister(TUsbSimDevice* device);

// ---------------------------------------------------------------------------

class TUsbDevice : NonCopyable {
 public:
  TUsbDevice() = default;
  ~TUsbDevice();

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return path_; }

  bool ClaimInterface(uint8_t number = 0);
  bool QueryInterface(UsbInterfaceInfo& info);
  bool ClearHalt(uint8_t endpoint);

  IoResult BulkRead(uint8_t endpoint, void* buf, std::size_t size, std::size_t& received, uint32_t ms,
                    TEvent* stop = nullptr);
  IoResult BulkWrite(uint8_t endpoint, const void* data, std::size_t size, std::size_t& written, uint32_t ms,
                     TEvent* stop = nullptr);
  // buf holds setup.wLength bytes (may be null when wLength is 0).
  IoResult Control(const UsbSetupPacket& setup, void* buf, std::size_t& transferred, uint32_t ms,
                   TEvent* stop = nullptr);

  int LastError() const { return lastError_; }

 private:
  IoResult Transfer(int kind, uint8_t endpoint, const UsbSetupPacket* setup, void* buf, std::size_t size,
                    std::size_t& moved, uint32_t ms, TEvent* stop);
  IoResult SimBulkRead(uint8_t endpoint, void* buf, std::size_t size, std::size_t& received, uint32_t ms,
                       TEvent* stop);
  IoResult SimAnswer(const UsbSimReply& reply, uint32_t ms, TEvent* stop);
  // Asks the simulated device under its call lock, then waits for the
  // answer it gives (SimAnswer); Error (no device) when it has gone. `ask`
  // is called as ask(TUsbSimDevice&) -> UsbSimReply; taken as it is, not
  // wrapped (a transfer allocates nothing of its own).
  template <class Ask>
  IoResult SimAsk(const Ask& ask, uint32_t ms, TEvent* stop);
  // Runs `underLock` under the simulated device's queue lock while it is
  // plugged in; false (no device) once it is unplugged.
  bool SimPlugged(const std::function<bool()>& underLock);
  // False (no device) when no real device is open.
  bool HandleOpen();

  libusb_device_handle* handle_ = nullptr;
  std::shared_ptr<io_detail::UsbSimEntry> sim_;
  std::string path_;
  int claimed_ = -1;
  int lastError_ = 0;
};
