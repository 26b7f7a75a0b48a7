// Drive discovery of the Ethernet link: a broadcast of 06 00 99 77 AA 55 to
// the discovery port, answered by every drive with its MAC address, IPv4
// address and name (reply marked 55 AA 77 99 at bytes 2..5). The answers
// make the list of discovered drives (at most 100, sorted by MAC address
// with SortDiscoveredDrives of core/SortRecords.h),
// from which the user picks the drive to connect to.
//
// A discovery runs on a PrcsVx worker with a socket of its own, bound to
// the selected PC adapter; several may overlap. Each collects its answers
// on its own and publishes the sorted list and its count at the end under
// NetStateLock(), then sets the discovery-finished flag; the windows take
// a copy (NetDiscoveredDrives) when they see the flag.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Globvar.h"
#include "platform/sys/Str.h"

class PrcsVx;

// Runs one discovery from a new socket bound to localAddress (network
// order). 0, or the system error number; the list stays as it was after a
// socket or bind failure, becomes empty after a failed send. Always sets
// the discovery-finished flag.
int NetDiscoverDrives(uint32_t localAddress, uint32_t timeoutMs);
// The PrcsVx job: NetDiscoverDrives from the selected adapter's address.
void NetDiscoveryCallback(PrcsVx* self);
// Starts NetDiscoveryCallback on a new PrcsVx at normal priority when the
// selected adapter has an address; `slot` 0..2 names the starting place
// (main frame, Ethernet page, after a disconnect). False when none started.
bool NetStartDiscovery(int slot);
// The MonotonicMs() at which the latest-started of the finished
// discoveries began (0 before the first): a search started at t has its
// answer once this is t or later.
uint64_t NetLastFinishedDiscoveryStart();
// Waits until no discovery worker exists (shutdown, tests).
bool NetWaitDiscoveries(uint32_t ms);

// Test and clear the discovery-finished flag.
bool NetTakeDiscoveryFinished();
// The discovered drives (a copy).
std::vector<DriveListEntry> NetDiscoveredDrives();
// Empties the list (count 0).
void NetClearDiscoveredDrives();
// Gives discovered drive `index` a new name (12 bytes, as the drive keeps
// it), after the user saved the drive's name; false when the list has no
// such entry.
bool NetRenameDiscoveredDrive(int index, const char* name12);

// The items of the main frame's connection combo and the one to select:
// "IP specifico[192.168.1.10]" in the fixed-IP mode, "01-name" ... for the
// discovered drives (the remembered index kept when it is still valid;
// drives sharing a name get the last three bytes of their MAC after it,
// "01-TWIN [4D:00:01]"), or "- - - - -" with none.
int NetDriveComboItems(int currentIndex, std::vector<UnicodeString>& items);
// Fills the combo through the main frame's hook.
void NetFillDriveCombo();
// The frame's drive list takes a choice (no drive connected; true with no
// frame).
bool NetDriveComboEnabled();
// A search's end: refills the frame's list unless it is locked.
void NetRefreshDriveCombo();
// A language switch: the list in the new language, its choice kept. Only
// the fixed-IP item has words; it is refilled also while a drive is
// connected (its one item stays the one chosen).
void NetRetextDriveCombo();
