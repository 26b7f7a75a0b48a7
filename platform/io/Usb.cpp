#include "platform/io/Usb.h"

#include <libusb.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/io/IoConfig.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

// ---------------------------------------------------------------------------
// libusb context with one event thread. Transfers are asynchronous: the
// event thread completes them and sets the transfer's own event, so the
// calling thread waits on that event and its stop event together, as an
// overlapped transfer would.

namespace {

class UsbContext {
 public:
  static UsbContext* Get() {
    // Never destroyed: handles may still be closed during exit.
    static UsbContext* ctx = new UsbContext;
    return ctx;
  }
  libusb_context* Ctx() {
    std::lock_guard<std::mutex> lk(m_);
    if (!tried_) {
      tried_ = true;
      if (libusb_init(&ctx_) != 0) {
        ctx_ = nullptr;
      } else {
        events_ = std::thread([this] { Run(); });
        events_.detach();
      }
    }
    return ctx_;
  }

 private:
  void Run() {
    while (true) {
      timeval tv{0, 200000};
      libusb_handle_events_timeout_completed(ctx_, &tv, nullptr);
    }
  }
  std::mutex m_;
  bool tried_ = false;
  libusb_context* ctx_ = nullptr;
  std::thread events_;
};

libusb_context* RealContext() {
  if (!IoRealDevicesEnabled()) return nullptr;
  return UsbContext::Get()->Ctx();
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string PathOf(libusb_device* dev, libusb_device_descriptor* descOut = nullptr) {
  libusb_device_descriptor d{};
  if (libusb_get_device_descriptor(dev, &d) != 0) return {};
  if (descOut) *descOut = d;
  uint8_t ports[8];
  const int n = libusb_get_port_numbers(dev, ports, 8);
  return UsbMakeInterfacePath(d.idVendor, d.idProduct,
                              UsbMakeLocation(libusb_get_bus_number(dev), ports, n < 0 ? 0 : n));
}

// Shared between a transfer's submitter and the event thread; heap-held so
// that a transfer that can never be reaped (a broken event loop) is leaked
// rather than completed into freed memory.
struct XferState {
  TEvent done{true, false};
  std::atomic<int> status{-1};
  std::atomic<int> actual{0};
};

// A thread runs one transfer at a time: its transfer and state are kept
// for the next one (a link exchanges a thousand times a second), unless a
// transfer could not be reaped, which keeps them for good.
struct ThreadXfer {
  libusb_transfer* transfer = nullptr;
  XferState* state = nullptr;
  ~ThreadXfer() {
    if (transfer) libusb_free_transfer(transfer);
    delete state;
  }
};

ThreadXfer& ThreadTransfer() {
  thread_local ThreadXfer x;
  return x;
}

void LIBUSB_CALL OnTransferDone(libusb_transfer* t) {
  auto* s = static_cast<XferState*>(t->user_data);
  s->actual = t->actual_length;
  s->status = t->status;
  s->done.Set();
}

int StatusToError(int status) {
  switch (status) {
    case LIBUSB_TRANSFER_STALL: return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE: return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW: return LIBUSB_ERROR_OVERFLOW;
    case LIBUSB_TRANSFER_TIMED_OUT: return LIBUSB_ERROR_TIMEOUT;
    default: return LIBUSB_ERROR_IO;
  }
}

enum XferKind { kBulkIn, kBulkOut, kControl };

}  // namespace

// ---------------------------------------------------------------------------
// Simulated devices.

namespace io_detail {

struct UsbSimEntry {
  std::string path;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string location;
  std::string serial;
  UsbInterfaceInfo iface;

  std::mutex callMutex;  // held while a handler runs; guards `device`
  TUsbSimDevice* device = nullptr;

  std::mutex qMutex;  // guards the fields below
  bool alive = true;
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> inQueue;  // (endpoint, packet) in order
  // Shared with the waiting thread, so that an event taken out under the
  // lock can still be set after it, when its thread may have gone.
  std::vector<std::shared_ptr<TEvent>> waiters;

  void WakeAll() {
    for (const auto& e : waiters) e->Set();
  }
};

}  // namespace io_detail

namespace {

std::mutex g_simMutex;
std::vector<std::shared_ptr<io_detail::UsbSimEntry>> g_sims;

std::shared_ptr<io_detail::UsbSimEntry> FindSim(const std::string& path) {
  std::lock_guard<std::mutex> lk(g_simMutex);
  for (auto& e : g_sims)
    if (e->path == path) return e;
  return nullptr;
}

// Registers an event to be set on every change of the entry's IN queue
// and on unplug, for as long as it lives.
// A thread waits in one transfer at a time, so its event is kept for the
// thread's life: a transfer opens and closes no descriptor of its own.
class SimWaiter {
 public:
  explicit SimWaiter(io_detail::UsbSimEntry& e) : e_(e), ev_(ThreadEvent()) {
    std::lock_guard<std::mutex> lk(e_.qMutex);
    e_.waiters.push_back(ev_);
  }
  ~SimWaiter() {
    std::lock_guard<std::mutex> lk(e_.qMutex);
    e_.waiters.erase(std::remove(e_.waiters.begin(), e_.waiters.end(), ev_), e_.waiters.end());
  }
  TEvent& Event() { return *ev_; }

 private:
  static const std::shared_ptr<TEvent>& ThreadEvent() {
    thread_local const std::shared_ptr<TEvent> ev = std::make_shared<TEvent>(true, false);
    return ev;
  }
  io_detail::UsbSimEntry& e_;
  const std::shared_ptr<TEvent>& ev_;
};

// Waits on a simulated device until `poll` (run under its queue lock while
// the device is plugged in) gives the call's result, the device goes
// (Error, no device), the time-out passes or `stop` is set. `poll` is
// given the start and may shorten the next wait through its `cap`. The
// wake-up is forgotten only before a wait (under the lock, so no change
// made meanwhile is missed): a call that `poll` ends at once leaves the
// event as it is, one system call less an exchange.
template <class Poll>
IoResult SimWaitFor(io_detail::UsbSimEntry& sim, int& lastError, uint32_t ms, TEvent* stop, Poll poll) {
  SimWaiter waiter(sim);
  const uint64_t start = MonotonicMs();
  for (;;) {
    uint32_t cap = UINT32_MAX;
    {
      std::lock_guard<std::mutex> lk(sim.qMutex);
      if (!sim.alive) {
        lastError = LIBUSB_ERROR_NO_DEVICE;
        return IoResult::Error;
      }
      if (const std::optional<IoResult> r = poll(start, cap)) return *r;
      waiter.Event().Reset();
    }
    const uint32_t left = io_detail::Remaining(start, ms);
    if (left == 0) return IoResult::Timeout;
    const uint32_t wait = std::min(left, cap);
    const int w = stop ? WaitForEvents({stop, &waiter.Event()}, wait) : (waiter.Event().Wait(wait) ? 1 : -1);
    if (w == 0) return IoResult::Stopped;
  }
}

}  // namespace

void UsbInterfaceInfo::FindPipes() {
  bulkIn = bulkOut = interruptIn = 0;
  bulkInMaxPacket = bulkOutMaxPacket = 0;
  for (const auto& ep : endpoints) {
    const bool in = (ep.address & 0x80) != 0;
    if (ep.type == UsbEndpointType::Bulk && in && !bulkIn) {
      bulkIn = ep.address;
      bulkInMaxPacket = ep.maxPacketSize;
    } else if (ep.type == UsbEndpointType::Bulk && !in && !bulkOut) {
      bulkOut = ep.address;
      bulkOutMaxPacket = ep.maxPacketSize;
    } else if (ep.type == UsbEndpointType::Interrupt && in && !interruptIn) {
      interruptIn = ep.address;
    }
  }
}

std::string UsbMakeInterfacePath(uint16_t vendorId, uint16_t productId, const std::string& location) {
  char head[32];
  std::snprintf(head, sizeof head, "usb#vid_%04x&pid_%04x#", vendorId, productId);
  return Lower(head + location);
}

std::string UsbMakeLocation(uint8_t bus, const uint8_t* ports, int count) {
  std::string s = std::to_string(bus) + "-";
  if (count <= 0 || !ports) return s + "0";
  for (int i = 0; i < count; ++i) {
    if (i) s += '.';
    s += std::to_string(ports[i]);
  }
  return s;
}

bool UsbRealBackendAvailable() { return RealContext() != nullptr; }

std::vector<UsbDeviceEntry> UsbEnumDevices() {
  std::vector<UsbDeviceEntry> out;
  if (libusb_context* ctx = RealContext()) {
    libusb_device** list = nullptr;
    const ssize_t n = libusb_get_device_list(ctx, &list);
    for (ssize_t i = 0; i < n; ++i) {
      libusb_device_descriptor d{};
      std::string path = PathOf(list[i], &d);
      if (path.empty()) continue;
      UsbDeviceEntry e;
      e.path = path;
      e.vendorId = d.idVendor;
      e.productId = d.idProduct;
      e.location = path.substr(path.rfind('#') + 1);
      out.push_back(std::move(e));
    }
    if (n >= 0) libusb_free_device_list(list, 1);
  }
  std::lock_guard<std::mutex> lk(g_simMutex);
  for (const auto& s : g_sims) {
    UsbDeviceEntry e;
    e.path = s->path;
    e.vendorId = s->vendorId;
    e.productId = s->productId;
    e.location = Lower(s->location);
    e.serial = s->serial;
    e.simulated = true;
    out.push_back(std::move(e));
  }
  return out;
}

// ---------------------------------------------------------------------------

UsbInterfaceInfo TUsbSimDevice::Interface() const {
  UsbInterfaceInfo i;
  i.endpoints = {{0x81, UsbEndpointType::Bulk, 64}, {0x01, UsbEndpointType::Bulk, 64}};
  i.FindPipes();
  return i;
}

TUsbSimDevice::~TUsbSimDevice() { UsbSimUnregister(this); }

bool TUsbSimDevice::Registered() const {
  std::lock_guard<std::mutex> lk(entryMutex_);
  return entry_ != nullptr;
}

bool TUsbSimDevice::QueueIn(uint8_t endpoint, std::vector<uint8_t> packet) {
  std::shared_ptr<io_detail::UsbSimEntry> e;
  {
    std::lock_guard<std::mutex> lk(entryMutex_);
    e = entry_;
  }
  if (!e) return false;
  // The readers are woken after the lock is let go: a reader woken while
  // it is still held would sleep again on the lock at once, a second wake
  // of the link thread for every packet. Kept per thread so that queuing a
  // packet allocates nothing once warm.
  thread_local std::vector<std::shared_ptr<TEvent>> wake;
  {
    std::lock_guard<std::mutex> lk(e->qMutex);
    if (!e->alive) return false;
    e->inQueue.emplace_back(endpoint, std::move(packet));
    wake.assign(e->waiters.begin(), e->waiters.end());
  }
  for (const auto& w : wake) w->Set();
  wake.clear();
  return true;
}

void TUsbSimDevice::ClearIn() {
  std::shared_ptr<io_detail::UsbSimEntry> e;
  {
    std::lock_guard<std::mutex> lk(entryMutex_);
    e = entry_;
  }
  if (!e) return;
  std::lock_guard<std::mutex> lk(e->qMutex);
  e->inQueue.clear();
}

bool UsbSimRegister(TUsbSimDevice* device) {
  if (!device) return false;
  std::lock_guard<std::mutex> dl(device->entryMutex_);
  if (device->entry_) return false;
  auto e = std::make_shared<io_detail::UsbSimEntry>();
  e->vendorId = device->VendorId();
  e->productId = device->ProductId();
  e->location = device->Location();
  e->serial = device->Serial();
  e->iface = device->Interface();
  e->path = UsbMakeInterfacePath(e->vendorId, e->productId, e->location);
  e->device = device;
  std::lock_guard<std::mutex> lk(g_simMutex);
  for (auto& s : g_sims)
    if (s->path == e->path) return false;
  g_sims.push_back(e);
  device->entry_ = e;
  return true;
}

void UsbSimUnregister(TUsbSimDevice* device) {
  if (!device) return;
  std::shared_ptr<io_detail::UsbSimEntry> e;
  {
    std::lock_guard<std::mutex> dl(device->entryMutex_);
    e = std::move(device->entry_);
    device->entry_.reset();
  }
  if (!e) return;
  {
    std::lock_guard<std::mutex> lk(g_simMutex);
    g_sims.erase(std::remove(g_sims.begin(), g_sims.end(), e), g_sims.end());
  }
  {
    // Waits for a handler in progress; none runs after this.
    std::lock_guard<std::mutex> cl(e->callMutex);
    e->device = nullptr;
  }
  std::lock_guard<std::mutex> ql(e->qMutex);
  e->alive = false;
  e->inQueue.clear();
  e->WakeAll();
}

// ---------------------------------------------------------------------------

TUsbDevice::~TUsbDevice() { Close(); }

bool TUsbDevice::IsOpen() const { return handle_ != nullptr || sim_ != nullptr; }

bool TUsbDevice::Open(const std::string& path) {
  Close();
  const std::string want = Lower(path);
  if (want.empty()) {
    lastError_ = LIBUSB_ERROR_INVALID_PARAM;
    return false;
  }
  if (auto s = FindSim(want)) {
    sim_ = s;
    path_ = want;
    lastError_ = 0;
    return true;
  }
  libusb_context* ctx = RealContext();
  if (!ctx) {
    lastError_ = LIBUSB_ERROR_NOT_FOUND;
    return false;
  }
  libusb_device** list = nullptr;
  const ssize_t n = libusb_get_device_list(ctx, &list);
  lastError_ = LIBUSB_ERROR_NOT_FOUND;
  for (ssize_t i = 0; i < n; ++i) {
    if (PathOf(list[i]) != want) continue;
    libusb_device_handle* h = nullptr;
    const int r = libusb_open(list[i], &h);
    if (r == 0) {
      handle_ = h;
      path_ = want;
      lastError_ = 0;
    } else {
      lastError_ = r;
    }
    break;
  }
  if (n >= 0) libusb_free_device_list(list, 1);
  return handle_ != nullptr;
}

void TUsbDevice::Close() {
  if (handle_) {
    if (claimed_ >= 0) libusb_release_interface(handle_, claimed_);
    libusb_close(handle_);
  }
  handle_ = nullptr;
  sim_.reset();
  claimed_ = -1;
  path_.clear();
}

bool TUsbDevice::HandleOpen() {
  if (handle_) return true;
  lastError_ = LIBUSB_ERROR_NO_DEVICE;
  return false;
}

bool TUsbDevice::SimPlugged(const std::function<bool()>& underLock) {
  std::lock_guard<std::mutex> lk(sim_->qMutex);
  if (sim_->alive) return underLock();
  lastError_ = LIBUSB_ERROR_NO_DEVICE;
  return false;
}

bool TUsbDevice::ClaimInterface(uint8_t number) {
  if (sim_)
    return SimPlugged([&] {
      if (number != sim_->iface.interfaceNumber) {
        lastError_ = LIBUSB_ERROR_NOT_FOUND;
        return false;
      }
      claimed_ = number;
      return true;
    });
  if (!HandleOpen()) return false;
  libusb_set_auto_detach_kernel_driver(handle_, 1);
  const int r = libusb_claim_interface(handle_, number);
  if (r != 0) {
    lastError_ = r;
    return false;
  }
  claimed_ = number;
  return true;
}

bool TUsbDevice::QueryInterface(UsbInterfaceInfo& info) {
  info = UsbInterfaceInfo{};
  if (sim_)
    return SimPlugged([&] {
      info = sim_->iface;
      info.FindPipes();
      return true;
    });
  if (!HandleOpen()) return false;
  libusb_config_descriptor* cfg = nullptr;
  int r = libusb_get_active_config_descriptor(libusb_get_device(handle_), &cfg);
  if (r != 0) r = libusb_get_config_descriptor(libusb_get_device(handle_), 0, &cfg);
  if (r != 0) {
    lastError_ = r;
    return false;
  }
  const int want = claimed_ >= 0 ? claimed_ : 0;
  bool found = false;
  for (int i = 0; i < cfg->bNumInterfaces && !found; ++i) {
    const libusb_interface& itf = cfg->interface[i];
    if (itf.num_altsetting < 1) continue;
    const libusb_interface_descriptor& alt = itf.altsetting[0];
    if (alt.bInterfaceNumber != want) continue;
    found = true;
    info.interfaceNumber = alt.bInterfaceNumber;
    info.interfaceClass = alt.bInterfaceClass;
    for (int k = 0; k < alt.bNumEndpoints; ++k) {
      const libusb_endpoint_descriptor& ep = alt.endpoint[k];
      UsbEndpointInfo e;
      e.address = ep.bEndpointAddress;
      e.type = static_cast<UsbEndpointType>(ep.bmAttributes & 3);
      e.maxPacketSize = ep.wMaxPacketSize;
      info.endpoints.push_back(e);
    }
  }
  libusb_free_config_descriptor(cfg);
  if (!found) {
    lastError_ = LIBUSB_ERROR_NOT_FOUND;
    return false;
  }
  info.FindPipes();
  return true;
}

bool TUsbDevice::ClearHalt(uint8_t endpoint) {
  if (sim_) return SimPlugged([] { return true; });
  if (!HandleOpen()) return false;
  const int r = libusb_clear_halt(handle_, endpoint);
  if (r != 0) lastError_ = r;
  return r == 0;
}

template <class Ask>
IoResult TUsbDevice::SimAsk(const Ask& ask, uint32_t ms, TEvent* stop) {
  UsbSimReply reply;
  {
    std::lock_guard<std::mutex> lk(sim_->callMutex);
    if (!sim_->device) {
      lastError_ = LIBUSB_ERROR_NO_DEVICE;
      return IoResult::Error;
    }
    reply = ask(*sim_->device);
  }
  return SimAnswer(reply, ms, stop);
}

IoResult TUsbDevice::BulkRead(uint8_t endpoint, void* buf, std::size_t size, std::size_t& received, uint32_t ms,
                              TEvent* stop) {
  received = 0;
  if (!(endpoint & 0x80) || !buf || size == 0) {
    lastError_ = LIBUSB_ERROR_INVALID_PARAM;
    return IoResult::Error;
  }
  if (sim_) return SimBulkRead(endpoint, buf, size, received, ms, stop);
  return Transfer(kBulkIn, endpoint, nullptr, buf, size, received, ms, stop);
}

IoResult TUsbDevice::BulkWrite(uint8_t endpoint, const void* data, std::size_t size, std::size_t& written,
                               uint32_t ms, TEvent* stop) {
  written = 0;
  if ((endpoint & 0x80) || !data || size == 0) {
    lastError_ = LIBUSB_ERROR_INVALID_PARAM;
    return IoResult::Error;
  }
  if (sim_) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    const IoResult r =
        SimAsk([&](TUsbSimDevice& d) { return d.OnBulkOut(endpoint, bytes, size); }, ms, stop);
    if (r == IoResult::Done) written = size;
    return r;
  }
  return Transfer(kBulkOut, endpoint, nullptr, const_cast<void*>(data), size, written, ms, stop);
}

IoResult TUsbDevice::Control(const UsbSetupPacket& setup, void* buf, std::size_t& transferred, uint32_t ms,
                             TEvent* stop) {
  transferred = 0;
  if (setup.wLength > 0 && !buf) {
    lastError_ = LIBUSB_ERROR_INVALID_PARAM;
    return IoResult::Error;
  }
  const bool in = (setup.bmRequestType & 0x80) != 0;
  if (sim_) {
    std::vector<uint8_t> data;
    if (!in && setup.wLength) {
      const auto* p = static_cast<const uint8_t*>(buf);
      data.assign(p, p + setup.wLength);
    }
    const IoResult r = SimAsk([&](TUsbSimDevice& d) { return d.OnControl(setup, data); }, ms, stop);
    if (r != IoResult::Done) return r;
    if (in) {
      transferred = std::min<std::size_t>(data.size(), setup.wLength);
      if (transferred) std::memcpy(buf, data.data(), transferred);
    } else {
      transferred = setup.wLength;
    }
    if (transferred == 0 && setup.wLength > 0) {
      lastError_ = LIBUSB_ERROR_IO;
      return IoResult::Error;
    }
    return IoResult::Done;
  }
  return Transfer(kControl, 0, &setup, buf, setup.wLength, transferred, ms, stop);
}

IoResult TUsbDevice::Transfer(int kind, uint8_t endpoint, const UsbSetupPacket* setup, void* buf,
                              std::size_t size, std::size_t& moved, uint32_t ms, TEvent* stop) {
  moved = 0;
  if (!HandleOpen()) return IoResult::Error;
  if (size > 0x7FFFFFFF) {
    lastError_ = LIBUSB_ERROR_INVALID_PARAM;
    return IoResult::Error;
  }
  ThreadXfer& mine = ThreadTransfer();
  if (!mine.transfer) mine.transfer = libusb_alloc_transfer(0);
  if (!mine.transfer) {
    lastError_ = LIBUSB_ERROR_NO_MEM;
    return IoResult::Error;
  }
  if (!mine.state) mine.state = new XferState;
  libusb_transfer* t = mine.transfer;
  XferState* state = mine.state;
  state->done.Reset();
  state->status = -1;
  state->actual = 0;
  std::vector<uint8_t>* ctrlBuf = nullptr;
  if (kind == kControl) {
    ctrlBuf = new std::vector<uint8_t>(LIBUSB_CONTROL_SETUP_SIZE + size);
    libusb_fill_control_setup(ctrlBuf->data(), setup->bmRequestType, setup->bRequest, setup->wValue,
                              setup->wIndex, setup->wLength);
    if (!(setup->bmRequestType & 0x80) && size) std::memcpy(ctrlBuf->data() + LIBUSB_CONTROL_SETUP_SIZE, buf, size);
    libusb_fill_control_transfer(t, handle_, ctrlBuf->data(), OnTransferDone, state, 0);
  } else {
    libusb_fill_bulk_transfer(t, handle_, endpoint, static_cast<unsigned char*>(buf), static_cast<int>(size),
                              OnTransferDone, state, 0);
  }
  // Time-outs are ours (so the stop event can end the wait too).
  int r = libusb_submit_transfer(t);
  if (r != 0) {
    lastError_ = r;
    delete ctrlBuf;
    return IoResult::Error;
  }
  IoResult result;
  int w = stop ? WaitForEvents({stop, &state->done}, ms) : (state->done.Wait(ms) ? 1 : WAIT_TIMEOUT_RESULT);
  if (w == 1) {
    result = IoResult::Done;
  } else {
    result = w == 0 ? IoResult::Stopped : IoResult::Timeout;
    libusb_cancel_transfer(t);
    // The event thread reaps the cancelled transfer within a moment.
    if (!state->done.Wait(5000)) {
      lastError_ = LIBUSB_ERROR_OTHER;
      mine.transfer = nullptr;  // leaks t, state and ctrlBuf on purpose
      mine.state = nullptr;
      return IoResult::Error;
    }
  }
  const int status = state->status;
  const int actual = state->actual;
  if (status == LIBUSB_TRANSFER_COMPLETED) {
    moved = static_cast<std::size_t>(actual);
    if (kind == kControl && (setup->bmRequestType & 0x80) && actual > 0)
      std::memcpy(buf, ctrlBuf->data() + LIBUSB_CONTROL_SETUP_SIZE, static_cast<std::size_t>(actual));
    if (actual > 0 || size == 0) {
      result = IoResult::Done;  // also when it completed as we gave up
    } else if (result == IoResult::Done) {
      lastError_ = LIBUSB_ERROR_IO;  // completed without a byte
      result = IoResult::Error;
    }
  } else if (result == IoResult::Done) {
    lastError_ = StatusToError(status);  // it ended by itself, with a failure
    result = IoResult::Error;
  }
  // Otherwise it was cancelled as we gave up: Timeout or Stopped stands.
  delete ctrlBuf;
  return result;
}

IoResult TUsbDevice::SimAnswer(const UsbSimReply& reply, uint32_t ms, TEvent* stop) {
  if (reply.status == UsbSimStatus::Stall) {
    lastError_ = LIBUSB_ERROR_PIPE;
    return IoResult::Error;
  }
  const bool silent = reply.status == UsbSimStatus::Silent;
  if (!silent && reply.delayMs == 0) return IoResult::Done;
  // Wait for the answer (or for ever, when silent) unless the time-out,
  // the stop event or an unplug comes first.
  return SimWaitFor(*sim_, lastError_, ms, stop, [&](uint64_t start, uint32_t& cap) -> std::optional<IoResult> {
    if (silent) return std::nullopt;
    const uint32_t elapsed = static_cast<uint32_t>(MonotonicMs() - start);
    if (elapsed >= reply.delayMs) return IoResult::Done;
    cap = reply.delayMs - elapsed;
    return std::nullopt;
  });
}

IoResult TUsbDevice::SimBulkRead(uint8_t endpoint, void* buf, std::size_t size, std::size_t& received, uint32_t ms,
                                 TEvent* stop) {
  return SimWaitFor(*sim_, lastError_, ms, stop, [&](uint64_t, uint32_t&) -> std::optional<IoResult> {
    auto it = std::find_if(sim_->inQueue.begin(), sim_->inQueue.end(),
                           [&](const auto& p) { return p.first == endpoint; });
    if (it == sim_->inQueue.end()) return std::nullopt;
    std::vector<uint8_t>& pkt = it->second;
    const std::size_t n = std::min(size, pkt.size());
    if (n) std::memcpy(buf, pkt.data(), n);
    received = n;
    if (n < pkt.size())
      pkt.erase(pkt.begin(), pkt.begin() + static_cast<std::ptrdiff_t>(n));
    else
      sim_->inQueue.erase(it);
    if (n == 0) {
      lastError_ = LIBUSB_ERROR_IO;  // a zero-length packet
      return IoResult::Error;
    }
    return IoResult::Done;
  });
}
