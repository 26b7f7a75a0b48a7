#include "platform/io/Udp.h"

#include <arpa/inet.h>
#include <algorithm>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/sys/Tick.h"

std::string IpFormat(uint32_t netOrder) {
  const auto* b = reinterpret_cast<const uint8_t*>(&netOrder);
  char s[16];
  std::snprintf(s, sizeof s, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return s;
}

bool IpParse(const std::string& text, uint32_t& netOrder) {
  uint8_t oct[4];
  std::size_t i = 0;
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
    unsigned v = 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
      v = v * 10 + static_cast<unsigned>(text[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0 || digits > 3 || v > 255) return false;
    oct[k] = static_cast<uint8_t>(v);
  }
  if (i != text.size()) return false;
  netOrder = IpMake(oct[0], oct[1], oct[2], oct[3]);
  return true;
}

uint32_t IpMake(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  uint32_t v;
  auto* p = reinterpret_cast<uint8_t*>(&v);
  p[0] = a;
  p[1] = b;
  p[2] = c;
  p[3] = d;
  return v;
}

uint32_t IpFromHostOrder(uint32_t firstOctetHigh) { return htonl(firstOctetHigh); }
uint32_t IpToHostOrder(uint32_t netOrder) { return ntohl(netOrder); }
uint32_t IpLoopback() { return IpMake(127, 0, 0, 1); }
bool IpIsLoopback(uint32_t netOrder) { return reinterpret_cast<const uint8_t*>(&netOrder)[0] == 127; }

TUdpSocket::~TUdpSocket() { Close(); }

bool TUdpSocket::Create() {
  Close();
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd_ < 0) {
    lastError_ = errno;
    return false;
  }
  lastError_ = 0;
  return true;
}

void TUdpSocket::Close() {
  if (fd_ >= 0) {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
  }
  fd_ = -1;
}

namespace {
bool SetFlag(int fd, int opt, bool on, int& err) {
  const int v = on ? 1 : 0;
  if (fd < 0) {
    err = EBADF;
    return false;
  }
  if (setsockopt(fd, SOL_SOCKET, opt, &v, sizeof v) != 0) {
    err = errno;
    return false;
  }
  return true;
}
// An IPv4 socket address (address in network order).
sockaddr_in Ipv4(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = address;
  return a;
}

// The address the socket is bound to; all zero without a socket.
sockaddr_in LocalName(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return sockaddr_in{};
  return a;
}
}  // namespace

bool TUdpSocket::SetReuseAddr(bool on) { return SetFlag(fd_, SO_REUSEADDR, on, lastError_); }
bool TUdpSocket::SetBroadcast(bool on) { return SetFlag(fd_, SO_BROADCAST, on, lastError_); }

bool TUdpSocket::Bind(uint32_t address, uint16_t port) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  if (address == 0xFFFFFFFFu) {
    lastError_ = EINVAL;
    return false;
  }
  sockaddr_in a = Ipv4(address, port);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    lastError_ = errno;
    return false;
  }
  return true;
}

uint16_t TUdpSocket::LocalPort() const { return ntohs(LocalName(fd_).sin_port); }

uint32_t TUdpSocket::LocalAddress() const { return LocalName(fd_).sin_addr.s_addr; }

bool TUdpSocket::SendTo(uint32_t address, uint16_t port, const void* data, std::size_t size) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return false;
  }
  sockaddr_in a = Ipv4(address, port);
  for (int tries = 0; tries < 3; ++tries) {
    const ssize_t n = sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (n >= 0) return static_cast<std::size_t>(n) == size;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) break;
    if (io_detail::WaitFd(fd_, POLLOUT, 200, nullptr) != IoResult::Done) break;
  }
  lastError_ = errno;
  return false;
}

IoResult TUdpSocket::WaitReadable(uint32_t ms, TEvent* stop) {
  if (fd_ < 0) {
    lastError_ = EBADF;
    return IoResult::Error;
  }
  short rev = 0;
  const IoResult r = io_detail::WaitFd(fd_, POLLIN, ms, stop, &rev);
  if (r == IoResult::Error) lastError_ = errno;
  if (r == IoResult::Done && !(rev & POLLIN)) {
    lastError_ = EIO;
    return IoResult::Error;
  }
  return r;
}

IoResult TUdpSocket::ReceiveFrom(void* buf, std::size_t cap, std::size_t& got, UdpPeer& from, uint32_t ms,
                                 TEvent* stop, bool* truncated) {
  got = 0;
  if (truncated) *truncated = false;
  from = UdpPeer{};
  // Without a wait the socket is read at once: draining a burst costs one
  // system call a datagram instead of two (the link reads a thousand a
  // second).
  const bool now = ms == 0 && !stop;
  if (now && fd_ < 0) {
    lastError_ = EBADF;
    return IoResult::Error;
  }
  const uint64_t start = MonotonicMs();
  for (;;) {
    if (!now) {
      const IoResult w = WaitReadable(io_detail::Remaining(start, ms), stop);
      if (w != IoResult::Done) return w;
    }
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const ssize_t n =
        recvfrom(fd_, buf, cap, MSG_TRUNC | (now ? MSG_DONTWAIT : 0), reinterpret_cast<sockaddr*>(&a), &len);
    if (n < 0) {
      if (now && (errno == EAGAIN || errno == EWOULDBLOCK)) return IoResult::Timeout;
      if (errno == EAGAIN || errno == EINTR) continue;  // taken by another reader
      // An ICMP error queued by an earlier send: report it, it is consumed.
      lastError_ = errno;
      return IoResult::Error;
    }
    got = static_cast<std::size_t>(n) > cap ? cap : static_cast<std::size_t>(n);
    if (truncated) *truncated = static_cast<std::size_t>(n) > cap;
    from.address = a.sin_addr.s_addr;
    from.port = ntohs(a.sin_port);
    return IoResult::Done;
  }
}

int TUdpSocket::ReceiveWaiting(UdpDatagram* slots, std::size_t count) {
  // The link looks a thousand times a second: one system call takes all
  // that waits, and its short count says the socket is empty.
  constexpr std::size_t kMax = 32;
  if (fd_ < 0) {
    lastError_ = EBADF;
    return -1;
  }
  count = std::min(count, kMax);
  if (count == 0) return 0;
  // The headers are the thread's, kept from one call to the next: a caller
  // that reads into the same buffers again (the link, every exchange) finds
  // them set up and only the sender's room given back.
  struct Headers {
    mmsghdr msgs[kMax];
    iovec iov[kMax];
    sockaddr_in addrs[kMax];
    std::size_t ready = 0;  // headers set up from the start
  };
  thread_local Headers h;
  mmsghdr* const msgs = h.msgs;
  sockaddr_in* const addrs = h.addrs;
  for (std::size_t i = 0; i < count; ++i) {
    iovec& v = h.iov[i];
    if (i >= h.ready || v.iov_base != slots[i].data || v.iov_len != slots[i].cap) {
      v = {slots[i].data, slots[i].cap};
      msgs[i] = {};
      msgs[i].msg_hdr.msg_name = &addrs[i];
      msgs[i].msg_hdr.msg_iov = &v;
      msgs[i].msg_hdr.msg_iovlen = 1;
      if (i >= h.ready) h.ready = i + 1;
    }
    msgs[i].msg_hdr.msg_namelen = sizeof addrs[i];
  }
  int n;
  do {
    n = recvmmsg(fd_, msgs, static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    // An ICMP error queued by an earlier send: report it, it is consumed.
    lastError_ = errno;
    return -1;
  }
  for (int i = 0; i < n; ++i) {
    UdpDatagram& d = slots[i];
    d.truncated = (msgs[i].msg_hdr.msg_flags & MSG_TRUNC) != 0;
    d.size = std::min<std::size_t>(msgs[i].msg_len, d.cap);
    d.from.address = addrs[i].sin_addr.s_addr;
    d.from.port = ntohs(addrs[i].sin_port);
  }
  return n;
}

std::size_t TUdpSocket::NextDatagramSize() {
  int n = 0;
  if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}
