/*
 * Runs the link's callback in a loop on its own thread and manages the socket and event the
 * callback uses. The owner binds the object while it is suspended and then starts it; Execute uses
 * socket_ without a lock, so Bind belongs before the start. A stop clears the callback, signals
 * the event and waits, and the thread closes its socket as it leaves.
 */
#include "links/eth/SckNet.h"

#include <cerrno>
#include <new>
#include <stdexcept>

#include "core/UiHooks.h"
#include "links/msg/LinkMessage.h"
#include "platform/sys/Tick.h"

namespace {

void ErrorBox(const wchar_t* text) { CoreMessageBox(text, L"Error", kMbOk | kMbIconError); }

void ErrorBox(const wchar_t* text, int code) {
  ErrorBox((UnicodeString(text) + std::to_wstring(code)).c_str());
}

// The would-block error is not a failure of bind or of the name query.
bool WouldBlock(int e) { return e == EWOULDBLOCK || e == EAGAIN || e == EINPROGRESS; }

}  // namespace

// The base is always created suspended, so that Execute cannot run before the members exist.
// Without an event no socket is made here; a later Bind tries both again through CreateSocket.
SckTrd::SckTrd(bool createSuspended, SckTrdCallback callback, TThreadPriority priority) : TThread(true) {
  Callback.store(callback);
  try {
    event_ = std::make_unique<TEvent>(false, false);
  } catch (const std::exception&) {
    event_.reset();
  }
  if (!event_) {
    ErrorBox(L"Error create event socket");
  } else {
    socket_ = CreateSocket();
    Priority = priority;
  }
  if (!createSuspended) Start();
}

SckTrd::~SckTrd() {
  // Freed without SckTrdStop: end the loop all the same, but leave the
  // link state to whoever owns it.
  Callback.store(nullptr);
  Terminate();
  if (event_) event_->Set();
  WaitFor();
  CloseSocket();
}

std::unique_ptr<TUdpSocket> SckTrd::CreateSocket() {
  auto s = std::make_unique<TUdpSocket>();
  if (!s->Create()) {
    ErrorBox(L"Error create socket, (er-code): ", s->LastError());
    return nullptr;
  }
  if (!s->SetReuseAddr(true)) {
    ErrorBox(L"Error set SO_REUSEADDR (er-code): ", s->LastError());
    return nullptr;
  }
  if (!s->SetBroadcast(true)) {
    ErrorBox(L"Error set SO_BROADCAST (er-code): ", s->LastError());
    return nullptr;
  }
  if (!event_) {
    try {
      event_ = std::make_unique<TEvent>(false, false);
    } catch (const std::exception&) {
      ErrorBox(L"Error set WSAEventSelect (er-code): ", EMFILE);
      return nullptr;
    }
  }
  return s;
}

void SckTrd::Bind(uint32_t address, uint16_t port) {
  localAddress_.store(address);
  localPort_.store(port);
  if (address == 0xFFFFFFFFu) {
    ErrorBox(L"Invalid IP Address!");
    return;
  }
  if (!socket_) socket_ = CreateSocket();
  if (!socket_) {
    ErrorBox(L"Error Create Socket!");
    return;
  }
  // A failed bind does not end the function: the port is still queried below when none was given.
  if (!socket_->Bind(address, port) && !WouldBlock(socket_->LastError())) {
    ErrorBox(L"Error Bind (er-code): ", socket_->LastError());
  }
  if (localPort_.load() == 0) {
    const uint16_t p = socket_->LocalPort();
    if (p == 0) {
      const int e = errno;
      if (!WouldBlock(e)) ErrorBox(L"Error getsockname (er-code): ", e);
    }
    localPort_.store(p);
  }
}

void SckTrd::CloseSocket() {
  if (socket_) {
    socket_->Close();
    socket_.reset();
  }
}

void SckTrd::Execute() {
  LinkQueueCountHoldsOfThisThread();
  while (!Terminated()) {
    // Loaded once, so a stop that clears Callback between the test and the call cannot lead to a
    // call through null.
    const SckTrdCallback cb = Callback.load();
    if (cb && socket_ && socket_->IsOpen()) {
      const int r = cb(socket_.get(), event_.get(), localAddress_.load(), localPort_.load(), buffer_, kBufferSize);
      if (r == 1 && socket_ && socket_->IsOpen()) LinkFlagClear(0, LF0_LINK_UP);
    } else {
      Sleep(1);
    }
  }
  // The event stays: the stopping side may still signal it until it has
  // waited for the thread; it goes with the object.
  CloseSocket();
}

void SckTrdRequestStop(SckTrd* t) {
  if (!t) return;
  // Cleared before the event is set; otherwise the woken loop could begin another cycle.
  t->Callback.store(nullptr);
  DrvLink().LinkState.store(kLinkStopped);
  if (t->Event()) t->Event()->Set();
  t->Terminate();
}

// Not to be called from the callback, since the thread would then wait for itself.
void SckTrdStop(SckTrd*& t) {
  if (!t) return;
  SckTrdRequestStop(t);
  t->WaitFor();
  delete t;
  t = nullptr;
}

int NetCreateUdpSocket(TUdpSocket& s) {
  if (!s.Create()) return s.LastError() ? s.LastError() : -1;
  if (!s.SetReuseAddr(true) || !s.SetBroadcast(true)) {
    // Read before Close, which may change the error. A failure without a number becomes -1,
    // because 0 means success.
    const int e = s.LastError();
    s.Close();
    return e ? e : -1;
  }
  return 0;
}

// Unlike SckTrd::Bind, this reports would-block as an error too and shows no message box.
int NetBindLocal(TUdpSocket& s, uint32_t address, uint16_t port) {
  if (s.Bind(address, port)) return 0;
  return s.LastError() ? s.LastError() : -1;
}
