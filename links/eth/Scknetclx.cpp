/*
 * Broadcasts one request, gathers the drives' answers and turns them into the text of the
 * connection combo. A worker runs NetDiscoverDrives, which works on local data until the end, then
 * replaces the shared list in EthState() under NetStateLock() and reports through Finished.
 * Readers work on copies taken under that lock, so a discovery ending meanwhile can't change a
 * list in use. The combo functions reach the main frame only through NetHooks(), whose entries may
 * be empty.
 */
#include "links/eth/Scknetclx.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "core/Messaggi.h"
#include "core/PrcsVx.h"
#include "core/Settings.h"
#include "core/SortRecords.h"
#include "core/Utx.h"
#include "links/eth/Netcom.h"
#include "links/eth/SckNet.h"
#include "platform/io/Udp.h"
#include "platform/sys/Tick.h"

static_assert(sizeof(DriveListEntry) == kDriveListEntrySize);

namespace {

constexpr uint8_t kDiscoveryRequest[6] = {0x06, 0x00, 0x99, 0x77, 0xAA, 0x55};
constexpr uint8_t kReplyMark[4] = {0x55, 0xAA, 0x77, 0x99};
// A reply must hold the mark, the MAC and the address; the name is taken
// from what there is of bytes 16..27.
constexpr std::size_t kMinReply = 16;
// However many answers keep coming, a discovery ends after this long.
constexpr uint32_t kMaxDiscoveryMs = 5000;

// Start time of the latest-started discovery that has ended; it only grows.
std::atomic<uint64_t> g_lastFinishedStart{0};

// Raises the stored start time, then sets the flag, in that order, so whoever sees the flag also
// finds the time. With searches started at 1000 and 1200, the second ending first stores 1200; the
// first then fails seen < startedMs and leaves 1200 in place.
void Finished(uint64_t startedMs) {
  uint64_t seen = g_lastFinishedStart.load();
  while (seen < startedMs && !g_lastFinishedStart.compare_exchange_weak(seen, startedMs)) {
  }
  EthState().DiscoveryFinished.fetch_or(0x01);
}

// 8-bit text as wide characters, up to its first zero.
UnicodeString Widen(const char* p, std::size_t n) {
  UnicodeString w;
  // The step through unsigned char keeps bytes from 0x80 up at 0x80..0xFF; a signed char would be
  // sign-extended to a quite different character.
  for (std::size_t i = 0; i < n && p[i]; ++i) w += static_cast<wchar_t>(static_cast<unsigned char>(p[i]));
  return w;
}

const LangText4 kTxtSpecificIp = {{L"IP specifico", L"Specific IP", L"IP spécifique", L"具体IP"}};

}  // namespace

// Every way out passes through Finished, failures included, so a window waiting for this search is
// released. timeoutMs limits the silence before each answer, not the whole search.
int NetDiscoverDrives(uint32_t localAddress, uint32_t timeoutMs) {
  const uint64_t startedMs = MonotonicMs();
  EthLinkState& e = EthState();
  TUdpSocket s;
  int err = NetCreateUdpSocket(s);
  if (err) {
    Finished(startedMs);
    return err;
  }
  err = NetBindLocal(s, localAddress, 0);
  if (err) {
    s.Close();
    Finished(startedMs);
    return err;
  }
  if (!s.SendTo(NetConfig().BroadcastAddress.load(), NetConfig().DiscoveryPort.load(), kDiscoveryRequest,
                sizeof kDiscoveryRequest)) {
    // A failed send with no system error gives -1, since 0 would read as success.
    err = s.LastError() ? s.LastError() : -1;
    e.DiscoveredCount.store(0);
    s.Close();
    Finished(startedMs);
    return err;
  }

  std::vector<DriveListEntry> found;
  uint8_t buf[2048];
  const uint64_t start = MonotonicMs();
  // The limit is checked between receives only, so the last wait may run past it: with timeoutMs
  // 1000, a receive begun at 4999 ms can end near 5999.
  while (MonotonicMs() - start < kMaxDiscoveryMs) {
    std::size_t got = 0;
    UdpPeer from;
    std::memset(buf, 0, sizeof buf);
    const IoResult r = s.ReceiveFrom(buf, sizeof buf, got, from, timeoutMs);
    if (r == IoResult::Timeout || r == IoResult::Stopped) break;
    if (r == IoResult::Error) {
      Sleep(1);  // a queued network error: wait again
      continue;
    }
    if (got < kMinReply || std::memcmp(buf + 2, kReplyMark, 4) != 0) continue;
    // Answers beyond the cap are still read and dropped, until silence or the time limit ends the
    // loop.
    if (found.size() >= kMaxDiscoveredDrives) continue;
    // Zeroed first, so a short name is padded with zeros: a reply of 20 bytes fills 4 name bytes
    // and leaves the rest 0.
    DriveListEntry d{};
    std::memcpy(&d.Address, buf + 12, 4);
    std::memcpy(d.Mac, buf + 6, 6);
    if (got > 16) std::memcpy(d.Name, buf + 16, std::min<std::size_t>(got - 16, sizeof d.Name));
    found.push_back(d);
  }
  // Sorted before the lock is taken, which is then held for the copy alone.
  SortDiscoveredDrives(found.data(), static_cast<uint32_t>(found.size()));
  {
    std::lock_guard<std::mutex> lk(NetStateLock());
    std::copy(found.begin(), found.end(), e.DriveList);
    e.DiscoveredCount.store(static_cast<uint16_t>(found.size()));
  }
  s.Close();
  Finished(startedMs);
  return 0;
}

void NetDiscoveryCallback(PrcsVx*) {
  const uint32_t local = NetSelectedAdapter().Address;
  if (!local) {
    // Counts as a finished search although nothing was sent. The address is read again here
    // because the selection may have changed since NetStartDiscovery tested it.
    Finished(MonotonicMs());
    return;
  }
  NetDiscoverDrives(local, NetConfig().DiscoveryWaitMs.load());
}

// A slot outside 0..2 still starts a search; only the pointer isn't kept.
bool NetStartDiscovery(int slot) {
  if (NetSelectedAdapter().Address == 0) return false;
  auto* p = new PrcsVx(false, TThreadPriority::tpNormal, &NetDiscoveryCallback);
  // Kept as the starting places keep them; never read (the worker frees
  // itself).
  if (slot >= 0 && slot < 3) _VxCm._DrvAfeCm._Comx.DiscoveryThreads[slot] = p;
  return true;
}

uint64_t NetLastFinishedDiscoveryStart() { return g_lastFinishedStart.load(); }

bool NetWaitDiscoveries(uint32_t ms) { return PrcsVx::WaitIdle(ms); }

// Clearing and testing are one atomic step, so a flag set in between isn't lost. Two searches
// ending before the call give a single true.
bool NetTakeDiscoveryFinished() { return (EthState().DiscoveryFinished.fetch_and(0xFE) & 0x01) != 0; }

std::vector<DriveListEntry> NetDiscoveredDrives() {
  std::lock_guard<std::mutex> lk(NetStateLock());
  const EthLinkState& e = EthState();
  const uint16_t n = std::min<uint16_t>(e.DiscoveredCount.load(), kMaxDiscoveredDrives);
  return std::vector<DriveListEntry>(e.DriveList, e.DriveList + n);
}

void NetClearDiscoveredDrives() {
  std::lock_guard<std::mutex> lk(NetStateLock());
  // Only the count is reset; the old entries stay in memory but readers go by the count.
  EthState().DiscoveredCount.store(0);
}

bool NetRenameDiscoveredDrive(int index, const char* name12) {
  std::lock_guard<std::mutex> lk(NetStateLock());
  EthLinkState& e = EthState();
  const int n = std::min<int>(e.DiscoveredCount.load(), kMaxDiscoveredDrives);
  if (!name12 || index < 0 || index >= n) return false;
  // Copies the whole field without stopping at a zero, so name12 must point to that many readable
  // bytes, padding included.
  std::memcpy(e.DriveList[index].Name, name12, sizeof e.DriveList[index].Name);
  return true;
}

// items gets at least one entry in each mode, so the returned index is valid for it.
int NetDriveComboItems(int currentIndex, std::vector<UnicodeString>& items) {
  items.clear();
  if (NetFixedIpMode()) {
    char ip[20] = {};
    FormatIpAddress(IpFromHostOrder(Settings.EthDriveIp), ip, sizeof ip);
    items.push_back(UnicodeString(Tx(kTxtSpecificIp)) + L"[" + Widen(ip, sizeof ip) + L"]");
    return 0;
  }
  const std::vector<DriveListEntry> drives = NetDiscoveredDrives();
  if (drives.empty()) {
    items.push_back(L"- - - - -");
    return 0;
  }
  for (std::size_t i = 0; i < drives.size(); ++i) {
    wchar_t num[8];
    std::swprintf(num, 8, L"%02u-", static_cast<unsigned>(i + 1));
    const UnicodeString name = Widen(drives[i].Name, sizeof drives[i].Name);
    UnicodeString item = UnicodeString(num) + name;
    // Drives of the same name are told apart by the last three bytes of
    // their MAC address (the part a maker numbers its units by).
    bool twin = false;
    // Compares the widened names, so bytes after the first zero don't make two equal names differ.
    for (std::size_t k = 0; k < drives.size() && !twin; ++k)
      twin = k != i && Widen(drives[k].Name, sizeof drives[k].Name) == name;
    if (twin) {
      wchar_t mac[16];
      std::swprintf(mac, 16, L" [%02X:%02X:%02X]", drives[i].Mac[3], drives[i].Mac[4], drives[i].Mac[5]);
      item += mac;
    }
    items.push_back(item);
  }
  // The choice is kept by position, not by drive: index 2 of five stays 2, but with two drives
  // left it falls back to 0.
  return currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < drives.size() ? currentIndex : 0;
}

void NetFillDriveCombo() {
  const NetUiHooks& h = NetHooks();
  if (!h.fillDriveCombo) return;
  std::vector<UnicodeString> items;
  // Without a hook for the current index the first item is selected.
  const int current = h.driveComboIndex ? h.driveComboIndex() : 0;
  const int sel = NetDriveComboItems(current, items);
  h.fillDriveCombo(items, sel);
}

bool NetDriveComboEnabled() { return NetHooks().driveComboEnabled ? NetHooks().driveComboEnabled() : true; }

void NetRetextDriveCombo() {
  if (NetFixedIpMode()) NetFillDriveCombo();
}

void NetRefreshDriveCombo() {
  // While a drive is connected (the frame's list locked) its entry keeps
  // its place, also when a search missed it or a page cleared the list.
  if (NetDriveComboEnabled()) NetFillDriveCombo();
}
