// dictgen: turns the parameter-dictionary text sources (data/dict/<table>/
// *.dict, format in data/dict/README.md) into a C++ source holding one
// VariableTable. Run by the build; a malformed row stops the build with
// "file:line: message".
//
//   dictgen <output.cpp> <TableSymbol> main|extra <max rows> <data root> <folder>
//
// With --fields it writes instead the header of one line's named fields
// (one constant per field of the line's main and extra tables):
//
//   dictgen --fields <output.h> <Namespace> <data root> <main folder> <MainTableId> <extra folder> <ExtraTableId>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPlaceLive = 0x10000;
constexpr uint32_t kPlaceConst = 0x20000;
constexpr uint32_t kImageSize = 8184;

struct Error {
  std::string where;
  std::string what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Error{where, what}; }

struct Row {
  std::string source;  // folder/file:line
  std::string file;
  int line = 0;
  // place
  enum class At { Image, Live, Const } at = At::Image;
  uint32_t offset = 0;
  uint32_t place = 0;
  uint32_t key[5] = {};
  uint32_t sub[5] = {};
  uint32_t max = 0, min = 0, attr = 0;
  std::u32string names[4];
  bool hasNames = false;
  std::optional<std::u32string> unit, unit2;
  uint32_t elements = 0, eipArray = 0, type = 0;
  std::string id;  // name of the field constant given by the row (id=), or empty
};

// ---- Text helpers --------------------------------------------------------------

std::u32string DecodeUtf8(const std::string& s, const std::string& where) {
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
      Fail(where, "invalid UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) Fail(where, "truncated UTF-8 sequence");
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) Fail(where, "invalid UTF-8");
      cp = (cp << 6) | (cc & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail(where, "invalid UTF-8");
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

std::u32string Text(const std::string& v, const std::string& field, const std::string& where) {
  std::u32string t = DecodeUtf8(v, where);
  if (t.empty()) Fail(where, "field '" + field + "' is empty");
  for (char32_t c : t) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) Fail(where, "field '" + field + "' holds a control character");
  }
  return t;
}

std::string WideLiteral(const std::u32string& t) {
  std::string out = "L\"";
  char buf[16];
  for (char32_t c : t) {
    if (c == U'"') {
      out += "\\\"";
    } else if (c == U'\\') {
      out += "\\\\";
    } else if (c == U'?') {
      out += "\\?";  // no trigraphs
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c <= 0xFFFF) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    } else {
      std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  out += "\"";
  return out;
}

std::string CString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" ");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" ");
  return s.substr(a, b - a + 1);
}

// Decimal (optionally negative) or 0x hexadecimal.
int64_t Number(const std::string& raw, const std::string& field, const std::string& where, bool* isHex = nullptr) {
  const std::string v = Trim(raw);
  if (v.empty()) Fail(where, "field '" + field + "' is empty");
  size_t i = 0;
  bool neg = false;
  if (v[0] == '-') {
    neg = true;
    i = 1;
  }
  int base = 10;
  if (v.size() > i + 2 && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
    base = 16;
    i += 2;
    if (neg) Fail(where, "field '" + field + "': negative hexadecimal number");
  }
  if (isHex) *isHex = base == 16;
  if (i >= v.size()) Fail(where, "field '" + field + "': not a number: " + v);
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
      Fail(where, "field '" + field + "': not a number: " + v);
    }
    n = n * base + d;
    if (n > 0xFFFFFFFFull) Fail(where, "field '" + field + "': number out of range: " + v);
  }
  return neg ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

uint32_t Ranged(const std::string& v, const std::string& field, const std::string& where, int64_t lo, int64_t hi) {
  const int64_t n = Number(v, field, where);
  if (n < lo || n > hi)
    Fail(where, "field '" + field + "' must be " + std::to_string(lo) + ".." + std::to_string(hi) + ", not " + v);
  return static_cast<uint32_t>(n);
}

// key[:sub]
void Key(const std::string& v, const std::string& field, const std::string& where, uint32_t& key, uint32_t& sub,
         uint32_t keyMax) {
  const size_t colon = v.find(':');
  key = Ranged(v.substr(0, colon), field, where, 1, keyMax);
  sub = colon == std::string::npos ? 0 : Ranged(v.substr(colon + 1), field + " sub-index", where, 0, 255);
}

struct TypeInfo {
  const char* name;
  uint8_t code;
  bool isSigned;
};
constexpr TypeInfo kTypes[] = {{"I8", 2, true},     {"I16", 3, true},    {"I32", 4, true},    {"UI8", 5, false},
                               {"UI16", 6, false},  {"UI32", 7, false},  {"F32", 8, true},    {"VSTR", 9, false},
                               {"STR", 10, false},  {"N2", 113, true},   {"N4", 114, true}};

std::string FieldId(const std::map<std::string, std::string>& f, const std::string& where);

// ---- Row parsing ---------------------------------------------------------------

const std::set<std::string> kFields = {
    "at",   "size",  "type",  "sign",    "dec",      "min",  "max",   "kind",  "rw",   "pdo",
    "pnmap", "eipmap", "span", "level",  "busedit",  "mb",   "co",    "pn",    "pb",   "eip",
    "elements", "eiparray", "unit", "unit2", "it", "en",  "fr",    "zh",    "attr", "note",
    "id"};

Row ParseRow(const std::string& text, const std::string& where, bool extra) {
  std::map<std::string, std::string> f;
  std::stringstream ss(text);
  std::string field;
  while (std::getline(ss, field, '\t')) {
    if (Trim(field).empty()) continue;
    const size_t eq = field.find('=');
    if (eq == std::string::npos) Fail(where, "field without '=': " + field);
    const std::string name = Trim(field.substr(0, eq));
    if (!kFields.count(name)) Fail(where, "unknown field '" + name + "'");
    if (f.count(name)) Fail(where, "field '" + name + "' given twice");
    const std::string value = field.substr(eq + 1);
    // An editor that turned tabs into spaces glues fields together.
    for (const std::string& other : kFields) {
      if (name != "note" && value.find(" " + other + "=") != std::string::npos)
        Fail(where, "fields are separated by tabs, not spaces (field '" + name + "')");
    }
    f[name] = value;
  }
  for (const char* req : {"at", "size", "type", "min", "max"}) {
    if (!f.count(req)) Fail(where, std::string("missing field '") + req + "'");
  }
  auto get = [&](const char* n, int64_t lo, int64_t hi, uint32_t def) {
    return f.count(n) ? Ranged(f[n], n, where, lo, hi) : def;
  };

  Row r;
  // at: image offset, live+N or const
  const std::string at = Trim(f["at"]);
  if (at == "const") {
    r.at = Row::At::Const;
  } else if (at.rfind("live+", 0) == 0) {
    r.at = Row::At::Live;
    r.offset = Ranged(at.substr(5), "at", where, 0, kPlaceConst - kPlaceLive - 1);
  } else {
    r.at = Row::At::Image;
    r.offset = Ranged(at, "at", where, 0, kImageSize - 1);
  }

  const uint32_t size = Ranged(f["size"], "size", where, 1, 4);
  if (size == 3) Fail(where, "field 'size' must be 1, 2 or 4");

  const std::string typeName = Trim(f["type"]);
  const TypeInfo* ti = nullptr;
  for (const TypeInfo& t : kTypes) {
    if (typeName == t.name) ti = &t;
  }
  if (!ti) Fail(where, "unknown type '" + typeName + "' (I8 I16 I32 UI8 UI16 UI32 F32 VSTR STR N2 N4)");
  r.type = ti->code;

  bool isSigned = ti->isSigned;
  if (f.count("sign")) {
    const std::string s = Trim(f["sign"]);
    if (s != "s" && s != "u") Fail(where, "field 'sign' must be s or u");
    isSigned = s == "s";
  }

  // Limits: decimal in the row's signedness, or 0x raw bits.
  auto limit = [&](const char* n) -> uint32_t {
    bool hex = false;
    const int64_t v = Number(f[n], n, where, &hex);
    if (hex) return static_cast<uint32_t>(v);
    if (isSigned && (v < INT32_MIN || v > INT32_MAX))
      Fail(where, std::string("field '") + n + "' out of the signed 32-bit range");
    if (!isSigned && v < 0) Fail(where, std::string("field '") + n + "' negative on an unsigned row");
    return static_cast<uint32_t>(v);
  };
  r.min = limit("min");
  r.max = limit("max");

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
      Fail(where, "field 'kind' must be var, array or record");
    }
  }
  const uint32_t rw = get("rw", 0, 1, 0);
  const uint32_t pdo = get("pdo", 0, 3, 0);
  const uint32_t pnmap = get("pnmap", 0, 2, 0);
  const uint32_t eipmap = get("eipmap", 0, 2, 0);
  const uint32_t span = get("span", 0, 3, 0);
  const uint32_t level = get("level", 0, 2, 0);
  const uint32_t dec = get("dec", 0, 7, 0);
  const uint32_t busedit = get("busedit", 0, 1, 0);
  r.attr = kind | rw << 2 | pdo << 3 | pnmap << 5 | eipmap << 7 | size << 9 | span << 12 | level << 14 |
           (isSigned ? 1u : 0u) << 16 | dec << 17 | busedit << 20;
  if (f.count("attr")) {
    const uint32_t given = static_cast<uint32_t>(Number(f["attr"], "attr", where));
    if (given != r.attr) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "attr=0x%08X does not match the fields (they give 0x%08X)", given, r.attr);
      Fail(where, buf);
    }
  }

  static const char* const kKeys[5] = {"mb", "co", "pn", "pb", "eip"};
  static const uint32_t kKeyMax[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (int c = 0; c < 5; ++c) {
    if (f.count(kKeys[c])) Key(f[kKeys[c]], kKeys[c], where, r.key[c], r.sub[c], kKeyMax[c]);
  }
  if (extra) {
    for (int c = 1; c < 5; ++c) {
      if (r.key[c]) Fail(where, "an extra-table row has a key in column 0 (mb) only");
    }
    if (!r.key[0]) Fail(where, "an extra-table row needs a Modbus key (mb)");
  }
  if (r.at == Row::At::Const && (r.min != r.max || kind == 0))
    Fail(where, "a const row is a number-of-entries row: kind array or record, min = max = the count");

  r.elements = get("elements", 0, 255, 0);
  r.eipArray = get("eiparray", 0, 255, 0);
  if (f.count("unit")) r.unit = Text(f["unit"], "unit", where);
  if (f.count("unit2")) r.unit2 = Text(f["unit2"], "unit2", where);

  static const char* const kLangs[4] = {"it", "en", "fr", "zh"};
  int given = 0;
  for (int l = 0; l < 4; ++l) {
    if (f.count(kLangs[l])) {
      r.names[l] = Text(f[kLangs[l]], kLangs[l], where);
      ++given;
    }
  }
  if (given != 4) Fail(where, "names are needed in all four languages (it, en, fr, zh)");
  r.hasNames = true;
  r.id = FieldId(f, where);
  return r;
}

// ---- Output --------------------------------------------------------------------

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%Xu", v);
  return buf;
}

void Generate(const std::string& out, const std::string& symbol, bool extra, std::vector<Row>& rows) {
  // Table order: image rows by offset, then live rows, then the constants by
  // their CANopen object; ties keep file and line order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.at != b.at) return a.at < b.at;
    if (a.at == Row::At::Const) {
      if (a.key[1] != b.key[1]) return a.key[1] < b.key[1];
      return a.sub[1] < b.sub[1];
    }
    return a.offset < b.offset;
  });
  uint32_t constNo = 0;
  for (Row& r : rows) {
    if (r.at == Row::At::Image) r.place = r.offset;
    if (r.at == Row::At::Live) r.place = kPlaceLive + r.offset;
    if (r.at == Row::At::Const) r.place = kPlaceConst + constNo++;
  }

  std::ostringstream o;
  o << "// Generated by dictgen from data/dict. Do not edit; edit the .dict sources.\n"
    << "#include \"core/VarDescriptor.h\"\n\nnamespace {\n\n";
  std::map<std::u32string, std::string> units;
  std::map<std::vector<std::u32string>, std::string> names;
  for (const Row& r : rows) {
    for (const auto* u : {&r.unit, &r.unit2}) {
      if (*u && !units.count(**u)) {
        const std::string id = "kU" + std::to_string(units.size());
        units[**u] = id;
        o << "const wchar_t " << id << "[] = " << WideLiteral(**u) << ";\n";
      }
    }
    const std::vector<std::u32string> key(r.names, r.names + 4);
    if (!names.count(key)) {
      const std::string id = "kN" + std::to_string(names.size());
      names[key] = id;
      o << "const wchar_t* const " << id << "[4] = {" << WideLiteral(r.names[0]) << ", " << WideLiteral(r.names[1])
        << ", " << WideLiteral(r.names[2]) << ", " << WideLiteral(r.names[3]) << "};\n";
    }
  }
  if (!rows.empty()) {
    o << "\nconst VarDescriptor kRows[" << rows.size() << "] = {\n";
    for (const Row& r : rows) {
      o << "    {{" << Hex(r.key[0]) << ", " << Hex(r.key[1]) << ", " << Hex(r.key[2]) << ", " << Hex(r.key[3]) << ", "
        << Hex(r.key[4]) << "}, {" << r.sub[0] << ", " << r.sub[1] << ", " << r.sub[2] << ", " << r.sub[3] << ", "
        << r.sub[4] << "}, " << Hex(r.place) << ", " << Hex(r.max) << ", " << Hex(r.min) << ", " << Hex(r.attr)
        << ", " << (r.hasNames ? names[std::vector<std::u32string>(r.names, r.names + 4)] : "nullptr") << ", "
        << (r.unit ? units[*r.unit] : "nullptr") << ", " << (r.unit2 ? units[*r.unit2] : "nullptr") << ", "
        << r.elements << ", " << r.eipArray << ", " << r.type << "},  // " << r.source << "\n";
    }
    o << "};\n\nconst char* const kSources[" << rows.size() << "] = {\n";
    for (const Row& r : rows) o << "    " << CString(r.source) << ",\n";
    o << "};\n";
  }
  o << "\n}  // namespace\n\nextern const VariableTable " << symbol << ";\nconst VariableTable " << symbol << " = {"
    << (rows.empty() ? "nullptr" : "kRows") << ", " << rows.size() << "u, " << (extra ? "true" : "false") << ", "
    << (rows.empty() ? "nullptr" : "kSources") << ", " << CString(symbol) << "};\n";

  // Rewrite only on change so that the library is not rebuilt for nothing.
  const std::string text = o.str();
  std::ifstream old(out, std::ios::binary);
  if (old) {
    std::stringstream cur;
    cur << old.rdbuf();
    if (cur.str() == text) return;
  }
  std::ofstream w(out, std::ios::binary | std::ios::trunc);
  w << text;
  w.close();
  if (!w) Fail(out, "cannot write the output file");
}

// ---- Named fields ----------------------------------------------------------------
// The header of one line's named fields: a constant per field of the line's
// two tables (no number-of-entries rows, no Modbus-only span=1 rows), named
// by the rule of data/dict/README.md ("Named fields").

std::string FieldId(const std::map<std::string, std::string>& f, const std::string& where) {
  const auto it = f.find("id");
  if (it == f.end()) return "";
  const std::string v = Trim(it->second);
  bool ok = !v.empty() && v[0] >= 'A' && v[0] <= 'Z';
  for (char c : v) ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  if (!ok) Fail(where, "field 'id' must be an upper-case letter followed by letters and digits, not '" + v + "'");
  return "k" + v;
}

// "Speed limit" -> kSpeedLimit: the runs of ASCII letters and digits of the
// English name, each with its first letter in upper case, behind "k"; empty
// when the name has no letter or digit.
std::string DerivedFieldName(const std::u32string& english) {
  std::string out;
  bool inWord = false;
  for (char32_t c : english) {
    const bool alnum = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
    if (!alnum) {
      inWord = false;
      continue;
    }
    char ch = static_cast<char>(c);
    if (!inWord && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    out += ch;
    inWord = true;
  }
  return out.empty() ? out : "k" + out;
}

std::string PlaceSuffix(const Row& r) {
  return r.at == Row::At::Live ? "Live" + std::to_string(r.offset) : std::to_string(r.offset);
}

const char* TypeName(uint32_t code) {
  for (const TypeInfo& t : kTypes) {
    if (t.code == code) return t.name;
  }
  return "?";
}

struct NamedField {
  const Row* row;
  std::string table;  // DictTableId enumerator
  std::string name;
};

void GenerateFields(const std::string& out, const std::string& ns, const std::string& mainFolder,
                    const std::string& extraFolder, const std::vector<std::pair<const Row*, std::string>>& rows) {
  std::vector<NamedField> fields;
  std::map<std::string, std::string> ids;  // name -> source
  std::map<std::string, int> derived;
  for (const auto& [r, table] : rows) {
    const bool field = r->at != Row::At::Const && ((r->attr >> 12) & 3) != 1;
    if (!r->id.empty()) {
      if (!field) Fail(r->source, "a number-of-entries or span=1 row names no field: it takes no 'id'");
      if (ids.count(r->id)) Fail(r->source, "id '" + r->id.substr(1) + "' is also given at " + ids[r->id]);
      ids[r->id] = r->source;
    }
    if (!field) continue;
    fields.push_back({r, table, r->id});
    if (r->id.empty()) ++derived[DerivedFieldName(r->names[1])];
  }
  // A derived name that several rows share, or that an id takes, names none
  // of them: each gets its place behind the name instead.
  std::set<std::string> taken;
  for (NamedField& f : fields) {
    if (f.name.empty()) {
      const std::string d = DerivedFieldName(f.row->names[1]);
      const bool own = !d.empty() && derived[d] == 1 && !ids.count(d);
      f.name = own ? d : (d.empty() ? "kField" : d) + "_" + PlaceSuffix(*f.row);
    }
    if (!taken.insert(f.name).second) Fail(f.row->source, "field name '" + f.name + "' is given twice");
  }
  std::stable_sort(fields.begin(), fields.end(), [](const NamedField& a, const NamedField& b) {
    if (a.row->at != b.row->at) return a.row->at < b.row->at;
    return a.row->offset < b.row->offset;
  });

  std::ostringstream o;
  o << "// Generated by dictgen from data/dict/" << mainFolder << " and data/dict/" << extraFolder
    << ". Do not edit; edit the .dict sources.\n"
    << "// Named fields of the line (rule: data/dict/README.md, \"Named fields\").\n"
    << "#pragma once\n#include \"core/DictFields.h\"\n\nnamespace " << ns << " {\n\n";
  for (const NamedField& f : fields) {
    const bool live = f.row->at == Row::At::Live;
    o << "inline constexpr " << (live ? "DictLiveField " : "DictImageField ") << f.name << "{{DictTableId::"
      << f.table << ", " << f.row->offset << "u, " << ((f.row->attr >> 9) & 7) << ", " << f.row->type << "}};  // "
      << TypeName(f.row->type) << (live ? ", live" : "") << ", " << f.row->file << "\n";
  }
  o << "\n}  // namespace " << ns << "\n";

  const std::string text = o.str();
  std::ifstream old(out, std::ios::binary);
  if (old) {
    std::stringstream cur;
    cur << old.rdbuf();
    if (cur.str() == text) return;
  }
  std::ofstream w(out, std::ios::binary | std::ios::trunc);
  w << text;
  w.close();
  if (!w) Fail(out, "cannot write the output file");
}

std::vector<Row> ReadFolderRows(const fs::path& root, const std::string& folder, bool extra) {
  std::vector<fs::path> files;
  const fs::path dir = root / folder;
  if (fs::is_directory(dir)) {
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.is_regular_file() && e.path().extension() == ".dict") files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Row> rows;
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail(p.string(), "cannot read");
    const std::string rel = folder + "/" + p.filename().string();
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
      ++no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      Row r = ParseRow(line, p.string() + ":" + std::to_string(no), extra);
      r.file = rel;
      r.line = no;
      r.source = rel + ":" + std::to_string(no);
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

int FieldsMain(int argc, char** argv) {
  if (argc != 9) {
    std::cerr << "usage: dictgen --fields <output.h> <Namespace> <data root> <main folder> <MainTableId> "
                 "<extra folder> <ExtraTableId>\n";
    return 2;
  }
  try {
    const fs::path root = argv[4];
    const std::vector<Row> main = ReadFolderRows(root, argv[5], false);
    const std::vector<Row> extra = ReadFolderRows(root, argv[7], true);
    std::vector<std::pair<const Row*, std::string>> rows;
    for (const Row& r : main) rows.emplace_back(&r, argv[6]);
    for (const Row& r : extra) rows.emplace_back(&r, argv[8]);
    GenerateFields(argv[2], argv[3], argv[5], argv[7], rows);
  } catch (const Error& e) {
    std::cerr << e.where << ": error: " << e.what << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--fields") return FieldsMain(argc, argv);
  if (argc != 7) {
    std::cerr << "usage: dictgen <output.cpp> <TableSymbol> main|extra <max rows> <data root> <folder>\n";
    return 2;
  }
  const std::string out = argv[1], symbol = argv[2], kind = argv[3];
  const fs::path root = argv[5];
  const std::string folder = argv[6];
  try {
    if (kind != "main" && kind != "extra") Fail("dictgen", "table kind must be main or extra");
    const bool extra = kind == "extra";
    const uint32_t maxRows = static_cast<uint32_t>(Number(argv[4], "max rows", "dictgen"));
    std::vector<fs::path> files;
    const fs::path dir = root / folder;
    if (fs::is_directory(dir)) {
      for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ".dict") files.push_back(e.path());
      }
    }
    std::sort(files.begin(), files.end());
    std::vector<Row> rows;
    for (const fs::path& p : files) {
      std::ifstream in(p, std::ios::binary);
      if (!in) Fail(p.string(), "cannot read");
      const std::string rel = folder + "/" + p.filename().string();
      std::string line;
      int no = 0;
      while (std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = p.string() + ":" + std::to_string(no);
        Row r = ParseRow(line, where, extra);
        r.file = rel;
        r.line = no;
        r.source = rel + ":" + std::to_string(no);
        rows.push_back(std::move(r));
      }
    }
    if (rows.size() > maxRows)
      Fail(dir.string(), "table " + symbol + " has " + std::to_string(rows.size()) + " rows, more than " +
                             std::to_string(maxRows));
    Generate(out, symbol, extra, rows);
  } catch (const Error& e) {
    std::cerr << e.where << ": error: " << e.what << "\n";
    return 1;
  }
  return 0;
}
