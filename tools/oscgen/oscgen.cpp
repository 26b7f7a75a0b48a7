// oscgen: turns the oscilloscope signal catalogues (data/scope/
// catalogues.txt, format in its head comment) into a C++ source holding
// the four writable descriptor arrays and the group names. Run by the
// build; a malformed row stops the build with "file:line: message".
//
//   oscgen <catalogues.txt> <output.cpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Error {
  std::string what;
};

struct Row {
  long id = 0;
  long group = 0;
  std::string name[4];
  std::string unit, unit2;
  unsigned long num = 1, den = 1;
  double factor = 0;
  long max = 0, min = 0;
  long dec = 0;
};

const char* const kLang[4] = {"it", "en", "fr", "zh"};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// UTF-8 to code points; refuses malformed sequences.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c, extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, extra = 3;
    } else {
      throw Error{"invalid UTF-8"};
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) throw Error{"invalid UTF-8"};
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    out += static_cast<char32_t>(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// A wide literal: printable ASCII as it is, everything else as \u / \U.
std::string Literal(const std::string& utf8) {
  std::ostringstream o;
  o << "L\"";
  for (char32_t cp : Decode(utf8)) {
    if (cp == '"' || cp == '\\') {
      o << '\\' << static_cast<char>(cp);
    } else if (cp >= 0x20 && cp < 0x7F) {
      o << static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
      throw Error{"control character in a text"};
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, cp > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(cp));
      o << buf;
    }
  }
  o << '"';
  return o.str();
}

std::string FloatLiteral(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  std::string s = buf;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

long Number(const std::string& text, long lo, long hi, const char* what) {
  if (text.empty()) throw Error{std::string("empty ") + what};
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0') throw Error{std::string("bad number for ") + what + ": " + text};
  if (v < lo || v > hi) throw Error{std::string(what) + " out of range: " + text};
  return static_cast<long>(v);
}

// key=value fields after the first; every key of `keys` exactly once.
std::map<std::string, std::string> Fields(const std::vector<std::string>& parts, const std::vector<std::string>& keys) {
  std::map<std::string, std::string> f;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const auto eq = parts[i].find('=');
    if (eq == std::string::npos) throw Error{"field without '=': " + parts[i]};
    const std::string k = parts[i].substr(0, eq);
    bool known = false;
    for (const auto& want : keys) known = known || want == k;
    if (!known) throw Error{"unknown field " + k};
    if (!f.emplace(k, parts[i].substr(eq + 1)).second) throw Error{"field twice: " + k};
  }
  for (const auto& k : keys)
    if (!f.count(k)) throw Error{"missing field " + k};
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: oscgen <catalogues.txt> <output.cpp>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot open\n";
    return 1;
  }
  std::vector<std::vector<Row>> cats(4);
  long stored[4] = {-1, -1, -1, -1};
  std::string groups[4][4];
  bool groupSeen[4] = {};
  int current = -1;
  std::string line;
  int lineNo = 0;
  try {
    while (std::getline(in, line)) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const auto parts = Split(line, '\t');
      const std::string& head = parts[0];
      if (head.rfind("group ", 0) == 0) {
        const long g = Number(head.substr(6), 0, 3, "group");
        if (groupSeen[g]) throw Error{"group named twice"};
        const auto f = Fields(parts, {"it", "en", "fr", "zh"});
        for (int l = 0; l < 4; ++l) groups[g][l] = f.at(kLang[l]);
        groupSeen[g] = true;
      } else if (head.rfind("catalogue ", 0) == 0) {
        const auto words = Split(head, ' ');
        if (words.size() != 3 || words[2].rfind("stored=", 0) != 0) throw Error{"expected: catalogue <n> stored=<rows>"};
        current = static_cast<int>(Number(words[1], 1, 4, "catalogue")) - 1;
        if (stored[current] >= 0) throw Error{"catalogue given twice"};
        stored[current] = Number(words[2].substr(7), 1, 65535, "stored");
      } else {
        if (current < 0) throw Error{"row before the first catalogue line"};
        Row r;
        r.id = Number(head, 0, 65535, "id");
        if (r.id != static_cast<long>(cats[current].size())) throw Error{"ids must run 0, 1, 2 ... in stored order"};
        const auto f = Fields(parts, {"group", "it", "en", "fr", "zh", "unit", "unit2", "num", "den", "factor", "max",
                                      "min", "dec"});
        r.group = Number(f.at("group"), 0, 65535, "group");
        for (int l = 0; l < 4; ++l) {
          r.name[l] = f.at(kLang[l]);
          if (r.name[l].empty()) throw Error{std::string("empty name ") + kLang[l]};
        }
        r.unit = f.at("unit");
        r.unit2 = f.at("unit2");
        // The file formats keep units in 10 UTF-16 characters with the zero.
        if (Decode(r.unit).size() > 9 || Decode(r.unit2).size() > 9) throw Error{"unit longer than 9 characters"};
        r.num = static_cast<unsigned long>(Number(f.at("num"), 1, 0xFFFFFFFFL, "num"));
        r.den = static_cast<unsigned long>(Number(f.at("den"), 1, 0xFFFFFFFFL, "den"));
        {
          const std::string& t = f.at("factor");
          char* end = nullptr;
          r.factor = std::strtod(t.c_str(), &end);
          if (t.empty() || *end != '\0' || !(r.factor > -1e6 && r.factor < 1e6)) throw Error{"bad factor: " + t};
        }
        r.max = Number(f.at("max"), INT32_MIN, INT32_MAX, "max");
        r.min = Number(f.at("min"), INT32_MIN, INT32_MAX, "min");
        if (r.max <= r.min) throw Error{"max must be above min"};
        r.dec = Number(f.at("dec"), 0, 4, "dec");
        for (int l = 0; l < 4; ++l) Literal(r.name[l]);
        cats[current].push_back(r);
      }
    }
    for (int g = 0; g < 4; ++g)
      if (!groupSeen[g]) throw Error{"group " + std::to_string(g) + " has no names"};
    for (int c = 0; c < 4; ++c) {
      if (stored[c] < 0) throw Error{"catalogue " + std::to_string(c + 1) + " missing"};
      if (static_cast<long>(cats[c].size()) != stored[c])
        throw Error{"catalogue " + std::to_string(c + 1) + " has " + std::to_string(cats[c].size()) + " rows, stored=" +
                    std::to_string(stored[c])};
    }
  } catch (const Error& e) {
    std::cerr << argv[1] << ":" << lineNo << ": " << e.what << "\n";
    return 1;
  }

  std::ostringstream o;
  o << "// Generated by oscgen from data/scope/catalogues.txt. Do not edit.\n"
    << "#include \"scope/core/OscSignals.h\"\n\n";
  o << "const wchar_t* const OscGroupNames[4][4] = {\n";
  for (int g = 0; g < 4; ++g) {
    o << "    {";
    for (int l = 0; l < 4; ++l) o << (l ? ", " : "") << Literal(groups[g][l]);
    o << "},\n";
  }
  o << "};\n\n";
  o << "const uint16_t OscCatalogueStored[4] = {" << cats[0].size() << ", " << cats[1].size() << ", " << cats[2].size()
    << ", " << cats[3].size() << "};\n\n";
  for (int c = 0; c < 4; ++c) {
    o << "OscSignalDescriptor OscCatalogue" << (c + 1) << "[" << cats[c].size() << "] = {\n";
    for (const Row& r : cats[c]) {
      o << "    {" << r.id << ", " << r.group << ", {";
      for (int l = 0; l < 4; ++l) o << (l ? ", " : "") << Literal(r.name[l]);
      o << "}, " << Literal(r.unit) << ", " << Literal(r.unit2) << ", " << r.num << "u, " << r.den << "u, "
        << FloatLiteral(r.factor) << ", 0, " << r.max << ", " << r.min << ", " << r.dec << "},\n";
    }
    o << "};\n\n";
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << o.str();
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
