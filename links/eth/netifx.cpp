/*
 * Keeps the list of adapter records and the selected one in step with the system.
 * NetRefreshAdapterList reads the adapters and swaps the list in only if it differs;
 * NetFindSavedAdapter then maps the settings to an index, which NetSelectAdapter turns into the
 * selected entry. The watcher thread runs these three without touching the settings and raises a
 * flag, on which NetAdapterChanged finishes the work. Separate locks guard the source, the list
 * and the watcher object, and the functions here hold one at a time.
 */
#include "links/eth/netifx.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/Settings.h"
#include "links/eth/Netcom.h"
#include "platform/io/Udp.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Tick.h"

namespace {

std::mutex g_sourceLock;
std::function<std::vector<NetAdapter>()> g_source;
// Replaced whole under NetStateLock().
std::vector<AdapterRecord> g_adapters;

std::vector<NetAdapter> ReadAdapters() {
  std::function<std::vector<NetAdapter>()> src;
  {
    std::lock_guard<std::mutex> lk(g_sourceLock);
    // Copied under the lock but called outside it, so a slow source doesn't block
    // NetSetAdapterSource.
    src = g_source;
  }
  return src ? src() : NetEnumAdapters();
}

// Used for both counting and building, so the two agree on what is left out.
bool Listed(const NetAdapter& a) { return a.address != 0 && a.address != IpLoopback(); }

AdapterRecord MakeRecord(const NetAdapter& a) {
  // Zeroed first: NetRefreshAdapterList compares records byte by byte, and leftovers behind a
  // short name would look like a change.
  AdapterRecord r{};
  r.InterfaceIndex = a.index;
  const std::size_t n = std::min<std::size_t>(a.name.size(), sizeof r.AdapterName);
  std::memcpy(r.AdapterName, a.name.data(), n);
  // The system gives one name; it serves as description and friendly name.
  for (std::size_t i = 0; i < n && i < 150; ++i) {
    r.Description[i] = static_cast<unsigned char>(a.name[i]);
    r.FriendlyName[i] = static_cast<unsigned char>(a.name[i]);
  }
  AdapterEntry& e = r.Entry;
  e.Address = a.address;
  e.Mask = NetMaskFromPrefix(a.prefixLength);
  e.Gateway = a.gateway;
  e.DnsServer = a.dnsServer;
  e.DhcpServer = a.dhcpServer;
  e.Flags = a.flags;
  std::memcpy(e.Mac, a.mac, 6);
  return r;
}

// ---------------------------------------------------------------- watcher
class SckNetIf : public TThread {
 public:
  SckNetIf() : TThread(true) {}
  TEvent Wake{false, false};

 protected:
  void Execute() override {
    TNetChangeNotifier notifier;
    notifier.Open();  // without it only the wake event ends a wait
    while (!Terminated()) {
      const IoResult r = notifier.Wait(INFINITE_WAIT, &Wake);
      // Tested again after the wait, since NetWatcherStop ends the wait through Wake; without it a
      // stopping thread would rebuild the list once more.
      if (Terminated()) break;
      if (r == IoResult::Error) {
        // The pause keeps a notifier that fails again and again from spinning the thread.
        Sleep(100);
        continue;
      }
      if (NetRefreshAdapterList()) {
        AdapterEntry e;
        // Selected before the flag is raised, because NetAdapterChanged reads the selected index
        // once it sees the flag. With an empty list the index found is 0, which lies outside it
        // and so zeroes the selection.
        NetSelectAdapter(NetFindSavedAdapter(), e, false);
        EthState().EthFlags.fetch_or(ETH_ADAPTERS_CHANGED);
      }
    }
  }
};

std::mutex g_watcherLock;
std::unique_ptr<SckNetIf> g_watcher;

}  // namespace

void NetSetAdapterSource(std::function<std::vector<NetAdapter>()> source) {
  std::lock_guard<std::mutex> lk(g_sourceLock);
  g_source = std::move(source);
}

uint16_t NetCountIpv4Addresses(const std::vector<NetAdapter>& adapters) {
  return static_cast<uint16_t>(std::count_if(adapters.begin(), adapters.end(), Listed));
}

int NetRefreshAdapterList() {
  // Read before the lock is taken, so readers of the list don't wait for the system.
  const std::vector<NetAdapter> src = ReadAdapters();
  std::vector<AdapterRecord> list;
  list.reserve(NetCountIpv4Addresses(src));
  for (const NetAdapter& a : src) {
    // The cap keeps the size within the 16-bit AdapterCount.
    if (Listed(a) && list.size() < 0xFFFF) list.push_back(MakeRecord(a));
  }
  std::lock_guard<std::mutex> lk(NetStateLock());
  // Equal sizes come first, as they bound the memcmp; empty lists skip it because their data
  // pointers may be null. The order of records counts too, so the same adapters in another order
  // are a change.
  if (list.size() == g_adapters.size() &&
      (list.empty() || std::memcmp(list.data(), g_adapters.data(), list.size() * sizeof(AdapterRecord)) == 0))
    return 0;
  g_adapters = std::move(list);
  EthState().AdapterCount.store(static_cast<uint16_t>(g_adapters.size()));
  return 1;
}

std::vector<AdapterRecord> NetAdapterList() {
  std::lock_guard<std::mutex> lk(NetStateLock());
  return g_adapters;
}

uint16_t NetAdapterCount() { return EthState().AdapterCount.load(); }

int NetFindSavedAdapter() {
  std::lock_guard<std::mutex> lk(NetStateLock());
  const std::size_t n = g_adapters.size();
  std::size_t i = 0;
  while (i < n && std::memcmp(g_adapters[i].Entry.Mac, Settings.EthAdapterMac, 6) != 0) ++i;
  if (i == n) return 0;
  for (std::size_t k = i; k < n && std::memcmp(g_adapters[k].Entry.Mac, Settings.EthAdapterMac, 6) == 0; ++k) {
    if (g_adapters[k].Entry.Address == Settings.EthAdapterIp) return static_cast<int>(k);
  }
  return static_cast<int>(i);
}

void NetSelectAdapter(int index, AdapterEntry& out, bool remember) {
  bool save = false;
  {
    // The saved adapter fields are read by the watcher under this lock too.
    std::lock_guard<std::mutex> lk(NetStateLock());
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < g_adapters.size();
    out = valid ? g_adapters[static_cast<std::size_t>(index)].Entry : AdapterEntry{};
    EthState().SelectedAdapter = out;
    EthState().SelectedAdapterIndex.store(static_cast<int16_t>(valid ? index : -1));
    if (remember && valid &&
        (std::memcmp(out.Mac, Settings.EthAdapterMac, 6) != 0 || out.Address != Settings.EthAdapterIp)) {
      std::memcpy(Settings.EthAdapterMac, out.Mac, 6);
      Settings.EthAdapterIp = out.Address;
      save = true;
    }
  }
  // Saved after the lock is released, so the file write doesn't hold up the watcher or the
  // readers.
  if (save) SaveSettings();
}

// Remembers the choice by default and so may write the settings; the watcher therefore makes its
// own calls with remember off.
void NetRefreshAdapters() {
  NetRefreshAdapterList();
  AdapterEntry e;
  if (NetAdapterCount() > 0) {
    NetSelectAdapter(NetFindSavedAdapter(), e);
  } else {
    NetSelectAdapter(-1, e);
  }
}

// The selected entry and its index are left as they were.
void NetFreeAdapters() {
  std::lock_guard<std::mutex> lk(NetStateLock());
  g_adapters.clear();
  g_adapters.shrink_to_fit();
  EthState().AdapterCount.store(0);
}

void NetAdapterChanged() {
  EthLinkState& e = EthState();
  if (!(e.EthFlags.load() & ETH_ADAPTERS_CHANGED)) return;
  // Cleared before the work, so a change the watcher reports meanwhile is handled on the next tick
  // instead of being lost.
  e.EthFlags.fetch_and(static_cast<uint8_t>(~ETH_ADAPTERS_CHANGED));
  // The watcher selected the adapter again; a new choice is remembered here,
  // on the user-interface thread.
  const int16_t sel = e.SelectedAdapterIndex.load();
  // With nothing selected the settings keep the old adapter, which is found again when it returns.
  if (sel >= 0) {
    AdapterEntry entry;
    NetSelectAdapter(sel, entry, true);
  }
  if (NetHooks().adaptersChanged) NetHooks().adaptersChanged(NetFindSavedAdapter());
  if (NetHooks().repaintStatusBars) NetHooks().repaintStatusBars();
}

void NetWatcherStart() {
  std::lock_guard<std::mutex> lk(g_watcherLock);
  if (g_watcher) return;
  g_watcher = std::make_unique<SckNetIf>();
  // The thread is created suspended, so its priority is set before it runs.
  g_watcher->Priority = TThreadPriority::tpIdle;
  g_watcher->Start();
}

void NetWatcherStop() {
  std::unique_ptr<SckNetIf> w;
  {
    std::lock_guard<std::mutex> lk(g_watcherLock);
    // Taken out under the lock but waited for outside it, so a poke or a start in the meantime
    // isn't blocked until the thread ends.
    w = std::move(g_watcher);
  }
  if (!w) return;
  // Terminate comes before the wake: woken first, the thread could see no stop request and go back
  // to an endless wait.
  w->Terminate();
  w->Wake.Set();
  w->WaitFor();
}

bool NetWatcherRunning() {
  std::lock_guard<std::mutex> lk(g_watcherLock);
  return g_watcher != nullptr;
}

void NetWatcherPoke() {
  std::lock_guard<std::mutex> lk(g_watcherLock);
  if (g_watcher) g_watcher->Wake.Set();
}
