// Shorthands of the parameter lists' section builders (every line's): one
// object per section that carries the context and the section's bus, with
// one call per kind of row (the row makers of print/PrintFormat.h with texts
// in four languages), and the texts more than one line's list prints.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "print/PrintFormat.h"

struct PrintRows {
  const DrivePrintContext& pc;
  uint16_t bus;

  // Dictionary name and unit, decimal value.
  void P(uint32_t place, unsigned decimals) const { PrintListAddParam(pc, place, decimals, bus); }
  // Decimal rows of several fields in order: all with the same decimals, or
  // each with its own.
  void Params(std::initializer_list<uint32_t> places, unsigned decimals = 0) const {
    for (uint32_t place : places) P(place, decimals);
  }
  void Params(std::initializer_list<std::pair<uint32_t, unsigned>> rows) const {
    for (const auto& [place, decimals] : rows) P(place, decimals);
  }
  // The given description and unit, decimal value.
  void PD(uint32_t place, unsigned decimals, const wchar_t* description, const wchar_t* unit = nullptr) const {
    PrintListAddParamDesc(pc, place, decimals, bus, description, unit);
  }
  // Dictionary name, the given value text (green unless told).
  void C(uint32_t place, const wchar_t* value, TColor colour = kPrintGreen) const {
    PrintListAddParamChoice(pc, place, bus, colour, value);
  }
  void C(uint32_t place, const std::wstring& value, TColor colour = kPrintGreen) const {
    C(place, value.c_str(), colour);
  }
  // The given description and value text, no unit (green unless told).
  void T(uint32_t place, const wchar_t* description, const wchar_t* value, TColor colour = kPrintGreen) const {
    PrintListAddParamTextUnit(pc, place, bus, description, nullptr, colour, value);
  }
  void T(uint32_t place, const LangText4& description, const wchar_t* value, TColor colour = kPrintGreen) const {
    T(place, pc.Tx(description), value, colour);
  }
  void T(uint32_t place, const LangText4& description, const std::wstring& value,
         TColor colour = kPrintGreen) const {
    T(place, pc.Tx(description), value.c_str(), colour);
  }
  // The description and value list[index] of a text list.
  template <size_t N>
  void L(uint32_t place, const LangText4& description, const LangText4 (&list)[N], int64_t index) const {
    T(place, pc.Tx(description), PrintPick(pc, list, index));
  }
  // On/Off of bit `bit` of the u16 at place.
  void O(uint32_t place, const LangText4& description, unsigned bit) const {
    PrintListAddParamOnOff(pc, place, bus, pc.Tx(description), (pc.U16(place) >> bit) & 1u);
  }
  void O(uint32_t place, const wchar_t* description, unsigned bit) const {
    PrintListAddParamOnOff(pc, place, bus, description, (pc.U16(place) >> bit) & 1u);
  }
  // Group title and the heading row of the bus.
  void Group(const LangText4& title) const { PrintGroup(pc, pc.Tx(title), bus); }
  void Group(const std::wstring& title) const { PrintGroup(pc, title.c_str(), bus); }
  // Bits lo..lo+n-1 of the u16 at place.
  unsigned Bits(uint32_t place, unsigned lo, unsigned n = 1) const {
    return (pc.U16(place) >> lo) & ((1u << n) - 1u);
  }
  const wchar_t* Tx(const LangText4& t) const { return pc.Tx(t); }
};

// "(" + word + ") " + part, the composed group titles.
inline std::wstring PrintSubTitle(const wchar_t* word, const std::wstring& part) {
  return L"(" + std::wstring(word) + L") " + part;
}

// Texts used by more than one line's list.
extern const LangText4 kTxtPrintFreqMode;            // "Freq. Mode"
extern const LangText4 kPrintFreqModes[3];           // "Channel A - B" ...
