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
//
// The VC1 line's three dictionaries have a form of their own (one key per
// row, places in the image or the block of drive objects):
//
//   dictgen --vc1 <output.cpp> <TableSymbol> <dictionary number> <max rows> <data root> <folder>
//   dictgen --vc1-fields <output.h> <Namespace> <data root> <layout header> <folder>...
//
// The layout header holds the named offsets of the VC1 image (namespace
// vc1off); a field the rows name must not be given a number there again.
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

#include "core/dictrow/DictRow.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPlaceLive = 0x10000;
constexpr uint32_t kPlaceConst = 0x20000;

struct Error {
  std::string where;
  std::string what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Error{where, what}; }

struct Row : dictrow::Row {
  std::string source;  // folder/file:line
  std::string file;
  int line = 0;
  uint32_t place = 0;
  std::string id;  // name of the field constant given by the row (id=), or empty
};

// ---- Text helpers --------------------------------------------------------------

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

std::string FieldId(const std::map<std::string, std::string>& f, const std::string& where);

// ---- Row parsing ---------------------------------------------------------------

// The row format is parsed by the shared parser (core/dictrow); a key whose
// source the row does not state counts as our own numbering.
Row ParseRow(const std::string& text, const std::string& where, bool extra, bool vc1 = false) {
  dictrow::Options options;
  options.form = vc1 ? dictrow::Form::Vc1 : dictrow::Form::Vc2;
  if (vc1) options.moreFields = {"id", "member"};
  options.extra = extra;
  options.defaultSource = dictrow::kSrcOurs;
  if (!vc1) options.moreFields = {"id"};
  Row r;
  try {
    static_cast<dictrow::Row&>(r) = dictrow::ParseRow(text, options);
  } catch (const dictrow::RowError& e) {
    Fail(where, e.what());
  }
  r.id = FieldId(r.more, where);
  return r;
}

// ---- Output --------------------------------------------------------------------

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%Xu", v);
  return buf;
}

// The source of each column's key, outside the attribute word: the wire
// never sees it.
std::string KeySources(const Row& r) {
  std::string s = "{";
  for (int c = 0; c < dictrow::kColumns; ++c) s += (c ? ", " : "") + std::to_string(r.src[c]);
  return s + "}";
}

// The unit texts and name quadruples the rows use, each defined once ahead
// of the rows (kU0.., kN0..) and then named by the rows.
struct NameTables {
  enum Which { kEveryRow, kNamedRows };  // which rows' names get an entry
  std::map<std::u32string, std::string> units;
  std::map<std::vector<std::u32string>, std::string> names;
  std::string Names(const Row& r) const {
    return r.hasNames ? names.at(std::vector<std::u32string>(r.names, r.names + 4)) : "nullptr";
  }
  std::string Unit(const std::optional<std::u32string>& u) const { return u ? units.at(*u) : "nullptr"; }
};

NameTables WriteNameTables(std::ostream& o, const std::vector<Row>& rows, NameTables::Which which) {
  NameTables t;
  for (const Row& r : rows) {
    for (const auto* u : {&r.unit, &r.unit2}) {
      if (*u && !t.units.count(**u)) {
        const std::string id = "kU" + std::to_string(t.units.size());
        t.units[**u] = id;
        o << "const wchar_t " << id << "[] = " << WideLiteral(**u) << ";\n";
      }
    }
    if (which == NameTables::kNamedRows && !r.hasNames) continue;
    const std::vector<std::u32string> key(r.names, r.names + 4);
    if (!t.names.count(key)) {
      const std::string id = "kN" + std::to_string(t.names.size());
      t.names[key] = id;
      o << "const wchar_t* const " << id << "[4] = {" << WideLiteral(r.names[0]) << ", " << WideLiteral(r.names[1])
        << ", " << WideLiteral(r.names[2]) << ", " << WideLiteral(r.names[3]) << "};\n";
    }
  }
  return t;
}

// Closes the rows, then the rows' sources and the table record of the given
// type; `middle` is the record's field between the row count and the
// sources.
void WriteTableTail(std::ostream& o, const std::vector<Row>& rows, const std::string& type, const std::string& symbol,
                    const std::string& middle) {
  if (!rows.empty()) {
    o << "};\n\nconst char* const kSources[" << rows.size() << "] = {\n";
    for (const Row& r : rows) o << "    " << CString(r.source) << ",\n";
    o << "};\n";
  }
  o << "\n}  // namespace\n\nextern const " << type << " " << symbol << ";\nconst " << type << " " << symbol << " = {"
    << (rows.empty() ? "nullptr" : "kRows") << ", " << rows.size() << "u, " << middle << ", "
    << (rows.empty() ? "nullptr" : "kSources") << ", " << CString(symbol) << "};\n";
}

// Rewrite only on change so that the library is not rebuilt for nothing.
void WriteIfChanged(const std::string& out, const std::string& text) {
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
  const NameTables t = WriteNameTables(o, rows, NameTables::kEveryRow);
  if (!rows.empty()) {
    o << "\nconst VarDescriptor kRows[" << rows.size() << "] = {\n";
    for (const Row& r : rows) {
      o << "    {{" << Hex(r.key[0]) << ", " << Hex(r.key[1]) << ", " << Hex(r.key[2]) << ", " << Hex(r.key[3]) << ", "
        << Hex(r.key[4]) << "}, {" << r.sub[0] << ", " << r.sub[1] << ", " << r.sub[2] << ", " << r.sub[3] << ", "
        << r.sub[4] << "}, " << Hex(r.place) << ", " << Hex(r.max) << ", " << Hex(r.min) << ", " << Hex(r.attr) << ", "
        << t.Names(r) << ", "
        << t.Unit(r.unit) << ", " << t.Unit(r.unit2) << ", "
        << r.elements << ", " << r.eipArray << ", " << r.type << ", " << KeySources(r) << "},  // " << r.source << "\n";
    }
  }
  WriteTableTail(o, rows, "VariableTable", symbol, extra ? "true" : "false");

  WriteIfChanged(out, o.str());
}

// ---- Named fields ----------------------------------------------------------------
// The header of one line's named fields: a constant per field of the line's
// two tables (no number-of-entries rows, no Modbus-only span=1 rows), named
// by the rule of data/dict/README.md ("Named fields").

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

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
    o << "inline constexpr " << (live ? "DictLiveField " : "DictImageField ") << f.name << "{{DictTableId::" << f.table
      << ", " << f.row->offset << "u, " << ((f.row->attr >> 9) & 7) << ", " << f.row->type << "}};  // "
      << dictrow::TypeName(f.row->type) << (live ? ", live" : "") << ", " << f.row->file << "\n";
  }
  o << "\n}  // namespace " << ns << "\n";

  WriteIfChanged(out, o.str());
}

std::vector<Row> ReadFolderRows(const fs::path& root, const std::string& folder, bool extra, bool vc1 = false) {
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
      Row r = ParseRow(line, p.string() + ":" + std::to_string(no), extra, vc1);
      r.file = rel;
      r.line = no;
      r.source = rel + ":" + std::to_string(no);
      rows.push_back(std::move(r));
    }
  }
  return rows;
}

// ---- VC1 dictionaries ------------------------------------------------------------

constexpr uint32_t kVc1PlaceBus = 0x10000;

uint32_t Vc1Place(const Row& r) { return r.at == Row::At::Bus ? kVc1PlaceBus + r.offset : r.offset; }
uint32_t Vc1Size(const Row& r) { return (r.attr >> 9) & 7; }
uint32_t Vc1Pair(const Row& r) { return (r.attr >> 12) & 3; }
std::string Vc1PlaceText(const Row& r) {
  return r.at == Row::At::Bus ? "bus+" + std::to_string(r.offset) : std::to_string(r.offset);
}

// Rows ascend by place (image, then drive objects): the order the lookup's
// binary search needs. Two rows of one table may not share a place or a
// key.
void SortVc1Rows(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return Vc1Place(a) < Vc1Place(b); });
  std::map<uint32_t, std::string> places;
  std::map<uint32_t, std::string> keys;
  for (const Row& r : rows) {
    if (!places.emplace(Vc1Place(r), r.source).second)
      Fail(r.source, "place " + Vc1PlaceText(r) + " is also described at " + places[Vc1Place(r)]);
    const uint32_t key = r.key[0] << 8 | r.sub[0];
    if (!keys.emplace(key, r.source).second) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04Xh,%u", r.key[0], r.sub[0]);
      Fail(r.source, std::string("index ") + buf + " is also given at " + keys[key]);
    }
    if (r.more.count("member") && r.at != Row::At::Bus)
      Fail(r.source, "'member' names a field of the drive objects (at=bus+N)");
  }
}

void GenerateVc1(const std::string& out, const std::string& symbol, unsigned number, std::vector<Row>& rows) {
  SortVc1Rows(rows);
  std::ostringstream o;
  o << "// Generated by dictgen from data/dict. Do not edit; edit the .dict sources.\n"
    << "#include <cstddef>\n\n#include \"core/Vc1Records.h\"\n#include \"core/Vc1VarDescriptor.h\"\n\n";
  // A row that names its member of the drive objects is checked against it.
  for (const Row& r : rows) {
    const auto m = r.more.find("member");
    if (m == r.more.end()) continue;
    o << "static_assert(offsetof(Vc1BusObjects, " << Trim(m->second) << ") == " << r.offset << ", "
      << CString(r.source + ": the member lies elsewhere in Vc1BusObjects") << ");\n";
  }
  o << "\nnamespace {\n\n";
  const NameTables t = WriteNameTables(o, rows, NameTables::kNamedRows);
  if (!rows.empty()) {
    o << "\nconst Vc1VarDescriptor kRows[" << rows.size() << "] = {\n";
    for (const Row& r : rows) {
      const uint32_t type = Vc1Size(r) << 5 | (r.type & 31);
      const uint32_t flags = Vc1Pair(r) | ((r.attr >> 14) & 3) << 2 | ((r.attr >> 16) & 1) << 4;
      o << "    {" << Hex(r.key[0]) << ", " << r.sub[0] << ", " << unsigned(r.src[0]) << ", " << Hex(Vc1Place(r))
        << ", " << Hex(r.max) << ", " << Hex(r.min) << ", " << r.length << ", " << Hex(type) << ", " << Hex(flags)
        << ", " << t.Names(r) << ", "
        << t.Unit(r.unit) << ", " << t.Unit(r.unit2) << "},  // "
        << r.source << "\n";
    }
  }
  WriteTableTail(o, rows, "Vc1DictTable", symbol, std::to_string(number));
  WriteIfChanged(out, o.str());
}

// The numbers the layout header gives its named offsets
// (`constexpr uint16_t Name = 123;` in namespace vc1off); names defined by
// another expression (a generated field's offset) are not numbers.
std::map<std::string, uint32_t> LayoutNumbers(const fs::path& header) {
  std::ifstream in(header, std::ios::binary);
  if (!in) Fail(header.string(), "cannot read");
  std::map<std::string, uint32_t> out;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("namespace vc1off", 0) == 0) inside = true;
    if (inside && line.rfind("}", 0) == 0) inside = false;
    const std::string lead = "constexpr uint16_t ";
    const size_t at = line.find(lead);
    if (!inside || at == std::string::npos) continue;
    const size_t eq = line.find('=', at);
    const size_t semi = line.find(';', at);
    if (eq == std::string::npos || semi == std::string::npos) continue;
    const std::string name = Trim(line.substr(at + lead.size(), eq - at - lead.size()));
    const std::string value = Trim(line.substr(eq + 1, semi - eq - 1));
    if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos)
      out[name] = static_cast<uint32_t>(std::stoul(value));
  }
  return out;
}

// One constant per place of the three dictionaries (a place in two
// dictionaries is one field); a pair's second register is no field.
void GenerateVc1Fields(const std::string& out, const std::string& ns, const fs::path& layout,
                       const std::vector<const Row*>& rows) {
  struct Field {
    const Row* row;  // the first row of the place
    std::string id;
    std::string name;
  };
  std::map<uint32_t, Field> byPlace;
  std::map<std::string, std::string> ids;  // id -> source
  for (const Row* r : rows) {
    const bool field = Vc1Pair(*r) != 2;
    if (!r->id.empty() && !field) Fail(r->source, "a pair's second register names no field: it takes no 'id'");
    if (!field) continue;
    auto [it, fresh] = byPlace.emplace(Vc1Place(*r), Field{r, r->id, ""});
    if (!fresh && !r->id.empty()) {
      if (!it->second.id.empty() && it->second.id != r->id)
        Fail(r->source, "id '" + r->id.substr(1) + "' differs from '" + it->second.id.substr(1) +
                            "' of the same place at " + it->second.row->source);
      it->second.id = r->id;
    }
    if (!fresh && !it->second.row->hasNames && r->hasNames) it->second.row = r;
  }
  for (auto& [place, f] : byPlace) {
    if (f.id.empty()) continue;
    if (ids.count(f.id)) Fail(f.row->source, "id '" + f.id.substr(1) + "' is also given at " + ids[f.id]);
    ids[f.id] = f.row->source;
  }
  std::map<std::string, int> derived;
  for (auto& [place, f] : byPlace) {
    if (f.id.empty() && f.row->hasNames) ++derived[DerivedFieldName(f.row->names[1])];
  }
  std::set<std::string> taken;
  const std::map<std::string, uint32_t> layoutNumbers = LayoutNumbers(layout);
  std::ostringstream o;
  o << "// Generated by dictgen from data/dict/vc1_*. Do not edit; edit the .dict sources.\n"
    << "// Named fields of the VC1 line (rule: data/dict/README.md, \"Named fields\").\n"
    << "#pragma once\n#include \"core/Vc1VarDescriptor.h\"\n\nnamespace " << ns << " {\n\n";
  for (auto& [place, f] : byPlace) {
    const Row& r = *f.row;
    if (!f.id.empty()) {
      f.name = f.id;
    } else {
      const std::string d = r.hasNames ? DerivedFieldName(r.names[1]) : "";
      const bool own = !d.empty() && derived[d] == 1 && !ids.count(d);
      f.name =
          own ? d : (d.empty() ? "kField" : d) + "_" + (r.at == Row::At::Bus ? "Bus" : "") + std::to_string(r.offset);
    }
    if (!taken.insert(f.name).second) Fail(r.source, "field name '" + f.name + "' is given twice");
    // One field, one declaration: the layout names it through this header.
    const auto l = layoutNumbers.find(f.name.substr(1));
    if (l != layoutNumbers.end() && r.at == Row::At::Image)
      Fail(r.source, "vc1off::" + l->first + " = " + std::to_string(l->second) + " in " + layout.filename().string() +
                         " declares this field again (the rows put it at " + std::to_string(r.offset) +
                         "): write it as " + ns + "::" + f.name + ".offset");
    const bool bus = r.at == Row::At::Bus;
    const uint32_t size = Vc1Pair(r) == 1 ? 4 : Vc1Size(r);
    o << "inline constexpr " << (bus ? "Vc1BusField " : "Vc1ImageField ") << f.name << "{{" << r.offset << "u, " << size
      << ", " << r.type << ", " << r.length << "}};  // " << dictrow::TypeName(r.type) << (bus ? ", drive objects" : "")
      << ", " << r.file << "\n";
  }
  o << "\n}  // namespace " << ns << "\n";
  WriteIfChanged(out, o.str());
}

// Runs one command; a malformed source stops it with "file:line: error: ..."
// and exit code 1.
template <typename F>
int ReportErrors(F run) {
  try {
    run();
  } catch (const Error& e) {
    std::cerr << e.where << ": error: " << e.what << "\n";
    return 1;
  }
  return 0;
}

int Vc1Main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr
        << "usage: dictgen --vc1 <output.cpp> <TableSymbol> <dictionary number> <max rows> <data root> <folder>\n";
    return 2;
  }
  return ReportErrors([&] {
    std::vector<Row> rows = ReadFolderRows(argv[6], argv[7], false, true);
    const uint32_t maxRows = static_cast<uint32_t>(std::stoul(argv[5]));
    if (rows.size() > maxRows)
      Fail(argv[7], std::string("table ") + argv[3] + " has " + std::to_string(rows.size()) + " rows, more than " +
                        std::to_string(maxRows));
    GenerateVc1(argv[2], argv[3], static_cast<unsigned>(std::stoul(argv[4])), rows);
  });
}

int Vc1FieldsMain(int argc, char** argv) {
  if (argc < 7) {
    std::cerr << "usage: dictgen --vc1-fields <output.h> <Namespace> <data root> <layout header> <folder>...\n";
    return 2;
  }
  return ReportErrors([&] {
    std::vector<std::vector<Row>> tables;
    for (int i = 6; i < argc; ++i) tables.push_back(ReadFolderRows(argv[4], argv[i], false, true));
    std::vector<const Row*> rows;
    for (std::vector<Row>& t : tables) {
      SortVc1Rows(t);
      for (const Row& r : t) rows.push_back(&r);
    }
    GenerateVc1Fields(argv[2], argv[3], argv[5], rows);
  });
}

int FieldsMain(int argc, char** argv) {
  if (argc != 9) {
    std::cerr << "usage: dictgen --fields <output.h> <Namespace> <data root> <main folder> <MainTableId> "
                 "<extra folder> <ExtraTableId>\n";
    return 2;
  }
  return ReportErrors([&] {
    const fs::path root = argv[4];
    const std::vector<Row> main = ReadFolderRows(root, argv[5], false);
    const std::vector<Row> extra = ReadFolderRows(root, argv[7], true);
    std::vector<std::pair<const Row*, std::string>> rows;
    for (const Row& r : main) rows.emplace_back(&r, argv[6]);
    for (const Row& r : extra) rows.emplace_back(&r, argv[8]);
    GenerateFields(argv[2], argv[3], argv[5], argv[7], rows);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--fields") return FieldsMain(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--vc1") return Vc1Main(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--vc1-fields") return Vc1FieldsMain(argc, argv);
  if (argc != 7) {
    std::cerr << "usage: dictgen <output.cpp> <TableSymbol> main|extra <max rows> <data root> <folder>\n";
    return 2;
  }
  const std::string out = argv[1], symbol = argv[2], kind = argv[3];
  const fs::path root = argv[5];
  const std::string folder = argv[6];
  return ReportErrors([&] {
    if (kind != "main" && kind != "extra") Fail("dictgen", "table kind must be main or extra");
    const bool extra = kind == "extra";
    const uint32_t maxRows = static_cast<uint32_t>(std::stoul(argv[4]));
    const fs::path dir = root / folder;
    std::vector<Row> rows = ReadFolderRows(root, folder, extra);
    if (rows.size() > maxRows)
      Fail(dir.string(),
           "table " + symbol + " has " + std::to_string(rows.size()) + " rows, more than " + std::to_string(maxRows));
    Generate(out, symbol, extra, rows);
  });
}
