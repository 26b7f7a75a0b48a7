// Reading back the text of a PDF file the printer wrote (UiTest::PdfText).
// The writer draws each glyph as "<glyph id> Tj" in a subset font whose
// ToUnicode table maps the ids back to characters; the streams are
// deflated. Only what that writer produces is understood.
#include <QByteArray>
#include <QFile>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/UiTest.h"

namespace UiTest {

namespace {

// One PDF object as Objects() cuts it out of the file: PdfText follows the references in dict and
// reads drawing operators or ToUnicode tables from stream. An object without a stream leaves
// stream empty.
struct PdfObject {
  std::string dict;    // the text before "stream" (or the whole object)
  QByteArray stream;   // inflated when the dictionary says so
};

QByteArray Inflate(const QByteArray& z) {
  // qUncompress wants the expected size in front; it grows past a low guess.
  QByteArray in(4, '\0');
  // The size goes in as four bytes, highest first, ahead of the zlib data: 100 compressed bytes
  // give 100 * 8 + 1024 = 1824, written 00 00 07 20.
  const uint32_t guess = static_cast<uint32_t>(z.size()) * 8u + 1024u;
  in[0] = static_cast<char>(guess >> 24);
  in[1] = static_cast<char>(guess >> 16);
  in[2] = static_cast<char>(guess >> 8);
  in[3] = static_cast<char>(guess);
  in.append(z);
  return qUncompress(in);
}

// Finds objects by scanning the text for " 0 obj" rather than through the cross-reference table,
// so only generation 0 is seen. When a number occurs twice, the later object replaces the earlier
// one.
std::map<int, PdfObject> Objects(const QByteArray& pdf) {
  std::map<int, PdfObject> objects;
  const std::string s(pdf.constData(), static_cast<std::size_t>(pdf.size()));
  std::size_t pos = 0;
  while ((pos = s.find(" 0 obj", pos)) != std::string::npos) {
    // pos is at the space after the number, so the digits are read backwards: for "12 0 obj" start
    // ends on the 1 and id is 12. Without digits id is -1 and the object is dropped.
    std::size_t start = pos;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
    const int id = start < pos ? std::stoi(s.substr(start, pos - start)) : -1;
    const std::size_t end = s.find("endobj", pos);
    if (end == std::string::npos) break;
    PdfObject o;
    // The search runs on past objects that have no stream, so a hit counts only when it lies
    // before this object's endobj.
    const std::size_t streamAt = s.find("stream", pos);
    if (streamAt != std::string::npos && streamAt < end) {
      o.dict = s.substr(pos, streamAt - pos);
      // Skips the six letters of "stream" and its line end (CR LF or LF); left in, those bytes
      // would shift the zlib header and inflating would fail.
      std::size_t data = streamAt + 6;
      if (data < s.size() && s[data] == '\r') ++data;
      if (data < s.size() && s[data] == '\n') ++data;
      const std::size_t dataEnd = s.find("endstream", data);
      QByteArray raw = pdf.mid(static_cast<qsizetype>(data), static_cast<qsizetype>(dataEnd - data));
      o.stream = o.dict.find("/FlateDecode") != std::string::npos ? Inflate(raw) : raw;
    } else {
      o.dict = s.substr(pos, end - pos);
    }
    if (id >= 0) objects[id] = std::move(o);
    pos = end;
  }
  return objects;
}

unsigned Hex(const std::string& h) { return static_cast<unsigned>(std::stoul(h.empty() ? "0" : h, nullptr, 16)); }

// Four hex digits make one UTF-16 unit, so "00660069" becomes "fi", as for a ligature glyph. A
// remainder shorter than four digits is ignored.
std::wstring Utf16Hex(const std::string& h) {
  std::wstring w;
  for (std::size_t i = 0; i + 4 <= h.size(); i += 4) w.push_back(static_cast<wchar_t>(Hex(h.substr(i, 4))));
  return w;
}

// The hex strings <...> of a text in order.
std::vector<std::string> HexStrings(const std::string& s, std::size_t from, std::size_t to) {
  std::vector<std::string> out;
  for (std::size_t p = s.find('<', from); p != std::string::npos && p < to; p = s.find('<', p + 1)) {
    const std::size_t q = s.find('>', p);
    if (q == std::string::npos || q > to) break;
    out.push_back(s.substr(p + 1, q - p - 1));
    p = q;
  }
  return out;
}

std::map<unsigned, std::wstring> ToUnicode(const QByteArray& cmap) {
  std::map<unsigned, std::wstring> m;
  const std::string s(cmap.constData(), static_cast<std::size_t>(cmap.size()));
  for (std::size_t p = s.find("beginbfchar"); p != std::string::npos; p = s.find("beginbfchar", p + 1)) {
    const std::size_t e = s.find("endbfchar", p);
    const auto h = HexStrings(s, p, e);
    // Strings pair up as glyph id and text: <0003> <0020> maps glyph 3 to a space.
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) m[Hex(h[i])] = Utf16Hex(h[i + 1]);
  }
  for (std::size_t p = s.find("beginbfrange"); p != std::string::npos; p = s.find("beginbfrange", p + 1)) {
    const std::size_t e = s.find("endbfrange", p);
    // Entries <lo> <hi> <first> or <lo> <hi> [<a> <b> ...], in any layout.
    std::size_t at = p;
    // Reads the next hex string before e and moves the shared cursor past it; on failure the
    // cursor stays put and the loops end.
    auto next = [&](std::string& hex) {
      const std::size_t lt = s.find('<', at);
      if (lt == std::string::npos || lt > e) return false;
      const std::size_t gt = s.find('>', lt);
      if (gt == std::string::npos || gt > e) return false;
      hex = s.substr(lt + 1, gt - lt - 1);
      at = gt + 1;
      return true;
    };
    std::string lo, hi, dst;
    while (next(lo) && next(hi)) {
      const unsigned a = Hex(lo), b = Hex(hi);
      std::size_t q = at;
      while (q < e && std::isspace(static_cast<unsigned char>(s[q]))) ++q;
      if (q < e && s[q] == '[') {
        // The 65536 limit bounds a huge range, and also ends the loop if b is the largest unsigned
        // value, where g <= b would always hold.
        for (unsigned g = a; g <= b && g - a < 65536; ++g) {
          if (!next(dst)) break;
          m[g] = Utf16Hex(dst);
        }
        // Moves past the bracket so that surplus strings in the array are not taken for the next
        // entry's lo and hi.
        const std::size_t close = s.find(']', at);
        if (close != std::string::npos && close < e) at = close + 1;
      } else {
        if (!next(dst)) break;
        for (unsigned g = a; g <= b && g - a < 65536; ++g) {
          std::wstring w = Utf16Hex(dst);
          // Only the last unit counts up: <0005> <0007> <0041> maps 5, 6 and 7 to A, B and C.
          if (!w.empty()) w.back() = static_cast<wchar_t>(w.back() + (g - a));
          m[g] = w;
        }
      }
    }
  }
  return m;
}

}  // namespace

// Works in three passes: font objects to their ToUnicode tables, resource names to those tables,
// then the streams that draw text. Each BT ... ET pair gives one string, ordered by object number
// because the map is sorted. A file that cannot be opened gives an empty list.
std::vector<UnicodeString> PdfText(const UnicodeString& path) {
  std::vector<UnicodeString> blocks;
  QFile f(QString::fromStdWString(path));
  if (!f.open(QIODevice::ReadOnly)) return blocks;
  const auto objects = Objects(f.readAll());
  // Font resource name -> its ToUnicode table.
  std::map<int, std::map<unsigned, std::wstring>> cmapOfFont;
  for (const auto& [id, o] : objects) {
    const std::size_t t = o.dict.find("/ToUnicode ");
    if (t == std::string::npos) continue;
    // 11 is the length of "/ToUnicode " with its space; atoi stops after the number, so
    // "/ToUnicode 9 0 R" gives 9.
    const int cmapId = std::atoi(o.dict.c_str() + t + 11);
    const auto it = objects.find(cmapId);
    if (it != objects.end()) cmapOfFont[id] = ToUnicode(it->second.stream);
  }
  // Points into cmapOfFont, which must therefore outlive this map and keep its entries.
  std::map<std::string, const std::map<unsigned, std::wstring>*> fonts;
  for (const auto& [id, o] : objects) {
    // "/F7 7 0 R" style entries of the resource dictionaries.
    for (std::size_t p = o.dict.find("/F"); p != std::string::npos; p = o.dict.find("/F", p + 2)) {
      std::size_t q = p + 2;
      while (q < o.dict.size() && std::isdigit(static_cast<unsigned char>(o.dict[q]))) ++q;
      // Requires digits and then a space after "/F", which passes over keys such as /Font, /Filter
      // and /FlateDecode.
      if (q == p + 2 || q >= o.dict.size() || o.dict[q] != ' ') continue;
      const int ref = std::atoi(o.dict.c_str() + q + 1);
      const auto c = cmapOfFont.find(ref);
      if (c != cmapOfFont.end()) fonts[o.dict.substr(p + 1, q - p - 1)] = &c->second;
    }
  }
  for (const auto& [id, o] : objects) {
    const std::string s(o.stream.constData(), static_cast<std::size_t>(o.stream.size()));
    if (s.find(" Tj") == std::string::npos) continue;
    // The chosen font carries over from one text object to the next within a stream, but not into
    // another stream.
    const std::map<unsigned, std::wstring>* font = nullptr;
    std::wstring text;
    bool inText = false;
    for (std::size_t p = 0; p < s.size();) {
      if (s.compare(p, 2, "BT") == 0 && (p + 2 == s.size() || std::isspace(static_cast<unsigned char>(s[p + 2])))) {
        inText = true;
        text.clear();
        p += 2;
      } else if (s.compare(p, 2, "ET") == 0 && inText) {
        // A text object that drew nothing readable still adds an empty string.
        blocks.push_back(text);
        inText = false;
        p += 2;
      } else if (s[p] == '/' && p + 1 < s.size() && s[p + 1] == 'F') {
        std::size_t q = p + 1;
        while (q < s.size() && !std::isspace(static_cast<unsigned char>(s[q]))) ++q;
        // Looked up without the slash, as the names were stored. An unknown font gives null, and
        // its glyphs then add no text.
        const auto f2 = fonts.find(s.substr(p + 1, q - p - 1));
        font = f2 != fonts.end() ? f2->second : nullptr;
        p = q;
      } else if (s[p] == '<' && inText) {
        const std::size_t q = s.find('>', p);
        if (q == std::string::npos) break;
        const std::string h = s.substr(p + 1, q - p - 1);
        // One string may hold several glyphs: <00030024> is glyph 3, then glyph 0x24.
        for (std::size_t i = 0; i + 4 <= h.size(); i += 4) {
          const unsigned g = Hex(h.substr(i, 4));
          if (!font) continue;
          const auto c = font->find(g);
          // Fonts give tab and space one glyph, and the reverse table names
          // the lower code: a drawn tab is a space.
          if (c != font->end()) text += c->second == L"\t" ? std::wstring(L" ") : c->second;
        }
        p = q + 1;
      } else {
        ++p;
      }
    }
  }
  return blocks;
}

}  // namespace UiTest
