// SckTrd: the thread of the Ethernet link. It owns the UDP socket bound to
// the chosen PC adapter, a wake event and a 2000-byte buffer, and calls one
// cyclic callback (the exchange cycle, links/eth/Netcom.h) again and again
// until it is stopped. It knows nothing of the protocol.
//
// Connect (the VC2 main frame through NetConnect):
//   auto* t = new SckTrd(true, &NetExchangeCycle, TThreadPriority::tpTimeCritical);
//   t->Bind(adapterAddress, keptLocalPort);   // port 0 the first time
//   keptLocalPort = t->LocalPort();            // what the system chose
//   LinkState = 2; t->Start();
// Stop: SckTrdStop(pointer) clears the callback first (no new cycle
// begins), sets LinkState 0, wakes the cycle in progress through the event
// and waits for the thread; then frees it.
//
// The event is the cycle's wake-up: waits on the socket end early when it
// is set (a disconnect, a stop). Socket failures are reported in message
// boxes captioned "Error" with the step and the system error number; the
// thread still runs, and without a socket its loop only sleeps.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/io/Udp.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Thread.h"

// (socket, event, local address, local port, buffer, buffer size); 1 after
// the disconnect datagram was sent, 2 otherwise.
using SckTrdCallback = int (*)(TUdpSocket* socket, TEvent* event, uint32_t localAddress, uint16_t localPort,
                               uint8_t* buffer, uint32_t bufferSize);

class SckTrd : public TThread {
 public:
  static constexpr uint32_t kBufferSize = 2000;

  SckTrd(bool createSuspended, SckTrdCallback callback, TThreadPriority priority);
  ~SckTrd() override;

  // A new socket prepared for the thread (reuse, broadcast), or null.
  std::unique_ptr<TUdpSocket> CreateSocket();
  // Stores address and port and binds; with port 0 the port the system
  // chose is stored. 0xFFFFFFFF is refused.
  void Bind(uint32_t address, uint16_t port);
  void CloseSocket();

  uint16_t LocalPort() const { return localPort_.load(); }
  uint32_t LocalAddress() const { return localAddress_.load(); }
  bool HasSocket() const { return socket_ != nullptr; }
  TEvent* Event() const { return event_.get(); }

  std::atomic<SckTrdCallback> Callback{nullptr};

 protected:
  void Execute() override;

 private:
  std::unique_ptr<TUdpSocket> socket_;
  std::unique_ptr<TEvent> event_;
  std::atomic<uint16_t> localPort_{0};
  std::atomic<uint32_t> localAddress_{0};
  uint8_t buffer_[kBufferSize] = {};
};

// Clears the callback, sets LinkState 0, wakes the thread and marks it
// terminated; does not wait.
void SckTrdRequestStop(SckTrd* thread);
// When the pointer is not null: request the stop, wait for the thread,
// free it and set the pointer to null.
void SckTrdStop(SckTrd*& thread);

// For the discovery's own short-lived socket: a UDP socket with
// SO_REUSEADDR and SO_BROADCAST set; 0 or the system error number (the
// socket is closed then).
int NetCreateUdpSocket(TUdpSocket& socket);
// Binds to address (network order) and port (host order); 0 or the error.
int NetBindLocal(TUdpSocket& socket, uint32_t address, uint16_t port);
