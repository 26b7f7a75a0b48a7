// Motorola S-record lines: the line splitter, the six line tests in their
// fixed order with their messages, and the decoding of address and data.
// Shared by the firmware readers of the VC2/AFE lines (DevFlashFile.h)
// and of the VC1 line (Vc1FlashFile.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/sys/Str.h"

// Message numbers of the line tests (0: the line passed).
enum : int {
  SREC_OK = 0,
  SREC_MARK = 1,      // first character not 'S' / 's' (also an empty line)
  SREC_TYPE = 2,      // type not 0, 1, 2, 3, 5, 7, 8, 9
  SREC_COUNT = 3,     // count characters not hexadecimal
  SREC_LENGTH = 4,    // line length is not 2 x count + 4
  SREC_CHECKSUM = 5,  // bytes from count to checksum do not sum to 0xFF
  SREC_ADDRESS = 6,   // address field outside the line, or an address the image cannot hold
  SREC_TOO_BIG = 7,   // more distinct pages than the image holds
  SREC_DIGIT = 8,     // a character of address, data or checksum is not hexadecimal
};

// The longest line: count 255 gives 2 x 255 + 4 characters.
constexpr std::size_t kSRecordMaxLine = 514;
// The largest file read for an image of that many bytes: 16 characters a
// byte, the two hex digits of a byte with its share of mark, count,
// address, checksum and line end even at lines of two data bytes, twice
// over for files that write parts again. A larger file holds no program
// the image takes and is refused unread.
constexpr std::size_t SRecordMaxFileSize(std::size_t imageBytes) { return imageBytes * 16; }

// Value of one hexadecimal digit; any other character counts as 0.
unsigned SRecordHexDigit(char c);
bool SRecordIsHex(char c);
// The line length a count byte asks for.
inline std::size_t SRecordExpectedLength(unsigned count) { return 2 * std::size_t{count} + 4; }

// One line after the tests. Data lines (types 1 to 3) carry Address and
// Length data bytes in Data (the rest 0xFF).
struct SRecordLine {
  char Type;          // '0'..'9'
  bool IsData;        // types 1, 2, 3
  uint32_t Address;
  unsigned Length;    // data bytes, count - (address bytes + 1)
  uint8_t Data[256];
};

// Runs the six tests on one line (without its line end) and decodes it.
// A character after the count that is not a hexadecimal digit refuses the
// line (SREC_DIGIT) before the checksum test: read as 0 it could blank a
// firmware line or, with a matching checksum, move its address.
int SRecordTestLine(const char* line, std::size_t length, SRecordLine& out);

// Walks the lines of a file's text: a line ends at a carriage return, a
// line feed right after it is skipped; text after the last carriage return
// is ignored. The readers refuse a text without any carriage return as not
// an S-record file.
class SRecordLines {
 public:
  SRecordLines(const uint8_t* data, std::size_t size) : p_(reinterpret_cast<const char*>(data)), n_(size) {}
  bool Next(const char*& line, std::size_t& length);
  // Whether any line was found (a text without carriage returns has none).
  bool Any() const { return pos_ > 0; }

 private:
  const char* p_;
  std::size_t n_;
  std::size_t pos_ = 0;
};

// Runs every line of a file's text through the tests and hands each data
// line that carries bytes to `onData` (SREC_OK to go on, or a message
// number that ends the walk). `refusedLine` counts the lines read, so after
// a refusal it is the refused line (from 1). SREC_OK, the first refusal, or
// SREC_MARK for a text with no line at all.
template <class OnData>
int SRecordWalkDataLines(const uint8_t* data, std::size_t size, unsigned& refusedLine, OnData onData) {
  refusedLine = 0;
  SRecordLines lines(data, size);
  const char* text;
  std::size_t length;
  SRecordLine line;
  while (lines.Next(text, length)) {
    ++refusedLine;
    const int r = SRecordTestLine(text, length, line);
    if (r != SREC_OK) return r;
    if (!line.IsData || line.Length == 0) continue;
    if (const int d = onData(static_cast<const SRecordLine&>(line)); d != SREC_OK) return d;
  }
  if (size > 0 && !lines.Any()) return SREC_MARK;
  return SREC_OK;
}

// The message of a line test (1..8) in the UI language, and its caption.
// A damaged digit (8) is the corrupted-file message with the line number
// (counted from 1) on a second line.
UnicodeString SRecordMessage(int number, unsigned lineNumber = 0);
UnicodeString SRecordCaption();
// Shows it in a message box (information icon).
void SRecordShowMessage(int number, unsigned lineNumber = 0);
