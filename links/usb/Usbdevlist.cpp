/*
 * Keeps a linked list of the USB drives and boot-mode devices found on the bus, shows it in one or
 * two combo boxes and remembers the selected device. A throttled refresh looks at the bus, queries
 * new devices for their identity, drops the ones that are gone and refills the combos when
 * something changed. Nodes stay inside the list: callers get copies with Next cleared. One
 * semaphore guards nodes and selection. It is not re-entrant, so a function that holds it must not
 * call another one that takes it, and work is skipped when it cannot be had.
 */
#include "links/usb/Usbdevlist.h"

#include <cctype>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/usbcom.h"
#include "platform/io/Usb.h"
#include "platform/sys/NonCopyable.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

constexpr uint32_t kLockWaitMs = 20;
// Counts the first wait too: 3 waits of 20 ms, so a caller is held up for about 60 ms at most
// before it gives up.
constexpr int kLockTries = 3;
constexpr uint32_t kRefreshMs = 401;

// Takes the list lock the way the shared lists do; owns nothing when the
// lock does not exist or all waits failed.
class ListLock : NonCopyable {
 public:
  ListLock() {
    TSemaphore* s = UsbDevices().Lock;
    if (s && s->Wait(kLockWaitMs)) {
      sem_ = s;
    } else if (s) {
      for (int i = 1; i < kLockTries && !sem_; ++i) {
        if (s->Wait(kLockWaitMs)) sem_ = s;
      }
    }
  }
  ~ListLock() {
    if (sem_) sem_->Release();
  }
  explicit operator bool() const { return sem_ != nullptr; }

 private:
  TSemaphore* sem_ = nullptr;
};

// An empty path matches nothing, not even another empty one, so a selection without a path never
// hits a node.
bool SamePath(const wchar_t* a, const wchar_t* b) { return a[0] && std::wcsncmp(a, b, 260) == 0; }

void SetPath(UsbDeviceRecord& r, const std::string& path) {
  std::memset(r.Path, 0, sizeof r.Path);
  // Stops at 259 characters; the cleared buffer then keeps its terminating zero.
  for (std::size_t i = 0; i < path.size() && i < 259; ++i) r.Path[i] = static_cast<unsigned char>(path[i]);
}

// Copies exactly 12 bytes and adds no terminator, so the source must hold 12 and readers go
// through UsbInfoName.
void SetName(UsbDeviceInfo& info, const char* name12) { std::memcpy(info.Name, name12, 12); }

// Index 0 is the head. A negative index (no combo, nothing chosen) or one past the end gives null.
// The caller must hold the list lock while it uses the node.
UsbDeviceRecord* NodeAt(int index) {
  if (index < 0) return nullptr;
  UsbDeviceRecord* n = UsbDevices().Head;
  for (int i = 0; n && i < index; ++i) n = n->Next;
  return n;
}

bool BootModeSelected() { return UsbDevices().BootModeSelected.load() != 0; }

std::wstring NameText(const UsbDeviceInfo& info) {
  std::wstring w;
  for (char c : UsbInfoName(info)) w.push_back(static_cast<unsigned char>(c));
  return w;
}

// Status word, identity and image name of the line that runs.
struct DriveReport {
  uint16_t statusWord = 0;
  DriveIdentity identity{};
  char imageName[12] = {};
};

DriveReport ReadDriveReport() {
  DriveReport r;
  const LinkLine& line = LinkLineInUse();
  // A line without a report function leaves the zeroed record: status 0, device code 0, empty
  // name.
  if (line.usbDriveReport) line.usbDriveReport(r.statusWord, r.identity, r.imageName);
  return r;
}

// The patterns never change: built once, not on every look.
const UnicodeString& DrivePattern() {
  static const UnicodeString pattern = UsbDrivePattern();
  return pattern;
}

const UnicodeString& BootPattern() {
  static const UnicodeString pattern = kUsbBootPattern;
  return pattern;
}

}  // namespace

UsbDeviceList& UsbDevices() { return _VxCm._DrvAfeCm._Comx.UsbDevices; }

// Returned by reference so that its owner can set it. It must be null again before that combo goes
// away, because each fill writes through it.
UsbCombo*& UsbFlashCombo() {
  static UsbCombo* combo = nullptr;
  return combo;
}

// Ends at the first zero or after all bytes of the field, since a name that fills it has no
// terminator.
std::string UsbInfoName(const UsbDeviceInfo& info) {
  std::size_t n = 0;
  while (n < sizeof info.Name && info.Name[n]) ++n;
  return std::string(info.Name, n);
}

// ---------------------------------------------------------------- life
void UsbListCreate() {
  UsbDeviceList& l = UsbDevices();
  if (!l.Lock) l.Lock = new TSemaphore(1, 1);
  // Drops the pointers without freeing nodes, so the list must be empty when this runs.
  l.Head = l.Tail = nullptr;
  l.Count.store(0);
}

void UsbListDestroy() {
  UsbDeviceList& l = UsbDevices();
  // Clearing takes and releases the lock itself, so it has to come before the lock is deleted.
  UsbListClear();
  delete l.Lock;
  l.Lock = nullptr;
}

void UsbListClear() {
  UsbDeviceList& l = UsbDevices();
  ListLock lock;
  if (!lock) return;
  UsbDeviceRecord* n = l.Head;
  while (n) {
    UsbDeviceRecord* next = n->Next;
    delete n;
    n = next;
  }
  l.Head = l.Tail = nullptr;
  l.Count.store(0);
}

// ---------------------------------------------------------------- the request
uint8_t UsbQueryDeviceInfo(UsbDeviceRecord& r) {
  if (!UsbWinUsbLoaded()) return 0;
  uint8_t keep = 1;
  // Access counts as refused until the control transfer succeeds; a failed open, claim or transfer
  // all end in the same state.
  r.Accessible = 0;
  TUsbDevice* d = UsbOpenFile(nullptr, r.Path);
  if (d) {
    if (d->ClaimInterface(0)) {
      UsbSetupPacket s;
      s.bmRequestType = kUsbInfoRequestType;
      s.bRequest = kUsbInfoRequest;
      s.wValue = 0;
      s.wIndex = 0;
      s.wLength = kUsbInfoLength;
      UsbDeviceInfo info{};
      uint32_t got = 0;
      int error = 0;
      if (UsbControlTransfer(d, s, &info, sizeof info, got, error, kUsbInfoTimeoutMs) == UsbXferResult::Done) {
        r.Info = info;
        r.Accessible = 1;
        if (r.Info.Status & 0x01) {
          SetName(r.Info, kUsbNameBoot);
          // A boot loader that reports exactly one access bit gives no access.
          const bool b1 = (r.Info.Status & 0x02) != 0;
          const bool b2 = (r.Info.Status & 0x04) != 0;
          // Status 0x03 or 0x05 has one of the two bits set and gives 0; 0x01 or 0x07 gives 1.
          keep = b1 != b2 ? 0 : 1;
        }
      }
    }
    UsbCloseFile(d);
  }
  if (!r.Accessible) SetName(r.Info, kUsbNameAccessOff);
  return keep;
}

// ---------------------------------------------------------------- enumeration
void UsbEnumDevices(const UnicodeString& pattern, UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  ListLock lock;
  if (!lock) return;
  const std::vector<UsbDeviceEntry> found = ::UsbEnumDevices();
  const UnicodeString& drive = DrivePattern();
  for (UsbDeviceRecord* n = l.Head; n; n = n->Next) n->Seen = 0;
  bool changed = false;
  // One buffer for every path of the look: a list that did not change
  // allocates nothing here.
  UnicodeString path;
  path.reserve(kUsbMaxPathChars);
  for (const UsbDeviceEntry& e : found) {
    if (e.path.size() > kUsbMaxPathChars) continue;
    path.clear();
    // Both the pattern search and the path comparison are case-sensitive, so paths are lowered
    // before either.
    for (char c : e.path) path.push_back(static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(c))));
    if (path.find(pattern) == UnicodeString::npos) continue;
    UsbDeviceRecord* node = l.Head;
    while (node && !SamePath(node->Path, path.c_str())) node = node->Next;
    if (node) {
      node->Seen = 1;
      // A listed device that refused access is asked again on each look, so it becomes usable once
      // its other user lets go. The keep result is ignored here: a node already listed stays.
      if (UsbWinUsbLoaded() && !BootModeSelected() && !node->Accessible) {
        const uint8_t before = node->Accessible;
        UsbQueryDeviceInfo(*node);
        if (node->Accessible != before) changed = true;
      }
      continue;
    }
    auto* r = new UsbDeviceRecord{};
    r->Seen = 1;
    SetPath(*r, WideToUtf8(path));
    uint8_t keep;
    if (path.find(drive) != UnicodeString::npos) {
      r->Flags = 0;
      keep = UsbQueryDeviceInfo(*r);
    } else {
      // Flag bit 0 marks a device that does not match the drive pattern. It is not queried and
      // counts as accessible.
      r->Flags = 0x01;
      r->Accessible = 1;
      keep = 1;
    }
    if (keep) {
      if (l.Tail)
        l.Tail->Next = r;
      else
        l.Head = r;
      l.Tail = r;
      l.Count.fetch_add(1);
      changed = true;
    } else {
      delete r;
    }
  }
  bool removed = false;
  UsbDeviceRecord* prev = nullptr;
  UsbDeviceRecord* n = l.Head;
  while (n) {
    UsbDeviceRecord* next = n->Next;
    if (!n->Seen) {
      if (prev)
        prev->Next = next;
      else
        l.Head = next;
      // When the last node goes, the tail must step back to prev (null for an emptied list), or
      // the next append would write into freed memory.
      if (l.Tail == n) l.Tail = prev;
      delete n;
      const uint16_t c = l.Count.load();
      l.Count.store(c ? static_cast<uint16_t>(c - 1) : 0);
      removed = true;
    } else {
      prev = n;
    }
    n = next;
  }
  // Bit 0 of ListFlags means the combo was filled since UsbListPrepare; while it is clear, one
  // fill happens even if the list did not change.
  if (removed || changed || !(l.ListFlags.load() & 0x01)) {
    l.ListFlags.fetch_or(0x01);
    UsbFillDeviceCombo(combo);
  }
}

void UsbRefreshDevices(UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  const uint32_t now = GetTickCount();
  // The unsigned difference survives the tick counter's wrap: now 100 and last 0xFFFFFF00 give
  // 356, still below 401, so the call returns.
  if (now - l.LastRefresh.load() < kRefreshMs) return;
  l.LastRefresh.store(now);
  if (BootModeSelected()) {
    UsbEnumDevices(BootPattern(), combo);
  } else if (UsbWinUsbLoaded()) {
    UsbEnumDevices(DrivePattern(), combo);
    if (LinkFlagTest(0, LF0_LINK_UP)) {
      // Runs after the enumeration has released the lock, which this call takes again. The combo
      // then follows the connected device.
      const uint16_t pos = UsbSyncConnectedDevice(combo);
      if (combo && combo->ItemIndex() != pos) combo->SetItemIndex(pos);
    }
  } else {
    // Only loads the library; the devices are looked for in a later refresh, once the interval has
    // passed.
    UsbLoadWinUsb();
  }
}

void UsbListPrepare(UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  {
    ListLock lock;
    if (lock) {
      // The selection restarts from the saved settings with an empty path: enough for the combo
      // fill to recognise the device, but matching no node until one is selected.
      l.Selected = UsbDeviceRecord{};
      uint8_t word[4];
      std::memcpy(word, &Settings.UsbLastDeviceWord, 4);
      std::memcpy(l.Selected.Info.Identity.Head, word, 4);
      l.Selected.Info.Identity.DeviceCode = Settings.UsbLastDeviceCode;
      std::memcpy(l.Selected.Info.Name, Settings.UsbLastDeviceName, 12);
    }
  }
  // Clears bit 0 only, so the enumeration below fills the combo. The lock's block has ended by
  // then, as the enumeration needs the lock.
  l.ListFlags.fetch_and(static_cast<uint8_t>(~0x01));
  if (!UsbWinUsbLoaded()) UsbLoadWinUsb();
  UsbEnumDevices(BootModeSelected() ? BootPattern() : DrivePattern(), combo);
}

// ---------------------------------------------------------------- the combo
void UsbFillDeviceCombo(UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  const uint16_t count = l.Count.load();
  std::vector<UnicodeString> items;
  int index = 0;
  const int former = combo ? combo->ItemIndex() : -1;
  if (!l.Head) {
    items.push_back(kUsbComboEmpty);
  } else {
    int remembered = -1;
    const std::string wanted = UsbInfoName(l.Selected.Info);
    int n = 1;
    for (UsbDeviceRecord* r = l.Head; r; r = r->Next, ++n) {
      wchar_t num[16];
      std::swprintf(num, 16, L"%02d-", n);
      UnicodeString text = num;
      if (BootModeSelected()) {
        text += kUsbBootDeviceText;
      } else if (r->Accessible) {
        text += UsbModelTag(r->Info.Identity.DeviceCode, Settings.DeviceType);
        text += NameText(r->Info);
      } else {
        text += L"[Error]";
        text += L"Access denied";
      }
      items.push_back(text);
      // The remembered device is looked for until it is found once; bit 1 then stays set, so later
      // fills do not override the user's choice. The name only has to contain the remembered one.
      if (!(l.ListFlags.load() & 0x02) && r->Info.Identity.DeviceCode == l.Selected.Info.Identity.DeviceCode &&
          UsbInfoName(r->Info).find(wanted) != std::string::npos) {
        l.ListFlags.fetch_or(0x02);
        remembered = n - 1;
      }
    }
    if (remembered >= 0)
      index = remembered;
    else if (count == l.PreviousCount && former >= 0)
      index = former;
    else
      index = 0;
    l.PreviousCount = count;
  }
  if (combo) {
    combo->SetItems(items);
    combo->SetItemIndex(index);
  }
  if (UsbCombo* flash = UsbFlashCombo()) {
    flash->SetItems(items);
    flash->SetItemIndex(index);
  }
}

// ---------------------------------------------------------------- queries
uint8_t UsbGetDevice(UsbDeviceRecord& out, int index) {
  out = UsbDeviceRecord{};
  {
    ListLock lock;
    if (!lock) return 0;
    UsbDeviceRecord* n = NodeAt(index);
    if (!n) return 0;
    out = *n;
    out.Next = nullptr;
  }
  if (out.Accessible) {
    std::memcpy(&Settings.UsbLastDeviceWord, out.Info.Identity.Head, 4);
    Settings.UsbLastDeviceCode = out.Info.Identity.DeviceCode;
    std::memcpy(Settings.UsbLastDeviceName, out.Info.Name, 12);
    SaveSettings();
  }
  return out.Accessible;
}

// Unlike UsbGetDevice it leaves the settings alone and succeeds for an inaccessible device too.
bool UsbCopyRecord(UsbDeviceRecord& out, int index) {
  ListLock lock;
  if (!lock) return false;
  UsbDeviceRecord* n = NodeAt(index);
  if (!n) return false;
  out = *n;
  out.Next = nullptr;
  return true;
}

bool UsbSelectDevice(UsbDeviceRecord& out, UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  ListLock lock;
  if (!lock) return false;
  UsbDeviceRecord* n = NodeAt(combo ? combo->ItemIndex() : -1);
  if (!n) return false;
  // A trial open, closed again at once. If it fails, the node is marked inaccessible, which makes
  // later looks at the drives query it again.
  TUsbDevice* d = UsbOpenFile(nullptr, n->Path);
  if (!d) {
    n->Accessible = 0;
    SetName(n->Info, kUsbNameAccessOff);
    UsbFillDeviceCombo(combo);
    return false;
  }
  UsbCloseFile(d);
  // Boot-mode entries were never queried and have no device code to compare, so they skip this
  // test.
  if (!(n->Flags & 0x01) && !UsbCodeSuitsLine(n->Info.Identity.DeviceCode, Settings.DeviceType)) return false;
  // Set before the copy, so that out and the stored selection carry the mark as well.
  n->InUse = 1;
  out = *n;
  out.Next = nullptr;
  l.Selected = out;
  return true;
}

bool UsbSetDeviceName(const char name[12], UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  ListLock lock;
  if (!lock) return false;
  UsbDeviceRecord* n = NodeAt(combo ? combo->ItemIndex() : -1);
  if (!n) return false;
  SetName(n->Info, name);
  // The selection is renamed along with the node so that the two copies keep the same name.
  SetName(l.Selected.Info, name);
  UsbFillDeviceCombo(combo);
  return true;
}

// Finds the node by path and lets that one decide: it must be accessible and its code must suit
// the line. UsbReopenSelected opens the device only after this succeeds.
bool UsbMarkInUse(const UsbDeviceRecord& record) {
  UsbDeviceList& l = UsbDevices();
  ListLock lock;
  if (!lock) return false;
  for (UsbDeviceRecord* n = l.Head; n; n = n->Next) {
    if (!SamePath(n->Path, record.Path)) continue;
    if (n->Accessible && UsbCodeSuitsLine(n->Info.Identity.DeviceCode, Settings.DeviceType)) {
      n->InUse = 1;
      return true;
    }
    return false;
  }
  return false;
}

void UsbClearInUse() {
  ListLock lock;
  if (!lock) return;
  for (UsbDeviceRecord* n = UsbDevices().Head; n; n = n->Next) n->InUse = 0;
}

// Brings the selected node in line with what the running drive reports and returns its row. The
// result is also 0 when no path matches or the lock is not had.
uint16_t UsbSyncConnectedDevice(UsbCombo* combo) {
  UsbDeviceList& l = UsbDevices();
  // Fetched before the lock is taken, so the line's report function does not run under it.
  const DriveReport rep = ReadDriveReport();
  ListLock lock;
  if (!lock) return 0;
  uint16_t pos = 0;
  for (UsbDeviceRecord* n = l.Head; n; n = n->Next, ++pos) {
    if (!SamePath(n->Path, l.Selected.Path)) continue;
    const bool nodeBoot = (n->Info.Status & 0x01) != 0;
    const bool driveBoot = (rep.statusWord & 0x01) != 0;
    if (nodeBoot == driveBoot && n->Info.Identity.DeviceCode == rep.identity.DeviceCode) return pos;
    n->Info.Identity.DeviceCode = rep.identity.DeviceCode;
    // A changed boot bit means the drive entered or left its boot loader, so status, identity and
    // name are all replaced. If only the device code differs, the code alone is updated.
    if (nodeBoot != driveBoot) {
      n->Info.Status = rep.statusWord;
      n->Info.Identity = rep.identity;
      SetName(n->Info, driveBoot ? kUsbNameBoot : rep.imageName);
    }
    l.Selected = *n;
    l.Selected.Next = nullptr;
    UsbFillDeviceCombo(combo);
    return pos;
  }
  return 0;
}

bool UsbCopySelected(UsbDeviceRecord& out) {
  ListLock lock;
  if (!lock) return false;
  out = UsbDevices().Selected;
  out.Next = nullptr;
  return true;
}

bool UsbSelectedPath(wchar_t out[260]) {
  ListLock lock;
  if (!lock) return false;
  std::memcpy(out, UsbDevices().Selected.Path, sizeof(UsbDevices().Selected.Path));
  // Guarantees a terminated path whatever the record held.
  out[259] = 0;
  return true;
}

// An empty result means either no devices or that the lock was not had.
std::vector<UsbDeviceRecord> UsbListSnapshot() {
  std::vector<UsbDeviceRecord> v;
  ListLock lock;
  if (!lock) return v;
  for (UsbDeviceRecord* n = UsbDevices().Head; n; n = n->Next) {
    v.push_back(*n);
    v.back().Next = nullptr;
  }
  return v;
}
