/*
 * Turns the address of a VC1 field into its dictionary row and derives from that row the write
 * descriptor, write route, watch-list entry, captions and edit style. An address first becomes a
 * place (image offset or drive-object offset). The place and the control type then select a table,
 * which is binary-searched. Except where the caller passes a control type or a view, the type
 * comes from live image 0, read under its lock. Vc1InstallDictionaries must run first, because it
 * fills the fixed ranges every lookup consults and hooks these functions into the link and the
 * pages.
 */
#include "vc1/model/Vc1Dict.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/DevCaption.h"
#include "core/DevUserDict.h"
#include "core/DictWarningHold.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/VarDescriptor.h"
#include "links/serial/sercom.h"
#include "vc1/model/Vc1Image.h"

Vc1FixedRange Vc1FixedRanges[kVc1FixedRangeCount];

namespace {

// Silent while a warning hold is active. The callers still return their failure value, so a held
// message never turns a failed lookup into a success.
void Warn(const wchar_t* text) {
  if (DictWarningsHeld()) return;
  CoreMessageBox(text, LangText(TXT_ATTENZIONE), kMbOk | kMbIconError);
}

// The dictionaries in use: a user's merge when one was accepted.
const Vc1DictTable* TableOf(uint8_t number) { return number < 3 ? &Vc1DictionaryInUse(number) : nullptr; }

// The link's receive thread writes the live image under its lock; the
// offline image is the user-interface thread's own.
uint16_t ControlTypeOfView(int view) {
  if (view == 1) return Vc1ControlType(_VC1.DriveImage[1]);
  // FFFFh matches no control type, so for another view only places in the fixed ranges can still
  // find a row.
  if (view != 0) return 0xFFFF;
  // The guard ends with the return, so a caller may take ImageLock afterwards. std::mutex is not
  // recursive: calling this with the lock already held would deadlock.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return Vc1ControlType(_VC1.DriveImage[0]);
}

bool LinearMotorOfView(int view) {
  if (view == 1) return Vc1MotorType(_VC1.DriveImage[1]) == 1;
  if (view != 0) return false;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  return Vc1MotorType(_VC1.DriveImage[0]) == 1;
}

// Decides between key and offset access for both writes and polls, so the two routes agree on the
// same row.
bool KeyOnWire(const Vc1VarDescriptor& d) { return d.src == kKeyGiven || d.src == kKeyUser; }

// Bytes of the variable in the image or the drive objects.
uint32_t VarBytes(const Vc1VarDescriptor& d) {
  // An explicit length wins. Otherwise the first half of a register pair counts as 4 bytes, since
  // it covers both registers, and any other row has its own size.
  if (d.length) return d.length;
  return d.PairRole() == 1 ? 4u : d.Size();
}

std::wstring Hex4(uint32_t v) {
  wchar_t b[8];
  // The mask keeps the text at four digits, well inside the buffer, and makes the second register
  // of a pair at FFFFh wrap to 0000.
  std::swprintf(b, 8, L"%04X", v & 0xFFFF);
  return b;
}

// "[0305h,0306h] ", "[1018h,2] ", "[1018h] " (short CANopen form), or
// nothing under I/O.
std::wstring AddressPrefix(const Vc1VarDescriptor& d, uint16_t controlType, bool withSub) {
  if (controlType == 1) {
    if (d.PairRole() == 1) return L"[" + Hex4(d.index) + L"h," + Hex4(d.index + 1u) + L"h] ";
    return L"[" + Hex4(d.index) + L"h] ";
  }
  // withSub matters only here; the Modbus forms have no sub-index to drop.
  if (controlType == 2) {
    if (!withSub) return L"[" + Hex4(d.index) + L"h] ";
    return L"[" + Hex4(d.index) + L"h," + std::to_wstring(d.sub) + L"] ";
  }
  return L"";
}

// An index of our own numbering names nothing on a real drive: the caption
// leaves it out.
std::wstring Prefix(const Vc1VarDescriptor& d, uint16_t controlType, bool withSub) {
  return DevCaptionPrefix(d.src != kKeyOurs, AddressPrefix(d, controlType, withSub));
}

LangText4 NamesOf(const Vc1VarDescriptor* d) {
  LangText4 t{{L"", L"", L"", L""}};
  if (d && d->names)
    for (int l = 0; l < 4; ++l) t.Text[l] = d->names[l];
  return t;
}

const Vc1VarDescriptor* FirstRowAt(uint32_t place) {
  // Searches without regard to the control type, generic table first, so a place present in
  // several tables takes its names from the lowest-numbered one.
  for (uint8_t n = 0; n < 3; ++n) {
    const Vc1DictTable* t = TableOf(n);
    const int row = Vc1SearchDictionary(place, t->rows, t->count);
    if (row >= 0) return &t->rows[row];
  }
  return nullptr;
}

// Adapter with the signature of g_Vc1ControlWordSender, where Vc1InstallDictionaries puts it.
bool SendControlWord(const uint16_t* word) {
  Vc1WriteVar(word, false, false);
  return true;
}

}  // namespace

// ---- ranges and choice -------------------------------------------------------------

void Vc1InitFixedRanges() {
  // Until this has run the ranges are all zero and contain no place, so fields of the generic
  // dictionary would be looked up in the table of the control type instead.
  for (int i = 0; i < kVc1FixedRangeCount; ++i)
    Vc1FixedRanges[i] = {kVc1GenericRanges[i].start, kVc1GenericRanges[i].end};
}

bool Vc1InFixedRange(uint32_t place) {
  for (const Vc1FixedRange& r : Vc1FixedRanges)
    if (r.Start <= place && place < r.End) return true;
  return false;
}

// The 0 returned for an unknown type is also the generic table's number; Vc1FindPlace reads it as
// no table.
uint8_t Vc1DictionaryOfControlType(uint16_t controlType) {
  if (controlType == 0 || controlType == 1) return 1;
  if (controlType == 2) return 2;
  return 0;
}

uint32_t Vc1PlaceOfAddress(const void* address) {
  const auto* a = static_cast<const uint8_t*>(address);
  // Both views give the same offset: byte 100 of view 1 yields place 100, just as in view 0. The
  // view is lost here, so callers that need it pass it separately.
  for (int view : {0, 1}) {
    const uint8_t* base = _VC1.DriveImage[view];
    if (a >= base && a < base + kVc1ImageSize) return static_cast<uint32_t>(a - base);
  }
  const auto* bus = reinterpret_cast<const uint8_t*>(&_VC1.Bus);
  if (a >= bus && a < bus + sizeof(Vc1BusObjects)) return kVc1PlaceBus + static_cast<uint32_t>(a - bus);
  return kVc1PlaceNone;
}

uint8_t* Vc1AddressOfPlace(uint32_t place, int view) {
  if (Vc1PlaceIsImage(place)) {
    if ((view != 0 && view != 1) || place >= kVc1ImageSize) return nullptr;
    return _VC1.DriveImage[view] + place;
  }
  // The subtraction is unsigned, so a place below kVc1PlaceBus wraps to a huge value and fails the
  // same size test.
  if (place == kVc1PlaceNone || place - kVc1PlaceBus >= sizeof(Vc1BusObjects)) return nullptr;
  return reinterpret_cast<uint8_t*>(&_VC1.Bus) + (place - kVc1PlaceBus);
}

// Lower-bound search: it narrows to the first row whose place is not below the one sought, then
// tests for equality. With places 4, 8, 8, 20 and 8 sought, hi goes 4, 2, 1, then lo becomes 1 and
// row 1, the first of the duplicates, is returned. Only the exact start of a variable matches, not
// a byte inside it.
int Vc1SearchDictionary(uint32_t place, const Vc1VarDescriptor* rows, uint32_t count) {
  if (!rows || count == 0) return -1;
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (rows[mid].place < place)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < count && rows[lo].place == place ? static_cast<int>(lo) : -1;
}

Vc1Lookup Vc1FindPlace(uint16_t controlType, uint32_t place) {
  Vc1Lookup r;
  if (place == kVc1PlaceNone) return r;
  // A place in a fixed range never falls back to the table of the control type, even when the
  // generic table has no row for it.
  if (Vc1PlaceIsImage(place) && Vc1InFixedRange(place)) {
    r.table = TableOf(0);
  } else {
    const uint8_t n = Vc1DictionaryOfControlType(controlType);  // 0: none for an unknown type
    r.table = n ? TableOf(n) : nullptr;
  }
  if (r.table) r.row = Vc1SearchDictionary(place, r.table->rows, r.table->count);
  return r;
}

Vc1Lookup Vc1FindVarDescriptor(uint16_t controlType, const void* address) {
  return Vc1FindPlace(controlType, Vc1PlaceOfAddress(address));
}

const Vc1VarDescriptor* Vc1FindParam(const void* address, uint16_t controlType, uint8_t* dictionary) {
  const Vc1Lookup l = Vc1FindVarDescriptor(controlType, address);
  if (!l.Row()) {
    Warn(L"2 INDEX NOT EXIST!");
    return nullptr;
  }
  // Written only on success, so the caller's value survives a failed lookup.
  if (dictionary) *dictionary = l.table->number;
  return l.Row();
}

const Vc1VarDescriptor* Vc1FindParamOfView(const void* address, int view, uint8_t* dictionary) {
  return Vc1FindParam(address, ControlTypeOfView(view), dictionary);
}

bool VC1get_bus_ob_flg(const void* address, uint8_t& dictionary, uint16_t& typeFlags) {
  // Uses the live control type even when the address lies in view 1.
  const Vc1Lookup l = Vc1FindVarDescriptor(ControlTypeOfView(0), address);
  if (!l.Row()) {
    Warn(L"VC1get_bus_ob_flg: INDEX PAR Not EXIST!");
    return false;
  }
  dictionary = l.table->number;
  typeFlags = l.Row()->TypeFlags();
  return true;
}

// ---- writes and polls ---------------------------------------------------------------

bool Vc1BuildVarDescriptor(const void* address, VarWriteDescriptor& desc) {
  const Vc1Lookup l = Vc1FindVarDescriptor(ControlTypeOfView(0), address);
  const Vc1VarDescriptor* d = l.Row();
  if (!d) {
    Warn(L"1 INDEX NOT EXIST!");
    return false;
  }
  const uint8_t number = l.table->number;
  // Pairs exist only on the Modbus side, so the role is ignored for rows of the other tables.
  const bool pair = number == 1 && d->PairRole() == 1;
  const uint32_t size = d->Size();
  // Four bytes of the 8-byte descriptor are left for the value, hence the cap.
  const uint32_t bytes = pair ? 4u : (size > 4 ? 4u : size);
  // The value always comes from the live image (or the drive objects).
  const uint8_t* value = Vc1AddressOfPlace(d->place, 0);
  const uint32_t room =
      Vc1PlaceIsImage(d->place) ? kVc1ImageSize - d->place : sizeof(Vc1BusObjects) - (d->place - kVc1PlaceBus);
  if (!value || bytes > room) return false;
  // Cleared only after the checks, so a failure leaves the caller's descriptor untouched and a
  // value shorter than 4 bytes is padded with zeros.
  desc = VarWriteDescriptor{};
  desc.bytes[0] = static_cast<uint8_t>(d->index & 0xFF);
  desc.bytes[1] = static_cast<uint8_t>(d->index >> 8);
  desc.bytes[2] = d->sub;
  // Bits 0..2 hold the dictionary number, bits 3..5 the size, bit 6 the pair mark. Dictionary 2
  // with size 4 gives 2 | 20h = 22h.
  desc.bytes[3] = static_cast<uint8_t>((number & 7) | (size & 7) << 3 | (pair ? 0x40 : 0));
  if (Vc1PlaceIsImage(d->place)) {
    // The receive thread may be writing these bytes; without the lock the descriptor could carry
    // half of an old value and half of a new one.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    std::memcpy(desc.bytes + 4, value, bytes);
  } else {
    std::memcpy(desc.bytes + 4, value, bytes);
  }
  return true;
}

DevWriteRoute Vc1WriteRouteOf(const void* address, uint32_t& offset, uint32_t& length) {
  offset = 0;
  length = 0;
  const Vc1VarDescriptor* d = Vc1FindVarDescriptor(ControlTypeOfView(0), address).Row();
  // A field without a row also answers ByKey, without a message; Vc1BuildVarDescriptor is the one
  // that fails and warns for it.
  if (!d || KeyOnWire(*d)) return DevWriteRoute::ByKey;
  // The whole variable must lie in the image: with 2412 bytes, 4 bytes at place 2410 would end at
  // 2414 and are not sent.
  if (!Vc1PlaceIsImage(d->place) || d->place + VarBytes(*d) > kVc1ImageSize) return DevWriteRoute::None;
  offset = d->place;
  length = VarBytes(*d);
  return DevWriteRoute::ByOffset;
}

void Vc1ResolveWatchList(WatchItem* items, uint16_t count) {
  if (!items) return;
  // Read once, so all items of the list are resolved under the same control type even if the live
  // image changes meanwhile.
  const uint16_t type = ControlTypeOfView(0);
  for (uint16_t i = 0; i < count; ++i) {
    WatchItem& it = items[i];
    const Vc1Lookup l = Vc1FindVarDescriptor(type, it.field);
    const Vc1VarDescriptor* d = l.Row();
    if (!d) {
      Warn(L"2 INDEX NOT EXIST!");
      continue;
    }
    it.busKey = d->index;
    it.sub = d->sub;
    // These words describe the variable rather than its address, so they stay filled for items
    // that go by offset or are left out.
    it.attr = d->TypeFlags();
    it.kind = l.table->number;
    it.route = kWatchByKey;
    it.imageOffset = 0;
    if (KeyOnWire(*d)) continue;
    // The drive would not know this index: it never goes out.
    it.busKey = 0;
    it.sub = 0;
    // imageOffset and objectLength are 16-bit; this bound also keeps both casts from losing bits.
    if (Vc1PlaceIsImage(d->place) && d->place + VarBytes(*d) <= kVc1ImageSize) {
      it.route = kWatchByOffset;
      it.imageOffset = static_cast<uint16_t>(d->place);
      it.objectLength = static_cast<uint16_t>(VarBytes(*d));
    } else {
      it.route = kWatchLeftOut;
    }
  }
}

// ---- texts and edit style ---------------------------------------------------------

std::wstring Vc1BusAddressText(const void* address, int view) {
  const Vc1VarDescriptor* d = Vc1FindParamOfView(address, view);
  if (!d) return L"";
  std::wstring t = Prefix(*d, ControlTypeOfView(view), true);
  if (d->names) t += d->names[UiLang()];
  const bool linear = LinearMotorOfView(view);
  // A linear motor shows the second unit where the row has one, otherwise the ordinary unit.
  const wchar_t* unit = linear && d->unit2 ? d->unit2 : d->unit;
  if (unit) t += std::wstring(L" [") + unit + L"]";
  return t;
}

std::wstring Vc1BusAddressShortText(const void* address, int view) {
  const Vc1VarDescriptor* d = Vc1FindParamOfView(address, view);
  return d ? Prefix(*d, ControlTypeOfView(view), true) : L"";
}

std::wstring Vc1BusAddressTextNamed(const void* address, int view, const std::wstring& caption) {
  const Vc1VarDescriptor* d = Vc1FindParamOfView(address, view);
  if (!d) return L"";
  return Prefix(*d, ControlTypeOfView(view), false) + caption;
}

void Vc1BusAddressText(const void* address, int view, wchar_t* buffer, uint32_t bufferBytes) {
  DevCopyToBuffer(Vc1BusAddressText(address, view), buffer, bufferBytes, false);
}

void Vc1BusAddressTextNamed(const void* address, int view, const std::wstring& caption, wchar_t* buffer,
                            uint32_t bufferBytes) {
  DevCopyToBuffer(Vc1BusAddressTextNamed(address, view, caption), buffer, bufferBytes, true);
}

bool Vc1EditStyle(const void* address, uint16_t rights, uint32_t& stateColour, uint32_t& textColour, bool& editable) {
  uint8_t dictionary = 0;
  uint16_t typeFlags = 0;
  if (!VC1get_bus_ob_flg(address, dictionary, typeFlags)) return false;
  // The tests run from strongest to weakest: an incompatible drive greys everything before remote
  // control or power state is considered.
  if (!(rights & 0x01)) {
    stateColour = kDevColourInactiveCaption;
    textColour = kDevColourInactiveCaption;
    editable = false;
    return true;
  }
  // Fields of the generic dictionary pass this test and are judged by their class alone.
  if (!(rights & 0x08) && (_VC1.Vc1RemoteFlags & 0x10) && (dictionary == 1 || dictionary == 2)) {
    stateColour = kDevColourNavy;
    textColour = kDevColourInactiveCaption;
    editable = false;
    return true;
  }
  stateColour = kDevColourBlack;
  // The flags are the high byte of the word, hence the extra shift of 8; the class is two bits
  // wide.
  const uint8_t cls = static_cast<uint8_t>((typeFlags >> (8 + vc1flag::kClassShift)) & 3);
  // Class 0 is always editable here, class 1 is locked only with power on and status bit 6 set,
  // classes 2 and 3 whenever power is on. Rights 03h thus leave class 1 open, and 07h lock it.
  if (cls == 0 || !(rights & 0x02) || (cls == 1 && !(rights & 0x04))) {
    textColour = kDevColourWindowText;
    editable = true;
  } else {
    textColour = kDevColourInactiveCaption;
    editable = false;
  }
  return true;
}

LangText4 Vc1Names(const Vc1ImageField& f) { return NamesOf(FirstRowAt(Vc1PlaceOf(f))); }
LangText4 Vc1Names(const Vc1BusField& f) { return NamesOf(FirstRowAt(Vc1PlaceOf(f))); }

// ---- control words ----------------------------------------------------------------

uint16_t* Vc1ControlWordOfType() {
  // Control type 0 shares dictionary 1 with Modbus but has no control word, so it ends in the
  // default.
  switch (ControlTypeOfView(0)) {
    case 1: return &_VC1.Bus.Vc1ModbusControlWord;
    case 2: return &_VC1.Bus.Vc1CanControlWord;
    default: return nullptr;
  }
}

void Vc1ControlWordBit(bool on) {
  uint16_t* word = Vc1ControlWordOfType();
  if (!word) return;
  // The same command sits at a different bit in each word; for CANopen 6040h, bit 8 is halt.
  const uint16_t bit = word == &_VC1.Bus.Vc1ModbusControlWord ? 0x0008 : 0x0100;
  Vc1WriteControlWord(word, static_cast<uint16_t>(on ? (*word | bit) : (*word & ~bit)));
}

void Vc1ResetAlarm() {
  uint16_t* word = Vc1ControlWordOfType();
  if (!word) return;
  // In CANopen 6040h bit 7 resets a fault on its rising edge, so it is written as 0 first; a bit
  // left at 1 would give no edge.
  const uint16_t bit = word == &_VC1.Bus.Vc1ModbusControlWord ? 0x0004 : 0x0080;
  Vc1WriteControlWord(word, static_cast<uint16_t>(*word & ~bit));
  Vc1WriteControlWord(word, static_cast<uint16_t>(*word | bit));
  // The bit stays set for nine exchanges of the link.
  for (int i = 0; i < 9; ++i) Vc1Poll();
  // Computed from the word as it stands after the polls, so only the reset bit is dropped.
  Vc1WriteControlWord(word, static_cast<uint16_t>(*word & ~bit));
}

// ---- start-up ------------------------------------------------------------------------

void Vc1InstallDictionaries() {
  Vc1InitFixedRanges();
  Vc1Hooks().BuildVarDescriptor = [](const void* address, VarWriteDescriptor& d) {
    return Vc1BuildVarDescriptor(address, d);
  };
  Vc1Hooks().WriteRoute = [](const void* address, uint32_t& offset, uint32_t& length) {
    return Vc1WriteRouteOf(address, offset, length);
  };
  Vc1DictHooks& h = DevVc1Hooks();
  // The lambdas pick the overload that returns a string; the bare name would be ambiguous with the
  // buffer form.
  h.busAddressText = [](const void* a, int view) { return Vc1BusAddressText(a, view); };
  h.busAddressShortText = [](const void* a, int view) { return Vc1BusAddressShortText(a, view); };
  h.busAddressTextNamed = [](const void* a, int view, const std::wstring& caption) {
    return Vc1BusAddressTextNamed(a, view, caption);
  };
  h.editStyle = [](const void* a, uint16_t rights, uint32_t& state, uint32_t& text, bool& editable) {
    return Vc1EditStyle(a, rights, state, text, editable);
  };
  g_Vc1ControlWordSender = &SendControlWord;
}
