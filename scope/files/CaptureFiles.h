// Capture files (.dmg), their text export (.txt) and oscilloscope
// configuration files (.scf), without windows: files are built in memory
// and read from memory, so the windows only choose names and show
// messages, and every reader is fuzzed on plain bytes.
//
// Layouts (all little-endian):
// - .dmg version 3 (the one written): a 2016-byte header with a
//   CRC-16/MODBUS at 0 over byte 2 onward (header, then the samples), the
//   channel configuration at 36, the CaptureNameBlock at 148, the
//   CaptureTimeBase at 1912 and the FFT configuration at 1952, then 32-byte
//   records of four f64 values. Signal names are cut to 49 characters and
//   unit texts to 5: the format keeps them so.
// - read only: version 2 (1952-byte header, no FFT configuration), version
//   1 (856 bytes, 8-bit texts), the KVN layout (128 bytes) and the KELVO /
//   BRASKY model-tag layout (144 bytes); the last two carry a 16-bit
//   ones-complement sum of the whole file instead of a CRC.
// - .txt: 8-bit text in code page 1252 (Western European), "\r\n" lines: a
//   header line of five quoted columns, then one line per sample with the
//   time as a running sum of the sample period and the decimal point '.'.
// - .scf: 208 bytes, CRC-16/MODBUS at 0 over bytes 2..207, version 1, the
//   model code at 4, the channel configuration at 32, the FFT one at 144.
//
// Bounds: a reader takes at most kDmgMaxRecords records (what the viewer's
// chart holds) and says when the file held more; a header announcing more
// records than the file contains, a file shorter than its header or a
// sample period that is not a positive number is refused. Every
// configuration read from a file goes through the oscilloscope's checks
// (OscValidateChannelConfig, OscValidateFftConfig) before it is used.
//
// Any thread; the readers and writers touch only what they are given
// (the catalogues and the line records excepted, which they read).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/OscRecords.h"
#include "scope/core/OscLine.h"
#include "platform/sys/Str.h"

struct OscSignalDescriptor;
struct OscTimeBaseEntry;

constexpr std::size_t kDmgHeaderSize = 2016;
constexpr std::size_t kDmgV2HeaderSize = 1952;
constexpr std::size_t kDmgV1HeaderSize = 856;
constexpr std::size_t kDmgKvnHeaderSize = 128;
constexpr std::size_t kDmgModelTagHeaderSize = 144;
constexpr std::size_t kDmgRecordSize = 32;
// A file of this size or less is no capture file.
constexpr std::size_t kDmgMinimumSize = 144;
// Records a reader takes: what the viewer's chart (40002 slots) holds.
constexpr uint32_t kDmgMaxRecords = 40001;
// The largest file a reader takes: the longest header and 2^20 records.
// The program writes at most a chart's ring (40002 records); a longer
// capture of another writer is read cut and said so, up to some 26 rings
// (32 MiB), beyond which no file is a capture and is refused unread.
constexpr std::size_t kDmgMaxFileRecords = std::size_t{1} << 20;
constexpr std::size_t kDmgMaxFileSize = kDmgHeaderSize + kDmgMaxFileRecords * kDmgRecordSize;
constexpr std::size_t kScfFileSize = 208;

#pragma pack(push, 1)
// The four channels' texts (.dmg bytes 148..1909).
struct CaptureNameBlock {
  uint8_t LanguageCount;        // languages with names (Italian, English, French, Chinese order)
  uint8_t Zero;
  char16_t Name[4][4][50];      // [channel][language], at most 49 characters
  char16_t Unit[4][2][10];      // [channel][unit, alternate unit]
};
static_assert(sizeof(CaptureNameBlock) == 1762);

// The capture's time base (.dmg bytes 1912..1951).
struct CaptureTimeBase {
  double Period;                // seconds per sample
  char16_t Value[10];           // "100"
  char16_t Unit[6];             // "us", "ms", "s"
};
static_assert(sizeof(CaptureTimeBase) == 40);
#pragma pack(pop)

// ---------------------------------------------------------------- writing

// What a .dmg save takes from the oscilloscope.
struct DmgSaveInput {
  OscChannelConfig Config{};
  OscFftConfig Fft{};
  uint8_t ModelCode = 0;
  uint16_t UnitVariant = 0;     // DevUnitVariant(); its low two bits go to config byte 104 bits 3-4
  const OscSignalDescriptor* Catalogue = nullptr;
  uint16_t CatalogueCount = 0;
  double Period = 0;
  const OscTimeBaseEntry* TimeBase = nullptr;  // the selected entry, or null
  // The samples: Count records from Start in a ring of Capacity slots.
  const OscSample* Ring = nullptr;
  int32_t Capacity = 0;
  int32_t Start = 0;
  int32_t Count = 0;
};

// The name block of four catalogue entries (language count 4); an index
// outside the catalogue leaves that channel's texts empty.
CaptureNameBlock CaptureNamesFromCatalogue(const OscSignalDescriptor* catalogue, uint16_t count,
                                           const uint16_t index[4]);
// The time base of a table entry: first 5 characters of its value and 2
// of its unit text, and the given period.
CaptureTimeBase CaptureTimeBaseFrom(const OscTimeBaseEntry* entry, double period);

// The whole .dmg file (version 3).
std::vector<uint8_t> BuildDmgFile(const DmgSaveInput& in);

// The .txt export: column names and units (empty unit shown as "-") and
// the samples as DmgSaveInput gives them.
struct CaptureTextInput {
  UnicodeString Name[4];
  UnicodeString Unit[4];
  double Period = 0;
  const OscSample* Ring = nullptr;
  int32_t Capacity = 0;
  int32_t Start = 0;
  int32_t Count = 0;
};
std::string BuildCaptureText(const CaptureTextInput& in);

// One line's "%0.10f" text of a value, point as decimal separator.
std::string CaptureNumberText(double v);

// Code page 1252 (Western European): unmapped characters become '?';
// the result is cut to maxBytes.
std::string WideToCp1252(const UnicodeString& s, std::size_t maxBytes = std::string::npos);
UnicodeString Cp1252ToWide(const uint8_t* bytes, std::size_t n);

// ---------------------------------------------------------------- reading

enum class DmgLayout { Unknown, Kvn, ModelTag, Version1, Version2, Version3 };
// By the tags at bytes 2..17, then the version bytes at 2 and 3 (needs at
// least 18 bytes, Unknown otherwise).
DmgLayout DmgRecogniseLayout(const uint8_t* data, std::size_t n);

enum class DmgReadStatus {
  Accepted,
  Corrupt,       // "File Dati Errato!!": short, unknown layout, CRC, absurd count or period
  Incompatible,  // "Dati incompatibili!": ones-complement sum of the old layouts
  Newer,         // model-tag file of a newer program: ignored without a message
};

// What a reader fills. The caller passes the viewer's current records:
// the KVN layout keeps the configuration bytes it does not carry, and
// versions other than 3 keep the FFT configuration.
struct DmgCapture {
  OscChannelConfig Config{};
  OscFftConfig Fft{};
  CaptureNameBlock Names{};
  CaptureTimeBase TimeBase{};
  uint8_t ModelCode = 0;
  DmgLayout Layout = DmgLayout::Unknown;
  std::vector<OscSample> Samples;
  uint32_t Announced = 0;       // records the header announced (more than Samples when cut)
};

// The model-tag layout opens up to the line in use's limit
// (OscLine::ModelTagVersionMax).
DmgReadStatus ReadDmgBytes(const uint8_t* data, std::size_t n, DmgCapture& capture);
// The tables a read capture's configuration was checked against: those of
// the program that wrote its layout and model code.
const OscLine& CaptureCheckTables(const DmgCapture& capture);

// The 26 signals of the KVN layout.
constexpr uint16_t kKvnSignalCount = 26;
extern const OscSignalDescriptor KvnSignalCatalogue[kKvnSignalCount];

// ---------------------------------------------------------------- .scf

std::array<uint8_t, kScfFileSize> BuildScfFile(const OscChannelConfig& config, const OscFftConfig& fft,
                                               uint8_t modelCode);

enum class ScfCheck {
  Apply,         // same model
  AskOtherModel, // another model of codes 4..7: ask before applying
  Corrupt,       // "File Dati Errato!!"
  Incompatible,  // "Dati incompatibili!"
};
// Checks size, version and CRC, then the model code against currentCode;
// config and fft receive the file's records (unchecked) when it is not
// Corrupt, and fileCode its model code.
ScfCheck CheckScfBytes(const uint8_t* data, std::size_t n, uint8_t currentCode, OscChannelConfig& config,
                       OscFftConfig& fft, uint8_t& fileCode);
// Model name of a code in the .scf question: 4 the first brand model name,
// 6 the second, 7 the third, any other code the first.
UnicodeString ScfModelName(uint8_t code);
