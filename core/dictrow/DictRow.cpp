/*
 * Turns one line of tab-separated name=value fields into a Row, or throws a RowError that says why
 * it can't. ParseRow first has Fields split the line and refuse unknown, repeated or glued fields,
 * then follows the VC2 or the VC1 form. Small helpers convert numbers, texts, types and limits,
 * and the flag fields are packed into Row::attr. Keys are read before their sources, because
 * Sources checks that a named column has a key. Nothing is kept between rows; the helpers share
 * constant tables only.
 */
#include "core/dictrow/DictRow.h"

#include <cstdio>
#include <initializer_list>
#include <set>
#include <sstream>

namespace dictrow {

namespace {

// Never returns, so code after a failed check can rely on the condition, and functions such as
// SourceOf need no return value after it.
[[noreturn]] void Fail(const std::string& what) { throw RowError(what); }

// A piece of the row quoted in a message: a user's file may hold anything,
// and the message goes into a message box.
std::string Clip(const std::string& s) { return s.size() <= 40 ? s : s.substr(0, 40) + "..."; }

// Strict decoder: stray continuation bytes, cut sequences, overlong forms, surrogates and values
// above 0x10FFFF end in a RowError. The bytes C3 A9 give 0x03 << 6 | 0x29 = 0xE9.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      Fail("invalid UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) Fail("truncated UTF-8 sequence");
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) Fail("invalid UTF-8");
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs 0, 1, 2 or 3 extra bytes; a smaller one is an overlong form,
    // such as C0 80 for 0.
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail("invalid UTF-8");
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// The value is taken untrimmed, so spaces around a name or unit stay in it.
std::u32string Text(const std::string& v, const std::string& field) {
  std::u32string t = DecodeUtf8(v);
  if (t.empty()) Fail("field '" + field + "' is empty");
  for (char32_t c : t) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) Fail("field '" + field + "' holds a control character");
  }
  return t;
}

// Strips spaces only. A tab can't occur in a field, since Fields splits on it; a carriage return
// stays and makes a number fail.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" ");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" ");
  return s.substr(a, b - a + 1);
}

// Decimal (optionally negative) or 0x hexadecimal.
int64_t Number(const std::string& raw, const std::string& field, bool* isHex = nullptr) {
  const std::string v = Trim(raw);
  if (v.empty()) Fail("field '" + field + "' is empty");
  size_t i = 0;
  bool neg = false;
  if (v[0] == '-') {
    neg = true;
    i = 1;
  }
  int base = 10;
  // Needs at least one digit after the prefix: a bare 0x is read as decimal and fails on the x.
  if (v.size() > i + 2 && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
    base = 16;
    i += 2;
    if (neg) Fail("field '" + field + "': negative hexadecimal number");
  }
  if (isHex) *isHex = base == 16;
  // Catches a lone minus sign, which leaves no digits for the loop to check.
  if (i >= v.size()) Fail("field '" + field + "': not a number: " + Clip(v));
  uint64_t n = 0;
  for (; i < v.size(); ++i) {
    const char c = v[i];
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      Fail("field '" + field + "': not a number: " + Clip(v));
    }
    n = n * base + d;
    // Checked after each digit, so n is at most 0xFFFFFFFF before the next step and the 64-bit
    // product can't overflow.
    if (n > 0xFFFFFFFFull) Fail("field '" + field + "': number out of range: " + Clip(v));
  }
  return neg ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

// Both bounds are inclusive. The callers pass lower bounds of 0 or more, so the cast to unsigned
// loses nothing.
uint32_t Ranged(const std::string& v, const std::string& field, int64_t lo, int64_t hi) {
  const int64_t n = Number(v, field);
  if (n < lo || n > hi)
    Fail("field '" + field + "' must be " + std::to_string(lo) + ".." + std::to_string(hi) + ", not " + Clip(Trim(v)));
  return static_cast<uint32_t>(n);
}

// key[:sub]
void Key(const std::string& v, const std::string& field, uint32_t& key, uint32_t& sub, uint32_t keyMax,
         uint32_t keyMin = 1) {
  // Without a colon, find gives npos, so substr takes the whole value and the sub-index is 0;
  // "4096:3" gives key 4096, sub-index 3.
  const size_t colon = v.find(':');
  key = Ranged(v.substr(0, colon), field, keyMin, keyMax);
  sub = colon == std::string::npos ? 0 : Ranged(v.substr(colon + 1), field + " sub-index", 0, 255);
}

// isSigned is the signedness of a row that has no sign field.
struct TypeInfo {
  const char* name;
  uint8_t code;
  bool isSigned;
};
constexpr TypeInfo kTypes[] = {{"I8", 2, true},     {"I16", 3, true},    {"I32", 4, true},    {"UI8", 5, false},
                               {"UI16", 6, false},  {"UI32", 7, false},  {"F32", 8, true},    {"VSTR", 9, false},
                               {"STR", 10, false},  {"N2", 113, true},   {"N4", 114, true}};

// Names accepted in the VC2 form. Fields rejects others, so a new field must be added here as well
// as read in ParseRow.
const std::set<std::string> kFields = {
    "at",   "size",  "type",  "sign",    "dec",      "min",  "max",   "kind",  "rw",   "pdo",
    "pnmap", "eipmap", "span", "level",  "busedit",  "mb",   "co",    "pn",    "pb",   "eip",
    "elements", "eiparray", "unit", "unit2", "it", "en",  "fr",    "zh",    "attr", "note", "src"};

// Results are nonzero, which lets Sources use 0 for "not named". The user source can't be written
// in a row; it comes in through Options::defaultSource.
uint8_t SourceOf(const std::string& name) {
  if (name == "given") return kSrcGiven;
  if (name == "inferred") return kSrcInferred;
  if (name == "ours") return kSrcOurs;
  Fail("key source must be given, inferred or ours, not '" + Clip(name) + "'");
}

// src=given | src=ours,co:given | src=mb:ours ...: a bare source sets the
// columns the list does not name.
void Sources(const std::string& v, Row& r, uint8_t fallback) {
  // The keys must already be in r. With keys in mb and co, "ours,co:given" sets mb to ours and co
  // to given.
  uint8_t bare = 0;
  uint8_t named[kColumns] = {};
  std::stringstream ss(v);
  std::string item;
  while (std::getline(ss, item, ',')) {
    item = Trim(item);
    if (item.empty()) Fail("field 'src' has an empty item");
    const size_t colon = item.find(':');
    if (colon == std::string::npos) {
      if (bare) Fail("field 'src' names more than one source for the other columns");
      bare = SourceOf(item);
      continue;
    }
    const std::string col = Trim(item.substr(0, colon));
    int c = -1;
    for (int k = 0; k < kColumns; ++k) {
      if (col == kColumnFields[k]) c = k;
    }
    if (c < 0) Fail("field 'src': unknown column '" + Clip(col) + "' (mb co pn pb eip)");
    if (named[c]) Fail("field 'src' names column '" + col + "' twice");
    // A source without a key would describe nothing, so it is taken as a mistake in the row.
    if (!r.key[c]) Fail("field 'src' names column '" + col + "', which has no key");
    named[c] = SourceOf(Trim(item.substr(colon + 1)));
  }
  for (int c = 0; c < kColumns; ++c) {
    // A column's own source wins over the bare one, and that over the fallback; columns without a
    // key stay at kSrcNone.
    if (r.key[c]) r.src[c] = named[c] ? named[c] : bare ? bare : fallback;
  }
}

}  // namespace

// The position here is the column index into Row::key, sub and src. The extra-table check in
// ParseRow relies on mb being column 0.
const char* const kColumnFields[kColumns] = {"mb", "co", "pn", "pb", "eip"};

const char* KeySourceName(uint8_t source) {
  switch (source) {
    case kSrcGiven: return "given";
    case kSrcInferred: return "inferred";
    case kSrcOurs: return "ours";
    case kSrcUser: return "user";
    default: return "none";
  }
}

const char* TypeName(uint32_t code) {
  for (const TypeInfo& t : kTypes) {
    if (t.code == code) return t.name;
  }
  return "?";
}

// Tabs and carriage returns count as blank too, so an empty line with a CR LF ending holds no row.
bool IsBlankOrComment(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  return first == std::string::npos || line[first] == '#';
}

namespace {

// Names accepted in the VC1 form: idx replaces the five bus columns, and VC2 fields such as dec or
// rw are refused as unknown.
const std::set<std::string> kVc1Fields = {"at",   "size",  "type", "sign",  "min", "max", "idx", "src", "len",
                                          "pair", "class", "unit", "unit2", "it",  "en",  "fr",  "zh",  "note"};

// The result is never null and points into the constant table, so it stays valid. Names are
// case-sensitive.
const TypeInfo* TypeOf(const std::string& raw) {
  const std::string typeName = Trim(raw);
  for (const TypeInfo& t : kTypes) {
    if (typeName == t.name) return &t;
  }
  Fail("unknown type '" + Clip(typeName) + "' (I8 I16 I32 UI8 UI16 UI32 F32 VSTR STR N2 N4)");
}

// Limits: decimal in the row's signedness, or 0x raw bits.
uint32_t Limit(std::map<std::string, std::string>& f, const char* n, bool isSigned) {
  // Hexadecimal skips the sign checks: on a signed row 0xFFFFFFFF and -1 give the same bits, while
  // decimal 4294967295 is refused.
  bool hex = false;
  const int64_t v = Number(f[n], n, &hex);
  if (hex) return static_cast<uint32_t>(v);
  if (isSigned && (v < INT32_MIN || v > INT32_MAX))
    Fail(std::string("field '") + n + "' out of the signed 32-bit range");
  if (!isSigned && v < 0) Fail(std::string("field '") + n + "' negative on an unsigned row");
  return static_cast<uint32_t>(v);
}

bool SignOf(std::map<std::string, std::string>& f, bool typeSigned) {
  // The row's own sign field overrides the type's default, so an I16 row with sign=u has its
  // limits read as unsigned.
  if (!f.count("sign")) return typeSigned;
  const std::string s = Trim(f["sign"]);
  if (s != "s" && s != "u") Fail("field 'sign' must be s or u");
  return s == "s";
}

// Names in all four languages, or (when allowed) none.
void Names(std::map<std::string, std::string>& f, Row& r, bool optional) {
  static const char* const kLangs[4] = {"it", "en", "fr", "zh"};
  int given = 0;
  for (int l = 0; l < 4; ++l) {
    if (f.count(kLangs[l])) {
      r.names[l] = Text(f[kLangs[l]], kLangs[l]);
      ++given;
    }
  }
  if (given == 0 && optional) return;
  // A partial set fails even where names are optional, so hasNames means that all four are filled.
  if (given != 4) Fail("names are needed in all four languages (it, en, fr, zh)");
  r.hasNames = true;
}

// The fields of a row, each once, all of them known.
std::map<std::string, std::string> Fields(const std::string& text, const Options& options) {
  std::map<std::string, std::string> f;
  // A copy, because the caller's options may add names to it for this row.
  std::set<std::string> known = options.form == Form::Vc1 ? kVc1Fields : kFields;
  if (options.lineField) known.insert("line");
  for (const std::string& m : options.moreFields) known.insert(m);
  std::stringstream ss(text);
  std::string field;
  while (std::getline(ss, field, '\t')) {
    // Empty pieces are skipped, so doubled or trailing tabs do no harm.
    if (Trim(field).empty()) continue;
    // Only the first '=' separates, so a value may contain more of them.
    const size_t eq = field.find('=');
    if (eq == std::string::npos) Fail("field without '=': " + Clip(field));
    const std::string name = Trim(field.substr(0, eq));
    if (!known.count(name)) Fail("unknown field '" + Clip(name) + "'");
    if (f.count(name)) Fail("field '" + name + "' given twice");
    const std::string value = field.substr(eq + 1);
    // An editor that turned tabs into spaces glues fields together.
    for (const std::string& other : known) {
      // "min=0 max=5" without a tab would give min the value "0 max=5"; the " max=" in it shows
      // the lost tab. A note is free text and may contain such words.
      if (name != "note" && value.find(" " + other + "=") != std::string::npos)
        Fail("fields are separated by tabs, not spaces (field '" + name + "')");
    }
    f[name] = value;
  }
  return f;
}

void More(std::map<std::string, std::string>& f, Row& r, const Options& options) {
  // Copies the caller's own fields as raw text, neither trimmed nor checked.
  for (const std::string& m : options.moreFields) {
    if (f.count(m)) r.more[m] = f[m];
  }
}

// Every field a row of the form must give.
void Require(const std::map<std::string, std::string>& f, std::initializer_list<const char*> required) {
  for (const char* req : required) {
    if (!f.count(req)) Fail(std::string("missing field '") + req + "'");
  }
}

// "at": `prefix` and an offset in the block `block`, else an offset in an
// image of `imageSize` bytes.
void Place(const std::string& at, const std::string& prefix, Row::At block, uint32_t imageSize, Row& r) {
  // rfind from position 0 is a starts-with test: "live+12" gives byte 12 of the live block, plain
  // "12" image offset 12. Only the start is bounded here; the callers check that the variable ends
  // inside the image.
  if (at.rfind(prefix, 0) == 0) {
    r.at = block;
    r.offset = Ranged(at.substr(prefix.size()), "at", 0, kLiveMax);
  } else {
    r.at = Row::At::Image;
    r.offset = Ranged(at, "at", 0, imageSize - 1);
  }
}

// "size": 1, 2 or 4 bytes.
uint32_t Size(std::map<std::string, std::string>& f) {
  const uint32_t size = static_cast<uint32_t>(Number(f["size"], "size"));
  if (size != 1 && size != 2 && size != 4) Fail("size must be 1, 2 or 4");
  return size;
}

// Reads the VC1 form. Its single key goes into column 0, and attr shares the size and sign bits
// with the VC2 layout but holds pair and class in bits 12..15.
Row ParseVc1Row(std::map<std::string, std::string>& f, const Options& options) {
  Require(f, {"at", "size", "type", "min", "max", "idx"});
  Row r;
  Place(Trim(f["at"]), "bus+", Row::At::Bus, kVc1ImageSize, r);
  const uint32_t size = Size(f);
  const TypeInfo* ti = TypeOf(f["type"]);
  // The VC1 type byte keeps the kind code in five bits.
  if (ti->code > 31) Fail("type " + std::string(ti->name) + " has no VC1 kind code (I8 .. STR)");
  r.type = ti->code;
  const bool isSigned = SignOf(f, ti->isSigned);
  r.min = Limit(f, "min", isSigned);
  r.max = Limit(f, "max", isSigned);
  r.length = f.count("len") ? Ranged(f["len"], "len", 1, 255) : 0;
  // For a text or array the whole length counts, not the size of one value: at=2400 with len=16
  // would end at 2416 and is refused.
  const uint32_t bytes = r.length ? r.length : size;
  if (r.at == Row::At::Image && r.offset + bytes > kVc1ImageSize)
    Fail("the variable ends beyond the VC1 image (2412 bytes)");
  const uint32_t pair = f.count("pair") ? Ranged(f["pair"], "pair", 0, 2) : 0;
  const uint32_t cls = f.count("class") ? Ranged(f["class"], "class", 0, 3) : 0;
  if (pair && size != 2) Fail("a register-pair row holds one register: size 2");
  // Size 2, pair 1, class 2 and signed give 0x400 + 0x1000 + 0x8000 + 0x10000 = 0x19400.
  r.attr = size << 9 | pair << 12 | cls << 14 | (isSigned ? 1u : 0u) << 16;
  // Index 0 is allowed here, unlike in the VC2 columns, where a key of 0 means none.
  Key(f["idx"], "idx", r.key[0], r.sub[0], 0xFFFF, 0);
  r.src[0] = options.defaultSource;
  if (f.count("src")) Sources(f["src"], r, options.defaultSource);
  if (f.count("unit")) r.unit = Text(f["unit"], "unit");
  if (f.count("unit2")) r.unit2 = Text(f["unit2"], "unit2");
  Names(f, r, true);
  if (f.count("line")) {
    r.productLine = Trim(f["line"]);
    if (r.productLine != "vc1") Fail("field 'line' must be vc1 in a VC1 row");
  }
  More(f, r, options);
  return r;
}

}  // namespace

// Entry point for both forms. The checks run in order and the first failure throws, so a caller
// gets a complete Row or none.
Row ParseRow(const std::string& text, const Options& options) {
  std::map<std::string, std::string> f = Fields(text, options);
  if (options.form == Form::Vc1) return ParseVc1Row(f, options);
  Require(f, {"at", "size", "type", "min", "max"});
  // An absent field gives the default without a range check.
  auto get = [&](const char* n, int64_t lo, int64_t hi, uint32_t def) { return f.count(n) ? Ranged(f[n], n, lo, hi) : def; };

  Row r;
  // at: image offset, live+N or const
  const std::string at = Trim(f["at"]);
  // Tested before Place, which would try to read the word as a number. The offset of such a row
  // stays 0.
  if (at == "const")
    r.at = Row::At::Const;
  else
    Place(at, "live+", Row::At::Live, kImageSize, r);

  const uint32_t size = Size(f);
  // A 4-byte variable can start at 8180 at the latest.
  if (r.at == Row::At::Image && r.offset + size > kImageSize) Fail("the variable ends beyond the image (8184 bytes)");

  const TypeInfo* ti = TypeOf(f["type"]);
  r.type = ti->code;
  const bool isSigned = SignOf(f, ti->isSigned);

  r.min = Limit(f, "min", isSigned);
  r.max = Limit(f, "max", isSigned);

  uint32_t kind = 0;
  if (f.count("kind")) {
    const std::string k = Trim(f["kind"]);
    if (k == "var") {
      kind = 0;
    } else if (k == "array") {
      kind = 1;
    } else if (k == "record") {
      kind = 2;
    } else {
      Fail("field 'kind' must be var, array or record");
    }
  }
  // The upper limits here and below match the bit widths in attr, so no value can spill into its
  // neighbour.
  const uint32_t rw = get("rw", 0, 1, 0);
  const uint32_t pdo = get("pdo", 0, 3, 0);
  const uint32_t pnmap = get("pnmap", 0, 2, 0);
  const uint32_t eipmap = get("eipmap", 0, 2, 0);
  const uint32_t span = get("span", 0, 3, 0);
  const uint32_t level = get("level", 0, 2, 0);
  const uint32_t dec = get("dec", 0, 7, 0);
  const uint32_t busedit = get("busedit", 0, 1, 0);
  // Size 2, level 1 and dec 2, unsigned and the rest 0, give 0x400 + 0x4000 + 0x40000 = 0x44400.
  r.attr = kind | rw << 2 | pdo << 3 | pnmap << 5 | eipmap << 7 | size << 9 | span << 12 | level << 14 |
           (isSigned ? 1u : 0u) << 16 | dec << 17 | busedit << 20;
  // A given attr is only a cross-check; the value stored is the one built from the fields.
  if (f.count("attr")) {
    const uint32_t given = static_cast<uint32_t>(Number(f["attr"], "attr"));
    if (given != r.attr) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "attr=0x%08X does not match the fields (they give 0x%08X)", given, r.attr);
      Fail(buf);
    }
  }

  // Runs before Sources, which needs the keys. The lowest key is 1, so 0 can stand for an empty
  // column.
  for (int c = 0; c < kColumns; ++c) {
    if (f.count(kColumnFields[c])) Key(f[kColumnFields[c]], kColumnFields[c], r.key[c], r.sub[c], 0xFFFF);
  }
  if (options.extra) {
    for (int c = 1; c < kColumns; ++c) {
      if (r.key[c]) Fail("an extra-table row has a key in column 0 (mb) only");
    }
    if (!r.key[0]) Fail("an extra-table row needs a Modbus key (mb)");
  }
  if (f.count("src")) {
    Sources(f["src"], r, options.defaultSource);
  } else {
    for (int c = 0; c < kColumns; ++c) {
      if (r.key[c]) r.src[c] = options.defaultSource;
    }
  }
  // Such a row has no storage to read: its value is the count itself, held in both limits.
  if (r.at == Row::At::Const && (r.min != r.max || kind == 0))
    Fail("a const row is a number-of-entries row: kind array or record, min = max = the count");

  r.elements = get("elements", 0, 255, 0);
  r.eipArray = get("eiparray", 0, 255, 0);
  if (f.count("unit")) r.unit = Text(f["unit"], "unit");
  if (f.count("unit2")) r.unit2 = Text(f["unit2"], "unit2");

  // Unlike in the VC1 form, names are mandatory here.
  Names(f, r, false);

  if (f.count("line")) {
    r.productLine = Trim(f["line"]);
    if (r.productLine != "vc2" && r.productLine != "afe") Fail("field 'line' must be vc2 or afe");
  }
  More(f, r, options);
  return r;
}

}  // namespace dictrow
