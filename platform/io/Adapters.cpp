/*
 * Joins the kernel's interface list with the route table and the resolver file into one record per
 * IPv4 address, and turns rtnetlink messages into a plain "something changed" result. The parsers
 * take text, not paths, so they work without the machine's own files. The watcher opens a
 * notifier, gives it to a worker thread and shares one stop event with it; that event is what gets
 * the worker out of its unlimited wait.
 */
#include "platform/io/Adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/io/Udp.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

// A file that cannot be opened gives an empty text, from which the parsers below return 0.
std::string ReadText(const char* path) {
  std::ifstream f(path);
  if (!f) return {};
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// "eth0:1" -> "eth0"
std::string BaseName(const std::string& label) {
  const auto colon = label.find(':');
  return colon == std::string::npos ? label : label.substr(0, colon);
}

}  // namespace

// The limit of 8 digits keeps the shifts within 32 bits. Each digit moves the value up by four
// bits: "1F" gives 1, then 1 << 4 | 15 = 31.
bool NetParseRouteWord(const std::string& w, uint32_t& v) {
  if (w.empty() || w.size() > 8) return false;
  v = 0;
  for (char c : w) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint32_t>(d);
  }
  return true;
}

uint8_t NetPrefixLength(uint32_t maskNetOrder) {
  uint32_t m = ntohl(maskNetOrder);
  uint8_t n = 0;
  while (m & 0x80000000u) {
    ++n;
    m <<= 1;
  }
  return n;
}

// The two ends are handled apart because a shift by 32 is undefined, and lengths above 32 count as
// 32. For 24 the term is (1 << 8) - 1 = 255, whose complement is 0xFFFFFF00, then put in network
// order.
uint32_t NetMaskFromPrefix(uint8_t prefixLength) {
  if (prefixLength == 0) return 0;
  if (prefixLength >= 32) return 0xFFFFFFFFu;
  return htonl(~((1u << (32 - prefixLength)) - 1));
}

uint32_t NetParseDefaultGateway(const std::string& procNetRoute, const std::string& interfaceName) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; hex words
  // in the machine's order, i.e. network order as read into a uint32_t.
  std::istringstream in(procNetRoute);
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string iface, dest, gw, flags, refcnt, use, metric, mask;
    // A line with fewer than eight columns is passed over, as is one with a malformed word further
    // down, so one odd line does not end the search.
    if (!(ls >> iface >> dest >> gw >> flags >> refcnt >> use >> metric >> mask)) continue;
    if (iface != interfaceName) continue;
    uint32_t d, g, f, mk;
    if (!NetParseRouteWord(dest, d) || !NetParseRouteWord(gw, g) || !NetParseRouteWord(flags, f) ||
        !NetParseRouteWord(mask, mk))
      continue;
    const uint32_t kUp = 0x1, kGateway = 0x2;
    // A default route has destination and mask both 0. It must also be up and lead through a
    // gateway, since a route straight onto the link has no address to give.
    if (d == 0 && mk == 0 && (f & kUp) && (f & kGateway) && g != 0) return g;
  }
  return 0;
}

// Takes the first usable entry in file order. IPv6 servers are skipped because IpParse does not
// accept them as an IPv4 address.
uint32_t NetParseNameServer(const std::string& resolvConf) {
  std::istringstream in(resolvConf);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key, value;
    if (!(ls >> key >> value) || key != "nameserver") continue;
    uint32_t a;
    if (IpParse(value, a) && !IpIsLoopback(a) && a != 0) return a;
  }
  return 0;
}

// Works in two passes over the same list: the first collects the link-layer entries by name, the
// second makes a record for each IPv4 entry and looks up its link. An empty result can also mean
// that getifaddrs failed.
std::vector<NetAdapter> NetEnumAdapters() {
  std::vector<NetAdapter> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  // The map points into the getifaddrs list, so the list may be freed only after the second pass.
  std::map<std::string, const sockaddr_ll*> links;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (i->ifa_addr && i->ifa_addr->sa_family == AF_PACKET && i->ifa_name)
      links[i->ifa_name] = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
  }
  // Both texts are read once, so the records of one call agree on routes and name server.
  const std::string routes = ReadText("/proc/net/route");
  const uint32_t dns = NetParseNameServer(ReadText("/etc/resolv.conf"));
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_name) continue;
    NetAdapter a;
    a.name = i->ifa_name;
    // Links and routes are listed under the interface itself, so the label "eth0:1" has to be
    // looked up as "eth0".
    const std::string base = BaseName(a.name);
    a.address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
    if (i->ifa_netmask) a.netmask = reinterpret_cast<const sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr;
    a.prefixLength = NetPrefixLength(a.netmask);
    if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr)
      a.broadcast = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr)->sin_addr.s_addr;
    a.up = (i->ifa_flags & IFF_UP) != 0;
    a.running = (i->ifa_flags & IFF_RUNNING) != 0;
    a.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    auto link = links.find(base);
    if (link != links.end()) {
      a.index = static_cast<uint32_t>(link->second->sll_ifindex);
      // Hardware addresses of another length do not fit mac, which then stays zero.
      if (link->second->sll_halen == 6) std::memcpy(a.mac, link->second->sll_addr, 6);
    } else {
      a.index = if_nametoindex(base.c_str());
    }
    a.gateway = NetParseDefaultGateway(routes, base);
    a.dnsServer = dns;
    out.push_back(std::move(a));
  }
  freeifaddrs(list);
  return out;
}

// ---------------------------------------------------------------------------

TNetChangeNotifier::~TNetChangeNotifier() { Close(); }

// Replaces an earlier subscription. fd_ is set only once bind has succeeded, so a failure leaves
// the object closed with the errno in lastError_.
bool TNetChangeNotifier::Open() {
  Close();
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) {
    lastError_ = errno;
    return false;
  }
  sockaddr_nl a{};
  a.nl_family = AF_NETLINK;
  a.nl_groups = RTMGRP_IPV4_IFADDR | RTMGRP_LINK;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    lastError_ = errno;
    close(fd);
    return false;
  }
  fd_ = fd;
  lastError_ = 0;
  return true;
}

void TNetChangeNotifier::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// Messages of other types do not end the wait: the loop goes round with what is left of ms,
// counted from start.
IoResult TNetChangeNotifier::Wait(uint32_t ms, TEvent* stop) {
  const uint64_t start = MonotonicMs();
  for (;;) {
    if (fd_ < 0) {
      // No notifications here: wait for the stop event or the time-out only.
      if (!stop) {
        // Without a stop event an unlimited wait here does not return; it sleeps a second at a
        // time.
        Sleep(ms == INFINITE_WAIT ? 1000 : ms);
        if (ms == INFINITE_WAIT) continue;
        return IoResult::Timeout;
      }
      const int w = WaitForEvents({stop}, ms);
      return w == 0 ? IoResult::Stopped : IoResult::Timeout;
    }
    const IoResult r = io_detail::WaitFd(fd_, POLLIN, io_detail::Remaining(start, ms), stop);
    if (r != IoResult::Done) {
      if (r == IoResult::Error) lastError_ = errno;
      return r;
    }
    bool changed = false;
    // The buffer is read through nlmsghdr pointers, hence the alignment. One recv may bring
    // several messages, which NLMSG_NEXT walks while it lowers len.
    alignas(nlmsghdr) char buf[8192];
    for (;;) {
      const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == ENOBUFS) {
          changed = true;  // messages were lost: something changed
          continue;
        }
        break;  // EAGAIN: all taken
      }
      if (n == 0) break;
      int len = static_cast<int>(n);
      for (auto* h = reinterpret_cast<nlmsghdr*>(buf); NLMSG_OK(h, len); h = NLMSG_NEXT(h, len)) {
        switch (h->nlmsg_type) {
          case RTM_NEWADDR:
          case RTM_DELADDR:
          case RTM_NEWLINK:
          case RTM_DELLINK: changed = true; break;
          default: break;
        }
      }
    }
    if (changed) return IoResult::Done;
  }
}

// ---------------------------------------------------------------------------

class TNetAddressWatcher::Worker : public TThread {
 public:
  Worker(std::unique_ptr<TNetChangeNotifier> n, TEvent* stop, std::function<void()> cb)
      : TThread(true), notifier_(std::move(n)), stop_(stop), cb_(std::move(cb)) {}

 protected:
  // Calls cb_ on this thread, so a slow callback delays the next wait; changes arriving meanwhile
  // queue in the socket.
  void Execute() override {
    while (!Terminated()) {
      const IoResult r = notifier_->Wait(INFINITE_WAIT, stop_);
      if (r == IoResult::Stopped || Terminated()) break;
      if (r == IoResult::Done) {
        if (cb_) cb_();
      } else if (r == IoResult::Error) {
        // A broken socket: carry on without notifications.
        notifier_->Close();
      }
    }
  }

 private:
  std::unique_ptr<TNetChangeNotifier> notifier_;
  TEvent* stop_;
  std::function<void()> cb_;
};

TNetAddressWatcher::TNetAddressWatcher() : stop_(std::make_unique<TEvent>(true, false)) {}

TNetAddressWatcher::~TNetAddressWatcher() { Stop(); }

// Returns true even when the subscription failed: the thread then just waits for the stop event,
// and Notifying() tells the difference.
bool TNetAddressWatcher::Start(std::function<void()> onChange, TThreadPriority priority) {
  if (worker_) return false;
  stop_->Reset();
  // Opened here, on the caller's thread: the subscription belongs to the
  // caller's network namespace.
  auto n = std::make_unique<TNetChangeNotifier>();
  notifying_ = n->Open();
  worker_ = std::make_unique<Worker>(std::move(n), stop_.get(), std::move(onChange));
  worker_->Priority = priority;
  worker_->Start();
  return true;
}

// The order matters: the flag and the event get the worker out of its wait, and it must have ended
// before it is destroyed with its notifier. Must not be called from onChange, which would wait for
// its own thread. The event is reset for a later Start.
void TNetAddressWatcher::Stop() {
  if (!worker_) return;
  worker_->Terminate();
  stop_->Set();
  worker_->WaitFor();
  worker_.reset();
  stop_->Reset();
  notifying_ = false;
}

bool TNetAddressWatcher::Running() const { return worker_ && !worker_->Finished(); }
