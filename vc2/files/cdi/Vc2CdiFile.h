// .cdi parameter text files: the block-wise line reader, the two field
// readers, the check of every line against the VC2 dictionary (column 0,
// the Modbus register addresses) and the texts the dictionary window shows
// for a line. No window code: the window (Form_DrvDizObj) and the fuzz
// target use it as it stands.
//
// A file is plain 8-bit text, one "INDEX,VALUE[,comment]" per line; INDEX is
// hexadecimal, VALUE signed decimal. The program never writes one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DictContext.h"
#include "core/VarDescriptor.h"

// The reader's line buffer: a line keeps at most kCdiLineBuffer - 1
// characters; longer lines lose their leading pieces of kCdiLineBuffer
// characters and the rest is read as a line.
constexpr std::size_t kCdiLineBuffer = 800;
// Bytes read from the file at a time.
constexpr std::size_t kCdiBlockSize = 2000;
// One line per drive register: the Modbus register addresses are 16-bit,
// so a parameter list has no more lines than that, each of at most
// kCdiLineBuffer - 1 characters and a CR LF. A larger file, or one of more
// lines, is no parameter list.
constexpr std::size_t kCdiMaxLines = 65536;
constexpr std::size_t kCdiMaxFileSize = kCdiMaxLines * (kCdiLineBuffer + 1);

// Syntax errors of a line (CdiLine::errors) and check flags of an entry
// (CdiEntry::flags).
enum : uint8_t {
  kCdiIndexSyntax = 0x01,
  kCdiValueSyntax = 0x02,
  kCdiIndexUnknown = 0x04,
  kCdiValueAboveMax = 0x08,
  kCdiValueBelowMin = 0x10,
};

struct CdiLine {
  uint32_t index = 0;
  int32_t value = 0;
  uint8_t errors = 0;
  std::string text;  // at most kCdiLineBuffer - 1 characters
  uint32_t line = 0;  // line number in the file, from 1 (CR, LF and CR LF end a line)
};

// Field readers. `end` is the position where reading stopped.
// Hexadecimal digits (digits beyond eight shift the earlier ones out);
// success when a comma, blank or tab ends them (no digits at all is an
// empty field, 0 and success when a separator follows).
bool CdiParseHex(const char* text, std::size_t length, std::size_t& end, uint32_t& number);
// An optional sign and decimal digits, wrapping at 32 bits; success when at
// least one digit was read and a comma, blank, tab or the text end follows.
bool CdiParseDecimal(const char* text, std::size_t length, std::size_t& end, int32_t& number);
// Copies characters of `source` up to CR or LF into `buffer` (at most
// bufferSize - 1 characters, zero-terminated); true when the line end was
// found within that many characters.
bool CdiReadLine(const char* source, std::size_t length, char* buffer, std::size_t bufferSize,
                 std::size_t& lineLength);

// One line text (without its line end) parsed.
CdiLine CdiParseLine(const char* text, std::size_t length);

// The reader: bytes are fed in any blocks; lines end at CR or LF (runs of
// them, so empty lines are skipped). A line of kCdiLineBuffer characters or
// more loses its leading pieces of kCdiLineBuffer characters; the rest is
// read. A last line without a line end is read when Finish() is called.
// Lines beyond kCdiMaxLines are not kept; Overflow() tells there were some.
class CdiLineReader {
 public:
  void Feed(const uint8_t* data, std::size_t size);
  void Finish();
  std::vector<CdiLine>& Lines() { return lines_; }
  bool Overflow() const { return overflow_; }

 private:
  void EndLine();
  char buffer_[kCdiLineBuffer] = {};
  std::size_t length_ = 0;
  uint32_t lineNo_ = 1;
  bool lastCr_ = false;  // a CR just ended a line: an LF behind it ends no other
  bool overflow_ = false;
  std::vector<CdiLine> lines_;
};

std::vector<CdiLine> CdiReadText(const uint8_t* data, std::size_t size);

enum class CdiRead {
  Lines,          // the lines were read
  Unreadable,     // no file, a folder, a pipe, a device, a read error
  NoParameters,   // "Corrupted Data or Invalid File !": see CdiReadFile
};
// Reads a whole file (as CdiReadText does in blocks of kCdiBlockSize
// bytes). A file is no parameter list, and gives no lines, when it is
// larger than kCdiMaxFileSize (refused unread) or holds more than
// kCdiMaxLines lines, when it holds a NUL byte (no text does), or when not
// one of its lines reads an index and a value (an empty file, a file of
// line ends, a line of anything else).
CdiRead CdiReadFile(const std::wstring& path, std::vector<CdiLine>& lines);

// One checked line. `row` is the dictionary row of the index (-1 when the
// dictionary lacks it); the row's data are read from the table through it.
struct CdiEntry {
  uint32_t index = 0;
  int32_t value = 0;
  uint8_t flags = 0;
  int row = -1;
  const VarDescriptor* var = nullptr;  // the row, or null
  std::string text;
  uint32_t line = 0;  // line number in the file
  bool Valid() const { return flags == 0; }
};

// Checks every line against the rows of `table` named by the column-0 key
// list `keys` (Modbus register addresses, ascending). A register of our own
// numbering is no register of the drive: unless a user table gives it, its
// line reads as an unknown index and is never sent.
std::vector<CdiEntry> CdiCheckLines(const std::vector<CdiLine>& lines, const VariableTable* table,
                                    const std::vector<VarKeyEntry>& keys);

// The lines that name a register the drive's tables do not give (unknown
// index without an index syntax error): how many, and the first one's line
// number in the file (0 when none).
struct CdiUnknownSummary {
  uint32_t count = 0;
  uint32_t firstLine = 0;
};
CdiUnknownSummary CdiUnknownRegisters(const std::vector<CdiEntry>& entries);
// The load's one report of them in the UI language.
std::wstring CdiUnknownReportText(const CdiUnknownSummary& s);

// ---- What a row of the dictionary says about its register --------------------

// Register kind: 0 a plain 16-bit register, 1 the first (high-word)
// register of a 32-bit value, 2 and 3 the other register of such a pair.
inline uint32_t CdiRegisterKind(const VarDescriptor& d) { return VarSpan(d.attr); }
// Write condition: 0 always, 1 at switch-on only, 2 with the power stage
// off only, 3 none.
inline uint32_t CdiWriteCondition(const VarDescriptor& d) { return VarLevel(d.attr); }
// "H" for a first register, "L" for the other one of a pair, "" otherwise.
const wchar_t* CdiPairLetter(uint32_t kind);
// Element number of a register inside one of the drive's register arrays,
// or -1.
int CdiElementNumber(uint32_t address);
// Text and colour (0x00BBGGRR) of a write condition in the UI language.
const wchar_t* CdiWriteText(uint32_t condition);
uint32_t CdiWriteColour(uint32_t condition);
// The unit column: unit, unit + "/10", "/100", "/1e<d>"; "---" without a
// unit text.
std::wstring CdiUnitText(const wchar_t* unit, uint32_t decimals);
// The name of a row in the UI language, "-----" without names.
std::wstring CdiName(const VarDescriptor* d);

// The state box of a line: red with "Error: <text>" and one " - message"
// line per flag from bit 0 to bit 4, or green with "Correct data!" and the
// line's text.
struct CdiStateText {
  bool error = false;
  std::vector<std::wstring> lines;
};
CdiStateText CdiLineState(const CdiEntry& e);
// A line's 8-bit text for display (each byte as the character of its code).
std::wstring CdiWideText(const std::string& text);
// The message of one check flag bit 0..4 in the UI language.
const wchar_t* CdiFlagMessage(unsigned bit);

// ---- Sending -----------------------------------------------------------------

// True when any entry (valid or not) names a parameter writable at
// switch-on only or with the power stage off only: such a file is not sent
// while the drive reports Power On.
bool CdiNeedsDriveDisabled(const std::vector<CdiEntry>& entries);
// The entries that go out, in file order: valid ones whose parameter has a
// field in the image or the live block and a write condition other than
// "none" (a parameter nobody may write is never sent).
std::vector<const CdiEntry*> CdiSendQueue(const std::vector<CdiEntry>& entries);
