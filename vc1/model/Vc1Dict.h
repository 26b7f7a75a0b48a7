// The VC1 parameter dictionaries at work: which dictionary serves a field
// (the three fixed image ranges always the generic one, otherwise the
// dictionary of the control type), the lookup of a field's row by its
// place, the 8-byte write descriptor of CMD_WRITE_VAR, the resolution of a
// page's watch list, the address texts and edit style of the VC1 pages, and
// the control-word writes of the remote control. The rows are generated
// from data/dict/vc1_* (core/Vc1VarDescriptor.h).
//
// A field is named by its address: a byte of view 0 or view 1 of
// _VC1.DriveImage (view 1 finds the row of the same offset) or of
// _VC1.Bus. Its place is (region, offset), so an address of one region
// never finds a row of the other.
//
// Key rule: only an index whose source is given (or a user's) goes on the
// wire. Another image field is written and read by its image offset (the
// link's range write and block read, links/serial/sercom.h); a drive object
// without such an index is not sent and its poll is left out.
//
// Threads: lookups read constant tables and image 0's control type; they
// run on the user-interface thread, as do the messages they show. Install
// once at start-up (Vc1InstallDictionaries), before the link starts.
#pragma once
#include <cstdint>
#include <string>

#include "core/DevWatch.h"
#include "core/Messaggi.h"
#include "core/Vc1VarDescriptor.h"

// ---- ranges and choice -------------------------------------------------------------
// Half-open ranges [Start, End) of image offsets served by the generic
// dictionary whatever the control type.
struct Vc1FixedRange {
  uint16_t Start;
  uint16_t End;
};
constexpr int kVc1FixedRangeCount = 3;
extern Vc1FixedRange Vc1FixedRanges[kVc1FixedRangeCount];
void Vc1InitFixedRanges();
bool Vc1InFixedRange(uint32_t place);

// 1 for control types 0 and 1, 2 for 2, 0 otherwise (also the read list's
// selector).
uint8_t Vc1DictionaryOfControlType(uint16_t controlType);
// The place of an address (kVc1PlaceNone outside views 0 and 1 and the
// drive objects).
uint32_t Vc1PlaceOfAddress(const void* address);
// The address of a place in a view (0 or 1) or the drive objects; null for
// a place outside them.
uint8_t* Vc1AddressOfPlace(uint32_t place, int view);

// Binary search over rows ascending by place: the row number, or -1.
int Vc1SearchDictionary(uint32_t place, const Vc1VarDescriptor* rows, uint32_t count);

struct Vc1Lookup {
  const Vc1DictTable* table = nullptr;  // null: no dictionary serves the place
  int row = -1;
  const Vc1VarDescriptor* Row() const { return table && row >= 0 ? &table->rows[row] : nullptr; }
};
Vc1Lookup Vc1FindPlace(uint16_t controlType, uint32_t place);
Vc1Lookup Vc1FindVarDescriptor(uint16_t controlType, const void* address);
// With the control type of view 0 or 1, or the one given; on failure the
// message "2 INDEX NOT EXIST!" and null.
const Vc1VarDescriptor* Vc1FindParamOfView(const void* address, int view, uint8_t* dictionary = nullptr);
const Vc1VarDescriptor* Vc1FindParam(const void* address, uint16_t controlType, uint8_t* dictionary = nullptr);
// The row's type-and-flags word under image 0's control type; on failure
// "VC1get_bus_ob_flg: INDEX PAR Not EXIST!" and false.
bool VC1get_bus_ob_flg(const void* address, uint8_t& dictionary, uint16_t& typeFlags);

// ---- writes and polls ---------------------------------------------------------------
// Fills the descriptor under image 0's control type; the store bit stays 0
// (Vc1WriteVar sets it). On failure "1 INDEX NOT EXIST!" and false.
bool Vc1BuildVarDescriptor(const void* address, VarWriteDescriptor& desc);
// How a write of the field goes out (see the key rule above): by its index,
// by its image bytes [offset, offset + length), or not at all.
DevWriteRoute Vc1WriteRouteOf(const void* address, uint32_t& offset, uint32_t& length);
// Index, sub-index, type-and-flags word (attr) and route of each item from
// its field, under image 0's control type. An item not found shows "2 INDEX
// NOT EXIST!", keeps its values, and the loop goes on. A by-offset item
// keeps the bytes to read in objectLength.
void Vc1ResolveWatchList(WatchItem* items, uint16_t count);

// ---- texts and edit style ---------------------------------------------------------
// "[0152h] Velocità Nominale [rpm]" under Modbus, "[1018h,2] ..." under
// CANopen, no prefix under I/O; empty when no row is found (with the
// message). The buffer forms cut the text to the buffer (the named form
// copies it whole or not at all; DevCopyToBuffer in core/DevCaption.h).
std::wstring Vc1BusAddressText(const void* address, int view);
std::wstring Vc1BusAddressShortText(const void* address, int view);
std::wstring Vc1BusAddressTextNamed(const void* address, int view, const std::wstring& caption);
void Vc1BusAddressText(const void* address, int view, wchar_t* buffer, uint32_t bufferBytes);
void Vc1BusAddressTextNamed(const void* address, int view, const std::wstring& caption, wchar_t* buffer,
                            uint32_t bufferBytes);
// Colours and editability from the row's flags and the page's rights byte
// (bit 0 compatible, 1 power on, 2 drive status bit 6, 3 PC remote
// control); false and outputs untouched when no row is found.
bool Vc1EditStyle(const void* address, uint16_t rights, uint32_t& stateColour, uint32_t& textColour, bool& editable);

// The field's name in the four languages (empty texts without names).
LangText4 Vc1Names(const Vc1ImageField& f);
LangText4 Vc1Names(const Vc1BusField& f);

// ---- control words ----------------------------------------------------------------
// The control word of image 0's control type (Modbus 0300h, CANopen 6040h),
// null under any other type.
uint16_t* Vc1ControlWordOfType();
// Halt bit on or off and written; nothing under a type without a word.
void Vc1ControlWordBit(bool on);
// Alarm-reset pulse: the bit cleared and written, set and written, nine
// polls, cleared and written, all queued at once.
void Vc1ResetAlarm();

// ---- start-up ------------------------------------------------------------------------
// Fixed ranges, the link's descriptor and write-route hooks, the address
// texts and edit style behind DevVc1Hooks(), the control-word sender.
void Vc1InstallDictionaries();
