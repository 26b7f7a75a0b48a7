// The PC's network adapters for the Ethernet link: one AdapterRecord per
// IPv4 address (127.0.0.1 left out, other loopback addresses kept), the
// selected adapter remembered in the settings by MAC and address, and the
// watcher SckNetIf that rebuilds the list on every address change.
//
// The list is owned here and replaced whole; readers take a copy
// (NetAdapterList) under NetStateLock(). The selected AdapterEntry (the
// address the discovery binds to and the claim sends) lives in EthState()
// under the same lock.
//
// The watcher selects the same adapter again after a change and raises
// ETH_ADAPTERS_CHANGED; the main frame's timer (NetAdapterChanged) then
// stores a changed choice in the settings and refreshes the windows, so
// the settings file is only ever written by the user-interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Globvar.h"
#include "platform/io/Adapters.h"

// Where the adapters come from: the system (NetEnumAdapters) unless a test
// installs its own; an empty function restores the system.
void NetSetAdapterSource(std::function<std::vector<NetAdapter>()> source);

// Rebuilds the list; 1 when it changed, 0 otherwise.
int NetRefreshAdapterList();
// The number of IPv4 addresses other than 127.0.0.1.
uint16_t NetCountIpv4Addresses(const std::vector<NetAdapter>& adapters);
std::vector<AdapterRecord> NetAdapterList();
uint16_t NetAdapterCount();
// Index of the record to select for the adapter of the settings: the first
// with its MAC and its address, else the first with its MAC, else 0.
int NetFindSavedAdapter();
// Copies the entry of record `index` into the selected entry and out;
// with `remember`, a choice that differs from the settings is stored there
// and the settings file written. An index outside the list selects an
// all-zero entry.
void NetSelectAdapter(int index, AdapterEntry& out, bool remember = true);
// Rebuild, then select the saved adapter (or zero the selection).
void NetRefreshAdapters();
void NetFreeAdapters();
// The main frame's 20 ms timer: acts on ETH_ADAPTERS_CHANGED.
void NetAdapterChanged();

// The watcher thread (idle priority).
void NetWatcherStart();
void NetWatcherStop();
bool NetWatcherRunning();
// Wakes the watcher as an address change would (tests; a manual refresh).
void NetWatcherPoke();
