#include "links/serial/sercom.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "core/Brand.h"
#include "core/Crc16.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/Comxline.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/KeptBlocks.h"
#include "links/msg/LinkRest.h"
#include "links/msg/QueueInsert.h"
#include "links/msg/QueueProgress.h"
#include "links/msg/RangePoll.h"
#include "links/msg/ReplyRules.h"
#include "links/serial/Vc1strdec.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Tick.h"
#include "platform/sys/WholeFile.h"

namespace {

Vc1LinkState& L() { return _VC1.Link; }

std::atomic<uint32_t> g_left{0};  // requests that have left the queue

bool Test0(uint8_t m) { return (L().LinkFlags[0].load() & m) != 0; }
bool Test1(uint8_t m) { return (L().LinkFlags[1].load() & m) != 0; }
void Set0(uint8_t m) { L().LinkFlags[0].fetch_or(m); }
void Clear0(uint8_t m) { L().LinkFlags[0].fetch_and(static_cast<uint8_t>(~m)); }
void Clear1(uint8_t m) { L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~m)); }

TSerialPort* Port() { return static_cast<TSerialPort*>(L().Port); }

std::vector<std::string> g_portSet;
unsigned g_portScans = 0;

constexpr uint32_t kRxGapMs = 80;
constexpr uint16_t kRxLimit = 3990;
constexpr uint32_t kConnectWaitMs = 100;
constexpr uint32_t kWriteTimeoutMs = 100;

// A bare poll written before a rest is answered during it: its reply is
// taken when the rest ends, before anything else is written, so that an
// idle link wakes once a poll. Transmit thread only; forgotten when the
// port opens.
struct OwedPoll {
  bool pending = false;
  uint64_t writtenMs = 0;
  uint16_t textAt = 0;  // the terminal ring when it went
  uint32_t textLost = 0;
};
OwedPoll g_owed;

// The rest before a bare poll (links/msg/LinkRest.h); transmit thread only.
uint64_t g_txStart = 0;        // MonotonicMs at the start of the last exchange
bool g_restAllowed = false;    // it was answered and brought no drive text

// Who reads the port. Once the link rests between polls, the receive
// thread is parked off the port and the transmit thread reads each reply
// itself (an owed poll's when its rest ends), so that an exchange costs one
// wake-up, not one for the reply and another for the sender. The transmit
// thread asks for the park when it writes a bare poll before a rest; the
// receive thread parks the next time bytes wake it (and does not read
// them); the transmit thread hands the port back for a missed reply (whose
// late answer the receive thread drops), a retry, and the transfer and
// check modes. The receive side (RxBuffer, RxCount, LastRxTick, the reply
// handlers) belongs to the receive thread except while it is parked.
enum : uint8_t {
  kRxReading = 0,    // the receive thread reads
  kRxParkAsked = 1,  // it parks when bytes next wake it
  kRxParked = 2,     // it waits for RxResume(); the transmit thread reads
};
std::atomic<uint8_t> g_rxPark{kRxReading};

// Ends the receive thread's park. Auto-reset; never freed (a thread still
// running at exit never meets a freed event).
TEvent& RxResume() {
  static TEvent* const event = new TEvent(false, false);
  return *event;
}

// The two link threads; all their state lives in _VC1.Link.
class TRD_SER_TX : public TThread {
 public:
  TRD_SER_TX() : TThread(true) {}

 protected:
  void Execute() override {
    while (!Terminated()) {
      if (L().LinkState.load() == kLinkRunning)
        SerialTxDispatch();
      else
        Sleep(5);
    }
    // Wakes the receive thread from its wait.
    if (L().StopEvent) L().StopEvent->Set();
  }
};

class TRD_SER_RX : public TThread {
 public:
  TRD_SER_RX() : TThread(true) {}

 protected:
  void Execute() override {
    while (!Terminated()) {
      if (L().RxRun.load() == 2)
        SerialRxStep();
      else
        Sleep(1);
    }
    if (TSerialPort* p = Port()) {
      Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
      p->Purge();
      p->Close();
      L().Port = nullptr;
      delete p;
    }
    SerialClearQueue();
  }
};

void ClosePortObject() {
  if (TSerialPort* p = Port()) {
    p->Close();
    L().Port = nullptr;
    delete p;
  }
}

// ------------------------------------------------------------ queue helpers
// Every queue operation takes the lock the way the shared lists do: up to
// three waits of 20 ms, and a lock not taken is never released.
struct QLock {
  TSemaphore* s;
  bool owns;
  QLock() : s(L().QueueLock), owns(false) {
    if (!s) return;
    for (int i = 0; i < 3 && !owns; ++i) owns = s->Wait(20);
  }
  ~QLock() {
    if (owns) s->Release();
  }
};

void FreeOrOrphan(SerialRequest* r) {
  if (r == L().InTransfer) {
    L().InTransferOrphaned = true;  // the sender frees it when its exchange ends
    return;
  }
  SerialFreeRequest(r);
}

// Unlinks r (prev is its predecessor or null for the head).
void Unlink(SerialRequest* prev, SerialRequest* r) {
  Vc1LinkState& l = L();
  if (prev)
    prev->next = r->next;
  else
    l.QueueHead = r->next;
  if (l.QueueTail == r) l.QueueTail = prev;
  r->next = nullptr;
  g_left.fetch_add(1);
  const uint16_t c = l.QueueCount.load();
  l.QueueCount.store(c > 0 ? c - 1 : 0);
  if (!l.QueueHead) {
    l.QueueTail = nullptr;
    l.QueueCount.store(0);
  }
}

bool EnqueueChecked(SerialRequest* r, bool merge, uint16_t position);

// The exchange with r ended: answered requests leave the queue; an
// orphaned one is freed here.
void FinishRequest(SerialRequest* r, bool answered) {
  Vc1LinkState& l = L();
  QLock lk;
  if (!lk.owns) {
    // Without the lock the request stays where it is; it is sent again.
    return;
  }
  if (l.InTransfer == r) {
    if (l.InTransferOrphaned) {
      l.InTransfer = nullptr;
      l.InTransferOrphaned = false;
      SerialFreeRequest(r);
      return;
    }
    l.InTransfer = nullptr;
  }
  if (!answered) return;
  SerialRequest* prev = nullptr;
  for (SerialRequest* q = l.QueueHead; q; prev = q, q = q->next) {
    if (q == r) {
      Unlink(prev, q);
      SerialFreeRequest(q);
      return;
    }
  }
}

bool Orphaned(SerialRequest* r) {
  QLock lk;
  return lk.owns && L().InTransfer == r && L().InTransferOrphaned;
}

void LinkLost() {
  _OscxVar.CaptureActive.store(0);
  SerialDropCommand(CMD_READ_BLOCK);
  Clear0(VC1_LF0_LINKED | VC1_LF0_CONNECT_ANSWERED | VC1_LF0_COMPATIBLE);
  // An image read not yet taken in would set its flag again after this.
  Vc1ImageHandoff().DropWaiting();
  Clear1(VC1_LF1_IMAGE_READ | VC1_LF1_READ_LISTS);
  Vc1ForgetReadList();
  L().ImageReadActive.store(0);
  L().LineFlags.fetch_and(static_cast<uint8_t>(~VC1_LINE_IDENTITY));
  SerialDropCommand(CMD_SCOPE_DATA);
}

void SetStatusFlagBits(uint16_t bits) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  _VC1.Status.Flags = static_cast<uint16_t>(_VC1.Status.Flags | bits);
  L().StatusFlags.store(_VC1.Status.Flags);
}

uint16_t IdentityFlags() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return L().Identity.Flags;
}

void PurgePort() {
  if (TSerialPort* p = Port()) p->Purge();
}

}  // namespace

Vc1LinkHooks& Vc1Hooks() {
  static Vc1LinkHooks hooks;
  return hooks;
}

// ================================================================== port
uint32_t Vc1ReplyTimeoutFor(uint32_t baud) {
  switch (baud) {
    case 9600: return 1200;
    case 19200: return 700;
    case 38400: return 450;
    case 56000: return 220;
    case 57600: return 200;
    case 115200:
    case 128000: return 150;
    case 250000:
    case 256000: return 80;
    default: return 1000;
  }
}

void Vc1ReplyTimeout(uint32_t baud) { L().ReplyTimeout.store(Vc1ReplyTimeoutFor(baud)); }

const wchar_t* const kSerialNoPortItem = L"- - - - -";
const wchar_t* const kSerialPortPathFile = L"serial_port.cfg";

std::vector<std::wstring> SerialPortComboItems(const std::vector<std::string>& ports, const std::wstring& current,
                                               int& selected) {
  std::vector<std::wstring> items;
  selected = 0;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    std::wstring w = Utf8ToWide(ports[i]);
    if (w == current) selected = static_cast<int>(i);
    items.push_back(std::move(w));
  }
  if (!current.empty() && current[0] == L'/' && std::find(items.begin(), items.end(), current) == items.end() &&
      SerialIsUsablePath(WideToUtf8(current))) {
    selected = static_cast<int>(items.size());
    items.push_back(current);
  }
  if (items.empty()) items.push_back(kSerialNoPortItem);
  return items;
}

void SerialRefreshPortList() {
  L().LastPortScan.store(GetTickCount());
  ++g_portScans;
  std::vector<std::string> fresh = SerialEnumPorts();
  if (fresh != g_portSet) {
    g_portSet = std::move(fresh);
    if (Vc1Hooks().PortListChanged) Vc1Hooks().PortListChanged(g_portSet);
  }
}

void SerialRefreshComPorts() {
  if (GetTickCount() - L().LastPortScan.load() < 1001) return;
  SerialRefreshPortList();
}

const std::vector<std::string>& SerialPortSet() { return g_portSet; }
unsigned SerialPortScanCount() { return g_portScans; }

namespace {

constexpr std::size_t kPortField = sizeof(Settings.SerialPortName) / sizeof(Settings.SerialPortName[0]);
// Longer than any device path a user would type.
constexpr std::size_t kMaxPortPath = 1024;

UnicodeString PortPathFile() {
  const UnicodeString home = _VxCm.HomeFolder.empty() ? GetAppHomeFolder() : _VxCm.HomeFolder;
  return home + L"/" + kSerialPortPathFile;
}

// An absolute path of printable characters (what the path file may hold;
// the port opens it only when SerialIsUsablePath accepts it).
bool IsPortPath(const std::string& p) {
  return p.size() > 1 && p.size() <= kMaxPortPath && p[0] == '/' &&
         std::all_of(p.begin(), p.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
}

// The remembered path: the file's first line, when it has a path's form.
std::string RememberedPortPath() {
  const UnicodeString file = PortPathFile();
  std::vector<uint8_t> bytes;
  // The path and its line end.
  if (ReadFileUpTo(file, kMaxPortPath + 1, bytes) != FileRead::Done || bytes.empty()) return {};
  std::string path(bytes.begin(), bytes.end());
  const std::size_t end = path.find('\n');
  if (end != std::string::npos) path.resize(end);
  return IsPortPath(path) ? path : std::string();
}

}  // namespace

std::string SerialSettingsPortName() {
  // The settings field holds at most 10 characters and a terminator.
  std::string name;
  std::size_t i = 0;
  for (; i < kPortField && Settings.SerialPortName[i] != 0; ++i) {
    const char16_t c = Settings.SerialPortName[i];
    if (c > 0x7E) return {};
    name.push_back(static_cast<char>(c));
  }
  if (name.empty()) return RememberedPortPath();
  if (name.size() > 10) return {};
  if (!SerialIsPlainName(name)) return {};
  return name;
}

bool SerialStorePortChoice(const std::wstring& text) {
  const std::string name = WideToUtf8(text);
  if (name.size() <= 10 && SerialIsPlainName(name)) {
    std::memset(Settings.SerialPortName, 0, sizeof Settings.SerialPortName);
    for (std::size_t i = 0; i < name.size(); ++i) Settings.SerialPortName[i] = static_cast<char16_t>(name[i]);
    const UnicodeString file = PortPathFile();
    if (FileExists(file)) DeleteFileW(file);
    return true;
  }
  if (!IsPortPath(name) || !SerialIsUsablePath(name)) return false;
  const std::string line = name + "\n";
  if (!WriteWholeFile(PortPathFile(), line.data(), line.size())) return false;
  std::memset(Settings.SerialPortName, 0, sizeof Settings.SerialPortName);
  return true;
}

void SerialResetGlobals() {
  Vc1LinkState& l = L();
  if (l.TxThread || l.RxThread) SerialStopThreads();
  ClosePortObject();
  SerialClearQueue();
  Vc1ForgetReadList();
  SerialFreePollFrame();
  SerialFreeConnectFrame();
  delete l.StopEvent;
  l.StopEvent = nullptr;
  delete l.ReplySemaphore;
  l.ReplySemaphore = nullptr;
  delete l.QueueLock;
  l.QueueLock = nullptr;
  l.QueueHead = l.QueueTail = nullptr;
  l.QueueCount.store(0);
  l.InTransfer = nullptr;
  l.InTransferOrphaned = false;
  l.LinkState.store(kLinkStopped);
  l.RxRun.store(0);
  l.RxCount = 0;
  l.RxResetRequest.store(0);
  // No poll of an earlier set-up stays owed, nor its rest: that poll's
  // reply would be taken by the first exchange after this set-up.
  g_owed = OwedPoll{};
  g_txStart = 0;
  g_restAllowed = false;
  g_rxPark.store(kRxReading);
}

void SerialCreateSyncObjects() {
  Vc1LinkState& l = L();
  if (!l.PollFrame) SerialCreatePollFrame();
  if (!l.ConnectFrame) SerialCreateConnectFrame();
  l.LinkState.store(kLinkCreated);
  l.RxRun.store(1);
  if (!l.ReplySemaphore) l.ReplySemaphore = new TSemaphore(0, 1);
  if (!l.QueueLock) l.QueueLock = new TSemaphore(1, 1);
  if (!l.StopEvent) l.StopEvent = new TEvent(true, false);
}

int SerialOpen(uint32_t baud) {
  Vc1LinkState& l = L();
  if (!l.ReplySemaphore || !l.QueueLock || !l.StopEvent) return 0;
  const std::string name = SerialSettingsPortName();
  if (name.empty()) return 0;
  auto* p = new TSerialPort;
  if (!p->Open(name)) {
    delete p;
    return 0;
  }
  p->Purge();
  l.BaudRate.store(baud);
  Vc1ReplyTimeout(baud);
  // 8N1, no flow control, DTR on, RTS off (a pseudo-terminal has no modem
  // lines; the two calls fail quietly there).
  if (!p->SetLine(baud, 8, SerialParity::None, 1)) {
    p->Close();
    delete p;
    return 0;
  }
  p->SetDtr(true);
  p->SetRts(false);
  // Bytes the line held before this opening (a reply to the last poll of
  // an earlier one) answer nothing of this one.
  p->Purge();
  l.Port = p;
  l.RxCount = 0;
  l.LastRxTick = GetTickCount();
  l.RxResetRequest.store(0);
  g_owed.pending = false;  // no poll of an earlier opening is answered on this one
  g_rxPark.store(kRxReading);
  RxResume().Reset();
  l.LinkState.store(kLinkRunning);
  l.RxRun.store(2);
  auto* tx = new TRD_SER_TX;
  auto* rx = new TRD_SER_RX;
  tx->Priority = TThreadPriority::tpTimeCritical;
  rx->Priority = TThreadPriority::tpTimeCritical;
  l.TxThread = tx;
  l.RxThread = rx;
  tx->Start();
  rx->Start();
  return 1;
}

int SerialConnect(uint8_t mode) {
  Vc1LinkState& l = L();
  if (l.TxThread || l.RxThread) SerialStopThreads();
  if (!l.QueueLock || !l.ReplySemaphore || !l.StopEvent) SerialCreateSyncObjects();
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    l.ReadListItems = nullptr;
    l.ReadListCount = 0;
    l.ReadListPending.store(0);
    std::memset(&_VC1.Status, 0, sizeof(_VC1.Status));
    l.StatusFlags.store(0);
  }
  l.StopEvent->Reset();
  ClosePortObject();
  l.LinkFlags[0].store(0);
  l.LinkFlags[1].store(0);
  SerialClearQueue();
  l.ImageReadActive.store(0);
  // A stale reply signal must not answer the first request.
  while (l.ReplySemaphore->Wait(0)) {
  }
  l.RetryPending.store(0);
  l.RxDiscard.store(0);
  l.ConnectMissed.store(0);
  // Nothing is out yet: a frame left on the line by the last session (the
  // status answering its last poll) must not pass for the connect's answer.
  l.RequestOut.store(0xFF);
  l.LinkMode.store(mode);
  l.RequestedMode.store(mode);
  const uint32_t baud = Settings.SerialBaudRate ? Settings.SerialBaudRate : 57600;
  if (!SerialOpen(baud)) return 0;
  Set0(VC1_LF0_PORT_CONNECTED);
  return 1;
}

void SerialStopThreads() {
  Vc1LinkState& l = L();
  if (auto* tx = static_cast<TRD_SER_TX*>(l.TxThread)) {
    tx->Terminate();
    l.LinkState.store(kLinkStopped);
    if (l.ReplySemaphore) l.ReplySemaphore->Release();  // a waiting cycle returns
    LinkRestWake(LinkRestQueue::Vc1);                    // so does a resting one
    if (l.StopEvent) l.StopEvent->Set();                 // and one reading a reply itself
    tx->Start();
    tx->WaitFor();
    delete tx;
    l.TxThread = nullptr;
  }
  l.LinkState.store(kLinkStopped);
  if (auto* rx = static_cast<TRD_SER_RX*>(l.RxThread)) {
    rx->Terminate();
    l.RxRun.store(0);
    rx->Start();
    if (l.StopEvent) l.StopEvent->Set();
    rx->WaitFor();
    delete rx;
    l.RxThread = nullptr;
  }
  l.RxRun.store(0);
  g_rxPark.store(kRxReading);
}

void SerialDisconnect() {
  SerialStopThreads();
  // The receive thread closes the port on its way out; one that never ran
  // leaves it to us.
  if (Port()) {
    Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
    ClosePortObject();
    SerialClearQueue();
  }
  Clear0(VC1_LF0_PORT_CONNECTED);
}

void SerialClose() {
  Vc1LinkState& l = L();
  SerialStopThreads();
  delete l.StopEvent;
  l.StopEvent = nullptr;
  SerialClearQueue();
  // No sender runs any more: a request it had out is nobody's now.
  if (l.InTransfer && l.InTransferOrphaned && l.InTransfer != l.PollFrame && l.InTransfer != l.ConnectFrame)
    SerialFreeRequest(l.InTransfer);
  l.InTransfer = nullptr;
  l.InTransferOrphaned = false;
  SerialFreePollFrame();
  SerialFreeConnectFrame();
  delete l.QueueLock;
  l.QueueLock = nullptr;
  delete l.ReplySemaphore;
  l.ReplySemaphore = nullptr;
  ClosePortObject();
}

bool SerialSetLine(uint32_t baud, uint8_t rtsControl, uint8_t dtrControl, bool recompute) {
  TSerialPort* p = Port();
  if (!p || !p->IsOpen()) return false;
  p->Purge();
  if (!p->SetLine(baud, 8, SerialParity::None, 1)) return false;
  p->SetDtr(dtrControl != 0);
  p->SetRts(rtsControl != 0);
  L().BaudRate.store(baud);
  if (recompute) Vc1ReplyTimeout(baud);
  return true;
}

TSerialPort* SerialPort() { return Port(); }
void SerialPurge() { PurgePort(); }
uint16_t SerialIdentityFlags() { return IdentityFlags(); }

// ================================================================== queue
// A request and its frame in one block of the largest frame's size; freed
// blocks are kept for the next requests (the frame's and the pages' reads
// make and free several each tick), so the steady link allocates nothing.
// Any thread.
namespace {
constexpr std::size_t kRequestFrameMax = 251 + 4;
KeptBlocks<SerialRequest, 8> g_requestSpare;
std::atomic<uint64_t> g_requestBlocksMade{0};
}  // namespace

SerialRequest* SerialNewRequest(uint8_t command, std::size_t payloadLength) {
  if (payloadLength > 251) return nullptr;
  void* block = g_requestSpare.Take();
  if (block) {
    static_cast<SerialRequest*>(block)->~SerialRequest();
  } else {
    block = ::operator new(sizeof(SerialRequest) + kRequestFrameMax, std::nothrow);
    if (!block) return nullptr;
    g_requestBlocksMade.fetch_add(1, std::memory_order_relaxed);
  }
  auto* r = new (block) SerialRequest{};
  r->length = static_cast<uint16_t>(payloadLength + 4);
  r->frame = reinterpret_cast<uint8_t*>(r + 1);
  std::memset(r->frame, 0, r->length);
  r->frame[0] = static_cast<uint8_t>(r->length);
  r->frame[1] = command;
  return r;
}

void SerialFreeRequest(SerialRequest* r) {
  if (!r) return;
  if (g_requestSpare.Keep(r)) return;
  r->~SerialRequest();
  ::operator delete(r);
}

uint64_t SerialRequestBlocksMade() { return g_requestBlocksMade.load(std::memory_order_relaxed); }

namespace {
enum class Queued : uint8_t { Refused, Merged, Appended };

Queued AppendChecked(SerialRequest* request, bool merge, uint16_t position) {
  Vc1LinkState& l = L();
  if (!request) return Queued::Refused;
  QLock lk;
  if (!lk.owns) {
    SerialFreeRequest(request);
    return Queued::Refused;
  }
  if (l.QueueCount.load() >= kVc1QueueMax) {
    SerialFreeRequest(request);
    return Queued::Refused;
  }
  if (merge && request->frame[1] == CMD_WRITE_VAR && l.QueueCount.load() >= 2 && l.QueueHead) {
    // The head is never changed: it may be in transfer.
    for (SerialRequest* q = l.QueueHead->next; q; q = q->next) {
      if (SerialMergeWriteVar(q, request)) {
        SerialFreeRequest(request);
        return Queued::Merged;
      }
    }
  }
  l.QueueCount.store(static_cast<uint16_t>(l.QueueCount.load() + 1));
  QueueInsertAt(l.QueueHead, l.QueueTail, request, position);
  return Queued::Appended;
}

bool EnqueueChecked(SerialRequest* request, bool merge, uint16_t position) {
  const Queued q = AppendChecked(request, merge, position);
  // A resting link sends it now. Woken once the lock is let go: woken
  // under it, the link would sleep again on the lock straight away.
  if (q == Queued::Appended) LinkRestWake(LinkRestQueue::Vc1);
  return q != Queued::Refused;
}
}  // namespace

uint32_t Vc1QueueLeft() { return g_left.load(); }

void SerialEnqueue(SerialRequest* request, bool merge, uint16_t position) {
  EnqueueChecked(request, merge, position);
}

SerialRequest* SerialNextRequest() {
  Vc1LinkState& l = L();
  QLock lk;
  if (!lk.owns) return nullptr;
  SerialRequest* head = l.QueueHead;
  SerialRequest* pick = nullptr;
  if (!head) {
    return l.PollFrame;
  } else if ((l.StatusFlags.load() & VC1_ST_WRITE_HOLD) == 0) {
    pick = head;
  } else {
    const uint8_t c = head->frame[1];
    if (c == CMD_TERMINAL || (c != CMD_WRITE_VAR && c != CMD_WRITE_BLOCK && c != CMD_SEND_DATA)) {
      pick = head;
    } else {
      // Writes are held: a queued terminal key goes first.
      SerialRequest* prev = head;
      SerialRequest* q = head->next;
      while (q && q->frame[1] != CMD_TERMINAL) {
        prev = q;
        q = q->next;
      }
      if (!q) return l.PollFrame;
      prev->next = q->next;
      if (l.QueueTail == q) l.QueueTail = prev;
      q->next = head;
      l.QueueHead = q;
      pick = q;
    }
  }
  // An orphan whose exchange was never finished must not be lost when the
  // next request goes out.
  if (l.InTransfer && l.InTransferOrphaned && l.InTransfer != pick) SerialFreeRequest(l.InTransfer);
  l.InTransfer = pick;
  l.InTransferOrphaned = false;
  return pick;
}

void SerialDropHead() {
  Vc1LinkState& l = L();
  if (!l.QueueLock) return;
  QLock lk;
  if (!lk.owns || !l.QueueHead) return;
  SerialRequest* h = l.QueueHead;
  Unlink(nullptr, h);
  FreeOrOrphan(h);
}

void SerialDropCommand(uint8_t command) {
  Vc1LinkState& l = L();
  if (!l.QueueLock) return;
  QLock lk;
  if (!lk.owns || !l.QueueHead || !l.QueueTail) return;
  SerialRequest* prev = nullptr;
  SerialRequest* q = l.QueueHead;
  while (q) {
    SerialRequest* next = q->next;
    if (q->frame[1] == command) {
      Unlink(prev, q);
      FreeOrOrphan(q);
    } else {
      prev = q;
    }
    q = next;
  }
}

bool SerialIsQueued(uint8_t command) {
  Vc1LinkState& l = L();
  if (!l.QueueLock) return false;
  QLock lk;
  if (!lk.owns || !l.QueueHead || !l.QueueTail) return false;
  for (SerialRequest* q = l.QueueHead; q; q = q->next)
    if (q->frame[1] == command) return true;
  return false;
}

void SerialClearQueue() {
  Vc1LinkState& l = L();
  if (!l.QueueLock) {
    // No lock exists before set-up or after close: no other thread runs.
    for (SerialRequest* q = l.QueueHead; q;) {
      SerialRequest* n = q->next;
      SerialFreeRequest(q);
      q = n;
    }
    l.QueueHead = l.QueueTail = nullptr;
    l.QueueCount.store(0);
    return;
  }
  QLock lk;
  if (!lk.owns) return;
  for (SerialRequest* q = l.QueueHead; q;) {
    SerialRequest* n = q->next;
    q->next = nullptr;
    FreeOrOrphan(q);
    q = n;
  }
  l.QueueHead = l.QueueTail = nullptr;
  l.QueueCount.store(0);
}

bool SerialMergeWriteVar(SerialRequest* queued, const SerialRequest* request) {
  // CMD_WRITE_VAR: index (2), sub-index, flags, value (4).
  if (!queued || !request) return false;
  if (queued->length != 12 || request->length != 12) return false;
  if (queued->frame[1] != CMD_WRITE_VAR || request->frame[1] != CMD_WRITE_VAR) return false;
  if (std::memcmp(queued->frame + 2, request->frame + 2, 4) != 0) return false;
  if (std::memcmp(queued->frame + 6, request->frame + 6, 4) != 0) std::memcpy(queued->frame + 6, request->frame + 6, 4);
  return true;
}

void SerialCreatePollFrame() {
  SerialFreePollFrame();
  L().PollFrame = SerialNewRequest(CMD_POLL, 0);
  if (L().PollFrame) SerialSetCheck(L().PollFrame->frame, L().PollFrame->length);
}

void SerialFreePollFrame() {
  SerialFreeRequest(L().PollFrame);
  L().PollFrame = nullptr;
}

void SerialCreateConnectFrame() {
  SerialFreeConnectFrame();
  SerialRequest* r = SerialNewRequest(CMD_CONNECT, 2);
  if (r) {
    r->frame[2] = kVc1DataVersionMajor;
    r->frame[3] = kVc1DataVersionMinor;
    SerialSetCheck(r->frame, r->length);
  }
  L().ConnectFrame = r;
}

void SerialFreeConnectFrame() {
  SerialFreeRequest(L().ConnectFrame);
  L().ConnectFrame = nullptr;
}

std::vector<std::vector<uint8_t>> SerialQueueSnapshot() {
  std::vector<std::vector<uint8_t>> out;
  QLock lk;
  if (!lk.owns) return out;
  for (SerialRequest* q = L().QueueHead; q; q = q->next) out.emplace_back(q->frame, q->frame + q->length);
  return out;
}

// ================================================================== frames
void SerialSetCheck(uint8_t* frame, uint16_t length) {
  if (!frame || length < 4) return;
  const uint16_t crc = Crc16Modbus(frame, length - 2u);
  frame[length - 2] = static_cast<uint8_t>(crc & 0xFF);
  frame[length - 1] = static_cast<uint8_t>(crc >> 8);
}

namespace {
// The CMD_READ_BLOCK out: offset << 8 | count, or kNoBlockOut.
constexpr uint32_t kNoBlockOut = 0xFFFFFFFFu;
std::atomic<uint32_t> g_blockOut{kNoBlockOut};
std::atomic<bool> g_variableWriteOut{false};
}  // namespace

bool Vc1VariableWriteOut() { return g_variableWriteOut.load(); }

bool Vc1ReadBlockOut(uint16_t& offset, uint8_t& count) {
  const uint32_t v = g_blockOut.load();
  if (v == kNoBlockOut) return false;
  offset = static_cast<uint16_t>(v >> 8);
  count = static_cast<uint8_t>(v & 0xFF);
  return true;
}

void SerialWriteFrame(SerialRequest* request) {
  if (!request) return;
  // The receive thread starts a fresh frame before it reads the reply.
  L().RxResetRequest.store(1);
  L().RequestOut.store(request->length >= 4 ? request->frame[1] : 0xFF);
  g_blockOut.store(request->length >= 7 && request->frame[1] == CMD_READ_BLOCK
                       ? (static_cast<uint32_t>(request->frame[2]) << 16 |
                          static_cast<uint32_t>(request->frame[3]) << 8 | request->frame[4])
                       : kNoBlockOut);
  g_variableWriteOut.store(request->variableWrite);
  SerialSetCheck(request->frame, request->length);
  if (TSerialPort* p = Port()) {
    std::size_t written = 0;
    p->Write(request->frame, request->length, written, kWriteTimeoutMs);
  }
}

bool SerialWaitReply(uint32_t ms) { return L().ReplySemaphore && L().ReplySemaphore->Wait(ms); }

bool Vc1ReplyAnswers(uint8_t request, uint8_t reply) { return ReplyRuleAnswers(kVc1ReplyRules, request, reply); }

namespace {
void TakeWaitingBytes(TSerialPort& p);

// Transmit thread: the receive thread is asked to park when bytes next
// wake it (the reply to the bare poll about to be written).
void AskRxPark() {
  uint8_t reading = kRxReading;
  g_rxPark.compare_exchange_strong(reading, kRxParkAsked);
}

// Transmit thread: the port goes back to the receive thread (a missed
// reply, a retry, a transfer or check mode). Bytes already waiting are
// taken first, as the receive thread would have taken them when they came
// (so they are not read as the head of the next reply).
void ResumeRx() {
  uint8_t asked = kRxParkAsked;
  if (g_rxPark.load() == kRxReading || g_rxPark.compare_exchange_strong(asked, kRxReading)) return;
  if (TSerialPort* p = Port()) TakeWaitingBytes(*p);
  g_rxPark.store(kRxReading);
  RxResume().Set();
}

// Transmit thread: true when the receive thread is parked. A park asked
// but not yet taken is called off (no byte has come since the ask: the
// receive thread reads the reply).
bool RxParked() {
  uint8_t asked = kRxParkAsked;
  g_rxPark.compare_exchange_strong(asked, kRxReading);
  return g_rxPark.load() == kRxParked;
}

// Transmit thread, before a write while the receive thread is parked: the
// bytes that came since the last reply, taken as the receive thread would
// have taken them when they came.
void TakeStaleBytes() {
  if (g_rxPark.load() != kRxParked) return;
  if (TSerialPort* p = Port()) TakeWaitingBytes(*p);
}

// With the receive thread parked: the reply to the frame just written,
// read on this thread until it comes or `end` (MonotonicMs) passes. True
// when it came; otherwise the port is back with the receive thread, which
// waits out a missed reply as always. The reply to a frame written just
// now is waited for before the first read (a read at once would nearly
// always find nothing; the wait ends at once when bytes are there); an
// owed poll's reply is read at once.
bool ReadReplyHere(uint64_t end, bool justWritten) {
  Vc1LinkState& l = L();
  for (bool look = !justWritten;; look = true) {
    TSerialPort* p = Port();
    if (!p || !p->IsOpen()) break;
    if (look) TakeWaitingBytes(*p);
    if (SerialWaitReply(0)) return true;
    const uint64_t now = MonotonicMs();
    if (now >= end || l.LinkState.load() != kLinkRunning) break;
    if (p->WaitForInput(static_cast<uint32_t>(end - now), l.StopEvent) != IoResult::Done) break;
  }
  ResumeRx();
  return false;
}

// After a missed reply the line is left to fall quiet before anything else
// is written: a late reply to the missed write is dropped here (counted)
// and can never be taken for the answer of the next write. The wait ends
// one quiet time-out after the late reply, or after four time-outs when
// none comes. A drive whose replies always come late is therefore never
// answered, and the link takes the time-out path.
void DrainLateReplies(uint32_t ms) {
  Vc1LinkState& l = L();
  l.RxDiscard.store(1);
  const uint32_t discardedBefore = l.FramesDiscarded.load();
  const uint64_t start = MonotonicMs();
  const uint64_t cap = 4ull * std::max<uint32_t>(ms, 100);
  for (int i = 0; i < 40 && l.LinkState.load() == kLinkRunning; ++i) {
    const uint32_t before = l.RxBytesTotal.load();
    // Interruptible pause: a stop releases the semaphore.
    if (l.ReplySemaphore) {
      l.ReplySemaphore->Wait(ms);
    } else {
      Sleep(ms);
    }
    if (l.RxBytesTotal.load() != before) continue;  // still talking
    if (l.FramesDiscarded.load() != discardedBefore || MonotonicMs() - start >= cap) break;
  }
  PurgePort();
  while (SerialWaitReply(0)) {
  }
  l.RxDiscard.store(0);
}

// One write of an exchange and the wait for its reply. When an earlier
// write of the same exchange went unanswered (retry), its reply may only
// be late: taken as the reply to the next request it would shift every
// later reply by one (image chunks stored at the next offset). So once a
// retried exchange is answered, the receive side drops whatever arrives
// within one more reply time-out, and a stale reply signal is consumed.
// The wait for the reply to the frame just written.
bool AwaitReply(uint32_t ms, bool justWritten) {
  Vc1LinkState& l = L();
  bool ok;
  if (!l.RetryPending.load() && RxParked()) {
    const uint64_t end = MonotonicMs() + ms;
    ok = ReadReplyHere(end, justWritten);
    if (!ok) {
      const uint64_t now = MonotonicMs();
      ok = SerialWaitReply(now >= end ? 0 : static_cast<uint32_t>(end - now));
    }
  } else {
    ok = SerialWaitReply(ms);
  }
  l.RetryPending.store(0);
  if (!ok) {
    l.RequestOut.store(0xFF);
    DrainLateReplies(ms);
    return false;
  }
  if (l.RxDiscard.load()) {
    // Interruptible pause: a stop releases the semaphore.
    if (l.ReplySemaphore) l.ReplySemaphore->Wait(ms);
    PurgePort();
    while (SerialWaitReply(0)) {
    }
    l.RxDiscard.store(0);
  }
  return ok;
}

bool WriteAndWait(SerialRequest* r, uint32_t ms, bool retry) {
  // A retry's late first reply is the receive thread's to drop.
  if (retry) ResumeRx();
  TakeStaleBytes();
  L().RetryPending.store(retry ? 1 : 0);
  SerialWriteFrame(r);
  return AwaitReply(ms, true);
}

// Takes the owed poll's reply, waiting at most what is left of its time-out.
bool TakeOwedReply() {
  g_owed.pending = false;
  const uint32_t timeout = L().ReplyTimeout.load();
  const uint64_t waited = MonotonicMs() - g_owed.writtenMs;
  return AwaitReply(waited >= timeout ? 1 : static_cast<uint32_t>(timeout - waited), false);
}
}  // namespace

void SerialTxDispatch() {
  Vc1LinkState& l = L();
  const uint8_t requested = l.RequestedMode.load();
  const uint8_t current = l.LinkMode.load();
  if (current != requested) {
    if (current == 1 && requested == 0) SerialClearQueue();
    l.LinkMode.store(requested);
    l.ModeChanged.store(1);
  }
  // The transfers and the check write their own frames: a poll owed from
  // the normal cycle is answered first.
  if (l.LinkMode.load() != 1) {
    if (g_owed.pending) TakeOwedReply();
    ResumeRx();
  }
  switch (l.LinkMode.load()) {
    case 0:
      if (Vc1Hooks().FlashTxStep)
        Vc1Hooks().FlashTxStep();
      else
        Sleep(5);
      break;
    case 2:
      if (Vc1Hooks().CheckTxCycle)
        Vc1Hooks().CheckTxCycle();
      else
        Sleep(5);
      break;
    default:
      SerialTxCycle();
      break;
  }
}


namespace {
// Writes r until it is answered, `tries` times at most; the second try of
// an unanswered poll loses the link.
void Exchange(SerialRequest* r, uint8_t tries) {
  Vc1LinkState& l = L();
  const bool isPoll = r == l.PollFrame;
  bool answered = false;
  const uint16_t textAt = l.TerminalRing.WritePos.load();
  const uint32_t textLost = l.TerminalRing.LostBytes.load();
  while (tries > 0 && l.LinkState.load() == kLinkRunning) {
    if (WriteAndWait(r, l.ReplyTimeout.load(), tries < 2)) {
      answered = true;
      tries = 0;
      l.Successes.fetch_add(1);
    } else {
      l.Successes.store(0);
      --tries;
      PurgePort();
      if (tries == 0) {
        LinkLost();
      } else if (!isPoll && Orphaned(r)) {
        break;  // taken out of the queue meanwhile: not sent again
      }
    }
    l.Tries.store(tries);
  }
  g_restAllowed = answered && l.TerminalRing.WritePos.load() == textAt && l.TerminalRing.LostBytes.load() == textLost;
  if (!isPoll) FinishRequest(r, answered);
}
}  // namespace

void SerialTxCycle() {
  Vc1LinkState& l = L();
  if (g_owed.pending && !Test0(VC1_LF0_LINKED)) TakeOwedReply();
  if (!Test0(VC1_LF0_LINKED)) {
    Clear0(VC1_LF0_CONNECT_ANSWERED);
    if (!WriteAndWait(l.ConnectFrame, kConnectWaitMs, l.ConnectMissed.load() != 0)) {
      l.ConnectMissed.store(1);
      PurgePort();
      Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
      return;
    }
    l.ConnectMissed.store(0);
    SerialConnectAnswered();
    if (Test0(VC1_LF0_LINKED) && Test0(VC1_LF0_COMPATIBLE)) {
      SerialConnectTail();
    } else {
      SerialClearQueue();
    }
    return;
  }

  l.Tries.store(2);
  // Only the poll would go: wait for the next frame tick or a request.
  // Armed only when it may rest: a busy link is not woken by every message
  // (nor while a capture or a read list keeps it busy: each message queued
  // then cost the queuing thread a wake and the link a reset).
  const bool mayRest = g_restAllowed && Vc1LinkIdle();
  if (mayRest) LinkRestArm(LinkRestQueue::Vc1);
  if (mayRest && Vc1LinkIdle()) LinkRest(LinkRestQueue::Vc1, nullptr, g_txStart);
  // The poll written before the rest is answered by now.
  if (g_owed.pending) {
    const OwedPoll owed = g_owed;
    if (TakeOwedReply()) {
      l.Successes.fetch_add(1);
      g_restAllowed =
          l.TerminalRing.WritePos.load() == owed.textAt && l.TerminalRing.LostBytes.load() == owed.textLost;
    } else {
      // Unanswered: its second try goes now, as for any poll.
      l.Successes.store(0);
      PurgePort();
      l.Tries.store(1);
      g_txStart = MonotonicMs();
      Exchange(l.PollFrame, 1);
      return;
    }
  }
  // The last reply brought no drive text: the next poll may rest.
  const bool mayDefer = g_restAllowed;
  g_txStart = MonotonicMs();
  g_restAllowed = false;
  SerialRequest* r = SerialNextRequest();
  if (!r) {
    Sleep(1);
    return;
  }
  if (r == l.PollFrame && mayDefer && Vc1LinkIdle()) {
    // A bare poll before a rest: answered during it, taken after it.
    TakeStaleBytes();
    AskRxPark();
    g_owed = OwedPoll{true, g_txStart, l.TerminalRing.WritePos.load(), l.TerminalRing.LostBytes.load()};
    l.RetryPending.store(0);
    SerialWriteFrame(r);
    g_restAllowed = true;
    return;
  }
  Exchange(r, 2);
}

void SerialConnectAnswered() {
  // The identity handler has stored the identity and decided
  // compatibility.
  L().ConnectTick.store(GetTickCount());
  if (IdentityFlags() & 0x0001)
    SerialKeepAlive();
  else
    Set0(VC1_LF0_LINKED);
  Set0(VC1_LF0_CONNECT_ANSWERED);
}

void SerialConnectTail() {
  Vc1LinkState& l = L();
  l.RemoteFlag.store(0);
  Vc1SetProc(2, 0);
  l.ControlWord.store(0);
  Vc1SetProc(4, 0);
  Vc1ReadWholeImage();
}

void Vc1ReadWholeImage() {
  Vc1LinkState& l = L();
  uint16_t length = kVc1ImageSize16;
  l.ImageReadOffset.store(0);
  l.ImageReadActive.store(1);
  {
    // An image read before, not yet taken in, never announces itself
    // after this read has begun (links/msg/ImageHandoff.h).
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    Vc1ImageHandoff().Drop();
  }
  Clear1(VC1_LF1_IMAGE_READ);
  Vc1ReadBlock(0, length);
  l.ImageReadLength.store(length);
}

void SerialKeepAlive() {
  Vc1LinkState& l = L();
  SetStatusFlagBits(VC1_ST_BOOT_LOADER | VC1_ST_BOOT_HOLD);
  uint8_t tries = 10;
  bool last = true;
  bool missed = false;
  constexpr uint16_t kHeld = VC1_ST_BOOT_LOADER | VC1_ST_BOOT_HOLD;
  while (last && (l.StatusFlags.load() & kHeld) == kHeld && l.LinkState.load() == kLinkRunning) {
    last = false;
    while (tries > 0 && l.LinkState.load() == kLinkRunning) {
      if (WriteAndWait(l.PollFrame, kConnectWaitMs, missed)) {
        tries = 10;
        missed = false;
        Set0(VC1_LF0_LINKED);
        last = true;
        break;
      }
      missed = true;
      Clear0(VC1_LF0_LINKED);
      --tries;
    }
  }
  if (!last) {
    Clear0(VC1_LF0_LINKED);
    return;
  }
  if (WriteAndWait(l.ConnectFrame, kConnectWaitMs, false))
    Set0(VC1_LF0_LINKED);
  else
    Clear0(VC1_LF0_LINKED);
}

namespace {
void ResetReceive() {
  Vc1LinkState& l = L();
  l.RxCount = 0;
  std::memset(l.RxBuffer, 0, sizeof l.RxBuffer);
}

// The gap rule and the buffer limit for n new bytes; true when they may
// be stored at RxCount.
bool PrepareReceive(std::size_t n, uint32_t now) {
  Vc1LinkState& l = L();
  if (l.RxResetRequest.exchange(0)) ResetReceive();
  // A pause of more than 80 ms starts a new frame.
  if (now - l.LastRxTick > kRxGapMs) l.RxCount = 0;
  l.LastRxTick = now;
  if (l.RxCount + n < kRxLimit) return true;
  // The frame would not fit.
  PurgePort();
  l.RxCount = 0;
  return false;
}

void AfterReceive() {
  Vc1LinkState& l = L();
  const uint8_t mode = l.LinkMode.load();
  if (mode == 0 && l.FlashBootProtocol.load()) {
    if (Vc1Hooks().BootRxStep) Vc1Hooks().BootRxStep(l.RxBuffer, l.RxCount);
    return;
  }
  SerialParseFrame();
}
}  // namespace

void SerialRxBytes(const uint8_t* data, std::size_t n, uint32_t now) {
  if (!data || n == 0) return;
  if (!PrepareReceive(n, now)) return;
  Vc1LinkState& l = L();
  std::memcpy(l.RxBuffer + l.RxCount, data, n);
  l.RxCount = static_cast<uint16_t>(l.RxCount + n);
  l.RxBytesTotal.fetch_add(static_cast<uint32_t>(n));
  AfterReceive();
}

namespace {
// The bytes waiting on the port through the gap rule, the frame check and
// the handlers, by the thread that holds the receive side.
void TakeWaitingBytes(TSerialPort& p) {
  // One read of what is there, without asking the count first (a system
  // call less on every reply); a terminal holds at most 4096 bytes, and
  // more than the receive buffer's limit is purged as before.
  uint8_t bytes[4096];
  const uint32_t now = GetTickCount();
  std::size_t got = 0;
  if (p.ReadWaiting(bytes, sizeof bytes, got) != IoResult::Done || got == 0) return;
  SerialRxBytes(bytes, got, now);
}
}  // namespace

void SerialRxStep() {
  Vc1LinkState& l = L();
  TSerialPort* p = Port();
  if (!p || !p->IsOpen()) {
    Sleep(5);
    return;
  }
  const IoResult r = p->WaitForInput(INFINITE_WAIT, l.StopEvent);
  if (r == IoResult::Stopped) {
    Sleep(1);
    return;
  }
  if (r != IoResult::Done) {
    // A line error or a hang-up: start again from an empty buffer, and do
    // not spin while the line stays down.
    p->Purge(true, false);
    l.RxCount = 0;
    Sleep(20);
    return;
  }
  uint8_t asked = kRxParkAsked;
  if (g_rxPark.compare_exchange_strong(asked, kRxParked)) {
    // The bytes are the owed poll's reply: the transmit thread takes them,
    // and the replies after it, until it hands the port back.
    WaitForEvents({&RxResume(), l.StopEvent}, INFINITE_WAIT);
    return;
  }
  TakeWaitingBytes(*p);
}

void SerialParseFrame() {
  Vc1LinkState& l = L();
  const uint16_t n = l.RxCount;
  const uint8_t* b = l.RxBuffer;
  if (n < 4 || n != b[0]) return;  // keep collecting
  const uint8_t command = b[1];
  if (l.RxDiscard.load()) {
    // A late reply of a retried or missed exchange.
    l.FramesDiscarded.fetch_add(1);
    _VC1.Replies.Dropped.fetch_add(1);
    l.RxCount = 0;
    return;
  }
  if (Crc16Modbus(b, n) == 0 && command < 40 && l.LinkMode.load() == 1 &&
      !Vc1ReplyAnswers(l.RequestOut.load(), command)) {
    // Not the answer to the frame out: a late reply of an earlier request,
    // or one nobody asked for. It reaches no handler and releases no one.
    _VC1.Replies.Unexpected.fetch_add(1);
    l.RxCount = 0;
    return;
  }
  if (Crc16Modbus(b, n) == 0 && command < 40) {
    Vc1UpdateReplyLength(n);
    // A connect frame of 6 bytes or less is our own (an echo), not an identity.
    if (!(command == CMD_CONNECT && n <= 6)) {
      const Vc1ReplyHandler h = Vc1ReplyTable[command];
      const bool accepted = h ? h(b, n) : true;
      if (accepted) {
        if (l.RetryPending.exchange(0)) l.RxDiscard.store(1);
        if (l.ReplySemaphore) l.ReplySemaphore->Release();
      } else {
        l.FramesRejected.fetch_add(1);
      }
    }
  } else {
    l.FramesRejected.fetch_add(1);
  }
  l.RxCount = 0;
}

// ================================================================== builders
bool Vc1Gate() {
  return Test0(VC1_LF0_COMPATIBLE) && (L().StatusFlags.load() & VC1_ST_BOOT_LOADER) == 0 && L().LinkMode.load() == 1;
}

void Vc1Poll() {
  if (!Test0(VC1_LF0_LINKED)) return;
  SerialEnqueue(SerialNewRequest(CMD_POLL, 0), false, 0);
}

void Vc1TerminalSend(uint8_t key) {
  if (!Test0(VC1_LF0_LINKED)) return;
  SerialRequest* r = SerialNewRequest(CMD_TERMINAL, 1);
  if (!r) return;
  r->frame[2] = key;
  SerialEnqueue(r, false, 0);
}

void Vc1ReadBlock(uint16_t offset, uint16_t& count) {
  if (!Vc1Gate()) return;
  if (count > kVc1ReadChunkMax) count = kVc1ReadChunkMax;
  if (count == 0) return;
  SerialRequest* r = SerialNewRequest(CMD_READ_BLOCK, 3);
  if (!r) return;
  r->frame[2] = static_cast<uint8_t>(offset >> 8);
  r->frame[3] = static_cast<uint8_t>(offset & 0xFF);
  r->frame[4] = static_cast<uint8_t>(count);
  SerialEnqueue(r, false, 0);
}

namespace {
// A variable written by its image bytes: one CMD_WRITE_BLOCK chunk (flags
// 2, the last) with each value turned to the drive's byte order (a text
// byte by byte). It leaves the transfer descriptor alone (its
// acknowledgement is its own), so edits made one after the other, or
// during a data file's transfer, all go out.
void WriteImageRange(uint32_t offset, uint32_t length) {
  if (length == 0 || length > 245 || offset + length > kVc1ImageSize16) return;
  SerialRequest* r = SerialNewRequest(CMD_WRITE_BLOCK, 4u + length);
  if (!r) return;
  r->variableWrite = true;
  r->frame[2] = static_cast<uint8_t>(offset >> 8);
  r->frame[3] = static_cast<uint8_t>(offset & 0xFF);
  r->frame[4] = static_cast<uint8_t>(length);
  r->frame[5] = 2;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(r->frame + 6, _VC1.DriveImage[0] + offset, length);
  }
  if (length == 2 || length == 4) std::reverse(r->frame + 6, r->frame + 6 + length);
  SerialEnqueue(r, false, 0);
}
}  // namespace

void Vc1WriteVar(const void* imageAddress, bool merge, bool store) {
  if (!Vc1Gate() || _VxCm.CurrentViewIndex != 0) return;
  if (Vc1Hooks().WriteRoute) {
    uint32_t offset = 0, length = 0;
    switch (Vc1Hooks().WriteRoute(imageAddress, offset, length)) {
      case DevWriteRoute::None: ComxShowNoAddressNotice(); return;
      case DevWriteRoute::ByOffset: WriteImageRange(offset, length); return;
      case DevWriteRoute::ByKey: break;
    }
  }
  if (!Vc1Hooks().BuildVarDescriptor) return;
  VarWriteDescriptor d;
  if (!Vc1Hooks().BuildVarDescriptor(imageAddress, d)) return;
  d.bytes[3] = store ? static_cast<uint8_t>(d.bytes[3] | 0x80) : static_cast<uint8_t>(d.bytes[3] & 0x7F);
  unsigned n = (d.bytes[3] & 0x40) ? 4u : ((d.bytes[3] >> 3) & 7u);
  if (n == 0 || n > 4) n = 4;
  uint32_t value = 0;
  for (unsigned i = 0; i < n; ++i) value |= static_cast<uint32_t>(d.bytes[4 + i]) << (8 * i);
  SerialRequest* r = SerialNewRequest(CMD_WRITE_VAR, 8);
  if (!r) return;
  const uint16_t index = d.key();
  r->frame[2] = static_cast<uint8_t>(index >> 8);
  r->frame[3] = static_cast<uint8_t>(index & 0xFF);
  r->frame[4] = d.sub();
  r->frame[5] = d.bytes[3];
  for (int i = 0; i < 4; ++i) r->frame[6 + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  if (store) {
    const uint8_t* base = _VC1.DriveImage[0];
    const uint8_t* a = static_cast<const uint8_t*>(imageAddress);
    if (a >= base && a + n <= base + kVc1ImageSize) {
      const std::size_t off = static_cast<std::size_t>(a - base);
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      std::memcpy(_VC1.DriveImage[2] + off, _VC1.DriveImage[0] + off, n);
    }
  }
  SerialEnqueue(r, merge, 0);
}

void Vc1SendVar(const void* imageAddress) {
  Vc1WriteVar(imageAddress, true, (Settings.Vc1Options & OPT_AUTOSAVE) != 0);
}

void Vc1SendVarNoSave(const void* imageAddress) { Vc1WriteVar(imageAddress, true, false); }

void Vc1ReadAlarmLog() {
  if (!Vc1Gate()) return;
  SerialEnqueue(SerialNewRequest(CMD_READ_ALARM_LOG, 0), false, 0);
}

namespace {
// One chunk of a transfer from its current offset up to `end`: at most
// `maxChunk` bytes, flags 2 on the last chunk and 1 before, plus
// `extraFlags`; the frame carries the address (the current offset, or the
// transfer's target address), the length, the flags and the bytes. Broken
// bounds mark the transfer failed and send nothing.
void SendTransferChunk(Vc1TransferDescriptor& d, uint8_t command, uint16_t end, uint16_t maxChunk, uint8_t extraFlags,
                       bool toTargetAddress) {
  const uint16_t cur = d.CurrentOffset.load();
  if (end < cur || !d.Data || static_cast<uint32_t>(end) > d.DataSize) {
    d.Failed.store(1);
    return;
  }
  const uint16_t remaining = static_cast<uint16_t>(end - cur);
  const bool last = remaining <= maxChunk;
  const uint16_t chunk = last ? remaining : maxChunk;
  const uint8_t flags = static_cast<uint8_t>((last ? 2 : 1) + extraFlags);
  SerialRequest* r = SerialNewRequest(command, 4u + chunk);
  if (!r) return;
  d.ChunkLength.store(chunk);
  const uint16_t address = toTargetAddress ? d.TargetAddress.load() : cur;
  r->frame[2] = static_cast<uint8_t>(address >> 8);
  r->frame[3] = static_cast<uint8_t>(address & 0xFF);
  r->frame[4] = static_cast<uint8_t>(chunk);
  r->frame[5] = flags;
  std::memcpy(r->frame + 6, d.Data + cur, chunk);
  SerialEnqueue(r, false, 0);
}
}  // namespace

void Vc1WriteBlockChunk(Vc1TransferDescriptor& d, uint8_t mode) {
  if (!Vc1Gate()) return;
  SendTransferChunk(d, CMD_WRITE_BLOCK, d.EndOffset.load(), 245, mode == 3 ? 8 : 0, false);
}

bool Vc1StartBlockWrite(const uint8_t* data, uint32_t dataSize, uint16_t start, uint16_t length, uint8_t mode) {
  if (!Vc1Gate() || !data || length == 0) return false;
  if (static_cast<uint32_t>(start) + length > dataSize || static_cast<uint32_t>(start) + length > 0xFFFF) return false;
  Vc1TransferDescriptor& d = L().Transfer;
  d.Data = data;
  d.DataSize = dataSize;
  d.StartOffset.store(start);
  d.CurrentOffset.store(start);
  d.EndOffset.store(static_cast<uint16_t>(start + length));
  d.TotalLength.store(length);
  d.ChunkLength.store(0);
  d.Done.store(0);
  d.Failed.store(0);
  L().ChunkSent.store(0);
  Vc1WriteBlockChunk(d, mode);
  return d.Failed.load() == 0;
}

void Vc1SendData(const uint8_t* data, std::size_t length) {
  if (!Vc1Gate() || (!data && length)) return;
  SerialRequest* r = SerialNewRequest(CMD_SEND_DATA, length);
  if (!r) return;
  if (length) std::memcpy(r->frame + 2, data, length);
  SerialEnqueue(r, false, 0);
}

void Vc1RequestBlock(uint8_t code) {
  if (!Vc1Gate()) return;
  SerialRequest* r = SerialNewRequest(CMD_REQ_BLOCK, 1);
  if (!r) return;
  r->frame[2] = code;
  SerialEnqueue(r, false, 0);
}

void Vc1SetProc(uint8_t code, uint8_t value) {
  if (!Vc1Gate()) return;
  SerialRequest* r = SerialNewRequest(CMD_SET_PROC, 2);
  if (!r) return;
  r->frame[2] = code;
  r->frame[3] = value;
  SerialEnqueue(r, false, 0);
}

void Vc1ScopeRead(uint16_t position) {
  if (!Vc1Gate()) return;
  uint8_t sub = 0;
  uint16_t value = 0;
  const bool gen = _OscxVar.GenOnScopeData != 0 && Vc1WaveGenChange(sub, value);
  SerialRequest* r = SerialNewRequest(CMD_SCOPE_DATA, gen ? 5 : 2);
  if (!r) return;
  const uint16_t pos = _OscxVar.DriveReadPos.load();
  r->frame[2] = static_cast<uint8_t>(pos >> 8);
  r->frame[3] = static_cast<uint8_t>(pos & 0xFF);
  if (gen) {
    r->frame[4] = sub;
    r->frame[5] = static_cast<uint8_t>(value >> 8);
    r->frame[6] = static_cast<uint8_t>(value & 0xFF);
  }
  SerialEnqueue(r, false, position);
}

void Vc1ScopeToggle() {
  if (!Vc1Gate()) return;
  SerialRequest* r = SerialNewRequest(CMD_SCOPE_START, 6);
  if (!r) return;
  for (int k = 0; k < 4; ++k) r->frame[2 + k] = Vc1Hooks().ChannelSignalCode ? Vc1Hooks().ChannelSignalCode(k) : 0;
  const uint16_t tb = _OscxVar.TimeBaseCode;
  r->frame[6] = static_cast<uint8_t>(tb >> 8);
  r->frame[7] = static_cast<uint8_t>(tb & 0xFF);
  SerialEnqueue(r, false, 0);
}

void Vc1WaveGen(uint8_t subType) {
  if (!Vc1Gate() || _OscxVar.CaptureRunning.load() != 0 || subType > 5) return;
  uint8_t* last = _OscxVar.Vc1GenLastSent;
  const uint8_t enable = _OscxVar.WaveGenEnabled ? 1 : 0;
  const uint8_t byteSetting = Settings.GenWaveform;
  const uint16_t words[3] = {Settings.GenSpeedAmplitude, Settings.GenCurrentAmplitude, Settings.GenPeriod};
  SerialRequest* r = SerialNewRequest(CMD_WAVEGEN, subType == 0 ? 9 : 3);
  if (!r) return;
  if (subType == 0) {
    r->frame[2] = 0;
    r->frame[3] = enable;
    r->frame[4] = byteSetting;
    for (int i = 0; i < 3; ++i) {
      r->frame[5 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
      r->frame[6 + 2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    }
    last[0] = enable;
    last[1] = byteSetting;
    std::memcpy(last + 2, words, 6);
  } else {
    uint16_t value;
    switch (subType) {
      case 1: value = enable; last[0] = enable; break;
      case 2: value = byteSetting; last[1] = byteSetting; break;
      default:
        value = words[subType - 3];
        std::memcpy(last + 2 + 2 * (subType - 3), &value, 2);
        break;
    }
    r->frame[2] = subType;
    r->frame[3] = static_cast<uint8_t>(value >> 8);
    r->frame[4] = static_cast<uint8_t>(value & 0xFF);
  }
  SerialEnqueue(r, false, 0);
}

void Vc1WriteDataChunk(Vc1TransferDescriptor& d, bool flag) {
  if (!Vc1Gate()) return;
  SendTransferChunk(d, CMD_WRITE_DATA, d.TotalLength.load(), 240, flag ? 4 : 0, true);
}

namespace {
// Items of the list read by image offset and their plan; under
// _VC1.ImageLock.
RangePoll g_listRange;
RangePlan g_listPlan;
ListPlans g_listPlans;
}  // namespace

void Vc1ForgetLostRangeBlocks() {
  if (SerialIsQueued(CMD_READ_BLOCK) || L().RequestOut.load() == CMD_READ_BLOCK) return;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  g_listRange.Clear();
}

bool Vc1TakeRangeBlock(const uint8_t* data, uint16_t count) {
  uint16_t offset = 0;
  uint8_t out = 0;
  if (!Vc1ReadBlockOut(offset, out) || out != count) return false;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return TakeRangeBlock(g_listRange, offset, count, data);
}

void Vc1ForgetReadList() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  g_listRange.Clear();
  L().ReadListItems = nullptr;
  L().ReadListCount = 0;
  L().ReadListHeader = 0;
  L().ReadListPending.store(0);
}

void Vc1ForgetReadsOf(const WatchItem* items, uint16_t count) {
  if (!items || count == 0) return;
  bool ours;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    auto inside = [&](const WatchItem* p) { return p && p >= items && p < items + count; };
    ours = inside(L().ReadListItems) || inside(g_listRange.items);
  }
  if (ours) Vc1ForgetReadList();
}

bool Vc1ReadListOutstanding() {
  if (L().ReadListPending.load()) return true;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return g_listRange.Outstanding();
}

uint8_t Vc1ReadListSelector() {
  uint16_t variant;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(&variant, _VC1.DriveImage[0] + 110, 2);
  }
  if (variant == 0 || variant == 1) return 1;
  if (variant == 2) return 2;
  return 0;
}

namespace {

// The plan of a list under the read-list selector: the index entries of the
// variables the drive knows by their index, and the targets and blocks of
// those read by image offset. Under _VC1.ImageLock.
void PlanVc1ReadList(ListPlan& plan, const WatchItem* items, uint16_t total, uint8_t selector) {
  const auto byOffset = [](const WatchItem& item, RangeTarget& t) {
    if (item.route != kWatchByOffset || !item.objectLength || item.imageOffset + item.objectLength > kVc1ImageSize16)
      return false;
    // A number arrives most significant byte first; its read-back cell
    // holds it in host order, as the image does (a register pair read by
    // its bytes is one 4-byte number). Texts stay as they come.
    const uint16_t size = static_cast<uint16_t>((item.attr & 0xFF) >> 5);
    const bool number = (size == 2 || size == 4) && (item.objectLength == 2 || item.objectLength == 4);
    t = {item.imageOffset, item.objectLength, item.readBack, number};
    return true;
  };
  if (const RangePlan::Kept* range = PlanRange(g_listPlan, items, total, kVc1ReadChunkMax, byOffset)) {
    plan.targets = range->targets;
    plan.blocks = range->blocks;
  }
  // Only items the drive knows by their index go into the list.
  uint16_t n = 0;
  for (uint16_t i = 0; i < total; ++i)
    if (items[i].route == kWatchByKey) ++n;
  if (n == 0) return;
  plan.keyed = n;
  plan.header = static_cast<uint8_t>((selector << 6) + (n & 63));
  plan.entries.resize(3u * n);
  uint8_t* p = plan.entries.data();
  for (uint16_t i = 0; i < total; ++i) {
    if (items[i].route != kWatchByKey) continue;
    p[0] = static_cast<uint8_t>(items[i].busKey >> 8);
    p[1] = static_cast<uint8_t>(items[i].busKey & 0xFF);
    p[2] = items[i].sub;
    p += 3;
  }
}

}  // namespace

bool Vc1ReadList(const WatchItem* items, uint16_t count) {
  if (!Vc1Gate() || !Test1(VC1_LF1_READ_LISTS)) return true;
  if (!items || count == 0) return true;
  if (L().ReadListPending.load()) return false;
  const uint16_t total = std::min<uint16_t>(count, kVc1ReadListMax);
  const uint8_t selector = Vc1ReadListSelector();
  // Kept by the thread from one poll to the next (no allocation a tick):
  // the plan's blocks and entries, taken out under the lock.
  thread_local std::vector<std::pair<uint16_t, uint16_t>> blocks;
  thread_local std::vector<uint8_t> entries;
  blocks.clear();
  entries.clear();
  uint8_t header = 0;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    if (g_listRange.Outstanding()) return false;
    const ListPlan& plan = PlanList(g_listPlans, items, total, selector,
                                    [&](ListPlan& p) { PlanVc1ReadList(p, items, total, selector); });
    if (StartPlannedPoll(g_listRange, plan)) blocks = plan.blocks;
    entries = plan.entries;
    header = static_cast<uint8_t>(plan.header);
  }
  for (const auto& [offset, length] : blocks) {
    uint16_t c = length;
    Vc1ReadBlock(offset, c);
  }
  if (entries.empty()) return true;
  SerialRequest* r = SerialNewRequest(CMD_READ_LIST, static_cast<uint32_t>(1u + entries.size()));
  if (!r) return true;
  r->frame[2] = header;
  std::memcpy(r->frame + 3, entries.data(), entries.size());
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    L().ReadListItems = items;
    L().ReadListCount = total;
    L().ReadListHeader = header;
    L().ReadListPending.store(1);
  }
  if (!EnqueueChecked(r, false, 0)) {
    // Not queued: no reply will come to clear it.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    L().ReadListItems = nullptr;
    L().ReadListCount = 0;
    L().ReadListPending.store(0);
  }
  return true;
}

ImageHandoff& Vc1ImageHandoff() {
  static ImageHandoff h(_VC1.ImageLock, &_VC1.DriveImage[0][0], kVc1ImageSize, 7);
  return h;
}

bool Vc1LinkIdle() {
  const Vc1LinkState& l = _VC1.Link;
  const uint8_t f0 = l.LinkFlags[0].load();
  // The main frame takes the read image over: it clears the image-read
  // flag and allows read lists instead. Either means the image is in.
  if (!(f0 & VC1_LF0_LINKED) || !(f0 & VC1_LF0_COMPATIBLE) ||
      !(l.LinkFlags[1].load() & (VC1_LF1_IMAGE_READ | VC1_LF1_READ_LISTS)))
    return false;
  if (l.LinkMode.load() != 1 || (l.StatusFlags.load() & VC1_ST_BOOT_LOADER)) return false;
  return l.QueueCount.load() == 0 && !_OscxVar.CaptureRunning.load() && l.ReadListPending.load() == 0;
}
