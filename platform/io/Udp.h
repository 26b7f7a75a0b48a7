// UDP over IPv4 on POSIX sockets.
//
// Addresses are uint32_t in network byte order (first octet in the lowest
// byte in memory), as they travel; ports are host-order uint16_t.
//   IpFormat(addr)        "192.168.1.10"
//   IpParse(text, addr)   strict dotted quad: four decimal octets 0..255,
//                         no blanks, no leading '+', at most three digits
//   IpMake(a, b, c, d)    the address a.b.c.d
//   IpFromHostOrder / IpToHostOrder   first octet most significant <->
//                         network order (the settings keep that form)
//
// TUdpSocket
//   Create()              a non-blocking IPv4 datagram socket
//   SetReuseAddr / SetBroadcast   SO_REUSEADDR / SO_BROADCAST on or off
//   Bind(addr, port)      addr 0 = any adapter, port 0 = let the system
//                         choose; LocalPort() then tells which. Broadcast
//                         255.255.255.255 is refused (EINVAL).
//   SendTo(addr, port, data, n)   one datagram; false on failure (errno in
//                         LastError()). Sends never block for long.
//   WaitReadable(ms, stop)   Done when a datagram is waiting.
//   ReceiveFrom(buf, cap, got, from, ms, stop)   waits like WaitReadable,
//                         then takes one datagram. A datagram longer than
//                         cap is cut to cap bytes and flagged truncated;
//                         an empty datagram is Done with got 0. With ms 0
//                         it takes a datagram only when one is waiting
//                         (Timeout otherwise), so a loop drains the socket.
//   ReceiveWaiting(slots, count)   takes, without waiting, up to count
//                         waiting datagrams in one system call; returns how
//                         many (0 when none waits, -1 on an error, errno in
//                         LastError()). Each slot says its size, sender and
//                         whether it was cut to the slot's capacity.
//   NextDatagramSize()    size of the next waiting datagram, 0 when none
//                         (on Linux the size of one datagram, not of all).
//   Close()               shuts the socket down and closes it.
// Results are IoResult values (IoResult.h); the stop event lets another
// thread end a wait at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/io/IoResult.h"
#include "platform/sys/NonCopyable.h"

class TEvent;

std::string IpFormat(uint32_t netOrder);
bool IpParse(const std::string& text, uint32_t& netOrder);
uint32_t IpMake(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
uint32_t IpFromHostOrder(uint32_t firstOctetHigh);
uint32_t IpToHostOrder(uint32_t netOrder);

constexpr uint32_t IP_ANY = 0;
// 127.0.0.1 in network order, whatever the machine's byte order.
uint32_t IpLoopback();
// True for 127.0.0.0/8.
bool IpIsLoopback(uint32_t netOrder);

struct UdpPeer {
  uint32_t address = 0;  // network order
  uint16_t port = 0;     // host order
};

// One datagram slot of ReceiveWaiting: the caller's buffer and what came.
struct UdpDatagram {
  uint8_t* data = nullptr;
  std::size_t cap = 0;
  std::size_t size = 0;
  bool truncated = false;
  UdpPeer from;
};

class TUdpSocket : NonCopyable {
 public:
  TUdpSocket() = default;
  ~TUdpSocket();

  bool Create();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  int LastError() const { return lastError_; }

  bool SetReuseAddr(bool on);
  bool SetBroadcast(bool on);
  bool Bind(uint32_t address, uint16_t port);
  uint16_t LocalPort() const;
  uint32_t LocalAddress() const;

  bool SendTo(uint32_t address, uint16_t port, const void* data, std::size_t size);
  IoResult WaitReadable(uint32_t ms, TEvent* stop = nullptr);
  IoResult ReceiveFrom(void* buf, std::size_t cap, std::size_t& got, UdpPeer& from, uint32_t ms,
                       TEvent* stop = nullptr, bool* truncated = nullptr);
  int ReceiveWaiting(UdpDatagram* slots, std::size_t count);
  std::size_t NextDatagramSize();

 private:
  int fd_ = -1;
  int lastError_ = 0;
};
