// The row format of the parameter-dictionary sources (data/dict/README.md),
// parsed in one place for the build-time generator (tools/dictgen) and for
// the tables a user puts in the data folder (core/DevUserDict). No other
// dependencies: the generator is built before the program's libraries.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dictrow {

constexpr uint32_t kImageSize = 8184;
constexpr uint32_t kLiveMax = 0xFFFF;  // largest live+N (and VC1 bus+N) the format accepts
constexpr uint32_t kVc1ImageSize = 2412;
constexpr int kColumns = 5;

// Where a bus key comes from. Only given keys (and those of a user's own
// tables) go on the wire; the others are unknown to a real drive.
enum KeySource : uint8_t {
  kSrcNone = 0,      // no key in that column
  kSrcGiven = 1,     // named by the drive's documentation
  kSrcInferred = 2,  // continued from a pattern that is shown, not stated
  kSrcOurs = 3,      // our own numbering
  kSrcUser = 4,      // from a user's tables file
};
const char* KeySourceName(uint8_t source);  // "given", "inferred", "ours", "user", "none"
inline bool KeySourceOnWire(uint8_t source) { return source == kSrcGiven || source == kSrcUser; }

// The field names of the five bus columns: mb co pn pb eip.
extern const char* const kColumnFields[kColumns];

// A malformed row; `what` is the reason without file and line.
struct RowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Row {
  // Bus: a byte of the VC1 line's block of drive objects (at=bus+N).
  enum class At { Image, Live, Const, Bus } at = At::Image;
  uint32_t offset = 0;  // image offset, or byte of the live (bus) block
  uint32_t key[kColumns] = {};
  uint32_t sub[kColumns] = {};
  uint8_t src[kColumns] = {};  // KeySource per column, kSrcNone where no key
  uint32_t max = 0, min = 0, attr = 0;
  std::u32string names[4];
  bool hasNames = false;
  std::optional<std::u32string> unit, unit2;
  uint32_t elements = 0, eipArray = 0, type = 0;
  uint32_t length = 0;                       // VC1 form: bytes of a text or array (len=), else 0
  std::string productLine;                   // `line` field (user tables): "vc2", "afe" or empty
  std::map<std::string, std::string> more;   // the caller's own extra fields
};

// The two row forms. Vc1: one key (`idx=index[:sub]`), the place in the
// 2412-byte VC1 image or its block of drive objects (`at=bus+N`), text
// length (`len`), register-pair role (`pair` 1/2, span bits 12..13 of attr)
// and access class (`class` 0..3, bits 14..15); names optional but then in
// all four languages. The key sits in column 0 with its source.
enum class Form { Vc2, Vc1 };

struct Options {
  Form form = Form::Vc2;
  bool extra = false;          // an extra-table row: Modbus key only, and one is needed
  uint8_t defaultSource = kSrcOurs;  // the source of a key whose column `src` does not name
  bool lineField = false;      // accept `line=vc2|afe`
  std::vector<std::string> moreFields;  // further field names the caller handles (kept in Row::more)
};

// The row format's name of a type code ("UI16" for 6), "?" for an unknown one.
const char* TypeName(uint32_t code);

// True for a line that holds no row (blank, or a comment starting with '#').
bool IsBlankOrComment(const std::string& line);
// One row (a line without its end); throws RowError.
Row ParseRow(const std::string& text, const Options& options);

}  // namespace dictrow
