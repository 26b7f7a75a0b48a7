/*
 * Turns the bytes of a parameter text into parsed lines, checks these against a dictionary table
 * and derives from the checked entries the texts to show and the queue to send. Blocks go through
 * CdiLineReader, which gathers characters until a line end and hands the piece to CdiParseLine;
 * CdiCheckLines then makes one entry per line, in the same order. Syntax errors travel along as
 * the low flag bits, and the check adds its own bits above them, so a single flags value decides
 * validity, messages and sending. Finish() has to follow the last Feed(), or a last line without a
 * line end is lost.
 */
#include "vc2/files/cdi/Vc2CdiFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/DevDict.h"
#include "core/Messaggi.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/AlarmTexts.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

namespace {

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Indexed by bit number, so the order has to follow the flag values: 0x01 is entry 0, 0x10 is
// entry 4.
const LangText4 kFlagTexts[5] = {
    {{L"Errore stringa Index bus", L"Index bus string error", L"Erreur de chaîne Index bus",
      L"总线索引字符串错误"}},
    {{L"Errore stringa valore numerico", L"Numeric value string error", L"Erreur de chaîne de valeur numérique",
      L"数值字符串错误"}},
    {{L"Errore Index bus errato", L"Wrong bus index error", L"Erreur Index bus erroné", L"总线索引错误"}},
    {{L"Errore max valore numerico", L"Numeric value max error", L"Erreur valeur numérique max",
      L"数值超过最大值错误"}},
    {{L"Errore min valore numerico", L"Numeric value min error", L"Erreur valeur numérique min",
      L"数值低于最小值错误"}},
};
const LangText4 kTxtError = tooltext::kError;
const LangText4 kTxtCorrect = {{L"Dati corretti!", L"Correct data!", L"Données correctes !", L"数据正确！"}};
const LangText4 kWriteTexts[4] = {
    {{L"Sempre", L"Always", L"Toujours", L"始终"}},
    {{L"Switch On", L"Switch On", L"Switch On", L"Switch On"}},
    alarmtext::kPowerOff,
    {{L"---", L"---", L"---", L"---"}},
};

}  // namespace

// Each digit shifts the number left by four bits: "1F," gives 0x1F with `end` at 2, and
// "123456789," leaves 0x23456789.
bool CdiParseHex(const char* text, std::size_t length, std::size_t& end, uint32_t& number) {
  uint32_t n = 0;
  std::size_t i = 0;
  for (; i < length; ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) break;
    n = (n << 4) | static_cast<uint32_t>(d);
  }
  end = i;
  number = n;
  // The text end does not count as success here, unlike in CdiParseDecimal, because a value still
  // has to follow the index: "1F" alone fails.
  return i < length && IsSeparator(text[i]);
}

bool CdiParseDecimal(const char* text, std::size_t length, std::size_t& end, int32_t& number) {
  std::size_t i = 0;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t digitsFrom = i;
  uint32_t n = 0;  // wraps at 32 bits, as the drive's own tools read it
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10u + static_cast<uint32_t>(text[i] - '0');
  end = i;
  // Negating while unsigned keeps "-2147483648" well defined: 0x80000000 stays 0x80000000 and
  // casts to the lowest int32_t.
  if (negative) n = 0u - n;
  number = static_cast<int32_t>(n);
  // Comparing with digitsFrom rejects a lone sign, which moves `i` without having read a digit.
  return i > digitsFrom && (i == length || IsSeparator(text[i]));
}

bool CdiReadLine(const char* source, std::size_t length, char* buffer, std::size_t bufferSize,
                 std::size_t& lineLength) {
  lineLength = 0;
  if (bufferSize == 0) return false;
  std::size_t i = 0;
  // The test on i + 1 keeps one place for the zero. With a buffer of 4, "abc" and a line end fits
  // and returns true; "abcd" stops after "abc" and returns false.
  while (i < length && i + 1 < bufferSize && source[i] != '\r' && source[i] != '\n') {
    buffer[i] = source[i];
    ++i;
  }
  buffer[i] = 0;
  lineLength = i;
  return i < length && (source[i] == '\r' || source[i] == '\n');
}

// Reads " 1F,-5,note" as index 0x1F and value -5; what follows the value's separator is kept in
// `text` alone. A failed field is set to 0 and flagged, and parsing goes on, so that one line can
// report both fields.
CdiLine CdiParseLine(const char* text, std::size_t length) {
  CdiLine line;
  line.text.assign(text, length < kCdiLineBuffer ? length : kCdiLineBuffer - 1);
  std::size_t pos = 0;
  while (pos < length && text[pos] == ' ') ++pos;
  std::size_t used = 0;
  uint32_t index = 0;
  if (CdiParseHex(text + pos, length - pos, used, index)) {
    line.index = index;
  } else {
    line.errors |= kCdiIndexSyntax;
    line.index = 0;
  }
  // `used` is also set when the index fails, so the value is still looked for: "1G,5" gives an
  // index error and the value 5. The search runs to the first comma, so "1F 5" finds no value
  // although a blank may end the index.
  pos += used;
  while (pos < length && text[pos] != ',') ++pos;
  while (pos < length && IsSeparator(text[pos])) ++pos;
  int32_t value = 0;
  if (pos < length && CdiParseDecimal(text + pos, length - pos, used, value)) {
    line.value = value;
  } else {
    line.errors |= kCdiValueSyntax;
    line.value = 0;
  }
  return line;
}

void CdiLineReader::EndLine() {
  // Overflow needs a further line with content: exactly kCdiMaxLines lines, even with empty ones
  // behind them, do not set it.
  if (length_ > 0 && lines_.size() == kCdiMaxLines) {
    overflow_ = true;
  } else if (length_ > 0) {
    lines_.push_back(CdiParseLine(buffer_, length_));
    // Takes the number before Feed raises it, which is why Feed calls EndLine first.
    lines_.back().line = lineNo_;
  }
  length_ = 0;
}

void CdiLineReader::Feed(const uint8_t* data, std::size_t size) {
  if (!data) return;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\r' || c == '\n') {
      EndLine();
      // CR LF counts once: the CR raises the number and the LF behind it does not, while two LFs
      // count twice. As lastCr_ is a member, this also holds when a block ends between CR and LF.
      if (c == '\r' || !lastCr_) ++lineNo_;
      lastCr_ = c == '\r';
      continue;
    }
    lastCr_ = false;
    // length_ is at most kCdiLineBuffer - 1 here, since it returns to 0 on reaching the buffer
    // size. Of a line of 1700 characters, two pieces of 800 go and the last 100 are parsed.
    buffer_[length_++] = c;
    // A piece that fills the whole buffer has no room for its terminator:
    // it is dropped and the line goes on behind it.
    if (length_ == kCdiLineBuffer) length_ = 0;
  }
}

// Calling it twice adds nothing, because EndLine leaves length_ at 0.
void CdiLineReader::Finish() { EndLine(); }

namespace {
// 5000 bytes are fed as 2000, 2000 and 1000. Blocks may cut a line anywhere, as the reader carries
// its state from one to the next.
void ReadBlocks(CdiLineReader& reader, const uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at < size; at += kCdiBlockSize) {
    reader.Feed(data + at, size - at < kCdiBlockSize ? size - at : kCdiBlockSize);
  }
  reader.Finish();
}
}  // namespace

std::vector<CdiLine> CdiReadText(const uint8_t* data, std::size_t size) {
  CdiLineReader reader;
  ReadBlocks(reader, data, size);
  // Lines() gives a reference into the local reader; without the move the whole vector would be
  // copied.
  return std::move(reader.Lines());
}

CdiRead CdiReadFile(const std::wstring& path, std::vector<CdiLine>& lines) {
  // Cleared before anything can fail, so each early return leaves the caller with no lines.
  lines.clear();
  std::vector<uint8_t> bytes;
  const FileRead read = ReadFileUpTo(path, kCdiMaxFileSize, bytes);
  if (read == FileRead::TooLarge) return CdiRead::NoParameters;
  if (read != FileRead::Done) return CdiRead::Unreadable;
  // An empty file has no buffer to search (and no parameter either).
  if (bytes.empty() || std::memchr(bytes.data(), 0, bytes.size())) return CdiRead::NoParameters;
  CdiLineReader reader;
  ReadBlocks(reader, bytes.data(), bytes.size());
  std::vector<CdiLine>& readLines = reader.Lines();
  // One line without a syntax error is enough. Whether its index exists in the dictionary is not
  // asked here but in CdiCheckLines.
  const bool anyParameter = std::any_of(readLines.begin(), readLines.end(), [](const CdiLine& l) {
    return (l.errors & (kCdiIndexSyntax | kCdiValueSyntax)) == 0;
  });
  if (reader.Overflow() || !anyParameter) return CdiRead::NoParameters;
  lines = std::move(readLines);
  return CdiRead::Lines;
}

std::vector<CdiEntry> CdiCheckLines(const std::vector<CdiLine>& lines, const VariableTable* table,
                                    const std::vector<VarKeyEntry>& keys) {
  std::vector<CdiEntry> entries;
  entries.reserve(lines.size());
  for (const CdiLine& l : lines) {
    CdiEntry e;
    e.index = l.index;
    e.value = l.value;
    e.flags = l.errors;
    e.text = l.text;
    e.line = l.line;
    // Index 0 (also the value of an index syntax error) is never a register.
    const int row = e.index == 0 ? -1 : DevLookupBusAddress(e.index, kColModbus, table, keys);
    // A negative row is not passed to DevRow; a row without a descriptor is treated like an
    // unknown index, and `row` then stays -1.
    const VarDescriptor* d = row < 0 ? nullptr : DevRow(table, row);
    if (!d) {
      e.flags |= kCdiIndexUnknown;
      entries.push_back(std::move(e));
      continue;
    }
    e.row = row;
    e.var = d;
    const bool isSigned = VarSigned(d->attr);
    bool above, below;
    // The limits are those of the whole 32-bit value, so they are cut to their upper half first. A
    // signed maximum of 99999 (0x0001869F) allows up to 1 here, and a minimum of -100000
    // (0xFFFE7960) allows down to -2.
    if (CdiRegisterKind(*d) == 1) {
      // The first register of a 32-bit value holds its upper 16 bits.
      if (isSigned) {
        above = e.value > static_cast<int16_t>(d->max >> 16);
        below = e.value < static_cast<int16_t>(d->min >> 16);
      } else {
        const uint32_t v = static_cast<uint32_t>(e.value);
        above = v > (d->max >> 16);
        below = v < (d->min >> 16);
      }
    } else if (isSigned) {
      above = e.value > static_cast<int32_t>(d->max);
      below = e.value < static_cast<int32_t>(d->min);
    } else {
      // A negative number turns into a large one: with a maximum of 100, -1 becomes 4294967295 and
      // is flagged as above the maximum, not below the minimum.
      const uint32_t v = static_cast<uint32_t>(e.value);
      above = v > d->max;
      below = v < d->min;
    }
    if (above) {
      e.flags |= kCdiValueAboveMax;
    } else if (below) {
      e.flags |= kCdiValueBelowMin;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

CdiUnknownSummary CdiUnknownRegisters(const std::vector<CdiEntry>& entries) {
  CdiUnknownSummary s;
  for (const CdiEntry& e : entries) {
    // Lines with an unreadable index carry the unknown flag too, because their index was set to 0;
    // they name no register and are left out.
    if ((e.flags & kCdiIndexUnknown) == 0 || (e.flags & kCdiIndexSyntax) != 0) continue;
    if (s.count++ == 0) s.firstLine = e.line;
  }
  return s;
}

std::wstring CdiUnknownReportText(const CdiUnknownSummary& s) {
  const std::wstring n = std::to_wstring(s.count), first = std::to_wstring(s.firstLine);
  switch (UiLang()) {
    case 0:
      return L"Righe con registri che le tabelle di questo drive non prevedono: " + n + L" (prima: riga " + first +
             L"). Queste righe non vengono inviate.";
    case 2:
      return L"Lignes désignant des registres que les tables de ce variateur ne donnent pas : " + n +
             L" (première : ligne " + first + L"). Ces lignes ne sont pas envoyées.";
    case 3:
      return L"指定了本驱动器参数表中没有的寄存器的行：" + n + L"（第一行：第 " + first + L" 行）。这些行不会发送。";
    default:
      return L"Lines naming registers that this drive's tables do not give: " + n + L" (first: line " + first +
             L"). These lines are not sent.";
  }
}

const wchar_t* CdiPairLetter(uint32_t kind) {
  if (kind == 1) return L"H";
  if (kind == 2 || kind == 3) return L"L";
  return L"";
}

// The ranges include both ends and do not overlap. The divisor groups several registers into one
// element: 0x1033 is 8 behind 0x102B, and 8 / 4 gives element 2. The offset continues a numbering:
// 0x044C gives 1 + 8 = 9. An address in a gap, such as 0x0433, gives -1.
int CdiElementNumber(uint32_t a) {
  struct Range {
    uint32_t from, to, divisor;
    int offset;
  };
  static constexpr Range kRanges[] = {
      {0x021B, 0x0220, 1, 0}, {0x042B, 0x0432, 1, 0}, {0x0434, 0x0443, 1, 0}, {0x044B, 0x044D, 1, 8},
      {0x0456, 0x045C, 1, 0}, {0x1023, 0x102A, 1, 0}, {0x102B, 0x104A, 4, 0}, {0x1100, 0x1107, 1, 0},
      {0x1108, 0x1507, 1, 0}, {0x3000, 0x327F, 10, 0},
  };
  for (const Range& r : kRanges) {
    if (a >= r.from && a <= r.to) return static_cast<int>((a - r.from) / r.divisor) + r.offset;
  }
  return -1;
}

// The mask keeps the index inside the four texts for whatever condition is passed.
const wchar_t* CdiWriteText(uint32_t condition) { return Tx(kWriteTexts[condition & 3]); }

uint32_t CdiWriteColour(uint32_t condition) {
  static constexpr uint32_t kColours[4] = {0x008000, 0x000080, 0x0000FF, 0x000000};
  return kColours[condition & 3];
}

std::wstring CdiUnitText(const wchar_t* unit, uint32_t decimals) {
  if (!unit || !*unit) return L"---";
  std::wstring s = unit;
  if (decimals == 1) s += L"/10";
  else if (decimals == 2) s += L"/100";
  else if (decimals > 2) s += L"/1e" + std::to_wstring(decimals);
  return s;
}

std::wstring CdiName(const VarDescriptor* d) {
  if (!d || !d->names) return L"-----";
  // A row may have a name table yet lack the text of one language, hence the second null test.
  const wchar_t* n = d->names[UiLang()];
  return n ? n : L"-----";
}

std::wstring CdiWideText(const std::string& text) {
  // The file's 8-bit characters, each shown as the character of that code.
  std::wstring w;
  w.reserve(text.size());
  // Without the step over unsigned char, a signed char such as 0xE9 would be sign-extended to a
  // different character.
  for (const char c : text) w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return w;
}

const wchar_t* CdiFlagMessage(unsigned bit) { return bit < 5 ? Tx(kFlagTexts[bit]) : L""; }

// Several messages can appear together: "1G,5" has an unreadable index that was set to 0, so it
// lists both the index string error and the wrong index.
CdiStateText CdiLineState(const CdiEntry& e) {
  CdiStateText s;
  const std::wstring text = CdiWideText(e.text);
  if (e.flags) {
    s.error = true;
    s.lines.push_back(std::wstring(Tx(kTxtError)) + L": " + text);
    for (unsigned bit = 0; bit < 5; ++bit) {
      if (e.flags & (1u << bit)) s.lines.push_back(std::wstring(L" - ") + CdiFlagMessage(bit));
    }
  } else {
    s.lines.push_back(Tx(kTxtCorrect));
    s.lines.push_back(text);
  }
  return s;
}

bool CdiNeedsDriveDisabled(const std::vector<CdiEntry>& entries) {
  for (const CdiEntry& e : entries) {
    // Entries with a value out of range still have `var` and count here; unknown registers have
    // none and are passed over.
    if (!e.var) continue;
    const uint32_t w = CdiWriteCondition(*e.var);
    if (w == 1 || w == 2) return true;
  }
  return false;
}

// The pointers lead into `entries`, which must outlive the queue and stay unchanged meanwhile. A
// register named on two lines is queued twice, in file order.
std::vector<const CdiEntry*> CdiSendQueue(const std::vector<CdiEntry>& entries) {
  std::vector<const CdiEntry*> queue;
  for (const CdiEntry& e : entries) {
    if (!e.Valid() || !e.var) continue;
    if (CdiWriteCondition(*e.var) == 3) continue;
    const uint32_t size = VarSize(e.var->attr);
    if (size == 0) continue;
    const uint32_t place = e.var->var;
    if (!PlaceIsImage(place) && !PlaceIsLive(place)) continue;
    // The field has to end inside the image; one that ends exactly at kDictImageSize passes.
    if (PlaceIsImage(place) && place + size > kDictImageSize) continue;
    queue.push_back(&e);
  }
  return queue;
}
