/*
 * Turns fields of a drive's parameter image into rows of the global print list. A row function
 * hands a place to Begin, which finds address, name, unit and value through the context's own
 * resolver or through PrintLookup; the value is then formatted and AddRow appends the line. When
 * Begin finds nothing, the row function returns null and the list stays unchanged. Titles and
 * table cells skip the lookup and go straight to the list, and PrintListDump writes the finished
 * list out as text.
 */
#include "print/PrintFormat.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/Fz_print.h"
#include "core/forms/MemoUpDwx.h"
#include "links/msg/LinkMessage.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/ParameterTexts.h"

// The index is the number of decimals, 0 to 6, the same range to which PrintDecimalText limits its
// argument.
const wchar_t* const DecimalFormatTable[7] = {L"0",      L"0.0",     L"0.00",     L"0.000",
                                              L"0.0000", L"0.00000", L"0.000000"};

// First index the language, second the bus. No entry is null, which PrintGroup relies on when it
// looks at the first character.
const wchar_t* const PrintColumnHeadingTable[4][6] = {
    {L"", L"Indirizzo", L"Index/Sub.", L"Index/Sub.", L"Index/Sub.", L"Index/Sub."},
    {L"", L"Address", L"Index/Sub.", L"Index/Sub.", L"Index/Sub.", L"Index/Sub."},
    {L"", L"Adresse", L"Index/Sub.", L"Index/Sub.", L"Index/Sub.", L"Index/Sub."},
    {L"", L"地址", L"索引/子索引", L"索引/子索引", L"索引/子索引", L"索引/子索引"},
};

const LangText4 kTxtPrintOutOfList = {{L"----", L"----", L"----", L"----"}};

namespace {

// The longest address, two 32-bit numbers in decimal as "[4294967295,4294967295]", has 23
// characters; PutText accepts up to 28 here.
constexpr size_t kAddressBuffer = 30;
constexpr size_t kValueBuffer = 70;

const LangText4 kTxtOn = {{L"On", L"On", L"On", L"开"}};
const LangText4 kTxtOff = {{L"Off", L"Off", L"Off", L"关"}};
const LangText4 kTxtData = cia402text::kData;

// The position is the source number given to PrintControlSourceName, so the order must not change.
const LangText4 kControlSourceNames[7] = {
    tooltext::kRemoteInputOutPut,
    {{L"Controllo Remoto ModBus", L"ModBus Remote Control", L"Contrôle à distance ModBus", L"ModBus远程控制"}},
    paramtext::kCanOpenRemoteControl,
    {{L"Controllo Remoto EtherCat", L"EtherCat Remote Control", L"Contrôle à distance EtherCat", L"EtherCat远程控制"}},
    {{L"Controllo Remoto Profinet", L"Profinet Remote Control", L"Contrôle à distance Profinet", L"Profinet远程控制"}},
    {{L"Controllo Remoto Profibus", L"Profibus Remote Control", L"Contrôle à distance Profibus", L"Profibus远程控制"}},
    {{L"Controllo Remoto Ethernet IP", L"Ethernet IP Remote Control", L"Contrôle à distance Ethernet IP",
      L"Ethernet IP远程控制"}},
};

// Stores text when it fits (length below size - 1); the buffer is cleared
// first either way.
void PutText(wchar_t* buf, size_t size, const std::wstring& text) {
  // Text that is too long is dropped whole and never cut, because a shortened number would still
  // look like a valid one.
  if (!buf || size == 0) return;
  std::wmemset(buf, 0, size);
  if (text.size() + 1 < size) std::wmemcpy(buf, text.data(), text.size());
}

const wchar_t* NameOf(const DrivePrintContext& pc, const VarDescriptor& d) {
  // A language outside 0..3 falls back to index 1, English. A row without names gives null, which
  // is passed on as the description.
  return d.names ? d.names[pc.Lang < 4 ? pc.Lang : 1] : nullptr;
}

const wchar_t* UnitOf(const DrivePrintContext& pc, const VarDescriptor& d) {
  // A linear motor takes the second unit where the row has one; otherwise the normal unit stands.
  if (pc.LinearMotor() && d.unit2) return d.unit2;
  return d.unit;
}

PrintLine* AddRow(const wchar_t* address, const wchar_t* description, const wchar_t* value, const wchar_t* unit,
                  TColor colour) {
  // The three zeros are index, count and columns, which only table cells fill in.
  return PrintListAddLine(address, description, value, unit, 1, colour, 0, 0, 0, PRINT_KIND_ROW);
}

}  // namespace

// ---- context ---------------------------------------------------------------------------

uint8_t DrivePrintContext::U8(uint32_t off) const { return Image && off < ImageSize ? Image[off] : 0; }

// A value that straddles the end is refused whole: with 10 bytes, offset 8 reads bytes 8 and 9,
// while offset 9 gives 0.
uint16_t DrivePrintContext::U16(uint32_t off) const {
  if (!Image || off + 2 > ImageSize) return 0;
  return byteorder::Le16(Image + off);
}

uint32_t DrivePrintContext::U32(uint32_t off) const {
  if (!Image || off + 4 > ImageSize) return 0;
  return byteorder::Le32(Image + off);
}

// Takes a snapshot of the link: later changes of board code, link flag or firmware version do not
// reach a context already made. Only the image pointer is stored, so the image has to outlive the
// context.
DrivePrintContext PrintContextOfDriveLink(PrintDriveLine line, const uint8_t* image, uint16_t view) {
  DrivePrintContext pc;
  pc.Line = line;
  pc.Image = image;
  pc.View = view;
  pc.Lang = UiLang();
  const LinkRecords& link = DrvLink();
  pc.FieldbusBoard = link.FieldbusBoardCode.load();
  pc.DriveAnswered = (link.LinkFlags[0].load() & LF0_LINK_UP) != 0;
  pc.FwMajor = link.Identity.FwMajor;
  pc.FwMinor = link.Identity.FwMinor;
  pc.FwBuild = link.Identity.FwBuild;
  return pc;
}

// ---- formatters ------------------------------------------------------------------------

const wchar_t* PrintColumnHeading(const DrivePrintContext& pc, uint16_t bus) {
  return bus < 6 ? PrintColumnHeadingTable[pc.Lang < 4 ? pc.Lang : 1][bus] : L"";
}

// Works in integers, so no digit is lost to floating-point rounding. Example: -1234 with 2
// decimals has magnitude 1234 and scale 100, giving "12", the separator, "34", and the sign last.
std::wstring PrintDecimalText(int64_t value, unsigned decimals) {
  if (decimals > 6) decimals = 6;
  const bool negative = value < 0;
  // The magnitude in unsigned arithmetic, so that the smallest value works.
  const uint64_t mag = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  uint64_t scale = 1;
  for (unsigned i = 0; i < decimals; ++i) scale *= 10;
  std::wstring text = std::to_wstring(mag / scale);
  if (decimals > 0) {
    std::wstring frac = std::to_wstring(mag % scale);
    text += memo::DecimalSeparator();
    // Leading zeros of the fraction are restored here: 1005 with 3 decimals leaves 5, padded to
    // "005". The remainder is below the scale, so it never has more digits than decimals and the
    // subtraction cannot wrap.
    text += std::wstring(decimals - frac.size(), L'0') + frac;
  }
  // The sign is added at the end because the whole part can be 0: -5 with 2 decimals would
  // otherwise lose its minus.
  if (negative && mag != 0) text.insert(0, 1, L'-');
  return text;
}

// digits is a minimum width, not a limit: 255 with 4 digits gives "00FF", and a larger number
// simply grows. With the width held to 16 the text always fits the buffer.
std::wstring PrintHex(uint64_t n, unsigned digits) {
  wchar_t buf[40];
  std::swprintf(buf, 40, L"%0*llX", static_cast<int>(digits > 16 ? 16 : digits), static_cast<unsigned long long>(n));
  return buf;
}

bool PrintLookup(const DrivePrintContext& pc, uint32_t place, uint16_t bus, PrintEntry& entry) {
  entry = PrintEntry{};
  // The dictionary as it stands, reading the printed image in place of
  // image 0 so that live and offline copies print alike.
  DictContext ctx = DictActive();
  // ctx is a local copy, so exchanging its images does not touch the active dictionary. The cast
  // is needed because the context holds non-const pointers.
  ctx.images.image0 = const_cast<uint8_t*>(pc.Image);
  ctx.images.image1 = nullptr;
  // Without a live block in the print context, the one from the active dictionary stays in use.
  if (pc.Live) {
    ctx.images.live = const_cast<uint8_t*>(pc.Live);
    ctx.images.liveSize = pc.LiveSize;
  }
  const VariableTable* table = nullptr;
  int row = -1;
  int range;
  if (DevInExtraRange(ctx, place, range)) {
    table = ctx.extraTable;
    if (table && ctx.extraIndex)
      row = DevFindByPlace(place, table, ctx.extraIndex->address.data(), ctx.extraIndex->count());
  } else if (ctx.table && ctx.index && bus <= kPrintBusEip) {
    // A bus above kPrintBusEip does not get here; row then stays -1 and the lookup fails.
    table = ctx.table;
    // The bus's column first; a row without a key on this bus is still
    // printed (its code reads "----"), so the other columns are searched too.
    const int busColumn = DevBusColumn(table, bus);
    for (int i = 0; i < kBusColumns && row < 0; ++i) {
      // Visits each column once, the bus's own first: with busColumn 2 the order is 2, 0, 1, 3, 4
      // and so on. The loop ends at the first hit.
      const int column = i == 0 ? busColumn : (i <= busColumn ? i - 1 : i);
      const auto& list = ctx.index->address[column];
      if (!list.empty()) row = DevFindByPlace(place, table, list.data(), static_cast<uint32_t>(list.size()));
    }
  }
  const VarDescriptor* d = row >= 0 ? DevRow(table, row) : nullptr;
  // entry was reset at the start, so after a miss the caller holds an empty one.
  if (!d) {
    DevWarnIndexOnce(2);
    return false;
  }
  entry.Desc = d;
  entry.Extra = table->extra;
  // Four bytes are requested first because PrintFieldValue reads up to four. If that yields null,
  // the request is repeated with the field's own size, or 1 when the size is 0. Data may still be
  // null on success; the value then prints as 0.
  entry.Data = pc.Image ? DevVarData(ctx, *d, 4) : nullptr;
  if (!entry.Data && pc.Image) entry.Data = DevVarData(ctx, *d, VarSize(d->attr) ? VarSize(d->attr) : 1);
  return true;
}

int64_t PrintFieldValue(const VarDescriptor& d, const uint8_t* data, uint16_t bus) {
  uint32_t width = VarSize(d.attr);
  // On Modbus and the buses numbered below it, a field spanning two is read as 32 bits whatever
  // its size says.
  if (bus <= kPrintBusModbus && VarSpan(d.attr) == 2) width = 4;
  if ((width != 1 && width != 2 && width != 4) || !data) return 0;
  uint32_t raw = 0;
  // Lowest byte first: the bytes 34h 12h give 1234h.
  for (uint32_t i = 0; i < width; ++i) raw |= static_cast<uint32_t>(data[i]) << (8 * i);
  if (!VarSigned(d.attr)) return raw;
  // The narrowing cast restores the sign: a byte FFh is 255 in raw and becomes -1. Returning raw
  // would print 255.
  if (width == 1) return static_cast<int8_t>(raw);
  if (width == 2) return static_cast<int16_t>(raw);
  return static_cast<int32_t>(raw);
}

void PrintFormatBusAddress(const VarDescriptor& d, bool extraTable, uint16_t bus, wchar_t* buf, size_t size,
                           PrintDriveLine line) {
  // Rows of the extra table are always keyed by the Modbus column, whatever bus is printed.
  const int column = extraTable ? kColModbus : DevBusColumn(nullptr, bus);
  const uint32_t num = d.key[column];
  const unsigned sub = d.sub[column];
  std::wstring text;
  // A key of our own numbering (or none on this bus) is no address of the drive.
  switch (VarKeyIsBusAddress(d, column) ? bus : uint16_t{kPrintBusIo}) {
    case kPrintBusModbus:
      // A field spanning two shows a pair whose second number is the key: key 0102h prints
      // "[0101h,0102h]". On the AFE line the second number comes from the sub field instead.
      if (VarSpan(d.attr) == 2 && line == PrintDriveLine::Afe)
        text = L"[" + PrintHex(num - 1, 4) + L"h," + PrintHex(sub, 4) + L"h]";
      else if (VarSpan(d.attr) == 2)
        text = L"[" + PrintHex(num - 1, 4) + L"h," + PrintHex(num, 4) + L"h]";
      else
        text = L"[" + PrintHex(num, 4) + L"h]";
      break;
    // The index is hexadecimal but the subindex decimal, as in "[6040h,0]"; the Profinet and
    // Profibus form below is decimal in both parts.
    case kPrintBusCanOpen:
    case kPrintBusEtherCat: text = L"[" + PrintHex(num, 4) + L"h," + std::to_wstring(sub) + L"]"; break;
    case kPrintBusProfinet:
    case kPrintBusProfibus: text = L"[" + std::to_wstring(num) + L"," + std::to_wstring(sub) + L"]"; break;
    // kPrintBusIo has no case of its own, which is how keys that are no bus address end up here.
    default: text = L"----"; break;
  }
  PutText(buf, size, text);
}

void PrintFormatDecValue(const VarDescriptor& d, const uint8_t* data, uint16_t bus, unsigned decimals, wchar_t* buf,
                         size_t size) {
  PutText(buf, size, PrintDecimalText(PrintFieldValue(d, data, bus), decimals));
}

void PrintFormatHexValue(const VarDescriptor& d, const uint8_t* data, uint16_t bus, unsigned digits, wchar_t* buf,
                         size_t size) {
  PutText(buf, size, PrintHex(static_cast<uint64_t>(PrintFieldValue(d, data, bus)), digits) + L"h");
}

// ---- rows ------------------------------------------------------------------------------

namespace {

// Looks the field up: through the line's own resolver, or the VC2 and AFE
// dictionary; false when no row holds it.
bool Begin(const DrivePrintContext& pc, uint32_t place, uint16_t bus, PrintRowFound& row) {
  row = PrintRowFound{};
  // A resolver decides alone: when it fails, the dictionary is not tried.
  if (pc.Resolve) return pc.Resolve(pc, place, bus, row);
  PrintEntry e;
  if (!PrintLookup(pc, place, bus, e)) return false;
  wchar_t address[kAddressBuffer];
  PrintFormatBusAddress(*e.Desc, e.Extra, bus, address, kAddressBuffer, pc.Line);
  // Address owns a copy of the local buffer, which ends with this function; Name and Unit are
  // plain pointers.
  row.Address = address;
  row.Name = NameOf(pc, *e.Desc);
  row.Unit = UnitOf(pc, *e.Desc);
  row.Value = PrintFieldValue(*e.Desc, e.Data, bus);
  row.Decimals = VarDecimals(e.Desc->attr);
  return true;
}

// A value text that fits the value field, else empty.
std::wstring Fit(std::wstring text) {
  // Same limit as PutText: 68 characters are kept, 69 give an empty value.
  if (text.size() + 1 >= kValueBuffer) text.clear();
  return text;
}

std::wstring DecimalOf(const PrintRowFound& row, unsigned decimals) {
  // kPrintDictDecimals is a marker for "use the row's own decimals", not a count.
  return Fit(PrintDecimalText(row.Value, decimals == kPrintDictDecimals ? row.Decimals : decimals));
}

std::wstring HexOf(const PrintRowFound& row, unsigned digits) {
  return Fit(PrintHex(static_cast<uint64_t>(row.Value), digits) + L"h");
}

}  // namespace

PrintLine* PrintListAddParam(const DrivePrintContext& pc, uint32_t place, unsigned decimals, uint16_t bus) {
  PrintRowFound row;
  if (!Begin(pc, place, bus, row)) return nullptr;
  return AddRow(row.Address.c_str(), row.Name, DecimalOf(row, decimals).c_str(), row.Unit, kPrintBlack);
}

// The caller's description and unit replace the dictionary's, even when null, but the place must
// still resolve because the address comes from it.
PrintLine* PrintListAddParamDesc(const DrivePrintContext& pc, uint32_t place, unsigned decimals, uint16_t bus,
                                 const wchar_t* description, const wchar_t* unit) {
  PrintRowFound row;
  if (!Begin(pc, place, bus, row)) return nullptr;
  return AddRow(row.Address.c_str(), description, DecimalOf(row, decimals).c_str(), unit, kPrintBlack);
}

PrintLine* PrintListAddParamHex(const DrivePrintContext& pc, uint32_t place, unsigned digits, uint16_t bus) {
  PrintRowFound row;
  if (!Begin(pc, place, bus, row)) return nullptr;
  return AddRow(row.Address.c_str(), row.Name, HexOf(row, digits).c_str(), row.Unit, kPrintBlack);
}

// The caller has already turned the number into a text, so the value found by the lookup is
// ignored and the row carries no unit.
PrintLine* PrintListAddParamChoice(const DrivePrintContext& pc, uint32_t place, uint16_t bus, TColor colour,
                                   const wchar_t* value) {
  PrintRowFound row;
  if (!Begin(pc, place, bus, row)) return nullptr;
  return AddRow(row.Address.c_str(), row.Name, value, nullptr, colour);
}

PrintLine* PrintListAddParamText(const DrivePrintContext& pc, uint32_t place, uint16_t bus, const wchar_t* description,
                                 TColor colour, const wchar_t* value) {
  return PrintListAddParamTextUnit(pc, place, bus, description, nullptr, colour, value);
}

PrintLine* PrintListAddParamTextUnit(const DrivePrintContext& pc, uint32_t place, uint16_t bus,
                                     const wchar_t* description, const wchar_t* unit, TColor colour,
                                     const wchar_t* value) {
  PrintRowFound row;
  if (!Begin(pc, place, bus, row)) return nullptr;
  return AddRow(row.Address.c_str(), description, value, unit, colour);
}

// flag comes from the caller and is not read from place, which supplies only the address.
PrintLine* PrintListAddParamOnOff(const DrivePrintContext& pc, uint32_t place, uint16_t bus, const wchar_t* description,
                                  bool flag) {
  return PrintListAddParamText(pc, place, bus, description, flag ? kPrintRed : kPrintGrey,
                               pc.Tx(flag ? kTxtOn : kTxtOff));
}

// Needs no lookup, so it adds a cell even for a value that has no dictionary row.
PrintLine* PrintListAddTableValue(int32_t value, unsigned decimals, uint32_t index, uint32_t count, uint16_t columns) {
  const std::wstring text = PrintDecimalText(value, decimals);
  return PrintListAddLine(nullptr, nullptr, text.c_str(), nullptr, 1, kPrintBlack, index, count, columns,
                          PRINT_KIND_TABLE_CELL);
}

// ---- titles ----------------------------------------------------------------------------

void PrintSectionTitle(const wchar_t* title) {
  PrintListAddLine(nullptr, title, nullptr, nullptr, 0, kPrintBlack, 0, 0, 0, PRINT_KIND_SECTION);
}

void PrintGroup(const DrivePrintContext& pc, const wchar_t* title, uint16_t bus) {
  PrintListAddLine(nullptr, title, nullptr, nullptr, 0, kPrintBlack, 0, 0, 0, PRINT_KIND_TITLE);
  const wchar_t* heading = PrintColumnHeading(pc, bus);
  // An empty heading is passed as null, but the heading line is still added.
  PrintListAddLine(*heading ? heading : nullptr, nullptr, nullptr, nullptr, 0, kPrintBlack, 0, 0, 0,
                   PRINT_KIND_COLUMN_HEADING);
}

// Adds a blank heading line, so the group takes two lines just like one from PrintGroup.
void PrintGroupNoHeading(const wchar_t* title) {
  PrintListAddLine(nullptr, title, nullptr, nullptr, 0, kPrintBlack, 0, 0, 0, PRINT_KIND_TITLE);
  PrintListAddLine(nullptr, nullptr, nullptr, nullptr, 0, kPrintBlack, 0, 0, 0, PRINT_KIND_COLUMN_HEADING);
}

// ---- shared texts ----------------------------------------------------------------------

const wchar_t* PrintPick(const DrivePrintContext& pc, const LangText4* list, size_t count, int64_t index) {
  // Negative codes are refused before the unsigned comparison. With a list of 2, indices -1 and 2
  // both give "----".
  if (!list || index < 0 || static_cast<uint64_t>(index) >= count) return pc.Tx(kTxtPrintOutOfList);
  return pc.Tx(list[index]);
}

const wchar_t* PrintControlSourceName(const DrivePrintContext& pc, int64_t source) {
  return PrintPick(pc, kControlSourceNames, source);
}

// For source 1 in English the title ends in " - ModBus Remote Control"; a source beyond 6 ends in
// "----".
std::wstring PrintDataTitle(const DrivePrintContext& pc, int64_t source) {
  return std::wstring(pc.Tx(kTxtData)) + L" - " + PrintControlSourceName(pc, source);
}

// ---- dump ------------------------------------------------------------------------------

std::wstring PrintListDump() {
  // Writes one line per entry from the head on: kind, code, description, value, unit and colour in
  // hexadecimal, separated by bars. It only reads the list.
  std::wstring out;
  for (const PrintLine* l = PrintContext.List.Head; l; l = l->Next) {
    wchar_t colour[16];
    std::swprintf(colour, 16, L"%X", static_cast<unsigned>(l->Colour));
    out += std::to_wstring(l->Kind) + L"|" + l->Code + L"|" + l->Description + L"|" + l->Value + L"|" + l->Unit +
           L"|" + colour;
    // Only table entries get the three position fields, so the number of columns in the dump
    // depends on the kind.
    if (l->Kind == PRINT_KIND_TABLE_CELL || l->Kind == PRINT_KIND_TABLE_HEADING)
      out += L"|" + std::to_wstring(l->Start) + L"|" + std::to_wstring(l->End) + L"|" + std::to_wstring(l->Columns);
    out += L"\n";
  }
  return out;
}
