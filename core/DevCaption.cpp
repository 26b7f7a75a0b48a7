/*
 * Turns the memory address of a drive field into the caption a window shows (its address on the
 * fieldbus, name and unit) and decides the colours and editability of its editor. FindForSlot
 * looks the field up in the dictionary and fills a Found; the prefix builders format that by bus
 * type, and the DevGet functions join the parts or copy them to a buffer. The DevBus functions and
 * DevEditStyle at the end route by device type: 0 goes to the installable hooks, 1 to 3 to the
 * dictionary, and others give nothing. Shared state is the hook table and the locked set of
 * missing fields already reported.
 */
#include "core/DevCaption.h"

#include <mutex>
#include <set>
#include <utility>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/DevDict.h"
#include "core/DictWarningHold.h"
#include "core/LinkRecords.h"
#include "core/CountsUnit.h"

namespace {

constexpr wchar_t kDivide = L'\u00F7';

uint8_t Lang() {
  const uint8_t l = DevHost().uiLanguage ? DevHost().uiLanguage() : 0;
  // A language outside the four (only from an altered settings file) is
  // bounded as the settings unit bounds it.
  return l <= 3 ? l : 3;
}
// Without a host callback the type reads as 0, which routes to the DevVc1Hooks functions.
uint8_t DeviceType() { return DevHost().deviceType ? DevHost().deviceType() : 0; }

// Prints at least four hex digits of the low 32 bits: 0x1A gives "001A".
std::wstring H(int64_t x) {
  wchar_t b[24];
  std::swprintf(b, 24, L"%04X", static_cast<unsigned>(static_cast<uint32_t>(x)));
  return b;
}
std::wstring D(int64_t x) { return std::to_wstring(x); }
// Widens char by char, which is right for ASCII only; the type names passed here are ASCII.
std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The found row with the key and sub-index of the column of its bus.
struct Found {
  const VariableTable* table = nullptr;
  int row = -1;
  const VarDescriptor* d = nullptr;
  uint16_t bus = 0;
  // For a value that spans several addresses this is the last of them; the builders count back
  // from it.
  int64_t k = 0;
  int64_t s = 0;
  uint32_t span = 0;
  // C is the key above its low byte and A the low byte: key 0x6406 gives 100 and 6. Only the bus 6
  // texts use them.
  int64_t C = 0;
  int64_t A = 0;
  // Set for a field that is one element of an array; bus 6 then prints its index, counted from 1.
  bool element = false;
  bool shown = true;  // the key is the drive's (VarKeyIsBusAddress)
  std::wstring T;     // type text
};

// Fills f for the bus of the given slot and returns false only when neither lookup yields a row.
// On false the caller must not use f.d, which is null.
bool FindForSlot(const void* address, int viewIndex, Found& f) {
  f.bus = DevBusTypeOfSlot(viewIndex);
  f.table = DevLookupForSlot(address, viewIndex, f.row);
  if (!f.table) {
    // A field with no key on this bus is still named by its row, found
    // through a bus that has one; it has no address to show here.
    const DictLookupResult held = DevLookupHeld(DictActive(), f.bus, address);
    f.table = held.table;
    f.row = held.row;
  }
  f.d = DevRow(f.table, f.row);
  if (!f.d) return false;
  // The column is that of the slot's bus even when the row was found through another bus; f.shown
  // then tells whether its key may be printed as an address.
  const int col = DevBusColumn(f.table, f.bus);
  f.k = f.d->key[col];
  f.shown = VarKeyIsBusAddress(*f.d, col);
  f.s = f.d->sub[col];
  f.span = VarSpan(f.d->attr);
  f.C = f.k >> 8;
  f.A = f.k & 0xFF;
  f.element = VarKind(f.d->attr) == 1 || f.d->eipArray != 0;
  f.T = Widen(DevGetTypeName(f.table, f.row, f.bus));
  return true;
}

std::wstring Name(const VarDescriptor& d) { return d.names && d.names[Lang()] ? d.names[Lang()] : L""; }

// The alternate unit wins when the row has one and the motor asks for it; otherwise the normal
// unit is used, and a row without units adds nothing.
std::wstring Units(const VarDescriptor& d, int viewIndex) {
  if (d.unit2 && DevUseAlternateUnits(viewIndex)) return std::wstring(L" [") + LocalUnit(d.unit2, Lang()) + L"]";
  if (d.unit) return std::wstring(L" [") + LocalUnit(d.unit, Lang()) + L"]";
  return L"";
}

// The bracketed address, or "----" for a key of our own numbering: what
// the address-only range text shows; the captions leave such a prefix out
// (DevCaptionPrefix).
std::wstring B(const Found& f, const std::wstring& bracket) { return f.shown ? bracket : kNoBusAddressText; }

// The longest form of the address, with the whole range of a value that spans several. Buses 1 to
// 3 print keys in hex, 4 to 6 in decimal.
std::wstring FullPrefix(const Found& f) {
  const int64_t k = f.k, s = f.s;
  switch (f.bus) {
    case 1:
      // A span of 3 covers four addresses here and a span of 2 covers two: k = 0x0103 gives
      // "[0100h÷0103h] " or "[0102h,0103h] ".
      if (f.span == 3) return B(f, L"[" + H(k - 3) + L"h" + kDivide + H(k) + L"h]") + L" ";
      if (f.span == 2) return B(f, L"[" + H(k - 1) + L"h," + H(k) + L"h]") + L" ";
      return B(f, L"[" + H(k) + L"h]") + L" ";
    case 2:
    case 3:
      // On these buses a span of 3 takes two keys under the same sub-index.
      if (f.span == 3) return B(f, L"[" + H(k - 1) + L"h," + D(s) + kDivide + H(k) + L"h," + D(s) + L"]") + L" ";
      return B(f, L"[" + H(k) + L"h," + D(s) + L"]") + L" ";
    case 4:
    case 5:
      if (f.span == 3) return B(f, L"[" + D(k - 1) + L"," + D(s) + kDivide + D(k) + L"," + D(s) + L"]") + L" ";
      // The type text stands in place of the trailing space, on Profinet only.
      return B(f, L"[" + D(k) + L"," + D(s) + L"]") + (f.bus == kBusProfinet ? f.T : L"");
    case 6:
      // Tested before the span, so an array element shows its single index: s = 0 prints as "(1)".
      if (f.element) return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"(" + D(s + 1) + L")]");
      if (f.span == 3)
        return B(f, L"[" + D(f.C) + L",1," + D(f.A - 1) + kDivide + D(f.C) + L",1," + D(f.A) + L"]") + L" ";
      return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"]") + f.T;
    default: return L"";
  }
}

// Unlike FullPrefix, a span of 3 is not written as a range: only key k appears. A span of 2 still
// shows both addresses on bus 1.
std::wstring ShortPrefix(const Found& f) {
  const int64_t k = f.k, s = f.s;
  switch (f.bus) {
    case 1:
      if (f.span == 2) return B(f, L"[" + H(k - 1) + L"h," + H(k) + L"h]") + L" ";
      return B(f, L"[" + H(k) + L"h]") + L" ";
    case 2:
    case 3: return B(f, L"[" + H(k) + L"h," + D(s) + L"]") + L" ";
    case 4: return B(f, L"[" + D(k) + L"," + D(s) + L"]") + f.T;
    case 5: return B(f, L"[" + D(k) + L"," + D(s) + L"]");
    case 6:
      if (f.element) return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"(" + D(s + 1) + L")]") + f.T;
      return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"]") + f.T;
    default: return L"";
  }
}

// A range over an array of size n. The upper end comes from n alone, except on bus 1, where it is
// counted from k; n is signed 64-bit, so n - 1 cannot wrap.
std::wstring IndexedPrefix(const Found& f, int64_t n) {
  const int64_t k = f.k, s = f.s;
  switch (f.bus) {
    // Two units of n share one address here: k = 0x0100 and n = 8 give "[0100h÷0103h] ".
    case 1: return B(f, L"[" + H(k) + L"h" + kDivide + H(k + n / 2 - 1) + L"h]") + L" ";
    case 2:
    // The range ends at n itself, while buses 4 to 6 end at n - 1: for n = 8 that is 8 here and 7
    // there.
    case 3: return B(f, L"[" + H(k) + L"h," + D(s) + kDivide + D(n) + L"]");
    case 4: return B(f, L"[" + D(k) + L"," + D(s) + kDivide + D(n - 1) + L"]") + f.T;
    case 5: return B(f, L"[" + D(k) + L"," + D(s) + kDivide + D(n - 1) + L"]");
    case 6: return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"(" + D(s) + kDivide + D(n - 1) + L")]") + f.T;
    default: return L"";
  }
}

// Leaves the sub-index out on buses 2 to 5, since the text x stands for the whole object. On bus 6
// x follows the type without a space.
std::wstring NamedText(const Found& f, const std::wstring& x) {
  const int64_t k = f.k, s = f.s;
  switch (f.bus) {
    case 1:
      if (f.span == 2) return B(f, L"[" + H(k - 1) + L"h," + H(k) + L"h]") + L" " + x;
      return B(f, L"[" + H(k) + L"h]") + L" " + x;
    case 2:
    case 3: return B(f, L"[" + H(k) + L"h]") + L" " + x;
    case 4: return B(f, L"[" + D(k) + L"]") + f.T + L" " + x;
    case 5: return B(f, L"[" + D(k) + L"]") + L" " + x;
    case 6:
      if (f.element) return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"(" + D(s + 1) + L")]") + f.T + x;
      return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"]") + f.T + x;
    default: return x;
  }
}

// Here m is a distance, not a count: on bus 2, k = 0x2000, s = 1 and m = 3 give "[2000h,1÷4]".
std::wstring OffsetText(const Found& f, int64_t m) {
  const int64_t k = f.k, s = f.s;
  switch (f.bus) {
    case 1: return B(f, L"[" + H(k) + L"h" + kDivide + H(k + m) + L"h]");
    case 2:
    case 3: return B(f, L"[" + H(k) + L"h," + D(s) + kDivide + D(s + m) + L"]");
    case 4:
    case 5: return B(f, L"[" + D(k) + L"," + D(s) + kDivide + D(s + m) + L"]");
    case 6: return B(f, L"[" + D(f.C) + L",1," + D(f.A) + L"(" + D(s) + kDivide + D(s + m) + L")]");
    default: return L"";
  }
}

bool IsDictLine(uint8_t t) { return t == 1 || t == 2 || t == 3; }

}  // namespace

// ---- Texts ------------------------------------------------------------------------

void DevCopyToBuffer(const std::wstring& text, wchar_t* buf, uint32_t sizeBytes, bool wholeOrNothing) {
  // The size is in bytes, and wchar_t differs by platform: 20 bytes hold 9 characters and the
  // terminator with 2-byte units, but 4 characters with 4-byte ones.
  const size_t cap = sizeBytes / sizeof(wchar_t);
  if (!buf || cap == 0) return;
  // Clearing the whole buffer also supplies the terminator, so the copies below never write one.
  std::memset(buf, 0, cap * sizeof(wchar_t));
  if (text.size() < cap) {
    std::memcpy(buf, text.data(), text.size() * sizeof(wchar_t));
  } else if (!wholeOrNothing) {
    // Keeps the first cap - 1 characters. With wholeOrNothing a text that is too long leaves the
    // buffer empty instead.
    std::memcpy(buf, text.data(), (cap - 1) * sizeof(wchar_t));
  }
}

std::wstring DevGetBusAddressText(const void* address, int viewIndex) {
  Found f;
  if (!FindForSlot(address, viewIndex, f)) return L"";
  return DevCaptionPrefix(f.shown, FullPrefix(f)) + Name(*f.d) + Units(*f.d, viewIndex);
}

std::wstring DevGetBusAddressShortText(const void* address, int viewIndex) {
  Found f;
  if (!FindForSlot(address, viewIndex, f)) return L"";
  return DevCaptionPrefix(f.shown, ShortPrefix(f));
}

// Gives the bare address or nothing at all: a key that is no bus address yields an empty text, and
// the separating spaces at the end are cut off. A type text at the end stays.
std::wstring DevGetKnownBusAddressShortText(const void* address, int viewIndex) {
  Found f;
  if (!FindForSlot(address, viewIndex, f) || !f.shown) return L"";
  std::wstring text = ShortPrefix(f);
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

std::wstring DevGetBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n) {
  Found f;
  if (!FindForSlot(address, viewIndex, f)) return L"";
  return DevCaptionPrefix(f.shown, IndexedPrefix(f, n));
}

// The same range followed by the field's name, without its unit.
std::wstring DevGetBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n) {
  Found f;
  if (!FindForSlot(address, viewIndex, f)) return L"";
  return DevCaptionPrefix(f.shown, IndexedPrefix(f, n)) + Name(*f.d);
}

std::wstring DevGetBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text) {
  Found f;
  if (!FindForSlot(address, viewIndex, f)) return L"";
  // NamedText gets an empty name so that only the prefix can be dropped; the caller's text is
  // added afterwards and always remains.
  return DevCaptionPrefix(f.shown, NamedText(f, L"")) + text;
}

std::wstring DevGetBusAddressTextOffset(const void* address, int viewIndex, uint32_t m) {
  Found f;
  if (!FindForSlot(address, viewIndex, f)) return L"";
  return OffsetText(f, m);
}

std::wstring DevGetParamName(const void* address, int viewIndex) {
  Found f;
  return FindForSlot(address, viewIndex, f) ? Name(*f.d) : L"";
}

// The buffer forms wrap the string forms. Most cut a long text to fit, but the Named and Offset
// forms write it whole or leave the buffer empty.
void DevGetBusAddressText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetBusAddressText(address, viewIndex), buf, sizeBytes, false);
}
void DevGetBusAddressShortText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetBusAddressShortText(address, viewIndex), buf, sizeBytes, false);
}
void DevGetBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n, wchar_t* buf, uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetBusAddressTextIndexed(address, viewIndex, n), buf, sizeBytes, false);
}
void DevGetBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n, wchar_t* buf,
                                    uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetBusAddressTextIndexedAlt(address, viewIndex, n), buf, sizeBytes, false);
}
void DevGetBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text, wchar_t* buf,
                               uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetBusAddressTextNamed(address, viewIndex, text), buf, sizeBytes, true);
}
void DevGetBusAddressTextOffset(const void* address, int viewIndex, uint32_t m, wchar_t* buf, uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetBusAddressTextOffset(address, viewIndex, m), buf, sizeBytes, true);
}
void DevGetParamName(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes) {
  DevCopyToBuffer(DevGetParamName(address, viewIndex), buf, sizeBytes, false);
}

// An unknown code and the visible string type both give "---", so the name alone does not tell
// them apart.
const char* DevTypeCodeName(uint8_t type) {
  switch (type) {
    case kTypeI8: return "I8";
    case kTypeI16: return "I16";
    case kTypeI32: return "I32";
    case kTypeUI8: return "UI8";
    case kTypeUI16: return "UI16";
    case kTypeUI32: return "UI32";
    case kTypeF32: return "F32";
    case kTypeVisString: return "---";
    case kTypeOctString: return "STR";
    case kTypeN2: return "N2";
    case kTypeN4: return "N4";
    default: return "---";
  }
}

std::string DevGetTypeName(const VariableTable* table, int row, uint16_t busType) {
  const VarDescriptor* d = DevRow(table, row);
  const uint8_t type = d ? d->type : 0;
  std::string s = "(";
  s += DevTypeCodeName(type);
  // The numeric type code is added for every bus except EtherNet/IP, as in "(I16=n)" against
  // "(I16)".
  if (busType != kBusEtherNetIp) {
    s += "=";
    s += std::to_string(type);
  }
  s += ")";
  return s;
}

// ---- Bus types -----------------------------------------------------------------------

bool DevUseAlternateUnits(int viewIndex) {
  const uint8_t t = DeviceType();
  const DictContext& ctx = DictActive();
  // The 220-byte minimum covers the 16-bit motor type read below from bytes 218 and 219.
  if ((t != 1 && t != 2) || ctx.line != 1 || ctx.imageSize < 220) return false;
  // Only slots 0 and 1 have an image to ask; any other slot keeps the normal units.
  const uint8_t* img = viewIndex == 0 ? ctx.images.image0 : viewIndex == 1 ? ctx.images.image1 : nullptr;
  if (!img) return false;
  uint16_t motorType;
  // Copied with memcpy because the image is a plain byte array with no promised alignment for a
  // 16-bit read.
  std::memcpy(&motorType, img + 218, 2);
  return motorType == 1;
}

// Derives the bus type from the fitted board and the drive's own data; 0 means no bus type.
uint16_t DevBusTypeOfBoard() {
  const uint8_t board = DevHost().fieldbusBoardCode ? DevHost().fieldbusBoardCode() : 0;
  switch (board) {
    case 1: {
      const DictContext& ctx = DictActive();
      uint16_t flags = 0;
      // Without an image that holds the whole flag word, flags stays 0 and board 1 counts as bus
      // 1.
      if (ctx.images.image0 && ctx.busFlagOffset + 2 <= ctx.imageSize)
        std::memcpy(&flags, ctx.images.image0 + ctx.busFlagOffset, 2);
      return (flags & 0x10) ? 2 : 1;
    }
    // Board 2 counts only with this one device code; DevBusTypeForBoard has no such condition.
    case 2: return (DevHost().driveDeviceCode && DevHost().driveDeviceCode() == 787600) ? 5 : 0;
    case 3: return 3;
    case 4: return 4;
    default: return 0;
  }
}

// Here the caller supplies the choice between 1 and 2 or between 4 and 6, so no image is read.
// DevBusTypeOfBoard never returns 6.
uint16_t DevBusTypeForBoard(bool canopenFlag, bool eipFlag) {
  const uint8_t board = DevHost().fieldbusBoardCode ? DevHost().fieldbusBoardCode() : 0;
  switch (board) {
    case 1: return canopenFlag ? 2 : 1;
    case 2: return 5;
    case 3: return 3;
    case 4: return eipFlag ? 6 : 4;
    default: return 0;
  }
}

// ---- Edit style ----------------------------------------------------------------------

namespace {
// Guards g_styleWarned; hold it for every access to the set.
std::mutex g_styleWarnedLock;
std::set<std::pair<uint16_t, const void*>> g_styleWarned;
}  // namespace

void DevResetStyleWarnings() {
  std::lock_guard<std::mutex> lk(g_styleWarnedLock);
  // After this each missing pair may be reported once more.
  g_styleWarned.clear();
}

// On false, kind and attr keep the caller's values. The kind comes from the lookup and attr from
// the row.
bool DevGet_bus_ob_flg(const void* address, uint8_t& kind, uint32_t& attr) {
  const uint16_t bus = DevHost().activeControlSource ? DevHost().activeControlSource() : 0;
  // A field with no key on the bus in use keeps the rights of its row.
  const DictLookupResult r = DevLookupHeld(DictActive(), bus, address);
  const VarDescriptor* d = DevRow(r.table, r.row);
  if (!d) {
    // A page asks for the style of every editor on every rights change; a
    // modal box each time would make the window unusable, so each missing
    // (bus, address) pair is reported once per run.
    bool first = false;
    // While warnings are held the pair is not recorded, so it can still be reported on a later
    // call.
    if (!DictWarningsHeld()) {
      std::lock_guard<std::mutex> lk(g_styleWarnedLock);
      first = g_styleWarned.insert({bus, address}).second;
    }
    // Called after the lock is released: a modal box can let the window ask for styles again, and
    // the mutex is not recursive.
    if (first && DevHost().warning) DevHost().warning(L"DevGet_bus_ob_flg: INDEX PAR Not EXIST!");
    return false;
  }
  kind = r.kind;
  attr = d->attr;
  return true;
}

void DevGetEditStyle(const void* address, uint16_t rights, uint32_t& stateColour, uint32_t& textColour,
                     bool& editable) {
  uint8_t kind = 0;
  uint32_t a = 0;
  // An unknown field leaves all three outputs untouched, so the caller should set them beforehand.
  if (!DevGet_bus_ob_flg(address, kind, a)) return;
  const uint32_t level = VarLevel(a);
  const uint8_t busState = DevHost().busControlState ? DevHost().busControlState() : 0;
  // The tests run from strongest to weakest. Without bit 1 in rights everything is greyed,
  // whatever the row or the bus says.
  if ((rights & 1) == 0) {
    stateColour = kDevColourInactiveCaption;
    textColour = kDevColourInactiveCaption;
    editable = false;
  } else if ((rights & 8) == 0 && !VarBusEditable(a) && (busState & 0x20) != 0 && kind != 0) {
    // Reached when the bus holds control (0x20), the row is not editable under it, the field has a
    // nonzero kind, and bit 8 of rights does not lift the lock.
    stateColour = kDevColourNavy;
    textColour = kDevColourInactiveCaption;
    editable = false;
  } else {
    stateColour = kDevColourBlack;
    // Bits 2 and 4 restrict rather than grant. With rights 1 every level is editable; with 3,
    // levels 0 and 1 are; with 7, only level 0 is.
    if (level == 0 || (rights & 2) == 0 || (level == 1 && (rights & 4) == 0)) {
      textColour = kDevColourWindowText;
      editable = true;
    } else {
      textColour = kDevColourInactiveCaption;
      editable = false;
    }
  }
}

// ---- Routing -------------------------------------------------------------------------

Vc1DictHooks& DevVc1Hooks() {
  // One table for the whole program, created on first use. Callers install functions through the
  // returned reference, and nothing locks it.
  static Vc1DictHooks hooks;
  return hooks;
}

std::wstring DevBusAddressText(const void* address, int viewIndex) {
  const uint8_t t = DeviceType();
  // A hook that is not installed gives an empty text, as does an unknown device type.
  if (t == 0) return DevVc1Hooks().busAddressText ? DevVc1Hooks().busAddressText(address, viewIndex) : L"";
  return IsDictLine(t) ? DevGetBusAddressText(address, viewIndex) : L"";
}

std::wstring DevBusAddressShortText(const void* address, int viewIndex) {
  const uint8_t t = DeviceType();
  if (t == 0)
    return DevVc1Hooks().busAddressShortText ? DevVc1Hooks().busAddressShortText(address, viewIndex) : L"";
  return IsDictLine(t) ? DevGetBusAddressShortText(address, viewIndex) : L"";
}

std::wstring DevBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text) {
  const uint8_t t = DeviceType();
  if (t == 0)
    return DevVc1Hooks().busAddressTextNamed ? DevVc1Hooks().busAddressTextNamed(address, viewIndex, text) : L"";
  return IsDictLine(t) ? DevGetBusAddressTextNamed(address, viewIndex, text) : L"";
}

std::wstring DevBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n) {
  // There is no hook for the indexed forms, so device type 0 gets an empty text here.
  return IsDictLine(DeviceType()) ? DevGetBusAddressTextIndexed(address, viewIndex, n) : L"";
}

std::wstring DevBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n) {
  return IsDictLine(DeviceType()) ? DevGetBusAddressTextIndexedAlt(address, viewIndex, n) : L"";
}

// Unlike the string form, a missing hook or an unknown device type leaves the buffer as it was,
// not cleared. The other routed buffer forms do the same, so the caller should initialise the
// buffer.
void DevBusAddressText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes) {
  const uint8_t t = DeviceType();
  if (t == 0 && DevVc1Hooks().busAddressText) {
    DevCopyToBuffer(DevVc1Hooks().busAddressText(address, viewIndex), buf, sizeBytes, false);
  } else if (IsDictLine(t)) {
    DevGetBusAddressText(address, viewIndex, buf, sizeBytes);
  }
}

void DevBusAddressShortText(const void* address, int viewIndex, wchar_t* buf, uint32_t sizeBytes) {
  const uint8_t t = DeviceType();
  if (t == 0 && DevVc1Hooks().busAddressShortText) {
    DevCopyToBuffer(DevVc1Hooks().busAddressShortText(address, viewIndex), buf, sizeBytes, false);
  } else if (IsDictLine(t)) {
    DevGetBusAddressShortText(address, viewIndex, buf, sizeBytes);
  }
}

void DevBusAddressTextNamed(const void* address, int viewIndex, const std::wstring& text, wchar_t* buf,
                            uint32_t sizeBytes) {
  const uint8_t t = DeviceType();
  if (t == 0 && DevVc1Hooks().busAddressTextNamed) {
    // Whole or nothing, to match the dictionary's own Named form.
    DevCopyToBuffer(DevVc1Hooks().busAddressTextNamed(address, viewIndex, text), buf, sizeBytes, true);
  } else if (IsDictLine(t)) {
    DevGetBusAddressTextNamed(address, viewIndex, text, buf, sizeBytes);
  }
}

void DevBusAddressTextIndexed(const void* address, int viewIndex, uint32_t n, wchar_t* buf, uint32_t sizeBytes) {
  if (IsDictLine(DeviceType())) DevGetBusAddressTextIndexed(address, viewIndex, n, buf, sizeBytes);
}

void DevBusAddressTextIndexedAlt(const void* address, int viewIndex, uint32_t n, wchar_t* buf, uint32_t sizeBytes) {
  if (IsDictLine(DeviceType())) DevGetBusAddressTextIndexedAlt(address, viewIndex, n, buf, sizeBytes);
}

// When no hook is installed or the type is unknown, the colours and editable keep the values the
// caller passed in.
void DevEditStyle(const void* address, uint16_t rights, uint32_t& stateColour, uint32_t& textColour, bool& editable) {
  const uint8_t t = DeviceType();
  if (t == 0) {
    if (DevVc1Hooks().editStyle) DevVc1Hooks().editStyle(address, rights, stateColour, textColour, editable);
  } else if (IsDictLine(t)) {
    DevGetEditStyle(address, rights, stateColour, textColour, editable);
  }
}
