// Capture, text-export and configuration files built and read in memory.
#include "scope/files/CaptureFiles.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/Brand.h"
#include "core/ByteOrder.h"
#include "core/Crc16.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscSignals.h"

// Converts oscilloscope captures and settings to and from byte images in memory. For a .dmg,
// ReadDmgBytes recognises the layout and passes the bytes to its reader, which verifies the
// checksum, takes the samples, corrects the configuration against the tables of the writing model
// and then fills texts and time base. BuildDmgFile goes the other way: it lays out the version 3
// header, unrolls the sample ring behind it and computes the CRC last. The .scf pair works alike
// but leaves the configuration check to its caller. Packed records are copied whole between
// structure and file, hence the demand for a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the file records are copied as they lie in memory");

namespace {

using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutLe16;
using byteorder::PutLe32;

// Offsets of the version-3 header.
constexpr std::size_t kOffVersion = 2;
constexpr std::size_t kOffModel = 4;
constexpr std::size_t kOffCount = 32;
constexpr std::size_t kOffConfig = 36;
constexpr std::size_t kOffNames = 148;
// The name block ends at 148 + 1762 = 1910, so bytes 1910 and 1911 are padding. BuildDmgFile
// leaves them zero, and the CRC covers them.
constexpr std::size_t kOffTimeBase = 1912;
constexpr std::size_t kOffFft = 1952;
// Counted from the start of the configuration, not of the file: in a version 3 file the byte lies
// at 36 + 104 = 140.
constexpr std::size_t kConfigFlagsByte = 104;   // bits 3-4: alternate unit texts

// Copies at most `chars` UTF-16 units of s into a zero-filled field of n.
void PutField(char16_t* dst, std::size_t n, std::u16string_view s, std::size_t chars) {
  // The whole field is cleared first, so the rest stays zero after a short text. Callers pass a
  // chars value below n, which leaves at least one terminating zero even when the text is cut.
  std::fill(dst, dst + n, u'\0');
  const std::size_t len = std::min({s.size(), chars, n});
  std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len), dst);
}

std::u16string U16(const wchar_t* s) { return s ? WideToUtf16(s) : std::u16string(); }
// For fixed-size fields that may be full and carry no terminator: the scan stops after n units.
std::u16string U16(const char16_t* s, std::size_t n) {
  std::size_t len = 0;
  while (len < n && s[len]) ++len;
  return std::u16string(s, len);
}

// Last unit of every text field zero, so each ends within its field.
void TerminateTexts(CaptureNameBlock& b) {
  // Versions 2 and 3 copy these fields raw from the file, where a text may fill its field
  // completely. Without the forced zero, code that reads up to a terminator would run into the
  // next field.
  for (auto& ch : b.Name)
    for (auto& name : ch) name[49] = 0;
  for (auto& ch : b.Unit)
    for (auto& unit : ch) unit[9] = 0;
}
void TerminateTexts(CaptureTimeBase& t) {
  t.Value[9] = 0;
  t.Unit[5] = 0;
}

// A null name or unit in the descriptor becomes an empty text through U16. Units are cut to 5
// characters although the field has room for 9 and a terminator, because the format keeps them so.
void FillNamesFrom(CaptureNameBlock& b, int c, const OscSignalDescriptor& e) {
  for (int l = 0; l < 4; ++l) PutField(b.Name[c][l], 50, U16(e.Name[l]), 49);
  PutField(b.Unit[c][0], 10, U16(e.Unit), 5);
  PutField(b.Unit[c][1], 10, U16(e.Unit2), 5);
}

// ---------------------------------------------------------------- readers

// Count records at `offset`; Corrupt when the file does not hold them.
bool TakeSamples(const uint8_t* data, std::size_t n, std::size_t offset, uint32_t count, DmgCapture& cap) {
  // Recorded before the checks and the cut, so a caller can compare it with Samples.size(). A file
  // with 50000 complete records gives Announced 50000 and 40001 samples.
  cap.Announced = count;
  // The offset is tested first because n - offset would wrap around otherwise. The product is
  // formed in 64 bits, since a 32-bit count times 32 can exceed 32 bits. Bytes left over after the
  // last record are accepted.
  if (offset > n || static_cast<uint64_t>(count) * kDmgRecordSize > n - offset) return false;
  const uint32_t take = std::min(count, kDmgMaxRecords);
  cap.Samples.resize(take);
  // With no records the vector's data pointer may be null, which memcpy must not be given even for
  // a length of zero.
  if (take) std::memcpy(cap.Samples.data(), data + offset, static_cast<std::size_t>(take) * kDmgRecordSize);
  return true;
}

// The stored checksum is part of the summed bytes, so an intact file adds up to 0xFFFF and the
// field needs no separate comparison. The piece size must stay even, or later words would be added
// with their bytes swapped.
bool OnesComplementOk(const uint8_t* data, std::size_t n) {
  uint16_t sum = 0;
  // Pieces of even length keep the words aligned, so this equals one pass.
  constexpr std::size_t kPiece = 1024;
  for (std::size_t at = 0; at < n; at += kPiece)
    OscOnesComplementSum(data + at, sum, static_cast<uint32_t>(std::min(kPiece, n - at)));
  return sum == 0xFFFF;
}

// Needs n of at least 2, as n - 2 would wrap around. The readers test n against their header size
// first and rely on the short-circuit of the || operator.
bool CrcOk(const uint8_t* data, std::size_t n) { return Crc16Modbus(data + 2, n - 2) == Le16(data); }

// The tables a file's configuration is checked against, as the program
// that wrote it had them: the old layouts and the families 2 and 3 the 1 ms
// rows and catalogues 1 and 2, the other families the 100 us rows and
// catalogues 1 to 3.
OscLine CheckTables(uint8_t timeBaseRows, uint8_t lastCatalogue) {
  // Only the time-base selector and the model catalogues are filled in; the other fields stay
  // zero. The result serves as a yardstick for the configuration checks, not as a description of a
  // connected line.
  OscLine tables{};
  tables.TimeBaseLine = timeBaseRows;
  tables.ModelCatalogues[0] = 1;
  tables.ModelCatalogues[1] = 2;
  tables.ModelCatalogues[2] = tables.ModelCatalogues[3] = lastCatalogue;
  return tables;
}
const OscLine kOneMsTables = CheckTables(0, 2);
const OscLine kFastTables = CheckTables(1, 3);
const OscLine& TablesOfModel(uint8_t code) { return code == 2 || code == 3 ? kOneMsTables : kFastTables; }

// Time base of the old layouts: the VC1 table's entry, its texts and its
// period, so that axis and texts agree.
void OldTimeBase(DmgCapture& cap) {
  // Must run after OscValidateChannelConfig, which brings the sample-time index into the table's
  // range. Should the index still lie outside, the null entry leaves both texts empty.
  const uint16_t t = cap.Config.SampleTimeIndex;
  const OscTimeBase table = OscTimeBaseTable(0);
  cap.TimeBase = CaptureTimeBaseFrom(t < table.Count ? &table.Entries[t] : nullptr, OscSamplePeriod(0, t));
}

DmgReadStatus ReadKvn(const uint8_t* d, std::size_t n, DmgCapture& cap) {
  if (!OnesComplementOk(d, n)) return DmgReadStatus::Incompatible;
  cap.ModelCode = 1;
  OscChannelConfig& c = cap.Config;
  for (int k = 0; k < 4; ++k) {
    const uint8_t* r = d + 32 + 16 * k;
    OscChannelRecord& ch = c.Channel[k];
    ch.ScaleMax = static_cast<int32_t>(Le32(r));
    ch.ScaleMin = static_cast<int32_t>(Le32(r + 4));
    ch.Colour = Le32(r + 8);
    ch.Flags = r[12];
    ch.Unused13 = r[13];
    ch.Decimals = r[14];
    // This layout stores a position in its own table of 26 signals, not an id. A byte of 26 or
    // more selects entry 0: 25 is kept, 30 becomes 0.
    ch.SignalIndex = r[15] < kKvnSignalCount ? r[15] : 0;
    ch.SignalId = 0;
  }
  c.TriggerPosition = std::bit_cast<float>(Le32(d + 96));
  c.TriggerLevel = std::bit_cast<float>(Le32(d + 100));
  c.TriggerMax = static_cast<int32_t>(Le32(d + 104));
  c.TriggerMin = static_cast<int32_t>(Le32(d + 108));
  c.TriggerDecimals = d[112];
  c.DisplayedBuffer = static_cast<int32_t>(Le32(d + 116));
  c.TriggerFlags = d[120];
  c.Unused105 = d[121];
  c.TriggerChannel = d[122];
  c.TriggerType = d[123];
  c.LeftAxisChannel = d[124];
  c.RightAxisChannel = d[125];
  c.SampleTimeIndex = d[126];
  if (!TakeSamples(d, n, kDmgKvnHeaderSize, Le32(d + 28), cap)) return DmgReadStatus::Corrupt;
  // The names below are looked up by signal index, so the check has to come first; otherwise texts
  // and configuration could disagree.
  OscValidateChannelConfig(c, kOneMsTables);
  cap.Names = CaptureNameBlock{};
  cap.Names.LanguageCount = 4;
  for (int k = 0; k < 4; ++k) FillNamesFrom(cap.Names, k, KvnSignalCatalogue[c.Channel[k].SignalIndex]);
  OldTimeBase(cap);
  return DmgReadStatus::Accepted;
}

DmgReadStatus ReadModelTag(const uint8_t* d, std::size_t n, DmgCapture& cap) {
  if (!OnesComplementOk(d, n)) return DmgReadStatus::Incompatible;
  // Tested only after the checksum, so a damaged file is reported as Incompatible and not taken
  // for one of a newer program.
  if (d[18] > OscCurrentLine().ModelTagVersionMax) return DmgReadStatus::Newer;
  cap.ModelCode = d[2];
  std::memcpy(&cap.Config, d + 32, sizeof cap.Config);
  // The recogniser lets only family bytes 2 and 3 through, so 2 takes catalogue 1 and 3 takes
  // catalogue 2.
  const int number = cap.ModelCode == 2 ? 1 : 2;
  const OscSignalDescriptor* cat = OscCatalogue(number);
  const uint16_t count = OscCatalogueCount(number);
  // The stored index is replaced by a lookup of the signal id, because positions depend on how the
  // catalogue is sorted now. An id that is not found gives position 0. This must precede the
  // configuration check, which judges the index.
  for (auto& ch : cap.Config.Channel) ch.SignalIndex = FindSignalIndex(ch.SignalId, cat, count);
  if (!TakeSamples(d, n, kDmgModelTagHeaderSize, Le32(d + 28), cap)) return DmgReadStatus::Corrupt;
  OscValidateChannelConfig(cap.Config, kOneMsTables);
  cap.Names = CaptureNameBlock{};
  cap.Names.LanguageCount = 4;
  for (int k = 0; k < 4; ++k) {
    const uint16_t i = cap.Config.Channel[k].SignalIndex;
    if (cat && i < count) FillNamesFrom(cap.Names, k, cat[i]);
  }
  OldTimeBase(cap);
  return DmgReadStatus::Accepted;
}

// The finiteness test is needed besides the sign test, since infinity is also greater than 0.
bool PeriodOk(double p) { return std::isfinite(p) && p > 0; }

DmgReadStatus ReadVersion1(const uint8_t* d, std::size_t n, DmgCapture& cap) {
  if (n < kDmgV1HeaderSize || !CrcOk(d, n)) return DmgReadStatus::Corrupt;
  cap.ModelCode = d[kOffModel];
  if (!TakeSamples(d, n, kDmgV1HeaderSize, Le32(d + kOffCount), cap)) return DmgReadStatus::Corrupt;
  std::memcpy(&cap.Config, d + kOffConfig, sizeof cap.Config);
  OscValidateChannelConfig(cap.Config, TablesOfModel(cap.ModelCode));
  // 8-bit texts up to their first zero byte, converted and cut.
  auto text = [d](std::size_t at, std::size_t size) {
    std::size_t len = 0;
    while (len < size && d[at + len]) ++len;
    return WideToUtf16(Cp1252ToWide(d + at, len));
  };
  cap.Names = CaptureNameBlock{};  // language count 0: the viewer shows English
  // Only languages below this count and among the three stored ones are read; the rest show
  // dashes. With a count of 2, Italian and English come from the file, French and Chinese become
  // "-----". The name of channel 1 in French would start at 149 + 150 + 100 = 399.
  const uint8_t stored = d[148];
  for (int c = 0; c < 4; ++c) {
    // Three names are stored per channel (Italian, English, French).
    for (int l = 0; l < 4; ++l)
      PutField(cap.Names.Name[c][l], 50, l < stored && l < 3 ? text(149 + 150 * c + 50 * l, 50) : u"-----", 49);
    PutField(cap.Names.Unit[c][0], 10, text(749 + 20 * c, 10), 9);
    PutField(cap.Names.Unit[c][1], 10, text(759 + 20 * c, 10), 9);
  }
  double period;
  // Copied bytewise because the buffer gives no guarantee of alignment for a double.
  std::memcpy(&period, d + 832, sizeof period);
  if (!PeriodOk(period)) return DmgReadStatus::Corrupt;
  cap.TimeBase = CaptureTimeBase{};
  cap.TimeBase.Period = period;
  PutField(cap.TimeBase.Value, 10, text(840, 10), 9);
  PutField(cap.TimeBase.Unit, 6, text(850, 6), 5);
  return DmgReadStatus::Accepted;
}

DmgReadStatus ReadVersion23(const uint8_t* d, std::size_t n, DmgCapture& cap, bool v3) {
  // The two versions share everything up to byte 1952; version 3 adds the FFT configuration there,
  // so its samples start 64 bytes later.
  const std::size_t header = v3 ? kDmgHeaderSize : kDmgV2HeaderSize;
  if (n < header || !CrcOk(d, n)) return DmgReadStatus::Corrupt;
  cap.ModelCode = d[kOffModel];
  if (!TakeSamples(d, n, header, Le32(d + kOffCount), cap)) return DmgReadStatus::Corrupt;
  std::memcpy(&cap.Config, d + kOffConfig, sizeof cap.Config);
  OscValidateChannelConfig(cap.Config, TablesOfModel(cap.ModelCode));
  std::memcpy(&cap.Names, d + kOffNames, sizeof cap.Names);
  std::memcpy(&cap.TimeBase, d + kOffTimeBase, sizeof cap.TimeBase);
  TerminateTexts(cap.Names);
  TerminateTexts(cap.TimeBase);
  if (!PeriodOk(cap.TimeBase.Period)) return DmgReadStatus::Corrupt;
  if (v3) {
    std::memcpy(&cap.Fft, d + kOffFft, sizeof cap.Fft);
    OscValidateFftConfig(cap.Fft);
  }
  return DmgReadStatus::Accepted;
}

// Compares all 16 bytes, including the zeros after the name, so a longer name with the same
// beginning does not match. The name may have at most 15 characters.
bool TagIs(const uint8_t* d, uint8_t family, const char* name) {
  uint8_t tag[16] = {};
  tag[0] = family;
  std::memcpy(tag + 1, name, std::strlen(name));
  return std::memcmp(d + 2, tag, sizeof tag) == 0;
}

// Code page 1252's characters 0x80..0x9F (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// ASCII and 0xA0 to 0xFF have the same value in both codes; the rest is searched in the table. The
// trade mark sign U+2122 is found at position 25 and becomes 0x99.
char ToCp1252(wchar_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] && kCp1252High[i] == ch) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string WideToCp1252(const UnicodeString& s, std::size_t maxBytes) {
  std::string out;
  for (wchar_t ch : s) {
    if (out.size() >= maxBytes) break;
    out.push_back(ToCp1252(ch));
  }
  return out;
}

UnicodeString Cp1252ToWide(const uint8_t* bytes, std::size_t n) {
  UnicodeString out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t b = bytes[i];
    const char16_t hi = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
    out.push_back(static_cast<wchar_t>(hi ? hi : b));
  }
  return out;
}

std::string CaptureNumberText(double v) {
  // The longest finite double has 309 digits before the point; with sign, point and 10 decimals
  // that makes 321 characters, so 400 suffice. to_chars ignores the locale, which keeps the point
  // as separator.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 10);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("nan");
}

// ---------------------------------------------------------------- writers

CaptureNameBlock CaptureNamesFromCatalogue(const OscSignalDescriptor* catalogue, uint16_t count,
                                           const uint16_t index[4]) {
  CaptureNameBlock b{};
  b.LanguageCount = 4;
  for (int c = 0; c < 4; ++c)
    if (catalogue && index[c] < count) FillNamesFrom(b, c, catalogue[index[c]]);
  return b;
}

CaptureTimeBase CaptureTimeBaseFrom(const OscTimeBaseEntry* entry, double period) {
  CaptureTimeBase t{};
  t.Period = period;
  if (entry) {
    PutField(t.Value, 10, U16(entry->Value, 10), 5);
    PutField(t.Unit, 6, U16(entry->Unit, 5), 2);
  }
  return t;
}

std::vector<uint8_t> BuildDmgFile(const DmgSaveInput& in) {
  // A missing ring or a capacity of 0 gives a valid file with no samples, and the modulo below is
  // then never reached.
  const int32_t count = in.Ring && in.Capacity > 0 ? std::clamp(in.Count, 0, in.Capacity) : 0;
  std::vector<uint8_t> f(kDmgHeaderSize + static_cast<std::size_t>(count) * kDmgRecordSize, 0);
  uint8_t* h = f.data();
  h[kOffVersion] = 3;
  h[kOffModel] = in.ModelCode;
  PutLe32(h + kOffCount, static_cast<uint32_t>(count));
  std::memcpy(h + kOffConfig, &in.Config, sizeof in.Config);
  uint8_t& flags = h[kOffConfig + kConfigFlagsByte];
  // Both bits are cleared first, so the variant replaces what the configuration held. Variant 2
  // sets 0x10; variant 5 is masked to 1 and sets 0x08.
  flags = static_cast<uint8_t>((flags & ~0x18) | ((in.UnitVariant & 3) << 3));
  uint16_t index[4];
  for (int c = 0; c < 4; ++c) index[c] = in.Config.Channel[c].SignalIndex;
  const CaptureNameBlock names = CaptureNamesFromCatalogue(in.Catalogue, in.CatalogueCount, index);
  std::memcpy(h + kOffNames, &names, sizeof names);
  const CaptureTimeBase tb = CaptureTimeBaseFrom(in.TimeBase, in.Period);
  std::memcpy(h + kOffTimeBase, &tb, sizeof tb);
  std::memcpy(h + kOffFft, &in.Fft, sizeof in.Fft);
  // Oldest first: from Start onward, wrapping at the ring's end.
  const int32_t start = in.Capacity > 0 ? std::clamp(in.Start, 0, in.Capacity - 1) : 0;
  for (int32_t k = 0; k < count; ++k) {
    // With capacity 5, start 3 and count 4 the slots are written in the order 3, 4, 0, 1.
    const int32_t i = (start + k) % in.Capacity;
    std::memcpy(h + kDmgHeaderSize + static_cast<std::size_t>(k) * kDmgRecordSize, &in.Ring[i], kDmgRecordSize);
  }
  // Has to stay the last write, because the sum covers the header from byte 2 and all samples.
  PutLe16(h, Crc16Modbus(h + 2, f.size() - 2));
  return f;
}

std::string BuildCaptureText(const CaptureTextInput& in) {
  std::string out = "\"Time [s]\",";
  for (int c = 0; c < 4; ++c) {
    const UnicodeString unit = in.Unit[c].empty() ? UnicodeString(L"-") : in.Unit[c];
    out += '"' + WideToCp1252(in.Name[c], 300) + " [" + WideToCp1252(unit, 300) + "]\"";
    out += c < 3 ? "," : "\r\n";
  }
  const int32_t count = in.Ring && in.Capacity > 0 ? std::clamp(in.Count, 0, in.Capacity) : 0;
  const int32_t start = in.Capacity > 0 ? std::clamp(in.Start, 0, in.Capacity - 1) : 0;
  // An estimate of 80 characters per line to avoid repeated growth; longer lines still fit, as the
  // string grows by itself.
  out.reserve(out.size() + static_cast<std::size_t>(count) * 80);
  double time = 0;
  for (int32_t k = 0; k < count; ++k) {
    const OscSample& s = in.Ring[(start + k) % in.Capacity];
    out += CaptureNumberText(time);
    for (double v : s.Value) {
      out += ',';
      out += CaptureNumberText(v);
    }
    out += "\r\n";
    time += in.Period;
  }
  return out;
}

// ---------------------------------------------------------------- reading

DmgLayout DmgRecogniseLayout(const uint8_t* d, std::size_t n) {
  if (!d || n < 18) return DmgLayout::Unknown;
  // The tags are tested before the version bytes because their family byte shares the values 1 to
  // 3 with the version number. Byte 3 separates them: a letter in a tag, zero after a version.
  if (TagIs(d, 1, "KVN")) return DmgLayout::Kvn;
  if (TagIs(d, 2, "KELVO") || TagIs(d, 3, "BRASKY")) return DmgLayout::ModelTag;
  if (d[3] != 0) return DmgLayout::Unknown;
  switch (d[2]) {
    case 1: return DmgLayout::Version1;
    case 2: return DmgLayout::Version2;
    case 3: return DmgLayout::Version3;
    default: return DmgLayout::Unknown;
  }
}

const OscLine& CaptureCheckTables(const DmgCapture& capture) {
  if (capture.Layout == DmgLayout::Kvn || capture.Layout == DmgLayout::ModelTag) return kOneMsTables;
  return TablesOfModel(capture.ModelCode);
}

DmgReadStatus ReadDmgBytes(const uint8_t* data, std::size_t n, DmgCapture& cap) {
  // Old samples are dropped before anything can fail. The readers fill the capture as they go, so
  // after any status but Accepted the other fields may be partly overwritten and should not be
  // used.
  cap.Samples.clear();
  cap.Announced = 0;
  if (!data || n <= kDmgMinimumSize) return DmgReadStatus::Corrupt;
  cap.Layout = DmgRecogniseLayout(data, n);
  switch (cap.Layout) {
    case DmgLayout::Kvn: return ReadKvn(data, n, cap);
    case DmgLayout::ModelTag: return ReadModelTag(data, n, cap);
    case DmgLayout::Version1: return ReadVersion1(data, n, cap);
    case DmgLayout::Version2: return ReadVersion23(data, n, cap, false);
    case DmgLayout::Version3: return ReadVersion23(data, n, cap, true);
    default: return DmgReadStatus::Corrupt;
  }
}

// ---------------------------------------------------------------- .scf

std::array<uint8_t, kScfFileSize> BuildScfFile(const OscChannelConfig& config, const OscFftConfig& fft,
                                               uint8_t modelCode) {
  std::array<uint8_t, kScfFileSize> f{};
  f[2] = 1;
  f[4] = modelCode;
  std::memcpy(&f[32], &config, sizeof config);
  std::memcpy(&f[144], &fft, sizeof fft);
  PutLe16(f.data(), Crc16Modbus(&f[2], kScfFileSize - 2));
  return f;
}

ScfCheck CheckScfBytes(const uint8_t* d, std::size_t n, uint8_t currentCode, OscChannelConfig& config,
                       OscFftConfig& fft, uint8_t& fileCode) {
  if (!d || n != kScfFileSize || d[2] != 1 || d[3] != 0) return ScfCheck::Corrupt;
  if (Crc16Modbus(d + 2, kScfFileSize - 2) != Le16(d)) return ScfCheck::Corrupt;
  fileCode = d[4];
  std::memcpy(&config, d + 32, sizeof config);
  std::memcpy(&fft, d + 144, sizeof fft);
  // Equality comes first, so a matching code is applied even outside 4 to 7. With current code 6,
  // a file of code 4 leads to the question and one of code 2 is Incompatible, though config and
  // fft are already overwritten in both cases.
  if (fileCode == currentCode) return ScfCheck::Apply;
  return fileCode >= 4 && fileCode <= 7 ? ScfCheck::AskOtherModel : ScfCheck::Incompatible;
}

UnicodeString ScfModelName(uint8_t code) {
  switch (code) {
    // The offsets rely on the three model names having consecutive text numbers.
    case 6: return BrandText(BRAND_MODEL_NAME_0 + 1);
    case 7: return BrandText(BRAND_MODEL_NAME_0 + 2);
    default: return BrandText(BRAND_MODEL_NAME_0);
  }
}
