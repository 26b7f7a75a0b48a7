// The row writer the fieldbus sections of the VC2 print list share (the
// CANopen, CiA 402, EtherCAT and PROFIdrive sections): one section's print
// context and bus control type, and short calls for its titles and rows on
// top of the row makers of Vc2PrintFormat.h. Fields are dictionary places:
// an image offset, or Live(n) for byte n of the block of live values (the
// values only the connected drive has). User-interface thread only, like
// the list itself.
#pragma once
#include <cstdint>
#include <string>

#include "vc2/files/Vc2PrintFormat.h"

struct BusRows {
  const Vc2PrintContext& Pc;
  uint16_t Bus;  // bus control type of the rows

  static constexpr uint32_t Live(uint32_t offset) { return kPlaceLive + offset; }
  // Values of the live block (0 outside it) and its text fields (up to n
  // single-byte characters).
  static uint16_t LiveU16(uint32_t offset);
  static uint32_t LiveU32(uint32_t offset);
  static std::wstring LiveText(uint32_t offset, uint32_t n);

  bool Bit(uint32_t offset, unsigned bit) const { return (Pc.U16(offset) >> bit) & 1u; }
  const wchar_t* Tx(const LangText4& t) const { return Pc.Tx(t); }

  // Titles: a section title; a group title with the heading row of Bus; a
  // sub-group "(" + group + ") " + sub.
  void Section(const std::wstring& title) const;
  void Group(const std::wstring& title) const;
  void SubGroup(const LangText4& group, const LangText4& sub) const;

  // Rows (left out when the dictionary does not know the field for Bus).
  void Param(uint32_t place, unsigned decimals) const { PrintListAddParam(Pc, place, decimals, Bus); }
  void Hex(uint32_t place, unsigned digits) const { PrintListAddParamHex(Pc, place, digits, Bus); }
  void Choice(uint32_t place, TColor colour, const std::wstring& value) const {
    PrintListAddParamChoice(Pc, place, Bus, colour, value.c_str());
  }
  void Text(uint32_t place, const std::wstring& description, TColor colour, const std::wstring& value) const {
    PrintListAddParamText(Pc, place, Bus, description.c_str(), colour, value.c_str());
  }
  void TextUnit(uint32_t place, const std::wstring& description, TColor colour, const std::wstring& value) const {
    PrintListAddParamTextUnit(Pc, place, Bus, description.c_str(), nullptr, colour, value.c_str());
  }
  void OnOff(uint32_t place, const std::wstring& description, bool on) const {
    PrintListAddParamOnOff(Pc, place, Bus, description.c_str(), on);
  }
  // Decimal rows of several fields.
  void Params(std::initializer_list<uint32_t> places, unsigned decimals = 0) const {
    for (uint32_t p : places) Param(p, decimals);
  }
};

// n in at least `digits` upper-case hexadecimal digits followed by "h".
inline std::wstring BusHex(uint64_t n, unsigned digits) { return Vc2PrintHex(n, digits) + L"h"; }

// Drive models 2 and 3 (DriveModelBits 0x10, 0x18): eleven inputs, touch
// probes on I.6 and I.7.
inline bool BusBigModel(const Vc2PrintContext& pc) { return pc.Model >= 2; }

// ---- inside the fieldbus sections ----------------------------------------------------

// The i8 at 7128 as a CiA 402 mode text, green.
void PrintListModesOfOperation(const BusRows& r);
// The receive and transmit PDO blocks: communication record and mapping
// record of one PDO, the prefix of its mapping rows ("RPDO MAP ").
void PrintListRpdoMap(const BusRows& r, uint32_t comm, uint32_t map, const wchar_t* prefix);
void PrintListTpdoMap(const BusRows& r, uint32_t comm, uint32_t map, const wchar_t* prefix);

// Where a section keeps its digital-input settings: the function bytes of
// I.0, I.1, I.5, I.6, I.7, the settings byte (limit switches, polarities of
// I.2..I.5, position measurement) and the polarity word of I.0, I.1, I.6,
// I.7; whether the "Input" of the row texts is translated for models 2, 3.
struct BusInputLayout {
  uint32_t Function[5];
  uint32_t Settings;
  uint32_t PolarityWord;
  bool TranslatedInput;
};
// The "Digital Input" group, its polarity, Out2 (model 1 only) and
// position-measurement sub-groups.
void PrintListBusDigitalInputs(const BusRows& r, const BusInputLayout& layout);
