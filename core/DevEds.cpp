/*
 * Builds the text of a CANopen data sheet from a parameter table and saves it. ExportAfeEds
 * prepares a key index and a view of the images, then EdsBuildText appends the header and the
 * object sections to one string, which goes to disk in a single write. For the sections, the keys
 * of the CANopen column are filtered by a test on the object index, and each row that passes is
 * turned into text by the helpers at the top. EdsProductCode is shared state: it has to be set
 * before the sections are written, because the default of 1018h sub-index 2 is taken from it.
 */
#include "core/DevEds.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

namespace {

// Empty until a source is set; EdsToday then reads the system clock.
std::function<EdsDate()> g_dateSource;

// Both separators begin with a line feed, so after text that has already ended its line they leave
// an empty line first. A line starting with ';' is a comment in a data sheet.
const char kLongSep[] = "\n;========================================================\n";
const char kShortSep[] = "\n;---------------------------------------------\n";

// Formats one piece; the formats are this unit's constants.
std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats twice: the first pass writes nowhere and only measures, the second fills a string of
// that size. The second pass needs its own copy of the arguments, because the first one uses up
// ap.
std::string Fmt(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string s;
  // An empty result and a formatting error (negative n) both end as an empty string.
  if (n > 0) {
    // One byte more for the terminating zero that vsnprintf writes; the second resize takes it off
    // again.
    s.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(s.data(), s.size(), fmt, ap2);
    s.resize(static_cast<size_t>(n));
  }
  va_end(ap2);
  return s;
}

// Wide names as 8-bit text: Latin-1, '?' for what it cannot hold.
std::string Narrow(const std::wstring& w) {
  std::string s;
  s.reserve(w.size());
  // The test against 0 matters where wchar_t is signed. U+00E9 becomes the byte E9, U+20AC becomes
  // '?'.
  for (wchar_t c : w) s += (c >= 0 && c <= 0xFF) ? static_cast<char>(c) : '?';
  return s;
}

bool InRange(uint32_t k, uint32_t lo, uint32_t hi) { return k >= lo && k <= hi; }

// Both the name list and its second entry may be null; the dashes then keep ParameterName from
// being empty.
std::string EnglishName(const VarDescriptor& d) {
  return d.names && d.names[1] ? Narrow(d.names[1]) : std::string("-----");
}

// Sub-index 0 of an array or record is named twice in the sheet: with header set for the object as
// a whole, without it for the entry that holds the count. The fixed texts here win over the
// table's own names, which serve the remaining objects.
std::string ObjectName(uint32_t k, uint32_t s, bool header, const VarDescriptor& d) {
  const uint32_t kind = VarKind(d.attr);
  if (k == 0x1003) {
    if (s == 0) return header ? "Pre-defined error field" : "Number of Errors";
    return "standard error field";
  }
  if (k == 0x1008) return "Manufacturer Device Name";
  if (k == 0x1009) return "Manufacturer Hardware Version";
  if (k == 0x100A) return "Manufacturer Software Version";
  if (k == 0x1010) {
    if (s == 0) return header ? "Store Parameter Field" : "Number of entries";
    return s == 1 ? "Save all Parameters" : EnglishName(d);
  }
  if (k == 0x1014) return "COB-ID Emergency";
  if (k == 0x1018) {
    if (s == 0) return header ? "Identity Object" : "Number of entries";
    static const char* const kId[] = {"Vendor Id", "Product Code", "Revision number", "Serial number"};
    // Sub-index 0 has returned above, so s - 1 runs from 0 to 3 and stays inside the four names.
    return s <= 4 ? kId[s - 1] : EnglishName(d);
  }
  if (k == 0x1200) {
    if (s == 0) return header ? "Server SDO parameter" : "Number of entries";
    if (s == 1) return "COB_ID Client->Server (rx)";
    if (s == 2) return "COB_ID Server->Client (tx)";
    return EnglishName(d);
  }
  if (InRange(k, 0x1400, 0x1403)) {
    if (s == 0) return header ? "Receive PDO Communication Parameter" : "Number of entries";
    return s == 1 ? "COB-ID" : EnglishName(d);
  }
  if (InRange(k, 0x1600, 0x1603) || InRange(k, 0x1A00, 0x1A03)) {
    if (s == 0) {
      if (!header) return "Number of entries";
      return k < 0x1A00 ? "Receive PDO Mapping Parameter" : "Transmit PDO Mapping Parameter";
    }
    return s <= 8 ? "PDO Mapping Entry" : EnglishName(d);
  }
  if (InRange(k, 0x1800, 0x1803)) {
    if (s == 0) return header ? "Transmit PDO Communication Parameter" : "Number of entries";
    static const char* const kTx[] = {"COB-ID", "Transmission Type", "Inhibit Time", "Compatibility Entry",
                                      "Event Timer"};
    return s <= 5 ? kTx[s - 1] : EnglishName(d);
  }
  if (k == 0x60C1) return s == 0 ? "IPM Interpolation Data Record" : EnglishName(d);
  // Reached by objects without a fixed text: the count entry of an array or record gets the
  // general name, its header keeps the table's.
  if (s == 0 && !header && (kind == 1 || kind == 2)) return "Number of entries";
  return EnglishName(d);
}

// PDO mapping counts only for a writable variable: a read-only one is "ro" even if it can be
// mapped.
std::string AccessType(uint32_t attr) {
  if (!VarWritable(attr)) return "ro";
  return VarPdo(attr) == 0 ? "rw" : "rww";
}

std::string CurrentValue(const DictContext& values, const VarDescriptor& d) {
  // The value comes back as 64 bits and is narrowed to the 32 bits that %d and %u take; the sign
  // flag of the row picks which of the two.
  const int64_t v = DevVarValue(values, d);
  return VarSigned(d.attr) ? Fmt("%d", static_cast<int>(v)) : Fmt("%u", static_cast<unsigned>(v));
}

// Kept as text, since a default may be an expression such as $NODEID+0x80 and not a number.
struct ValueTexts {
  std::string def, high, low;
};

// Starts from the current value as default and replaces it for the objects whose COB-ID depends on
// the node. hexLimits stays true for the objects named in the chain; the last branch clears it for
// the others, whose limits are printed in decimal.
ValueTexts EdsValueTexts(uint32_t k, uint32_t s, const VarDescriptor& d, const DictContext& values) {
  ValueTexts t;
  t.def = CurrentValue(values, d);
  bool hexLimits = true;
  if (k == 0x1014) {
    t.def = "$NODEID+0x80";
  } else if (k == 0x1200) {
    if (s == 1) t.def = "$NODEID+0x600";
    if (s == 2) t.def = "$NODEID+0x580";
  } else if (InRange(k, 0x1400, 0x1403)) {
    // Each receive PDO lies 0x100 above the one before: 0x1402 gives 0x200 + 2 * 0x100, written as
    // $NODEID+0x400.
    if (s == 1) t.def = Fmt("$NODEID+0x%X", 0x200u + 0x100u * (k - 0x1400));
  } else if (InRange(k, 0x1800, 0x1803)) {
    // The same step from 0x180: 0x1801 gives $NODEID+0x280.
    if (s == 1) t.def = Fmt("$NODEID+0x%X", 0x180u + 0x100u * (k - 0x1800));
  } else if (!(k == 0x1000 || k == 0x1003 || k == 0x1005 || k == 0x1018 || InRange(k, 0x1600, 0x1603) ||
               InRange(k, 0x1A00, 0x1A03))) {
    hexLimits = false;
  }
  if (hexLimits) {
    t.high = Fmt("0x%08X", d.max);
    t.low = Fmt("0x%08X", d.min);
  } else if (VarSigned(d.attr)) {
    // Limits are stored unsigned; the cast brings the sign back, so 0xFFFFFF00 prints as -256.
    t.high = Fmt("%d", static_cast<int32_t>(d.max));
    t.low = Fmt("%d", static_cast<int32_t>(d.min));
  } else {
    t.high = Fmt("%u", d.max);
    t.low = Fmt("%u", d.min);
  }
  // Comes last so that it overrides the value read from the dictionary; the limits set above stay.
  if (k == 0x1018 && s == 2) t.def = Fmt("0x%08X", EdsProductCode);
  return t;
}

void EdsWriteEntry(std::string& out, uint32_t k, uint32_t s, const VarDescriptor& d, const DictContext& values) {
  const uint32_t kind = VarKind(d.attr);
  // The sub-index is hexadecimal too: sub-index 10 of 2000h gives [2000subA]. Rows of other kinds
  // have no sub part in their section name.
  out += (kind == 1 || kind == 2) ? Fmt("[%04Xsub%X]\n", k, s) : Fmt("[%04X]\n", k);
  const ValueTexts v = EdsValueTexts(k, s, d, values);
  const std::string name = ObjectName(k, s, false, d);
  const unsigned pdo = VarPdo(d.attr) != 0 ? 1 : 0;
  // These three entries are written without HighLimit and LowLimit.
  const bool noLimits = (k == 0x1010 && s == 1) || (k == 0x1200 && (s == 1 || s == 2));
  if (noLimits) {
    out += Fmt("ParameterName=%s\nObjectType=0x%04X\nDataType=0x%04X\nAccessType=%1s\nDefaultValue=%1s\nPDOMapping=%1u\n",
               name.c_str(), 7u, static_cast<unsigned>(d.type), AccessType(d.attr).c_str(), v.def.c_str(), pdo);
  } else {
    out += Fmt("ParameterName=%s\nObjectType=0x%04X\nDataType=0x%04X\nAccessType=%1s\nDefaultValue=%1s\nPDOMapping=%1u\n"
               "HighLimit=%1s\nLowLimit=%1s\n",
               name.c_str(), 7u, static_cast<unsigned>(d.type), AccessType(d.attr).c_str(), v.def.c_str(), pdo,
               v.high.c_str(), v.low.c_str());
  }
  out += kShortSep;
}

void EdsWriteObject(std::string& out, uint32_t k, uint32_t s, const VarDescriptor& d, const DictContext& values) {
  const uint32_t kind = VarKind(d.attr);
  if (kind == 1 || kind == 2) {
    if (s == 0) {
      // The object type follows from the kind: 1 gives 8, an array, and 2 gives 9, a record. The
      // maximum of sub-index 0 is taken as the highest sub-index, so a maximum of 4 gives
      // SubNumber=5, counting sub-index 0 itself.
      out += Fmt("[%04X]\nParameterName=%s\nObjectType=0x%04X\nSubNumber=%u\n", k, ObjectName(k, s, true, d).c_str(),
                 kind + 7, d.max + 1);
      out += kShortSep;
    }
    EdsWriteEntry(out, k, s, d, values);
  } else if (kind == 0) {
    // A string gets constant access and neither default nor limits, so its value is not read
    // through CurrentValue, which yields numbers only.
    if (d.type == kTypeVisString) {
      out += Fmt("[%04X]\nParameterName=%s\nObjectType=0x%04X\nDataType=0x%04X\nAccessType=const\nPDOMapping=%1u\n", k,
                 ObjectName(k, s, false, d).c_str(), 7u, static_cast<unsigned>(d.type), VarPdo(d.attr) != 0 ? 1u : 0u);
      out += kShortSep;
    } else {
      EdsWriteEntry(out, k, s, d, values);
    }
  }
  // Kind 3 names nothing the sheet can describe.
}

}  // namespace

uint32_t EdsProductCode = 0;

// Filled by position: the texts must stay in the field order of EdsHeaderRecord.
const EdsHeaderRecord kEdsHeader = {
    "VOR", "VOR", "08:00AM", "09-25-2024", "08:00AM", "4.0", "VOR", "0x00000F5E", "0", "0",
};
static_assert(kEdsVendorId == 0x00000F5Eu, "VendorNumber text follows the vendor id");

// The tests exclude each other, so an object lands in one section at most. Indexes from 0x1A04 to
// 0x1FFF and above 0x4000 pass none of them and stay out of the sheet.
const EdsSection kEdsSections[3] = {
    {"[MandatoryObjects]", [](uint32_t k) { return k == 0x1000 || k == 0x1001 || k == 0x1018; }},
    {"[OptionalObjects]", [](uint32_t k) { return !(k == 0x1000 || k == 0x1001 || k == 0x1018) && k <= 0x1A03; }},
    {"[ManufacturerObjects]", [](uint32_t k) { return k >= 0x2000 && k <= 0x4000; }},
};

void SetEdsDateSource(std::function<EdsDate()> source) { g_dateSource = std::move(source); }

EdsDate EdsToday() {
  if (g_dateSource) return g_dateSource();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // std::tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void EdsWriteHeader(std::string& out, const EdsHeaderRecord& h, const std::wstring& name, uint16_t version,
                    uint16_t revision, const char* description, const char* productName, uint32_t productNumber) {
  const EdsDate today = EdsToday();
  const std::string n = Narrow(name);
  out += "[FileInfo]\n";
  out += Fmt("CreatedBy=%s\n", h.CreatedBy);
  out += Fmt("ModifiedBy=%s\n", h.ModifiedBy);
  out += Fmt("Description=%s\n", description);
  out += Fmt("CreationTime=%s\n", h.CreationTime);
  out += Fmt("CreationDate=%s\n", h.CreationDate);
  out += Fmt("ModificationTime=%s\n", h.ModificationTime);
  // Of the dates and times only this one is taken from EdsToday; the others are constants of the
  // record.
  out += Fmt("ModificationDate=%02d-%02d-%04d\n", today.month, today.day, today.year);
  // Same pattern as EdsFileName, to be changed together with it: version 3, revision 7 gives
  // V3.07. The name is narrowed here, so it can show '?' where the real file name has the
  // character.
  out += Fmt("FileName=%sV%u.%02u.eds\n", n.c_str(), static_cast<unsigned>(version), static_cast<unsigned>(revision));
  out += Fmt("FileVersion=%u\n", static_cast<unsigned>(version));
  out += Fmt("FileRevision=%u\n", static_cast<unsigned>(revision));
  out += Fmt("EDSVersion=%s\n", h.EDSVersion);
  out += "\n[DeviceInfo]\n";
  out += Fmt("VendorName=%s\n", h.VendorName);
  out += Fmt("VendorNumber=%s\n", h.VendorNumber);
  out += Fmt("ProductName=%s\n", productName);
  out += Fmt("ProductNumber=0x%08X\n", productNumber);
  out += Fmt("RevisionNumber=%s\n", h.RevisionNumber);
  out += Fmt("OrderCode=%s\n\n", h.OrderCode);
  for (const char* b : {"10", "20", "50", "125", "250", "500", "800", "1000"}) out += Fmt("BaudRate_%s=1\n", b);
  out += "SimpleBootUpMaster=0\nSimpleBootUpSlave=1\nGranularity=8\nDynamicChannelsSupported=0\nCompactPDO=0\n"
         "GroupMessaging=0\nNrOfRXPDO=4\nNrOfTXPDO=4\nLSS_Supported=0\n";
  out += "\n[DummyUsage]\nDummy0001=0\n";
  // The numbers are CANopen data types: 1 is the boolean, 2 to 7 are the signed and unsigned
  // integers of 8, 16 and 32 bits.
  for (int i = 2; i <= 7; ++i) out += Fmt("Dummy%04d=1\n", i);
  out += "\n[Comments]\nLines=0\n\n";
  out += "\n";
  out += kLongSep;
  out += "\n";
}

// Goes over the keys three times per section, because the count has to stand before the list and
// the list before the descriptions. Objects appear in the order of the index.
void EdsWriteObjectSections(std::string& out, const VariableTable& table, const VarTableIndex& index,
                            const DictContext& values, const EdsSection* sections, uint32_t sectionCount) {
  const auto& keys = index.keys[kColCanOpen];
  out += kLongSep;
  out += "\n";
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const EdsSection& sec = sections[i];
    unsigned n = 0;
    for (const VarKeyEntry& e : keys) {
      if (sec.test(e.key) && e.sub == 0 && DevRow(&table, e.row)) ++n;
    }
    out += sec.name;
    out += Fmt("\nSupportedObjects=%u\n\n", n);
    out += kLongSep;
    out += "\n";
    unsigned no = 0;
    for (const VarKeyEntry& e : keys) {
      // Must use the same condition as the count above, or SupportedObjects would not match the
      // list. Numbering starts at 1.
      if (sec.test(e.key) && e.sub == 0 && DevRow(&table, e.row)) out += Fmt("%u=0x%04X\n", ++no, e.key);
    }
    out += kLongSep;
    out += "\n";
    for (const VarKeyEntry& e : keys) {
      const VarDescriptor* d = DevRow(&table, e.row);
      // No filter on the sub-index here: sub-index 0 brings the object's own section, the others
      // their entries.
      if (d && sec.test(e.key)) EdsWriteObject(out, e.key, e.sub, *d, values);
    }
    out += kLongSep;
    out += kLongSep;
  }
}

std::wstring EdsFileName(const std::wstring& name, uint16_t version, uint16_t revision) {
  wchar_t rev[8];
  std::swprintf(rev, 8, L"%02u", static_cast<unsigned>(revision));
  return name + L"V" + std::to_wstring(version) + L"." + rev + L".eds";
}

std::string EdsBuildText(const VariableTable& table, const VarTableIndex& index, const DictContext& values,
                         const std::wstring& name, uint16_t version, uint16_t revision) {
  // The header's ProductNumber gets the same constant, so both places in the sheet agree.
  EdsProductCode = kAfeDeviceCode;
  std::string out;
  EdsWriteHeader(out, kEdsHeader, name, version, revision, "QRV", "QRV", kAfeDeviceCode);
  EdsWriteObjectSections(out, table, index, values, kEdsSections, 3);
  return out;
}

bool ExportAfeEds(const std::wstring& name, uint16_t version, uint16_t revision, std::wstring* error,
                  const std::wstring& folder) {
  // The AFE lists are built here, so the sheet does not depend on which
  // line's dictionary is active.
  VarTableIndex index;
  // The table in use may hold rows from the user's files; the index has to be built from the same
  // table that EdsBuildText gets below.
  DevBuildVariableIndexLists(AfeMainTableInUse(), index);
  DictContext values;
  values.images = DevLineImages(DictLine::Afe);
  values.imageSize = kDictImageSize;
  const std::string text = EdsBuildText(AfeMainTableInUse(), index, values, name, version, revision);

  const std::wstring dir = folder.empty() ? GetAppHomeFolder() : folder;
  const std::wstring path = dir + L"/" + EdsFileName(name, version, revision);
  if (!dir.empty()) ForceDirectories(dir);
  // The text is complete before the file is touched, so only the write itself can fail here.
  if (!WriteWholeFile(path, text.data(), text.size())) {
    if (error) *error = L"Cannot write " + path;
    return false;
  }
  // Clears what an earlier failed call may have left in the caller's string.
  if (error) error->clear();
  return true;
}
