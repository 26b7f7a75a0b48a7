/*
 * Runs a simulated drive on its own thread, which polls a pseudo-terminal, UDP sockets and a queue
 * of USB transfers, hands what arrives to the peer and sends the replies back over the transport
 * the request used. Handle applies the armed faults and queues replies with a due time; the loop
 * then gives the due ones to Transmit. Transport state belongs to the drive thread, so calls that
 * change it go through Run, which blocks until the thread has carried them out. The image, peer,
 * faults, counters, USB requests and commands are each guarded by a separate mutex.
 */
#include "tests/sim/SimDrive.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>

#include "platform/io/SerialPort.h"
#include "platform/sys/Tick.h"
#include "tests/sim/SimLocked.h"

namespace {
constexpr uint8_t kBulkIn = 0x81;
}

// Pending refers to an endpoint by its index in udp_, so endpoints are only appended while the
// drive lives; removing one in the middle would send queued replies from the wrong socket.
struct TSimDrive::UdpEndpoint {
  TUdpSocket socket;     // bound to the unicast address; replies leave here
  TUdpSocket broadcast;  // bound to 127.255.255.255 on the same port, when allowed
  uint16_t port = 0;
};

// A reply on its way out. The Send methods fill it by position, so the order of the fields
// matters. The due time is on the MonotonicMs clock.
struct TSimDrive::Pending {
  SimTransport transport;
  int udpIndex = -1;
  UdpPeer to;
  std::vector<uint8_t> data;
  uint64_t due = 0;
};

// The drive as the USB layer sees it. Its callbacks run on the thread of whoever talks to the
// device, so they touch only state that has a mutex, never the drive thread's own.
class TSimDrive::UsbDevice : public TUsbSimDevice {
 public:
  UsbDevice(TSimDrive& d, uint16_t vid, uint16_t pid, std::string location, std::string serial)
      : d_(d), vid_(vid), pid_(pid), location_(std::move(location)), serial_(std::move(serial)) {}
  ~UsbDevice() override { UsbSimUnregister(this); }
  uint16_t VendorId() const override { return vid_; }
  uint16_t ProductId() const override { return pid_; }
  std::string Location() const override { return location_; }
  std::string Serial() const override { return serial_; }

  UsbSimReply OnBulkOut(uint8_t ep, const uint8_t* data, std::size_t size) override {
    // The device takes the packet at once; the drive thread answers it.
    {
      std::lock_guard<std::mutex> lk(d_.usbMutex_);
      // Copied, because the drive thread reads the bytes after this call has returned.
      d_.usbRequests_.emplace_back(ep, std::vector<uint8_t>(data, data + size));
    }
    // Set after the push: the loop resets the event before it takes the queue, so a request is
    // either in the batch taken or wakes the loop again.
    d_.usbEvent_.Set();
    return {};
  }
  UsbSimReply OnControl(const UsbSetupPacket& setup, std::vector<uint8_t>& data) override {
    // The same lock is held around OnRequest. A peer must therefore not call anything from
    // OnControl that goes through Run: the drive thread may be waiting for this lock and would
    // never get to the command.
    std::lock_guard<std::mutex> lk(d_.peerMutex_);
    if (!d_.peer_ || !d_.peer_->OnControl(d_, setup, data)) return {UsbSimStatus::Silent};
    return {};
  }

 private:
  TSimDrive& d_;
  uint16_t vid_, pid_;
  std::string location_, serial_;
};

TSimDrive::TSimDrive(std::size_t imageSize, ISimPeer* peer) : image_(imageSize, 0), peer_(peer) {
  thread_ = std::thread([this] { ThreadMain(); });
}

TSimDrive::~TSimDrive() {
  // Teardown runs on the drive thread, which owns these members. The loop leaves right after this
  // batch of commands, so the join is short; the device object goes last, when no thread of the
  // drive can use it. The destructor must not run on the drive thread, which cannot join itself.
  Run([this] {
    quit_ = true;
    if (usb_) UsbSimUnregister(usb_.get());
    CloseSerial();
    if (!serialName_.empty()) SerialRemoveTestPort(serialName_);
    udp_.clear();
    pending_.clear();
  });
  thread_.join();
  usb_.reset();
}

// Waits for a peer call in progress, so once this returns the former peer is no longer in use and
// may be destroyed. Calling it from inside a peer callback would lock the mutex twice.
void TSimDrive::SetPeer(ISimPeer* peer) { SimLockedSet(peerMutex_, peer_, peer); }

// ---------------------------------------------------------------------------
// Image

std::size_t TSimDrive::ImageSize() const {
  std::lock_guard<std::mutex> lk(imageMutex_);
  return image_.size();
}

std::vector<uint8_t> TSimDrive::ReadImage(std::size_t offset, std::size_t count) const {
  std::lock_guard<std::mutex> lk(imageMutex_);
  if (offset >= image_.size()) return {};
  // Compares with the room left instead of adding, which could overflow. With an image of 100
  // bytes, offset 90 and count 20 give 10 bytes.
  count = std::min(count, image_.size() - offset);
  return std::vector<uint8_t>(image_.begin() + static_cast<std::ptrdiff_t>(offset),
                              image_.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

bool TSimDrive::WriteImage(std::size_t offset, const void* data, std::size_t count) {
  std::lock_guard<std::mutex> lk(imageMutex_);
  // Written as a subtraction so that a huge count cannot wrap around. In an image of 100 bytes,
  // offset 90 takes 10 bytes but not 11; offset 100 is accepted with count 0 only.
  if (offset > image_.size() || count > image_.size() - offset) return false;
  if (count) std::memcpy(image_.data() + offset, data, count);
  return true;
}

// Holds the image lock while fn runs, so several changes appear as one to other threads. Inside fn
// use the vector passed in: ReadImage or WriteImage would lock the same mutex again.
void TSimDrive::WithImage(const std::function<void(std::vector<uint8_t>&)>& fn) {
  std::lock_guard<std::mutex> lk(imageMutex_);
  fn(image_);
}

// ---------------------------------------------------------------------------
// The drive thread

void TSimDrive::Run(std::function<void()> fn) {
  // On the drive thread the command runs in place, since waiting for itself would never end. This
  // lets a peer send or add transports from within OnRequest.
  if (OnThread()) {
    fn();
    return;
  }
  std::promise<void> done;
  auto fut = done.get_future();
  {
    std::lock_guard<std::mutex> lk(cmdMutex_);
    // Capturing by reference is sound only because the wait below keeps this frame alive until the
    // command has run.
    cmds_.push_back([&] {
      fn();
      done.set_value();
    });
  }
  wake_.Set();
  fut.wait();
}

void TSimDrive::ThreadMain() {
  // Named so that the whole-program benchmark can leave the drive's CPU
  // time out of the program's.
  pthread_setname_np(pthread_self(), "fvs-sim");
  // Large enough for the largest UDP datagram. Serial and UDP requests point into it, so a peer
  // must copy whatever it wants to keep beyond OnRequest.
  std::vector<uint8_t> buf(65536);
  while (!quit_) {
    // What to watch: commands, USB requests, the pty, every UDP socket.
    std::vector<pollfd> fds;
    // The order is fixed: commands at 0, USB at 1, then the pty if open, then two entries per UDP
    // endpoint.
    fds.push_back({wake_.Fd(), POLLIN, 0});
    fds.push_back({usbEvent_.Fd(), POLLIN, 0});
    const int ptyIndex = ptyMaster_ >= 0 ? static_cast<int>(fds.size()) : -1;
    if (ptyMaster_ >= 0) fds.push_back({ptyMaster_, POLLIN, 0});
    const std::size_t udpStart = fds.size();
    for (auto& u : udp_) {
      fds.push_back({u->socket.Fd(), POLLIN, 0});
      // poll ignores a negative descriptor, so the unused entry merely keeps the pairs regular.
      // With a pty open udpStart is 3, and the broadcast socket of endpoint 1 sits at 3 + 2 * 1 +
      // 1 = 6.
      fds.push_back({u->broadcast.IsOpen() ? u->broadcast.Fd() : -1, POLLIN, 0});
    }
    int timeout = 1000;
    if (!pending_.empty()) {
      const uint64_t now = MonotonicMs();
      uint64_t due = pending_.front().due;
      // All entries are searched because the queue is not sorted by due time: a reply held by
      // DelayNextReply can stand before earlier ones. At 1200 with the nearest due at 1250, poll
      // waits 50 ms.
      for (const Pending& p : pending_) due = std::min(due, p.due);
      timeout = due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, 1000));
    }
    if (spin_.load(std::memory_order_relaxed)) timeout = 0;  // a look without joining the wait queues
    const int r = poll(fds.data(), fds.size(), timeout);
    if (r < 0 && errno != EINTR) Sleep(1);

    if (r > 0 && (fds[0].revents & POLLIN)) {
      // Reset before the swap. A command pushed after the swap sets the event again; the other
      // order could clear that signal and leave its caller waiting.
      wake_.Reset();
      std::deque<std::function<void()>> cmds;
      {
        std::lock_guard<std::mutex> lk(cmdMutex_);
        cmds.swap(cmds_);
      }
      // Run without cmdMutex_, so other threads can queue more commands meanwhile.
      for (auto& c : cmds) c();
      if (quit_) break;
      // Input seen by this same poll is not lost: nothing has read it or reset the USB event, so
      // the next poll reports it again.
      continue;  // the watched set may have changed
    }
    if (r > 0 && (fds[1].revents & POLLIN)) {
      usbEvent_.Reset();
      std::deque<std::pair<uint8_t, std::vector<uint8_t>>> reqs;
      {
        std::lock_guard<std::mutex> lk(usbMutex_);
        reqs.swap(usbRequests_);
      }
      for (auto& [ep, data] : reqs) {
        SimRequest q;
        q.transport = SimTransport::Usb;
        q.data = data.data();
        q.size = data.size();
        q.localPort = ep;
        Handle(q, -1);
      }
    }
    if (r > 0 && ptyIndex >= 0 && (fds[ptyIndex].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = read(ptyMaster_, buf.data(), buf.size());
      if (n > 0) {
        SimRequest q;
        q.transport = SimTransport::Serial;
        q.data = buf.data();
        q.size = static_cast<std::size_t>(n);
        Handle(q, -1);
      } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        Sleep(1);  // nobody on the line; keep the loop from spinning
      }
    }
    if (r > 0) {
      for (std::size_t i = 0; i < udp_.size(); ++i) {
        for (int which = 0; which < 2; ++which) {
          if (!(fds[udpStart + 2 * i + static_cast<std::size_t>(which)].revents & POLLIN)) continue;
          TUdpSocket& s = which == 0 ? udp_[i]->socket : udp_[i]->broadcast;
          std::size_t got = 0;
          UdpPeer from;
          // One datagram per socket and pass; further ones keep the socket readable for the next
          // poll.
          if (s.ReceiveFrom(buf.data(), buf.size(), got, from, 0) != IoResult::Done) continue;
          // Only loopback peers are answered; a disconnected drive is deaf.
          if (!IpIsLoopback(from.address) || !Connected()) continue;
          SimRequest q;
          q.transport = SimTransport::Udp;
          q.data = buf.data();
          q.size = got;
          q.localPort = udp_[i]->port;
          q.from = from;
          q.broadcast = which == 1;
          Handle(q, static_cast<int>(i));
        }
      }
    }
    // Read after the requests were handled, so a reply without delay leaves in the same pass.
    const uint64_t now = MonotonicMs();
    // In order of leaving; a single late reply (DelayNextReply) does not
    // hold back the ones queued after it.
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->due <= now) {
        Pending p = std::move(*it);
        it = pending_.erase(it);
        Transmit(p);
      } else {
        ++it;
      }
    }
  }
}

void TSimDrive::Handle(const SimRequest& req, int udpIndex) {
  SimReplies replies;
  {
    std::lock_guard<std::mutex> lk(peerMutex_);
    // Without a peer the request is still counted and simply gets no reply.
    if (peer_) peer_->OnRequest(*this, req, replies);
  }
  {
    std::lock_guard<std::mutex> lk(countMutex_);
    ++requests_;
  }
  // Waiters wake once the peer has seen the request, which is before its replies are queued or
  // sent.
  countCv_.notify_all();
  const uint64_t now = MonotonicMs();
  for (auto& reply : replies) {
    Pending p;
    p.transport = req.transport;
    p.udpIndex = udpIndex;
    p.to = req.from;
    {
      std::lock_guard<std::mutex> lk(faultMutex_);
      if (!connected_) continue;
      // Comes first, so a dropped reply does not use up a one-shot fault or count towards the
      // periodic ones.
      if (drop_ > 0) {
        --drop_;
        continue;
      }
      // Cut before corrupting, so the index is held to what remains: 20 bytes truncated to 4 with
      // corruptAt_ 10 get byte 3 inverted.
      if (truncate_) {
        truncate_ = false;
        if (reply.size() > truncateTo_) reply.resize(truncateTo_);
      }
      // An empty reply has no byte to invert and leaves the fault armed for the next one.
      if (corrupt_ && !reply.empty()) {
        corrupt_ = false;
        reply[std::min(corruptAt_, reply.size() - 1)] ^= 0xFF;
      }
      if (cutEvery_ || flipEvery_) {
        // One count serves both periodic faults. With cutEvery_ 3 and cutBytes_ 4, replies 3, 6, 9
        // are cut: 10 bytes become 6, and 3 bytes become none.
        ++periodic_;
        if (cutEvery_ && periodic_ % cutEvery_ == 0) reply.resize(reply.size() > cutBytes_ ? reply.size() - cutBytes_ : 0);
        if (flipEvery_ && periodic_ % flipEvery_ == 0 && !reply.empty())
          reply[std::min(flipAt_, reply.size() - 1)] ^= 0xFF;
      }
      if (delayNext_) {
        // One late reply: it leaves late, the next ones leave on time.
        delayNext_ = false;
        p.due = now + delayNextMs_;
        p.data = std::move(reply);
        pending_.push_back(std::move(p));
        continue;
      }
      // Replies keep their order even when the delay is shortened.
      p.due = std::max(now + delay_, lastDue_);
    }
    // Example: a reply at 1000 with a delay of 500 is due at 1500. If the delay then drops to 0, a
    // reply at 1100 is also due at 1500 and leaves second, as the queue keeps its order. The
    // branch for one late reply skips this line, so later replies do not wait for it.
    lastDue_ = p.due;
    p.data = std::move(reply);
    pending_.push_back(std::move(p));
  }
}

void TSimDrive::Transmit(const Pending& p) {
  // Counted before it leaves, so a tool that has the reply sees it counted.
  {
    std::lock_guard<std::mutex> lk(countMutex_);
    ++repliesSent_;
  }
  bool sent = false;
  switch (p.transport) {
    case SimTransport::Serial: {
      if (ptyMaster_ < 0) break;
      std::size_t off = 0;
      const uint64_t start = MonotonicMs();
      // The line can fill up when the tool does not read, so partial writes are continued for
      // about a second in total. The drive thread serves nothing else during that time.
      while (off < p.data.size() && MonotonicMs() - start < 1000) {
        const ssize_t n = write(ptyMaster_, p.data.data() + off, p.data.size() - off);
        if (n > 0) {
          off += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
          break;
        } else {
          pollfd f{ptyMaster_, POLLOUT, 0};
          poll(&f, 1, 20);
        }
      }
      sent = off == p.data.size();
      break;
    }
    case SimTransport::Udp:
      // Replies leave from the unicast socket even when the request came by broadcast. The address
      // is checked here too because SendUdp passes on whatever its caller gives.
      if (p.udpIndex >= 0 && p.udpIndex < static_cast<int>(udp_.size()) && IpIsLoopback(p.to.address))
        sent = udp_[p.udpIndex]->socket.SendTo(p.to.address, p.to.port, p.data.data(), p.data.size());
      break;
    case SimTransport::Usb:
      if (usb_) sent = usb_->QueueIn(kBulkIn, p.data);
      break;
  }
  // Takes the early count back; a serial reply written only in part is not counted either.
  if (!sent) {
    std::lock_guard<std::mutex> lk(countMutex_);
    --repliesSent_;
  }
}

// ---------------------------------------------------------------------------
// Transports

bool TSimDrive::OpenSerial() {
  // O_NOCTTY keeps the pty from becoming the test's controlling terminal, O_NONBLOCK keeps reads
  // and writes from stalling the drive thread, and O_CLOEXEC keeps child processes from holding
  // the line open.
  const int m = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m < 0) return false;
  const char* name = (grantpt(m) == 0 && unlockpt(m) == 0) ? ptsname(m) : nullptr;
  if (!name) {
    close(m);
    return false;
  }
  // Copied at once, since ptsname returns a buffer that a later call may overwrite.
  const std::string slavePath = name;
  // The drive keeps a slave descriptor of its own, so the master does not
  // report a hang-up while the tool has the port closed, and so the line is
  // raw from the start (no echo, no newline translation).
  const int s = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (s < 0) {
    close(m);
    return false;
  }
  termios t{};
  tcgetattr(s, &t);
  cfmakeraw(&t);
  tcsetattr(s, TCSANOW, &t);
  // Stored only when both ends are open, so the failures above leave the drive without a line.
  ptyMaster_ = m;
  ptySlave_ = s;
  serialPath_ = slavePath;
  return SerialAddTestPort(serialName_, slavePath);
}

void TSimDrive::CloseSerial() {
  // Closing the master hangs the line up for whoever has the slave open.
  if (ptyMaster_ >= 0) close(ptyMaster_);
  if (ptySlave_ >= 0) close(ptySlave_);
  // -1 takes the line out of the poll set and makes Transmit send nothing. The short name stays,
  // as Reconnect needs it.
  ptyMaster_ = ptySlave_ = -1;
  serialPath_.clear();
}

bool TSimDrive::AddSerial(const std::string& shortName) {
  if (!SerialIsPlainName(shortName)) return false;
  bool ok = false;
  Run([&] {
    // One serial line per drive: a second call returns false and leaves the first line as it is.
    if (serialWanted_) return;
    serialName_ = shortName;
    serialWanted_ = true;
    // While disconnected only the wish is recorded; Reconnect opens the line.
    ok = Connected() ? OpenSerial() : true;
  });
  return ok;
}

std::string TSimDrive::SerialName() const { return serialName_; }

std::string TSimDrive::SerialDevicePath() {
  std::string path;
  Run([&] { path = serialPath_; });
  return path;
}

uint16_t TSimDrive::AddUdp(uint16_t port, uint32_t address, bool alsoBroadcast) {
  if (!IpIsLoopback(address)) return 0;  // tests stay on loopback
  uint16_t bound = 0;
  Run([&] {
    auto e = std::make_unique<UdpEndpoint>();
    // No SO_REUSEADDR: two drives (or two test processes) sharing a port
    // would hear each other's requests; a taken port must fail instead.
    if (!e->socket.Create() || !e->socket.Bind(address, port)) return;
    // With port 0 the kernel has chosen by now, and the broadcast socket needs that same number,
    // hence the order of the two binds.
    e->port = e->socket.LocalPort();
    if (alsoBroadcast) {
      // Failing to bind the broadcast address does not fail the call; the endpoint goes on with
      // its unicast socket.
      if (!e->broadcast.Create() || !e->broadcast.Bind(IpMake(127, 255, 255, 255), e->port)) e->broadcast.Close();
    }
    bound = e->port;
    udp_.push_back(std::move(e));
  });
  return bound;
}

bool TSimDrive::BroadcastListening(uint16_t port) const {
  bool yes = false;
  const_cast<TSimDrive*>(this)->Run([&] {
    for (auto& u : udp_)
      if (u->port == port) yes = u->broadcast.IsOpen();
  });
  return yes;
}

bool TSimDrive::AddUsb(uint16_t vendorId, uint16_t productId, const std::string& location,
                       const std::string& serial) {
  bool ok = false;
  Run([&] {
    if (usb_) return;
    usb_ = std::make_unique<UsbDevice>(*this, vendorId, productId, location, serial);
    ok = Connected() ? UsbSimRegister(usb_.get()) : true;
    // Dropped again when registration fails, so a later AddUsb can try anew.
    if (!ok) usb_.reset();
  });
  return ok;
}

std::string TSimDrive::UsbPath() const {
  std::string path;
  const_cast<TSimDrive*>(this)->Run([&] {
    if (usb_) path = UsbMakeInterfacePath(usb_->VendorId(), usb_->ProductId(), usb_->Location());
  });
  return path;
}

// ---------------------------------------------------------------------------
// Faults

void TSimDrive::DropReplies(unsigned count) { SimLockedSet(faultMutex_, drop_, count); }

// Applies to replies handled from now on; those already queued keep their due time.
void TSimDrive::DelayReplies(uint32_t ms) { SimLockedSet(faultMutex_, delay_, ms); }

void TSimDrive::CorruptNextReply(std::size_t byteIndex) {
  std::lock_guard<std::mutex> lk(faultMutex_);
  corrupt_ = true;
  corruptAt_ = byteIndex;
}

void TSimDrive::TruncateNextReply(std::size_t length) {
  std::lock_guard<std::mutex> lk(faultMutex_);
  truncate_ = true;
  truncateTo_ = length;
}

void TSimDrive::CutEveryReply(unsigned every, std::size_t bytes) {
  std::lock_guard<std::mutex> lk(faultMutex_);
  cutEvery_ = every;
  cutBytes_ = bytes;
  // Restarts the count for FlipEveryReply as well, since both share it.
  periodic_ = 0;
}

void TSimDrive::FlipEveryReply(unsigned every, std::size_t byteIndex) {
  std::lock_guard<std::mutex> lk(faultMutex_);
  flipEvery_ = every;
  flipAt_ = byteIndex;
  periodic_ = 0;
}

void TSimDrive::DelayNextReply(uint32_t ms) {
  std::lock_guard<std::mutex> lk(faultMutex_);
  delayNext_ = true;
  delayNextMs_ = ms;
}

// Does not reconnect the drive or stop the spinning. Replies already queued keep their due time,
// and new ones still line up behind them.
void TSimDrive::ClearFaults() {
  std::lock_guard<std::mutex> lk(faultMutex_);
  drop_ = 0;
  delay_ = 0;
  corrupt_ = truncate_ = false;
  cutEvery_ = flipEvery_ = 0;
  delayNext_ = false;
}

bool TSimDrive::Connected() const { return SimLocked(faultMutex_, connected_); }

void TSimDrive::Disconnect() {
  Run([this] {
    {
      std::lock_guard<std::mutex> lk(faultMutex_);
      // A second Disconnect does nothing, so the peer gets one reset per change.
      if (!connected_) return;
      connected_ = false;
    }
    pending_.clear();
    if (usb_) {
      // Unregistered before the queue is cleared, and without holding usbMutex_, which OnBulkOut
      // takes on the caller's thread.
      UsbSimUnregister(usb_.get());
      std::lock_guard<std::mutex> lk(usbMutex_);
      usbRequests_.clear();
    }
    if (serialWanted_) {
      CloseSerial();
      // Gone from the port list, like an unplugged adapter, until it is back.
      SerialRemoveTestPort(serialName_);
    }
    // OnRequest already runs under this lock, so a peer must not call Disconnect or Reconnect from
    // there.
    std::lock_guard<std::mutex> lk(peerMutex_);
    if (peer_) {
      if (serialWanted_) peer_->OnLinkReset(*this, SimTransport::Serial);
      if (!udp_.empty()) peer_->OnLinkReset(*this, SimTransport::Udp);
      if (usb_) peer_->OnLinkReset(*this, SimTransport::Usb);
    }
  });
}

void TSimDrive::Reconnect() {
  Run([this] {
    {
      std::lock_guard<std::mutex> lk(faultMutex_);
      if (connected_) return;
      connected_ = true;
    }
    if (serialWanted_) OpenSerial();
    if (usb_) UsbSimRegister(usb_.get());
    // The reset reaches the peer before the loop reads from the new line, because both happen on
    // the drive thread.
    std::lock_guard<std::mutex> lk(peerMutex_);
    if (peer_) {
      if (serialWanted_) peer_->OnLinkReset(*this, SimTransport::Serial);
      if (!udp_.empty()) peer_->OnLinkReset(*this, SimTransport::Udp);
      if (usb_) peer_->OnLinkReset(*this, SimTransport::Usb);
    }
  });
}

// ---------------------------------------------------------------------------
// Unsolicited sends

void TSimDrive::SendSerial(const std::vector<uint8_t>& bytes) {
  // Goes straight to Transmit, so it overtakes delayed replies. On the drive thread it cannot mix
  // its bytes with those of a reply being written.
  Run([&] {
    Pending p{SimTransport::Serial, -1, {}, bytes, 0};
    Transmit(p);
  });
}

void TSimDrive::SendUdp(uint16_t localPort, const UdpPeer& to, const std::vector<uint8_t>& bytes) {
  Run([&] {
    for (std::size_t i = 0; i < udp_.size(); ++i) {
      // The first endpoint with this port sends; if none has it, nothing is sent.
      if (udp_[i]->port != localPort) continue;
      Pending p{SimTransport::Udp, static_cast<int>(i), to, bytes, 0};
      Transmit(p);
      return;
    }
  });
}

void TSimDrive::SendUsb(const std::vector<uint8_t>& bytes) {
  Run([&] {
    Pending p{SimTransport::Usb, -1, {}, bytes, 0};
    Transmit(p);
  });
}

// ---------------------------------------------------------------------------

unsigned TSimDrive::RequestCount() const { return SimLocked(countMutex_, requests_); }

unsigned TSimDrive::RepliesSent() const { return SimLocked(countMutex_, repliesSent_); }

bool TSimDrive::AllAnswered() {
  bool all = false;
  // As a command this runs between requests, so no reply is half handled while the queues are
  // looked at.
  Run([&] {
    int unread = 0;
    if (ptyMaster_ >= 0 && ioctl(ptyMaster_, FIONREAD, &unread) != 0) unread = 0;
    std::lock_guard<std::mutex> lk(usbMutex_);
    all = pending_.empty() && unread == 0 && usbRequests_.empty();
  });
  return all;
}

bool TSimDrive::WaitForRequests(unsigned n, uint32_t ms) const {
  std::unique_lock<std::mutex> lk(countMutex_);
  // n is a total since the drive was created, not since this call: to wait for two more after
  // RequestCount() gave 5, pass 7. The predicate is tested before waiting, so requests handled
  // earlier count.
  return countCv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return requests_ >= n; });
}
