// The simulated drive: a drive-side endpoint behind the real transports,
// for link and end-to-end tests.
//
// A TSimDrive owns a byte image (the drive's variable block) and one
// thread that serves up to three transports at once:
//   - serial: a pseudo-terminal. The drive holds the master side; the slave
//     is registered with the serial layer under a short name of the test's
//     choosing (AddSerial("ttySIM0")), so the tool opens it through
//     TSerialPort like any port;
//   - UDP: one or more sockets on loopback addresses (127.0.0.0/8 only),
//     each on a port the test picks or an ephemeral one; optionally also
//     listening on the loopback broadcast address 127.255.255.255 for
//     discovery-style requests (where the kernel allows it);
//   - USB: an in-process device registered in the USB layer's simulated
//     device registry (AddUsb(vid, pid, location)), reached through
//     TUsbDevice; requests are its bulk OUT transfers, replies are queued
//     on its bulk IN endpoint.
//
// The protocol is not here. A peer (ISimPeer) turns request bytes into
// zero or more replies; the VC2 message layer, the VC1 serial frames and
// the Ethernet discovery/claim/datagram exchange are peers plugged in by
// the link tests. A serial peer receives the bytes in the chunks in which
// they arrive and assembles its frames itself; a UDP peer gets one datagram
// per call, a USB peer one bulk OUT transfer per call.
//
// Fault injection, thread-safe, at any time; it acts on the replies to
// requests (serial, UDP, USB bulk), in the order they leave:
//   DropReplies(n)        the next n replies are not sent
//   DelayReplies(ms)      every reply leaves ms later (0 ends it); the
//                         order of replies is kept
//   CorruptNextReply(i)   byte i of the next reply is inverted (the last
//                         byte when the reply is shorter)
//   TruncateNextReply(k)  the next reply is cut to k bytes
//   CutEveryReply(n, k)   every n-th reply from now on loses its last k
//                         bytes (n 0 ends it)
//   FlipEveryReply(n, i)  every n-th reply from now on has byte i inverted
//                         (n 0 ends it)
//   DelayNextReply(ms)    the next reply alone leaves ms later; the ones
//                         after it are not held back by it
//   ListenBySpinning(on)  the drive's thread looks for requests without
//                         ever sleeping, as a drive's network controller is
//                         always listening: a request then costs its sender
//                         no wake of the drive's thread, which on loopback
//                         it otherwise pays (benchmarks; takes a core)
//   Disconnect()          serial: the line hangs up (the tool sees a
//                         hang-up and must reopen) and the port leaves the
//                         port list until Reconnect(); USB: the device is
//                         unplugged; UDP: requests are ignored. Replies
//                         not yet sent are lost.
//   Reconnect()           serial: a new pseudo-terminal under the same
//                         short name; USB: plugged in again (same path;
//                         the tool must reopen); UDP: answers again
// USB control requests are answered directly by the peer's OnControl (on
// the caller's thread); of the faults only Disconnect affects them.
//
// Peers run one call at a time (OnRequest on the drive thread, OnControl
// on the USB caller's thread, never together). The image is guarded by a
// lock of its own: use ReadImage/WriteImage/WithImage from anywhere.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Udp.h"
#include "platform/io/Usb.h"
#include "platform/sys/Sync.h"

enum class SimTransport : uint8_t { Serial, Udp, Usb };

struct SimRequest {
  SimTransport transport = SimTransport::Serial;
  const uint8_t* data = nullptr;
  std::size_t size = 0;
  uint16_t localPort = 0;  // UDP: the port it arrived on; USB: the OUT endpoint
  UdpPeer from;            // UDP: the sender
  bool broadcast = false;  // UDP: it came to the broadcast address
};

// Replies to one request, each sent as its own write, datagram or packet.
using SimReplies = std::vector<std::vector<uint8_t>>;

class TSimDrive;

class ISimPeer {
 public:
  virtual ~ISimPeer() = default;
  virtual void OnRequest(TSimDrive& drive, const SimRequest& request, SimReplies& replies) = 0;
  // A USB control request; fill `data` for an IN request. False: the
  // device does not answer (the host runs into its time-out).
  virtual bool OnControl(TSimDrive& drive, const UsbSetupPacket& setup, std::vector<uint8_t>& data) {
    (void)drive;
    (void)setup;
    (void)data;
    return false;
  }
  // The transport was disconnected or reconnected: forget partial frames.
  virtual void OnLinkReset(TSimDrive& drive, SimTransport transport) {
    (void)drive;
    (void)transport;
  }
};

class TSimDrive {
 public:
  explicit TSimDrive(std::size_t imageSize, ISimPeer* peer = nullptr);
  ~TSimDrive();
  TSimDrive(const TSimDrive&) = delete;
  TSimDrive& operator=(const TSimDrive&) = delete;

  void SetPeer(ISimPeer* peer);

  // --- the image
  std::size_t ImageSize() const;
  // Bytes from offset, cut at the end of the image.
  std::vector<uint8_t> ReadImage(std::size_t offset, std::size_t count) const;
  // False (and nothing written) when the range does not fit the image.
  bool WriteImage(std::size_t offset, const void* data, std::size_t count);
  void WithImage(const std::function<void(std::vector<uint8_t>&)>& fn);

  // --- transports
  // Serial: a pseudo-terminal listed by the serial layer as shortName.
  bool AddSerial(const std::string& shortName = "ttySIM0");
  std::string SerialName() const;
  // The pseudo-terminal's slave as a device path (/dev/pts/N), what a user
  // would type to open it; empty while the line is not open.
  std::string SerialDevicePath();
  // UDP on a loopback address; port 0 picks a free one (prefer it: tests
  // run in parallel processes, and a fixed port may be taken). Returns the
  // port, 0 on failure (a port already in use is not shared). With alsoBroadcast the drive also hears datagrams sent
  // to 127.255.255.255 on that port, where the kernel allows it
  // (BroadcastListening() tells).
  uint16_t AddUdp(uint16_t port = 0, uint32_t address = IpLoopback(), bool alsoBroadcast = false);
  bool BroadcastListening(uint16_t port) const;
  // USB: a simulated device with bulk IN 0x81 and bulk OUT 0x01.
  bool AddUsb(uint16_t vendorId, uint16_t productId, const std::string& location, const std::string& serial = {});
  std::string UsbPath() const;

  // --- faults
  void DropReplies(unsigned count);
  void DelayReplies(uint32_t ms);
  void CorruptNextReply(std::size_t byteIndex = 0);
  void TruncateNextReply(std::size_t length);
  void CutEveryReply(unsigned every, std::size_t bytes);
  void FlipEveryReply(unsigned every, std::size_t byteIndex);
  void DelayNextReply(uint32_t ms);
  void ClearFaults();
  void ListenBySpinning(bool on) { spin_.store(on); }
  void Disconnect();
  void Reconnect();
  bool Connected() const;

  // --- unsolicited sends (no faults applied)
  void SendSerial(const std::vector<uint8_t>& bytes);
  // From the socket of the given local port to a loopback peer.
  void SendUdp(uint16_t localPort, const UdpPeer& to, const std::vector<uint8_t>& bytes);
  void SendUsb(const std::vector<uint8_t>& bytes);

  // --- counters
  unsigned RequestCount() const;
  // Everything that left the drive: replies and unsolicited sends.
  unsigned RepliesSent() const;
  // Waits until at least n requests have been handled; false after ms.
  bool WaitForRequests(unsigned n, uint32_t ms) const;
  // Every request that reached the drive has been read and every reply
  // owed to it has left (the serial line holds no unread byte, no USB
  // request waits, none is delayed): what a tool that stopped talking will
  // still receive is on its way.
  bool AllAnswered();

 private:
  struct UdpEndpoint;
  struct Pending;
  class UsbDevice;

  void Run(std::function<void()> fn);
  void ThreadMain();
  void Handle(const SimRequest& req, int udpIndex);
  void Transmit(const Pending& p);
  void CloseSerial();
  bool OpenSerial();
  bool OnThread() const { return std::this_thread::get_id() == thread_.get_id(); }

  // image
  mutable std::mutex imageMutex_;
  std::vector<uint8_t> image_;

  // peer calls
  std::mutex peerMutex_;
  ISimPeer* peer_ = nullptr;

  // faults
  mutable std::mutex faultMutex_;
  unsigned drop_ = 0;
  uint32_t delay_ = 0;
  bool corrupt_ = false;
  std::size_t corruptAt_ = 0;
  bool truncate_ = false;
  std::size_t truncateTo_ = 0;
  unsigned cutEvery_ = 0;
  std::size_t cutBytes_ = 0;
  unsigned flipEvery_ = 0;
  std::size_t flipAt_ = 0;
  unsigned periodic_ = 0;  // replies counted for the periodic faults
  bool delayNext_ = false;
  uint32_t delayNextMs_ = 0;
  bool connected_ = true;
  std::atomic<bool> spin_{false};

  // counters
  mutable std::mutex countMutex_;
  mutable std::condition_variable countCv_;
  unsigned requests_ = 0;
  unsigned repliesSent_ = 0;

  // drive-thread state (touched only on the drive thread, or before it runs)
  int ptyMaster_ = -1;
  int ptySlave_ = -1;
  std::string serialName_;
  std::string serialPath_;
  bool serialWanted_ = false;
  std::vector<std::unique_ptr<UdpEndpoint>> udp_;
  std::unique_ptr<UsbDevice> usb_;
  std::deque<Pending> pending_;
  uint64_t lastDue_ = 0;

  // USB requests handed over from the writing thread
  std::mutex usbMutex_;
  std::deque<std::pair<uint8_t, std::vector<uint8_t>>> usbRequests_;
  TEvent usbEvent_{true, false};

  // commands for the drive thread
  std::mutex cmdMutex_;
  std::deque<std::function<void()>> cmds_;
  TEvent wake_{true, false};
  bool quit_ = false;
  std::thread thread_;
};
