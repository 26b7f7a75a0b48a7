/*
 * Turns the text of an S-record file into decoded lines and words the messages for those refused.
 * SRecordLines cuts the buffer at carriage returns, and SRecordTestLine puts each piece through
 * ordered tests and decodes address and data only once they pass. The number it returns is also
 * what SRecordMessage takes to find the text.
 */
#include "flash/SRecord.h"

#include <cstring>
#include <string>

#include "core/Messaggi.h"
#include "core/UiHooks.h"

namespace {

// Entry i holds the text of message number i + 1, so the order must follow the SREC_ numbers 1 to
// 7.
const LangText4 kTxtSrec[7] = {
    {{L"Errore: File non S-Record!", L"Error: Not S-Record File!", L"Erreur : fichier non S-Record !",
      L"错误：不是 S-Record 文件！"}},
    {{L"Errore: Tipo S-Record!", L"Error: S-Record Type!", L"Erreur : type S-Record !", L"错误：S-Record 类型！"}},
    {{L"Errore: Codifica Lunghezza S-Record!", L"Error: S-Record code lenght!",
      L"Erreur : codage de la longueur S-Record !", L"错误：S-Record 长度编码！"}},
    {{L"Errore: Lunghezza S-Record!", L"Error: S-Record lenght!", L"Erreur : longueur S-Record !",
      L"错误：S-Record 长度！"}},
    {{L"Errore: CheckSum S-Record!", L"Error: CheckSum S-Record!", L"Erreur : somme de contrôle S-Record !",
      L"错误：S-Record 校验和！"}},
    {{L"Errore: Indirizzo S-Record!", L"Errore: S-Record Address!", L"Erreur : adresse S-Record !",
      L"错误：S-Record 地址！"}},
    {{L"Errore: File S-Record troppo grande!", L"Error: S-Record file too large!",
      L"Erreur : fichier S-Record trop grand !", L"错误：S-Record 文件过大！"}},
};
const LangText4 kTxtError = {{L"Errore", L"Error", L"Erreur", L"错误"}};
const LangText4 kTxtLine = {{L"Riga", L"Line", L"Ligne", L"行"}};

uint8_t HexByte(const char* p) { return static_cast<uint8_t>(SRecordHexDigit(p[0]) << 4 | SRecordHexDigit(p[1])); }

}  // namespace

unsigned SRecordHexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return 0;
}

bool SRecordIsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int SRecordTestLine(const char* line, std::size_t length, SRecordLine& out) {
  // These fields are cleared before the first test, so a refused line reads as no data. Type and
  // Data are not reset and may still hold the previous line.
  out.IsData = false;
  out.Address = 0;
  out.Length = 0;
  if (length < 1 || (line[0] != 'S' && line[0] != 's')) return SREC_MARK;
  const char type = length >= 2 ? line[1] : '\0';
  // strchr also finds the terminating zero of its string, so a zero type, as from a line of one
  // character, needs its own check.
  if (!std::strchr("01235789", type) || type == '\0') return SREC_TYPE;
  out.Type = type;
  if (length < 4 || !SRecordIsHex(line[2]) || !SRecordIsHex(line[3])) return SREC_COUNT;
  const unsigned count = HexByte(line + 2);
  // Exact length: a count byte describes at most 514 characters.
  if (length != SRecordExpectedLength(count)) return SREC_LENGTH;
  for (std::size_t i = 4; i < length; ++i)
    if (!SRecordIsHex(line[i])) return SREC_DIGIT;
  // Example: S104000012E9 has count 4 and length 2 x 4 + 4 = 12; 04 + 00 + 00 + 12 + E9 gives FF.
  unsigned sum = 0;
  for (std::size_t i = 2; i + 1 < length; i += 2) sum += HexByte(line + i);
  if ((sum & 0xFF) != 0xFF) return SREC_CHECKSUM;
  if (type < '1' || type > '3') return SREC_OK;
  // Types 1, 2 and 3 have addresses of 2, 3 and 4 bytes.
  const unsigned addrBytes = static_cast<unsigned>(type - '1') + 2;
  // The address must end before the checksum byte.
  if (count < addrBytes + 1) return SREC_ADDRESS;
  uint32_t address = 0;
  for (unsigned i = 0; i < 2 * addrBytes; ++i) address = address << 4 | SRecordHexDigit(line[4 + i]);
  out.IsData = true;
  out.Address = address;
  // At most 255 - 2 - 1 = 252 bytes, which fits Data.
  out.Length = count - addrBytes - 1;
  std::memset(out.Data, 0xFF, sizeof(out.Data));
  const char* d = line + 4 + 2 * addrBytes;
  for (unsigned i = 0; i < out.Length; ++i) out.Data[i] = HexByte(d + 2 * i);
  return SREC_OK;
}

bool SRecordLines::Next(const char*& line, std::size_t& length) {
  const void* cr = pos_ < n_ ? std::memchr(p_ + pos_, '\r', n_ - pos_) : nullptr;
  if (!cr) return false;
  const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(cr) - p_);
  // The line points into the caller's buffer and has no terminating zero, so that buffer must
  // outlive its use.
  line = p_ + pos_;
  length = end - pos_;
  pos_ = end + 1;
  if (pos_ < n_ && p_[pos_] == '\n') ++pos_;
  return true;
}

UnicodeString SRecordMessage(int number, unsigned lineNumber) {
  // Number 8 has no entry in the table and must be handled before the range check, which would
  // turn it into an empty text.
  if (number == SREC_DIGIT)
    return UnicodeString(LangText(TXT_DATI_CORROTTI)) + L"\n" + Tx(kTxtLine) + L" " + std::to_wstring(lineNumber);
  if (number < 1 || number > 7) return L"";
  return Tx(kTxtSrec[number - 1]);
}

UnicodeString SRecordCaption() { return Tx(kTxtError); }

void SRecordShowMessage(int number, unsigned lineNumber) {
  CoreMessageBox(SRecordMessage(number, lineNumber), SRecordCaption(), kMbOk | kMbIconInformation);
}
