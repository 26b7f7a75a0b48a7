/*
 * Builds the part of a parameter list that does not depend on the line, and runs its print job.
 * The job copies the image and the live block under the line's lock, then fills the shared line
 * list from those copies: header first, then the chosen section. The block routines are called
 * with the places and wordings of one line and add their rows in printing order through PrintRows.
 * Codes read from the image go through bounded lookups, so a value outside its table prints
 * "----".
 */
#include "print/PrintLineParts.h"

#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/Fz_print.h"
#include "print/PrintLineTexts.h"
#include "print/PrintTexts.h"

#include "pages/ParameterTexts.h"

namespace {

const LangText4 kTxtBitRate = paramtext::kBitRate;
const LangText4 kTxtModeAddress = paramtext::kModeAddressBitRate;
// Indexed by bit 0 of the flags: 0 is the selector, 1 the memory.
const LangText4 kAddressSources[2] = {
    {{L"Da selettore", L"From selector", L"Du sélecteur", L"来自选择开关"}},
    paramtext::kFromMemory,
};
const LangText4 kParities[3] = {
    {{L"No-Parità", L"No-Parity", L"Sans Parité", L"无校验"}},
    {{L"Dispari", L"Odd", L"Impaire", L"奇校验"}},
    {{L"Pari", L"Even", L"Paire", L"偶校验"}},
};
const LangText4 kTxtTimeoutEnable = {{L"Abilita Timeout", L"Timeout Enable", L"Activer Timeout", L"启用超时"}};

// The position is the code stored in the image, so the order must stay: code 3 prints 38400.
constexpr unsigned kModbusBitRates[6] = {9600, 14400, 19200, 38400, 57600, 115200};
constexpr unsigned kCanBitRates[9] = {10, 20, 50, 100, 125, 250, 500, 800, 1000};

// The bound comes from the array itself, so a longer table needs no other change.
template <size_t N>
std::wstring RateText(const DrivePrintContext& pc, const unsigned (&rates)[N], uint16_t code) {
  return code < N ? std::to_wstring(rates[code]) : std::wstring(pc.Tx(kTxtPrintOutOfList));
}

template <size_t N>
void BitRateRow(const PrintRows& r, const PrintBusPlaces& p, uint32_t place, const wchar_t* unit,
                const unsigned (&rates)[N]) {
  PrintListAddParamTextUnit(r.pc, place, r.bus, p.BitRateTranslated ? r.Tx(kTxtBitRate) : L"Bit-rate", unit,
                            kPrintBlack, RateText(r.pc, rates, r.pc.U16(place)).c_str());
}

}  // namespace

// The timeout enable is bit 1 of the flags field that also holds the address source (bit 0) and
// the CanOpen enable (bit 2).
void PrintModbusBlock(const PrintRows& r, const PrintBusPlaces& p) {
  r.Group(L"ModBus");
  r.P(p.ModbusAddress, p.Decimals);
  BitRateRow(r, p, p.ModbusBitRate, L"Bits/s", kModbusBitRates);
  r.C(p.ModbusParity, PrintPick(r.pc, kParities, r.pc.U16(p.ModbusParity)));
  r.P(p.ModbusTimeout, p.Decimals);
  r.O(p.Flags, kTxtTimeoutEnable, 1);
}

void PrintCanOpenBlock(const PrintRows& r, const PrintBusPlaces& p) {
  r.Group(L"CanOpen");
  r.P(p.CanNode, p.Decimals);
  BitRateRow(r, p, p.CanBitRate, L"Kbits/s", kCanBitRates);
  r.P(p.CanTimeout, p.Decimals);
  r.O(p.Flags, kTxtTimeoutEnable, 2);
}

void PrintAddressModeRow(const PrintRows& r, const PrintBusPlaces& p) {
  r.L(p.Flags, kTxtModeAddress, kAddressSources, r.Bits(p.Flags, 0));
}

// Fields, Codes and the text lists run in parallel, so their order must match. Each list needs
// three items, because the lookup is told 3 whatever the pointer leads to.
void PrintControlSettingGroup(const PrintRows& r, const PrintControlSettingPlaces& p) {
  const LangText4* const lists[3] = {p.PowerOffCodes, printline::kHaltModes, printtext::kFaultReactions};
  r.Group(printtext::kTxtControlSetting);
  for (unsigned i = 0; i < 3; ++i) {
    r.P(p.Fields[i], 0);
    r.C(p.Codes[i], PrintPick(r.pc, lists[i], 3, r.pc.U16(p.Codes[i])));
  }
  for (const auto& [place, decimals] : p.More) r.P(place, decimals);
}

void PrintGearboxBlocks(const PrintRows& r, const PrintGearboxPlaces& g, const PrintGearboxTexts& t) {
  using namespace printtext;
  const auto block = [&](const LangText4& part) { r.Group(PrintSubTitle(r.Tx(kTxtGearBox), r.Tx(part))); };
  const auto type = [&](uint32_t at, const LangText4* description) {
    // A byte field read as a word would take its neighbour into the value: 2 followed by 1 would
    // read as 258 and print "----".
    const wchar_t* value = PrintPick(r.pc, t.Engagements, 3, g.ByteTypes ? r.pc.U8(at) : r.pc.U16(at));
    if (description)
      r.T(at, *description, value);
    else
      r.C(at, value);
  };
  block(kTxtEngaging);
  type(g.Engage, t.EngagementType);
  block(kTxtVelocityEngagement);
  r.Params({g.EngageSpeed[0], g.EngageSpeed[1]});
  block(kTxtPositionEngagement);
  r.P(g.EngagePosition, 0);
  block(kTxtDisengaging);
  type(g.Disengage, t.DisengagementType);
  block(kTxtVelocityDisengagement);
  r.Params({g.DisengageSpeed[0], g.DisengageSpeed[1]});
  block(kTxtPositionDisengagement);
  r.T(g.PositionType, kTxtPositionType, PrintPick(r.pc, t.PositionTypes, 2, r.Bits(g.PositionType, 0)));
  r.Params({g.DisengagePosition[0], g.DisengagePosition[1], g.DisengagePosition[2]});
}

// "dir/axis.bin" gives "axis.bin"; a path without a separator comes back whole, one ending in a
// separator gives an empty name.
std::wstring PrintFileNamePart(const UnicodeString& path) {
  const size_t slash = path.find_last_of(L"/\\");
  return slash == UnicodeString::npos ? path : path.substr(slash + 1);
}

// Emptying comes first because the list is shared by every print. A choice past the table, or a
// null section, leaves the header alone.
void BuildPrintLineList(const PrintListLine& line, const DrivePrintContext& pc, uint16_t choice) {
  PrintClearLines();
  line.Header(pc);
  if (choice < line.SectionCount && line.Sections[choice]) line.Sections[choice](pc);
}

// A null image prints as all zeros, since the copy starts zeroed. Both copies must outlive the
// list building, as the context only points into them.
void PrintLineParameters(const PrintListLine& line, uint8_t* image, uint16_t view, uint16_t choice, uint8_t preview,
                         const UnicodeString& fileName) {
  // Copies taken under the lock: the link thread keeps writing the live
  // image and the live values.
  std::vector<uint8_t> copy(line.ImageSize, 0);
  std::vector<uint8_t> live(line.LiveSize, 0);
  DrivePrintContext pc;
  {
    std::lock_guard<std::mutex> lk(*line.ImageLock);
    if (image) std::memcpy(copy.data(), image, line.ImageSize);
    std::memcpy(live.data(), line.Live, live.size());
    pc = line.MakeContext(copy.data(), view);
  }
  // Set after MakeContext, replacing whatever it chose: a null Live would read the dictionary's
  // own block instead of the copy.
  pc.Live = live.data();
  pc.LiveSize = static_cast<uint32_t>(live.size());
  BuildPrintLineList(line, pc, choice);
  _Prw_Dat& job = _VxCm.PrwDat;
  PrintJobPrepare(job, fileName.empty() ? UnicodeString() : PrintFileNamePart(fileName));
  job.PreviewRequested = preview;
  PrintCountPages(job);
  PrintPreviewOrDocument(job);
}

void PrintAlarmMemoryRows(const DrivePrintContext& pc, uint32_t ring, unsigned head, const std::wstring& key,
                          std::wstring (*name)(const DrivePrintContext& pc, unsigned code)) {
  for (unsigned i = 0; i < 16; ++i) {
    // Steps back from the head and wraps: with head 2, rows 1 to 3 read slots 2, 1, 0 and row 4
    // reads 2 + 16 - 3 = 15. A slot of 16 or more, from a head past the ring, counts as empty.
    const unsigned slot = head >= i ? head - i : head + 16 - i;
    const unsigned entry = slot < 16 ? pc.U8(ring + slot) : 0;
    // The low six bits are the code and bit 7 marks a fault: 0x85 prints "FA - [05]", 0x0C prints
    // "F  - [12]". Code 0 is an empty entry even with bit 7 set.
    const unsigned code = entry & 0x3F;
    const bool fault = (entry & 0x80) != 0;
    std::wstring description = L"MEM " + std::to_wstring(i + 1) + L": ";
    std::wstring value = L"-----";
    if (code == 0) {
      description += L"-----";
    } else {
      description += std::wstring(fault ? L"AL - " : L"WR - ") + name(pc, code);
      value = std::wstring(fault ? L"FA -" : L"F  -") + (code < 10 ? L" [0" : L" [") + std::to_wstring(code) + L"]";
    }
    const std::wstring codeText = key.empty() ? L"----" : L"[" + key + L"h ," + std::to_wstring(i + 1) + L"]";
    PrintListAddLine(codeText.c_str(), description.c_str(), value.c_str(), nullptr, 1, kPrintRed, 0, 0, 0,
                     PRINT_KIND_ROW);
  }
}
