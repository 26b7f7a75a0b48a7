// The PC's network adapters and their IPv4 addresses, and notification of
// address changes.
//
// NetEnumAdapters() gives one NetAdapter per IPv4 address (an adapter with
// two addresses gives two entries with the same name and MAC), in the
// order the system reports them, loopback included (callers leave out what
// they do not want, e.g. 127.0.0.1). Addresses are network order. Values
// Linux does not keep are 0: the DHCP server, and the adapter flags word
// (so "DHCP enabled" reads as off). The gateway is the first default route
// through the adapter (from /proc/net/route), the name server the first
// IPv4 one of /etc/resolv.conf that is not a loopback address (a local
// resolver stub is of no use to another device).
//
// Change notification
//   TNetChangeNotifier is the raw form, for a thread of the caller's own:
//     Open()   subscribes to the kernel's address and link changes
//              (rtnetlink, RTMGRP_IPV4_IFADDR | RTMGRP_LINK). False where
//              that is not permitted; Wait() then only waits for the stop
//              event or the time-out, so a loop around it never spins.
//     Wait(ms, stop)  Done when one or more changes arrived (all queued
//              messages are taken, so a burst of changes is one Done);
//              Stopped, Timeout as usual.
//   TNetAddressWatcher runs that loop on a thread of its own and calls
//   onChange (on that thread) after every change; Stop() ends it promptly.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/IoResult.h"
#include "platform/sys/NonCopyable.h"
#include "platform/sys/Thread.h"

class TEvent;

struct NetAdapter {
  std::string name;       // "eth0", "lo"; an address label such as "eth0:1" as given
  uint32_t index = 0;     // interface index
  uint32_t address = 0;   // network order
  uint32_t netmask = 0;   // network order
  uint32_t broadcast = 0; // network order, 0 when the adapter has none
  uint8_t prefixLength = 0;
  uint8_t mac[6] = {};    // zero when the adapter has none (loopback)
  bool up = false;
  bool running = false;
  bool loopback = false;
  uint32_t gateway = 0;     // network order
  uint32_t dnsServer = 0;   // network order
  uint32_t dhcpServer = 0;  // always 0 here
  uint32_t flags = 0;       // adapter flags word; always 0 here
};

std::vector<NetAdapter> NetEnumAdapters();

// Prefix length of a mask (number of leading one bits), and back.
uint8_t NetPrefixLength(uint32_t maskNetOrder);
uint32_t NetMaskFromPrefix(uint8_t prefixLength);

// Parsers behind the gateway and name-server values, for the texts of
// /proc/net/route and /etc/resolv.conf. 0 when nothing suits.
uint32_t NetParseDefaultGateway(const std::string& procNetRoute, const std::string& interfaceName);
uint32_t NetParseNameServer(const std::string& resolvConf);
// A word of the route table: 1 to 8 hexadecimal digits, nothing else (no
// sign, no "0x", nothing that would not fit 32 bits). False leaves v
// undefined.
bool NetParseRouteWord(const std::string& w, uint32_t& v);

class TNetChangeNotifier : NonCopyable {
 public:
  TNetChangeNotifier() = default;
  ~TNetChangeNotifier();

  bool Open();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int LastError() const { return lastError_; }
  IoResult Wait(uint32_t ms, TEvent* stop);

 private:
  int fd_ = -1;
  int lastError_ = 0;
};

class TNetAddressWatcher : NonCopyable {
 public:
  TNetAddressWatcher();
  ~TNetAddressWatcher();

  // Starts the thread (false and nothing started when one runs already).
  // Notifying() tells whether changes can be seen at all.
  bool Start(std::function<void()> onChange, TThreadPriority priority = TThreadPriority::tpIdle);
  void Stop();
  bool Running() const;
  bool Notifying() const { return notifying_; }

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
  std::unique_ptr<TEvent> stop_;
  bool notifying_ = false;
};
