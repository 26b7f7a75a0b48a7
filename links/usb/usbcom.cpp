#include "links/usb/usbcom.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/Afeusbtxrx.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "platform/sys/Str.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

// The cycle of the kind the line's record names (its message layer's).
void (*UsbCycleOf(UsbCycleKind kind))() {
  switch (kind) {
    case UsbCycleKind::Vc2Messages: return &DrvUsbCycle;
    case UsbCycleKind::AfeMessages: return &AfeUsbCycle;
    case UsbCycleKind::None: break;
  }
  return nullptr;
}

// The message queue of the lines on USB (VC2 and AFE share it), cleared
// as the product-line facade clears it (links/Debugx.h, DevClearQueue).
void ClearUsbLineQueue() {
  if (LinkLineInUse().usbCycle != UsbCycleKind::None) DrvClearQueue();
}

constexpr std::size_t kReceiveBufferSize = sizeof(UsbLinkContext::ReceiveBuffer);

std::string PathOf(const wchar_t* path) { return path ? WideToUtf8(path) : std::string(); }

// 0 nothing, 1 closed by the failure limit (a reopen is due), 2 lost.
enum : uint8_t { kLossNone, kLossClosed, kLossLost };
std::atomic<uint8_t> g_loss{kLossNone};

}  // namespace

UsbLinkContext& UsbLink() { return _VxCm._DrvAfeCm._Comx.Usb; }

UsbBootDriver& UsbBootDriverHooks() {
  static UsbBootDriver hooks;
  return hooks;
}

// ---------------------------------------------------------------- start / stop
void UsbLinkStart() {
  UsbLinkCreate();
  UsbLoadWinUsb();
  UsbLink().Cycle = UsbCycleOf(LinkLineInUse().usbCycle);
}

void UsbLinkStop() {
  UsbLinkDestroy();
  UsbCloseDevice();
  UsbLink().Loaded.store(0);
}

void UsbLinkCreate() {
  UsbLinkContext& u = UsbLink();
  DrvLink().LinkState.store(kLinkCreated);
  if (!u.StopEvent) u.StopEvent = new TEvent(true, false);
  u.StopEvent->Reset();
  if (!u.LinkThread) {
    auto* t = new TRD_WinUSB_COM();
    t->Priority = TThreadPriority::tpTimeCritical;
    u.LinkThread = t;
    u.ThreadStarted = false;
  }
}

void UsbLinkHalt() {
  UsbLinkContext& u = UsbLink();
  if (!u.LinkThread) return;
  TThread* t = u.LinkThread;
  t->Terminate();
  // A transfer or a pause in progress ends at once; the thread's exit
  // resets the event.
  if (u.StopEvent) u.StopEvent->Set();
  if (!u.ThreadStarted) {
    t->Start();
    u.ThreadStarted = true;
  }
  t->WaitFor();
  delete t;
  u.LinkThread = nullptr;
  u.ThreadStarted = false;
  DrvLink().LinkState.store(kLinkStopped);
}

void UsbLinkDestroy() {
  UsbLinkContext& u = UsbLink();
  UsbLinkHalt();
  delete u.StopEvent;
  u.StopEvent = nullptr;
  ClearUsbLineQueue();
  UsbCloseDevice();
  UsbClosePipeFiles();
}

void UsbLoadWinUsb() {
  // libusb is initialised on demand by the io layer and simulated devices
  // need nothing: the backend is ready once asked for.
  UsbLink().Loaded.store(1);
}

bool UsbWinUsbLoaded() { return UsbLink().Loaded.load() != 0; }

void UsbLinkRun() {
  UsbLinkContext& u = UsbLink();
  if (!u.StopEvent) u.StopEvent = new TEvent(true, false);
  if (!u.LinkThread) {
    auto* t = new TRD_WinUSB_COM();
    t->Priority = TThreadPriority::tpTimeCritical;
    u.LinkThread = t;
    u.ThreadStarted = false;
  }
  g_loss.store(kLossNone);
  DrvStartDecodeModel();
  UsbForgetDeferredPoll();  // a reply owed to an earlier run is not read as this one's
  DrvLink().LinkState.store(kLinkRunning);
  if (!u.ThreadStarted) {
    u.ThreadStarted = true;
    u.LinkThread->Start();
  }
}

// ---------------------------------------------------------------- device
TUsbDevice* UsbOpenFile(const wchar_t* suffix, const wchar_t* path) {
  if (suffix || !path || !*path) return nullptr;
  auto* d = new TUsbDevice();
  if (!d->Open(PathOf(path))) {
    delete d;
    return nullptr;
  }
  return d;
}

void UsbCloseFile(TUsbDevice*& file) {
  delete file;
  file = nullptr;
}

void UsbOpenDevice() {
  UsbLinkContext& u = UsbLink();
  if (!UsbWinUsbLoaded()) return;
  wchar_t path[260];
  if (!UsbSelectedPath(path) || !path[0]) return;
  UsbCloseDevice();
  TUsbDevice* d = UsbOpenFile(nullptr, path);
  if (!d) return;
  UsbInterfaceInfo info;
  if (!d->ClaimInterface(0) || !d->QueryInterface(info)) {
    // Without its interface the device cannot be used: the cycle will try
    // again while the device is listed.
    delete d;
    return;
  }
  u.BulkInPipe = u.BulkOutPipe = u.InterruptPipe = 0;
  for (const UsbEndpointInfo& e : info.endpoints) {
    if (e.type == UsbEndpointType::Bulk) {
      if (e.address & 0x80)
        u.BulkInPipe = e.address;
      else
        u.BulkOutPipe = e.address;
    } else if (e.type == UsbEndpointType::Interrupt) {
      u.InterruptPipe = e.address;
    } else {
      break;
    }
  }
  u.Device.store(d);
  g_loss.store(kLossNone);
}

void UsbCloseDevice() {
  UsbLinkContext& u = UsbLink();
  TUsbDevice* d = u.Device.exchange(nullptr);
  delete d;
  u.BulkInPipe = u.BulkOutPipe = u.InterruptPipe = 0;
}

bool UsbDeviceIsOpen() { return UsbLink().Device.load() != nullptr; }

bool UsbDeviceLost() { return g_loss.load() == kLossLost; }
void UsbClearDeviceLost() { g_loss.store(kLossNone); }
void UsbNoteClosedAfterFailures() { g_loss.store(kLossClosed); }
void UsbNoteReopenFailed() {
  uint8_t closed = kLossClosed;
  g_loss.compare_exchange_strong(closed, kLossLost);
}

// ---------------------------------------------------------------- transfers
UsbXferResult UsbPipeRead(uint32_t& received, int& error, uint32_t ms) {
  UsbLinkContext& u = UsbLink();
  error = 0;
  received = 0;
  TUsbDevice* d = u.Device.load();
  if (!d || u.BulkInPipe == 0) return UsbXferResult::Error;
  std::size_t n = 0;
  const IoResult r = d->BulkRead(u.BulkInPipe, u.ReceiveBuffer, kReceiveBufferSize, n, ms, u.StopEvent);
  received = static_cast<uint32_t>(n);
  u.ReceivedLength = received;
  if (r == IoResult::Error) error = d->LastError();
  if (r == IoResult::Stopped && u.StopEvent) {
    // The link's own stop: the next transfer waits again. A stop while the
    // thread ends keeps the event set so that every wait ends at once.
    if (!u.LinkThread || !u.LinkThread->Terminated()) u.StopEvent->Reset();
  }
  return r;
}

UsbXferResult UsbPipeWrite(const uint8_t* data, uint32_t length, int& error, uint32_t& written, uint32_t ms) {
  UsbLinkContext& u = UsbLink();
  error = 0;
  written = 0;
  TUsbDevice* d = u.Device.load();
  if (!d || u.BulkOutPipe == 0 || !data || length == 0) return UsbXferResult::Error;
  std::size_t n = 0;
  const IoResult r = d->BulkWrite(u.BulkOutPipe, data, length, n, ms, u.StopEvent);
  written = static_cast<uint32_t>(n);
  if (r == IoResult::Error) error = d->LastError();
  if (r == IoResult::Stopped && u.StopEvent) {
    if (!u.LinkThread || !u.LinkThread->Terminated()) u.StopEvent->Reset();
  }
  return r;
}

UsbXferResult UsbControlTransfer(TUsbDevice* device, const UsbSetupPacket& setup, void* buffer, uint32_t length,
                                 uint32_t& transferred, int& error, uint32_t ms) {
  error = 0;
  transferred = 0;
  if (!device) return UsbXferResult::Error;
  UsbSetupPacket s = setup;
  // The data stage is the buffer the caller hands over.
  s.wLength = static_cast<uint16_t>(std::min<uint32_t>(length, 0xFFFF));
  std::size_t n = 0;
  const IoResult r = device->Control(s, s.wLength ? buffer : nullptr, n, ms, nullptr);
  transferred = static_cast<uint32_t>(n);
  if (r == IoResult::Error) error = device->LastError();
  return r;
}

void UsbAbortPipe(uint8_t pipe) {
  (void)pipe;
  UsbLinkContext& u = UsbLink();
  TUsbDevice* d = u.Device.load();
  if (!d || u.BulkInPipe == 0) return;
  // Drain what arrived late; a handful of packets at most.
  for (int i = 0; i < 8; ++i) {
    std::size_t n = 0;
    if (d->BulkRead(u.BulkInPipe, u.ReceiveBuffer, kReceiveBufferSize, n, 1, nullptr) != IoResult::Done) break;
  }
  std::memset(u.ReceiveBuffer, 0, kReceiveBufferSize);
}

// ---------------------------------------------------------------- boot driver
void UsbOpenPipeFiles() {
  UsbLinkContext& u = UsbLink();
  UsbClosePipeFiles();
  wchar_t path[260];
  if (!UsbSelectedPath(path) || !path[0]) return;
  UsbBootDriver& b = UsbBootDriverHooks();
  if (!b.openPipe) return;
  u.Pipe02File = b.openPipe(path, L"PIPE02");
  u.Pipe01File = b.openPipe(path, L"PIPE01");
}

void UsbClosePipeFiles() {
  UsbLinkContext& u = UsbLink();
  UsbBootDriver& b = UsbBootDriverHooks();
  for (void** f : {&u.Pipe02File, &u.Pipe01File}) {
    if (*f && b.closePipe) b.closePipe(*f);
    *f = nullptr;
  }
}

UsbXferResult UsbFileRead(void* buffer, uint32_t count, uint32_t& received, int& error, uint32_t ms) {
  received = 0;
  error = 0;
  UsbBootDriver& b = UsbBootDriverHooks();
  void* f = UsbLink().Pipe02File;
  if (!f || !b.read) return UsbXferResult::Error;
  return b.read(f, buffer, count, received, error, ms);
}

UsbXferResult UsbFileWrite(const void* buffer, uint32_t count, uint32_t& written, int& error, uint32_t ms) {
  written = 0;
  error = 0;
  UsbBootDriver& b = UsbBootDriverHooks();
  void* f = UsbLink().Pipe01File;
  if (!f || !b.write) return UsbXferResult::Error;
  return b.write(f, buffer, count, written, error, ms);
}

int UsbDriverIoctl(void* file) {
  UsbBootDriver& b = UsbBootDriverHooks();
  if (!file || !b.ioctl) return 0;
  return b.ioctl(file);
}

uint16_t TerminalRingFree() { return TerminalRingFree(DrvLink().TerminalRing); }

// ---------------------------------------------------------------- the thread
void TRD_WinUSB_COM::Execute() {
  UsbLinkContext& u = UsbLink();
  LinkRecords& l = DrvLink();
  LinkQueueCountHoldsOfThisThread();
  while (!Terminated()) {
    if (l.LinkState.load() == kLinkRunning && u.Cycle) {
      u.Cycle();
    } else {
      Sleep(1);
    }
  }
  if (u.StopEvent) u.StopEvent->Reset();
  LinkFlagClear(0, LF0_LINK_UP);
  UsbDropDeferredPoll();  // what the device still holds for us is no answer of a later run
  UsbClosePipeFiles();
  UsbCloseDevice();
  ClearUsbLineQueue();
  l.LinkState.store(kLinkStopped);
}
