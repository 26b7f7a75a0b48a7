// The row writer of the fieldbus sections of the parameter lists (CANopen,
// CiA 402, EtherCAT, PROFIdrive): the sections' shorthands of
// print/PrintRows.h plus what only these sections print: hexadecimal rows,
// section titles, composed sub-group titles and the values of the block of
// live values (what only the connected drive has; place Live(n) is byte n);
// and the fieldbus blocks more than one line prints (CiA 301 objects,
// EtherCAT objects, custom telegram maps), each from a layout of where the
// line keeps its fields.
// User-interface thread only, like the list itself.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "print/PrintRows.h"

struct BusRows : PrintRows {
  static constexpr uint32_t Live(uint32_t offset) { return kPlaceLive + offset; }
  // Values of the live block (0 outside it) and its text fields (up to n
  // single-byte characters).
  uint16_t LiveU16(uint32_t offset) const;
  uint32_t LiveU32(uint32_t offset) const;
  std::wstring LiveText(uint32_t offset, uint32_t n) const;

  using PrintRows::O;
  using PrintRows::T;
  // Composed descriptions.
  void T(uint32_t place, const std::wstring& description, const std::wstring& value,
         TColor colour = kPrintGreen) const {
    PrintRows::T(place, description.c_str(), value.c_str(), colour);
  }
  void O(uint32_t place, const std::wstring& description, unsigned bit) const {
    PrintRows::O(place, description.c_str(), bit);
  }
  // Dictionary name, hexadecimal value of `digits` digits.
  void Hex(uint32_t place, unsigned digits) const { PrintListAddParamHex(pc, place, digits, bus); }
  void Section(const std::wstring& title) const { PrintSectionTitle(title.c_str()); }
  // "(" + group + ") " + sub, as a group title.
  void SubGroup(const LangText4& group, const LangText4& sub) const { Group(PrintSubTitle(Tx(group), Tx(sub))); }
};

// n in at least `digits` upper-case hexadecimal digits followed by "h".
inline std::wstring BusHex(uint64_t n, unsigned digits) { return PrintHex(n, digits) + L"h"; }

// ---- inside the fieldbus sections ----------------------------------------------------

// The receive and transmit PDO blocks: communication record and mapping
// record of one PDO, the prefix of its mapping rows ("RPDO MAP ").
void PrintListRpdoMap(const BusRows& r, uint32_t comm, uint32_t map, const wchar_t* prefix);
void PrintListTpdoMap(const BusRows& r, uint32_t comm, uint32_t map, const wchar_t* prefix,
                      bool inhibitTime = false);

// Where a line keeps its CiA 301 objects: the identity in the block of live
// values, the rest in the image; the four PDOs' records follow the first
// ones 8 (receive communication), 12 (transmit communication) and 36
// (mapping) bytes apart.
struct BusCia301Layout {
  uint32_t LiveDeviceType, LiveCobIdSync, LiveDeviceName, LiveSoftwareVersion;
  uint32_t LiveVendorId, LiveProductCode, LiveRevision;
  uint32_t ErrorRegister, StoredErrors, PreDefinedErrors;
  uint32_t GuardTime, LifeTimeFactor, CobIdEmergency, SdoClient, SdoServer;
  uint32_t RpdoComm, RpdoMap, TpdoComm, TpdoMap;
  // The alarm (0-based, -1 none) a stored emergency code stands for (null:
  // none) and its name (null: "----").
  int (*EmcyAlarm)(uint32_t code) = nullptr;
  std::wstring (*AlarmName)(const DrivePrintContext& pc, int alarm) = nullptr;
  // Bytes between transmit communication records; whether the inhibit time
  // (16 bits at +6) is printed after the transmission type.
  uint32_t TpdoCommStride = 12;
  bool TpdoInhibitTime = false;
};
// "CanOpen CiA301": drive information, communication data, the error
// history (names by emergency code), four receive and four transmit PDOs.
void PrintListCia301(const BusRows& r, const BusCia301Layout& layout);

// Where a line keeps its EtherCAT objects: the four sync-manager type
// bytes, the RPDO and TPDO assignment counts and first entries (four words
// each), the output and input synchronisation records; whether the
// sync-manager count is the dictionary's constant row (1C00h,0).
struct BusEtherCatLayout {
  uint32_t SyncManagerTypes, RpdoCount, RpdoFirst, TpdoCount, TpdoFirst, SyncOutput, SyncInput;
  bool CountConstant;
};
// "EtherCat": sync managers, RPDO and TPDO assignment, synchronisation.
void PrintListEtherCatObjects(const BusRows& r, const BusEtherCatLayout& layout);

// A line's own name of a parameter (its telegram's wording).
using PrintParameterName = std::wstring (*)(const DrivePrintContext& pc, const VarDescriptor& d);
// A custom telegram map (references or actual values): 24 words, each the
// Profinet number of a parameter, named when the dictionary knows it (by
// `name` when given, else by the row's name), then the row of the count
// field.
void PrintListTelegramMap(const BusRows& r, bool references, uint32_t map, uint32_t count,
                          PrintParameterName name = nullptr);
